#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The money column of the invoice and purchase-order windows, without a window: each line's
// extended amount, the totals from the ten extended amounts, a discount, shipping, the tax rate
// and whether shipping is taxed, and what leaving each money box does to its text. Every amount
// is held in whole cents, so the window, the printed page and the lists agree to the cent.
//
// A window binds its own boxes to these roles: it hands the box texts in and writes the texts
// that come back with the boxes' signals blocked (a write is no new trigger).
namespace Totals {

// Which tax-on-shipping option is selected; Neither leaves a typed tax as it stands.
enum class TaxShipping { Yes, No, Neither };

// The texts of the totals column and what it is computed from.
struct Boxes
{
    std::array<QString, 10> extended;
    QString subtotal, discount, netSubtotal, shipping, salesTax, total;
    QString rate;   // in per cent, as typed ("6.00", "6")
    TaxShipping taxShipping = TaxShipping::Yes;
    // Out: the lines add up to more than an amount holds; the computed boxes are empty, and the
    // window says unreadableAmountText().
    bool tooLarge = false;
};

// The readings of a box. strict: the whole text is one number (sign, digits plain or grouped by
// commas, one point), in cents; nothing otherwise. lenient: the number the text starts with,
// blanks skipped, 0 when there is none; with commasRemoved every "," is taken out first.
std::optional<qint64> strictCents(const QString& text);
qint64 lenientCents(const QString& text, bool commasRemoved);

// "##,###.00": 1,250.00, .50, .00, -3.00.
QString amountText(qint64 cents);
// A text through "##,###.00": an amount comes back written so, any other text unchanged.
QString formatted(const QString& text);

// A printed total or a list's amount in the stored currency: one table for every page and list.
// An amount is written "##,###.00" with the currency's mark ("$1,250.00", "-$3.00"); a mark that
// stands apart from the pattern (SR in front, " kr" behind) is put to whatever the text is, so an
// empty total prints it alone ("SR", " kr") and "-3" prints "SR-3.00". A text that is no amount
// keeps any other mark off. No currency (type 4, or a setting that names none): the text as is.
QString inCurrency(const QString& text, std::optional<Money::Currency> currency);

// Recomputes the subtotal, net subtotal, sales tax and total. A step whose input is not a number
// is skipped and its box keeps its text; the other steps still run. A figure beyond what an
// amount holds is never written (see tooLarge). With Neither selected the
// sales tax box keeps what it holds and the total adds it.
Boxes fncTotals(Boxes boxes);

// A line of the line table.
struct Line
{
    QString quantity, unitPrice, extended;
};

// Quantity, UnitPrice: "You entered a non-numeric number.", the box named takes the focus.
// Amount: the price, or quantity times price, is beyond what an amount holds (more than 18
// digits written): unreadableAmountText(), the extended amount empty, and the price too when it
// was the price.
enum class LineFault { None, Quantity, UnitPrice, Amount };

struct LineOutcome
{
    Line line;
    LineFault fault = LineFault::None;
};

// Leaving a line's unit price (or its quantity, after the quantity is trimmed): the price
// written as an amount and the extended amount as quantity times price; a quantity or price
// that is no number is emptied (with the price, the extended amount too) and reported.
LineOutcome lineLeft(Line line);

struct DiscountOutcome
{
    QString text;
    // "You have entered a discount amount that is greater than your subtotal."; the discount stays.
    bool aboveSubtotal = false;
    // unreadableAmountText(): the text looked like a number but no amount could be made of it.
    bool unreadable = false;
};

// Leaving the discount box: written as an amount; emptied when it is no number, zero or less.
DiscountOutcome discountLeft(const QString& discount, const QString& subtotal);
// Leaving the shipping box: the same, without the subtotal test.
QString shippingLeft(const QString& shipping);
// A text a person would take for a number that is no amount here: an exponent ("1e308"), more
// digits than an amount holds, commas out of place. Leaving the box empties it like any other
// non-number, but says why, since a number was typed. Words ("abc") are emptied without a word.
bool unreadableAmount(const QString& text);

enum class RateFault {
    None,
    BelowZero,   // "The Sales tax rate is less than zero"
    NotANumber,  // "The Sales tax rate is not a number"
};

struct RateOutcome
{
    QString text;
    RateFault fault = RateFault::None;   // the text then is the stored rate
};

// Leaving the rate box: trimmed; a rate below zero or one that is no number gives way to the
// stored rate. An empty box stays empty, with no message (no tax is computed from it, and
// nothing is stored from it when the window closes).
RateOutcome rateLeft(const QString& rate, const QString& storedRate);
// The rate spinner: plus or minus 0.1, written "##.00", then the test of rateLeft. A box that
// is no number is not stepped.
RateOutcome rateStepped(const QString& rate, bool up, const QString& storedRate);
// Whether a rate box's text may be stored as the rate: a number of zero or more.
bool isStorableRate(const QString& rate);

// The total of one stored invoice or order for a list: the extended amounts, discount and
// shipping read leniently with commas removed, the rate as the window holds it.
qint64 storedTotal(const QStringList& extended, const QString& discount, const QString& shipping,
                   const QString& rate, bool taxShipping);

QString nonNumericText();
QString discountAboveText();
QString discountAboveTitle();
QString rateBelowZeroText();
QString rateNotNumberText();
QString unreadableAmountText();

} // namespace Totals
