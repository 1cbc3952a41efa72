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
// Only a plain file is taken as the lock, and only one the updater made gets its rights set. An
// updater whose download went while it waited (taken away, or installed by another user's
// updater) starts the program again once it has ended, and says which it was.
//
// Whatever fails is said in a box of the updater's own, before the program is started again.
#include "platform/UpdateHandOff.h"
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

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Whole seconds from the environment, at most a day: any number a person writes there gives
// a deadline that neither overflows nor waits for ever.
qint64 seconds(const char* variable, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(variable).trimmed().toLongLong(&ok);
    return ok && value > 0 ? std::min<qint64>(value, 24 * 3600) : fallback;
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
void tell(const QString& why, const QString& title = QStringLiteral("Velmora Software - Update Not Installed"),
          QMessageBox::Icon icon = QMessageBox::Critical)
{
    QTextStream(stderr) << "Updater: " << why << '\n';
    const QString report = qEnvironmentVariable("TICKWELL_UPDATER_REPORT");
    if (!report.isEmpty()) {
        QFile f(report);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(why.toUtf8() + '\n');
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(icon, title, why, QMessageBox::Ok);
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

// The process that holds the lock file, 0 for none, -1 for one not known by number: read from
// the kernel's list of locks, so that looking never takes the lock the starting program is
// about to take.
qint64 holderOf(SingleInstance& lock)
{
    struct stat st{};
    if (::stat(native(lock.lockFilePath()).constData(), &st) != 0)
        return 0;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        if (!lock.tryAcquire())
            return -1;
        lock.release();
        return 0;
    }
    // The file as the list names it, device and inode: the same inode on another disk is
    // another file.
    const auto hex = [](unsigned n) { return QByteArray::number(n, 16).rightJustified(2, '0'); };
    const QByteArray file = hex(major(st.st_dev)) + ':' + hex(minor(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"
        for (qsizetype i = 1; i < fields.size(); ++i) {
            if (fields.at(i) != file)
                continue;
            const qint64 pid = fields.at(i - 1).toLongLong();
            if (pid <= 0)
                return -1;
            // The number of a removed file may have gone to this one: the holder has it open.
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
            const QStringList open = fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
            if (open.isEmpty() || std::any_of(open.cbegin(), open.cend(), [&](const QString& fd) {
                    return QFile::symLinkTarget(fds.filePath(fd)) == QFileInfo(lock.lockFilePath()).canonicalFilePath();
                }))
                return pid;
        }
    }
    return 0;
}

bool heldByAnother(SingleInstance& lock)
{
    return holderOf(lock) != 0;
}

// The folder's update lock, held until the process ends. Opened read-only, so that every user
// of the folder can lock the same file. What stands under the name is only used when it is a
// plain file: a link is not followed, a pipe or a device does not hold the open (O_NONBLOCK),
// and the rights of a file the updater did not make here are left as they are.
bool lockFolder(const QString& folder, qint64 waitSeconds, QString* why)
{
    const QDeadlineTimer deadline(waitSeconds * 1000);
    const QString path = QDir(folder).filePath(QString::fromLatin1(UpdateHandOff::Lock));
    const QString shown = QDir::toNativeSeparators(path);
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(native(path).constData(), flags | O_CREAT | O_EXCL, 0644);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST)
        fd = ::open(native(path).constData(), flags);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString what = fd >= 0 ? QStringLiteral("it is not a plain file")
                           : errno == ELOOP ? QStringLiteral("a link stands in its place; it is not followed")
                                            : systemText();
        if (fd >= 0)
            ::close(fd);
        *why = QStringLiteral("%1 cannot be used as the update lock (%2).").arg(shown, what);
        return false;
    }
    // Made here: readable by the folder's other users, whatever this user's mask.
    if (made)
        ::fchmod(fd, 0644);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            *why = QStringLiteral("%1 cannot be locked (%2).").arg(shown, systemText());
            ::close(fd);
            return false;
        }
        if (deadline.hasExpired()) {
            *why = QStringLiteral("another update of this installation was still running after %1 seconds.").arg(waitSeconds);
            ::close(fd);
            return false;
        }
        QThread::msleep(100);
    }
    return true;   // the descriptor stays open, and with it the lock, until the updater ends
}

// Waits until the program that started this updater has ended (its lock comes free); false
// when it still runs at the deadline.
bool programEnded(SingleInstance& lock, const QDeadlineTimer& deadline)
{
    while (!lock.tryAcquire()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(200);
    }
    lock.release();
    return true;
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
    const QString program = QDir(folder).filePath(QString::fromLatin1(UpdateHandOff::Program));
    const QString update = QDir(folder).filePath(QString::fromLatin1(UpdateHandOff::DownloadedProgram));
    const QString old = program + QStringLiteral(".old");
    const qint64 waitSeconds = seconds("TICKWELL_UPDATER_WAIT", 120);
    const qint64 startSeconds = seconds("TICKWELL_UPDATER_START_WAIT", 60);
    const int upMs = 3000;   // how long the new program holds its lock before it counts as up

    // The program holds this lock while it runs; it comes free when it has ended, however it ended.
    SingleInstance lock(folder, args.value(2));
    const FileId before = idOf(program);
    const qint64 handingOff = holderOf(lock);   // the program that started this updater, if it still runs
    auto waiting = [&] { return QFileInfo(update).isFile() && !QFileInfo(update).isSymLink(); };
    // Only the old program's spare name left: it goes back even with no update waiting.
    auto repairDue = [&] { return !QFileInfo::exists(program) && QFileInfo(old).isFile(); };
    const QString notInstalled = QStringLiteral("The update of Velmora Software was not installed: ");
    auto start = [&] {
        if (!QProcess::startDetached(program, {}, folder))
            tell(QStringLiteral("Velmora Software could not be started: start it yourself, or reinstall it."));
    };
    // The reason first, answered before the program that stays starts and takes the screen.
    auto failed = [&](const QString& why, bool restart) {
        tell(notInstalled + why + (restart ? QStringLiteral(" Velmora Software is started again when you click OK.") : QString()));
        if (restart)
            start();
        return 1;
    };
    // The download went while this updater waited (taken away, or put in place by another
    // user's updater): the program that ended for the hand-off is started again, once it has
    // ended, and the box says which of the two it was.
    auto installedMeanwhile = [&] {
        const FileId now = idOf(program);
        return now.exists && before.exists && (now.dev != before.dev || now.ino != before.ino);
    };
    const QString installedText = QStringLiteral("The update of Velmora Software was installed by another user of this installation "
                                                 "meanwhile.");
    const QString installedTitle = QStringLiteral("Velmora Software - Update Installed");
    auto downloadGone = [&] {
        // Running again under another process: another updater of this user started it already.
        const qint64 holder = holderOf(lock);
        if (holder > 0 && handingOff > 0 && holder != handingOff && alive(holder)) {
            if (installedMeanwhile())
                tell(installedText, installedTitle, QMessageBox::Information);
            return 0;
        }
        if (!programEnded(lock, QDeadlineTimer(waitSeconds * 1000)))
            return failed(QStringLiteral("the downloaded program is no longer there, and Velmora Software did not close within %1 "
                                         "seconds.")
                              .arg(waitSeconds),
                          false);
        if (installedMeanwhile()) {
            tell(installedText + QStringLiteral(" Velmora Software is started when you click OK."), installedTitle,
                 QMessageBox::Information);
            start();
            return 0;
        }
        return failed(QStringLiteral("the downloaded program (%1) is no longer there. Run the Web Update again.")
                          .arg(QDir::toNativeSeparators(update)),
                      true);
    };
    if (!repairDue() && !waiting()) {
        // Started by hand, or after the work was done: nothing to start again. Started by the
        // program for a hand-off (with its lock's folder) whose download is already gone: the
        // program comes back.
        if (args.size() > 2 && heldByAnother(lock))
            return downloadGone();
        QTextStream(stdout) << "Updater: no downloaded update is waiting.\n";
        return 0;
    }

    // A second updater waits here until the first one has finished its check. What stops it
    // is said once the program has ended, and the program started again.
    QString why;
    if (!lockFolder(folder, waitSeconds + startSeconds + 10, &why)) {
        programEnded(lock, QDeadlineTimer(waitSeconds * 1000));
        return failed(why + QStringLiteral(" Run the Web Update again later."), true);
    }
    if (!repairDue() && !waiting())
        return downloadGone();

    if (!programEnded(lock, QDeadlineTimer(waitSeconds * 1000)))
        return failed(QStringLiteral("Velmora Software did not close within %1 seconds, so nothing was changed. Run the Web Update "
                                     "again.")
                          .arg(waitSeconds),
                      false);

    FileId current = idOf(program);
    FileId kept = idOf(old);
    if (!current.exists && kept.exists && !kept.link) {
        if (!renameOver(old, program, &why))
            return failed(QStringLiteral("the program left as %1 could not be put back (%2): reinstall Velmora Software.")
                              .arg(QDir::toNativeSeparators(old), why),
                          false);
        current = idOf(program);
        kept = FileId{};
        if (!waiting()) {
            QTextStream(stdout) << "Updater: no downloaded update is waiting.\n";
            return 0;
        }
    }
    if (!waiting())
        return downloadGone();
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
