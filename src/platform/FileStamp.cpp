/*
 * Builds stamps from stat or fstat; a failed call or a non-regular file gives nothing. The fixed
 * stamp, kept in a function-local static, replaces the stamp of every regular file while set.
 * text() joins the five fields with colons.
 */
#include "platform/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

std::optional<FileStamp>& fixed()
{
    static std::optional<FileStamp> stamp;
    return stamp;
}

std::optional<FileStamp> stampOf(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    if (fixed())
        return fixed();
    // Seconds and nanoseconds become one count: tv_sec 2 and tv_nsec 5 give 2000000005.
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

} // namespace

void FileStamp::fixForTests(std::optional<FileStamp> stamp)
{
    fixed() = stamp;
}

std::optional<FileStamp> FileStamp::of(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

std::optional<FileStamp> FileStamp::of(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

QString FileStamp::text() const
{
    return QStringLiteral("%1:%2:%3:%4:%5").arg(device).arg(inode).arg(size).arg(modifiedNs).arg(changedNs);
}
