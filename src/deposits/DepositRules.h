#pragma once

#include "platform/DateText.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The move-out statement's rules without a window: the seventeen amount items, how their texts
// are read and written, the four totals, and the checks of the dates, the state and the zip.
// Amounts are whole cents; every total adds the amounts as they are shown.
namespace Deposits {

enum class Group { Deposit, Charge };

struct Item
{
    Group group;
    const char* box;          // the amount box
    const char* label;        // the caption beside it
    const char* tip;
    const char* button;       // the description button; nullptr for the forfeit and the keys
    const char* itemWords;    // "Enter The Description that you want Printed out For " + ...
    const char* fieldWords;   // "The data you inputted into the " + ... + " field is not a number."
    const char* printed;      // the printed description of a non-zero amount
    const char* printedZero;  // ... of a "$0" amount
};

inline constexpr int ItemCount = 17;
inline constexpr int Forfeit = 1;    // index of the security deposit forfeit
inline constexpr int Keys = 11;      // index of the keys charge
inline constexpr int FirstCharge = 6;
const std::array<Item, ItemCount>& items();

inline constexpr int DescriptionLength = 50;
inline const QString Zero = QStringLiteral("$0");

// ---- money texts ------------------------------------------------------------------------

// The amount a text holds: an optional minus, an optional "$", digits grouped by commas, an
// optional decimal point; nothing for any other text (the empty text included).
std::optional<qint64> readAmount(const QString& text);
// "$##,###.00": "$1,000.00", "$.50", "-$50.00"; zero comes out as "$.00".
QString writeAmount(qint64 cents);
// As an amount box or a total shows it: zero is "$0".
QString shownAmount(qint64 cents);
// The forfeit is always shown negative: 250 and -250 are "-$250.00"; zero is "$0".
QString shownForfeit(qint64 cents);

// Whether an amount text counts as an amount: it reads as a number other than zero. The
// description buttons show for such a text, and a keys charge of at least a cent is one.
bool holdsAmount(const QString& text);

struct AmountLeft
{
    bool notANumber = false;   // "The data you inputted into the <field words> field is not a number."
    QString text;              // the box's new text
};
// Leaving amount box `item`: an empty box stays empty, a number is rewritten as shown.
AmountLeft amountLeft(int item, const QString& text);
QString notANumberMessage(int item);

// The arrow keys: the amount moved by `cents` and written with "$##,###.00" (Down on $1.00 is
// "$.00"); nothing for an empty box or one that is not a number.
std::optional<QString> amountStep(const QString& text, qint64 cents);

// ---- totals ----------------------------------------------------------------------------

// The four total captions; an empty caption is a total not yet computed.
struct Totals
{
    QString deposits;
    QString charges;
    QString residentReceives;
    QString balanceDue;
};

// Fills the group's empty boxes with "$0" and recomputes its total, then the two results.
// When an amount of the group can't be read, its total and the two results are emptied: a
// statement never shows a total that its items do not add up to.
void addGroup(Group group, std::array<QString, ItemCount>& amounts, Totals& totals);
inline void fncAddDeposits(std::array<QString, ItemCount>& amounts, Totals& totals) { addGroup(Group::Deposit, amounts, totals); }
inline void fncAddCharges(std::array<QString, ItemCount>& amounts, Totals& totals) { addGroup(Group::Charge, amounts, totals); }
// Resident Receives and Balance Due from the two totals, each floored at "$0"; nothing while
// either total is empty.
void fncCalculate(Totals& totals);
// Every amount reading "$.00" becomes "$0".
void fncResetFields(std::array<QString, ItemCount>& amounts);
// The index of the first amount that is neither empty nor a number; nothing when all read.
std::optional<int> firstUnreadable(const std::array<QString, ItemCount>& amounts);

// ---- descriptions ----------------------------------------------------------------------

QString descriptionPrompt(int item);
// What an item prints: its custom description when one is set and the amount is not "$0",
// else its default.
QString printedDescription(int item, const QString& amount, const QString& custom);

// ---- dates -------------------------------------------------------------------------------

// Exactly 7 or 8 digits are taken as the digits of "0#/##/####": 1252024 is 01/25/2024,
// whatever the pattern; any other text comes back as it is.
QString digitsToDate(const QString& text);
// A date box may be left empty, or with a text that reads as a date in the pattern and is
// written in full (10 characters).
bool dateAccepted(const QString& text, DateText::Pattern pattern);

struct NoticeChecks
{
    bool afterLease = false;     // "FYI The Date Notice Given is after the Lease Expiration. ..."
    bool afterMoveOut = false;   // "FYI The Date Notice Given is after the Move Out date."
};
// Only when the notice and the lease expiration both read as dates; the second note only after
// the first.
NoticeChecks noticeChecks(const QString& notice, const QString& lease, const QString& moveOut, DateText::Pattern pattern);

// ---- the forwarding address ------------------------------------------------------------------

// The state list: an empty entry, then the codes in the order the list shows them.
const QStringList& stateList();
bool IsValidStateCode(const QString& code);

enum class StateFault { None, NotLetters, OneCharacter, Invalid };
StateFault stateRule(const QString& code);

struct ZipLeft
{
    enum Fault { None, TooShort, NotANumber } fault = None;
    QString text;   // the box's new text
};
ZipLeft zipLeft(const QString& text);
QString zipMessage(const ZipLeft& left, const QString& typed);

} // namespace Deposits
