// The personal task slots without a window: the start-up check, its messages and the rules of
// the slot boxes and buttons, in both date patterns.
#include "alerts/Keys.h"
#include "alerts/PersonalTasks.h"

#include "support/Fixture.h"

#include <QTest>

#include <memory>

using PersonalTasks::Slot;
using Pattern = DateText::Pattern;

// Registers the pattern enum so it can be a QTest data column.
Q_DECLARE_METATYPE(DateText::Pattern)

namespace {

// A fixed today passed to check(), so due and later results do not depend on the clock.
const QDate Today(2026, 12, 15);

// Builds a slot whose command is the stop caption, which the tests treat as armed.
Slot armed(int number, const QString& name, const QString& date)
{
    return Slot{number, name, date, PersonalTasks::StopCaption};
}

} // namespace

class TestPersonalTasks : public QObject
{
    Q_OBJECT

private:
    // Fresh fixture per test function; no window is made, hence QTEST_GUILESS_MAIN at the end.
    std::unique_ptr<Fixture> m_fixture;

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<Fixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Keys never written read as an unarmed, empty slot; written ones come back per slot.
    void slotsFromTheStore()
    {
        // With nothing written, slots 1 to 15 come back with the Start caption and unarmed.
        const QList<Slot> fresh = PersonalTasks::readSlots();
        QCOMPARE(fresh.size(), 15);
        QCOMPARE(fresh.at(14).number, 15);
        QCOMPARE(fresh.at(0).command, QStringLiteral("Start"));
        QVERIFY(!fresh.at(0).armed());
        Settings::put(AlertKeys::taskKey(4), QStringLiteral("Smoke detectors"));
        Settings::put(AlertKeys::dateKey(4), QStringLiteral("12/01/2026"));
        Settings::put(AlertKeys::commandKey(4), QStringLiteral("Stop"));
        // Slot 4's command key is the TaskCommand4 entry in the Startupvalues group, shown by
        // reading it with group and key.
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("TaskCommand4")), QStringLiteral("Stop"));
        const Slot s = PersonalTasks::readSlot(4);
        QCOMPARE(s.name, QStringLiteral("Smoke detectors"));
        QVERIFY(s.armed());
        // Only slot 4 is armed, and 12/01/2026 is on or before 12/15/2026, so it is the one due
        // slot.
        QCOMPARE(PersonalTasks::check(PersonalTasks::readSlots(), Pattern::MonthFirst, Today).due.size(), 1);
    }

    // Due: armed and dated today or earlier in the pattern in force; an unarmed slot never is.
    void check_data()
    {
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expected");   // due, later, unreadable, off
        QTest::newRow("today") << Pattern::MonthFirst << "12/15/2026" << "Stop" << "due";
        QTest::newRow("tomorrow") << Pattern::MonthFirst << "12/16/2026" << "Stop" << "later";
        QTest::newRow("last year") << Pattern::MonthFirst << "12/31/2025" << "Stop" << "due";
        QTest::newRow("day first today") << Pattern::DayFirst << "15/12/2026" << "Stop" << "due";
        // Day first, 01/12/2027 is 1 December 2027, after today.
        QTest::newRow("day first 01/12/2027") << Pattern::DayFirst << "01/12/2027" << "Stop" << "later";
        QTest::newRow("not armed") << Pattern::MonthFirst << "12/01/2026" << "Start" << "off";
        QTest::newRow("armed, empty date") << Pattern::MonthFirst << "" << "Stop" << "unreadable";
        // Read month first, 25/12/2026 has month 25, so it cannot be read.
        QTest::newRow("armed, other pattern's date") << Pattern::MonthFirst << "25/12/2026" << "Stop" << "unreadable";
        QTest::newRow("armed, text") << Pattern::DayFirst << "next week" << "Stop" << "unreadable";
    }
    void check()
    {
        QFETCH(Pattern, pattern);
        QFETCH(QString, date);
        QFETCH(QString, command);
        QFETCH(QString, expected);
        const PersonalTasks::CheckResult r = PersonalTasks::check({Slot{2, QStringLiteral("Gutters"), date, command}}, pattern, Today);
        // Due is checked before unreadable; with neither list filled the result is later for an
        // armed slot and off otherwise, as an unarmed slot is in neither list.
        const QString got = !r.due.isEmpty() ? QStringLiteral("due") : !r.unreadable.isEmpty() ? QStringLiteral("unreadable")
                                                                   : command == QLatin1String("Stop") ? QStringLiteral("later")
                                                                                                       : QStringLiteral("off");
        QCOMPARE(got, expected);
    }

    // One bad slot is reported on its own and does not hide the due ones.
    void badSlotDoesNotHideOthers()
    {
        // Slot 1 has no date, slot 2 is due, and slot 3's 13/45/2026 has month 13 month first, so
        // it cannot be read.
        const PersonalTasks::CheckResult r = PersonalTasks::check(
            {armed(1, QStringLiteral("A"), QString()), armed(2, QStringLiteral("B"), QStringLiteral("12/01/2026")),
             armed(3, QStringLiteral("C"), QStringLiteral("13/45/2026"))},
            Pattern::MonthFirst, Today);
        QCOMPARE(r.due.size(), 1);
        QCOMPARE(r.unreadable.size(), 2);
        const auto bad = PersonalTasks::unreadableMessage(r.unreadable);
        QVERIFY(bad);
        QCOMPARE(bad->title, QStringLiteral("Personal Task Alert - Invalid Date"));
        // One line per bad slot in slot order, each ending in CRLF; a missing date and an
        // unreadable one are worded differently, the latter quoting the date.
        QVERIFY(bad->text.startsWith(QStringLiteral("Personal Task number 1 called (A) is started but has no date, so it can't be checked.\r\n"
                                                    "Personal Task number 3 called (C) is started but its date (13/45/2026) is not a valid "
                                                    "date, so it can't be checked.\r\n\r\nTo correct these task ")));
        // An empty list gives no message at all.
        QVERIFY(!PersonalTasks::unreadableMessage({}));
    }

    void dueMessages()
    {
        QVERIFY(!PersonalTasks::dueMessage({}));
        const auto three = PersonalTasks::dueMessage({armed(3, QStringLiteral("Boiler"), QStringLiteral("12/15/2026"))});
        QVERIFY(three);
        // One task: the text opens with a line break and says "this task"; the title says "1 Task
        // Has Expired".
        QCOMPARE(three->text, QStringLiteral("\r\nPersonal Task number 3 called (Boiler) has expired.\r\n\r\nTo Cancel or Edit this task close "
                                             "this window and click on the Edit menu and select Personal Preventative Maintenance & Task "
                                             "Scheduler Alert."));
        QCOMPARE(three->title, QStringLiteral("Expired Personal Task Alert - 1 Task Has Expired"));

        const auto two = PersonalTasks::dueMessage({armed(2, QStringLiteral("Roof"), QString()), armed(7, QStringLiteral("Pool"), QString())});
        // Two tasks: "these task" and "2 Tasks Have Expired", one line per slot in the order
        // given.
        QCOMPARE(two->text, QStringLiteral("\r\nPersonal Task number 2 called (Roof) has expired.\r\nPersonal Task number 7 called (Pool) has "
                                           "expired.\r\n\r\nTo Cancel or Edit these task close this window and click on the Edit menu and "
                                           "select Personal Preventative Maintenance & Task Scheduler Alert."));
        QCOMPARE(two->title, QStringLiteral("Expired Personal Task Alert - 2 Tasks Have Expired"));

        const auto first = PersonalTasks::dueMessage({armed(1, QStringLiteral("Keys"), QString()), armed(15, QStringLiteral("Last"), QString())});
        // With slot 1 in the list the text starts straight with its line, with no leading line
        // break.
        QVERIFY(first->text.startsWith(QStringLiteral("Personal Task number 1 called (Keys) has expired.\r\nPersonal Task number 15 ")));
    }

    // Leaving a date box, in both patterns.
    void dateBoxLeft_data()
    {
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        using L = PersonalTasks::DateBoxLeft;
        // Leaving a box empty keeps the stored date; the stored column is checked only for Store
        // rows.
        QTest::newRow("empty keeps") << Pattern::MonthFirst << "" << int(L::Keep) << "";
        QTest::newRow("month first 1/5/2026 rewritten") << Pattern::MonthFirst << "1/5/2026" << int(L::Store) << "01/05/2026";
        // A two-digit year 26 becomes 2026, and month and day are padded to two digits.
        QTest::newRow("month first 1/5/26 rewritten") << Pattern::MonthFirst << "1/5/26" << int(L::Store) << "01/05/2026";
        // Day first, the short 1/5/2026 is refused rather than padded.
        QTest::newRow("day first 1/5/2026 too short") << Pattern::DayFirst << "1/5/2026" << int(L::Refuse) << "";
        QTest::newRow("day first 25/12/2026") << Pattern::DayFirst << "25/12/2026" << int(L::Store) << "25/12/2026";
        QTest::newRow("month first 25/12/2026") << Pattern::MonthFirst << "25/12/2026" << int(L::Refuse) << "";
        // February has no 30th, so 02/30/2026 is refused.
        QTest::newRow("not a day") << Pattern::MonthFirst << "02/30/2026" << int(L::Refuse) << "";
        QTest::newRow("text") << Pattern::DayFirst << "abcdefghij" << int(L::Refuse) << "";
        // Only slashes separate the parts; dashes are refused.
        QTest::newRow("dashes") << Pattern::MonthFirst << "12-31-2026" << int(L::Refuse) << "";
    }
    void dateBoxLeft()
    {
        QFETCH(Pattern, pattern);
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        const PersonalTasks::DateBoxLeft r = PersonalTasks::dateBoxLeft(typed, pattern);
        QCOMPARE(int(r.outcome), outcome);
        if (r.outcome == PersonalTasks::DateBoxLeft::Store)
            QCOMPARE(r.text, stored);
    }

    void stepDate()
    {
        // One day up from 12/31/2026 crosses the year; month first, the result asks for focus in
        // the date box.
        const auto up = PersonalTasks::stepDate(QStringLiteral("12/31/2026"), Pattern::MonthFirst, 1);
        QVERIFY(up);
        QCOMPARE(up->text, QStringLiteral("01/01/2027"));
        QVERIFY(up->focusBox);
        // Day first, one day down from 1 March gives 28 February, without asking for focus.
        const auto down = PersonalTasks::stepDate(QStringLiteral("01/03/2026"), Pattern::DayFirst, -1);
        QCOMPARE(down->text, QStringLiteral("28/02/2026"));
        QVERIFY(!down->focusBox);
        // The short month-first form is accepted: 5 January steps to 6 January and comes back
        // padded.
        QCOMPARE(PersonalTasks::stepDate(QStringLiteral("1/5/2026"), Pattern::MonthFirst, 1)->text, QStringLiteral("01/06/2026"));
        // An empty or unreadable date gives no step at all.
        QVERIFY(!PersonalTasks::stepDate(QString(), Pattern::MonthFirst, 1));
        QVERIFY(!PersonalTasks::stepDate(QStringLiteral("31/12/2026"), Pattern::MonthFirst, 1));
    }

    void startStop_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("changed");
        using A = PersonalTasks::Arming;
        // Done flips the caption and marks the slot changed; a missing name or date leaves the
        // caption as it was, armed or not.
        QTest::newRow("arm") << "Roof" << "12/20/2026" << "Start" << int(A::Done) << "Stop" << true;
        QTest::newRow("disarm") << "Roof" << "12/20/2026" << "Stop" << int(A::Done) << "Start" << true;
        QTest::newRow("no name") << "" << "12/20/2026" << "Start" << int(A::MissingName) << "Start" << false;
        QTest::newRow("no name, armed, stays armed") << "" << "12/20/2026" << "Stop" << int(A::MissingName) << "Stop" << false;
        QTest::newRow("no date") << "Roof" << "" << "Stop" << int(A::MissingDate) << "Stop" << false;
        // An unreadable date reports Done yet changes nothing, so the window shows no message.
        QTest::newRow("unreadable: nothing, no message") << "Roof" << "soon" << "Start" << int(A::Done) << "Start" << false;
    }
    void startStop()
    {
        QFETCH(QString, name);
        QFETCH(QString, date);
        QFETCH(QString, command);
        QFETCH(int, outcome);
        QFETCH(QString, after);
        QFETCH(bool, changed);
        // All rows are checked month first.
        const PersonalTasks::Arming a = PersonalTasks::startStop(name, date, command, Pattern::MonthFirst);
        QCOMPARE(int(a.outcome), outcome);
        QCOMPARE(a.command, after);
        QCOMPARE(a.changed, changed);
    }

    // Switching the pattern rewrites the slot dates, so they keep their day.
    void convertOnPatternSwitch()
    {
        // Month first 05/12/2026 is 12 May; day first that day is written 12/05/2026.
        Settings::put(AlertKeys::dateKey(1), QStringLiteral("05/12/2026"));   // 12 May
        Settings::put(AlertKeys::dateKey(2), QString());
        Settings::put(AlertKeys::dateKey(3), QStringLiteral("whenever"));
        PersonalTasks::convertSlotDates(Pattern::MonthFirst, Pattern::DayFirst);
        QCOMPARE(Settings::get(AlertKeys::dateKey(1)), QStringLiteral("12/05/2026"));
        QCOMPARE(Settings::get(AlertKeys::dateKey(2)), QString());
        // Empty and unreadable dates are left as they are, and slot 4's unwritten key is not
        // created.
        QCOMPARE(Settings::get(AlertKeys::dateKey(3)), QStringLiteral("whenever"));
        QVERIFY(!Settings::contains(AlertKeys::dateKey(4)));
        // Converting back restores the original text, so the two directions undo each other.
        PersonalTasks::convertSlotDates(Pattern::DayFirst, Pattern::MonthFirst);
        QCOMPARE(Settings::get(AlertKeys::dateKey(1)), QStringLiteral("05/12/2026"));
    }
};

// No QApplication widgets are needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestPersonalTasks)
#include "tst_personaltasks.moc"
