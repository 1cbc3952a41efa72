#include "app/Subsystems.h"
#include "platform/Environment.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GuardedApplication.h"
#include "common/Program.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    Clock::settleTimeZone();
    GuardedApplication app(argc, argv);
    Startup::nameApplication();
    Startup::watchSessionEnd();   // a signal that ends the program ends every wait (Settings::endWaits)
    Dialogs::showFileNotices();   // a preference or characters not saved are said in a box

    installSubsystems();
    if (!Startup::Main() || Program::ended()) {
        Startup::releaseInstanceLock();
        return 0;
    }
    const int code = app.exec();
    Startup::releaseInstanceLock();
    return code;
}
