#pragma once

#include "maintenance/Backup.h"
#include "platform/Downloader.h"

#include <QObject>

class Form1;

// The commands of the backup, the restore, the web update and the Help menu, installed on the
// main window. `tools` are the installation folder's database copy and check.
void installMaintenance(Form1& main, Backup::DatabaseTools tools);

// The commands' owner, a child of the main window (tests find it there).
class MaintenanceCommands final : public QObject
{
    Q_OBJECT

public:
    MaintenanceCommands(Form1& main, Backup::DatabaseTools tools);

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
    // A fetched program file and its signature; false (and nothing written) when either is
    // missing or the signature does not hold.
    bool fetchVerified(const char* path, QByteArray* bytes, QString* reason);
    void webUpdateEnded(bool unlock);

    Form1& m_main;
    Backup::DatabaseTools m_tools;
    Downloader m_downloader;
    QString strBackupDrive;
    bool blBackupFailed = false;
};
