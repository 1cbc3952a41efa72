#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// The value rules of the platform the program was first written on: reading numbers out of
// text, writing numbers and dates through format patterns, Yes/No values, colour numbers and
// twips. Everything here is pure and independent of the user's locale.
namespace Vb {

// ---- numbers read from text ------------------------------------------------------------

// The one rule of white space for every reader of numbers: any Unicode white space (blank,
// tab, line feed, carriage return, VT, FF, the no-break space), so that what isNumeric()
// accepts is what val() counts.
inline bool isBlank(QChar c)
{
    return c.isSpace();
}

// Whether the text is one or more of the digits 0-9 and nothing else (no sign, blank or point).
inline bool allDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// The leading number of a text. White space (isBlank) is skipped anywhere; an optional
// sign, digits, one ".", an exponent ("1e3", "1d3"); "&H" and "&O" read hexadecimal and octal
// (16-bit values as signed 16-bit, wider ones as signed 32-bit: "&HFFFF" is -1). Reading stops
// at the first character that cannot continue the number; no number at all is 0. Commas and
// currency marks stop the reading ("1,000" is 1). A number beyond what a double holds is 0.
double val(const QString& text);

// Whether the whole text is one amount-like number: surrounding white space, an optional sign and
// an optional "$" (either order: "-$12", "$-12"), digits in plain form or grouped by three
// with commas ("1,000", "12,345,678"; "12,34" is not a number), an optional decimal point with
// digits on at least one side. Exponents ("1e3"), "&H" texts, other currency marks, blanks
// inside and parentheses do not make a number: typed amounts and hours never need them, and
// "2E3" in a cost box must not become two thousand. Nor does one beyond what a double holds:
// whatever is accepted here has the value toNumber() reads.
bool isNumeric(const QString& text);

// The digits of a number from s[i] on, the one rule every reader of amounts and numbers keeps:
// a whole part plain or grouped by three with commas ("1,234"), then an optional point and
// digits. `i` is left after them. Nothing when the grouping is broken ("1,23", ",5"); both parts
// may be empty, which the caller decides about.
struct NumberDigits
{
    QString whole;
    QString fraction;
};
std::optional<NumberDigits> readNumberDigits(const QString& s, qsizetype& i);

// The value of a text that isNumeric() accepts; nothing otherwise.
std::optional<double> toNumber(const QString& text);
// A figure added into a total (hours, a count): for a text isNumeric() accepts, the value
// toNumber() reads ("1,000" is 1000, "$5" is 5, where val() stops at the mark); a stored text the
// boxes would refuse ("2.5 HOURS") by its leading number, as val() reads it.
double countedValue(const QString& text);

// Whole numbers as the platform converts to them: nearest, halves to the even neighbour
// (12.5 gives 12, 13.5 gives 14). Nothing when the value does not fit (the platform's
// overflow) or is not finite.
std::optional<qint32> cLng(double value);
std::optional<qint16> cInt(double value);

// ---- format patterns -------------------------------------------------------------------

// A number written through a numeric pattern such as "##,###.00", "###,##0", "###.00",
// "0.00", "00", "0#/##/###0" or "0##-###-###0":
//   "0" shows a digit or 0, "#" a digit or nothing; digits fill the places before the
//   decimal point from the right and the leftmost place takes all the digits left over;
//   a "," among them groups the whole number by thousands; "." is the decimal point and is
//   always shown; places after it fix the decimals (trailing "#" places drop trailing zeros);
//   any other character, a "\x" escape or a "..." quoted text stands as it is.
// The value is rounded on its 15-digit decimal text, halves away from zero (2.675 gives
// 2.68). A negative value carries its minus sign in front of the whole text, unless it
// rounds to zero. One section only (no ";"). An empty pattern writes the value plainly.
QString format(double value, const QString& pattern);

// A text through a numeric pattern: a text that isNumeric() accepts is written as its value;
// any other text comes back unchanged.
QString format(const QString& text, const QString& pattern);

// A date and time written through a date pattern, case-insensitive as on the platform:
// d dd ddd dddd, m mm mmm mmmm (minutes after an hour or before a second), y (day of the
// year) yy yyyy, h hh, n nn, s ss, AM/PM am/pm A/P a/p (12-hour clock), "/" and ":";
// month and day names in English. "MM/DD/YYYY" gives 01/02/2024, "h:mm AM/PM" gives 1:05 PM.
QString formatDateTime(const QDateTime& when, const QString& pattern);
QString formatDate(const QDate& date, const QString& pattern);
QString formatTime(const QTime& time, const QString& pattern);

// ---- Yes/No values ---------------------------------------------------------------------

inline constexpr int TrueValue = -1;
inline constexpr int FalseValue = 0;

inline int yesNo(bool value)
{
    return value ? TrueValue : FalseValue;
}

// Only the platform's True (-1) counts as ticked; null, 0 and any other value do not.
bool isTrue(const QVariant& value);

// ---- colours ---------------------------------------------------------------------------

// Colour numbers are &H00BBGGRR: red in the low byte. &HFFFFC0 (16777152) is a pale cyan.
quint32 colorNumber(const QColor& color);
QColor colorFromNumber(quint32 number);   // the high byte is ignored

// Settings keep colour numbers as decimal text. A text that is not a whole number from 0 to
// &HFFFFFF (the platform's system-colour numbers included) gives nothing.
QString colorText(const QColor& color);
std::optional<QColor> colorFromText(const QString& text);

// ---- twips -----------------------------------------------------------------------------

inline constexpr int TwipsPerInch = 1440;
inline constexpr int TwipsPerPoint = 20;
inline constexpr int TwipsPerPixel = 15;   // window sizes and positions, at 96 dpi

int twipsToPixels(int twips);   // nearest pixel, halves away from zero
int pixelsToTwips(int pixels);
double twipsToDots(double twips, double dotsPerInch);   // positions on a printed page

} // namespace Vb
