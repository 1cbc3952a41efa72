#include "app/Subsystems.h"
#include "platform/Environment.h"
#include "platform/ui/GuardedApplication.h"
#include "common/Program.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    Clock::settleTimeZone();
    GuardedApplication app(argc, argv);
    Startup::nameApplication();
    Startup::watchSessionEnd();

    installSubsystems();
    if (!Startup::Main() || Program::ended()) {
        Startup::releaseInstanceLock();
        return 0;
    }
    const int code = app.exec();
    Startup::releaseInstanceLock();
    return code;
}
