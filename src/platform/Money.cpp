/*
 * Reads and writes money as signed 64-bit cents, and plain numbers as whole units at a decimal
 * scale, with no floating point anywhere. The strict readers move one index through the trimmed
 * text with small helpers that pass blanks, a sign and a currency mark, then hand the digits to
 * Vb::readNumberDigits. Conversions between decimals and cents, and products with quantities and
 * rates, are made in 128-bit integers. They all round through divideRounded, which rounds halves
 * away from zero and gives nothing when the result leaves 64 bits. readLeading is a lenient
 * single-pass reader that gives 0 instead of failing.
 */
#include "platform/Money.h"

#include "platform/VbFormat.h"

#include <limits>

namespace Money {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

void skipBlanks(const QString& s, qsizetype& i)
{
    while (i < s.size() && s[i] == u' ')
        ++i;
}

// Takes `mark` at `i` when it stands there, in any letter case.
bool takeMark(const QString& s, qsizetype& i, QStringView mark)
{
    // The length test comes first so that mid() is never asked for characters past the end; on no
    // match `i` is left where it was.
    if (s.size() - i < mark.size() || QStringView(s).mid(i, mark.size()).compare(mark, Qt::CaseInsensitive) != 0)
        return false;
    i += mark.size();
    return true;
}

bool takeFrontMark(const QString& s, qsizetype& i)
{
    // "SR" before "R", so that the riyal's mark is not read as the rand's and an "S".
    for (QStringView mark : {QStringView(u"$"), QStringView(u"\u00a3"), QStringView(u"\u20ac"), QStringView(u"SR"),
                             QStringView(u"R")}) {
        if (takeMark(s, i, mark))
            return true;
    }
    return false;
}

bool takeSign(const QString& s, qsizetype& i, bool& negative)
{
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
        return true;
    }
    return false;
}

} // namespace

std::optional<Currency> fromSetting(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Only the seven numbers the enum defines pass, so the cast below always names one of its
    // values.
    if (!ok || n < 1 || n > 7)
        return std::nullopt;
    return Currency(n);
}

QString markOf(Currency currency)
{
    switch (currency) {
    case Currency::Dollar: return QStringLiteral("$");
    case Currency::Pound: return QStringLiteral("\u00a3");
    case Currency::Euro: return QStringLiteral("\u20ac");
    case Currency::None: return QString();
    case Currency::Riyal: return QStringLiteral("SR");
    case Currency::Rand: return QStringLiteral("R");
    case Currency::Krona: return QStringLiteral(" kr");
    }
    return QString();
}

bool markGoesBehind(Currency currency)
{
    return currency == Currency::Krona;
}

std::optional<qint64> read(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    bool signed_ = takeSign(s, i, negative);
    skipBlanks(s, i);
    const bool frontMark = takeFrontMark(s, i);
    skipBlanks(s, i);
    // A sign is taken before or after the front mark but only once: after "-$" no second sign is
    // consumed here.
    if (!signed_)
        signed_ = takeSign(s, i, negative);

    const std::optional<Vb::NumberDigits> digits = Vb::readNumberDigits(s, i);
    if (!digits)
        return std::nullopt;
    const QString& whole = digits->whole;
    const QString& fraction = digits->fraction;
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    skipBlanks(s, i);
    // The "kr" behind is tried only when no mark stood in front, so "$5 kr" leaves " kr" unread
    // and fails at the end test.
    if (!frontMark)
        takeMark(s, i, u"kr");
    if (i != s.size())
        return std::nullopt;

    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max());
    quint64 cents = 0;
    for (QChar c : whole) {
        const quint64 d = quint64(c.unicode() - u'0');
        // Testing against (limit - d) / 10 before multiplying keeps cents * 10 + d within qint64's
        // maximum, so no step can wrap.
        if (cents > (limit - d) / 10)
            return std::nullopt;
        cents = cents * 10 + d;
    }
    // Exactly two decimals are appended, missing ones as zeros: "1.5" gives 1, then 5, then 0,
    // which is 150 cents.
    for (int k = 0; k < 2; ++k) {
        const quint64 d = k < fraction.size() ? quint64(fraction[k].unicode() - u'0') : 0;
        if (cents > (limit - d) / 10)
            return std::nullopt;
        cents = cents * 10 + d;
    }
    // The half cent goes away from zero: only the third decimal decides.
    if (fraction.size() > 2 && fraction[2] >= u'5') {
        // Adding the rounding cent to the largest amount would leave qint64.
        if (cents == limit)
            return std::nullopt;
        ++cents;
    }
    return negative ? -qint64(cents) : qint64(cents);
}

QString writePlain(qint64 cents)
{
    // Negating cents + 1 first keeps the smallest qint64 from overflowing: -5 gives 4, then 5.
    const quint64 magnitude = cents < 0 ? quint64(-(cents + 1)) + 1 : quint64(cents);
    const quint64 whole = magnitude / 100;
    const int fraction = int(magnitude % 100);

    QString digits = whole == 0 ? QString() : QString::number(whole);
    // Commas go in from the right every three digits: "1234567" gets one at 4, then at 1, giving
    // "1,234,567".
    for (qsizetype k = digits.size() - 3; k > 0; k -= 3)
        digits.insert(k, u',');
    QString out = digits + u'.' + QChar(u'0' + fraction / 10) + QChar(u'0' + fraction % 10);
    return cents < 0 ? u'-' + out : out;
}

QString write(qint64 cents, Currency currency)
{
    QString number = writePlain(cents);
    // The sign is lifted off so that it stands before the mark: "-$1,250.00", not "$-1,250.00".
    const bool negative = number.startsWith(u'-');
    if (negative)
        number.remove(0, 1);
    const QString out = markGoesBehind(currency) ? number + markOf(currency) : markOf(currency) + number;
    return negative ? u'-' + out : out;
}

namespace {

// Products of cents and factors need more than 64 bits before they are divided back.
__extension__ typedef __int128 Wide;

// value / divisor rounded half away from zero; divisor > 0.
std::optional<qint64> divideRounded(Wide value, Wide divisor)
{
    const bool negative = value < 0;
    const Wide magnitude = negative ? -value : value;
    Wide q = magnitude / divisor;
    // A remainder of at least half the divisor rounds the magnitude up: 7 / 2 gives 3 with
    // remainder 1, and 1 * 2 >= 2 makes it 4; -7 / 2 gives -4.
    if ((magnitude % divisor) * 2 >= divisor)
        ++q;
    if (q > Wide(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return negative ? -qint64(q) : qint64(q);
}

Wide powerOfTen(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

std::optional<Decimal> readNumber(const QString& text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    takeSign(s, i, negative);
    const std::optional<Vb::NumberDigits> n = Vb::readNumberDigits(s, i);
    if (!n || (n->whole.isEmpty() && n->fraction.isEmpty()) || i != s.size() || n->fraction.size() > 9)
        return std::nullopt;
    const int scale = int(n->fraction.size());
    QString digits = n->whole + n->fraction;
    // Leading zeros are dropped so that the 18-digit limit counts only significant ones. Eighteen
    // digits always fit in qint64: "1.50" gives "150", which is 150 units at scale 2.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > 18)
        return std::nullopt;
    const qint64 units = digits.toLongLong();
    return Decimal{negative ? -units : units, scale};
}

QString writeNumber(const Decimal& number)
{
    const bool negative = number.units < 0;
    QString digits = QString::number(negative ? -number.units : number.units);
    if (number.scale > 0) {
        // Zeros are padded so that a digit stands before the point: 5 units at scale 2 becomes
        // "005", then "0.05".
        while (digits.size() <= number.scale)
            digits.prepend(u'0');
        digits.insert(digits.size() - number.scale, u'.');
    }
    return negative ? u'-' + digits : digits;
}

std::optional<qint64> centsOf(const Decimal& number)
{
    // A scale of 2 or less is multiplied up, so 15 at scale 1 is 150 cents. A larger scale is
    // divided down with rounding, so 2675 at scale 3 is 267.5, which rounds to 268.
    if (number.scale <= 2)
        return divideRounded(Wide(number.units) * powerOfTen(2 - number.scale), 1);
    return divideRounded(number.units, powerOfTen(number.scale - 2));
}

qint64 readLeading(QStringView text, bool skipCommas)
{
    // One pass, no copies: the lists read a dozen amounts of every row this way.
    qsizetype i = 0;
    auto skip = [&] {
        while (i < text.size() && (Vb::isBlank(text[i]) || (skipCommas && text[i] == u',')))
            ++i;
    };
    skip();
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 units = 0;
    int digits = 0;
    int scale = 0;
    bool any = false;
    for (skip(); i < text.size() && isDigit(text[i]); ++i, skip()) {
        any = true;
        // The digit count starts only at the first nonzero digit, so leading zeros cost nothing.
        // Digits past 18 are still passed over but add nothing.
        if (digits < 18) {   // beyond what cents hold: the figure is cut, never wrapped
            units = units * 10 + (text[i].unicode() - u'0');
            if (units != 0)
                ++digits;
        }
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (skip(); i < text.size() && isDigit(text[i]); ++i, skip()) {
            any = true;
            // At most three decimals are kept, the third deciding the rounding in centsOf:
            // "1.2345" keeps 1234 at scale 3, which is 123.4 and rounds to 123 cents.
            if (scale < 3 && digits < 18) {
                units = units * 10 + (text[i].unicode() - u'0');
                ++scale;
                ++digits;
            }
        }
    }
    if (!any)
        return 0;
    // An amount that leaves 64-bit cents once scaled up, such as 18 whole digits times 100, reads
    // as 0.
    return centsOf(Decimal{negative ? -units : units, scale}).value_or(0);
}

std::optional<qint64> times(const Decimal& quantity, qint64 cents)
{
    // Example: 1.5 x 19.99 is 15 * 1999 = 29985 at scale 1, and 29985 / 10 = 2998.5 rounds to
    // 2999.
    return divideRounded(Wide(quantity.units) * cents, powerOfTen(quantity.scale));
}

std::optional<qint64> rateOf(qint64 cents, const Decimal& percent)
{
    // Example: 6 % of 1225 cents is 1225 * 6 / 100 = 73.5, which rounds to 74.
    return divideRounded(Wide(cents) * percent.units, powerOfTen(percent.scale) * 100);
}

std::optional<qint64> add(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

} // namespace Money
