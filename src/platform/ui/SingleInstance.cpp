#include "platform/ui/SingleInstance.h"

#include "platform/Environment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Not QLockFile: it judges a lock stale when the owner's executable name differs from the
// application name, which this program sets to its own title, so a running copy would lose it.

namespace {

QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace

SingleInstance::SingleInstance(const QString& installFolder, const QString& lockFolder)
{
    const QString folder = installFolder.isEmpty() ? Environment::installFolder() : installFolder;
    const QString locks = lockFolder.isEmpty() ? Environment::tempFolder() : lockFolder;
    m_path = QDir(locks).filePath(QStringLiteral("Tickwell-%1.lock").arg(folderKey(folder)));
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if (isHeld())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray native = QFile::encodeName(m_path);
    // Close-on-exec: a helper program started from here must not inherit the lock.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // No lock can be made here: rather run twice than not at all.
        qWarning("SingleInstance: cannot open %s: %s", native.constData(), strerror(errno));
        return true;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    // The owner's process id, for a person who wonders who holds it. The file itself is never
    // removed: unlinking a lock file lets two copies lock two different files.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.constData(), size_t(pid.size())) < 0) {
        // Only informative; the lock holds without it.
    }
    m_fd = fd;
    return true;
}

void SingleInstance::release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
