/*
 * Collects the controls and menus that the web-update lock-down touches. It locks, greys out and
 * hides them while recording each one's prior state, and later puts each one back from that
 * record. keepUpdateLockDown fills the three lists in m_updateLock, and
 * fncDisableAllObjectsForUpdate only walks those lists, so it must come after.
 * fncEnableAllObjectsAfterUpdate pairs each saved state with the list entry at the same index.
 * reopenDatabase reopens the connection and shows the last row, or shuts both down when that
 * fails.
 */
#include "shell/Form1.h"

#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

// The main window's part in a restore and a web update: reopening its database after a failed
// restore, and the lock-down of the entry screen while an update downloads.

namespace {

using C = EntryScreenControls;
using Pick = EntryControlPick;
// Each pick points to the entryControl instantiation for one member, so the tables below are plain
// arrays of accessors applied to m_controls at run time.
template <auto Member>
constexpr EntryControlPick pick = &entryControl<Member>;

// Boxes set read-only during the update. Most also appear in DisabledForUpdate; being in both
// lists works because each list keeps its own saved state.
const Pick LockedForUpdate[] = {
    pick<&C::txtUnitNumber>, pick<&C::txtCallInDate>, pick<&C::txtCompletedDate>, pick<&C::txtTenantName>,
    pick<&C::txtTenantPhone>, pick<&C::txtTakenBy>, pick<&C::txtAssignedTo>, pick<&C::txtWorkOrderToBeDone>,
    pick<&C::txtCompletedWork>, pick<&C::txtSpecialInfo>, pick<&C::cmbBackCharge>, pick<&C::cmbAlert>,
    pick<&C::txtAlert>, pick<&C::txtCostofmainRepair>, pick<&C::txtTotalManHours>, pick<&C::txtTimeLabels_0>,
    pick<&C::txtTimeLabels_1>, pick<&C::txtPropertyName>,
};

const Pick DisabledForUpdate[] = {
    pick<&C::txtEmailMeHere>, pick<&C::txtWorkOrderNumber>, pick<&C::txtTenantPhone>, pick<&C::txtAssignedTo>,
    pick<&C::txtTenantName>, pick<&C::cmbCategory>, pick<&C::txtTakenBy>, pick<&C::ckPriority>,
    pick<&C::lblMoveInInspection>, pick<&C::ckMoveIn>, pick<&C::cmdNewWorkOrder>, pick<&C::cmdPrint>,
    pick<&C::cmdUpdateRecord>, pick<&C::cmdFindWorkOrder>, pick<&C::cmdFindUnitNumber>, pick<&C::Command1>,
    pick<&C::UpDown2>, pick<&C::upCallInDate>, pick<&C::UpDown1>, pick<&C::txtTotalManHours>,
    pick<&C::txtTimeLabels_0>, pick<&C::txtTimeLabels_1>, pick<&C::txtCallInDate>, pick<&C::txtCompletedDate>,
    pick<&C::txtUnitNumber>, pick<&C::txtWorkOrderToBeDone>, pick<&C::txtCompletedWork>, pick<&C::txtSpecialInfo>,
    pick<&C::cmbBackCharge>, pick<&C::cmbAlert>, pick<&C::txtAlert>, pick<&C::cmdMovePrevious>,
    pick<&C::txtData1Caption>, pick<&C::cmdMoveNext>, pick<&C::txtCostofmainRepair>,
};
const char* const MenusDisabledForUpdate[] = {
    "mnuFile", "mnuReports", "mnuEdit", "MnuSettings", "mnuHelp", "mnuSpellCheckWorkToBeDon", "mnuSpellCheckWorkDon",
};

const Pick HiddenForUpdate[] = {pick<&C::UpDown2>, pick<&C::imgPhoneCheck>, pick<&C::imgTenantCheck>, pick<&C::pcCheckMark>};

// A control the layout did not make is a slip, said as any missing child is; it is left out.
template <class T>
void keep(QList<T*>& list, T* control, const char* what)
{
    // Skipping a repeat matters: a second entry would record the state the first had already
    // changed, and the restore, walking in order, would end on that changed state.
    if (!control)
        qWarning("Form1 has no child named as the web update's lock-down expects: %s", what);
    else if (!list.contains(control))
        list.append(control);
}

bool enabledNow(const QObject* o)
{
    if (auto* a = qobject_cast<const QAction*>(o))
        return a->isEnabled();
    return static_cast<const QWidget*>(o)->isEnabled();
}

void setEnabledNow(QObject* o, bool enabled)
{
    if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(enabled);
    else
        static_cast<QWidget*>(o)->setEnabled(enabled);
}

} // namespace

void Form1::keepUpdateLockDown()
{
    UpdateLockDown& l = m_updateLock;
    for (Pick p : LockedForUpdate)
        keep(l.toLock, p(m_controls), "a box it locks");
    for (Pick p : DisabledForUpdate)
        keep(l.toDisable, static_cast<QObject*>(p(m_controls)), "a control it greys out");
    for (const char* name : MenusDisabledForUpdate)
        keep(l.toDisable, namedChild(QString::fromLatin1(name)), name);
    for (Pick p : HiddenForUpdate)
        keep(l.toHide, p(m_controls), "a mark it hides");
}

// Returns true with the last row shown, or an empty form when there are no rows. On a VbError the
// recordset is dropped and the connection closed before the message is shown, and false is
// returned.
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
    UpdateLockDown& l = m_updateLock;
    // Clearing before keeps its three lists index-aligned with toLock, toDisable and toHide: entry
    // i of before.locked is the state of toLock[i], and so on.
    l.before = {};
    for (QWidget* w : std::as_const(l.toLock)) {
        l.before.locked.append(isLocked(w));
        setLocked(w, true);
    }
    for (QObject* o : std::as_const(l.toDisable)) {
        l.before.enabled.append(enabledNow(o));
        setEnabledNow(o, false);
    }
    for (QWidget* w : std::as_const(l.toHide)) {
        // isHidden, not isVisible, so a control that is hidden only because its parent is hidden
        // is still recorded as shown, and it comes back with it.
        l.before.shown.append(!w->isHidden());
        w->setVisible(false);
    }
}

void Form1::fncEnableAllObjectsAfterUpdate()
{
    UpdateLockDown& l = m_updateLock;
    // The loops run over the saved states, so a call with no lock-down in force (before empty)
    // changes nothing. Clearing before afterwards makes a second call change nothing too.
    for (qsizetype i = 0; i < l.before.locked.size(); ++i)
        setLocked(l.toLock.at(i), l.before.locked.at(i));
    for (qsizetype i = 0; i < l.before.enabled.size(); ++i)
        setEnabledNow(l.toDisable.at(i), l.before.enabled.at(i));
    for (qsizetype i = 0; i < l.before.shown.size(); ++i)
        l.toHide.at(i)->setVisible(l.before.shown.at(i));
    l.before = {};
}
