#include "shell/Form1.h"

#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"

#include <QAction>
#include <QHash>
#include <QWidget>

// The main window's part in a restore and a web update: reopening its database after a failed
// restore, and the lock-down of the entry screen while an update downloads.

namespace {

const char* const LockedForUpdate[] = {
    "txtUnitNumber", "txtCallInDate", "txtCompletedDate", "txtTenantName", "txtTenantPhone", "txtTakenBy",
    "txtAssignedTo", "txtWorkOrderToBeDone", "txtCompletedWork", "txtSpecialInfo", "cmbBackCharge", "cmbAlert",
    "txtAlert", "txtCostofmainRepair", "txtTotalManHours", "txtTimeLabels_0", "txtTimeLabels_1", "txtPropertyName",
};

const char* const DisabledForUpdate[] = {
    "txtEmailMeHere", "txtWorkOrderNumber", "txtTenantPhone", "txtAssignedTo", "txtTenantName", "cmbCategory",
    "txtTakenBy", "ckPriority", "lblMoveInInspection", "ckMoveIn", "cmdNewWorkOrder", "cmdPrint", "cmdUpdateRecord",
    "cmdFindWorkOrder", "cmdFindUnitNumber", "Command1", "UpDown2", "upCallInDate", "UpDown1", "mnuFile",
    "mnuReports", "mnuEdit", "MnuSettings", "mnuHelp", "mnuSpellCheckWorkToBeDon", "mnuSpellCheckWorkDon",
    "txtTotalManHours", "txtTimeLabels_0", "txtTimeLabels_1", "txtCallInDate", "txtCompletedDate", "txtUnitNumber",
    "txtWorkOrderToBeDone", "txtCompletedWork", "txtSpecialInfo", "cmbBackCharge", "cmbAlert", "txtAlert",
    "cmdMovePrevious", "txtData1Caption", "cmdMoveNext", "txtCostofmainRepair",
};

bool knows(const Form1& main, const char* name)
{
    return main.findChild<QObject*>(QString::fromLatin1(name)) != nullptr;
}

// What the lock-down found, so that undoing it gives each control back the state it had.
struct Before
{
    QHash<QString, bool> locked, enabled, shown;
};
Before& before()
{
    static Before b;
    return b;
}

bool enabledNow(const Form1& main, const QString& name)
{
    QObject* o = main.findChild<QObject*>(name);
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(o))
        return w->isEnabled();
    return true;
}

bool shownNow(const Form1& main, const QString& name)
{
    QObject* o = main.findChild<QObject*>(name);
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isVisible();
    if (auto* w = qobject_cast<QWidget*>(o))
        return !w->isHidden();
    return true;
}

} // namespace

bool Form1::reopenDatabase()
{
    try {
        openDatabase();
        if (!rsBrowse->isEmpty())
            rsBrowse->moveLast();
        fillfields();
        return true;
    } catch (const VbError& e) {
        rsBrowse.reset();
        conn.close();
        Dialogs::databaseError(QStringLiteral("work.mdb could not be opened again."), e.reason(), MsgIcon::Critical);
        return false;
    }
}

void Form1::fncDisableAllObjectsForUpdate()
{
    WindowRegistry& windows = WindowRegistry::instance();
    for (const char* name : {"Form2", "Form3", "Form4", "frmScreenForm", "frmTip", "frmSDS"})
        windows.unload(QString::fromLatin1(name));
    Before& b = before();
    b = Before{};
    // Every name is looked up first: a control this build does not have is passed over.
    for (const char* n : LockedForUpdate) {
        const QString name = QString::fromLatin1(n);
        if (knows(*this, n) && !b.locked.contains(name)) {
            b.locked.insert(name, isLocked(name));
            setLocked(name, true);
        }
    }
    for (const char* n : DisabledForUpdate) {
        const QString name = QString::fromLatin1(n);
        if (knows(*this, n) && !b.enabled.contains(name)) {
            b.enabled.insert(name, enabledNow(*this, name));
            setEnabledNamed(name, false);
        }
    }
    for (const char* n : {"UpDown2", "imgPhoneCheck", "imgTenantCheck", "pcCheckMark"}) {
        const QString name = QString::fromLatin1(n);
        if (knows(*this, n)) {
            b.shown.insert(name, shownNow(*this, name));
            setShown(name, false);
        }
    }
}

void Form1::fncEnableAllObjectsAfterUpdate()
{
    Before& b = before();
    for (auto it = b.locked.cbegin(); it != b.locked.cend(); ++it)
        setLocked(it.key(), it.value());
    for (auto it = b.enabled.cbegin(); it != b.enabled.cend(); ++it)
        setEnabledNamed(it.key(), it.value());
    for (auto it = b.shown.cbegin(); it != b.shown.cend(); ++it)
        setShown(it.key(), it.value());
    b = Before{};
}
