/*
 * Checks the unit look-ups, the duplicate-order check and its report file, Move Out, order-number
 * reading, the map address and the order indicators against a Tickwell table that is refilled
 * before every test. init deletes all orders and reinserts the seven rows of Orders, so changes
 * made by Move Out in one test never reach the next. cleanup drops the trigger that makes order 4
 * refuse updates, because only some tests create it. Commands that ask the user questions take
 * their answers from the fixture's ScriptedDialogs, which must be queued in the order the command
 * asks.
 */
#include "work_orders/DupeCheck.h"
#include "work_orders/EntryRules.h"
#include "work_orders/FindOrder.h"
#include "work_orders/MoveOut.h"
#include "work_orders/MoveOutCommand.h"
#include "work_orders/UnitSearch.h"

#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

// One order as init inserts it; DateEntered is not stored here but derived from id by init.
struct Row
{
    int id;
    QString unit;
    QString property;
    QVariant completed;   // null: never set
    QString workOrder;
    QString workDone;
    QString name, phone, special, backCharge, email;
};

// Passed wherever the code under test needs the unit's label, so every expected text says "Unit
// Number".
const QString Label = QStringLiteral("Unit Number");

// Orders of four units in two properties; B-10 of MAPLE has two outstanding orders (one
// completed date missing, one empty) and one completed.
const QList<Row> Orders = {
    {1, "B-12", "MAPLE", "12/02/2026", "PAINT", "DONE", "ZED", "555-0001", "", "", ""},
    {2, "B-10", "MAPLE", QVariant(), "LEAKING FAUCET\r\nKITCHEN", "", "ANN LEE", "555-1234", "DOG", "", "ann@example.org"},
    {3, "B-10", "MAPLE", "11/20/2026", "BROKEN BLIND", "REPLACED", "OLD TENANT", "555-9999", "", "$25.00", "old@example.org"},
    {4, "B-10", "MAPLE", "", "NO HEAT", "PARTS ORDERED", "ann lee", "", "dog", "", ""},
    {5, "B-10", "OAK", "", "DOOR STICKS", "", "OAK TENANT", "555-7777", "CAT", "$10.00", ""},
    {6, "B-2", "MAPLE", "", "ROOF", "", "", "", "", "", ""},
    {7, "B_1", "MAPLE", "", "ODD NAME", "", "", "", "", "", ""},
};

// A file that cannot be opened yields an empty array, so a missing report fails the comparison
// instead of the read.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs SQLite's EXPLAIN QUERY PLAN with the statement's own bound parameters, so the plan is the
// one used for those values; column 3 of each plan row is the detail text, such as "SEARCH
// Tickwell USING INDEX ...".
QStringList planOf(Database& db, const UnitStatement& s)
{
    QStringList details;
    QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
    while (q.next())
        details << q.value(3).toString();
    return details;
}

} // namespace

// Each private slot is one test; a slot with the _data suffix supplies the rows for the slot of
// the same name, run once per row.
class TestUnitSearch final : public QObject
{
    Q_OBJECT

private:
    // Built on m_db in initTestCase; it supplies the scripted dialogs and a file path root.
    std::unique_ptr<Fixture> m_fixture;
    std::unique_ptr<Database> m_db;

    // Maps SQL NULL to "<null>" so a test can tell a column left null from one set to an empty
    // string, e.g. order 4's phone stays null after Move Out while order 2's becomes empty.
    QString column(int id, const char* name)
    {
        const QVariant v
            = m_db->scalar(QStringLiteral("SELECT ") + QLatin1String(name) + QStringLiteral(" FROM Tickwell WHERE OrderID = ?"), {id});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    // The database refuses any change of order 4, as a locked row would.
    void lockOrder4()
    {
        // RAISE(ABORT) fails any UPDATE that reaches order 4, so a change covering several B-10
        // orders fails as a whole statement.
        m_db->exec(QStringLiteral(
            "CREATE TRIGGER locked BEFORE UPDATE ON Tickwell WHEN OLD.OrderID = 4 BEGIN SELECT RAISE(ABORT, 'row locked'); END"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = std::make_unique<Database>();
        m_fixture = Fixture::withWork(*m_db);
    }

    void cleanupTestCase()
    {
        // The database is released before the fixture that was created on it.
        m_db.reset();
        m_fixture.reset();
    }

    void init()
    {
        // Clearing and reinserting before each test keeps every test independent of the changes
        // earlier ones made.
        m_db->exec(QStringLiteral("DELETE FROM Tickwell"));
        for (const Row& r : Orders) {
            // DateEntered is month 12, the id padded to two digits with zeros, and the year as
            // given; order 2 gets day 02, which the duplicate report shows as its entry date.
            m_db->exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, Property_Name, DateEntered, DateCompleted, WorkOrder, "
                                      "WorkDone, TenantName, TenantPhone, SpecialInfo, Back_Charge, EmailWhenDone) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {r.id, r.unit, r.property, QStringLiteral("12/%1/2026").arg(r.id, 2, 10, QChar(u'0')), r.completed, r.workOrder,
                        r.workDone, r.name, r.phone, r.special, r.backCharge, r.email});
        }
        // A stored phone left without a value: Move Out leaves it so.
        m_db->exec(QStringLiteral("UPDATE Tickwell SET TenantPhone = NULL WHERE OrderID = 4"));
    }

    void cleanup()
    {
        // IF EXISTS because only the tests that call lockOrder4 create the trigger.
        m_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS locked"));
    }

    // The search starts at from inclusively: from 3 finds order 3 itself. Without the property
    // filter order 5 of OAK counts, so from 5 finds 5; with MAPLE only there is no B-10 order at
    // or after 5. The quoted text matches no unit, so the unit is compared as a value, not spliced
    // into SQL.
    void nextOrderOfUnit_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("byProperty");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");   // 0: none
        QTest::newRow("first") << "B-10" << false << 1 << 2;
        QTest::newRow("from an order of the unit") << "B-10" << false << 2 << 2;
        QTest::newRow("next after it") << "B-10" << false << 3 << 3;
        QTest::newRow("all properties") << "B-10" << false << 5 << 5;
        QTest::newRow("past the last") << "B-10" << false << 6 << 0;
        QTest::newRow("case ignored") << "b-10" << false << 1 << 2;
        QTest::newRow("in MAPLE only") << "B-10" << true << 5 << 0;
        QTest::newRow("no such unit") << "C-1" << false << 1 << 0;
        QTest::newRow("apostrophe is data") << "B-10' OR '1'='1" << false << 1 << 0;
    }

    void nextOrderOfUnit()
    {
        QFETCH(QString, unit);
        QFETCH(bool, byProperty);
        QFETCH(int, from);
        QFETCH(int, found);
        // The property is used only when byProperty is true; found 0 stands for an empty optional.
        const std::optional<int> n = UnitSearch::nextOrder(*m_db, UnitFilter{unit, QStringLiteral("MAPLE"), byProperty}, from);
        QCOMPARE(n.value_or(0), found);
    }

    // The browse follows the unit's orders and stays on the order shown when there is no other.
    void browseOnUnit()
    {
        // A browse over all of Tickwell ordered by OrderID. Passing true searches from the first
        // order, false from the one after the order shown: from the last record, true lands on 2,
        // then false gives 3, 4 and, with no property filter, 5 of OAK.
        Recordset browse(*m_db, QStringLiteral("Tickwell"), QString(), {}, QStringLiteral("OrderID"));
        const auto shown = [&] { return browse.value(QStringLiteral("OrderID")).toInt(); };
        browse.moveLast();
        const UnitFilter unit{QStringLiteral("b-10")};
        QVERIFY(UnitSearch::positionOnUnit(*m_db, browse, unit, true));
        QCOMPARE(shown(), 2);
        QVERIFY(UnitSearch::positionOnUnit(*m_db, browse, unit, false));
        QCOMPARE(shown(), 3);
        QVERIFY(UnitSearch::positionOnUnit(*m_db, browse, unit, false));
        QCOMPARE(shown(), 4);
        // Another workstation stores an order of the unit; this browse does not hold it yet.
        m_db->exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber) VALUES (8, 'B-10')"));
        QVERIFY(UnitSearch::positionOnUnit(*m_db, browse, unit, false));
        QCOMPARE(shown(), 5);
        QVERIFY(!UnitSearch::positionOnUnit(*m_db, browse, unit, false));
        QCOMPARE(shown(), 5);
        QVERIFY(!UnitSearch::positionOnUnit(*m_db, browse, UnitFilter{QStringLiteral("C-1")}, true));
        QCOMPARE(shown(), 5);
        QVERIFY(!UnitSearch::positionOnUnit(*m_db, browse, UnitFilter{QStringLiteral("B-10"), QStringLiteral("MAPLE"), true}, false));
        QCOMPARE(shown(), 5);
        browse.requery();
        browse.moveLast();
        QCOMPARE(shown(), 8);
        // With OAK as the property, the search from the first order skips every MAPLE B-10 order
        // and lands on 5.
        QVERIFY(UnitSearch::positionOnUnit(*m_db, browse, UnitFilter{QStringLiteral("B-10"), QStringLiteral("OAK"), true}, true));
        QCOMPARE(shown(), 5);
    }

    // Distinct units are returned in ascending string order: "B-2" sorts after "B-12", and '_'
    // after '-', so B_1 comes last. The percent, underscore and backslash cases show that pattern
    // characters match only themselves, and empty input returns no units, not all of them.
    void unitsBeginningWith_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("units");
        QTest::newRow("B-1") << "B-1" << QStringList{"B-10", "B-12"};
        QTest::newRow("lower case") << "b-1" << QStringList{"B-10", "B-12"};
        QTest::newRow("whole unit") << "B-12" << QStringList{"B-12"};
        QTest::newRow("B") << "B" << QStringList{"B-10", "B-12", "B-2", "B_1"};
        QTest::newRow("underscore is a character") << "B_" << QStringList{"B_1"};
        QTest::newRow("percent is a character") << "%" << QStringList{};
        QTest::newRow("backslash is a character") << "B\\" << QStringList{};
        QTest::newRow("quote is data") << "B' OR 1=1 --" << QStringList{};
        QTest::newRow("nothing typed") << "" << QStringList{};
    }

    void unitsBeginningWith()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, units);
        QCOMPARE(UnitSearch::unitsBeginningWith(*m_db, typed), units);
    }

    // Every look-up is a search of an index, never a pass over the table.
    void statementsSearchAnIndex_data()
    {
        QTest::addColumn<bool>("byProperty");
        QTest::newRow("one property") << false;
        QTest::newRow("multiple properties") << true;
    }

    // Each plan must have a step searching Tickwell through an index and no step scanning Tickwell
    // itself; a failure message carries the SQL or the plan.
    void statementsSearchAnIndex()
    {
        QFETCH(bool, byProperty);
        const UnitFilter filter{QStringLiteral("B-10"), QStringLiteral("MAPLE"), byProperty};
        const QList<UnitStatement> statements{UnitSearch::nextOrderStatement(filter, 3),
            UnitSearch::unitsBeginningStatement(QStringLiteral("B-1")), DupeCheck::priorStatement(filter), DupeCheck::ordersStatement(filter),
            MoveOut::countStatement(filter)};
        for (const UnitStatement& s : statements) {
            const QStringList plan = planOf(*m_db, s);
            QVERIFY2(!plan.isEmpty(), qPrintable(s.sql));
            // A scan of a constant row or of the skip-scan's own queue is no pass over the orders.
            bool searched = false;
            for (const QString& step : plan) {
                QVERIFY2(!step.startsWith(QLatin1String("SCAN Tickwell")), qPrintable(s.sql + QStringLiteral(": ") + step));
                searched = searched || step.startsWith(QLatin1String("SEARCH Tickwell USING"));
            }
            QVERIFY2(searched, qPrintable(plan.join(u'|')));
        }
        // The question's count reads the outstanding orders alone, never the unit's history.
        const QStringList count = planOf(*m_db, DupeCheck::outstandingStatement(filter));
        // The outstanding count must use the Tickwell_OutstandingByUnit index, so it reads
        // outstanding rows alone.
        QVERIFY2(count.join(u'|').contains(QLatin1String("INDEX Tickwell_OutstandingByUnit")), qPrintable(count.join(u'|')));
    }

    // Outstanding: no completion date, or an empty one; case does not matter in the unit.
    void outstandingCount_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("byProperty");
        QTest::addColumn<int>("expected");
        QTest::newRow("two in MAPLE") << QStringLiteral("B-10") << true << 2;
        QTest::newRow("three in both properties") << QStringLiteral("b-10") << false << 3;
        QTest::newRow("completed only") << QStringLiteral("B-12") << false << 0;
        QTest::newRow("no such unit") << QStringLiteral("B-99") << false << 0;
    }

    void outstandingCount()
    {
        QFETCH(QString, unit);
        QFETCH(bool, byProperty);
        QFETCH(int, expected);
        QCOMPARE(DupeCheck::outstanding(*m_db, UnitFilter{unit, QStringLiteral("MAPLE"), byProperty}), expected);
    }

    void dupeFileOfTwoOutstandingOrders()
    {
        // The report lists orders 2 and 4 in OrderID order, each after a 79-underscore rule. Order
        // 2 has no work done, so it has no Work Completed section, while order 4 has one. The
        // report date follows the MM/DD/YYYY format passed in.
        const DupeCheckResult r = DupeCheck::run(
            *m_db, {UnitFilter{QStringLiteral("B-10"), QStringLiteral("MAPLE"), true}, QStringLiteral("HARBOR VIEW MANAGEMENT"), Label,
                    QStringLiteral("MM/DD/YYYY")});
        QCOMPARE(r.outstanding, 2);
        const QByteArray rule = QByteArray(79, '_') + "\r\n";
        const QByteArray expected = "HARBOR VIEW MANAGEMENT\r\n\r\n\r\n"
                                    "Complete list of ALL Outstanding Work Orders for Unit Number B-10\r\n\r\n\r\n"
                                    "Report Date: 12/15/2026\r\n\r\n\r\n"
            + rule + "Work Order # 2" + QByteArray(15, ' ') + "Date Entered = 12/02/2026" + QByteArray(5, ' ') + "Date Completed = \r\n"
            + "Unit Number (B-10)\r\n\r\n\r\nDescription:\r\n\r\n\r\nLEAKING FAUCET\r\nKITCHEN\r\n" + rule
            + "Work Order # 4" + QByteArray(15, ' ') + "Date Entered = 12/04/2026" + QByteArray(5, ' ') + "Date Completed = \r\n"
            + "Unit Number (B-10)\r\n\r\n\r\nDescription:\r\n\r\n\r\nNO HEAT\r\n\r\n\r\nWork Completed:\r\n\r\n\r\nPARTS ORDERED\r\n" + rule
            + "\r\n\r\n\r\n\r\nTotal Number Of Records: (2)\r\n";
        QCOMPARE(bytesOf(r.path), expected);
        QVERIFY(r.path.endsWith(QLatin1String("/dupe.vlm")));
        // Every order of the unit in this property fills the lists, completed ones too.
        QCOMPARE(r.prior.tenantName, (QStringList{"ANN LEE", "OLD TENANT", "ann lee"}));
        QCOMPARE(r.prior.tenantPhone, (QStringList{"555-1234", "555-9999"}));
        QCOMPARE(r.prior.specialInfo, (QStringList{"DOG", "dog"}));
        QCOMPARE(r.prior.backCharge, QStringList{"$25.00"});
        QCOMPARE(r.prior.emailWhenDone, (QStringList{"ann@example.org", "old@example.org"}));
    }

    void dupeFileWithoutOutstandingOrders()
    {
        // With DD/MM/YYYY the same report date shows day first. With no outstanding orders the
        // file holds only the header, one rule and a total of 0, yet the prior lists still come
        // from the completed order 1.
        const DupeCheckResult r = DupeCheck::run(*m_db, {UnitFilter{QStringLiteral("B-12")}, QStringLiteral("HARBOR VIEW MANAGEMENT"),
                                                          Label, QStringLiteral("DD/MM/YYYY")});
        QCOMPARE(r.outstanding, 0);
        QCOMPARE(bytesOf(r.path), QByteArray("HARBOR VIEW MANAGEMENT\r\n\r\n\r\n"
                                             "Complete list of ALL Outstanding Work Orders for Unit Number B-12\r\n\r\n\r\n"
                                             "Report Date: 15/12/2026\r\n\r\n\r\n")
                                      + QByteArray(79, '_') + "\r\n\r\n\r\n\r\n\r\nTotal Number Of Records: (0)\r\n");
        QCOMPARE(r.prior.tenantName, QStringList{"ZED"});
        // Without the property filter the other property's order of B-10 counts too.
        QCOMPARE(
            DupeCheck::run(*m_db, {UnitFilter{QStringLiteral("B-10")}, QString(), Label, QStringLiteral("MM/DD/YYYY")}).outstanding, 3);
    }

    void dupeTexts()
    {
        // A count of 1 takes the singular wording and "view it"; 2 takes the plural wording with
        // the number and "view them".
        QCOMPARE(DupeCheck::questionText(1, Label, QStringLiteral("B-10")),
                 QStringLiteral("An Outstanding Work Order for Unit Number (B-10) has been found. Would you like to view it now?"));
        QCOMPARE(DupeCheck::questionText(2, Label, QStringLiteral("B-10")),
                 QStringLiteral("2 Outstanding Work Orders for Unit Number (B-10) have been found. Would you like to view them now?"));
        QCOMPARE(DupeCheck::questionTitle(2, QStringLiteral("Apt"), QStringLiteral("B-10")),
                 QStringLiteral("Outstanding Work Orders found for Apt B-10"));
        const DupeCheck::Labels l{QStringLiteral("Velmora Software"), Label, QStringLiteral("Special Info"), QStringLiteral("Back Charge")};
        const QString email = DupeCheck::checkMarkText(DupeCheck::CheckMark::EmailWhenDone, l, QStringLiteral("B-10"));
        QVERIFY(email.startsWith(QLatin1String("Velmora Software has found prior Email When Done email addresses for Unit Number B-10.")));
        // It names what Move Out removes and says that it keeps e-mail addresses.
        QVERIFY(email.contains(QLatin1String("delete all prior Special Info, Back Charge, Phone Numbers, and Names")));
        QVERIFY(email.endsWith(QLatin1String("Email addresses are not deleted by Move Out.")));
        // The title depends on the check mark: TenantName gives a shorter title than SpecialInfo
        // for the same labels.
        QCOMPARE(DupeCheck::checkMarkTitle(DupeCheck::CheckMark::TenantName, l), QStringLiteral("Velmora"));
        QCOMPARE(DupeCheck::checkMarkTitle(DupeCheck::CheckMark::SpecialInfo, l), QStringLiteral("Velmora Software"));
    }

    // Duplicates are found without regard to case, accented letters included, and only the last of
    // each is kept, in the order of those last ones. Worked case: Smith, JONES, smith, Brown,
    // Jones, SMITH keeps Brown (index 3), Jones (4) and SMITH (5).
    void comboDuplicatesKeepTheLast_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("a b A") << QStringList{"a", "b", "A"} << QStringList{"b", "A"};
        QTest::newRow("a A a") << QStringList{"a", "A", "a"} << QStringList{"a"};
        QTest::newRow("none") << QStringList{"x", "y"} << QStringList{"x", "y"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
        QTest::newRow("several keys, order of the last ones")
            << QStringList{"Smith", "JONES", "smith", "Brown", "Jones", "SMITH"} << QStringList{"Brown", "Jones", "SMITH"};
        QTest::newRow("accented letters fold") << QStringList{"ÉMILE", "x", "émile"} << QStringList{"x", "émile"};
    }

    void comboDuplicatesKeepTheLast()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, kept);
        removeDuplicatesKeepLast(list);
        QCOMPARE(list, kept);
    }

    void moveOutClearsTheChosenColumns_data()
    {
        QTest::addColumn<bool>("byProperty");
        QTest::newRow("one property") << false;
        QTest::newRow("multiple properties") << true;
    }

    // Counts tally only values that were not empty: with MAPLE alone, special info is cleared from
    // orders 2 and 4 (2), phones from 2 and 3 (order 4's is null), names from 2, 3 and 4 (3);
    // without the filter order 5 adds one to each, and rows goes from 3 to 4.
    void moveOutClearsTheChosenColumns()
    {
        QFETCH(bool, byProperty);
        MoveOut::Choice choice;
        choice.specialInfo = true;
        choice.phone = true;
        choice.names = true;   // back charge: No
        const MoveOut::Counts c = MoveOut::run(*m_db, UnitFilter{QStringLiteral("B-10"), QStringLiteral("MAPLE"), byProperty}, choice);
        QCOMPARE(c.rows, byProperty ? 3 : 4);
        QCOMPARE(c.specialInfo, byProperty ? 2 : 3);
        QCOMPARE(c.phone, byProperty ? 2 : 3);
        QCOMPARE(c.names, byProperty ? 3 : 4);
        QCOMPARE(c.backCharge, 0);
        for (int id : {2, 3, 4}) {
            QCOMPARE(column(id, "TenantName"), QString());
            QCOMPARE(column(id, "SpecialInfo"), QString());
        }
        // Cleared columns become empty strings, while a phone that was null stays null.
        QCOMPARE(column(2, "TenantPhone"), QString());
        QCOMPARE(column(4, "TenantPhone"), QStringLiteral("<null>"));
        // Back charge was not chosen and e-mail addresses are never touched, so both keep their
        // values, as does the description.
        QCOMPARE(column(3, "Back_Charge"), QStringLiteral("$25.00"));
        QCOMPARE(column(2, "EmailWhenDone"), QStringLiteral("ann@example.org"));
        QCOMPARE(column(2, "WorkOrder"), QStringLiteral("LEAKING FAUCET\r\nKITCHEN"));
        QCOMPARE(column(5, "TenantName"), byProperty ? QStringLiteral("OAK TENANT") : QString());
        QCOMPARE(column(5, "Back_Charge"), QStringLiteral("$10.00"));
        QCOMPARE(column(1, "TenantName"), QStringLiteral("ZED"));
        // A unit with no orders touches no row and reports zero rows.
        QCOMPARE(MoveOut::run(*m_db, UnitFilter{QStringLiteral("C-1")}, choice).rows, 0);
    }

    void moveOutRefusedChangesNothing()
    {
        lockOrder4();
        MoveOut::Choice all{true, true, true, true};
        long error = 0;
        try {
            // The update that reaches order 4 is refused and surfaces as a VbError with a non-zero
            // number.
            MoveOut::run(*m_db, UnitFilter{QStringLiteral("B-10")}, all);
        } catch (const VbError& e) {
            error = e.number();
        }
        QVERIFY(error != 0);
        // None of the other B-10 orders keeps a change either, in either property.
        QCOMPARE(column(2, "TenantName"), QStringLiteral("ANN LEE"));
        QCOMPARE(column(3, "Back_Charge"), QStringLiteral("$25.00"));
        QCOMPARE(column(5, "SpecialInfo"), QStringLiteral("CAT"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell WHERE TenantName = ''")).toInt(), 2);   // 6 and 7 had none
    }

    // The whole command as the user answers it.
    void moveOutCommand_data()
    {
        using E = MoveOut::Outcome::Ended;
        QTest::addColumn<bool>("proceed");
        QTest::addColumn<QString>("typed");
        // Q1 to Q4 ask, in order, about special info, back charge, phone numbers and names,
        // matching the numbered lines of the report.
        QTest::addColumn<int>("yes");   // bits: 1 Q1, 2 Q2, 4 Q3, 8 Q4
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("ended");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<QString>("nameOf2");
        QTest::newRow("cancelled at the warning") << false << "" << 0 << false << int(E::Cancelled) << "" << "ANN LEE";
        // Input that is only blanks ends the command before any of the four questions.
        QTest::newRow("no unit") << true << "   " << 0 << false << int(E::Cancelled) << "" << "ANN LEE";
        QTest::newRow("all four No") << true << "b-10" << 0 << false << int(E::NothingChosen)
                                     << "Do you want to remove all Names from the Name Field for Unit Number (B-10)?" << "ANN LEE";
        // The typed unit is trimmed and upper-cased to B-10. The command runs with MAPLE, so the
        // counts are 2, 2 and 3, and order 2 loses its name.
        QTest::newRow("lower case with blanks") << true << "  b-10 " << (1 | 4 | 8) << false << int(E::Done)
                                                << "1. (2) entries were removed from the Special Info field for Unit Number (B-10).\r\n"
                                                   "2. Removal of Back Charge was not chosen.\r\n"
                                                   "3. (2) Phone Numbers were removed for Unit Number (B-10).\r\n"
                                                   "4. (3) Names were removed from the Name field for Unit Number (B-10)."
                                                << "";
        // The four questions are answered before the unit is looked up, and the final message says
        // it was not found.
        QTest::newRow("no such unit") << true << "C-1" << 8 << false << int(E::NotFound) << "Unit Number (C-1) was not found."
                                      << "ANN LEE";
        QTest::newRow("refused by the database") << true << "B-10" << 15 << true << int(E::Refused) << "" << "ANN LEE";
    }

    void moveOutCommand()
    {
        QFETCH(bool, proceed);
        QFETCH(QString, typed);
        QFETCH(int, yes);
        QFETCH(bool, locked);
        QFETCH(int, ended);
        QFETCH(QString, lastText);
        QFETCH(QString, nameOf2);
        // Set before the command runs, so all four Yes answers end in a refused update.
        if (locked)
            lockOrder4();
        ScriptedDialogs& dialogs = m_fixture->dialogs();
        dialogs.clear();
        // Answers are queued in the order the command asks: the OK or Cancel warning, the unit
        // input, then the four Yes or No questions; a Cancel queues nothing more.
        dialogs.answer(proceed ? MsgAnswer::vbOK : MsgAnswer::vbCancel);
        if (proceed) {
            dialogs.answerInput(typed);
            // Questions are queued only for input that is not blank, matching the command ending
            // early on a blank unit.
            if (!typed.trimmed().isEmpty()) {
                for (int bit : {1, 2, 4, 8})
                    dialogs.answer(yes & bit ? MsgAnswer::vbYes : MsgAnswer::vbNo);
            }
        }
        int refreshed = 0;
        const MoveOut::Labels l{QStringLiteral("Velmora Software"), Label, QStringLiteral("Special Info"), QStringLiteral("Back Charge")};
        // The callback counts how often the command asks for a refresh.
        const MoveOut::Outcome out = MoveOut::command(*m_db, l, true, QStringLiteral("MAPLE"), [&] { ++refreshed; });
        // No dialog may be asked beyond the script and none may be left unanswered, so the command
        // asked exactly the queued questions.
        QVERIFY2(dialogs.unexpected().isEmpty(), qPrintable(dialogs.unexpected().join(u'\n')));
        QCOMPARE(dialogs.pending(), qsizetype(0));
        QCOMPARE(int(out.ended), ended);
        if (!lastText.isEmpty())
            QCOMPARE(dialogs.lastText(), lastText);
        if (ended == int(MoveOut::Outcome::Ended::Refused))
            QVERIFY(dialogs.lastText().startsWith(QLatin1String("Nothing was removed for Unit Number (B-10)")));
        // A refresh is requested only when the command ended Done or NotFound, never after a
        // cancel, a refusal or no choice.
        QCOMPARE(refreshed, ended == int(MoveOut::Outcome::Ended::Done) || ended == int(MoveOut::Outcome::Ended::NotFound) ? 1 : 0);
        QCOMPARE(column(2, "TenantName"), nameOf2);
        // The command restricts Move Out to MAPLE, so order 5 of OAK keeps its name in every row.
        QCOMPARE(column(5, "TenantName"), QStringLiteral("OAK TENANT"));   // the other property's order of B-10
        QCOMPARE(column(3, "Back_Charge"), QStringLiteral("$25.00"));
    }

    void moveOutReport_data()
    {
        QTest::addColumn<int>("answers");   // bits: 1 Q1, 2 Q2, 4 Q3, 8 Q4
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("report");
        const QString u = QStringLiteral("Unit Number (B-10)");
        // A count of 2 takes plural wording, 1 singular ("entry", "Phone Number", "Name"), and 0
        // its own "not found" wording; a column not chosen reads "Removal of ... was not chosen."
        QTest::newRow("Yes No Yes Yes, two each") << (1 | 4 | 8) << 2
                                                  << "1. (2) entries were removed from the Special Info field for " + u + ".\r\n"
                                                     "2. Removal of Back Charge was not chosen.\r\n"
                                                     "3. (2) Phone Numbers were removed for " + u + ".\r\n"
                                                     "4. (2) Names were removed from the Name field for " + u + ".";
        QTest::newRow("all Yes, one each") << 15 << 1
                                           << "1. (1) entry was removed from the Special Info field for " + u + ".\r\n"
                                              "2. (1) entry was removed from the Back Charge field for " + u + ".\r\n"
                                              "3. (1) Phone Number was removed for " + u + ".\r\n"
                                              "4. (1) Name was removed from the Name field for " + u + ".";
        QTest::newRow("all Yes, none found") << 15 << 0
                                             << "1. " + u + " was found, but no Special Info Data was found.\r\n"
                                                "2. " + u + " was found, but no Back Charge Data was found.\r\n"
                                                "3. No Phone Numbers were found for " + u + ".\r\n"
                                                "4. No Names were found in the Name Field for " + u + ".";
    }

    void moveOutReport()
    {
        QFETCH(int, answers);
        QFETCH(int, count);
        QFETCH(QString, report);
        const MoveOut::Labels l{QStringLiteral("Velmora Software"), Label, QStringLiteral("Special Info"), QStringLiteral("Back Charge")};
        // The bits map to the Choice fields in order: 1 special info, 2 back charge, 4 phone, 8
        // names.
        const MoveOut::Choice choice{bool(answers & 1), bool(answers & 2), bool(answers & 4), bool(answers & 8)};
        // Counts are rows, then special info, back charge, phone and names; an unchosen column
        // gets 0 so only chosen ones carry the count.
        const MoveOut::Counts c{3, choice.specialInfo ? count : 0, choice.backCharge ? count : 0, choice.phone ? count : 0,
                                choice.names ? count : 0};
        QCOMPARE(MoveOut::reportText(l, QStringLiteral("B-10"), choice, c), report);
        QCOMPARE(MoveOut::reportTitle(l, QStringLiteral("B-10")), QStringLiteral("Moved Out Unit Number (B-10) Report"));
    }

    void findNumberAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<qint64>("number");
        using O = FindOrder::Answer::Outcome;
        QTest::newRow("empty") << "  " << int(O::Empty) << qint64(0);
        QTest::newRow("letters") << "abc" << int(O::NotNumeric) << qint64(0);
        QTest::newRow("zero") << "0" << int(O::OutOfRange) << qint64(0);
        QTest::newRow("negative") << "-3" << int(O::OutOfRange) << qint64(-3);
        QTest::newRow("past the count") << "8" << int(O::OutOfRange) << qint64(8);
        QTest::newRow("huge") << "99999999999999999999" << int(O::OutOfRange) << qint64(1000000000000000);
        QTest::newRow("12.5 to even") << "2.5" << int(O::Number) << qint64(2);
        QTest::newRow("3.5 to even") << "3.5" << int(O::Number) << qint64(4);
        QTest::newRow("2.7 up") << " 2.7 " << int(O::Number) << qint64(3);
        QTest::newRow("last") << "7" << int(O::Number) << qint64(7);
    }

    void findNumberAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(qint64, number);
        // 7 is the number of orders, so the valid range is 1 to 7. Halves round to even (2.5 gives
        // 2, 3.5 gives 4), other fractions round to nearest (2.7 gives 3), and surrounding blanks
        // are ignored. Out-of-range answers still report the number read.
        const FindOrder::Answer a = FindOrder::read(typed, 7);
        QCOMPARE(int(a.outcome), outcome);
        QCOMPARE(a.number, number);
        QCOMPARE(FindOrder::orderNumberOf(QStringLiteral("12")), qint64(12));
        // Text that is not just a number gives 0.
        QCOMPARE(FindOrder::orderNumberOf(QStringLiteral("12 OR 1=1")), qint64(0));
    }

    // The map search as the desktop receives it: the address keeps "&" and "#" inside its value.
    void mapAddressReachesTheShell()
    {
        Shell::Recorder shell;
        // The address is encoded inside the q value: "&" becomes %26 and "#" becomes %23, so
        // neither splits the query nor starts a fragment.
        const QUrl url = EntryRules::mapAddress(QStringLiteral("https://maps.example.org/"), QStringLiteral("12 OAK ST & 3RD AVE #4"));
        // The recorder captures the request the shell receives, which is checked in its encoded
        // form and then decoded back to the original address.
        QVERIFY(Shell::open(QString::fromLatin1(url.toEncoded())));
        QCOMPARE(shell.requests().size(), 1);
        const QString target = shell.requests().first().target;
        QCOMPARE(target, QStringLiteral("https://maps.example.org/maps?f=q&hl=en&q=12%20OAK%20ST%20%26%203RD%20AVE%20%234"));
        const QUrl opened = Shell::urlFor(target);
        QCOMPARE(opened.fragment(), QString());
        QCOMPARE(QUrlQuery(opened).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("12 OAK ST & 3RD AVE #4"));
    }

    void indicators()
    {
        // A folder named after the order number under the fixture's Pictures path marks the order
        // as having pictures.
        QVERIFY(QDir().mkpath(m_fixture->file(QStringLiteral("Pictures/12"))));
        QVERIFY(FindOrder::hasPictures(QStringLiteral("12")));
        QVERIFY(!FindOrder::hasPictures(QStringLiteral("13")));
        // A relative path that climbs out of the folder does not count, and an empty number gives
        // false.
        QVERIFY(!FindOrder::hasPictures(QStringLiteral("../Pictures/12")));
        QVERIFY(!FindOrder::hasPictures(QString()));
        // A worker in the third argument alone is enough; all three empty gives false.
        QVERIFY(FindOrder::hasMoreWorkers(QString(), QString(), QStringLiteral("JOE")));
        QVERIFY(!FindOrder::hasMoreWorkers(QString(), QString(), QString()));
        // With no assignment the text asks for an update unless the flag is true, which leaves
        // only the bare prefix.
        QCOMPARE(FindOrder::statusBarText(QString(), false),
                 QStringLiteral("Current Work Order is Assigned to: Not Set. Please click update to Assign when ticket is complete."));
        QCOMPARE(FindOrder::statusBarText(QString(), true), QStringLiteral("Current Work Order is Assigned to: "));
        QCOMPARE(FindOrder::statusBarText(QStringLiteral("MAPLE"), false), QStringLiteral("Current Work Order is Assigned to: MAPLE"));
    }
};

// Runs the tests without a GUI application; every dialog comes from the scripted fixture.
QTEST_GUILESS_MAIN(TestUnitSearch)
#include "tst_unitsearch.moc"
