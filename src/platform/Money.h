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

} // namespace Money
