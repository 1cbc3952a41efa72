// Updater.exe: the web update's hand-off. Started with the installation folder and the folder
// of the program's single-instance lock as its arguments, it waits for the running program to
// end (its single-instance lock comes free), puts the downloaded "TickwellTemp.exe" in place of
// "Tickwell.exe" and starts the program again. The old program is kept as "Tickwell.exe.old"
// until the new one shows it is up: it takes the single-instance lock and holds it a few
// seconds. Otherwise the old one goes back and is started.
//
// The folder is shared by several users, each of whom may run the web update: every step runs
// under one exclusive lock in the folder ("Updater.lock"), from the look for the downloaded
// program to the check that the new one is up, so a second updater finds the work done and
// never touches the first one's old copy. Tickwell.exe is never missing: the old program gets
// its second name before the new one replaces it in one rename. An updater that finds only the
// old copy (one killed between the steps of an earlier kind) puts it back first.
//
// Whatever fails is said in a box of the updater's own, before the program is started again.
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

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

int seconds(const char* variable, int fallback)
{
    const int value = qEnvironmentVariableIntValue(variable);
    return value > 0 ? value : fallback;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The tests stop the updater between two steps, as a power cut or a kill would.
void faultPoint(const char* step)
{
    if (qEnvironmentVariable("TICKWELL_UPDATER_FAULT") == QLatin1String(step))
        ::raise(SIGKILL);
}

// Says why the update did not go through and returns when it was answered. TICKWELL_UPDATER_REPORT
// names a file that takes the text in place of the box (the tests: nobody is there to press OK).
void tell(const QString& why)
{
    QTextStream(stderr) << "Updater: " << why << '\n';
    const QString report = qEnvironmentVariable("TICKWELL_UPDATER_REPORT");
    if (!report.isEmpty()) {
        QFile f(report);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(why.toUtf8() + '\n');
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora Software - Update Not Installed"), why, QMessageBox::Ok);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    }
}

bool renameOver(const QString& from, const QString& to, QString* why = nullptr)
{
    if (std::rename(native(from).constData(), native(to).constData()) == 0)
        return true;
    if (why)
        *why = systemText();
    return false;
}

struct FileId
{
    bool exists = false;
    bool link = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

FileId idOf(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return {};
    return FileId{true, S_ISLNK(st.st_mode), st.st_dev, st.st_ino};
}

// A second name for the program, made here: a hard link, or where the disk has none a copy
// written beside it first. Never over an existing name.
bool keepOld(const QString& program, const QString& old, QString* why)
{
    if (::link(native(program).constData(), native(old).constData()) == 0)
        return true;
    if (errno == EEXIST) {
        *why = systemText();
        return false;
    }
    const QString partial = old + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(program, partial) || ::link(native(partial).constData(), native(old).constData()) != 0) {
        *why = systemText();
        QFile::remove(partial);
        return false;
    }
    QFile::remove(partial);
    return true;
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
    if (::stat(native(lock.lockFilePath()).constData(), &st) != 0)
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

// The folder's update lock, held until the process ends. Opened read-only, so that every user
// of the folder can lock the same file; a link in its place is not followed.
bool lockFolder(const QString& folder, const QDeadlineTimer& deadline, QString* why)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Updater.lock"));
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = QStringLiteral("%1 cannot be used as the update lock (%2).")
                   .arg(QDir::toNativeSeparators(path), fd < 0 ? systemText() : QStringLiteral("not a file"));
        return false;
    }
    // Made here: readable by the folder's other users, whatever this user's mask.
    if (st.st_uid == ::geteuid())
        ::fchmod(fd, 0644);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            *why = QStringLiteral("%1 cannot be locked (%2).").arg(QDir::toNativeSeparators(path), systemText());
            return false;
        }
        if (deadline.hasExpired()) {
            *why = QStringLiteral("another update of this installation is still running.");
            return false;
        }
        QThread::msleep(100);
    }
    return true;   // the descriptor stays open, and with it the lock, until the updater ends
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

    auto nothingWaiting = [&] {
        if (QFileInfo(update).isFile() && !QFileInfo(update).isSymLink())
            return false;
        QTextStream(stdout) << "Updater: no downloaded update is waiting.\n";
        return true;
    };
    // Only the old program's spare name left: it goes back even with no update waiting.
    auto repairDue = [&] { return !QFileInfo::exists(program) && QFileInfo(old).isFile(); };
    if (!repairDue() && nothingWaiting())
        return 0;
    const QString notInstalled = QStringLiteral("The update of Velmora Software was not installed: ");
    // The reason first, answered before the program that stays starts and takes the screen.
    auto failed = [&](const QString& why, bool restart) {
        tell(notInstalled + why + (restart ? QStringLiteral(" Velmora Software is started again when you click OK.") : QString()));
        if (restart && !QProcess::startDetached(program, {}, folder))
            tell(QStringLiteral("Velmora Software could not be started: start it yourself, or reinstall it."));
        return 1;
    };

    // A second updater waits here until the first one has finished its check.
    QString why;
    if (!lockFolder(folder, QDeadlineTimer((waitSeconds + startSeconds + 10) * 1000), &why))
        return failed(why + QStringLiteral(" Run the Web Update again later."), true);
    if (!repairDue() && nothingWaiting())
        return 0;

    // The program holds this lock while it runs; it comes free when it has ended, however it ended.
    SingleInstance lock(folder, args.value(2));
    const QDeadlineTimer deadline(waitSeconds * 1000);
    while (!lock.tryAcquire()) {
        if (deadline.hasExpired())
            return failed(QStringLiteral("Velmora Software did not close within %1 seconds, so nothing was changed. Run the Web Update "
                                         "again.")
                              .arg(waitSeconds),
                          false);
        QThread::msleep(200);
    }
    lock.release();

    FileId current = idOf(program);
    FileId kept = idOf(old);
    if (!current.exists && kept.exists && !kept.link) {
        if (!renameOver(old, program, &why))
            return failed(QStringLiteral("the program left as %1 could not be put back (%2): reinstall Velmora Software.")
                              .arg(QDir::toNativeSeparators(old), why),
                          false);
        current = idOf(program);
        kept = FileId{};
    }
    if (nothingWaiting())
        return 0;
    if (current.link)
        return failed(QStringLiteral("%1 is a link, not the program.").arg(QDir::toNativeSeparators(program)), false);
    // A second name of the program itself is what an updater stopped before its swap left:
    // dropping the name loses nothing. Any other old copy is somebody's way back and stays.
    if (kept.exists && current.exists && !kept.link && kept.dev == current.dev && kept.ino == current.ino) {
        ::unlink(native(old).constData());
        kept = FileId{};
    }
    if (kept.exists)
        return failed(QStringLiteral("%1, kept by an earlier update, is in the way and was left as it is. Once Velmora Software runs as it "
                                     "should, remove it and run the Web Update again.")
                          .arg(QDir::toNativeSeparators(old)),
                      current.exists);

    const bool madeOld = current.exists;
    if (madeOld && !keepOld(program, old, &why))
        return failed(QStringLiteral("%1 could not be kept as %2 (%3).")
                          .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(old), why),
                      true);
    faultPoint("kept");
    if (!renameOver(update, program, &why)) {
        if (madeOld)
            ::unlink(native(old).constData());
        return failed(QStringLiteral("the new program could not be put in place (%1).").arg(why), current.exists);
    }
    faultPoint("swapped");
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);

    // Up: the new program took its lock and kept it; a program that ended or never took it is
    // taken back out.
    auto rollBack = [&](const QString& what) {
        if (!madeOld)
            return failed(what + QStringLiteral(" There was no old program to put back: reinstall Velmora Software."), false);
        if (!renameOver(old, program, &why))
            return failed(what + QStringLiteral(" The old program could not be put back (%1): reinstall Velmora Software.").arg(why),
                          false);
        return failed(what + QStringLiteral(" The old version was put back."), true);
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
    if (madeOld)
        QFile::remove(old);
    return 0;
}
