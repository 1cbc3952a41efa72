// Every menu item of the main window whose work is to open another window, chosen from the
// running program: the first choice loads and shows the window (modal where it must be), the
// second brings the same window to the front and makes no second one.
#include "phonebook/Keys.h"
#include "phonebook/PhoneBook.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "support/WindowTestCase.h"
#include "work_orders/WorkOrder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestOpeners final : public WindowTestCase
{
    Q_OBJECT

private:
    static void trigger(const QString& item) { w<QAction>(qPrintable(item))->trigger(); }
    static QWidget* loaded(const QString& name) { return WindowRegistry::instance().find(name); }
    // Windows of that name on screen, whether the registry knows them or not.
    static int shownCopies(const QString& name)
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == name && w->isVisible();
        return n;
    }
    // Every modal window still up is hidden, which ends its loop: a failed check must not leave
    // the test waiting in one.
    static void endModalWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isModal() && w->isVisible())
                w->hide();
    }

private Q_SLOTS:
    void cleanup()
    {
        noUnexpectedBoxes();
        endTest();
    }

    void opensOnceThenFocuses_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("phoneBookLocked");
        QTest::newRow("tip of the day") << u"mnuTips"_s << u"frmTip"_s << true << false;
        QTest::newRow("phone book") << u"mnuContacts"_s << u"Form5"_s << false << false;
        QTest::newRow("phone book, locked") << u"mnuContacts"_s << u"Form7"_s << false << true;
        QTest::newRow("create invoice") << u"mnuCreateInvoice"_s << u"Form13"_s << false << false;
        QTest::newRow("knowledge base") << u"mnuKB"_s << u"Form40"_s << false << false;
        QTest::newRow("deposit transmittal") << u"mnuSDS"_s << u"frmSDS"_s << false << false;
        QTest::newRow("purchase orders, Edit") << u"mnuPurchaseOrder"_s << u"Form24"_s << false << false;
        QTest::newRow("purchase orders, Utilities") << u"mnuPurchaseOrderTallix2"_s << u"Form24"_s << false << false;
        QTest::newRow("inventory, Edit") << u"mnuInventoryTallix"_s << u"Form27"_s << false << false;
        QTest::newRow("inventory, Utilities") << u"mnuInvTallix"_s << u"Form27"_s << true << false;
        QTest::newRow("parts stock") << u"mnuInventoryReduction"_s << u"Form31"_s << false << false;
        QTest::newRow("personal tasks") << u"mnuPreventativeMaintenance"_s << u"Form30"_s << false << false;
        QTest::newRow("public tasks") << u"mnuPublicPreventativeMaintenance"_s << u"Form45"_s << false << false;
        QTest::newRow("categories") << u"mnuInputCategories"_s << u"Form32"_s << false << false;
        QTest::newRow("notice setup") << u"mnuEmailNotify"_s << u"Form36"_s << false << false;
    }
    void opensOnceThenFocuses()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(bool, modal);
        QFETCH(bool, phoneBookLocked);
        fx();
        Settings::put(ShellKeys::Tips, u"off"_s);
        if (phoneBookLocked) {
            Settings::put(PhoneBookKeys::PWon, u"on"_s);
            PhoneBook::storeSecrets(u"LOCK"_s, u"BOSTON"_s);
        }
        QVERIFY(activated(start()));
        WorkOrder order = main()->shownOrder();
        order.tenantName = u"JANE ROE"_s;
        main()->showOrder(order);
        QVERIFY2(enabled(qPrintable(item)), qPrintable(item));

        QPointer<QWidget> opened;
        bool checked = false;
        const auto secondChoice = [&] {
            opened = loaded(window);
            QVERIFY(opened && opened->isVisible());
            QCOMPARE(opened->isModal(), modal);
            // What the user typed in the window must outlive the second choice.
            auto* typed = window == u"Form13"_s ? WindowTest::child<QLineEdit>(opened, "Text1") : nullptr;
            if (typed) {
                QCOMPARE(typed->text(), u"JANE ROE"_s);
                typed->setText(u"TYPED"_s);
            }
            if (!modal)
                main()->activateWindow();
            trigger(item);
            QCOMPARE(loaded(window), opened.data());
            QCOMPARE(shownCopies(window), 1);
            QVERIFY(QTest::qWaitForWindowActive(opened));
            if (typed)
                QCOMPARE(typed->text(), u"TYPED"_s);
            checked = true;
        };
        if (modal) {
            QTimer::singleShot(0, this, [&] {
                secondChoice();
                if (QWidget* left = loaded(window))
                    left->close();
                endModalWindows();
            });
            trigger(item);
            QVERIFY(!loaded(window));
        } else {
            // Shown modal where it should not be, the window would hold the test in its loop.
            bool heldInLoop = false;
            QTimer guard;   // goes with the row, so it never fires into the next one
            guard.setSingleShot(true);
            connect(&guard, &QTimer::timeout, this, [&] {
                heldInLoop = QApplication::activeModalWidget() != nullptr;
                endModalWindows();
            });
            guard.start(0);
            trigger(item);
            guard.stop();
            QVERIFY2(!heldInLoop, qPrintable(window + u" was shown modal"_s));
            secondChoice();
        }
        QVERIFY(checked);
    }

    // The e-mail client is the maker's page, opened afresh at every choice.
    void emailClientOpensAFreshPage()
    {
        fx();
        Settings::put(ShellKeys::Tips, u"off"_s);
        QVERIFY(start());
        Shell::Recorder desktop;
        trigger(u"mnuEmailCoWorker"_s);
        trigger(u"mnuEmailCoWorker"_s);
        QCOMPARE(desktop.requests().size(), 2);
        QCOMPARE(desktop.requests().at(0).target, desktop.requests().at(1).target);
        QVERIFY(desktop.requests().at(0).target.endsWith(u"/useremail.htm"_s));
    }
};

TW_PROGRAM_TEST_MAIN(TestOpeners)
#include "tst_openers.moc"
