#pragma once

#include "platform/Settings.h"

// The settings of the backup, the restore and the web update. The destination itself is
// CommonKeys::BackupDrive; the hand-off flag is CommonKeys::DownloadReady.
namespace MaintenanceKeys {

inline constexpr auto S = "Startupvalues";

inline constexpr Settings::Key BackUpDate{S, "strBackUpDate", "Never", 10};
inline constexpr Settings::Key BackUpTime{S, "strBackUpTime", "Never", 10};
inline constexpr Settings::Key RestoreDate{S, "strRestoreDate", "Never", 10};
inline constexpr Settings::Key RestoreTime{S, "strRestoreTime", "Never", 10};

} // namespace MaintenanceKeys
