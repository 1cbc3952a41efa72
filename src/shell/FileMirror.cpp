#include "shell/FileMirror.h"

#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/FileStamp.h"
#include "platform/NoFollow.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "shell/InstallFolder.h"
#include "shell/Keys.h"
#include "shell/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileMirror {

namespace {

struct Known
{
    const char* file;
    QList<SchemaStep> (*steps)();
    const char* mainTable;
    const char* one;
    const char* many;
};

const Known* known(const QString& name)
{
    static const Known files[] = {
        {"users.mdb", &usersSchemaSteps, "UsersId", "user account", "user accounts"},
        {"work.mdb", &workSchemaSteps, "Tickwell", "work order", "work orders"},
    };
    for (const Known& k : files) {
        if (name.compare(QLatin1String(k.file), Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

using NoFollow::Folder;

constexpr int MaxKeptFiles = 99;

// The installation folder and its File BackUp, each reached without following a link: a
// File BackUp that is a link, or not a folder, raises 75 naming it.
struct Folders
{
    Folder root, backup;
};
Folders foldersOf(const QString& folder, bool create)
{
    Folders f;
    f.root = Folder::at(folder);
    f.backup = f.root.sub(QString::fromLatin1(InstallFolder::MirrorFolder), create);
    return f;
}

// A file of the user's private temporary folder that nobody else can plant or swap, where a
// copy is made and checked before it goes into the shared folder.
std::unique_ptr<QTemporaryFile> stagingFile()
{
    auto staged = std::make_unique<QTemporaryFile>(Environment::tempFile(QStringLiteral("mirror-XXXXXX.mdb")));
    if (!staged->open())
        return nullptr;
    staged->close();
    return staged;
}

// The bytes of a plain file of `folder` in a staging file; nothing for a link or anything else.
std::unique_ptr<QTemporaryFile> stageFrom(const Folder& folder, const QString& name)
{
    const int fd = folder.openRead(name);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<QTemporaryFile> staged = stagingFile();
    QFile in;
    bool ok = staged && in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) && staged->open();
    if (!in.isOpen())
        ::close(fd);
    while (ok && !in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        ok = !piece.isEmpty() && staged->write(piece) == piece.size();
    }
    if (!ok)
        return nullptr;
    staged->close();
    return staged;
}

// A plain file copied as it is, with its rights when it is new there.
bool copyFile(const Folder& from, const Folder& to, const QString& name, QString* why = nullptr)
{
    const int fd = from.openRead(name);
    if (fd < 0) {
        if (why)
            *why = QStringLiteral("%1 is not a plain file").arg(from.filePath(name));
        return false;
    }
    struct stat st {};
    const bool executable = ::fstat(fd, &st) == 0 && (st.st_mode & S_IXUSR);
    bool done = false;
    try {
        NoFollow::Replacement r(to, name);
        r.setNewFileRights(st.st_mode);
        r.copyFrom(fd);
        r.commit(executable);
        done = true;
    } catch (const VbError& e) {
        if (why)
            *why = e.reason();
    }
    ::close(fd);
    return done;
}

void setNote(const QString& prefix, const QString& note)
{
    QStringList notes = refusalNotes();
    notes.erase(std::remove_if(notes.begin(), notes.end(), [&](const QString& n) { return n.startsWith(prefix); }), notes.end());
    notes << note;
    Settings::put(ShellKeys::MirrorRefusals, notes.join(u'\n'));
}

void noteRefusal(const QString& name, const QString& why)
{
    const QString prefix = name + QStringLiteral(" was not copied");
    setNote(prefix, prefix + QStringLiteral(" into the File BackUp folder at the last exit: ") + why
                        + QStringLiteral(". The copy in File BackUp was kept."));
}

enum class Reading { Quick, Thorough, InPlace, ThoroughInPlace, Held };

// What the engine's failure to open or read a file says of it: its bytes, or something in the way.
Check failedOpen(const QString& path, const VbError& e)
{
    Check c;
    if (Database::bytesDamaged(e)) {
        c.state = Check::State::Damaged;
        c.reason = QStringLiteral("is damaged (it cannot be read as a database)");
        return c;
    }
    c.state = Check::State::Unreadable;
    c.inTheWay = Database::companionInTheWay(path);
    c.reason = c.inTheWay.isEmpty() ? QStringLiteral("cannot be opened now (%1)").arg(e.reason())
                                    : QStringLiteral("cannot be opened: ") + c.inTheWay;
    return c;
}

// Opens `path` on `db` and judges what it holds. Thorough readings add PRAGMA quick_check, which
// reads the whole file; in place, the file is read without a lock or a journal; held, the
// connection is left open inside a read transaction that began before the check. Rows known
// from the file's stamp are not counted again.
Check judgeFile(Database& db, const QString& path, const QString& name, Reading how, qint64 knownRows = -1)
{
    Check c;
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        c.reason = QStringLiteral("is missing");
        return c;
    }
    if (!fi.isReadable()) {
        c.state = Check::State::Unreadable;
        c.reason = QStringLiteral("cannot be read");
        return c;
    }
    if (fi.size() == 0) {
        c.state = Check::State::Damaged;
        c.reason = QStringLiteral("is empty (0 bytes)");
        return c;
    }
    const bool inPlace = how == Reading::InPlace || how == Reading::ThoroughInPlace;
    const bool thorough = how == Reading::Thorough || how == Reading::ThoroughInPlace || how == Reading::Held;
    try {
        if (inPlace)
            db.openToRead(path);
        else
            db.open(path);
        if (how == Reading::Held)
            db.exec(QStringLiteral("BEGIN"));
        if (thorough && db.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok")) {
            c.state = Check::State::Damaged;
            c.reason = QStringLiteral("is damaged (it fails the database check)");
            return c;
        }
        const Known* k = known(name);
        if (k) {
            if (db.userVersion() < 1) {
                c.state = Check::State::NotOurs;
                c.reason = QStringLiteral("is not a Velmora database (it has no schema version)");
                return c;
            }
            QStringList present;
            QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (q.next())
                present << q.value(0).toString().toLower();
            for (const QString& table : schemaTables(k->steps())) {
                if (!present.contains(table.toLower())) {
                    c.state = Check::State::NotOurs;
                    c.reason = QStringLiteral("is not a Velmora database (its table %1 is missing)").arg(table);
                    return c;
                }
            }
            c.rows = knownRows >= 0
                ? knownRows
                : db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromLatin1(k->mainTable))).toLongLong();
        }
    } catch (const VbError& e) {
        return failedOpen(path, e);
    }
    c.state = Check::State::Sound;
    return c;
}

// The copy's stamp as the kernel keeps it: another file in its place, or any write into it or
// to its rights, changes it.
QString stampOf(const Folder& folder, const QString& name)
{
    const int fd = folder.openRead(name);
    if (fd < 0)
        return QString();
    const std::optional<FileStamp> stamp = FileStamp::of(fd);
    ::close(fd);
    return stamp ? stamp->text() : QString();
}

// A database's stamp through a descriptor of it: the kernel's, and the change counter of its
// header, which every committed write moves on, however coarse the clock.
QString liveStamp(int fd)
{
    const std::optional<FileStamp> stamp = FileStamp::of(fd);
    unsigned char counter[4] = {};
    if (!stamp || ::pread(fd, counter, sizeof counter, 24) != ssize_t(sizeof counter))
        return QString();
    return stamp->text() + u':' + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(counter), sizeof counter).toHex());
}

QStringList keptLines()
{
    return Settings::get(ShellKeys::MirrorCopyRows).split(u'\n', Qt::SkipEmptyParts);
}

bool isLineOf(const QString& line, const QString& key)
{
    return QDir::cleanPath(line.section(u'\t', 0, 0)) == QDir::cleanPath(key);
}

// The rows counted in the file at `key` (its path) when it was last found sound, -1 when its stamp
// is no longer the one it had then.
qint64 keptRows(const QString& key, const QString& stamp)
{
    for (const QString& line : keptLines()) {
        const QStringList parts = line.split(u'\t');
        bool ok = false;
        const qint64 rows = parts.size() == 3 ? parts.at(1).toLongLong(&ok) : -1;
        if (ok && rows >= 0 && !stamp.isEmpty() && isLineOf(line, key) && parts.at(2) == stamp)
            return rows;
    }
    return -1;
}

// Keeps `rows` for each file (its key and its stamp), in place of what was kept for it; -1 forgets.
void keepRows(const QList<std::pair<QString, QString>>& files, qint64 rows)
{
    QStringList lines = keptLines();
    for (const std::pair<QString, QString>& file : files) {
        const QString& key = file.first;
        lines.erase(std::remove_if(lines.begin(), lines.end(), [&key](const QString& l) { return isLineOf(l, key); }), lines.end());
        if (rows >= 0 && !file.second.isEmpty())
            lines << key + u'\t' + QString::number(rows) + u'\t' + file.second;
    }
    Settings::put(ShellKeys::MirrorCopyRows, lines.join(u'\n'));
}

// The mirror's copy read where it lies, only from the installation's own File BackUp: a link, or
// anything but a plain file in its place, is no copy. A quick check of the copy the last exit here
// made and checked takes the rows that exit counted.
Check checkCopy(const Folders& f, const QString& name, bool thorough)
{
    Check c;
    const Folder::Kind kind = f.backup.kind(name);
    if (kind == Folder::Kind::Missing) {
        c.reason = QStringLiteral("is missing");
        return c;
    }
    if (kind != Folder::Kind::File) {
        c.state = Check::State::Unreadable;
        c.reason = QStringLiteral("is not a plain file of the File BackUp folder");
        return c;
    }
    if (!thorough && known(name)) {
        if (const qint64 rows = keptRows(f.backup.filePath(name), stampOf(f.backup, name)); rows >= 0) {
            c.state = Check::State::Sound;
            c.rows = rows;
            return c;
        }
    }
    Database db;
    return judgeFile(db, f.backup.filePath(name), name, thorough ? Reading::ThoroughInPlace : Reading::InPlace);
}

// A database's bytes into its replacement a megabyte at a time: it may be hundreds of megabytes.
void copyInLargePieces(int fd, NoFollow::Replacement& r)
{
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, piece.data(), std::size_t(piece.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            raiseVbError(VbError::PathFileAccess, QStringLiteral("it could not be read: ") + NoFollow::systemText(errno));
        if (n == 0)
            return;
        r.write(piece.constData(), n);
        at += n;
    }
}

// The mirror step of a database: the file must be this program's, sound, and must not have lost
// most of the rows of the copy it replaces. Its bytes are copied as they stand while a read
// transaction holds them: no computer writes the file until it ends, so the copy is the file
// that was checked, page for page.
Outcome mirrorDatabase(const Folders& f, const QString& name)
{
    Database source;
    const Check fresh = judgeFile(source, f.root.filePath(name), name, Reading::Held);
    if (!fresh.sound()) {
        if (fresh.unusable())
            noteDamage(f.root.filePath(name));   // the next start reads it whole and offers the copy
        noteRefusal(name, QStringLiteral("it ") + fresh.reason);
        return fresh.unusable() ? Outcome::Refused : Outcome::Skipped;
    }
    const Check kept = checkCopy(f, name, false);
    if (kept.sound() && lostMostRows(name, fresh.rows, kept.rows)) {
        noteRefusal(name, QStringLiteral("it holds ") + rowsText(name, fresh.rows) + QStringLiteral(" where the copy there holds ")
                              + rowsText(name, kept.rows));
        return Outcome::Refused;
    }
    // The descriptor is closed only after the transaction: closing any descriptor of the file
    // drops every lock this process holds on it.
    const int fd = f.root.openRead(name);
    QString why;
    bool copied = false;
    try {
        if (fd < 0 || !source.isFileOf(fd))
            raiseVbError(VbError::PathFileAccess, QStringLiteral("%1 was replaced while it was copied").arg(f.root.filePath(name)));
        NoFollow::Replacement r(f.backup, name);
        copyInLargePieces(fd, r);
        const QString counted = liveStamp(fd);   // while the transaction holds it
        source.exec(QStringLiteral("COMMIT"));
        r.commit();
        copied = true;
        keepRows({{f.root.filePath(name), counted}, {f.backup.filePath(name), stampOf(f.backup, name)}}, fresh.rows);
    } catch (const VbError& e) {
        why = e.reason();
    }
    source.close();
    if (fd >= 0)
        ::close(fd);
    if (!copied) {
        noteRefusal(name, QStringLiteral("the copy could not be made (%1)").arg(why));
        return Outcome::Skipped;
    }
    return Outcome::Mirrored;
}

// The name a repair keeps the present file under, with its companions: the first of
// name.before-restore, name.before-restore-2, ... that nothing takes; empty when all are taken.
QString keptName(const Folder& root, const QString& name)
{
    const QString base = name + QStringLiteral(".before-restore");
    for (int i = 1; i <= MaxKeptFiles; ++i) {
        const QString candidate = i == 1 ? base : base + QStringLiteral("-%1").arg(i);
        const bool free = root.kind(candidate) == Folder::Kind::Missing
            && std::all_of(Database::companionSuffixes().cbegin(), Database::companionSuffixes().cend(),
                           [&](const QString& suffix) { return root.kind(candidate + suffix) == Folder::Kind::Missing; });
        if (free)
            return candidate;
    }
    return QString();
}

// The mirror's copy, staged and checked (its rows counted in it), or nothing; `why` says why not.
std::unique_ptr<QTemporaryFile> soundCopy(const Folders& f, const QString& name, Check* c)
{
    std::unique_ptr<QTemporaryFile> staged = stageFrom(f.backup, name);
    if (!staged) {
        c->reason = QStringLiteral("could not be read");
        return nullptr;
    }
    *c = check(staged->fileName(), name);
    return c->sound() ? std::move(staged) : nullptr;
}

// Copies the mirror's copy in place of `name` when it passes the check.
bool restoreCopy(const Folders& f, const QString& name)
{
    if (!isDatabase(name))
        return copyFile(f.backup, f.root, name);
    Check c;
    const std::unique_ptr<QTemporaryFile> staged = soundCopy(f, name, &c);
    try {
        if (staged)
            Database::putInPlace(staged->fileName(), f.root, name);
        return bool(staged);
    } catch (const VbError&) {
        return false;
    }
}

} // namespace

QStringList exitFiles()
{
    return QStringList{QStringLiteral("users.mdb"), QStringLiteral("Updater.exe"), QStringLiteral("TIPOFDAY.vlm"),
                       QStringLiteral("Tickwell.exe")}
        + InstallFolder::PickListFiles;
}

QString mirrorFolder(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(InstallFolder::MirrorFolder));
}

QString mirrorCopy(const QString& folder, const QString& name)
{
    return QDir(mirrorFolder(folder)).filePath(name);
}

bool isDatabase(const QString& name)
{
    return name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

Check check(const QString& path, const QString& name, bool thorough)
{
    Database db;
    return judgeFile(db, path, name, thorough ? Reading::Thorough : Reading::Quick);
}

Check checkLive(const QString& folder, const QString& name, const WholeRead& behind)
{
    qint64 rows = -1;
    Folder root;
    try {
        root = Folder::at(folder);
        const int fd = root.openRead(name);
        if (fd >= 0) {
            rows = keptRows(root.filePath(name), liveStamp(fd));
            ::close(fd);
        }
    } catch (const VbError&) {
        // Read below, as it stands.
    }
    const QString path = QDir(folder).filePath(name);
    if (rows >= 0) {
        Database db;
        return judgeFile(db, path, name, Reading::Quick, rows);
    }
    // Changed since it was last found sound: read whole, under a read that holds it as it was
    // checked, and kept as sound for the next start when it is. Everything the read touches lives
    // on the thread that runs it; the settings are written here, after it.
    Check c;
    QString stamp;
    const auto read = [&] {
        Database db;
        c = judgeFile(db, path, name, Reading::Held);
        if (!c.sound() || !root.isOpen())
            return;
        // Closed only after the read ends: closing a descriptor drops the locks the process holds.
        int fd = -1;
        try {
            fd = root.openRead(name);
            if (fd >= 0 && db.isFileOf(fd)) {
                const QString held = liveStamp(fd);
                db.exec(QStringLiteral("COMMIT"));
                stamp = held;
            }
        } catch (const VbError&) {
            // Checked again at the next start.
        }
        db.close();
        if (fd >= 0)
            ::close(fd);
    };
    if (behind)
        behind(read);
    else
        read();
    if (!stamp.isEmpty())
        keepRows({{root.filePath(name), stamp}}, c.rows);
    return c;
}

QString rowsText(const QString& name, qint64 rows)
{
    const Known* k = known(name);
    const QString count = Vb::format(double(rows), QStringLiteral("#,##0"));
    if (!k)
        return count + QStringLiteral(" rows");
    return count + u' ' + QString::fromLatin1(rows == 1 ? k->one : k->many);
}

bool lostMostRows(const QString& name, qint64 rows, qint64 kept)
{
    if (name.compare(QLatin1String("users.mdb"), Qt::CaseInsensitive) == 0)
        return rows == 0 && kept > 0;
    return rows * 2 < kept;
}

Outcome mirror(const QString& folder, const QString& name)
{
    Folders f;
    try {
        f = foldersOf(folder, true);
    } catch (const VbError& e) {
        // Said once for the whole exit, at the next start.
        const QString prefix = QStringLiteral("Nothing was copied into the File BackUp folder");
        setNote(prefix, prefix + QStringLiteral(" at the last exit, and nothing was written outside the installation folder: ")
                            + e.reason() + u'.');
        return Outcome::Refused;
    }
    const Folder::Kind live = f.root.kind(name);
    if (live == Folder::Kind::File) {
        if (isDatabase(name))
            return mirrorDatabase(f, name);
        QString why;
        if (copyFile(f.root, f.backup, name, &why))
            return Outcome::Mirrored;
        noteRefusal(name, QStringLiteral("the copy could not be made (%1)").arg(why));
        return Outcome::Skipped;
    }
    if (live != Folder::Kind::Missing) {
        // What stands in the file's place is not copied over the good copy, nor replaced.
        noteRefusal(name, QStringLiteral("%1 is not a plain file").arg(f.root.filePath(name)));
        return Outcome::Refused;
    }
    if (f.backup.kind(name) == Folder::Kind::File)
        return restoreCopy(f, name) ? Outcome::Restored : Outcome::Skipped;
    return Outcome::Nothing;
}

void removeAbandoned(const QString& folder)
{
    try {
        const Folders f = foldersOf(folder, false);
        const QStringList names = exitFiles() << QStringLiteral("work.mdb");
        for (const QString& name : names) {
            NoFollow::Replacement::removeAbandoned(f.root, name);
            NoFollow::Replacement::removeAbandoned(f.backup, name);
        }
    } catch (const VbError&) {
        // No File BackUp of the installation's own: nothing is removed from it.
    }
}

bool makeMirrorFolder(const QString& folder)
{
    try {
        foldersOf(folder, true);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

Check checkCopy(const QString& folder, const QString& name, bool thorough)
{
    try {
        return checkCopy(foldersOf(folder, false), name, thorough);
    } catch (const VbError& e) {
        Check c;
        c.state = Check::State::Unreadable;
        c.reason = QStringLiteral("cannot be used: ") + e.reason();
        return c;
    }
}

bool restoreIfMissing(const QString& folder, const QString& name)
{
    try {
        const Folders f = foldersOf(folder, false);
        if (f.root.kind(name) == Folder::Kind::Missing && f.backup.kind(name) == Folder::Kind::File)
            restoreCopy(f, name);
    } catch (const VbError&) {
        // No File BackUp of the installation's own: nothing is taken from it.
    }
    return QFileInfo(QDir(folder).filePath(name)).isFile();
}

QString keptName(const QString& folder, const QString& name)
{
    try {
        return keptName(foldersOf(folder, false).root, name);
    } catch (const VbError&) {
        return QString();
    }
}

bool restoreFromMirror(const QString& folder, const QString& name, const QString& keepAs, qint64 liveRows, QString* why)
{
    QString reason;
    try {
        const Folders f = foldersOf(folder, false);
        Check c;
        const std::unique_ptr<QTemporaryFile> staged = soundCopy(f, name, &c);
        const bool present = f.root.kind(name) != Folder::Kind::Missing;
        if (!staged)
            reason = QStringLiteral("its copy in the File BackUp folder ") + c.reason;
        else if (liveRows >= 0 && !lostMostRows(name, liveRows, c.rows))
            reason = QStringLiteral("its copy in the File BackUp folder holds only ") + rowsText(name, c.rows);
        else if (present && keepAs.isEmpty())
            reason = QStringLiteral("no name is free to keep the present file under");
        else
            Database::putInPlace(staged->fileName(), f.root, name, present ? keepAs : QString());
    } catch (const VbError& e) {
        reason = e.reason();
    }
    if (why)
        *why = reason;
    return reason.isEmpty();
}

void noteDamage(const QString& path)
{
    keepRows({{path, QString()}}, -1);
}

QStringList refusalNotes()
{
    const QString text = Settings::get(ShellKeys::MirrorRefusals);
    return text.isEmpty() ? QStringList() : text.split(u'\n', Qt::SkipEmptyParts);
}

void clearRefusalNotes()
{
    Settings::put(ShellKeys::MirrorRefusals, QString());
}

} // namespace FileMirror
