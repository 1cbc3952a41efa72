#pragma once

#include <QByteArray>
#include <QString>

// Writing in folders others can write to (the installation folder is shared): a name that is a
// link, to a file or to nothing, is refused, so nothing planted there can make the program
// write a file elsewhere. Replacing goes through a file of the program's own making, created
// beside the name and renamed over it, so neither a link nor a second hard link is written
// through. Failures raise VbError (75 path or access, 61 when the bytes did not reach the disk).
namespace NoFollow {

bool isLink(const QString& path);   // the name itself, not what it points to
// Raises 75 naming the link when `path` is one.
void refuseLink(const QString& path);

// The new content of one file: written to a temporary file beside `target`, which takes the
// target's place at commit(). Until then the old file stays as it was; a replacement dropped
// without commit() leaves no trace.
class Replacement final
{
public:
    explicit Replacement(const QString& target);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    void write(const char* bytes, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    qint64 written() const { return m_written; }
    // A program file is made executable.
    void commit(bool executable = false);

private:
    QString m_target;
    QString m_temp;
    int m_fd = -1;
    qint64 m_written = 0;
    void discard();
};

void replace(const QString& target, const QByteArray& bytes, bool executable = false);

} // namespace NoFollow
