#pragma once

#include <QString>

// The running program as a whole: its title, version, and the one way to end it.
namespace Program {

inline constexpr auto Title = "VELMORA";
QString title();
QString versionText();   // major.minor.revision

// Ends the program: leaves the event loop when it runs, and tells the entry routine not to
// start one when it does not yet.
void end(int code = 0);
bool ended();
void resetForTest();

// The main window's exit has begun: a window closing now drops the row it was adding rather
// than refuse to close. Set by the exit step; the shared pieces read it here.
void setExiting(bool exiting);
bool exiting();

// The colour the program's windows are painted in (a stored &H00BBGGRR number), as the main
// window last applied it; the shared windows take it from here.
void setWindowColour(long colour);
long windowColour();

// The texts several windows show when the installation folder cannot be used.
QString foldersRightsText();
QString foldersRightsTitle(int code);   // "Installation Folder Rights Issue - Error Code N"
QString openByAnotherText();
QString supportFilesText();
QString readWriteText(const QString& source, const QString& description);

} // namespace Program
