/*
 * Builds or completes an installation folder: subfolders, a users.mdb with one administrator, an
 * empty work.mdb, the tips file, empty pick lists, program copies and a mirror of the main files.
 * Existing files are kept, except that protection can be turned on in an existing users.mdb. Each
 * name made is appended to result.created; notes and generatedPassword report the rest. Databases
 * are built under a ".new" name and get the real name only when complete, and files are placed
 * through NoFollow folder handles. The mirror is filled last, so it copies what this run just
 * made.
 */
#include "shell/InstallFolder.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"
#include "common/Passwords.h"
#include "shell/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A copy with the rights of the file it comes from, in place of whatever file had the name.
void copyReplacing(int from, const NoFollow::Folder& to, const QString& name)
{
    // copyReplacing owns `from` and closes it on every path; a negative descriptor from a failed
    // open, or a failed fstat, raises PathFileAccess.
    struct stat st {};
    if (from < 0 || ::fstat(from, &st) != 0) {
        if (from >= 0)
            ::close(from);
        raiseVbError(VbError::PathFileAccess, QStringLiteral("Could not copy %1: it cannot be read.").arg(to.filePath(name)));
    }
    try {
        // The copy takes the source's mode bits and replaces the target only at commit; any
        // exception closes the source and is rethrown.
        NoFollow::Replacement r(to, name);
        r.copyFrom(from);
        r.setRights(st.st_mode);
        r.commit();
    } catch (...) {
        ::close(from);
        throw;
    }
    ::close(from);
}

// A database made under a name of its own, which takes `name` only while nobody else has.
void placeNew(const NoFollow::Folder& folder, const QString& made, const QString& name)
{
    NoFollow::Replacement r(folder, name);
    r.takeFile(made);
    // commitAsNew returns false when a file already took the name, which is raised as
    // PathFileAccess.
    if (!r.commitAsNew())
        raiseVbError(VbError::PathFileAccess,
                     QStringLiteral("Could not create %1: another program made it meanwhile.").arg(folder.filePath(name)));
}

// An existing users.mdb keeps its accounts; asked for, protection is turned on there as the
// user-accounts window does it, but only with an administrator who can log in to turn it off.
bool applyProtection(const QString& users, bool turnOn, QStringList& notes)
{
    Database db;
    db.open(users);
    // Protection counts as on when the first row by UserId has a UserNum other than "off" and
    // there is at least one row. An empty table counts as off; a first row "on" among three rows
    // counts as on.
    const bool on = db.scalar(QStringLiteral("SELECT UserNum FROM UsersId ORDER BY UserId LIMIT 1")).toString().trimmed() != QLatin1String("off")
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId")).toInt() > 0;
    // A false turnOn never turns protection off; the current state is just reported.
    if (!turnOn || on)
        return on;
    // With no administrator nobody could log in to turn protection off again, so it stays off and
    // a note says why.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId WHERE Administrator <> 0")).toInt() == 0) {
        notes << QStringLiteral("Password protection was not turned on: users.mdb has no administrator who could log in.");
        return false;
    }
    // Every row gets the flag, and the change is committed only after the update has succeeded.
    Database::WriteTransaction t(db);
    db.exec(QStringLiteral("UPDATE UsersId SET UserNum = 'on'"));
    t.commit();
    notes << QStringLiteral("Password protection turned on in the existing users.mdb.");
    return true;
}

} // namespace

namespace InstallFolder {

QStringList defaultTips()
{
    // Ten tips, written only when TIPOFDAY.vlm does not exist yet.
    return {
        QStringLiteral("Press F11 in a date box to enter today's date; the Up and Down arrow keys step the date by one day."),
        QStringLiteral("With the focus outside the entry fields, the Left and Right arrow keys step to the previous or next work order."),
        QStringLiteral("Leave the unit number box and the program lists the outstanding work orders of that unit, so a call is not entered twice."),
        QStringLiteral("Double-click a work order number in a report to open that work order on the main screen."),
        QStringLiteral("Every screening report can be opened as a spreadsheet with the export button of the report window."),
        QStringLiteral("Give each technician a log-in of their own and only the rights they need: print, add, edit or administrator."),
        QStringLiteral("The idle log-out closes the program after the minutes you choose at log-in, so an unattended desk stays secure."),
        QStringLiteral("Rename the field labels in the preferences to the words your office uses, such as Customer Number for Unit Number."),
        QStringLiteral("Make a zip backup of the work database to another drive or folder regularly; it can be restored from the same menu."),
        QStringLiteral("Managing several properties? Turn on multiple-property mode and each report lists only the property you choose."),
    };
}

InstallFolderResult make(const InstallFolderOptions& o)
{
    InstallFolderResult result;
    if (o.folder.isEmpty())
        raiseVbError(VbError::PathNotFound, QStringLiteral("No installation folder was given."));
    QDir dir(o.folder);
    // mkpath also makes missing parent folders.
    if (!dir.exists() && !QDir().mkpath(o.folder))
        raiseVbError(VbError::PathFileAccess, QStringLiteral("Could not create the folder %1.").arg(o.folder));
    // Every file and folder below is made from the folder's descriptor, never through a link.
    const NoFollow::Folder root = NoFollow::Folder::at(o.folder);
    const QString mirror = QString::fromLatin1(MirrorFolder);
    for (const QString& sub : {mirror, QStringLiteral("Pictures"), QStringLiteral("Transmittal Reports")}) {
        // Only a missing entry is made and listed; an existing file or folder of that name is left
        // as it is.
        if (root.kind(sub) == NoFollow::Folder::Kind::Missing) {
            root.sub(sub, true);
            result.created << sub;
        }
    }
    const NoFollow::Folder mirrorFolder = root.sub(mirror);

    const QString users = dir.filePath(QStringLiteral("users.mdb"));
    if (!QFileInfo::exists(users)) {
        // Trimmed and upper-cased like the log-in window's boxes, with the same 11-character
        // limit; e.g. " admin " becomes "ADMIN".
        const QString name = o.adminName.trimmed().toUpper();
        QString password = o.adminPassword.trimmed().toUpper();
        if (name.isEmpty() || name.size() > 11)
            raiseVbError(VbError::ArgumentsWrongType, QStringLiteral("The administrator's name must have 1 to 11 characters."));
        if (password.size() > 11)
            raiseVbError(VbError::ArgumentsWrongType, QStringLiteral("The administrator's password may have at most 11 characters."));
        if (password.isEmpty()) {
            // The generated password is handed back only through the result; the database stores
            // its hash.
            password = Passwords::generate();
            result.generatedPassword = password;
        }
        const QString partial = users + QStringLiteral(".new");
        // A leftover ".new" from an earlier failed run is removed before building.
        QFile::remove(partial);
        {
            Database db;
            db.create(partial, usersSchemaSteps());
            // The first account gets all four rights (-1) and the protection flag "on" or "off".
            db.exec(QStringLiteral("INSERT INTO UsersId (UserId, UserPassword, UserNum, Print, \"Add\", Edit, Administrator) "
                                   "VALUES (?, ?, ?, -1, -1, -1, -1)"),
                    {name, Passwords::hash(password), o.protection ? QStringLiteral("on") : QStringLiteral("off")});
        }
        // Only a complete file takes the real name, so a failed run leaves nothing half-made.
        placeNew(root, partial, QStringLiteral("users.mdb"));
        result.created << QStringLiteral("users.mdb");
        result.madeUsers = true;
        // A new users.mdb has exactly the protection that was asked for.
        result.protectionOn = o.protection;
    } else {
        // An existing users.mdb keeps its accounts; only its protection may change.
        result.protectionOn = applyProtection(users, o.protection, result.notes);
    }

    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    // work.mdb follows the same ".new" pattern with the schema only and no rows.
    if (!QFileInfo::exists(work)) {
        const QString partial = work + QStringLiteral(".new");
        QFile::remove(partial);
        {
            Database db;
            db.create(partial, workSchemaSteps());
        }
        placeNew(root, partial, QStringLiteral("work.mdb"));
        result.created << QStringLiteral("work.mdb");
    }

    const QString tips = dir.filePath(QStringLiteral("TIPOFDAY.vlm"));
    if (!QFileInfo::exists(tips)) {
        AnsiText::writeLines(tips, defaultTips());
        result.created << QStringLiteral("TIPOFDAY.vlm");
    }
    // Each missing pick list is made as an empty file.
    for (const QString& list : PickListFiles) {
        const QString path = dir.filePath(list);
        if (!QFileInfo::exists(path)) {
            AnsiText::writeAll(path, QString());
            result.created << list;
        }
    }

    if (!o.programDir.isEmpty()) {
        // The first entry of Programs is skipped unless withMainProgram is set. Missing sources
        // are skipped without a note; an existing copy in the folder is replaced and still listed.
        for (const QString& program : Programs) {
            if (!o.withMainProgram && program == Programs.first())
                continue;
            const QString from = QDir(o.programDir).filePath(program);
            if (QFileInfo::exists(from)) {
                // A failed open passes -1, which copyReplacing raises as unreadable.
                copyReplacing(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC), root, program);
                result.created << program;
            }
        }
    }

    // The mirror starts as a copy of what it guards.
    for (const QString& name : QStringList{QStringLiteral("users.mdb"), QStringLiteral("work.mdb"), QStringLiteral("TIPOFDAY.vlm")}
                                   + Programs) {
        // Only regular files in the folder that are missing from the mirror are copied, so a
        // re-run never overwrites the mirror; these copies are not added to result.created.
        if (root.kind(name) == NoFollow::Folder::Kind::File && mirrorFolder.kind(name) == NoFollow::Folder::Kind::Missing)
            copyReplacing(root.openRead(name), mirrorFolder, name);
    }
    return result;
}

} // namespace InstallFolder
