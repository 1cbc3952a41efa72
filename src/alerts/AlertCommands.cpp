#include "alerts/AlertCommands.h"

#include "alerts/AlertChecks.h"
#include "alerts/Form30.h"
#include "alerts/Form45.h"
#include "alerts/PersonalTasks.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "common/records/RecordBrowser.h"

#include <QAction>

namespace AlertCommands {

namespace {

AlertChecks::Context contextOf(Form1& main)
{
    AlertChecks::Context c;
    c.db = &main.conn;
    c.company = main.strCompanyName;
    c.dateFormat = main.strDateFormat;
    c.unitLabel = main.strLoadUnitNumberLabel;
    c.multiProperty = main.isMultipleProperty();
    c.property = main.currentProperty();
    return c;
}

// The Edit menu's alert search: closes the windows it replaces, hides the unit-search spinner
// and runs the work-order alert check; a failure is said and the program goes on.
void mnuRunAlertSearch_Click(Form1& main)
{
    WindowRegistry& windows = WindowRegistry::instance();
    windows.unloadForSearch();
    main.hideSearchArrows();
    try {
        main.fncCheckForAlerts();
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("The Alert Record Search could not be completed.") + QStringLiteral("\r\n\r\n")
                                       + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Alert Record Search"));
        main.focusSink();
    }
}

} // namespace

} // namespace AlertCommands

void installAlerts(Form1& main)
{
    using namespace AlertCommands;
    WindowRegistry& windows = WindowRegistry::instance();
    windows.registerWindow(QStringLiteral("Form30"), [&main] {
        return new Form30(main.backgroundColor, [&main] { return main.dateFormat(); });
    });
    // The shared tasks window has no activity of its own for the idle log-out.
    windows.registerWindow(
        QStringLiteral("Form45"), [&main] { return new Form45(main.conn, main.backgroundColor, main.strDateFormat); },
        WindowRegistry::Activity::Silent);

    if (QAction* a = main.action(QStringLiteral("mnuPreventativeMaintenance")))
        QObject::connect(a, &QAction::triggered, &main, [] { WindowRegistry::instance().show(QStringLiteral("Form30")); });
    if (QAction* a = main.action(QStringLiteral("mnuPublicPreventativeMaintenance")))
        QObject::connect(a, &QAction::triggered, &main, [] { WindowRegistry::instance().show(QStringLiteral("Form45")); });
    if (QAction* a = main.action(QStringLiteral("mnuRunAlertSearch")))
        QObject::connect(a, &QAction::triggered, &main, [&main] { mnuRunAlertSearch_Click(main); });

    // The personal slots are stored in this user's pattern; they keep their days across a switch.
    QObject::connect(&main.changes(), &ContextSignals::dateFormatChanged, &main, &PersonalTasks::convertSlotDates);

    Form1::DueChecks checks;
    checks.alerts = [&main] { AlertChecks::checkForAlerts(contextOf(main)); };
    checks.tasks = [&main] { AlertChecks::checkForTask(main.strDateFormat); };
    checks.publicTasks = [&main] { return AlertChecks::checkForPublicAlerts(main.conn, main.strDateFormat); };
    main.setDueChecks(std::move(checks));
}
