/*
 * Runs the inventory window, a RecordWindow with one labelled box per Inventory field and a
 * multi-line box for the details field. A RecordBrowser drives the buttons through hooks that copy
 * every field between the boxes and the record in field order. Clicking a field label can rename
 * it, and the new caption is stored in settings. The Reports menu writes a list of all items to
 * the screen viewer, or a CSV file that is then opened through Shell::open. The details text uses
 * CR LF line ends in storage and LF on screen.
 */
#include "purchasing/Form27.h"

#include "common/MainContext.h"
#include "common/records/RecordBrowser.h"
#include "common/reports/frmScreenForm.h"
#include "platform/DateText.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Widgets.h"
#include "purchasing/Inventory.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Index of the details field, the only one shown in a multi-line box; m_lines is never given a box
// at this index.
constexpr int DetailsField = 8;
constexpr int ModelField = 3;   // the one label renamed by a single click

QString fromStored(QString text)
{
    // Example: stored "a\r\nb" shows as "a\nb".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString toStored(QString text)
{
    // Example: "a\nb" from the editor is stored as "a\r\nb".
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

Form27::Form27(MainContext& main, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form27"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Inventory Tallix By Velmora Software"));

    const Menus menus = makeMenuBar();
    QMenu* reports = addMenu(menus, "mnuReport", QStringLiteral("&Reports"));
    QAction* all = reports->addAction(QStringLiteral("All Inventory Items"));
    all->setObjectName(QStringLiteral("mnuAllInventory"));
    QAction* csv = reports->addAction(QStringLiteral("Export All Inventory items to To Excel File"));
    csv->setObjectName(QStringLiteral("mnuInventoryToCSV"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus.bar);
    auto* hint = new QLabel(QStringLiteral("Double click the label text below to customize label text"), this);
    hint->setObjectName(QStringLiteral("Label10"));
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);

    auto* grid = new QGridLayout;
    const auto& fields = Inventory::fields();
    // One grid row per field: the label in column 0, the box in column 1.
    for (int i = 0; i < Inventory::FieldCount; ++i) {
        const Inventory::Field& f = fields[size_t(i)];
        QWidget* box = nullptr;
        if (i == DetailsField) {
            Text11 = new QPlainTextEdit(this);
            // Tab moves on to the next widget instead of typing a tab.
            Text11->setTabChangesFocus(true);
            Widgets::limitLength(Text11, f.length);
            // Six text lines high.
            Text11->setFixedHeight(Text11->fontMetrics().lineSpacing() * 6);
            box = Text11;
        } else {
            auto* line = new QLineEdit(this);
            Widgets::limitTyping(line, f.length);
            m_lines[size_t(i)] = line;
            box = line;
        }
        box->setObjectName(QString::fromLatin1(f.box));
        box->setToolTip(QString::fromLatin1(f.tip));
        box->setMinimumWidth(Vb::twipsToPixels(3135));

        auto* label = new QLabel(Inventory::caption(f), this);
        label->setObjectName(QString::fromLatin1(f.label));
        label->setTextFormat(Qt::PlainText);
        // The tip shows the default caption, so a renamed label still tells which field it first
        // named.
        if (i != DetailsField)
            label->setToolTip(Settings::defaultOf(*f.caption));
        label->setBuddy(box);
        label->setMinimumWidth(Vb::twipsToPixels(1455));
        // Clicks on the label reach eventFilter, which offers to rename it.
        label->installEventFilter(this);
        m_labels[size_t(i)] = label;
        grid->addWidget(label, i, 0, i == DetailsField ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(box, i, 1);
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    Command1 = Widgets::button(this, "Command1", QStringLiteral("Add New"), "Click here to add a new Inventory item record");
    Command2 = Widgets::button(this, "Command2", QStringLiteral("Update"), "Click here to Update the current record or save a new record");
    Command3 = Widgets::button(this, "Command3", QStringLiteral("Delete"), "Click here to delete the current Inventory item record");
    Command6 = Widgets::button(this, "Command6", QStringLiteral("Exit"), "Click here to Exit this window");
    for (QPushButton* b : {Command1, Command2, Command3, Command6})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // The focus box: out of sight, yet able to take the focus (a hidden widget cannot).
    Text9 = Widgets::focusSink(this, "Text9");
    layout->addLayout(arrowRow(&Command4, "Command4", &Command5, "Command5", Text9));

    QList<QWidget*> order;
    for (QLineEdit* line : m_lines)
        order << line;
    order << Text11 << Command1 << Command2 << Command3 << Command6;
    // Each widget in the list is chained to the next, so Tab follows the list to Exit.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Command3, Command6});

    QLineEdit* type = m_lines[0];
    // Update is usable only while the first box, Inventory Type, has text.
    connect(type, &QLineEdit::textChanged, this, [this](const QString& text) { Command2->setEnabled(!text.isEmpty()); });
    // Lets F11 in this box fill it with today's date.
    m_lines[4]->installEventFilter(this);

    RecordBrowser::Design d;
    d.table = Inventory::Table;
    d.orderBy = Inventory::OrderBy;
    d.addTip = QStringLiteral("Click here to add a new inventory item");
    d.cancelTip = QStringLiteral("Click here to cancel the new inventory item");
    RecordBrowser::Controls c;
    c.addNew = Command1;
    c.update = Command2;
    c.back = Command4;
    c.next = Command5;
    c.focusBox = Text9;
    // While adding, Delete, Exit, both arrows and Update are out of use.
    c.disabledWhileAdding = {Command3, Command6, Command4, Command5, Command2};
    RecordBrowser::Hooks h;
    h.fillfields = [this](const Recordset& rs) {
        const auto& all = Inventory::fields();
        for (int i = 0; i < Inventory::FieldCount; ++i)
            setBoxText(i, rs.text(QString::fromLatin1(all[size_t(i)].column)));
    };
    h.clearFields = [this] {
        for (int i = 0; i < Inventory::FieldCount; ++i)
            setBoxText(i, QString());
    };
    // A new item starts with every box empty and the type box focused.
    h.startNew = [this] {
        for (int i = 0; i < Inventory::FieldCount; ++i)
            setBoxText(i, QString());
        m_lines[0]->setFocus();
    };
    h.writeFields = [this](Recordset& rs) {
        const auto& all = Inventory::fields();
        for (int i = 0; i < Inventory::FieldCount; ++i)
            rs.setValue(QString::fromLatin1(all[size_t(i)].column), boxText(i));
    };
    // Saving is refused unless Inventory Type has text.
    h.canUpdate = [this] { return typeGiven(); };
    // Hooks are set before openRecords, which fills the first record through them.
    setUpRecords(d, c, h);

    connect(Command3, &QPushButton::clicked, this, [this] { removeShown(); });
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);
    connect(all, &QAction::triggered, this, &Form27::mnuAllInventory_Click);
    connect(csv, &QAction::triggered, this, &Form27::mnuInventoryToCSV_Click);

    fixAndCentre();
    openRecords(main.conn, QStringLiteral("The inventory items could not be read from the database."));
}

Form27::~Form27() = default;

QString Form27::boxText(int field) const
{
    // The details field converts the editor's line ends back to the stored form; every other field
    // is a line box's text as typed.
    return field == DetailsField ? toStored(Text11->toPlainText()) : m_lines[size_t(field)]->text();
}

void Form27::setBoxText(int field, const QString& text)
{
    if (field == DetailsField)
        Text11->setPlainText(fromStored(text));
    else
        m_lines[size_t(field)]->setText(text);
}

bool Form27::typeGiven()
{
    // Warns under the name Inventory Type when the box is empty, and returns whether it has text.
    return requireText(m_lines[0], QStringLiteral("Inventory Type"));
}

bool Form27::eventFilter(QObject* watched, QEvent* event)
{
    // F11 in the fifth line box fills it with today's date in the main format and is swallowed.
    if (watched == m_lines[4] && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F11) {
        m_lines[4]->setText(DateText::todayText(m_main.dateFormat()));
        return true;
    }
    for (int i = 0; i < Inventory::FieldCount; ++i) {
        if (watched != m_labels[size_t(i)])
            continue;
        // The model label renames on a single left click; every other label on a left
        // double-click.
        const QEvent::Type wanted = i == ModelField ? QEvent::MouseButtonRelease : QEvent::MouseButtonDblClick;
        if (event->type() == wanted && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            customiseLabel(i);
            return true;
        }
    }
    return RecordWindow::eventFilter(watched, event);
}

void Form27::customiseLabel(int field)
{
    const Inventory::Field& f = Inventory::fields()[size_t(field)];
    const QString current = Inventory::caption(f);
    Dialogs& dialogs = Dialogs::instance();
    const MsgAnswer go =
        dialogs.msgBox(QStringLiteral("You can change the text in the ") + current
                           + QStringLiteral(" label to suit your companies needs.\r\n\r\nTo continue click OK. To exit click Cancel."),
                       MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Change ") + current + QStringLiteral(" Label?"));
    // Anything but OK leaves the label as it is.
    if (go != MsgAnswer::vbOK)
        return;
    const QString typed =
        dialogs
            .inputBox(QStringLiteral("Enter the text you would like to appear in this label. There is limited room so it's your "
                                     "responsibility to ensure it fits."),
                      QStringLiteral("Change Label Text"))
            .trimmed();
    // Empty input changes nothing and parks the keyboard in the focus box.
    if (typed.isEmpty()) {
        browser().focusBox();
        return;
    }
    // The label reads the caption back through Inventory::caption once the setting is stored.
    Settings::put(*f.caption, typed);
    m_labels[size_t(field)]->setText(Inventory::caption(f));
}

void Form27::reportFailed(const QString& what, const QString& reason)
{
    // The failing action comes first, then a blank line and the reason; the keyboard is then
    // parked in the focus box.
    Dialogs::instance().msgBox(what + QStringLiteral("\r\n\r\n") + reason, MsgButtons::OKOnly, MsgIcon::Exclamation,
                               QStringLiteral("Inventory Tallix"));
    browser().focusBox();
}

void Form27::mnuAllInventory_Click()
{
    // The hourglass is released before any failure message, so the pointer is normal while it
    // waits.
    Widgets::WaitCursor hourglass;
    frmScreenForm::unloadViewer();
    ReportOutput out;
    try {
        out = Inventory::writeList(m_main.conn, m_main.strCompanyName, m_main.strDateFormat);
    } catch (const VbError& e) {
        hourglass.release();
        reportFailed(QStringLiteral("The list of inventory items could not be written."), e.reason());
        return;
    }
    // The viewer is passed on so it is not stuck behind this window when this window is modal.
    keepReachable(frmScreenForm::showReport(Inventory::ListTitle, listView(QStringLiteral("Text9"), out)));
}

void Form27::keepReachable(QWidget* viewer)
{
    // Only a modal window needs this; Qt applies a change of modality only when a window is shown
    // again, hence hide, then show and raise.
    if (!viewer || windowModality() == Qt::NonModal)
        return;
    viewer->hide();
    viewer->setWindowModality(Qt::ApplicationModal);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

void Form27::mnuInventoryToCSV_Click()
{
    QString path;
    {
        Widgets::WaitCursor hourglass;
        try {
            path = Inventory::writeCsv(m_main.conn);
        } catch (const VbError& e) {
            hourglass.release();
            reportFailed(QStringLiteral("The file ") + Inventory::CsvName + QStringLiteral(" could not be written."), e.reason());
            return;
        }
    }
    // A file that no program can open is still reported, with the path where it was written.
    if (!Shell::open(path))
        reportFailed(QStringLiteral("The inventory items were written to ") + path
                         + QStringLiteral(", but no program could open the file."),
                     QStringLiteral("Open it from that folder with your spreadsheet program."));
}
