/*
 * Renames inside this folder, resolving both names against its open descriptor.
 */
#include <QSaveFile>

bool Folder::rename(const QString& from, const QString& to) const
{
    return ::renameat(fd(), native(from).constData(), fd(), native(to).constData()) == 0;
}
