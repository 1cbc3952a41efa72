#pragma once

#include <QString>

#include <optional>

// Amounts of money, held exactly as whole cents. Nothing here passes through binary floating
// point: "0.1 + 0.2" is 30 cents and a column of a thousand costs adds up to the cent.
namespace Money {

// The currencies of the currency menu, numbered as the CurrencyType setting stores them.
enum class Currency { Dollar = 1, Pound = 2, Euro = 3, None = 4, Riyal = 5, Rand = 6, Krona = 7 };

// The currency of a stored CurrencyType ("1" to "7"); nothing for any other text.
std::optional<Currency> fromSetting(const QString& text);

// The mark written with an amount: "$", "£", "€", "", "SR", "R" in front, " kr" behind.
QString markOf(Currency currency);
bool markGoesBehind(Currency currency);

// The amount a text holds, in cents: surrounding blanks, an optional sign, at most one mark of
// any of the currencies (in front: $ £ € SR R; behind: kr; in any letter case, with or without
// a blank between mark and digits; the sign before or after a front mark), then digits, plain
// or grouped by three with commas, and an optional decimal point with digits on at least one
// side. More than two decimals are rounded half away from zero ("0.005" is one cent, "-0.005"
// minus one). Nothing for any other text, or an amount beyond what 64-bit cents hold.
std::optional<qint64> read(const QString& text);

// Cents written as "##,###.00": thousands grouped by commas, two decimals, no digit before the
// point below one (".50", ".00"), the minus sign in front of the whole text, the mark of the
// currency in its place ("$1,250.00", "-$1,250.00", "1,250.00 kr").
QString write(qint64 cents, Currency currency);

// Cents as plain "##,###.00" with no mark.
QString writePlain(qint64 cents);

// Sums that would leave 64-bit cents give nothing.
std::optional<qint64> add(qint64 a, qint64 b);

// A plain number exactly as typed: `units` in steps of 10^-scale ("1.50" is 150 at scale 2).
struct Decimal
{
    qint64 units = 0;
    int scale = 0;
};

// The whole text as one plain number: surrounding blanks, an optional sign, digits plain or
// grouped by three with commas, an optional point with digits on at least one side, at most 9
// decimals. No currency mark, no exponent. Nothing for any other text.
std::optional<Decimal> readNumber(const QString& text);

// The number as plain text ("-1.5", "0.1"), trailing zeros kept as typed.
QString writeNumber(const Decimal& number);

// Cents of a number, halves away from zero ("2.675" is 268).
std::optional<qint64> centsOf(const Decimal& number);

// The number a text starts with, in cents: white space (Vb::isBlank) anywhere is skipped, an
// optional sign, digits and one point; reading stops at anything else ("12abc" is 1200, "1,250" is 100);
// no number at all is 0. Halves of a cent go away from zero. With skipCommas every "," is
// passed over as a blank is ("1,250" is 125000).
qint64 readLeading(QStringView text, bool skipCommas = false);

// A quantity times a price in cents, rounded to the cent with halves away from zero
// (1.5 x 19.99 is 29.99, -1 x 5.00 is -5.00). Nothing when the product leaves 64-bit cents.
std::optional<qint64> times(const Decimal& quantity, qint64 cents);

// `percent` per cent of an amount in cents, halves away from zero (6 % of 12.25 is .74).
std::optional<qint64> rateOf(qint64 cents, const Decimal& percent);

} // namespace Money
