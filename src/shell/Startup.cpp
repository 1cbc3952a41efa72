#include "shell/Startup.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/FileMirror.h"
#include "shell/Form4.h"
#include "shell/InstallFolder.h"
#include "shell/Keys.h"
#include "shell/MainSettings.h"
#include "shell/Program.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace {

std::unique_ptr<SingleInstance> s_lock;

const QString NetworkNote = QStringLiteral("NOTE: If you are getting this message on a computer that is networked then you need to "
                                           "reinstall the installation file setup1.exe on the main computer where Velmora is installed on.");

struct RequiredFile {
    const char* name;
    bool required;
    QString text;
    QString title;
};

QList<RequiredFile> requiredFiles()
{
    return {
        {"users.mdb", true,
         QStringLiteral("The database file users.mdb is missing from the installation folder. Make sure this file is in the folder and "
                        "try again, or reinstall Velmora Software. This program can't run without this file.\r\n\r\n")
             + NetworkNote,
         QStringLiteral("users.mdb is missing - A Required File Is Missing")},
        {"work.mdb", true,
         QStringLiteral("The database file work.mdb is missing from the installation folder. Make sure this file is in the folder and "
                        "try again, or reinstall Velmora Software. This program can't run without this file.\r\n\r\n")
             + NetworkNote,
         QStringLiteral("work.mdb is missing - A Required File Is Missing")},
        {"Updater.exe", false,
         QStringLiteral("The Web Update helper application file Updater.exe is missing from the installation folder. Make sure this "
                        "file is in the folder and try again, or reinstall Velmora Software. This program can run without this file "
                        "but you won't be able to do a Web Update without it.\r\n\r\n")
             + NetworkNote,
         QStringLiteral("Updater.exe is missing - Needed for Web Updates")},
        {"TIPOFDAY.vlm", false,
         QStringLiteral("The Tip Of The Day file TIPOFDAY.vlm is missing from the installation folder. Make sure this file is in the "
                        "folder and try again. In order to get this file you could either perform a Web Update, or reinstall Velmora "
                        "Software onto the main computer that you installed the setup1.exe onto. This program can run without this "
                        "file but you won't see any Tips in the Tip Of The Day window."),
         QStringLiteral("TIPOFDAY.vlm is missing - Needed for Tip Of The Day Window")},
    };
}

} // namespace

namespace Startup {

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tickwell"));
    Dialogs::setApplicationTitle(Program::title());
}

bool systemMatches(int platformId, int majorVersion)
{
    return platformId == 2 && majorVersion == 6;
}

SystemVersion querySystemVersion()
{
    // Not a system of that family: the query answers, but never with platform 2.
    return SystemVersion{true, 0, 0};
}

void releaseInstanceLock()
{
    s_lock.reset();
}

bool Main()
{
    try {
        const int vistaMessage = settingNumber(Settings::get(ShellKeys::VistaMessage), 0);
        const QString folder = Environment::installFolder();
        QDir().mkpath(FileMirror::mirrorFolder(folder));

        for (const RequiredFile& f : requiredFiles()) {
            if (FileMirror::restoreIfMissing(folder, QString::fromLatin1(f.name)))
                continue;
            Dialogs::instance().msgBox(f.text, MsgButtons::OKOnly, MsgIcon::Critical, f.title);
            if (f.required) {
                Program::end();
                return false;
            }
        }

        s_lock = std::make_unique<SingleInstance>(folder);
        if (!s_lock->tryAcquire()) {
            s_lock.reset();
            Dialogs::instance().msgBox(Program::title() + QStringLiteral(" is Already running! If not already running wait a moment after closing."),
                                       MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Ending....."));
            Program::end();
            return false;
        }

        const SystemVersion v = querySystemVersion();
        if (v.ok && vistaMessage == 0 && systemMatches(v.platformId, v.majorVersion)) {
            Settings::put(ShellKeys::VistaOS, QStringLiteral("1"));
            Settings::put(ShellKeys::VistaMessage, QStringLiteral("1"));
        }
    } catch (const VbError& e) {
        if (e.number() == VbError::ObjectNotSet || e.number() == VbError::PathFileAccess) {
            Dialogs::instance().msgBox(Program::foldersRightsText(), MsgButtons::OKOnly, MsgIcon::Critical, Program::foldersRightsTitle(3));
            Program::end();
            return false;
        }
    }

    auto* login = new Form4;
    WindowRegistry::instance().add(login, WindowRegistry::Activity::Silent);
    return login->load();
}

} // namespace Startup
