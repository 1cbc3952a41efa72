// The alert checks in the running program: the start-up step's order, one failing check not
// hiding the others, the menus that open the task windows and the alert search.
#include "alerts/Keys.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include "support/WindowTestCase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QTest>

class TestAlertStartup final : public WindowTestCase
{
    Q_OBJECT

private:
    // Started to the main window with every box of the start kept, since the checks' are wanted.
    static Form1* startKeepingBoxes() { return WindowTest::startToMainWindow(); }
    static void trigger(const char* item) { w<QAction>(item)->trigger(); }

    void seed(bool alertCheckOn)
    {
        Fixture& f = fx();
        Settings::put(CommonKeys::CompanyName, QStringLiteral("MAPLE COURT MANAGEMENT"));
        Settings::put(ShellKeys::Tips, QStringLiteral("off"));
        Settings::put(CommonKeys::AlertCheckStartUp, alertCheckOn ? QStringLiteral("On") : QStringLiteral("Off"));
        Database db;
        f.openWork(db);
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, Future2) VALUES "
                               "(1, '101', '12/01/2026', 'FAUCET', '12/15/2026'), (2, '102', '12/01/2026', 'DOOR', '12/16/2026')"));
        db.exec(QStringLiteral("INSERT INTO PublicTask (TaskName, TaskDate) VALUES ('FILTERS', '2026-12-15')"));
        Settings::put(AlertKeys::taskKey(3), QStringLiteral("Boiler"));
        Settings::put(AlertKeys::dateKey(3), QStringLiteral("12/14/2026"));
        Settings::put(AlertKeys::commandKey(3), QStringLiteral("Stop"));
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    // The report, then the personal tasks, then the shared tasks, after the rights.
    void checksInOrder()
    {
        seed(true);
        Form1* m = startKeepingBoxes();
        QVERIFY(m);
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")));
        QCOMPARE(WindowRegistry::instance().find(QStringLiteral("frmScreenForm"))->windowTitle(),
                 QStringLiteral("Complete list of ALL Outstanding Alert Work Orders (1)"));
        QCOMPARE(dialogs().titles(), (QStringList{QStringLiteral("Expired Personal Task Alert - 1 Task Has Expired"),
                                                 QStringLiteral("Expired Public Task Alert - 1 Task Has Expired")}));
        noUnexpectedBoxes();
    }

    void frontAfterTheMessages_data()
    {
        QTest::addColumn<bool>("alertCheckOn");
        QTest::newRow("alert report") << true;
        QTest::newRow("no alert check") << false;
    }

    // With the real boxes, answered as a person does: the task messages that follow the alert
    // report are the report's, and once they are answered the report is in front of the main
    // window with the keyboard in its search box. Without the report they are the main window's,
    // which keeps the keyboard.
    void frontAfterTheMessages()
    {
        QFETCH(bool, alertCheckOn);
        seed(alertCheckOn);
        Dialogs* scripted = Dialogs::setInstance(nullptr);
        QStringList owners;
        QTimer person;
        person.setInterval(20);
        connect(&person, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                owners << (box->parentWidget() ? box->parentWidget()->objectName() : QStringLiteral("none"));
                box->button(QMessageBox::Ok)->click();
            }
        });
        person.start();
        Form1* m = startKeepingBoxes();
        person.stop();
        Dialogs::setInstance(scripted);
        QVERIFY(m);

        QWidget* viewer = WindowRegistry::instance().find(QStringLiteral("frmScreenForm"));
        QCOMPARE(viewer != nullptr, alertCheckOn);
        QWidget* front = alertCheckOn ? viewer : static_cast<QWidget*>(m);
        QCOMPARE(owners, QStringList(2, front->objectName()));
        QTest::qWait(100);
        QTRY_COMPARE(QApplication::activeWindow(), front);
        QCOMPARE(QApplication::focusWidget(), alertCheckOn ? WindowTest::child<QLineEdit>(viewer, "txtSearch") : w("txtSetFocusToMe"));
    }

    // Switched off: no report and no "none" message; the task checks still run.
    void alertCheckOff()
    {
        seed(false);
        QVERIFY(startKeepingBoxes());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")));
        QCOMPARE(dialogs().shown().size(), 2);
    }

    // An armed slot without a date is said, and the shared tasks are still checked.
    void badSlotHidesNothing()
    {
        seed(false);
        Settings::put(AlertKeys::dateKey(3), QString());
        QVERIFY(startKeepingBoxes());
        QCOMPARE(dialogs().titles(), (QStringList{QStringLiteral("Personal Task Alert - Invalid Date"),
                                                 QStringLiteral("Expired Public Task Alert - 1 Task Has Expired")}));
    }

    // A check that fails (the report file cannot be written) is said; the ones after it still run.
    void failingCheckHidesNothing()
    {
        seed(true);
        QVERIFY(QDir().mkpath(fixture().tempFolder() + QStringLiteral("/report.vlm")));   // a folder where the file goes
        QVERIFY(startKeepingBoxes());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")));
        QCOMPARE(dialogs().titles(), (QStringList{QStringLiteral("Read/Write Permissions Error"),
                                                 QStringLiteral("Expired Personal Task Alert - 1 Task Has Expired"),
                                                 QStringLiteral("Expired Public Task Alert - 1 Task Has Expired")}));
    }

    // From the menu: the none message keeps its start-up title; the task windows open and are
    // brought to the front; the exit step closes them.
    void menus()
    {
        fx();
        Settings::put(ShellKeys::Tips, QStringLiteral("off"));
        Form1* m = start();
        QVERIFY(m);
        for (const char* n : {"mnuRunAlertSearch", "mnuPreventativeMaintenance", "mnuPublicPreventativeMaintenance"})
            QVERIFY2(enabled(n), n);
        trigger("mnuRunAlertSearch");
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("No records found With Expired Alert Status.")});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Velmora - Alert Check At Start Up"));
        QVERIFY(!visible("UpDown2"));

        trigger("mnuPreventativeMaintenance");
        trigger("mnuPublicPreventativeMaintenance");
        QWidget* form30 = WindowRegistry::instance().find(QStringLiteral("Form30"));
        QWidget* form45 = WindowRegistry::instance().find(QStringLiteral("Form45"));
        QVERIFY(form30 && form30->isVisible());
        QVERIFY(form45 && form45->isVisible());
        trigger("mnuPreventativeMaintenance");
        QCOMPARE(WindowRegistry::instance().find(QStringLiteral("Form30")), form30);
        // A shared task being typed does not keep the program from closing.
        QTest::mouseClick(WindowTest::child<QAbstractButton>(form45, "Command1"), Qt::LeftButton);
        QVERIFY(!form45->close());
        dialogs().answer(MsgAnswer::vbYes);   // the exit question
        m->mnuEnd_Click();
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form30")));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form45")));
    }
};

TW_PROGRAM_TEST_MAIN(TestAlertStartup)
#include "tst_alertstartup.moc"
