#pragma once

#include "platform/FileLock.h"

#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

// Another copy of the program holding the lock `path` (a FileLock): says "held" on its output
// and keeps the lock until its standard input closes. The exit code is 1 when it was not had.
inline int holdLockUntilInputCloses(const QString& path)
{
    FileLock lock(NoFollow::Folder::open(QFileInfo(path).absolutePath()), QFileInfo(path).fileName());
    if (lock.take(0) != FileLock::Taken::Held)
        return 1;
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
