// The screening engine without windows: the report text and Report.csv of every report, read back.
#include "reports/ScreeningReport.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/VbError.h"
#include "common/reports/ReportCsv.h"
#include "shell/Schema.h"

#include "ScreeningOrders.h"
#include "support/CsvTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// Runs the screening engine against databases in a temporary folder and compares what it leaves
// there, report.vlm and Report.csv, with the expected text, CSV rows and bytes. initTestCase
// points the engine's temp folder into m_dir, fixes the clock and fills the shared m_db through
// insertOrders. Most tests then only read m_db, while those that need particular rows build their
// own database with freshDb. Every report overwrites the same two files, so each test reads them
// back right after its own write. walkCoversEveryReport must run after everyReport, because it
// reads the kinds that row() gathered while everyReport's data was built.
Q_DECLARE_METATYPE(ScreeningValues)

using R = ScreenReport;
using Ids = QList<int>;

namespace {

// The separator line. A report prints one under its header and one after each record, so n records
// give n + 1 of them.
const QString Rule = QString(79, u'_');

// Reads back the report.vlm the last write left in the temp folder, as one string.
QString reportText()
{
    return AnsiText::readAll(Environment::tempFile(QStringLiteral("report.vlm")));
}

// The same file as lines without their line ends, which every line-by-line comparison below uses.
QStringList reportLines()
{
    return AnsiText::readLines(Environment::tempFile(QStringLiteral("report.vlm")));
}

// Collects the order numbers in the order their headlines appear, so a duplicate, a missing order
// or a wrong sort all show up as a different list. The pattern is anchored at the start of the
// line, so the phone list's lines, which end in "Work Order # 12", are not collected.
Ids listedOrders(const QStringList& lines)
{
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression number(QStringLiteral("^Work Order # (\\d+) "));
    Ids ids;
    for (const QString& line : lines) {
        const auto m = number.match(line);
        if (m.hasMatch())
            ids << m.captured(1).toInt();
    }
    return ids;
}

// Returns every matching line in file order. Comparing the result with a one-element list checks
// that a line appears exactly once.
QStringList linesStartingWith(const QStringList& lines, const QString& start)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(start))
            found << line;
    }
    return found;
}

// Gives an empty array when the file cannot be opened, so a later endsWith check fails instead of
// crashing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The company name is the first line of every report header, as recordLayout and unitPhoneList
// expect.
ScreeningFields defaultFields()
{
    ScreeningFields f;
    f.companyName = QStringLiteral("HARBOR VIEW MANAGEMENT");
    return f;
}

// Builds a request the way the selection table describes the kind: the title comes from the kind
// and the prompt values, and the three flags are copied from the table. A test that changes a flag
// afterwards changes only its own copy.
ScreeningRequest requestFor(R kind, const ScreeningValues& values)
{
    const ScreenReportInfo info = SelectionTable::info(kind);
    ScreeningRequest r;
    r.title = SelectionTable::title(kind, values);
    r.kind = kind;
    r.withCompleted = info.withCompleted;
    r.totalManHours = info.totalManHours;
    r.personManHoursOnly = info.personManHoursOnly;
    r.values = values;
    return r;
}

} // namespace

// Each private slot is a test case that QtTest runs in declaration order, with an _data slot
// supplying the rows for the slot of the same name.
class TestScreeningReport final : public QObject
{
    Q_OBJECT

private:
    // Holds every database file and the temp folder. QTemporaryDir deletes it all when the object
    // is destroyed.
    QTemporaryDir m_dir;
    // Shared by most tests and only read after initTestCase fills it. Tests that need other rows
    // use freshDb instead.
    Database m_db;
    // The kinds passed to row(). It is a set, so a kind listed twice counts once.
    QSet<int> m_walked;

    // asks is a bit mask of prompt answers that valuesFor turns into filled-in values. recordHours
    // and grandHours stay empty for kinds that print no man-hour totals. The values are streamed
    // in the same order as the columns added in everyReport_data.
    void row(const char* name, R kind, unsigned asks, const Ids& expected, int fontSize,
             const QStringList& recordHours = {}, const QString& grandHours = {})
    {
        // Recorded here so that walkCoversEveryReport can check that all 69 kinds got a row.
        m_walked << int(kind);
        QTest::newRow(name) << int(kind) << valuesFor(asks) << expected << fontSize << recordHours << grandHours;
    }

    // A database of its own for a test that needs particular rows.
    std::unique_ptr<Database> freshDb(const QString& name)
    {
        // Each call creates a new file in m_dir with the same schema but no rows. The name must
        // differ per call, which is why bothDatePatterns derives it from its data tag.
        auto db = std::make_unique<Database>();
        db->create(m_dir.filePath(name + QStringLiteral(".mdb")), workSchemaSteps());
        return db;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without a valid temporary folder every path below would be meaningless.
        QVERIFY(m_dir.isValid());
        // Creates the folder before the engine is pointed at it, so report.vlm and Report.csv have
        // somewhere to go.
        QDir(m_dir.path()).mkpath(QStringLiteral("temp"));
        Environment::setTempFolder(m_dir.filePath(QStringLiteral("temp")));
        // A fixed "now" makes the header's "Report Date: 12/15/2026" and the phone list's "Date:"
        // line predictable.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        m_db.create(m_dir.filePath(QStringLiteral("work.mdb")), workSchemaSteps());
        // The 13 orders every everyReport row picks from. unwritableCsv counts them all through
        // the All Dates report.
        insertOrders(m_db);
    }

    void cleanupTestCase()
    {
        // Undoes the settings made in initTestCase.
        Clock::setFixed(QDateTime());
        Environment::setTempFolder(QString());
    }

    void everyReport_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<ScreeningValues>("values");
        QTest::addColumn<Ids>("expected");
        QTest::addColumn<int>("fontSize");            // of the printout: 7 after a work-completed text
        QTest::addColumn<QStringList>("recordHours"); // "Total Man Hours: " of each record
        QTest::addColumn<QString>("grandHours");      // "Total Man Hours = "
        // Short names for the prompt flags used in the rows below.
        const unsigned U = Unit, D = Dates;
        // Named id lists reused by several rows. The numbers are order ids from insertOrders.
        const Ids smith{1, 2, 3, 5, 7, 8, 10, 13};
        const Ids smithInMarch{1, 2, 3, 8, 13};
        const Ids outstanding{2, 3, 6, 7, 9, 10, 13};
        const Ids march{1, 2, 3, 8, 11, 12, 13};

        // Rows are numbered 1 to 69, one per kind. The expected font is 7 when the last block
        // written is work-completed text and 9 otherwise, so some "with work" kinds still expect
        // 9.
        row("1 unit", R::UnitAllDates, U, {1, 2, 7}, 9);
        row("2 unit, work", R::UnitAllDatesWithWork, U, {1, 2, 7}, 7);
        row("3 partial unit, work", R::UnitPartialAllDatesWithWork, U, {1, 2, 3, 7, 11}, 7);
        // The per-record hours add up to the grand total: 1.50 + 2.50 + 4.00 = 8.00.
        row("4 unit, work, hours", R::UnitAllDatesWithWorkAndHours, U, {1, 2, 7}, 7, {"1.50", "2.50", "4.00"}, "8.00");
        // Adding the date range to row 1's unit search drops order 7: {1, 2, 7} becomes {1, 2}.
        row("5 unit, dates", R::UnitWithDates, U | D, {1, 2}, 9);
        row("6 unit, dates, work", R::UnitWithDatesWithWork, U | D, {1, 2}, 7);
        row("7 partial unit, dates, work", R::UnitPartialWithDatesWithWork, UnitNotPassed | D, {1, 2, 3, 11}, 7);
        row("8 unit, dates, work, hours", R::UnitWithDatesWithWorkAndHours, U | D, {1, 2}, 7, {"1.50", "2.50"}, "4.00");
        row("9 name", R::NameAllDates, Name, {1, 3}, 9);
        row("10 name, work", R::NameAllDatesWithWork, Name, {1, 3}, 9);
        row("11 person", R::PersonAllDates, None, smith, 9);
        row("12 person, work", R::PersonAllDatesWithWork, None, smith, 7);
        // Only this person's own slots count: 1.50 + 2.25 + 2.00 + 2.50 + 1.25 = 9.50, and the
        // three orders with none of their time show 0.00.
        row("13 person, work, own hours", R::PersonAllDatesWithWorkAndHours, None, smith, 7,
            {"1.50", "0.00", "0.00", "2.25", "0.00", "2.00", "2.50", "1.25"}, "9.50");
        row("14 person, dates", R::PersonWithDates, D, smithInMarch, 9);
        row("15 person, dates, work", R::PersonWithDatesWithWork, D, smithInMarch, 7);
        // The March subset of row 13: 1.50 + 2.00 + 1.25 = 4.75.
        row("16 person, dates, work, own hours", R::PersonWithDatesWithWorkAndHours, D, smithInMarch, 7,
            {"1.50", "0.00", "0.00", "2.00", "1.25"}, "4.75");
        row("17 person, dates, outstanding", R::PersonWithDatesOutstanding, D, {2, 3, 13}, 9);
        row("18 outstanding", R::OutstandingAllUnitsAllDates, None, outstanding, 9);
        row("19 outstanding, work", R::OutstandingAllUnitsAllDatesWithWork, None, outstanding, 7);
        row("20 outstanding, dates", R::OutstandingAllUnitsWithDates, D, {2, 3, 13}, 9);
        row("21 outstanding, dates, work", R::OutstandingAllUnitsWithDatesWithWork, D, {2, 3, 13}, 7);
        row("22 outstanding by unit", R::OutstandingByUnitAllDates, UnitNotPassed, {2, 7}, 9);
        row("23 outstanding by unit, work", R::OutstandingByUnitAllDatesWithWork, UnitNotPassed, {2, 7}, 7);
        row("24 outstanding by unit, dates", R::OutstandingByUnitWithDates, UnitNotPassed | D, {2}, 9);
        row("25 outstanding by unit, dates, work", R::OutstandingByUnitWithDatesWithWork, UnitNotPassed | D, {2}, 7);
        row("26 outstanding by person", R::OutstandingByPersonAllDates, PersonAsUnit, {7, 10, 13}, 9);
        row("27 outstanding by person, work", R::OutstandingByPersonAllDatesWithWork, PersonAsUnit, {7, 10, 13}, 7);
        row("28 outstanding by person, dates", R::OutstandingByPersonWithDates, PersonAsUnit | D, {13}, 9);
        row("29 outstanding by person, dates, work", R::OutstandingByPersonWithDatesWithWork, PersonAsUnit | D, {13}, 7);
        row("30 outstanding omitting move-in", R::OutstandingOmittingMoveInAllDates, None, {6, 7, 9, 10, 13}, 9);
        row("31 outstanding omitting move-in, work", R::OutstandingOmittingMoveInAllDatesWithWork, None,
            {6, 7, 9, 10, 13}, 7);
        row("32 search", R::SearchAllDates, Search, {1, 8, 9}, 9);
        row("33 search, work", R::SearchAllDatesWithWork, Search, {1, 8, 9}, 9);
        row("34 search, dates", R::SearchWithDates, Search | D, {1, 8}, 9);
        row("35 search, dates, work", R::SearchWithDatesWithWork, Search | D, {1, 8}, 7);
        row("36 priority", R::PriorityAllDates, None, {1, 3, 6}, 9);
        row("37 priority, work", R::PriorityAllDatesWithWork, None, {1, 3, 6}, 9);
        row("38 priority, dates", R::PriorityWithDates, D, {1, 3}, 9);
        row("39 priority, dates, work", R::PriorityWithDatesWithWork, D, {1, 3}, 9);
        row("40 priority outstanding", R::PriorityOutstandingAllDates, None, {3, 6}, 9);
        row("41 priority outstanding, work", R::PriorityOutstandingAllDatesWithWork, None, {3, 6}, 9);
        row("42 priority outstanding, dates", R::PriorityOutstandingWithDates, D, {3}, 9);
        row("43 priority outstanding, dates, work", R::PriorityOutstandingWithDatesWithWork, D, {3}, 9);
        row("44 move-in", R::MoveInAllDates, None, {2, 3, 4, 8, 12}, 9);
        row("45 move-in, work", R::MoveInAllDatesWithWork, None, {2, 3, 4, 8, 12}, 7);
        row("46 move-in, dates", R::MoveInWithDates, D, {2, 3, 8, 12}, 9);
        row("47 move-in, dates, work", R::MoveInWithDatesWithWork, D, {2, 3, 8, 12}, 7);
        row("48 move-in outstanding", R::MoveInOutstandingAllDates, None, {2, 3}, 9);
        row("49 move-in outstanding, work", R::MoveInOutstandingAllDatesWithWork, None, {2, 3}, 9);
        row("50 move-in outstanding, dates", R::MoveInOutstandingWithDates, D, {2, 3}, 9);
        row("51 move-in outstanding, dates, work", R::MoveInOutstandingWithDatesWithWork, D, {2, 3}, 9);
        row("52 completed", R::CompletedAllDates, None, {1, 4, 5, 8, 11, 12}, 9);
        row("53 completed, work", R::CompletedAllDatesWithWork, None, {1, 4, 5, 8, 11, 12}, 7);
        row("54 completed in range", R::CompletedWithDates, D, {1, 5, 8, 12}, 9);
        row("55 person's completed in range, work", R::CompletedByPersonWithDatesWithWork, D, {1, 5, 8}, 7);
        row("56 all", R::AllAllDates, None, allOrders(), 9);
        row("57 all, work", R::AllAllDatesWithWork, None, allOrders(), 7);
        row("58 all, dates", R::AllWithDates, D, march, 9);
        row("59 all, dates, work", R::AllWithDatesWithWork, D, march, 7);
        // 1.50 + 2.50 + 0.00 + 3.50 + 2.00 + 0.75 + 1.25 = 11.50.
        row("60 all, dates, work, hours", R::AllWithDatesWithWorkAndHours, D, march, 7,
            {"1.50", "2.50", "0.00", "3.50", "2.00", "0.75", "1.25"}, "11.50");
        row("61 order range", R::AllOrderRange, None, {3, 4, 5}, 9);
        row("62 order range, work", R::AllOrderRangeWithWork, None, {3, 4, 5}, 7);
        // 0.00 + 3.00 + 3.25 = 6.25.
        row("63 order range, work, hours", R::AllOrderRangeWithWorkAndHours, None, {3, 4, 5}, 7, {"0.00", "3.00", "3.25"}, "6.25");
        // The record line shows "0.75" but the grand total ".75": the total line prints no leading
        // zero, as ".00" in the next row also shows.
        row("64 special info, dates, work, hours", R::SpecialInfoWithDatesWithWorkAndHours, D, {12}, 7, {"0.75"}, ".75");
        row("65 back charge, dates, work, hours", R::BackChargeWithDatesWithWorkAndHours, D, {3}, 9, {"0.00"}, ".00");
        row("66 category", R::Category, CategoryPicked, {1, 2, 5, 12}, 9);
        row("67 category, dates", R::CategoryWithDates, CategoryPicked | D, {1, 2, 12}, 9);
        row("68 category outstanding", R::CategoryOutstanding, CategoryPicked, {2}, 9);
        row("69 category, dates, outstanding", R::CategoryWithDatesOutstanding, CategoryPicked | D, {2}, 9);
    }

    // Each report lists its orders once each, in order, with its count, work-completed blocks, man hours
    // and totals, and the CSV holds the same orders.
    void everyReport()
    {
        QFETCH(int, report);
        QFETCH(ScreeningValues, values);
        QFETCH(Ids, expected);
        // The kind travels through the data table as an int and is cast back here.
        const auto kind = static_cast<R>(report);
        const ScreeningRequest request = requestFor(kind, values);

        // No viewer argument is given here, so no viewer failure can cut the run short.
        const ScreeningOutcome out = writeScreeningReport(m_db, request, defaultFields());
        // A CSV problem is reported apart from the status, so both are checked.
        QCOMPARE(out.status, ScreeningOutcome::Status::Written);
        QVERIFY(!out.csvProblem);
        QCOMPARE(out.report.records, qint64(expected.size()));
        // The caption is the title followed by the count in parentheses.
        QCOMPARE(ScreeningText::caption(request.title, out.report.records),
                 QString(request.title + QStringLiteral(" (") + QString::number(expected.size()) + u')'));

        const QStringList lines = reportLines();
        // The header is the company name, two blank lines and then the title, so the title sits at
        // index 3.
        QCOMPARE(lines.at(3), request.title);
        // Checks the membership, the order and the absence of duplicates at once.
        QCOMPARE(listedOrders(lines), expected);
        QCOMPARE(linesStartingWith(lines, QStringLiteral("Total Number Of Records: (")),
                 QStringList{QStringLiteral("Total Number Of Records: (%1)").arg(expected.size())});
        // The no-match line appears only when the list is empty.
        QCOMPARE(lines.contains(QStringLiteral("No Records Matching Query")), expected.isEmpty());
        QCOMPARE(lines.count(Rule), expected.size() + 1);
        // Index 4 holds the date-range line only when a start date was given; otherwise it is
        // blank.
        QCOMPARE(lines.at(4).startsWith(QLatin1String("Date Range (")), !values.startDate.isEmpty());

        QFETCH(int, fontSize);
        QFETCH(QStringList, recordHours);
        QFETCH(QString, grandHours);
        // The expected work-completed block count and man-hour total are derived from the order
        // data, not written out per row.
        int completedBlocks = 0;
        double grand = 0;
        for (int id : expected) {
            const Order& o = order(id);
            // A block is expected only when the kind prints work done and the order's workDone is
            // present and true.
            if (request.withCompleted && o.workDone && *o.workDone)
                ++completedBlocks;
            // With personManHoursOnly set, only this person's hours are summed; otherwise every
            // slot's hours are.
            grand += request.personManHoursOnly ? o.smithHours : o.allHours;
        }
        QCOMPARE(lines.count(QStringLiteral("Work Completed:")), completedBlocks);
        // A kind prints totals exactly when the selection table says so, and the row must agree by
        // giving grandHours.
        QCOMPARE(request.totalManHours, !grandHours.isEmpty());
        if (request.totalManHours) {
            QStringList hourLines;
            for (const QString& h : recordHours)
                hourLines << QString(QStringLiteral("Total Man Hours: ") + h);
            // One "Total Man Hours: " line per record, in record order.
            QCOMPARE(linesStartingWith(lines, QStringLiteral("Total Man Hours: ")), hourLines);
            QCOMPARE(linesStartingWith(lines, QStringLiteral("Total Man Hours = ")),
                     QStringList{QString(QStringLiteral("Total Man Hours = ") + grandHours)});
            QCOMPARE(out.totalManHours, grand);
        } else {
            // The shorter prefix catches both the per-record form and the grand-total form.
            QVERIFY(linesStartingWith(lines, QStringLiteral("Total Man Hours")).isEmpty());
        }

        // The printout takes the size of the last block written.
        QCOMPARE(out.report.fontSize, fontSize);

        // The CSV lists the same orders (its multi-line fields are read by a real reader elsewhere).
        const QString csv = AnsiText::readAll(Environment::tempFile(QStringLiteral("Report.csv")));
        // A record starts at the beginning of the file or after CRLF with a quoted number followed
        // by ",\"". The header's first field "Work Order #" is not digits, so the header is not
        // counted.
        static const QRegularExpression recordStart(QStringLiteral("(?:^|\r\n)\"(\\d+)\",\""));
        Ids csvIds;
        for (auto it = recordStart.globalMatch(csv); it.hasNext();)
            csvIds << it.next().captured(1).toInt();
        QCOMPARE(csvIds, expected);
    }

    void walkCoversEveryReport()
    {
        // Depends on everyReport_data having run earlier in the same process. A duplicated kind
        // would leave the set short of 69.
        QCOMPARE(m_walked.size(), 69);
    }

    // One report of four records with every layout rule in it, checked line by line.
    void recordLayout()
    {
        auto db = freshDb(QStringLiteral("layout"));
        // "Assigned To:(" is 13 characters, so 13 + 28 + 1 = 42 still takes the category on the
        // same line, while w29 makes 43.
        const QString w28 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZAB");
        const QString w29 = w28 + u'C';
        const QString insert = QStringLiteral(
            "INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, DateCompleted, TenantName, AssignedTo, "
            "AssignedTo2, AssignedTo4, Total_Man_Hours, Total_Man_Hours2, Total_Man_Hours3, Total_Man_Hours4, "
            "WorkOrder, WorkDone, Category) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // A null QVariant stores NULL, so the rows test NULL and empty text side by side, as in
        // order 3's null name against order 2's "".
        const QVariant null;
        // Order 1's hours "1.50", "2", "" and "abc" give 3.50: blank and non-numeric slots count
        // as zero. Only the first worker appears on the worker line.
        db->exec(insert, {1, "101", "03/15/2012", null, "JANE DOE", w28, "BOB", "CAL", "1.50", "2", "", "abc",
                          "LINE ONE\r\nLINE TWO\r\nLINE THREE", "", "PLUMBING"});
        // Order 2 has an empty name, so it gets no Name line, and an empty description, so only
        // blank lines follow "Description:". All its hours are null, giving 0.00.
        db->exec(insert, {2, "102", "03/16/2012", "03/17/2012", "", w29, null, null, null, null, null, null, "",
                          "FIXED\r\nTESTED", "HVAC"});
        // Order 3 has an empty worker and an empty category, so it gets no worker line. Its hours
        // "0.5" print as 0.50.
        db->exec(insert, {3, "103", "03/18/2012", null, null, "", null, null, "0.5", null, null, null, "ONE LINE",
                          null, ""});
        db->exec(insert, {4, "104", "03/19/2012", null, "O'NEIL", null, null, null, null, null, null, null, "X", null,
                          "ELECTRIC"});

        // Orders 1 to 4 are selected, so the grand total is 3.50 + 0.00 + 0.50 + 0.00 = 4.00.
        ScreeningValues v;
        v.firstOrderNumber = QStringLiteral("1");
        v.lastOrderNumber = QStringLiteral("4");
        ScreeningFields fields = defaultFields();
        const ScreeningRequest request = requestFor(R::AllOrderRangeWithWorkAndHours, v);
        const ScreeningOutcome out = writeScreeningReport(*db, request, fields);
        QCOMPARE(out.status, ScreeningOutcome::Status::Written);

        // Forty-two spaces place a wrapped or stand-alone category at column 43.
        const QString pad42(42, u' ');
        const QStringList expected{
            QStringLiteral("HARBOR VIEW MANAGEMENT"), QString(), QString(),
            QStringLiteral("All Work Orders - With Work Order Range & Work Completed & Total Man Hours"), QString(),
            QString(), QStringLiteral("Report Date: 12/15/2026"), QString(), QString(), Rule,
            // 1: a worker line of exactly 42 characters keeps the category on its line
            QStringLiteral("Work Order # 1         Date Entered = 03/15/2012    Date Completed = "),
            QStringLiteral("Unit Number:(101)"),
            QString(QStringLiteral("Assigned To:(") + w28 + QStringLiteral(")Category:(PLUMBING)")), QString(),
            QStringLiteral("Name: JANE DOE"), QStringLiteral("Total Man Hours: 3.50"), QString(),
            QStringLiteral("Description:"), QString(), QStringLiteral("LINE ONE"), QStringLiteral("LINE TWO"),
            QStringLiteral("LINE THREE"), Rule,
            // 2: 43 characters push it to column 43 of the next line; no name, no description lines
            QStringLiteral("Work Order # 2         Date Entered = 03/16/2012    Date Completed = 03/17/2012"),
            QStringLiteral("Unit Number:(102)"), QString(QStringLiteral("Assigned To:(") + w29 + u')'),
            QString(pad42 + QStringLiteral("Category:(HVAC)")), QStringLiteral("Total Man Hours: 0.00"), QString(),
            QStringLiteral("Description:"), QString(), QString(), QStringLiteral("Work Completed:"), QString(),
            QStringLiteral("FIXED"), QStringLiteral("TESTED"), Rule,
            // 3: no worker and no category: no worker line; an empty work-completed text: no block
            QStringLiteral("Work Order # 3         Date Entered = 03/18/2012    Date Completed = "),
            QStringLiteral("Unit Number:(103)"), QStringLiteral("Total Man Hours: 0.50"), QString(),
            QStringLiteral("Description:"), QString(), QStringLiteral("ONE LINE"), Rule,
            // 4: a category without a worker stands alone at column 43
            QStringLiteral("Work Order # 4         Date Entered = 03/19/2012    Date Completed = "),
            QStringLiteral("Unit Number:(104)"), QString(pad42 + QStringLiteral("Category:(ELECTRIC)")), QString(),
            QStringLiteral("Name: O'NEIL"), QStringLiteral("Total Man Hours: 0.00"), QString(),
            QStringLiteral("Description:"), QString(), QStringLiteral("X"), Rule,
            QString(), QString(), QStringLiteral("Total Number Of Records: (4)"), QStringLiteral("Total Man Hours = 4.00"),
        };
        QCOMPARE(reportLines(), expected);
        // The raw bytes end in CRLF after the last line, which readLines does not show.
        QVERIFY(fileBytes(out.report.path).endsWith("Total Man Hours = 4.00\r\n"));
        // The size is 9 even though order 2 printed a work-completed block, because the last
        // record, order 4, has none.
        QCOMPARE(out.report.fontSize, 9);

        // Address mode prints no category, and the labels as the user named them.
        fields.categoryCaption = QStringLiteral("Address");
        fields.unitNumberLabel = QStringLiteral("Apartment");
        fields.nameCaption = QStringLiteral("Resident");
        writeScreeningReport(*db, request, fields);
        const QStringList lines = reportLines();
        // No category means no category line padded to column 43.
        QVERIFY(linesStartingWith(lines, QString(pad42)).isEmpty());
        QVERIFY(lines.contains(QString(QStringLiteral("Assigned To:(") + w28 + u')')));
        QVERIFY(lines.contains(QStringLiteral("Apartment:(104)")));
        QVERIFY(lines.contains(QStringLiteral("Resident: O'NEIL")));
    }

    // Nothing matched, and a title that names no report: the frame, the zero count, the man-hour total
    // of nothing, "No Records Matching Query", and a CSV of its header alone.
    void nothingListed_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("namedKind");
        // An empty title keeps the title the table builds.
        QTest::newRow("no order in the range") << QString() << true;
        // A title that matches no report, with the kind cleared below, so the engine has only the
        // title to go on.
        QTest::newRow("title of no report") << QStringLiteral("(12B) in Customer - All Dates") << false;
        QTest::newRow("stale title for the named report") << QStringLiteral("(12B) in Unit Number - With Date Range") << true;
    }

    void nothingListed()
    {
        QFETCH(QString, title);
        QFETCH(bool, namedKind);
        // The unit and dates are filled in, then moved to 2030, when no order in m_db falls.
        ScreeningValues v = valuesFor(Unit | Dates);
        v.startDate = QStringLiteral("01/01/2030");
        v.endDate = QStringLiteral("01/31/2030");
        v.labels.unitNumber = QStringLiteral("Apartment");
        ScreeningRequest request = requestFor(R::UnitWithDatesWithWorkAndHours, v);
        // Replaces the table's title only when the row gives one.
        if (!title.isEmpty())
            request.title = title;
        if (!namedKind)
            request.kind.reset();

        const ScreeningOutcome out = writeScreeningReport(m_db, request, defaultFields());
        QCOMPARE(out.status, ScreeningOutcome::Status::Written);
        QCOMPARE(out.report.records, qint64(0));
        QCOMPARE(ScreeningText::caption(request.title, 0), QString(request.title + QStringLiteral(" (0)")));
        const QStringList lines = reportLines();
        // The frame still closes: the header's rule, two blank lines, a zero count, an empty
        // man-hour total without a leading zero, then the no-match line.
        QCOMPARE(lines.mid(lines.size() - 6),
                 (QStringList{Rule, QString(), QString(), QStringLiteral("Total Number Of Records: (0)"),
                              QStringLiteral("Total Man Hours = .00"), QStringLiteral("No Records Matching Query")}));
        // The date range is printed even when nothing falls inside it.
        QCOMPARE(lines.at(4), QStringLiteral("Date Range (01/01/2030) To (01/31/2030)"));
        // Only the header row with all 27 columns, read back by Python's csv module.
        const QList<QStringList> csv = CsvTools::readWithPython(Environment::tempFile(QStringLiteral("Report.csv")));
        QCOMPARE(csv.size(), 1);
        QCOMPARE(csv.first().size(), 27);
    }

    // The range line needs both bounds and a start that reads as a date in the user's pattern.
    void dateRangeLine_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << "03/01/2024" << "03/31/2024" << "MM/DD/YYYY" << "Date Range (03/01/2024) To (03/31/2024)";
        QTest::newRow("day first") << "25/12/2012" << "31/12/2012" << "DD/MM/YYYY" << "Date Range (25/12/2012) To (31/12/2012)";
        QTest::newRow("no end") << "03/01/2024" << "" << "MM/DD/YYYY" << "";
        // With a month-first pattern, 13 is no month, so no range line appears even though an end
        // date is given.
        QTest::newRow("start not a date") << "13/25/2024" << "03/31/2024" << "MM/DD/YYYY" << "";
    }

    void dateRangeLine()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, format);
        QFETCH(QString, line);
        ScreeningValues v = held();
        v.startDate = start;
        v.endDate = end;
        ScreeningFields fields = defaultFields();
        fields.dateFormat = format;
        ScreeningRequest request = requestFor(R::AllAllDates, v);
        writeScreeningReport(m_db, request, fields);
        const QStringList lines = reportLines();
        // An empty expected line means index 4 must be blank.
        QCOMPARE(lines.at(4), line);
    }

    // Both date patterns: the stored call-in text is read in the user's order.
    void bothDatePatterns_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<Ids>("expected");
        QTest::newRow("month first, March") << "MM/DD/YYYY" << "03/01/2024" << "03/31/2024" << Ids{2};
        QTest::newRow("month first, April") << "MM/DD/YYYY" << "04/01/2024" << "04/30/2024" << Ids{};
        QTest::newRow("day first, January") << "DD/MM/YYYY" << "01/01/2024" << "31/01/2024" << Ids{1, 3};
        QTest::newRow("day first, May") << "DD/MM/YYYY" << "01/05/2024" << "31/05/2024" << Ids{};
        QTest::newRow("day first, both bounds on the day") << "DD/MM/YYYY" << "05/01/2024" << "05/01/2024" << Ids{1};
    }

    void bothDatePatterns()
    {
        QFETCH(QString, format);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(Ids, expected);
        // One database file per data row. The tag's commas are replaced before it becomes part of
        // the file name.
        auto db = freshDb(QStringLiteral("patterns-") + QString::fromLatin1(QTest::currentDataTag()).replace(u',', u'_'));
        // Stored in the pattern of the test: 1 is 05/01 (5 January or 1 May), 2 is 03/15 in month-first.
        const bool dayFirst = format == QLatin1String("DD/MM/YYYY");
        // Read day first, the dates are 5 January, 15 March and 31 January, so the January row
        // lists 1 and 3 and the May row lists none. Read month first, they are 1 May, 15 March and
        // 31 December 2023, so only March finds an order.
        const QStringList entered = dayFirst ? QStringList{"05/01/2024", "15/03/2024", "31/01/2024"}
                                             : QStringList{"05/01/2024", "03/15/2024", "12/31/2023"};
        for (int i = 0; i < entered.size(); ++i)
            db->exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered) VALUES (?, 'X', ?)"),
                     {i + 1, entered.at(i)});
        ScreeningValues v;
        // The pattern is set in both the prompt values and the fields, so the bounds and the
        // stored dates are read the same way.
        v.dateFormat = format;
        v.startDate = start;
        v.endDate = end;
        ScreeningFields fields = defaultFields();
        fields.dateFormat = format;
        const ScreeningOutcome out = writeScreeningReport(*db, requestFor(R::AllWithDates, v), fields);
        QCOMPARE(out.status, ScreeningOutcome::Status::Written);
        QCOMPARE(listedOrders(reportLines()), expected);
    }

    // In multiple-property mode every report keeps to the current property.
    void propertyFilter_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("property");
        QTest::addColumn<Ids>("expected");
        // With multiple-property mode off, the property name is ignored and every order of the
        // person is listed.
        QTest::newRow("single mode lists all") << int(R::PersonAllDates) << false << "PINES" << Ids{1, 2, 3, 5, 7, 8, 10, 13};
        QTest::newRow("person, OAKS") << int(R::PersonAllDates) << true << "OAKS" << Ids{1, 3, 5, 8, 10, 13};
        QTest::newRow("all, pines") << int(R::AllAllDates) << true << "pines" << Ids{2, 7};
        QTest::newRow("outstanding, OAKS") << int(R::OutstandingAllUnitsAllDates) << true << "OAKS" << Ids{3, 6, 9, 10, 13};
        // A name containing an apostrophe must still run and list nothing.
        QTest::newRow("a property of no order") << int(R::AllAllDates) << true << "O'HARA" << Ids{};
    }

    void propertyFilter()
    {
        QFETCH(int, report);
        QFETCH(bool, multiple);
        QFETCH(QString, property);
        QFETCH(Ids, expected);
        ScreeningValues v = held();
        v.multipleProperty = multiple;
        v.propertyName = property;
        const ScreeningOutcome out = writeScreeningReport(m_db, requestFor(static_cast<R>(report), v), defaultFields());
        QCOMPARE(out.status, ScreeningOutcome::Status::Written);
        QCOMPARE(listedOrders(reportLines()), expected);
    }

    // The person-only flag belongs to one run: the same person without it counts every slot.
    void personOnlyHours()
    {
        ScreeningValues v = held();
        v.assignedTo = QStringLiteral("SMITH");
        ScreeningRequest request = requestFor(R::PersonAllDatesWithWorkAndHours, v);
        // The selection table sets the flag for this kind.
        QVERIFY(request.personManHoursOnly);
        writeScreeningReport(m_db, request, defaultFields());
        QCOMPARE(linesStartingWith(reportLines(), QStringLiteral("Total Man Hours = ")),
                 QStringList{QStringLiteral("Total Man Hours = 9.50")});
        // The same request with the flag cleared counts every slot, raising the total from 9.50 to
        // 18.50.
        request.personManHoursOnly = false;
        writeScreeningReport(m_db, request, defaultFields());
        QCOMPARE(linesStartingWith(reportLines(), QStringLiteral("Total Man Hours = ")),
                 QStringList{QStringLiteral("Total Man Hours = 18.50")});

        const std::array<QString, 4> workers{QStringLiteral("JOHN SMITH"), QStringLiteral("JOHN"), QString(), QString()};
        const std::array<QString, 4> hours{QStringLiteral("2.00"), QStringLiteral("1.00"), QString(), QString()};
        const QString john = QStringLiteral("JOHN");
        // With a person given, only the slot whose worker is exactly "JOHN" counts, so "JOHN
        // SMITH" and its 2.00 are left out, giving 1.0.
        QCOMPARE(recordManHours(workers, hours, &john), 1.0);
        // With no person given, both slots count: 2.00 + 1.00 = 3.0.
        QCOMPARE(recordManHours(workers, hours), 3.0);
        // Hours count even when no worker is named: 1.50 + 2 + 0 + 0 = 3.5, with the blank and the
        // non-numeric "abc" as zero.
        QCOMPARE(recordManHours({QString(), QString(), QString(), QString()},
                                {QStringLiteral("1.50"), QStringLiteral("2"), QString(), QStringLiteral("abc")}),
                 3.5);
    }

    void thousandsInTheCount()
    {
        auto db = freshDb(QStringLiteral("many"));
        {
            // All 1234 rows are committed before the report reads them.
            Database::WriteTransaction t(*db);
            for (int i = 1; i <= 1234; ++i)
                db->exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder) VALUES (?, 'U', "
                                        "'01/01/2026', 'W')"),
                         {i});
            t.commit();
        }
        const ScreeningRequest request = requestFor(R::AllAllDates, held());
        const ScreeningOutcome out = writeScreeningReport(*db, request, defaultFields());
        QCOMPARE(out.report.records, qint64(1234));
        // The count is grouped with a comma in both the caption and the report line.
        QCOMPARE(ScreeningText::caption(request.title, out.report.records), QStringLiteral("All Work Orders - All Dates (1,234)"));
        QVERIFY(reportLines().contains(QStringLiteral("Total Number Of Records: (1,234)")));
    }

    // Letters Windows-1252 cannot hold are counted per file: the report shows the unit and the
    // description, Report.csv every column, the assigned worker's time included.
    void unheldCharactersCounted()
    {
        auto db = freshDb(QStringLiteral("unheld"));
        db->exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, Time_In) "
                                "VALUES (1, ?, '01/01/2026', ?, ?)"),
                 {QStringLiteral("\u0141-1"), QStringLiteral("LEAK \u6f22\u5b57 CAF\u00c9"), QStringLiteral("\u2603")});
        QMap<QString, qsizetype> told;
        // Counts are summed per file name. The handler that was set before is kept and put back
        // afterwards, so later tests are not affected.
        const AnsiText::UnheldNotice before = AnsiText::setUnheldNotice(
            [&told](const QString& path, qsizetype count) { told[QFileInfo(path).fileName()] += count; });
        writeScreeningReport(*db, requestFor(R::AllAllDates, held()), defaultFields());
        AnsiText::setUnheldNotice(before);
        // The report holds the unit's one unheld letter and the description's two: 3. É is held,
        // so it is not counted.
        QCOMPARE(told.value(QStringLiteral("report.vlm")), qsizetype(3));
        // The CSV adds the snowman in Time_In to the report's three: 4.
        QCOMPARE(told.value(QStringLiteral("Report.csv")), qsizetype(4));
    }

    // Report.csv read back by Python's csv module: quotes, commas, line breaks and Windows-1252 letters
    // come back as stored; formula starts are neutralised; plain negative numbers stay numbers.
    void csvReadBack()
    {
        auto db = freshDb(QStringLiteral("csv"));
        const QString insert = QStringLiteral(
            "INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, DateCompleted, TenantName, WorkOrder, WorkDone, "
            "AssignedTo, Time_In, Time_Out, Future3, Total_Man_Hours, AssignedTo2, Cost_Of_Repair2, Total_Man_Hours2, "
            "AssignedTo3, Time_In3, AssignedTo4, Cost_Of_Repair4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?)");
        const QVariant null;
        // Order 7 puts a special case in nearly every column: quotes, a comma, a CRLF, and leading
        // =, @, +, -, tab and CR. Future3 is read into the "Cost Of Repair 1" column.
        db->exec(insert, {7, "A\"1", "03/15/2012", null, "SMITH, JOHN", "PIPE 3/4\" COPPER\r\nSECOND LINE",
                          "=HYPERLINK(\"http://x\")", "@ADMIN", "+1", "8:00 AM", "-5", "1.50", "CAF\u00c9 \u20ac",
                          "-1+2", "\tTAB", "-", "\rCR", "PLAIN", "-.5"});
        // Order 8 has only its first four columns set, the rest NULL or empty.
        db->exec(insert, {8, "B2", "03/16/2012", "03/17/2012", null, "", null, null, null, null, null, null, null, null,
                          null, null, null, null, null});

        ScreeningFields fields = defaultFields();
        // The captions become header fields, so the comma, the quotes and the leading "=" are
        // tested in the header too.
        fields.unitCaption = QStringLiteral("Apt, \"Suite\"");
        fields.nameCaption = QStringLiteral("=Name");
        ScreeningValues v = held();
        // The range 1 to 10 covers both orders.
        v.firstOrderNumber = QStringLiteral("1");
        v.lastOrderNumber = QStringLiteral("10");
        const ScreeningOutcome out = writeScreeningReport(*db, requestFor(R::AllOrderRangeWithWork, v), fields);
        QCOMPARE(out.status, ScreeningOutcome::Status::Written);

        const QString path = Environment::tempFile(QStringLiteral("Report.csv"));
        const QList<QStringList> rows = CsvTools::readWithPython(path);
        QCOMPARE(rows.size(), 3);
        const QStringList header{"Work Order #", "Apt, \"Suite\"", "Date Entered", "Date Completed", "'=Name",
                                 "Description of Work To be Completed", "Description of Work Completed",
                                 "Assigned To 1", "Time In 1", "Time Out 1", "Cost Of Repair 1", "Total Man Hours 1",
                                 "Assigned To 2", "Time In 2", "Time Out 2", "Cost Of Repair 2", "Total Man Hours 2",
                                 "Assigned To 3", "Time In 3", "Time Out 3", "Cost Of Repair 3", "Total Man Hours 3",
                                 "Assigned To 4", "Time In 4", "Time Out 4", "Cost Of Repair 4", "Total Man Hours 4"};
        QCOMPARE(rows.at(0), header);
        // "-5" and "-.5" stay as they are because they read as plain numbers. "-1+2", "-", tab,
        // CR, "=", "@" and "+" starts gain a leading apostrophe.
        const QStringList first{"7", "A\"1", "03/15/2012", "", "SMITH, JOHN", "PIPE 3/4\" COPPER\r\nSECOND LINE",
                                "'=HYPERLINK(\"http://x\")", "'@ADMIN", "'+1", "8:00 AM", "-5", "1.50",
                                "CAF\u00c9 \u20ac", "", "", "'-1+2", "'\tTAB", "'-", "'\rCR", "", "", "",
                                "PLAIN", "", "", "-.5", ""};
        QCOMPARE(rows.at(1), first);
        // Both NULL and empty values become empty fields, and the row always has all 27 columns.
        QStringList second(27);
        second[0] = QStringLiteral("8");
        second[1] = QStringLiteral("B2");
        second[2] = QStringLiteral("03/16/2012");
        second[3] = QStringLiteral("03/17/2012");
        QCOMPARE(rows.at(2), second);

        // Windows-1252 bytes and CRLF line ends, the line break inside the description kept.
        const QByteArray bytes = fileBytes(path);
        // In Windows-1252, É is byte 0xC9 and € is byte 0x80.
        QVERIFY(bytes.contains("\"CAF\xc9 \x80\""));
        // The embedded quote is doubled and the CRLF is kept inside the quoted field.
        QVERIFY(bytes.contains("\"PIPE 3/4\"\" COPPER\r\nSECOND LINE\""));
        QVERIFY(bytes.startsWith("\"Work Order #\",\"Apt, \"\"Suite\"\"\",\"Date Entered\""));
        // The last field of the last row is empty, and the file ends in CRLF.
        QVERIFY(bytes.endsWith("\"\"\r\n"));
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        // Every field is quoted, even an empty one.
        QTest::newRow("plain") << "ABC" << "\"ABC\"";
        QTest::newRow("empty") << "" << "\"\"";
        QTest::newRow("quote") << "3/4\"" << "\"3/4\"\"\"";
        QTest::newRow("formula") << "=1+1" << "\"'=1+1\"";
        QTest::newRow("plus") << "+1" << "\"'+1\"";
        QTest::newRow("at") << "@SUM(A1)" << "\"'@SUM(A1)\"";
        QTest::newRow("tab") << "\tX" << "\"'\tX\"";
        QTest::newRow("carriage return") << "\rX" << "\"'\rX\"";
        // A minus sign followed by a plain number keeps the field as a number.
        QTest::newRow("negative number") << "-5" << "\"-5\"";
        QTest::newRow("negative decimal") << "-12.50" << "\"-12.50\"";
        // A minus sign that does not start a plain number gets the apostrophe: here a formula
        // follows, "-" stands alone, and "-1.2.3" has two points.
        QTest::newRow("minus then formula") << "-5+CMD()" << "\"'-5+CMD()\"";
        QTest::newRow("minus alone") << "-" << "\"'-\"";
        QTest::newRow("two points") << "-1.2.3" << "\"'-1.2.3\"";
        // Only the first character matters, so an "=" further in is left alone.
        QTest::newRow("equals inside") << "A=B" << "\"A=B\"";
    }

    void csvFields()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        QCOMPARE(ReportCsv::field(value), field);
    }

    // report.vlm cannot be written: nothing to show (whatever the file holds is not this report).
    void unwritableReport()
    {
        const QString path = Environment::tempFile(QStringLiteral("report.vlm"));
        QFile::remove(path);
        // A folder at the file's path makes opening report.vlm fail.
        QVERIFY(QDir().mkpath(path));   // a folder where the file should be
        const ScreeningOutcome out = writeScreeningReport(m_db, requestFor(R::AllAllDates, held()), defaultFields());
        // Removed before the checks, because a failing QCOMPARE returns early and would leave the
        // folder for later tests.
        QDir(path).removeRecursively();
        QCOMPARE(out.status, ScreeningOutcome::Status::NotWritten);
        QVERIFY(!out.complete());
        QVERIFY(out.failure);
        QCOMPARE(out.failure->number, long(VbError::PathFileAccess));
        // The message is checked only for its opening. The full text is printed if the check
        // fails.
        QVERIFY2(ScreeningText::errorMessage(*out.failure).startsWith(QLatin1String("A (")),
                 qPrintable(ScreeningText::errorMessage(*out.failure)));
    }

    // Report.csv cannot be written: the report itself still comes out complete, and says so once.
    void unwritableCsv()
    {
        const QString path = Environment::tempFile(QStringLiteral("Report.csv"));
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
        const ScreeningOutcome out = writeScreeningReport(m_db, requestFor(R::AllAllDates, held()), defaultFields());
        // Removed before the checks, for the same reason as in unwritableReport.
        QDir(path).removeRecursively();
        QCOMPARE(out.status, ScreeningOutcome::Status::Written);
        QVERIFY(out.csvProblem);
        QCOMPARE(out.csvProblem->number, long(VbError::PathFileAccess));
        // The report still lists all 13 orders of m_db.
        QCOMPARE(out.report.records, qint64(13));
    }

    // A report given up on the way (here by what shows it, as when the disk fills) leaves neither
    // file, says that no file "was written", and names the cause.
    void abandonedReportLeavesNothing_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("its viewer fails") << false;
        QTest::newRow("the files cannot grow") << true;
    }
    void abandonedReportLeavesNothing()
    {
        QFETCH(bool, diskFull);
        auto db = freshDb(diskFull ? QStringLiteral("abandoned-full") : QStringLiteral("abandoned-viewer"));
        {
            Database::WriteTransaction t(*db);
            // 3000 descriptions of over 200 characters each come to roughly 675 KB of report, far
            // past the 256 KiB cap. Each row also holds an unheld letter, so notices would follow
            // if the files were kept.
            for (int i = 1; i <= 3000; ++i)
                db->exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder) "
                                        "VALUES (?, ?, '01/01/2026', ?)"),
                         {i, QStringLiteral("\u0141-1"), QString(QStringLiteral("A LEAK UNDER THE SINK, \u0141 ") + QString(200, u'x'))});
            t.commit();
        }
        int told = 0;
        const AnsiText::UnheldNotice before = AnsiText::setUnheldNotice([&told](const QString&, qsizetype) { ++told; });
        rlimit limit {};
        // The current file-size limit, kept so that it can be put back.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit unlimited = limit;
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        auto* const signalBefore = std::signal(SIGXFSZ, SIG_IGN);
        // Restores the limit, the signal handler and the unheld notice even when a check returns
        // early.
        const auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
            std::signal(SIGXFSZ, signalBefore);
            AnsiText::setUnheldNotice(before);
        });
        if (diskFull) {
            // Applied only in the disk-full row, so the viewer row runs without a cap.
            limit.rlim_cur = 256 * 1024;   // well inside the report, past the database's own file
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        // In the viewer row, the viewer raises a DiskFull VbError after the files are written.
        const auto viewer = [&](qint64, const auto&) {
            if (!diskFull)
                raiseVbError(VbError::DiskFull, QStringLiteral("the viewer failed"));
        };
        const ScreeningOutcome out = writeScreeningReport(*db, requestFor(R::AllAllDates, held()), defaultFields(), viewer);
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        QCOMPARE(out.status, ScreeningOutcome::Status::NotWritten);
        QVERIFY(out.failure);
        QCOMPARE(out.failure->number, long(VbError::DiskFull));
        // Only the write failure is expected to name the file it could not write.
        if (diskFull)
            QVERIFY2(out.failure->description.startsWith(QLatin1String("Could not write ")), qPrintable(out.failure->description));
        // An abandoned report delivers no unheld-character notices.
        QCOMPARE(told, 0);
        QVERIFY(!QFileInfo::exists(Environment::tempFile(QStringLiteral("report.vlm"))));
        QVERIFY(!QFileInfo::exists(Environment::tempFile(QStringLiteral("Report.csv"))));
    }

    // A statement that fails is a failure, never "No Records Matching Query".
    void failingStatement()
    {
        auto db = freshDb(QStringLiteral("broken"));
        // The table is replaced by one with only OrderID, so the statement naming DateCompleted
        // fails.
        db->exec(QStringLiteral("DROP TABLE Tickwell"));
        db->exec(QStringLiteral("CREATE TABLE Tickwell (OrderID INTEGER)"));
        const ScreeningOutcome out = writeScreeningReport(*db, requestFor(R::OutstandingAllUnitsAllDates, held()), defaultFields());
        QCOMPARE(out.status, ScreeningOutcome::Status::ReadFailed);
        QVERIFY(out.failure);
        QVERIFY2(out.failure->description.contains(QLatin1String("DateCompleted")), qPrintable(out.failure->description));
        const QStringList lines = reportLines();
        QVERIFY(!lines.contains(QStringLiteral("No Records Matching Query")));
        // The report ends with the incomplete marker rather than a no-match line.
        QCOMPARE(lines.last(), ScreeningText::IncompleteLine);
    }

    // A range that cannot be read (a caller that skipped the prompt's checks) is refused, not run.
    void unreadableRange()
    {
        ScreeningValues v = held();
        // The start given here does not read as a date, so the run is refused before any query.
        v.startDate = QStringLiteral("31/01/2024");
        v.endDate = QStringLiteral("02/01/2024");
        const ScreeningOutcome out = writeScreeningReport(m_db, requestFor(R::AllWithDates, v), defaultFields());
        QCOMPARE(out.status, ScreeningOutcome::Status::ReadFailed);
        QVERIFY2(out.failure->description.contains(QLatin1String("31/01/2024")), qPrintable(out.failure->description));
        // No order headline is written.
        QVERIFY(listedOrders(reportLines()).isEmpty());
    }

    void unitPhoneList()
    {
        auto db = freshDb(QStringLiteral("phones"));
        const QString insert = QStringLiteral(
            "INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, TenantPhone, Property_Name) VALUES (?, ?, ?, ?, ?)");
        // Orders 13 and 16 share unit B-12 but have an empty and a NULL phone, and 15 is another
        // unit. Order 14 is stored as lowercase "b-12".
        db->exec(insert, {12, "B-12", "03/15/2012", "(555) 555-0101", "OAKS"});
        db->exec(insert, {13, "B-12", "03/16/2012", "", "OAKS"});
        db->exec(insert, {14, "b-12", "03/17/2012", "555-0199 EXT 123456 WORK", "PINES"});
        db->exec(insert, {15, "B-13", "03/18/2012", "555-0100", "OAKS"});
        db->exec(insert, {16, "B-12", "03/19/2012", QVariant(), "OAKS"});
        ScreeningFields fields = defaultFields();

        // Multiple-property mode is off, so the property argument is unused. Orders 12 and 14 are
        // listed: b-12 matches B-12, and empty and NULL phones are skipped.
        ScreeningOutcome out = writeUnitPhoneList(*db, QStringLiteral("B-12"), fields, false, QString());
        QCOMPARE(out.status, ScreeningOutcome::Status::Written);
        QCOMPARE(out.report.records, qint64(2));
        // "(n)" plus padding takes 9 characters, and the phone field reaches column 32. The
        // 24-character phone of order 14 would run past it, so its call-in date moves to the next
        // line, starting at column 33.
        const QStringList expected{
            QStringLiteral("HARBOR VIEW MANAGEMENT"), QString(), QString(),
            QStringLiteral("Complete list of All Phone Numbers For Unit Number (B-12)"), QString(), QString(),
            QStringLiteral("Date: 12/15/2026"), QString(), QString(), Rule,
            QStringLiteral("(1)      (555) 555-0101         Call-In Date: 03/15/2012      Work Order # 12"),
            QStringLiteral("(2)      555-0199 EXT 123456 WORK"),
            QStringLiteral("                                Call-In Date: 03/17/2012      Work Order # 14"),
            QString(), QString(), QString(), QString(), QStringLiteral("Total Number Of Records: (2)")};
        QCOMPARE(reportLines(), expected);

        // In multiple-property mode only order 14, of PINES, remains.
        out = writeUnitPhoneList(*db, QStringLiteral("B-12"), fields, true, QStringLiteral("PINES"));
        QCOMPARE(out.report.records, qint64(1));
        QVERIFY(reportText().contains(QLatin1String("Work Order # 14")));

        // A unit with an apostrophe matches nothing and still ends with the count and the no-match
        // line.
        out = writeUnitPhoneList(*db, QStringLiteral("O'NEIL"), fields, false, QString());
        QCOMPARE(out.report.records, qint64(0));
        QCOMPARE(reportLines().mid(reportLines().size() - 2),
                 (QStringList{QStringLiteral("Total Number Of Records: (0)"), QStringLiteral("No Records Matching Query")}));
    }
};

// Runs the tests with a core application only, with no windows.
QTEST_GUILESS_MAIN(TestScreeningReport)
#include "tst_screeningreport.moc"
