/*
 * Converts dates to and from slash-separated text in one of two field orders, and builds the entry
 * screen's box rules on top of that. read parses and validates, and write renders a fixed
 * 10-character form. The call-in, completed and alert rules chain read, write and isWritten so
 * that accepted text ends in the written form. Days Open and the alert dates take today from
 * Clock::today(). The SQL helpers rebuild that stored 10-character form into year-month-day text,
 * so database range comparisons agree with sqlDateValue.
 */
#include "platform/DateText.h"

#include <QLocale>

#include "platform/Environment.h"
#include "platform/VbFormat.h"

namespace DateText {

namespace {

int fullYear(int twoDigits)
{
    // The window starts 80 years before today's year. With 2025, first is 1945. For 44:
    // (44-1945)%100 is -1, because C++ % keeps the dividend's sign; adding 100 and taking %100
    // again gives 99, so the result is 2044. For 45 the offset is 0, giving 1945.
    const int first = Clock::today().year() - 80;
    return first + ((twoDigits - first) % 100 + 100) % 100;
}

// One entry of the alert list: its shown text and its offset in days from today.
struct AlertEntry
{
    QString text;
    int days;   // -1: no alert
};

const QList<AlertEntry>& alertTable()
{
    // The order here is the list's order, and alertListTextFor relies on the first entry being
    // "Never".
    static const QList<AlertEntry> table = {
        {QStringLiteral("Never"), -1},  {QStringLiteral("24 Hours"), 1}, {QStringLiteral("48 Hours"), 2},
        {QStringLiteral("72 Hours"), 3}, {QStringLiteral("Today"), 0},   {QStringLiteral("7 Days"), 7},
        {QStringLiteral("14 Days"), 14}, {QStringLiteral("21 Days"), 21},
    };
    return table;
}

} // namespace

Pattern patternOf(const QString& strDateFormat)
{
    return strDateFormat.compare(QLatin1String("DD/MM/YYYY"), Qt::CaseInsensitive) == 0 ? Pattern::DayFirst
                                                                                        : Pattern::MonthFirst;
}

QString patternText(Pattern pattern)
{
    return pattern == Pattern::DayFirst ? QStringLiteral("DD/MM/YYYY") : QStringLiteral("MM/DD/YYYY");
}

std::optional<QDate> read(const QString& text, Pattern pattern)
{
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    for (const QString& p : parts) {
        if (!Vb::allDigits(p))
            return std::nullopt;
    }
    // Only digit strings get this far, so day and month are at most 99; QDate validity below
    // rejects the impossible ones.
    if (parts[0].size() > 2 || parts[1].size() > 2 || (parts[2].size() != 2 && parts[2].size() != 4))
        return std::nullopt;

    const int first = parts[0].toInt();
    const int second = parts[1].toInt();
    // "03/04/2024" is 4 March when month first and 3 April when day first.
    const int month = pattern == Pattern::MonthFirst ? first : second;
    const int day = pattern == Pattern::MonthFirst ? second : first;
    const int year = parts[2].size() == 2 ? fullYear(parts[2].toInt()) : parts[2].toInt();
    // A four-digit "0000" gives year 0, which is refused here.
    if (year < 1)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool readsAsDate(const QString& text, Pattern pattern)
{
    return read(text, pattern).has_value();
}

QString write(const QDate& date, Pattern pattern)
{
    // A year outside 1..9999 would not fit the four-digit field, so it writes as empty; step
    // relies on that to keep its text.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QString();
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    return pattern == Pattern::MonthFirst ? month + u'/' + day + u'/' + year : day + u'/' + month + u'/' + year;
}

bool isWritten(const QString& text, Pattern pattern)
{
    // The length test rejects unpadded forms: "1/2/2024" reads as a date but has 8 characters.
    return text.size() == 10 && readsAsDate(text, pattern);
}

QString todayText(Pattern pattern)
{
    return write(Clock::today(), pattern);
}

QString step(const QString& text, Pattern pattern, int days)
{
    // The text is trimmed only for reading; on failure the untrimmed original is returned.
    const std::optional<QDate> date = read(text.trimmed(), pattern);
    if (!date)
        return text;
    const QString moved = write(date->addDays(days), pattern);
    return moved.isEmpty() ? text : moved;
}

QString daysOpen(const QString& callIn, const QString& completed, const QString& figureNow,
                 bool includeFirstDay, Pattern pattern)
{
    if (!completed.trimmed().isEmpty())
        return QStringLiteral("Done");
    const std::optional<QDate> from = read(callIn.trimmed(), pattern);
    if (!from)
        return figureNow;
    // A call-in of yesterday gives 1, or 2 with includeFirstDay. Today without includeFirstDay
    // gives 0 and a future date gives a negative count; both show blank.
    const qint64 days = from->daysTo(Clock::today()) + (includeFirstDay ? 1 : 0);
    return days <= 0 ? QString() : QString::number(days);
}

CallInOutcome callInRule(const QString& callIn, const QString& completed, bool unitSet,
                         const QString& figureNow, bool includeFirstDay, Pattern pattern)
{
    CallInOutcome out;
    out.callIn = callIn.trimmed();
    // Without a unit the call-in text is only trimmed and never checked or replaced.
    if (unitSet) {
        // Day-first text is not rewritten, so a day-first "1/2/2024" fails isWritten below and is
        // replaced by today.
        if (pattern == Pattern::MonthFirst) {
            if (const std::optional<QDate> date = read(out.callIn, pattern))
                out.callIn = write(*date, pattern);
        }
        if (!isWritten(out.callIn, pattern)) {
            out.improperFormat = true;
            out.callIn = todayText(pattern);
        }
    }
    // Days Open counts from the text as it now stands, so a replaced call-in counts from today
    // (blank, or 1 with includeFirstDay).
    out.daysOpen = daysOpen(out.callIn, completed, figureNow, includeFirstDay, pattern);
    out.focusToUnit = !unitSet;
    return out;
}

CompletedOutcome completedRule(const QString& completed, const QString& callIn, Pattern pattern)
{
    QString text = completed.trimmed();
    // Only 7- or 8-character texts are rewritten: a 9-character "1/12/2024" keeps its form and is
    // refused as improper.
    if (text.size() == 7 || text.size() == 8) {
        if (const std::optional<QDate> date = read(text, pattern))
            text = write(*date, pattern);
    }
    if (text.isEmpty())
        return {};
    if (!isWritten(text, pattern))
        return {QString(), CompletedFault::ImproperFormat};
    const std::optional<QDate> from = read(callIn.trimmed(), pattern);
    // The text passed isWritten, so this read has a value. The strict comparison lets the
    // completed date equal the call-in date.
    if (from && *from > *read(text, pattern))
        return {QString(), CompletedFault::BeforeCallIn};
    return {text, CompletedFault::None};
}

const QStringList& alertEntries()
{
    // Built once, on first use, from the table in its order.
    static const QStringList entries = [] {
        QStringList list;
        for (const AlertEntry& e : alertTable())
            list.append(e.text);
        return list;
    }();
    return entries;
}

std::optional<QString> alertDateFor(const QString& entry, Pattern pattern)
{
    for (const AlertEntry& e : alertTable()) {
        if (e.text == entry)
            return e.days < 0 ? QString() : write(Clock::today().addDays(e.days), pattern);
    }
    // No value, unlike "Never"'s empty text, tells the caller the text is no entry at all.
    return std::nullopt;
}

QString alertListTextFor(const QString& alertText, const QString& listTextNow, Pattern pattern)
{
    const QString text = alertText.trimmed();
    if (text.isEmpty())
        return alertEntries().first();
    // readsAsDate also accepts unpadded forms such as "1/2/2024", so those set the list to "Set"
    // too.
    if (readsAsDate(text, pattern))
        return alertSetText;
    return listTextNow;
}

bool alertListTextRefused(const QString& listText)
{
    return listText != alertSetText && !alertEntries().contains(listText);
}

QString alertBoxLeft(const QString& alertText, Pattern pattern)
{
    const std::optional<QDate> date = read(alertText.trimmed(), pattern);
    return date ? write(*date, pattern) : QString();
}

QString sqlDateExpression(const QString& column, Pattern pattern)
{
    // SQLite substr is 1-based: in MM/DD/YYYY the month starts at 1 and the day at 4, and day
    // first swaps them; the year is always at 7. The CASE has no ELSE, so text that fails the GLOB
    // yields NULL.
    const QString month = pattern == Pattern::MonthFirst ? QStringLiteral("1") : QStringLiteral("4");
    const QString day = pattern == Pattern::MonthFirst ? QStringLiteral("4") : QStringLiteral("1");
    return QStringLiteral("(CASE WHEN %1 GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]' "
                          "THEN substr(%1,7,4)||'-'||substr(%1,%2,2)||'-'||substr(%1,%3,2) END)")
        .arg(column, month, day);
}

QString sqlDateValue(const QDate& date)
{
    // Zero-padding makes text order match date order when compared against sqlDateExpression.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString systemShort(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // "M/d/yy" becomes "M/d/yyyy"; without the check, a format already holding "yyyy" would be
    // widened to eight y's.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(date, format);
}

} // namespace DateText
