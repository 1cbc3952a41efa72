/*
 * Implements the move-out statement's rules on plain strings, so that the window only shows their
 * results. Amount texts go through Money as whole cents: readAmount parses them, writeAmount
 * formats them, and shownAmount and shownForfeit give a box's form, with zero as Zero. addGroup
 * fills a group's empty boxes, sums them with checked additions, and then calls fncCalculate,
 * which derives the two results from the two totals. kItems supplies the group, captions and
 * printed words for every index. The date, state and zip checks are separate helpers that are
 * called as boxes are left.
 */
#include "deposits/DepositRules.h"

#include "platform/Money.h"
#include "platform/VbFormat.h"

namespace Deposits {

namespace {

constexpr Group D = Group::Deposit;
constexpr Group C = Group::Charge;

// One row per amount box, in box index order: the rows must match Forfeit (1), Keys (11) and
// FirstCharge (6) of the header, with the six deposit rows before the eleven charge rows.
const std::array<Item, ItemCount> kItems{{
    {D, "txtSecurityDeposit", "Security Deposit", "TENANTS SECURITY DEPOSIT", "cmdSecurityDeposit", "the Security Deposit",
     "Security Deposit", "Security Deposit", "Security Deposit"},
    {D, "txtSecurityForfeit", "Deposit Forfeit ( - )",
     "TENANTS SECURITY DEPOSIT FORFEITED. DO NOT INPUT A NEGATIVE SIGN ONE WILL BE INPUTED FOR YOU", nullptr, "",
     "Security Deposit Forfeit", "Security Deposit Forfeit", "Security Deposit Forfeit"},
    {D, "txtPetDeposit", "Pet Deposit", "TENANTS PET DEPOSIT", "cmdPetDeposit", "the Pet Deposit", "Pet Deposit", "Pet Deposit",
     "Pet Deposit"},
    {D, "txtKeyDeposit", "Key Deposit", "TENANTS KEY DEPOSIT", "cmdKeyDeposit", "the Key Deposit", "Key Deposit", "Key Deposit",
     "Key Deposit"},
    {D, "txtSecurityInterest", "Deposit Interest", "TENANTS SECURITY DEPOSIT INTEREST", "cmdSecurityInterest",
     "the Security Deposit Interest", "Security Deposit Interest", "Security Deposit Interest", "Security Deposit Interest"},
    {D, "txtOtherDeposit", "Other", "TENANTS OTHER DEPOSIT", "cmdDepositOtherDetail", "the Other Deposit", "Other Deposit",
     "Other____________________", "Other"},
    {C, "txtUnpaidRent", "Unpaid Rent", "TENANTS UNPAID RENT", "cmdUnpaidRent", "the Unpaid Rent", "Unpaid Rent", "Unpaid Rent",
     "Unpaid Rent"},
    {C, "txtFutureRent", "Future Rent", "TENANTS FUTURE RENT", "cmdFutureRent", "the Future Rent", "Future Rent", "Future Rent",
     "Future Rent"},
    {C, "txtConcessionCharge", "Concession Charge", "TENANTS RENTAL CONCESSION", "cmdConcessionCharge", "the Concession Charge",
     "Concession Charge", "Concession Charge", "Concession Charge"},
    {C, "txtLateFees", "Late Fees", "TENANTS LATE CHARGES", "cmdLateFees", "the Late Fee", "Late Fees", "Late Fees", "Late Fees"},
    {C, "txtCleaning", "Cleaning", "TENANTS CLEANING CHARGES", "cmdCleaning", "the Cleaning Fees", "Cleaning Fees", "Cleaning",
     "Cleaning"},
    {C, "txtKeys", "Keys", "TENANTS KEY CHARGES", nullptr, "", "Key Fee", "Keys", "Keys"},
    {C, "txtCarpet", "Carpet", "TENANTS CARPET CHARGES", "cmdCarpet", "the Carpet Fees", "Carpet Fee", "Carpet", "Carpet"},
    {C, "txtDamages", "Damages", "TENANTS DAMAGES CHARGES", "cmdDamages", "Damages", "Damages Fee", "Damages_________________",
     "Damages"},
    {C, "txtPainting", "Painting", "TENANTS PAINTING CHARGES", "cmdPainting", "the Painting Fees", "Painting Fee", "Painting",
     "Painting"},
    {C, "txtCertifiedLetter", "Certified Letter Fee", "TENANTS CERTIFIED LETTER CHARGES", "cmdCertifiedLetter",
     "the Certified Letter Fee", "Certified Letter Fee", "Certified Letter Fee", "Certified Letter Fee"},
    {C, "txtOtherCharges", "Other", "TENANTS OTHER CHARGES", "cmdChargesOtherDetail", "the Other Charges", "Other Charges",
     "Other____________________", "Other"},
}};

// The forfeit goes through this, so the sign it was typed with does not matter.
qint64 magnitude(qint64 cents)
{
    return cents < 0 ? -cents : cents;
}

} // namespace

const std::array<Item, ItemCount>& items()
{
    return kItems;
}

std::optional<qint64> readAmount(const QString& text)
{
    return Money::read(text);
}

QString writeAmount(qint64 cents)
{
    return Money::write(cents, Money::Currency::Dollar);
}

QString shownAmount(qint64 cents)
{
    return cents == 0 ? Zero : writeAmount(cents);
}

QString shownForfeit(qint64 cents)
{
    return cents == 0 ? Zero : QStringLiteral("-$") + Money::writePlain(magnitude(cents));
}

bool holdsAmount(const QString& text)
{
    const std::optional<qint64> value = readAmount(text);
    // An empty text, an unreadable one and one that reads as 0 all count as no amount.
    return value && *value != 0;
}

AmountLeft amountLeft(int item, const QString& text)
{
    // A text of spaces only counts as empty and leaves the box empty with no message.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const std::optional<qint64> value = readAmount(trimmed);
    if (!value)
        return {true, QString()};
    // The forfeit is always rewritten through shownForfeit, so a positive amount typed there
    // leaves the box with a minus.
    return {false, item == Forfeit ? shownForfeit(*value) : shownAmount(*value)};
}

QString notANumberMessage(int item)
{
    return QStringLiteral("The data you inputted into the ") + QString::fromLatin1(kItems[size_t(item)].fieldWords)
        + QStringLiteral(" field is not a number.");
}

std::optional<QString> amountStep(const QString& text, qint64 cents)
{
    const std::optional<qint64> value = readAmount(text);
    if (!value)
        return std::nullopt;
    // When Money::add gives no result, the step gives none either, as it does for an unreadable
    // text.
    const std::optional<qint64> moved = Money::add(*value, cents);
    if (!moved)
        return std::nullopt;
    return writeAmount(*moved);
}

void addGroup(Group group, std::array<QString, ItemCount>& amounts, Totals& totals)
{
    // The group picks which total caption is written; the two results belong to both groups.
    QString& total = group == Group::Deposit ? totals.deposits : totals.charges;
    qint64 sum = 0;
    bool readable = true;
    for (int i = 0; i < ItemCount; ++i) {
        if (kItems[size_t(i)].group != group)
            continue;
        QString& amount = amounts[size_t(i)];
        // Empty boxes are written back as Zero, which is why the amounts are taken by reference.
        if (amount.isEmpty())
            amount = Zero;
        std::optional<qint64> value = readAmount(amount);
        // The forfeit is counted negative whatever its sign: "$250.00" and "-$250.00" both take
        // 25000 cents off the deposits.
        if (value && i == Forfeit)
            value = -magnitude(*value);
        // An unreadable amount, or a sum that Money::add refuses, marks the group unreadable, but
        // the loop goes on so that every empty box of the group still gets Zero.
        const std::optional<qint64> next = value ? Money::add(sum, *value) : std::nullopt;
        if (!next)
            readable = false;
        else
            sum = *next;
    }
    // With the total emptied, fncCalculate computes nothing until this group adds up again.
    if (!readable) {
        total.clear();
        totals.residentReceives.clear();
        totals.balanceDue.clear();
        return;
    }
    total = shownAmount(sum);
    fncCalculate(totals);
}

void fncCalculate(Totals& totals)
{
    // Until both groups have been added once, the results are left as they are.
    if (totals.deposits.isEmpty() || totals.charges.isEmpty())
        return;
    const std::optional<qint64> d = readAmount(totals.deposits);
    const std::optional<qint64> c = readAmount(totals.charges);
    if (!d || !c)
        return;
    // Deposits of $500.00 and charges of $650.00 give -15000 here: Resident Receives is "$0" and
    // Balance Due is "$150.00".
    const qint64 receives = *d - *c;
    totals.residentReceives = receives > 0 ? shownAmount(receives) : Zero;
    totals.balanceDue = receives < 0 ? shownAmount(-receives) : Zero;
}

void fncResetFields(std::array<QString, ItemCount>& amounts)
{
    // Only the exact text "$.00", writeAmount's zero, is replaced; "$0.00" and "0" stay as they
    // are.
    for (QString& amount : amounts)
        if (amount == QLatin1String("$.00"))
            amount = Zero;
}

std::optional<int> firstUnreadable(const std::array<QString, ItemCount>& amounts)
{
    // Boxes of spaces only are skipped, as in amountLeft; the lowest unreadable index is returned.
    for (int i = 0; i < ItemCount; ++i)
        if (!amounts[size_t(i)].trimmed().isEmpty() && !readAmount(amounts[size_t(i)]))
            return i;
    return std::nullopt;
}

QString descriptionPrompt(int item)
{
    return QStringLiteral("Enter The Description that you want Printed out For ") + QString::fromLatin1(kItems[size_t(item)].itemWords)
        + QStringLiteral(" instead of the default. Maximum of 50 characters.");
}

QString printedDescription(int item, const QString& amount, const QString& custom)
{
    const Item& it = kItems[size_t(item)];
    // A zero amount prints the default zero wording even when a custom description is set.
    if (amount == Zero)
        return QString::fromLatin1(it.printedZero);
    // Items without a description button, the forfeit and the keys, ignore any custom text.
    if (it.button && !custom.isEmpty())
        return custom;
    return QString::fromLatin1(it.printed);
}

QString digitsToDate(const QString& text)
{
    // A text of any other length, or one holding anything but digits, comes back unchanged.
    if ((text.size() != 7 && text.size() != 8) || !Vb::allDigits(text))
        return text;
    // Seven digits get a leading zero so that the month is always the first two: "12312023" gives
    // "12/31/2023".
    const QString d = text.rightJustified(8, u'0');
    return d.left(2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4);
}

bool dateAccepted(const QString& text, DateText::Pattern pattern)
{
    // A text shorter than 10 characters is refused before it is read.
    return text.isEmpty() || (text.size() >= 10 && DateText::readsAsDate(text, pattern));
}

NoticeChecks noticeChecks(const QString& notice, const QString& lease, const QString& moveOut, DateText::Pattern pattern)
{
    NoticeChecks r;
    const std::optional<QDate> n = DateText::read(notice, pattern);
    const std::optional<QDate> l = DateText::read(lease, pattern);
    // An unreadable notice or lease date, or a notice on or before the lease expiration, leaves
    // both notes false.
    if (!n || !l || *n <= *l)
        return r;
    r.afterLease = true;
    const std::optional<QDate> m = DateText::read(moveOut, pattern);
    // An unreadable move-out date gives no second note, and neither does a move-out on the
    // notice's own day.
    r.afterMoveOut = m && *m < *n;
    return r;
}

const QStringList& stateList()
{
    // New Jersey belongs here as much as any state; Puerto Rico's code is a postal one too.
    static const QStringList list{
        QString(), "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN", "IA", "KS",
        "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH",
        "OK", "OR", "PA", "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
    return list;
}

bool IsValidStateCode(const QString& code)
{
    const QString upper = code.toUpper();
    // Case does not matter, so "nj" is valid; the empty check keeps the list's empty first entry
    // from counting as a code.
    return !upper.isEmpty() && stateList().contains(upper);
}

StateFault stateRule(const QString& code)
{
    if (code.isEmpty())
        return StateFault::None;
    // Anything that reads as an amount is NotLetters, and this is tested before the length, so "5"
    // is NotLetters rather than OneCharacter.
    if (readAmount(code))
        return StateFault::NotLetters;
    if (code.size() == 1)
        return StateFault::OneCharacter;
    return IsValidStateCode(code) ? StateFault::None : StateFault::Invalid;
}

ZipLeft zipLeft(const QString& text)
{
    ZipLeft r;
    r.text = text;
    // Nine bare digits get the hyphen: "123456789" becomes "12345-6789".
    if (text.size() == 9 && Vb::allDigits(text))
        r.text = text.left(5) + u'-' + text.mid(5);
    if (r.text.isEmpty())
        return r;
    // Fewer than five characters keep their text and are TooShort.
    if (r.text.size() < 5) {
        r.fault = ZipLeft::TooShort;
        return r;
    }
    // Only the first five characters must be digits; what follows them is not checked. A text that
    // fails is cleared.
    if (!Vb::allDigits(QStringView(r.text).left(5))) {
        r.fault = ZipLeft::NotANumber;
        r.text.clear();
    }
    return r;
}

QString zipMessage(const ZipLeft& left, const QString& typed)
{
    switch (left.fault) {
    case ZipLeft::TooShort:
        // Counts the characters as typed; typed and left.text differ only for nine digits, which
        // are never too short.
        return QStringLiteral("You inputted into the Zip Code field only a (") + QString::number(typed.size())
            + QStringLiteral(") digit number. Please input a 5 digit Zip Code.");
    case ZipLeft::NotANumber:
        return QStringLiteral("The data you inputted into the Zip Code field is not a number, or it's not in the proper format. Please "
                              "input a 5 digit Zip Code.");
    case ZipLeft::None:
        break;
    }
    return QString();
}

} // namespace Deposits
