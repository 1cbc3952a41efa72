// The main window's Knowledge Base menu opens the article list, once.
#include "knowledgebase/Form40.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QTest>

class TestKbMenu final : public WindowTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { endTest(); }

    void menuOpensTheListOnce()
    {
        fx();
        QVERIFY(start());
        QVERIFY(enabled("mnuKB"));
        w<QAction>("mnuKB")->trigger();
        auto* list = WindowRegistry::instance().find<Form40>(QStringLiteral("Form40"));
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->windowTitle(), QStringLiteral("Knowledge Base"));
        QVERIFY(list->isAdministrator());
        // With the main window active again, the second trigger must bring forward the list
        // already loaded, not load a second one.
        main()->activateWindow();
        w<QAction>("mnuKB")->trigger();
        QCOMPARE(WindowRegistry::instance().find<Form40>(QStringLiteral("Form40")), list);
        // A second Form40 would count two here even while find still returned the first one.
        QCOMPARE(WindowRegistry::instance().loadedNames().count(QStringLiteral("Form40")), 1);
        // The list ends up as the active window after the second trigger.
        QVERIFY(QTest::qWaitForWindowActive(list));
        noUnexpectedBoxes();
    }
};

TW_PROGRAM_TEST_MAIN(TestKbMenu)
#include "tst_kbmenu.moc"
