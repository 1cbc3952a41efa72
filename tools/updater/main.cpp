// Updater.exe: the web update's hand-off. Started with the installation folder and the folder
// of the program's single-instance lock as its arguments, it waits for the running program to
// end (its single-instance lock comes free), puts the downloaded "TickwellTemp.exe" in place of
// "Tickwell.exe" and starts the program again. The old program is kept as "Tickwell.exe.old"
// until the new one shows it is up: it takes the single-instance lock and holds it a few
// seconds. Otherwise the old one goes back and is started. Whatever fails is said in a box of
// the updater's own, after the program that will be used has been started.
#include "platform/ui/SingleInstance.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTextStream>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

int seconds(const char* variable, int fallback)
{
    const int value = qEnvironmentVariableIntValue(variable);
    return value > 0 ? value : fallback;
}

// Says why the update did not go through. TICKWELL_UPDATER_REPORT names a file that takes the
// text in place of the box (the tests: nobody is there to press OK).
int tell(const QString& why)
{
    QTextStream(stderr) << "Updater: " << why << '\n';
    const QString report = qEnvironmentVariable("TICKWELL_UPDATER_REPORT");
    if (!report.isEmpty()) {
        QFile f(report);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(why.toUtf8() + '\n');
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora Software - Update Not Installed"), why, QMessageBox::Ok);
        box.exec();
    }
    return 1;
}

bool renameOver(const QString& from, const QString& to, QString* why = nullptr)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool alive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Another process holds the lock file: read from the kernel's list of locks, so that looking
// never takes the lock the starting program is about to take.
bool heldByAnother(SingleInstance& lock)
{
    struct stat st{};
    if (::stat(QFile::encodeName(lock.lockFilePath()).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        if (!lock.tryAcquire())
            return true;
        lock.release();
        return false;
    }
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
        for (const QByteArray& f : fields) {
            if (f.count(':') == 2 && f.endsWith(inode))
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // The box needs a display; without one the update still goes through (or back), and the
    // reason goes to stderr only.
    const bool display = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                         || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const std::unique_ptr<QCoreApplication> app(display ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
    const QStringList args = app->arguments();
    const QString folder = QDir(args.value(1, QDir::currentPath())).absolutePath();
    const QString program = QDir(folder).filePath(QStringLiteral("Tickwell.exe"));
    const QString update = QDir(folder).filePath(QStringLiteral("TickwellTemp.exe"));
    const QString old = program + QStringLiteral(".old");
    const int waitSeconds = seconds("TICKWELL_UPDATER_WAIT", 120);
    const int startSeconds = seconds("TICKWELL_UPDATER_START_WAIT", 60);
    const int upMs = 3000;   // how long the new program holds its lock before it counts as up

    if (!QFileInfo(update).isFile()) {
        QTextStream(stdout) << "Updater: no downloaded update is waiting.\n";
        return 0;
    }
    auto startOld = [&]() -> QString {
        return QProcess::startDetached(program, {}, folder) ? QStringLiteral("Velmora Software was started again as it was.")
                                                             : QStringLiteral("Velmora Software could not be started either: start it "
                                                                              "yourself, or reinstall it.");
    };
    const QString notInstalled = QStringLiteral("The update of Velmora Software was not installed: ");

    // The program holds this lock while it runs; it comes free when it has ended, however it ended.
    SingleInstance lock(folder, args.value(2));
    const QDeadlineTimer deadline(waitSeconds * 1000);
    while (!lock.tryAcquire()) {
        if (deadline.hasExpired())
            return tell(notInstalled + QStringLiteral("Velmora Software did not close within %1 seconds, so nothing was changed. "
                                                      "Run the Web Update again.")
                                           .arg(waitSeconds));
        QThread::msleep(200);
    }
    lock.release();

    QString why;
    if (QFileInfo::exists(old) && !QFile::remove(old))
        return tell(notInstalled + QStringLiteral("%1 is in the way and cannot be removed. ").arg(QDir::toNativeSeparators(old)) + startOld());
    if (QFileInfo::exists(program) && !renameOver(program, old, &why))
        return tell(notInstalled + QStringLiteral("%1 could not be set aside (%2). ").arg(QDir::toNativeSeparators(program), why) + startOld());
    if (!renameOver(update, program, &why)) {
        renameOver(old, program);
        return tell(notInstalled + QStringLiteral("the new program could not be put in place (%1). ").arg(why) + startOld());
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);

    // Up: the new program took its lock and kept it; a program that ended or never took it is
    // taken back out.
    auto rollBack = [&](const QString& what) {
        if (!renameOver(old, program, &why))
            return tell(notInstalled + what + QStringLiteral(" The old program could not be put back (%1): reinstall Velmora Software.").arg(why));
        return tell(notInstalled + what + QStringLiteral(" The old version was put back. ") + startOld());
    };
    qint64 pid = 0;
    if (!QProcess::startDetached(program, {}, folder, &pid))
        return rollBack(QStringLiteral("the new program could not be started."));
    const QDeadlineTimer startDeadline(startSeconds * 1000);
    QDeadlineTimer heldSince = QDeadlineTimer(QDeadlineTimer::Forever);
    bool up = false;
    while (!up) {
        const bool running = alive(pid);
        if (running && heldByAnother(lock)) {
            if (heldSince.isForever())
                heldSince = QDeadlineTimer(upMs);
            up = heldSince.hasExpired();
        } else {
            heldSince = QDeadlineTimer(QDeadlineTimer::Forever);
            if (!running)
                return rollBack(QStringLiteral("the new version ended as soon as it was started."));
        }
        if (!up && startDeadline.hasExpired()) {
            ::kill(pid_t(pid), SIGTERM);
            return rollBack(QStringLiteral("the new version did not come up within %1 seconds.").arg(startSeconds));
        }
        if (!up)
            QThread::msleep(100);
    }
    QFile::remove(old);
    return 0;
}
