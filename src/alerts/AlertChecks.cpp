/*
 * Runs the three checks of what has fallen due, each ending in the viewer or a message box.
 * checkForAlerts builds AlertReport options from the Context and today's date, writes the report
 * under a wait cursor, and shows it only when it holds records. checkForTask and
 * checkForPublicAlerts turn their check results into at most two message boxes. Only
 * checkForPublicAlerts catches VbError, turning a database failure into a message and a boolean;
 * the other two let it reach their caller.
 */
#include "alerts/AlertChecks.h"

#include "alerts/AlertReport.h"
#include "alerts/PersonalTasks.h"
#include "alerts/SharedTasks.h"
#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "common/reports/frmScreenForm.h"


namespace AlertChecks {

namespace {

// Every message is OK-only; the icon is Information unless one is passed.
void inform(const AlertMessage& m, MsgIcon icon = MsgIcon::Information)
{
    Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, icon, m.title);
}

} // namespace

void checkForAlerts(const Context& c)
{
    // Raised before the viewer is closed, so a missing connection leaves the screen as it was.
    if (!c.db)
        raiseVbError(VbError::ObjectNotSet);
    ReportOutput out;
    {
        // The pointer comes back whichever way the writing ends.
        Widgets::WaitCursor hourglass;
        // The viewer is closed before the report is written, so it stays closed even when the
        // writing raises.
        frmScreenForm::unloadViewer();
        AlertReport::Options o;
        o.company = c.company;
        o.dateFormat = c.dateFormat;
        o.unitLabel = c.unitLabel;
        o.multiProperty = c.multiProperty;
        o.property = c.property;
        o.today = Clock::today();
        out = AlertReport::write(*c.db, o);
        if (out.records > 0) {
            ReportView view;
            view.fontSize = out.fontSize;
            view.text = out.kept;
            frmScreenForm::showReport(AlertReport::caption(out.records), view);
            // Returning inside the block ends the wait cursor as the report is shown.
            return;
        }
    }
    // Reached only when the report has no records, after the block, so the cursor is back before
    // the box appears.
    inform({AlertReport::NoneText, AlertReport::NoneTitle});
}

void checkForTask(const QString& dateFormat)
{
    const PersonalTasks::CheckResult r =
        PersonalTasks::check(PersonalTasks::readSlots(), DateText::patternOf(dateFormat), Clock::today());
    // Either message may be absent; when both are present the due one comes first.
    if (const auto due = PersonalTasks::dueMessage(r.due))
        inform(*due);
    if (const auto bad = PersonalTasks::unreadableMessage(r.unreadable))
        inform(*bad, MsgIcon::Exclamation);
}

bool checkForPublicAlerts(Database& db, const QString& dateFormat)
{
    try {
        if (const auto due = SharedTasks::dueMessage(SharedTasks::due(db, Clock::today()), DateText::patternOf(dateFormat)))
            inform(*due);
    } catch (const VbError& e) {
        const SharedTasks::Failure failure = SharedTasks::classify(e);
        // Only a wrong password and a damaged database are fatal: they get the Critical icon and
        // return false. Any other classified failure gets Exclamation and the program goes on.
        const bool fatal = failure == SharedTasks::Failure::WrongPassword || failure == SharedTasks::Failure::DatabaseDamaged;
        inform(SharedTasks::failureMessage(failure, e), fatal ? MsgIcon::Critical : MsgIcon::Exclamation);
        return !fatal;
    }
    return true;
}

} // namespace AlertChecks
