/*
 * Edits the PartsInventory stock one part at a time: its name, its quantity and its cost per item,
 * with up and down arrows that step the quantity. The constructor builds the widgets and passes
 * the table, the buttons and a set of hooks to setUpRecords. The record browser then drives moving
 * between parts, adding and updating, and calls the hooks to copy the boxes to and from the
 * recordset and to approve a save through readyToSave. A LeaveWatch calls left() as a box is left.
 * The box rules refuse bad input with a message and pull focus back, holding LeaveWatch::Quiet
 * while they do. The Reports menu writes the valued stock list through PartsStock and shows it in
 * the screen viewer.
 */
#include "purchasing/Form31.h"

#include "common/MainContext.h"
#include "common/records/RecordBrowser.h"
#include "common/reports/frmScreenForm.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"
#include "purchasing/PartsStock.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The title of every refusal of a quantity or a cost, whatever the reason given in the text.
const QString NumberExpected = QStringLiteral("Number Was Expected");

// Shows a critical, OK-only message under that title; each caller then clears the refused box and
// gives it focus.
void refuse(const QString& text)
{
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, NumberExpected);
}

} // namespace

Form31::Form31(MainContext& main, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
    , m_leave(new LeaveWatch(this))
{
    setObjectName(QStringLiteral("Form31"));
    // Exit is connected to close(), so leaving the window destroys it, together with m_leave and
    // every child widget.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Inventory Adjustment"));

    const Menus menus = makeMenuBar();
    QMenu* reports = addMenu(menus, "mnuReports", QStringLiteral("&Reports"));
    QAction* all = reports->addAction(QStringLiteral("All Inventory Items"));
    all->setObjectName(QStringLiteral("mnuAllItems"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus.bar);
    auto* note = Widgets::boldLabel(this, "Label3", QStringLiteral("Use this to adjust your inventory as parts are used."));
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);

    auto* grid = new QGridLayout;
    // The name and quantity boxes take at most PartsStock's lengths, and the cost box takes 15
    // characters; widths are given in twips and converted to pixels.
    Text2 = Widgets::named(new QLineEdit(this), "Text2", "Inventory Item Name");
    Widgets::limitTyping(Text2, PartsStock::NameLength);
    Text2->setMinimumWidth(Vb::twipsToPixels(2000));
    Text1 = Widgets::named(new QLineEdit(this), "Text1", "Inventory Quantity. Only enter a numeric value");
    Widgets::limitTyping(Text1, PartsStock::QuantityLength);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setMaximumWidth(Vb::twipsToPixels(900));
    Text4 = Widgets::named(new QLineEdit(this), "Text4", "Enter amount without and currency symbol");
    Widgets::limitTyping(Text4, 15);
    Text4->setMaximumWidth(Vb::twipsToPixels(1200));
    UpDown1 = new Widgets::ArrowSpinner("UpDown1", Qt::Vertical, "Click here to increase or decrease the quantity", this);
    UpDown1->setArrowNames(QStringLiteral("More"), QStringLiteral("Fewer"));
    // captions, boxes and columns are parallel arrays, so entry i places a label in row 0 and its
    // box in row 1 of the same column. Column 1 is left free for the spinner. Through setBuddy,
    // the ampersand in each caption gives an Alt key that moves focus to that box.
    const std::pair<const char*, QString> captions[] = {{"Label1", QStringLiteral("Inventory Item &Name")},
                                                        {"Label2", QStringLiteral("&Quantity")},
                                                        {"Label4", QStringLiteral("&Cost Per Item")}};
    QLineEdit* boxes[] = {Text2, Text1, Text4};
    const int columns[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = Widgets::boldLabel(this, captions[i].first, captions[i].second);
        // Only the name and quantity captions are centred; the cost caption keeps the default
        // alignment.
        if (i < 2)
            label->setAlignment(Qt::AlignCenter);
        label->setBuddy(boxes[i]);
        grid->addWidget(label, 0, columns[i]);
        grid->addWidget(boxes[i], 1, columns[i]);
        // Each box is captured in its own lambda so that left() can tell which rule to run.
        m_leave->onLeave(boxes[i], [this, box = boxes[i]] { left(box); });
    }
    grid->addWidget(UpDown1, 1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Command1 = Widgets::button(this, "Command1", QStringLiteral("Add New"), "Click Here to Add a New Inventory Item");
    Command4 = Widgets::button(this, "Command4", QStringLiteral("Update"), "Click here to Update the current record or save a new record");
    Command2 = Widgets::button(this, "Command2", QStringLiteral("Delete"), "Click here to Delete the current Inventory item");
    Command3 = Widgets::button(this, "Command3", QStringLiteral("Exit"), "Click here to Exit this window");
    for (QPushButton* b : {Command1, Command4, Command2, Command3})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // Text3 takes focus that must leave the three boxes: the browser uses it as its focus box, and
    // UpDown1_Click moves focus to it.
    Text3 = Widgets::focusSink(this, "Text3");
    layout->addLayout(arrowRow(&cmdBack, "cmdBack", &cmdNext, "cmdNext", Text3));

    // Tab runs name, quantity, cost, Add New, Update, Delete, Exit; left() counts on Add New being
    // reachable by Tab from the cost box.
    setTabOrder(Text2, Text1);
    setTabOrder(Text1, Text4);
    setTabOrder(Text4, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Command2);
    setTabOrder(Command2, Command3);

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Command3, Command4});
    // Update is enabled only while a name is typed; clearing the name disables it again.
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) { Command4->setEnabled(!text.isEmpty()); });

    RecordBrowser::Design d;
    d.table = PartsStock::Table;
    d.orderBy = PartsStock::OrderBy;
    d.addTip = QStringLiteral("Click here to add a new inventory item");
    d.cancelTip = QStringLiteral("Click here to cancel the new inventory item");
    RecordBrowser::Controls c;
    c.addNew = Command1;
    c.update = Command4;
    c.back = cmdBack;
    c.next = cmdNext;
    c.focusBox = Text3;
    // While a new row is being added, Delete, Exit, the arrows, the Reports menu and the first and
    // last moves are disabled, so the row can only be saved with Update or cancelled with
    // Command1.
    c.disabledWhileAdding = {Command2, Command3, cmdBack, cmdNext};
    c.actionsDisabledWhileAdding = {reports->menuAction(), menus.moveFirst, menus.moveLast};
    RecordBrowser::Hooks h;
    // The TotalValue column holds the cost of one item, which is why it fills the Cost Per Item
    // box.
    h.fillfields = [this](const Recordset& rs) {
        Text2->setText(rs.text(QStringLiteral("PartName")));
        Text1->setText(rs.text(QStringLiteral("Quantity")));
        Text4->setText(rs.text(QStringLiteral("TotalValue")));
    };
    h.clearFields = [this] {
        for (QLineEdit* box : {Text2, Text1, Text4})
            box->clear();
    };
    h.startNew = [this] {
        for (QLineEdit* box : {Text2, Text1, Text4})
            box->clear();
        Text2->setFocus();
    };
    // A quantity that readQuantity accepts is stored as a whole number and anything else as the
    // text typed; the cost is stored as the plain decimal text from storedCost.
    h.writeFields = [this](Recordset& rs) {
        rs.setValue(QStringLiteral("PartName"), Text2->text());
        rs.setValue(QStringLiteral("Quantity"), PartsStock::storedQuantity(Text1->text()));
        rs.setValue(QStringLiteral("TotalValue"), PartsStock::storedCost(Text4->text()));
    };
    // The browser writes nothing unless readyToSave passes.
    h.canUpdate = [this] { return readyToSave(); };
    // The cost is kept to the cent: the box shows at once what was stored (2.505 becomes 2.51).
    h.saved = [this](bool) { Text4->setText(browser().recordset()->text(QStringLiteral("TotalValue"))); };
    setUpRecords(d, c, h);

    connect(Command2, &QPushButton::clicked, this, [this] { removeShown(); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(UpDown1, &Widgets::ArrowSpinner::upClicked, this, [this] { UpDown1_Click(1); });
    connect(UpDown1, &Widgets::ArrowSpinner::downClicked, this, [this] { UpDown1_Click(-1); });
    connect(all, &QAction::triggered, this, &Form31::mnuAllItems_Click);

    fixAndCentre();
    // The text given here is the message shown when the rows cannot be read.
    openRecords(main.conn, QStringLiteral("The inventory parts could not be read from the database."));
}

Form31::~Form31() = default;

// focusWidget() is where focus has just gone. Exit, or Add New while it acts as Cancel, skips
// every rule so that a refused entry can be abandoned. Any other destination runs the rule of the
// box that was left.
void Form31::left(const QWidget* box)
{
    // A way out that keeps nothing typed (Cancel of a new row, Exit) leaves no box: it must stay
    // within reach of a box that refuses. Add New is no way out: Tab reaches it from the cost box.
    const QWidget* to = QApplication::focusWidget();
    if (to == Command3 || (to == Command1 && browser().isAdding()))
        return;
    if (box == Text2)
        nameLeft();
    else if (box == Text1)
        quantityLeft();
    else
        costLeft();
}

bool Form31::nameLeft()
{
    // The name is required only once a quantity has been typed. Both empty passes, so a blank new
    // row can still be left; name "" with quantity "5" is refused.
    if (!Text2->text().isEmpty() || Text1->text().isEmpty())
        return true;
    const LeaveWatch::Quiet quiet(*m_leave);
    Dialogs::instance().msgBox(QStringLiteral("You must enter a inventory item name."), MsgButtons::OKOnly, MsgIcon::Information,
                               QStringLiteral("Missing Name"));
    Text2->setFocus();
    return false;
}

bool Form31::quantityLeft()
{
    // "abc" is NotNumeric; "2.5", "-1" and any count above 1e12 are numeric but NotWhole, and each
    // case gets its own message.
    const PartsStock::Entry entry = PartsStock::quantityEntry(Text1->text());
    if (entry == PartsStock::Entry::Fine)
        return true;
    const LeaveWatch::Quiet quiet(*m_leave);
    // A count on the shelf is whole and never below nothing; a fraction or a negative one would
    // be stored and lower the stock's value without a word.
    refuse(entry == PartsStock::Entry::NotNumeric ? QStringLiteral("You entered a non-numeric value in the Quantity text box.")
                                                  : QStringLiteral("The Quantity must be a whole number of 0 or more."));
    Text1->clear();
    Text1->setFocus();
    return false;
}

bool Form31::costLeft()
{
    // An empty cost passes here; a blank cost is refused only by readyToSave on Update.
    if (PartsStock::costEntry(Text4->text()) == PartsStock::Entry::Fine)
        return true;
    const LeaveWatch::Quiet quiet(*m_leave);
    refuse(QStringLiteral("You entered a non-numeric value in the Cost Per Item text box."));
    Text4->clear();
    Text4->setFocus();
    return false;
}

bool Form31::readyToSave()
{
    // The wording differs between a new row, which can still be cancelled, and a saved row, which
    // must be completed.
    const bool adding = browser().isAdding();
    struct Required
    {
        QLineEdit* box;
        const char* field;
        const char* browsing;
    };
    const Required required[] = {
        {Text2, "Inventory Item Name", "an Inventory Item Name"},
        {Text1, "Quantity", "a Quantity"},
        {Text4, "Cost Per Item", "a Cost Per Item"},
    };
    // Boxes are checked in the order name, quantity, cost; only the first blank one gets a message
    // and focus.
    for (const Required& r : required) {
        if (!r.box->text().isEmpty())
            continue;
        const QString field = QString::fromLatin1(r.field);
        const QString text = adding ? QString(QStringLiteral("The ") + field
                                              + QStringLiteral(" field is blank. If you don't want to create a new record click Cancel."))
                                    : QString(QStringLiteral("The ") + field
                                              + QStringLiteral(" field is blank. Since this record has already been created and saved you "
                                                               "must enter ")
                                              + QString::fromLatin1(r.browsing) + u'.');
        Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Empty Field"));
        r.box->setFocus();
        return false;
    }
    // Checked again here: a box the user never entered (a stored row) is not left before Update.
    return quantityLeft() && costLeft();
}

void Form31::UpDown1_Click(int by)
{
    // The boxes' own rules run first, as when they are left.
    Text3->setFocus();
    // If focus did not reach Text3 and one of the boxes still holds it, a box rule refused its
    // text, and the step is dropped.
    if (QApplication::focusWidget() != Text3) {
        if (Text1->hasFocus() || Text2->hasFocus() || Text4->hasFocus())
            return;
    }
    // A step needs a valid whole count, and a step down stops at 0: "7" with +1 becomes "8", while
    // "0" with -1 stays as it is.
    const std::optional<qint64> count = PartsStock::readQuantity(Text1->text());
    if (!count || (by < 0 && *count <= 0))
        return;
    Text1->setText(QString::number(*count + by));
}

void Form31::mnuAllItems_Click()
{
    Widgets::WaitCursor hourglass;
    frmScreenForm::unloadViewer();
    ReportOutput out;
    try {
        out = PartsStock::writeValuedList(m_main.conn, m_main.strCompanyName, m_main.strDateFormat);
    } catch (const VbError& e) {
        // The wait cursor is released before the message box so that the dialog is not shown under
        // the hourglass.
        hourglass.release();
        Dialogs::instance().msgBox(QStringLiteral("The list of inventory parts could not be written.") + QStringLiteral("\r\n\r\n")
                                       + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Inventory Adjustment"));
        // Focus returns to the browser's focus box after a failed list.
        browser().focusBox();
        return;
    }
    frmScreenForm::showReport(PartsStock::ListCaption, listView(QStringLiteral("Text3"), out));
}
