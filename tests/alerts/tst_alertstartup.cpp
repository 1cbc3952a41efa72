// The alert checks in the running program: the start-up step's order, one failing check not
// hiding the others, the menus that open the task windows and the alert search.
#include "alerts/Keys.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include "support/Fixture.h"
#include "support/WindowTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QTest>

#include <memory>

namespace {

QStringList titles(const ScriptedDialogs& d)
{
    QStringList t;
    for (const ScriptedDialogs::Shown& s : d.shown())
        t << s.title;
    return t;
}

} // namespace

using namespace WindowTest;

class TestAlertStartup final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fx;

    Fixture& fx()
    {
        m_fx = std::make_unique<Fixture>();
        return *m_fx;
    }
    Fixture& fixture() const { return *m_fx; }
    ScriptedDialogs& dialogs() const { return m_fx->dialogs(); }
    void noUnexpectedBoxes() const { QVERIFY2(dialogs().unexpected().isEmpty(), qPrintable(dialogs().unexpected().join(u'\n'))); }
    static Form1* start() { return startToMainWindow(); }

    static QAction* menu(const char* name) { return mainWindow()->action(QString::fromLatin1(name)); }

    void seed(bool alertCheckOn)
    {
        Fixture& f = fx();
        Settings::put(ShellKeys::CompanyName, QStringLiteral("MAPLE COURT MANAGEMENT"));
        Settings::put(ShellKeys::Tips, QStringLiteral("off"));
        Settings::put(ShellKeys::AlertCheckStartUp, alertCheckOn ? QStringLiteral("On") : QStringLiteral("Off"));
        Database db;
        db.open(f.file(QStringLiteral("work.mdb")));
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, Future2) VALUES "
                               "(1, '101', '12/01/2026', 'FAUCET', '12/15/2026'), (2, '102', '12/01/2026', 'DOOR', '12/16/2026')"));
        db.exec(QStringLiteral("INSERT INTO PublicTask (TaskName, TaskDate) VALUES ('FILTERS', '2026-12-15')"));
        Settings::put(AlertKeys::taskKey(3), QStringLiteral("Boiler"));
        Settings::put(AlertKeys::dateKey(3), QStringLiteral("12/14/2026"));
        Settings::put(AlertKeys::commandKey(3), QStringLiteral("Stop"));
    }

private Q_SLOTS:
    void cleanup()
    {
        closeProgram();
        m_fx.reset();
    }

    // The report, then the personal tasks, then the shared tasks, after the rights.
    void checksInOrder()
    {
        seed(true);
        Form1* m = start();
        QVERIFY(m);
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")));
        QCOMPARE(WindowRegistry::instance().find(QStringLiteral("frmScreenForm"))->windowTitle(),
                 QStringLiteral("Complete list of ALL Outstanding Alert Work Orders (1)"));
        QCOMPARE(titles(dialogs()), (QStringList{QStringLiteral("Expired Personal Task Alert - 1 Task Has Expired"),
                                                 QStringLiteral("Expired Public Task Alert - 1 Task Has Expired")}));
        noUnexpectedBoxes();
    }

    // Switched off: no report and no "none" message; the task checks still run.
    void alertCheckOff()
    {
        seed(false);
        QVERIFY(start());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")));
        QCOMPARE(dialogs().shown().size(), 2);
    }

    // An armed slot without a date is said, and the shared tasks are still checked.
    void badSlotHidesNothing()
    {
        seed(false);
        Settings::put(AlertKeys::dateKey(3), QString());
        QVERIFY(start());
        QCOMPARE(titles(dialogs()), (QStringList{QStringLiteral("Personal Task Alert - Invalid Date"),
                                                 QStringLiteral("Expired Public Task Alert - 1 Task Has Expired")}));
    }

    // A check that fails (the report file cannot be written) is said; the ones after it still run.
    void failingCheckHidesNothing()
    {
        seed(true);
        QVERIFY(QDir().mkpath(fixture().tempFolder() + QStringLiteral("/report.vlm")));   // a folder where the file goes
        QVERIFY(start());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")));
        QCOMPARE(titles(dialogs()), (QStringList{QStringLiteral("Read/Write Permissions Error"),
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
            QVERIFY2(menu(n)->isEnabled(), n);
        dialogs().clear();
        menu("mnuRunAlertSearch")->trigger();
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("No records found With Expired Alert Status.")});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Velmora - Alert Check At Start Up"));
        QVERIFY(m->control(QStringLiteral("UpDown2"))->isHidden());

        menu("mnuPreventativeMaintenance")->trigger();
        menu("mnuPublicPreventativeMaintenance")->trigger();
        QWidget* form30 = WindowRegistry::instance().find(QStringLiteral("Form30"));
        QWidget* form45 = WindowRegistry::instance().find(QStringLiteral("Form45"));
        QVERIFY(form30 && form30->isVisible());
        QVERIFY(form45 && form45->isVisible());
        menu("mnuPreventativeMaintenance")->trigger();
        QCOMPARE(WindowRegistry::instance().find(QStringLiteral("Form30")), form30);
        // A shared task being typed does not keep the program from closing.
        QTest::mouseClick(form45->findChild<QAbstractButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!form45->close());
        dialogs().answer(MsgAnswer::vbYes);   // the exit question
        m->mnuEnd_Click();
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form30")));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form45")));
    }
};

QTEST_MAIN(TestAlertStartup)
#include "tst_alertstartup.moc"
