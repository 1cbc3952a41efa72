#include "platform/ui/Shell.h"

#include "platform/Environment.h"
#include "platform/VbError.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

Shell::Hook& hook()
{
    static Shell::Hook h;
    return h;
}

int& openWait()
{
    static int ms = 4000;
    return ms;
}

bool hasScheme(const QString& text)
{
    // "C:\..." is a drive, not a scheme: schemes of one letter do not count.
    const QUrl url(text, QUrl::TolerantMode);
    return url.isValid() && url.scheme().size() > 1;
}

} // namespace

namespace Shell {

QUrl urlFor(const QString& pathOrAddress)
{
    if (hasScheme(pathOrAddress))
        return QUrl(pathOrAddress, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QFileInfo(pathOrAddress).absoluteFilePath());
}

bool open(const QString& pathOrAddress)
{
    if (pathOrAddress.trimmed().isEmpty())
        return false;
    if (hook())
        return hook()(Request{Request::Kind::Open, pathOrAddress, {}, {}});
    const QUrl url = urlFor(pathOrAddress);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // The opener's exit status says whether the desktop could open it (2: no such file, 3: no
    // program for it, 4: the program failed). Some desktops keep it running as long as the
    // program it started: past the limit it is taken as opened and left to end on its own. The
    // application owns it meanwhile: one still running at exit goes with the application (the
    // program it started keeps running) rather than outliving its event loop unowned.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(openWait())) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

void start(const QString& programPath, const QStringList& arguments, const QString& workingFolder)
{
    const QFileInfo program(programPath);
    if (!program.isFile())
        raiseVbError(VbError::FileNotFound, QStringLiteral("File not found: %1").arg(programPath));
    const QString folder = workingFolder.isEmpty() ? program.absolutePath() : workingFolder;
    if (hook()) {
        hook()(Request{Request::Kind::Start, program.absoluteFilePath(), arguments, folder});
        return;
    }
    if (!QProcess::startDetached(program.absoluteFilePath(), arguments, folder))
        raiseVbError(VbError::PathFileAccess, QStringLiteral("%1 could not be started.").arg(programPath));
}

void startInstalled(const QString& name, const QStringList& arguments)
{
    start(Environment::installFile(name), arguments);
}

void setHook(Hook h)
{
    hook() = std::move(h);
}

void setOpenWaitLimit(int milliseconds)
{
    openWait() = milliseconds;
}

Recorder::Recorder()
{
    setHook([this](const Request& r) {
        m_requests.append(r);
        return m_result;
    });
}

Recorder::~Recorder()
{
    setHook({});
}

} // namespace Shell
