#include "common/Totals.h"

#include "platform/Money.h"
#include "platform/VbFormat.h"

#include <algorithm>
#include <limits>

namespace Totals {

namespace {

std::optional<Money::Decimal> number(const QString& text)
{
    return Money::readNumber(text);
}

// A stored rate that is itself no number falls back to the program's own default.
QString usableStoredRate(const QString& storedRate)
{
    return isStorableRate(storedRate) ? storedRate.trimmed() : QStringLiteral("6.00");
}

// An amount that reads back as the same cents once written: what the boxes, the stored row and
// the lists read is what was computed. Beyond 18 digits the readers give up (or cut), so a figure
// there is no amount, however well it fits 64 bits.
bool readsBack(qint64 cents)
{
    return strictCents(amountText(cents)) == cents;
}

std::optional<qint64> usableAmount(std::optional<qint64> cents)
{
    return cents && readsBack(*cents) ? cents : std::nullopt;
}

std::optional<qint64> taxOf(qint64 base, const QString& rate)
{
    const std::optional<Money::Decimal> percent = number(rate);
    if (!percent)
        return std::nullopt;
    return Money::rateOf(base, *percent);
}

} // namespace

std::optional<qint64> strictCents(const QString& text)
{
    const std::optional<Money::Decimal> n = number(text);
    if (!n)
        return std::nullopt;
    return Money::centsOf(*n);
}

qint64 lenientCents(const QString& text, bool commasRemoved)
{
    return Money::readLeading(text, commasRemoved);
}

QString amountText(qint64 cents)
{
    return Money::writePlain(cents);
}

QString formatted(const QString& text)
{
    const std::optional<qint64> cents = strictCents(text);
    return cents ? amountText(*cents) : text;
}

QString inCurrency(const QString& text, std::optional<Money::Currency> currency)
{
    if (!currency || *currency == Money::Currency::None)
        return text;
    const QString mark = Money::markOf(*currency);
    if (*currency == Money::Currency::Riyal)
        return mark + formatted(text);
    if (Money::markGoesBehind(*currency))
        return formatted(text) + mark;
    const std::optional<qint64> cents = strictCents(text);
    return cents ? Money::write(*cents, *currency) : text;
}

Boxes fncTotals(Boxes b)
{
    // A figure beyond what an amount holds is said (tooLarge) and its box left empty, never made
    // smaller by leaving a line out.
    b.tooLarge = false;
    const auto usable = [&b](std::optional<qint64> cents) {
        cents = usableAmount(cents);
        b.tooLarge = b.tooLarge || !cents;
        return cents;
    };

    // Subtotal: what the ten lines add up to.
    std::optional<qint64> sum = 0;
    for (const QString& e : b.extended) {
        if (sum)
            sum = usable(Money::add(*sum, lenientCents(e, true)));
    }
    if (!sum) {
        b.subtotal.clear();
        b.netSubtotal.clear();
        b.salesTax.clear();
        b.total.clear();
        return b;
    }
    b.subtotal = amountText(*sum);

    // Net subtotal: a discount that is no number (typing in progress) leaves the last figure.
    if (b.discount.isEmpty()) {
        b.netSubtotal = b.subtotal;
    } else if (const std::optional<qint64> d = strictCents(b.discount)) {
        const std::optional<qint64> net = usable(*d == std::numeric_limits<qint64>::min() ? std::nullopt : Money::add(*sum, -*d));
        b.netSubtotal = net ? amountText(*net) : QString();
    }
    b.netSubtotal = formatted(b.netSubtotal);

    // Sales tax, from the net subtotal as shown.
    if (b.taxShipping != TaxShipping::Neither) {
        std::optional<qint64> base = strictCents(b.netSubtotal);
        if (base && b.taxShipping == TaxShipping::Yes && !b.shipping.isEmpty()) {
            if (const std::optional<qint64> h = strictCents(b.shipping))
                base = usable(Money::add(*base, *h));
            else
                base = std::nullopt;
        }
        if (base && number(b.rate)) {
            const std::optional<qint64> tax = usable(taxOf(*base, b.rate));
            b.salesTax = tax ? amountText(*tax) : QString();
        }
    }

    // Total: net subtotal, shipping and the tax as the boxes now stand.
    std::optional<qint64> total = strictCents(b.netSubtotal);
    if (total && !b.shipping.isEmpty()) {
        const std::optional<qint64> h = strictCents(b.shipping);
        total = h ? usable(Money::add(*total, *h)) : std::nullopt;
    }
    if (total) {
        const std::optional<qint64> tax = strictCents(b.salesTax);
        total = tax ? usable(Money::add(*total, *tax)) : std::nullopt;
    }
    if (total)
        b.total = amountText(*total);
    else if (b.tooLarge)
        b.total.clear();
    b.total = formatted(b.total.trimmed());
    return b;
}

LineOutcome lineLeft(Line line)
{
    LineOutcome out;
    line.unitPrice = line.unitPrice.trimmed();
    if (line.quantity.isEmpty() || line.unitPrice.isEmpty())
        line.extended.clear();
    // Each box is read once: the price is written from the cents read, never read back from
    // its written text.
    const std::optional<Money::Decimal> quantity = line.quantity.isEmpty() ? std::nullopt : number(line.quantity);
    const std::optional<qint64> price = line.unitPrice.isEmpty() ? std::nullopt : strictCents(line.unitPrice);
    if (!line.quantity.isEmpty() && !quantity) {
        line.quantity.clear();
        out.fault = LineFault::Quantity;
    }
    if (!line.unitPrice.isEmpty() && !price) {
        const bool typedNumber = unreadableAmount(line.unitPrice);
        line.unitPrice.clear();
        line.extended.clear();
        if (out.fault == LineFault::None)
            out.fault = typedNumber ? LineFault::Amount : LineFault::UnitPrice;
    }
    if (!quantity || !price) {
        out.line = line;
        return out;
    }
    const qint64 cents = price.value_or(0);
    if (!readsBack(cents)) {   // more digits than an amount holds, once written
        line.unitPrice.clear();
        line.extended.clear();
        out.fault = LineFault::Amount;
        out.line = line;
        return out;
    }
    line.unitPrice = amountText(cents);
    const std::optional<qint64> product = usableAmount(Money::times(*quantity, cents));
    if (product) {
        line.extended = amountText(*product);
    } else {
        line.extended.clear();
        out.fault = LineFault::Amount;
    }
    out.line = line;
    return out;
}

DiscountOutcome discountLeft(const QString& discount, const QString& subtotal)
{
    DiscountOutcome out;
    out.text = shippingLeft(discount);
    if (!out.text.isEmpty() && lenientCents(subtotal, true) < lenientCents(out.text, true))
        out.aboveSubtotal = true;
    out.unreadable = unreadableAmount(discount);
    return out;
}

bool unreadableAmount(const QString& text)
{
    // Written as the strict reading asks (a sign, digits grouped by commas, one point), with more
    // digits than cents hold; anything else is simply no number.
    const QString t = text.trimmed();
    if (strictCents(t))
        return false;
    qsizetype i = (t.startsWith(u'+') || t.startsWith(u'-')) ? 1 : 0;
    const std::optional<Vb::NumberDigits> n = Vb::readNumberDigits(t, i);
    return n && i == t.size() && !(n->whole.isEmpty() && n->fraction.isEmpty());
}

QString shippingLeft(const QString& shipping)
{
    const QString text = formatted(shipping);
    if (!strictCents(text) || lenientCents(text, false) <= 0)
        return QString();
    return text;
}

RateOutcome rateLeft(const QString& rate, const QString& storedRate)
{
    const QString t = rate.trimmed();
    if (t.isEmpty())
        return {t, RateFault::None};
    const std::optional<Money::Decimal> n = number(t);
    if (!n)
        return {usableStoredRate(storedRate), RateFault::NotANumber};
    if (n->units < 0)
        return {usableStoredRate(storedRate), RateFault::BelowZero};
    return {t, RateFault::None};
}

RateOutcome rateStepped(const QString& rate, bool up, const QString& storedRate)
{
    std::optional<Money::Decimal> n = number(rate);
    if (!n)
        return {rate, RateFault::None};
    if (n->scale == 0) {
        n->units *= 10;
        n->scale = 1;
    }
    qint64 tenth = 1;
    for (int k = 1; k < n->scale; ++k)
        tenth *= 10;
    n->units += up ? tenth : -tenth;
    return rateLeft(Vb::format(Money::writeNumber(*n), QStringLiteral("##.00")), storedRate);
}

bool isStorableRate(const QString& rate)
{
    const std::optional<Money::Decimal> n = number(rate);
    return n && n->units >= 0;
}

qint64 storedTotal(const QStringList& extended, const QString& discount, const QString& shipping, const QString& rate,
                   bool taxShipping)
{
    // Each figure read leniently holds at most 18 digits, so the sums fit 128 bits; a total
    // beyond 64-bit cents is held at the nearest figure that is.
    __extension__ typedef __int128 Wide;
    Wide s = 0;
    for (const QString& e : extended)
        s += lenientCents(e, true);
    const Wide d = lenientCents(discount, true);
    const Wide h = lenientCents(shipping, true);
    const Money::Decimal percent = number(rate).value_or(Money::Decimal{Money::readLeading(rate), 2});
    const auto held = [](Wide v) {
        return qint64(std::clamp<Wide>(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    };
    const auto withTax = [&](Wide base) { return base + Money::rateOf(held(base), percent).value_or(0); };
    return held(taxShipping ? withTax(s - d + h) : withTax(s - d) + h);
}

QString nonNumericText()
{
    return QStringLiteral("You entered a non-numeric number.");
}

QString discountAboveText()
{
    return QStringLiteral("You have entered a discount amount that is greater than your subtotal.");
}

QString discountAboveTitle()
{
    return QStringLiteral("Possible Error");
}

QString unreadableAmountText()
{
    return QStringLiteral("The number you entered can't be used as an amount: it has more digits than an amount holds, so the box "
                          "was emptied.");
}

QString rateBelowZeroText()
{
    return QStringLiteral("The Sales tax rate is less than zero");
}

QString rateNotNumberText()
{
    return QStringLiteral("The Sales tax rate is not a number");
}

} // namespace Totals
