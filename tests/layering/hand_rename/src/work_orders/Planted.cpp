#include <QSaveFile>

// Ways around the one door to replace a file: the check must refuse the include and the three
// calls, and neither this comment's rename() nor a folder's own rename.
void planted(const NoFollow::Folder& folder)
{
    QFile::rename(QStringLiteral("a"), QStringLiteral("b"));
    ::rename("a", "b");
    ::renameat2(folder.fd(), "a", folder.fd(), "b", RENAME_NOREPLACE);
    folder.rename(QStringLiteral("a"), QStringLiteral("b"));
}
