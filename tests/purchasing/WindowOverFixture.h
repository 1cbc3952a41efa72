#pragma once

// What the purchasing window tests share: a fixture with a plain context over its work.mdb, the
// window under test made on that context, shown and active, and its controls by objectName.
#include "common/MainContext.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"

#include "support/Fixture.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

template <class W>
class WindowOverFixture
{
protected:
    void setUpFixture()
    {
        m_fx = std::make_unique<Fixture>();
        m_main = std::make_unique<MainContext>();
        m_main->conn.open(m_fx->file(QStringLiteral("work.mdb")));
        m_main->strCompanyName = QStringLiteral("MAPLE COURT");
    }

    // The boxes nobody scripted an answer for; every window closed and the fixture gone.
    QStringList tearDownFixture()
    {
        const QStringList unexpected = m_fx->dialogs().unexpected();
        WindowRegistry::instance().unloadAllBut(nullptr);
        m_main.reset();
        m_fx.reset();
        return unexpected;
    }

    // The window in the registry under its name (its lists hand the focus back through it).
    bool open()
    {
        m_window = new W(*m_main);
        WindowRegistry::instance().add(m_window);
        m_window->show();
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window);
    }

    template <class T = QPushButton>
    T* w(const char* name) const
    {
        T* c = m_window->template findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("%s has no %s", W::staticMetaObject.className(), name);
        return c;
    }
    void click(const char* name) { QTest::mouseClick(w(name), Qt::LeftButton); }
    void trigger(const char* name) { w<QAction>(name)->trigger(); }

    ScriptedDialogs& dialogs() { return m_fx->dialogs(); }
    Database& db() { return m_main->conn; }

    std::unique_ptr<Fixture> m_fx;
    std::unique_ptr<MainContext> m_main;
    QPointer<W> m_window;
};
