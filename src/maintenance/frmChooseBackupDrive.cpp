/*
 * A dialog for choosing where backups are written and read: a writable volume's root from the
 * combo box, or a folder under it from the directory tree. The constructor lists the roots,
 * preselects the one that holds the stored destination, roots the tree there and selects the
 * stored folder if it exists. Both OK buttons go through choose(), which compares the pick with
 * the stored BackupDrive setting, asks before changing it, and on Yes writes both the setting and
 * the main context's strBackupDrive. Every path ends in close(), and closeEvent hands focus back
 * to the main context's focus sink.
 */
#include "maintenance/frmChooseBackupDrive.h"

#include "common/BackupPlace.h"

#include "common/Keys.h"
#include "common/MainContext.h"
#include "maintenance/Backup.h"
#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The label shows the stored setting as BackupPlace::named presents it, not the raw value.
QString currentText(const QString& stored)
{
    return QStringLiteral("Your Current BackUp / Restore drive is set to drive (") + BackupPlace::named(stored) + u')';
}

// The roots a backup can go to: the home folder, then every mounted volume the user can write to.
QStringList driveRoots()
{
    // The home folder comes first, so the list is never empty and index 0 is always a usable
    // fallback for the preselection below.
    QStringList roots{QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid, not ready or mounted read-only can't take a backup.
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        const QString root = volume.rootPath();
        // Pseudo file systems under /proc, /sys, /dev and /run are skipped, as is a root already
        // listed, such as a home folder that is itself a mount point.
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) || root.startsWith(QLatin1String("/dev"))
            || root.startsWith(QLatin1String("/run")) || roots.contains(root))
            continue;
        // The last test is whether this process may write to the root itself.
        if (QFileInfo(root).isWritable())
            roots << root;
    }
    return roots;
}

} // namespace

frmChooseBackupDrive::frmChooseBackupDrive(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("frmChooseBackupDrive"));
    setWindowTitle(QStringLiteral("Back Up / Restore drive"));
    // The widget is deleted when closed, so each opening builds a fresh one that rereads the
    // setting.
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);

    auto* layout = new QVBoxLayout(this);
    auto* label2 = Widgets::boldLabel(this, "Label2", QStringLiteral("Back Up To The &Root"));
    Drive1 = Widgets::named(new QComboBox(this), "Drive1", "The drive or volume to back up to");
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    label2->setBuddy(Drive1);
    Label1 = Widgets::named(new QLabel(this), "Label1", "This Is The Current Back Up Drive");
    Label1->setWordWrap(true);
    Command1 = Widgets::button(this, "Command1", QStringLiteral("OK"), "Click to save changes to back up to the root of this drive");
    Command2 = Widgets::button(this, "Command2", QStringLiteral("EXIT"), "Click to exit and Cancel any changes");
    auto* label3 = Widgets::boldLabel(this, "Label3", QStringLiteral("Or Back Up to a Specific &Folder"));
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    Dir1 = Widgets::named(new QTreeView(this), "Dir1", "The folder to back up to");
    Dir1->setAccessibleName(QStringLiteral("Folder"));
    Dir1->setModel(m_folders);
    // Only the name column stays; size, type and date are hidden.
    for (int c = 1; c < m_folders->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    label3->setBuddy(Dir1);
    Command3 = Widgets::button(this, "Command3", QStringLiteral("OK"), "Click to save changes to back up to this folder");
    // Two OK buttons: each is named for what it saves.
    Command1->setAccessibleName(QStringLiteral("OK, back up to the root of this drive"));
    Command3->setAccessibleName(QStringLiteral("OK, back up to this folder"));

    auto* driveButtons = new QHBoxLayout;
    driveButtons->addWidget(Command1);
    driveButtons->addWidget(Command2);
    layout->addWidget(label2);
    layout->addWidget(Drive1);
    layout->addWidget(Label1);
    layout->addLayout(driveButtons);
    layout->addWidget(label3);
    layout->addWidget(Dir1, 1);
    layout->addWidget(Command3);
    // 3345 x 4335 twips at least, more where the system's font needs it.
    setMinimumSize(3345 / 15, 4335 / 15);
    // The window grows to its size hint if that is larger than the minimum, and is then fixed at
    // that size.
    resize(sizeHint().expandedTo(minimumSize()));
    setFixedSize(size());

    Widgets::paintBackground(this, m_main.backgroundColor, {Command1, Command2, Command3});
    const QString stored = Settings::get(CommonKeys::BackupDrive);
    Label1->setText(currentText(stored));
    Drive1->addItems(driveRoots());
    const QString folder = Backup::destinationFolder(stored);
    // Picks the longest listed root that is a plain string prefix of the stored folder: for
    // "/media/usb/backups" with roots "/" and "/media/usb", "/" matches at length 1 and
    // "/media/usb" at length 10, so the latter wins.
    int at = -1;
    for (int i = 0; i < Drive1->count(); ++i)
        if (folder.startsWith(Drive1->itemText(i)) && (at < 0 || Drive1->itemText(i).size() > Drive1->itemText(at).size()))
            at = i;
    // With no matching root, at stays -1 and the first entry, the home folder, is chosen.
    Drive1->setCurrentIndex(qMax(at, 0));
    // Called directly because its signal is connected only below, so the preselection roots the
    // tree exactly once.
    Drive1_Change();
    // The stored folder is selected in the tree only when it still exists as a directory.
    if (QFileInfo(folder).isDir())
        Dir1->setCurrentIndex(m_folders->index(folder));

    connect(Drive1, &QComboBox::currentIndexChanged, this, &frmChooseBackupDrive::Drive1_Change);
    connect(Command1, &QPushButton::clicked, this, &frmChooseBackupDrive::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmChooseBackupDrive::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmChooseBackupDrive::Command3_Click);

    // The notice is shown while the dialog is being built, before it is centred on screen.
    if (Settings::get(CommonKeys::VistaOS) == QLatin1String("1"))
        Dialogs::instance().msgBox(
            QStringLiteral("You are running Microsoft Vista operating system so you will not be able to BackUp to the root of any hard "
                           "drive inside this computer due to the new security settings within Vista. You can however choose an external "
                           "USB drive, Directory on a drive, or floppy drive to backup to."),
            MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("For Vista Users Only"));
    Widgets::centreOnScreen(this, Widgets::Sizing::KeepSize);
}

frmChooseBackupDrive::~frmChooseBackupDrive() = default;

void frmChooseBackupDrive::Drive1_Change()
{
    // The combo's text is the root path itself, as driveRoots listed it.
    const QString root = Drive1->currentText();
    // A root that is no longer a directory gets a warning, and the tree keeps its previous root.
    if (!QFileInfo(root).isDir()) {
        Dialogs::instance().msgBox(
            QStringLiteral("An error has occured while accessing a drive. It may be having problems or is taking to long to respond. "
                           "Another possible explanation is you are trying to acces a CD\\DVD drive, you should not use this type of "
                           "drive for your backup."),
            MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Error - Drive Error"));
        return;
    }
    // Setting the model's root path starts it watching that folder; the view is then rooted at the
    // same index.
    m_folders->setRootPath(root);
    Dir1->setRootIndex(m_folders->index(root));
}

void frmChooseBackupDrive::choose(const QString& chosen, const QString& questionStart)
{
    // The stored value is trimmed before comparing, so stray spaces around it don't count as a
    // change.
    const QString current = Settings::get(CommonKeys::BackupDrive).trimmed();
    // An empty choice closes the dialog without a question or a change.
    if (chosen.isEmpty()) {
        close();
        return;
    }
    // Only a different choice asks for confirmation; the same one just says nothing changed.
    if (chosen != current) {
        if (Dialogs::instance().msgBox(questionStart + current + QStringLiteral(") to (") + chosen
                                           + QStringLiteral("). Make sure this drive has the ability to be written to. If it's a floppy "
                                                            "drive make sure a floppy disk is inserted. Do you want to make this change? "
                                                            "Click No to cancel."),
                                       MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Back-Up Drive Change?"))
            == MsgAnswer::vbYes) {
            // The setting and the main context's copy are both updated, so the change holds now
            // and on the next start.
            Settings::put(CommonKeys::BackupDrive, chosen);
            m_main.strBackupDrive = chosen;
            Dialogs::instance().msgBox(QStringLiteral("You have chosen drive ") + chosen
                                           + QStringLiteral(" as your backup drive. The backup file will be created on the root of this "
                                                            "drive and look like ")
                                           + QDir(chosen).filePath(QStringLiteral("backup.zip"))
                                           + QStringLiteral(". This change in the backup drive will be saved for future use."),
                                       MsgButtons::OKOnly, MsgIcon::Information,
                                       QStringLiteral("Velmora Software - BackUp Destination Has Changed"));
        } else {
            Dialogs::instance().msgBox(QStringLiteral("User cancelled. No changes to the Backup drive have been made."), MsgButtons::OKOnly,
                                       MsgIcon::Information, QStringLiteral("BackUp Drive - User Cancelled - Unchanged"));
        }
    } else {
        Dialogs::instance().msgBox(QStringLiteral("You have chosen the same drive that is currently the Backup drive. No changes to the "
                                                  "BackUp drive have been made."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("BackUp Drive Unchanged"));
    }
    // Every answered case closes the dialog.
    close();
}

// Saves the root shown in the combo box, trimmed.
void frmChooseBackupDrive::Command1_Click()
{
    // The whole root: a volume on this system is a folder path, not a two-letter drive.
    choose(Drive1->currentText().trimmed(), QStringLiteral("You have chosen to change the BackUp drive from ("));
}

void frmChooseBackupDrive::Command3_Click()
{
    const QModelIndex at = Dir1->currentIndex();
    // The selected folder's full path, or the combo's root when nothing in the tree is selected.
    choose(at.isValid() ? m_folders->filePath(at) : Drive1->currentText(), QStringLiteral("You have chosen to change the Backup drive from ("));
}

void frmChooseBackupDrive::Command2_Click()
{
    // Closing without a choice leaves the setting as it was.
    close();
}

void frmChooseBackupDrive::closeEvent(QCloseEvent* event)
{
    // Runs on every way the dialog closes, including the window's own close, and returns focus to
    // the main context's focus sink.
    m_main.focusSink();
    event->accept();
}
