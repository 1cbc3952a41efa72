#pragma once

#include <QString>

// The running program as a whole: its title, version, and the one way to end it.
namespace Program {

inline constexpr auto Title = "VELMORA";
QString title();
QString versionText();   // major.minor.revision

// Ends the program: leaves the event loop when it runs, once no work is listed as running (what
// can stop is asked to), and tells the entry routine not to start one when it does not yet.
void end(int code = 0);
bool ended();
void resetForTest();

// The texts several windows show when the installation folder cannot be used.
QString foldersRightsText();
QString foldersRightsTitle(int code);   // "Installation Folder Rights Issue - Error Code N"
QString openByAnotherText();
QString readWriteText(const QString& source, const QString& description);
// The installation folder cannot be held (its name is a link, it is missing): `why` says which.
QString unusableFolderText(const QString& folder, const QString& why);

} // namespace Program
