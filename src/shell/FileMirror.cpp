#include "shell/FileMirror.h"

#include "platform/Database.h"
#include "platform/Environment.h"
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
#include <memory>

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

constexpr int SqliteFull = 13;   // the engine's "database or disk is full"

using NoFollow::Folder;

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

// A consistent copy of `from` in the empty file `to` (no checks of what it holds); false on
// failure, with the reason in `why` when one is given.
bool snapshot(const QString& from, const QString& to, QString* why = nullptr)
{
    try {
        Database source;
        source.open(from);
        if (source.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            return false;
        // VACUUM INTO reads one consistent snapshot under a read lock.
        source.exec(QStringLiteral("VACUUM INTO ?"), {to});
    } catch (const VbError& e) {
        if (why)
            *why = (e.nativeCode() & 0xff) == SqliteFull ? QStringLiteral("the disk is full") : e.reason();
        return false;
    }
    return QFileInfo(to).size() > 0;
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

// Writes what `from` holds in place of `name` of `to`, through a file of our own there.
bool put(const QString& from, const Folder& to, const QString& name, QString* why, bool executable = false)
{
    try {
        NoFollow::Replacement r(to, name);
        r.copyFrom(from);
        r.commit(executable);
        return true;
    } catch (const VbError& e) {
        if (why)
            *why = e.reason();
        return false;
    }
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

// The mirror step of a database: the snapshot must be this program's, and must not have lost
// most of the rows of the copy it replaces.
Outcome mirrorDatabase(const Folders& f, const QString& name)
{
    const QString live = f.root.filePath(name);
    const std::unique_ptr<QTemporaryFile> partial = stagingFile();
    QString why;
    if (!partial || !snapshot(live, partial->fileName(), &why)) {
        const Check c = check(live, name);
        if (!c.unusable()) {
            // Sound but not copied: the mirror is behind, which the next start tells.
            const QString notMade =
                QStringLiteral("the copy could not be made") + (why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
            noteRefusal(name, c.sound() ? notMade : QStringLiteral("it ") + c.reason);
            return Outcome::Skipped;
        }
        noteRefusal(name, QStringLiteral("it ") + c.reason);
        return Outcome::Refused;
    }
    const Check fresh = check(partial->fileName(), name);
    if (!fresh.sound()) {
        if (!fresh.unusable())
            return Outcome::Skipped;
        // An empty file copies as a valid one without tables: name what the file itself is.
        const Check source = check(live, name, false);
        noteRefusal(name, QStringLiteral("it ") + (source.unusable() ? source.reason : fresh.reason));
        return Outcome::Refused;
    }
    const std::unique_ptr<QTemporaryFile> keptCopy = stageFrom(f.backup, name);
    const Check kept = keptCopy ? check(keptCopy->fileName(), name, false) : Check{};
    if (kept.sound() && lostMostRows(name, fresh.rows, kept.rows)) {
        noteRefusal(name, QStringLiteral("it holds ") + rowsText(name, fresh.rows) + QStringLiteral(" where the copy there holds ")
                              + rowsText(name, kept.rows));
        return Outcome::Refused;
    }
    if (!put(partial->fileName(), f.backup, name, &why)) {
        noteRefusal(name, QStringLiteral("the copy could not be put in place (%1)").arg(why));
        return Outcome::Skipped;
    }
    return Outcome::Mirrored;
}

// The mirror's copy, staged and checked, or nothing.
std::unique_ptr<QTemporaryFile> soundCopy(const Folders& f, const QString& name)
{
    std::unique_ptr<QTemporaryFile> staged = stageFrom(f.backup, name);
    if (!staged || !check(staged->fileName(), name).sound())
        return nullptr;
    return staged;
}

// Copies the mirror's copy in place of `name` when it passes the check.
bool restoreCopy(const Folders& f, const QString& name)
{
    if (!isDatabase(name))
        return copyFile(f.backup, f.root, name);
    const std::unique_ptr<QTemporaryFile> staged = soundCopy(f, name);
    return staged && put(staged->fileName(), f.root, name, nullptr);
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
    try {
        Database db;
        try {
            db.open(path);
            if (thorough && db.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok")) {
                c.state = Check::State::Damaged;
                c.reason = QStringLiteral("is damaged (it fails the database check)");
                return c;
            }
        } catch (const VbError&) {
            c.state = Check::State::Damaged;
            c.reason = QStringLiteral("is damaged (it cannot be read as a database)");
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
            c.rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromLatin1(k->mainTable))).toLongLong();
        }
    } catch (const VbError& e) {
        // Busy or locked: nothing is known about what it holds.
        c.state = Check::State::Unreadable;
        c.reason = QStringLiteral("cannot be read now (%1)").arg(e.description());
        return c;
    }
    c.state = Check::State::Sound;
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
    Check c;
    try {
        const Folders f = foldersOf(folder, false);
        if (f.backup.kind(name) == Folder::Kind::Missing) {
            c.reason = QStringLiteral("is missing");
            return c;
        }
        const std::unique_ptr<QTemporaryFile> staged = stageFrom(f.backup, name);
        if (!staged) {
            c.state = Check::State::Unreadable;
            c.reason = QStringLiteral("is not a plain file of the File BackUp folder");
            return c;
        }
        return check(staged->fileName(), name, thorough);
    } catch (const VbError& e) {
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

bool restoreFromMirror(const QString& folder, const QString& name)
{
    try {
        const Folders f = foldersOf(folder, false);
        const std::unique_ptr<QTemporaryFile> staged = soundCopy(f, name);
        if (!staged)
            return false;
        const QString aside = name + QStringLiteral(".before-restore");
        const bool present = f.root.kind(name) == Folder::Kind::File;
        if (present) {
            f.root.remove(aside);
            if (!f.root.rename(name, aside))
                return false;
        }
        if (!put(staged->fileName(), f.root, name, nullptr)) {
            if (present)
                f.root.rename(aside, name);
            return false;
        }
        return true;
    } catch (const VbError&) {
        return false;
    }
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
