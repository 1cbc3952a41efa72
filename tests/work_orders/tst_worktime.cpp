/*
 * Tests WorkTime's window-free rules, with no QApplication (QTEST_APPLESS_MAIN): reading a time,
 * the Time In and Time Out rule applied on leaving either box, hour formatting, and the man-hours
 * and cost rules. Each rule returns a value holding the cleaned texts, an optional man-hours text,
 * an optional message and a focus target. The main-window tests see these as box contents, message
 * boxes and focus. Every data-driven slot runs its checks once per row of its _data table.
 */
#include "work_orders/WorkTime.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Money::Currency;
using WorkTime::Focus;

// These declarations let Focus and optional currencies serve as QTest columns and be read back
// with QFETCH.
Q_DECLARE_METATYPE(WorkTime::Focus)
Q_DECLARE_METATYPE(std::optional<Money::Currency>)

namespace {

// value_or(Unchanged) turns an unset manHours into this marker, so a row can tell "not touched"
// from "emptied".
const QString Unchanged = u"<unchanged>"_s;

} // namespace

class TestWorkTime final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("12-hour") << "1:30 PM" << QTime(13, 30);
        QTest::newRow("hour alone with PM") << "1 PM" << QTime(13, 0);
        // 12 AM is hour 0 and 12 PM is hour 12.
        QTest::newRow("after midnight") << "12:05 AM" << QTime(0, 5);
        QTest::newRow("noon") << "12:00 PM" << QTime(12, 0);
        QTest::newRow("no blank, lower case") << "4:30pm" << QTime(16, 30);
        QTest::newRow("seconds") << "1:30:15 PM" << QTime(13, 30, 15);
        // readTime accepts 24-hour text; demanding AM or PM is left to timeRule.
        QTest::newRow("24-hour") << "13:30" << QTime(13, 30);
        QTest::newRow("bare number") << "8" << QTime();
        // An hour above 12 next to PM is refused.
        QTest::newRow("13 PM") << "13:00 PM" << QTime();
        QTest::newRow("minutes 60") << "1:60 PM" << QTime();
        QTest::newRow("letters") << "ABC PM" << QTime();
        QTest::newRow("empty") << "" << QTime();
    }

    void readTime()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        const std::optional<QTime> read = WorkTime::readTime(text);
        // value_or(QTime()) maps a failed read to a null QTime, so the refused rows compare equal.
        QCOMPARE(read.value_or(QTime()), time);
    }

    // Leaving either time box of the main screen.
    void timeRule_data()
    {
        QTest::addColumn<QString>("timeIn");
        QTest::addColumn<QString>("timeOut");
        QTest::addColumn<QString>("manHours");   // Unchanged: the box is not touched
        QTest::addColumn<QString>("message");
        QTest::addColumn<Focus>("focus");
        const QString notValid = WorkTime::notValidTimeMessage().text;
        const QString amPm = WorkTime::needsAmPmMessage().text;
        const QString greater = WorkTime::timeInGreaterMessage().text;
        QTest::newRow("day shift") << "8:00 AM" << "4:30 PM" << "8.50" << "" << Focus::Stay;
        // 20 minutes is 0.333 hours, shown as .33 with no leading zero.
        QTest::newRow("twenty minutes") << "9:00 AM" << "9:20 AM" << ".33" << "" << Focus::Stay;
        // 23 h 59 min is 23.983 hours, rounded to 23.98.
        QTest::newRow("midnight to a minute before the next") << "12:00 AM" << "11:59 PM" << "23.98" << "" << Focus::Stay;
        // There is no wrap past midnight: the hours are emptied and the greater message is shown.
        QTest::newRow("night shift") << "10:00 PM" << "2:00 AM" << "" << greater << Focus::Stay;
        QTest::newRow("equal times") << "9:00 AM" << "9:00 AM" << "" << greater << Focus::Stay;
        QTest::newRow("13:30 alone") << "13:30" << "" << Unchanged << amPm << Focus::TimeIn;
        QTest::newRow("ABC alone") << "ABC" << "" << Unchanged << notValid << Focus::TimeIn;
        QTest::newRow("Time Out alone, fine") << "" << "4:30 PM" << Unchanged << "" << Focus::Stay;
        QTest::newRow("Time Out alone, not a time") << "" << "4:75 PM" << Unchanged << notValid << Focus::TimeOut;
        // Time In holding only blanks counts as empty.
        QTest::newRow("both empty") << "  " << "" << Unchanged << "" << Focus::Stay;
        // Both carry PM but neither is a time, so the hours are emptied with no message.
        QTest::newRow("both ABC PM") << "ABC PM" << "ABC PM" << "" << "" << Focus::Stay;
        // When both lack AM/PM, Time Out is reported and gets the focus.
        QTest::newRow("Time Out without AM/PM first") << "13:30" << "14:00" << Unchanged << amPm << Focus::TimeOut;
        QTest::newRow("then Time In") << "13:30" << "2:00 PM" << Unchanged << amPm << Focus::TimeIn;
        // Lower-case pm does not count as AM/PM here, although readTime accepts it.
        QTest::newRow("lower-case pm is no AM/PM") << "1:00 pm" << "2:00 PM" << Unchanged << amPm << Focus::TimeIn;
    }

    void timeRule()
    {
        QFETCH(QString, timeIn);
        QFETCH(QString, timeOut);
        QFETCH(QString, manHours);
        QFETCH(QString, message);
        QFETCH(Focus, focus);
        const WorkTime::TimeOutcome r = WorkTime::timeRule(timeIn, timeOut);
        QCOMPARE(r.manHours.value_or(Unchanged), manHours);
        QCOMPARE(r.message ? r.message->text : QString(), message);
        QCOMPARE(r.focus, focus);
        if (r.message) {
            const bool timeError = message == WorkTime::timeInGreaterMessage().text;
            // Only the greater message is a Time Error with an Information icon; the format
            // messages are Critical.
            QCOMPARE(r.message->title, timeError ? u"Time Error"_s : u"Time Format Error"_s);
            QCOMPARE(r.message->icon, timeError ? MsgIcon::Information : MsgIcon::Critical);
        }
    }

    void timesComeBackTrimmedAndUpperCased()
    {
        const WorkTime::TimeOutcome r = WorkTime::timeRule(u" 8:00 AM "_s, u"4:30 PM pm "_s);
        QCOMPARE(r.timeIn, u"8:00 AM"_s);
        // Outer blanks are trimmed and the text upper-cased; the doubled PM inside is kept.
        QCOMPARE(r.timeOut, u"4:30 PM PM"_s);
        QCOMPARE(r.manHours.value_or(Unchanged), u""_s);   // carries PM but is no time: emptied, no message
        QVERIFY(!r.message);
    }

    void formatHours_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("text");
        QTest::newRow("half hour") << 0.5 << ".50";
        // Hours of one or more keep their leading digits; below one hour the zero is dropped.
        QTest::newRow("ninety minutes") << 1.5 << "1.50";
        QTest::newRow("125 hours") << 125.0 << "125.00";
        QTest::newRow("none") << 0.0 << ".00";
        QTest::newRow("a third") << 20 / 60.0 << ".33";
        // 40/60 is 0.667 hours, rounded to .67.
        QTest::newRow("two thirds") << 40 / 60.0 << ".67";
    }

    void formatHours()
    {
        QFETCH(double, hours);
        QFETCH(QString, text);
        QCOMPARE(WorkTime::formatHours(hours), text);
    }

    void manHoursRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("message");
        QTest::newRow("1.5 kept as typed") << "1.5" << false << "1.5" << false;
        QTest::newRow("ABC emptied") << "ABC" << false << "" << true;
        QTest::newRow("empty") << "" << false << "" << false;
        // Exponent notation is not taken as a number.
        QTest::newRow("exponent is no number") << "2E3" << false << "" << true;
        QTest::newRow("worker box trims") << " 2 " << true << "2" << false;
        QTest::newRow("thousands kept as typed") << "1,000" << false << "1,000" << false;
        // Thousands separators and a dollar sign are accepted, and the text is kept as typed.
        QTest::newRow("dollar kept as typed") << "$5" << false << "$5" << false;
        // 323 nines exceed the largest double, so the text is refused.
        QTest::newRow("beyond a double refused") << QString(323, u'9') << false << "" << true;
    }

    void manHoursRule()
    {
        QFETCH(QString, typed);
        QFETCH(bool, trim);
        QFETCH(QString, kept);
        QFETCH(bool, message);
        const WorkTime::HoursOutcome r = WorkTime::manHoursRule(typed, trim);
        QCOMPARE(r.text, kept);
        QCOMPARE(bool(r.message), message);
        if (message)
            QCOMPARE(*r.message, WorkTime::nonNumericMessage());
    }

    void costRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<Currency>>("ticked");
        QTest::addColumn<QString>("written");
        QTest::newRow("dollar") << "1250" << std::optional(Currency::Dollar) << "$1,250.00";
        QTest::newRow("krona") << "1250" << std::optional(Currency::Krona) << "1,250.00 kr";
        QTest::newRow("riyal") << "1250" << std::optional(Currency::Riyal) << "SR1,250.00";
        QTest::newRow("nothing ticked") << "1250" << std::optional<Currency>() << "1250";
        QTest::newRow("nothing ticked, still upper-cased and trimmed") << " abc " << std::optional<Currency>() << "ABC";
        QTest::newRow("abc") << "abc" << std::optional(Currency::Dollar) << "ABC";
        // None gives no mark, and the leading zero is dropped.
        QTest::newRow("0.5 with None") << "0.5" << std::optional(Currency::None) << ".50";
        QTest::newRow("empty stays empty") << "" << std::optional(Currency::Dollar) << "";
        // Text already in the ticked currency's format is read back and written the same, not
        // marked twice.
        QTest::newRow("own mark typed again") << "$1,250.00" << std::optional(Currency::Dollar) << "$1,250.00";
        QTest::newRow("krona shown, left again") << "1,250.00 kr" << std::optional(Currency::Krona) << "1,250.00 kr";
        // Half a cent rounds up, giving $10.01.
        QTest::newRow("half cent") << "10.005" << std::optional(Currency::Dollar) << "$10.01";
    }

    void costRule()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<Currency>, ticked);
        QFETCH(QString, written);
        QCOMPARE(WorkTime::costRule(typed, ticked), written);
    }
};

QTEST_APPLESS_MAIN(TestWorkTime)
#include "tst_worktime.moc"
