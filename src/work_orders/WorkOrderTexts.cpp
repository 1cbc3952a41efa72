/*
 * Wires the main window's time, man-hours and cost boxes and its two description boxes to the
 * window-free rules in WorkTime and DescriptionText, and writes each rule's outcome back to the
 * widgets. install() creates a single instance as a direct child of the host window, and of()
 * finds it again. The constructor does all the wiring once: event watches, leave handlers, F7
 * shortcuts and the openers of the workers' time window. Each leave handler reads its boxes, asks
 * a rule for an outcome, writes back only text that differs, shows any message and then moves the
 * focus. Stored text uses CRLF line breaks and the boxes use LF, so toStored and toBox convert at
 * every crossing.
 */
#include "work_orders/WorkOrderTexts.h"

#include "platform/AppPresence.h"
#include "platform/Recordset.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/Widgets.h"
#include "common/MainContext.h"
#include "shell/EntryScreen.h"
#include "work_orders/BoxWatch.h"
#include "work_orders/DescriptionSpelling.h"
#include "work_orders/Form35.h"
#include "work_orders/PickListOpeners.h"
#include "work_orders/WorkOrder.h"
#include "work_orders/WorkersTime.h"
#include "work_orders/WorkTime.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>

namespace {

using BoxWatch::Watch;

QString toStored(const QString& boxText)
{
    // Each LF becomes CRLF, for example "a\nb" becomes "a\r\nb".
    return QString(boxText).replace(u'\n', QStringLiteral("\r\n"));
}

QString toBox(const QString& stored)
{
    // This is the inverse of toStored: "a\r\nb" becomes "a\nb", and a lone CR is left as it is.
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void show(const WorkTime::Message& m)
{
    Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, m.icon, m.title);
}

} // namespace

// An instance already parented to the host window is returned as it is, so a second install does
// not wire every box twice.
WorkOrderTexts& WorkOrderTexts::install(EntryScreenHost& host, EntryScreen& entry)
{
    if (WorkOrderTexts* existing = of(host.hostWindow()))
        return *existing;
    return *new WorkOrderTexts(host, entry);
}

WorkOrderTexts* WorkOrderTexts::of(const QObject& mainWindow)
{
    // Only direct children are searched, which matches the constructor's parenting to the host
    // window.
    return mainWindow.findChild<WorkOrderTexts*>(QString(), Qt::FindDirectChildrenOnly);
}

// Because the instance is parented to the host window, Qt deletes it with that window, which is
// why install's bare new needs no owner. The three menu actions are looked up once and may be
// null.
WorkOrderTexts::WorkOrderTexts(EntryScreenHost& host, EntryScreen& entry)
    : QObject(&host.hostWindow())
    , m_host(host)
    , m_entry(entry)
    , m_main(host.context())
    , m_window(host.hostWindow())
    , m_upperCase(host.action(QStringLiteral("mnuFormatUppercase")))
    , m_sentenceCase(host.action(QStringLiteral("mnuFormatSentenceCase")))
    , m_autoPunctuation(host.action(QStringLiteral("mnuAutoPunctuation")))
{
    wireTimes();
    wireDescriptions();
    wireOpeners();
    // Whenever the context reports a change to the description format, both descriptions are
    // reshaped.
    connect(&m_main.changes(), &ContextSignals::descriptionFormatChanged, this, &WorkOrderTexts::reapplyTextFormat);
}

const EntryScreenControls& WorkOrderTexts::ui() const
{
    return m_host.controls();
}

bool WorkOrderTexts::ticked(const QAction* item)
{
    // A missing menu item counts as unticked, which leaves the case at None and the punctuation at
    // Manual.
    return item && item->isChecked();
}

DescriptionText::Case WorkOrderTexts::textCase() const
{
    // Upper wins when both case items are ticked.
    if (ticked(m_upperCase))
        return DescriptionText::Case::Upper;
    if (ticked(m_sentenceCase))
        return DescriptionText::Case::Sentence;
    return DescriptionText::Case::None;
}

DescriptionText::Punctuation WorkOrderTexts::punctuation() const
{
    return ticked(m_autoPunctuation) ? DescriptionText::Punctuation::Auto : DescriptionText::Punctuation::Manual;
}

void WorkOrderTexts::focusBox(QWidget* box)
{
    // The focus is moved while a LeaveWatch::Quiet guard for this window is alive.
    const LeaveWatch::Quiet quiet(LeaveWatch::of(&m_window));
    box->setFocus(Qt::OtherFocusReason);
}

// ---- time, hours and cost ----------------------------------------------------------------------

void WorkOrderTexts::wireTimes()
{
    for (int i = 0; i < 2; ++i) {
        // The index i is handed to the leave rule, which takes both boxes regardless of which one
        // was left.
        QWidget* time = i == 0 ? ui().txtTimeLabels_0 : ui().txtTimeLabels_1;
        new Watch(time, [this, time](QEvent* e) {
            // Time boxes always pass true here, while the descriptions pass whether Upper is
            // ticked; a true result consumes the event.
            if (BoxWatch::typeUpper(time, e, true))
                return true;
            if (e->type() == QEvent::MouseButtonDblClick) {
                // Refused, the focus goes back to Time In, whichever time was double-clicked.
                openWorkers(ui().txtTimeLabels_0);
                return true;
            }
            return false;
        });
        // Leaving either time box runs the same two-box rule.
        LeaveWatch::of(&m_window).onLeave(time, [this, i] { txtTimeLabels_LostFocus(i); });
    }
    // This table of member-function pointers gives both number boxes identical wiring and differs
    // only in their leave rule.
    const std::pair<QLineEdit*, void (WorkOrderTexts::*)()> boxes[] = {
        {ui().txtTotalManHours, &WorkOrderTexts::txtTotalManHours_LostFocus},
        {ui().txtCostofmainRepair, &WorkOrderTexts::txtCostofmainRepair_LostFocus},
    };
    for (const auto& box : boxes) {
        // A plain copy, not a structured binding: the leave rule below captures it.
        const auto rule = box.second;
        QLineEdit* w = box.first;
        // The cost written with its currency may be longer than what may be typed.
        Widgets::limitTyping(w, w->maxLength());
        new Watch(w, [this, w](QEvent* e) {
            if (e->type() == QEvent::MouseButtonDblClick) {
                openWorkers(w);
                return true;
            }
            return false;
        });
        // The leave handler calls the box's own rule through the copied pointer.
        LeaveWatch::of(&m_window).onLeave(w, [this, rule] { (this->*rule)(); });
    }
}

void WorkOrderTexts::txtTimeLabels_LostFocus(int)
{
    QLineEdit* in = ui().txtTimeLabels_0;
    QLineEdit* out = ui().txtTimeLabels_1;
    QLineEdit* hours = ui().txtTotalManHours;
    // Both times are judged together because man hours need both. For example, "8:00 AM" and "4:30
    // PM" give the man-hours text "8.50".
    const WorkTime::TimeOutcome o = WorkTime::timeRule(in->text(), out->text());
    if (in->text() != o.timeIn)
        in->setText(o.timeIn);
    if (out->text() != o.timeOut)
        out->setText(o.timeOut);
    // An empty optional leaves the hours box untouched, while an empty string clears it.
    if (o.manHours)
        hours->setText(*o.manHours);
    if (o.message)
        show(*o.message);
    // Focus moves only after the message is closed, onto the box the rule named.
    if (o.focus == WorkTime::Focus::TimeIn)
        focusBox(in);
    else if (o.focus == WorkTime::Focus::TimeOut)
        focusBox(out);
}

void WorkOrderTexts::txtTotalManHours_LostFocus()
{
    QLineEdit* hours = ui().txtTotalManHours;
    // A text that is not a number comes back emptied with a message, and the focus then returns to
    // the hours box.
    const WorkTime::HoursOutcome o = WorkTime::manHoursRule(hours->text());
    if (hours->text() != o.text)
        hours->setText(o.text);
    if (o.message) {
        show(*o.message);
        focusBox(hours);
    }
}

void WorkOrderTexts::txtCostofmainRepair_LostFocus()
{
    QLineEdit* cost = ui().txtCostofmainRepair;
    // When no currency is ticked, the cost is only upper-cased and trimmed; when one is ticked, an
    // amount Money::read accepts is rewritten in that currency.
    const QString text = WorkTime::costRule(cost->text(), m_main.currency());
    if (cost->text() != text)
        cost->setText(text);
}

// ---- the descriptions --------------------------------------------------------------------------

void WorkOrderTexts::wireDescriptions()
{
    // This local table pairs each description box with its menu item's name, its leave rule and
    // its spell-check handler.
    const struct
    {
        QPlainTextEdit* box;
        const char* item;
        void (WorkOrderTexts::*leave)();
        void (WorkOrderTexts::*spell)();
    } descriptions[] = {
        {ui().txtWorkOrderToBeDone, "mnuSpellCheckWorkToBeDon", &WorkOrderTexts::txtWorkOrderToBeDone_LostFocus,
         &WorkOrderTexts::mnuSpellCheckWorkToBeDon_Click},
        {ui().txtCompletedWork, "mnuSpellCheckWorkDon", &WorkOrderTexts::txtCompletedWork_LostFocus,
         &WorkOrderTexts::mnuSpellCheckWorkDon_Click},
    };
    for (const auto& d : descriptions) {
        QPlainTextEdit* p = d.box;
        new Watch(p, [this, p](QEvent* e) {
            // textCase() is read on every event, so a change of case on the menu applies at once.
            return BoxWatch::typeUpper(p, e, textCase() == DescriptionText::Case::Upper);
        });
        // The init-capture copies the pointer so that the lambda does not refer to the loop
        // variable d after the loop ends.
        LeaveWatch::of(&m_window).onLeave(p, [this, leave = d.leave] { (this->*leave)(); });
        // Mouse presses on a QPlainTextEdit land on its viewport. Returning false lets the click
        // still place the cursor.
        new Watch(p->viewport(), [this](QEvent* e) {
            if (e->type() == QEvent::MouseButtonPress)
                descriptionClicked();
            return false;
        });
        // The menu item sits in a hidden menu, so its own shortcut would never fire: the key
        // belongs to the box and runs the item.
        QAction* item = m_host.action(QString::fromLatin1(d.item));
        // Without the menu item, nothing is connected here and F7 calls the spell handler
        // directly.
        if (item)
            connect(item, &QAction::triggered, this, d.spell);
        auto* f7 = new QShortcut(QKeySequence(Qt::Key_F7), p);
        f7->setObjectName(p->objectName() + QStringLiteral("F7"));
        // As a WidgetShortcut, F7 fires only while this box has focus, so each box checks its own
        // text.
        f7->setContext(Qt::WidgetShortcut);
        connect(f7, &QShortcut::activated, this, [this, item, spell = d.spell] {
            // An item that exists but is disabled makes F7 do nothing.
            if (item && item->isEnabled())
                item->trigger();
            else if (!item)
                (this->*spell)();
        });
    }
}

void WorkOrderTexts::txtWorkOrderToBeDone_LostFocus()
{
    QPlainTextEdit* p = ui().txtWorkOrderToBeDone;
    // The text goes to the rule in stored CRLF form together with the add-mode flag, and comes
    // back converted for the box.
    const DescriptionText::Outcome o =
        DescriptionText::leaveWorkToBeDone(toStored(p->toPlainText()), m_main.isAddMode(), textCase(), punctuation());
    const QString shown = toBox(o.text);
    if (shown != p->toPlainText())
        p->setPlainText(shown);
    if (o.message) {
        show(*o.message);
        focusBox(p);
    }
}

void WorkOrderTexts::reapplyTextFormat()
{
    // What is typed takes the new choice; an empty box stays as it is, and nothing is said.
    if (QPlainTextEdit* p = ui().txtWorkOrderToBeDone; !p->toPlainText().isEmpty()) {
        // An outcome that carries a message is dropped whole, so the typed text stays and no
        // dialog appears while the menus change.
        const DescriptionText::Outcome o =
            DescriptionText::leaveWorkToBeDone(toStored(p->toPlainText()), m_main.isAddMode(), textCase(), punctuation());
        if (!o.message && toBox(o.text) != p->toPlainText())
            p->setPlainText(toBox(o.text));
    }
    if (!ui().txtCompletedWork->toPlainText().isEmpty())
        txtCompletedWork_LostFocus();
}

void WorkOrderTexts::txtCompletedWork_LostFocus()
{
    QPlainTextEdit* p = ui().txtCompletedWork;
    const QString shown = toBox(DescriptionText::leaveWorkCompleted(toStored(p->toPlainText()), textCase(), punctuation()));
    if (shown != p->toPlainText())
        p->setPlainText(shown);
}

void WorkOrderTexts::MakeSentenceCaseWorkToBEDone(const QString& strString)
{
    // The box is overwritten in sentence case whatever the case menu says.
    ui().txtWorkOrderToBeDone->setPlainText(toBox(DescriptionText::sentenceCase(toStored(strString))));
}

void WorkOrderTexts::MakeSentenceCaseWorkDone(const QString& strString)
{
    ui().txtCompletedWork->setPlainText(toBox(DescriptionText::sentenceCase(toStored(strString))));
}

void WorkOrderTexts::descriptionClicked()
{
    const Rights& r = m_main.rights();
    QComboBox* unit = ui().txtUnitNumber;
    // When no label has been loaded, "Unit Number" is used in the message.
    const QString label = m_main.strLoadUnitNumberLabel.isEmpty() ? QStringLiteral("Unit Number") : m_main.strLoadUnitNumberLabel;
    // The rule decides from whether a user is signed in, whether they hold add or administrator
    // rights, and the unit box's current text. No message means the click goes ahead.
    const auto message = DescriptionText::unitFirstMessage(!r.user.isEmpty(), r.add || r.administrator, unit->currentText(), label);
    if (!message)
        return;
    show(*message);
    focusBox(unit);
}

void WorkOrderTexts::mnuSpellCheckWorkToBeDon_Click()
{
    spellCheck(ui().txtWorkOrderToBeDone);
}

void WorkOrderTexts::mnuSpellCheckWorkDon_Click()
{
    spellCheck(ui().txtCompletedWork);
}

void WorkOrderTexts::spellCheck(QPlainTextEdit* p)
{
    // Empty text skips the wait cursor and the IsAppPresent call, and goes straight to the spell
    // check.
    if (!p->toPlainText().isEmpty()) {
        // Loading the dictionary is the slow part.
        Widgets::WaitCursor wait;
        IsAppPresent(QStringLiteral("Word.Document\\CurVer"), QString());
    }
    const auto text = DescriptionSpelling::spellCheck(toStored(p->toPlainText()), textCase() == DescriptionText::Case::Upper);
    // Nothing back leaves the box as it was. In every case the focus returns to the box.
    if (text)
        p->setPlainText(toBox(*text));
    p->setFocus(Qt::OtherFocusReason);
}

// ---- the workers' time window ------------------------------------------------------------------

void WorkOrderTexts::wireOpeners()
{
    if (QAction* a = m_host.action(QStringLiteral("mnuAddAdditionalWorker")))
        connect(a, &QAction::triggered, this, [this] { openWorkers(nullptr); });
    for (QWidget* w : {ui().lblTotalManHours, ui().Image2}) {
        new Watch(w, [this](QEvent* e) {
            if (e->type() != QEvent::MouseButtonDblClick)
                return false;
            openWorkers(nullptr);
            return true;
        });
    }
}

void WorkOrderTexts::openWorkers(QWidget* box)
{
    // Only one workers' window is used: a visible one is brought forward instead of loading
    // another.
    if (Form35* open = Form35::openWindow(); open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    Form35* window = Form35::load(m_main, m_entry.shownOrder(), &m_window);
    if (!window) {
        // Not stored yet: the box double-clicked gets the focus back.
        if (box)
            box->setFocus(Qt::OtherFocusReason);
        return;
    }
    // These connections are made on each new load, since each load yields a new window.
    connect(window, &Form35::saved, this, &WorkOrderTexts::showWorkersSaved);
    connect(window, &Form35::namesWanted, this, [this](int worker) {
        if (auto* lists = m_window.findChild<PickListOpeners*>())
            lists->open(PickListKind::AssignedTo, worker);
    });
    connect(window, &Form35::extraWorkersShown, this, [this] { ui().Image2->show(); });
    // The pick list finds the window by its name to put a picked name in.
    WindowRegistry::instance().add(window);
    // QDialog::show is modeless, so the main screen stays usable while the window is open.
    window->QDialog::show();
}

void WorkOrderTexts::showWorkersSaved(qint64 orderId, const WorkersTime::Sheet& saved)
{
    // Only over the same stored order: never over a new order being typed, and only worker 1's
    // boxes and the hours total, never other edits on the screen.
    bool ok = false;
    // A new order shows a blank or non-numeric number, so ok is false and the save is not copied
    // onto the screen.
    const qint64 shown = m_entry.shownOrder().orderId.trimmed().toLongLong(&ok);
    if (!ok || !WorkersTime::mainScreenTakesSave(shown, m_main.isAddMode(), orderId))
        return;
    // What the screen shows of worker 1 is this program's own save: the next Update checks the
    // other columns against the order as read.
    if (m_main.rsBrowse)
        m_main.rsBrowse->takeColumnsAsRead(WorkersTime::saveColumns());
    // Index 0 is worker 1, the only worker whose times the main screen shows.
    const WorkersTime::Worker& first = saved[0];
    ui().txtAssignedTo->setText(first.name);
    ui().txtTimeLabels_0->setText(first.timeIn);
    ui().txtTimeLabels_1->setText(first.timeOut);
    ui().txtCostofmainRepair->setText(first.cost);
    ui().txtTotalManHours->setText(first.hours);
    if (QLabel* total = ui().lblTotalManHours) {
        double hours = 0;
        // The label totals every worker in the sheet. For example, 1.5 and 2 hours give "Total Man
        // Hours: 3.50", and a total of zero hides the label.
        for (const WorkersTime::Worker& w : saved)
            hours += Vb::countedValue(w.hours);
        total->setText(hours != 0 ? QStringLiteral("Total Man Hours: ") + Vb::format(hours, QStringLiteral("###.00")) : QString());
        total->setVisible(hours != 0);
    }
}
