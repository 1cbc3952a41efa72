#include "platform/Environment.h"

#include "platform/NoFollow.h"
#include "platform/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString s_installFolder;
quint64 s_installFolderSet = 0;
QString s_tempFolder;
QString s_tempFolderProblem;
QDateTime s_fixedNow;

// Why `path` is not a private folder of ours, or empty when it is one.
QString notPrivate(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("it cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return NoFollow::standsInPlace(st.st_mode);
    if (st.st_uid != ::getuid())
        return QStringLiteral("it belongs to another user (uid %1)").arg(st.st_uid);
    if ((st.st_mode & 0077) != 0)
        return QStringLiteral("others may use it (mode %1)").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

// Makes `path` (mode 0700) unless it is there; empty when it is then a private folder of ours.
QString makePrivate(const QByteArray& path)
{
    ::mkdir(path.constData(), 0700);
    return notPrivate(path);
}

// The usual folder is $TMPDIR/tickwell-<uid>. Anyone may create that name first (a folder of
// theirs, a link, a folder others can write to); then the program takes a folder nobody else
// can have prepared: its own in $XDG_RUNTIME_DIR, else one in the user's cache folder. Both
// are fixed, so every start of the same user shares the one lock and leaves nothing behind.
QString privateTempFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path = QStringLiteral("%1/tickwell-%2").arg(base).arg(::getuid());
    const QByteArray native = QFile::encodeName(path);
    const QString why = makePrivate(native);
    if (why.isEmpty())
        return path;
    s_tempFolderProblem = QStringLiteral("The temporary folder %1 is not used: %2.").arg(path, why);

    QStringList tried;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/') && notPrivate(runtime).isEmpty()) {
        const QByteArray own = runtime + "/tickwell";
        const QString whyNot = makePrivate(own);
        if (whyNot.isEmpty()) {
            s_tempFolderProblem += QStringLiteral(" %1 is used instead.").arg(QFile::decodeName(own));
            qWarning("%s", qPrintable(s_tempFolderProblem));
            return QFile::decodeName(own);
        }
        tried << QStringLiteral("%1 (%2)").arg(QFile::decodeName(own), whyNot);
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache)) {
        const QString own = cache + QStringLiteral("/tickwell-tmp");
        const QString whyNot = makePrivate(QFile::encodeName(own));
        if (whyNot.isEmpty()) {
            s_tempFolderProblem += QStringLiteral(" %1 is used instead.").arg(own);
            qWarning("%s", qPrintable(s_tempFolderProblem));
            return own;
        }
        tried << QStringLiteral("%1 (%2)").arg(own, whyNot);
    }
    raiseVbError(VbError::PathFileAccess, s_tempFolderProblem + QStringLiteral(" No other private folder could be used: ")
                                              + (tried.isEmpty() ? QStringLiteral("none is known") : tried.join(QStringLiteral("; ")))
                                              + u'.');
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
    ++s_installFolderSet;
}

quint64 installFolderChoice()
{
    return s_installFolderSet;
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

QString tempFolderProblem()
{
    return s_tempFolderProblem;
}

void setTempFolder(const QString& path)
{
    s_tempFolder = path;
    s_tempFolderProblem.clear();
    if (!path.isEmpty())
        QDir().mkpath(path);
}

} // namespace Environment

namespace Clock {

void settleTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The zone's own name where /etc/localtime links to it, which Qt reads as the C library does.
    QByteArray zone;
    char target[4096];
    const ssize_t n = ::readlink("/etc/localtime", target, sizeof target - 1);
    if (n > 0) {
        const QByteArray link(target, n);
        const qsizetype at = link.indexOf("zoneinfo/");
        if (at >= 0)
            zone = link.mid(at + 9);
    }
    if (zone.isEmpty())
        zone = QFileInfo::exists(QStringLiteral("/etc/localtime")) ? QByteArray(":/etc/localtime") : QByteArray("UTC");
    qputenv("TZ", zone);
    ::tzset();
}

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
