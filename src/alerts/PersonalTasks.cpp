/*
 * Reads the fifteen personal task slots from the per-user store, sorts the armed ones into due and
 * undatable at start-up, builds the two alert texts from those lists, and decides what the task
 * window does when a date box is left, a spinner is clicked or Start/Stop is pressed. readSlots
 * feeds check, and check's two lists feed dueMessage and unreadableMessage; none of these write
 * back. Only convertSlotDates writes to the store, rewriting stored dates when the date pattern
 * changes. Slot numbers are 1-based throughout, matching the key lookups.
 */
#include "alerts/PersonalTasks.h"

#include "alerts/Keys.h"

namespace PersonalTasks {

namespace {

// Both alert texts join their lines with a carriage return and line feed, and two of them make a
// blank line.
const QString CrLf = QStringLiteral("\r\n");
const QString EditHint = QStringLiteral(
    "close this window and click on the Edit menu and select Personal Preventative Maintenance & Task Scheduler Alert.");

// The heading each message gives a slot: slot 3 named Filters gives "Personal Task number 3 called
// (Filters)".
QString slotName(const Slot& s)
{
    return QStringLiteral("Personal Task number ") + QString::number(s.number) + QStringLiteral(" called (") + s.name + u')';
}

} // namespace

// `number` must lie in 1 to 15, since each key lookup indexes number - 1.
Slot readSlot(int number)
{
    Slot s;
    s.number = number;
    s.name = Settings::get(AlertKeys::taskKey(number));
    s.date = Settings::get(AlertKeys::dateKey(number));
    s.command = Settings::get(AlertKeys::commandKey(number));
    return s;
}

// Slots are read 1 to 15 in order, so every list built from them keeps slot order.
QList<Slot> readSlots()
{
    QList<Slot> slots;
    for (int i = 1; i <= AlertKeys::SlotCount; ++i)
        slots << readSlot(i);
    return slots;
}

CheckResult check(const QList<Slot>& slots, DateText::Pattern pattern, const QDate& today)
{
    CheckResult r;
    for (const Slot& s : slots) {
        // A slot whose caption is not Stop is skipped before its date is read, so an unarmed slot
        // with a bad date is never reported.
        if (!s.armed())
            continue;
        const std::optional<QDate> date = DateText::read(s.date, pattern);
        // A date that does not read goes to unreadable; a readable date equal to today already
        // counts as due.
        if (!date)
            r.unreadable << s;
        else if (*date <= today)
            r.due << s;
    }
    return r;
}

std::optional<AlertMessage> dueMessage(const QList<Slot>& due)
{
    if (due.isEmpty())
        return std::nullopt;
    // The first line stays empty unless slot 1 is due: the lines are joined after it.
    QString text;
    for (const Slot& s : due) {
        const QString line = slotName(s) + QStringLiteral(" has expired.");
        text += s.number == 1 ? line : QString(CrLf + line);
    }
    // The closing sentence and the title follow the count: one due slot gives "this task" and a
    // title ending "1 Task Has Expired"; three give "these task" and "3 Tasks Have Expired".
    const bool one = due.size() == 1;
    text += CrLf + CrLf + (one ? QStringLiteral("To Cancel or Edit this task ") : QStringLiteral("To Cancel or Edit these task ")) + EditHint;
    const QString title = QStringLiteral("Expired Personal Task Alert - ") + QString::number(due.size())
                          + (one ? QStringLiteral(" Task Has Expired") : QStringLiteral(" Tasks Have Expired"));
    return AlertMessage{text, title};
}

std::optional<AlertMessage> unreadableMessage(const QList<Slot>& unreadable)
{
    if (unreadable.isEmpty())
        return std::nullopt;
    QStringList lines;
    for (const Slot& s : unreadable) {
        // An empty date and an unreadable one get different lines, and the second quotes the
        // stored text.
        lines << (s.date.isEmpty() ? QString(slotName(s) + QStringLiteral(" is started but has no date, so it can't be checked."))
                                   : QString(slotName(s) + QStringLiteral(" is started but its date (") + s.date
                                             + QStringLiteral(") is not a valid date, so it can't be checked.")));
    }
    // The lines are joined rather than each ended, so exactly one blank line comes before the
    // hint.
    const QString text = lines.join(CrLf) + CrLf + CrLf + QStringLiteral("To correct ")
                         + (unreadable.size() == 1 ? QStringLiteral("this task ") : QStringLiteral("these task ")) + EditHint;
    return AlertMessage{text, QStringLiteral("Personal Task Alert - Invalid Date")};
}

DateBoxLeft dateBoxLeft(const QString& text, DateText::Pattern pattern)
{
    // A blank box returns Keep without any check, so leaving it empty never brings up the format
    // message.
    if (text.isEmpty())
        return {DateBoxLeft::Keep, text};
    QString typed = text;
    // Only month first rewrites a text that reads into its written form before the checks below; a
    // day-first text is checked exactly as typed.
    if (pattern == DateText::Pattern::MonthFirst) {
        if (const std::optional<QDate> d = DateText::read(typed, pattern))
            typed = DateText::write(*d, pattern);
    }
    // Both tests must pass: a text that reads but is shorter than 10 is refused, and so is a
    // 10-character text that is no date.
    if (typed.size() < 10 || !DateText::readsAsDate(typed, pattern))
        return {DateBoxLeft::Refuse, QString()};
    return {DateBoxLeft::Store, typed};
}

std::optional<DateStep> stepDate(const QString& text, DateText::Pattern pattern, int days)
{
    const std::optional<QDate> d = DateText::read(text, pattern);
    // An empty or unreadable box gives nothing, so the click leaves the box as it is.
    if (!d)
        return std::nullopt;
    const QDate moved = d->addDays(days);
    // A step that would leave years 1 to 9999 gives nothing, so stepping back from 1 January of
    // year 1 keeps the box unchanged.
    if (!moved.isValid() || moved.year() < 1 || moved.year() > 9999)
        return std::nullopt;
    // Only month first asks for the date box to take the focus.
    return DateStep{DateText::write(moved, pattern), pattern == DateText::Pattern::MonthFirst};
}

Arming startStop(const QString& name, const QString& date, const QString& command, DateText::Pattern pattern)
{
    // Name is tested before date, so a slot missing both reports the name; neither case changes
    // the caption.
    if (name.isEmpty())
        return {Arming::MissingName, command, false};
    if (date.isEmpty())
        return {Arming::MissingDate, command, false};
    // An unreadable date gives Done with the caption as it was and nothing to store, so the click
    // neither arms nor disarms.
    if (!DateText::readsAsDate(date, pattern))
        return {Arming::Done, command, false};
    // Start and Stop swap, and only these swaps mark the caption for storing; any other caption
    // comes back unchanged.
    if (command == StartCaption)
        return {Arming::Done, StopCaption, true};
    if (command == StopCaption)
        return {Arming::Done, StartCaption, true};
    return {Arming::Done, command, false};
}

void convertSlotDates(DateText::Pattern from, DateText::Pattern to)
{
    // The same pattern on both sides leaves nothing to rewrite.
    if (from == to)
        return;
    for (int i = 1; i <= AlertKeys::SlotCount; ++i) {
        const QString stored = Settings::get(AlertKeys::dateKey(i));
        if (!DateText::isWritten(stored, from))
            continue;   // empty, or not a date of the old pattern: kept as it stands
        // The dereference rests on isWritten having just accepted the text in the `from` pattern.
        Settings::put(AlertKeys::dateKey(i), DateText::write(*DateText::read(stored, from), to));
    }
}

} // namespace PersonalTasks
