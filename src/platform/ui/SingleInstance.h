#pragma once

#include <QString>

#include <memory>

class FileLock;

// Keeps a second copy of the program from running for the same user and installation folder.
// The lock is a file in the user's private temporary folder, named after a hash of the
// installation folder, so that copies run from other folders, by other users or on other
// computers sharing the folder do not meet. The system holds the lock for the process and
// drops it when the process ends in any way, so a copy that crashed never blocks the next one.
// The lock is a FileLock: its file goes as its holder lets go.
class SingleInstance final
{
public:
    // Defaults: the installation folder and the private temporary folder of Environment (which
    // raises VbError 75 when that folder is not usable).
    explicit SingleInstance(const QString& installFolder = QString(), const QString& lockFolder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when no other copy holds the lock; this one then holds it until release() or exit.
    // Also true (holding nothing) when no lock file can be made at all.
    bool tryAcquire();
    bool isHeld() const;
    void release();

    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<FileLock> m_lock;
};
