/*
 * A non-modal window that browses a drive, folder and file list and attaches the chosen file to
 * one work order. setFolder fills the folder list, with ".." unless at a root, and then calls
 * fillFiles. fillFiles lists the current folder through the pattern of the current Attachments
 * mode. setMode changes that filter, clears the preview and keeps the three menu checks in step. A
 * file click previews it in JPEG mode only. Insert checks the user's rights, hands the file to
 * Attachments::insert and emits inserted() on success. The order number is trimmed once and stays
 * fixed for the window's life.
 */
#include "work_orders/Form34.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/VbFormat.h"
#include "common/MainContext.h"
#include "common/Program.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

namespace {

// The first folder-list entry for going up a level; activating it moves to the parent of m_folder
// instead of joining it as a name.
const QString ParentEntry = QStringLiteral("..");

} // namespace

Form34::Form34(MainContext& main, const QString& orderNumber, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_main(main)
    , m_orderNumber(orderNumber.trimmed())
{
    setObjectName(QStringLiteral("Form34"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Browse & Add Files To Current Work Order #") + u' ' + m_orderNumber);
    Widgets::paintBackground(this, main.backgroundColor, {this});

    auto* grid = new QGridLayout(this);
    auto* bar = new QMenuBar(this);
    grid->setMenuBar(bar);
    QMenu* view = bar->addMenu(QStringLiteral("View Files"));
    view->setObjectName(QStringLiteral("mnuView"));
    QAction* open = view->addAction(QStringLiteral("Open File Folder For Current Record"));
    open->setObjectName(QStringLiteral("mnuOpenFolder"));
    connect(open, &QAction::triggered, this, &Form34::mnuOpenFolder_Click);
    QMenu* more = bar->addMenu(QStringLiteral("Add Additional File Types"));
    more->setObjectName(QStringLiteral("mnuAddMoreFiles"));
    // The group makes the three mode checks exclusive; setMode also sets each check explicitly.
    auto* modes = new QActionGroup(this);
    // Captures by reference, which is safe only because it is called here while `more` and `modes`
    // are alive. Each action it makes calls setMode with its own mode.
    auto addMode = [&](const char* name, const char* caption, Attachments::Mode m) {
        QAction* a = more->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        modes->addAction(a);
        connect(a, &QAction::triggered, this, [this, m] { setMode(m); });
        return a;
    };
    m_jpg = addMode("mnuAddJPG", "Add JPG Picture File", Attachments::Mode::Jpeg);
    m_excel = addMode("mnuAddExcel", "Add Excel Files", Attachments::Mode::Excel);
    m_any = addMode("mnuAnyTypeOfFile", "Add Any Type Of File", Attachments::Mode::AnyFile);
    // Checked to match m_mode's initial value, Jpeg.
    m_jpg->setChecked(true);

    m_drive = Widgets::named(new QComboBox(this), "Drive1", "The drive to browse");
    // Each drive is listed by its absolute path, and activating one passes that text to setFolder.
    for (const QFileInfo& d : QDir::drives())
        m_drive->addItem(d.absoluteFilePath());
    m_dirs = Widgets::named(new QListWidget(this), "Dir1", "Double-click a folder to open it");
    m_files = Widgets::named(new QListWidget(this), "File1", "Choose the file to add");
    m_dirs->setAccessibleName(QStringLiteral("Folders"));
    m_files->setAccessibleName(QStringLiteral("Files"));
    m_image = Widgets::named(new QLabel(this), "Image1", "Preview of the chosen picture");
    // A fixed 240 by 180 preview; scaled contents stretch every picture to that size.
    m_image->setFixedSize(240, 180);
    m_image->setScaledContents(true);
    m_image->setFrameShape(QFrame::Box);
    m_insert = Widgets::named(new QPushButton(QStringLiteral("Insert"), this), "Command1", "Add the chosen file to this work order");
    auto* exitButton = Widgets::named(new QPushButton(QStringLiteral("Exit"), this), "Command2", "Close this window");
    m_sink = Widgets::focusSink(this, "Text1");

    grid->addWidget(m_drive, 0, 0);
    grid->addWidget(m_dirs, 1, 0);
    grid->addWidget(m_files, 0, 1, 2, 1);
    grid->addWidget(m_image, 0, 2, 2, 1);
    grid->addWidget(m_insert, 2, 1);
    grid->addWidget(exitButton, 2, 2);
    grid->addWidget(m_sink, 2, 0);

    connect(m_drive, &QComboBox::textActivated, this, &Form34::setFolder);
    connect(m_dirs, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // For "..", QFileInfo(m_folder).absolutePath() is the parent, so "/data/orders/docs"
        // becomes "/data/orders". Any other entry is joined to m_folder as a subfolder name.
        setFolder(item->text() == ParentEntry ? QFileInfo(m_folder).absolutePath() : QDir(m_folder).filePath(item->text()));
    });
    // Only a click previews; moving the current item with the keyboard doesn't call File1_Click.
    connect(m_files, &QListWidget::itemClicked, this, &Form34::File1_Click);
    connect(m_insert, &QPushButton::clicked, this, &Form34::Command1_Click);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);

    setFolder(QDir::homePath());
    Widgets::centreOnScreen(this);
}

void Form34::setFolder(const QString& path)
{
    const QDir dir(path);
    // A path that doesn't exist is ignored, and the previous folder and both lists stay as they
    // were.
    if (!dir.exists())
        return;
    m_folder = dir.absolutePath();
    m_dirs->clear();
    if (!dir.isRoot())
        m_dirs->addItem(ParentEntry);
    // NoDotAndDotDot leaves only the hand-made ".." entry. Folders are sorted by name, ignoring
    // case.
    m_dirs->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    fillFiles();
}

void Form34::fillFiles()
{
    m_files->clear();
    const QString pattern = Attachments::pattern(m_mode);
    // Hidden and system files are listed too, filtered by the single pattern of the current mode.
    m_files->addItems(QDir(m_folder).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase));
}

void Form34::setMode(Attachments::Mode mode)
{
    m_mode = mode;
    // The old preview is cleared because it may not belong to the new list.
    m_image->clear();
    m_jpg->setChecked(mode == Attachments::Mode::Jpeg);
    m_excel->setChecked(mode == Attachments::Mode::Excel);
    m_any->setChecked(mode == Attachments::Mode::AnyFile);
    fillFiles();
}

QString Form34::chosenFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
    // Empty when no file is selected; callers pass that empty path on as it is.
    return item ? QDir(m_folder).filePath(item->text()) : QString();
}

void Form34::File1_Click()
{
    // Previews are only for JPEG mode; in the other modes a click just selects the file.
    if (m_mode != Attachments::Mode::Jpeg)
        return;
    const QImage image = Attachments::preview(chosenFile());
    // When the file can't be read as a picture, a message is shown and the previous preview stays.
    if (image.isNull()) {
        Dialogs::instance().msgBox(Attachments::notAPicture(), MsgButtons::OKOnly, MsgIcon::None, Program::title());
        return;
    }
    m_image->setPixmap(QPixmap::fromImage(image));
}

void Form34::Command1_Click()
{
    // Moving the focus to the sink first takes it off the lists before any dialog appears.
    m_sink->setFocus();
    // Attaching adds to the order's record: it takes a right to add or change orders.
    if (!m_main.userHas(MainContext::Right::Add) && !m_main.userHas(MainContext::Right::Edit)) {
        Dialogs::instance().msgBox(QStringLiteral("Your user account does not have the right to add or change work orders. No file was "
                                                  "added."),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("File Not Added"));
        return;
    }
    // inserted() is emitted before the message box, so listeners can update while the user still
    // reads the result.
    const Attachments::Outcome out = Attachments::insert(chosenFile(), m_orderNumber, m_mode);
    if (out.ok)
        Q_EMIT inserted();
    Dialogs::instance().msgBox(out.text, MsgButtons::OKOnly, out.ok ? MsgIcon::None : MsgIcon::Exclamation, out.title);
}

void Form34::mnuOpenFolder_Click()
{
    const QString folder = Attachments::orderFolder(m_orderNumber);
    // The folder path is worked out first so the message can name it; a missing folder is
    // explained, not created.
    if (!Attachments::hasFolder(m_orderNumber)) {
        Dialogs::instance().msgBox(QStringLiteral("Work Order # ") + m_orderNumber + QStringLiteral(" has no files yet. Its folder ") + folder
                                       + QStringLiteral(" is made when the first file is inserted."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("No Folder"));
        return;
    }
    // Shell::open returning false is the only failure reported here.
    if (!Shell::open(folder))
        Dialogs::instance().msgBox(QStringLiteral("The folder ") + folder + QStringLiteral(" could not be opened."), MsgButtons::OKOnly,
                                   MsgIcon::Exclamation, Program::title());
}

void Form34::closeEvent(QCloseEvent* event)
{
    // The close is always accepted, with the focus handed back to the main window.
    m_main.focusSink();
    event->accept();
}
