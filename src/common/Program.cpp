/*
 * Keeps the program's end state and its fixed texts. end() marks the program ended at once, then
 * queues a single-shot timer on the application object. When the event loop reaches the timer, it
 * asks listed work to cancel and polls every 20 ms until none is left, then exits with the code.
 * ended() lets start-up code skip the loop when end() came first.
 */
#include "common/Program.h"

#include "common/Keys.h"
#include "platform/RunningWork.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {
bool s_ended = false;
QPointer<QTimer> s_endTimer;   // the queued end, until the event loop takes it
constexpr int EndPollMs = 20;
}

namespace Program {

QString title()
{
    return QString::fromLatin1(Title);
}

QString versionText()
{
    return QStringLiteral("1.0.0");
}

void end(int code)
{
    s_ended = true;
    // Without an application there is no loop to leave. While an end is already queued, a second
    // call only sets the flag, so the first code given is the one the exit receives.
    if (!QCoreApplication::instance() || s_endTimer)
        return;
    s_endTimer = new QTimer(QCoreApplication::instance());
    s_endTimer->setSingleShot(true);
    // The timer is the lambda's context object, so deleting it also drops the connection.
    QObject::connect(s_endTimer, &QTimer::timeout, s_endTimer, [code] {
        // Quitting stops every loop at once: the ones still running are asked to stop first,
        // and what cannot stop (a backup's worker) is waited for.
        if (RunningWork::any()) {
            RunningWork::cancelAll();
            s_endTimer->start(EndPollMs);
            return;
        }
        s_endTimer->deleteLater();
        QCoreApplication::exit(code);
    });
    s_endTimer->start(0);
}

bool ended()
{
    return s_ended;
}

void resetForTest()
{
    s_ended = false;
    // QPointer turns null on deletion, so the next end() queues a fresh timer.
    delete s_endTimer;   // an end still queued would stop every event loop of the next test
}

QString foldersRightsText()
{
    return QStringLiteral("The Velmora Database files are not able to be opened. You need to make sure that this computer and Windows "
                          "user account has full access to the installation folder. This folder could be located on this computer or "
                          "on another computer on your network. This application will now close. Please resolve this issue before "
                          "continuing.");
}

QString foldersRightsTitle(int code)
{
    // For code 5 this reads "Installation Folder Rights Issue - Error Code 5".
    return QStringLiteral("Installation Folder Rights Issue - Error Code %1").arg(code);
}

QString openByAnotherText()
{
    return QStringLiteral("The Velmora Database files were found, but they are currently open by another program such as Microsoft "
                          "Access. This application will now close. Please close this other process and try again.");
}

QString readWriteText(const QString& source, const QString& description)
{
    return source + QStringLiteral(", ") + description
        + QStringLiteral(".\r\n\r\nThis error is usually because this computers user account doesn't have full read/write access on "
                         "the computer that the database files are located in. This could be a networked pc on another computer.");
}

QString unusableFolderText(const QString& folder, const QString& why)
{
    return QStringLiteral("The installation folder %1 cannot be used (%2). Start the program from the folder itself, not through a "
                          "link to it. This application will now close.")
        .arg(folder, why);
}

} // namespace Program
