// Updater.exe: the web update's hand-off. Started with the installation folder and the folder
// of the program's single-instance lock as its arguments, it waits for the running program to end (its single-instance lock comes free), puts
// the downloaded "TickwellTemp.exe" in place of "Tickwell.exe" and starts the program again. The
// old program is kept as "Tickwell.exe.old" until the new one has started; if the new one cannot
// be put in place or started, the old one goes back.
#include "platform/ui/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <cstdio>

namespace {

int fail(const QString& why)
{
    QTextStream(stderr) << "Updater: " << why << '\n';
    return 1;
}

bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = QDir(args.value(1, QDir::currentPath())).absolutePath();
    const QString program = QDir(folder).filePath(QStringLiteral("Tickwell.exe"));
    const QString update = QDir(folder).filePath(QStringLiteral("TickwellTemp.exe"));
    const QString old = program + QStringLiteral(".old");
    const int waitSeconds = qEnvironmentVariableIntValue("TICKWELL_UPDATER_WAIT") > 0 ? qEnvironmentVariableIntValue("TICKWELL_UPDATER_WAIT") : 120;

    if (!QFileInfo(update).isFile()) {
        QTextStream(stdout) << "Updater: no downloaded update is waiting.\n";
        return 0;
    }

    // The program holds this lock while it runs; it comes free when it has ended, however it ended.
    SingleInstance lock(folder, args.value(2));
    const QDeadlineTimer deadline(waitSeconds * 1000);
    while (!lock.tryAcquire()) {
        if (deadline.hasExpired())
            return fail(QStringLiteral("the program did not end within %1 seconds; nothing was changed.").arg(waitSeconds));
        QThread::msleep(200);
    }
    lock.release();

    QFile::remove(old);
    if (QFileInfo::exists(program) && !renameOver(program, old))
        return fail(QStringLiteral("%1 could not be set aside; nothing was changed.").arg(program));
    if (!renameOver(update, program)) {
        renameOver(old, program);
        return fail(QStringLiteral("%1 could not be put in place; the old program was kept.").arg(update));
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    if (!QProcess::startDetached(program, {}, folder)) {
        renameOver(program, update);
        renameOver(old, program);
        QProcess::startDetached(program, {}, folder);
        return fail(QStringLiteral("the new program could not be started; the old one was put back."));
    }
    QFile::remove(old);
    return 0;
}
