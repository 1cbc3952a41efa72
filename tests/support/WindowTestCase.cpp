/*
 * Holds the base test class's fixture and main-window helpers, and the failure raised when a
 * window lacks a named child. Each test gets its fixture from fx(); start() and startAs() drive
 * the program's own start and then clear the scripted dialogs, so only boxes raised later count as
 * unexpected. context() builds a MainContext over the fixture once per test, and endTest() tears
 * down in a fixed order: windows, context, fixture, then the errors GuardedApplication caught. The
 * read and click helpers find a name through w(), which fails the test when the child is missing,
 * then branch on QAction, QMenu or widget.
 */
#include "support/WindowTestCase.h"

#include "common/Keys.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/Form1.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <exception>
#include <functional>

namespace WindowTest {

void missingChild(const QObject* parent, const char* name, const char* kind)
{
    const QString where = parent ? parent->objectName() : QStringLiteral("(no window)");
    QTest::qFail(qPrintable(QStringLiteral("%1 has no %2 named %3").arg(where, QLatin1String(kind), QLatin1String(name))),
                 __FILE__, __LINE__);
    // qFail only records the failure and returns, so the run stops here instead; a caller of
    // child() never goes on with a null pointer.
    std::terminate();
}

} // namespace WindowTest

Fixture& WindowTestCase::fx(const FixtureOptions& options)
{
    // Resetting first runs the old fixture's teardown before the new one is built; a plain
    // assignment would build the new one while the old one still exists.
    m_fx.reset();
    m_fx = std::make_unique<Fixture>(options);
    return *m_fx;
}

ScriptedDialogs& WindowTestCase::dialogs() const
{
    // Needs fx() to have been called in this test; m_fx is null before that and after endTest().
    return m_fx->dialogs();
}

void WindowTestCase::noUnexpectedBoxes() const
{
    if (!m_fx) // a test skipped before it made its fixture
        return;
    // Each unexpected box goes on its own line of the failure message.
    QVERIFY2(dialogs().unexpected().isEmpty(), qPrintable(dialogs().unexpected().join(u'\n')));
}

Form1* WindowTestCase::start()
{
    Form1* started = WindowTest::startToMainWindow();
    // Cleared even when the start failed, so the boxes of the start never count against the test.
    dialogs().clear();
    return started;
}

Form1* WindowTestCase::activated(Form1* main)
{
    if (!main)
        return nullptr;
    main->activateWindow();
    // activateWindow() only asks for activation; this waits until the window manager has made the
    // window active, and fails when it does not.
    if (!QTest::qWaitForWindowActive(main))
        return nullptr;
    dialogs().clear();
    return main;
}

Form1* WindowTestCase::startAs(const QString& user, const QString& password)
{
    Form4* login = WindowTest::startToLogIn();
    if (!login)
        return nullptr;
    WindowTest::logIn(login, user, password);
    // waitForMainWindow() gives null after its timeouts, and activated() passes that null on.
    return activated(WindowTest::waitForMainWindow());
}

MainContext& WindowTestCase::context()
{
    // Built on the first call only; later calls in the same test get the same context until
    // endTest() resets it.
    if (!m_context) {
        m_context = std::make_unique<MainContext>();
        m_fx->openWork(m_context->conn);
        m_context->strCompanyName = Settings::get(CommonKeys::CompanyName);
        m_context->strDateFormat = Settings::get(CommonKeys::DateFormat);
        m_context->setCurrentProperty(m_context->strCompanyName);
    }
    return *m_context;
}

void WindowTestCase::endTest()
{
    WindowTest::closeProgram();   // the windows first: they hold the context
    m_context.reset();
    m_fx.reset();
    // Read after the teardown, so errors raised while the windows were closing are counted too.
    const QStringList caught = GuardedApplication::takeCaught();
    QVERIFY2(caught.isEmpty(), qPrintable(QStringLiteral("Not caught by its handler: ") + caught.join(QStringLiteral("; "))));
}

Form1* WindowTestCase::main()
{
    return mainWindow();
}

QObject* WindowTestCase::mainObject()
{
    return main();
}

QString WindowTestCase::text(const char* name)
{
    // What the user reads: the main window's own caption rule, the editor's text for descriptions.
    if (auto* p = qobject_cast<QPlainTextEdit*>(w<QObject>(name)))
        return p->toPlainText();
    return WindowTest::caption(main(), QString::fromLatin1(name));
}

bool WindowTestCase::visible(const char* name)
{
    QObject* o = w<QObject>(name);
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isVisible();
    // A menu's place in its parent menu or bar is shown or hidden through its menuAction, not
    // through the QMenu widget.
    if (auto* m = qobject_cast<QMenu*>(o))
        return m->menuAction()->isVisible();
    auto* widget = qobject_cast<QWidget*>(o);
    // isHidden(), unlike isVisible(), ignores hidden ancestors, so a control counts as shown
    // whenever the program did not hide it, even while its window is off screen.
    return widget && !widget->isHidden();
}

bool WindowTestCase::enabled(const char* name)
{
    QObject* o = w<QObject>(name);
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isEnabled();
    auto* widget = qobject_cast<QWidget*>(o);
    return widget && widget->isEnabled();
}

bool WindowTestCase::checked(const char* name)
{
    QObject* o = w<QObject>(name);
    if (auto* a = qobject_cast<QAction*>(o))
        return a->isChecked();
    auto* b = qobject_cast<QAbstractButton*>(o);
    return b && b->isChecked();
}

void WindowTestCase::click(const char* name)
{
    // w() fails the test when the name is not a button, so the click never receives a null widget.
    QTest::mouseClick(w<QAbstractButton>(name), Qt::LeftButton);
}

bool WindowTestCase::choose(const char* item)
{
    QAction* action = w<QAction>(item);
    auto* bar = main()->menuBar();
    // The menus from one the menu bar holds down to the item (an item may sit in other menus too).
    QList<QMenu*> chain;
    // Searches upward for a path from the item to the menu bar and backtracks on dead ends. For an
    // item in File > Export: Export is prepended, then File, then File's action is found on the
    // bar, giving the chain [File, Export].
    std::function<bool(QAction*)> reach = [&](QAction* a) {
        for (QObject* o : a->associatedObjects()) {
            if (o == bar)
                return true;
            if (auto* m = qobject_cast<QMenu*>(o)) {
                chain.prepend(m);
                if (reach(m->menuAction()))
                    return true;
                chain.removeFirst();
            }
        }
        return false;
    };
    // An empty chain means the item sits directly on the bar, where there is no menu to open.
    if (!reach(action) || chain.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("%1 is in no menu of the menu bar").arg(QLatin1String(item))), __FILE__, __LINE__);
        return false;
    }
    for (QMenu* m : std::as_const(chain)) {
        // Every menu on the path has to be openable, just as a user would need to open each one in
        // turn.
        if (!m->menuAction()->isVisible() || !m->menuAction()->isEnabled()) {
            QTest::qFail(qPrintable(QStringLiteral("the menu holding %1 cannot be opened").arg(QLatin1String(item))), __FILE__, __LINE__);
            return false;
        }
    }
    // Only the innermost menu, the one holding the item, is popped up, placed just under the menu
    // bar's left corner.
    QMenu* menu = chain.last();
    menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
    if (!QTest::qWaitForWindowExposed(menu)) {
        QTest::qFail("the menu did not open", __FILE__, __LINE__);
        return false;
    }
    menu->setActiveAction(action);
    // Return triggers the active action, as a user's Enter does; a disabled action ignores it.
    QTest::keyClick(menu, Qt::Key_Return);
    if (menu->isVisible())
        menu->hide();   // the item was greyed out: Enter left the menu open
    // True even for a greyed-out item; the test then checks that nothing happened.
    return true;
}
