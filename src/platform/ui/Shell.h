#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Hands files, folders and web addresses to the desktop, which opens each in the program it
// associates with it, and starts the helper programs of the installation folder. Programs get
// their arguments as a list, never a command line, so no name or path is ever re-parsed.
namespace Shell {

struct Request {
    enum class Kind { Open, Start };
    Kind kind = Kind::Open;
    QString target;           // Open: the file, folder or web address; Start: the program's path
    QStringList arguments;    // Start only
    QString workingFolder;    // Start only; empty: the program's own folder
};

// A file or folder path, or an address with a scheme ("https://...", "mailto:..."). False
// when the desktop could not open it: the desktop's opener is waited for (a few seconds at
// most), so that a missing file or a type with no program reports false.
bool open(const QString& pathOrAddress);

// Starts the program at `programPath` detached. Raises VbError 53 when the file is missing,
// 75 when it cannot be started.
void start(const QString& programPath, const QStringList& arguments = {},
           const QString& workingFolder = QString());

// Starts `name` of the installation folder ("Updater.exe").
void startInstalled(const QString& name, const QStringList& arguments = {});

// The URL a path or address is opened as.
QUrl urlFor(const QString& pathOrAddress);

// Tests: a hook that receives every request in place of the desktop (its result is what
// open() returns). An empty hook goes back to the desktop.
using Hook = std::function<bool(const Request&)>;
void setHook(Hook hook);
// Tests: how long open() waits for the desktop's opener to end (4 seconds).
void setOpenWaitLimit(int milliseconds);

// Records the requests made while it lives, and opens nothing.
class Recorder final
{
public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const QList<Request>& requests() const { return m_requests; }
    void setResult(bool result) { m_result = result; }   // what open() then returns

private:
    QList<Request> m_requests;
    bool m_result = true;
};

} // namespace Shell
