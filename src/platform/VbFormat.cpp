/*
 * Converts between text and numbers, dates, Yes/No values, colours and twips by the platform's
 * rules, never by the user's locale. Numbers are read in two ways. val() takes the leading number
 * of any text, while toNumber() and isNumeric() accept only a whole amount, which numericCore()
 * checks through readNumberDigits() and rewrites for a C-locale reading; countedValue() tries the
 * strict way first. format() tokenizes a numeric pattern, gets rounded digits from decimalDigits()
 * and fills places right to left before the point and left to right after it. formatDateTime()
 * tokenizes a date pattern, turns some m tokens into minutes and writes each token in English.
 */
#include "platform/VbFormat.h"

#include <QList>
#include <QLocale>

#include <cmath>
#include <limits>

namespace Vb {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int hexDigit(QChar c)
{
    if (isAsciiDigit(c))
        return c.unicode() - u'0';
    const char16_t u = c.toUpper().unicode();
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

double radixValue(const QString& s, int from, int radix)
{
    quint64 value = 0;
    bool any = false;
    for (int i = from; i < s.size(); ++i) {
        // Octal accepts only 0-7; an 8 or 9 ends the digits just as any other character does.
        const int d = radix == 16 ? hexDigit(s[i]) : (isAsciiDigit(s[i]) && s[i] < u'8' ? s[i].unicode() - u'0' : -1);
        if (d < 0)
            break;
        value = value * radix + quint64(d);
        // Checked after each digit, so the 64-bit accumulator never overflows before the limit is
        // seen.
        if (value > 0xFFFFFFFFull)
            return 0;   // beyond the platform's widest whole number
        any = true;
    }
    if (!any)
        return 0;
    // Values up to 0xFFFF are reinterpreted as signed 16-bit and wider ones as signed 32-bit:
    // &HFFFF (65535) gives -1, &H10000 stays 65536 and &HFFFFFFFF gives -1.
    if (value <= 0xFFFF)
        return qint16(quint16(value));
    return qint32(quint32(value));
}

} // namespace

double val(const QString& text)
{
    // Blanks are dropped from the whole text first, so " 1 2.5" reads as 12.5.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isBlank(c))
            s += c;
    }

    // Only "&H" and "&O" are read as prefixes; "&" followed by anything else gives 0 rather than a
    // decimal reading.
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar r = s[1].toUpper();
        if (r == u'H')
            return radixValue(s, 2, 16);
        if (r == u'O')
            return radixValue(s, 2, 8);
        return 0;
    }

    QString number;
    int i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        number += s[i++];
    int digits = 0;
    while (i < s.size() && isAsciiDigit(s[i])) {
        number += s[i++];
        ++digits;
    }
    if (i < s.size() && s[i] == u'.') {
        number += s[i++];
        while (i < s.size() && isAsciiDigit(s[i])) {
            number += s[i++];
            ++digits;
        }
    }
    // A sign or point with no digits ("-", ".", "+.") is no number and gives 0.
    if (digits == 0)
        return 0;
    // D is taken like E and rewritten as "e" for the C-locale reader. The exponent is appended
    // only when digits follow, so "1e" and "1e+" read as 1 while "2d3" reads as 2000.
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exponent += s[j++];
        int expDigits = 0;
        while (j < s.size() && isAsciiDigit(s[j])) {
            exponent += s[j++];
            ++expDigits;
        }
        if (expDigits > 0)
            number += exponent;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // Text beyond a double's range, such as "1e999", gives 0 rather than infinity.
    if (!ok || !std::isfinite(value))
        return 0;
    return value;
}

namespace {

// The text of a number that isNumeric() accepts, ready for a C-locale reading; empty otherwise.
QString numericCore(const QString& text)
{
    const QString s = text.trimmed();
    int i = 0;
    QString sign;
    bool dollar = false;
    // At most one sign and one "$" are taken, in either order. A repeated mark is left in place,
    // so the digit reading stops there and the text is refused.
    for (int k = 0; k < 2 && i < s.size(); ++k) {
        if (sign.isEmpty() && (s[i] == u'+' || s[i] == u'-'))
            sign = s[i++];
        else if (!dollar && s[i] == u'$') {
            dollar = true;
            ++i;
        }
    }

    qsizetype at = i;
    const std::optional<NumberDigits> n = readNumberDigits(s, at);
    // The digits must run to the end of the trimmed text and at least one side of the point must
    // have digits: "12abc", "." and "$" are refused.
    if (!n || at != s.size() || (n->whole.isEmpty() && n->fraction.isEmpty()))
        return QString();
    // The result always has digits on both sides of the point: "-$12" becomes "-12.0" and ".5"
    // becomes "0.50".
    return sign + (n->whole.isEmpty() ? QStringLiteral("0") : n->whole) + u'.' + n->fraction + u'0';
}

} // namespace

std::optional<NumberDigits> readNumberDigits(const QString& s, qsizetype& i)
{
    NumberDigits n;
    int group = 0;   // digits since the last comma (or the start)
    bool grouped = false;
    while (i < s.size()) {
        if (isAsciiDigit(s[i])) {
            n.whole += s[i++];
            ++group;
        } else if (s[i] == u',') {
            // A comma needs digits before it. The first group may hold 1 to 3 digits and every
            // later group exactly 3: "1,234,567" passes, while "1234,567" and ",5" fail at a
            // comma.
            if (group == 0 || (grouped && group != 3) || (!grouped && group > 3))
                return std::nullopt;
            grouped = true;
            group = 0;
            ++i;
        } else {
            break;
        }
    }
    // The last group is checked here because no comma follows it: "12,34" fails with a final group
    // of 2.
    if (grouped && group != 3)
        return std::nullopt;
    // The fraction takes no grouping; a point with no digits after it still moves i past it.
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i]))
            n.fraction += s[i++];
    }
    return n;
}

bool isNumeric(const QString& text)
{
    return toNumber(text).has_value();
}

std::optional<double> toNumber(const QString& text)
{
    const QString core = numericCore(text);
    if (core.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(core, &ok);
    // Digit strings too long for a double are refused here, which is why isNumeric() is defined
    // through toNumber().
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double countedValue(const QString& text)
{
    const std::optional<double> n = toNumber(text);
    // "$5" is 5 by toNumber(), where val() would stop at the "$" and give 0; "2.5 HOURS" fails
    // toNumber() and counts as 2.5 by val().
    return n ? *n : val(text);
}

std::optional<qint32> cLng(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Examples of halves going to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    const double r = std::nearbyint(value);   // the default rounding mode sends halves to even
    // The range is checked on the rounded value: 2147483647.4 fits, while 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

std::optional<qint16> cInt(double value)
{
    // The 16-bit range is checked after cLng() rounds, so 32767.5 rounds to 32768 and is refused.
    const std::optional<qint32> l = cLng(value);
    if (!l || *l < std::numeric_limits<qint16>::min() || *l > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(*l);
}

// ---- numeric patterns ------------------------------------------------------------------

namespace {

struct Token
{
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QString text;
};

QList<Token> tokenize(const QString& pattern)
{
    QList<Token> tokens;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A backslash at the very end escapes nothing and falls to the last branch as a literal
        // backslash.
        if (c == u'0')
            tokens.append(Token{Token::Zero, {}});
        else if (c == u'#')
            tokens.append(Token{Token::Hash, {}});
        else if (c == u'.')
            tokens.append(Token{Token::Point, {}});
        else if (c == u',')
            tokens.append(Token{Token::Comma, {}});
        else if (c == u'\\' && i + 1 < pattern.size())
            tokens.append(Token{Token::Literal, QString(pattern[++i])});
        else if (c == u'"') {
            // An unclosed quote takes the rest of the pattern as literal text. Setting i to the
            // closing quote lets the loop's ++i step past it.
            const int end = pattern.indexOf(u'"', i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            tokens.append(Token{Token::Literal, pattern.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            tokens.append(Token{Token::Literal, QString(c)});
        }
    }
    return tokens;
}

bool isPlace(const Token& t)
{
    return t.kind == Token::Zero || t.kind == Token::Hash;
}

// The magnitude as whole digits (no leading zeros; empty for zero) and exactly `decimals`
// fraction digits, rounded half away from zero on its 15-significant-digit decimal text.
void decimalDigits(double magnitude, int decimals, QString& whole, QString& fraction)
{
    // Gives fifteen significant digits in exponent form, e.g. 1234.5 becomes
    // "1.23450000000000e+03". The mantissa drops the point, and the exponent plus one (4 here) is
    // the count of digits before the decimal point.
    const QString e = QString::number(magnitude, 'e', 14);   // d.dddddddddddddde±XX
    const int ePos = e.indexOf(u'e');
    const QString mantissa = e.left(1) + e.mid(2, ePos - 2);
    const int pointPos = e.mid(ePos + 1).toInt() + 1;   // digits before the decimal point

    QString intPart;
    QString fracPart;
    // There are three cases. Below 1 the mantissa is shifted behind zeros (0.05 has pointPos -1
    // and fraction "0500..."). When every digit is whole, zeros are added. Otherwise the mantissa
    // is split at pointPos.
    if (pointPos <= 0) {
        fracPart = QString(-pointPos, u'0') + mantissa;
    } else if (pointPos >= mantissa.size()) {
        intPart = mantissa + QString(pointPos - mantissa.size(), u'0');
    } else {
        intPart = mantissa.left(pointPos);
        fracPart = mantissa.mid(pointPos);
    }

    bool roundUp = false;
    if (fracPart.size() > decimals) {
        // Only the first dropped digit decides, so halves round away from zero on the decimal
        // text: 2.675 prints as "2.67500000000000e+00" and rounds to 2.68.
        roundUp = fracPart[decimals] >= u'5';
        fracPart.truncate(decimals);
    }
    fracPart += QString(decimals - fracPart.size(), u'0');

    QString all = intPart + fracPart;
    // The carry runs through the whole and fraction digits together, and a carry past the first
    // digit adds a leading 1: 9.995 with two decimals turns "999" into "1000", so whole is "10"
    // and fraction "00".
    if (roundUp) {
        int k = all.size() - 1;
        for (; k >= 0; --k) {
            if (all[k] == u'9') {
                all[k] = u'0';
            } else {
                all[k] = QChar(all[k].unicode() + 1);
                break;
            }
        }
        if (k < 0)
            all.prepend(u'1');
    }
    whole = all.left(all.size() - decimals);
    fraction = all.right(decimals);
    // Leading zeros are stripped so a value below 1 has an empty whole part, which format() relies
    // on for "#" places and its zero test.
    int lead = 0;
    while (lead < whole.size() && whole[lead] == u'0')
        ++lead;
    whole.remove(0, lead);
}

} // namespace

QString format(double value, const QString& pattern)
{
    if (!std::isfinite(value))
        return QString();
    if (pattern.isEmpty())
        return QString::number(value, 'g', 15);

    const QList<Token> tokens = tokenize(pattern);
    qsizetype point = -1;
    // Only the first "." is the decimal point; any later one is written back as a plain "." in the
    // fraction.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Point) {
            point = i;
            break;
        }
    }
    const qsizetype intEnd = point < 0 ? tokens.size() : point;

    int decimals = 0;
    int lastZero = -1;
    // Every place after the point counts as a decimal. lastZero is the index of the last "0" among
    // them; trailing zeros up to it are never dropped.
    if (point >= 0) {
        for (qsizetype i = point + 1; i < tokens.size(); ++i) {
            if (isPlace(tokens[i])) {
                if (tokens[i].kind == Token::Zero)
                    lastZero = decimals;
                ++decimals;
            }
        }
    }

    bool grouping = false;
    qsizetype leftmost = -1;
    // A comma anywhere before the point turns on grouping every three digits, whatever its
    // position, so "#,#" groups like "#,###"; the comma tokens themselves are never written.
    for (qsizetype i = 0; i < intEnd; ++i) {
        if (tokens[i].kind == Token::Comma)
            grouping = true;
        else if (isPlace(tokens[i]) && leftmost < 0)
            leftmost = i;
    }

    QString whole;
    QString fraction;
    decimalDigits(std::fabs(value), decimals, whole, fraction);

    // The whole part, filled from the right.
    QString out;
    int emitted = 0;
    qsizetype remaining = whole.size();
    // Digits are prepended from the least significant. A comma goes in before the fourth, seventh
    // and later digits, counting every emitted digit, forced zeros included.
    auto emitDigit = [&](QChar c) {
        if (grouping && emitted > 0 && emitted % 3 == 0)
            out.prepend(u',');
        out.prepend(c);
        ++emitted;
    };
    // Without places, the literals keep their order and the whole digits follow them ungrouped:
    // ".00" gives ".50" for 0.5 and "12.50" for 12.5.
    if (leftmost < 0) {
        // No places before the point: the whole digits still stand in front of it.
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            if (tokens[i].kind == Token::Literal)
                out.prepend(tokens[i].text);
        }
        out += whole;
    } else {
        // With "##,###.00" and 1234.5, the places from the right take 4, 3 and 2. Emitting the
        // fourth digit, 1, prepends a comma first, and the leftmost "#" has nothing left, giving
        // "1,234.50".
        for (qsizetype i = intEnd - 1; i >= 0; --i) {
            const Token& t = tokens[i];
            if (t.kind == Token::Literal) {
                out.prepend(t.text);
            } else if (isPlace(t)) {
                // The leftmost place takes every remaining digit, so "#0" with 1234 still shows
                // all four. If nothing is left, it shows 0 only when it is a "0" place.
                if (i == leftmost) {
                    if (remaining == 0 && t.kind == Token::Zero)
                        emitDigit(u'0');
                    while (remaining > 0)
                        emitDigit(whole[--remaining]);
                } else if (remaining > 0) {
                    emitDigit(whole[--remaining]);
                } else if (t.kind == Token::Zero) {
                    emitDigit(u'0');
                }
            }
        }
    }

    // The fraction, filled from the left; "#" places drop trailing zeros.
    if (point >= 0) {
        int keep = decimals;
        // Trailing zeros are cut only in places after the last "0": "0.0#" with 2.5 has fraction
        // "50", lastZero 0 and keep 1, giving "2.5". Places past keep print nothing.
        while (keep > lastZero + 1 && fraction[keep - 1] == u'0')
            --keep;
        out += u'.';
        int place = 0;
        for (qsizetype i = point + 1; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (isPlace(t)) {
                if (place < keep)
                    out += fraction[place];
                ++place;
            } else if (t.kind == Token::Point || t.kind == Token::Comma) {
                // A later point, or any comma after the decimal point, is written literally rather
                // than as a separator.
                out += t.kind == Token::Point ? u'.' : u',';
            } else {
                out += t.text;
            }
        }
    }

    // The sign follows the rounded digits, so -0.004 through "0.00" writes "0.00" without a minus.
    bool zero = whole.isEmpty();
    for (QChar c : fraction)
        zero = zero && c == u'0';
    if (value < 0 && !zero)
        out.prepend(u'-');
    return out;
}

QString format(const QString& text, const QString& pattern)
{
    // "1,000" is formatted as 1000, while a text such as "N/A" is returned untouched.
    const std::optional<double> value = toNumber(text);
    return value ? format(*value, pattern) : text;
}

// ---- date patterns ---------------------------------------------------------------------

namespace {

struct DateToken
{
    enum Kind { Literal, Day, Month, Year, Hour, Minute, Second, AmPm, AP } kind;
    int count = 0;
    QString text;
    bool lower = false;
};

QList<DateToken> tokenizeDate(const QString& pattern)
{
    QList<DateToken> tokens;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        // am/pm and a/p are matched before the letters, so their "m" never starts a month token.
        // The case of their first letter alone picks the output case.
        if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            tokens.append(DateToken{DateToken::AmPm, 0, {}, c.isLower()});
            i += 5;
        } else if (pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            tokens.append(DateToken{DateToken::AP, 0, {}, c.isLower()});
            i += 3;
        } else if (QStringLiteral("dmyhns").contains(l)) {
            int n = 0;
            while (i < pattern.size() && pattern[i].toLower() == l) {
                ++n;
                ++i;
            }
            static const QString letters = QStringLiteral("dmyhns");
            static const DateToken::Kind kinds[] = {DateToken::Day, DateToken::Month, DateToken::Year,
                                                    DateToken::Hour, DateToken::Minute, DateToken::Second};
            tokens.append({kinds[letters.indexOf(l)], n, {}, false});
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            tokens.append(DateToken{DateToken::Literal, 0, QString(pattern[i + 1]), false});
            i += 2;
        } else if (c == u'"') {
            const int end = pattern.indexOf(u'"', i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            tokens.append(DateToken{DateToken::Literal, 0, pattern.mid(i + 1, stop - i - 1), false});
            // Unlike tokenize(), i jumps past the closing quote here because this loop has no
            // increment of its own.
            i = stop + 1;
        } else {
            tokens.append(DateToken{DateToken::Literal, 0, QString(c), false});
            ++i;
        }
    }
    // "m" is the minute right after an hour or right before a second.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // Only one- and two-letter m tokens can become minutes. Literals are skipped when looking
        // for the neighbour ("h:mm"), but any other token in between breaks the link.
        if (tokens[i].kind != DateToken::Month || tokens[i].count > 2)
            continue;
        qsizetype p = i - 1;
        while (p >= 0 && tokens[p].kind == DateToken::Literal)
            --p;
        qsizetype n = i + 1;
        while (n < tokens.size() && tokens[n].kind == DateToken::Literal)
            ++n;
        if ((p >= 0 && tokens[p].kind == DateToken::Hour) || (n < tokens.size() && tokens[n].kind == DateToken::Second))
            tokens[i].kind = DateToken::Minute;
    }
    return tokens;
}

QString padded(int value, int count)
{
    // One letter gives no padding, two give two digits: 5 is "5" with count 1 and "05" with count
    // 2.
    return count >= 2 ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

} // namespace

QString formatDateTime(const QDateTime& when, const QString& pattern)
{
    const QList<DateToken> tokens = tokenizeDate(pattern);
    // Any AM/PM or A/P token anywhere in the pattern switches every hour token to the 12-hour
    // clock.
    bool twelveHour = false;
    for (const DateToken& t : tokens)
        twelveHour = twelveHour || t.kind == DateToken::AmPm || t.kind == DateToken::AP;

    const QDate d = when.date();
    const QTime t = when.time();
    // Names come from a fixed English locale, so the output never follows the user's language.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QString out;
    for (const DateToken& k : tokens) {
        switch (k.kind) {
        case DateToken::Literal:
            out += k.text;
            break;
        case DateToken::Day:
            // Three letters give the short weekday name, four or more the long one.
            if (k.count <= 2)
                out += padded(d.day(), k.count);
            else
                out += english.dayName(d.dayOfWeek(), k.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case DateToken::Month:
            if (k.count <= 2)
                out += padded(d.month(), k.count);
            else
                out += english.monthName(d.month(), k.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case DateToken::Year:
            // A single y is the day of the year (1 to 366); three or more y letters write the full
            // year padded to four digits.
            if (k.count == 1)
                out += QString::number(d.dayOfYear());
            else if (k.count == 2)
                out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            else
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case DateToken::Hour: {
            int h = t.hour();
            if (twelveHour) {
                // Hours 0 and 12 both show as 12: 00:30 is 12:30 AM and 13:05 is 1:05 PM.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += padded(h, k.count);
            break;
        }
        case DateToken::Minute:
            out += padded(t.minute(), k.count);
            break;
        case DateToken::Second:
            out += padded(t.second(), k.count);
            break;
        case DateToken::AmPm: {
            // Noon and later are PM, whatever the hour tokens show.
            const QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += k.lower ? s.toLower() : s;
            break;
        }
        case DateToken::AP: {
            const QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += k.lower ? s.toLower() : s;
            break;
        }
        }
    }
    return out;
}

QString formatDate(const QDate& date, const QString& pattern)
{
    // The date is placed at midnight, so time tokens in the pattern print zeros.
    return formatDateTime(QDateTime(date, QTime(0, 0)), pattern);
}

QString formatTime(const QTime& time, const QString& pattern)
{
    // The time is placed on 1899-12-30, so any date tokens in the pattern print that date.
    return formatDateTime(QDateTime(QDate(1899, 12, 30), time), pattern);
}

// ---- Yes/No, colours, twips ------------------------------------------------------------

bool isTrue(const QVariant& value)
{
    // Null and invalid variants are never true.
    if (value.isNull() || !value.isValid())
        return false;
    // A real bool counts by its own value. Anything else must convert to the whole number -1, so 1
    // and "yes" are not true, while -1 and the text "-1" are.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n == TrueValue;
}

quint32 colorNumber(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Red goes to bits 0-7, green to 8-15 and blue to 16-23: pure red is 255, pure blue 16711680.
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

QColor colorFromNumber(quint32 number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

QString colorText(const QColor& color)
{
    return QString::number(colorNumber(color));
}

std::optional<QColor> colorFromText(const QString& text)
{
    const QString s = text.trimmed();
    qint64 number = -1;
    // "&H" text is read by val(), which turns 16-bit values negative. So "&HFFFF" gives -1 and is
    // refused below, while "&HFFFFC0" gives 16777152 and passes. Any other text must be a plain
    // whole number.
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        number = qint64(val(s));
    } else {
        bool ok = false;
        number = s.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (number < 0 || number > 0xFFFFFF)
        return std::nullopt;
    return colorFromNumber(quint32(number));
}

int twipsToPixels(int twips)
{
    // 22 twips is about 1.47 pixels and rounds to 1; 23 twips rounds to 2.
    return int(std::lround(double(twips) / TwipsPerPixel));
}

int pixelsToTwips(int pixels)
{
    // Exact in this direction: 2 pixels are 30 twips.
    return pixels * TwipsPerPixel;
}

double twipsToDots(double twips, double dotsPerInch)
{
    // 1440 twips (one inch) at 300 dpi is 300 dots.
    return twips * dotsPerInch / TwipsPerInch;
}

} // namespace Vb
