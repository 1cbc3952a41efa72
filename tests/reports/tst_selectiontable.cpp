/*
 * Checks SelectionTable against a scratch database that initTestCase creates in a temporary
 * directory and fills with a fixed set of work orders. Each menu row checks four things: the built
 * title turns back into its report, the report's flags match what the menu passes, selecting by
 * title and by named report give the same bound statement, and running it lists the expected
 * OrderIDs. The data functions fill m_walked through item(), and walkCoversEveryReport reads it
 * afterwards. This relies on QtTest running each _data function before its test and running test
 * slots in declaration order. Other slots cover literal values, the multiple-property filter,
 * exact SQL text, index use, day-first dates, clashing titles, unmatched titles and unreadable
 * values.
 */
#include "reports/SelectionTable.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "shell/Schema.h"
#include "platform/DateText.h"

#include "ScreeningOrders.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Registers ScreeningValues with the meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(ScreeningValues)

using R = ScreenReport;
using Ids = QList<int>;

namespace {

// Runs a statement with its bound parameters and collects OrderID from each row in result order,
// giving an empty list when nothing matches. The expected lists are compared in order, so they
// depend on the statement's ORDER BY OrderID.
Ids run(Database& db, const SelectionStatement& s)
{
    Ids ids;
    QSqlQuery q = db.exec(s.sql, s.params);
    while (q.next())
        ids << q.value(QStringLiteral("OrderID")).toInt();
    return ids;
}

} // namespace

class TestSelectionTable final : public QObject
{
    Q_OBJECT

private:
    // Declared before m_db, so it is destroyed after it, and the directory and its database files
    // outlive the connection.
    QTemporaryDir m_dir;
    // Shared by every test except dayFirstPattern, which opens a database of its own. It is filled
    // once and never modified by the tests.
    Database m_db;
    QSet<int> m_walked; // the reports the menu walk reached

    // These four columns are shared by everyMenuTitle_data, valuesTakenLiterally_data and
    // multipleProperty_data. Only everyMenuTitle_data adds the two flag columns that item() also
    // streams.
    void addColumns()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("report");
        QTest::addColumn<ScreeningValues>("values");
        QTest::addColumn<Ids>("expected");
    }

    // One menu item (or picker choice): the title as the menu builds it with the default labels, the
    // report it must land on, W and H as the menu passes them, and the orders listed.
    void item(const char* name, const char* title, R report, unsigned asks, bool w, bool h, const Ids& expected)
    {
        // A set, so a report reached by two rows counts once. A size of 69 therefore means 69
        // distinct reports were reached.
        m_walked << int(report);
        // Streams values in column order: the four shared columns, then withCompleted and
        // totalManHours. It only fits everyMenuTitle_data.
        QTest::newRow(name) << QString::fromUtf8(title) << int(report) << valuesFor(asks) << expected << w << h;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Each test that asks for a fresh schema goes through workSchemaSteps, so this database
        // and the day-first ones share one table layout.
        m_db.create(m_dir.filePath(QStringLiteral("work.mdb")), workSchemaSteps());
        // Every expected OrderID list in this file refers to the orders seeded here.
        insertOrders(m_db);
    }

    void everyMenuTitle_data()
    {
        addColumns();
        QTest::addColumn<bool>("withCompleted");
        QTest::addColumn<bool>("totalManHours");

        // Short aliases for the prompt bits, combined with |. For example, U | D asks for a unit
        // and a date range.
        const unsigned U = Unit, D = Dates;
        item("mnuScreenByUnit", "(12B) in Unit Number - All Dates", R::UnitAllDates, U, false, false, {1, 2, 7});
        item("mnuScreenByUnitWithCompleted", "(12B) in Unit Number - All Dates With Work Completed",
             R::UnitAllDatesWithWork, U, true, false, {1, 2, 7});
        item("mnuScreenByUnitWithCompletedPartialSearch", "(12B) - All Dates Partial Search With Work Completed",
             R::UnitPartialAllDatesWithWork, U, true, false, {1, 2, 3, 7, 11});
        item("mnuScreenByUnitWithCompletedandTotalManHours",
             "(12B) in Unit Number - All Dates & Work Completed & Total Man Hours", R::UnitAllDatesWithWorkAndHours, U,
             true, true, {1, 2, 7});
        // Same unit as the all-dates rows, but the date range drops order 7, leaving 1 and 2.
        item("mnuScreenByUNitAndDate", "(12B) in Unit Number - With Date Range", R::UnitWithDates, U | D, false, false,
             {1, 2});
        item("mnuScreenByUNitAndDateWithCompleted", "(12B) in Unit Number - With Date Range & Work Completed",
             R::UnitWithDatesWithWork, U | D, true, false, {1, 2});
        // UnitNotPassed replaces U here. everyMenuTitle then checks info.passesUnit against
        // whether reportUnitNumber ends up filled.
        item("mnuScreenByUNitAndDateWithCompletedPartialSearch",
             "(12B) in Unit Number - Partial Search With Date Range & Work Completed", R::UnitPartialWithDatesWithWork,
             UnitNotPassed | D, true, false, {1, 2, 3, 11});
        item("mnuScreenByUNitAndDateWithCompletedandTotalManHours",
             "(12B) in Unit Number - With Date Range & Work Completed & Total Man Hours",
             R::UnitWithDatesWithWorkAndHours, U | D, true, true, {1, 2});

        item("mnuScreenSearchTenantName", "(O'NEIL) in Name - All Dates", R::NameAllDates, Name, false, false, {1, 3});
        item("mnuScreenSearchTenantNameWithWork", "(O'NEIL) in Name - All Dates & Work Completed",
             R::NameAllDatesWithWork, Name, true, false, {1, 3});

        // The three all-dates person reports list the same orders. The W and H variants differ
        // only in the flags checked against info.
        const Ids smith{1, 2, 3, 5, 7, 8, 10, 13};
        item("mnuScreenByServicePerson", "(SMITH) in Assigned To - All Dates", R::PersonAllDates, None, false, false,
             smith);
        item("mnuScreenByServicePersonWithCompleted", "(SMITH) in Assigned To - All Dates & Work Completed",
             R::PersonAllDatesWithWork, None, true, false, smith);
        item("mnuScreenByServicePersonWithCompletedandTotalManHours",
             "(SMITH) in Assigned To - All Dates & Work Completed & Total Man Hours",
             R::PersonAllDatesWithWorkAndHours, None, true, true, smith);
        // Adding the date range narrows the person list from eight orders to five.
        item("mnuScreenByServicePersonAndDate", "(SMITH) in Assigned To - With Dates", R::PersonWithDates, D, false,
             false, {1, 2, 3, 8, 13});
        item("mnuScreenByServicePersonAndDateWithWork", "(SMITH) in Assigned To - With Dates & Work Completed",
             R::PersonWithDatesWithWork, D, true, false, {1, 2, 3, 8, 13});
        item("mnuScreenByServicePersonAndDateWithWorkandTotalManHours",
             "(SMITH) in Assigned To - With Dates & Work Completed & Total Man Hours",
             R::PersonWithDatesWithWorkAndHours, D, true, true, {1, 2, 3, 8, 13});
        item("mnuScreenByServicePersonAndDateWithOutstanding", "(SMITH) in Assigned To - With Dates & Outstanding",
             R::PersonWithDatesOutstanding, D, false, false, {2, 3, 13});

        // Shared by the two all-dates outstanding reports. Narrowing by dates, unit or person
        // below yields subsets of it.
        const Ids outstanding{2, 3, 6, 7, 9, 10, 13};
        item("mnuScreenOustandingAllDates", "All Outstanding Work Orders - All Unit Number All Dates",
             R::OutstandingAllUnitsAllDates, None, false, false, outstanding);
        item("mnuScreenOutstandingAllWithWorkCompleted",
             "All Outstanding Work Orders - All Unit Number All Dates & Work Completed",
             R::OutstandingAllUnitsAllDatesWithWork, None, true, false, outstanding);
        item("mnuScreenOutstandingWithDateRange", "All Outstanding Work Orders - All Unit Number With Dates",
             R::OutstandingAllUnitsWithDates, D, false, false, {2, 3, 13});
        item("mnuScreenOutstandingWithDateRangeWithCompleted",
             "All Outstanding Work Orders - All Unit Number With Dates & Work Completed",
             R::OutstandingAllUnitsWithDatesWithWork, D, true, false, {2, 3, 13});
        item("mnuScreenOutstandingByUnitAllDates", "All Outstanding Work Orders - By Unit Number All Dates",
             R::OutstandingByUnitAllDates, UnitNotPassed, false, false, {2, 7});
        item("mnuScreenOutstandingByUnitAllDatesWithWork",
             "All Outstanding Work Orders - By Unit Number All Dates & Work Completed",
             R::OutstandingByUnitAllDatesWithWork, UnitNotPassed, true, false, {2, 7});
        item("mnuScreenOutstandingTickwellByUnitAndDate", "All Outstanding Work Orders - By Unit Number With Dates",
             R::OutstandingByUnitWithDates, UnitNotPassed | D, false, false, {2});
        item("mnuScreenOutstandingTickwellByUnitAndDateWithWork",
             "All Outstanding Work Orders - By Unit Number With Dates & Work Completed",
             R::OutstandingByUnitWithDatesWithWork, UnitNotPassed | D, true, false, {2});
        // PersonAsUnit is a separate prompt bit used by the by-person outstanding reports.
        item("mnuOutstandingByAssignedToAllDates", "All Outstanding Work Orders - By Assigned To Person All Dates",
             R::OutstandingByPersonAllDates, PersonAsUnit, false, false, {7, 10, 13});
        item("mnuOutstandingByAssignedToAllDatesWithWork",
             "All Outstanding Work Orders - By Assigned To Person All Dates & Work Completed",
             R::OutstandingByPersonAllDatesWithWork, PersonAsUnit, true, false, {7, 10, 13});
        item("mnuOutstandingByAssignedToWithDateRange", "All Outstanding Work Orders - By Assigned To Person With Dates",
             R::OutstandingByPersonWithDates, PersonAsUnit | D, false, false, {13});
        item("mnuOutstandingByAssignedToWithDateRangeWithWork",
             "All Outstanding Work Orders - By Assigned To Person With Dates & Work Completed",
             R::OutstandingByPersonWithDatesWithWork, PersonAsUnit | D, true, false, {13});
        // Omitting move-in inspections removes orders 2 and 3 from the outstanding list.
        item("mnuScreenOutstandingOmittingMoveInInspections",
             "All Outstanding Work Orders - Omitting Move In Inspection All Dates",
             R::OutstandingOmittingMoveInAllDates, None, false, false, {6, 7, 9, 10, 13});
        item("mnuScreenOutstandingOmittingMoveInInspectionsWithWork",
             "All Outstanding Work Orders - Omitting Move In Inspection All Dates & Work Completed",
             R::OutstandingOmittingMoveInAllDatesWithWork, None, true, false, {6, 7, 9, 10, 13});

        item("mnuScreenSearchStringAllDates", "Search For (LEAK) - All Dates", R::SearchAllDates, Search, false, false,
             {1, 8, 9});
        item("mnuScreenSearchStringAllDatesWithWork", "Search For (LEAK) - All Dates & Work Completed",
             R::SearchAllDatesWithWork, Search, true, false, {1, 8, 9});
        item("PrintByScreenStringDateRange", "Search For (LEAK) - With Dates", R::SearchWithDates, Search | D, false,
             false, {1, 8});
        item("PrintByScreenStringDateRangeWithWork", "Search For (LEAK) - With Dates & Work Complete",
             R::SearchWithDatesWithWork, Search | D, true, false, {1, 8});

        item("mnuScreenALLPriorityTickwell", "All Priority Work Order - All Dates", R::PriorityAllDates, None, false,
             false, {1, 3, 6});
        item("mnuScreenALLPriorityTickwellWithWork", "All Priority Work Order - All Dates & Work Completed",
             R::PriorityAllDatesWithWork, None, true, false, {1, 3, 6});
        item("mnuScreenALLPriorityTickwellWithDate", "All Priority Work Order - With Dates", R::PriorityWithDates, D,
             false, false, {1, 3});
        item("mnuScreenALLPriorityTickwellWithDateWithWork", "All Priority Work Order - With Dates & Work Completed",
             R::PriorityWithDatesWithWork, D, true, false, {1, 3});
        item("mnuScreenAllOutstandingPriorityAllDates", "All Priority Work Order - All Dates & Outstanding",
             R::PriorityOutstandingAllDates, None, false, false, {3, 6});
        item("mnuScreenAllOutstandingPriorityAllDatesWithWork",
             "All Priority Work Order - All Dates & Outstanding & Work Completed",
             R::PriorityOutstandingAllDatesWithWork, None, true, false, {3, 6});
        item("mnuScreenAllOutstandingPriorityWithDate", "All Priority Work Order - With Dates & Outstanding",
             R::PriorityOutstandingWithDates, D, false, false, {3});
        item("mnuScreenAllOutstandingPriorityWithDateWithWork",
             "All Priority Work Order - With Dates & Outstanding & Work Completed",
             R::PriorityOutstandingWithDatesWithWork, D, true, false, {3});

        item("mnuScreenAllMoveInInspectionWorkOrderAllDates", "All Move In Inspection - All Dates", R::MoveInAllDates,
             None, false, false, {2, 3, 4, 8, 12});
        item("mnuScreenAllMoveInInspectionWorkOrderAllDatesWithWork",
             "All Move In Inspection - All Dates & Work Completed", R::MoveInAllDatesWithWork, None, true, false,
             {2, 3, 4, 8, 12});
        item("mnuScreenAllMoveInInspectionWorkOrderWithDates", "All Move In Inspection - With Dates",
             R::MoveInWithDates, D, false, false, {2, 3, 8, 12});
        item("mnuScreenAllMoveInInspectionWorkOrderWithDatesWithWork",
             "All Move In Inspection - With Dates & Work Completed", R::MoveInWithDatesWithWork, D, true, false,
             {2, 3, 8, 12});
        item("mnuScreenOutstandingMoveInInspectionWorkOrderAllDates", "All Move In Inspection - All Dates & Outstanding",
             R::MoveInOutstandingAllDates, None, false, false, {2, 3});
        item("mnuScreenOutstandingMoveInInspectionWorkOrderAllDatesWithWork",
             "All Move In Inspection - All Dates & Outstanding & Work Completed", R::MoveInOutstandingAllDatesWithWork,
             None, true, false, {2, 3});
        item("mnuScreenOutstandingMoveInInspectionWorkOrderWithDates", "All Move In Inspection - With Dates & Outstanding",
             R::MoveInOutstandingWithDates, D, false, false, {2, 3});
        item("mnuScreenOutstandingMoveInInspectionWorkOrderWithDatesWithWork",
             "All Move In Inspection - With Dates & Outstanding & Work Completed",
             R::MoveInOutstandingWithDatesWithWork, D, true, false, {2, 3});

        // The range of these two is the completed date the prompt asks for: 5 (called in in February,
        // completed in March) is listed, 11 (called in in March, completed in April) is not.
        item("mnuScreenAllCompletedTickwell", "All Completed Work Orders - All Dates", R::CompletedAllDates, None,
             false, false, {1, 4, 5, 8, 11, 12});
        item("mnuScreenAllCompletedTickwellWithWork", "All Completed Work Orders - All Dates & Work Completed",
             R::CompletedAllDatesWithWork, None, true, false, {1, 4, 5, 8, 11, 12});
        item("mnuScreenCompletedTickwellWithDateRange", "All Completed Work Orders - With Dates", R::CompletedWithDates,
             D, false, false, {1, 5, 8, 12});
        // This row's title carries (SMITH) and lands on the by-person completed report. The person
        // filter drops order 12 from the plain completed-with-dates list.
        item("mnuScreenCompletedTickwellWithDateRangeWithWork",
             "(SMITH) All Completed Work Orders - With Dates & Work Completed", R::CompletedByPersonWithDatesWithWork, D,
             true, false, {1, 5, 8});

        // Orders inside the date range used by the D rows. statementText shows these values
        // binding 2024-03-01 to 2024-03-31.
        const Ids march{1, 2, 3, 8, 11, 12, 13};
        item("mnuScreenAllTickwellAll", "All Work Orders - All Dates", R::AllAllDates, None, false, false, allOrders());
        item("mnuScreenAllTickwellAllWithCompleted", "All Work Orders - All Dates & Work Completed",
             R::AllAllDatesWithWork, None, true, false, allOrders());
        item("mnuScreenAllTickwellWithDate", "All Work Orders - With Date", R::AllWithDates, D, false, false, march);
        item("mnuScreenAllWithDateAndCompletedWork", "All Work Orders - With Date & Work Completed",
             R::AllWithDatesWithWork, D, true, false, march);
        item("mnuScreenAllWithDateAndCompletedWorkandTotalManHours",
             "All Work Orders - With Date & Work Completed & Total Man Hours", R::AllWithDatesWithWorkAndHours, D, true,
             true, march);

        item("mnuScreenTickwellByWorkOrderRange", "All Work Orders - With Work Order Range", R::AllOrderRange, None,
             false, false, {3, 4, 5});
        item("mnuScreenTickwellByWorkOrderRangeandWorkCompleted",
             "All Work Orders - With Work Order Range & Work Completed", R::AllOrderRangeWithWork, None, true, false,
             {3, 4, 5});
        item("mnuScreenTickwellByWorkOrderRangeandWorkCompletedandTotalManHours",
             "All Work Orders - With Work Order Range & Work Completed & Total Man Hours",
             R::AllOrderRangeWithWorkAndHours, None, true, true, {3, 4, 5});

        item("mnuScreenSpecialInfo", "(KEYS) in Special Info - With Date & Work Completed & Total Man Hours",
             R::SpecialInfoWithDatesWithWorkAndHours, D, true, true, {12});
        item("mnuScreenBackCharge", "(TENANT) in Back Charge - With Date & Work Completed & Total Man Hours",
             R::BackChargeWithDatesWithWorkAndHours, D, true, true, {3});

        // Rows for the category picker rather than a menu, so their names are descriptive tags
        // instead of menu names.
        item("Form33 neither box", "(PLUMBING) in Category", R::Category, CategoryPicked, false, false, {1, 2, 5, 12});
        item("Form33 With Date Range", "(PLUMBING) in Category - With Date", R::CategoryWithDates, CategoryPicked | D,
             false, false, {1, 2, 12});
        item("Form33 Outstanding", "(PLUMBING) in Category - With Outstanding", R::CategoryOutstanding, CategoryPicked,
             false, false, {2});
        item("Form33 both boxes", "(PLUMBING) in Category - With Date - With Outstanding",
             R::CategoryWithDatesOutstanding, CategoryPicked | D, false, false, {2});
    }

    // Every title a menu or the picker builds lands on its own report, by the title alone and with the
    // report named, and lists what that report promises.
    void everyMenuTitle()
    {
        QFETCH(QString, title);
        QFETCH(int, report);
        QFETCH(ScreeningValues, values);
        QFETCH(Ids, expected);
        QFETCH(bool, withCompleted);
        QFETCH(bool, totalManHours);
        // The report column holds an int, so it is cast back to the enum for the SelectionTable
        // calls.
        const auto kind = static_cast<ScreenReport>(report);

        // Round trip: the title built from report and values must equal the menu's text, and that
        // text must map back to the same report.
        QCOMPARE(SelectionTable::title(kind, values), title);
        QCOMPARE(SelectionTable::reportForTitle(title, values), std::optional(kind));
        const ScreenReportInfo info = SelectionTable::info(kind);
        QCOMPARE(info.withCompleted, withCompleted);
        QCOMPARE(info.totalManHours, totalManHours);
        // dateRange must be true exactly when a start date is filled, and passesUnit exactly when
        // reportUnitNumber is filled.
        QCOMPARE(info.dateRange, !values.startDate.isEmpty());
        QCOMPARE(info.passesUnit, !values.reportUnitNumber.isEmpty());

        // On failure, the statement's problem text becomes the test message.
        const SelectionStatement byTitle = SelectionTable::select(title, values);
        QVERIFY2(byTitle.hasStatement(), qPrintable(byTitle.problem));
        // In this table the titles are distinct, so naming the report must change nothing.
        // equalTitlesOfTwoMenus covers titles that clash.
        const SelectionStatement byKind = SelectionTable::select(title, values, kind);
        QCOMPARE(byKind.sql, byTitle.sql);
        QCOMPARE(byKind.params, byTitle.params);

        // Typed values travel only as parameters.
        for (const char* typed : {"12B", "SMITH", "O'NEIL", "LEAK", "KEYS", "TENANT", "PLUMBING", "2024"})
            QVERIFY2(!byTitle.sql.contains(QLatin1String(typed)), qPrintable(byTitle.sql));

        // An order-sensitive comparison against the seeded database.
        QCOMPARE(run(m_db, byTitle), expected);
    }

    void walkCoversEveryReport()
    {
        // allReports lists the enum in order. Each value must equal its position plus one, so the
        // values are 1 to 69 with no gaps.
        const QList<ScreenReport> all = SelectionTable::allReports();
        QCOMPARE(all.size(), 69);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(int(all.at(i)), i + 1);
        // m_walked was filled while everyMenuTitle_data ran. That function is declared earlier, so
        // it has run by this point.
        QCOMPARE(m_walked.size(), 69);
    }

    // Typed values are data: quotes are taken literally, text compares without case, and in a LIKE
    // test the value's own % and _ are wildcards; bounds are inclusive; order numbers are rounded as
    // whole numbers.
    void valuesTakenLiterally_data()
    {
        // The title column stays empty because valuesTakenLiterally builds the title from the
        // report itself.
        addColumns();
        ScreeningValues v = valuesFor(Unit);
        // An apostrophe in the value must match the stored text exactly and not break the
        // statement. Only order 4 has this unit.
        v.unitNumber = v.reportUnitNumber = QStringLiteral("O'NEIL 1");
        QTest::newRow("unit with an apostrophe") << QString() << int(R::UnitAllDates) << v << Ids{4};
        // 12B, 12b, 112B, 12B and 12B%: the typed % matches anything, itself included.
        v.unitNumber = v.reportUnitNumber = QStringLiteral("12B%");
        QTest::newRow("percent sign in a partial unit") << QString() << int(R::UnitPartialAllDatesWithWork) << v
                                                        << Ids{1, 2, 3, 7, 11};
        // 5_A and 50A: the typed _ stands for any one character.
        v.unitNumber = v.reportUnitNumber = QStringLiteral("5_A");
        QTest::newRow("underscore in a partial unit") << QString() << int(R::UnitPartialAllDatesWithWork) << v << Ids{5, 6};

        // "50% OFF SIGN" in the work description and the unit 50A.
        v = valuesFor(Search);
        // The search text is wrapped as a contains pattern, and its own % stays a wildcard, so
        // both orders 4 and 6 match.
        v.text = QStringLiteral("50%");
        QTest::newRow("percent sign in a search") << QString() << int(R::SearchAllDates) << v << Ids{4, 6};

        v = valuesFor(CategoryPicked);
        // The picked category rides in unitNumber. The mixed-case spelling must give the same
        // orders as PLUMBING does in everyMenuTitle_data.
        v.unitNumber = QStringLiteral("Plumbing");
        QTest::newRow("category in another case") << QString() << int(R::Category) << v << Ids{1, 2, 5, 12};

        v = valuesFor(Dates);
        // With equal bounds the range is a single day, inclusive on both ends, so only order 2 is
        // listed.
        v.startDate = v.endDate = QStringLiteral("03/15/2024");
        QTest::newRow("both bounds on the call-in date") << QString() << int(R::AllWithDates) << v << Ids{2};
        v.startDate = QStringLiteral("04/01/2024");
        v.endDate = QStringLiteral("04/30/2024");
        QTest::newRow("April") << QString() << int(R::AllWithDates) << v << Ids{4, 7};
        // Surrounding spaces and one-digit month and day must read the same as the padded April
        // bounds above.
        v.startDate = QStringLiteral(" 4/1/2024 ");
        v.endDate = QStringLiteral("4/30/2024");
        QTest::newRow("bounds with one-digit parts") << QString() << int(R::AllWithDates) << v << Ids{4, 7};

        v = held();
        // With both ends set to 5 the range is inclusive and lists order 5 alone.
        v.firstOrderNumber = v.lastOrderNumber = QStringLiteral("5");
        QTest::newRow("one-number range") << QString() << int(R::AllOrderRange) << v << Ids{5};
        v.firstOrderNumber = QStringLiteral("2.5");
        v.lastOrderNumber = QStringLiteral("4.5");
        // 2.5 rounds to 2 and 4.5 rounds to 4, so the range is 2 to 4 and lists orders 2, 3 and 4.
        QTest::newRow("halves round to even") << QString() << int(R::AllOrderRange) << v << Ids{2, 3, 4};
    }

    // Serves both valuesTakenLiterally_data and multipleProperty_data, whose rows share the same
    // four columns.
    void valuesTakenLiterally()
    {
        QFETCH(int, report);
        QFETCH(ScreeningValues, values);
        QFETCH(Ids, expected);
        const auto kind = static_cast<ScreenReport>(report);
        // The title is built from the report rather than read from a column, and the report is
        // also named, so clashing titles cannot redirect the row.
        const SelectionStatement s = SelectionTable::select(SelectionTable::title(kind, values), values, kind);
        QVERIFY2(s.hasStatement(), qPrintable(s.problem));
        QCOMPARE(run(m_db, s), expected);
    }

    void multipleProperty_data()
    {
        addColumns();
        // Builds the values for the prompts, then turns on the property filter with the given
        // property name.
        auto in = [](unsigned asks, const char* property) {
            ScreeningValues v = valuesFor(asks);
            v.multipleProperty = true;
            v.propertyName = QString::fromUtf8(property);
            return v;
        };
        QTest::newRow("person, OAKS") << QString() << int(R::PersonAllDates) << in(None, "OAKS")
                                      << Ids{1, 3, 5, 8, 10, 13};
        QTest::newRow("person, PINES") << QString() << int(R::PersonAllDates) << in(None, "PINES") << Ids{2, 7};
        // The property name compares without regard to case, so pines and PINES list the same
        // orders.
        QTest::newRow("all, pines in another case") << QString() << int(R::AllAllDates) << in(None, "pines")
                                                    << Ids{2, 7};
        QTest::newRow("outstanding, OAKS") << QString() << int(R::OutstandingAllUnitsAllDates) << in(None, "OAKS")
                                           << Ids{3, 6, 9, 10, 13};
        QTest::newRow("by unit with dates, PINES") << QString() << int(R::OutstandingByUnitWithDates)
                                                   << in(UnitNotPassed | Dates, "PINES") << Ids{2};
        // The apostrophe is bound as data. No property matches, so the statement runs and lists no
        // orders.
        QTest::newRow("property with an apostrophe") << QString() << int(R::AllAllDates) << in(None, "O'HARA") << Ids{};
    }

    void multipleProperty()
    {
        // Called directly, its QFETCH calls read the current row of multipleProperty_data.
        valuesTakenLiterally();
    }

    // The worked statement: unit, range, outstanding and the property, in that order, all bound.
    void statementText()
    {
        ScreeningValues v = valuesFor(UnitNotPassed | Dates);
        v.multipleProperty = true;
        v.propertyName = QStringLiteral("PINES");
        // The expected layout is: unit, then the start and end dates compared through the date
        // expression, then the outstanding test, then the property, then ORDER BY OrderID.
        const SelectionStatement s = SelectionTable::statement(R::OutstandingByUnitWithDates, v);
        const QString date = DateText::sqlDateExpression(QStringLiteral("DateEntered"), DateText::Pattern::MonthFirst);
        QCOMPARE(s.sql, QString(QStringLiteral("SELECT * FROM Tickwell WHERE UnitNumber = ? AND ") + date +
                                QStringLiteral(" >= ? AND ") + date +
                                QStringLiteral(" <= ? AND (DateCompleted IS NULL OR DateCompleted = '') AND "
                                               "Property_Name = ? ORDER BY OrderID")));
        // Four placeholders and four values. The typed dates arrive as year-month-day text, and
        // the outstanding test needs no parameter.
        QCOMPARE(s.params, (QVariantList{QStringLiteral("12B"), QStringLiteral("2024-03-01"),
                                         QStringLiteral("2024-03-31"), QStringLiteral("PINES")}));

        // With no filters the statement is the bare ordered select and binds nothing.
        const SelectionStatement all = SelectionTable::statement(R::AllAllDates, held());
        QCOMPARE(all.sql, QStringLiteral("SELECT * FROM Tickwell ORDER BY OrderID"));
        QVERIFY(all.params.isEmpty());

        // The value is only wrapped in %. The backslash, % and _ inside it pass through unchanged,
        // which is why typed wildcards act as wildcards in the LIKE tests above.
        QCOMPARE(SelectionTable::containsPattern(QStringLiteral("A\\B%C_D")), QStringLiteral("%A\\B%C_D%"));
    }

    // The outstanding test is written so that the partial index answers it.
    void outstandingUsesItsIndex()
    {
        const SelectionStatement s = SelectionTable::statement(R::OutstandingAllUnitsAllDates, held());
        // Runs the plan with the same bound values, so the plan is for the exact statement the
        // report would use.
        QSqlQuery plan = m_db.exec(QString(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql), s.params);
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        // Fails if the outstanding condition is rewritten in a form the Tickwell_Outstanding index
        // does not serve.
        QVERIFY2(steps.join(u'\n').contains(QLatin1String("Tickwell_Outstanding")), qPrintable(steps.join(u'\n')));
    }

    void dayFirstPattern_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<Ids>("expected");
        // Read day first, orders 1 and 2 (05/01 and 31/01) fall in January. 01/05 is May, and
        // 15/03 is in neither range.
        QTest::newRow("January") << QStringLiteral("01/01/2024") << QStringLiteral("31/01/2024") << Ids{1, 2};
        QTest::newRow("May") << QStringLiteral("01/05/2024") << QStringLiteral("31/05/2024") << Ids{3};
        QTest::newRow("5 January alone") << QStringLiteral("05/01/2024") << QStringLiteral("05/01/2024") << Ids{1};
    }

    // Stored texts are read with the day first: 05/01/2024 is 5 January.
    void dayFirstPattern()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(Ids, expected);
        Database db;
        // A separate database for each row, with the file named after the data tag so the rows
        // never share inserted orders.
        db.create(m_dir.filePath(QStringLiteral("dayfirst-%1.mdb").arg(QTest::currentDataTag())), workSchemaSteps());
        const char* entered[] = {"05/01/2024", "31/01/2024", "01/05/2024", "15/03/2024"};
        for (int i = 0; i < 4; ++i) {
            db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered) VALUES (?, 'X', ?)"),
                    {i + 1, QString::fromLatin1(entered[i])});
        }
        ScreeningValues v = held();
        // DD/MM/YYYY makes both the typed bounds and the stored DateEntered texts read with the
        // day first.
        v.dateFormat = QStringLiteral("DD/MM/YYYY");
        v.startDate = start;
        v.endDate = end;
        // Selects by the bare title, so the default labels must build this exact text.
        const SelectionStatement s = SelectionTable::select(QStringLiteral("All Work Orders - With Date"), v);
        QVERIFY2(s.hasStatement(), qPrintable(s.problem));
        QCOMPARE(run(db, s), expected);
    }

    // Labels can make two menus' titles equal; the menus name their report and get their own rows,
    // while a bare title keeps to the first row.
    void equalTitlesOfTwoMenus()
    {
        ScreeningValues v = held();
        // Giving both labels the same text makes the priority and move-in all-dates titles
        // identical.
        v.labels.priorityWorkOrder = v.labels.moveIn = QStringLiteral("URGENT");
        const QString shared = QStringLiteral("All URGENT - All Dates");
        QCOMPARE(SelectionTable::title(R::MoveInAllDates, v), shared);
        // The bare title resolves to the first matching report, PriorityAllDates, and lists the
        // priority orders.
        QCOMPARE(SelectionTable::reportForTitle(shared, v), std::optional(R::PriorityAllDates));
        QCOMPARE(run(m_db, SelectionTable::select(shared, v)), (Ids{1, 3, 6}));
        // Naming the move-in report selects its own orders, the same as its row in
        // everyMenuTitle_data.
        QCOMPARE(run(m_db, SelectionTable::select(shared, v, R::MoveInAllDates)), (Ids{2, 3, 4, 8, 12}));

        v = held();
        // Relabelling the unit as Name makes the UnitAllDates title equal the default NameAllDates
        // title.
        v.labels.unitNumber = QStringLiteral("Name");
        v.unitNumber = v.text = QStringLiteral("O'NEIL");
        const QString name = QStringLiteral("(O'NEIL) in Name - All Dates");
        QCOMPARE(SelectionTable::title(R::UnitAllDates, v), name);
        QCOMPARE(SelectionTable::reportForTitle(name, v), std::optional(R::UnitAllDates));
        // Named, the name report still searches names and lists orders 1 and 3.
        QCOMPARE(run(m_db, SelectionTable::select(name, v, R::NameAllDates)), (Ids{1, 3}));
    }

    void unmatchedTitles()
    {
        ScreeningValues v = valuesFor(Unit);
        v.labels.unitNumber = QStringLiteral("Customer");
        QCOMPARE(SelectionTable::title(R::UnitAllDates, v), QStringLiteral("(12B) in Customer - All Dates"));
        // A title built before the label changed.
        const QString stale = QStringLiteral("(12B) in Unit Number - All Dates");
        // After the label changes, an old title matches nothing, even with its report named.
        QCOMPARE(SelectionTable::select(stale, v).outcome, SelectionStatement::Outcome::NoMatchingTitle);
        QCOMPARE(SelectionTable::select(stale, v, R::UnitAllDates).outcome,
                 SelectionStatement::Outcome::NoMatchingTitle);
        // A report named with another report's title.
        QCOMPARE(SelectionTable::select(QStringLiteral("All Work Orders - All Dates"), v, R::AllAllDatesWithWork).outcome,
                 SelectionStatement::Outcome::NoMatchingTitle);
        // Titles compare whole and with case.
        QVERIFY(!SelectionTable::reportForTitle(QStringLiteral("all work orders - all dates"), v));
        // A trailing space is enough to miss, because titles compare as whole strings.
        QVERIFY(!SelectionTable::reportForTitle(QStringLiteral("All Work Orders - All Dates "), v));
        // An empty title yields no statement.
        QVERIFY(!SelectionTable::select(QString(), v).hasStatement());
    }

    void invalidValues_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<ScreeningValues>("values");
        QTest::addColumn<QString>("named");
        // Starts from the held values and sets only the two date bounds and the two order numbers.
        auto with = [](const char* start, const char* end, const char* first, const char* last) {
            ScreeningValues v = held();
            v.startDate = QString::fromUtf8(start);
            v.endDate = QString::fromUtf8(end);
            v.firstOrderNumber = QString::fromUtf8(first);
            v.lastOrderNumber = QString::fromUtf8(last);
            return v;
        };
        // Read month first, 31 is not a month, so the start date is the value named.
        QTest::newRow("day-first start in month-first") << int(R::AllWithDates)
                                                        << with("31/01/2024", "02/01/2024", "", "") << "31/01/2024";
        // The missing end date is expected to be reported with the text () in the problem.
        QTest::newRow("no end date") << int(R::CategoryWithDates) << with("03/01/2024", "", "", "") << "()";
        QTest::newRow("no such day") << int(R::CompletedWithDates) << with("02/30/2024", "03/01/2024", "", "")
                                     << "02/30/2024";
        QTest::newRow("letters as a number") << int(R::AllOrderRange) << with("", "", "ABC", "5") << "ABC";
        // 3000000000 exceeds the largest 32-bit signed int, 2147483647.
        QTest::newRow("beyond 32 bits") << int(R::AllOrderRange) << with("", "", "1", "3000000000") << "3000000000";
    }

    // An unreadable value of the report gives no statement and says which value, never a partial one.
    void invalidValues()
    {
        QFETCH(int, report);
        QFETCH(ScreeningValues, values);
        QFETCH(QString, named);
        const auto kind = static_cast<ScreenReport>(report);
        const SelectionStatement s = SelectionTable::select(SelectionTable::title(kind, values), values, kind);
        // The outcome is InvalidValue, the SQL stays empty, and the problem text names the
        // offending value.
        QCOMPARE(s.outcome, SelectionStatement::Outcome::InvalidValue);
        QVERIFY(s.sql.isEmpty());
        QVERIFY2(s.problem.contains(named), qPrintable(s.problem));
    }
};

// Runs the tests without creating a GUI application. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSelectionTable)
#include "tst_selectiontable.moc"
