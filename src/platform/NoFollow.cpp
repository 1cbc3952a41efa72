/*
 * Reads, checks and replaces files without following symbolic links, by working through open
 * folder descriptors instead of whole paths. Folder shares one descriptor among its copies and
 * walks down to a subfolder one name at a time with O_NOFOLLOW. Any path inside the installation
 * folder starts from a single descriptor for that folder, kept in a static under a mutex and
 * reopened when Environment's folder choice changes. Replacement writes new content to a hidden,
 * randomly named file beside the target, then finishes it with fsync and renames it over the
 * target (commit) or only onto a free name (commitAsNew). Failures are raised as VbError, and a
 * Replacement left unfinished deletes its hidden file.
 */
#include "platform/NoFollow.h"

#include "platform/Environment.h"
#include "platform/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NoFollow {

QString systemText(int error)
{
    // Both a full disk and a used-up quota are shown to the user as a full disk.
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("the disk is full");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString linkInPlace()
{
    return QStringLiteral("a link stands in its place; it is not followed");
}

QString standsInPlace(unsigned mode)
{
    if (S_ISLNK(mode))
        return linkInPlace();
    if (S_ISDIR(mode))
        return QStringLiteral("a folder stands in its place");
    if (S_ISREG(mode))
        return QStringLiteral("a file stands in its place");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe stands in its place");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device stands in its place");
    return QStringLiteral("something other than a file stands in its place");
}

namespace {

[[noreturn]] void failAccess(const QString& path, const QString& why)
{
    raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
}

QByteArray native(const QString& name)
{
    return QFile::encodeName(name);
}

// `path` relative to the installation folder when it lies inside it.
bool relativeToInstallFolder(const QString& path, QString* relative)
{
    const QString root = QDir::cleanPath(Environment::installFolder());
    if (root.isEmpty())   // no application yet to name it: no path lies inside it
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folder itself gives an empty relative path, which sub() turns into the installation
    // folder unchanged.
    if (clean == root) {
        relative->clear();
        return true;
    }
    // The separator too: a folder beside it whose name starts with the same letters is outside.
    if (!clean.startsWith(root + u'/'))
        return false;
    *relative = clean.mid(root.size() + 1);
    return true;
}

struct Held
{
    std::mutex lock;   // the backup's and the restore's workers reach it too
    // The Environment::installFolderChoice() value at the time the folder was opened; when it
    // differs, install() opens the folder again.
    quint64 choice = 0;
    Folder folder;
};

// The folder's own name a link is refused (O_NOFOLLOW); folders above it may be links.
int openInstallFolder(const QString& path, QString* why)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved before lstat, which may overwrite it. The lstat only tells a link,
        // refused by O_NOFOLLOW, apart from other failures.
        const int error = errno;
        struct stat st {};
        *why = ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode) ? linkInPlace() : systemText(error);
    }
    return fd;
}

Held& held()
{
    // A function-local static is built on first use, so no ordering between static objects of
    // different files is needed.
    static Held h;
    return h;
}

} // namespace

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool insideInstallFolder(const QString& path)
{
    QString relative;
    return relativeToInstallFolder(path, &relative);
}

QString holdInstallFolder()
{
    try {
        Folder::install();
        return {};
    } catch (const VbError&) {
        QString why;
        // The folder is opened a second time only to learn why it failed; should it open now, it
        // is closed again at once.
        const int fd = openInstallFolder(QDir::cleanPath(Environment::installFolder()), &why);
        if (fd >= 0)
            ::close(fd);
        // When no reason was found, for example because this open succeeded, a general one is
        // given.
        return why.isEmpty() ? QStringLiteral("it cannot be opened") : why;
    }
}

// ---- Folder ----------------------------------------------------------------------------------

Folder Folder::open(const QString& path)
{
    // Unlike sub() and the installation folder, this open has no O_NOFOLLOW: a folder outside the
    // installation folder is reached by its path as the system resolves it.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failAccess(path, systemText(errno));
    return adopt(fd, QDir::cleanPath(path));
}

Folder Folder::adopt(int fd, const QString& path)
{
    Folder f;
    // The deleter closes the descriptor when the last copy of this Folder goes, so copies can be
    // handed out freely.
    f.m_fd = std::shared_ptr<const int>(new int(fd), [](const int* p) {
        ::close(*p);
        delete p;
    });
    f.m_path = path;
    return f;
}

Folder Folder::install()
{
    const QString path = QDir::cleanPath(Environment::installFolder());
    Held& h = held();
    const std::lock_guard<std::mutex> guard(h.lock);
    // Under the lock, callers share one descriptor until the folder choice changes; a descriptor
    // that was never opened is opened here.
    if (h.choice != Environment::installFolderChoice() || !h.folder.isOpen()) {
        QString why;
        const int fd = openInstallFolder(path, &why);
        if (fd < 0)
            failAccess(path, why);
        h.folder = adopt(fd, path);
        h.choice = Environment::installFolderChoice();
    }
    return h.folder;
}

Folder Folder::containing(const QString& path, QString* name)
{
    const QFileInfo info(path);
    *name = info.fileName();
    QString relative;
    // A parent inside the installation folder is reached downwards from the held descriptor; any
    // other parent is opened by its path.
    if (relativeToInstallFolder(info.absolutePath(), &relative))
        return install().sub(relative);
    return open(info.absolutePath());
}

Folder Folder::at(const QString& path, bool create)
{
    QString relative;
    if (relativeToInstallFolder(path, &relative))
        return install().sub(relative, create);
    // The result of mkpath is not checked here: a folder that could not be made fails in open()
    // below, with its reason.
    if (create)
        QDir().mkpath(path);
    return open(path);
}

Folder Folder::sub(const QString& relative, bool create) const
{
    Folder here = *this;
    // Each step opens its name relative to the folder before it, so a link anywhere on the way is
    // refused. Empty parts are skipped, so "a//b" is "a/b".
    for (const QString& step : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (step == QLatin1String("."))
            continue;
        const QString shown = here.filePath(step);
        if (step == QLatin1String(".."))
            failAccess(shown, QStringLiteral("a folder is only reached downwards"));
        const QByteArray name = native(step);
        int fd = ::openat(here.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // When another process makes the folder between the failed open and mkdirat, EEXIST is
        // accepted. The second open still has O_NOFOLLOW, so a link made in that gap is refused.
        if (fd < 0 && errno == ENOENT && create) {
            if (::mkdirat(here.fd(), name.constData(), 0777) != 0 && errno != EEXIST)
                failAccess(shown, systemText(errno));
            fd = ::openat(here.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) {
            // errno is saved because kind() calls fstatat before the message is built.
            const int error = errno;
            const Kind there = here.kind(step);
            // A missing name or a folder that would not open gives the system's reason; a link,
            // file or other thing there is named instead.
            failAccess(shown, there == Kind::Missing || there == Kind::Folder ? systemText(error) : here.standing(step));
        }
        here = adopt(fd, shown);
    }
    return here;
}

QString Folder::procPath() const
{
    // This path names the held folder itself, even after the folder is renamed, for as long as the
    // descriptor stays open.
    return QStringLiteral("/proc/self/fd/%1").arg(fd());
}

Folder::Kind Folder::kind(const QString& name) const
{
    struct stat st {};
    if (::fstatat(fd(), native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Missing;
    if (S_ISLNK(st.st_mode))
        return Kind::Link;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::Other;
}

QString Folder::standing(const QString& name) const
{
    struct stat st {};
    if (::fstatat(fd(), native(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return QString();
    return standsInPlace(st.st_mode);
}

int Folder::openRead(const QString& name) const
{
    // O_NONBLOCK: a pipe planted under the name does not hold the open.
    const int fd = ::openat(this->fd(), native(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // A descriptor that opened but is not a regular file is closed and reported as -1, the same as
    // a failed open.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Folder::remove(const QString& name) const
{
    const QByteArray n = native(name);
    // An empty folder planted under a file's name goes too; one with something in it stays.
    return ::unlinkat(fd(), n.constData(), 0) == 0 || (errno == EISDIR && ::unlinkat(fd(), n.constData(), AT_REMOVEDIR) == 0);
}

bool Folder::rename(const QString& from, const QString& to) const
{
    return ::renameat(fd(), native(from).constData(), fd(), native(to).constData()) == 0;
}

bool Folder::renameAsNew(const QString& from, const QString& to) const
{
    const QByteArray a = native(from);
    const QByteArray b = native(to);
    // RENAME_NOREPLACE fails with EEXIST when the name is taken. EINVAL or ENOSYS mean the
    // exclusive rename is not supported, and only those fall back to linking.
    if (::renameat2(fd(), a.constData(), fd(), b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A disk without the exclusive rename: a second name, which cannot replace either.
    if (::linkat(fd(), a.constData(), fd(), b.constData(), 0) != 0)
        return false;
    remove(from);
    return true;
}

QString Folder::movedAway() const
{
    struct stat held {}, now {};
    // A relative path names another folder once the working folder changes: only a whole one is compared.
    if (!isOpen() || !QDir::isAbsolutePath(m_path) || ::fstat(fd(), &held) != 0)
        return {};
    // The same device and inode mean the whole path still leads to the folder that is held open.
    const bool same = ::lstat(native(m_path).constData(), &now) == 0 && S_ISDIR(now.st_mode) && now.st_dev == held.st_dev
        && now.st_ino == held.st_ino;
    if (same)
        return {};
    return QStringLiteral("the folder %1 is no longer the one Velmora Software opened (it was renamed or moved, or another folder or a "
                          "link was put in its place), so nothing was written to it. Exit Velmora Software on this computer and start it "
                          "again from the folder where the office's files are now")
        .arg(QDir::toNativeSeparators(m_path));
}

// ---- Replacement -----------------------------------------------------------------------------

Replacement::Replacement(const QString& target)
{
    m_folder = Folder::containing(target, &m_name);
    start();
}

Replacement::Replacement(const Folder& folder, const QString& name)
    : m_folder(folder)
    , m_name(name)
{
    start();
}

void Replacement::start()
{
    struct stat st {};
    const int dir = m_folder.fd();
    // The name is examined without following a link; anything there other than a regular file is
    // refused before any writing.
    m_existed = ::fstatat(dir, native(m_name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (m_existed && !S_ISREG(st.st_mode))
        failAccess(target(), standsInPlace(st.st_mode));
    if (const QString moved = m_folder.movedAway(); !moved.isEmpty())
        raiseVbError(VbError::PathFileAccess, moved);
    // Hidden files that earlier runs left behind for this name are cleared before a new one is
    // made.
    removeAbandoned(m_folder, m_name);
    // O_EXCL: a name someone else planted meanwhile is never opened, only skipped.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        // The name is "." + target + "." + 16 lower-case hex digits + ".new", the form isOwnFile()
        // recognises. A clash with an existing name just draws another, up to 16 times.
        m_temp = QStringLiteral(".") + m_name
                 + QStringLiteral(".%1.new").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        m_fd = ::openat(dir, native(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            failAccess(target(), systemText(errno));
    }
    if (m_fd < 0)
        failAccess(target(), QStringLiteral("no file of its own could be made beside it"));
    // Held by a descriptor of its own, so that it outlasts the writing one until the rename.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        m_lock = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    // Others of a shared folder keep the rights they had on the file; never a set-id bit,
    // which would make a file of this user's run as this user for anyone.
    if (m_existed)
        ::fchmod(m_fd, st.st_mode & 0777);
}

Replacement::~Replacement()
{
    // After commit or finishWriting m_fd is -1, so only the lock is released and the renamed file
    // is left alone.
    discard();
}

void Replacement::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlinkat(m_folder.fd(), native(m_temp).constData(), 0);
    }
    unlock();
}

void Replacement::unlock()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool Replacement::isOwnFile(const QString& file, const QString& name)
{
    // "." + name + "." + 16 hex digits + ".new"
    const qsizetype digits = file.size() - name.size() - 6;
    // Since digits is 16, the file name is exactly name.size() + 22 characters long, so the index
    // and the slices below lie inside it. For the name "a.ini", the file name is 27 characters.
    if (digits != 16 || !file.startsWith(u'.') || !file.endsWith(QLatin1String(".new")) || file.at(name.size() + 1) != u'.'
        || QStringView(file).sliced(1, name.size()) != name)
        return false;
    const QStringView hex = QStringView(file).sliced(name.size() + 2, 16);
    return std::all_of(hex.begin(), hex.end(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); });
}

void Replacement::removeAbandoned(const Folder& folder, const QString& name)
{
    // A duplicate is listed, because closedir closes the descriptor that fdopendir was given and
    // the Folder's own must stay open.
    const int listed = ::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    QStringList abandoned;
    while (const dirent* e = ::readdir(dir)) {
        const QString file = QFile::decodeName(e->d_name);
        if (isOwnFile(file, name))
            abandoned << file;
    }
    ::closedir(dir);
    // A file just made is locked a moment after: one written in the last minute is left to its writer.
    const qint64 recent = QDateTime::currentSecsSinceEpoch() - 60;
    for (const QString& file : abandoned) {
        const int fd = ::openat(folder.fd(), native(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd < 0)
            continue;
        // Only a regular file older than a minute whose lock can be taken goes. A Replacement
        // still writing keeps its lock through m_lock, so its file stays.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtim.tv_sec < recent && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folder.fd(), native(file).constData(), 0);
        ::close(fd);
    }
}

void Replacement::write(const char* bytes, qint64 size)
{
    while (size > 0) {
        // A write may take fewer bytes than asked; the loop goes on from where it stopped, and
        // EINTR just tries again.
        const ssize_t n = ::write(m_fd, bytes, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes no bytes and gives no error is treated as a full disk.
            const QString why = n < 0 ? systemText(errno) : QStringLiteral("the disk is full");
            discard();
            raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1: %2").arg(target(), why));
        }
        bytes += n;
        size -= n;
        const qint64 before = m_written;
        m_written += n;
        // The disk starts on what is written while the rest comes, so the sync at commit waits
        // only for the last piece: a restored database is tens of megabytes.
        constexpr qint64 Piece = 4 << 20;
        // Each time the total crosses a 4 MiB boundary, the piece just finished is started to
        // disk. Going from 4,000,000 to 4,300,000 bytes crosses 4,194,304, which starts the bytes
        // 0 to 4 MiB.
        if (before / Piece != m_written / Piece)
            ::sync_file_range(m_fd, (m_written / Piece - 1) * Piece, Piece, SYNC_FILE_RANGE_WRITE);
    }
}

void Replacement::setNewFileRights(unsigned mode)
{
    // A file that existed already keeps the rights that start() copied from it.
    if (!m_existed && m_fd >= 0)
        ::fchmod(m_fd, mode & 0777);
}

void Replacement::setRights(unsigned mode)
{
    if (m_fd >= 0)
        ::fchmod(m_fd, mode & 0777);
}

void Replacement::copyFrom(int fd)
{
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        // pread reads from an explicit offset, so the position of the caller's descriptor is left
        // as it was.
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const QString why = systemText(errno);
            discard();
            failAccess(target(), QStringLiteral("its new content could not be read: ") + why);
        }
        if (n == 0)
            return;
        write(buffer, n);
        at += n;
    }
}

void Replacement::copyClosing(int fd)
{
    // The descriptor is closed on both paths, and the failure is passed on unchanged.
    try {
        copyFrom(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void Replacement::copyFrom(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const QString why = systemText(errno);
        discard();
        failAccess(path, why);
    }
    copyClosing(fd);
}

void Replacement::takeFile(const QString& path)
{
    // O_NOFOLLOW with O_NONBLOCK: a link gives ELOOP, named below, and a pipe does not hold the
    // open.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString why = fd < 0 ? (errno == ELOOP ? linkInPlace() : systemText(errno)) : standsInPlace(st.st_mode);
        if (fd >= 0)
            ::close(fd);
        discard();
        failAccess(path, why);
    }
    // Over our own empty file: the moved one takes its name, and its rights.
    struct stat own {};
    ::fstat(m_fd, &own);
    // The lock is taken before the rename, so the moved file never sits under a hidden name
    // without a lock that removeAbandoned would respect.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // The moved file replaces this Replacement's own empty hidden file. It keeps its bytes and
    // takes on the rights that file was given.
    if (::renameat(AT_FDCWD, native(path).constData(), m_folder.fd(), native(m_temp).constData()) == 0) {
        ::fchmod(fd, own.st_mode & 0777);
        ::close(m_fd);
        // From here the moved file is the one that finishWriting and commit act on, already
        // holding its whole size.
        m_fd = fd;
        unlock();
        if (locked)
            m_lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        m_written = st.st_size;
        return;
    }
    const int error = errno;
    // EXDEV means the file lies on another disk and cannot be renamed across, so its bytes are
    // copied instead; any other failure stops.
    if (error != EXDEV) {
        ::close(fd);
        discard();
        failAccess(path, systemText(error));
    }
    copyClosing(fd);
}

void Replacement::finishWriting(bool executable)
{
    // A second call finds m_fd already closed and is refused.
    if (m_fd < 0)
        raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (already written)").arg(target()));
    if (executable) {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0)
            ::fchmod(m_fd, (st.st_mode & 0777) | S_IXUSR | S_IXGRP | S_IXOTH);
    }
    if (m_modified >= 0) {
        // UTIME_OMIT leaves the access time alone; only the modification time is set, to
        // m_modified seconds.
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(m_modified), 0}};
        ::futimens(m_fd, times);
    }
    // fsync before the rename makes the new content reach the disk before the target's name points
    // to it.
    if (::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
        const QString why = systemText(errno);
        // m_fd is cleared first, so the destructor's discard() does not close the descriptor
        // again.
        m_fd = -1;
        m_folder.remove(m_temp);
        raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1: %2").arg(target(), why));
    }
    m_fd = -1;
}

void Replacement::commit(bool executable)
{
    finishWriting(executable);
    const QByteArray temp = native(m_temp);
    // A link planted since the start is refused too; rename itself replaces a name and never
    // writes through one, whatever happens between the look and the rename.
    if (m_folder.kind(m_name) == Folder::Kind::Link) {
        m_folder.remove(m_temp);
        unlock();
        failAccess(target(), linkInPlace());
    }
    // A folder renamed or replaced since it was opened is refused before the rename, and the
    // hidden file is removed.
    refuseMovedFolder();
    // renameat replaces the target in one step, so a reader sees either the old file or the whole
    // new one.
    if (::renameat(m_folder.fd(), temp.constData(), m_folder.fd(), native(m_name).constData()) != 0) {
        const QString why = systemText(errno);
        m_folder.remove(m_temp);
        unlock();
        failAccess(target(), why);
    }
    unlock();
}

void Replacement::refuseMovedFolder()
{
    const QString moved = m_folder.movedAway();
    if (moved.isEmpty())
        return;
    m_folder.remove(m_temp);
    unlock();
    raiseVbError(VbError::PathFileAccess, moved);
}

bool Replacement::commitAsNew()
{
    finishWriting(false);
    refuseMovedFolder();
    const bool taken = m_folder.renameAsNew(m_temp, m_name);
    // errno is kept right after the rename attempt, because remove() and unlock() may change it.
    const int error = errno;
    if (!taken)
        m_folder.remove(m_temp);
    unlock();
    if (taken)
        return true;
    // EEXIST means another file already holds the name; the caller gets false and nothing is
    // raised.
    if (error == EEXIST)
        return false;
    failAccess(target(), systemText(error));
}

void replace(const QString& target, const QByteArray& bytes, bool executable)
{
    // Any failure raises out of here, and the Replacement's destructor then deletes the hidden
    // file.
    Replacement r(target);
    r.write(bytes);
    r.commit(executable);
}

bool setAside(const QString& path, const QString& aside)
{
    try {
        QString name;
        // `aside` is a name in the same folder, so the rename moves the file without following a
        // link in the folder's path.
        return Folder::containing(path, &name).rename(name, aside);
    } catch (const VbError&) {
        return false;
    }
}

QString heldPath(const QString& path, Folder* pin)
{
    QString relative;
    // Paths outside the installation folder are returned as given, and `pin` is left untouched.
    if (!relativeToInstallFolder(QFileInfo(path).absolutePath(), &relative))
        return path;
    QString name;
    *pin = Folder::containing(path, &name);
    // The returned path stays valid for as long as the caller keeps `pin`, which holds the
    // folder's descriptor open.
    return pin->procPath() + u'/' + name;
}

} // namespace NoFollow
