// The work-order alert report and the shared task check, over a fixture's work.mdb.
#include "alerts/AlertReport.h"
#include "alerts/SharedTasks.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/VbError.h"

#include "support/Fixture.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// These patterns go into Options::dateFormat and decide whether the stored alert text is read day
// first or month first.
const QString MonthFirst = QStringLiteral("MM/DD/YYYY");
const QString DayFirst = QStringLiteral("DD/MM/YYYY");

// One Tickwell row as add inserts it. The alert goes into Future2; a null completed becomes SQL
// NULL, while an empty one is stored as empty text.
struct Order
{
    int id;
    QString alert;
    QString completed = QString();
    QString property = QStringLiteral("MAPLE COURT");
    QString workOrder = QStringLiteral("LEAKING FAUCET");
    QString workDone = QString();
};

// Collects the order numbers of the report's block heads in the order they appear, so a test can
// check which orders are listed, and in what order, without the rest of the layout.
QList<int> listed(const QStringList& lines)
{
    // Anchored at the start of the line, so only block-head lines match and the closing "Total
    // Number Of Records" line does not.
    static const QRegularExpression head(QStringLiteral("^Work Order # (\\d+)"));
    QList<int> ids;
    for (const QString& l : lines) {
        const auto m = head.match(l);
        if (m.hasMatch())
            ids << m.captured(1).toInt();
    }
    return ids;
}

} // namespace

// Each test runs on a fresh fixture: init builds it, and cleanup closes the connection and drops
// it.
class TestAlertChecks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;
    // init passes this connection to Fixture::withWork, and every insert and query in the tests
    // goes through it.
    Database m_db;

    void add(const Order& o)
    {
        // UnitNumber is "10" followed by the id, so order 7 is unit 107, as reportText expects;
        // every order is entered on 12/01/2026.
        m_db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, WorkDone, DateCompleted, "
                                 "Property_Name, Future2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {o.id, QStringLiteral("10%1").arg(o.id), QStringLiteral("12/01/2026"), o.workOrder, o.workDone,
                   o.completed.isNull() ? QVariant() : QVariant(o.completed), o.property, o.alert});
    }

    // today is fixed at 15 December 2026, so whether an order is due never depends on the clock.
    AlertReport::Options options(const QString& pattern = MonthFirst) const
    {
        AlertReport::Options o;
        o.company = QStringLiteral("MAPLE COURT MANAGEMENT");
        o.dateFormat = pattern;
        o.unitLabel = QStringLiteral("Unit Number");
        o.today = QDate(2026, 12, 15);
        return o;
    }

    // The report is written to report.vlm in the temp folder, and this reads it back line by line.
    QStringList reportLines() const { return AnsiText::readLines(Environment::tempFile(QStringLiteral("report.vlm"))); }

private Q_SLOTS:
    void init()
    {
        m_fixture = Fixture::withWork(m_db);
    }

    void cleanup()
    {
        m_db.close();
        m_fixture.reset();
    }

    // Due today is listed; tomorrow, completed (empty or filled) and no alert are not.
    void dueOrdersOnly()
    {
        // With today at 12/15/2026, order 1 is due on the day and order 2 is not due yet.
        add({1, QStringLiteral("12/15/2026")});
        add({2, QStringLiteral("12/16/2026")});
        add({3, QStringLiteral("12/01/2026"), QStringLiteral("12/10/2026")});
        add({4, QString()});
        add({5, QStringLiteral("11/30/2025"), QStringLiteral("")});   // outstanding, empty completion text
        add({6, QStringLiteral("01/02/2026")});                        // a past year sorts before December
        // Inserted directly because add always supplies an alert value; this row's Future2 is
        // NULL.
        m_db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, Future2) VALUES (7, '107', NULL)"));
        const ReportOutput out = AlertReport::write(m_db, options());
        QCOMPARE(out.records, 3);
        // The expected order is 1, 5, 6, not the alert-date order 5, 6, 1.
        QCOMPARE(listed(reportLines()), (QList<int>{1, 5, 6}));
        QCOMPARE(AlertReport::caption(out.records), QStringLiteral("Complete list of ALL Outstanding Alert Work Orders (3)"));
    }

    // The positions of the pattern in force decide the order of day and month.
    void patternPositions_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<bool>("due");
        // Each row inserts one order with the given alert text and checks whether it counts as due
        // on 12/15/2026 under the given pattern.
        QTest::newRow("day first 25/12/2026 is 20261225") << DayFirst << QStringLiteral("25/12/2026") << false;
        QTest::newRow("day first 14/12/2026") << DayFirst << QStringLiteral("14/12/2026") << true;
        QTest::newRow("day first 15/12/2026 today") << DayFirst << QStringLiteral("15/12/2026") << true;
        QTest::newRow("day first 01/12/2027 read as 1 Dec") << DayFirst << QStringLiteral("01/12/2027") << false;
        QTest::newRow("month first 12/25/2026") << MonthFirst << QStringLiteral("12/25/2026") << false;
        // The same text, 05/12/2026, is due under both patterns, because both 12 May and 5
        // December fall on or before 15 December.
        QTest::newRow("month first 05/12/2026 is 12 May") << MonthFirst << QStringLiteral("05/12/2026") << true;
        QTest::newRow("day first 05/12/2026 is 5 Dec") << DayFirst << QStringLiteral("05/12/2026") << true;
        QTest::newRow("day first 16/12/2026 tomorrow") << DayFirst << QStringLiteral("16/12/2026") << false;
    }
    void patternPositions()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, alert);
        QFETCH(bool, due);
        add({1, alert});
        // records is one when the single order is due and zero otherwise.
        QCOMPARE(AlertReport::write(m_db, options(pattern)).records, due ? 1 : 0);
        const AlertReport::Statement s = AlertReport::statement(options(pattern));
        // Today's parameter is 20261215 under either pattern; only the reading of the stored alert
        // text changes.
        QCOMPARE(s.params.last().toString(), QStringLiteral("20261215"));
    }

    // Values are bound: an apostrophe in the property is matched as it stands, and only that property is listed.
    void multiPropertyApostrophe()
    {
        add({1, QStringLiteral("12/01/2026"), QString(), QStringLiteral("O'HARE PLAZA")});
        add({2, QStringLiteral("12/01/2026"), QString(), QStringLiteral("MAPLE COURT")});
        // This property repeats the first one with quotes that would widen the match if pasted
        // into the SQL text; because values are bound, it is just another name.
        add({3, QStringLiteral("12/01/2026"), QString(), QStringLiteral("O'HARE PLAZA' OR ''='")});
        AlertReport::Options o = options();
        o.multiProperty = true;
        o.property = QStringLiteral("O'HARE PLAZA");
        QCOMPARE(AlertReport::write(m_db, o).records, 1);
        QCOMPARE(listed(reportLines()), (QList<int>{1}));
        // The property value appears only among the parameters, never in the SQL text.
        QVERIFY(!AlertReport::statement(o).sql.contains(QStringLiteral("HARE")));
        o.multiProperty = false;
        // With multiProperty off, o.property does not filter, so all three orders are listed.
        QCOMPARE(AlertReport::write(m_db, o).records, 3);
    }

    // The query reads the outstanding orders that carry an alert date from a partial index that
    // holds every column it prints, not the whole table nor all orders of the property, in both
    // patterns.
    void usesOutstandingIndex_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("index");
        // Both date patterns expect the same single-property index; the by-property index is
        // expected only with multiProperty.
        QTest::newRow("one property") << false << "MM/DD/YYYY" << "Tickwell_AlertDates";
        QTest::newRow("one property, day first") << false << "DD/MM/YYYY" << "Tickwell_AlertDates";
        QTest::newRow("multi-property") << true << "MM/DD/YYYY" << "Tickwell_AlertDatesByProperty";
    }

    void usesOutstandingIndex()
    {
        QFETCH(bool, multi);
        QFETCH(QString, format);
        QFETCH(QString, index);
        AlertReport::Options o = options();
        o.multiProperty = multi;
        o.property = QStringLiteral("MAPLE COURT");
        o.dateFormat = format;
        const AlertReport::Statement s = AlertReport::statement(o);
        // EXPLAIN QUERY PLAN returns one row per plan step, and column 3 holds the step's text,
        // which is gathered one step per line.
        QSqlQuery q = m_db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + u'\n';
        // Covering: the table's pages, one for each order listed, are never read.
        static const QRegularExpression used(QStringLiteral("USING COVERING INDEX (\\w+)"));
        // If no covering index appears in the plan, captured(1) is empty and the comparison fails,
        // as it does for any other index name.
        QCOMPARE(used.match(plan).captured(1), index);
        // SQLite adds a temporary b-tree step when it must sort or group apart from the index;
        // with none, the index alone delivers the rows.
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
    }

    // The whole file: head, the block of one order with a three-line description and its
    // completed work, the block of one without, and the count.
    void reportText()
    {
        // Order 7's description has CRLF breaks and becomes three report lines. Order 8 keeps the
        // default LEAKING FAUCET and has no completed work, so its block has no Work Completed
        // part.
        add({7, QStringLiteral("12/14/2026"), QString(), QStringLiteral("MAPLE COURT"), QStringLiteral("LINE ONE\r\nLINE TWO\r\nLINE THREE"),
             QStringLiteral("PARTS ORDERED")});
        add({8, QStringLiteral("12/14/2026")});
        AlertReport::Options o = options();
        o.unitLabel = QStringLiteral("Apartment");
        AlertReport::write(m_db, o);
        // A rule of 79 underscores follows the report head and closes every order's block.
        const QString rule(79, u'_');
        // DateCompleted is NULL for both orders, so the head line ends with an empty Date
        // Completed value.
        const QString first = QStringLiteral("Work Order # 7") + QString(15, u' ') + QStringLiteral("Date Entered = 12/01/2026")
                              + QString(5, u' ') + QStringLiteral("Date Completed = ");
        const QStringList expected = {
            QStringLiteral("MAPLE COURT MANAGEMENT"), QString(), QString(), AlertReport::Title, QString(), QString(),
            QStringLiteral("Report Date: 12/15/2026"), QString(), QString(), rule,
            first, QStringLiteral("Apartment (107)"), QString(), QString(), QStringLiteral("Description:"), QString(), QString(),
            QStringLiteral("LINE ONE"), QStringLiteral("LINE TWO"), QStringLiteral("LINE THREE"), QString(), QString(),
            QStringLiteral("Work Completed:"), QString(), QString(), QStringLiteral("PARTS ORDERED"), rule,
            QString(first).replace(QStringLiteral("# 7"), QStringLiteral("# 8")), QStringLiteral("Apartment (108)"), QString(), QString(),
            QStringLiteral("Description:"), QString(), QString(), QStringLiteral("LEAKING FAUCET"), rule,
            QString(), QString(), QString(), QString(), QStringLiteral("Total Number Of Records: (2)"),
        };
        // The whole file is compared at once, blank lines included, so any extra or missing line
        // fails the test.
        QCOMPARE(reportLines(), expected);
    }

    void countCaption()
    {
        // The count is grouped by thousands with a comma, and zero is still shown in brackets.
        QCOMPARE(AlertReport::caption(1234), QStringLiteral("Complete list of ALL Outstanding Alert Work Orders (1,234)"));
        QCOMPARE(AlertReport::caption(0), QStringLiteral("Complete list of ALL Outstanding Alert Work Orders (0)"));
    }

    // A failing query leaves the error to the caller.
    void failurePasses()
    {
        // Without the table the report's query fails, and write passes the VbError on instead of
        // reporting zero records.
        m_db.exec(QStringLiteral("DROP TABLE Tickwell"));
        QVERIFY_THROWS_EXCEPTION(VbError, AlertReport::write(m_db, options()));
    }

    // ---- shared tasks ---------------------------------------------------------------------------

    void sharedTasksDue()
    {
        // Dates are stored as ISO text: ROOF is tomorrow and GUTTERS is last year.
        for (const auto& [name, date] : {std::pair{"FILTERS", "2026-12-15"}, std::pair{"ROOF", "2026-12-16"}, std::pair{"BOILER", "2026-11-02"},
                                         std::pair{"GUTTERS", "2025-12-20"}})
            m_db.exec(QStringLiteral("INSERT INTO PublicTask (TaskName, TaskDate) VALUES (?, ?)"),
                      {QString::fromLatin1(name), QString::fromLatin1(date)});
        const QList<SharedTasks::Task> due = SharedTasks::due(m_db, QDate(2026, 12, 15));
        QStringList names;
        for (const SharedTasks::Task& t : due)
            names << t.name;
        // Only tasks on or before today are due, listed oldest first; ROOF is left out.
        QCOMPARE(names, (QStringList{QStringLiteral("GUTTERS"), QStringLiteral("BOILER"), QStringLiteral("FILTERS")}));
        QCOMPARE(due.last().date, QDate(2026, 12, 15));
    }

    void sharedTaskMessages()
    {
        const SharedTasks::Task filters{QStringLiteral("FILTERS"), QDate(2026, 12, 15)};
        const SharedTasks::Task boiler{QStringLiteral("BOILER"), QDate(2026, 11, 2)};
        // An empty list of tasks gives no message at all.
        QVERIFY(!SharedTasks::dueMessage({}, DateText::Pattern::MonthFirst));

        const auto one = SharedTasks::dueMessage({filters}, DateText::Pattern::DayFirst);
        QVERIFY(one);
        QCOMPARE(one->title, QStringLiteral("Expired Public Task Alert - 1 Task Has Expired"));
        // The pattern here is day first, so 15 December prints as 15/12/2026.
        QCOMPARE(one->text, QStringLiteral("Public Task called (FILTERS) has expired on 15/12/2026\r\n\r\nTo Cancel or Edit this task close this "
                                           "window and click on the Edit menu and select Public Preventative Maintenance & Task Scheduler "
                                           "Alert."));
        const auto two = SharedTasks::dueMessage({boiler, filters}, DateText::Pattern::MonthFirst);
        // With two tasks the title and text turn plural, and each task gets its own line in the
        // order given.
        QCOMPARE(two->title, QStringLiteral("Expired Public Task Alerts - 2 Tasks Has Expired"));
        QVERIFY(two->text.startsWith(QStringLiteral("Public Task called (BOILER) has expired on 11/02/2026\r\n"
                                                    "Public Task called (FILTERS) has expired on 12/15/2026\r\n\r\nTo Cancel or Edit these task ")));
    }

    // A busy database is said and the program goes on; a damaged one ends it.
    void sharedTaskFailures_data()
    {
        QTest::addColumn<int>("native");
        QTest::addColumn<long>("number");
        QTest::addColumn<int>("failure");
        // Each row pairs a native error code and a VbError number with the failure class that
        // classify must return, as the row name says.
        QTest::newRow("busy") << 5 << long(VbError::ProviderError) << int(SharedTasks::Failure::Busy);
        QTest::newRow("busy snapshot (517)") << 517 << long(VbError::ProviderError) << int(SharedTasks::Failure::Busy);
        QTest::newRow("locked table") << 6 << long(VbError::ProviderError) << int(SharedTasks::Failure::Busy);
        QTest::newRow("not a database") << 26 << long(VbError::ProviderError) << int(SharedTasks::Failure::DatabaseDamaged);
        QTest::newRow("corrupt") << 11 << long(VbError::ProviderError) << int(SharedTasks::Failure::DatabaseDamaged);
        // ObjectNotSet, with native code 0, is classed as a damaged database.
        QTest::newRow("not opened") << 0 << long(VbError::ObjectNotSet) << int(SharedTasks::Failure::DatabaseDamaged);
        QTest::newRow("refused") << 23 << long(VbError::ProviderError) << int(SharedTasks::Failure::WrongPassword);
        QTest::newRow("no such table") << 1 << long(VbError::ProviderError) << int(SharedTasks::Failure::Other);
    }
    void sharedTaskFailures()
    {
        QFETCH(int, native);
        QFETCH(long, number);
        QFETCH(int, failure);
        // Every row uses the same description: a reason followed by the statement in brackets.
        const VbError e(number, QStringLiteral("database is locked [SELECT TaskName FROM PublicTask]"), native);
        QCOMPARE(int(SharedTasks::classify(e)), failure);
        const AlertMessage m = SharedTasks::failureMessage(SharedTasks::classify(e), e);
        // The bracketed statement is the only place SELECT occurs, so this checks that
        // failureMessage drops it.
        QVERIFY(!m.text.contains(QStringLiteral("SELECT")));   // the reason, not the statement
    }

    // A real lock held by another connection comes back as busy, not as a damaged database.
    void sharedTaskBusyDatabase()
    {
        Database other;
        // A second connection to the same work database takes an exclusive lock.
        m_fixture->openWork(other);
        other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        // busy_timeout 50 makes m_db give up after about 50 ms instead of waiting for the lock.
        m_db.exec(QStringLiteral("PRAGMA busy_timeout = 50"));
        try {
            SharedTasks::due(m_db, QDate(2026, 12, 15));
            QFAIL("the locked database was read");
        } catch (const VbError& e) {
            // The lock arrives as a real VbError from the driver, and classify must map it to
            // Busy.
            QCOMPARE(int(SharedTasks::classify(e)), int(SharedTasks::Failure::Busy));
        }
        // Rolling back releases the lock before the test ends.
        other.exec(QStringLiteral("ROLLBACK"));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestAlertChecks)
#include "tst_alertchecks.moc"
