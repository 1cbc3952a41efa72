#include "platform/Money.h"

#include "platform/VbFormat.h"

#include <limits>

namespace Money {

namespace {

void skipBlanks(const QString& s, qsizetype& i)
{
    while (i < s.size() && s[i] == u' ')
        ++i;
}

// Takes `mark` at `i` when it stands there, in any letter case.
bool takeMark(const QString& s, qsizetype& i, QStringView mark)
{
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
    if (!frontMark)
        takeMark(s, i, u"kr");
    if (i != s.size())
        return std::nullopt;

    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max());
    quint64 cents = 0;
    for (QChar c : whole) {
        const quint64 d = quint64(c.unicode() - u'0');
        if (cents > (limit - d) / 10)
            return std::nullopt;
        cents = cents * 10 + d;
    }
    for (int k = 0; k < 2; ++k) {
        const quint64 d = k < fraction.size() ? quint64(fraction[k].unicode() - u'0') : 0;
        if (cents > (limit - d) / 10)
            return std::nullopt;
        cents = cents * 10 + d;
    }
    // The half cent goes away from zero: only the third decimal decides.
    if (fraction.size() > 2 && fraction[2] >= u'5') {
        if (cents == limit)
            return std::nullopt;
        ++cents;
    }
    return negative ? -qint64(cents) : qint64(cents);
}

QString writePlain(qint64 cents)
{
    const quint64 magnitude = cents < 0 ? quint64(-(cents + 1)) + 1 : quint64(cents);
    const quint64 whole = magnitude / 100;
    const int fraction = int(magnitude % 100);

    QString digits = whole == 0 ? QString() : QString::number(whole);
    for (qsizetype k = digits.size() - 3; k > 0; k -= 3)
        digits.insert(k, u',');
    QString out = digits + u'.' + QChar(u'0' + fraction / 10) + QChar(u'0' + fraction % 10);
    return cents < 0 ? u'-' + out : out;
}

QString write(qint64 cents, Currency currency)
{
    QString number = writePlain(cents);
    const bool negative = number.startsWith(u'-');
    if (negative)
        number.remove(0, 1);
    const QString out = markGoesBehind(currency) ? number + markOf(currency) : markOf(currency) + number;
    return negative ? u'-' + out : out;
}

std::optional<qint64> add(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

} // namespace Money
