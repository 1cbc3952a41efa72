#include "shell/FileMirror.h"

#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "shell/InstallFolder.h"
#include "shell/Keys.h"
#include "shell/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

bool renameOver(const QString& from, const QString& to)
{
    // rename() over an existing file is atomic on the same file system.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

constexpr int SqliteFull = 13;   // the engine's "database or disk is full"

QString systemText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A consistent copy of `from` in `to` (no checks of what it holds); false and no file on
// failure, with the reason in `why` when one is given.
bool snapshot(const QString& from, const QString& to, QString* why = nullptr)
{
    QFile::remove(to);
    try {
        Database source;
        source.open(from);
        if (source.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            return false;
        // VACUUM INTO reads one consistent snapshot under a read lock.
        source.exec(QStringLiteral("VACUUM INTO ?"), {to});
    } catch (const VbError& e) {
        QFile::remove(to);
        if (why)
            *why = (e.nativeCode() & 0xff) == SqliteFull ? QStringLiteral("the disk is full") : e.reason();
        return false;
    }
    return QFileInfo(to).isFile();
}

bool copyFile(const QString& from, const QString& to, QString* why = nullptr)
{
    if (isDatabase(from))
        return copyDatabase(from, to);
    const QString partial = to + QStringLiteral(".partial");
    QFile::remove(partial);
    QFile source(from);
    if (!source.copy(partial)) {
        if (why)
            *why = source.errorString();
        return false;
    }
    QFile::setPermissions(partial, QFile::permissions(from));
    if (!renameOver(partial, to)) {
        if (why)
            *why = systemText();
        QFile::remove(partial);
        return false;
    }
    return true;
}

void noteRefusal(const QString& name, const QString& why)
{
    QStringList notes = refusalNotes();
    const QString prefix = name + QStringLiteral(" was not copied");
    notes.erase(std::remove_if(notes.begin(), notes.end(), [&](const QString& n) { return n.startsWith(prefix); }), notes.end());
    notes << prefix + QStringLiteral(" into the File BackUp folder at the last exit: ") + why
                 + QStringLiteral(". The copy in File BackUp was kept.");
    Settings::put(ShellKeys::MirrorRefusals, notes.join(u'\n'));
}

// The mirror step of a database: the snapshot must be this program's, and must not have lost
// most of the rows of the copy it replaces.
Outcome mirrorDatabase(const QString& live, const QString& copy, const QString& name)
{
    const QString partial = copy + QStringLiteral(".partial");
    QString why;
    if (!snapshot(live, partial, &why)) {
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
    const Check fresh = check(partial, name);
    if (!fresh.sound()) {
        QFile::remove(partial);
        if (!fresh.unusable())
            return Outcome::Skipped;
        // An empty file copies as a valid one without tables: name what the file itself is.
        const Check source = check(live, name, false);
        noteRefusal(name, QStringLiteral("it ") + (source.unusable() ? source.reason : fresh.reason));
        return Outcome::Refused;
    }
    const Check kept = check(copy, name, false);
    if (kept.sound() && lostMostRows(name, fresh.rows, kept.rows)) {
        QFile::remove(partial);
        noteRefusal(name, QStringLiteral("it holds ") + rowsText(name, fresh.rows) + QStringLiteral(" where the copy there holds ")
                              + rowsText(name, kept.rows));
        return Outcome::Refused;
    }
    if (!renameOver(partial, copy)) {
        noteRefusal(name, QStringLiteral("the copy could not take the old one's place (%1)").arg(systemText()));
        QFile::remove(partial);
        return Outcome::Skipped;
    }
    return Outcome::Mirrored;
}

// Copies the mirror's copy to `to` when it passes the check.
bool restoreCopy(const QString& copy, const QString& to, const QString& name)
{
    if (!check(copy, name).sound())
        return false;
    return copyDatabase(copy, to) && check(to, name, false).sound();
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

bool copyDatabase(const QString& from, const QString& to)
{
    const QString partial = to + QStringLiteral(".partial");
    if (!snapshot(from, partial))
        return false;
    try {
        Database copy;
        copy.open(partial);
        if (copy.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok")) {
            copy.close();
            QFile::remove(partial);
            return false;
        }
    } catch (const VbError&) {
        QFile::remove(partial);
        return false;
    }
    if (!renameOver(partial, to)) {
        QFile::remove(partial);
        return false;
    }
    return true;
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
    const QString live = QDir(folder).filePath(name);
    const QString copy = mirrorCopy(folder, name);
    QDir().mkpath(mirrorFolder(folder));
    if (QFileInfo(live).isFile()) {
        if (isDatabase(name))
            return mirrorDatabase(live, copy, name);
        QString why;
        if (copyFile(live, copy, &why))
            return Outcome::Mirrored;
        noteRefusal(name, QStringLiteral("the copy could not be made (%1)").arg(why));
        return Outcome::Skipped;
    }
    if (QFileInfo(copy).isFile()) {
        if (isDatabase(name))
            return restoreCopy(copy, live, name) ? Outcome::Restored : Outcome::Skipped;
        return copyFile(copy, live) ? Outcome::Restored : Outcome::Skipped;
    }
    return Outcome::Nothing;
}

bool restoreIfMissing(const QString& folder, const QString& name)
{
    const QString live = QDir(folder).filePath(name);
    if (QFileInfo(live).isFile())
        return true;
    const QString copy = mirrorCopy(folder, name);
    if (QFileInfo(copy).isFile()) {
        if (isDatabase(name))
            restoreCopy(copy, live, name);
        else
            copyFile(copy, live);
    }
    return QFileInfo(live).isFile();
}

bool restoreFromMirror(const QString& folder, const QString& name)
{
    const QString live = QDir(folder).filePath(name);
    const QString copy = mirrorCopy(folder, name);
    const QString incoming = live + QStringLiteral(".restoring");
    if (!restoreCopy(copy, incoming, name)) {
        QFile::remove(incoming);
        return false;
    }
    const QString aside = live + QStringLiteral(".before-restore");
    if (QFileInfo(live).isFile()) {
        QFile::remove(aside);
        if (!QFile::rename(live, aside)) {
            QFile::remove(incoming);
            return false;
        }
    }
    if (!renameOver(incoming, live)) {
        QFile::rename(aside, live);
        QFile::remove(incoming);
        return false;
    }
    return true;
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
