#pragma once

// The names the web update and Updater.exe share: the program writes the new release under
// DownloadedProgram beside Program and starts the updater, which puts it in Program's place
// under the folder's Lock.
namespace UpdateHandOff {

inline constexpr const char* Program = "Tickwell.exe";
inline constexpr const char* DownloadedProgram = "TickwellTemp.exe";
inline constexpr const char* Lock = "Updater.lock";

} // namespace UpdateHandOff
