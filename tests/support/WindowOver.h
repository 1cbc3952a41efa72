#pragma once

// A window over a plain context, without the program: one fresh fixture for each test, a
// MainContext over its work.mdb, the window under test made on it, shown and active, and its
// controls by objectName. It links the windows only (tw_windowover), not the whole program.
//
//     class TestForm27 : public QObject, public WindowOverFixture<Form27>
//     {
//         void init() { setUpFixture(); }
//         void cleanup() { const QStringList unexpected = tearDownFixture(); QVERIFY2(...); }
//         void something() { QVERIFY(open()); click("Command1"); QCOMPARE(dialogs().lastText(), ...); }
//     };
#include "common/MainContext.h"
#include "platform/ui/ScriptedDialogs.h"

#include "support/Fixture.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

// The running program's part of the context, as a test sets it: whether anybody is there to
// answer on the way out, and how often the focus was handed back to the main window.
class PlainContext final : public MainContext
{
public:
    bool forced = false;
    int sinks = 0;
    bool isForcedExit() const override { return forced; }
    void focusSink() override { ++sinks; }
};

class WindowOver
{
public:
    // The child of `window` named `name`, of kind T; a missing one ends the test program, since
    // no step after it could mean anything.
    template <class T>
    static T* childOf(const QWidget* window, const char* name)
    {
        T* c = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        if (!c)
            qFatal("%s has no %s named %s", window ? qPrintable(window->objectName()) : "(no window)",
                   T::staticMetaObject.className(), name);
        return c;
    }

protected:
    // A fresh fixture and a plain context over its work.mdb; the one of the test before must be
    // gone (tearDownFixture()).
    void setUpFixture(const FixtureOptions& options = FixtureOptions());
    // The boxes nobody scripted an answer for; every window in the registry closed with nothing
    // asked on the way out, then the context and the fixture gone.
    QStringList tearDownFixture();

    // `window` in the WindowRegistry under its objectName (a window's lists hand the focus back
    // through it), shown and active; false when it does not become active.
    static bool showActive(QWidget* window);

    ScriptedDialogs& dialogs() { return m_fx->dialogs(); }
    Database& db() { return m_main->conn; }

    std::unique_ptr<Fixture> m_fx;
    std::unique_ptr<PlainContext> m_main;
};

// The same for one window of kind W, made by open().
template <class W>
class WindowOverFixture : public WindowOver
{
protected:
    bool open()
    {
        m_window = new W(*m_main);
        return showActive(m_window);
    }

    template <class T = QPushButton>
    T* w(const char* name) const
    {
        return childOf<T>(m_window, name);
    }
    void click(const char* name) { QTest::mouseClick(w(name), Qt::LeftButton); }
    void trigger(const char* name) { w<QAction>(name)->trigger(); }

    QPointer<W> m_window;
};
