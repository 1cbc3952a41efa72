/*
 * A window in which a resident's move-out details, forwarding address and deposit and charge
 * amounts are typed, checked as each box is left, and totalled; from them it prints a transmittal
 * with its text copy, or an envelope. The constructor builds four blocks whose member widget
 * pointers the handlers use later. Checks run from m_leave's enter and leave callbacks and from
 * eventFilter for arrow and F11 keys. The Deposits rules rewrite amount texts, and runTotals
 * writes the four total labels, which statement() later reads back as text. m_printing keeps a
 * print or envelope from starting while another one runs.
 */
#include "deposits/frmSDS.h"

#include "common/Keys.h"
#include "common/MainContext.h"
#include "common/Program.h"
#include "deposits/DepositPrint.h"
#include "deposits/DepositStatement.h"
#include "deposits/Keys.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

using namespace Deposits;

namespace {

const char* const DateTail = " - Type date in format MM/DD/YYYY or DD/MM/YYYY  or  click F11 to Enter Today's Date or Use Up & Down "
                             "Arrows on keyboard or on window";
const char* const SpinnerTip = "Click to Change Date or use the Up and Down Arrows on keyboard";

QString reportsFolder()
{
    return Environment::installFolder() + QStringLiteral("/Transmittal Reports");
}

} // namespace

// The flags give a fixed-size window with a title, minimise and close buttons and no maximise
// button.
frmSDS::frmSDS(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("frmSDS"));
    // The widget is deleted once closeEvent accepts; an ignored close keeps it and its entries.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Security Deposit Transmittal Tallix By Velmora Software"));
    // Laid out in the drawn order and grouping, at the size its texts need at the system's font.
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    // SetFixedSize holds the body at its size hint, so the window cannot be resized and grows with
    // its texts.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(buildHeader());
    column->addWidget(buildAddress());
    column->addLayout(buildAmounts());
    column->addLayout(buildButtons());
    Widgets::holdOnScreen(this, body);

    // Load: the main window's colour, the state list, no custom descriptions, the printer in the
    // tooltips, and the folder the copies go to, whether or not there is a printer.
    Widgets::paintBackground(this, m_main.backgroundColor, m_coloured);
    // The state list is filled with no entry selected, so the state box starts blank.
    fillStates();
    // An empty custom text means the item's own description is printed; describe fills it.
    m_custom.fill(QString());
    const QString printer = Printing::currentPrinter();
    Command1->setToolTip(QStringLiteral("CLICK HERE TO PRINT SECURITY DEPOSIT TRANSMITTAL FORM TO PRINTER (") + printer + u')');
    cmdLabel->setToolTip(QStringLiteral("CLICK HERE TO PRINT AN ENVELOPE TO THE RESIDENT(S) FORWARDING ADDRESS TO PRINTER (") + printer + u')');
    // mkpath also succeeds when the folder already exists. On failure only a message is shown, and
    // the window still opens.
    if (!QDir().mkpath(reportsFolder()))
        Dialogs::instance().msgBox(Program::readWriteText(Program::title(), VbError::standardText(VbError::PathFileAccess)),
                                   MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Read/Write Permissions Error"));

    Widgets::centreOnScreen(this);
}

frmSDS::~frmSDS() = default;

QGridLayout* frmSDS::buildHeader()
{
    auto* grid = new QGridLayout;
    // Each header box is capped at `length` characters. Its keys pass through eventFilter, and
    // leaving it runs textLeft. The date boxes are made with this too, so they get textLeft as
    // well as the dateLeft registered for them below.
    const auto box = [this](const char* name, const char* tip, int length) {
        auto* b = Widgets::named(new QLineEdit(this), name, tip);
        Widgets::limitTyping(b, length);
        b->installEventFilter(this);
        m_leave->onLeave(b, [this, b] { textLeft(b); });
        Widgets::colourOnFocus(b);
        return b;
    };
    // Two groups of label, box and arrows; the right one starts at column 4.
    constexpr int right = 4;
    // The label takes column `at`, and the box takes the next `span` columns of the same row.
    const auto place = [grid](QLabel* label, QWidget* b, int line, int at, int span) {
        grid->addWidget(label, line, at);
        grid->addWidget(b, line, at + 1, 1, span);
    };

    txtResidentName = box("txtResidentName", "RESIDENT(S) NAMES", 50);
    place(Widgets::labelFor(this, QStringLiteral("Resident Name"), txtResidentName), txtResidentName, 0, 0, 2);
    txtTenantCode = box("txtTenantCode", "TENANT CODE", 15);
    place(Widgets::labelFor(this, QStringLiteral("Tenant Code"), txtTenantCode), txtTenantCode, 1, 0, 2);
    txtReasonForMoving = box("txtReasonForMoving", "REASON FOR MOVING", 45);
    place(Widgets::labelFor(this, QStringLiteral("Reason for Moving"), txtReasonForMoving), txtReasonForMoving, 0, right, 2);
    for (QLineEdit* b : {txtResidentName, txtTenantCode, txtReasonForMoving}) {
        Widgets::upperAsTyped(b);
        b->setMinimumWidth(Widgets::charsWide(b, 16));
    }

    struct DateSpec {
        DateBox which;
        const char* box;
        const char* spinner;
        const char* tip;
        const char* label;
        int column, line;
    };
    // MoveOut sits in the left group on row 2; the others fill rows 1 to 3 of the right group. Row
    // 0 on the right holds Reason for Moving and row 3 on the left holds the keys option.
    const DateSpec dates[] = {
        {MoveOut, "txtMoveOutDate", "UpDown1", "MOVE OUT DATE", "Move-Out Date", 0, 2},
        {RentPaidThrough, "txtRentPaidThrough", "UpDown4", "RENT PAID THROUGH", "Rent Paid Through", right, 1},
        {LeaseExpiration, "txtLeaseExpiration", "UpDown3", "LEASE EXPIRATION ", "Lease Expiration", right, 2},
        {NoticeGiven, "txtDateNoticeGiven", "UpDown2", "DATE NOTICE GIVEN ", "Date Notice Given", right, 3},
    };
    for (const DateSpec& d : dates) {
        // The tip is the box's own caption followed by the shared DateTail text.
        const QByteArray tip = QByteArray(d.tip) + DateTail;
        QLineEdit* b = box(d.box, tip.constData(), 10);
        b->setMinimumWidth(Widgets::charsWide(b, 11));
        place(Widgets::labelFor(this, QString::fromLatin1(d.label), b), b, d.line, d.column, 1);
        auto* spinner = new Widgets::ArrowSpinner(d.spinner, Qt::Vertical, SpinnerTip, this);
        spinner->setFixedWidth(16);
        // The box spans one column, so the spinner sits two columns after the label: 2 in the left
        // group, 6 in the right.
        grid->addWidget(spinner, d.line, d.column + 2, Qt::AlignLeft);
        spinner->setArrowNames(QStringLiteral("One day later"), QStringLiteral("One day earlier"));
        m_dates[d.which] = b;
        // m_dates and m_spinners are indexed by DateBox, which eventFilter, dateLeft and spin rely
        // on.
        m_leave->onLeave(b, [this, which = d.which] { dateLeft(which); });
        m_spinners[d.which] = spinner;
        const DateBox which = d.which;
        // Up moves the date one day later and down one day earlier, through spin's checks.
        connect(spinner, &Widgets::ArrowSpinner::upClicked, this, [this, which] { spin(which, 1); });
        connect(spinner, &Widgets::ArrowSpinner::downClicked, this, [this, which] { spin(which, -1); });
    }
    // Only Notice Given is uppercased as typed, since it may hold a word in place of a date;
    // dateLeft uppercases it again.
    Widgets::upperAsTyped(m_dates[NoticeGiven]);

    auto* keys = new QLabel(QStringLiteral("All Keys Turned In"), this);
    optYes = Widgets::named(new QRadioButton(QStringLiteral("Yes"), this), "optYes", "CLICK HERE IF ALL KEYS WERE TURNED IN");
    optNo = Widgets::named(new QRadioButton(QStringLiteral("No"), this), "optNo", "CLICK HERE IF ALL KEYS WEREN'T TURNED IN");
    auto* options = new QHBoxLayout;
    options->addWidget(optYes);
    options->addWidget(optNo);
    options->addStretch(1);
    grid->addWidget(keys, 3, 0);
    grid->addLayout(options, 3, 1, 1, 2);
    // Yes starts checked, matching allKeys' default in DepositStatement; reset checks it again.
    optYes->setChecked(true);
    keys->setBuddy(optYes);
    // Down the left-hand block, its keys' row last, then down the right-hand one.
    Widgets::tabOrder({txtResidentName, txtTenantCode, m_dates[MoveOut], optYes, optNo, txtReasonForMoving, m_dates[RentPaidThrough],
                       m_dates[LeaseExpiration], m_dates[NoticeGiven]});
    for (QRadioButton* o : {optYes, optNo})
        connect(o, &QRadioButton::clicked, this, [this] { txtReasonForMoving->setFocus(Qt::OtherFocusReason); });
    // Print is enabled only while a resident name is present. Command1 is created later in
    // buildButtons, before any text can change.
    connect(txtResidentName, &QLineEdit::textChanged, this, [this](const QString& t) { Command1->setEnabled(!t.isEmpty()); });
    m_coloured << optYes << optNo;
    // Column 3 is the gap between the two groups and takes all the spare width.
    grid->setColumnMinimumWidth(3, 8);   // between the two groups
    grid->setColumnStretch(3, 1);
    return grid;
}

QGroupBox* frmSDS::buildAddress()
{
    m_addressFrame = Widgets::named(new QGroupBox(QStringLiteral("Forwarding Address"), this), "Frame3",
                                    "THIS AREA IS FOR ADDING THE FORWARDING ADDRESS");
    auto* grid = new QGridLayout(m_addressFrame);
    // Unlike the header's boxes, every address box is uppercased as typed, and its parent is the
    // frame.
    const auto box = [this](const char* name, const char* tip, int length) {
        auto* b = Widgets::named(new QLineEdit(m_addressFrame), name, tip);
        Widgets::limitTyping(b, length);
        Widgets::upperAsTyped(b);
        b->installEventFilter(this);
        m_leave->onLeave(b, [this, b] { textLeft(b); });
        Widgets::colourOnFocus(b);
        return b;
    };
    txtStreet = box("txtStreet", "TENANTS FORWARDING ADDRESS", 50);
    txtStreet->setMinimumWidth(Widgets::charsWide(txtStreet, 30));
    auto* street = Widgets::labelFor(m_addressFrame, QStringLiteral("Street"), txtStreet);
    grid->addWidget(street, 0, 0);
    grid->addWidget(txtStreet, 0, 1, 1, 5);
    txtCity = box("txtCity", "TENANTS FORWARDING CITY", 40);
    txtCity->setMinimumWidth(Widgets::charsWide(txtCity, 14));
    auto* city = Widgets::labelFor(m_addressFrame, QStringLiteral("City"), txtCity);
    grid->addWidget(city, 1, 0);
    grid->addWidget(txtCity, 1, 1);
    // The state is a combo box filled by fillStates; stateLeft checks whatever text it shows,
    // typed or picked.
    txtState = Widgets::named(new QComboBox(m_addressFrame), "txtState", "TENANTS FORWARDING STATE CODE");
    txtState->setAccessibleName(QStringLiteral("ST"));
    m_leave->onLeave(txtState, [this] { stateLeft(); });
    Widgets::colourOnFocus(txtState);
    auto* state = Widgets::labelFor(m_addressFrame, QStringLiteral("ST"), txtState);
    grid->addWidget(state, 1, 2);
    grid->addWidget(txtState, 1, 3);
    txtZipCode = box("txtZipCode", "TENANTS FORWARDING ZIP CODE", 10);
    // The zip box runs zipLeft on leave as well as the textLeft added by box().
    m_leave->onLeave(txtZipCode, [this] { zipLeft(); });
    txtZipCode->setAccessibleName(QStringLiteral("Zip Code"));
    txtZipCode->setMinimumWidth(Widgets::charsWide(txtZipCode, 10));
    auto* zip = Widgets::labelFor(m_addressFrame, QStringLiteral("Zip Code"), txtZipCode);
    grid->addWidget(zip, 1, 4);
    grid->addWidget(txtZipCode, 1, 5);
    m_coloured << street << city << state << zip;
    cmdLabel = Widgets::button(m_addressFrame, "cmdLabel", QStringLiteral("Print &Envelope"), nullptr);
    // At the frame's lower right, after Zip Code in reading order as in the Tab chain.
    grid->addWidget(cmdLabel, 1, 6, Qt::AlignBottom);
    grid->setColumnStretch(1, 1);
    // Print Envelope stays disabled until the street has text, the way Print depends on the
    // resident name.
    cmdLabel->setEnabled(false);
    connect(txtStreet, &QLineEdit::textChanged, this, [this](const QString& t) { cmdLabel->setEnabled(!t.isEmpty()); });
    connect(cmdLabel, &QPushButton::clicked, this, &frmSDS::cmdLabel_Click);
    m_coloured << m_addressFrame;
    return m_addressFrame;
}

QHBoxLayout* frmSDS::buildAmounts()
{
    m_depositFrame = Widgets::named(new QGroupBox(QStringLiteral("Deposits"), this), "Frame1", "THIS AREA IS FOR ALL DEPOSITS");
    m_chargeFrame = Widgets::named(new QGroupBox(QStringLiteral("Charges"), this), "Frame2", "THIS AREA IS FOR CREATING CHARGES");
    m_coloured << m_depositFrame << m_chargeFrame;
    auto* deposits = new QGridLayout(m_depositFrame);
    auto* charges = new QGridLayout(m_chargeFrame);
    for (QGridLayout* g : {deposits, charges}) {
        g->setVerticalSpacing(2);
        g->setColumnStretch(0, 1);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(m_depositFrame, 0, Qt::AlignTop);
    row->addWidget(m_chargeFrame, 1, Qt::AlignTop);

    const QIcon describeIcon = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    // Each item from items() goes into the frame of its group. Deposits take rows by index and
    // charges by index minus FirstCharge, so the first charge lands on row 0 of its frame; this
    // needs the deposits to be the first items.
    for (int i = 0; i < ItemCount; ++i) {
        const Item& it = items()[size_t(i)];
        const bool deposit = it.group == Group::Deposit;
        QGroupBox* frame = deposit ? m_depositFrame : m_chargeFrame;
        QGridLayout* grid = deposit ? deposits : charges;
        const int line = deposit ? i : i - FirstCharge;
        // Every amount starts at Zero; amountEntered clears that on entry and reset sets it back.
        auto* box = Widgets::named(new QLineEdit(Zero, frame), it.box, it.tip);
        Widgets::limitTyping(box, 11);
        box->setMinimumWidth(Widgets::charsWide(box, 11));
        box->installEventFilter(this);
        // Entering a box may clear or select its text; leaving it normalises the amount and
        // updates the totals of its group.
        m_leave->onEnter(box, [this, i] { amountEntered(i); });
        m_leave->onLeave(box, [this, i] { amountLeft(i); });
        Widgets::colourOnFocus(box);
        m_amounts[size_t(i)] = box;
        // Its own name where two captions read "Other".
        box->setAccessibleName(QString::fromLatin1(it.fieldWords));
        QLabel* label = Widgets::labelFor(frame, QString::fromLatin1(it.label), box);
        m_coloured << label;
        grid->addWidget(label, line, 0);
        grid->addWidget(box, line, 1);
        // Only items with a button name get a description button.
        if (!it.button)
            continue;
        auto* button = Widgets::button(frame, it.button, QString(),
                                         deposit ? "Click here to input a Custom Description for this Deposit."
                                                 : "Click here to input a Custom Description for this Charge.");
        button->setIcon(describeIcon);
        button->setFixedWidth(18);
        button->setAccessibleName(QStringLiteral("Custom Description for ") + QString::fromLatin1(it.fieldWords));
        // Shown as an amount is typed: Tab goes on from the amount to the next one, not to it.
        button->setFocusPolicy(Qt::ClickFocus);
        // Its place is kept while it is hidden, so that nothing moves as an amount comes and goes.
        QSizePolicy keep = button->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        button->setSizePolicy(keep);
        grid->addWidget(button, line, 2);
        button->hide();
        m_describe[size_t(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { describe(i); });
        // The button shows only while holdsAmount accepts the box's text, so a description can be
        // given only to an item that carries an amount.
        connect(box, &QLineEdit::textChanged, button, [button](const QString& t) { button->setVisible(holdsAmount(t)); });
    }
    // Both frames keep column 2 at the buttons' 18-pixel width, even when no button is shown.
    deposits->setColumnMinimumWidth(2, 18);
    charges->setColumnMinimumWidth(2, 18);

    // The value label is bold, and underlined when asked for. Its minimum width fits
    // "$000,000.00-", so the layout keeps its size as totals change.
    const auto total = [this](QGroupBox* frame, QGridLayout* grid, const char* name, const char* text, const char* tip, int line,
                              bool underline) {
        auto* value = Widgets::named(new QLabel(frame), name, tip);
        QFont f = value->font();
        f.setBold(true);
        f.setUnderline(underline);
        value->setFont(f);
        value->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("$000,000.00-")));
        auto* label = Widgets::boldLabel(frame, "", QString::fromLatin1(text));
        label->setObjectName(QString());
        grid->addWidget(label, line, 0);
        grid->addWidget(value, line, 1, 1, 2);
        m_coloured << value << label;
        return value;
    };
    // In the deposits frame, row FirstCharge follows the last deposit. It is a gap, then come
    // Total Deposits, another gap, Resident Receives and Balance Due. In the charges frame, row
    // `charged` is a gap and Total Charges follows it.
    deposits->setRowMinimumHeight(FirstCharge, 8);
    lblDepTotal = total(m_depositFrame, deposits, "lblDepTotal", "Total Deposits", "TOTAL TENANTS DEPOSIT", FirstCharge + 1, true);
    deposits->setRowMinimumHeight(FirstCharge + 2, 8);
    lblResidentRecs = total(m_depositFrame, deposits, "lblResidentRecs", "Resident Receives", "TENANT RECEIVES", FirstCharge + 3, false);
    lblBalanceDue = total(m_depositFrame, deposits, "lblBalanceDue", "Balance Due", "TENANT OWES", FirstCharge + 4, false);
    const int charged = ItemCount - FirstCharge;
    charges->setRowMinimumHeight(charged, 4);
    lblTotalCharges = total(m_chargeFrame, charges, "lblTotalCharges", "Total Charges", "TOTAL TENANTS CHARGES ", charged + 1, true);
    return row;
}

QHBoxLayout* frmSDS::buildButtons()
{
    auto* row = new QHBoxLayout;
    Command1 = Widgets::button(this, "Command1", QStringLiteral("&Print"), nullptr);
    // Print starts disabled until a resident name is typed.
    Command1->setEnabled(false);
    Command2 = Widgets::button(this, "Command2", QStringLiteral("&Reset"), "CLICK HERE TO RESET ENTIRE FORM");
    Command4 = Widgets::button(this, "Command4", QStringLiteral("&Exit"), nullptr);
    Command5 = Widgets::button(this, "Command5", QString(), "Click to Open Saved Security Deposit Files");
    Command5->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    row->addStretch(1);
    for (QPushButton* b : {Command1, Command2, Command4})
        row->addWidget(b);
    row->addWidget(Command5);
    row->addStretch(1);
    connect(Command1, &QPushButton::clicked, this, &frmSDS::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmSDS::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &frmSDS::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmSDS::Command5_Click);
    m_coloured << Command1 << Command2 << Command4;
    // cmbFont only takes focus: Command5 moves focus there before its dialog opens, and textLeft
    // ignores it.
    cmbFont = Widgets::focusSink(this, "cmbFont");
    row->addWidget(cmbFont);
    return row;
}

void frmSDS::fillStates()
{
    txtState->clear();
    txtState->addItems(stateList());
    // Index -1 leaves no state selected, so a reset form shows a blank state.
    txtState->setCurrentIndex(-1);
}

// ---- events ------------------------------------------------------------------------------

bool frmSDS::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    for (int i = 0; i < ItemCount; ++i) {
        // Up and Down on any amount box except the forfeit step its amount. Returning true keeps
        // the line edit from also acting on the key.
        if (watched == m_amounts[size_t(i)] && arrow && i != Forfeit) {
            amountKey(i, key);
            return true;
        }
    }
    for (int d = 0; d < DateBoxes; ++d) {
        // On a date box, Up and Down step the date and F11 puts in today's date; all other keys
        // are typed as usual.
        if (watched == m_dates[size_t(d)] && (arrow || key == Qt::Key_F11)) {
            dateKey(DateBox(d), key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSDS::tell(const QString& text, MsgIcon icon, const QString& title)
{
    // Quiet holds back m_leave's callbacks while the modal box takes focus, so showing a message
    // does not run a box's leave check again.
    const LeaveWatch::Quiet quiet(*m_leave);
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, icon, title);
}

void frmSDS::refuse(QLineEdit* box, const QString& text, const QString& title, bool empty)
{
    // The box is cleared only when `empty` is set; focus always goes back to it so it can be
    // corrected.
    tell(text, MsgIcon::Critical, title);
    if (empty)
        box->clear();
    box->setFocus(Qt::OtherFocusReason);
}

// ---- amounts -----------------------------------------------------------------------------

void frmSDS::amountEntered(int item)
{
    QLineEdit* box = m_amounts[size_t(item)];
    const QString t = box->text();
    // Typing starts afresh on a zero; an amount already there is selected whole, so tabbing
    // through the forfeit box leaves it as it was.
    if (t == Zero || (item == 2 && t == QLatin1String("$.00")))
        box->clear();
    else if (item == Forfeit)
        box->selectAll();
}

// Returns false when the text is not a number, after clearing the box and focusing it;
// Command1_Click stops on that result. Only the totals of the item's group are redone.
bool frmSDS::amountLeft(int item)
{
    QLineEdit* box = m_amounts[size_t(item)];
    const Deposits::AmountLeft r = Deposits::amountLeft(item, box->text());
    if (r.notANumber) {
        refuse(box, notANumberMessage(item), QStringLiteral("Error"), true);
        return false;
    }
    if (box->text() != r.text)
        box->setText(r.text);
    runTotals(items()[size_t(item)].group);
    // The note appears only for Keys, with No picked and no amount present; the amount is kept as
    // it is.
    if (item == Keys && optNo->isChecked() && !holdsAmount(box->text()))
        tell(QStringLiteral("FYI: You have selected NO for the All keys turned in Option, and have not inputted a Dollar value for Key "
                            "charges."),
             MsgIcon::Information, QStringLiteral("FYI: Check Dollar Value For Keys Field"));
    return true;
}

void frmSDS::amountKey(int item, int key)
{
    QLineEdit* box = m_amounts[size_t(item)];
    // Up passes 100 and Down -100 to amountStep; when it gives nothing back, the text stays as it
    // was.
    if (const std::optional<QString> moved = amountStep(box->text(), key == Qt::Key_Up ? 100 : -100))
        box->setText(*moved);
}

void frmSDS::runTotals(Group group)
{
    // addGroup works on copies of every amount and the current totals, and may rewrite both. Only
    // the boxes whose text changed get it back.
    std::array<QString, ItemCount> amounts;
    for (int i = 0; i < ItemCount; ++i)
        amounts[size_t(i)] = m_amounts[size_t(i)]->text();
    Totals totals{lblDepTotal->text(), lblTotalCharges->text(), lblResidentRecs->text(), lblBalanceDue->text()};
    addGroup(group, amounts, totals);
    for (int i = 0; i < ItemCount; ++i)
        if (m_amounts[size_t(i)]->text() != amounts[size_t(i)])
            m_amounts[size_t(i)]->setText(amounts[size_t(i)]);
    lblDepTotal->setText(totals.deposits);
    lblTotalCharges->setText(totals.charges);
    lblResidentRecs->setText(totals.residentReceives);
    lblBalanceDue->setText(totals.balanceDue);
}

void frmSDS::describe(int item)
{
    QLineEdit* box = m_amounts[size_t(item)];
    // Focus goes to the amount first, and Quiet holds back the leave checks while the input box is
    // open.
    box->setFocus(Qt::OtherFocusReason);
    const QString answer = [&] {
        const LeaveWatch::Quiet quiet(*m_leave);
        return Dialogs::instance().inputBox(descriptionPrompt(item), QStringLiteral("Enter a New Description"));
    }();
    // The answer is cut to DescriptionLength characters. An empty answer leaves no custom text, so
    // the item's default description prints.
    m_custom[size_t(item)] = answer.left(DescriptionLength);
    if (item == 0)
        box->setFocus(Qt::OtherFocusReason);
}

// ---- texts, state and zip ------------------------------------------------------------------

void frmSDS::textLeft(QLineEdit* box)
{
    // cmbFont is skipped.
    if (box == cmbFont)
        return;
    // Text is trimmed and uppercased; setText runs only when that changes it, so the cursor and
    // selection stay put otherwise.
    const QString t = box->text().trimmed().toUpper();
    if (t != box->text())
        box->setText(t);
}

void frmSDS::stateLeft()
{
    switch (stateRule(txtState->currentText())) {
    case StateFault::None:
        return;
    case StateFault::NotLetters:
        tell(QStringLiteral("The data you inputted into the State field are not Characters between A-Z. Please input a 2 character length "
                            "State Code."),
             MsgIcon::Critical, QStringLiteral("State Code Error"));
        // Non-letters put the first state of the list back and keep focus on the box. A one-letter
        // code also keeps focus, but an invalid abbreviation only informs the user and lets focus
        // move on.
        txtState->setCurrentIndex(0);
        txtState->setFocus(Qt::OtherFocusReason);
        return;
    case StateFault::OneCharacter:
        tell(QStringLiteral("The length of your State Code is only 1. Please input another character."), MsgIcon::Critical,
             QStringLiteral("State Code Error"));
        txtState->setFocus(Qt::OtherFocusReason);
        return;
    case StateFault::Invalid:
        tell(QStringLiteral("You have entered an Invalid State Abbreviation."), MsgIcon::Information,
             QStringLiteral("ERROR - State Code Error"));
        return;
    }
}

void frmSDS::zipLeft()
{
    const QString typed = txtZipCode->text();
    const ZipLeft r = Deposits::zipLeft(typed);
    // The normalised zip is written back even when a fault follows.
    if (r.text != typed)
        txtZipCode->setText(r.text);
    if (r.fault != ZipLeft::None)
        refuse(txtZipCode, zipMessage(r, typed), QStringLiteral("Zip Code Error"), r.fault == ZipLeft::NotANumber);
}

// ---- dates -------------------------------------------------------------------------------

bool frmSDS::dateLeft(DateBox which)
{
    QLineEdit* box = m_dates[which];
    const DateText::Pattern pattern = m_main.dateFormat();
    // Notice Given is uppercased so a word typed there reads the same way every time; digitsToDate
    // then turns a run of digits into a date.
    QString t = which == NoticeGiven ? box->text().toUpper() : box->text();
    t = digitsToDate(t);
    if (t != box->text())
        box->setText(t);

    // Notice Given is never refused: it only warns when it falls after the lease expiration or the
    // move-out date, and returns true.
    if (which == NoticeGiven) {
        const NoticeChecks c = noticeChecks(t, m_dates[LeaseExpiration]->text(), m_dates[MoveOut]->text(), pattern);
        if (c.afterLease)
            tell(QStringLiteral("FYI The Date Notice Given is after the Lease Expiration. If the tenant didn't give notice you can leave as is, "
                                "Leave blank, or simply type none"),
                 MsgIcon::Information, QStringLiteral("Check Dates"));
        if (c.afterMoveOut)
            tell(QStringLiteral("FYI The Date Notice Given is after the Move Out date."), MsgIcon::Information, QStringLiteral("Check Dates"));
        return true;
    }
    if (!dateAccepted(t, pattern)) {
        // names is indexed by the DateBox value, so its order has to follow the enum's first three
        // values.
        static const char* const names[] = {"Rent Paid Through", "Move Out", "Lease Expiration"};
        tell(QStringLiteral("Your ") + QString::fromLatin1(names[which]) + QStringLiteral(" Date has an improper format. Retype with format ##/##/#### only."),
             MsgIcon::Information, QStringLiteral("Error - Improper format"));
        // A refused date is cleared and focused, and false tells spin to stop.
        box->clear();
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    QLineEdit* moveOut = m_dates[MoveOut];
    // A lease expiration also fills an empty move-out date and selects it, so typing replaces it.
    if (which == LeaseExpiration && !t.isEmpty() && moveOut->text().isEmpty()) {
        moveOut->setText(t);
        moveOut->selectAll();
    }
    return true;
}

void frmSDS::dateKey(DateBox which, int key)
{
    QLineEdit* box = m_dates[which];
    const DateText::Pattern pattern = m_main.dateFormat();
    // F11 puts in today's date in the main window's pattern; Up and Down step one day either way.
    if (key == Qt::Key_F11)
        box->setText(DateText::todayText(pattern));
    else
        box->setText(DateText::step(box->text(), pattern, key == Qt::Key_Up ? 1 : -1));
}

void frmSDS::spin(DateBox which, int days)
{
    QLineEdit* box = m_dates[which];
    const QString format = m_main.strDateFormat;
    // The spinner works only with the two slash patterns and a box that is not empty.
    if ((format != QLatin1String("MM/DD/YYYY") && format != QLatin1String("DD/MM/YYYY")) || box->text().isEmpty())
        return;
    // dateLeft first normalises the box and may refuse it. Then readsAsDate must accept the text
    // before one day is added or taken away.
    if (!dateLeft(which))
        return;
    const DateText::Pattern pattern = m_main.dateFormat();
    if (!DateText::readsAsDate(box->text(), pattern))
        return;
    box->setText(DateText::step(box->text(), pattern, days));
}

// ---- reset, exit and close -------------------------------------------------------------------

void frmSDS::Command2_Click()
{
    const MsgAnswer a = Dialogs::instance().msgBox(
        QStringLiteral("Are you sure you want to Reset The Security Deposit Transmittal Form? Any changes to item descriptions will be restored "
                       "back to their defaults. If yes click OK, if no Click click Cancel."),
        MsgButtons::OKCancel, MsgIcon::Question, QStringLiteral("Reset Form"));
    // Only OK resets the form. Amounts go back to Zero, the totals are emptied rather than set to
    // Zero, and custom descriptions are dropped. Focus returns to the resident name either way.
    if (a == MsgAnswer::vbOK) {
        for (QLineEdit* b : {txtResidentName, txtTenantCode, txtReasonForMoving, txtStreet, txtCity, txtZipCode})
            b->clear();
        for (QLineEdit* b : m_dates)
            b->clear();
        optYes->setChecked(true);
        fillStates();
        for (QLineEdit* b : m_amounts)
            b->setText(Zero);
        for (QLabel* l : {lblDepTotal, lblTotalCharges, lblResidentRecs, lblBalanceDue})
            l->clear();
        m_custom.fill(QString());
    }
    txtResidentName->setFocus(Qt::OtherFocusReason);
}

void frmSDS::Command4_Click()
{
    txtResidentName->setFocus(Qt::OtherFocusReason);
    // close() goes through closeEvent, so the question about unsaved data still applies.
    close();
}

void frmSDS::closeEvent(QCloseEvent* event)
{
    // Nobody is there to answer on a forced exit: the window goes without asking.
    if (!m_main.isForcedExit() && !txtResidentName->text().isEmpty()) {
        const MsgAnswer a = Dialogs::instance().msgBox(
            QStringLiteral("There is Resident Data in the Resident Name field. Are you sure you want to close the Security Deposit Transmittal "
                           "window?"),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Close This Window?"));
        if (a != MsgAnswer::vbYes) {
            event->ignore();
            return;
        }
    }
    // Focus goes back to the main window before the window closes and is deleted.
    m_main.focusSink();
    event->accept();
}

// ---- print, saved copies and envelope --------------------------------------------------------

DepositStatement frmSDS::statement() const
{
    // A snapshot of every box and total label as text, plus the company's details from settings.
    // The message lines come from the main context, which Command1_Click refreshes first;
    // cmdLabel_Click does not refresh them.
    DepositStatement s;
    s.residentName = txtResidentName->text();
    s.tenantCode = txtTenantCode->text();
    s.moveOut = m_dates[MoveOut]->text();
    s.rentPaidThrough = m_dates[RentPaidThrough]->text();
    s.leaseExpiration = m_dates[LeaseExpiration]->text();
    s.noticeGiven = m_dates[NoticeGiven]->text();
    s.reason = txtReasonForMoving->text();
    s.allKeys = optYes->isChecked();
    s.street = txtStreet->text();
    s.city = txtCity->text();
    s.state = txtState->currentText();
    s.zip = txtZipCode->text();
    for (int i = 0; i < ItemCount; ++i)
        s.amounts[size_t(i)] = m_amounts[size_t(i)]->text();
    s.custom = m_custom;
    s.totals = {lblDepTotal->text(), lblTotalCharges->text(), lblResidentRecs->text(), lblBalanceDue->text()};
    s.company = Settings::get(CommonKeys::CompanyName);
    s.companyAddress = Settings::get(CommonKeys::CompanyAddress);
    s.companyCity = Settings::get(CommonKeys::CompanyCity);
    s.companyState = Settings::get(CommonKeys::CompanyState);
    s.companyZip = Settings::get(CommonKeys::CompanyZip);
    s.companyPhone = Settings::get(DepositKeys::CompanyPhone);
    s.messageLines = {m_main.strSecurityDepositMessageLine1, m_main.strSecurityDepositMessageLine2, m_main.strSecurityDepositMessageLine3};
    return s;
}

bool frmSDS::printable()
{
    std::array<QString, ItemCount> amounts;
    for (int i = 0; i < ItemCount; ++i)
        amounts[size_t(i)] = m_amounts[size_t(i)]->text();
    // firstUnreadable reports the first amount that cannot be read, if any. That box is cleared
    // and focused, and printing stops.
    const std::optional<int> bad = firstUnreadable(amounts);
    if (!bad)
        return true;
    refuse(m_amounts[size_t(*bad)], notANumberMessage(*bad), QStringLiteral("Error"), true);
    return false;
}

void frmSDS::Command1_Click()
{
    // A print already running makes a second click do nothing.
    if (m_printing)
        return;
    Widgets::WaitCursor wait;
    // Moving focus to the resident name fires the leave check of the box being edited before the
    // amounts are read.
    txtResidentName->setFocus(Qt::OtherFocusReason);
    // Unpaid Rent and Security Deposit bring both totals up to date; a refused one ends the print.
    if (!amountLeft(FirstCharge) || !amountLeft(0))
        return;
    std::array<QString, ItemCount> amounts;
    for (int i = 0; i < ItemCount; ++i)
        amounts[size_t(i)] = m_amounts[size_t(i)]->text();
    // fncResetFields may rewrite the amounts; only the boxes it changed get their text back.
    fncResetFields(amounts);
    for (int i = 0; i < ItemCount; ++i)
        if (amounts[size_t(i)] != m_amounts[size_t(i)]->text())
            m_amounts[size_t(i)]->setText(amounts[size_t(i)]);
    if (!printable())
        return;

    // The message lines are read again from settings on every print, trimmed, for statement() to
    // pick up.
    m_main.strSecurityDepositMessageLine1 = Settings::get(CommonKeys::DepositLine1).trimmed();
    m_main.strSecurityDepositMessageLine2 = Settings::get(CommonKeys::DepositLine2).trimmed();
    m_main.strSecurityDepositMessageLine3 = Settings::get(CommonKeys::DepositLine3).trimmed();
    const DepositStatement s = statement();
    // A company name equal to CompanyNotSet stops the print. The wait cursor is released before
    // the message so the user can answer it.
    if (s.company == QLatin1String(CompanyNotSet)) {
        wait.release();
        Dialogs::instance().msgBox(QStringLiteral("You have not setup your Company Information. To do so click Settings, Properties, then Change "
                                                  "Company Information on the main window and follow the directions. You can't print a "
                                                  "Security Deposit Transmittal until this is done."),
                                   MsgButtons::OKOnly, MsgIcon::None, Program::title());
        txtStreet->setFocus(Qt::OtherFocusReason);
        return;
    }
    // m_printing is set only around printStatement, which takes the statement and the folder the
    // copies go to.
    m_printing = true;
    DepositPrint::printStatement(s, reportsFolder());
    m_printing = false;
    wait.release();
    txtResidentName->setFocus(Qt::OtherFocusReason);
}

void frmSDS::Command5_Click()
{
    // Focus moves to the sink first, so the box being edited runs its leave check before the
    // dialog opens.
    cmbFont->setFocus(Qt::OtherFocusReason);
    // The dialog opens in the reports folder with only .txt files shown; a chosen file is opened
    // with the system's handler, and a cancel does nothing.
    const QString path = Dialogs::instance().openFile(QString(), reportsFolder() + u'/',
                                                      QStringLiteral("Security Deposit Files (*.txt) | *.txt"));
    if (!path.isEmpty())
        Shell::open(path);
}

void frmSDS::cmdLabel_Click()
{
    if (m_printing)
        return;
    // m_printing is set before focus moves, so a click that comes while leave checks show messages
    // is ignored.
    m_printing = true;
    txtResidentName->setFocus(Qt::OtherFocusReason);
    const DepositStatement s = statement();
    // When printEnvelope reports failure, focus goes to the street, which the envelope needs.
    if (!DepositPrint::printEnvelope(s))
        txtStreet->setFocus(Qt::OtherFocusReason);
    m_printing = false;
}
