#pragma once

// The base of the tests that drive the whole program: one fresh fixture for each test, the
// program's start and its close, and the main window's controls found by objectName.
#include "common/MainContext.h"
#include "support/Fixture.h"
#include "support/WindowTest.h"

#include "platform/ui/GuardedApplication.h"

#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

class Form1;
class ScriptedDialogs;

namespace WindowTest {

// Fails the test: the window has no child of that name and kind. The run ends here, since no
// step after it could mean anything.
[[noreturn]] void missingChild(const QObject* parent, const char* name, const char* kind);

// The child of `parent` named `name`, of kind T; a missing one fails the test.
template <class T = QWidget>
T* child(const QObject* parent, const char* name)
{
    T* found = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        missingChild(parent, name, T::staticMetaObject.className());
    return found;
}

} // namespace WindowTest

// The main() of a test that drives the program: the program's own application object, so that an
// error a handler let through reaches it as it would in the program, and fails the test (endTest()).
#define TW_PROGRAM_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(GuardedApplication))
// The same for a file of two classes: the window alone over a plain context, then what only the
// running program shows. The failures of both are counted.
#define TW_PROGRAM_TESTS_MAIN(WindowTests, ProgramTests)                                                                   \
    int main(int argc, char** argv)                                                                                        \
    {                                                                                                                      \
        GuardedApplication app(argc, argv);                                                                                \
        WindowTests window;                                                                                                \
        ProgramTests program;                                                                                              \
        const int failed = QTest::qExec(&window, argc, argv);                                                              \
        return failed + QTest::qExec(&program, argc, argv);                                                                \
    }

class WindowTestCase : public QObject
{
    Q_OBJECT

protected:
    // A fresh fixture for this test; the one of the test before must be gone (endTest()).
    Fixture& fx(const FixtureOptions& options = FixtureOptions());
    Fixture& fixture() const { return *m_fx; }
    ScriptedDialogs& dialogs() const;
    // Fails the test when a box came up that no answer was scripted for.
    void noUnexpectedBoxes() const;

    // Starts the program to its main window and forgets the boxes of its start; null when it
    // did not come up.
    Form1* start();
    // `main` made the active window, as keys and focus need it, with the boxes of its start
    // forgotten; null when it is missing or does not become active.
    Form1* activated(Form1* main);
    // Logs `user` in through the log-in window (a fixture with protection on) and returns the
    // main window, active; null when it did not come up.
    Form1* startAs(const QString& user, const QString& password);
    // A plain context over the fixture's work.mdb, as the program's load leaves it (company name,
    // date format, colour from the fixture's settings), for a window built without starting the
    // program. A window built over it is added to the WindowRegistry, as the program's are, so
    // that endTest() deletes it before the context.
    MainContext& context();
    // Every window closed, the program reset and the fixture gone: each cleanup() calls it. Fails
    // the test when an error reached GuardedApplication::notify meanwhile.
    void endTest();

    // The main window and its controls and menu items by objectName, read as a user sees them.
    static Form1* main();
    template <class T = QWidget>
    static T* w(const char* name)
    {
        return WindowTest::child<T>(mainObject(), name);
    }
    static QString text(const char* name);   // caption, title, typed or chosen text
    static bool visible(const char* name);   // not hidden by the program (a menu item: shown in its menu)
    static bool enabled(const char* name);
    static bool checked(const char* name);   // a ticked menu item or box
    static void click(const char* name);
    // Chooses the menu item as a user does: its menu opened from the main window's menu bar and
    // the item taken with Enter, which a greyed-out item ignores. False (and the test failed) when
    // the item cannot be reached that way.
    static bool choose(const char* item);

private:
    static QObject* mainObject();

    std::unique_ptr<Fixture> m_fx;
    std::unique_ptr<MainContext> m_context;
};
