/*
 * Runs the work-order entry screen: it wires its buttons, menu items, date boxes and alert
 * controls, moves orders between the boxes and the WorkOrderFields table, and saves them. The New
 * button doubles as Cancel, chosen by add mode, and fillfields shows nothing while add mode is on,
 * so Cancel clears add mode before showing the browse's order again. A save runs the leave rules
 * through focusSink, checks the unit, the user's right and the dates, writes through saveNew or
 * saveShown, then reopens the shared browse in m_main.rsBrowse and finds the saved number in it
 * before sending notices. install builds the entry first and hands it to the find, unit and
 * category parts that call back into it.
 */
#include "work_orders/WorkOrderEntry.h"

#include "work_orders/CategoryBox.h"
#include "work_orders/EntryKeys.h"
#include "work_orders/EmailNotices.h"
#include "work_orders/FindBrowse.h"
#include "work_orders/PickListOpeners.h"
#include "work_orders/UnitNumberBox.h"
#include "work_orders/WorkOrderTexts.h"

#include "platform/DateText.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"
#include "common/Keys.h"
#include "common/Program.h"
#include "common/records/RecordBrowser.h"
#include "common/reports/frmScreenForm.h"
#include "work_orders/WorkOrderStore.h"
#include "work_orders/NoticeSender.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

#include <functional>
#include <iterator>
#include <vector>

namespace {

// Unlocked by New and by Cancel (Taken By is not).
std::vector<QWidget*> entryFields(const EntryScreenControls& c)
{
    // cmdNewWorkOrder_Click unlocks each of these before it decides between New and Cancel, so
    // both leave them editable.
    return {c.txtUnitNumber,    c.txtCallInDate,  c.txtCompletedDate,    c.txtTenantName,    c.txtTenantPhone,  c.txtEmailMeHere,
            c.txtAssignedTo,    c.txtWorkOrderToBeDone, c.txtCompletedWork, c.txtSpecialInfo, c.cmbBackCharge,   c.cmbAlert,
            c.txtAlert,         c.txtCostofmainRepair, c.txtTotalManHours, c.txtTimeLabels_0, c.txtTimeLabels_1};
}

// Emptied by New and Cancel; the category, the alert list, the billing boxes and the hours
// total keep what the order shown before had.
std::vector<QWidget*> clearedFields(const EntryScreenControls& c)
{
    // Unlike entryFields, this also holds Taken By and the hidden property name, which are emptied
    // without being unlocked.
    return {c.txtUnitNumber,    c.txtCallInDate,   c.txtWorkOrderToBeDone, c.txtCompletedWork,   c.txtCompletedDate,
            c.txtTenantName,    c.txtTenantPhone,  c.txtEmailMeHere,       c.txtTakenBy,         c.txtAssignedTo,
            c.txtTimeLabels_0,  c.txtTimeLabels_1, c.txtCostofmainRepair,  c.txtTotalManHours,   c.txtSpecialInfo,
            c.cmbBackCharge,    c.txtHiddenPropertyName, c.txtAlert};
}

// The boxes whose stored entries a check mark beside them stands for.
std::vector<std::pair<QComboBox*, QLabel*>> priorBoxes(const EntryScreenControls& c)
{
    // Each pair is a box and its own mark, the special information's mark being pcCheckMark;
    // fncClearComboBox and Cancel hide every mark in this list.
    return {{c.txtSpecialInfo, c.pcCheckMark}, {c.cmbBackCharge, c.imgBackChargeCheck}, {c.txtTenantPhone, c.imgPhoneCheck},
            {c.txtTenantName, c.imgTenantCheck}, {c.txtEmailMeHere, c.imgEmailWhenDoneCheck}};
}

// No pointer in the list is checked for null.
void setEnabled(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* w : controls)
        w->setEnabled(on);
}

// Reads a box in its stored form: plain-text editors give CRLF line ends, line edits their text,
// combo boxes their current typed or chosen text, and any other widget an empty string; shownOrder
// reads check boxes and Shown labels its own way.
QString boxText(const QWidget* o)
{
    if (auto* p = qobject_cast<const QPlainTextEdit*>(o)) {
        // Descriptions are stored with CRLF line ends.
        QString text = p->toPlainText();
        // The editor holds bare LF, so "a\nb" comes back as "a\r\nb".
        text.replace(u'\n', QStringLiteral("\r\n"));
        return text;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(o))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(o))
        return c->currentText();
    return QString();
}

void emptyBox(QWidget* box)
{
    // Plain-text editors are cleared directly; every other box is emptied through
    // Form1::setCaption.
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->clear();
    else
        Form1::setCaption(box, QString());
}

const QString NotSavedTitle = QStringLiteral("Work Order Not Saved");

// What follows a failed save: trying again works, unless the database file was replaced under
// this copy (a restore by another copy), where only a new start of the program reaches it.
QString afterFailedSave(const Database& db, const QString& tryAgain)
{
    // Only a replaced database file changes the advice; every other failure keeps the caller's
    // try-again text.
    if (!db.fileReplaced())
        return tryAgain;
    return QStringLiteral("The database was replaced while Velmora Software was open (a restore, perhaps on another computer), so "
                          "nothing can be saved to it from this copy. Note down what is on the screen, then exit Velmora Software and "
                          "start it again: trying again here cannot work.");
}

} // namespace

void WorkOrderEntry::wireRecord()
{
    // Each button and its menu twin run the same handler; a menu item the host lacks is simply not
    // connected.
    connect(ui().cmdNewWorkOrder, &QAbstractButton::clicked, this, &WorkOrderEntry::cmdNewWorkOrder_Click);
    if (QAction* a = m_host.action(QStringLiteral("mnuNewWorkOrder")))
        connect(a, &QAction::triggered, this, &WorkOrderEntry::cmdNewWorkOrder_Click);
    // Wrapped in a lambda so the bool the save returns is dropped for a click.
    connect(ui().cmdUpdateRecord, &QAbstractButton::clicked, this, [this] { cmdUpdateRecord_Click(); });
    if (QAction* a = m_host.action(QStringLiteral("mnuUpdateRecord")))
        connect(a, &QAction::triggered, this, [this] { cmdUpdateRecord_Click(); });
    connect(ui().txtWorkOrderToBeDone, &QPlainTextEdit::textChanged, this, &WorkOrderEntry::txtWorkOrderToBeDone_Change);
    // The clear button beside the unit box.
    connect(ui().Command1, &QAbstractButton::clicked, this, [this] {
        ui().txtUnitNumber->setEditText(QString());
        ui().txtUnitNumber->setFocus();
    });
}

void WorkOrderEntry::txtWorkOrderToBeDone_Change()
{
    QPlainTextEdit* p = ui().txtWorkOrderToBeDone;
    // Typing or showing a description must not hand the save to a user who may not make it.
    const bool may = isAddMode() ? userHas(MainContext::Right::Add) : userHas(MainContext::Right::Edit);
    // An empty description disables Update in either mode, whatever the right.
    m_host.setUpdateEnabled(may && !p->toPlainText().isEmpty());
}

// Picks the cheapest way to bring the browse up to date after a save: an edit catches up in place;
// a new order that is the highest number, with no other writer seen, is appended by its rowid
// after a re-read; anything else, or no browse at all, opens a new snapshot over Tickwell in
// OrderID order. For example a saved 1042 with MAX(OrderID) 1042 is appended, but with 1043
// already stored by another copy the whole browse is read again.
void WorkOrderEntry::reopenBrowse(qint64 savedOrder, bool added)
{
    // An edit keeps each key in its place; what others saved meanwhile joins them, and the row
    // as the write stored it stays the one read, for the next save to check against.
    Recordset* rs = m_main.rsBrowse.get();
    if (rs && !added) {
        rs->catchUp();
        return;
    }
    // With nobody else writing, a new last number joins the end without a re-read of every key.
    if (rs && !rs->changedElsewhere()) {
        // The re-read comes before the MAX check; when the check fails the browse is still
        // replaced below.
        rs->reread();
        if (m_main.conn.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell")).toLongLong() == savedOrder) {
            rs->appendKey(m_main.conn.scalar(QStringLiteral("SELECT rowid FROM Tickwell WHERE OrderID = ?"), {savedOrder}).toLongLong());
            return;
        }
    }
    // The new snapshot replaces the old one only once it is read.
    auto fresh = std::make_unique<Recordset>(m_main.conn, QStringLiteral("Tickwell"), QString(), QVariantList{}, QStringLiteral("OrderID"));
    m_main.rsBrowse = std::move(fresh);
}

void WorkOrderEntry::cmdNewWorkOrder_Click()
{
    // The button is New outside add mode and Cancel inside it; the steps up to the mode test are
    // shared by both.
    Widgets::WaitCursor wait;
    const EntryScreenControls& c = ui();
    c.image1->hide();
    c.UpDown2->hide();
    for (QWidget* box : entryFields(c))
        m_host.setLocked(box, false);
    setEnabled({c.ckPriority, c.lblMoveInInspection, c.ckMoveIn}, true);
    c.upCallInDate->show();
    c.UpDown1->show();

    if (!isAddMode()) {
        // The unit's earlier entries are dropped from the lists before the order is emptied.
        fncClearComboBox();
        QString number;
        try {
            // A failure leaves `number` empty, so the new order shows no number until it is saved.
            number = QString::number(WorkOrderStore::nextNumber(m_main.conn));
        } catch (const VbError&) {
            // Counted again when the order is saved.
        }
        m_host.setEntryMenus(EntryScreenHost::EntryMenus::Adding);
        setEnabled({c.cmdFindUnitNumber, c.cmdPrint, c.cmdFindWorkOrder, c.cmdUpdateRecord}, false);
        // Only these four marks are hidden here; the special information's mark was already hidden
        // by fncClearComboBox above.
        for (QWidget* mark : {c.imgPhoneCheck, c.imgEmailWhenDoneCheck, c.imgBackChargeCheck, c.imgTenantCheck})
            mark->hide();
        for (QWidget* box : clearedFields(c))
            emptyBox(box);
        c.ckPriority->setChecked(false);
        c.ckMoveIn->setChecked(false);
        c.txtWorkOrderNumber->setText(number);
        setAddMode(true);
        // The move buttons stay off while a new order is typed.
        setEnabled({c.cmdMovePrevious, c.cmdMoveNext}, false);
        c.txtUnitNumber->setFocus();
        return;
    }

    // Cancel: nothing of the typed order was written; show again the order shown before.
    setAddMode(false);
    fncClearComboBox();
    setEnabled({c.cmdPrint, c.cmdFindWorkOrder, c.cmdFindUnitNumber}, true);
    m_host.setEntryMenus(EntryScreenHost::EntryMenus::Cancelled);
    // Moving focus to the sink lets the box being left run its leave rules before the boxes are
    // emptied.
    focusSink();
    fncResetTabStops();
    m_host.fncSetPermissions();
    for (const auto& [box, mark] : priorBoxes(c))
        mark->hide();
    setEnabled({c.cmdMovePrevious, c.txtData1Caption, c.cmdMoveNext}, true);
    for (QWidget* box : clearedFields(c))
        emptyBox(box);
    c.txtWorkOrderNumber->clear();
    c.ckPriority->setChecked(false);
    c.ckMoveIn->setChecked(false);
    // Without a browse, or past its last row, the screen is left empty.
    if (m_main.rsBrowse && !m_main.rsBrowse->eof())
        fillfields();
    // Days Open is worked out for the order shown again, not for the one dropped.
    refreshDaysOpen();
    // The call-in rule may move focus to the unit box or the call-in box; this puts it back on the
    // sink.
    focusSink();
}

// Runs the date rules a save needs and returns false only when the completed date is refused; a
// call-in or alert date that needs rewriting is rewritten and the save goes on.
bool WorkOrderEntry::checkDatesBeforeSave()
{
    const DateText::Pattern pattern = datePattern();
    // A call-in date that is not a date of the pattern is replaced by today, with the rule's message.
    const EntryScreenControls& c = ui();
    if (!DateText::isWritten(c.txtCallInDate->text().trimmed(), pattern))
        txtCallInDate_LostFocus();
    // A completed date the rule refuses stops the save: the user retypes it.
    const QString completed = c.txtCompletedDate->text();
    if (!completed.trimmed().isEmpty()) {
        const DateText::CompletedOutcome out = DateText::completedRule(completed, c.txtCallInDate->text(), pattern);
        // A completed date that is only reformatted is rewritten by the rule and the save
        // continues; a fault has already shown its message and cleared the box.
        if (out.fault != DateText::CompletedFault::None || out.completed != completed) {
            completedDateRule(true);
            if (out.fault != DateText::CompletedFault::None)
                return false;
        }
    }
    // The alert check reads the stored alert date by its character positions.
    const QString alert = c.txtAlert->text();
    const QString written = DateText::alertBoxLeft(alert, pattern);
    // The list is brought in line with the rewritten alert date.
    if (written != alert) {
        c.txtAlert->setText(written);
        txtAlert_Change();
    }
    return true;
}

bool WorkOrderEntry::cmdUpdateRecord_Click()
{
    // Add mode is read before focusSink, whose leave rules may cancel the new order.
    const bool adding = isAddMode();
    // The field being edited runs its leave rules first.
    focusSink();
    if (isAddMode() != adding)
        return false;   // a leave rule ended the new order; nothing is left to save
    const EntryScreenControls& c = ui();
    // The hidden property box is set before shownOrder reads it, so the saved value carries the
    // current property.
    c.txtHiddenPropertyName->setText(currentProperty());

    if (c.txtUnitNumber->currentText().isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("The ") + c.unitLabel->text()
                                       + QStringLiteral(" field is blank. If you don't want to create a new record click Cancel."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Empty Field"));
        c.txtUnitNumber->setFocus();
        return false;
    }

    // A text that is not numeric reads as 0: "1042" gives 1042, an empty box gives 0.
    const int shownNumber = Vb::cLng(Vb::val(c.txtWorkOrderNumber->text())).value_or(0);
    // A row counts only when the browse stands inside it, neither before the first nor after the
    // last.
    const bool hasRow = m_main.rsBrowse && !m_main.rsBrowse->bof() && !m_main.rsBrowse->eof();

    // The right is checked here, not only by the buttons: every caller of the save goes through it.
    if (!userHas(adding ? MainContext::Right::Add : MainContext::Right::Edit)) {
        if (!adding && hasRow) {
            // Nothing typed over the stored order: nothing to save, nothing refused.
            bool same = false;
            try {
                // A row that cannot be read leaves `same` false, so the refusal is shown.
                same = WorkOrderFields::matchesStored(shownOrder(), WorkOrderFields::fromRecord(*m_main.rsBrowse));
            } catch (const VbError&) {
            }
            if (same)
                return true;
        }
        Dialogs::instance().msgBox(adding ? QStringLiteral("Your user account does not have the right to add work orders. The new work order "
                                                           "has not been saved.")
                                          : QStringLiteral("Your user account does not have the right to change work orders. Your changes "
                                                           "have not been saved."),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, NotSavedTitle);
        focusSink();
        return false;
    }
    // Editing needs a current row to write to; adding does not.
    if (!adding && !hasRow)
        return noRecordToUpdate();
    if (!checkDatesBeforeSave())
        return false;

    // The notices carry what was saved: the browse below may show another order by then.
    const WorkOrder saved = shownOrder();
    // A new order's number comes from the store, with 0 for a failed save; an edit keeps the
    // number shown.
    const qint64 number = adding ? saveNew(saved) : shownNumber;
    if (adding ? number == 0 : !saveShown(saved, shownNumber))
        return false;

    // Rows saved elsewhere join the browsing order; the order saved is found again.
    focusSink();
    try {
        reopenBrowse(number, adding);
        m_main.rsBrowse->moveFirst();
        // When the saved number is not found in the reopened browse, the browse stands on its last
        // row and shows that order.
        if (!m_main.rsBrowse->find(QStringLiteral("OrderID"), number)) {
            m_main.rsBrowse->moveLast();
            fillfields();
        } else if (adding) {
            // The new order as stored is what the screen shows: the next save checks against it.
            m_main.rsBrowse->value(QStringLiteral("OrderID"));
        }
    } catch (const VbError&) {
        // The order is stored; the browse keeps the snapshot it had.
    }

    const DateText::Pattern pattern = datePattern();
    // Sent after a new save and after an edit alike, whenever the completed date reads as a date
    // and both the work done and the address are filled in; a new order saved already complete
    // also gets the new-order notice from saveNew when blEmailTickwell is set.
    if (DateText::readsAsDate(saved.dateCompleted, pattern) && !saved.workDone.isEmpty() && !saved.emailWhenDone.isEmpty())
        fncSendEmailNotices(Notice::Completed, saved, number);
    return true;
}

bool WorkOrderEntry::noRecordToUpdate()
{
    // Returns false so a save can end with it in one statement.
    RecordBrowser::sayNoRecord();
    focusSink();
    return false;
}

qint64 WorkOrderEntry::saveNew(const WorkOrder& saved)
{
    // Stores the order as a new row and returns its number, or 0 when nothing was stored; the wait
    // cursor is released before either failure message so the pointer is normal while it is read.
    Widgets::WaitCursor wait;
    const EntryScreenControls& c = ui();
    WorkOrderStore::Insertion stored;
    try {
        // columnValues leaves OrderID out, so the store picks the number.
        stored = WorkOrderStore::insertNew(m_main.conn, WorkOrderFields::columnValues(saved));
    } catch (const VbError& e) {
        wait.release();
        Dialogs::instance().msgBox(QStringLiteral("The new work order could not be saved: ") + e.reason() + QStringLiteral("\r\n\r\n")
                                       + afterFailedSave(m_main.conn,
                                                         QStringLiteral("Nothing was stored. The work order is still on the screen: "
                                                                        "click Update Record to try again, or Cancel to drop it.")),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, NotSavedTitle);
        return 0;
    }
    // The store can come back without an error yet without a number: every number from firstTried
    // to lastTried was already in use.
    if (stored.numbersTaken()) {
        wait.release();
        Dialogs::instance().msgBox(QStringLiteral("The new work order could not be saved: the work order numbers ")
                                       + QString::number(stored.firstTried) + QStringLiteral(" to ") + QString::number(stored.lastTried)
                                       + QStringLiteral(" are all taken already.\r\n\r\nNothing was stored. The work order is still on "
                                                        "the screen: click Update Record to try again, or Cancel to drop it."),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, NotSavedTitle);
        return 0;
    }
    const qint64 number = stored.orderId;
    // The screen shows the stored number, which may differ from the one shown when New was
    // clicked.
    c.txtWorkOrderNumber->setText(QString::number(number));
    setEnabled({c.cmdMovePrevious, c.cmdMoveNext, c.cmdPrint, c.cmdFindWorkOrder, c.cmdFindUnitNumber}, true);
    // Only when blEmailTickwell, read at start-up by fncGetEmailPropertiesAtStartup, is set.
    if (m_main.blEmailTickwell)
        fncSendEmailNotices(Notice::NewOrder, saved, number);
    // Add mode ends only after a successful store; each failure above leaves it on, so the typed
    // order can be saved again or cancelled.
    setAddMode(false);
    m_host.setEntryMenus(EntryScreenHost::EntryMenus::Saved);
    setEnabled({c.cmdFindUnitNumber, c.cmdPrint, c.cmdFindWorkOrder, c.cmdUpdateRecord}, true);
    m_host.fncSetPermissions();
    return number;
}

bool WorkOrderEntry::saveShown(const WorkOrder& saved, int shownNumber)
{
    // The row shown is written, not whatever row holds its number now. The wait lasts as long as
    // each write: a question in between is answered with the pointer.
    Recordset& shown = *m_main.rsBrowse;
    // The values are built once, before the write callback may run.
    const QVariantHash values = WorkOrderFields::columnValues(saved);
    RecordBrowser::Saved outcome = RecordBrowser::Saved::Written;
    try {
        // writeShown runs the first callback to store the row and the second when the other
        // computer's order is shown instead; Gone gives the no-record message and any outcome but
        // Written returns false.
        outcome = RecordBrowser::writeShown(
            shown, QStringLiteral("work order # ") + QString::number(shownNumber),
            [&] {
                const Widgets::WaitCursor writing;
                WorkOrderStore::rewrite(shown, values);
            },
            [this] {
                // The other computer's order on screen; what was typed is dropped.
                fillfields();
                refreshDaysOpen();
                focusSink();
            });
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("Work order # ") + QString::number(shownNumber) + QStringLiteral(" could not be saved: ")
                                       + e.reason() + QStringLiteral("\r\n\r\n")
                                       + afterFailedSave(m_main.conn,
                                                         QStringLiteral("Nothing was changed. Your changes are still on the screen: "
                                                                        "click Update Record to try again.")),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, NotSavedTitle);
        return false;
    }
    if (outcome == RecordBrowser::Saved::Gone)
        return noRecordToUpdate();
    return outcome == RecordBrowser::Saved::Written;
}

namespace {

// The menu item's caption is its state: mnuAlertCheck_Click compares it with AlertOn to decide
// which way to turn.
const QString AlertOn = QStringLiteral("Alert Check At Start Up - On");
const QString AlertOff = QStringLiteral("Alert Check At Start Up - Off");
// Title of both date-format messages.
const QString ImproperTitle = QStringLiteral("Error - Improper format");

// The keys of one box, handed to the window; true from `key` eats the key.
class BoxKeys final : public QObject
{
public:
    // Parented to the box, so the filter goes when the box does.
    BoxKeys(QWidget* box, std::function<bool(int key)> key)
        : QObject(box)
        , m_key(std::move(key))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only key presses reach the handler; true stops the key before the box sees it, anything
        // else passes through.
        return event->type() == QEvent::KeyPress && m_key(static_cast<QKeyEvent*>(event)->key());
    }

private:
    std::function<bool(int key)> m_key;
};

} // namespace

bool WorkOrderEntry::spinnerShown(bool callIn) const
{
    // Visibility is judged against the host window, so the answer holds while the window itself is
    // hidden; true picks the call-in date's spinner, false the completed date's.
    return (callIn ? static_cast<QWidget*>(ui().upCallInDate) : ui().UpDown1)->isVisibleTo(&m_host.hostWindow());
}

void WorkOrderEntry::wireDates()
{
    const EntryScreenControls& c = ui();
    QLineEdit* callIn = c.txtCallInDate;
    QLineEdit* completed = c.txtCompletedDate;
    QComboBox* alertList = c.cmbAlert;
    QLineEdit* alertBox = c.txtAlert;

    // One watch for the host window handles entering and leaving every date and alert box.
    LeaveWatch& watch = LeaveWatch::of(&m_host.hostWindow());
    watch.onEnter(callIn, [this] { txtCallInDate_GotFocus(); });
    watch.onLeave(callIn, [this] { txtCallInDate_LostFocus(); });
    new BoxKeys(callIn, [this](int key) { return dateBoxKey(true, key); });
    watch.onEnter(completed, [this] { txtCompletedDate_GotFocus(); });
    watch.onLeave(completed, [this] { txtCompletedDate_LostFocus(); });
    new BoxKeys(completed, [this](int key) { return dateBoxKey(false, key); });
    // Keeps the completed date free of outer spaces: a trimmed text is set back, and the second
    // signal finds nothing to trim, so it stops.
    connect(completed, &QLineEdit::textChanged, this, [completed](const QString& text) {
        const QString trimmed = text.trimmed();
        if (trimmed != text)
            completed->setText(trimmed);
    });

    watch.onLeave(alertList, [this] { cmbAlert_LostFocus(); });
    // Leaving the list with an entry typed in makes the box pick that entry; typing is not choosing.
    connect(alertList, qOverload<int>(&QComboBox::activated), this, [this, &watch](int) {
        if (!watch.boxTakingFocus())
            cmbAlert_Click();
    });
    watch.onLeave(alertBox, [this] { txtAlert_LostFocus(); });
    connect(alertBox, &QLineEdit::textChanged, this, [this] { txtAlert_Change(); });

    // Each arrow of the two spinners steps its date by one day through stepDate.
    const std::pair<QAbstractButton*, void (WorkOrderEntry::*)()> spinners[] = {
        {c.upCallInDate->upArrow(), &WorkOrderEntry::upCallInDate_UpClick},
        {c.upCallInDate->downArrow(), &WorkOrderEntry::upCallInDate_DownClick},
        {c.UpDown1->upArrow(), &WorkOrderEntry::UpDown1_UpClick},
        {c.UpDown1->downArrow(), &WorkOrderEntry::UpDown1_DownClick},
    };
    for (const auto& [arrow, handler] : spinners)
        connect(arrow, &QAbstractButton::clicked, this, handler);
    // The menu item may be missing; mnuAlertCheck_Click does nothing then.
    m_alertCheck = m_host.action(QStringLiteral("mnuAlertCheck"));
    if (m_alertCheck)
        connect(m_alertCheck, &QAction::triggered, this, &WorkOrderEntry::mnuAlertCheck_Click);
}

// ---- the call-in date ----------------------------------------------------------------------

void WorkOrderEntry::txtCallInDate_GotFocus()
{
    const LeaveWatch::Quiet quiet(LeaveWatch::of(&m_host.hostWindow()));
    QLineEdit* callIn = ui().txtCallInDate;
    // Only an empty box is filled with today's date, selected so typing replaces it; the leave
    // rule then runs at once, so days open is shown on entry.
    if (callIn->text().isEmpty()) {
        callIn->setText(DateText::todayText(datePattern()));
        callIn->selectAll();
    }
    txtCallInDate_LostFocus();
}

void WorkOrderEntry::txtCallInDate_LostFocus()
{
    const LeaveWatch::Quiet quiet(LeaveWatch::of(&m_host.hostWindow()));
    QLineEdit* callIn = ui().txtCallInDate;
    QComboBox* unit = ui().txtUnitNumber;
    // The rule gets the call-in and completed dates, whether a unit is typed, the days open shown,
    // whether the first day counts and the date pattern, and gives back the call-in text, a format
    // fault, the days open and whether focus goes to the unit.
    const DateText::CallInOutcome out =
        DateText::callInRule(callIn->text(), ui().txtCompletedDate->text(), !unit->currentText().isEmpty(),
                             ui().daysOpen->text(), m_host.includesFirstDay(), datePattern());
    // Written only when it changed, so an unchanged box sends no textChanged.
    if (out.callIn != callIn->text())
        callIn->setText(out.callIn);
    if (out.improperFormat) {
        Dialogs::instance().msgBox(QStringLiteral("Your Call-in Date has an improper format, or is blank. Retype with format ##/##/#### "
                                                  "only. Today's date will be entered for you."),
                                   MsgButtons::OKOnly, MsgIcon::Information, ImproperTitle);
        callIn->setFocus();
    }
    // Days open is written every time, even when the format was refused.
    ui().daysOpen->setText(out.daysOpen);
    if (out.focusToUnit)
        unit->setFocus();
}

// ---- the completed date --------------------------------------------------------------------

void WorkOrderEntry::txtCompletedDate_GotFocus()
{
    // Entering the completed date first settles the call-in date and the days open it is checked
    // against.
    txtCallInDate_LostFocus();
}

void WorkOrderEntry::txtCompletedDate_LostFocus()
{
    completedDateRule(true);
}

void WorkOrderEntry::completedDateRule(bool thenCallInRule)
{
    const LeaveWatch::Quiet quiet(LeaveWatch::of(&m_host.hostWindow()));
    QLineEdit* completed = ui().txtCompletedDate;
    const DateText::CompletedOutcome out = DateText::completedRule(completed->text(), ui().txtCallInDate->text(), datePattern());
    // An improper format clears the box and returns at once, without the call-in rule; a date
    // before the call-in date clears it too but still runs that rule when asked.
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
        // A date the rule only rewrote is written back; an equal text is left alone.
        if (out.completed != completed->text())
            completed->setText(out.completed);
        break;
    }
    if (thenCallInRule)
        txtCallInDate_LostFocus();
}

// ---- F11, the arrow keys and the spinners --------------------------------------------------

bool WorkOrderEntry::dateBoxKey(bool callIn, int key)
{
    // Only F11 and the up and down arrows are handled; every other key passes to the box.
    if (key != Qt::Key_F11 && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    QLineEdit* box = callIn ? ui().txtCallInDate : ui().txtCompletedDate;
    // A read-only box or a hidden spinner leaves the key to the box.
    if (box->isReadOnly() || !spinnerShown(callIn))
        return false;
    // F11 writes today; an arrow steps the date one day, up forward and down back.
    if (key == Qt::Key_F11)
        box->setText(DateText::todayText(datePattern()));
    else
        stepDate(callIn, key == Qt::Key_Up ? 1 : -1);
    return true;
}

void WorkOrderEntry::stepDate(bool callIn, int days)
{
    QLineEdit* box = callIn ? ui().txtCallInDate : ui().txtCompletedDate;
    // Nothing is stepped while the unit box is empty.
    if (!ui().txtUnitNumber->currentText().isEmpty()) {
        // The rule runs first so the step starts from the date as the rule leaves it.
        if (callIn)
            txtCallInDate_LostFocus();
        else
            completedDateRule(true);
        // An empty box stays empty: a step never starts from today.
        if (DateText::readsAsDate(box->text(), datePattern()))
            box->setText(DateText::step(box->text(), datePattern(), days));
    }
    // The call-in rule runs once more, unit or not, so days open follows the stepped date; focus
    // then leaves the box through the sink.
    if (callIn)
        txtCallInDate_LostFocus();
    focusSink();
}

void WorkOrderEntry::upCallInDate_UpClick()
{
    stepDate(true, 1);
}

void WorkOrderEntry::upCallInDate_DownClick()
{
    stepDate(true, -1);
}

// UpDown1 is the completed date's spinner, the one spinnerShown(false) reads.
void WorkOrderEntry::UpDown1_UpClick()
{
    stepDate(false, 1);
}

void WorkOrderEntry::UpDown1_DownClick()
{
    stepDate(false, -1);
}

// ---- the alert list and the alert date -----------------------------------------------------

void WorkOrderEntry::cmbAlert_Click()
{
    QComboBox* list = ui().cmbAlert;
    QLineEdit* alertBox = ui().txtAlert;
    // An entry that names no date gives nullopt and changes nothing.
    const std::optional<QString> date = DateText::alertDateFor(list->currentText(), datePattern());
    if (!date)
        return;
    alertBox->setText(*date);
    txtAlert_Change();
    // The question is asked only for the set-alert entry and only while the start-up check is off.
    if (list->currentText() != DateText::alertSetText || m_host.alertCheckAtStartUp())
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
    // Yes turns the start-up check on and keeps the alert date; No clears it, brings the list in
    // line, and sends focus through the sink back to the list.
    if (answer == MsgAnswer::vbYes) {
        mnuAlertCheck_Click();
        return;
    }
    alertBox->clear();
    txtAlert_Change();
    focusSink();
    list->setFocus();
}

void WorkOrderEntry::cmbAlert_LostFocus()
{
    QComboBox* list = ui().cmbAlert;
    // A list text the rule accepts is left as typed; a refused one becomes the first entry and the
    // alert date is cleared.
    if (!DateText::alertListTextRefused(list->currentText()))
        return;
    list->setEditText(DateText::alertEntries().first());
    ui().txtAlert->clear();
}

void WorkOrderEntry::txtAlert_Change()
{
    QComboBox* list = ui().cmbAlert;
    // The list text is worked out from the alert date and the list's current text, and written
    // only when it changes.
    const QString text = DateText::alertListTextFor(ui().txtAlert->text(), list->currentText(), datePattern());
    if (text != list->currentText())
        list->setEditText(text);
}

void WorkOrderEntry::txtAlert_LostFocus()
{
    QLineEdit* alertBox = ui().txtAlert;
    // Leaving the alert box rewrites its date as alertBoxLeft gives it, then brings the list in
    // line even when the text stayed the same.
    const QString written = DateText::alertBoxLeft(alertBox->text(), datePattern());
    if (written != alertBox->text())
        alertBox->setText(written);
    txtAlert_Change();
}

void WorkOrderEntry::mnuAlertCheck_Click()
{
    QAction* a = m_alertCheck;
    if (!a)
        return;
    // The caption tells the state: a checkable item has already flipped its tick when clicked.
    const bool turnOn = a->text() != AlertOn;
    // Made checkable each time so the tick can be set whatever the item was created as.
    a->setCheckable(true);
    a->setChecked(turnOn);
    a->setText(turnOn ? AlertOn : AlertOff);
    Settings::put(CommonKeys::AlertCheckStartUp, turnOn ? QStringLiteral("On") : QStringLiteral("Off"));
}

// ---- the entry screen as a whole -----------------------------------------------------------

WorkOrderEntry::WorkOrderEntry(EntryScreenHost& host)
    : QObject(&host.hostWindow())
    , m_host(host)
    , m_main(host.context())
{
    // The name is how WorkOrderEntry::of finds this object among the window's children.
    setObjectName(QStringLiteral("WorkOrderEntry"));
    wireRecord();
    wireDates();
}

namespace {

// The unit box's boxes and commands, as the entry screen has them.
void installUnitNumberBox(EntryScreenHost& host, WorkOrderEntry& entry)
{
    // Every entry-screen box and menu item the unit box reads is taken from the host; the menu
    // actions may be null when the host has none.
    const EntryScreenControls& c = host.controls();
    UnitNumberBox::Boxes b;
    b.unit = c.txtUnitNumber;
    b.callInDate = c.txtCallInDate;
    b.description = c.txtWorkOrderToBeDone;
    b.focusSink = c.txtSetFocusToMe;
    b.completedDate = c.txtCompletedDate;
    b.autoComplete = host.action(QStringLiteral("mnuAutoComplete"));
    b.dupeCheck = host.action(QStringLiteral("mnuDupeWorkOrderCheck"));
    b.specialInfoLabel = c.specialInfoLabel;
    b.backChargeLabel = c.backChargeLabel;
    b.specialInfo = {c.txtSpecialInfo, c.pcCheckMark};
    b.backCharge = {c.cmbBackCharge, c.imgBackChargeCheck};
    b.tenantName = {c.txtTenantName, c.imgTenantCheck};
    b.tenantPhone = {c.txtTenantPhone, c.imgPhoneCheck};
    b.emailWhenDone = {c.txtEmailMeHere, c.imgEmailWhenDoneCheck};
    // The commands call back into the entry by reference: New (acting as Cancel in add mode),
    // fillfields and fncClearComboBox.
    UnitNumberBox::Commands commands{[&entry] { entry.cmdNewWorkOrder_Click(); }, [&entry] { entry.fillfields(); },
                                     [&entry] { entry.fncClearComboBox(); }};
    // Parented to the host window, which owns it from here.
    new UnitNumberBox(host.context(), b, std::move(commands), &host.hostWindow());
}

} // namespace

WorkOrderEntry& WorkOrderEntry::install(EntryScreenHost& host)
{
    MainContext& main = host.context();
    QWidget* window = &host.hostWindow();
    const EntryScreenControls& c = host.controls();
    // The entry is a child of the host window, created before the parts that are handed it.
    auto* entry = new WorkOrderEntry(host);
    // m_browse is set here, so fillfields can follow the shown order once the browse part exists.
    entry->m_browse = &FindBrowse::install(host, *entry);
    PickListOpeners::install(host);
    installUnitNumberBox(host, *entry);
    new CategoryBox(main, c.cmbCategory, c.Command2, window);
    // Report screens get the highest stored order number and a way to open an order: the lists are
    // cleared, the number is written into the sink and looked up from there.
    ReportWindow::linkWorkOrders({&main, [&main] { return WorkOrderStore::highestOrder(main.conn); },
                                  [entry, &c](const QString& number) {
                                      entry->fncClearComboBox();
                                      c.txtSetFocusToMe->setText(number);
                                      entry->fncFindWorkOrderFromReportScreens();
                                  }});
    // When the host window goes, the link is emptied so report screens stop calling into the
    // entry.
    QObject::connect(window, &QObject::destroyed, [] { ReportWindow::linkWorkOrders({}); });
    return *entry;
}

WorkOrderEntry& installWorkOrders(Form1& main)
{
    // The entry screen first: each part is handed it, and the main window runs its routines.
    WorkOrderEntry& entry = WorkOrderEntry::install(main);
    main.setEntryScreen(&entry);
    WorkOrderTexts::install(main, entry);
    EntryKeys::install(main);
    return entry;
}

WorkOrderEntry* WorkOrderEntry::of(const QObject& mainWindow)
{
    // Only a direct child named WorkOrderEntry counts; null when none was installed.
    return mainWindow.findChild<WorkOrderEntry*>(QStringLiteral("WorkOrderEntry"), Qt::FindDirectChildrenOnly);
}

void WorkOrderEntry::loaded()
{
    QComboBox* cat = ui().cmbCategory;
    // The list is refilled from Categories in name order and its text emptied before the first
    // order is shown.
    cat->clear();
    QSqlQuery q = m_main.conn.exec(QStringLiteral("SELECT Category FROM Categories ORDER BY Category"));
    while (q.next())
        cat->addItem(q.value(0).toString());
    cat->setEditText(QString());
    fillfields();
    fncGetEmailPropertiesAtStartup();
}

void WorkOrderEntry::fncGetEmailPropertiesAtStartup()
{
    // Fills blEmailTickwell and the admin address, which saveNew and the notices rely on.
    EmailNotices::readProperties(m_main.conn, m_main.blEmailTickwell, m_main.strAdminEmailAddress);
}

void WorkOrderEntry::refillCategories()
{
    QComboBox* category = ui().cmbCategory;
    // The typed category survives the refill; if the query fails the list stays empty and only the
    // typed text is put back.
    const QString typed = category->currentText();
    EntryKeys::fncClearCategoryComco(m_host.controls());
    try {
        QSqlQuery q = m_main.conn.exec(QStringLiteral("SELECT Category FROM Categories ORDER BY Category"));
        while (q.next())
            category->addItem(q.value(0).toString());
    } catch (const VbError&) {
        // The box keeps what was typed; the list fills again at the next opening.
    }
    category->setEditText(typed);
}

QWidget* WorkOrderEntry::boxOf(const WorkOrderFields::Field& f) const
{
    // Each table entry sets exactly one of the two member pointers, which picks the box.
    return EntryKeys::valueBox(ui(), f.text, f.flag);
}

WorkOrder WorkOrderEntry::shownOrder() const
{
    WorkOrder order;
    // Walks the same table as the save: flags from check boxes (false when the box is not one),
    // Shown values from their captions, and the rest through boxText in stored form.
    for (const WorkOrderFields::Field& f : WorkOrderFields::all()) {
        QWidget* box = boxOf(f);
        if (f.kind == WorkOrderFields::Kind::Flag) {
            auto* check = qobject_cast<QCheckBox*>(box);
            order.*f.flag = check && check->isChecked();
        } else if (f.kind == WorkOrderFields::Kind::Shown) {
            order.*f.text = Form1::caption(box);
        } else {
            order.*f.text = boxText(box);
        }
    }
    return order;
}

void WorkOrderEntry::showOrder(const WorkOrder& order)
{
    // Flags are set only on real check boxes; a description is loaded as plain text only when its
    // box is a plain-text editor, otherwise it goes through Form1::setCaption like any text.
    for (const WorkOrderFields::Field& f : WorkOrderFields::all()) {
        QWidget* box = boxOf(f);
        if (f.kind == WorkOrderFields::Kind::Shown)
            continue;   // the screen's rules work these out
        if (f.kind == WorkOrderFields::Kind::Flag) {
            if (auto* check = qobject_cast<QCheckBox*>(box))
                check->setChecked(order.*f.flag);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(box); p && f.kind == WorkOrderFields::Kind::Description) {
            // Stored with CRLF line ends, shown with the editor's own.
            QString lines = order.*f.text;
            lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            p->setPlainText(lines);
        } else {
            Form1::setCaption(box, order.*f.text);
        }
    }
}

void WorkOrderEntry::fillfields()
{
    auto& rs = m_main.rsBrowse;
    // Nothing is shown without a browse or while a new order is typed.
    if (!rs || isAddMode())
        return;
    try {
        if (rs->isEmpty())
            return;
        // Stepping before the first or past the last row steps back inside, disables that move
        // button and shows a message; the boxes keep the order they showed.
        if (rs->bof()) {
            rs->moveNext();
            ui().cmdMovePrevious->setEnabled(false);
            Dialogs::instance().msgBox(QStringLiteral("You are at the first record."), MsgButtons::OKOnly, MsgIcon::Information,
                                       QStringLiteral("First Record"));
            return;
        }
        if (rs->eof()) {
            rs->movePrevious();
            ui().cmdMoveNext->setEnabled(false);
            Dialogs::instance().msgBox(QStringLiteral("You are at the last record."), MsgButtons::OKOnly, MsgIcon::Information,
                                       QStringLiteral("Last Record"));
            return;
        }
        showOrder(WorkOrderFields::fromRecord(*rs));
        // The same number shown again (a save, a re-read) changes no box, yet the row may have.
        if (m_browse)
            m_browse->followShownOrder();
        if (QLabel* total = ui().lblTotalManHours) {
            total->hide();
            total->clear();
            double hours = 0;
            // Sums four hour columns; a column that cannot be read adds nothing, but no row or no
            // object ends the whole fill. For example 2.5 and 1.25 show as "Total Man Hours:
            // 3.75"; a zero total leaves the label hidden and empty.
            for (const char* c : {"Total_Man_Hours", "Total_Man_Hours2", "Total_Man_Hours3", "Total_Man_Hours4"}) {
                try {
                    hours += Vb::countedValue(rs->text(QString::fromLatin1(c)));
                } catch (const VbError& e) {
                    if (e.number() == VbError::NoCurrentRecord || e.number() == VbError::ObjectNotSet)
                        throw;
                }
            }
            if (hours != 0) {
                total->setText(QStringLiteral("Total Man Hours: ") + Vb::format(hours, QStringLiteral("###.00")));
                total->show();
            }
        }
    } catch (const VbError& e) {
        // ObjectNotSet shows the folder-rights message and ends the program; every other VbError
        // is swallowed.
        if (e.number() == VbError::ObjectNotSet) {
            Dialogs::instance().msgBox(Program::foldersRightsText(), MsgButtons::OKOnly, MsgIcon::Critical, Program::foldersRightsTitle(2));
            m_host.exitByProgram();
        }
        // No current row leaves the screen as it stands.
    }
}

void WorkOrderEntry::fncClearComboBox()
{
    for (const auto& [box, mark] : priorBoxes(ui())) {
        mark->hide();
        // Only the lists are emptied: the text typed or shown in each box is put back.
        const QString typed = box->currentText();
        box->clear();
        box->setEditText(typed);
    }
}

void WorkOrderEntry::fncResetTabStops()
{
    const EntryScreenControls& c = ui();
    QWidget* const order[] = {c.txtUnitNumber,   c.txtCallInDate,    c.txtCompletedDate,     c.txtTenantName,    c.txtTenantPhone,
                              c.txtTakenBy,      c.txtEmailMeHere,   c.txtAssignedTo,        c.txtTimeLabels_0,  c.txtTimeLabels_1,
                              c.txtCostofmainRepair, c.txtTotalManHours, c.txtWorkOrderToBeDone, c.txtCompletedWork, c.ckPriority,
                              c.ckMoveIn,        c.txtSpecialInfo,   c.cmbBackCharge,        c.cmbCategory,      c.cmbAlert,
                              c.cmdNewWorkOrder, c.cmdPrint,         c.cmdUpdateRecord,      c.cmdFindWorkOrder, c.cmdFindUnitNumber};
    // Chains consecutive pairs: the 25 widgets give 24 setTabOrder calls, from the unit box to
    // Find Unit Number.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void WorkOrderEntry::refreshDaysOpen()
{
    // The call-in leave rule also rewrites a malformed call-in date and may move focus, besides
    // setting days open.
    txtCallInDate_LostFocus();
}

void WorkOrderEntry::fncSendEmailNotices(Notice notice, const WorkOrder& saved, qint64 orderId)
{
    // Without a sender nothing is sent; the two notices map to the sender's two kinds.
    if (m_notices)
        m_notices->orderSaved(notice == Notice::NewOrder ? EmailNotices::Kind::NewOrder : EmailNotices::Kind::Completion, saved, orderId);
}

void WorkOrderEntry::fncFindWorkOrderFromReportScreens()
{
    // The number to open is read from the sink, where the report link wrote it.
    const QString number = ui().txtSetFocusToMe->text().trimmed();
    // A new order being typed is never replaced; the user is told to save or cancel it first.
    if (isAddMode()) {
        Dialogs::instance().msgBox(QStringLiteral("A new work order is being entered. Save it or cancel it before you view Work Order record # ")
                                       + number + u'.',
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("View Record # ") + number + u'?');
        return;
    }
    try {
        // Scoped to the search: the pointer is back before any message below.
        const Widgets::WaitCursor wait;
        frmScreenForm::unloadViewer();
        ui().UpDown2->hide();
        bool whole = false;
        const qint64 id = number.toLongLong(&whole);
        // A text that is not a whole number, such as "12a", raises ArgumentsWrongType, caught
        // below as the invalid-number message.
        if (!whole)
            raiseVbError(VbError::ArgumentsWrongType, QStringLiteral("Invalid work order number: %1").arg(number));
        Recordset* rs = m_main.rsBrowse.get();
        if (!rs)
            return;
        // The order shown is noted before moveFirst so a failed search can return to it; with no
        // current row nothing is noted and the browse is not moved back.
        QVariant shown;
        if (!rs->bof() && !rs->eof())
            shown = rs->value(QStringLiteral("OrderID"));
        rs->moveFirst();
        if (rs->find(QStringLiteral("OrderID"), id))
            fillfields();
        else if (shown.isValid())
            rs->find(QStringLiteral("OrderID"), shown);   // the order shown stays the current one
        m_host.hostWindow().activateWindow();
        ui().txtCompletedDate->setFocus();
    } catch (const VbError& e) {
        // Every other VbError ends the search silently.
        if (e.number() != VbError::ArgumentsWrongType)
            return;
        Dialogs::instance().msgBox(QStringLiteral("You entered an invalid Work Order Number. The number that you requested doesn't exist. "
                                                  "Please try again."),
                                   MsgButtons::OKOnly, MsgIcon::Critical, Program::title() + QStringLiteral(" - Invalid Work Order ID Number"));
        focusSink();
        ui().cmdFindWorkOrder->setToolTip(QStringLiteral("Click to Find a Work Order"));
    }
}

// The main window's view of the order shown, for whatever prints or mails it.
WorkOrder Form1::shownOrder() const
{
    // An empty order when no entry screen is set.
    return m_entry ? m_entry->shownOrder() : WorkOrder{};
}

void Form1::showOrder(const WorkOrder& order)
{
    // Does nothing when no entry screen is set.
    if (m_entry)
        m_entry->showOrder(order);
}
