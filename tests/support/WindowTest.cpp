#include "support/WindowTest.h"

#include "app/Subsystems.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "common/Program.h"
#include "shell/Startup.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {

// Every window test runs the program with all its parts, as the program's own entry does.
const bool s_partsInstalled = [] {
    installSubsystems();
    return true;
}();

} // namespace

namespace WindowTest {

bool startupTimersDone(const QWidget* window)
{
    for (const QTimer* t : window->findChildren<QTimer*>()) {
        if (t->isSingleShot() && t->isActive() && (t->objectName() == u"Timer1" || t->objectName() == u"Timer3"))
            return false;
    }
    return true;
}

Form1* startToMainWindow()
{
    if (!Startup::Main())
        return nullptr;
    return waitForMainWindow();
}

Form1* waitForMainWindow()
{
    if (!QTest::qWaitFor([] { return mainWindow() && mainWindow()->isVisible(); }, 5000))
        return nullptr;
    // The start-up timers are started with the window shown and stop when they have run.
    if (!QTest::qWaitFor([] { return !mainWindow() || startupTimersDone(mainWindow()); }, 5000))
        return nullptr;
    return mainWindow();
}

Form4* loginWindow()
{
    return WindowRegistry::instance().find<Form4>(QStringLiteral("Form4"));
}

Form4* startToLogIn()
{
    if (!Startup::Main())
        return nullptr;
    if (!QTest::qWaitFor([] { return loginWindow() && loginWindow()->isVisible(); }, 5000))
        return nullptr;
    return loginWindow();
}

void logIn(Form4* login, const QString& name, const QString& password)
{
    // A click into each box, then its keys through the window, as a person logs in.
    QApplication::setActiveWindow(login);
    (void)QTest::qWaitForWindowActive(login);
    for (const auto& [box, typed] : {std::pair{"Text1", name}, std::pair{"Text2", password}}) {
        auto* edit = WindowTest::child<QLineEdit>(login, box);
        edit->setFocus(Qt::MouseFocusReason);
        WindowKeys::type(edit, typed);
    }
    QTest::mouseClick(WindowTest::child<QPushButton>(login, "Command1"), Qt::LeftButton);
}

void closeProgram()
{
    for (const QString& name : WindowRegistry::instance().loadedNames())
        delete WindowRegistry::instance().find(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An exit of the test before holds the boxes back; the next start asks again.
    Dialogs::holdBoxes(false);
    Dialogs::takeUnsaid();
    Startup::releaseInstanceLock();
    const bool ended = Program::ended();
    Program::resetForTest();
    // A program that ended called QCoreApplication::exit() outside exec(): Qt then leaves every
    // later event loop at once (a download's, a box's) until an exec() has run. One empty exec()
    // clears that for the next test.
    if (ended) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

QObject* named(const Form1* main, const QString& name)
{
    QObject* o = main ? main->findChild<QObject*>(name) : nullptr;
    if (!o)
        qWarning("Form1 has no child named %s", qPrintable(name));
    return o;
}

QString caption(const Form1* main, const QString& name)
{
    return Form1::caption(named(main, name));
}

void setCaption(Form1* main, const QString& name, const QString& text)
{
    Form1::setCaption(named(main, name), text);
}

bool isLocked(const Form1* main, const QString& name)
{
    return Form1::isLocked(control(main, name));
}

void setLocked(Form1* main, const QString& name, bool locked)
{
    main->setLocked(control(main, name), locked);
}

void setShown(Form1* main, const QString& name, bool shown)
{
    if (QWidget* w = control(main, name))
        w->setVisible(shown);
}

void setEnabledNamed(Form1* main, const QString& name, bool enabled)
{
    if (QWidget* w = control(main, name))
        w->setEnabled(enabled);
}

} // namespace WindowTest
