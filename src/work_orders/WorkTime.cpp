/*
 * Holds window-free rules for a worker's times, man hours and cost. Each rule takes box texts and
 * returns the new texts, an optional message and the box that should take the focus, and leaves
 * the widgets to its caller. readTime parses a time, hasAmPm checks for capital AM or PM, and
 * hoursBetween and formatHours turn two times into hours text. timeRule chains these steps for the
 * main screen's two time boxes.
 */
#include "work_orders/WorkTime.h"

#include "platform/VbFormat.h"

#include <QRegularExpression>

namespace WorkTime {

std::optional<QTime> readTime(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2}))?\s*(AM|PM)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern captures the hour, optional minutes and seconds, and an optional AM or PM. For
    // example, "1:30 pm" gives 13:30.
    int hour = m.captured(1).toInt();
    const bool hasMinutes = m.capturedLength(2) > 0;
    const int minute = hasMinutes ? m.captured(2).toInt() : 0;
    const int second = m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    const QString half = m.captured(4).toUpper();
    if (minute > 59 || second > 59)
        return std::nullopt;
    if (half.isEmpty()) {
        // Without AM or PM, minutes are required, so a bare "8" is refused, and so is any hour
        // above 23.
        if (!hasMinutes || hour > 23)
            return std::nullopt;
    } else {
        if (hour > 12)
            return std::nullopt;
        // 12 AM becomes hour 0 and 12 PM becomes hour 12. For example, "12:05 am" gives 00:05.
        if (hour == 12)
            hour = 0;
        if (half == QLatin1String("PM"))
            hour += 12;
    }
    return QTime(hour, minute, second);
}

bool hasAmPm(const QString& text)
{
    // The check is case-sensitive, so "1:30 pm" fails it and draws the AM/PM message even though
    // readTime would accept it.
    return text.contains(QLatin1String("AM")) || text.contains(QLatin1String("PM"));
}

QString formatHours(double hours)
{
    return Vb::format(hours, QStringLiteral("###.00"));
}

std::optional<double> hoursBetween(const QTime& in, const QTime& out)
{
    // Equal times give nothing. For example, 8:00 to 16:30 is 30600 seconds, which gives 8.5
    // hours.
    if (!(in < out))
        return std::nullopt;
    return in.secsTo(out) / 3600.0;
}

Message notValidTimeMessage()
{
    return {QStringLiteral("What you just entered is not a valid time, and needs to have either an AM or PM afer the time "
                           "in the following format 1:30 PM. 24 hour time format is not allowed."),
            QStringLiteral("Time Format Error"), MsgIcon::Critical};
}

Message needsAmPmMessage()
{
    return {QStringLiteral("The time you entered needs to have either an AM or PM afer the time in the following format "
                           "1:30 PM. 24 hour time format is not allowed."),
            QStringLiteral("Time Format Error"), MsgIcon::Critical};
}

Message workerNeedsAmPmMessage()
{
    return {QStringLiteral("The time you entered needs to have either a AM or PM afer the time in the following format "
                           "1:30 PM. 24 hour time format is not allowed."),
            QStringLiteral("Time Format Error"), MsgIcon::Critical};
}

Message timeInGreaterMessage()
{
    return {QStringLiteral("Your Time In is greater than your Time Out"), QStringLiteral("Time Error"), MsgIcon::Information};
}

Message nonNumericMessage()
{
    return {QStringLiteral("You have entered a non-numeric value in this field."), QStringLiteral("Error"),
            MsgIcon::Information};
}

TimeOutcome timeRule(const QString& timeIn, const QString& timeOut)
{
    TimeOutcome r;
    r.timeIn = timeIn.trimmed();
    r.timeOut = timeOut.trimmed();

    // When exactly one box is filled, only that box is checked; no hours are computed and the
    // hours box is left alone.
    if (r.timeIn.isEmpty() != r.timeOut.isEmpty()) {
        const QString& alone = r.timeIn.isEmpty() ? r.timeOut : r.timeIn;
        const Focus box = r.timeIn.isEmpty() ? Focus::TimeOut : Focus::TimeIn;
        if (!readTime(alone)) {
            r.message = notValidTimeMessage();
            r.focus = box;
        } else if (!hasAmPm(alone)) {
            r.message = needsAmPmMessage();
            r.focus = box;
        }
        return r;
    }
    if (r.timeIn.isEmpty())
        return r;

    // Time Out is checked first, so when both boxes lack AM or PM the focus goes to Time Out.
    if (!hasAmPm(r.timeOut)) {
        r.message = needsAmPmMessage();
        r.focus = Focus::TimeOut;
        return r;
    }
    if (!hasAmPm(r.timeIn)) {
        r.message = needsAmPmMessage();
        r.focus = Focus::TimeIn;
        return r;
    }
    r.timeIn = r.timeIn.toUpper();
    r.timeOut = r.timeOut.toUpper();

    const std::optional<QTime> in = readTime(r.timeIn);
    const std::optional<QTime> out = readTime(r.timeOut);
    // A text that has AM or PM but is not a valid time, such as "25:00 PM", clears the hours
    // without any message.
    if (!in || !out) {
        r.manHours = QString();
        return r;
    }
    if (const std::optional<double> hours = hoursBetween(*in, *out)) {
        r.manHours = formatHours(*hours);
    } else {
        r.manHours = QString();
        // When Time In is not earlier, the hours are cleared and the message is shown, but the
        // focus stays where it is.
        r.message = timeInGreaterMessage();
    }
    return r;
}

HoursOutcome manHoursRule(const QString& text, bool trim)
{
    HoursOutcome r{trim ? text.trimmed() : text, std::nullopt};
    // Text that passes Vb::isNumeric is kept exactly as typed, with no formatting.
    if (!r.text.isEmpty() && !Vb::isNumeric(r.text)) {
        r.text.clear();
        r.message = nonNumericMessage();
    }
    return r;
}

QString costRule(const QString& text, std::optional<Money::Currency> ticked)
{
    // Only truly empty text returns early, so "  " goes on and comes back as "".
    if (text.isEmpty())
        return text;
    const QString s = text.toUpper().trimmed();
    if (!ticked)
        return s;
    const std::optional<qint64> cents = Money::read(s);
    // An amount that Money::read rejects keeps its upper-cased, trimmed text.
    return cents ? Money::write(*cents, *ticked) : s;
}

} // namespace WorkTime
