#include "platform/NoFollow.h"

#include "platform/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NoFollow {

namespace {

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void failAccess(const QString& path, const QString& why)
{
    raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
}

} // namespace

bool isLink(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

void refuseLink(const QString& path)
{
    if (isLink(path))
        failAccess(path, QStringLiteral("a link stands in its place; it is not followed"));
}

Replacement::Replacement(const QString& target)
    : m_target(target)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(target);
    const bool exists = ::lstat(native.constData(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode))
        refuseLink(target);
    if (exists && !S_ISREG(st.st_mode))
        failAccess(target, QStringLiteral("it cannot be written as a file"));
    const QFileInfo info(target);
    // O_EXCL: a name someone else planted meanwhile is never opened, only skipped.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        m_temp = info.absolutePath() + QStringLiteral("/.") + info.fileName()
                 + QStringLiteral(".%1.new").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        m_fd = ::open(QFile::encodeName(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            failAccess(target, systemText(errno));
    }
    if (m_fd < 0)
        failAccess(target, QStringLiteral("no file of its own could be made beside it"));
    // Others of a shared folder keep the rights they had on the file; never a set-id bit,
    // which would make a file of this user's run as this user for anyone.
    if (exists)
        ::fchmod(m_fd, st.st_mode & 0777);
}

Replacement::~Replacement()
{
    discard();
}

void Replacement::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(QFile::encodeName(m_temp).constData());
    }
}

void Replacement::write(const char* bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, bytes, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const QString why = n < 0 ? systemText(errno) : QStringLiteral("the disk is full");
            discard();
            raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1: %2").arg(m_target, why));
        }
        bytes += n;
        size -= n;
        m_written += n;
    }
}

void Replacement::commit(bool executable)
{
    if (m_fd < 0)
        raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (already written)").arg(m_target));
    if (executable) {
        struct stat st {};
        if (::fstat(m_fd, &st) == 0)
            ::fchmod(m_fd, (st.st_mode & 0777) | S_IXUSR | S_IXGRP | S_IXOTH);
    }
    if (::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
        const QString why = systemText(errno);
        m_fd = -1;
        ::unlink(QFile::encodeName(m_temp).constData());
        raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1: %2").arg(m_target, why));
    }
    m_fd = -1;
    const QByteArray temp = QFile::encodeName(m_temp);
    // A link planted since the start is refused too; rename itself replaces a name and never
    // writes through one, whatever happens between the look and the rename.
    if (isLink(m_target)) {
        ::unlink(temp.constData());
        refuseLink(m_target);
    }
    if (std::rename(temp.constData(), QFile::encodeName(m_target).constData()) != 0) {
        const QString why = systemText(errno);
        ::unlink(temp.constData());
        failAccess(m_target, why);
    }
}

void replace(const QString& target, const QByteArray& bytes, bool executable)
{
    Replacement r(target);
    r.write(bytes);
    r.commit(executable);
}

} // namespace NoFollow
