/*
 * Checks the DateText helpers that turn short date text into dates and back under a month-first or
 * day-first setting, with the clock pinned so that any result resting on today stays fixed. Most
 * tests are data-driven: each _data slot builds a table of rows, and the slot of the same name
 * fetches one row at a time, maps the format text through patternOf and compares the helper's
 * output with the expected column. Rows cover reading and writing, stepping by days, the days-open
 * figure, the rules run when a call-in, completed or alert field is left, and a SQL expression run
 * against an in-memory SQLite table.
 */
#include "platform/DateText.h"

#include "platform/Environment.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using DateText::Pattern;

namespace {

// The two setting texts that patternText is expected to give back; rows pass them as the format
// column and patternOf turns them into a Pattern.
const QString MonthFirst = QStringLiteral("MM/DD/YYYY");
const QString DayFirst = QStringLiteral("DD/MM/YYYY");

// Pins the clock DateText consults for today, so rows that depend on today (todayText, daysOpen,
// callInRule, alertDateFor, two-digit years) give fixed answers.
void setToday(const QDate& day)
{
    Clock::setFixed(QDateTime(day, QTime(9, 30)));
}

} // namespace

// Each private slot is one test; Qt Test calls init before every one of them and cleanupTestCase
// once after the last.
class TestDateText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test, so a test that moves the clock (twoDigitYearsFollowTheClock,
    // todayText, alertDateFor) leaves no trace in the next; the daysOpen and callInRule rows count
    // from this day.
    void init()
    {
        setToday(QDate(2025, 6, 15));
    }

    void cleanupTestCase()
    {
        // Hands Clock an empty QDateTime once every test has run, replacing the fixed day that
        // init set before each test.
        Clock::setFixed(QDateTime());
    }

    void patternOfTheSetting_data()
    {
        // Only the DD/MM/YYYY text, in any letter case, is expected to choose day first; empty or
        // any other text falls back to month first.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("dayFirst");
        QTest::newRow("default") << MonthFirst << false;
        QTest::newRow("day first") << DayFirst << true;
        QTest::newRow("day first, other case") << "dd/mm/yyyy" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("any other text") << "YYYY-MM-DD" << false;
    }

    void patternOfTheSetting()
    {
        QFETCH(QString, setting);
        QFETCH(bool, dayFirst);
        const Pattern p = DateText::patternOf(setting);
        QCOMPARE(p == Pattern::DayFirst, dayFirst);
        // patternText writes the upper-case form, so "dd/mm/yyyy" comes back as DayFirst and
        // "YYYY-MM-DD" as MonthFirst: the setting text does not round-trip.
        QCOMPARE(DateText::patternText(p), dayFirst ? DayFirst : MonthFirst);
    }

    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDate>("date");   // invalid: does not read as a date
        QTest::newRow("written, month first") << "01/02/2024" << MonthFirst << QDate(2024, 1, 2);
        QTest::newRow("written, day first") << "01/02/2024" << DayFirst << QDate(2024, 2, 1);
        QTest::newRow("short, month first") << "1/2/2024" << MonthFirst << QDate(2024, 1, 2);
        QTest::newRow("short, day first") << "1/2/2024" << DayFirst << QDate(2024, 2, 1);
        QTest::newRow("year end, month first") << "12/31/2024" << MonthFirst << QDate(2024, 12, 31);
        // Read day first, "12/31/2024" has month 31, so the row expects a refusal rather than a
        // swap of the two parts.
        QTest::newRow("year end in the wrong order") << "12/31/2024" << DayFirst << QDate();
        QTest::newRow("year end, day first") << "31/12/2024" << DayFirst << QDate(2024, 12, 31);
        QTest::newRow("month 13") << "13/01/2024" << MonthFirst << QDate();
        // The leap rows expect the full Gregorian rule: 2024 and 2000 have 29 February, while 2023
        // and 1900 do not.
        QTest::newRow("leap day") << "02/29/2024" << MonthFirst << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << "02/29/2023" << MonthFirst << QDate();
        QTest::newRow("leap day of a 400th year") << "29/02/2000" << DayFirst << QDate(2000, 2, 29);
        QTest::newRow("no leap day in a century") << "02/29/1900" << MonthFirst << QDate();
        QTest::newRow("30 February") << "02/30/2025" << MonthFirst << QDate();
        QTest::newRow("30 February, day first") << "30/02/2025" << DayFirst << QDate();
        QTest::newRow("31 April") << "04/31/2025" << MonthFirst << QDate();
        QTest::newRow("30 April") << "30/04/2025" << DayFirst << QDate(2025, 4, 30);
        QTest::newRow("month 0") << "00/10/2025" << MonthFirst << QDate();
        QTest::newRow("day 0") << "10/00/2025" << MonthFirst << QDate();
        // Year 0001 is the first accepted year and 0000 is refused; the step rows at the end of
        // the range rest on this.
        QTest::newRow("first year") << "01/01/0001" << MonthFirst << QDate(1, 1, 1);
        QTest::newRow("year 0") << "01/01/0000" << MonthFirst << QDate();
        // With today in 2025, two-digit years 00 to 44 land in the 2000s and 45 to 99 in the
        // 1900s, so 44 gives 2044 and 45 gives 1945.
        QTest::newRow("two-digit year") << "1/2/24" << MonthFirst << QDate(2024, 1, 2);
        QTest::newRow("two-digit year, last of the window") << "1/2/44" << MonthFirst << QDate(2044, 1, 2);
        QTest::newRow("two-digit year, first of the window") << "1/2/45" << MonthFirst << QDate(1945, 1, 2);
        QTest::newRow("two-digit year 00") << "01/02/00" << MonthFirst << QDate(2000, 1, 2);
        QTest::newRow("two-digit year 99") << "01/02/99" << MonthFirst << QDate(1999, 1, 2);
        // The year must have exactly two or four digits, and a month or day one or two; three- and
        // five-digit years and a three-digit month are refused.
        QTest::newRow("three-digit year") << "01/02/024" << MonthFirst << QDate();
        QTest::newRow("five-digit year") << "01/02/20245" << MonthFirst << QDate();
        QTest::newRow("three-digit month") << "001/02/2024" << MonthFirst << QDate();
        QTest::newRow("empty") << "" << MonthFirst << QDate();
        QTest::newRow("letters") << "abc" << MonthFirst << QDate();
        QTest::newRow("two parts") << "1/2" << MonthFirst << QDate();
        QTest::newRow("four parts") << "1/2/20/24" << MonthFirst << QDate();
        QTest::newRow("empty part") << "1//2024" << MonthFirst << QDate();
        QTest::newRow("dashes") << "1-2-2024" << MonthFirst << QDate();
        // read itself trims nothing: blanks before or inside the text, a sign, dashes in place of
        // slashes, or a missing part each give a refusal.
        QTest::newRow("blank in front") << " 01/02/2024" << MonthFirst << QDate();
        QTest::newRow("blank inside") << "1/ 2/2024" << MonthFirst << QDate();
        QTest::newRow("sign") << "+1/2/2024" << MonthFirst << QDate();
        QTest::newRow("other digits") << QString::fromUtf8("\u0661/\u0662/\u0662\u0660\u0662\u0664") << MonthFirst << QDate();
    }

    void read()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QDate, date);
        const Pattern p = DateText::patternOf(format);
        QCOMPARE(DateText::read(text, p).value_or(QDate()), date);
        // readsAsDate must agree with read on every row, so it is checked against the validity of
        // the same expected date.
        QCOMPARE(DateText::readsAsDate(text, p), date.isValid());
    }

    void twoDigitYearsFollowTheClock()
    {
        // Moves the clock to 2070 to show the two-digit window follows today: its last year is
        // today's year plus 19, so 2070 + 19 = 2089 keeps 89 in the 2000s while 90 falls back to
        // 1990.
        setToday(QDate(2070, 1, 1));
        QCOMPARE(DateText::read(QStringLiteral("1/2/89"), Pattern::MonthFirst).value_or(QDate()), QDate(2089, 1, 2));
        QCOMPARE(DateText::read(QStringLiteral("1/2/90"), Pattern::MonthFirst).value_or(QDate()), QDate(1990, 1, 2));
    }

    void write_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("month first") << QDate(2024, 1, 2) << MonthFirst << "01/02/2024";
        QTest::newRow("day first") << QDate(2024, 1, 2) << DayFirst << "02/01/2024";
        // QDate(99, 12, 31) is the year 99, written zero-padded to four digits so it reads back as
        // the same year rather than through the two-digit window.
        QTest::newRow("small year padded") << QDate(99, 12, 31) << MonthFirst << "12/31/0099";
        QTest::newRow("invalid") << QDate() << MonthFirst << "";
    }

    void write()
    {
        QFETCH(QDate, date);
        QFETCH(QString, format);
        QFETCH(QString, text);
        const Pattern p = DateText::patternOf(format);
        QCOMPARE(DateText::write(date, p), text);
        // isWritten is checked on the text write produced, so it holds for each full form written
        // here and fails only for the empty one.
        QCOMPARE(DateText::isWritten(text, p), date.isValid());
    }

    void todayText()
    {
        setToday(QDate(2024, 12, 25));
        // todayText writes the pinned day in full, in either order.
        QCOMPARE(DateText::todayText(Pattern::MonthFirst), QStringLiteral("12/25/2024"));
        QCOMPARE(DateText::todayText(Pattern::DayFirst), QStringLiteral("25/12/2024"));
        // Short text that reads as a date still does not count as written: isWritten wants the
        // full two-digit, two-digit, four-digit form.
        QVERIFY(!DateText::isWritten(QStringLiteral("1/2/2024"), Pattern::MonthFirst));
    }

    void step_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("stepped");
        // step reads the text, moves by the given days and writes the result in full, so short
        // input comes back padded (row "short text is written").
        QTest::newRow("into a new year") << "12/31/2024" << MonthFirst << 1 << "01/01/2025";
        QTest::newRow("back into the old year") << "01/01/2025" << MonthFirst << -1 << "12/31/2024";
        // Day first, 01/03/2024 is 1 March; one day back lands on 29 February because 2024 is a
        // leap year.
        QTest::newRow("back to a leap day, day first") << "01/03/2024" << DayFirst << -1 << "29/02/2024";
        QTest::newRow("onto a leap day") << "02/28/2024" << MonthFirst << 1 << "02/29/2024";
        QTest::newRow("no leap day") << "02/28/2023" << MonthFirst << 1 << "03/01/2023";
        QTest::newRow("month end, day first") << "30/04/2024" << DayFirst << 1 << "01/05/2024";
        QTest::newRow("short text is written") << "1/2/2024" << MonthFirst << 1 << "01/03/2024";
        // Empty or unreadable text comes back unchanged rather than emptied.
        QTest::newRow("empty stays empty") << "" << MonthFirst << 1 << "";
        QTest::newRow("unreadable stays") << "abc" << MonthFirst << -1 << "abc";
        // A step that would leave years 0001 to 9999 returns the text as it was.
        QTest::newRow("past the last day") << "12/31/9999" << MonthFirst << 1 << "12/31/9999";
        QTest::newRow("before the first day") << "01/01/0001" << MonthFirst << -1 << "01/01/0001";
    }

    void step()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(int, days);
        QFETCH(QString, stepped);
        QCOMPARE(DateText::step(text, DateText::patternOf(format), days), stepped);
    }

    void daysOpen_data()
    {
        QTest::addColumn<QString>("callIn");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("figureNow");
        QTest::addColumn<bool>("includeFirstDay");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("figure");
        // today is 06/15/2025
        QTest::newRow("called in today") << "06/15/2025" << "" << "4" << false << MonthFirst << "";
        // With the first day counted the same call-in gives 1, and ten days back gives 10 + 1 =
        // 11.
        QTest::newRow("called in today, first day counted") << "06/15/2025" << "" << "" << true << MonthFirst << "1";
        QTest::newRow("ten days ago") << "06/05/2025" << "" << "" << false << MonthFirst << "10";
        QTest::newRow("ten days ago, first day counted") << "06/05/2025" << "" << "" << true << MonthFirst << "11";
        QTest::newRow("ten days ago, day first") << "05/06/2025" << "" << "" << false << DayFirst << "10";
        // From 12/31/2024 to 06/15/2025 the count is 31 + 28 + 31 + 30 + 31 + 15 = 166 days; 2025
        // has no leap day.
        QTest::newRow("across a year end") << "12/31/2024" << "" << "" << false << MonthFirst << "166";
        // A future call-in gives an empty figure even with the first day counted, since -5 + 1 is
        // still below one.
        QTest::newRow("in the future") << "06/20/2025" << "" << "3" << true << MonthFirst << "";
        // A completed date wins over any call-in and gives "Done", even when the call-in is empty.
        QTest::newRow("completed") << "06/05/2025" << "06/10/2025" << "10" << false << MonthFirst << "Done";
        QTest::newRow("completed, no call-in") << "" << "06/10/2025" << "" << false << MonthFirst << "Done";
        // With no readable call-in the current figure is kept as passed, not cleared.
        QTest::newRow("no call-in keeps the figure") << "" << "" << "7" << false << MonthFirst << "7";
        QTest::newRow("unreadable call-in keeps the figure") << "abc" << "" << "3" << false << MonthFirst << "3";
    }

    void daysOpen()
    {
        QFETCH(QString, callIn);
        QFETCH(QString, completed);
        QFETCH(QString, figureNow);
        QFETCH(bool, includeFirstDay);
        QFETCH(QString, format);
        QFETCH(QString, figure);
        // daysOpen takes the call-in and completed texts, the figure shown now, whether the first
        // day counts and the pattern, and returns the figure text to show.
        QCOMPARE(DateText::daysOpen(callIn, completed, figureNow, includeFirstDay, DateText::patternOf(format)), figure);
    }

    void callInRule_data()
    {
        QTest::addColumn<QString>("callIn");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<bool>("unitSet");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("includeFirstDay");
        QTest::addColumn<QString>("newCallIn");
        QTest::addColumn<bool>("improper");
        QTest::addColumn<QString>("figure");
        // today is 06/15/2025; the figure shown before is "9"
        QTest::newRow("short date rewritten") << "6/5/2025" << "" << true << MonthFirst << false << "06/05/2025" << false << "10";
        QTest::newRow("two-digit year rewritten") << "6/5/25" << "" << true << MonthFirst << false << "06/05/2025" << false << "10";
        QTest::newRow("blanks trimmed") << "  06/05/2025 " << "" << true << MonthFirst << false << "06/05/2025" << false << "10";
        QTest::newRow("written, day first") << "05/06/2025" << "" << true << DayFirst << false << "05/06/2025" << false << "10";
        // Day first, short text such as "5/6/2025" is refused here and replaced by today, although
        // read on its own accepts it (read row "short, day first").
        QTest::newRow("short, day first: today") << "5/6/2025" << "" << true << DayFirst << false << "15/06/2025" << true << "";
        // Blank or unreadable text is replaced by today written in full, improperFormat is raised
        // and the figure is recounted from today: empty, or "1" with the first day counted.
        QTest::newRow("blank: today") << "" << "" << true << MonthFirst << false << "06/15/2025" << true << "";
        QTest::newRow("blank: today, first day counted") << "" << "" << true << MonthFirst << true << "06/15/2025" << true << "1";
        QTest::newRow("not a real day: today") << "02/30/2025" << "" << true << MonthFirst << false << "06/15/2025" << true << "";
        QTest::newRow("letters: today") << "abc" << "" << true << MonthFirst << false << "06/15/2025" << true << "";
        // A completed date keeps the call-in text and shows "Done".
        QTest::newRow("completed order") << "06/05/2025" << "06/10/2025" << true << MonthFirst << false << "06/05/2025" << false << "Done";
        // Without a unit the call-in is neither checked nor rewritten; the figure is counted from
        // readable text and the passed "9" stays otherwise.
        QTest::newRow("no unit: not checked") << "6/5/2025" << "" << false << MonthFirst << false << "6/5/2025" << false << "10";
        QTest::newRow("no unit, blank") << "" << "" << false << MonthFirst << false << "" << false << "9";
        QTest::newRow("no unit, letters") << "abc" << "" << false << MonthFirst << false << "abc" << false << "9";
    }

    void callInRule()
    {
        QFETCH(QString, callIn);
        QFETCH(QString, completed);
        QFETCH(bool, unitSet);
        QFETCH(QString, format);
        QFETCH(bool, includeFirstDay);
        QFETCH(QString, newCallIn);
        QFETCH(bool, improper);
        QFETCH(QString, figure);
        const DateText::CallInOutcome out = DateText::callInRule(callIn, completed, unitSet, QStringLiteral("9"),
                                                                 includeFirstDay, DateText::patternOf(format));
        QCOMPARE(out.callIn, newCallIn);
        QCOMPARE(out.improperFormat, improper);
        QCOMPARE(out.daysOpen, figure);
        // focusToUnit is expected exactly when no unit is set, on every row.
        QCOMPARE(out.focusToUnit, !unitSet);
    }

    void completedRule_data()
    {
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("callIn");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("newCompleted");
        QTest::addColumn<int>("fault");
        const int none = int(DateText::CompletedFault::None);
        const int improper = int(DateText::CompletedFault::ImproperFormat);
        const int before = int(DateText::CompletedFault::BeforeCallIn);
        // The rows accept short text of 7 or 8 characters and the 10-character full form, and
        // refuse 6 or 9 characters, even when the text would read as a date.
        QTest::newRow("8 characters rewritten") << "7/4/2024" << "" << MonthFirst << "07/04/2024" << none;
        // "7/4/2024" is written as "07/04/2024" in either order, since the helper pads each part
        // in place without swapping them.
        QTest::newRow("8 characters rewritten, day first") << "7/4/2024" << "" << DayFirst << "07/04/2024" << none;
        QTest::newRow("7 characters rewritten") << "7/14/24" << "" << MonthFirst << "07/14/2024" << none;
        QTest::newRow("8 characters, two-digit year") << "01/02/24" << "" << MonthFirst << "01/02/2024" << none;
        QTest::newRow("9 characters refused") << "12/4/2024" << "" << MonthFirst << "" << improper;
        QTest::newRow("6 characters refused") << "1/2/24" << "" << MonthFirst << "" << improper;
        QTest::newRow("written") << "02/29/2024" << "" << MonthFirst << "02/29/2024" << none;
        QTest::newRow("blanks trimmed") << " 07/04/2024 " << "" << MonthFirst << "07/04/2024" << none;
        // Empty or blank-only text gives empty with no fault, whatever the call-in holds.
        QTest::newRow("empty") << "" << "07/04/2024" << MonthFirst << "" << none;
        QTest::newRow("blanks only") << "   " << "" << MonthFirst << "" << none;
        QTest::newRow("letters") << "abc" << "" << MonthFirst << "" << improper;
        // Refused text is cleared and marked ImproperFormat.
        QTest::newRow("not a real day") << "02/30/2025" << "" << MonthFirst << "" << improper;
        // A completed day before the call-in is cleared and marked BeforeCallIn; the same day is
        // allowed.
        QTest::newRow("a day before the call-in") << "03/09/2024" << "03/10/2024" << MonthFirst << "" << before;
        QTest::newRow("same day") << "03/10/2024" << "03/10/2024" << MonthFirst << "03/10/2024" << none;
        QTest::newRow("before, day first") << "09/03/2024" << "10/03/2024" << DayFirst << "" << before;
        // The comparison is by date, not text: "01/05/2025" sorts before "12/31/2024" as text yet
        // is the later day, so it is accepted.
        QTest::newRow("later year, earlier text") << "01/05/2025" << "12/31/2024" << MonthFirst << "01/05/2025" << none;
        // Short text is read before comparing, so "3/9/2024" is still found one day before the
        // call-in.
        QTest::newRow("short text before the call-in") << "3/9/2024" << "03/10/2024" << MonthFirst << "" << before;
        // An unreadable call-in skips the before check and the completed date is kept.
        QTest::newRow("unreadable call-in not compared") << "03/09/2024" << "abc" << MonthFirst << "03/09/2024" << none;
    }

    void completedRule()
    {
        QFETCH(QString, completed);
        QFETCH(QString, callIn);
        QFETCH(QString, format);
        QFETCH(QString, newCompleted);
        QFETCH(int, fault);
        const DateText::CompletedOutcome out = DateText::completedRule(completed, callIn, DateText::patternOf(format));
        QCOMPARE(out.completed, newCompleted);
        // Both the rewritten text and the fault are compared on every row.
        QCOMPARE(int(out.fault), fault);
    }

    void alertDateFor_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("isEntry");
        QTest::addColumn<QString>("alert");
        // today is 12/25/2024
        QTest::newRow("Never") << "Never" << MonthFirst << true << "";
        QTest::newRow("24 Hours") << "24 Hours" << MonthFirst << true << "12/26/2024";
        QTest::newRow("48 Hours") << "48 Hours" << MonthFirst << true << "12/27/2024";
        QTest::newRow("72 Hours") << "72 Hours" << MonthFirst << true << "12/28/2024";
        QTest::newRow("Today") << "Today" << MonthFirst << true << "12/25/2024";
        // 7 days from 12/25/2024 crosses the year end to 01/01/2025; 14 and 21 days give 01/08 and
        // 01/15.
        QTest::newRow("7 Days into the new year") << "7 Days" << MonthFirst << true << "01/01/2025";
        QTest::newRow("14 Days") << "14 Days" << MonthFirst << true << "01/08/2025";
        QTest::newRow("21 Days") << "21 Days" << MonthFirst << true << "01/15/2025";
        QTest::newRow("24 Hours, day first") << "24 Hours" << DayFirst << true << "26/12/2024";
        // Only the listed entries in their exact letter case match; "Set", lower-case "days" and
        // empty text give no value.
        QTest::newRow("Set is no entry") << "Set" << MonthFirst << false << "";
        QTest::newRow("other case is no entry") << "21 days" << MonthFirst << false << "";
        QTest::newRow("empty is no entry") << "" << MonthFirst << false << "";
    }

    void alertDateFor()
    {
        QFETCH(QString, entry);
        QFETCH(QString, format);
        QFETCH(bool, isEntry);
        QFETCH(QString, alert);
        // Moves today off the 06/15/2025 that init pinned, since the rows count from Christmas
        // 2024.
        setToday(QDate(2024, 12, 25));
        const std::optional<QString> written = DateText::alertDateFor(entry, DateText::patternOf(format));
        QCOMPARE(written.has_value(), isEntry);
        if (isEntry) {
            QCOMPARE(*written, alert);
            // Every text that alertDateFor accepts must also be accepted by alertListTextRefused
            // when the list is left.
            QCOMPARE(DateText::alertListTextRefused(entry), false);
        }
    }

    void alertList_data()
    {
        QTest::addColumn<QString>("alertText");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("listText");
        // the list read "7 Days" before the change
        QTest::newRow("empty box") << "" << MonthFirst << "Never";
        QTest::newRow("date") << "01/01/2025" << MonthFirst << "Set";
        QTest::newRow("short date") << "1/1/2025" << MonthFirst << "Set";
        QTest::newRow("day-first date") << "31/12/2024" << DayFirst << "Set";
        // "31/12/2024" read month first has month 31, so it does not read and the list keeps "7
        // Days".
        QTest::newRow("day-first text, month first") << "31/12/2024" << MonthFirst << "7 Days";
        // Partly typed text does not read as a date, so the list is left alone rather than reset.
        QTest::newRow("typing in progress") << "01/0" << MonthFirst << "7 Days";
    }

    void alertList()
    {
        QFETCH(QString, alertText);
        QFETCH(QString, format);
        QFETCH(QString, listText);
        QCOMPARE(DateText::alertListTextFor(alertText, QStringLiteral("7 Days"), DateText::patternOf(format)), listText);
    }

    void alertListLeft_data()
    {
        QTest::addColumn<QString>("listText");
        QTest::addColumn<bool>("refused");
        // Leaving the list is refused for empty text, other letter case and free text, and
        // accepted for "Set", "Never" and the typed entries.
        QTest::newRow("Set") << "Set" << false;
        QTest::newRow("typed entry kept") << "21 Days" << false;
        QTest::newRow("Never") << "Never" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("other case") << "21 DAYS" << true;
        QTest::newRow("free text") << "Soon" << true;
    }

    void alertListLeft()
    {
        QFETCH(QString, listText);
        QFETCH(bool, refused);
        QCOMPARE(DateText::alertListTextRefused(listText), refused);
    }

    void alertBoxLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("kept");
        // alertBoxLeft trims the typed text, writes readable dates in full and empties anything
        // that does not read as a real day.
        QTest::newRow("letters emptied") << "abc" << MonthFirst << "";
        QTest::newRow("empty") << "" << MonthFirst << "";
        QTest::newRow("not a real day emptied") << "02/30/2025" << MonthFirst << "";
        QTest::newRow("written date kept") << " 12/25/2024 " << MonthFirst << "12/25/2024";
        QTest::newRow("short date written out") << "1/2/2024" << MonthFirst << "01/02/2024";
        // Day first "1/2/2024" is 1 February, written "01/02/2024": both parts are padded in their
        // own places.
        QTest::newRow("short date written out, day first") << "1/2/2024" << DayFirst << "01/02/2024";
        QTest::newRow("two-digit year written out") << "1/2/25" << MonthFirst << "01/02/2025";
    }

    void alertBoxLeft()
    {
        QFETCH(QString, typed);
        QFETCH(QString, format);
        QFETCH(QString, kept);
        QCOMPARE(DateText::alertBoxLeft(typed, DateText::patternOf(format)), kept);
    }

    void sqlExpressionText()
    {
        QCOMPARE(DateText::sqlDateExpression(QStringLiteral("DateEntered"), Pattern::MonthFirst),
                 QStringLiteral("(CASE WHEN DateEntered GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]' "
                                "THEN substr(DateEntered,7,4)||'-'||substr(DateEntered,1,2)||'-'||"
                                "substr(DateEntered,4,2) END)"));
        // The value side is fixed-width year-month-day text, so string comparison in SQL orders it
        // like dates.
        QCOMPARE(DateText::sqlDateValue(QDate(2024, 3, 1)), QStringLiteral("2024-03-01"));
    }

    void sqlRanges_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("stored");   // row i has id i + 1
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<int>>("ids");
        const QStringList monthFirst = {"03/15/2024", "03/01/2024", "03/31/2024", "04/01/2024", "02/29/2024",
                                        "",           "3/5/2024",   "12/31/2023", "abc",        "03/1x/2024"};
        // Only the full forms match: the short 3/5/2024 (id 7) is left out of March because GLOB
        // needs two-digit parts.
        QTest::newRow("March, month first") << MonthFirst << monthFirst << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                            << QList<int>{1, 2, 3};
        QTest::newRow("April, month first") << MonthFirst << monthFirst << QDate(2024, 4, 1) << QDate(2024, 4, 30)
                                            << QList<int>{4};
        // 12/31/2023 (id 8) and 02/29/2024 (id 5) fall inside; the ordering works across the year
        // because the expression puts the year first.
        QTest::newRow("across a year end") << MonthFirst << monthFirst << QDate(2023, 12, 1) << QDate(2024, 2, 29)
                                           << QList<int>{5, 8};
        QTest::newRow("one day") << MonthFirst << monthFirst << QDate(2024, 2, 29) << QDate(2024, 2, 29)
                                 << QList<int>{5};
        const QStringList dayFirst = {"05/01/2024", "31/01/2024", "01/02/2024", "15/05/2024"};
        // Day first, 05/01 and 31/01 are January days, while 01/02/2024 (id 3) is 1 February and
        // stays out.
        QTest::newRow("January, day first") << DayFirst << dayFirst << QDate(2024, 1, 1) << QDate(2024, 1, 31)
                                            << QList<int>{1, 2};
        QTest::newRow("May, day first") << DayFirst << dayFirst << QDate(2024, 5, 1) << QDate(2024, 5, 31)
                                        << QList<int>{4};
    }

    void sqlRanges()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, stored);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<int>, ids);
        const QString connection = QStringLiteral("tst_datetext");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Tickwell (OrderID INTEGER, DateEntered TEXT COLLATE NOCASE)")));
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO Tickwell VALUES (?, ?)")));
            for (int i = 0; i < stored.size(); ++i) {
                q.addBindValue(i + 1);
                q.addBindValue(stored[i]);
                QVERIFY(q.exec());
            }
            // The prepared INSERT is reused: binding again and running exec adds one more row,
            // whose null QString variant is stored as NULL.
            q.addBindValue(stored.size() + 1);   // a NULL date
            q.addBindValue(QVariant(QMetaType::fromType<QString>()));
            QVERIFY(q.exec());

            const QString date = DateText::sqlDateExpression(QStringLiteral("DateEntered"), DateText::patternOf(format));
            // arg fills both %1 places with the same expression, so each row's date is compared
            // against both bounds.
            QVERIFY(q.prepare(QStringLiteral("SELECT OrderID FROM Tickwell WHERE %1 >= ? AND %1 <= ? ORDER BY OrderID")
                                  .arg(date)));
            q.addBindValue(DateText::sqlDateValue(from));
            q.addBindValue(DateText::sqlDateValue(to));
            QVERIFY(q.exec());
            QList<int> found;
            while (q.next())
                found.append(q.value(0).toInt());
            QCOMPARE(found, ids);
        }
        QSqlDatabase::removeDatabase(connection);
    }
};

// Builds main with a QCoreApplication only; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDateText)
#include "tst_datetext.moc"
