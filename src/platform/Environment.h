#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Where the program stands: its installation folder, its private temporary folder and the
// clock it reads today and now from. Tests set each of them.
namespace Environment {

// The folder of the running program, unless a test has chosen another.
QString installFolder();
void setInstallFolder(const QString& path);
// Counts the calls of setInstallFolder: a folder held for an earlier choice is let go.
quint64 installFolderChoice();
QString installFile(const QString& name);   // installFolder() + "/" + name

// A per-user private folder (mode 0700) inside the system's temporary folder, made on first use.
// Fixed file names ("report.vlm", "Report.csv", ...) live in it. When the usual name is taken by
// something not ours, a fixed private folder of the user's own is used instead ($XDG_RUNTIME_DIR/
// tickwell, else ~/.cache/tickwell-tmp) and tempFolderProblem() says why and where.
QString tempFolder();
QString tempFile(const QString& name);
QString tempFolderProblem();   // empty when the usual folder is in use; a sentence or two for the user
void setTempFolder(const QString& path);   // an empty path chooses afresh at the next use

} // namespace Environment

namespace Clock {

// Names the system's time zone in TZ once, at the start, when nothing else has: without it the
// C library looks at /etc/localtime again at every conversion to local time (each entry of an
// archive's directory, each file time). Before any thread starts; changes no time shown.
void settleTimeZone();

QDateTime now();
QDate today();
void setFixed(const QDateTime& when);   // an invalid value returns to the real clock
void advance(qint64 seconds);           // moves a fixed clock on

} // namespace Clock
