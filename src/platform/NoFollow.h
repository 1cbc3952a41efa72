#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Writing in folders others can write to (the installation folder is shared): a name that is a
// link, to a file or to nothing, is refused, so nothing planted there can make the program
// write a file elsewhere. Replacing goes through a file of the program's own making, created
// beside the name and renamed over it, so neither a link nor a second hard link is written
// through. Failures raise VbError (75 path or access, 61 when the bytes did not reach the disk).
//
// The installation folder is held: opened once (a link in its place refused) and kept open for
// the run, and every path inside it is reached from that descriptor. A neighbour who swaps the
// folder itself for a link afterwards gets nothing written through it; and since the folder held
// is then no longer the one its path names, nothing is written at all (Folder::movedAway) until
// the program is started again. The texts go on naming the folder by its path.
namespace NoFollow {

bool isLink(const QString& path);   // the name itself, not what it points to

// What a failed call's errno says to a person; a full disk or quota reads "the disk is full".
QString systemText(int error);

// What stands in a name's place, as every text words it ("a link stands in its place; it is not
// followed", "a folder stands in its place", a file, a named pipe, a device), for `mode` as stat
// gives it; linkInPlace() for an open refused with ELOOP.
QString standsInPlace(unsigned mode);
QString linkInPlace();

// Holds Environment::installFolder() now; why it cannot be held (a link, missing), else empty.
// A folder not held yet is held at its first use; a test's new installation folder is held anew.
QString holdInstallFolder();

// An open folder. Its folders are reached step by step from it, never through a link, and
// files are made, renamed and removed relative to it: a folder of the way swapped for a link
// after the look changes nothing, since the look and the write go through the same descriptor.
class Folder final
{
public:
    Folder() = default;
    // The folder as named (the private temporary folder, one outside the installation
    // folder): the one the program was given, trusted as it stands.
    static Folder open(const QString& path);
    // The held installation folder (see holdInstallFolder).
    static Folder install();
    // The folder holding `path`: reached from the held installation folder without following a
    // link when `path` lies in it, else opened as named. `name` takes the last step.
    static Folder containing(const QString& path, QString* name);
    // `path` itself, a folder, reached the same way; with `create` the missing folders are made.
    static Folder at(const QString& path, bool create = false);

    // `relative` ("Pictures/12") below this folder; a link or a file in the place of a folder
    // is refused with 75 naming it; with `create`, the missing folders are made.
    Folder sub(const QString& relative, bool create = false) const;

    bool isOpen() const { return m_fd != nullptr; }
    int fd() const { return m_fd ? *m_fd : -1; }
    QString path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }
    // This folder as the kernel reaches it through our descriptor ("/proc/self/fd/N"), for
    // listing it and reading from it without the path: the kernel takes the name to the open
    // folder itself, never to whatever stands at its path now.
    QString procPath() const;

    enum class Kind { Missing, File, Folder, Link, Other };
    Kind kind(const QString& name) const;
    // standsInPlace() of what is under `name`; empty when nothing is.
    QString standing(const QString& name) const;
    // A plain file of the folder opened for reading, never through a link; -1 otherwise.
    int openRead(const QString& name) const;
    bool remove(const QString& name) const;   // a file, a link (never what it points to), an empty folder
    bool rename(const QString& from, const QString& to) const;   // the name only, never a link's file
    // Renames only when `to` is free, leaving errno set when it cannot (EEXIST: taken).
    bool renameAsNew(const QString& from, const QString& to) const;
    // Why the folder's path no longer reaches this folder (renamed away, another put in its place,
    // a link), as a sentence naming it and saying what to do; empty while it does. Checked before
    // every write: what would land in a folder nobody opens any more is refused.
    QString movedAway() const;

private:
    static Folder adopt(int fd, const QString& path);   // closes fd when the last copy goes
    std::shared_ptr<const int> m_fd;
    QString m_path;
};

// The new content of one file: written to a temporary file beside `target`, which takes the
// target's place at commit(). Until then the old file stays as it was; a replacement dropped
// without commit() leaves no trace.
class Replacement final
{
public:
    explicit Replacement(const QString& target);
    Replacement(const Folder& folder, const QString& name);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    void write(const char* bytes, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Copies what a descriptor or a file holds from its start.
    void copyFrom(int fd);
    void copyFrom(const QString& path);
    // The file at `path` itself becomes the new content: moved beside the target when it lies on
    // the same disk (a database may be gigabytes, a program is swapped in one rename), else
    // copied and left where it was. A link or anything but a plain file is refused.
    void takeFile(const QString& path);
    // The rights a new file gets (an existing one keeps its own, without set-id bits).
    void setNewFileRights(unsigned mode);
    // The rights the file takes, new or not (never a set-id bit), and the modification time it
    // keeps (seconds since the epoch), both set on the file of our own before it takes the name.
    void setRights(unsigned mode);
    void setModified(qint64 secondsSinceEpoch) { m_modified = secondsSinceEpoch; }
    qint64 written() const { return m_written; }
    // A program file is made executable.
    void commit(bool executable = false);
    // Takes the name only when it is free; false, and nothing left, when it is taken.
    bool commitAsNew();

    // The file of our own a replacement of `name` is written in (".name.<16 hex digits>.new"), and
    // those of `name` in `folder` whose writer is gone, removed: each is locked while it is
    // written, so one a live program (here or on another computer) writes is never taken.
    static bool isOwnFile(const QString& file, const QString& name);
    static void removeAbandoned(const Folder& folder, const QString& name);

private:
    Folder m_folder;
    QString m_name;
    QString m_temp;
    int m_fd = -1;
    int m_lock = -1;   // holds the lock on the file of our own until it has the name or is gone
    qint64 m_written = 0;
    qint64 m_modified = -1;
    bool m_existed = false;
    void start();
    void copyClosing(int fd);   // closes fd, also when the copy fails
    void finishWriting(bool executable);
    void discard();
    void unlock();
    void refuseMovedFolder();   // raises, the file of our own gone, when the folder was moved away
    QString target() const { return m_folder.filePath(m_name); }
};

void replace(const QString& target, const QByteArray& bytes, bool executable = false);

// The file at `path` takes the name `aside` in its own folder (reached as Folder::containing
// reaches it), in place of whatever had that name; false when it cannot, with errno saying why.
bool setAside(const QString& path, const QString& aside);

// A path the kernel resolves inside the held installation folder whatever is swapped at its
// path ("/proc/self/fd/N/work.mdb"), with `pin` keeping the descriptor open for as long as the
// path is used; a path outside the installation folder comes back as it is.
QString heldPath(const QString& path, Folder* pin);
// Whether `path` names the installation folder or lies inside it (by whole names, never by a
// prefix of one: "Tickwell Backups" is not inside "Tickwell").
bool insideInstallFolder(const QString& path);

} // namespace NoFollow
