/*
 * Base for the record windows: it builds the standard command buttons, turns them into a
 * RecordBrowser's Controls, and adds a menu bar whose Move First and Move Last items call the
 * browser. setUpRecords creates the browser, which openRecords, removeShown and closeEvent then
 * use. openRecords and removeShown dereference it without a check, so setUpRecords must run before
 * them. Opening the database and the recordset shows a wait cursor and reports a VbError through
 * Dialogs::databaseError. closeEvent refuses to close while a new row is typed and otherwise
 * closes the recordset.
 */
#include "common/records/RecordWindow.h"

#include "platform/ui/Accessibility.h"

#include "common/reports/ReportFile.h"
#include "common/reports/frmScreenForm.h"
#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

RecordWindow::RecordWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    Accessibility::install();   // a window, not a filler
}

RecordWindow::~RecordWindow() = default;

RecordWindow::Buttons RecordWindow::makeButtons()
{
    return makeButtons(ButtonsDesign());
}

// Exit is made only when its design has a name, and an arrow with no text gets the standard arrow
// icon instead. With exitCloses set, Exit closes the window, which passes through closeEvent.
RecordWindow::Buttons RecordWindow::makeButtons(const ButtonsDesign& design)
{
    const auto make = [this](const ButtonDesign& b) { return Widgets::button(this, b.name, QString::fromUtf8(b.text), b.tip); };
    Buttons b{make(design.addNew),
              make(design.update),
              make(design.remove),
              design.exit.name ? make(design.exit) : nullptr,
              make(design.back),
              make(design.next)};
    if (b.back->text().isEmpty())
        b.back->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    if (b.next->text().isEmpty())
        b.next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    if (design.exitCloses && b.exit)
        connect(b.exit, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

RecordBrowser::Controls RecordWindow::controlsFor(const Buttons& buttons, QWidget* focusBox)
{
    RecordBrowser::Controls c;
    c.addNew = buttons.addNew;
    c.update = buttons.update;
    c.remove = buttons.remove;
    c.back = buttons.back;
    c.next = buttons.next;
    c.focusBox = focusBox;
    // Delete, both arrows and Exit are disabled while adding; the action list is left empty here
    // for the window to fill.
    c.disabledWhileAdding = {buttons.remove, buttons.back, buttons.next};
    if (buttons.exit)
        c.disabledWhileAdding << buttons.exit;
    return c;
}

void RecordWindow::setUpRecords(RecordBrowser::Design design, RecordBrowser::Controls controls, RecordBrowser::Hooks hooks)
{
    m_browser = new RecordBrowser(std::move(design), std::move(controls), std::move(hooks), this);
}

RecordWindow::Menus RecordWindow::makeMenuBar()
{
    Menus m;
    m.bar = Widgets::named(new QMenuBar(this), "menuBar");
    // Two disabled spacer items leave a gap before Move First and Move Last, and firstSpace
    // remembers the first so addMenu can put menus ahead of the gap.
    for (const char* name : {"MnuSpace1", "MnuSpace2"}) {
        QAction* space = m.bar->addAction(QStringLiteral("    "));
        space->setObjectName(QString::fromLatin1(name));
        space->setEnabled(false);
        if (!m.firstSpace)
            m.firstSpace = space;
    }
    m.moveFirst = m.bar->addAction(QStringLiteral("Move First"));
    m.moveFirst->setObjectName(QStringLiteral("mnuMoveFirst"));
    m.moveLast = m.bar->addAction(QStringLiteral("Move Last"));
    m.moveLast->setObjectName(QStringLiteral("mnuMoveLast"));
    // The browser may not exist yet when the bar is made, so each item checks for it.
    connect(m.moveFirst, &QAction::triggered, this, [this] {
        if (m_browser)
            m_browser->moveFirst();
    });
    connect(m.moveLast, &QAction::triggered, this, [this] {
        if (m_browser)
            m_browser->moveLast();
    });
    return m;
}

QMenu* RecordWindow::addMenu(const Menus& menus, const char* name, const QString& title)
{
    auto* menu = new QMenu(title, menus.bar);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    // Each new menu goes just before the first spacer, so menus appear in the order they are
    // added, left of the gap and the move items.
    menus.bar->insertMenu(menus.firstSpace, menu);
    return menu;
}

QHBoxLayout* RecordWindow::arrowRow(QPushButton** back, const char* backName, QPushButton** next, const char* nextName, QWidget* focusBox)
{
    // A default ButtonsDesign supplies only the arrow tips; these buttons carry icons and no text.
    ButtonsDesign design;
    *back = Widgets::button(this, backName, QString(), design.back.tip);
    (*back)->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    *next = Widgets::button(this, nextName, QString(), design.next.tip);
    (*next)->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    auto* row = new QHBoxLayout;
    // The stretches on both sides centre the arrows, and the focus box sits after the second
    // stretch, at the row's right end.
    row->addStretch();
    row->addWidget(*back);
    row->addWidget(*next);
    row->addStretch();
    row->addWidget(focusBox);
    return row;
}

void RecordWindow::fixAndCentre()
{
    Widgets::holdOnScreen(this);   // fixed at the size it needs, or scrolled within the screen
    Widgets::centreOnScreen(this, Widgets::Sizing::KeepSize);
}

ReportView RecordWindow::listView(const QString& focusControl, const ReportOutput& out) const
{
    ReportView view;
    view.workOrders = false;
    view.hint = false;
    view.fontSize = out.fontSize;
    view.text = out.kept;
    // The report view names this window and the given control by object name as its focus.
    view.focusWindow = objectName();
    view.focusControl = focusControl;
    return view;
}

void RecordWindow::showPrinterDialog(Form12::Design design)
{
    WindowRegistry& windows = WindowRegistry::instance();
    const QString name = design.name;
    // A dialog already loaded under the design's name is not rebuilt, only shown; a new one
    // deletes itself when closed.
    if (!windows.isLoaded(name)) {
        auto* dialog = new Form12(std::move(design));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        windows.add(dialog);
    }
    windows.show(name);
}

void RecordWindow::removeShown()
{
    // With no recordset or no rows, no delete question is asked and the focus just goes back to
    // the box.
    const Recordset* rs = m_browser->recordset();
    if (!rs || rs->isEmpty())
        m_browser->focusBox();
    else
        m_browser->remove();
}

QString RecordWindow::databaseHeldText()
{
    return QStringLiteral("The work.mdb database file is currently opened by another process. You must close that process and restart "
                          "Velmora before you can continue.");
}

bool RecordWindow::openRecords(Database& db, const QString& failure, const QString& path)
{
    // An empty path skips opening, for a database the caller has already opened.
    if (!path.isEmpty()) {
        Widgets::WaitCursor hourglass;
        try {
            db.open(path);
        } catch (const VbError& e) {
            // The wait cursor is released before the message, so the box is not shown under it.
            hourglass.release();
            Dialogs::databaseError(failure, e.reason());
            return false;
        }
    }
    return openRecords(db, failure, MsgIcon::Exclamation);
}

bool RecordWindow::openRecords(Database& db, const QString& failure, MsgIcon icon)
{
    Widgets::WaitCursor hourglass;
    try {
        m_browser->open(db);
        return true;
    } catch (const VbError& e) {
        hourglass.release();
        Dialogs::databaseError(failure, e.reason(), icon);
        return false;
    }
}

bool RecordWindow::requireText(const QString& text, QWidget* box, const QString& field)
{
    // Only an empty string fails; spaces count as text.
    if (!text.isEmpty())
        return true;
    Dialogs::instance().msgBox(QStringLiteral("The ") + field + QStringLiteral(" field is blank. If you don't want to create a new record click Cancel."),
                               MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Empty Field"));
    box->setFocus();
    return false;
}

bool RecordWindow::requireText(QLineEdit* box, const QString& field)
{
    return requireText(box->text(), box, field);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    // Without a browser, the close is accepted as it is.
    if (m_browser && !m_browser->mayClose())
        event->ignore();
    else if (m_browser)
        m_browser->close();   // before the window's own connection goes
}
