#include "shell/FileMirror.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "shell/InstallFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace FileMirror {

QStringList exitFiles()
{
    return QStringList{QStringLiteral("users.mdb"), QStringLiteral("Updater.exe"), QStringLiteral("TIPOFDAY.vlm"),
                       QStringLiteral("Tickwell.exe")}
        + InstallFolder::PickListFiles;
}

QString mirrorFolder(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(InstallFolder::MirrorFolder));
}

bool isDatabase(const QString& name)
{
    return name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive);
}

bool copyDatabase(const QString& from, const QString& to)
{
    const QString partial = to + QStringLiteral(".partial");
    QFile::remove(partial);
    try {
        {
            Database source;
            source.open(from);
            if (source.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok"))
                return false;
            // VACUUM INTO reads one consistent snapshot under a read lock.
            source.exec(QStringLiteral("VACUUM INTO ?"), {partial});
        }
        {
            Database copy;
            copy.open(partial);
            if (copy.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok")) {
                copy.close();
                QFile::remove(partial);
                return false;
            }
        }
    } catch (const VbError&) {
        QFile::remove(partial);
        return false;
    }
    // rename() over an existing file is atomic on the same file system.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

namespace {

bool copyFile(const QString& from, const QString& to)
{
    if (isDatabase(from))
        return copyDatabase(from, to);
    const QString partial = to + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(from, partial))
        return false;
    QFile::setPermissions(partial, QFile::permissions(from));
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace

Outcome mirror(const QString& folder, const QString& name)
{
    const QString live = QDir(folder).filePath(name);
    const QString copy = QDir(mirrorFolder(folder)).filePath(name);
    QDir().mkpath(mirrorFolder(folder));
    if (QFileInfo(live).isFile())
        return copyFile(live, copy) ? Outcome::Mirrored : Outcome::Skipped;
    if (QFileInfo(copy).isFile())
        return copyFile(copy, live) ? Outcome::Restored : Outcome::Skipped;
    return Outcome::Nothing;
}

bool restoreIfMissing(const QString& folder, const QString& name)
{
    const QString live = QDir(folder).filePath(name);
    if (QFileInfo(live).isFile())
        return true;
    const QString copy = QDir(mirrorFolder(folder)).filePath(name);
    if (QFileInfo(copy).isFile())
        copyFile(copy, live);
    return QFileInfo(live).isFile();
}

} // namespace FileMirror
