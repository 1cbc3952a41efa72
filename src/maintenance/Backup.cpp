/*
 * Moves work.mdb into and out of a zip archive without any windows. makeArchive takes an
 * engine-made snapshot into a scratch folder, runs the handed-in check on it, zips it under a
 * .part name, and only then puts that file over the old archive. stageRestore unzips the single
 * entry into a staging folder, cuts off trailing zeros, checks it and returns its path.
 * replaceDatabase then swaps it in through the held folder. Failures come back as an Outcome with
 * a code and a text.
 */
#include "maintenance/Backup.h"

#include "common/BackupPlace.h"

#include "maintenance/ZipWrapper.h"
#include "platform/Database.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace Backup {

namespace {

// The single entry name. It is used both for the snapshot file in the stage folder and as the only
// entry zipped and unzipped.
const QString Entry = QStringLiteral("work.mdb");

// The pages as the file's own header counts them, where the engine vouches for that count (the
// change counter and the version it was written with agree); false leaves it to the engine.
bool pagesInHeader(const QString& path, qint64* pages, qint64* pageSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The header is the first 100 bytes. A shorter file or a different magic string leaves the
    // count to the engine.
    const QByteArray h = file.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return false;
    // Reads `bytes` header bytes at offset `at` as one big-endian number; for example, bytes 0x10
    // 0x00 give 4096.
    const auto be = [&h](int at, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | quint8(h.at(at + i));
        return v;
    };
    // Offset 16 holds the page size, where the value 1 stands for 65536. Offset 28 holds the page
    // count.
    const quint32 size = be(16, 2);
    *pageSize = size == 1 ? 65536 : size;
    *pages = be(28, 4);
    // Offsets 24 and 92 are the change counter and the counter value the page count was last valid
    // for. When they differ, the count at 28 is stale.
    return *pages > 0 && *pageSize >= 512 && be(24, 4) == be(92, 4);
}

// A database file holds its pages and nothing after them. Bytes past the last page are no part of
// the database, but every exit would mirror them and every backup zip them: zeros alone are cut
// off, anything else means the file was not written by the engine. Why it cannot be used, or empty.
QString fitToPages(const QString& path)
{
    qint64 pages = 0;
    qint64 pageSize = 0;
    if (!pagesInHeader(path, &pages, &pageSize)) {
        try {
            Database db;
            db.open(path);
            pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
            pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        } catch (const VbError&) {
            return {};   // the database check names what is wrong with it
        }
    }
    // For example, 10 pages of 4096 bytes give 40960. A file of that size or smaller has nothing
    // after its pages and is left alone.
    const qint64 length = pages * pageSize;
    QFile file(path);
    if (length <= 0 || file.size() <= length)
        return {};
    if (!file.open(QIODevice::ReadWrite) || !file.seek(length))
        return QStringLiteral("could not be read");
    // The tail is read in 1 MiB pieces from the end of the last page. One nonzero byte refuses the
    // file, and an empty read before the end counts as unreadable.
    const qint64 extra = file.size() - length;
    QByteArray chunk;
    while (!file.atEnd()) {
        chunk = file.read(1 << 20);
        if (chunk.isEmpty())
            return QStringLiteral("could not be read");
        if (std::any_of(chunk.cbegin(), chunk.cend(), [](char c) { return c != 0; }))
            return QStringLiteral("holds %1 bytes after its last page (%2 pages of %3 bytes): it is damaged or has been tampered with")
                .arg(QLocale(QLocale::English).toString(extra), QLocale(QLocale::English).toString(pages),
                     QLocale(QLocale::English).toString(pageSize));
    }
    // This is reached only when every extra byte was zero; in the example above, a 41000-byte file
    // loses its 40 trailing zeros.
    if (!file.resize(length))
        return QStringLiteral("could not be cut to its %1 pages").arg(QLocale(QLocale::English).toString(pages));
    return {};
}

} // namespace

QString destinationFolder(const QString& stored)
{
    return BackupPlace::folder(stored);
}

QString shownDestination(const QString& stored)
{
    return BackupPlace::isDrive(stored) || stored.trimmed().isEmpty() ? QStringLiteral("HOME FOLDER") : stored;
}

QString archivePath(const QString& stored)
{
    return QDir(destinationFolder(stored)).filePath(QStringLiteral("backup.zip"));
}

Outcome makeArchive(const QString& database, const QString& archive, const QString& workFolder, const DatabaseTools& tools)
{
    const QString stage = QDir(workFolder).filePath(QStringLiteral("backup-stage"));
    // The stage is emptied first so that leftovers of an earlier run never end up in the archive.
    QDir(stage).removeRecursively();
    if (!QDir().mkpath(stage))
        return {14, QStringLiteral("The folder ") + stage + QStringLiteral(" could not be made.")};
    const QString snapshot = QDir(stage).filePath(Entry);
    try {
        Database source;
        source.open(database);
        source.backupTo(snapshot);
    } catch (const VbError& e) {
        QDir(stage).removeRecursively();
        // Lock errors are told apart by the engine's message text, so the caller can show its own
        // in-use box.
        if (e.reason().contains(QLatin1String("database is locked")) || e.reason().contains(QLatin1String("database table is locked")))
            return {Outcome::Locked, QStringLiteral("work.mdb is locked: another program is using it, so no backup was made and backup.zip was "
                                           "left as it was. Close the program that has work.mdb open, then back up again.")};
        return {-1, QStringLiteral("work.mdb could not be read (") + e.reason() + QStringLiteral("), so no backup was made and backup.zip was left as it was.")};
    }
    // The check runs on the snapshot rather than the live file, so what is checked is exactly what
    // gets zipped.
    if (const QString problem = tools.problem(snapshot); !problem.isEmpty()) {
        QDir(stage).removeRecursively();
        return {-1, QStringLiteral("work.mdb ") + problem + QStringLiteral(": no backup was made and backup.zip was left as it was.")};
    }

    // A backup that was ended midway leaves its partial files ("backup.zip.part.XXXXXX"): only
    // a backup writes these names, and no other one runs now.
    const QString partial = archive + QStringLiteral(".part");
    const QFileInfo archiveInfo(archive);
    const QDir folder = archiveInfo.absoluteDir();
    // The pattern also matches the .part name itself, so the new zip never starts on top of an
    // older partial file.
    for (const QString& stale : folder.entryList({archiveInfo.fileName() + QStringLiteral(".part*")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(stale));
    CGZipFiles zip;
    zip.setZipFileName(partial);
    zip.setUpdatingZip(false);
    zip.setBaseFolder(stage);
    zip.addfile(Entry);
    const long code = zip.MakeZipFile();
    // The stage is removed whatever the zip result. On failure the part file goes too, and the old
    // archive stays.
    QDir(stage).removeRecursively();
    if (code != 0) {
        QFile::remove(partial);
        return {code, zip.GetLastMessage().trimmed()};
    }
    try {
        NoFollow::Replacement done(archive);
        done.takeFile(partial);
        done.commit();
    } catch (const VbError& e) {
        QFile::remove(partial);
        return {14, QStringLiteral("The archive could not be put in place as %1 (%2).").arg(archive, e.reason())};
    }
    return {};
}

Outcome stageRestore(const QString& archive, const QString& stagingFolder, const DatabaseTools& tools, QString* staged)
{
    if (!QFileInfo::exists(archive))
        return {9, archive + QStringLiteral(" does not exist.")};
    // A missing archive is refused before anything is touched. Otherwise any earlier staging is
    // cleared before unzipping.
    QDir(stagingFolder).removeRecursively();
    if (!QDir().mkpath(stagingFolder))
        return {50, QStringLiteral("The folder ") + stagingFolder + QStringLiteral(" could not be made.")};
    CGUnzipFiles unzip;
    // Only the one entry is requested, so other files inside the zip never reach the staging
    // folder.
    const long code = unzip.Unzip(archive, stagingFolder, {Entry});
    if (code != 0) {
        QDir(stagingFolder).removeRecursively();
        return {code, unzip.GetLastMessage().trimmed()};
    }
    const QString path = QDir(stagingFolder).filePath(Entry);
    // Trailing zeros are cut before the check runs, so the check sees the file exactly as it will
    // be put in place.
    QString problem = fitToPages(path);
    if (problem.isEmpty())
        problem = tools.problem(path);
    if (!problem.isEmpty()) {
        QDir(stagingFolder).removeRecursively();
        return {-1, QStringLiteral("The work.mdb in backup.zip ") + problem + u'.'};
    }
    if (staged)
        *staged = path;
    return {};
}

Outcome replaceDatabase(const QString& staged, const QString& database)
{
    try {
        QString name;
        // The containing folder is held and the file's name inside it returned, so the swap
        // happens within that folder instead of resolving the full path again.
        const NoFollow::Folder folder = NoFollow::Folder::containing(database, &name);
        Database::putInPlace(staged, folder, name);
    } catch (const VbError& e) {
        return {50, QStringLiteral("The restored database could not be put in place of ") + database + QStringLiteral(": ") + e.reason()
                        + QStringLiteral(". Nothing was changed.")};
    }
    return {};
}

} // namespace Backup
