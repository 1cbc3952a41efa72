#pragma once

#include "maintenance/Backup.h"
#include "maintenance/WebUpdate.h"
#include "platform/Downloader.h"

#include <QObject>

#include <functional>
#include <optional>

class Form1;
class MainContext;
class QAction;
class QLabel;
namespace Widgets {
class WaitCursor;
}

// The commands of the backup, the restore, the web update and the Help menu, installed on the
// main window. `tools` are the installation folder's database copy and check.
void installMaintenance(Form1& main, Backup::DatabaseTools tools);

// The commands' owner, a child of the main window (tests find it there).
class MaintenanceCommands final : public QObject
{
    Q_OBJECT

public:
    // What the restore and the web update do to the main window beyond the shared context.
    struct MainWindow
    {
        QWidget* window = nullptr;               // the one window a restore or an update leaves open
        QAction* webUpdateItem = nullptr;        // greyed while an update runs
        QLabel* progress = nullptr;              // "DOWNLOADING", "DOWNLOAD COMPLETE"
        bool oldVistaOs = false;                 // backups to a drive's root are refused there
        std::function<void()> closeDatabase;     // the browse and the connection, before a restore
        std::function<void()> reopenDatabase;    // after a restore that failed
        std::function<void(bool locked)> lockForUpdate;
        std::function<void()> endAtOnce;         // after a restore or a hand-off to the updater
        std::function<void()> exit;              // the menu's Exit, when the updater is missing
    };

    MaintenanceCommands(MainContext& main, MainWindow window, Backup::DatabaseTools tools);

    void mnuBackup_Click();
    void mnuRestore_Click();
    void mnuChangeBackupDrive_Click();
    void mnuWebUpdate_Click();
    void mnuTechSupport_Click();
    void mnuAbout_Click();

    // The web update's connection to the maker's server (tests trust their own server here).
    Downloader& downloader() { return m_downloader; }
private:
    bool addfile(const QString& archivpath, const QString& fileadd);
    void restoreFailed(const QString& reason);
    enum class Fetched { Ok, Failed, Stopped };
    // A fetch of the web update. A time-out or a refused connection is told here (Stopped), as is
    // a fetch cancelled by the program's end (quietly); else the reason of a failure is kept.
    // With a sink, the body goes there and `got` tells its size and hash.
    Fetched fetch(const char* path, qint64 cap, QByteArray* bytes, QString* reason, const Downloader::Sink& sink = {},
                  Downloader::Result* got = nullptr);
    // A program file of the signed release into the installation folder: fetched no further than
    // its signed size, hashed as it comes, and put in place only when it is the signed file.
    Fetched fetchProgram(const WebUpdate::File& file, const WebUpdate::Release& release, QString* reason);
    void webUpdateEnded(bool unlock);

    // The web update's steps, in order. Each says false when the update ended there (its box shown,
    // the menu item given back).
    struct WebCheck
    {
        QString versionText;                       // versionnum.txt
        std::optional<WebUpdate::Release> release; // the signed release, when it holds
        QString releaseReason;                     // why there is none
        WebUpdate::Plan plan;
        QString notRefreshedNote;                  // the support files left as they were, for the boxes that follow
    };
    bool askToCheckForUpdates();
    bool fetchVersionText(Widgets::WaitCursor& wait, QString* versionText);
    bool fetchRelease(Widgets::WaitCursor& wait, WebCheck* check);
    bool refreshSupportFiles(Widgets::WaitCursor& wait, WebCheck* check);
    bool offerNewVersion(Widgets::WaitCursor& wait, const WebCheck& check);
    bool downloadNewProgram(const WebCheck& check);
    void handOffToUpdater();
    // The check ends before a download: the wait pointer gone, the menu item given back.
    void webCheckStopped(Widgets::WaitCursor& wait);

    MainContext& m_main;
    MainWindow m_window;
    Backup::DatabaseTools m_tools;
    Downloader m_downloader;
    QString strBackupDrive;
    bool blBackupFailed = false;
    bool m_badAddress = false;   // the last fetch was refused for its address
};
