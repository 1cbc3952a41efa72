/*
 * Holds the notice's rules and text, apart from the questions: month names and ordinal suffixes,
 * the proposed ending day, parsing of typed days, and the month in which the ending day falls.
 * noticeLines turns a filled Notice into text lines with their centring and emphasis. noticePage
 * stacks those lines one measured line height apart as labels, and centres the centred ones in
 * whole character widths. Nothing here asks the user or prints.
 */
#include "reports/ThreeDayNoticeText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ThreeDayNotice {

namespace {

// One character is taken as 120 twips wide; centring rounds both halves to whole characters of
// this width.
constexpr int CharacterTwips = 120;

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

QString monthName(int month)
{
    static const char* const names[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                        "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    // Months outside 1-12 give an empty name rather than reading past the array.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString ordinalSuffix(int day)
{
    // 11, 12 and 13 fall to "TH", and so does 0, which noticeLines passes for a day that does not
    // parse.
    switch (day) {
    case 1:
    case 21:
    case 31: return QStringLiteral("ST");
    case 2:
    case 22: return QStringLiteral("ND");
    case 3:
    case 23: return QStringLiteral("RD");
    default: return QStringLiteral("TH");
    }
}

// Qt numbers Monday 1 to Sunday 7, so the default covers Sunday, Monday and Tuesday. For example,
// Thursday the 28th in a 30-day month gives 33, less 30 is 3.
int proposedEndingDay(const QDate& today)
{
    int day = today.day();
    switch (today.dayOfWeek()) {
    case Qt::Wednesday:
    case Qt::Thursday:
    case Qt::Friday: day += 5; break;
    case Qt::Saturday: day += 4; break;
    default: day += 3; break;
    }
    // One subtraction is enough because the added offset is at most 5.
    if (day > today.daysInMonth())
        day -= today.daysInMonth();
    return day;
}

std::optional<int> dayNumber(const QString& entry)
{
    // Up to four digits, so range checks are left to the caller; a sign, decimal point, exponent
    // or currency sign fails the match. The static expression is compiled once.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    const QString text = entry.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // After the match, toInt cannot fail: four digits always fit in an int.
    return text.toInt();
}

// Month 12 of year Y moves to month 1 of Y+1; other months step forward within the same year.
EndingMonth endingMonth(const QDate& posting, bool nextMonth)
{
    if (!nextMonth)
        return {posting.month(), posting.year()};
    if (posting.month() == 12)
        return {1, posting.year() + 1};
    return {posting.month() + 1, posting.year()};
}

QList<Line> noticeLines(const Notice& n)
{
    const QString month = monthName(n.postingMonth.month());
    const QString year = QString::number(n.postingMonth.year());
    const QString cityLine = n.companyCity + QStringLiteral(", ") + n.companyState + QLatin1Char(' ') + n.companyZip;
    const Line empty;
    // An entry that does not parse gets the suffix of 0, which is "TH".
    const auto suffixOf = [](const QString& entry) { return ordinalSuffix(dayNumber(entry).value_or(0)); };

    QList<Line> lines;
    auto add = [&](const QString& text) { lines.append(Line{text}); };
    auto centred = [&](const QString& text) { lines.append(Line{text, true}); };
    // Each break is two empty lines; noticePage advances one line height for each, so a break
    // leaves two blank rows.
    auto lineBreak = [&] { lines << empty << empty; };

    lineBreak();
    centred(n.companyName);
    centred(n.companyAddress);
    centred(cityLine);
    centred(QStringLiteral("PHONE: ") + n.companyPhone + QStringLiteral(" / FAX: ") + n.companyFax);
    lineBreak();
    // Only the title is centred, bold and underlined together.
    lines.append(Line{QStringLiteral("THREE DAY NOTICE"), true, true, true});
    lineBreak();
    // The posting day prints as typed, with the posting month and year around it.
    add(QStringLiteral("     DATE: ") + month + QLatin1Char(' ') + n.postingEntry + QStringLiteral(", ") + year);
    lineBreak();
    add(QStringLiteral("     TO: ") + n.residentName + QStringLiteral(", AND ALL OTHERS IN POSSESSION"));
    add(blanks(12) + n.residentAddress);
    add(blanks(12) + cityLine);
    lineBreak();
    add(QStringLiteral("     YOU ARE HEREBY NOTIFIED THAT YOU ARE INDEBTED TO ME IN THE"));
    add(QStringLiteral("     SUM OF $") + n.amount + QStringLiteral(" FOR THE RENT AND USE OF THE PREMISES"));
    add(QStringLiteral("     LOCATED AT ") + n.companyName + QStringLiteral(", IN APT # ") + n.unit + QStringLiteral(", ")
        + n.companyCounty);
    add(QStringLiteral("     COUNTY, ") + n.companyStateFull + QStringLiteral(", NOW OCCUPIED BY YOU."));
    lineBreak();
    add(QStringLiteral("     THAT RENT WAS DUE ON THE 1 ST DAY OF ") + month + QStringLiteral(", ") + year
        + QStringLiteral(", AND I"));
    add(QStringLiteral("     DEMAND PAYMENT OF THE RENT OR POSSESSION OF THE PREMISES"));
    add(QStringLiteral("     WITHIN THREE (3) DAYS (EXCLUDING SATURDAYS, SUNDAYS, AND"));
    add(QStringLiteral("     LEGAL HOLIDAYS) FROM THE DATE OF DELIVERY OF THIS NOTICE."));
    lineBreak();
    // The ending date takes its month and year from n.ending, which may be the month after
    // posting; every other date on the notice uses the posting month.
    add(QStringLiteral("     TO WIT: ON OR BEFORE THE ") + n.endingEntry + QLatin1Char(' ') + suffixOf(n.endingEntry)
        + QStringLiteral(" DAY OF ") + monthName(n.ending.month) + QStringLiteral(", ")
        + QString::number(n.ending.year) + QLatin1Char('.'));
    lineBreak();
    lines.append(Line{QStringLiteral("     PLEASE GOVERN YOURSELF ACCORDINGLY!"), false, true});
    lineBreak();
    add(QStringLiteral("     I CERTIFY THAT A COPY OF THIS NOTICE HAS BEEN FURNISHED TO"));
    add(QStringLiteral("     THE ABOVE-NAMED TENANT(S) THIS ") + n.postingEntry + QLatin1Char(' ')
        + suffixOf(n.postingEntry) + QStringLiteral(" DAY OF ") + month + QStringLiteral(", ") + year
        + QStringLiteral(" BY:"));
    lineBreak();
    lineBreak();
    // The signature underline starts 64 blanks in, toward the right side of the page.
    add(blanks(64) + QString(34, QLatin1Char('_')));
    lineBreak();
    add(QStringLiteral("     _______ SERVED UPON THE PERSON OWING THE RENT."));
    lineBreak();
    add(QStringLiteral("     _______ LEFT AT SAID RESIDENCE BY POSTING AS PERSON OWING SAME"));
    add(blanks(20) + QStringLiteral("WAS ABSENT FROM HIS/HER USUAL PLACE OF RESIDENCE."));
    lineBreak();
    add(QStringLiteral("     SERVED BY: ") + n.serverName);
    add(QStringLiteral("     LANDLORD:  ") + n.companyName);
    add(QStringLiteral("     ADDRESS:    ") + n.companyAddress);
    add(blanks(27) + cityLine);
    return lines;
}

PageForm noticePage(const QList<Line>& lines, int widthTwips)
{
    PageForm page;
    PageLabel measure;
    measure.fontFamily = QString::fromLatin1(NoticeFont);
    measure.pointSize = NoticePointSize;
    measure.autoSize = true;
    measure.text = QStringLiteral("X");
    // The height of one "X" in the notice font, rounded up, is used for every line, bold or not,
    // so the rows are evenly spaced.
    const int lineHeight = int(std::ceil(pageLabelTextSize(measure).height()));
    // Half the page in whole characters; for example, 10800 twips / 2 / 120 = 45.
    const int halfPage = int(std::lround(widthTwips / 2.0 / CharacterTwips));

    int top = 0;
    int number = 0;
    for (const Line& line : lines) {
        ++number;
        // Empty lines add no label but still move the next line down.
        if (!line.text.isEmpty()) {
            PageLabel label = measure;
            // Labels are named by their position in the list, empty lines counted, so the names
            // skip numbers.
            label.name = QStringLiteral("Line%1").arg(number);
            label.text = line.text;
            label.bold = line.bold;
            label.underline = line.underline;
            int left = 0;
            if (line.centred) {
                const int halfText = int(std::lround(pageLabelTextSize(label).width() / 2.0 / CharacterTwips));
                left = std::max(0, halfPage - halfText) * CharacterTwips;
            }
            // Width and height are left at zero; the label's size comes from autoSize, copied from
            // measure.
            label.rect = QRect(left, top, 0, 0);
            page.add(label);
        }
        top += lineHeight;
    }
    return page;
}

QString jobName(const QString& unit)
{
    return QStringLiteral("Three Day for Unit # (") + unit + QLatin1Char(')');
}

} // namespace ThreeDayNotice
