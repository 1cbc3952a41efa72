/*
 * Wires the main window's maintenance and help menu items to one command object that it parents to
 * that window. The object reaches the window only through the hook lambdas in MainWindow. Backup
 * and restore run the archive work off the window thread behind a modal progress box, and the zip
 * layer's questions are sent back to the window thread. The web update is a chain of steps that
 * share one WebCheck: version text, signed release, plan, support files, offer, and download. Each
 * step reports its own failure and re-enables the menu item, and only a full chain hands off to
 * the updater and ends the program.
 */
#include "maintenance/MaintenanceCommands.h"

#include "common/BackupPlace.h"
#include "common/Keys.h"
#include "common/Program.h"
#include "maintenance/WebUpdate.h"
#include "maintenance/ZipWrapper.h"
#include "maintenance/frmChooseBackupDrive.h"
#include "platform/Environment.h"
#include "platform/NoFollow.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>


namespace {

// A blank line between paragraphs of a message box; the zip layer's and check's reasons are added
// after it.
const QString CrLf2 = QStringLiteral("\r\n\r\n");
const QString LatestVersion = QStringLiteral("Make sure you have the latest version of Velmora Software before making a BackUp.");
const QString NotConnected = QStringLiteral(
    "You are not connected to the internet, or a firewall program has blocked access to the internet, or Velmoras "
    "connection timed out. If the firewall has blocked access adjust your settings to allow the file Tickwell.exe to "
    "access the internet. Please try again");

// An OK-only box, with the information icon unless a caller asks for another.
void info(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Information)
{
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, icon, title);
}

// A 12-hour time with AM/PM; for example, 14:05 gives "2:05 PM". It is stored beside the date of
// the last backup or restore.
QString timeNow()
{
    return Vb::formatTime(Clock::now().time(), QStringLiteral("h:mm AM/PM"));
}

// Runs `work` off the window thread behind a modal progress box: the windows stay painted, and
// nothing else can be started while the archive is written or read. The work cannot be stopped
// half-way without leaving a half-written file, so an exit asked meanwhile waits for it (it is
// listed as running work) and `ending` tells the caller to start nothing after it.
template <class Work>
auto withProgress(QWidget* owner, const QString& label, bool& ending, Work work) -> decltype(work())
{
    // The result starts value-initialized and is filled by the worker through the reference
    // capture. The worker's progress callback is ignored, and the helper's own return becomes
    // `ending`.
    decltype(work()) result{};
    ending = Widgets::runBehindProgress(owner, Program::title(), label, QStringLiteral("MaintenanceProgress"),
                                        [&](const std::function<void(const QString&)>&) { result = work(); });
    return result;
}

// Runs `ask` on the window thread and waits for its answer, so that the worker of withProgress
// never makes a box itself. An error is no answer: it never crosses the hand-over.
template <class Ask>
auto onWindowThread(Ask ask) -> decltype(ask())
{
    using Answer = decltype(ask());
    QCoreApplication* app = QCoreApplication::instance();
    // With no application, or when already on the window thread, the question is asked directly. A
    // blocking queued call to its own thread would wait forever.
    if (!app || QThread::currentThread() == app->thread())
        return ask();
    // The answer stays value-initialized if `ask` throws, so the zip layer then gets the default
    // answer rather than an exception.
    Answer answer{};
    // The blocking connection holds the worker here until the lambda has run, which keeps the
    // references to `answer` and `ask` valid.
    QMetaObject::invokeMethod(app, [&] {
        try {
            answer = ask();
        } catch (const std::exception& e) {
            qWarning("A question of the zip layer could not be asked: %s", e.what());
        } catch (...) {
            qWarning("A question of the zip layer could not be asked.");
        }
    }, Qt::BlockingQueuedConnection);
    return answer;
}

int askOverwrite(const QString& file)
{
    const MsgAnswer a = Dialogs::instance().msgBox(QStringLiteral("Overwrite ") + file + u'?', MsgButtons::YesNoCancel,
                                                   MsgIcon::Exclamation, QStringLiteral("VBUnZip32 - File Already Exists!"));
    // No maps to ReplaceNo and Cancel to ReplaceCancel. Any other answer, including Yes, maps to
    // ReplaceYes.
    return a == MsgAnswer::vbNo ? CodeModule::ReplaceNo : a == MsgAnswer::vbCancel ? CodeModule::ReplaceCancel : CodeModule::ReplaceYes;
}

QString askPassword()
{
    const QString text = QStringLiteral("Please Enter The Password!");
    // The real prompt hides what is typed; a test's scripted boxes answer as for any prompt.
    if (!dynamic_cast<QtDialogs*>(&Dialogs::instance()))
        return Dialogs::instance().inputBox(text, Program::title());
    // The text is captured only through textValueSelected; a cancelled prompt returns an empty
    // string.
    auto* prompt = new QInputDialog(QApplication::activeWindow());
    prompt->setWindowTitle(Program::title());
    prompt->setLabelText(text);
    prompt->setTextEchoMode(QLineEdit::Password);
    QString typed;
    QObject::connect(prompt, &QInputDialog::textValueSelected, [&typed](const QString& t) { typed = t; });
    return Dialogs::execBox(prompt, text) == QDialog::Accepted ? typed : QString();
}

} // namespace

void installMaintenance(Form1& main, Backup::DatabaseTools tools)
{
    // The hooks are lambdas over `main`, so the command object never reaches the main window's
    // database or controls directly.
    MaintenanceCommands::MainWindow window;
    window.window = &main;
    window.webUpdateItem = main.action(QStringLiteral("mnuWebUpdate"));
    window.progress = main.controls().webProgress;
    window.oldVistaOs = main.bytVistaOS == 1;
    // The browse recordset is released before the connection closes, so nothing keeps using the
    // connection while the file is replaced.
    window.closeDatabase = [&main] {
        main.rsBrowse.reset();
        main.conn.close();
    };
    window.reopenDatabase = [&main] { main.reopenDatabase(); };
    window.lockForUpdate = [&main](bool locked) {
        if (locked)
            main.fncDisableAllObjectsForUpdate();
        else
            main.fncEnableAllObjectsAfterUpdate();
    };
    window.endAtOnce = [&main] { main.endAtOnce(); };
    window.exit = [&main] { main.mnuEnd_Click(); };
    // The constructor parents the object to the main window, so it lives as long as that window
    // and needs no other owner.
    auto* commands = new MaintenanceCommands(main, std::move(window), std::move(tools));
    // The zip layer's questions, in the program's boxes, on the window thread.
    CodeModule::setPrompts({[](const QString& file) { return onWindowThread([&file] { return askOverwrite(file); }); },
                            [](const QString&) { return onWindowThread(askPassword); }});
    WindowRegistry::instance().registerWindow(QStringLiteral("frmChooseBackupDrive"), [&main] {
        return new frmChooseBackupDrive(main);
    });
    WindowRegistry::instance().closeForSearch(QStringLiteral("frmChooseBackupDrive"));

    // A menu item the main window does not have is skipped. Handlers connect to the command
    // object, so they go away with it.
    auto on = [&main, commands](const char* name, void (MaintenanceCommands::*handler)()) {
        if (QAction* a = main.action(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, commands, handler);
    };
    on("mnuBackup", &MaintenanceCommands::mnuBackup_Click);
    on("mnuRestore", &MaintenanceCommands::mnuRestore_Click);
    on("mnuChangeBackupDrive", &MaintenanceCommands::mnuChangeBackupDrive_Click);
    on("mnuWebUpdate", &MaintenanceCommands::mnuWebUpdate_Click);
    on("mnuTechSupport", &MaintenanceCommands::mnuTechSupport_Click);
    on("mnuAbout", &MaintenanceCommands::mnuAbout_Click);

    // The pages of the maker's site.
    auto page = [&main](const char* name, const char* path, QStringList closes) {
        QAction* a = main.action(QString::fromLatin1(name));
        if (!a)
            return;
        const QString where = QString::fromLatin1(path);
        QObject::connect(a, &QAction::triggered, &main, [&main, where, closes] {
            for (const QString& w : closes)
                WindowRegistry::instance().unload(w);
            Shell::open(Settings::get(CommonKeys::MakerWebAddress) + where);
            main.focusSink();
        });
    };
    // Registry names of the windows that each help page closes before opening.
    const QString viewer = QStringLiteral("frmScreenForm"), dupes = QStringLiteral("Form2"), users = QStringLiteral("Form3");
    page("mnuTutorial", "/vltutorial.htm", {dupes, users});
    page("mnuWebSite", "", {viewer, dupes, users});
    page("mnuReportProblems", "/contact.php", {});
    page("mnuVersionHistory", "/history.htm", {viewer, dupes, users});
    // This item explains the online version in a box first, then opens its page under the maker
    // address.
    if (QAction* a = main.action(QStringLiteral("mnuWebWorkOrderSubmission"))) {
        QObject::connect(a, &QAction::triggered, &main, [&main] {
            WindowRegistry::instance().unload(QStringLiteral("frmScreenForm"));
            info(QStringLiteral("Velmora Software also comes as a web based version: work orders are entered and followed "
                                "in a browser from any computer. Sign on with the sample user DEMO and the password DEMO to "
                                "try it."),
                 QStringLiteral("Online Version"));
            Shell::open(Settings::get(CommonKeys::MakerWebAddress) + QStringLiteral("/online/"));
            main.focusSink();
        });
    }
}

MaintenanceCommands::MaintenanceCommands(MainContext& main, MainWindow window, Backup::DatabaseTools tools)
    : QObject(window.window)
    , m_main(main)
    , m_window(std::move(window))
    , m_tools(std::move(tools))
{
    setObjectName(QStringLiteral("MaintenanceCommands"));
}

// ---- backup ------------------------------------------------------------------------------------

void MaintenanceCommands::mnuBackup_Click()
{
    WindowRegistry::instance().unloadForSearch();
    // The destination is read from the settings on each backup, so a change made in the drive
    // chooser takes effect at once.
    strBackupDrive = Settings::get(CommonKeys::BackupDrive);
    // Reset here because addfile only ever sets the flag; without the reset, an earlier failure
    // would hide a later success.
    blBackupFailed = false;
    if (m_window.oldVistaOs)
        Dialogs::instance().msgBox(
            QStringLiteral("You are running Microsoft Vista operating system so you will not be able to BackUp to the root of "
                           "any hard drive inside this computer due to the new security settings within Vista. You can however "
                           "choose an external USB drive, Directory on a drive, or floppy drive to backup to."),
            MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("For Vista Users Only"));
    QString question;
    // The "a:" destination gets the disk-insertion wording; every other destination gets the
    // shorter preparation text. Both name the destination through BackupPlace::named.
    if (strBackupDrive == QLatin1String("a:"))
        question = QStringLiteral("Insert the BackUp Floppy Disk into the A: drive, or if you have chosen another drive make sure it "
                                  "is ready. Only use this Disk for this program. BackUp doesn't BackUp password information. To choose "
                                  "another drive to perform BackUp on go to menu option Settings, Properties, Change BackUp Drive. The "
                                  "default BackUp drive is (c:). the current BackUp drive is (")
                   + BackupPlace::named(strBackupDrive) + QStringLiteral(").") + CrLf2 + LatestVersion;
    else
        question = QStringLiteral("Prepare your BackUp drive. To choose another drive to perform BackUp on go to menu option Settings, "
                                  "Properties, Change BackUp Drive.")
                   + CrLf2 + QStringLiteral("The current BackUp drive is (") + BackupPlace::named(strBackupDrive) + QStringLiteral(").") + CrLf2 + LatestVersion;
    // Cancel ends the command before anything is read or written. Any other answer starts the
    // backup.
    if (Dialogs::instance().msgBox(question, MsgButtons::OKCancel, MsgIcon::None,
                                   Program::title() + QStringLiteral(" - BACKUP TO DRIVE ") + Backup::shownDestination(strBackupDrive))
        == MsgAnswer::vbCancel)
        return;

    {
        // The wait cursor is scoped to the archive work, so it is gone before the result boxes
        // show.
        const Widgets::WaitCursor wait;
        addfile(Backup::archivePath(strBackupDrive), QStringLiteral("work.mdb"));
    }
    m_main.focusSink();
    // The last-backup date and time are stored only after a successful archive; a failure leaves
    // the previous values.
    if (!blBackupFailed) {
        Settings::put(CommonKeys::BackUpDate, DateText::todayText(m_main.dateFormat()));
        Settings::put(CommonKeys::BackUpTime, timeNow());
        info(QStringLiteral("BackUp is Complete."), QStringLiteral("Velmora Software"));
    } else {
        info(QStringLiteral("BackUp has Failed. Make sure your BackUp drive is ready. Please try again. Don't perform a backup "
                            "on a networked copy of Velmora Software. Tip: Try Restarting Velmora Software."),
             Program::title());
    }
    m_main.focusSink();
}

bool MaintenanceCommands::addfile(const QString& archivpath, const QString& fileadd)
{
    // The destination is read again because the error wording below depends on it.
    strBackupDrive = Settings::get(CommonKeys::BackupDrive);
    const QString database = Environment::installFile(fileadd);
    const QString work = Environment::tempFolder();
    // The worker reads these local copies through the lambda's reference capture. That holds
    // because withProgress returns only after the work is done.
    const Backup::DatabaseTools tools = m_tools;
    bool ending = false;   // the archive is whole either way; what follows is said or kept for later as usual
    const Backup::Outcome out = withProgress(m_window.window, QStringLiteral("Backing up work.mdb ..."), ending,
                                             [&] { return Backup::makeArchive(database, archivpath, work, tools); });
    if (out.ok())
        return true;
    QString text;
    QString title;
    // A locked database gets its own box with the reason alone. The drive advice below would point
    // the user at the wrong cause.
    if (out.code == Backup::Outcome::Locked) {
        Dialogs::instance().msgBox(out.reason, MsgButtons::OKOnly, MsgIcon::Exclamation, Program::title() + QStringLiteral(" - Database In Use"));
        m_main.focusSink();
        blBackupFailed = true;
        return false;
    }
    // As in the backup question, only "a:" gets the disk wording; everything else gets the general
    // disk-error text.
    if (strBackupDrive == QLatin1String("a:")) {
        text = QStringLiteral("The Floppy Disk either isn't in the A: drive, the disk is full, the disk is damaged, or this computer "
                              "doesn't have a floppy drive. Use the same disk each time, and don't use this disk for any other purpose. "
                              "Please place a Disk into the drive and try again. If you have chosen another drive make sure it is ready");
        title = Program::title() + QStringLiteral(" - Floppy Disk Error");
    } else {
        text = QStringLiteral("The BackUp drive reported and error. Either the disk is full, the disk is damaged, or the drive doesn't "
                              "have write access. If you are running Velmora on Microsoft Vista then you can't save to the root of the "
                              "C: drive. If so go to Settings, Properties, Change Back-Up / Restore Drive. Make sure it is ready and try "
                              "again. If this doesn't work then restart Velmora Software and try again.");
        title = Program::title() + QStringLiteral(" - Disk Error");
    }
    // What actually went wrong comes after the message's general advice.
    if (!out.reason.isEmpty())
        text += CrLf2 + out.reason;
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, title);
    m_main.focusSink();
    blBackupFailed = true;
    return false;
}

// ---- restore -----------------------------------------------------------------------------------

void MaintenanceCommands::restoreFailed(const QString& reason)
{
    // The fixed advice comes first; a specific reason from the archive or the replace step follows
    // after a blank line.
    QString text = QStringLiteral("An Error has occured with your restore. The BackUp drive isn't in the drive or the backup.zip file "
                                  "isn't on the drive. Don't perform a restore on a networked copy of Velmora Software.");
    if (!reason.isEmpty())
        text += CrLf2 + reason;
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, Program::title() + QStringLiteral(" - Restore Error"));
    m_main.focusSink();
}

void MaintenanceCommands::mnuRestore_Click()
{
    strBackupDrive = Settings::get(CommonKeys::BackupDrive);
    const QString title = Program::title() + QStringLiteral(" - RESTORE");
    // The first of two confirmations. Anything but Yes leaves the database untouched.
    if (Dialogs::instance().msgBox(
            QStringLiteral("Are you sure you want to restore and replace the current Database? WARNING! No other copies of Velmora "
                           "Software can be running on network while restoring, or an error will occur. Close any open windows other "
                           "than this one before continuing.")
                + CrLf2 + QStringLiteral("Current Restore drive is (") + BackupPlace::named(strBackupDrive) + u')',
            MsgButtons::YesNo, MsgIcon::None, title)
        != MsgAnswer::vbYes)
        return;
    // The wording depends on whether the destination is "a:". Cancel at this second box still
    // stops before any file is read.
    const QString prepare =
        strBackupDrive == QLatin1String("a:")
            ? QStringLiteral("Insert the BackUp Floppy Disk into the A: drive, or if you have chosen another drive make sure it is "
                             "ready. Shut down all other copies of Velmora Software running on network, or an error will occur. Don't "
                             "perform a restore on a networked copy of Velmora Software. Only use this Disk for this program. Press "
                             "Cancel to prevent the restore operation from occurring.")
            : QStringLiteral("Prepare your BackUp drive. Shut down all other copies of Velmora Software running on network, or an "
                             "error will occur. Don't perform a restore on a networked copy of Velmora Software. If your BackUp drive "
                             "is a floppy drive only use it for this program. Press Cancel to prevent the restore operation from "
                             "occurring.");
    if (Dialogs::instance().msgBox(prepare, MsgButtons::OKCancel, MsgIcon::None, title) == MsgAnswer::vbCancel)
        return;

    // The archive is read and its database checked before anything is closed: a missing,
    // damaged or foreign backup changes nothing.
    Widgets::WaitCursor wait;
    // The archive path comes from the same stored destination the backup writes to.
    const QString archive = Backup::archivePath(strBackupDrive);
    // The staging folder sits under the temp folder, and stageRestore clears it before unzipping.
    const QString staging = QDir(Environment::tempFolder()).filePath(QStringLiteral("restore-stage"));
    const Backup::DatabaseTools tools = m_tools;
    QString staged;
    bool ending = false;
    const Backup::Outcome read = withProgress(m_window.window, QStringLiteral("Reading backup.zip ..."), ending,
                                              [&] { return Backup::stageRestore(archive, staging, tools, &staged); });
    if (ending) {   // the program is being ended: the database stays as it is
        // The wait cursor is released before every box or return, so the arrow cursor is back when
        // the user must answer.
        wait.release();
        QDir(staging).removeRecursively();
        return;
    }
    // stageRestore has already removed its staging folder on each of its failures, so only the
    // message is left to show.
    if (!read.ok()) {
        wait.release();
        restoreFailed(read.reason);
        return;
    }

    // Every other window closes through its own close steps, so what it holds is saved; one
    // that will not close stops the restore before the database is touched.
    if (!WindowRegistry::instance().unloadAllBut(m_window.window)) {
        // The staged copy is discarded too, so a later restore stages afresh from the archive.
        wait.release();
        QDir(staging).removeRecursively();
        info(QStringLiteral("The restore was not started: a window is still open with work that has not been saved. Save or "
                            "close it, then restore again."),
             title, MsgIcon::Exclamation);
        m_main.focusSink();
        return;
    }

    // The connection is closed only now, after staging and closing the windows have succeeded, so
    // that no open handle holds the file during the swap.
    m_window.closeDatabase();
    const Backup::Outcome put = Backup::replaceDatabase(staged, Environment::installFile(QStringLiteral("work.mdb")));
    // Staging is removed whether or not the swap worked; the swap has already moved or copied what
    // it needed.
    QDir(staging).removeRecursively();
    if (!put.ok()) {
        wait.release();
        // A failed swap leaves the old file in place, so the database is reopened and the program
        // carries on as before.
        m_window.reopenDatabase();
        restoreFailed(put.reason);
        return;
    }
    // After a successful restore the database is not reopened. The date and time are stored, and
    // the program ends at once so that the restored file is loaded at the next start.
    wait.release();
    info(QStringLiteral("Restore is Complete. Click OK to close Velmora Software. Restart program to resume."),
         QStringLiteral("Velmora Software"));
    Settings::put(CommonKeys::RestoreDate, DateText::todayText(m_main.dateFormat()));
    Settings::put(CommonKeys::RestoreTime, timeNow());
    m_window.endAtOnce();
}

void MaintenanceCommands::mnuChangeBackupDrive_Click()
{
    WindowRegistry& windows = WindowRegistry::instance();
    // If the chooser is already showing, it is brought forward instead of a second one being made.
    if (QWidget* shown = windows.find(QStringLiteral("frmChooseBackupDrive")); shown && shown->isVisible()) {
        shown->activateWindow();
        shown->setFocus();
        return;
    }
    windows.show(QStringLiteral("frmChooseBackupDrive"));
}

// ---- web update --------------------------------------------------------------------------------

MaintenanceCommands::Fetched MaintenanceCommands::fetch(const char* path, qint64 cap, QByteArray* bytes, QString* reason,
                                                        const Downloader::Sink& sink, Downloader::Result* got)
{
    // The server is always the stored maker address with `path` appended. `m_badAddress` keeps the
    // last call's verdict for fetchVersionText.
    Downloader::Result r = m_downloader.get(Settings::get(CommonKeys::MakerWebAddress), QString::fromLatin1(path), cap, sink);
    m_badAddress = r.badAddress;
    // The full result goes back even on failure, so that fetchProgram can see whether the body was
    // too large.
    if (got)
        *got = r;
    // `reason` is written only on failure and must not be null; `bytes` may be null when a sink
    // takes the body.
    if (r.ok) {
        if (bytes)
            *bytes = std::move(r.body);
        return Fetched::Ok;
    }
    *reason = r.reason;
    // A cancelled download stops the chain without a box. Other failures that are neither a
    // timeout nor a refusal are left to the caller.
    if (r.cancelled)
        return Fetched::Stopped;
    if (!r.timedOut && !r.refused)
        return Fetched::Failed;
    // A timeout or refusal hides the progress label and shows its own box, then returns Stopped so
    // that the whole check ends there.
    if (m_window.progress)
        m_window.progress->hide();
    if (r.timedOut)
        Dialogs::instance().msgBox(NotConnected + QStringLiteral(", or restart Velmora Software."), MsgButtons::OKOnly,
                                   MsgIcon::Critical, QStringLiteral("Internet Error"));
    else
        Dialogs::instance().msgBox(QStringLiteral("Your firewall has blocked Velmora Software from accessing the internet"),
                                   MsgButtons::OKOnly, MsgIcon::None, Program::title());
    return Fetched::Stopped;
}

MaintenanceCommands::Fetched MaintenanceCommands::fetchProgram(const WebUpdate::File& file, const WebUpdate::Release& release,
                                                               QString* reason)
{
    // The new program is looked up in the signed release under the main program's name; every
    // other file uses its stored name.
    const QString name = file.stored == WebUpdate::NewProgram.stored ? QStringLiteral("Tickwell.exe") : QString::fromLatin1(file.stored);
    const std::optional<qint64> size = WebUpdate::signedSize(release, name);
    // A file absent from the signed release is refused. checkFile with size 0 and no hash is
    // called only to word the reason.
    if (!size) {
        *reason = WebUpdate::checkFile(release, name, 0, {});
        return Fetched::Failed;
    }
    const QString target = Environment::installFile(QString::fromLatin1(file.stored));
    try {
        // The bytes go into the replacement, and only commit puts them at the target. Every
        // failure path returns before commit.
        NoFollow::Replacement replacement(target);
        Downloader::Result got;
        // Each downloaded chunk is written straight into the replacement. A write error becomes
        // text for the downloader instead of an exception.
        const auto toFile = [&replacement](const char* bytes, qint64 count) {
            try {
                replacement.write(bytes, count);
                return QString();
            } catch (const VbError& e) {
                return e.reason();
            }
        };
        // The cap is the smaller of the signed size and the program cap; for example, a signed
        // 3,000,000 bytes caps the download at 3,000,000.
        const Fetched fetched = fetch(file.path, std::min(*size, WebUpdate::ProgramCap), nullptr, reason, toFile, &got);
        if (fetched != Fetched::Ok) {
            // A body larger than the signed size replaces the downloader's reason with one naming
            // the size and release version.
            if (got.tooLarge)
                *reason = QStringLiteral("%1 from the server is larger than the %2 bytes of the signed release %3 and was not used.")
                              .arg(name)
                              .arg(*size)
                              .arg(release.version.text());
            return fetched;
        }
        *reason = WebUpdate::checkFile(release, name, got.size, got.sha256);
        if (!reason->isEmpty())
            return Fetched::Failed;
        replacement.commit(true);
        return Fetched::Ok;
    } catch (const VbError& e) {
        *reason = QStringLiteral("%1 could not be written: %2").arg(target, e.reason());
        return Fetched::Failed;
    }
}

// `unlock` is true only after downloadNewProgram has locked the main window. Earlier steps pass
// false.
void MaintenanceCommands::webUpdateEnded(bool unlock)
{
    if (unlock)
        m_window.lockForUpdate(false);
    if (m_window.webUpdateItem)
        m_window.webUpdateItem->setEnabled(true);
    m_main.focusSink();
}

void MaintenanceCommands::mnuWebUpdate_Click()
{
    // Each step reports its own failure and ends the check, so the order matters: version text,
    // signed release, plan, support files, offer, download, then hand-off.
    if (!askToCheckForUpdates())
        return;
    // The cursor is passed down so each step can release it before showing a box.
    Widgets::WaitCursor wait;
    m_main.hideSearchArrows();
    // The menu item stays disabled for the whole check, so a second check cannot start.
    // webUpdateEnded enables it again.
    if (m_window.webUpdateItem)
        m_window.webUpdateItem->setEnabled(false);
    WebCheck check;
    if (!fetchVersionText(wait, &check.versionText) || !fetchRelease(wait, &check))
        return;
    // The plan weighs the server's version text and the verified release against the running
    // version.
    check.plan = WebUpdate::plan(check.versionText, check.release, check.releaseReason, WebUpdate::runningVersion());
    if (!refreshSupportFiles(wait, &check) || !offerNewVersion(wait, check) || !downloadNewProgram(check))
        return;
    handOffToUpdater();
}

bool MaintenanceCommands::askToCheckForUpdates()
{
    // Checked before anything is fetched: without the updater the download could never be used.
    if (!QFileInfo::exists(Environment::installFile(QStringLiteral("Updater.exe")))) {
        Dialogs::instance().msgBox(QStringLiteral("The file Updater.exe is missing from the installation folder. Make sure this file is "
                                                  "in the folder and try again, or you can download this file from our website at (")
                                       + Settings::get(CommonKeys::MakerWebAddress)
                                       + QStringLiteral("). This program can't run a Web Update without this file."),
                                   MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Updater.exe is missing"));
        return false;
    }
    info(QStringLiteral("If you have networked this Software you need to close all networked copies of Velmora Software other than "
                        "this one, otherwise an error may occur. You can also download the update manually from our website. To go to "
                        "our web site Click on the Help Menu item and click Velmora Software Web Site."),
         QStringLiteral("Web Update - Important Information - Updates are Always Free"));
    if (Dialogs::instance().msgBox(
            QStringLiteral("Would you like to check the Velmora Software Website for any updates? If this Application is networked close "
                           "all networked copies first. If you download an updated version of Velmora Software while other network "
                           "users are using this one an error will occur. If you are running a firewall application you will need to "
                           "allow this program to access the internet. If this program is blocked by the firewall it may stop "
                           "responding. If this is the case then exit Velmora Software then adjust your firewall settings and try "
                           "again."),
            MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Web Update - Updates are Always Free"))
        != MsgAnswer::vbYes) {
        // Declining only returns focus; the menu item has not been disabled yet.
        m_main.focusSink();
        return false;
    }
    return true;
}

void MaintenanceCommands::webCheckStopped(Widgets::WaitCursor& wait)
{
    // Nothing is locked before the download, so this ends a check without unlocking.
    wait.release();
    webUpdateEnded(false);
}

bool MaintenanceCommands::fetchVersionText(Widgets::WaitCursor& wait, QString* versionText)
{
    QByteArray bytes;
    QString reason;
    // Stopped means a box was already shown or the fetch was cancelled. Failed continues with
    // empty bytes, which the emptiness test below catches.
    if (fetch("/versionnum.txt", WebUpdate::VersionCap, &bytes, &reason) == Fetched::Stopped) {
        webCheckStopped(wait);
        return false;
    }
    *versionText = QString::fromLatin1(bytes).trimmed();
    if (!versionText->isEmpty())
        return true;
    webCheckStopped(wait);
    // A bad maker address gets its own box with the downloader's reason instead of the connection
    // advice.
    if (m_badAddress) {
        Dialogs::instance().msgBox(reason, MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Web Update - Maker's Address"));
        return false;
    }
    QString text = NotConnected + u'.';
    if (!reason.isEmpty())
        text += CrLf2 + reason;
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Internet Error"));
    return false;
}

bool MaintenanceCommands::fetchRelease(Widgets::WaitCursor& wait, WebCheck* check)
{
    QByteArray manifest, signature;
    QString reason;
    // The manifest's failure reason goes straight into `releaseReason`. When the manifest fails,
    // the check goes on without a release and the plan decides what that allows.
    Fetched got = fetch(WebUpdate::ManifestPath, WebUpdate::TextCap, &manifest, &check->releaseReason);
    if (got == Fetched::Ok) {
        got = fetch(WebUpdate::ManifestSignaturePath, WebUpdate::TextCap, &signature, &reason);
        // A signature that failed to arrive is passed as empty, so verifyRelease is the one to
        // refuse the manifest.
        if (got == Fetched::Failed)
            signature.clear();   // verifyRelease names the missing signature
        if (got != Fetched::Stopped)
            check->release = WebUpdate::verifyRelease(manifest, signature, &check->releaseReason);
    }
    if (got == Fetched::Stopped) {
        webCheckStopped(wait);
        return false;
    }
    return true;
}

bool MaintenanceCommands::refreshSupportFiles(Widgets::WaitCursor& wait, WebCheck* check)
{
    // The support files are refreshed on every check; a program file only as the signed release
    // names it, and never from a release older than the running program. A file whose fetch
    // failed is left as it was.
    QStringList notRefreshed;
    // One failed file does not end the loop: its reason is collected and the file is left as it
    // was. Only a Stopped fetch ends the check.
    for (const WebUpdate::File& f : WebUpdate::SupportFiles) {
        QString reason;
        Fetched got = Fetched::Failed;
        // Text support files are fetched and written directly. A fetch that worked but could not
        // be written counts as failed.
        if (!f.program) {
            QByteArray bytes;
            got = fetch(f.path, WebUpdate::TextCap, &bytes, &reason);
            if (got == Fetched::Ok && !WebUpdate::writeFile(Environment::installFile(QString::fromLatin1(f.stored)), bytes, false, &reason))
                got = Fetched::Failed;
        } else if (reason = check->plan.programFileRefusal(QString::fromLatin1(f.stored)); reason.isEmpty()) {
            got = fetchProgram(f, *check->release, &reason);
        }
        if (got == Fetched::Stopped) {
            webCheckStopped(wait);
            return false;
        }
        if (got != Fetched::Ok)
            notRefreshed << reason;
    }
    // Reasons are joined with spaces behind a blank line. The note is appended to the up-to-date
    // box or to the offer.
    if (!notRefreshed.isEmpty())
        check->notRefreshedNote = CrLf2 + QStringLiteral("Not refreshed: ") + notRefreshed.join(u' ');
    return true;
}

bool MaintenanceCommands::offerNewVersion(Widgets::WaitCursor& wait, const WebCheck& check)
{
    const WebUpdate::Version& running = check.plan.running;
    // Invalid means the server's version text is not three numbers, so nothing can be compared.
    if (check.plan.verdict == WebUpdate::Compare::Invalid) {
        webCheckStopped(wait);
        Dialogs::instance().msgBox(QStringLiteral("The server's version number (") + check.versionText
                                       + QStringLiteral(") is not three numbers such as 1.2.3, so no update was looked for. Please try "
                                                        "again later."),
                                   MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Internet Error"));
        return false;
    }
    // Up to date still ends the check, after the support files were already refreshed above.
    if (check.plan.verdict == WebUpdate::Compare::UpToDate) {
        info(QStringLiteral("Your version of Velmora Software ") + running.text()
                 + QStringLiteral(" is up to date. Please check again later since this software is updated often. If you want to see "
                                  "the version History of Velmora Software click Version History under the help menu.")
                 + check.notRefreshedNote,
             QStringLiteral("Velmora Software - Up To Date"));
        webCheckStopped(wait);
        return false;
    }
    // The cursor is released before the question because the user must answer. A No re-enables the
    // menu item and ends the check.
    wait.release();
    if (Dialogs::instance().msgBox(
            QStringLiteral("Congratulations there is An Updated version of Velmora Software Available to download. Your Current Version "
                           "is (")
                + running.text() + QStringLiteral("). The New Version is (") + check.versionText
                + QStringLiteral("). If you want to see what's new in this version click Version History under the help menu. Would You "
                                 "like to Download it now? This process can't be stopped after started.")
                + check.notRefreshedNote,
            MsgButtons::YesNo, MsgIcon::None, QStringLiteral("New Version Available"))
        != MsgAnswer::vbYes) {
        webUpdateEnded(false);
        return false;
    }
    return true;
}

bool MaintenanceCommands::downloadNewProgram(const WebCheck& check)
{
    // Every window closes through its own close steps first: the hand-off ends the program
    // without the exit step, so nothing may be left unsaved.
    if (!WindowRegistry::instance().unloadAllBut(m_window.window)) {
        info(QStringLiteral("The update was not downloaded: a window is still open with work that has not been saved. Save or close "
                            "it, then run the Web Update again."),
             QStringLiteral("New Version Available"), MsgIcon::Exclamation);
        webUpdateEnded(false);
        return false;
    }
    // The main window's objects are locked from here on, so each later failure passes true to undo
    // the lock.
    m_window.lockForUpdate(true);
    QLabel* progress = m_window.progress;
    if (progress) {
        progress->setText(QStringLiteral("DOWNLOADING"));
        progress->show();
    }
    {
        const Widgets::WaitCursor downloading;
        Fetched got = Fetched::Failed;
        // A refusal from the plan skips the download, and the refusal itself becomes the reason
        // shown.
        QString reason = check.plan.downloadRefusal;
        if (reason.isEmpty())
            got = fetchProgram(WebUpdate::NewProgram, *check.release, &reason);
        // Stopped means fetch already told the user, so only the lock and menu item are restored.
        if (got == Fetched::Stopped) {
            webUpdateEnded(true);
            return false;
        }
        if (got != Fetched::Ok) {
            // The progress label is hidden before the failure box; the target file was never
            // committed.
            if (progress)
                progress->hide();
            webUpdateEnded(true);
            Dialogs::instance().msgBox(QStringLiteral("The new version could not be downloaded, so nothing was changed.") + CrLf2 + reason,
                                       MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Web Update Error"));
            return false;
        }
    }
    // On success the menu item is enabled again but the lock stays, since the program is about to
    // end.
    if (m_window.webUpdateItem)
        m_window.webUpdateItem->setEnabled(true);
    if (progress)
        progress->setText(QStringLiteral("DOWNLOAD COMPLETE"));
    return true;
}

void MaintenanceCommands::handOffToUpdater()
{
    info(QStringLiteral("The Updated version has been downloaded. Click OK to continue. Velmora Software will then close and take a few "
                        "moments to update and restart. Please be patient with this operation as it will be a few moments for it to "
                        "restart. If other network users are using this file an Error will occur. Note: Updates to the Velmora Software "
                        "are not always visually noticeable. Many updates are changes in code that allow faster program execution, or "
                        "some other improvements."),
         QStringLiteral("Download Complete - YOU MUST READ THE FOLLOWING"));
    info(QStringLiteral("Please be patient with this operation as it will be a few moments for it to restart automatically. Don't attempt "
                        "to restart Velmora Software by yourself. Check to see what's new in this new version under the Help Menu then "
                        "Version History. If you run a firewall software the next time you perform Web Update you may be asked to allow "
                        "Velmora Software access to the internet since it's a new version."),
         QStringLiteral("Download Complete - PLEASE BE PATIENT WITH THE NEXT STEP"));
    // The lower-case name on purpose: the hand-off flag stays apart from the title's, which each start resets to "not".
    Settings::save(QStringLiteral("velmora"), QString::fromLatin1(CommonKeys::DownloadReady.section),
                   QString::fromLatin1(CommonKeys::DownloadReady.name), QStringLiteral("done"));
    // The flag has already been saved, so the updater finds it once it starts.
    try {
        // The updater waits for this program to end, puts the new one in place and starts it.
        Shell::startInstalled(QStringLiteral("Updater.exe"), {Environment::installFolder(), Environment::tempFolder()});
    } catch (const VbError&) {
        Dialogs::instance().msgBox(
            QStringLiteral("The file Updater.exe is missing in the directory that this application is installed to. You will have to "
                           "locate this file, or reinstall Velmora Software to continue with a Web Update. If you are unable to do either "
                           "email us at ")
                + Settings::get(CommonKeys::MakerEmailAddress) + QStringLiteral(" to receive this file via email."),
            MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("VELMORA SOFTWARE - CRITICAL ERROR - MISSING UPDATER.EXE FILE"));
        // If the updater cannot start, the lock is lifted and the program leaves through the
        // normal exit step, not the immediate end.
        m_window.lockForUpdate(false);
        m_main.focusSink();
        m_window.exit();
        return;
    }
    // The program ends at once so the updater, which waits for it to end, can replace it.
    m_window.endAtOnce();
}

// ---- help --------------------------------------------------------------------------------------

void MaintenanceCommands::mnuTechSupport_Click()
{
    // The support program's presence is checked first so its absence gets a specific box instead
    // of a start error.
    if (!QFileInfo::exists(Environment::installFile(QStringLiteral("TechSupport.exe")))) {
        Dialogs::instance().msgBox(
            QStringLiteral("The file TechSupport.exe is missing from the installation folder. Make sure this file is in the folder and "
                           "try again, or you can run a Web Update and even if there isn't a update to the Velmora software the "
                           "TechSupport.exe will be downloaded. If you have networked Velmora close all copies of this software before "
                           "updating."),
            MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("TechSupport.exe is missing"));
        return;
    }
    try {
        // A start failure still reaches the focus reset below.
        Shell::startInstalled(QStringLiteral("TechSupport.exe"));
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("TechSupport.exe could not be started: ") + e.reason(), MsgButtons::OKOnly,
                                   MsgIcon::Critical, QStringLiteral("TechSupport.exe"));
    }
    m_main.focusSink();
}

void MaintenanceCommands::mnuAbout_Click()
{
    // The same running version that the web update compares against is shown in both the text and
    // the title.
    const QString version = WebUpdate::runningVersion().text();
    Dialogs::instance().msgBox(Program::title() + QStringLiteral(" SOFTWARE - VERSION ") + version
                                   + QStringLiteral("  -  Customer Database Management Work Order Software."),
                               MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("ABOUT ") + Program::title() + u' ' + version);
    m_main.focusSink();
}
