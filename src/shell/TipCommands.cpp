#include "shell/TipCommands.h"

#include "common/BackupPlace.h"
#include "common/Keys.h"
#include "platform/AppPresence.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "shell/Statistics.h"
#include "shell/frmTip.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>
#include <QSysInfo>
#include <QTimer>

namespace {

const QString TipWindow = QStringLiteral("frmTip");

// The log-in window may still be loaded, out of sight, when the tip opens at start-up; it goes
// with the tip. A log-in window in use (changing user info, typing) stays. Looked at again once
// the closing is over, as a log-in window that is being loaded closes the tip itself.
void unloadLeftOverLogIn()
{
    auto* login = WindowRegistry::instance().find<Form4>(QStringLiteral("Form4"));
    if (!login || login->isVisible())
        return;
    QTimer::singleShot(0, login, [login] {
        if (login->isLogInRole() && !login->isVisible() && mainWindow())
            WindowRegistry::instance().unload(QStringLiteral("Form4"));
    });
}

} // namespace

void installTipsAndStatistics(Form1& main)
{
    WindowRegistry& windows = WindowRegistry::instance();
    QPointer<Form1> window(&main);
    windows.registerWindow(TipWindow, [window] {
        auto* tip = new frmTip(MainContext::backgroundOf(window));
        QObject::connect(tip, &frmTip::closed, tip, &unloadLeftOverLogIn);
        return tip;
    });
    // A new colour or a search closes it, so that it reopens as it should look.
    windows.closeForSearch(TipWindow);
    if (QAction* a = main.action(QStringLiteral("mnuTips")))
        QObject::connect(a, &QAction::triggered, &main, [&main] { mnuTips_Click(main); });
    if (QAction* a = main.action(QStringLiteral("mnuStatistics")))
        QObject::connect(a, &QAction::triggered, &main, [&main] {
            const QAction* dupe = main.action(QStringLiteral("mnuDupeWorkOrderCheck"));
            mnuStatistics_Click(main, dupe && dupe->isChecked(), main.alertCheckAtStartUp());
        });
}

void mnuTips_Click(MainContext& main)
{
    main.focusSink();
    WindowRegistry& windows = WindowRegistry::instance();
    // One already open (at start-up) is only brought to the front.
    if (QWidget* open = windows.find(TipWindow); open && open->isVisible())
        windows.show(TipWindow);
    else
        windows.showModal(TipWindow);
}

void mnuStatistics_Click(MainContext& main, bool dupeCheck, bool alertCheck)
{
    try {
        Statistics::Facts f;
        f.backupDrive = BackupPlace::named(Settings::get(CommonKeys::BackupDrive));
        f.backUpDate = Settings::get(CommonKeys::BackUpDate);
        f.backUpTime = Settings::get(CommonKeys::BackUpTime);
        f.restoreDate = Settings::get(CommonKeys::RestoreDate);
        f.restoreTime = Settings::get(CommonKeys::RestoreTime);
        f.workOrders = Statistics::countWorkOrders(main.conn);
        // Who logged in, rather than the user label, whose design caption is never empty.
        f.passwordProtection = !main.rights().user.isEmpty();
        f.dupeCheck = dupeCheck;
        f.alertCheck = alertCheck;
        f.wordInstalled = IsAppPresent(QStringLiteral("Word.Document\\CurVer"), QString());
        f.databaseBytes = QFileInfo(Environment::installFile(QStringLiteral("work.mdb"))).size();
        f.computerName = QSysInfo::machineHostName();
        if (Printing::hasPrinter())
            f.printer = Printing::currentPrinter();
        f.dateFormat = main.strDateFormat;
        Dialogs::instance().msgBox(Statistics::text(f), MsgButtons::OKOnly, MsgIcon::Information, Statistics::title());
    } catch (const VbError&) {
        // A count that cannot be read gives no box rather than a wrong one.
    }
    main.focusSink();
}
