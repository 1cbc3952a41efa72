/*
 * Gives each window test a fresh fixture and plain context, and takes them down afterwards
 * together with every window the test loaded.
 */
#include "support/WindowOver.h"

#include "platform/ui/WindowRegistry.h"

#include <QPointer>

void WindowOver::setUpFixture(const FixtureOptions& options)
{
    // The context goes before the fixture, because its connection is open on the fixture's
    // work.mdb.
    m_main.reset();
    m_fx.reset();
    m_fx = std::make_unique<Fixture>(options);
    m_main = std::make_unique<PlainContext>();
    m_fx->openWork(m_main->conn);
    m_main->strCompanyName = QStringLiteral("MAPLE COURT");
}

QStringList WindowOver::tearDownFixture()
{
    if (!m_fx)
        return {};
    // Read first, since the scripted dialogs go with the fixture.
    const QStringList unexpected = m_fx->dialogs().unexpected();
    if (m_main)
        m_main->forced = true;
    // Gone, not only closed: a window left over would hold the context past its end.
    WindowRegistry& windows = WindowRegistry::instance();
    QList<QPointer<QWidget>> loaded;
    // A QPointer becomes null when unloadAllBut() has already deleted its window, so the delete
    // below then does nothing.
    for (const QString& name : windows.loadedNames())
        loaded << windows.find(name);
    windows.unloadAllBut(nullptr);
    for (const QPointer<QWidget>& window : std::as_const(loaded))
        delete window.data();
    m_main.reset();
    m_fx.reset();
    return unexpected;
}

bool WindowOver::showActive(QWidget* window)
{
    WindowRegistry::instance().add(window);
    window->show();
    window->activateWindow();
    // False when the window does not become active within QTest's default wait.
    return QTest::qWaitForWindowActive(window);
}
