/*
 * Turns the stored BackupDrive text into the folder a backup uses and the name the texts show,
 * with an empty value or a bare drive standing for the home folder.
 */
#include "common/BackupPlace.h"

#include <QDir>
#include <QRegularExpression>

namespace BackupPlace {

bool isDrive(const QString& stored)
{
    // After trimming, a letter, a colon and at most one slash of either kind match: "A:\" matches,
    // "A:\x" does not.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    return drive.match(stored.trimmed()).hasMatch();
}

QString folder(const QString& stored)
{
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty() || isDrive(trimmed))
        return QDir::homePath();
    return trimmed;
}

QString named(const QString& stored)
{
    if (stored.trimmed().isEmpty() || isDrive(stored))
        return QStringLiteral("the home folder ") + QDir::toNativeSeparators(QDir::homePath());
    return stored;
}

} // namespace BackupPlace
