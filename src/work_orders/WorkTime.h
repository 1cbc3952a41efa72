#pragma once

#include "platform/Money.h"
#include "platform/ui/Dialogs.h"

#include <QString>
#include <QTime>

#include <optional>

// The rules of a worker's time in, time out, man hours and cost of repair, without any window:
// the main screen applies them to worker 1 and the workers' time window to all four.
namespace WorkTime {

// A message a rule asks its window to show.
struct Message
{
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    bool operator==(const Message&) const = default;
};

// Which box a rule sends the focus back to.
enum class Focus { Stay, TimeIn, TimeOut, ManHours, Cost };

// A time of day, 12-hour with AM or PM ("1:30 PM", "1 PM", "12:05 AM", "1:30:15PM", any letter
// case) or 24-hour hours:minutes[:seconds] without it ("13:30"). An hour alone needs AM or PM:
// a bare "8" is a number, not a time. Nothing for any other text.
std::optional<QTime> readTime(const QString& text);

// Whether the text carries "AM" or "PM" in capitals anywhere.
bool hasAmPm(const QString& text);

// Hours written "###.00": .50, 1.50, 125.00, .00.
QString formatHours(double hours);

// The hours from `in` to `out` of one and the same day; nothing unless `in` is earlier.
std::optional<double> hoursBetween(const QTime& in, const QTime& out);

// The messages, as the user reads them.
Message notValidTimeMessage();
Message needsAmPmMessage();          // the main screen's wording, "an AM or PM"
Message workerNeedsAmPmMessage();    // the workers' window's wording, "a AM or PM"
Message timeInGreaterMessage();
Message nonNumericMessage();

// The main screen's time rule, run when either time box is left. The texts come back trimmed
// (and upper-cased once both are in); `manHours` is the man-hours box's new text, or nothing
// when the box stays as it is.
struct TimeOutcome
{
    QString timeIn;
    QString timeOut;
    std::optional<QString> manHours;
    std::optional<Message> message;
    Focus focus = Focus::Stay;
};
TimeOutcome timeRule(const QString& timeIn, const QString& timeOut);

// The man-hours rule: a text that is not empty and not a number is emptied with the
// non-numeric message; a number stays as typed. `trim` is the workers' window's variant.
struct HoursOutcome
{
    QString text;
    std::optional<Message> message;
};
HoursOutcome manHoursRule(const QString& text, bool trim = false);

// The cost rule: empty stays empty; otherwise upper-cased and trimmed and, when it holds an
// amount and a currency is ticked, written in that currency. `ticked` is the first ticked
// currency item of the menu; nothing when none is ticked.
QString costRule(const QString& text, std::optional<Money::Currency> ticked);

} // namespace WorkTime
