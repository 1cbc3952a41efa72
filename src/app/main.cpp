#include "app/Subsystems.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "common/Program.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int s_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(s_signalPipe[1], &c, 1);
}

// A session ending or a "kill" reaches the program as a signal; it then leaves as it does
// when the system shuts down: no question, every window closed, the files mirrored.
void watchEndSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(s_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(s_signalPipe[0], &c, 1);
        notifier->setEnabled(false);
        if (Form1* main = mainWindow())
            main->exitProgram(Form1::WindowsShutdown);
        else
            Program::end();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    Startup::nameApplication();
    watchEndSignals(app);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager&) {
        if (Form1* main = mainWindow())
            main->exitProgram(Form1::WindowsShutdown);
    });

    installSubsystems();
    if (!Startup::Main() || Program::ended()) {
        Startup::releaseInstanceLock();
        return 0;
    }
    const int code = app.exec();
    Startup::releaseInstanceLock();
    return code;
}
