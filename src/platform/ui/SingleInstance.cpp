#include "platform/ui/SingleInstance.h"

#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/VbError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isHeld() const
{
    return m_lock && m_lock->isHeld();
}

bool SingleInstance::tryAcquire()
{
    if (isHeld())
        return true;
    FileLock::Taken taken = FileLock::Taken::Refused;
    QString why;
    try {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        if (!m_lock)
            m_lock = std::make_unique<FileLock>(NoFollow::Folder::open(QFileInfo(m_path).absolutePath()), QFileInfo(m_path).fileName());
        taken = m_lock->take(0);
        why = m_lock->refusal();
    } catch (const VbError& e) {
        why = e.reason();
    }
    if (taken == FileLock::Taken::Busy)
        return false;
    if (taken == FileLock::Taken::Refused) {
        // No lock can be made here: rather run twice than not at all.
        qWarning("SingleInstance: cannot lock %s: %s", qPrintable(m_path), qPrintable(why));
        return true;
    }
    // The owner's process id, for a person who wonders who holds it.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(m_lock->fd(), 0) != 0 || ::write(m_lock->fd(), pid.constData(), size_t(pid.size())) < 0) {
        // Only informative; the lock holds without it.
    }
    return true;
}

void SingleInstance::release()
{
    if (m_lock)
        m_lock->release();
}
