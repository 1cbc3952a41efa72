/*
 * Builds the Categories window: a menu bar, one name box, and the record buttons, tied to a
 * RecordBrowser through hooks that copy the Category field between the recordset and Text2. The
 * Reports menu writes the categories report and shows it in the shared screen viewer. The Edit
 * menu switches between Category and Address mode, which is stored in settings. When a close is
 * accepted the window emits closed(). installCategoryWindow registers a factory that links
 * closed() to refilling the entry screen's categories, so edits show there once the window closes.
 */
#include "work_orders/Form32.h"

#include "common/reports/ReportWindow.h"
#include "platform/Settings.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "shell/EntryScreen.h"
#include "shell/Form1.h"
#include "common/Keys.h"
#include "common/reports/frmScreenForm.h"
#include "work_orders/CategoriesReport.h"
#include "common/CategoryMode.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

Form32::Form32(MainContext& main, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form32"));
    // The window is deleted once closed, so its widgets and m_mode live only while it is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Categories"));

    auto* grid = new QGridLayout(this);
    auto* bar = new QMenuBar(this);
    grid->setMenuBar(bar);
    QMenu* reports = bar->addMenu(QStringLiteral("Reports"));
    reports->setObjectName(QStringLiteral("mnuReports"));
    QAction* all = reports->addAction(QStringLiteral("All Categories"));
    all->setObjectName(QStringLiteral("mnuAllCategories"));
    connect(all, &QAction::triggered, this, &Form32::mnuAllCategories_Click);
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    // The Edit item's caption comes from the stored setting, so it names the mode in force when
    // the window opens. m_mode is kept so that a toggle can rewrite that caption.
    const CategoryMode::Mode mode = CategoryMode::fromSetting(Settings::get(CommonKeys::CategoryAddress));
    m_mode = edit->addAction(CategoryMode::menuCaption(mode));
    m_mode->setObjectName(QStringLiteral("mnuAddressMode"));
    connect(m_mode, &QAction::triggered, this, &Form32::mnuAddressMode_Click);
    QAction* first = bar->addAction(QStringLiteral("Move First"));
    first->setObjectName(QStringLiteral("mnuMoveFirst"));
    QAction* last = bar->addAction(QStringLiteral("Move Last"));
    last->setObjectName(QStringLiteral("mnuMoveLast"));

    auto* label = Widgets::boldLabel(this, "Label1", QStringLiteral("Category Item Name"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setToolTip(QStringLiteral("Category Item Name"));
    Text2->setMaxLength(99);
    Text2->setAlignment(Qt::AlignCenter);
    label->setBuddy(Text2);
    grid->addWidget(label, 0, 0, 1, 4);
    grid->addWidget(Text2, 1, 0, 1, 4);

    // makeButtons creates the record buttons; here they are given the Command names and grid
    // cells.
    const Buttons b = makeButtons();
    Command1 = b.addNew;
    Command4 = b.update;
    Command2 = b.remove;
    Command3 = b.exit;
    cmdBack = b.back;
    cmdNext = b.next;
    grid->addWidget(Command1, 2, 0);
    grid->addWidget(Command4, 2, 1);
    grid->addWidget(Command2, 2, 2);
    grid->addWidget(Command3, 2, 3);
    grid->addWidget(cmdBack, 3, 1);
    grid->addWidget(cmdNext, 3, 2);
    // Text3 is a focus sink. installCategoryWindow registers it with the report caption under the
    // same name.
    Text3 = Widgets::focusSink(this, "Text3");
    grid->addWidget(Text3, 3, 0);

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Command3, Command4});

    RecordBrowser::Design d;
    d.table = QStringLiteral("Categories");
    d.orderBy = QStringLiteral("Category");
    d.addTip = QStringLiteral("Click here to add a new Category item");
    d.cancelTip = QStringLiteral("Click here to cancel the new Category item");
    // Ties the buttons and the sink to the browser so it can enable them and move focus.
    RecordBrowser::Controls c = controlsFor(b, Text3);
    RecordBrowser::Hooks h;
    // fillfields shows a row, clearFields and startNew empty the box, and writeFields stores the
    // box on save. canUpdate returns requireText's verdict on Text2, so an update goes ahead only
    // when that check accepts the name.
    h.fillfields = [this](const Recordset& rs) { Text2->setText(rs.text(QStringLiteral("Category"))); };
    h.clearFields = [this] { Text2->clear(); };
    h.startNew = [this] {
        Text2->clear();
        Text2->setFocus();
    };
    h.writeFields = [this](Recordset& rs) { rs.setValue(QStringLiteral("Category"), Text2->text()); };
    h.canUpdate = [this] { return requireText(Text2, QStringLiteral("Category Item Name")); };
    // Must come before the Move First/Last connections and openRecords, which use the browser it
    // sets up.
    setUpRecords(d, c, h);
    connect(first, &QAction::triggered, this, [this] { browser().moveFirst(); });
    connect(last, &QAction::triggered, this, [this] { browser().moveLast(); });

    // Reads the Categories table ordered by Category; the text is the message given if the read
    // fails.
    openRecords(main.conn, QStringLiteral("The categories could not be read from the database."));
    Widgets::centreOnScreen(this);
}

Form32::~Form32() = default;

void Form32::mnuAllCategories_Click()
{
    // The wait cursor is released in the catch before the message box, so the user isn't left with
    // an hourglass over the dialog.
    Widgets::WaitCursor hourglass;
    // Any viewer already open is unloaded before the new report is written and shown.
    frmScreenForm::unloadViewer();
    try {
        // A failure while writing arrives as a VbError, whose reason is appended to the message
        // below.
        const ReportOutput out = CategoriesReport::write(m_main.conn, m_main.strCompanyName, m_main.strDateFormat);
        ReportView view;
        view.workOrders = false;
        view.hint = false;
        view.fontSize = out.fontSize;
        frmScreenForm::showReport(QStringLiteral("Complete list of All Categories"), view);
    } catch (const VbError& e) {
        hourglass.release();
        Dialogs::instance().msgBox(QStringLiteral("The list of categories could not be written.\r\n\r\n") + e.reason(), MsgButtons::OKOnly,
                                   MsgIcon::Exclamation, QStringLiteral("Report Error"));
    }
}

void Form32::mnuAddressMode_Click()
{
    // The mode is read from settings each time, not from the menu caption, so the setting decides
    // the switch.
    const CategoryMode::Mode now = CategoryMode::fromSetting(Settings::get(CommonKeys::CategoryAddress));
    const CategoryMode::Switch s = CategoryMode::toggle(now, m_main.isMultipleProperty());
    // When toggle refuses the switch (it is given isMultipleProperty), only its notice is shown;
    // neither the mode nor the caption changes.
    if (!s.changed) {
        Dialogs::instance().msgBox(s.notice, MsgButtons::OKOnly, MsgIcon::Information, s.noticeTitle);
        return;
    }
    m_main.setAddressMode(s.mode == CategoryMode::Mode::Address);
    m_mode->setText(CategoryMode::menuCaption(s.mode));
}

void Form32::closeEvent(QCloseEvent* event)
{
    // The base class may refuse the close; then no closed() is sent and the focus stays put.
    RecordWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // closed() is emitted before the focus returns to the main window, so the category refill runs
    // first.
    Q_EMIT closed();
    m_main.focusSink();
}

void installCategoryWindow(Form1& main)
{
    // Registers the report caption with this window and its Text3 sink.
    ReportCaptions::add(QStringLiteral("Complete list of All Categories"), QStringLiteral("Form32"), QStringLiteral("Text3"));
    Form1* mainPtr = &main;
    WindowRegistry::instance().registerWindow(QStringLiteral("Form32"), [mainPtr] {
        auto* window = new Form32(*mainPtr);
        QObject::connect(window, &Form32::closed, mainPtr, [mainPtr] {
            // With no entry screen open, nothing is refilled.
            if (EntryScreen* entry = mainPtr->entryScreen())
                entry->refillCategories();
        });
        return window;
    });
    // If the main window has no such action, the menu simply isn't connected.
    if (QAction* a = main.action(QStringLiteral("mnuInputCategories")))
        QObject::connect(a, &QAction::triggered, &main, [] { WindowRegistry::instance().show(QStringLiteral("Form32")); });
}
