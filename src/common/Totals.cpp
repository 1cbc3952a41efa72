#include "common/Totals.h"

#include "platform/Money.h"
#include "platform/VbFormat.h"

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
    // Subtotal: what the ten lines add up to.
    qint64 sum = 0;
    for (const QString& e : b.extended)
        sum = Money::add(sum, lenientCents(e, true)).value_or(sum);
    b.subtotal = amountText(sum);

    // Net subtotal: a discount that is no number (typing in progress) leaves the last figure.
    if (b.discount.isEmpty()) {
        b.netSubtotal = b.subtotal;
    } else if (const std::optional<qint64> d = strictCents(b.discount)) {
        b.netSubtotal = amountText(sum - *d);
    }
    b.netSubtotal = formatted(b.netSubtotal);

    // Sales tax, from the net subtotal as shown.
    if (b.taxShipping != TaxShipping::Neither) {
        std::optional<qint64> base = strictCents(b.netSubtotal);
        if (base && b.taxShipping == TaxShipping::Yes && !b.shipping.isEmpty()) {
            const std::optional<qint64> h = strictCents(b.shipping);
            base = h ? Money::add(*base, *h) : std::nullopt;
        }
        if (base) {
            if (const std::optional<qint64> tax = taxOf(*base, b.rate))
                b.salesTax = amountText(*tax);
        }
    }

    // Total: net subtotal, shipping and the tax as the boxes now stand.
    std::optional<qint64> total = strictCents(b.netSubtotal);
    if (total && !b.shipping.isEmpty()) {
        const std::optional<qint64> h = strictCents(b.shipping);
        total = h ? Money::add(*total, *h) : std::nullopt;
    }
    if (total) {
        const std::optional<qint64> tax = strictCents(b.salesTax);
        total = tax ? Money::add(*total, *tax) : std::nullopt;
    }
    if (total)
        b.total = amountText(*total);
    b.total = formatted(b.total.trimmed());
    return b;
}

LineOutcome lineLeft(Line line)
{
    LineOutcome out;
    line.unitPrice = line.unitPrice.trimmed();
    if (line.quantity.isEmpty() || line.unitPrice.isEmpty())
        line.extended.clear();
    const bool quantityBad = !line.quantity.isEmpty() && !number(line.quantity);
    const bool priceBad = !line.unitPrice.isEmpty() && !strictCents(line.unitPrice);
    if (quantityBad) {
        line.quantity.clear();
        out.fault = LineFault::Quantity;
    }
    if (priceBad) {
        line.unitPrice.clear();
        line.extended.clear();
        if (out.fault == LineFault::None)
            out.fault = LineFault::UnitPrice;
    }
    if (line.quantity.isEmpty() || line.unitPrice.isEmpty() || quantityBad || priceBad) {
        out.line = line;
        return out;
    }
    line.unitPrice = formatted(line.unitPrice);
    const std::optional<qint64> product = Money::times(*number(line.quantity), *strictCents(line.unitPrice));
    if (product)
        line.extended = amountText(*product);
    out.line = line;
    return out;
}

DiscountOutcome discountLeft(const QString& discount, const QString& subtotal)
{
    DiscountOutcome out;
    out.text = shippingLeft(discount);
    if (!out.text.isEmpty() && lenientCents(subtotal, true) < lenientCents(out.text, true))
        out.aboveSubtotal = true;
    return out;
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
    qint64 s = 0;
    for (const QString& e : extended)
        s = Money::add(s, lenientCents(e, true)).value_or(s);
    const qint64 d = lenientCents(discount, true);
    const qint64 h = lenientCents(shipping, true);
    const Money::Decimal percent = number(rate).value_or(Money::Decimal{Money::readLeading(rate), 2});
    if (taxShipping) {
        const qint64 base = s - d + h;
        return base + Money::rateOf(base, percent).value_or(0);
    }
    const qint64 net = s - d;
    return net + Money::rateOf(net, percent).value_or(0) + h;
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

QString rateBelowZeroText()
{
    return QStringLiteral("The Sales tax rate is less than zero");
}

QString rateNotNumberText()
{
    return QStringLiteral("The Sales tax rate is not a number");
}

} // namespace Totals
