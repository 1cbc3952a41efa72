#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What tells one state of a file from another under the same name: another file put in its
// place, or the same one written again, even within one second and at the same size.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;   // the status change, which a rewrite moves too

    bool operator==(const FileStamp&) const = default;

    // Of the regular file at `path`; nothing when there is none there.
    static std::optional<FileStamp> of(const QString& path);
    // Of the regular file open on `fd`.
    static std::optional<FileStamp> of(int fd);
    // As one line of text, for keeping it between runs.
    QString text() const;
    // While set, `of` answers this for every file there is: a file system whose clock did not
    // move between two writes (tests; nothing to return to the real stamps).
    static void fixForTests(std::optional<FileStamp> stamp);
};
