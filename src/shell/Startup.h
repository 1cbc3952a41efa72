#pragma once

#include <QString>

// The entry routine: repairs the installation folder from its mirror, refuses a second running
// copy, records the operating-system test once, and hands over to the log-in window.
namespace Startup {

// False when the program ended during start-up (its message has been shown).
bool Main();

// The system test of the first start: true for the system generation the backup paths care
// about (platform 2, major version 6). This platform reports neither.
bool systemMatches(int platformId, int majorVersion);

struct SystemVersion {
    bool ok = false;
    int platformId = 0;
    int majorVersion = 0;
};
SystemVersion querySystemVersion();

// Releases the single-instance lock (at the end of the program, and between tests).
void releaseInstanceLock();

} // namespace Startup
