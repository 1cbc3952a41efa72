#pragma once

#include <QString>

#include <functional>

// The zip backup of work.mdb and its restore, without windows. The database checks are the
// installation folder's own (the file mirror's), handed in by whoever wires the commands.
namespace Backup {

struct DatabaseTools
{
    // Why the file at `path` is no usable work.mdb (damaged, not ours, unreadable); empty when sound.
    std::function<QString(const QString& path)> problem;
};

// The folder a stored destination stands for. A bare drive ("c:", the default, or "a:") is the
// root of a Windows drive, which this system does not have: the user's home folder stands in for it.
QString destinationFolder(const QString& stored);
QString archivePath(const QString& stored);   // destinationFolder + "/backup.zip"
// The destination as the titles name it: "HOME FOLDER" for a drive, a folder as it is spelled
// (this system's paths are case-sensitive). The texts use BackupPlace::named.
QString shownDestination(const QString& stored);

struct Outcome
{
    long code = 0;        // 0: done; else the zip layer's code, -1 for a refused database, Locked
    static constexpr long Locked = -2;   // another program holds work.mdb
    QString reason;       // what went wrong, for the message
    bool ok() const { return code == 0; }
};

// Zips a snapshot of `database` (the engine's online backup, consistent while others write, then
// checked) as the entry "work.mdb" into `archive`: written under a temporary
// name beside it (archive + ".part") and renamed over the old archive only when complete, so a
// failed or refused backup leaves the last good archive as it was. Partial files that an ended
// backup left are removed first.
Outcome makeArchive(const QString& database, const QString& archive, const QString& workFolder, const DatabaseTools& tools);

// Takes "work.mdb" (and nothing else) out of `archive` into `stagingFolder` and checks it; zeros
// after its last page are cut off, other bytes there refuse it. On success `staged` is the path of
// the checked copy; the installation folder is not touched.
Outcome stageRestore(const QString& archive, const QString& stagingFolder, const DatabaseTools& tools, QString* staged);

// Puts a staged copy in place of `database`, through the held installation folder: moved (or
// copied, from another disk) beside it, then renamed over it, so the old file stays whole until
// the new one has its name; no journal of the old file (nor anything else under a journal's name)
// is left beside the new one.
Outcome replaceDatabase(const QString& staged, const QString& database);

} // namespace Backup
