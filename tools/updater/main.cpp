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
#include "platform/FileLock.h"
#include "platform/NoFollow.h"
#include "platform/UpdateHandOff.h"
#include "platform/VbError.h"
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
#include <optional>

#include <fcntl.h>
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

QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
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

struct FileId
{
    bool exists = false;
    bool link = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

FileId idOf(const NoFollow::Folder& folder, const char* name)
{
    struct stat st {};
    if (::fstatat(folder.fd(), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return FileId{true, S_ISLNK(st.st_mode), st.st_dev, st.st_ino};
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
    if (::stat(QFile::encodeName(lock.lockFilePath()).constData(), &st) != 0)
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

// Waits until the program that started this updater has ended (its lock comes free); false
// when it still runs at the deadline.
bool programEnded(SingleInstance& lock, qint64 waitSeconds)
{
    const QDeadlineTimer deadline(waitSeconds * 1000);
    while (!lock.tryAcquire()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(200);
    }
    lock.release();
    return true;
}

constexpr const char* Old = "Tickwell.exe.old";
constexpr int UpMs = 3000;   // how long the new program holds its lock before it counts as up

// One run of the protocol over the installation folder, held from the start: lock the folder,
// wait for the program to end, keep the old program, swap the new one in, see it up, or roll back.
// A step that ends the run gives the updater's exit code.
class Update
{
public:
    Update(const QStringList& args, NoFollow::Folder folder)
        : m_args(args)
        , m_dir(std::move(folder))
        , m_folder(m_dir.path())
        , m_program(m_dir.filePath(QString::fromLatin1(UpdateHandOff::Program)))
        , m_update(m_dir.filePath(QString::fromLatin1(UpdateHandOff::DownloadedProgram)))
        , m_old(m_dir.filePath(QString::fromLatin1(Old)))
        , m_waitSeconds(seconds("TICKWELL_UPDATER_WAIT", 120))
        , m_startSeconds(seconds("TICKWELL_UPDATER_START_WAIT", 60))
        , m_lock(m_folder, args.value(2))
        , m_before(idOf(m_dir, UpdateHandOff::Program))
        , m_handingOff(holderOf(m_lock))
    {
    }

    int run()
    {
        if (!repairDue() && !waiting())
            return nothingWaiting();
        if (const std::optional<int> ended = lockFolder())
            return *ended;
        if (!repairDue() && !waiting())
            return downloadGone();
        if (!programEnded(m_lock, m_waitSeconds))
            return failed(QStringLiteral("Velmora Software did not close within %1 seconds, so nothing was changed. Run the Web Update "
                                         "again.")
                              .arg(m_waitSeconds),
                          false);
        if (const std::optional<int> ended = putBackLeftOld())
            return *ended;
        if (const std::optional<int> ended = keepOld())
            return *ended;
        faultPoint("kept");
        if (const std::optional<int> ended = swap())
            return *ended;
        faultPoint("swapped");
        return seeItUp();
    }

private:
    const QStringList m_args;
    const NoFollow::Folder m_dir;
    const QString m_folder, m_program, m_update, m_old;
    const qint64 m_waitSeconds, m_startSeconds;
    // The program holds this lock while it runs; it comes free when it has ended, however it ended.
    SingleInstance m_lock;
    const FileId m_before;
    const qint64 m_handingOff;   // the program that started this updater, if it still runs
    FileId m_current, m_kept;
    bool m_madeOld = false;
    std::unique_ptr<FileLock> m_folderLock;   // held until the updater ends

    bool waiting() const { return m_dir.kind(QString::fromLatin1(UpdateHandOff::DownloadedProgram)) == NoFollow::Folder::Kind::File; }
    // Only the old program's spare name left: it goes back even with no update waiting.
    bool repairDue() const
    {
        return m_dir.kind(QString::fromLatin1(UpdateHandOff::Program)) == NoFollow::Folder::Kind::Missing
            && m_dir.kind(QString::fromLatin1(Old)) == NoFollow::Folder::Kind::File;
    }

    void start() const
    {
        if (!QProcess::startDetached(m_program, {}, m_folder))
            tell(QStringLiteral("Velmora Software could not be started: start it yourself, or reinstall it."));
    }

    // The reason first, answered before the program that stays starts and takes the screen.
    int failed(const QString& why, bool restart) const
    {
        tell(QStringLiteral("The update of Velmora Software was not installed: ") + why
             + (restart ? QStringLiteral(" Velmora Software is started again when you click OK.") : QString()));
        if (restart)
            start();
        return 1;
    }

    int nothingWaiting()
    {
        // Started by hand, or after the work was done: nothing to start again. Started by the
        // program for a hand-off (with its lock's folder) whose download is already gone: the
        // program comes back.
        if (m_args.size() > 2 && heldByAnother(m_lock))
            return downloadGone();
        QTextStream(stdout) << "Updater: no downloaded update is waiting.\n";
        return 0;
    }

    bool installedMeanwhile() const
    {
        const FileId now = idOf(m_dir, UpdateHandOff::Program);
        return now.exists && m_before.exists && (now.dev != m_before.dev || now.ino != m_before.ino);
    }

    // The download went while this updater waited (taken away, or put in place by another
    // user's updater): the program that ended for the hand-off is started again, once it has
    // ended, and the box says which of the two it was.
    int downloadGone()
    {
        const QString installedText = QStringLiteral("The update of Velmora Software was installed by another user of this "
                                                     "installation meanwhile.");
        const QString installedTitle = QStringLiteral("Velmora Software - Update Installed");
        // Running again under another process: another updater of this user started it already.
        const qint64 holder = holderOf(m_lock);
        if (holder > 0 && m_handingOff > 0 && holder != m_handingOff && alive(holder)) {
            if (installedMeanwhile())
                tell(installedText, installedTitle, QMessageBox::Information);
            return 0;
        }
        if (!programEnded(m_lock, m_waitSeconds))
            return failed(QStringLiteral("the downloaded program is no longer there, and Velmora Software did not close within %1 "
                                         "seconds.")
                              .arg(m_waitSeconds),
                          false);
        if (installedMeanwhile()) {
            tell(installedText + QStringLiteral(" Velmora Software is started when you click OK."), installedTitle,
                 QMessageBox::Information);
            start();
            return 0;
        }
        return failed(QStringLiteral("the downloaded program (%1) is no longer there. Run the Web Update again.").arg(shown(m_update)),
                      true);
    }

    // The folder's update lock: a second updater waits here until the first one has finished its
    // check. Read-only, so that every user of the folder can lock the same file; one the updater
    // makes is readable by them all (FileLock). What stops it is said once the program has
    // ended, and the program started again.
    std::optional<int> lockFolder()
    {
        const qint64 waitSeconds = m_waitSeconds + m_startSeconds + 10;
        m_folderLock = std::make_unique<FileLock>(m_dir, QString::fromLatin1(UpdateHandOff::Lock), 0644, true);
        const FileLock::Taken taken = m_folderLock->take(int(waitSeconds * 1000));
        if (taken == FileLock::Taken::Held)
            return std::nullopt;
        const QString path = shown(m_folderLock->path());
        const QString why = taken == FileLock::Taken::Busy
                                ? QStringLiteral("another update of this installation was still running after %1 seconds.").arg(waitSeconds)
                                : QStringLiteral("%1 cannot be used as the update lock (%2).").arg(path, m_folderLock->refusal());
        programEnded(m_lock, m_waitSeconds);
        return failed(why + QStringLiteral(" Run the Web Update again later."), true);
    }

    // An updater killed between the steps of an earlier kind left only the old copy: it goes back.
    std::optional<int> putBackLeftOld()
    {
        m_current = idOf(m_dir, UpdateHandOff::Program);
        m_kept = idOf(m_dir, Old);
        if (!m_current.exists && m_kept.exists && !m_kept.link) {
            QString why;
            if (!putInPlace(m_old, &why))
                return failed(QStringLiteral("the program left as %1 could not be put back (%2): reinstall Velmora Software.")
                                  .arg(shown(m_old), why),
                              false);
            m_current = idOf(m_dir, UpdateHandOff::Program);
            m_kept = FileId{};
            if (!waiting()) {
                QTextStream(stdout) << "Updater: no downloaded update is waiting.\n";
                return 0;
            }
        }
        if (!waiting())
            return downloadGone();
        if (m_current.link)
            return failed(QStringLiteral("%1 is a link, not the program.").arg(shown(m_program)), false);
        return std::nullopt;
    }

    // The old program gets a second name before the new one replaces it: a hard link, or where
    // the disk has none a copy of our own; never over an existing name.
    std::optional<int> keepOld()
    {
        // A second name of the program itself is what an updater stopped before its swap left:
        // dropping the name loses nothing. Any other old copy is somebody's way back and stays.
        if (m_kept.exists && m_current.exists && !m_kept.link && m_kept.dev == m_current.dev && m_kept.ino == m_current.ino) {
            m_dir.remove(QString::fromLatin1(Old));
            m_kept = FileId{};
        }
        if (m_kept.exists)
            return failed(QStringLiteral("%1, kept by an earlier update, is in the way and was left as it is. Once Velmora Software runs "
                                         "as it should, remove it and run the Web Update again.")
                              .arg(shown(m_old)),
                          m_current.exists);
        m_madeOld = m_current.exists;
        if (!m_madeOld)
            return std::nullopt;
        QString why;
        if (::linkat(m_dir.fd(), UpdateHandOff::Program, m_dir.fd(), Old, 0) == 0)
            return std::nullopt;
        if (errno == EEXIST) {
            why = systemText();
        } else {
            try {
                NoFollow::Replacement copy(m_dir, QString::fromLatin1(Old));
                const int fd = m_dir.openRead(QString::fromLatin1(UpdateHandOff::Program));
                struct stat st {};
                if (fd >= 0 && ::fstat(fd, &st) == 0) {
                    copy.setRights(st.st_mode);
                    copy.copyFrom(fd);
                }
                if (fd >= 0)
                    ::close(fd);
                if (fd >= 0 && copy.commitAsNew())
                    return std::nullopt;
                why = fd >= 0 ? QStringLiteral("the name was taken meanwhile") : QStringLiteral("it cannot be read");
            } catch (const VbError& e) {
                why = e.reason();
            }
        }
        return failed(QStringLiteral("%1 could not be kept as %2 (%3).").arg(shown(m_program), shown(m_old), why), true);
    }

    // `from` of the folder in Tickwell.exe's place, in one rename: the name is never missing.
    bool putInPlace(const QString& from, QString* why) const
    {
        try {
            NoFollow::Replacement r(m_dir, QString::fromLatin1(UpdateHandOff::Program));
            r.takeFile(m_dir.procPath() + u'/' + QFileInfo(from).fileName());
            r.commit(true);
            return true;
        } catch (const VbError& e) {
            *why = e.reason();
            return false;
        }
    }

    std::optional<int> swap()
    {
        QString why;
        if (putInPlace(m_update, &why))
            return std::nullopt;
        if (m_madeOld)
            m_dir.remove(QString::fromLatin1(Old));
        return failed(QStringLiteral("the new program could not be put in place (%1).").arg(why), m_current.exists);
    }

    int rollBack(const QString& what)
    {
        if (!m_madeOld)
            return failed(what + QStringLiteral(" There was no old program to put back: reinstall Velmora Software."), false);
        QString why;
        if (!putInPlace(m_old, &why))
            return failed(what + QStringLiteral(" The old program could not be put back (%1): reinstall Velmora Software.").arg(why),
                          false);
        return failed(what + QStringLiteral(" The old version was put back."), true);
    }

    // Up: the new program took its lock and kept it; a program that ended or never took it is
    // taken back out.
    int seeItUp()
    {
        qint64 pid = 0;
        if (!QProcess::startDetached(m_program, {}, m_folder, &pid))
            return rollBack(QStringLiteral("the new program could not be started."));
        const QDeadlineTimer startDeadline(m_startSeconds * 1000);
        QDeadlineTimer heldSince = QDeadlineTimer(QDeadlineTimer::Forever);
        for (bool up = false; !up;) {
            const bool running = alive(pid);
            if (running && heldByAnother(m_lock)) {
                if (heldSince.isForever())
                    heldSince = QDeadlineTimer(UpMs);
                up = heldSince.hasExpired();
            } else {
                heldSince = QDeadlineTimer(QDeadlineTimer::Forever);
                if (!running)
                    return rollBack(QStringLiteral("the new version ended as soon as it was started."));
            }
            if (!up && startDeadline.hasExpired()) {
                ::kill(pid_t(pid), SIGTERM);
                return rollBack(QStringLiteral("the new version did not come up within %1 seconds.").arg(m_startSeconds));
            }
            if (!up)
                QThread::msleep(100);
        }
        if (m_madeOld)
            m_dir.remove(QString::fromLatin1(Old));
        return 0;
    }
};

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
    // The folder is held from here on: a link swapped in for it later is never written through.
    NoFollow::Folder held;
    try {
        held = NoFollow::Folder::open(folder);
    } catch (const VbError& e) {
        tell(QStringLiteral("The update of Velmora Software was not installed: ") + e.reason());
        return 1;
    }
    return Update(args, held).run();
}
