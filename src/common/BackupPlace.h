#pragma once

#include <QString>

// Where backup.zip goes, as the setting BackupDrive stores it and as the texts name it. The
// backup and the statistics both show it.
namespace BackupPlace {

// "c:", "A:\": the root of a Windows drive, as older settings (and the default) hold it.
bool isDrive(const QString& stored);
// The folder a stored destination stands for. A bare drive is the root of a Windows drive, which
// this system does not have: the user's home folder stands in for it.
QString folder(const QString& stored);
// The destination as the texts name it: a drive by the folder that stands in for it ("the home
// folder /home/ann"), a folder as it is spelled (paths are case-sensitive here).
QString named(const QString& stored);

} // namespace BackupPlace
