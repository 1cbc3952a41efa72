#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Keeps the installation folder's "File BackUp" mirror in step: a present file is copied into
// the mirror, a missing one is copied back from it. A database is checked and copied byte for
// byte under one read transaction, which no other computer's write gets past, into a file of
// the program's own beside the copy it replaces, so that a file half-written by another
// computer, a damaged one, an emptied one or one that is not this program's database never
// overwrites the only good copy. The mirror is only ever the
// installation's own folder: File BackUp, or a file of it, replaced by a link is refused,
// and nothing is written or read through it.
namespace FileMirror {

enum class Outcome { Mirrored, Restored, Nothing, Skipped, Refused };

// The main files in the order the exit step mirrors them; work.mdb comes last, on its own.
QStringList exitFiles();

// Refused: the file is damaged, not this program's database, or has lost most of its rows
// against the mirror's copy; the mirror's copy is kept and the refusal noted for the next start.
// Skipped: the copy could not be made or put in place (the disk full, the file busy); the
// mirror's copy is kept and that too noted for the next start.
Outcome mirror(const QString& folder, const QString& name);
// Copies name back from the mirror when it is missing and the mirror's copy passes the check;
// true when it is present afterwards.
bool restoreIfMissing(const QString& folder, const QString& name);

QString mirrorFolder(const QString& folder);
QString mirrorCopy(const QString& folder, const QString& name);
bool isDatabase(const QString& name);
// Makes File BackUp when it is missing; false when a link or a file stands in its place.
bool makeMirrorFolder(const QString& folder);
// Removes what replacements of the mirrored files left in both folders when their writer was
// ended (NoFollow::Replacement::removeAbandoned).
void removeAbandoned(const QString& folder);

// What a database file holds, judged by what this program keeps in it: its schema version
// (PRAGMA user_version) and its tables. Damaged means its own bytes fail; a file the engine cannot
// open for another reason (a companion file in the way, rights, a lock) is Unreadable, and its
// reason names what stands in the way. users.mdb and work.mdb are known by name; any other
// .mdb only has to be a sound SQLite file.
struct Check
{
    enum class State { Sound, Missing, Unreadable, Damaged, NotOurs };
    State state = State::Missing;
    qint64 rows = -1;   // rows of the main table (UsersId, Tickwell) when sound
    QString reason;     // why it is not sound, in words that follow "it"
    QString inTheWay;   // Unreadable for a companion file in the engine's way: "<its path> is a link"

    bool sound() const { return state == State::Sound; }
    // Damaged or not this program's: a file that is there and readable but cannot be used.
    bool unusable() const { return state == State::Damaged || state == State::NotOurs; }
};
// thorough adds PRAGMA quick_check, which reads the whole file.
Check check(const QString& path, const QString& name, bool thorough = true);
// The check of `name` of the installation folder before anyone works in it. While the file's
// stamp (the kernel's, and the change counter every committed write moves on) is the one it had
// when it was last found sound (by the exit's mirror, or by an earlier start), it is opened and its
// rows counted then are taken; otherwise it is read whole (PRAGMA quick_check) and counted, and
// kept as sound when it is. So the start after a normal exit stays quick, and damage anywhere in a
// file that changed is found before anyone works in it. The whole read (seconds at a million work
// orders) is handed to `behind` when given, which runs it, on any one thread, and returns when it
// has ended: a window that says what is being done can stand meanwhile.
using WholeRead = std::function<void(const std::function<void()>& read)>;
Check checkLive(const QString& folder, const QString& name, const WholeRead& behind = {});
// The engine found the file at `path` damaged: it is read whole at the next start, which offers
// the mirror's copy.
void noteDamage(const QString& path);
// The check of the mirror's copy of `name`, read in place (read-only, no lock, no journal) only
// from the installation's own File BackUp: a link, or anything but a plain file in its place, is
// no copy to restore from.
Check checkCopy(const QString& folder, const QString& name, bool thorough = true);

// The main table's rows in words: "3,000 work orders", "1 user account".
QString rowsText(const QString& name, qint64 rows);
// True when a copy with `rows` rows must not replace one with `kept` rows: work orders are never
// deleted, so a copy with fewer than half of them has lost them; user accounts may be removed,
// but an emptied table would leave the program without a log-in.
bool lostMostRows(const QString& name, qint64 rows, qint64 kept);

// Replaces name with the mirror's copy when that copy passes the check, counted in the copy
// itself: with `liveRows` (the present file's rows) given, only a copy that holds more than it
// would have lost (lostMostRows) replaces it. The present file is kept as `keepAs` (from
// keptName(), the name the question named) by Database::putInPlace's rule. False, and nothing
// changed, when it cannot; `why` says why.
bool restoreFromMirror(const QString& folder, const QString& name, const QString& keepAs, qint64 liveRows = -1,
                       QString* why = nullptr);
// The name the next repair keeps name under: name.before-restore, or name.before-restore-2 up to
// -99 when an earlier repair kept a file; a kept file is never replaced. Empty when none is free.
QString keptName(const QString& folder, const QString& name);

// What the last exits refused to mirror, one sentence per file, and its clearing.
QStringList refusalNotes();
void clearRefusalNotes();

} // namespace FileMirror
