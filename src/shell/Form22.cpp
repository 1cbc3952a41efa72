/*
 * Browses the rows of Property_Name, ordered by Prop_Name, and makes the one the user picks the
 * current property. Only the name in Text1 and the focus sink Text18 are visible. Each move of the
 * recordset is followed by fillfields, which copies the row into the hidden boxes Text2 to Text29
 * and Check1 to Check5. At either end it steps back into range instead. OK then reads those hidden
 * boxes, not the recordset, into the settings, the main context and its field labels, and emits
 * companyChanged.
 */
#include "shell/Form22.h"

#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "common/MainContext.h"
#include "platform/VbFormat.h"
#include "shell/Keys.h"
#include "shell/PropertiesReport.h"
#include "shell/PropertyRecord.h"
#include "common/reports/frmScreenForm.h"
#include "common/CategoryMode.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The box (Text1 ... Text29) that holds each text column; Text18 is the focus sink, and the
// billing and follow-up captions sit in Text28 and Text29 the other way round from the columns.
const int ColumnText[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 28};
// A column added to TextColumns without a box here stops the build, instead of letting fillfields
// read past the end of ColumnText.
static_assert(std::size(ColumnText) == std::size(PropertyRecord::TextColumns));

// The identity keys OK writes, each with its box and the main window's member.
struct Identity {
    const Settings::Key* key;
    int text;
    // A pointer to member, so that Command1_Click can assign every identity value through one loop
    // with m_main.*member.
    QString MainContext::*member;
};
// The list skips Text18, which is the focus sink, and Text23 to Text29, which OK applies as field
// labels instead of storing them as identity keys.
const Identity Identities[] = {
    {&CommonKeys::CompanyName, 1, &MainContext::strCompanyName},
    {&CommonKeys::CompanyAddress, 2, &MainContext::strCompanyAddress},
    {&CommonKeys::CompanyCity, 3, &MainContext::strCompanyCity},
    {&CommonKeys::CompanyState, 4, &MainContext::strCompanyState},
    {&CommonKeys::CompanyStateFull, 5, &MainContext::strCompanyStateFull},
    {&CommonKeys::CompanyCounty, 6, &MainContext::strCompanyCounty},
    {&CommonKeys::CompanyZip, 7, &MainContext::strCompanyZip},
    {&CommonKeys::CompanyPhone, 8, &MainContext::strCompanyPhone},
    {&CommonKeys::CompanyFax, 9, &MainContext::strCompanyFax},
    {&CommonKeys::DepositLine1, 10, &MainContext::strSecurityDepositMessageLine1},
    {&CommonKeys::DepositLine2, 11, &MainContext::strSecurityDepositMessageLine2},
    {&CommonKeys::DepositLine3, 12, &MainContext::strSecurityDepositMessageLine3},
    {&CommonKeys::WorkOrderMessage, 13, &MainContext::strWorkOrderMessage},
    {&CommonKeys::InvoiceMessage1, 14, &MainContext::strInvoiceMessage1},
    {&CommonKeys::InvoiceMessage2, 15, &MainContext::strInvoiceMessage2},
    {&CommonKeys::InvoiceMessage3, 16, &MainContext::strInvoiceMessage3},
    {&CommonKeys::InvoiceMessage4, 17, &MainContext::strInvoiceMessage4},
    {&CommonKeys::POMessage1, 19, &MainContext::strPOMessage1},
    {&CommonKeys::POMessage2, 20, &MainContext::strPOMessage2},
    {&CommonKeys::POMessage3, 21, &MainContext::strPOMessage3},
    {&CommonKeys::POMessage4, 22, &MainContext::strPOMessage4},
};

} // namespace

Form22::Form22(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form22"));
    setWindowTitle(QStringLiteral("Change Company/Property"));
    // Closing destroys the window, so each opening builds a fresh one and reads the table again.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* menus = new QMenuBar(this);
    QMenu* reports = menus->addMenu(QStringLiteral("Reports"));
    reports->menuAction()->setObjectName(QStringLiteral("mnuReports"));
    QAction* all = reports->addAction(QStringLiteral("All Companies \\ Properties"));
    all->setObjectName(QStringLiteral("mnuAllProperties"));
    // These two disabled, empty entries only put space between the Reports menu and the move
    // entries on the bar.
    for (const char* name : {"MnuSpace1", "MnuSpace2"}) {
        QAction* space = menus->addAction(QString());
        space->setObjectName(QString::fromLatin1(name));
        space->setEnabled(false);
    }
    QAction* first = menus->addAction(QStringLiteral("Move First"));
    first->setObjectName(QStringLiteral("mnuMoveFirst"));
    QAction* last = menus->addAction(QStringLiteral("Move Last"));
    last->setObjectName(QStringLiteral("mnuMoveLast"));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    auto* caption = Widgets::named(new QLabel(QStringLiteral("Choose The Property You Want Then Click OK"), this), "Label1");
    layout->addWidget(caption);
    auto* row = new QHBoxLayout;
    m_back = Widgets::named(new QPushButton(QStringLiteral("<"), this), "cmdBack", "Click here to move to the previous record");
    m_next = Widgets::named(new QPushButton(QStringLiteral(">"), this), "cmdNext", "Click here to move to the next record");
    // Fills m_text[1] to m_text[29], leaving m_text[0] null. The hidden boxes still hold the whole
    // row, and OK reads them.
    for (int n = 1; n < 30; ++n) {
        m_text[n] = Widgets::named(new QLineEdit(this), qPrintable(QStringLiteral("Text%1").arg(n)));
        if (n > 1)
            m_text[n]->hide();   // the row's other values are kept out of sight
    }
    text(1)->setReadOnly(true);
    text(1)->setAlignment(Qt::AlignCenter);
    text(1)->setToolTip(QStringLiteral("Property"));
    text(1)->setAccessibleName(QStringLiteral("Property"));
    text(1)->setMinimumWidth(text(1)->fontMetrics().horizontalAdvance(QString(43, u'N')));   // a whole name, at any font
    // A click on the read-only name is redirected to Text18 by eventFilter.
    text(1)->installEventFilter(this);
    text(18)->installEventFilter(this);
    text(18)->show();
    Widgets::asFocusSink(text(18));   // and the arrow-key target
    for (int n = 1; n <= 5; ++n) {
        m_check[n] = Widgets::named(new QCheckBox(this), qPrintable(QStringLiteral("Check%1").arg(n)));
        m_check[n]->hide();
    }
    row->addWidget(m_back);
    row->addWidget(text(1), 1);
    row->addWidget(m_next);
    // Text18 is left out of the tab chain; it gets the focus from the code after each move and
    // after a click on the name.
    Widgets::tabOrder({m_back, text(1), m_next});
    row->addWidget(text(18));
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* ok = Widgets::named(new QPushButton(QStringLiteral("OK"), this), "Command1",
                     "After selecting a property click OK to make it the current property");
    auto* exit = Widgets::named(new QPushButton(QStringLiteral("Exit"), this), "Command2", "To cancel click here");
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    layout->addLayout(buttons);

    connect(m_back, &QPushButton::clicked, this, &Form22::cmdBack_Click);
    connect(m_next, &QPushButton::clicked, this, &Form22::cmdNext_Click);
    connect(ok, &QPushButton::clicked, this, &Form22::Command1_Click);
    connect(exit, &QPushButton::clicked, this, &Form22::Command2_Click);
    connect(all, &QAction::triggered, this, &Form22::mnuAllProperties_Click);
    connect(first, &QAction::triggered, this, &Form22::mnuMoveFirst_Click);
    connect(last, &QAction::triggered, this, &Form22::mnuMoveLast_Click);

    // Loading inside the constructor means the window opens already showing the first property, or
    // empty if the table has no rows or cannot be read.
    load();
    Widgets::centreOnScreen(this);
}

Form22::~Form22() = default;

// Paints the main window's background colour, then opens Property_Name ordered by Prop_Name and
// shows the first row if there is one. If the constructor throws, m_rs stays null, and fillfields
// and the move handlers then return at once.
void Form22::load()
{
    Widgets::WaitCursor wait;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Vb::colorFromNumber(quint32(m_main.backgroundColor)));
    setPalette(pal);
    setAutoFillBackground(true);
    try {
        m_rs = std::make_unique<Recordset>(m_main.conn, QStringLiteral("Property_Name"), QString(), QVariantList{},
                                           QStringLiteral("Prop_Name"));
        m_rs->moveFirst();
        if (!m_rs->isEmpty())
            fillfields();
    } catch (const VbError&) {
        // An unreadable table leaves the window empty; OK then says nothing was chosen.
    }
}

// At BOF or EOF it moves back onto the end row, disables the button that went past it, tells the
// user, and returns without touching the boxes. Example: on the first row, Back moves to BOF;
// fillfields moves next, disables Back, and the boxes still show that first row.
void Form22::fillfields()
{
    if (!m_rs)
        return;
    Dialogs& dialogs = Dialogs::instance();
    if (!m_rs->isEmpty() && m_rs->bof()) {
        m_rs->moveNext();
        m_back->setEnabled(false);
        dialogs.msgBox(QStringLiteral("You are at the first record."), MsgButtons::OKOnly, MsgIcon::Information,
                       QStringLiteral("First Record"));
        return;
    }
    if (!m_rs->isEmpty() && m_rs->eof()) {
        m_rs->movePrevious();
        m_next->setEnabled(false);
        dialogs.msgBox(QStringLiteral("You are at the last record."), MsgButtons::OKOnly, MsgIcon::Information,
                       QStringLiteral("Last Record"));
        return;
    }
    try {
        // Copies in TextColumns order into the box ColumnText names: column 17 goes to Text19,
        // past the sink, and the last two columns go to Text29 and Text28.
        for (int i = 0; i < PropertyRecord::TextColumnCount; ++i)
            text(ColumnText[i])->setText(m_rs->text(QString::fromLatin1(PropertyRecord::TextColumns[i].name)));
        // Check1 to Check5 take YesNoColumns 0 to 4; any non-zero value ticks the box, and a null
        // reads as 0 and leaves it unticked.
        for (int n = 1; n <= 5; ++n)
            m_check[n]->setChecked(m_rs->value(QString::fromLatin1(PropertyRecord::YesNoColumns[n - 1])).toInt() != 0);
    } catch (const VbError& e) {
        // An error part-way through leaves the boxes filled so far holding the new row and the
        // rest holding the previous one. No message is shown for any error.
        if (e.number() == 3021)
            text(3)->setFocus();
    }
}

// The enabled check matters because the Left arrow key calls this directly, not through the
// button. After Back has been disabled at the first row, the key does nothing more.
void Form22::cmdBack_Click()
{
    if (!m_rs || !m_back->isEnabled())
        return;
    // Any step back leaves the last row, so Next can work again.
    m_next->setEnabled(true);
    if (!m_rs->bof()) {
        m_rs->movePrevious();
        fillfields();
    }
    // Returning the focus to Text18 keeps the arrow keys working after a button click.
    text(18)->setFocus();
}

void Form22::cmdNext_Click()
{
    if (!m_rs || !m_next->isEnabled())
        return;
    m_back->setEnabled(true);
    if (!m_rs->eof()) {
        m_rs->moveNext();
        fillfields();
    }
    text(18)->setFocus();
}

// Next is enabled again, but Back keeps its state. A Back from here reaches BOF, and fillfields
// disables it there.
void Form22::mnuMoveFirst_Click()
{
    if (!m_rs || m_rs->isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("There are no records in the database."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("No Records"));
        return;
    }
    m_rs->moveFirst();
    fillfields();
    m_next->setEnabled(true);
}

void Form22::mnuMoveLast_Click()
{
    if (!m_rs || m_rs->isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("There are no records in the database."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("No Records"));
        return;
    }
    m_rs->moveLast();
    fillfields();
    m_back->setEnabled(true);
}

// Each applier sends its box to one field label. Unit Number is cut to 20 characters and not
// trimmed; the others are trimmed and cut to 25, so a 30-character caption keeps its first 25.
void Form22::FncChangeUnitNumberLabel()
{
    m_main.setLabelText(MainContext::LabelField::UnitNumber, text(23)->text().left(20));
}

void Form22::fncChangePriorityWorkOrderLabel()
{
    m_main.setLabelText(MainContext::LabelField::Priority, text(24)->text().trimmed().left(25));
}

void Form22::fncChangeMoveInInspectionLabel()
{
    m_main.setLabelText(MainContext::LabelField::MoveIn, text(25)->text().trimmed().left(25));
}

void Form22::fncChangeSpecialInfoLabel()
{
    m_main.setLabelText(MainContext::LabelField::SpecialInfo, text(26)->text().trimmed().left(25));
}

void Form22::fncChangeBackChargeLabel()
{
    m_main.setLabelText(MainContext::LabelField::BackCharge, text(27)->text().trimmed().left(25));
}

void Form22::fncChangeBillingLabel()
{
    m_main.setLabelText(MainContext::LabelField::Billing, text(28)->text().trimmed().left(25));
}

void Form22::fncChangeFollowUpLabel()
{
    m_main.setLabelText(MainContext::LabelField::FollowUp, text(29)->text().trimmed().left(25));
}

void Form22::Command1_Click()
{
    // An empty name means no row was ever shown (an empty or unreadable table), so nothing is
    // written.
    if (text(1)->text().isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("You Haven't Chosen a Property. There might not be any property records in the "
                                                  "database for Multi-Property support."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("No Record Selected"));
        return;
    }
    // Each identity value goes both to the stored settings and to the live member of the main
    // context, so it applies now and at the next start.
    for (const Identity& id : Identities) {
        Settings::put(*id.key, text(id.text)->text());
        m_main.*id.member = text(id.text)->text();
    }
    m_main.setCurrentProperty(text(1)->text());

    using Fnc = void (Form22::*)();
    const std::pair<int, Fnc> captions[] = {
        {23, &Form22::FncChangeUnitNumberLabel},      {24, &Form22::fncChangePriorityWorkOrderLabel},
        {25, &Form22::fncChangeMoveInInspectionLabel}, {26, &Form22::fncChangeSpecialInfoLabel},
        {27, &Form22::fncChangeBackChargeLabel},       {28, &Form22::fncChangeBillingLabel},
        {29, &Form22::fncChangeFollowUpLabel},
    };
    // An empty caption box leaves that field label as it already was, instead of blanking it.
    for (const auto& [n, fnc] : captions) {
        if (!text(n)->text().isEmpty())
            (this->*fnc)();
    }

    PropertyRecord::Sections ticks{};
    for (int i = 0; i < PropertyRecord::SectionCount; ++i)
        ticks[i] = m_check[i + 1]->isChecked();
    // A result of zero skips both the context and the stored setting, so the previous report
    // section stays.
    if (const int section = PropertyRecord::reportSection(ticks)) {
        m_main.setReportSection(section);
        Settings::put(CommonKeys::ReportSection, QString::number(section));
    }

    // Unlike the section, the category mode from Check5 is always written.
    const auto mode = PropertyRecord::categoryMode(m_check[5]->isChecked());
    Settings::put(CommonKeys::CategoryAddress, CategoryMode::settingValue(mode));
    m_main.setAddressMode(mode == CategoryMode::Mode::Address);

    // The main window and the open windows that name the company (invoices, purchase orders)
    // retitle themselves.
    Q_EMIT m_main.changes().companyChanged();

    // Focus goes to the main window before this window closes and is destroyed.
    m_main.focusSink();
    close();
}

void Form22::Command2_Click()
{
    m_main.focusSink();
    close();
}

// Closes any open viewer, writes the properties report over the shared connection, and shows it
// without work-order or hint options and at the font size the writer chose. A failure only shows
// its description.
void Form22::mnuAllProperties_Click()
{
    Widgets::WaitCursor wait;
    frmScreenForm::unloadViewer();
    try {
        const ReportOutput out = PropertiesReport::write(m_main.conn, QString::fromLatin1(PropertiesReport::SwitchTitle), false,
                                                         m_main.strCompanyName, m_main.strDateFormat);
        ReportView view;
        view.workOrders = view.hint = false;
        view.fontSize = out.fontSize;
        frmScreenForm::showReport(QString::fromLatin1(PropertiesReport::SwitchTitle), view);
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(e.description(), MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Report"));
    }
}

void Form22::closeEvent(QCloseEvent* event)
{
    // The recordset is released as the window closes, before the window itself is deleted.
    m_rs.reset();
    m_main.focusSink();
    QWidget::closeEvent(event);
}

bool Form22::eventFilter(QObject* watched, QEvent* event)
{
    // Text1 never takes the focus from a mouse click; Text18 takes it so the arrow keys work.
    if (watched == text(1) && event->type() == QEvent::MouseButtonPress) {
        text(18)->setFocus();
        return true;
    }
    // Left and Right in Text18 act as Back and Next. The handlers check the buttons' enabled
    // state, so a disabled direction is ignored. All other keys pass on.
    if (watched == text(18) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left) {
            cmdBack_Click();
            return true;
        }
        if (key == Qt::Key_Right) {
            cmdNext_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
