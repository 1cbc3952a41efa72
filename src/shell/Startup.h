#pragma once

#include <QString>
#include <QStringList>

// The entry routine: repairs the installation folder from its mirror, refuses a second running
// copy, records the operating-system test once, and hands over to the log-in window.
namespace Startup {

// Names the application for the desktop and gives untitled boxes the program's title. No display
// name is set: the desktop would add it to every window title, which is the caption alone.
void nameApplication();

// False when the program ended during start-up (its message has been shown).
bool Main();

// The operating-system check of the first start: true for the one system version whose backup
// paths need a note (platform 2, major version 6). This platform reports neither.
bool systemMatches(int platformId, int majorVersion);

struct SystemVersion {
    bool ok = false;
    int platformId = 0;
    int majorVersion = 0;
};
SystemVersion querySystemVersion();

// The notes of the boxes the last run held back while it ended with nobody to answer, one a box;
// the next start shows them once ("Messages From the Last Exit").
QStringList unsaidAtLastExit();
// Adds what the boxes held back or ended have noted (Dialogs::takeUnsaid) to those notes.
void keepUnsaid();

// A session ending (the session manager's request, SIGTERM or SIGHUP as a log-out or shut-down
// sends, SIGINT) ends the program as a shut-down does: the open boxes end, no question is asked,
// every window closes and the files are mirrored. Once per process; the application must exist.
void watchSessionEnd();
void endSession();

// Releases the single-instance lock (at the end of the program, and between tests).
void releaseInstanceLock();

// When the database `name` of the installation folder is damaged or not this program's, says so
// and offers the mirror's copy when that copy passes the check; when the engine cannot open it for
// another reason (a companion file in the way, rights, a lock), says that, naming what is in the
// way, and offers nothing. True when it said either (whatever the answer). The program ends
// afterwards: the message says so.
bool reportDamagedDatabase(const QString& name);

} // namespace Startup
