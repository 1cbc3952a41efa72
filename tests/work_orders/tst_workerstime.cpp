/*
 * Tests the worker-hours rules of WorkersTime against a fixture database holding a Tickwell table.
 * It covers the rule run on leaving a worker's time box, the hours and cost totals over a sheet of
 * workers, and the name and right checks. It also covers loading a sheet from a stored order and
 * saving it back through a Recordset from openOrder, including refused, vanished and concurrently
 * changed rows. The database is opened once for the whole class. Before each test, init empties
 * Tickwell and drops any refusing trigger, so every test starts from an empty table that accepts
 * writes.
 */
#include "work_orders/WorkersTime.h"

#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "support/Fixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using Money::Currency;
using WorkersTime::Field;
using WorkersTime::Sheet;
using WorkersTime::Worker;

// These declarations let QTest::addColumn and QFETCH carry Worker, Field and Sheet values through
// the data-driven rows below.
Q_DECLARE_METATYPE(WorkersTime::Worker)
Q_DECLARE_METATYPE(WorkersTime::Field)
Q_DECLARE_METATYPE(WorkersTime::Sheet)

namespace {

// Builds a Worker from five UTF-8 strings, in this order: name, Time In, Time Out, cost and hours.
// loadAndSave pairs the same order with the AssignedTo, Time_In, Time_Out, Future3 and
// Total_Man_Hours columns.
Worker worker(const char* name, const char* in, const char* out, const char* cost, const char* hours)
{
    return {QString::fromUtf8(name), QString::fromUtf8(in), QString::fromUtf8(out), QString::fromUtf8(cost),
            QString::fromUtf8(hours)};
}

// Worker w takes position w of each list. QStringList::value returns an empty string past the end,
// so short lists leave the later workers blank, and an empty list leaves the whole sheet blank.
Sheet sheetOf(const QStringList& costs, const QStringList& hours = {})
{
    Sheet s;
    for (int w = 0; w < WorkersTime::Workers; ++w) {
        s[w].cost = costs.value(w);
        s[w].hours = hours.value(w);
    }
    return s;
}

} // namespace

class TestWorkersTime final : public QObject
{
    Q_OBJECT

private:
    // Built once in initTestCase from m_db. It is reset only after m_db is closed in
    // cleanupTestCase.
    std::unique_ptr<Fixture> m_fixture;
    Database m_db;

    // Inserts one row with a fixed unit and description plus any extra column/value pairs. Keys
    // are spliced into the SQL as column names, while the values are bound through one "?" each.
    // Names and parameters are appended in the same loop, so they stay paired whatever order the
    // hash yields.
    void addOrder(qint64 id, const QVariantHash& values = {})
    {
        QStringList names{u"OrderID"_s, u"UnitNumber"_s, u"WorkOrder"_s};
        QVariantList params{id, u"12B"_s, u"LEAKING TAP"_s};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << it.key();
            params << it.value();
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << u"?"_s;
        m_db.exec(u"INSERT INTO Tickwell (%1) VALUES (%2)"_s.arg(names.join(u','), marks.join(u',')), params);
    }

    // Reads one column of the stored order as text, so a test can check exactly what a save wrote.
    // The column name is double-quoted into the SQL, and the id is bound.
    QString stored(qint64 id, const QString& column)
    {
        return m_db.scalar(u"SELECT \"%1\" FROM Tickwell WHERE OrderID = ?"_s.arg(column), {id}).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture builds the work database and is handed m_db, which every test then uses.
        m_fixture = Fixture::withWork(m_db);
    }

    void init()
    {
        // saveRefused creates a trigger that aborts every UPDATE. Dropping it here keeps a failed
        // run of that test from refusing the writes of the tests after it.
        m_db.exec(u"DROP TRIGGER IF EXISTS refuse"_s);
        // Each test inserts its own order numbers, so the table must start empty.
        m_db.exec(u"DELETE FROM Tickwell"_s);
    }

    void cleanupTestCase()
    {
        // The connection is closed before the fixture that owns the database files is destroyed.
        m_db.close();
        m_fixture.reset();
    }

    // Leaving one of a worker's time boxes: the worker's hours, the message, the focus.
    void timeRule_data()
    {
        QTest::addColumn<Worker>("before");
        QTest::addColumn<Field>("left");
        QTest::addColumn<Worker>("after");
        QTest::addColumn<QString>("message");
        // The expected texts come from WorkTime itself, so these rows test when a message is
        // chosen rather than its wording.
        const QString amPm = WorkTime::workerNeedsAmPmMessage().text;
        const QString greater = WorkTime::timeInGreaterMessage().text;
        // The trailing space on Time Out is trimmed, and 8:00 AM to 12:00 PM gives 4.00 hours.
        QTest::newRow("morning") << worker("KIM", "8:00 AM", "12:00 PM ", "", "") << Field::TimeOut
                                 << worker("KIM", "8:00 AM", "12:00 PM", "", "4.00") << "";
        // Time In is trimmed, and with no Time Out the hours written earlier are cleared rather
        // than kept.
        QTest::newRow("Time Out still empty") << worker("KIM", " 8:00 AM", "", "", "3") << Field::TimeIn
                                              << worker("KIM", "8:00 AM", "", "", "") << "";
        QTest::newRow("emptied Time Out empties the hours") << worker("KIM", "8:00 AM", " ", "", "4.00") << Field::TimeOut
                                                             << worker("KIM", "8:00 AM", "", "", "") << "";
        // A 24-hour time without AM or PM leaves the worker exactly as it was and shows the
        // worker's AM/PM message.
        QTest::newRow("no AM or PM") << worker("KIM", "13:30", "2:00 PM", "", "1.00") << Field::TimeIn
                                     << worker("KIM", "13:30", "2:00 PM", "", "1.00") << amPm;
        QTest::newRow("lower-case pm did not come through the box") << worker("KIM", "8:00 AM", "4:00 pm", "", "1.00")
                                                                    << Field::TimeOut << worker("KIM", "8:00 AM", "4:00 pm", "", "1.00")
                                                                    << amPm;
        // A Time Out earlier in the day than Time In clears the hours and shows the greater-than
        // message. No focus goes back, because focusBack follows only the AM/PM message.
        QTest::newRow("night shift") << worker("KIM", "10:00 PM", "2:00 AM", "", "1.00") << Field::TimeOut
                                     << worker("KIM", "10:00 PM", "2:00 AM", "", "") << greater;
        // A Time In that is not a time clears the hours without any message.
        QTest::newRow("ABC PM") << worker("KIM", "ABC PM", "2:00 PM", "", "1.00") << Field::TimeIn
                                << worker("KIM", "ABC PM", "2:00 PM", "", "") << "";
    }

    void timeRule()
    {
        QFETCH(Worker, before);
        QFETCH(Field, left);
        QFETCH(Worker, after);
        QFETCH(QString, message);
        const WorkersTime::TimeOutcome r = WorkersTime::timeRule(before, left);
        QCOMPARE(r.worker, after);
        QCOMPARE(r.message ? r.message->text : QString(), message);
        // focusBack is expected exactly when the AM/PM message is the one shown.
        QCOMPARE(r.focusBack, message == WorkTime::workerNeedsAmPmMessage().text);
    }

    void workerMessageSaysAAm()
    {
        // The worker's message and the general message are checked separately, because their
        // wordings differ by one article.
        QVERIFY(WorkTime::workerNeedsAmPmMessage().text.contains(u"either a AM or PM afer"_s));
        QVERIFY(WorkTime::needsAmPmMessage().text.contains(u"either an AM or PM afer"_s));
    }

    void totals_data()
    {
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("cost");
        // Hours are 1.50 + 4.00 = 5.50, and cost is $50.00 + $100.00 = $150.00.
        QTest::newRow("workers 1 and 2") << sheetOf({u"$50.00"_s, u"$100.00"_s}, {u"1.50"_s, u"4.00"_s}) << "5.50" << "$150.00";
        // An empty sheet totals ".00" hours and "$.00" cost, with no leading zero.
        QTest::newRow("nothing at all") << sheetOf({}) << ".00" << "$.00";
        // A cost that is not an amount counts nothing and hides no other worker's cost.
        QTest::newRow("ABC in worker 2") << sheetOf({u"$10.00"_s, u"ABC"_s, u"$5.00"_s, u"$1.25"_s}) << ".00" << "$16.25";
        QTest::newRow("ABC in worker 1") << sheetOf({u"ABC"_s, u"$5.00"_s}) << ".00" << "$5.00";
        // " 2.5 HOURS" counts 2.5, "abc" counts 0 and "1" counts 1, for 3.50.
        QTest::newRow("hours by their leading number") << sheetOf({}, {u" 2.5 HOURS"_s, u"abc"_s, u"1"_s}) << "3.50" << "$.00";
        // Hours the box accepts count as written, not by the digits before the mark.
        QTest::newRow("hours with a comma and a dollar") << sheetOf({}, {u"1,000"_s, u"$5"_s, u".5"_s}) << "1005.50" << "$.00";
        // £100.00 and 1,000.00 kr add to 1,100, shown in the dollar form that was asked for.
        QTest::newRow("another currency's mark still counts") << sheetOf({u"\u00a3100.00"_s, u"1,000.00 kr"_s}) << ".00"
                                                              << "$1,100.00";
        // .10 + .20 + .30 + 1,234,567.01 must total exactly 1,234,567.61.
        QTest::newRow("cents add exactly") << sheetOf({u".10"_s, u".20"_s, u".30"_s, u"1,234,567.01"_s}) << ".00"
                                           << "$1,234,567.61";
    }

    void totals()
    {
        QFETCH(Sheet, sheet);
        QFETCH(QString, hours);
        QFETCH(QString, cost);
        // A copy is kept so the last check can show that neither total rewrote any worker's box.
        const Sheet before = sheet;
        QCOMPARE(WorkersTime::totalHours(sheet), hours);
        QCOMPARE(WorkersTime::totalCost(sheet, Currency::Dollar), cost);
        QCOMPARE(sheet, before);   // no ".00" is written into anybody's box
    }

    void totalWithNothingTicked()
    {
        // With no currency ticked, the total is a bare number: 1,250.00 + 0.5 gives "1250.5", with
        // no grouping and no trailing zeros.
        QCOMPARE(WorkersTime::totalCost(sheetOf({u"$1,250.00"_s, u"0.5"_s}), std::nullopt), u"1250.5"_s);
        QCOMPARE(WorkersTime::totalCost(sheetOf({u"12.25"_s}), std::nullopt), u"12.25"_s);
        // A zero total in kronor is written ".00 kr", with the mark after the amount.
        QCOMPARE(WorkersTime::totalCost(sheetOf({u"0"_s}), Currency::Krona), u".00 kr"_s);
    }

    void workerWithoutName()
    {
        Sheet s;
        s[0] = worker("KIM", "8:00 AM", "", "", "");
        s[1] = worker("", "", "9:00 AM", "", "");   // no Time In: no name needed
        // Worker 1 has a name, and worker 2 has only a Time Out, so no worker is reported.
        QVERIFY(!WorkersTime::workerWithoutName(s));
        s[2] = worker("  ", "8:00 AM", "", "", "");
        s[3] = worker("", "9:00 AM", "", "", "");
        // Workers 2 and 3 both have a Time In without a real name. The first one, index 2, is the
        // one reported, and a name of only spaces counts as missing.
        QCOMPARE(WorkersTime::workerWithoutName(s).value_or(-1), 2);
        QCOMPARE(WorkersTime::nameMissingMessage().text, u"You must enter a assigned to name."_s);
        QCOMPARE(WorkersTime::nameMissingMessage().title, u"Assigned To Missing"_s);
    }

    void rights()
    {
        QVERIFY(WorkersTime::maySave(true, false, false));    // protection off
        QVERIFY(WorkersTime::maySave(false, true, false));    // edit right
        QVERIFY(WorkersTime::maySave(false, false, true));    // administrator
        // Any one of the three flags allows a save, and only all three false refuses it.
        QVERIFY(!WorkersTime::maySave(false, false, false));  // print or add only
    }

    void mainScreenRefresh()
    {
        // The main window takes the save only when it is not adding a new order and still shows
        // the order that was saved.
        QVERIFY(WorkersTime::mainScreenTakesSave(7, false, 7));
        QVERIFY(!WorkersTime::mainScreenTakesSave(7, false, 8));   // moved on to another order meanwhile
        QVERIFY(!WorkersTime::mainScreenTakesSave(8, true, 7));    // a new order is being typed
        QVERIFY(!WorkersTime::mainScreenTakesSave(7, true, 7));
    }

    // Worker 2 from 8:00 AM to 12:00 PM at 100, on a stored order; saved and read back.
    void loadAndSave()
    {
        // Worker 1 of order 3 lives in the unsuffixed columns. Its cost column is Future3, and its
        // hours are 1.50.
        addOrder(3, {{u"AssignedTo"_s, u"SMITH"_s}, {u"Time_In"_s, u"9:00 AM"_s}, {u"Time_Out"_s, u"10:30 AM"_s},
                     {u"Future3"_s, u"$50.00"_s}, {u"Total_Man_Hours"_s, u"1.50"_s}});
        std::optional<Sheet> sheet = WorkersTime::load(m_db, 3);
        QVERIFY(sheet);
        QCOMPARE((*sheet)[0], worker("SMITH", "9:00 AM", "10:30 AM", "$50.00", "1.50"));
        // Workers whose columns were never written load as a default Worker.
        QCOMPARE((*sheet)[1], Worker());   // missing values read as empty text

        (*sheet)[1] = worker("KIM", "8:00 AM", "12:00 PM", "", "");
        (*sheet)[1] = WorkersTime::timeRule((*sheet)[1], Field::TimeOut).worker;
        (*sheet)[1].cost = WorkTime::costRule(u"100"_s, Currency::Dollar);
        QCOMPARE((*sheet)[1].hours, u"4.00"_s);
        QCOMPARE((*sheet)[1].cost, u"$100.00"_s);
        // The totals combine the stored worker 1 and the new worker 2: 1.50 + 4.00 = 5.50 hours
        // and $50.00 + $100.00 = $150.00.
        QCOMPARE(WorkersTime::totalHours(*sheet), u"5.50"_s);
        QCOMPARE(WorkersTime::totalCost(*sheet, Currency::Dollar), u"$150.00"_s);

        // Worker 2's values are written to the columns with the suffix 2.
        WorkersTime::save(*WorkersTime::openOrder(m_db, 3), *sheet);
        QCOMPARE(stored(3, u"AssignedTo2"_s), u"KIM"_s);
        QCOMPARE(stored(3, u"Time_In2"_s), u"8:00 AM"_s);
        QCOMPARE(stored(3, u"Cost_Of_Repair2"_s), u"$100.00"_s);
        QCOMPARE(stored(3, u"Total_Man_Hours2"_s), u"4.00"_s);
        QCOMPARE(stored(3, u"Future3"_s), u"$50.00"_s);
        // Worker 3's empty cost stays empty and is not written as a formatted zero.
        QCOMPARE(stored(3, u"Cost_Of_Repair3"_s), u""_s);   // no worker 3, no "$.00"
        // Columns outside the sheet, such as the description, keep their stored values.
        QCOMPARE(stored(3, u"WorkOrder"_s), u"LEAKING TAP"_s);
        // Reading the order back gives the sheet that was saved.
        QCOMPARE(*WorkersTime::load(m_db, 3), *sheet);
        // The save touches 20 columns in all, from Time_In to AssignedTo4.
        QCOMPARE(WorkersTime::saveColumns().size(), 20);
        QCOMPARE(WorkersTime::saveColumns().first(), u"Time_In"_s);
        QCOMPARE(WorkersTime::saveColumns().last(), u"AssignedTo4"_s);
    }

    // Numbers past 32,767 are orders like any other.
    void wideOrderNumber()
    {
        // 5,000,000,000 does not fit in 32 bits. Cut to 32 bits it becomes 705,032,704, so the
        // failed load below shows that no lookup runs on the cut number.
        const qint64 id = 5'000'000'000LL;
        addOrder(id);
        QVERIFY(!WorkersTime::load(m_db, qint64(quint32(id))));
        Sheet s;
        s[0] = worker("LEE", "1:00 PM", "2:00 PM", "$5.00", "1.00");
        WorkersTime::save(*WorkersTime::openOrder(m_db, id), s);
        QCOMPARE(stored(id, u"AssignedTo"_s), u"LEE"_s);
        // The caption prints the full 64-bit number.
        QCOMPARE(WorkersTime::caption(id), u"Add Workers Time - Work Order # 5000000000"_s);
    }

    void unsavedOrder()
    {
        QVERIFY(!WorkersTime::load(m_db, 99));
        QCOMPARE(WorkersTime::notSavedYetMessage().text, u"You must save the current work order before adding additional worker hours."_s);
        QCOMPARE(WorkersTime::notSavedYetMessage().title, u"Save Record First"_s);
    }

    // A vanished row is not reported as saved, and no row is made up for it.
    void saveOnVanishedRow()
    {
        addOrder(4);
        // The recordset is opened while the row exists, and the row is deleted under it
        // afterwards.
        const std::unique_ptr<Recordset> order = WorkersTime::openOrder(m_db, 4);
        m_db.exec(u"DELETE FROM Tickwell WHERE OrderID = 4"_s);
        Sheet s;
        s[0].name = u"KIM"_s;
        try {
            WorkersTime::save(*order, s);
            QFAIL("a save without a row went through");
        } catch (const VbError& e) {
            // The save raises NoCurrentRecord instead of writing, and the row count of 0 below
            // shows it inserted no row in its place.
            QCOMPARE(e.number(), long(VbError::NoCurrentRecord));
        }
        QCOMPARE(m_db.scalar(u"SELECT COUNT(*) FROM Tickwell"_s).toInt(), 0);
        QVERIFY(WorkersTime::orderGoneMessage(4).text.contains(u"not saved"_s));
    }

    // A write the database refuses raises, and leaves the row as it was.
    void saveRefused()
    {
        addOrder(5, {{u"AssignedTo"_s, u"SMITH"_s}});
        const std::unique_ptr<Recordset> order = WorkersTime::openOrder(m_db, 5);
        // The trigger aborts every UPDATE on Tickwell with the reason 'locked'.
        m_db.exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON Tickwell BEGIN SELECT RAISE(ABORT, 'locked'); END"_s);
        Sheet s;
        s[0].name = u"KIM"_s;
        QVERIFY_THROWS_EXCEPTION(VbError, WorkersTime::save(*order, s));
        // The refused write leaves the stored name as it was.
        QCOMPARE(stored(5, u"AssignedTo"_s), u"SMITH"_s);
        // The not-saved message carries the database's own reason.
        QVERIFY(WorkersTime::notSavedMessage(5, u"locked"_s).text.contains(u"could not be saved: locked"_s));
        QCOMPARE(WorkersTime::savedMessage().text, u"You record has been saved."_s);
    }

    // Save as the window runs it: the right first, then the names, then the write, each with
    // what the user is told; nothing is written unless it is told "saved".
    void saveRule()
    {
        using R = WorkersTime::SaveOutcome::Result;
        addOrder(6, {{u"AssignedTo"_s, u"SMITH"_s}});
        addOrder(7);
        const std::unique_ptr<Recordset> order = WorkersTime::openOrder(m_db, 6);
        const std::unique_ptr<Recordset> gone = WorkersTime::openOrder(m_db, 7);
        m_db.exec(u"DELETE FROM Tickwell WHERE OrderID = 7"_s);
        Sheet s;
        s[0].name = u"KIM"_s;
        s[2].timeIn = u"8:00 AM"_s;

        // The sheet already lacks worker 3's name, yet the result is NoRight, so the right is
        // checked before the names.
        WorkersTime::SaveOutcome r = WorkersTime::saveRule(*order, 6, s, false);
        QCOMPARE(r.result, R::NoRight);
        QCOMPARE(r.message, WorkersTime::noEditRightMessage());
        r = WorkersTime::saveRule(*order, 6, s, true);
        QCOMPARE(r.result, R::NameMissing);
        // nameMissing is the index of the worker whose Time In has no name. Nothing is written, as
        // the stored name shows.
        QCOMPARE(r.nameMissing, 2);
        QCOMPARE(stored(6, u"AssignedTo"_s), u"SMITH"_s);

        s[2].name = u"LEE"_s;
        // Order 7's recordset was opened before its row was deleted, so the save reports the order
        // as gone.
        r = WorkersTime::saveRule(*gone, 7, s, true);
        QCOMPARE(r.result, R::OrderGone);
        QCOMPARE(r.message.text, u"Work order # 7 is no longer in the database, so the workers' time was not saved."_s);
        // Another computer saved a worker after the window read the row: nothing is written
        // until the user chose, and then over the other's values.
        QCOMPARE(WorkersTime::sheetOf(*order)[0].name, u"SMITH"_s);
        // A second writer changes worker 3 after the read. The result is Changed, and neither that
        // column nor worker 1 is written.
        m_db.exec(u"UPDATE Tickwell SET AssignedTo3 = 'PAT' WHERE OrderID = 6"_s);
        r = WorkersTime::saveRule(*order, 6, s, true);
        QCOMPARE(r.result, R::Changed);
        QCOMPARE(stored(6, u"AssignedTo3"_s), u"PAT"_s);
        QCOMPARE(stored(6, u"AssignedTo"_s), u"SMITH"_s);
        // takeStoredAsRead makes the recordset treat the current stored row as what it read, so
        // the next saveRule finds no change and writes.
        order->takeStoredAsRead();
        r = WorkersTime::saveRule(*order, 6, s, true);
        QCOMPARE(r.result, R::Saved);
        QCOMPARE(r.message.text, u"You record has been saved."_s);
        QCOMPARE(r.message.title, u"Saved"_s);
        // LEE replaces the other writer's PAT.
        QCOMPARE(stored(6, u"AssignedTo3"_s), u"LEE"_s);
    }

    void afterLoadAndExit()
    {
        Sheet s = sheetOf({u"100"_s, QString(), u"abc"_s, u"\u00a35"_s});
        // afterLoad rewrites costs in the chosen currency: "100" becomes $100.00, an empty cost
        // stays empty, "abc" is upper-cased and £5 becomes $5.00.
        s = WorkersTime::afterLoad(s, Currency::Dollar);
        QCOMPARE(s[0].cost, u"$100.00"_s);
        QCOMPARE(s[1].cost, QString());
        QCOMPARE(s[2].cost, u"ABC"_s);
        QCOMPARE(s[3].cost, u"$5.00"_s);
        // The extra workers are shown only when worker 2 (index 1) has a name. Worker 1's name
        // alone does not show them.
        QVERIFY(!WorkersTime::showsExtraWorkers(s));
        s[0].name = u"KIM"_s;
        QVERIFY(!WorkersTime::showsExtraWorkers(s));
        s[1].name = u"LEE"_s;
        QVERIFY(WorkersTime::showsExtraWorkers(s));
    }
};

// QTEST_MAIN builds the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWorkersTime)
#include "tst_workerstime.moc"
