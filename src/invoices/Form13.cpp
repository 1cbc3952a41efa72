#include "invoices/Form13.h"

#include "common/Keys.h"
#include "common/MainContext.h"
#include "common/MessageLines.h"
#include "common/Program.h"
#include "common/TotalsColumn.h"
#include "common/printing/EnvelopePage.h"
#include "common/printing/Form12.h"
#include "common/printing/PagePrint.h"
#include "common/reports/frmScreenForm.h"
#include "invoices/Form15.h"
#include "invoices/InvoiceRecord.h"
#include "invoices/Keys.h"
#include "platform/DateText.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "work_orders/WorkOrder.h"

#include <QAction>
#include <QButtonGroup>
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
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Widgets::named;
using Widgets::setQuietly;

// The four message boxes; index n pairs with InvoiceKeys::InvoiceLine[n] in buildFooter and with
// the same position in MessageLines.
const char* const MessageBoxes[] = {"Text57", "Text58", "Text59", "Text60"};
// The six money boxes from first subtotal down to total, in the order of the captions in
// buildTotals and of the TotalsDesign column.
const char* const TotalBoxes[] = {"Text61", "Text62", "Text63", "Text64", "Text65", "Text66"};
// Boxes whose leaving only trims them.
const char* const TrimmedBoxes[] = {"Text1",  "Text2",  "Text3",  "Text7",  "Text12", "Text14", "Text15", "Text16", "Text17",
                                    "Text18", "Text19", "Text20", "Text21", "Text8",  "Text13", "Text22", "Text23", "Text24",
                                    "Text25", "Text26", "Text27", "Text28", "Text29", "Text68", "Text73", "Text74"};

// The phone menu item's two captions. Its text is both the toggle's state and the stored setting,
// so a stored value matching neither leaves the toggle inert.
const QString PhoneOffer = QStringLiteral("Include Customer Phone Number On Invoice");
const QString PhoneDrop = QStringLiteral("Don't Include Customer Phone Number On Invoice");

// Tells the base window which box shows the record number drawn from InvoiceRecord::Numbers, which
// boxes hold the date and the customer name, where focus starts, and which boxes are filled with
// today's date.
DocumentWindow::DocumentDesign invoiceDesign()
{
    return {.numbering = &InvoiceRecord::Numbers, .numberBox = QStringLiteral("Text68"), .numberField = QStringLiteral("Invoice Number"),
            .dateBox = QStringLiteral("Text71"), .dateField = {}, .nameBox = QStringLiteral("Text1"), .nameField = QStringLiteral("Customer Name"),
            .firstBox = QStringLiteral("Text1"), .todayBoxes = {QStringLiteral("Text71")}};
}

} // namespace

Form13::Form13(MainContext& context, QWidget* parent)
    : DocumentWindow(context, invoiceDesign(), parent)
{
    setObjectName(QStringLiteral("Form13"));
    // The window is freed when it closes, which is why the print callbacks hold it through a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new QVBoxLayout(this);
    // Must come first: every build step below fetches its boxes by name.
    makeBoxes();
    page->addLayout(buildParties());
    // The totals column stands beside the lines.
    auto* body = new QHBoxLayout;
    // Stretch 5 against the totals' default gives the product lines most of the width.
    body->addWidget(buildLines(), 5);
    body->addLayout(buildTotals());
    page->addLayout(body);
    page->addLayout(buildFooter());
    page->addLayout(buildButtons());
    // Runs after all widgets exist, because the tab chain names widgets made by every build step.
    tabInScreenOrder();
    packLayouts();
    buildMenus();
    // Needs the buttons from buildButtons and the menus from buildMenus, so it follows both.
    setUpBrowser();
    // Last, because it sets widgets made above and opens the records through the browser just set
    // up.
    load();
    Widgets::holdOnScreen(this);
    Widgets::centreOnScreen(this);
    // A company change only retitles the window; the other settings are not read again.
    connect(&context.changes(), &ContextSignals::companyChanged, this, &Form13::companyChanged);
}

Form13::~Form13() = default;

void Form13::makeBoxes()
{
    // The stored boxes, each with the length limit of its column.
    for (const InvoiceRecord::Box& b : InvoiceRecord::boxes())
        addBox(QString::fromLatin1(b.name), b.limit);
    // Message, computed total and tax rate boxes are made without a limit; only the record's list
    // is walked by fillFromRow, writeRow and clearRecordBoxes.
    for (const char* name : {"Text57", "Text58", "Text59", "Text60", "Text61", "Text63", "Text65", "Text66", "Text69"})
        addBox(QString::fromLatin1(name));
    Widgets::upperAsTyped(box("Text5"));
    // The customer's boxes show what they hold whole; a screen too small for them scrolls the window.
    using namespace Widgets::Holds;
    // Each customer box is sized to hold a sample of its kind of text.
    for (auto [name, sample] : {std::pair{"Text1", Name}, std::pair{"Text2", Address}, std::pair{"Text3", Address},
                                std::pair{"Text4", City}, std::pair{"Text5", State}, std::pair{"Text6", Zip},
                                std::pair{"Text72", Phone}, std::pair{"Text73", Email}})
        Widgets::holdsWhole(box(name), sample);
    box("Text69")->setToolTip(QStringLiteral("Enter the tax rate in this format ##.##"));
}

void Form13::labelled(QGridLayout* g, int row, int col, const QString& caption, QWidget* w)
{
    // The caption goes in column col and the widget in col + 1, so each labelled pair takes two
    // grid columns.
    g->addWidget(Widgets::labelFor(this, caption, w), row, col);
    g->addWidget(w, row, col + 1);
}

// The customer; the date, the number, the payment status and the details; the terms last.
QHBoxLayout* Form13::buildParties()
{
    auto* top = new QHBoxLayout;
    auto* customer = named(new QGroupBox(QStringLiteral("Customer Information"), this), "CustomerFrame");
    auto* cg = new QGridLayout(customer);
    labelled(cg, 0, 0, QStringLiteral("&Name"), box("Text1"));
    labelled(cg, 1, 0, QStringLiteral("Address &1"), box("Text2"));
    labelled(cg, 2, 0, QStringLiteral("Address &2"), box("Text3"));
    // Stretches 3:1:2 share the row among city, state and zip.
    auto* csz = new QHBoxLayout;
    csz->addWidget(box("Text4"), 3);
    csz->addWidget(box("Text5"), 1);
    csz->addWidget(box("Text6"), 2);
    cg->addWidget(Widgets::labelFor(this, QStringLiteral("City | ST | Zip"), box("Text4")), 3, 0);
    cg->addLayout(csz, 3, 1);
    // One label for three boxes: each is named by its own part of it.
    box("Text4")->setAccessibleName(QStringLiteral("City"));
    box("Text5")->setAccessibleName(QStringLiteral("ST"));
    box("Text6")->setAccessibleName(QStringLiteral("Zip"));
    labelled(cg, 4, 0, QStringLiteral("&Phone Number"), box("Text72"));
    labelled(cg, 5, 0, QStringLiteral("E&mail"), box("Text73"));
    top->addWidget(customer, 3);

    // The date, the number, the payment status and the details beside the customer; the terms last.
    auto* middle = new QVBoxLayout;
    auto* dn = new QGridLayout;
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(box("Text71"));
    // Each arrow click moves the date one day through dateStep.
    auto* upDown2 = new Widgets::ArrowSpinner("UpDown2", Qt::Vertical, nullptr, this);
    connect(upDown2, &Widgets::ArrowSpinner::upClicked, this, [this] { dateStep(1); });
    connect(upDown2, &Widgets::ArrowSpinner::downClicked, this, [this] { dateStep(-1); });
    dateRow->addWidget(upDown2);
    dn->addWidget(Widgets::labelFor(this, QStringLiteral("Da&te"), box("Text71")), 0, 0);
    dn->addLayout(dateRow, 0, 1);
    labelled(dn, 1, 0, QStringLiteral("Invoice &#"), box("Text68"));
    middle->addLayout(dn);

    auto* status = named(new QGroupBox(QStringLiteral("Invoice Payment Status"), this), "Frame1");
    auto* sl = new QHBoxLayout(status);
    Check2 = named(new QCheckBox(QStringLiteral("Paid"), status), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("Partial Payment"), status), "Check3");
    Check4 = named(new QCheckBox(QStringLiteral("Unpaid"), status), "Check4");
    for (QCheckBox* c : {Check2, Check3, Check4}) {
        sl->addWidget(c);
        // Only a tick is passed on: unticking by statusTicked sends off signals, and ignoring them
        // keeps the boxes from calling each other in a loop.
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            if (on)
                statusTicked(c);
        });
    }
    middle->addWidget(status);
    auto* details = named(new QGroupBox(QStringLiteral("Details For This Invoice"), this), "Frame2");
    (new QVBoxLayout(details))->addWidget(box("Text74"));
    middle->addWidget(details);
    middle->addStretch();
    top->addLayout(middle, 3);

    auto* terms = named(new QGroupBox(QStringLiteral("Terms"), this), "Terms");
    auto* tg = new QGridLayout(terms);
    m_terms = new QButtonGroup(this);
    const char* const optionNames[] = {"Option1", "Option2", "Option3", "Option4", "Option5",
                                       "Option6", "Option7", "Option8", "Option9", "Option12"};
    // Ten captions, four per row: i / 4 and i % 4 put Option1 at row 0, column 0 and the tenth, i
    // = 9, at row 2, column 1, leaving row 3 for the payment number and envelope button.
    for (int i = 0; i < 10; ++i) {
        auto* o = named(new QRadioButton(InvoiceRecord::termsCaptions().at(i), terms), optionNames[i]);
        m_terms->addButton(o, i);
        tg->addWidget(o, i / 4, i % 4);
        // The tenth option is kept apart because shownInvoice reports it as no terms.
        if (i == 9)
            Option12 = o;
    }
    // A default before load, which replaces it when the stored caption is found.
    m_terms->button(0)->setChecked(true);
    // Terms are stored by caption text, so load finds the button by matching the caption's
    // position in termsCaptions.
    connect(m_terms, &QButtonGroup::buttonToggled, this, [](QAbstractButton* b, bool on) {
        if (on)
            Settings::put(InvoiceKeys::Terms, b->text());
    });
    tg->addWidget(Widgets::labelFor(this, QStringLiteral("#"), box("Text67")), 3, 0);
    tg->addWidget(box("Text67"), 3, 1, 1, 2);
    Command3 = Widgets::button(terms, "Command3", QStringLiteral("Print Envelope"), "Click here to print an envelope with this customer information");
    tg->addWidget(Command3, 3, 3);
    top->addWidget(terms, 4, Qt::AlignTop);
    // The frames collected here, and in the other build steps, are painted with the main window's
    // colour in buildButtons.
    m_framed << customer << terms << status << details;
    return top;
}

QGroupBox* Form13::buildLines()
{
    auto* lines = named(new QGroupBox(QStringLiteral("Invoice Information"), this), "InvoiceInformation");
    auto* lg = new QGridLayout(lines);
    lg->setVerticalSpacing(1);
    const char* const heads[] = {"Product #", "Description", "Qty", "Unit Price", "Extended"};
    // Headings take row 0, so invoice line n sits on grid row n.
    for (int c = 0; c < 5; ++c)
        lg->addWidget(new QLabel(QString::fromLatin1(heads[c])), 0, c);
    for (int n = 1; n <= 10; ++n) {
        const InvoiceRecord::LineBoxes& l = InvoiceRecord::line(n);
        const char* const names[] = {l.product, l.description, l.quantity, l.unitPrice, l.extended};
        for (int c = 0; c < 5; ++c) {
            lg->addWidget(box(names[c]), n, c);
            // Each box is named by its heading and line, for example "Qty 3".
            box(names[c])->setAccessibleName(QStringLiteral("%1 %2").arg(QLatin1String(heads[c])).arg(n));
        }
        // The description holds 85 characters: about half of them show while typed.
        box(l.description)->setMinimumWidth(box(l.description)->fontMetrics().averageCharWidth() * 42);
        charsWide(box(l.product), 10);
        charsWide(box(l.quantity), 4);
        charsWide(box(l.unitPrice), 11);
        charsWide(box(l.extended), 12);
        box(l.quantity)->setAlignment(Qt::AlignCenter);
        box(l.unitPrice)->setAlignment(Qt::AlignRight);
        box(l.extended)->setAlignment(Qt::AlignRight);
    }
    // Only the description column takes spare width.
    lg->setColumnStretch(1, 6);
    m_framed << lines;
    return lines;
}

// The money column with its tax options, wired to the lines.
QGridLayout* Form13::buildTotals()
{
    auto* totals = new QGridLayout;
    const char* const totalHeads[] = {"SUBTOTAL", "- DISCOUNT", "SUBTOTAL", "+ SHIPPING", "+ SALES TAX", "TOTAL"};
    // Rows 0 to 5, one caption and box per money value.
    for (int i = 0; i < 6; ++i) {
        QLineEdit* b = box(TotalBoxes[i]);
        b->setAlignment(Qt::AlignRight);
        charsWide(b, 12);
        labelled(totals, i, 0, QString::fromLatin1(totalHeads[i]), b);
    }
    // The third caption repeats the first's "SUBTOTAL", so this name tells the two apart.
    box(TotalBoxes[2])->setAccessibleName(QStringLiteral("NET SUBTOTAL"));   // the caption is the first one's

    auto* tax = named(new QGroupBox(QStringLiteral("Tax Shipping"), this), "TaxFrame");
    auto* xg = new QGridLayout(tax);
    Option10 = named(new QRadioButton(QStringLiteral("Yes"), tax), "Option10", "Click To Tax Shipping");
    Option11 = named(new QRadioButton(QStringLiteral("No"), tax), "Option11", "Click To Not Tax Shipping");
    // The group makes Yes and No exclusive; neither is ticked until load finds a stored Yes or No.
    auto* taxGroup = new QButtonGroup(this);
    taxGroup->addButton(Option10);
    taxGroup->addButton(Option11);
    xg->addWidget(Option10, 0, 0);
    xg->addWidget(Option11, 0, 1);
    xg->addWidget(Widgets::labelFor(this, QStringLiteral("Ta&x Rate"), box("Text69")), 1, 0);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(box("Text69"));
    auto* upDown1 = new Widgets::ArrowSpinner("UpDown1", Qt::Vertical, "Click To Adjust Tax Rate by .10", this);
    rateRow->addWidget(upDown1);
    xg->addLayout(rateRow, 1, 1);
    // The tax frame spans both columns of row 6; the stretch in row 7 keeps the column packed at
    // the top.
    totals->addWidget(tax, 6, 0, 1, 2);
    totals->setRowStretch(7, 1);

    // The column list ends with the rate box Text69 after the six money boxes; the ten line
    // triples are filled in just below.
    TotalsDesign column{.lines = {},
                        .column = {"Text61", "Text62", "Text63", "Text64", "Text65", "Text66", "Text69"},
                        .taxShipping = Option10,
                        .untaxedShipping = Option11,
                        .storedRate = &InvoiceKeys::SalesTax,
                        .shippingTaxed = &InvoiceKeys::SalesTaxCharged,
                        .rateSpinner = upDown1};
    for (int n = 1; n <= 10; ++n) {
        const InvoiceRecord::LineBoxes& l = InvoiceRecord::line(n);
        column.lines[size_t(n - 1)] = {box(l.quantity), box(l.unitPrice), box(l.extended)};
    }
    // Wired only once every line's quantity, price and extended box is in the design.
    wireTotals(column);
    m_framed << tax;
    return totals;
}

// The message, with the page's two choices and the arrows beside it.
QHBoxLayout* Form13::buildFooter()
{
    auto* message = named(new QGroupBox(QStringLiteral("Message To Your Customers - Prints at Bottom of Invoice"), this), "Message");
    auto* ml = new QVBoxLayout(message);
    for (int n = 0; n < 4; ++n) {
        QLineEdit* line = box(MessageBoxes[n]);
        // A message cannot be typed longer than its setting keeps.
        Widgets::limitTyping(line, InvoiceKeys::InvoiceLine[n].maxLength);   // what the setting keeps
        ml->addWidget(line);
    }
    // Two sets of keys go with the four boxes; load and left choose between them by whether the
    // program runs for multiple properties.
    m_messages = std::make_unique<MessageLines>(
        std::array{box("Text57"), box("Text58"), box("Text59"), box("Text60")},
        MessageLines::Keys{&InvoiceKeys::InvoiceLine[0], &InvoiceKeys::InvoiceLine[1], &InvoiceKeys::InvoiceLine[2], &InvoiceKeys::InvoiceLine[3]},
        MessageLines::Keys{&CommonKeys::InvoiceMessage1, &CommonKeys::InvoiceMessage2, &CommonKeys::InvoiceMessage3, &CommonKeys::InvoiceMessage4});
    auto* foot = new QHBoxLayout;
    foot->addWidget(message, 1);
    auto* choices = new QVBoxLayout;
    Check1 = named(new QCheckBox(QStringLiteral("Print Additional Signature Line"), this), "Check1");
    Check5 = named(new QCheckBox(QStringLiteral("Print this as a Price Quote"), this), "Check5");
    // Stored as "1" or "0"; load ticks the box only for a trimmed "1". The price quote tick has no
    // setting and is read only when printing.
    connect(Check1, &QCheckBox::toggled, this,
            [](bool on) { Settings::put(InvoiceKeys::AdditionalSigLine, on ? QStringLiteral("1") : QStringLiteral("0")); });
    choices->addWidget(Check1);
    choices->addWidget(Check5);
    Command7 = Widgets::button(this, "Command7", QString(), "Click here to move to the previous record");
    Command7->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    Command8 = Widgets::button(this, "Command8", QString(), "Click here to move to the next record");
    Command8->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(Command7);
    arrows->addWidget(Command8);
    choices->addLayout(arrows);
    choices->addStretch();
    foot->addLayout(choices);
    m_framed << message;
    return foot;
}

QHBoxLayout* Form13::buildButtons()
{
    auto* bottom = new QHBoxLayout;
    Command4 = Widgets::button(this, "Command4", QStringLiteral("Add New"), "Click here to add a new Invoice");
    Command1 = Widgets::button(this, "Command1", QStringLiteral("Print"), "Click here to print the current Invoice");
    Command5 = Widgets::button(this, "Command5", QStringLiteral("Update"), "Click here to update and save the current Invoice");
    Command6 = Widgets::button(this, "Command6", QStringLiteral("Delete"), "Click here to delete the current Invoice");
    Command9 = Widgets::button(this, "Command9", QStringLiteral("Find"), "Click here to find by invoice number");
    Command2 = Widgets::button(this, "Command2", QStringLiteral("Exit"), "Click here to exit Invoice Tallix");
    for (QPushButton* b : {Command4, Command1, Command5, Command6, Command9, Command2})
        bottom->addWidget(b);

    // A box that takes focus so that no data box is active; focusSink and the browser send focus
    // here.
    Text70 = Widgets::focusSink(this, "Text70");

    // Add New, Delete and the arrows are not connected here: setUpBrowser gives them to the record
    // browser.
    connect(Command5, &QPushButton::clicked, this, &Form13::Command5_Click);
    connect(Command9, &QPushButton::clicked, this, &Form13::Command9_Click);
    connect(Command3, &QPushButton::clicked, this, &Form13::Command3_Click);
    // Exit goes through close, so closeEvent decides whether the window really closes.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command1, &QPushButton::clicked, this, &Form13::Command1_Click);

    // Painted last, once the envelope button from buildParties and the arrows from buildFooter
    // exist.
    Widgets::paintBackground(this, main().backgroundColor,
                             m_framed + QList<QWidget*>{Check1, Check2, Check3, Check4, Check5, Option10, Option11, Command1, Command2,
                                                        Command3, Command4, Command5, Command6, Command7, Command8, Command9});
    return bottom;
}

// The boxes were made in the table's column order; Tab follows the screen: each block top to
// bottom, a line across before the next.
void Form13::tabInScreenOrder()
{
    QList<QWidget*> chain;
    // Customer boxes, then the date and number beside them.
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text72", "Text73", "Text71", "Text68"})
        chain << box(name);
    chain << Check2 << Check3 << Check4 << box("Text74");
    // Terms in group order, Option1 to Option12.
    for (QAbstractButton* option : m_terms->buttons())
        chain << option;
    chain << box("Text67") << Command3;
    for (int n = 1; n <= 10; ++n) {
        const InvoiceRecord::LineBoxes& l = InvoiceRecord::line(n);
        chain << box(l.product) << box(l.description) << box(l.quantity) << box(l.unitPrice) << box(l.extended);
    }
    for (const char* name : TotalBoxes)
        chain << box(name);
    chain << Option10 << Option11 << box("Text69");
    for (const char* name : {"Text57", "Text58", "Text59", "Text60"})
        chain << box(name);
    // Footer choices, the arrows, then the bottom buttons left to right.
    chain << Check1 << Check5 << Command7 << Command8 << Command4 << Command1 << Command5 << Command6 << Command9 << Command2;
    Widgets::tabOrder(chain);
}

void Form13::buildMenus()
{
    const Menus menus = makeMenuBar();
    // The page layout made in the constructor is a QVBoxLayout, so the bar goes above all its
    // rows.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menus.bar);
    // An action with a shortcut is also added to the window with a window-wide context, so its
    // keys work while the menu is closed.
    auto action = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        return a;
    };
    auto menu = [&menus](const char* name, const QString& title) { return addMenu(menus, name, title); };
    QMenu* edit = menu("MnuMain", QStringLiteral("&Edit"));
    connect(action(edit, "mnuEdit", QStringLiteral("Edit Invoice/Price Quote Headers")), &QAction::triggered, this, &Form13::mnuEdit_Click);
    connect(action(edit, "mnuChangeRportTitle", QStringLiteral("Change Report Title")), &QAction::triggered, this,
            &Form13::mnuChangeRportTitle_Click);
    connect(action(edit, "MnuInsertLogo", QStringLiteral("Insert Company Logo On Invoice/Price Quote")), &QAction::triggered, this,
            [] { WindowRegistry::instance().show(QStringLiteral("InvoiceLogo")); });
    QMenu* reports = menu("mnuReports", QStringLiteral("&Reports"));
    connect(action(reports, "mnuAllPaid", QStringLiteral("All Paid Invoices"), QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered, this,
            [this] { runList(InvoiceLists::Variant::AllPaid); });
    connect(action(reports, "mnuPartial", QStringLiteral("All Partial Payments Invoices")), &QAction::triggered, this,
            [this] { runList(InvoiceLists::Variant::Partial); });
    connect(action(reports, "mnUnpaid", QStringLiteral("All Unpaid Invoices"), QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered,
            this, [this] { runList(InvoiceLists::Variant::Unpaid); });
    connect(action(reports, "mnuAllInvoices", QStringLiteral("All Invoices"), QKeySequence(Qt::CTRL | Qt::Key_A)), &QAction::triggered,
            this, [this] { runList(InvoiceLists::Variant::All); });
    QMenu* settings = menu("mnusettings", QStringLiteral("&Settings"));
    mnuIncludePhoneNumber = action(settings, "mnuIncludePhoneNumber", PhoneOffer);
    connect(mnuIncludePhoneNumber, &QAction::triggered, this, &Form13::mnuIncludePhoneNumber_Click);
    // These menus and the first and last moves are disabled while a new invoice is being added.
    m_menusWhileAdding = {edit->menuAction(), reports->menuAction(), settings->menuAction(), menus.moveFirst, menus.moveLast};
}

void Form13::setUpBrowser()
{
    RecordBrowser::Controls c;
    c.addNew = Command4;
    c.remove = Command6;
    c.back = Command7;
    c.next = Command8;
    c.focusBox = Text70;
    // While adding, only Add New and Update stay usable among the record buttons.
    c.disabledWhileAdding = {Command1, Command2, Command6, Command7, Command8, Command9, Command3};
    DocumentWindow::setUpBrowser(InvoiceRecord::Table, InvoiceRecord::OrderBy, QStringLiteral("Invoice"), c, m_menusWhileAdding);
}

void Form13::load()
{
    setWindowTitle(Settings::get(CommonKeys::CompanyName) + QStringLiteral(" - Invoice & Price Quote Tallix"));
    // The menu shows the stored caption, which is also the state of the phone choice.
    mnuIncludePhoneNumber->setText(Settings::get(InvoiceKeys::InvoicePhoneOn));
    Check1->setChecked(Settings::get(InvoiceKeys::AdditionalSigLine).trimmed() == u"1");
    // The tax rate box is filled with the stored rate.
    setQuietly(box("Text69"), Settings::get(InvoiceKeys::SalesTax));
    const QString terms = Settings::get(InvoiceKeys::Terms);
    m_messages->load(main().isMultipleProperty());
    // indexOf gives -1 for an unknown stored caption; then Option1 stays ticked and nothing is
    // rewritten.
    const int termsIndex = int(InvoiceRecord::termsCaptions().indexOf(terms));
    if (termsIndex >= 0) {
        m_terms->button(termsIndex)->setChecked(true);
        Settings::put(InvoiceKeys::Terms, terms);
    }
    const QString charged = Settings::get(InvoiceKeys::SalesTaxCharged);
    // Any other stored value leaves both Yes and No unticked.
    if (charged == u"Yes")
        Option10->setChecked(true);
    else if (charged == u"No")
        Option11->setChecked(true);
    m_currency = Money::fromSetting(Settings::get(CommonKeys::CurrencyType));

    // A failure to open the records is reported with a critical icon.
    openRecords(main().conn, databaseHeldText(), MsgIcon::Critical);
    // Totals are computed once the first record, if any, is shown.
    fncTotals();
    // Deferred to the event loop so focus is set after the window is shown.
    QTimer::singleShot(0, this, [this] { focusSink(); });
}

void Form13::focusSink()
{
    // Focus is sent only while the sink box is enabled.
    if (Text70->isEnabled())
        Text70->setFocus();
}

void Form13::companyChanged()
{
    // Only a window on screen is retitled.
    if (isVisible())
        setWindowTitle(Settings::get(CommonKeys::CompanyName) + QStringLiteral(" - Invoice Tallix by Velmora Software"));
}

bool Form13::isAdding() const
{
    return browser().isAdding();
}

void Form13::Command4_Click()
{
    // Clicks the browser-connected button, so outside callers take the same add-new path.
    Command4->click();
}

void Form13::takeWorkOrder(const WorkOrder& order)
{
    // Work order fields fill the name, date, phone and Text8; the other boxes keep what they hold.
    box("Text1")->setText(order.tenantName);
    box("Text71")->setText(order.dateEntered);
    box("Text72")->setText(order.tenantPhone);
    box("Text8")->setText(order.workDone);
    box("Text1")->setFocus();
}

void Form13::clearRecordBoxes()
{
    for (const InvoiceRecord::Box& b : InvoiceRecord::boxes())
        setQuietly(box(b.name), QString());
    // Status ticks belong to the record too, so they are cleared with the boxes.
    for (QCheckBox* s : {Check2, Check3, Check4})
        s->setChecked(false);
    fncTotals();
}

void Form13::newDocument()
{
    // A new invoice starts as unpaid.
    Check4->setChecked(true);
}

void Form13::fillFromRow(const Recordset& rs)
{
    for (const InvoiceRecord::Box& b : InvoiceRecord::boxes())
        setQuietly(box(b.name), rs.text(QString::fromLatin1(b.column)));
    // The checks pair in order with statuses(): paid, partial, unpaid.
    const QCheckBox* const checks[] = {Check2, Check3, Check4};
    int i = 0;
    for (const InvoiceRecord::Status& s : InvoiceRecord::statuses())
        const_cast<QCheckBox*>(checks[i++])->setChecked(Vb::isTrue(rs.value(QString::fromLatin1(s.column))));
    // The computed boxes are not stored, so they are rebuilt from the loaded lines.
    fncTotals();
}

void Form13::writeRow(Recordset& rs)
{
    for (const InvoiceRecord::Box& b : InvoiceRecord::boxes())
        rs.setValue(QString::fromLatin1(b.column), box(b.name)->text());
    const QCheckBox* const checks[] = {Check2, Check3, Check4};
    int i = 0;
    for (const InvoiceRecord::Status& s : InvoiceRecord::statuses())
        rs.setValue(QString::fromLatin1(s.column), Vb::yesNo(checks[i++]->isChecked()));
}

void Form13::Command1_Click()
{
    // The printer dialog can outlive the window, which deletes itself on close; each callback
    // checks this pointer first.
    QPointer<Form13> self(this);
    showPrinterDialog(Form12::Design{
        QStringLiteral("form14"),
        QStringLiteral("Choose Printer For Invoice"),
        QStringLiteral("You can Save Invoices to PDF by downloading the Free program CutePDF Writer from our website at "),
        InvoiceKeys::InvoiceRememberIfCopies,
        InvoiceKeys::InvoiceNumberOfPrintCopies,
        main().backgroundColor,
        [self](Form12& dialog) {
            if (!self)
                return;
            try {
                // The invoice is taken from the boxes as they are when the dialog prints, with the
                // dialog's strNum.
                Form15::print(self->shownInvoice(), dialog.strNum);
            } catch (const VbError& e) {
                // The dialog stays open for another try; the printer's own failure it reports itself.
                if (e.number() != VbError::PrinterError)
                    Dialogs::instance().msgBox(QStringLiteral("The invoice could not be printed.") + QStringLiteral("\r\n\r\n") + e.reason(),
                                               MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Printer Error"));
                // Rethrown so the dialog knows the print failed.
                throw;
            }
        },
        [self] {
            // When the dialog finishes, focus goes back to the sink if the window is still there.
            if (self)
                self->focusSink();
        },
    });
}

void Form13::Command5_Click()
{
    // With no open recordset there is nothing to update; the user is told so and focus goes to the
    // sink.
    if (!browser().isOpen()) {
        RecordBrowser::sayNoRecord();
        focusSink();
        return;
    }
    // No transaction around the update: its checks and messages must not hold the database while
    // a box is up. The browser writes a new invoice, and takes its number, in one transaction.
    try {
        browser().update();
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("Your record could not be saved. Nothing has been changed in the database.")
                                       + QStringLiteral("\r\n\r\n") + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Record Not Saved"));
    }
}

void Form13::Command9_Click()
{
    const QString answer = Dialogs::instance().inputBox(QStringLiteral("Input the Invoice Number you want to find."),
                                                        QStringLiteral("Find Invoice Number")).trimmed();
    // Focus moves to the name first, so every outcome below leaves it there.
    box("Text1")->setFocus();
    if (answer.isEmpty())
        return;
    Recordset* rs = browser().recordset();
    // A null or empty recordset has no rows to search.
    if (!rs || rs->isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("There are no records in the database."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("No Records"));
        return;
    }
    if (!Vb::isNumeric(answer)) {
        Dialogs::instance().msgBox(QStringLiteral("You must enter a Number to use the Find function."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Input Error"));
        return;
    }
    // The arrows are enabled before the search so either outcome leaves a way to move.
    Command7->setEnabled(true);
    Command8->setEnabled(true);
    // The trimmed answer is compared as exact text from the first row, so "12" does not find a
    // number stored as "012".
    if (rs->findForward(QStringLiteral("Invoice_Number = ? COLLATE BINARY"), {answer}, Recordset::From::First)) {
        browser().fillfields();
        return;
    }
    // Not found: past the last row, so Update has no row and Back brings the last invoice again.
    rs->moveLast();
    rs->moveNext();
    Dialogs::instance().msgBox(u'(' + answer + QStringLiteral(") was not found."), MsgButtons::OKOnly, MsgIcon::Information,
                               QStringLiteral("Not Found"));
}

void Form13::statusTicked(QCheckBox* ticked)
{
    // One status at a time, however it came to be ticked.
    for (QCheckBox* c : {Check2, Check3, Check4}) {
        if (c != ticked)
            c->setChecked(false);
    }
}

void Form13::dateStep(int days)
{
    QLineEdit* date = box("Text71");
    const DateText::Pattern pattern = main().dateFormat();
    // A date box whose text does not read as a date in the current pattern is left unchanged.
    if (DateText::readsAsDate(date->text(), pattern))
        date->setText(DateText::step(date->text(), pattern, days));
    focusSink();
}

void Form13::entered(QLineEdit* b)
{
    const QString name = b->objectName();
    // Defaults are offered only while adding a new invoice.
    if (!isAdding())
        return;
    // A stored default replaces the text only when it is not empty; either way the text is
    // selected so typing replaces it.
    auto offer = [b](const Settings::Key& key) {
        const QString value = Settings::get(key);
        if (!value.isEmpty())
            b->setText(value);
        Widgets::selectAllOnEntry(b);
    };
    if (name == u"Text71") {
        b->setText(DateText::todayText(main().dateFormat()));
        Widgets::selectAllOnEntry(b);
    } else if (name == u"Text4" && !box("Text2")->text().isEmpty()) {
        offer(InvoiceKeys::DefaultInvoiceCity);
    } else if (name == u"Text5" && !box("Text4")->text().isEmpty()) {
        offer(InvoiceKeys::DefaultInvoiceState);
    } else if (name == u"Text6" && !box("Text4")->text().isEmpty()) {
        offer(InvoiceKeys::DefaultInvoiceZip);
    }
}

void Form13::left(QLineEdit* b)
{
    // Totals and message boxes are handled by their own rules; when either takes the box, nothing
    // else runs.
    if (totals().left(b) || m_messages->left(b, main().isMultipleProperty()))
        return;
    const QString name = b->objectName();
    for (const char* trimmed : TrimmedBoxes) {
        if (name == QLatin1String(trimmed)) {
            // Text is set only when trimming changes it.
            if (b->text() != b->text().trimmed())
                b->setText(b->text().trimmed());
            return;
        }
    }
    if (name == u"Text71") {
        // The date is rewritten as dateLeft returns it, and a date it calls improper also raises
        // the message.
        const InvoiceRecord::DateOutcome out = InvoiceRecord::dateLeft(b->text(), main().dateFormat());
        b->setText(out.text);
        if (out.improper)
            Dialogs::instance().msgBox(InvoiceRecord::improperDateText(), MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Date Error"));
    } else if (name == u"Text72") {
        b->setText(InvoiceRecord::phoneLeft(b->text()));
    } else if (name == u"Text67") {
        b->setText(InvoiceRecord::paymentNumberLeft(b->text()));
    } else if (name == u"Text4" || name == u"Text5" || name == u"Text6") {
        const QString t = b->text().trimmed();
        b->setText(t);
        if (!t.isEmpty())
            Settings::put(name == u"Text4" ? InvoiceKeys::DefaultInvoiceCity
                          : name == u"Text5" ? InvoiceKeys::DefaultInvoiceState
                                             : InvoiceKeys::DefaultInvoiceZip,
                          t);
    }
}

void Form13::closeEvent(QCloseEvent* event)
{
    RecordWindow::closeEvent(event);
    // If the base refuses the close, the rate is not kept.
    if (!event->isAccepted())
        return;
    // Only a rate that is a number is kept for the next opening and for the lists.
    totals().keepRate();
}

InvoicePage::Shown Form13::shownInvoice() const
{
    InvoicePage::Shown s;
    // Every field is the box's text as shown, computed totals included.
    auto t = [this](const char* name) { return box(name)->text(); };
    s.name = t("Text1");
    s.address1 = t("Text2");
    s.address2 = t("Text3");
    s.city = t("Text4");
    s.state = t("Text5");
    s.zip = t("Text6");
    s.phone = t("Text72");
    s.date = t("Text71");
    s.number = t("Text68");
    s.payment = t("Text67");
    for (int n = 1; n <= 10; ++n) {
        const InvoiceRecord::LineBoxes& l = InvoiceRecord::line(n);
        s.lines[size_t(n - 1)] = {t(l.product), t(l.description), t(l.quantity), t(l.unitPrice), t(l.extended)};
    }
    s.subtotal = t("Text61");
    s.discount = t("Text62");
    s.netSubtotal = t("Text63");
    s.shipping = t("Text64");
    s.salesTax = t("Text65");
    s.total = t("Text66");
    s.messages = {t("Text57"), t("Text58"), t("Text59"), t("Text60")};
    s.additionalSignature = Check1->isChecked();
    s.priceQuote = Check5->isChecked();
    // The tenth terms option means no terms.
    s.termsNone = Option12->isChecked();
    // The phone is printed when the menu offers to drop it, that is, while it is included.
    s.phoneOn = mnuIncludePhoneNumber->text() == PhoneDrop;
    return s;
}

void Form13::runList(InvoiceLists::Variant variant)
{
    // Focus leaves the rate box first, so its leaving rule runs before the list reads the rate.
    if (QWidget* f = focusWidget(); f == box("Text69"))
        focusSink();
    Widgets::WaitCursor hourglass;
    InvoiceLists::Options o;
    o.company = main().strCompanyName;
    o.dateFormat = main().strDateFormat;
    o.rate = box("Text69")->text();
    o.taxShipping = Option10->isChecked();
    o.currency = m_currency;
    o.dateLang = Settings::get(InvoiceKeys::ListDateLang);
    o.totalLang = Settings::get(InvoiceKeys::ListTotalLang);
    try {
        // Any open report viewer is closed before a new list is written.
        frmScreenForm::unloadViewer();
        const ReportOutput out = InvoiceLists::write(variant, main().conn, o);
        ReportView view;
        view.workOrders = false;
        view.hint = false;
        view.fontSize = out.fontSize;
        view.text = out.kept;
        // The report returns focus to this window's sink box.
        view.focusWindow = QStringLiteral("Form13");
        view.focusControl = QStringLiteral("Text70");
        frmScreenForm::showReport(InvoiceLists::design(variant).caption, view);
    } catch (const VbError& e) {
        // The wait cursor is dropped before the message appears.
        hourglass.release();
        Dialogs::instance().msgBox(QStringLiteral("The list could not be written.") + QStringLiteral("\r\n\r\n") + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Report Error"));
    }
}

void Form13::mnuChangeRportTitle_Click()
{
    const QString title = Settings::get(InvoiceKeys::StrMainInvoiceTitle);
    const QString answer = Dialogs::instance().inputBox(
        QStringLiteral("Input a new title for this report. The current title is ") + title + u'.', Program::title());
    // An empty answer keeps the title; the answer is trimmed only when stored, so an answer of
    // spaces stores an empty title.
    if (!answer.isEmpty())
        Settings::put(InvoiceKeys::StrMainInvoiceTitle, answer.trimmed());
}

void Form13::mnuIncludePhoneNumber_Click()
{
    const QString now = mnuIncludePhoneNumber->text();
    QString next;
    // The two captions swap; any other text leaves both the menu and the setting as they are.
    if (now == PhoneOffer)
        next = PhoneDrop;
    else if (now == PhoneDrop)
        next = PhoneOffer;
    else
        return;
    mnuIncludePhoneNumber->setText(next);
    Settings::put(InvoiceKeys::InvoicePhoneOn, next);
}

void Form13::mnuEdit_Click()
{
    Dialogs::instance().msgBox(
        QStringLiteral("All the text on the windows and dialog boxes will remain in English, but you can change the invoice report print out "
                       "language to your native one. You could also change the text to meet your company needs while remaining in English. "
                       "You will be responsible to make sure the new text fits. This information will be saved locally which means if you "
                       "network Velmora the other computers will need to change this information as well."),
        MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Change Header Titles"));
    // The header editor opens after the message is dismissed.
    WindowRegistry::instance().show(QStringLiteral("Form23"));
}

void Form13::Command3_Click()
{
    // Focus leaves any box first, so its leaving rule runs before the address is read.
    focusSink();
    const EnvelopePrint::Outcome done = EnvelopePrint::print(EnvelopePage::deliveryAddress(
        box("Text1")->text(), box("Text2")->text(), box("Text3")->text(), box("Text4")->text(), box("Text5")->text(), box("Text6")->text()));
    // When no company identity is set, focus is sent back to the sink after that outcome.
    if (done == EnvelopePrint::Outcome::NoCompany)
        focusSink();
}
