#include "deposits/DepositCommands.h"

#include "deposits/frmSDS.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"

#include <QAction>

void installDeposits(Form1& main)
{
    WindowRegistry& windows = WindowRegistry::instance();
    windows.registerWindow(QStringLiteral("frmSDS"), [&main] { return new frmSDS(main); });
    // The colour command and the searches close it, so that it reopens as it should look.
    windows.closeForSearch(QStringLiteral("frmSDS"));
    if (QAction* a = main.action(QStringLiteral("mnuSDS")))
        QObject::connect(a, &QAction::triggered, &main, [] { WindowRegistry::instance().show(QStringLiteral("frmSDS")); });
}
