// The main window's date boxes, the Days Open figure and the alert date.
#include "shell/Form1.h"

#include "platform/DateText.h"
#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "shell/Keys.h"
#include "shell/Program.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

namespace {

// The menu item's caption doubles as its state: mnuAlertCheck_Click compares it with AlertOn and
// cmbAlert_Click with AlertOff, so both texts must match the captions set in mnuAlertCheck_Click
// exactly.
const QString AlertOn = QStringLiteral("Alert Check At Start Up - On");
const QString AlertOff = QStringLiteral("Alert Check At Start Up - Off");
// Shared by the call-in and completed-date messages.
const QString ImproperTitle = QStringLiteral("Error - Improper format");

// The events of one box, handed to the window. Focus events reach the box first, so the
// rules run on a box that already knows it has gained or lost the focus.
class BoxEvents final : public QObject
{
public:
    // Any handler may be left empty: an empty focus handler lets the box handle that focus event
    // as usual, and an empty keyDown passes every key on to the box.
    struct Handlers
    {
        std::function<void()> gotFocus;
        std::function<void()> lostFocus;
        std::function<bool(int key)> keyDown;   // true: the key was used
    };

    // Parented to the box, so it is deleted with the box and the bare `new` calls in wireDates
    // need no owner. `quiet` is read at every event, so the counter it points to must outlive the
    // box.
    BoxEvents(QWidget* box, const int* quiet, Handlers handlers)
        : QObject(box)
        , m_quiet(quiet)
        , m_handlers(std::move(handlers))
    {
        // Installed on the box itself, so this filter sees each event before the box's own
        // handling.
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Switching windows or opening a list or menu is neither entering nor leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // While any rule runs (depth above zero), the focus moves it makes go straight to the
            // boxes without starting their rules.
            if (*m_quiet > 0 || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            const auto& handler = event->type() == QEvent::FocusIn ? m_handlers.gotFocus : m_handlers.lostFocus;
            if (!handler)
                return false;
            // The box gets the focus event itself, inside this flag, before the rule runs. Signals
            // the box emits while handling it can then tell they came from focus handling and not
            // from the user.
            m_boxHandling = true;
            watched->event(event);
            m_boxHandling = false;
            handler();
            // The event was already delivered by hand above, so returning true keeps Qt from
            // delivering it a second time.
            return true;
        }
        // The handler's answer decides whether the box still sees the key: true swallows it.
        case QEvent::KeyPress:
            if (m_handlers.keyDown)
                return m_handlers.keyDown(static_cast<QKeyEvent*>(event)->key());
            return false;
        default:
            return false;
        }
    }

public:
    // True while the box itself handles a focus event, before the window's rule runs.
    bool boxHandling() const { return m_boxHandling; }

private:
    // Not owned; points at the window's rule-depth counter.
    const int* m_quiet;
    Handlers m_handlers;
    bool m_boxHandling = false;
};

// Focus moves made by a rule do not start the rules of the boxes they pass through.
class QuietFocus final
{
public:
    // RAII guard on the window's rule-depth counter. Nested rules stack their counts, and the
    // destructor undoes each count on every way out, early returns included.
    explicit QuietFocus(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~QuietFocus() { --m_depth; }
    QuietFocus(const QuietFocus&) = delete;
    QuietFocus& operator=(const QuietFocus&) = delete;

private:
    int& m_depth;
};

} // namespace

// Worked out from strDateFormat on every call, so a changed date format applies from the next rule
// that runs.
DateText::Pattern Form1::datePattern() const
{
    return DateText::patternOf(strDateFormat);
}

// Checks visibility relative to this window, so a spinner counts as shown even while the window
// itself is hidden. A missing control counts as not shown.
bool Form1::spinnerShown(const char* name) const
{
    QWidget* w = control(QString::fromLatin1(name));
    return w && w->isVisibleTo(const_cast<Form1*>(this));
}

// If any of the four boxes is missing, nothing here is wired, including the spinner buttons and
// the alert menu item.
void Form1::wireDates()
{
    auto* callIn = control<QLineEdit>(QStringLiteral("txtCallInDate"));
    auto* completed = control<QLineEdit>(QStringLiteral("txtCompletedDate"));
    auto* alertList = control<QComboBox>(QStringLiteral("cmbAlert"));
    auto* alertBox = control<QLineEdit>(QStringLiteral("txtAlert"));
    if (!callIn || !completed || !alertList || !alertBox)
        return;

    new BoxEvents(callIn, &m_dateRuleDepth,
                  {[this] { txtCallInDate_GotFocus(); }, [this] { txtCallInDate_LostFocus(); },
                   [this](int key) { return dateBoxKey(true, key); }});
    new BoxEvents(completed, &m_dateRuleDepth,
                  {[this] { txtCompletedDate_GotFocus(); }, [this] { txtCompletedDate_LostFocus(); },
                   [this](int key) { return dateBoxKey(false, key); }});
    // The completed box trims itself on each change. For example, " 01/02/2024" becomes
    // "01/02/2024". The setText re-emits textChanged, and that second pass finds nothing to trim,
    // so it stops there.
    connect(completed, &QLineEdit::textChanged, this, [completed](const QString& text) {
        const QString trimmed = text.trimmed();
        if (trimmed != text)
            completed->setText(trimmed);
    });

    // The alert list only has a leave rule; entering it is left to the combo box.
    auto* alertEvents = new BoxEvents(alertList, &m_dateRuleDepth, {nullptr, [this] { cmbAlert_LostFocus(); }, nullptr});
    // Leaving the list with an entry typed in makes the box pick that entry; typing is not choosing.
    connect(alertList, qOverload<int>(&QComboBox::activated), this, [this, alertEvents](int) {
        if (!alertEvents->boxHandling())
            cmbAlert_Click();
    });
    new BoxEvents(alertBox, &m_dateRuleDepth, {nullptr, [this] { txtAlert_LostFocus(); }, nullptr});
    connect(alertBox, &QLineEdit::textChanged, this, [this] { txtAlert_Change(); });

    // Button names paired with their handlers; a button not found is skipped.
    const std::pair<const char*, void (Form1::*)()> spinners[] = {
        {"upCallInDateUp", &Form1::upCallInDate_UpClick},
        {"upCallInDateDown", &Form1::upCallInDate_DownClick},
        {"UpDown1Up", &Form1::UpDown1_UpClick},
        {"UpDown1Down", &Form1::UpDown1_DownClick},
    };
    for (const auto& [name, handler] : spinners) {
        if (auto* b = control<QAbstractButton>(QString::fromLatin1(name)))
            connect(b, &QAbstractButton::clicked, this, handler);
    }
    if (QAction* a = action(QStringLiteral("mnuAlertCheck")))
        connect(a, &QAction::triggered, this, &Form1::mnuAlertCheck_Click);
}

// ---- the call-in date ----------------------------------------------------------------------

void Form1::txtCallInDate_GotFocus()
{
    // An empty box is filled with today's date and selected, so typing replaces it. The leave rule
    // then runs at once, so Days Open already reflects that date.
    QuietFocus quiet(m_dateRuleDepth);
    auto* callIn = control<QLineEdit>(QStringLiteral("txtCallInDate"));
    if (callIn->text().isEmpty()) {
        callIn->setText(DateText::todayText(datePattern()));
        callIn->selectAll();
    }
    txtCallInDate_LostFocus();
}

void Form1::txtCallInDate_LostFocus()
{
    QuietFocus quiet(m_dateRuleDepth);
    auto* callIn = control<QLineEdit>(QStringLiteral("txtCallInDate"));
    auto* unit = control<QComboBox>(QStringLiteral("txtUnitNumber"));
    if (!callIn || !unit)
        return;
    const QAction* firstDay = action(QStringLiteral("mnuIncludefirstDay"));
    // The rule reads the call-in text, the completed date, whether a unit is chosen, the current
    // Days Open caption and the first-day option. It returns the corrected text, the format flag,
    // the new Days Open and whether focus should go to the unit.
    const DateText::CallInOutcome out =
        DateText::callInRule(callIn->text(), caption(QStringLiteral("txtCompletedDate")), !unit->currentText().isEmpty(),
                             caption(QStringLiteral("LabelMainArray_15")), firstDay && firstDay->isChecked(), datePattern());
    // Written only when it differs, so an unchanged box emits no textChanged.
    if (out.callIn != callIn->text())
        callIn->setText(out.callIn);
    if (out.improperFormat) {
        Dialogs::instance().msgBox(QStringLiteral("Your Call-in Date has an improper format, or is blank. Retype with format ##/##/#### "
                                                  "only. Today's date will be entered for you."),
                                   MsgButtons::OKOnly, MsgIcon::Information, ImproperTitle);
        // Runs inside QuietFocus, so this focus move starts no box's rules.
        callIn->setFocus();
    }
    setCaption(QStringLiteral("LabelMainArray_15"), out.daysOpen);
    if (out.focusToUnit)
        unit->setFocus();
}

// ---- the completed date --------------------------------------------------------------------

void Form1::txtCompletedDate_GotFocus()
{
    // Entering the completed box re-runs the call-in rule, so Days Open is current before the
    // completed date is edited.
    txtCallInDate_LostFocus();
}

void Form1::txtCompletedDate_LostFocus()
{
    completedDateRule(true);
}

void Form1::completedDateRule(bool thenCallInRule)
{
    QuietFocus quiet(m_dateRuleDepth);
    auto* completed = control<QLineEdit>(QStringLiteral("txtCompletedDate"));
    if (!completed)
        return;
    const DateText::CompletedOutcome out =
        DateText::completedRule(completed->text(), caption(QStringLiteral("txtCallInDate")), datePattern());
    // An improper format clears the box and returns before the call-in rule. A date before the
    // call-in date is cleared first and then reported, and the code still goes on to the call-in
    // rule, so Days Open is worked out again without that date.
    switch (out.fault) {
    case DateText::CompletedFault::ImproperFormat:
        Dialogs::instance().msgBox(QStringLiteral("Your Completed Date Date has an improper format. Retype with format ##/##/#### only."),
                                   MsgButtons::OKOnly, MsgIcon::Information, ImproperTitle);
        completed->clear();
        completed->setFocus();
        return;
    case DateText::CompletedFault::BeforeCallIn:
        completed->clear();
        Dialogs::instance().msgBox(
            QStringLiteral("Your Completed Date is Less than your Call in Date. Please enter your completed date again."),
            MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Possible Date Problem."));
        completed->setFocus();
        break;
    case DateText::CompletedFault::None:
        if (out.completed != completed->text())
            completed->setText(out.completed);
        break;
    }
    if (thenCallInRule)
        txtCallInDate_LostFocus();
}

// ---- F11, the arrow keys and the spinners --------------------------------------------------

bool Form1::dateBoxKey(bool callIn, int key)
{
    // Any other key goes on to the box untouched.
    if (key != Qt::Key_F11 && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    auto* box = control<QLineEdit>(callIn ? QStringLiteral("txtCallInDate") : QStringLiteral("txtCompletedDate"));
    // Keys act only on an editable box whose spinner is shown; otherwise they pass on to the box.
    if (!box || box->isReadOnly() || !spinnerShown(callIn ? "upCallInDate" : "UpDown1"))
        return false;
    // F11 writes today's date without running any rule.
    if (key == Qt::Key_F11)
        box->setText(DateText::todayText(datePattern()));
    else
        stepDate(callIn, key == Qt::Key_Up ? 1 : -1);
    return true;
}

// With no unit chosen, no step is taken. Otherwise the box's rule runs first, so the step starts
// from corrected text. For the call-in date, the rule runs again after the step so Days Open
// follows the new date. The completed date gets no rule after its step.
void Form1::stepDate(bool callIn, int days)
{
    auto* box = control<QLineEdit>(callIn ? QStringLiteral("txtCallInDate") : QStringLiteral("txtCompletedDate"));
    if (!box)
        return;
    if (!caption(QStringLiteral("txtUnitNumber")).isEmpty()) {
        if (callIn)
            txtCallInDate_LostFocus();
        else
            completedDateRule(true);
        // An empty box stays empty: a step never starts from today.
        if (DateText::readsAsDate(box->text(), datePattern()))
            box->setText(DateText::step(box->text(), datePattern(), days));
    }
    if (callIn)
        txtCallInDate_LostFocus();
    // Each step ends with focus on the sink, whatever box was being stepped.
    focusSink();
}

void Form1::upCallInDate_UpClick()
{
    stepDate(true, 1);
}

void Form1::upCallInDate_DownClick()
{
    stepDate(true, -1);
}

void Form1::UpDown1_UpClick()
{
    stepDate(false, 1);
}

void Form1::UpDown1_DownClick()
{
    stepDate(false, -1);
}

// ---- the alert list and the alert date -----------------------------------------------------

void Form1::cmbAlert_Click()
{
    auto* list = control<QComboBox>(QStringLiteral("cmbAlert"));
    auto* alertBox = control<QLineEdit>(QStringLiteral("txtAlert"));
    if (!list || !alertBox)
        return;
    // List entries that carry no date give no value here, and then nothing changes.
    const std::optional<QString> date = DateText::alertDateFor(list->currentText(), datePattern());
    if (!date)
        return;
    alertBox->setText(*date);
    // Re-syncs the list text with the date just written.
    txtAlert_Change();
    // The question is asked only when the chosen entry is DateText::alertSetText and the menu
    // caption reads AlertOff.
    if (list->currentText() != DateText::alertSetText || caption(QStringLiteral("mnuAlertCheck")) != AlertOff)
        return;
    const MsgAnswer answer = Dialogs::instance().msgBox(
        QStringLiteral("You have Set an Alert, but your Alert Check At Start Up is turned off, therefore next time you start Velmora "
                       "Software you won't be notified of any expired Alert Work Orders. You can set an alert without Alert Check at "
                       "Start Up turned ON by adding a date in the format MM/DD/YYYY in the Alert Set For text box, this format must "
                       "be followed and no start up alert will be given unless you turn it on. To change manually click Settings on "
                       "the Menu and click Alert Check At Start Up - Off to change. Would you like to turn on the Alert Check At Start "
                       "Up right$ now? If you choose yes and then cancel this Service Order the Alert Check At Start Up will still be "
                       "enabled."),
        MsgButtons::YesNo, MsgIcon::Question, Program::title() + QStringLiteral(" - Alert Check"));
    if (answer == MsgAnswer::vbYes) {
        // Yes turns the start-up check on through the menu handler; the alert date stays.
        mnuAlertCheck_Click();
        return;
    }
    // No drops the alert: the date is cleared, the list re-synced, and focus goes through the sink
    // back to the list.
    alertBox->clear();
    txtAlert_Change();
    focusSink();
    list->setFocus();
}

void Form1::cmbAlert_LostFocus()
{
    auto* list = control<QComboBox>(QStringLiteral("cmbAlert"));
    // Text the list refuses is reset to its first entry, and the alert date is emptied with it.
    if (!list || !DateText::alertListTextRefused(list->currentText()))
        return;
    list->setEditText(DateText::alertEntries().first());
    setCaption(QStringLiteral("txtAlert"), QString());
}

void Form1::txtAlert_Change()
{
    auto* list = control<QComboBox>(QStringLiteral("cmbAlert"));
    if (!list)
        return;
    // The list text is derived from the alert date box and the list's current text; it is only
    // written back when it differs.
    const QString text = DateText::alertListTextFor(caption(QStringLiteral("txtAlert")), list->currentText(), datePattern());
    if (text != list->currentText())
        list->setEditText(text);
}

void Form1::txtAlert_LostFocus()
{
    auto* alertBox = control<QLineEdit>(QStringLiteral("txtAlert"));
    if (!alertBox)
        return;
    // alertBoxLeft gives the form the alert date is kept in. The box is rewritten only if that
    // differs, then the list follows it.
    const QString written = DateText::alertBoxLeft(alertBox->text(), datePattern());
    if (written != alertBox->text())
        alertBox->setText(written);
    txtAlert_Change();
}

void Form1::mnuAlertCheck_Click()
{
    QAction* a = action(QStringLiteral("mnuAlertCheck"));
    if (!a)
        return;
    // The caption tells the state: a checkable item has already flipped its tick when clicked.
    const bool turnOn = a->text() != AlertOn;
    // Made checkable here so the tick shows even if the item was not set up that way.
    a->setCheckable(true);
    a->setChecked(turnOn);
    a->setText(turnOn ? AlertOn : AlertOff);
    Settings::put(ShellKeys::AlertCheckStartUp, turnOn ? QStringLiteral("On") : QStringLiteral("Off"));
}
