/*
 * Takes an exclusive flock on a file named inside a held folder descriptor, never following a link
 * there. take() loops: it opens or creates the file, tries the lock without blocking, and keeps
 * the descriptor in m_fd only once the name still refers to the locked file. release(), which the
 * destructor also calls, removes the name only while it is still that file, then closes. refuse()
 * records the text that refusal() returns.
 */
#include "platform/FileLock.h"

#include <QFile>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Monotonic, so a change of the wall clock cannot move the deadline. For example, tv_sec 5 and
// tv_nsec 250000000 give 5250.
qint64 nowMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FileLock::FileLock(NoFollow::Folder folder, const QString& name, unsigned rights, bool readOnly)
    : m_folder(std::move(folder))
    , m_name(name)
    , m_rights(rights)
    , m_readOnly(readOnly)
{
}

FileLock::~FileLock()
{
    release();
}

FileLock::Taken FileLock::refuse(const QString& why)
{
    m_refusal = why;
    return Taken::Refused;
}

FileLock::Taken FileLock::take(int waitMs, const std::atomic<bool>* stop)
{
    // Cleared first, so refusal() describes only this call.
    m_refusal.clear();
    if (isHeld())
        return Taken::Held;
    const QByteArray name = QFile::encodeName(m_name);
    const int dir = m_folder.fd();
    // With waitMs 0 the deadline is already reached, so the first EWOULDBLOCK returns Busy.
    const qint64 deadline = nowMs() + waitMs;
    // O_NOFOLLOW makes a link fail with ELOOP. O_NONBLOCK keeps an open of a pipe from waiting.
    const int access = (m_readOnly ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int races = 0;
    int fd = -1;   // kept open while the holder holds it
    struct stat st {};
    for (;;) {
        if (fd < 0) {
            // A pipe, device or folder is refused before any open. A failed lookup, meaning no
            // file there yet, goes on to create it.
            if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
                return refuse(NoFollow::standsInPlace(st.st_mode));
            // O_EXCL tells whether this call made the file. The umask can cut m_rights, so fchmod
            // sets them afterwards.
            fd = ::openat(dir, name.constData(), access | O_CREAT | O_EXCL, m_rights);
            const bool made = fd >= 0;
            if (!made && errno == EEXIST)
                fd = ::openat(dir, name.constData(), access);
            if (fd < 0) {
                const int error = errno;
                // One counter serves both loops. After 100 retries the error is reported.
                if ((error == ENOENT || error == EEXIST) && ++races < 100)
                    continue;   // removed or made between the two opens
                if (error == ELOOP)
                    return refuse(NoFollow::linkInPlace());
                if (error == EISDIR)
                    return refuse(NoFollow::standsInPlace(S_IFDIR));
                return refuse(NoFollow::systemText(error));
            }
            // Checked again because another file may have taken the name between fstatat and
            // openat.
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                return refuse(NoFollow::standsInPlace(st.st_mode));
            }
            if (made)
                ::fchmod(fd, m_rights);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat there {};
            // st holds the opened file's identity from the fstat above.
            if (::fstatat(dir, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, there)) {
                m_fd = fd;
                return Taken::Held;
            }
            // Its holder removed it as it let go: the lock is the file there now.
            ::close(fd);
            fd = -1;
            if (++races < 100)
                continue;
            return refuse(QStringLiteral("it is removed and made again as fast as it is locked"));
        }
        const int error = errno;
        // Busy only when another holder still has the lock and time or `stop` ran out. Any other
        // error is refused, and the descriptor is closed either way.
        if ((error != EWOULDBLOCK && error != EINTR) || (stop && stop->load()) || nowMs() >= deadline) {
            ::close(fd);
            return error != EWOULDBLOCK && error != EINTR ? refuse(NoFollow::systemText(error)) : Taken::Busy;
        }
        // Pauses of 20 ms, so a wait of 100 ms gives about five tries.
        const timespec step{0, 20'000'000};
        ::nanosleep(&step, nullptr);   // a signal cuts it short
    }
}

void FileLock::release()
{
    if (m_fd < 0)
        return;
    struct stat mine {}, there {};
    const QByteArray name = QFile::encodeName(m_name);
    // Unlinks only when the name is still this file, so a newer file another taker made stays.
    if (::fstat(m_fd, &mine) == 0 && ::fstatat(m_folder.fd(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(mine, there))
        ::unlinkat(m_folder.fd(), name.constData(), 0);
    ::close(m_fd);
    // Reset so that isHeld() is false and a second release does nothing.
    m_fd = -1;
}
