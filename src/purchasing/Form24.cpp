/*
 * Builds and runs the purchase-order window, a DocumentWindow whose boxes are laid out from
 * PurchaseOrders' column and line tables. Those same tables are used to fill, write and clear a
 * record. The constructor builds the menus, the vendor and ship-to blocks, the order lines, the
 * totals footer and the buttons, in that order. It then hands the buttons to the record browser,
 * loads the stored settings and opens the records. While an order is being added, entering a box
 * fills it from settings or with today's date; leaving a box trims it, corrects a date or stores a
 * remembered value. Printing gathers every box's text and the company details from settings into
 * one page.
 */
#include "purchasing/Form24.h"

#include "common/Keys.h"
#include "common/MainContext.h"
#include "common/MessageLines.h"
#include "common/Program.h"
#include "common/TotalsColumn.h"
#include "common/printing/Form12.h"
#include "common/printing/PagePrint.h"
#include "common/records/RecordBrowser.h"
#include "common/reports/frmScreenForm.h"
#include "platform/DateText.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Widgets.h"
#include "purchasing/Keys.h"
#include "purchasing/PurchaseOrders.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using namespace PurchasingKeys;

// Appended to the stored company name to form the window title in retitle.
const QString Caption = QStringLiteral(" - Purchase Order Tallix by Velmora Software");
// The four vendor message boxes, in the order MessageLines receives them: index 0 pairs with
// PurchaseLine[0] and POMessage1, and so on.
const char* const MessageBoxes[] = {"Text88", "Text87", "Text86", "Text85"};
// Boxes whose text is trimmed quietly when left, among them the order number Text83 and the
// details box Text90.
const char* const TrimmedBoxes[] = {"Text1", "Text2", "Text3", "Text10", "Text11", "Text12", "Text83", "Text90"};

// The remembered places and shipping texts: offered on entry while a new order is typed, and
// kept from whatever the box holds when it is left.
struct Remembered
{
    // Object name of the box.
    const char* box;
    // Settings key that supplies the box's text on entry while adding, and that receives its
    // trimmed text whenever the box is left.
    const Settings::Key* key;
};
// Vendor city, state and zip, then ship-to city, state and zip, then shipping method and terms;
// entered and left both search this table by box name.
const Remembered RememberedBoxes[] = {
    {"Text4", &DefaultPOCity1},           {"Text5", &DefaultPOState1},         {"Text6", &DefaultPOZip1},
    {"Text9", &DefaultPOCity2},           {"Text8", &DefaultPOState2},         {"Text7", &DefaultPOZip2},
    {"Text80", &DefaultPOShippingMethod}, {"Text81", &DefaultPOShippingTerms},
};

// Tells DocumentWindow which boxes hold the order number, date and company name, which box comes
// first and which boxes take today's date; the number series comes from PurchaseOrders::Numbers.
DocumentWindow::DocumentDesign orderDesign()
{
    // The date is required too; F11 also fills the delivery date.
    return {.numbering = &PurchaseOrders::Numbers, .numberBox = QStringLiteral("Text83"),
            .numberField = QStringLiteral("Purchase Order Number"), .dateBox = QStringLiteral("Text84"),
            .dateField = QStringLiteral("Purchase Order Date"), .nameBox = QStringLiteral("Text2"),
            .nameField = QStringLiteral("Company Name"), .firstBox = QStringLiteral("Text1"),
            .todayBoxes = {QStringLiteral("Text84"), QStringLiteral("Text82")}};
}

} // namespace

Form24::Form24(MainContext& context, QWidget* parent)
    : DocumentWindow(context, orderDesign(), parent)
{
    setObjectName(QStringLiteral("Form24"));
    // The window deletes itself when closed, which is why Command1_Click guards its callbacks with
    // a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The page layout must exist before buildMenus, which takes it back through layout() to set
    // the menu bar.
    auto* page = new QVBoxLayout(this);
    buildMenus();
    page->addLayout(buildParties());
    page->addWidget(buildLines());
    page->addLayout(buildFooter());
    // Built after the other blocks because it paints the background of every frame they gathered
    // into m_framed.
    page->addLayout(buildButtons());
    // Needs the buttons, the focus box and m_menusWhileAdding made above.
    setUpBrowser();
    // Runs once all widgets exist, since it sets the Delivery and Terms captions, the menu texts,
    // the check box, the tax option and the message lines.
    loadSettings();
    // The title follows the company name whenever the main context reports a change.
    connect(&context.changes(), &ContextSignals::companyChanged, this, &Form24::retitle);

    packLayouts();
    fixAndCentre();
    // Records open only after every box exists, so the first order shown can fill them; a failure
    // is reported with the critical icon.
    openRecords(context.conn, databaseHeldText(), MsgIcon::Critical);
    // Totals are worked out once from whatever the boxes hold after opening.
    fncTotals();
    // The focus box takes the focus once the window is up: at the next turn, before any key, never
    // later in the middle of the clerk's typing.
    QTimer::singleShot(0, this, [this] { Text89->setFocus(); });
}

// Creates a box with the limit and tip of the PurchaseOrders column whose box name matches; a name
// with no column gets limit 0 and no tip.
QLineEdit* Form24::recordBox(const char* name)
{
    for (const PurchaseOrders::Column& c : PurchaseOrders::columns())
        if (c.box == QLatin1String(name))
            return addBox(c.box, c.limit, c.tip);
    return addBox(QString::fromLatin1(name), 0, QString());
}

void Form24::buildMenus()
{
    // makeMenuBar supplies the bar and its moving actions; the report and settings menus are added
    // to it here.
    const Menus menus = makeMenuBar();
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menus.bar);
    QMenu* reports = addMenu(menus, "mnureports", QStringLiteral("&Reports"));
    QAction* all = reports->addAction(QStringLiteral("All Purchase Orders"));
    all->setObjectName(QStringLiteral("mnuAllPO"));
    QMenu* settings = addMenu(menus, "mnuSettings", QStringLiteral("&Settings"));
    // Both menu texts start empty; loadSettings and editLabel fill them from the stored label
    // captions.
    mnuEditMethodLabel = settings->addAction(QString());
    mnuEditMethodLabel->setObjectName(QStringLiteral("mnuEditMethodLabel"));
    mnuEditTerm = settings->addAction(QString());
    mnuEditTerm->setObjectName(QStringLiteral("mnuEditTerm"));
    // Handed to the browser so that these actions are out of use while a new order is being added.
    m_menusWhileAdding = {reports->menuAction(), settings->menuAction(), menus.moveFirst, menus.moveLast};
    connect(all, &QAction::triggered, this, &Form24::mnuAllPO_Click);
    connect(mnuEditMethodLabel, &QAction::triggered, this, [this] { editLabel(true); });
    connect(mnuEditTerm, &QAction::triggered, this, [this] { editLabel(false); });
}

// The vendor, the ship-to place and the order's own boxes.
QHBoxLayout* Form24::buildParties()
{
    // Holds the vendor block, the ship-to block and the side column, left to right.
    auto* top = new QHBoxLayout;
    // The two blocks' boxes share their captions; each box is named with its block's, as its tip
    // reads ("Vendor Contact Name"), so that a screen reader tells them apart.
    auto block = [&](const char* frame, const QString& title, const QString& whose, const QList<std::pair<const char*, QString>>& rows) {
        // Each block is named and gathered into m_framed so that buildButtons can paint it.
        auto* g = Widgets::named(new QGroupBox(title, this), frame);
        auto* grid = new QGridLayout(g);
        int r = 0;
        for (const auto& [name, text] : rows) {
            QLineEdit* b = recordBox(name);
            // Example: Text1 in the vendor block is named "Vendor Contact", and Text12 in the
            // ship-to block "Ship To Contact".
            b->setAccessibleName(whose + u' ' + text);
            grid->addWidget(Widgets::labelFor(g, text, b), r, 0);
            grid->addWidget(b, r++, 1);
        }
        top->addWidget(g);
        m_framed << g;
    };
    block("VendorFrame", QStringLiteral("Vendor Information"), QStringLiteral("Vendor"),
          {{"Text1", QStringLiteral("Contact")},
           {"Text2", QStringLiteral("Company")},
           {"Text3", QStringLiteral("Address")},
           {"Text4", QStringLiteral("City")},
           {"Text5", QStringLiteral("State")},
           {"Text6", QStringLiteral("Zip")}});
    // Ship-to rows run from Text12 down to Text7, so their captions line up with the vendor rows.
    block("ShipToFrame", QStringLiteral("Ship To"), QStringLiteral("Ship To"),
          {{"Text12", QStringLiteral("Contact")},
           {"Text11", QStringLiteral("Company")},
           {"Text10", QStringLiteral("Address")},
           {"Text9", QStringLiteral("City")},
           {"Text8", QStringLiteral("State")},
           {"Text7", QStringLiteral("Zip")}});
    // The two state boxes turn to capitals as they are typed.
    Widgets::upperAsTyped(box("Text5"));
    Widgets::upperAsTyped(box("Text8"));

    auto* side = new QGridLayout;
    QLineEdit* number = recordBox("Text83");
    side->addWidget(Widgets::labelFor(this, QStringLiteral("P.O. #"), number), 0, 0);
    side->addWidget(number, 0, 1);
    QLineEdit* date = recordBox("Text84");
    side->addWidget(Widgets::labelFor(this, QStringLiteral("Date:"), date), 1, 0);
    side->addWidget(date, 1, 1);
    // The arrows step the order date in Text84 one day at a time through dateStep.
    auto* UpDown2 = new Widgets::ArrowSpinner("UpDown2", Qt::Vertical, "Click to Change Date", this);
    side->addWidget(UpDown2, 1, 2);
    auto framed = [&](const char* frame, const QString& title, const char* name, int row, int column, int span) {
        auto* g = Widgets::named(new QGroupBox(title, this), frame);
        auto* l = new QVBoxLayout(g);
        l->addWidget(recordBox(name));
        side->addWidget(g, row, column, 1, span);
        return g;
    };
    // Delivery Date spans all four columns of the side grid, above the method and terms frames.
    m_framed << framed("Frame2", QStringLiteral("Delivery Date"), "Text82", 2, 0, 4);
    // The shipping method and terms side by side: the side column is no taller than the blocks.
    Delivery = framed("Delivery", QString(), "Text80", 3, 0, 2);
    Terms = framed("Terms", QString(), "Text81", 3, 2, 2);
    top->addLayout(side);
    m_framed << Delivery << Terms;
    // Up moves the date a day later, down a day earlier.
    connect(UpDown2, &Widgets::ArrowSpinner::upClicked, this, [this] { dateStep(1); });
    connect(UpDown2, &Widgets::ArrowSpinner::downClicked, this, [this] { dateStep(-1); });
    return top;
}


// The ten lines.
QGroupBox* Form24::buildLines()
{
    // One heading row, then one grid row per order line, with six boxes per line in heading order.
    auto* lines = Widgets::named(new QGroupBox(QStringLiteral("Purchase Order Information"), this), "PurchaseOrderInformation");
    auto* lineGrid = new QGridLayout(lines);
    const QStringList headings{QStringLiteral("Product #"), QStringLiteral("Description"), QStringLiteral("Job"),
                               QStringLiteral("Qty"),       QStringLiteral("Unit Price"),  QStringLiteral("Extended")};
    for (int c = 0; c < headings.size(); ++c) {
        auto* h = Widgets::boldLabel(lines, "", headings.at(c));
        h->setObjectName(QString());
        // Only the Extended heading carries a tip, telling how its value is made.
        if (c == 5)
            h->setToolTip(QStringLiteral("Extended - Quantity x Unit Price"));
        lineGrid->addWidget(h, 0, c);
    }
    // Row n holds line n, so row 0 stays the headings.
    for (int n = 1; n <= PurchaseOrders::LineCount; ++n) {
        const PurchaseOrders::Line& l = PurchaseOrders::line(n);
        int c = 0;
        // The box order here must match headings, because c picks both each box's column and its
        // accessible name.
        for (const QString& name : {l.product, l.description, l.job, l.quantity, l.unitPrice, l.extended}) {
            QLineEdit* b = recordBox(qPrintable(name));
            if (name == l.quantity)
                b->setAlignment(Qt::AlignCenter);
            if (name == l.unitPrice || name == l.extended)
                b->setAlignment(Qt::AlignRight);
            if (name == l.description)   // 85 characters: about half of them show while typed
                b->setMinimumWidth(b->fontMetrics().averageCharWidth() * 42);
            else
                charsWide(b, name == l.quantity ? 4 : name == l.extended ? 12 : name == l.unitPrice ? 11 : 10);
            b->setAccessibleName(headings.at(c) + u' ' + QString::number(n));
            lineGrid->addWidget(b, n, c++);
        }
    }
    // Only the description column takes spare width.
    lineGrid->setColumnStretch(1, 1);
    m_framed << lines;
    return lines;
}


// Details, messages and the signature line; the totals and the tax beside them.
QHBoxLayout* Form24::buildFooter()
{
    // The left side holds the details, the messages and the signature check; the right side holds
    // the totals column and the tax frame.
    auto* bottom = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* details = Widgets::named(new QGroupBox(QStringLiteral("Details For This Purchase Order"), this), "Frame3");
    details->setToolTip(QStringLiteral("Details For This Purchase Order. This data will not print on the purchase order"));
    (new QVBoxLayout(details))->addWidget(recordBox("Text90"));
    left->addWidget(details);
    auto* message = Widgets::named(new QGroupBox(QStringLiteral("Message To Your Vendors - Prints at Bottom of P.O."), this), "Message",
                                   "Message To Your Vendors - This information will be saved");
    auto* messageLayout = new QVBoxLayout(message);
    // Each message box takes 75 characters and has no tip.
    for (const char* name : MessageBoxes)
        messageLayout->addWidget(addBox(QString::fromLatin1(name), 75, QString()));
    left->addWidget(message);
    Check1 = Widgets::named(new QCheckBox(QStringLiteral("Print Additional Signature Line"), this), "Check1",
                            "Click here to print an additional Signatue line on Purchase Order print out");
    left->addWidget(Check1);
    bottom->addLayout(left, 1);

    auto* totals = new QGridLayout;
    // Captions in printed order; the same box order reappears in the TotalsDesign column below.
    const std::pair<const char*, const char*> totalRows[] = {{"Text79", "SUBTOTAL"},   {"Text78", "- DISCOUNT"},  {"Text77", "SUBTOTAL"},
                                                             {"Text76", "+ SHIPPING"}, {"Text74", "+ SALES TAX"}, {"Text73", "TOTAL"}};
    int r = 0;
    for (const auto& [name, text] : totalRows) {
        // Discount and shipping are stored columns and come from recordBox. The worked totals are
        // plain boxes whose tip is the caption less its sign, so "+ SALES TAX" gives "SALES TAX".
        QLineEdit* b =
            name == QLatin1String("Text78") || name == QLatin1String("Text76")
                ? recordBox(name)
                : addBox(QString::fromLatin1(name), 0, QString::fromLatin1(text).remove(QStringLiteral("- ")).remove(QStringLiteral("+ ")));
        b->setAlignment(Qt::AlignRight);
        charsWide(b, 12);
        totals->addWidget(Widgets::labelFor(this, QString::fromLatin1(text), b), r, 0);
        totals->addWidget(b, r++, 1);
    }
    box("Text77")->setAccessibleName(QStringLiteral("NET SUBTOTAL"));   // the caption is the first one's
    auto* tax = Widgets::named(new QGroupBox(QStringLiteral("Tax Shipping"), this), "TaxFrame");
    auto* taxLayout = new QGridLayout(tax);
    auto* Picture1 = Widgets::named(new QWidget(tax), "Picture1");
    auto* options = new QHBoxLayout(Picture1);
    options->setContentsMargins(0, 0, 0, 0);
    Option10 = Widgets::named(new QRadioButton(QStringLiteral("Yes"), Picture1), "Option10", "Click To Tax Shipping");
    Option11 = Widgets::named(new QRadioButton(QStringLiteral("No"), Picture1), "Option11", "Click To Not Tax Shipping");
    options->addWidget(Option10);
    options->addWidget(Option11);
    taxLayout->addWidget(Picture1, 0, 0, 1, 3);
    // The rate box is no record column; its text comes from the PurchaseSalesTax setting in
    // loadSettings.
    QLineEdit* rate = addBox(QStringLiteral("Text75"), 0, QStringLiteral("Enter the tax rate in this format ##.##"));
    rate->setAlignment(Qt::AlignRight);
    taxLayout->addWidget(Widgets::labelFor(tax, QStringLiteral("Tax Rate"), rate), 1, 0);
    taxLayout->addWidget(rate, 1, 1);
    auto* UpDown1 = new Widgets::ArrowSpinner("UpDown1", Qt::Vertical, "Click To Adjust Tax Rate by .10", tax);
    taxLayout->addWidget(UpDown1, 1, 2);
    // The tax frame takes the row after the last total, across both columns.
    totals->addWidget(tax, r, 0, 1, 2);
    bottom->addLayout(totals);
    m_framed << details << message << tax << Picture1;
    // MessageLines gets both key sets for the four boxes and picks between them from the
    // multiple-property flag passed to load and left.
    m_messages = std::make_unique<MessageLines>(
        std::array{box(MessageBoxes[0]), box(MessageBoxes[1]), box(MessageBoxes[2]), box(MessageBoxes[3])},
        MessageLines::Keys{&PurchaseLine[0], &PurchaseLine[1], &PurchaseLine[2], &PurchaseLine[3]},
        MessageLines::Keys{&CommonKeys::POMessage1, &CommonKeys::POMessage2, &CommonKeys::POMessage3, &CommonKeys::POMessage4});
    // The check box's state is stored as 1 or 0 as soon as it changes, apart from any record save.
    connect(Check1, &QCheckBox::toggled, this,
            [](bool on) { Settings::put(PurchaseAdditionalSigLine, on ? QStringLiteral("1") : QStringLiteral("0")); });

    // Column boxes in order: subtotal, discount, net subtotal, shipping, sales tax, total, then
    // the rate; the radio buttons and the two settings keys cover whether shipping is taxed.
    TotalsDesign column{.lines = {},
                        .column = {"Text79", "Text78", "Text77", "Text76", "Text74", "Text73", "Text75"},
                        .taxShipping = Option10,
                        .untaxedShipping = Option11,
                        .storedRate = &PurchaseSalesTax,
                        .shippingTaxed = &PurchaseSalesTaxCharged,
                        .rateSpinner = UpDown1};
    // Each line hands its quantity, unit price and extended boxes to the totals; line n fills slot
    // n - 1.
    for (int n = 1; n <= PurchaseOrders::LineCount; ++n) {
        const PurchaseOrders::Line& l = PurchaseOrders::line(n);
        column.lines[size_t(n - 1)] = {box(l.quantity), box(l.unitPrice), box(l.extended)};
    }
    // Wired only once every box and option it names exists.
    wireTotals(column);
    return bottom;
}


QVBoxLayout* Form24::buildButtons()
{
    // Add New, Print, Update, Delete and Exit, followed by the arrow buttons and the focus box
    // from arrowRow.
    auto* buttons = new QHBoxLayout;
    Command4 = Widgets::button(this, "Command4", QStringLiteral("Add New"), "Click here to add a new Purchase Order");
    Command1 = Widgets::button(this, "Command1", QStringLiteral("Print"), "Click here tp print the current Purchase Order");
    Command5 = Widgets::button(this, "Command5", QStringLiteral("Update"), "Click here to update the current Purchase Order");
    Command6 = Widgets::button(this, "Command6", QStringLiteral("Delete"), "Click here to delete the current Purchase Order");
    Command7 = Widgets::button(this, "Command7", QStringLiteral("Exit"), "Click here to Exit");
    for (QPushButton* b : {Command4, Command1, Command5, Command6, Command7})
        buttons->addWidget(b);
    // Text89 is where the keyboard is parked after actions, and the browser's focus box.
    Text89 = Widgets::focusSink(this, "Text89");
    auto* rows = new QVBoxLayout;
    buttons->addLayout(arrowRow(&Command2, "Command2", &Command3, "Command3", Text89));
    QWidget::setTabOrder(Command3, Text89);   // Tab from where the keyboard is parked goes round to the first box
    rows->addLayout(buttons);
    // Add New and Update are not connected here; the browser drives them through setUpBrowser.
    connect(Command1, &QPushButton::clicked, this, &Form24::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &Form24::removeShown);
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);

    // Runs after every builder has added its frames to m_framed.
    Widgets::paintBackground(this, main().backgroundColor,
                             m_framed + QList<QWidget*>{Check1, Option10, Option11, Command1, Command4, Command5, Command6, Command7});
    return rows;
}


// While adding, Print, both arrows, Delete and Exit are out of use, together with the menu actions
// gathered in buildMenus.
void Form24::setUpBrowser()
{
    RecordBrowser::Controls c;
    c.addNew = Command4;
    c.update = Command5;
    c.back = Command2;
    c.next = Command3;
    c.focusBox = Text89;
    c.disabledWhileAdding = {Command1, Command2, Command6, Command3, Command7};
    DocumentWindow::setUpBrowser(PurchaseOrders::Table, PurchaseOrders::OrderBy, QStringLiteral("Purchase Order"), c, m_menusWhileAdding);
}


void Form24::dateStep(int days)
{
    // Steps the date in Text84 by days in the main date format, then returns the focus to Text89.
    box("Text84")->setText(DateText::step(box("Text84")->text(), main().dateFormat(), days));
    Text89->setFocus();
}

Form24::~Form24() = default;

void Form24::retitle()
{
    // Company name first, then Caption.
    setWindowTitle(Settings::get(CommonKeys::CompanyName) + Caption);
}

void Form24::loadSettings()
{
    retitle();
    // Any stored value that Vb::val reads as non-zero checks the box; an empty setting leaves it
    // clear.
    Check1->setChecked(Vb::val(Settings::get(PurchaseAdditionalSigLine)) != 0);
    box("Text75")->setText(Settings::get(PurchaseSalesTax));
    const QString method = Settings::get(ShippingMethodText);
    // The shipping method caption appears both in the menu item and as the Delivery frame's title;
    // the terms caption is handled the same way below.
    mnuEditMethodLabel->setText(QStringLiteral("Edit ") + method + QStringLiteral(" Label"));
    Delivery->setTitle(method);
    const QString terms = Settings::get(ShippingTermsText);
    mnuEditTerm->setText(QStringLiteral("Edit ") + terms + QStringLiteral(" Label"));
    Terms->setTitle(terms);

    // The message boxes load from whichever key set the multiple-property flag selects.
    m_messages->load(main().isMultipleProperty());
    const QString charged = Settings::get(PurchaseSalesTaxCharged);
    // Any stored value other than Yes or No leaves both options as they are.
    if (charged == QLatin1String("Yes"))
        Option10->setChecked(true);
    else if (charged == QLatin1String("No"))
        Option11->setChecked(true);
}

void Form24::fillFromRow(const Recordset& rs)
{
    // Each PurchaseOrders column is copied into its box by column name; boxes outside the table
    // keep their text.
    for (const PurchaseOrders::Column& col : PurchaseOrders::columns())
        box(col.box)->setText(rs.text(col.name));
}

void Form24::writeRow(Recordset& rs)
{
    // Each column takes its box's text as it stands.
    for (const PurchaseOrders::Column& col : PurchaseOrders::columns())
        rs.setValue(col.name, box(col.box)->text());
}

void Form24::clearRecordBoxes()
{
    // Only record boxes are cleared; the messages, the tax rate and the worked totals keep their
    // text.
    for (const PurchaseOrders::Column& c : PurchaseOrders::columns())
        box(c.box)->clear();
}

void Form24::entered(QLineEdit* b)
{
    // Does nothing unless a new order is being added.
    if (!browser().isAdding())
        return;
    const QString name = b->objectName();
    // Every entry into the date box while adding replaces it with today's date and selects it, so
    // typing overwrites it.
    if (name == u"Text84") {
        b->setText(DateText::todayText(main().dateFormat()));
        Widgets::selectAllOnEntry(b);
        return;
    }
    // There is no return after a match, but each box appears once in the table, so at most one
    // entry fires.
    for (const Remembered& r : RememberedBoxes) {
        if (name == QLatin1String(r.box)) {
            b->setText(Settings::get(*r.key));
            Widgets::selectAllOnEntry(b);
        }
    }
}

void Form24::left(QLineEdit* b)
{
    // The totals and the message lines get first claim on the box; if either handles it, nothing
    // else runs.
    if (totals().left(b) || m_messages->left(b, main().isMultipleProperty()))
        return;
    const QString name = b->objectName();
    // A trimmed box is trimmed and nothing more is done.
    for (const char* trimmed : TrimmedBoxes) {
        if (name == QLatin1String(trimmed)) {
            Widgets::setQuietly(b, b->text().trimmed());
            return;
        }
    }
    // Remembered boxes are trimmed and stored even while an existing order is shown, so the next
    // new order starts from the last text left there.
    for (const Remembered& r : RememberedBoxes) {
        if (name == QLatin1String(r.box)) {
            b->setText(b->text().trimmed());
            Settings::put(*r.key, b->text());
            return;
        }
    }
    if (name == u"Text84") {
        // The order date is corrected by PurchaseOrders::dateLeft; the corrected text goes in
        // before any warning is shown.
        const PurchaseOrders::DateOutcome out = PurchaseOrders::dateLeft(b->text(), main().dateFormat());
        b->setText(out.text);
        if (out.improper)
            Dialogs::instance().msgBox(PurchaseOrders::improperDateText(), MsgButtons::OKOnly, MsgIcon::Information,
                                       QStringLiteral("Date Error"));
    } else if (name == u"Text82") {
        // The delivery date is corrected the same way, without a warning.
        b->setText(PurchaseOrders::deliveryDateLeft(b->text(), main().dateFormat()));
    } else {
        // The product, description and job boxes of any line are trimmed; all other boxes are left
        // as typed.
        for (int n = 1; n <= PurchaseOrders::LineCount; ++n) {
            const PurchaseOrders::Line& l = PurchaseOrders::line(n);
            if (name == l.product || name == l.description || name == l.job)
                Widgets::setQuietly(b, b->text().trimmed());
        }
    }
}

void Form24::editLabel(bool method)
{
    // true picks the shipping method caption, false the terms caption.
    const Settings::Key& key = method ? ShippingMethodText : ShippingTermsText;
    const QString current = Settings::get(key);
    const QString typed =
        Dialogs::instance()
            .inputBox(QStringLiteral("Input the text you would like to appear in the ") + current + QStringLiteral(" label."),
                      QStringLiteral("Edit Label"))
            .trimmed();
    // Empty or blank input keeps the old caption.
    if (!typed.isEmpty()) {
        Settings::put(key, typed);
        // The caption shown is read back from settings, so the menu and the frame show what was
        // stored.
        const QString saved = Settings::get(key);
        (method ? mnuEditMethodLabel : mnuEditTerm)->setText(QStringLiteral("Edit ") + saved + QStringLiteral(" Label"));
        (method ? Delivery : Terms)->setTitle(saved);
    }
    Text89->setFocus();
}

void Form24::closeEvent(QCloseEvent* event)
{
    // The base class may refuse the close; the rate is kept only when the window really closes.
    RecordWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Only a rate that is a number is kept for the next opening.
    totals().keepRate();
}

void Form24::mnuAllPO_Click()
{
    // Writes the list of every order and shows it in the screen viewer, unloading any viewer
    // already open first.
    Widgets::WaitCursor hourglass;
    frmScreenForm::unloadViewer();
    ReportOutput out;
    try {
        out = PurchaseOrders::writeList(main().conn, main().strCompanyName, main().strDateFormat, Settings::get(ListDateLang));
    } catch (const VbError& e) {
        // The hourglass is released before the message, so the pointer is normal while the message
        // waits.
        hourglass.release();
        Dialogs::instance().msgBox(QStringLiteral("The list of purchase orders could not be written.\r\n\r\n") + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Purchase Order Tallix"));
        Text89->setFocus();
        return;
    }
    frmScreenForm::showReport(PurchaseOrders::ListTitle, listView(QStringLiteral("Text89"), out));
}

PurchaseOrderPage::Shown Form24::shownOrder() const
{
    PurchaseOrderPage::Shown s;
    // Copies every box's text by name, not only the record columns, so totals and messages reach
    // the page too.
    for (auto it = boxes().cbegin(); it != boxes().cend(); ++it)
        s.boxes.insert(it.key(), it.value()->text());
    s.extraSignature = Check1->isChecked();
    s.methodCaption = Delivery->title();
    s.termsCaption = Terms->title();
    return s;
}

void Form24::printOrder(int copies, const QString& pdf)
{
    // Every printing brings the main window's company place back into line with the settings.
    main().strCompanyCity = Settings::get(CommonKeys::CompanyCity);
    // The company's city, state and zip are written into the main context here before being read
    // into company.
    main().strCompanyState = Settings::get(CommonKeys::CompanyState);
    main().strCompanyZip = Settings::get(CommonKeys::CompanyZip);
    PurchaseOrderPage::Company company{Settings::get(CommonKeys::CompanyName),
                                       Settings::get(CommonKeys::CompanyAddress),
                                       main().strCompanyCity,
                                       main().strCompanyState,
                                       main().strCompanyZip,
                                       Settings::get(CommonKeys::CompanyPhone),
                                       Settings::get(CommonKeys::CompanyFax)};
    // Currency comes from the stored currency setting at print time.
    const PageForm form = PurchaseOrderPage::build(shownOrder(), company, Money::fromSetting(Settings::get(CommonKeys::CurrencyType)));
    // One page form per job; the copy count and the PDF path travel in the print job.
    printForms(Printing::PrintJob{Program::title(), copies, pdf}, {form});
}

void Form24::Command1_Click()
{
    // The window deletes itself on close, so both callbacks check this pointer before touching it.
    QPointer<Form24> self(this);
    // The dialog remembers its copy settings under the purchase keys.
    showPrinterDialog(Form12::Design{
        QStringLiteral("Form26"),
        QStringLiteral("Choose Printer For Purchase Order"),
        QStringLiteral("You can Save Purchase Orders to PDF by downloading the Free program CutePDF Writer from our website at "),
        PurchaseRememberIfCopies,
        PurchaseNumberOfPrintCopies,
        main().backgroundColor,
        [self](Form12& dialog) {
            if (self) {
                // Hourglass for the length of the print.
                const Widgets::WaitCursor wait;
                self->printOrder(dialog.strNum);
            }
        },
        [self] {
            // When the dialog is left, focus returns to Text89 if the window is still open.
            if (self)
                self->Text89->setFocus();
        },
    });
}
