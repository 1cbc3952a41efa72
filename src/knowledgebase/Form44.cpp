/*
 * Edits the category names of the CategoryKB table one record at a time, in a tool window over the
 * knowledge-base list. The constructor builds the name box, the shared record buttons and arrows,
 * and the focus target Text1. It then hands a RecordBrowser the table, its order and hooks that
 * move text between the box and the Category field and decide whether an update may go ahead, and
 * opens the records. An added category reopens the records, while a saved change only says so. The
 * Reports menu writes every category to the report viewer, and a key filter on Text1 steps records
 * with the arrow keys.
 */
#include "knowledgebase/Form44.h"

#include "common/MainContext.h"
#include "common/reports/frmScreenForm.h"
#include "knowledgebase/CategoryList.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The sizes below are given in twips: 3200 for the name box, and 420 by 330 for each arrow.
int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

// Every database failure in this window is shown through here, with the caught error's reason.
void databaseError(const QString& what, const VbError& e)
{
    Dialogs::databaseError(what, e.reason());
}

} // namespace

// A tool window of the knowledge-base list: it stays above the list, after a message too.
Form44::Form44(MainContext& main, QWidget* parent)
    : RecordWindow(parent ? parent : WindowRegistry::instance().find(QStringLiteral("Form40")))
    , m_main(main)
{
    setObjectName(QStringLiteral("Form44"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A close box, not in the task bar: the editor has no Exit button of its own.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Service & Category Types"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* reports = bar->addMenu(QStringLiteral("Reports"));
    reports->setObjectName(QStringLiteral("mnuReports"));
    QAction* all = reports->addAction(QStringLiteral("All Records"));
    all->setObjectName(QStringLiteral("mnuListAll"));
    // Laid out in the drawn order (the box, the buttons, the arrows), at the size its texts need.
    auto* content = new QWidget(this);
    layout->addWidget(content);
    auto* grid = new QGridLayout(content);

    Text2 = new QLineEdit(content);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Names are held to 74 characters in the box.
    Text2->setMaxLength(74);
    Text2->setMinimumWidth(px(3200));
    // A doubled ampersand shows a literal one, and &C makes Alt+C the mnemonic, which moves focus
    // to Text2 through the buddy.
    auto* label1 = new QLabel(QStringLiteral("Service && &Category"), content);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setBuddy(Text2);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(Text2, 0, 1);

    // No Exit: the close box.
    ButtonsDesign design;
    design.addNew = {"Command1", "Add New", "Create a New record"};
    design.update = {"Command3", "Update", "Click here to save and update the current record"};
    design.remove = {"Command2", "Delete", "Click to Delete the current record"};
    design.exit = {nullptr, nullptr, nullptr};
    // The arrows get no caption, only a tooltip.
    design.back = {"cmdMovePrevious", "", "Previous category"};
    design.next = {"cmdMoveNext", "", "Next category"};
    const Buttons made = makeButtons(design);
    Command1 = made.addNew;
    Command3 = made.update;
    Command2 = made.remove;
    cmdMovePrevious = made.back;
    cmdMoveNext = made.next;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The visible order is Add New, Update, Delete, which differs from the Command numbering.
    for (QPushButton* b : {Command1, Command3, Command2})
        buttons->addWidget(b);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    auto* arrows = new QHBoxLayout;
    arrows->setSpacing(0);
    arrows->addStretch(1);
    for (QPushButton* b : {cmdMovePrevious, cmdMoveNext}) {
        b->setMinimumSize(px(420), px(330));
        arrows->addWidget(b);
    }
    arrows->addStretch(1);
    grid->addLayout(arrows, 2, 0, 1, 2);
    Text1 = Widgets::focusSink(content, "Text1");
    grid->addWidget(Text1, 3, 0);
    // SetFixedSize holds the window at its layout's size hint, so it fits its texts and cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Command3});

    RecordBrowser::Design d;
    d.table = QStringLiteral("CategoryKB");
    // ID settles the order of categories with equal names.
    d.orderBy = QStringLiteral("Category, ID");
    d.startAtLast = true;
    d.addTip = QStringLiteral("Click here to add a new record");
    d.cancelTip = QStringLiteral("Click here to cancel");
    d.addedText = QStringLiteral("The new Category has been added to the database. The list will now be reloaded.");
    const RecordBrowser::Controls c = controlsFor(made, Text1);
    RecordBrowser::Hooks h;
    // The hooks move only the Category field between the current record and Text2.
    h.fillfields = [this](const Recordset& rs) { Text2->setText(rs.text(QStringLiteral("Category"))); };
    h.clearFields = [this] { Text2->clear(); };
    h.startNew = [this] {
        Text2->clear();
        Text2->setFocus();
    };
    h.writeFields = [this](Recordset& rs) { rs.setValue(QStringLiteral("Category"), Text2->text()); };
    // The update check is the window's own canUpdate, which shows its own messages when it
    // refuses.
    h.canUpdate = [this] { return canUpdate(); };
    // added is true for a new record, and the records are reopened so it takes its place in the
    // Category order; a change to an existing record gets only a message.
    h.saved = [this](bool added) {
        if (added)
            fncReloadAfterAddingNew();
        else
            Dialogs::instance().msgBox(QStringLiteral("Your changes have been saved."), MsgButtons::OKOnly, MsgIcon::Information,
                                       QStringLiteral("Saved"));
    };
    setUpRecords(d, c, h);
    connect(all, &QAction::triggered, this, &Form44::mnuListAll_Click);
    // The Right and Left keys keep stepping (and saying so) at an end, where the arrow is off.
    Text1->installEventFilter(this);

    Widgets::centreOnScreen(this);
    // The records are read last, once the hooks and buttons are in place; a failure is reported,
    // and the window is still shown.
    open();
}

Form44::~Form44() = default;

void Form44::open()
{
    try {
        // Reopening after an add also comes through here, so a failed read then gets the same
        // message.
        browser().open(m_main.conn);
    } catch (const VbError& e) {
        databaseError(QStringLiteral("The categories could not be read from the database."), e);
    }
}

void Form44::fncReloadAfterAddingNew()
{
    open();
}

bool Form44::canUpdate()
{
    const QString name = Text2->text();
    // Only an empty name is refused here; a name made only of blanks passes this check.
    if (name.isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("The Category is blank. If you don't want to create a new record click Cancel."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Empty Field"));
        browser().focusBox();
        return false;
    }
    // The duplicate check below runs only for a new record; renaming an existing record to a name
    // already in use is not checked here.
    if (!browser().isAdding()) {
        // No category shown (an empty table): nothing to rename.
        const Recordset* rs = browser().recordset();
        // Without a recordset, or when it stands before the first or after the last record, the
        // update is refused without a message.
        return rs && !rs->bof() && !rs->eof();
    }
    try {
        // If the check itself fails, the update is refused and the error is shown.
        if (CategoryList::exists(m_main.conn, name)) {
            Dialogs::instance().msgBox(QStringLiteral("There is already a record with that Category Name. Please make the change before updating."),
                                       MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Duplicate Category Detected"));
            Text2->setFocus();
            return false;
        }
    } catch (const VbError& e) {
        databaseError(QStringLiteral("The categories could not be checked for that name. Nothing has been saved."), e);
        return false;
    }
    return true;
}

void Form44::mnuListAll_Click()
{
    // The wait cursor lasts until hourglass leaves scope; it is released first on failure, so the
    // error dialog does not show under it.
    Widgets::WaitCursor hourglass;
    frmScreenForm::unloadViewer();
    ReportOutput out;
    try {
        out = CategoryList::writeReport(m_main.conn, m_main.strCompanyName);
    } catch (const VbError& e) {
        hourglass.release();
        databaseError(QStringLiteral("The list of categories could not be written."), e);
        return;
    }
    // When showReport returns null nothing more is done; otherwise the viewer's text box has its
    // tooltip cleared.
    if (frmScreenForm* viewer = frmScreenForm::showReport(CategoryList::caption(out.records), listView(QStringLiteral("Text1"), out)))
        viewer->textBox()->setToolTip(QString());
}

bool Form44::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are taken over only while browsing, not adding, and only when the matching arrow button
    // is disabled; every other key goes on to RecordWindow's filter.
    if (watched == Text1 && event->type() == QEvent::KeyPress && !browser().isAdding()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Right && !cmdMoveNext->isEnabled()) {
            browser().next();
            // Returning true consumes the key, so it is not handled a second time.
            return true;
        }
        if (key == Qt::Key_Left && !cmdMovePrevious->isEnabled()) {
            browser().back();
            return true;
        }
    }
    return RecordWindow::eventFilter(watched, event);
}
