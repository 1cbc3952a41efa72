// Finding and browsing on the main window, and Move Out Unit, through the real window.
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "shell/Form1.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QComboBox>
#include <QTest>

namespace {

const QStringList Units{"A-1", "B-10", "C-1", "B-10", "D-1"};

void insertOrders(const QString& path)
{
    Database db;
    db.open(path);
    for (int i = 0; i < Units.size(); ++i)
        db.exec(
            QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, TenantName, TenantPhone, SpecialInfo, "
                           "Back_Charge, EmailWhenDone, Property_Name) VALUES (?, ?, '12/01/2026', 'FIX', ?, '555-1234', 'DOG', '$5.00', "
                           "'a@example.org', 'MAPLE')"),
            {i + 1, Units.at(i), QStringLiteral("TENANT %1").arg(i + 1)});
}

QString stored(const QString& path, int id, const char* column)
{
    Database db;
    db.open(path);
    return db.scalar(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM Tickwell WHERE OrderID = ?"), {id})
        .toString();
}

} // namespace

class TestFindBrowse final : public WindowTestCase
{
    Q_OBJECT

private:
    static QString shown() { return text("txtWorkOrderNumber"); }
    static void trigger(const char* name) { main()->action(QString::fromLatin1(name))->trigger(); }

    Form1* startWithOrders()
    {
        Fixture& f = fx();
        insertOrders(f.file(QStringLiteral("work.mdb")));
        return start();
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    void findWorkOrder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("a number") << "3" << "3" << "";
        QTest::newRow("2.5 to the even neighbour") << "2.5" << "2" << "";
        QTest::newRow("2.7 up") << "2.7" << "3" << "";
        QTest::newRow("letters") << "abc" << "5" << "The text you entered is not a numerical value. Please try again. ";
        QTest::newRow("zero") << "0" << "5"
                              << "You entered an invalid Work Order Number. The number that you requested (0) doesn't exist. The total "
                                 "range of work orders currently in the database is (1 to 5).";
        QTest::newRow("past the count") << "6" << "5"
                                        << "You entered an invalid Work Order Number. The number that you requested (6) doesn't exist. "
                                           "The total range of work orders currently in the database is (1 to 5).";
        QTest::newRow("nothing") << "" << "5" << "";
    }

    void findWorkOrder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QVERIFY(startWithOrders());
        QCOMPARE(shown(), QStringLiteral("5"));
        dialogs().answerInput(typed);
        click("cmdFindWorkOrder");
        noUnexpectedBoxes();
        QCOMPARE(shown(), after);
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toString(), after);
        const QStringList texts = dialogs().texts();
        QCOMPARE(texts.first(), QStringLiteral("Input Work Order Number."));
        QCOMPARE(texts.size() > 1 ? texts.at(1) : QString(), message);
    }

    void findByUnitAndTheSpinner()
    {
        QVERIFY(startWithOrders());
        dialogs().answerInput(QStringLiteral("  b-10 "));
        click("cmdFindUnitNumber");
        QCOMPARE(shown(), QStringLiteral("2"));
        QVERIFY(visible("UpDown2"));
        click("UpDown2Up");
        QCOMPARE(shown(), QStringLiteral("4"));
        click("UpDown2Up");
        QCOMPARE(dialogs().texts().last(), QStringLiteral("No more records were found for Unit Number (B-10)"));
        QCOMPARE(shown(), QStringLiteral("4"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 4);
        click("UpDown2Down");
        QCOMPARE(shown(), QStringLiteral("2"));
        // A unit with no order: the message, and the order shown stays current.
        dialogs().answerInput(QStringLiteral("zz"));
        click("cmdFindUnitNumber");
        QCOMPARE(dialogs().texts().last(), QStringLiteral("Unit Number (ZZ) was not found."));
        QCOMPARE(shown(), QStringLiteral("2"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 2);
        noUnexpectedBoxes();
    }

    void browseBothEnds()
    {
        QVERIFY(startWithOrders());
        trigger("MnuMoveFirst");
        QCOMPARE(shown(), QStringLiteral("1"));
        click("cmdMovePrevious");
        QCOMPARE(dialogs().texts().last(), QStringLiteral("You are at the first record."));
        QVERIFY(!enabled("cmdMovePrevious"));
        QCOMPARE(shown(), QStringLiteral("1"));
        main()->focusSink();
        QTest::keyClick(w("txtSetFocusToMe"), Qt::Key_Right);
        QCOMPARE(shown(), QStringLiteral("2"));
        QVERIFY(enabled("cmdMovePrevious"));
        QTest::keyClick(w("txtSetFocusToMe"), Qt::Key_Left);
        QCOMPARE(shown(), QStringLiteral("1"));
        trigger("MnuMoveLast");
        QCOMPARE(shown(), QStringLiteral("5"));
        click("cmdMoveNext");
        QCOMPARE(dialogs().texts().last(), QStringLiteral("You are at the last record."));
        QVERIFY(!enabled("cmdMoveNext"));
        QCOMPARE(shown(), QStringLiteral("5"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 5);
        noUnexpectedBoxes();
    }

    // The arrows of the focus sink never move the browse under a new order being typed.
    void arrowsInAddMode()
    {
        QVERIFY(startWithOrders());
        trigger("MnuMoveFirst");
        QTest::keyClick(w("txtSetFocusToMe"), Qt::Key_Right);
        QCOMPARE(shown(), QStringLiteral("2"));
        click("cmdNewWorkOrder");
        QVERIFY(main()->isAddMode());
        w<QComboBox>("txtUnitNumber")->setEditText(QStringLiteral("Q-1"));   // a unit without orders: no question
        main()->focusSink();
        QTest::keyClick(w("txtSetFocusToMe"), Qt::Key_Right);
        QTest::keyClick(w("txtSetFocusToMe"), Qt::Key_Left);
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 2);
        QCOMPARE(shown(), QStringLiteral("6"));
        click("cmdNewWorkOrder");   // Cancel
        QVERIFY(!main()->isAddMode());
        QCOMPARE(shown(), QStringLiteral("2"));
        noUnexpectedBoxes();
    }

    // Address mode: the map button follows the box and opens the search with the text encoded.
    void mapButton()
    {
        QVERIFY(startWithOrders());
        main()->setAddressMode(true);
        auto* category = w<QComboBox>("cmbCategory");
        category->setEditText(QStringLiteral("12 OAK ST & 3RD #4"));
        QVERIFY(visible("Command2"));
        Shell::Recorder shell;
        click("Command2");
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(shell.requests().first().target,
                 QStringLiteral("https://maps.google.com/maps?f=q&hl=en&q=12%20OAK%20ST%20%26%203RD%20%234"));
        category->setEditText(QString());
        QVERIFY(!visible("Command2"));
        noUnexpectedBoxes();
    }

    void moveOutFromTheMenu()
    {
        QVERIFY(startWithOrders());
        const QString work = fixture().file(QStringLiteral("work.mdb"));
        // The order shown is one of the unit's.
        dialogs().answerInput(QStringLiteral("B-10"));
        click("cmdFindUnitNumber");
        QCOMPARE(shown(), QStringLiteral("2"));
        dialogs().clear();
        dialogs().answer(MsgAnswer::vbOK).answerInput(QStringLiteral(" b-10 "));
        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbNo).answer(MsgAnswer::vbYes).answer(MsgAnswer::vbYes);
        trigger("MnuMOveOutUnit");
        noUnexpectedBoxes();
        QCOMPARE(dialogs().texts().last(),
                 QStringLiteral("1. (2) entries were removed from the Special Info field for Unit Number (B-10).\r\n"
                                "2. Removal of Back Charge was not chosen.\r\n"
                                "3. (2) Phone Numbers were removed for Unit Number (B-10).\r\n"
                                "4. (2) Names were removed from the Name field for Unit Number (B-10)."));
        for (int id : {2, 4}) {
            QCOMPARE(stored(work, id, "TenantName"), QString());
            QCOMPARE(stored(work, id, "TenantPhone"), QString());
            QCOMPARE(stored(work, id, "SpecialInfo"), QString());
            QCOMPARE(stored(work, id, "Back_Charge"), QStringLiteral("$5.00"));
            QCOMPARE(stored(work, id, "EmailWhenDone"), QStringLiteral("a@example.org"));
        }
        QCOMPARE(stored(work, 3, "TenantName"), QStringLiteral("TENANT 3"));
        // The screen shows the emptied fields of the order shown.
        QCOMPARE(text("txtTenantName"), QString());
        QCOMPARE(text("cmbBackCharge"), QStringLiteral("$5.00"));
    }
};

QTEST_MAIN(TestFindBrowse)
#include "tst_findbrowse.moc"
