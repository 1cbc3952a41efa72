// The purchasing windows from the running program's menus: what each item opens, the modal
// register whose list stays within reach, and the windows brought to the front.
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "common/Keys.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"

#include "support/WindowTestCase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

class TestPurchasingMenus final : public WindowTestCase
{
    Q_OBJECT

private:
    static void trigger(const char* item) { w<QAction>(item)->trigger(); }
    static QWidget* loaded(const char* name) { return WindowRegistry::instance().find(QString::fromLatin1(name)); }

    Form1* started()
    {
        fx();
        Settings::put(ShellKeys::Tips, QStringLiteral("off"));
        return start();
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    void modelessWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("register") << "mnuInventoryTallix"
                                  << "Form27"
                                  << "Inventory Tallix By Velmora Software";
        QTest::newRow("parts stock") << "mnuInventoryReduction"
                                     << "Form31"
                                     << "Inventory Adjustment";
    }
    // Each opens its window beside the main window; a second choice brings the same one forward.
    void modelessWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, title);
        QVERIFY(started());
        QVERIFY(enabled(qPrintable(item)));
        trigger(qPrintable(item));
        QWidget* opened = loaded(qPrintable(window));
        QVERIFY(opened && opened->isVisible());
        QCOMPARE(opened->windowTitle(), title);
        QVERIFY(!opened->isModal());
        trigger(qPrintable(item));
        QCOMPARE(loaded(qPrintable(window)), opened);
        noUnexpectedBoxes();
    }

    // The purchase orders' list from the open window, without work orders in it; another company
    // picked while the window is open gives it the new name.
    void purchaseOrderList()
    {
        QVERIFY(started());
        trigger("mnuPurchaseOrder");
        QWidget* form24 = loaded("Form24");
        QVERIFY(form24);
        WindowTest::child<QAction>(form24, "mnuAllPO")->trigger();
        QWidget* viewer = loaded("frmScreenForm");
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Complete list of ALL Purchase Orders"));
        QVERIFY(!WindowTest::child<QWidget>(viewer, "Label1")->isVisible());
        viewer->close();
        QCOMPARE(form24->focusWidget(), WindowTest::child<QWidget>(form24, "Text89"));

        Settings::put(CommonKeys::CompanyName, QStringLiteral("HARBOR VIEW"));
        Q_EMIT main()->changes().companyChanged();
        QCOMPARE(form24->windowTitle(), QStringLiteral("HARBOR VIEW - Purchase Order Tallix by Velmora Software"));
        noUnexpectedBoxes();
    }

    // The register opened modal from Utilities: its list opens over it and takes the input, and
    // closing the list gives the register back its focus box.
    void modalRegister()
    {
        QVERIFY(started());
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            insideModal(checked);
            if (QWidget* left = loaded("Form27"))   // a failed check must not leave the loop running
                left->close();
        });
        trigger("mnuInvTallix");
        QVERIFY(checked);
        QVERIFY(!loaded("Form27"));
        noUnexpectedBoxes();
    }

private:
    void insideModal(bool& checked)
    {
        QWidget* form27 = loaded("Form27");
        QVERIFY(form27 && form27->isModal());
        WindowTest::child<QAction>(form27, "mnuAllInventory")->trigger();
        QWidget* viewer = loaded("frmScreenForm");
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), viewer);
        viewer->close();
        QCOMPARE(QApplication::activeModalWidget(), form27);
        QCOMPARE(form27->focusWidget(), WindowTest::child<QWidget>(form27, "Text9"));
        QTest::mouseClick(WindowTest::child<QAbstractButton>(form27, "Command6"), Qt::LeftButton);
        checked = true;
    }
};

TW_PROGRAM_TEST_MAIN(TestPurchasingMenus)
#include "tst_purchasingmenus.moc"
