#include "platform/Environment.h"

#include "platform/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString s_installFolder;
QString s_tempFolder;
QDateTime s_fixedNow;

QString privateTempFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path = QStringLiteral("%1/tickwell-%2").arg(base).arg(::getuid());
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat st {};
    // A folder someone else made for us, or one others can read, is not private.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        raiseVbError(VbError::PathFileAccess, QStringLiteral("The temporary folder %1 is not usable.").arg(path));
    if ((st.st_mode & 0077) != 0)
        ::chmod(native.constData(), 0700);
    return path;
}

} // namespace

namespace Environment {

QString installFolder()
{
    if (!s_installFolder.isEmpty())
        return s_installFolder;
    return QCoreApplication::applicationDirPath();
}

void setInstallFolder(const QString& path)
{
    s_installFolder = path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString installFile(const QString& name)
{
    return installFolder() + u'/' + name;
}

QString tempFolder()
{
    if (s_tempFolder.isEmpty())
        s_tempFolder = privateTempFolder();
    return s_tempFolder;
}

QString tempFile(const QString& name)
{
    return tempFolder() + u'/' + name;
}

void setTempFolder(const QString& path)
{
    s_tempFolder = path;
    if (!path.isEmpty())
        QDir().mkpath(path);
}

} // namespace Environment

namespace Clock {

QDateTime now()
{
    return s_fixedNow.isValid() ? s_fixedNow : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setFixed(const QDateTime& when)
{
    s_fixedNow = when;
}

void advance(qint64 seconds)
{
    if (s_fixedNow.isValid())
        s_fixedNow = s_fixedNow.addSecs(seconds);
}

} // namespace Clock
