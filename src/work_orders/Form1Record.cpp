// The main window's work-order record: New, Cancel and Update Record.
#include "shell/Form1.h"

#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/DateText.h"
#include "work_orders/WorkOrderStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The wait pointer for one command, put back before a message and on every way out.
class WaitCursor final
{
public:
    // Qt keeps override cursors on a stack, so each set must be matched by exactly one restore.
    // m_on makes sure release restores at most once, whether it is called by hand or by the
    // destructor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Called before each message box, so the pointer is normal while the user reads.
    void release()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

// Unlocked by New and by Cancel (Taken By is not).
const char* const EntryFields[] = {"txtUnitNumber",    "txtCallInDate",   "txtCompletedDate",     "txtTenantName",
                                   "txtTenantPhone",   "txtEmailMeHere",  "txtAssignedTo",        "txtWorkOrderToBeDone",
                                   "txtCompletedWork", "txtSpecialInfo",  "cmbBackCharge",        "cmbAlert",
                                   "txtAlert",         "txtCostofmainRepair", "txtTotalManHours", "txtTimeLabels_0",
                                   "txtTimeLabels_1"};

// Emptied by New and Cancel; the category, the alert list, the billing boxes and the hours
// total keep what the order shown before had.
const char* const ClearedFields[] = {"txtUnitNumber",    "txtCallInDate",   "txtWorkOrderToBeDone", "txtCompletedWork",
                                     "txtCompletedDate", "txtTenantName",   "txtTenantPhone",       "txtEmailMeHere",
                                     "txtTakenBy",       "txtAssignedTo",   "txtTimeLabels_0",      "txtTimeLabels_1",
                                     "txtCostofmainRepair", "txtTotalManHours", "txtSpecialInfo",   "cmbBackCharge",
                                     "txtHiddenPropertyName", "txtAlert"};

// Cancel hides all five marks; New hides only the four named in its own list, so pcCheckMark stays
// as it was.
const char* const CheckMarks[] = {"pcCheckMark", "imgBackChargeCheck", "imgTenantCheck", "imgPhoneCheck", "imgEmailWhenDoneCheck"};

// Screen box -> column, for the text columns a save writes.
const std::pair<const char*, const char*> TextColumns[] = {
    {"txtUnitNumber", "UnitNumber"},
    {"txtCallInDate", "DateEntered"},
    {"txtWorkOrderToBeDone", "WorkOrder"},
    {"txtCompletedWork", "WorkDone"},
    {"txtCompletedDate", "DateCompleted"},
    {"txtTenantName", "TenantName"},
    {"txtTenantPhone", "TenantPhone"},
    {"txtTakenBy", "OrderTakenBy"},
    {"txtAssignedTo", "AssignedTo"},
    {"txtEmailMeHere", "EmailWhenDone"},
    {"txtTimeLabels_0", "Time_In"},
    {"txtTimeLabels_1", "Time_Out"},
    {"txtCostofmainRepair", "Future3"},
    {"txtTotalManHours", "Total_Man_Hours"},
    {"txtSpecialInfo", "SpecialInfo"},
    {"cmbBackCharge", "Back_Charge"},
    {"txtHiddenPropertyName", "Property_Name"},
    {"txtAlert", "Future2"},
    {"cmbCategory", "Category"},
};
// Tick boxes are saved through Vb::yesNo; a missing tick box saves as unticked.
const std::pair<const char*, const char*> FlagColumns[] = {
    {"ckPriority", "Priority"}, {"ckMoveIn", "MoveIn"}, {"CkBilling", "Billing"}, {"CkFollowUp", "Follow_Up"}};

// Handles plain-text edits, line edits and combo boxes. Any other or missing control gives an
// empty string, so it is saved as empty. For example, a description "a\nb" is saved as "a\r\nb".
QString boxText(const Form1& f, const char* name)
{
    QObject* o = f.control<QObject>(QString::fromLatin1(name));
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
        // Descriptions are stored with CRLF line ends.
        QString text = p->toPlainText();
        text.replace(u'\n', QStringLiteral("\r\n"));
        return text;
    }
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    return QString();
}

// Plain-text edits are cleared directly; every other name goes through setCaption.
void emptyBox(Form1& f, const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (auto* p = f.control<QPlainTextEdit>(n))
        p->clear();
    else
        f.setCaption(n, QString());
}

bool ticked(const Form1& f, const char* name)
{
    auto* c = f.control<QCheckBox>(QString::fromLatin1(name));
    return c && c->isChecked();
}

// The database's own words, without the statement it quotes.
QString reasonOf(const VbError& e)
{
    // An error with no description falls back to the standard text for its number. The text is cut
    // at the first " [" only if that occurs after position zero. For example, "Duplicate key
    // [INSERT ...]" becomes "Duplicate key", while a reason that starts with " [" is kept whole.
    QString reason = e.description().isEmpty() ? VbError::standardText(e.number()) : e.description();
    const qsizetype bracket = reason.indexOf(QLatin1String(" ["));
    if (bracket > 0)
        reason.truncate(bracket);
    return reason;
}

const QString NotSavedTitle = QStringLiteral("Work Order Not Saved");

} // namespace

// The New button and menu item share one handler, which works as Cancel while a new order is open.
// The Update lambdas drop the save's bool result.
void Form1::wireRecord()
{
    if (auto* b = control<QAbstractButton>(QStringLiteral("cmdNewWorkOrder")))
        connect(b, &QAbstractButton::clicked, this, &Form1::cmdNewWorkOrder_Click);
    if (QAction* a = action(QStringLiteral("mnuNewWorkOrder")))
        connect(a, &QAction::triggered, this, &Form1::cmdNewWorkOrder_Click);
    if (auto* b = control<QAbstractButton>(QStringLiteral("cmdUpdateRecord")))
        connect(b, &QAbstractButton::clicked, this, [this] { cmdUpdateRecord_Click(); });
    if (QAction* a = action(QStringLiteral("mnuUpdateRecord")))
        connect(a, &QAction::triggered, this, [this] { cmdUpdateRecord_Click(); });
    if (auto* p = control<QPlainTextEdit>(QStringLiteral("txtWorkOrderToBeDone")))
        connect(p, &QPlainTextEdit::textChanged, this, &Form1::txtWorkOrderToBeDone_Change);
}

// Update Record is enabled only when the user holds the right for the current mode (Add while
// adding, Edit otherwise) and the description is not empty.
void Form1::txtWorkOrderToBeDone_Change()
{
    auto* p = control<QPlainTextEdit>(QStringLiteral("txtWorkOrderToBeDone"));
    if (!p)
        return;
    // Typing or showing a description must not hand the save to a user who may not make it.
    const bool may = isAddMode() ? userHas(Right::Add) : userHas(Right::Edit);
    const bool on = may && !p->toPlainText().isEmpty();
    setEnabledNamed(QStringLiteral("cmdUpdateRecord"), on);
    setEnabledNamed(QStringLiteral("mnuUpdateRecord"), on);
}

// If opening the new recordset throws, rsBrowse still holds the old snapshot.
void Form1::reopenBrowse()
{
    // The new snapshot replaces the old one only once it is read.
    auto fresh = std::make_unique<Recordset>(conn, QStringLiteral("Tickwell"), QString(), QVariantList{}, QStringLiteral("OrderID"));
    rsBrowse = std::move(fresh);
}

// Works as a toggle. Outside add mode it starts a new order; in add mode it cancels it. Both paths
// first unlock the entry fields and show the date spinners.
void Form1::cmdNewWorkOrder_Click()
{
    WaitCursor wait;
    setShown(QStringLiteral("image1"), false);
    setShown(QStringLiteral("UpDown2"), false);
    for (const char* n : EntryFields)
        setLocked(QString::fromLatin1(n), false);
    for (const char* n : {"ckPriority", "lblMoveInInspection", "ckMoveIn"})
        setEnabledNamed(QString::fromLatin1(n), true);
    setShown(QStringLiteral("upCallInDate"), true);
    setShown(QStringLiteral("UpDown1"), true);

    if (!isAddMode()) {
        fncClearComboBox();
        QString number;
        try {
            // The number shown is the order count plus one; for example, 41 stored orders show 42.
            // If counting fails, the number box stays empty. The number actually stored comes from
            // the insert at save time.
            number = QString::number(WorkOrderStore::countOrders(conn) + 1);
        } catch (const VbError&) {
            // Counted again when the order is saved.
        }
        // Navigation, reports and the save stay disabled until the new order has a description or
        // is cancelled.
        for (const char* n : {"mnuHelp", "mnuReports", "MnuMoveFirst", "MnuMoveLast", "mnuBackup", "MnuSettings", "mnuRestore", "mnuEdit",
                              "cmdFindUnitNumber", "cmdPrint", "cmdFindWorkOrder", "cmdUpdateRecord"})
            setEnabledNamed(QString::fromLatin1(n), false);
        for (const char* n : {"imgPhoneCheck", "imgEmailWhenDoneCheck", "imgBackChargeCheck", "imgTenantCheck"})
            setShown(QString::fromLatin1(n), false);
        for (const char* n : ClearedFields)
            emptyBox(*this, n);
        for (const char* n : {"ckPriority", "ckMoveIn"})
            control<QCheckBox>(QString::fromLatin1(n))->setChecked(false);
        setCaption(QStringLiteral("txtWorkOrderNumber"), number);
        setAddMode(true);
        setEnabledNamed(QStringLiteral("cmdMovePrevious"), false);
        setEnabledNamed(QStringLiteral("cmdMoveNext"), false);
        if (auto* unit = control(QStringLiteral("txtUnitNumber")))
            unit->setFocus();
        return;
    }

    // Cancel: nothing of the typed order was written; show again the order shown before.
    setAddMode(false);
    // From here on is Cancel.
    fncClearComboBox();
    for (const char* n : {"cmdPrint", "cmdFindWorkOrder", "cmdFindUnitNumber", "mnuReports", "MnuMoveFirst", "MnuMoveLast", "mnuEdit",
                          "MnuSettings", "mnuHelp", "mnuBackup", "mnuRestore", "mnuUpdateRecord"})
        setEnabledNamed(QString::fromLatin1(n), true);
    focusSink();
    fncResetTabStops();
    // Runs after the blanket enabling above, so whatever it sets on those controls is what stays.
    fncSetPermissions();
    for (const char* n : CheckMarks)
        setShown(QString::fromLatin1(n), false);
    for (const char* n : {"cmdMovePrevious", "txtData1Caption", "cmdMoveNext"})
        setEnabledNamed(QString::fromLatin1(n), true);
    // Emptied before fillfields, so fields the shown order leaves blank do not keep the dropped
    // order's text.
    for (const char* n : ClearedFields)
        emptyBox(*this, n);
    setCaption(QStringLiteral("txtWorkOrderNumber"), QString());
    for (const char* n : {"ckPriority", "ckMoveIn"})
        control<QCheckBox>(QString::fromLatin1(n))->setChecked(false);
    // With no current browse row, the screen stays empty.
    if (rsBrowse && !rsBrowse->eof())
        fillfields();
    // Days Open is worked out for the order shown again, not for the one dropped.
    refreshDaysOpen();
    focusSink();
}

// Keyed by column name: text columns hold boxText of their box, and flag columns hold Vb::yesNo of
// their tick box.
QVariantHash Form1::recordValues() const
{
    QVariantHash values;
    for (const auto& [box, column] : TextColumns)
        values.insert(QString::fromLatin1(column), boxText(*this, box));
    for (const auto& [box, column] : FlagColumns)
        values.insert(QString::fromLatin1(column), Vb::yesNo(ticked(*this, box)));
    return values;
}

// Returns false only when the completed date has a fault. A bad call-in date is replaced by the
// rule and the save goes on. A completed date the rule merely rewrites is corrected and the save
// also goes on.
bool Form1::checkDatesBeforeSave()
{
    const DateText::Pattern pattern = datePattern();
    // A call-in date that is not a date of the pattern is replaced by today, with the rule's message.
    if (!DateText::isWritten(caption(QStringLiteral("txtCallInDate")).trimmed(), pattern))
        txtCallInDate_LostFocus();
    // A completed date the rule refuses stops the save: the user retypes it.
    const QString completed = caption(QStringLiteral("txtCompletedDate"));
    if (!completed.trimmed().isEmpty()) {
        const DateText::CompletedOutcome out = DateText::completedRule(completed, caption(QStringLiteral("txtCallInDate")), pattern);
        // The rule runs both for a fault and for a rewrite; only a fault stops the save.
        if (out.fault != DateText::CompletedFault::None || out.completed != completed) {
            completedDateRule(true);
            if (out.fault != DateText::CompletedFault::None)
                return false;
        }
    }
    // The alert check reads the stored alert date by its character positions.
    const QString alert = caption(QStringLiteral("txtAlert"));
    const QString written = DateText::alertBoxLeft(alert, pattern);
    if (written != alert) {
        setCaption(QStringLiteral("txtAlert"), written);
        txtAlert_Change();
    }
    return true;
}

bool Form1::cmdUpdateRecord_Click()
{
    // Captured before focusSink, because a leave rule run by losing focus can end add mode.
    const bool adding = isAddMode();
    // The field being edited runs its leave rules first.
    focusSink();
    if (isAddMode() != adding)
        return false;   // a leave rule ended the new order; nothing is left to save
    // The visible property name is copied into the hidden box, which is the one saved as
    // Property_Name.
    setCaption(QStringLiteral("txtHiddenPropertyName"), caption(QStringLiteral("txtPropertyName")));

    if (caption(QStringLiteral("txtUnitNumber")).isEmpty()) {
        // Label1's caption is used as the field's name in the message.
        Dialogs::instance().msgBox(QStringLiteral("The ") + caption(QStringLiteral("Label1"))
                                       + QStringLiteral(" field is blank. If you don't want to create a new record click Cancel."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Empty Field"));
        if (auto* unit = control(QStringLiteral("txtUnitNumber")))
            unit->setFocus();
        return false;
    }

    // Non-numeric or empty text gives 0; for example, "42" gives 42 and "" gives 0.
    const int shownNumber = Vb::cLng(Vb::val(caption(QStringLiteral("txtWorkOrderNumber")))).value_or(0);
    const bool hasRow = rsBrowse && !rsBrowse->bof() && !rsBrowse->eof();
    // Returns false, so callers can end with `return noRecord();`.
    auto noRecord = [this] {
        Dialogs::instance().msgBox(QStringLiteral("You must first create a new Record before you can update. If you are trying to add your "
                                                  "first record then click Add New to start."),
                                   MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("No Record To Update"));
        focusSink();
        return false;
    };

    // The right is checked here, not only by the buttons: every caller of the save goes through it.
    if (!userHas(adding ? Right::Add : Right::Edit)) {
        // A user without the right gets no refusal if nothing on the screen differs from the
        // stored row.
        if (!adding && hasRow) {
            // Nothing typed over the stored order: nothing to save, nothing refused.
            bool same = true;
            try {
                const QVariantHash values = recordValues();
                // The loop stops at the first column that differs.
                for (auto it = values.cbegin(); it != values.cend() && same; ++it) {
                    // The property is the save's own doing, not something typed.
                    if (it.key() == QLatin1String("Property_Name"))
                        continue;
                    const QVariant stored = rsBrowse->value(it.key());
                    // Int values are compared by their truth with the stored value; all others are
                    // compared as strings.
                    same = it.value().typeId() == QMetaType::Int ? Vb::isTrue(stored) == (it.value().toInt() != 0)
                                                                 : stored.toString() == it.value().toString();
                }
            } catch (const VbError&) {
                // Any read error counts as a change, so the refusal message is shown.
                same = false;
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
    if (!adding && !hasRow)
        return noRecord();
    // Date checks come after the rights checks, so a user who may not save never sees date
    // messages.
    if (!checkDatesBeforeSave())
        return false;

    // Taken only after every check, so the messages before it show a normal pointer.
    WaitCursor wait;
    const QVariantHash values = recordValues();
    // Editing keeps the shown number; adding replaces it with the id the store gave.
    int number = shownNumber;
    if (adding) {
        WorkOrderStore::Insertion stored;
        try {
            stored = WorkOrderStore::insertNew(conn, values);
        } catch (const VbError& e) {
            wait.release();
            Dialogs::instance().msgBox(QStringLiteral("The new work order could not be saved: ") + reasonOf(e)
                                           + QStringLiteral("\r\n\r\nNothing was stored. The work order is still on the screen: click "
                                                            "Update Record to try again, or Cancel to drop it."),
                                       MsgButtons::OKOnly, MsgIcon::Exclamation, NotSavedTitle);
            return false;
        }
        // Every number from firstTried to lastTried was already in use; for example, "42 to 51".
        if (stored.numbersTaken()) {
            wait.release();
            Dialogs::instance().msgBox(QStringLiteral("The new work order could not be saved: the work order numbers ")
                                           + QString::number(stored.firstTried) + QStringLiteral(" to ") + QString::number(stored.lastTried)
                                           + QStringLiteral(" are all taken already.\r\n\r\nNothing was stored. The work order is still on "
                                                            "the screen: click Update Record to try again, or Cancel to drop it."),
                                       MsgButtons::OKOnly, MsgIcon::Exclamation, NotSavedTitle);
            return false;
        }
        number = stored.orderId;
        setCaption(QStringLiteral("txtWorkOrderNumber"), QString::number(number));
        for (const char* n : {"cmdMovePrevious", "cmdMoveNext", "cmdPrint", "cmdFindWorkOrder", "cmdFindUnitNumber"})
            setEnabledNamed(QString::fromLatin1(n), true);
        // The new-order notice is sent only when blEmailTickwell is set.
        if (blEmailTickwell)
            fncSendEmailNotices(Notice::NewOrder, number);
        setAddMode(false);
        for (const char* n : {"mnuFile", "mnuReports", "MnuMoveFirst", "MnuMoveLast", "mnuNewWorkOrder", "mnuEdit", "mnuUpdateRecord",
                              "mnuFindWorkOrder", "MnuSettings", "mnuPrintWorkOrder", "mnuBackup", "mnuHelp", "mnuRestore", "mnuStatistics",
                              "cmdFindUnitNumber", "cmdPrint", "cmdFindWorkOrder", "cmdUpdateRecord"})
            setEnabledNamed(QString::fromLatin1(n), true);
        // Runs after the blanket enabling above, so whatever it sets is what stays.
        fncSetPermissions();
    } else {
        try {
            WorkOrderStore::rewrite(conn, shownNumber, values);
        } catch (const VbError& e) {
            wait.release();
            // A row that no longer exists gets the same message as having no record at all.
            if (e.number() == VbError::NoCurrentRecord)
                return noRecord();
            Dialogs::instance().msgBox(QStringLiteral("Work order # ") + QString::number(shownNumber) + QStringLiteral(" could not be saved: ")
                                           + reasonOf(e)
                                           + QStringLiteral("\r\n\r\nNothing was changed. Your changes are still on the screen: click "
                                                            "Update Record to try again."),
                                       MsgButtons::OKOnly, MsgIcon::Exclamation, NotSavedTitle);
            return false;
        }
    }

    // Rows saved elsewhere join the browsing order; the order saved is found again.
    focusSink();
    try {
        // Reopened so rows saved by others join the browse. The search starts from the first row.
        reopenBrowse();
        rsBrowse->moveFirst();
        // If the saved order is found, the screen is left as it is. If not, the last row is shown
        // instead.
        if (!rsBrowse->find(QStringLiteral("OrderID"), number)) {
            rsBrowse->moveLast();
            fillfields();
        }
    } catch (const VbError&) {
        // The order is stored; the browse keeps the snapshot it had.
    }

    const DateText::Pattern pattern = datePattern();
    // The completed notice goes out after any save, new or edited, whose completed date reads as a
    // date, whose completed work is filled in and that has an email address.
    if (DateText::readsAsDate(caption(QStringLiteral("txtCompletedDate")), pattern) && !boxText(*this, "txtCompletedWork").isEmpty()
        && !caption(QStringLiteral("txtEmailMeHere")).isEmpty())
        fncSendEmailNotices(Notice::Completed, number);
    return true;
}
