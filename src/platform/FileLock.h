#pragma once

#include "platform/NoFollow.h"

#include <QString>

#include <atomic>

// An exclusive lock on a file of a folder, held by the kernel for the process (a copy that
// ended, however it ended, holds nothing), shared by the copies of the program that meet in
// that folder: the settings file's lock, the single running copy and the web update's.
//
// Only a plain file is taken under the name: a link is never followed, and a pipe, a device or a
// folder there is refused at once, never opened, so nothing planted there can make a copy wait.
// The one rule on the file: its holder removes it as it lets go, if the name is still its file;
// whoever takes the lock checks, once locked, that the name is still the file it locked, and
// starts again when it is not. So a copy that opened the file just before it went never holds a
// file that nobody else can find.
class FileLock final
{
public:
    enum class Taken { Held, Busy, Refused };

    // `rights` for a file this lock makes (set whatever the user's mask); a read-only lock opens
    // the file for reading only, so that every user of a shared folder can lock the same file.
    FileLock(NoFollow::Folder folder, const QString& name, unsigned rights = 0600, bool readOnly = false);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits at most `waitMs` for another holder (0: one try). A signal cuts the pauses short;
    // `stop` set (by a signal handler) ends the wait at once.
    Taken take(int waitMs, const std::atomic<bool>* stop = nullptr);
    bool isHeld() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void release();

    // Why the last take() was refused ("a link stands in its place", a system error); empty else.
    QString refusal() const { return m_refusal; }
    QString path() const { return m_folder.filePath(m_name); }

private:
    NoFollow::Folder m_folder;
    QString m_name;
    unsigned m_rights;
    bool m_readOnly;
    int m_fd = -1;
    QString m_refusal;

    Taken refuse(const QString& why);
};
