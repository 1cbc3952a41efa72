/*
 * The main window: it builds its controls from the layout, reads the stored settings into menu
 * captions, ticks and label texts, opens work.mdb (upgrading it behind a progress window when its
 * schema is older), and once shown runs the start-up checks from single-shot timers. Many on/off
 * choices are kept only as a menu item's caption, so they are read back by comparing that caption
 * with a fixed pair of texts, and children are found by object name through a cache. The context's
 * change signals keep captions in step with modes set elsewhere. Every way out runs exitProgram,
 * closeEvent, queryUnload and exitBlock, which closes the other windows and the connection and
 * mirrors the database files, work.mdb last.
 */
#include "shell/Form1.h"

#include "platform/Environment.h"
#include "platform/RunningWork.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/EntryScreen.h"
#include "shell/FileMirror.h"
#include "shell/Form1Layout.h"
#include "shell/Keys.h"
#include "common/CategoryMode.h"
#include "common/Program.h"
#include "common/records/RecordWindow.h"
#include "common/reports/ReportWriting.h"
#include "shell/Schema.h"
#include "shell/Startup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <vector>

namespace {

// The New button shows the first caption normally and the second while add mode is on; the
// ampersand marks the underlined accelerator letter.
const QString NewCaption = QStringLiteral("&New Work Order");
const QString CancelCaption = QStringLiteral("&Cancel");
// The exit-confirmation menu item states the present setting rather than offering the opposite;
// applySettings and mnuExitConfirmation_Click write one of these two.
const QString ConfirmOn = QStringLiteral("Exit Confirmation is ON");
const QString ConfirmOff = QStringLiteral("Exit Confirmation is OFF");
// How often a queued exit looks again whether the work it waits for has ended.
constexpr int ExitPollMs = 20;
// The currency menu, in the order of the stored CurrencyType numbers.
const QStringList CurrencyItems{QStringLiteral("mnuUSCanadianDollar"), QStringLiteral("mnuBritishPound"), QStringLiteral("mnuEuro"),
                                QStringLiteral("Mnunone"), QStringLiteral("mnuSaudiArabia"), QStringLiteral("mnuSouthAfricaCurrency"),
                                QStringLiteral("mnuSwedishKrona")};

// A function-local static, so an extension set before any Form1 is built is kept and found by the
// constructor; an empty std::function means none is set.
Form1::Extension& extension()
{
    static Form1::Extension e;
    return e;
}

} // namespace

// Finds the main window through the registry by its object name "Form1"; the qobject_cast yields
// null when nothing under that name is a Form1.
Form1* mainWindow()
{
    return qobject_cast<Form1*>(WindowRegistry::instance().find(QStringLiteral("Form1")));
}

// The constructor calls the extension once, at its end, so only windows built after this call run
// the new one.
void Form1::setExtension(Extension e)
{
    extension() = std::move(e);
}

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    // The layout builds every control; m_controls keeps direct pointers to them, used by most
    // methods here instead of a lookup by name.
    m_controls = buildForm1Layout(this);
    keepUpdateLockDown();
    // With WA_DeleteOnClose an accepted close also deletes the window, so nothing may touch it
    // after the event loop next runs.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    // Timer1 and Timer3 are single-shot 55 ms timers started only at the end of load, so their
    // work runs after the window has been shown and painted.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(55);
    connect(m_timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    m_timer3 = new QTimer(this);
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    m_timer3->setSingleShot(true);
    m_timer3->setInterval(55);
    connect(m_timer3, &QTimer::timeout, this, &Form1::Timer3_Timer);
    // Timer4 repeats every second and drives the idle count; Timer1 starts it only when LogMeOut
    // is set.
    m_timer4 = new QTimer(this);
    m_timer4->setObjectName(QStringLiteral("Timer4"));
    m_timer4->setInterval(1000);
    connect(m_timer4, &QTimer::timeout, this, &Form1::Timer4_Timer);

    // A menu item missing from the layout is simply not connected; namedChild has already warned
    // about it once.
    if (QAction* a = action(QStringLiteral("mnuEnd")))
        connect(a, &QAction::triggered, this, &Form1::mnuEnd_Click);
    if (QAction* a = action(QStringLiteral("mnuExitConfirmation")))
        connect(a, &QAction::triggered, this, &Form1::mnuExitConfirmation_Click);
    if (QAction* a = action(QStringLiteral("mnuShowTool")))
        connect(a, &QAction::triggered, this, &Form1::mnuShowTool_Click);
    setCaption(m_controls.cmdNewWorkOrder, NewCaption);
    // Add mode is the context's; the New button's caption and tip say which it is.
    connect(&changes(), &ContextSignals::addModeChanged, this, [this](bool on) {
        // While add mode is on the same button cancels the new order, so its caption and tip
        // change together.
        setCaption(m_controls.cmdNewWorkOrder, on ? CancelCaption : NewCaption);
        if (auto* b = m_controls.cmdNewWorkOrder)
            b->setToolTip(on ? QStringLiteral("Click here to cancel the new Work Order") : QStringLiteral("Click to Add a New Work Order"));
    });
    // The modes are the context's; the captions, tips and ticks that show them follow.
    connect(&changes(), &ContextSignals::propertyChanged, this,
            [this](const QString& property) { setCaption(m_controls.txtPropertyName, property); });
    // The context sends only a bool; true means Address mode, and the caption and the category
    // box's tip come from CategoryMode for that mode.
    connect(&changes(), &ContextSignals::categoryModeChanged, this, [this](bool address) {
        const CategoryMode::Mode mode = address ? CategoryMode::Mode::Address : CategoryMode::Mode::Category;
        setCaption(QStringLiteral("LabelMainArray_16"), CategoryMode::labelCaption(mode));
        if (QWidget* category = m_controls.cmbCategory)
            category->setToolTip(CategoryMode::categoryToolTip(mode));
    });
    connect(&changes(), &ContextSignals::inkSaverChanged, this, [this](bool on) { showInkSaver(on); });
    connect(&changes(), &ContextSignals::currencyChanged, this, [this] { showCurrency(); });
    connect(&changes(), &ContextSignals::companyChanged, this, &Form1::applyCompanyCaptions);
    connect(&changes(), &ContextSignals::multiplePropertyChanged, this, &Form1::showPropertyMode);
    // The context's section numbers start at 1: section 1 ticks the entire-report item, section 4
    // the contractor report, and any number outside 1 to 4 ticks none of them.
    connect(&changes(), &ContextSignals::reportSectionChanged, this, [this](int section) {
        checkGroup({QStringLiteral("mnuPrinterEntireReport"), QStringLiteral("mnuPrintTopSectionOnly"),
                    QStringLiteral("mnuPrintBottomSectionOnly"), QStringLiteral("mnContractorReport")},
                   section - 1);
    });
    connect(&changes(), &ContextSignals::dateFormatChanged, this, [this] { showDateFormat(); });
    // Run last, so the extension sees a window whose controls, timers and connections are all in
    // place.
    if (extension())
        extension()(*this);
}

// The recordset is released before the connection it reads from is closed.
Form1::~Form1()
{
    rsBrowse.reset();
    conn.close();
}

// The moved flag is held by the window registry, not by this window; Timer4 reads it and clears it
// on each tick.
bool Form1::moved() const
{
    return WindowRegistry::instance().moved();
}

void Form1::setMoved(bool moved)
{
    WindowRegistry::instance().setMoved(moved);
}

// ---- named children ---------------------------------------------------------------------------

QObject* Form1::namedChild(const QString& name) const
{
    // Kept while it is still ours under that name (a box can be renamed or moved elsewhere).
    if (QObject* known = m_named.value(name); known && known->objectName() == name) {
        // A cached object is returned only while it still sits somewhere beneath this window; one
        // that was renamed or reparented falls through to a fresh search.
        for (const QObject* up = known->parent(); up; up = up->parent()) {
            if (up == this)
                return known;
        }
    }
    // findChild searches recursively and returns the first child carrying that object name.
    QObject* o = findChild<QObject*>(name);
    if (o) {
        // The cache is written from a const method, so it has to be a mutable member; a later miss
        // does not remove an entry.
        m_named.insert(name, o);
    } else {
        // Static, so shared by every Form1: each missing name is warned about once per run,
        // however often it is asked for.
        static QSet<QString> reported;
        if (!reported.contains(name)) {
            reported.insert(name);
            qWarning("Form1 has no child named %s", qPrintable(name));
        }
    }
    return o;
}

// Null both when no child has that name and when the child is not an action.
QAction* Form1::action(const QString& name) const
{
    return qobject_cast<QAction*>(namedChild(name));
}

QString Form1::caption(const QString& name) const
{
    return caption(namedChild(name));
}

// Reads the text each kind of control shows: an action's text, a menu's title, a combo box's
// current text; any other type, or null, gives an empty string, which choice() then reads as
// neither on nor off.
QString Form1::caption(const QObject* o)
{
    if (auto* a = qobject_cast<const QAction*>(o))
        return a->text();
    if (auto* m = qobject_cast<const QMenu*>(o))
        return m->title();
    if (auto* b = qobject_cast<const QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(o))
        return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(o))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(o))
        return c->currentText();
    return QString();
}

void Form1::setCaption(const QString& name, const QString& text)
{
    setCaption(namedChild(name), text);
}

// The same dispatch as caption(); a null object or one of another type is left untouched.
void Form1::setCaption(QObject* o, const QString& text)
{
    if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(o))
        c->setEditText(text);
}

void Form1::setShown(const QString& name, bool visible)
{
    QObject* o = namedChild(name);
    // A menu is hidden through its menuAction, since the QMenu's own visibility is that of its
    // popup, not of its entry in the menu bar.
    if (auto* a = qobject_cast<QAction*>(o))
        a->setVisible(visible);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->menuAction()->setVisible(visible);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setVisible(visible);
}

void Form1::setEnabledNamed(const QString& name, bool enabled)
{
    QObject* o = namedChild(name);
    if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(enabled);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setEnabled(enabled);
}

// Locking makes a text box read-only; a combo box also gets the twLocked property that eventFilter
// checks, because a read-only line edit alone would still let a user pick from its list.
void Form1::setLocked(QWidget* o, bool locked)
{
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setReadOnly(locked);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
        p->setReadOnly(locked);
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        if (c->lineEdit())
            c->lineEdit()->setReadOnly(locked);
        // A locked list keeps its text; picking from it is blocked by the event filter.
        c->setProperty("twLocked", locked);
        // Removed first so exactly one filter remains when locking and none when unlocking,
        // whatever the box's earlier state.
        c->removeEventFilter(this);
        if (locked)
            c->installEventFilter(this);
    }
}

bool Form1::phoneAutoFormatOn() const
{
    // Anything but the exact caption that offers to turn it on counts as on, including an empty
    // caption or a missing menu item.
    return caption(QStringLiteral("mnuAutoFormatPhoneNumber")) != QLatin1String("Turn Auto format Phone Number - ON");
}

namespace {

// One row per Choice: the menu item, and the caption it shows while the choice is on and while it
// is off.
struct ChoiceMenu
{
    const char* menu;
    const char* onCaption;    // shown while the choice is on: it offers to turn it off
    const char* offCaption;
};

const ChoiceMenu& choiceMenu(Form1::Choice c)
{
    // The array is indexed by the enum's value, so its rows must stay in the order of Choice's
    // enumerators; a value past the last row reads outside the array.
    static const ChoiceMenu menus[] = {
        {"mnuAutoComplete", "Turn OFF Auto Complete Feature", "Turn ON Auto Complete Feature"},
        {"mnuBillingSystem", "Hide Entered into Billing System", "Show Entered into Billing System"},
        {"mnuChangeResidentCopy", "Change Customer Copy Label To Resident Copy", "Change Resident Copy Label To Customer Copy"},
        {"mnuIncludePhoneNumber", "Don't Include Phone Number With Company Name", "Include Phone Number With Company Name"},
        {"mnuAutoFormatPhoneNumber", "Turn Auto format Phone Number - OFF", "Turn Auto format Phone Number - ON"},
        {"mnuPrinterDialogYesNo", "Print Work Order Without Printer Selection", "Print Work Order With Printer Selection"},
    };
    return menus[int(c)];
}

} // namespace

// A caption matching neither text (altered in the store, or an item missing) gives nullopt, so the
// caller can tell "unknown" from off.
std::optional<bool> Form1::choice(Choice c) const
{
    const ChoiceMenu& m = choiceMenu(c);
    const QString now = caption(QString::fromLatin1(m.menu));
    if (now == QLatin1String(m.onCaption))
        return true;
    if (now == QLatin1String(m.offCaption))
        return false;
    return std::nullopt;
}

// Returns the caption it wrote. Auto Complete also shows or hides Command1, and the billing choice
// shows or hides both its check boxes, the same pairing applySettings uses at load.
QString Form1::setChoice(Choice c, bool on)
{
    const ChoiceMenu& m = choiceMenu(c);
    const QString text = QString::fromLatin1(on ? m.onCaption : m.offCaption);
    setCaption(QString::fromLatin1(m.menu), text);
    // What is shown while the choice is on.
    if (c == Choice::AutoComplete)
        m_controls.Command1->setVisible(on);
    if (c == Choice::BillingBoxes) {
        m_controls.CkBilling->setVisible(on);
        m_controls.CkFollowUp->setVisible(on);
    }
    return text;
}

bool Form1::headerBoxOff() const
{
    const QAction* off = action(QStringLiteral("MnuBoxOff"));
    // False when the item is missing as well as when it is unticked.
    return off && off->isChecked();
}

int Form1::unitFontSize() const
{
    // The first ticked size of 10, 12 and 14 wins; with mnuFontsize12 ticked the result is 12, and
    // 0 when none is ticked.
    for (int size : {10, 12, 14}) {
        const QAction* a = action(QStringLiteral("mnuFontsize%1").arg(size));
        if (a && a->isChecked())
            return size;
    }
    return 0;
}

void Form1::daysOpenChoiceChanged()
{
    if (auto* callIn = m_controls.txtCallInDate)
        callIn->setFocus();
    // The days-open figure is recomputed by the entry screen under the newly chosen rule.
    refreshDaysOpen();
}

QAbstractButton* Form1::printButton() const
{
    return m_controls.cmdPrint;
}

void Form1::lockUpdate()
{
    // Greys both the Update button and its menu item; setUpdateEnabled(true) releases both.
    setUpdateEnabled(false);
}

void Form1::setUpdateEnabled(bool enabled)
{
    m_controls.cmdUpdateRecord->setEnabled(enabled);
    setEnabledNamed(QStringLiteral("mnuUpdateRecord"), enabled);
}

// Adding greys the menus in whileAdding; Cancelled and Saved enable them again. Cancelled also
// enables Update, and Saved enables every item of afterSaving; the Adding state itself leaves
// afterSaving items as they were.
void Form1::setEntryMenus(EntryMenus state)
{
    // Typing a new order leaves the menus that would move away from it or change the file greyed.
    static const char* const whileAdding[] = {"mnuHelp", "mnuReports", "MnuMoveFirst", "MnuMoveLast",
                                              "mnuBackup", "MnuSettings", "mnuRestore", "mnuEdit"};
    static const char* const afterSaving[] = {"mnuFile", "mnuNewWorkOrder", "mnuUpdateRecord", "mnuFindWorkOrder", "mnuPrintWorkOrder",
                                              "mnuStatistics"};
    // Only the Adding state turns the first group off.
    const bool on = state != EntryMenus::Adding;
    for (const char* n : whileAdding)
        setEnabledNamed(QString::fromLatin1(n), on);
    if (state == EntryMenus::Cancelled)
        setEnabledNamed(QStringLiteral("mnuUpdateRecord"), true);
    if (state == EntryMenus::Saved) {
        for (const char* n : afterSaving)
            setEnabledNamed(QString::fromLatin1(n), true);
    }
}

bool Form1::includesFirstDay() const
{
    const QAction* a = action(QStringLiteral("mnuIncludefirstDay"));
    return a && a->isChecked();
}

QWidget* Form1::fieldLabel(LabelField field) const
{
    switch (field) {
    // FollowUp breaks out to the final return, which also answers for any value outside the enum.
    case LabelField::UnitNumber: return m_controls.unitLabel;
    case LabelField::Priority: return m_controls.ckPriority;
    case LabelField::MoveIn: return m_controls.lblMoveInInspection;
    case LabelField::SpecialInfo: return m_controls.specialInfoLabel;
    case LabelField::BackCharge: return m_controls.backChargeLabel;
    case LabelField::Billing: return m_controls.CkBilling;
    case LabelField::FollowUp: break;
    }
    return m_controls.CkFollowUp;
}

Form1::FieldCaptions Form1::fieldCaptions() const
{
    // Four captions read fresh each call from the unit label and the three numbered labels, in the
    // order FieldCaptions lists its members.
    return {caption(m_controls.unitLabel), caption(QStringLiteral("LabelMainArray_4")), caption(QStringLiteral("LabelMainArray_16")),
            caption(QStringLiteral("LabelMainArray_8"))};
}

bool Form1::isLocked(const QWidget* o)
{
    // Mirrors setLocked: a combo box reports its twLocked property, and any other widget type
    // reports unlocked.
    if (auto* e = qobject_cast<const QLineEdit*>(o))
        return e->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(o))
        return p->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(o))
        return c->property("twLocked").toBool();
    return false;
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Only a box marked twLocked is filtered; everything else goes straight to the base class.
    if (watched->property("twLocked").toBool()) {
        switch (event->type()) {
        // Mouse presses, double clicks and the wheel are swallowed, so a locked list can neither
        // be opened nor scrolled to another entry.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            // Every other key is swallowed, so typing and arrow keys cannot change a locked box's
            // entry.
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Tab still leaves the box; nothing else changes it.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                return false;
            // Nor does Enter, where the entry keys move the focus on with it.
            return !((key == Qt::Key_Return || key == Qt::Key_Enter) && watched->property("twEnterMoves").toBool());
        }
        default:
            break;
        }
    }
    // Unfiltered events, and those of unlocked boxes, take the normal path.
    return QMainWindow::eventFilter(watched, event);
}

void Form1::showInkSaver(bool on)
{
    // The caption offers the opposite: while the saver is on it reads "Turn Ink/Toner Saver OFF".
    setCaption(QStringLiteral("mnuInkSaver"), on ? QStringLiteral("Turn Ink/Toner Saver OFF") : QStringLiteral("Turn Ink/Toner Saver ON"));
}

void Form1::showCurrency()
{
    const std::optional<Money::Currency> c = currency();
    // Currency numbers start at 1 while menu indices start at 0: currency 3 ticks the third item,
    // mnuEuro; with no currency chosen, -1 ticks none.
    checkGroup(CurrencyItems, c ? int(*c) - 1 : -1);
}

QWidget* Form1::propertyBox() const
{
    return m_controls.txtPropertyName;
}

void Form1::hideSearchArrows()
{
    m_controls.UpDown2->setVisible(false);
}

void Form1::focusSink()
{
    if (auto* sink = m_controls.txtSetFocusToMe)
        sink->setFocus();
}

// ---- load --------------------------------------------------------------------------------------

void Form1::checkGroup(const QStringList& items, int index)
{
    // A number outside the group's list checks none of its items.
    for (int i = 0; i < items.size(); ++i) {
        // A missing item is skipped; each present one is made checkable so its tick can show, and
        // exactly the item at index is ticked, so index 1 of a two-item group ticks the second and
        // unticks the first.
        if (QAction* a = action(items.at(i))) {
            a->setCheckable(true);
            a->setChecked(i == index);
        }
    }
}

void Form1::applyBackground(long colour)
{
    // The number is kept as given; Vb::colorFromNumber turns it into the colour painted.
    backgroundColor = colour;
    const QColor c = Vb::colorFromNumber(quint32(colour));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    // Without auto-fill a widget does not paint its Window role, so the colour would not show on
    // the form or its central widget.
    setAutoFillBackground(true);
    if (centralWidget()) {
        centralWidget()->setPalette(pal);
        centralWidget()->setAutoFillBackground(true);
    }
    const EntryScreenControls& k = m_controls;
    QWidget* const painted[] = {k.cmdNewWorkOrder, k.cmdPrint, k.cmdUpdateRecord, k.cmdFindWorkOrder, k.cmdFindUnitNumber, k.Command1,
                                k.CkBilling, k.CkFollowUp, k.Command2, k.ckPriority, k.ckMoveIn};
    // The listed buttons and check boxes paint their own background, so each one's palette gets
    // the colour in both its Button and Window roles.
    for (QWidget* w : painted) {
        QPalette p = w->palette();
        p.setColor(QPalette::Button, c);
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
    }
}

void Form1::applySettings(const MainSettings& s)
{
    // Company fields and numeric settings are copied onto the window's members, where the rest of
    // the program reads them.
    strCompanyName = s.strCompanyName;
    strCompanyAddress = s.strCompanyAddress;
    strCompanyCity = s.strCompanyCity;
    strCompanyState = s.strCompanyState;
    strCompanyStateFull = s.strCompanyStateFull;
    strCompanyCounty = s.strCompanyCounty;
    strCompanyZip = s.strCompanyZip;
    strCompanyPhone = s.strCompanyPhone;
    strCompanyFax = s.strCompanyFax;
    strBackupDrive = s.strBackupDrive;
    bytReportSection = s.bytReportSection;
    bytExitConfirmation = s.bytExitConfirmation;
    strLoadUnitNumberLabel = s.strLoadUnitNumberLabel;
    bytVistaOS = s.bytVistaOS;
    setCurrentProperty(strCompanyName);
    setCaption(m_controls.txtPropertyName, strCompanyName);

    setCaption(QStringLiteral("mnuChangeResidentCopy"), s.residentCopyCaption);
    // Address mode is on when the stored caption, as it is shown, reads exactly "Address";
    // anything else leaves Category mode.
    setAddressMode(Widgets::shownCaption(s.categoryAddress) == QLatin1String("Address"));
    setCaption(QStringLiteral("LabelMainArray_16"), s.categoryAddress);
    if (auto* cat = m_controls.cmbCategory)
        cat->setToolTip(QStringLiteral("Add any ") + s.categoryAddress + QStringLiteral(" here"));

    const bool multiple = s.isMultipleProperty();
    {
        // The load draws the mode itself, below; the switch's redraw is for a change made later.
        const QSignalBlocker quiet(&changes());
        // The blocker silences every signal of the context until the closing brace, so
        // showPropertyMode is not run here; later switches reach it again.
        setMultipleProperty(multiple);
    }
    if (multiple) {
        setCaption(QStringLiteral("mnuMultipleAndSingleProperty"), QStringLiteral("Switch To Single Property Support"));
        setCaption(QStringLiteral("mnuCompanyInfo"), QStringLiteral("Create && Edit Company/Property Information"));
        setShown(QStringLiteral("mnuChangeToProperty"), true);
    } else {
        setCaption(QStringLiteral("mnuMultipleAndSingleProperty"), Settings::defaultOf(ShellKeys::MultipleProperty));
        setCaption(QStringLiteral("mnuCompanyInfo"), QStringLiteral("Edit Company/Property Information"));
        for (const char* n : {"mnuChangeToProperty", "lblCurrentProperty", "txtPropertyName"})
            setShown(QString::fromLatin1(n), false);
        // In single-property mode the status bar, which names the current order's property, has
        // nothing to say and is hidden.
        statusBar()->hide();
    }

    // Only 0 and 1 are acted on; any other stored value leaves the navigation tool as the layout
    // built it.
    if (s.navToolSetting == 0 || s.navToolSetting == 1)
        showNavigationTool(s.navToolSetting == 1);

    applyLabelTexts();

    // Stored choices start at 1 while group indices start at 0: punctuation 2 ticks Manual
    // Punctuation, and 0 or an unknown number ticks neither.
    checkGroup({QStringLiteral("mnuAutoPunctuation"), QStringLiteral("mnuManualPunctuation")}, s.punctuation - 1);
    checkGroup({QStringLiteral("mnuFormatUppercase"), QStringLiteral("mnuFormatSentenceCase"), QStringLiteral("MnuFormatNone")},
               s.formatCase - 1);
    setCaption(QStringLiteral("mnuExitConfirmation"), exitConfirmationOn() ? ConfirmOn : ConfirmOff);
    checkGroup({QStringLiteral("mnuBoxOn"), QStringLiteral("MnuBoxOff")}, s.boxPrint - 1);
    checkGroup({QStringLiteral("mnuPrinterEntireReport"), QStringLiteral("mnuPrintTopSectionOnly"),
                QStringLiteral("mnuPrintBottomSectionOnly"), QStringLiteral("mnContractorReport")},
               bytReportSection - 1);
    checkGroup({QStringLiteral("mnuFontsize10"), QStringLiteral("mnuFontsize12"), QStringLiteral("mnuFontsize14")},
               s.woFontSize == 10 ? 0 : s.woFontSize == 12 ? 1 : s.woFontSize == 14 ? 2 : -1);
    checkGroup({QStringLiteral("mnuDontIncludeFirstDay"), QStringLiteral("mnuIncludefirstDay")},
               s.daysOpen == 0 ? 0 : s.daysOpen == 1 ? 1 : -1);

    setCaption(QStringLiteral("mnuBillingSystem"), s.billingMenuText);
    // The boxes are shown only when the stored caption offers to hide them, that is while the
    // billing choice is on.
    const bool billingShown = s.billingMenuText == QLatin1String("Hide Entered into Billing System");
    m_controls.CkBilling->setVisible(billingShown);
    m_controls.CkFollowUp->setVisible(billingShown);
    setCaption(QStringLiteral("mnuPrinterDialogYesNo"), s.printWithoutDialogCaption);
    setCaption(QStringLiteral("mnuIncludePhoneNumber"), s.phoneWithCompanyCaption);
    setCaption(QStringLiteral("mnuAutoComplete"), s.autoComplete);
    // A caption matching neither offer leaves Command1's visibility as the layout set it.
    if (s.autoComplete == QLatin1String("Turn ON Auto Complete Feature"))
        m_controls.Command1->setVisible(false);
    else if (s.autoComplete == QLatin1String("Turn OFF Auto Complete Feature"))
        m_controls.Command1->setVisible(true);

    strBilling = s.strBilling;
    strFollowUp = s.strFollowUp;
    applyLabelText(LabelField::Billing);
    applyLabelText(LabelField::FollowUp);
    if (s.inkSaver == QLatin1String("Turn Ink/Toner Saver OFF") || s.inkSaver == QLatin1String("Turn Ink/Toner Saver ON")) {
        // The stored caption offers the opposite, so a caption offering OFF means the saver is on;
        // any other text leaves the setting untouched.
        setInkSaver(s.inkSaver == QLatin1String("Turn Ink/Toner Saver OFF"));
        showInkSaver(inkSaverOn());
    }
    // "OFF" leaves the item offering to turn formatting on, which phoneAutoFormatOn reads as off;
    // any other value leaves the caption from the layout.
    if (s.autoPhoneNumber == QLatin1String("OFF"))
        setCaption(QStringLiteral("mnuAutoFormatPhoneNumber"), QStringLiteral("Turn Auto format Phone Number - ON"));
    else if (s.autoPhoneNumber == QLatin1String("ON"))
        setCaption(QStringLiteral("mnuAutoFormatPhoneNumber"), QStringLiteral("Turn Auto format Phone Number - OFF"));
    strDateFormat = s.strDateFormat;
    // Day-first dates also hide mnu3day; an unknown format changes neither the caption nor that
    // item here.
    if (strDateFormat == QLatin1String("DD/MM/YYYY")) {
        setCaption(QStringLiteral("mnuChangeDateFormat"), QStringLiteral("Change Date Format To MM/DD/YYYY"));
        setShown(QStringLiteral("mnu3day"), false);
    } else if (strDateFormat == QLatin1String("MM/DD/YYYY")) {
        setCaption(QStringLiteral("mnuChangeDateFormat"), QStringLiteral("Change Date Format To DD/MM/YYYY"));
    }
    strWorkOrderMessage = s.strWorkOrderMessage;

    applyBackground(s.backgroundColor);
    const bool alertOn = s.alertCheckStartUp == QLatin1String("On");
    // The menu item is set only for a stored "On" or "Off"; any other value leaves it unticked, so
    // alertCheckAtStartUp reads false.
    if (alertOn || s.alertCheckStartUp == QLatin1String("Off")) {
        if (QAction* a = action(QStringLiteral("mnuAlertCheck"))) {
            a->setCheckable(true);
            a->setChecked(alertOn);
            a->setText(alertOn ? QStringLiteral("Alert Check At Start Up - On") : QStringLiteral("Alert Check At Start Up - Off"));
        }
    }
    blDupeCheck = s.blDupeCheck;
    if (QAction* a = action(QStringLiteral("mnuDupeWorkOrderCheck"))) {
        a->setCheckable(true);
        a->setChecked(blDupeCheck);
    }
}

// Only the first five labels; Billing and FollowUp are drawn separately in applySettings once
// strBilling and strFollowUp have been copied.
void Form1::applyLabelTexts()
{
    for (LabelField f : {LabelField::UnitNumber, LabelField::Priority, LabelField::MoveIn, LabelField::SpecialInfo,
                         LabelField::BackCharge})
        applyLabelText(f);
}

void Form1::showPropertyMode(bool multiple)
{
    setCaption(QStringLiteral("mnuMultipleAndSingleProperty"),
               multiple ? QStringLiteral("Switch To Single Property Support") : Settings::defaultOf(ShellKeys::MultipleProperty));
    setCaption(QStringLiteral("mnuCompanyInfo"), multiple ? QStringLiteral("Create && Edit Company/Property Information")
                                                          : QStringLiteral("Edit Company/Property Information"));
    for (const char* n : {"mnuChangeToProperty", "lblCurrentProperty", "txtPropertyName"})
        setShown(QString::fromLatin1(n), multiple);
    // The status bar and the property controls follow the mode; in multiple mode the panel names
    // the property held in the hidden property box.
    statusBar()->setVisible(multiple);
    if (multiple)
        setCaption(m_controls.statusPanel,
                   QStringLiteral("Current Work Order is Assigned to: ") + caption(m_controls.txtHiddenPropertyName));
}

void Form1::showDateFormat()
{
    // Shows the format the menu item would switch to, which is the opposite of the current one.
    const bool dayFirst = dateFormat() == DateText::Pattern::DayFirst;
    setCaption(QStringLiteral("mnuChangeDateFormat"),
               dayFirst ? QStringLiteral("Change Date Format To MM/DD/YYYY") : QStringLiteral("Change Date Format To DD/MM/YYYY"));
    // The three-day notice is written for month-first dates only.
    setShown(QStringLiteral("mnu3day"), !dayFirst);
    // The window title carries today's date in the chosen pattern, so it is redrawn with the
    // format.
    setWindowTitle(strCompanyName + QStringLiteral("  -  Date: ") + DateText::todayText(dateFormat()));
}

void Form1::setLabelText(LabelField field, const QString& text)
{
    static const std::pair<LabelField, const Settings::Key*> keys[] = {
        {LabelField::UnitNumber, &ShellKeys::UnitNumberLabel}, {LabelField::Priority, &ShellKeys::PriorityLabel},
        {LabelField::MoveIn, &ShellKeys::MoveInLabel},         {LabelField::SpecialInfo, &ShellKeys::SpecialInfoLabel},
        {LabelField::BackCharge, &ShellKeys::BackChargeLabel}, {LabelField::Billing, &ShellKeys::Billing},
        {LabelField::FollowUp, &ShellKeys::FollowUp},
    };
    // Only the matching entry is written to the store; a field missing from the table would still
    // reach the context and the screen but would not be kept.
    for (const auto& [f, key] : keys) {
        if (f == field)
            Settings::put(*key, text);
    }
    // The store is written first, then the context, then the screen, which is drawn from the
    // context's text through labelText.
    MainContext::setLabelText(field, text);
    applyLabelText(field);
}

void Form1::applyLabelText(LabelField field)
{
    // labelText returns the context's current text, which setLabelText has just updated, so every
    // place that names the label follows it.
    const QString& label = labelText(field);
    // The layout's tables: the menu items, captions and tooltips that name the label.
    for (const auto& [name, caption] : form1LabelledMenuCaptions(field, label))
        setCaption(name, caption);
    for (const Form1LabelledText& t : form1LabelledControlTexts(m_controls, field, label)) {
        if (t.toolTip)
            t.control->setToolTip(t.text);
        else
            setCaption(t.control, t.text);
    }
    // Only the unit-number label also names a button, the Find button, whose caption is built from
    // the label text.
    if (field == LabelField::UnitNumber)
        setCaption(m_controls.cmdFindUnitNumber, form1FindUnitCaption(label));
}

void Form1::applyCompanyCaptions()
{
    // The title's date is shown in the pattern of the stored format string.
    setWindowTitle(strCompanyName + QStringLiteral("  -  Date: ") + DateText::todayText(DateText::patternOf(strDateFormat)));
    // The navigation caption is also set as its tooltip, so the full text can be read where the
    // box is too narrow to show it.
    const QString navCaption = Program::title() + QStringLiteral("  ") + Program::versionText() + QStringLiteral(" - ") + strCompanyName;
    setCaption(m_controls.txtData1Caption, navCaption);
    if (auto* nav = m_controls.txtData1Caption)
        nav->setToolTip(navCaption);
}

namespace {

// The upgrade of work.mdb to this release, on a connection of its own in a worker, behind a window
// that says what is being done: at a million orders a table's rebuild takes tens of seconds, and a
// clerk who saw nothing would start the program again. Another computer upgrading the same file
// holds its write lock: this one waits for it, saying so, until a deadline. Why it failed, or empty.
QString upgradeOnScreen(const QString& path)
{
    // Captured by reference, so the result written inside the worker is the one returned after
    // runBehindProgress comes back.
    QString why;
    Widgets::runBehindProgress(
        nullptr, Program::title() + QStringLiteral(" - Upgrading work.mdb"),
        QStringLiteral("Velmora Software is bringing work.mdb up to this release. This is done once, and can take a few minutes for a "
                       "large office. Velmora starts when it is done.\n\nOther computers that start Velmora meanwhile wait for it."),
        QStringLiteral("UpgradeProgress"), [&](const std::function<void(const QString&)>& relabel) {
            try {
                Database db;
                // A connection of its own, not the window's, so the worker never shares one; it
                // closes when db leaves the lambda's scope.
                db.open(path);
                const QDeadlineTimer deadline(std::chrono::minutes(10));
                bool busy = false;
                // The comma operator stores migrateIfOurs's result in why and then tests busy; the
                // loop repeats while another computer holds the write lock and ten minutes have
                // not passed, and its body only changes the window's text. When the deadline ends
                // it, why holds the last call's result.
                while ((why = migrateIfOurs(db, workSchemaSteps(), &busy), busy) && !deadline.hasExpired())
                    relabel(QStringLiteral("Another computer is bringing work.mdb up to this release of Velmora Software. Velmora "
                                           "starts here when it is done."));
            } catch (const VbError& e) {
                // Only a VbError is caught here; its reason becomes the text returned to
                // openDatabase.
                why = e.reason();
            }
        });
    return why;
}

} // namespace

void Form1::openDatabase()
{
    // Released before the connection is reopened, so no recordset is left reading through the
    // connection being replaced.
    rsBrowse.reset();
    const QString path = Environment::installFile(QStringLiteral("work.mdb"));
    conn.open(path);
    const QList<SchemaStep> steps = workSchemaSteps();
    const int version = conn.userVersion();
    // The progress window is used only for a file already at version 1 or more and below the last
    // step's version: with steps ending at version 5, a file at 3 is upgraded on screen, while one
    // at 0 or at 5 or above is not.
    QString why = version >= 1 && version < steps.last().version ? upgradeOnScreen(path) : QString();
    // What is left (a torn count to mend), on the program's own connection.
    if (why.isEmpty())
        why = migrateIfOurs(conn, steps);
    // A failed upgrade is reported but does not stop the load; the recordset is still opened on
    // the file as it stands.
    if (!why.isEmpty())
        Dialogs::instance().msgBox(notUpgradedText(QStringLiteral("work.mdb"), why), MsgButtons::OKOnly, MsgIcon::Exclamation,
                                   QStringLiteral("work.mdb Not Upgraded"));
    // The browsing recordset reads the whole main table in OrderID order.
    rsBrowse = std::make_unique<Recordset>(conn, QStringLiteral("Tickwell"), QString(), QVariantList{}, QStringLiteral("OrderID"));
}

bool Form1::load()
{
    // The wait cursor lasts until the function returns, unless the error path releases it early.
    Widgets::WaitCursor wait;
    try {
        // The height is the layout's: the design's 9300 twips, or the screen's where that is less.
        blPersonManHoursOnly = false;
        setWindowTitle(Program::title());

        // A damaged number in the store falls back to its default rather than stopping here.
        MainSettings s = readMainSettings();
        // The four label texts are copied from the settings before applySettings draws the labels
        // from them.
        strMoveInLabel = s.strMoveInLabel;
        strPriorityWorkOrderLabel = s.strPriorityWorkOrderLabel;
        strSpecialInfoLabel = s.strSpecialInfoLabel;
        strBackChargeLabel = s.strBackChargeLabel;
        applySettings(s);

        applyCompanyCaptions();

        for (QWidget* mark : {m_controls.imgPhoneCheck, m_controls.imgEmailWhenDoneCheck, m_controls.imgTenantCheck})
            mark->setVisible(false);
        // The download flag is put back to its default at every start.
        Settings::put(CommonKeys::DownloadReady, Settings::defaultOf(CommonKeys::DownloadReady));
        // The window starts with empty rights; the log-in supplies the user's own through
        // setRights later.
        setRights(Rights{});
        if (auto* p = m_controls.cmdPrint)
            p->setToolTip(QStringLiteral("Click to Print Current Work Order"));
        // A number outside the list leaves no currency chosen.
        const int currency = s.currencyType;
        // Only 1 up to the currency list's length names a currency: 3 is accepted, while 0 or 8
        // leaves none chosen and no item ticked.
        setCurrency(currency >= 1 && currency <= int(CurrencyItems.size()) ? std::optional(Money::Currency(currency)) : std::nullopt);
        showCurrency();
        fncResetTabStops();
        blTurnOffUnitNumberCheck = false;

        openDatabase();
        // An empty table leaves the recordset where it opened; otherwise the last order is current
        // at start.
        if (!rsBrowse->isEmpty())
            rsBrowse->moveLast();
        if (m_entry)
            m_entry->loaded();

        // The window is centred and shown only now, with its rights applied, so a restricted
        // user never sees it unrestricted.
        fncSetPermissions();
        Widgets::centreOnScreen(this, Widgets::Sizing::KeepSize);
        show();
        focusSink();
    } catch (const VbError& e) {
        // Released before any box, so the box is not shown under the wait cursor.
        wait.release();
        // The recordset goes before the connection, as in the destructor.
        rsBrowse.reset();
        conn.close();
        // A damaged work.mdb is no rights problem and no other program's: it is named, and the
        // mirror's copy offered.
        if (!Startup::reportDamagedDatabase(QStringLiteral("work.mdb"))) {
            // Only when reportDamagedDatabase has not already handled the error is it explained by
            // its number.
            switch (e.number()) {
            case VbError::ObjectNotSet:
                Dialogs::instance().msgBox(Program::foldersRightsText(), MsgButtons::OKOnly, MsgIcon::Critical,
                                           Program::foldersRightsTitle(1));
                break;
            case VbError::ProviderError:
                Dialogs::instance().msgBox(Program::openByAnotherText(), MsgButtons::OKOnly, MsgIcon::Critical,
                                           QStringLiteral("Opened Database File"));
                break;
            default:
                // The program must not run on without a window: say what stopped the load, then end.
                Dialogs::databaseError(QStringLiteral("A database error has occured from the main form load."), e.description(),
                                       MsgIcon::Critical);
                break;
            }
        }
        // Marking the exit as done makes any later close be accepted without queryUnload or
        // exitBlock, so a work.mdb that failed to open is never mirrored over its backup copy.
        setExiting(true);
        m_exitDone = true;
        hide();
        Program::end();
        // False tells the caller the window did not load and the program is ending.
        return false;
    }
    // The start-up step's alert report names the printer: the print system's libraries load once
    // the window has painted. Not earlier: beside the load they slow it down.
    if (alertCheckAtStartUp())
        Printing::preloadPrintSystem(this);
    // Both start-up timers are started only on a successful load.
    m_timer1->start();
    m_timer3->start();
    return true;
}

// ---- the entry screen --------------------------------------------------------------------------

void Form1::fillfields()
{
    // Each entry-screen method forwards to m_entry when one is attached, and does nothing without
    // one.
    if (m_entry)
        m_entry->fillfields();
}

void Form1::fncResetTabStops()
{
    if (m_entry)
        m_entry->fncResetTabStops();
}

void Form1::refreshDaysOpen()
{
    if (m_entry)
        m_entry->refreshDaysOpen();
}

void Form1::cmdNewWorkOrder_Click()
{
    if (m_entry)
        m_entry->cmdNewWorkOrder_Click();
}

bool Form1::cmdUpdateRecord_Click()
{
    // With no entry screen attached the update counts as done.
    return !m_entry || m_entry->cmdUpdateRecord_Click();
}

// ---- start-up timers ---------------------------------------------------------------------------

void Form1::Timer1_Timer()
{
    m_timer1->stop();
    try {
        // The idle log-out runs only when LogMeOut is set.
        if (LogMeOut)
            m_timer4->start();
        refreshDaysOpen();
    } catch (const VbError& e) {
        // A missing object means the database file is gone: the message is shown and the program
        // leaves as on a shut-down, with no exit question.
        if (e.number() == VbError::ObjectNotSet) {
            Dialogs::instance().msgBox(QStringLiteral("database file missing."), MsgButtons::OKOnly, MsgIcon::None, Program::title());
            exitProgram(WindowsShutdown);
            return;
        }
        // An access error is explained; any other error number shows nothing and the timer goes on
        // to unload Form4.
        if (e.number() == VbError::PathFileAccess)
            Dialogs::instance().msgBox(Program::readWriteText(Program::title(), e.description()), MsgButtons::OKOnly, MsgIcon::Critical,
                                       QStringLiteral("Read/Write Permissions Error"));
    }
    // Form4 is unloaded whether or not the days-open refresh succeeded, unless the program is
    // already ending.
    WindowRegistry::instance().unload(QStringLiteral("Form4"));
}

void Form1::Timer3_Timer()
{
    m_timer3->stop();
    // The steps may write and show a report of their own: not while one is still being written.
    if (ReportWriting::active()) {
        m_timer3->start();
        return;
    }
    // Rights first: nothing that fails later may leave a restricted user unrestricted.
    fncSetPermissions();
    // Each step may show a box; a way out taken while one is up ends the steps here.
    const QPointer<Form1> self(this);
    // Rechecked after each step: the QPointer is null once the window is deleted while a step's
    // box is up, and a queued or running exit also stops the sequence.
    const auto goOn = [&] { return self && !m_exitQueued && !isExiting(); };
    startupStep([this] {
        // A company name still equal to the store's default means the company information was
        // never entered.
        if (strCompanyName == Settings::defaultOf(CommonKeys::CompanyName))
            Dialogs::instance().msgBox(
                QStringLiteral("You have not setup your Property/Owner Information - Company/Owner Name Missing. To do so click "
                               "Settings, Properties, then Change Company/Owner Information and follow the directions. Remember this "
                               "software can be customized for any type of business. To make label or any other type of change go to "
                               "menu option Settings, then Properties."),
                MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Setup Your Company Information"));
    });
    if (!goOn())
        return;
    if (alertCheckAtStartUp())
        startupStep([this] { fncCheckForAlerts(); });
    if (!goOn())
        return;
    startupStep([] {
        if (Settings::get(ShellKeys::Tips) == QLatin1String("on"))
            WindowRegistry::instance().show(QStringLiteral("frmTip"));
    });
    if (!goOn())
        return;
    startupStep([this] { fncCheckForTask(); });
    if (!goOn())
        return;
    bool usable = true;
    // A step that throws leaves usable true, so only a check that ran and answered false ends the
    // program.
    startupStep([this, &usable] { usable = fncCheckForPublicAlerts(); });
    if (!goOn())
        return;
    // The public-alert check found the database unusable: the program ends without the exit step.
    if (!usable)
        endAtOnce();
}

void Form1::startupStep(const std::function<void()>& step)
{
    // Each failure is shown and then swallowed, so one failing step does not stop the steps after
    // it.
    try {
        step();
    } catch (const VbError& e) {
        switch (e.number()) {
        case VbError::PrinterError:
            Dialogs::instance().msgBox(QStringLiteral("There was a printer error. You either have no default printer, your printer drivers "
                                                      "are not correct, or you cancelled this print job."),
                                       MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Printer Error"));
            break;
        case VbError::PathFileAccess:
            Dialogs::instance().msgBox(Program::readWriteText(Program::title(), e.description()), MsgButtons::OKOnly, MsgIcon::Critical,
                                       QStringLiteral("Read/Write Permissions Error"));
            break;
        default:
            // Said, so that a check that could not run is not taken for one that found nothing.
            Dialogs::instance().msgBox(QStringLiteral("A start up check could not be completed.") + QStringLiteral("\r\n\r\n") + e.reason(),
                                       MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Start Up Check"));
            break;
        }
    }
}

void Form1::endAtOnce()
{
    // Without the exit step: a database that cannot be used is not mirrored over its good copy.
    setExiting(true);
    // With the exit marked done, the later close is accepted at once and exitBlock, with its
    // mirroring, never runs.
    m_exitDone = true;
    // The idle timer is stopped so no log-out can start an exit during the shut-down.
    m_timer4->stop();
    rsBrowse.reset();
    conn.close();
    hide();
    Program::end();
}

void Form1::fncCheckForAlerts()
{
    // An unset check does nothing.
    if (m_dueChecks.alerts)
        m_dueChecks.alerts();
}

void Form1::fncCheckForTask()
{
    if (m_dueChecks.tasks)
        m_dueChecks.tasks();
}

bool Form1::fncCheckForPublicAlerts()
{
    // With no check installed the database counts as usable.
    return m_dueChecks.publicTasks ? m_dueChecks.publicTasks() : true;
}

bool Form1::alertCheckAtStartUp() const
{
    const QAction* a = action(QStringLiteral("mnuAlertCheck"));
    return a && a->isChecked();
}

// ---- rights and idle log-out -------------------------------------------------------------------

namespace {

// How a control is held back from a user who lacks the right that releases it.
enum class Restraint { Hide, Disable, Lock };

// One control, how it is held back and the right whose holder gets it released.
struct HeldBack
{
    QObject* control;
    Restraint how;
    Rights::Right releasedBy;
};

// What the rights hold back on the main window, and the right that releases each.
template<typename Named>
std::vector<HeldBack> heldBack(const EntryScreenControls& c, const Named& menu)
{
    using R = Rights::Right;
    // The template's menu argument is any callable that turns a name into an object, so the same
    // table serves whatever lookup the caller passes.
    constexpr Restraint Hide = Restraint::Hide, Disable = Restraint::Disable, Lock = Restraint::Lock;
    // mnuUpdateRecord appears twice: it is hidden from a user without the Add right and disabled
    // for one without Edit.
    return {
        {menu("mnuBackup"), Hide, R::Edit},
        {menu("mnuRestore"), Hide, R::Edit},
        // The inventory stays with the administrators.
        {menu("mnuInventoryTallix"), Hide, R::Administrator},
        {menu("mnuInventoryReduction"), Hide, R::Administrator},
        {menu("mnuNewWorkOrder"), Hide, R::Add},
        {menu("mnuUpdateRecord"), Hide, R::Add},
        {menu("MnuSettings"), Hide, R::Edit},
        {menu("mnuPrintInvoice"), Hide, InvoicesRight},
        {c.upCallInDate, Hide, R::Edit},
        {c.UpDown1, Hide, R::Edit},
        {c.cmdNewWorkOrder, Disable, R::Add},
        // The Update menu item goes with its button: a user who may not change an order finds neither.
        {c.cmdUpdateRecord, Disable, R::Edit},
        {menu("mnuUpdateRecord"), Disable, R::Edit},
        {c.ckPriority, Disable, R::Edit},
        {c.lblMoveInInspection, Disable, R::Edit},
        {c.ckMoveIn, Disable, R::Edit},
        {c.cmdPrint, Disable, R::Print},
        {c.txtUnitNumber, Lock, R::Edit},
        {c.txtCompletedDate, Lock, R::Edit},
        {c.txtTenantName, Lock, R::Edit},
        {c.txtTenantPhone, Lock, R::Edit},
        {c.txtAssignedTo, Lock, R::Edit},
        {c.txtWorkOrderToBeDone, Lock, R::Edit},
        {c.txtCompletedWork, Lock, R::Edit},
        {c.txtSpecialInfo, Lock, R::Edit},
        {c.cmbAlert, Lock, R::Edit},
        {c.txtAlert, Lock, R::Edit},
        // Taken By stays as the order was taken.
        {c.txtTakenBy, Lock, R::Administrator},
        {c.txtEmailMeHere, Lock, R::Edit},
        {c.txtCostofmainRepair, Lock, R::Edit},
        {c.txtTotalManHours, Lock, R::Edit},
        {c.txtTimeLabels_0, Lock, R::Edit},
        {c.txtTimeLabels_1, Lock, R::Edit},
        {c.cmbBackCharge, Lock, R::Edit},
    };
}

} // namespace

// The context keeps the rights; the boxes below repeat them as text.
void Form1::setRights(const Rights& rights)
{
    MainContext::setRights(rights);
    // The hidden boxes of the log-in keep what they always held, for whoever reads them.
    setCaption(QStringLiteral("LabelMainArray_17"), rights.user);
    // Each right is written as "yes" when held and as an empty text when not.
    setCaption(QStringLiteral("txtIfAdmin"), rights.administrator ? QStringLiteral("yes") : QString());
    setCaption(QStringLiteral("Text1"), rights.print ? QStringLiteral("yes") : QString());
    setCaption(QStringLiteral("Text2"), rights.add ? QStringLiteral("yes") : QString());
    setCaption(QStringLiteral("Text3"), rights.edit ? QStringLiteral("yes") : QString());
}

void Form1::fncSetPermissions()
{
    // The current-user label is shown only when someone is logged in.
    if (!rights().user.isEmpty()) {
        setCaption(QStringLiteral("lblCurrentUser"), QStringLiteral("Current User:    ") + rights().user);
        setShown(QStringLiteral("lblCurrentUser"), true);
    } else {
        setShown(QStringLiteral("lblCurrentUser"), false);
    }
    // With nothing restricted the loop is skipped, and controls keep whatever state they already
    // have.
    if (!restricts(rights()))
        return;
    for (const HeldBack& h : heldBack(m_controls, [this](const char* name) { return namedChild(QString::fromLatin1(name)); })) {
        // holdsBack decides from the current rights whether this control's releasing right is
        // missing.
        const bool held = holdsBack(rights(), h.releasedBy);
        switch (h.how) {
        case Restraint::Hide:
            if (auto* a = qobject_cast<QAction*>(h.control))
                a->setVisible(!held);
            else if (auto* m = qobject_cast<QMenu*>(h.control))
                m->menuAction()->setVisible(!held);
            else if (auto* w = qobject_cast<QWidget*>(h.control))
                w->setVisible(!held);
            break;
        case Restraint::Disable:
            if (auto* a = qobject_cast<QAction*>(h.control))
                a->setEnabled(!held);
            else if (auto* w = qobject_cast<QWidget*>(h.control))
                w->setEnabled(!held);
            break;
        case Restraint::Lock:
            // setLocked handles only line edits, plain text boxes and combo boxes; any other
            // control, or a null one, is left as it is.
            setLocked(qobject_cast<QWidget*>(h.control), held);
            break;
        }
    }
}

void Form1::Timer4_Timer()
{
    // Any movement since the last tick restarts the count from zero.
    if (moved()) {
        intIdleSeconds = 0;
        setMoved(false);
        return;
    }
    // The count stops at 32767 and climbs no further.
    if (intIdleSeconds >= 32767)
        return;
    ++intIdleSeconds;
    // Log-out falls on the tick where the seconds equal the chosen minutes times 60: with 15
    // minutes chosen, on the 900th idle second.
    if (intIdleSeconds != bytTimerSelection * 60)
        return;
    // An order being typed is not interrupted on that tick.
    if (isAddMode())
        return;
    intIdleSeconds = 0;
    setMoved(false);
    const int minutes = bytTimerSelection;
    const QString notice = QStringLiteral("Velmora Software has been idle for ") + QString::number(minutes)
        + (minutes == 1 ? QStringLiteral(" minute, and you have been logged out. Please Log In again.")
                        : QStringLiteral(" minutes, and you have been logged out. Please Log In again."));
    // Log out first (every window closed, the files mirrored), then say so, and end only once the
    // notice is answered: an end queued before it would close it at once, and the user would come
    // back to a program that vanished without a word.
    m_holdEnd = true;
    m_idleNotice = notice;
    // Runs as a shut-down, so no exit question is asked; m_holdEnd stops queryUnload from ending
    // the program before the notice is shown.
    exitProgram(WindowsShutdown);
}

// ---- exit --------------------------------------------------------------------------------------

void Form1::mnuEnd_Click()
{
    // A menu Exit is a user's choice: the confirmation question is asked when it is on.
    exitProgram(ByProgram);
}

void Form1::exitProgram(UnloadMode mode)
{
    // Once the exit step has run, further requests do nothing.
    if (m_exitDone)
        return;
    // Closing the windows under a running loop (a box's, a transfer's, a backup's, a report's)
    // would leave the code after it on windows that are gone: what can stop is stopped, the rest
    // is let finish, and the exit runs once every loop has returned.
    if (m_exitQueued || RunningWork::any()) {
        queueExit(mode);
        return;
    }
    // The notice is copied before close() runs the exit, which can start other code that touches
    // the window.
    const QString notice = m_idleNotice;
    // closeEvent reads this mode to tell its caller; putting back CloseBox afterwards makes a
    // later close from the title bar count as the close box.
    m_pendingMode = mode;
    close();   // deletes this window later, from the event loop this runs in
    m_pendingMode = CloseBox;
    // Only after the exit succeeded and an idle log-out left a notice: boxes are allowed again,
    // the notice is shown, and the program ends once it is answered.
    if (m_exitDone && !notice.isEmpty()) {
        m_idleNotice.clear();
        Dialogs::holdBoxes(false);
        Dialogs::instance().msgBox(notice, MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Timed Out"));
        Program::end();
    }
}

void Form1::queueExit(UnloadMode mode)
{
    // A forced way out outranks a menu Exit waiting: nobody may be there to answer its question.
    if (!m_exitQueued || isForced(mode))
        m_queuedMode = mode;
    // Every call ends open boxes and cancels running work again, even when a runner is already
    // waiting.
    Dialogs::endOpenBoxes();
    RunningWork::cancelAll();
    if (m_exitQueued)
        return;
    m_exitQueued = true;
    // Only the first call schedules a runner; later calls just update the mode and cancel again.
    QTimer::singleShot(0, this, &Form1::runQueuedExit);
}

void Form1::runQueuedExit()
{
    // Polls every 20 ms, cancelling again each time, until no work is left running.
    if (RunningWork::any()) {   // a loop still on its way back, or work let finish
        Dialogs::endOpenBoxes();
        RunningWork::cancelAll();
        QTimer::singleShot(ExitPollMs, this, &Form1::runQueuedExit);
        return;
    }
    m_exitQueued = false;
    const auto mode = UnloadMode(m_queuedMode);
    // A forced exit keeps boxes held and the unsaid messages kept.
    if (!isForced(mode)) {
        // The user chose Exit: the exit's own questions are asked again; what the ended boxes
        // would have said is in the log.
        Dialogs::holdBoxes(false);
        Dialogs::takeUnsaid();
    }
    // The flag is cleared first, so exitProgram runs the exit itself instead of queueing it again.
    exitProgram(mode);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // After the exit step, or after a failed load or endAtOnce, every close is accepted without
    // further questions.
    if (m_exitDone) {
        event->accept();
        return;
    }
    // Only the close box is deferred here; a close started by exitProgram was already checked for
    // running work there.
    if (RunningWork::any() && m_pendingMode == CloseBox) {   // the close box while work runs
        event->ignore();
        queueExit(CloseBox);
        return;
    }
    // A refused unload leaves the window open and the program running.
    if (!queryUnload(static_cast<UnloadMode>(m_pendingMode))) {
        event->ignore();
        return;
    }
    event->accept();
}

bool Form1::queryUnload(UnloadMode mode)
{
    if (m_exitDone)
        return true;
    // The close box and a menu Exit ask for confirmation only when it is on; answering anything
    // but Yes keeps the program running.
    if (mode == CloseBox || mode == ByProgram) {
        if (exitConfirmationOn()) {
            const MsgAnswer a = Dialogs::instance().msgBox(QStringLiteral("Are you sure you want to exit Velmora Software?"),
                                                           MsgButtons::YesNo, MsgIcon::None,
                                                           Program::title() + QStringLiteral(" SOFTWARE - EXIT?"));
            if (a != MsgAnswer::vbYes) {
                focusSink();
                return false;
            }
        }
        const Widgets::WaitCursor wait;
        exitBlock(mode);
        return true;
    }
    // A shut-down or the task manager exits without a question and then ends the program, unless
    // an idle notice still has to be shown first.
    if (mode == WindowsShutdown || mode == TaskManager) {
        exitBlock(mode);
        if (!m_holdEnd)
            Program::end();
        return true;
    }
    // Any other mode accepts the close without the exit step.
    return true;
}

void Form1::exitBlock(UnloadMode mode)
{
    // Set first, so the code run by the closing windows can see that the program is exiting.
    setExiting(true);
    m_forcedExit = isForced(mode);
    // Nobody is there to answer: no box shows, and what they would have said is kept for later.
    if (m_forcedExit)
        Dialogs::holdBoxes(true);
    m_timer4->stop();
    WindowRegistry& windows = WindowRegistry::instance();
    // A row still being typed in a record window is dropped, as a new work order is, so that the
    // window closes and nothing stays open on a closed connection.
    for (const QString& name : windows.loadedNames()) {
        if (auto* records = qobject_cast<RecordWindow*>(windows.find(name)))
            records->browser().dropNewRow();
    }
    // unloadAllBut reports false when some window refused to close; only a forced exit then hides
    // and deletes those windows anyway.
    if (!windows.unloadAllBut(this) && m_forcedExit) {
        // Nobody is there to answer a window that wants to stay: on a log-out or shut-down it
        // goes anyway, so nothing stays open behind the closed program.
        for (const QString& name : windows.loadedNames()) {
            QWidget* w = windows.find(name);
            if (w && w != this) {
                w->hide();
                w->deleteLater();
            }
        }
    }
    // Announced before the connection closes, so whatever listens can finish with the database
    // while it is still open.
    Q_EMIT changes().exiting();
    rsBrowse.reset();
    // The connection is closed before mirroring, so this program no longer has the files open
    // while they are checked and copied.
    conn.close();
    const QString folder = Environment::installFolder();
    for (const QString& name : FileMirror::exitFiles())
        FileMirror::mirror(folder, name);
    // A new work order still being typed is dropped; nothing of it was written.
    if (isAddMode())
        setAddMode(false);
    // work.mdb goes last, after add mode is cleared, so an order still being typed is not part of
    // the exit.
    FileMirror::mirror(folder, QStringLiteral("work.mdb"));
    // A forced exit keeps the held messages for the next start.
    if (m_forcedExit)
        Startup::keepUnsaid();
    // Marked done only at the end, so a later close is accepted at once.
    m_exitDone = true;
}

void Form1::mnuExitConfirmation_Click()
{
    if (exitConfirmationOn()) {
        // Stored as 1 for on and 2 for off, the numbers the setting holds.
        bytExitConfirmation = 2;
        Settings::put(ShellKeys::ExitConfirmation, QStringLiteral("2"));
        setCaption(QStringLiteral("mnuExitConfirmation"), ConfirmOff);
        Dialogs::instance().msgBox(QStringLiteral("You have turned OFF the Exit application Confirmation."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Exit Confirmation - OFF"));
    } else {
        bytExitConfirmation = 1;
        Settings::put(ShellKeys::ExitConfirmation, QStringLiteral("1"));
        setCaption(QStringLiteral("mnuExitConfirmation"), ConfirmOn);
        Dialogs::instance().msgBox(QStringLiteral("You have turned ON the Exit application Confirmation."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Exit Confirmation - ON"));
    }
    focusSink();
}

// ---- background clicks -------------------------------------------------------------------------

void Form1::mousePressEvent(QMouseEvent* event)
{
    // A click on the form's background moves the focus to the sink box, away from any field.
    focusSink();
    QMainWindow::mousePressEvent(event);
}

void Form1::mouseDoubleClickEvent(QMouseEvent* event)
{
    auto* sink = m_controls.txtSetFocusToMe;
    // The sink takes the focus only when enabled.
    if (sink && sink->isEnabled())
        sink->setFocus();
    // The double click toggles the navigation tool, except while a new order is being typed.
    if (!isAddMode())
        mnuShowTool_Click();
    QMainWindow::mouseDoubleClickEvent(event);
}

void Form1::mnuShowTool_Click()
{
    // The current caption decides: while it offers to show the tool, the click shows it.
    const bool show = caption(QStringLiteral("mnuShowTool")) == QLatin1String("Show Navigational Tool");
    showNavigationTool(show);
    // Stored as 1 or 0, the two values applySettings acts on at the next load.
    Settings::put(ShellKeys::NavToolSetting, show ? QStringLiteral("1") : QStringLiteral("0"));
}

void Form1::showNavigationTool(bool shown)
{
    // The caption offers the opposite of the tool's new state, which mnuShowTool_Click reads back.
    setCaption(QStringLiteral("mnuShowTool"), shown ? QStringLiteral("Hide Navigational Tool") : QStringLiteral("Show Navigational Tool"));
    for (const char* n : {"cmdMovePrevious", "txtData1Caption", "cmdMoveNext"})
        setShown(QString::fromLatin1(n), shown);
}
