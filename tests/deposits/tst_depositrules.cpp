// The statement's rules without a window: money texts, the totals with their floors, the
// description and date rules, the state list and the zip.
#include "deposits/DepositRules.h"

#include <QTest>

using namespace Deposits;
using Amounts = std::array<QString, ItemCount>;
Q_DECLARE_METATYPE(Deposits::Group)

namespace {

// Finds an item by its box name in items(); a name that is not found ends the run through qFatal,
// so no row can index with -1.
int indexOf(const char* box)
{
    for (int i = 0; i < ItemCount; ++i)
        if (qstrcmp(items()[size_t(i)].box, box) == 0)
            return i;
    qFatal("no item %s", box);
}

// Every box as a user leaves it: the leaving rule, then the group's total.
void leave(Amounts& a, Totals& t, const char* box, const QString& typed)
{
    const int i = indexOf(box);
    a[size_t(i)] = amountLeft(i, typed).text;
    // Recomputes only the group the item belongs to, so the totals of other groups stay as the
    // last call left them.
    addGroup(items()[size_t(i)].group, a, t);
}

} // namespace

class TestDepositRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void moneyTexts_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("thousands") << "txtSecurityDeposit" << "1000" << "$1,000.00";
        // Amounts under one dollar drop the leading 0, as in $.50, while zero itself is written
        // $0.
        QTest::newRow("under one") << "txtLateFees" << "0.5" << "$.50";
        QTest::newRow("zero") << "txtLateFees" << "0" << "$0";
        QTest::newRow("point zero") << "txtLateFees" << ".00" << "$0";
        // A negative charge puts the minus sign before the dollar sign.
        QTest::newRow("negative charge") << "txtLateFees" << "-50" << "-$50.00";
        QTest::newRow("shown text reads back") << "txtLateFees" << "$1,234.50" << "$1,234.50";
        QTest::newRow("blanks trimmed") << "txtCleaning" << "  75.5 " << "$75.50";
        QTest::newRow("empty stays empty") << "txtCleaning" << "" << "";
        // The forfeit is shown negative whichever sign is typed, and -0 becomes $0.
        QTest::newRow("forfeit 200") << "txtSecurityForfeit" << "200" << "-$200.00";
        QTest::newRow("forfeit -200") << "txtSecurityForfeit" << "-200" << "-$200.00";
        QTest::newRow("forfeit shown reads back") << "txtSecurityForfeit" << "-$250.00" << "-$250.00";
        QTest::newRow("forfeit zero") << "txtSecurityForfeit" << "-0" << "$0";
        // What the window writes into an 11-character box is kept whole.
        QTest::newRow("eleven digits") << "txtCarpet" << "99999999999" << "$99,999,999,999.00";
    }
    void moneyTexts()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Box names are plain ASCII, so toLatin1 passes them unchanged to indexOf.
        const AmountLeft r = amountLeft(indexOf(box.toLatin1().constData()), typed);
        QVERIFY(!r.notANumber);
        QCOMPARE(r.text, shown);
    }

    void notANumber()
    {
        const int i = indexOf("txtLateFees");
        const AmountLeft r = amountLeft(i, QStringLiteral("abc"));
        QVERIFY(r.notANumber);
        // A non-number gives an empty text plus the notANumber flag, and the message names the
        // item's field.
        QCOMPARE(r.text, QString());
        QCOMPARE(notANumberMessage(i), QStringLiteral("The data you inputted into the Late Fees field is not a number."));
        QCOMPARE(notANumberMessage(indexOf("txtSecurityForfeit")),
                 QStringLiteral("The data you inputted into the Security Deposit Forfeit field is not a number."));
    }

    void totals_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("receives");
        QTest::addColumn<QString>("due");
        // Resident receives is deposits minus charges and balance due is charges minus deposits,
        // each floored at $0: 1000 - 250 gives $750.00 and $0.
        QTest::newRow("deposit larger") << "1000" << "250" << "$750.00" << "$0";
        QTest::newRow("charges larger") << "250" << "1000" << "$0" << "$750.00";
        QTest::newRow("equal") << "250" << "250" << "$0" << "$0";
        // 1 - 0.5 leaves $.50 due.
        QTest::newRow("cents") << "0.5" << "1" << "$0" << "$.50";
    }
    void totals()
    {
        QFETCH(QString, deposit);
        QFETCH(QString, rent);
        QFETCH(QString, receives);
        QFETCH(QString, due);
        Amounts a;
        // Every other item starts at Zero, so only the two typed amounts count.
        a.fill(Zero);
        Totals t;
        leave(a, t, "txtSecurityDeposit", deposit);
        QVERIFY(!t.deposits.isEmpty());
        QCOMPARE(t.residentReceives, QString());   // no total of charges yet
        QCOMPARE(t.balanceDue, QString());
        leave(a, t, "txtUnpaidRent", rent);
        // Unpaid rent is the only charge here, so the charges total is the rent read and shown
        // again.
        QCOMPARE(t.charges, shownAmount(*readAmount(rent) ));
        QCOMPARE(t.residentReceives, receives);
        QCOMPARE(t.balanceDue, due);
    }

    // The forfeit lowers the deposits whatever sign was typed; left empty it is "$0" again.
    void forfeitCountsNegative()
    {
        Amounts a;
        a.fill(Zero);
        Totals t;
        leave(a, t, "txtSecurityDeposit", QStringLiteral("1000"));
        // 1000 - 200 = $800.00, whether -200 or 200 is typed.
        leave(a, t, "txtSecurityForfeit", QStringLiteral("-200"));
        QCOMPARE(t.deposits, QStringLiteral("$800.00"));
        leave(a, t, "txtSecurityForfeit", QStringLiteral("200"));
        QCOMPARE(t.deposits, QStringLiteral("$800.00"));
        leave(a, t, "txtSecurityForfeit", QString());
        // An emptied forfeit is written back as Zero, so the deposits return to $1,000.00.
        QCOMPARE(a[size_t(Forfeit)], Zero);
        QCOMPARE(t.deposits, QStringLiteral("$1,000.00"));
        leave(a, t, "txtSecurityDeposit", QStringLiteral("0"));
        // A zero total is shown as Zero and not as $.00.
        QCOMPARE(t.deposits, Zero);
    }

    // Seventeen amounts of eleven digits add up to the cent.
    void largeSumsExact()
    {
        Amounts a;
        a.fill(QStringLiteral("$99,999,999,999.99"));
        // The forfeit is cleared so that it does not lower the deposits.
        a[size_t(Forfeit)] = Zero;
        Totals t;
        fncAddDeposits(a, t);
        fncAddCharges(a, t);
        // Deposits are 5 x 99,999,999,999.99 and charges 11 x; the balance due is their
        // difference, 1,099,999,999,999.89 - 499,999,999,999.95 = 599,999,999,999.94.
        QCOMPARE(t.deposits, QStringLiteral("$499,999,999,999.95"));
        QCOMPARE(t.charges, QStringLiteral("$1,099,999,999,999.89"));
        QCOMPARE(t.balanceDue, QStringLiteral("$599,999,999,999.94"));
    }

    // An amount that can't be read leaves no total that the items don't add up to.
    void unreadableAmountClearsTotals()
    {
        Amounts a;
        a.fill(Zero);
        Totals t;
        leave(a, t, "txtSecurityDeposit", QStringLiteral("100"));
        leave(a, t, "txtUnpaidRent", QStringLiteral("50"));
        QCOMPARE(t.residentReceives, QStringLiteral("$50.00"));
        // Written straight into the array, without the leaving rule, so that the text stays
        // unreadable.
        a[size_t(indexOf("txtLateFees"))] = QStringLiteral("abc");
        QCOMPARE(firstUnreadable(a), indexOf("txtLateFees"));
        // Charges and both results are cleared, but the deposits, in another group, keep $100.00.
        fncAddCharges(a, t);
        QCOMPARE(t.charges, QString());
        QCOMPARE(t.residentReceives, QString());
        QCOMPARE(t.balanceDue, QString());
        QCOMPARE(t.deposits, QStringLiteral("$100.00"));
    }

    void arrows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cents");
        QTest::addColumn<QString>("result");   // "-" for nothing
        // The step is in cents, so 100 is one dollar, and the typed 5 is read as $5.00.
        QTest::newRow("up on typed 5") << "5" << 100 << "$6.00";
        // Unlike the leaving rule, the step writes zero as $.00.
        QTest::newRow("down on $1.00") << "$1.00" << -100 << "$.00";
        // Stepping may go below zero, here to -$1.00.
        QTest::newRow("below zero") << "$.00" << -100 << "-$1.00";
        // With nothing to step, no value comes back, and the test shows that as "-".
        QTest::newRow("empty") << "" << 100 << "-";
        QTest::newRow("not a number") << "x" << 100 << "-";
    }
    void arrows()
    {
        QFETCH(QString, text);
        QFETCH(int, cents);
        QFETCH(QString, result);
        const std::optional<QString> r = amountStep(text, cents);
        QCOMPARE(r.value_or(QStringLiteral("-")), result);
    }

    void resetFields()
    {
        Amounts a;
        a.fill(QStringLiteral("$.00"));
        a[2] = QStringLiteral("$.50");
        // Only the $.00 texts become Zero; $.50 holds an amount and is kept.
        fncResetFields(a);
        QCOMPARE(a[0], Zero);
        QCOMPARE(a[2], QStringLiteral("$.50"));
    }

    // A description button and the keys notice go by the amount, not by how its text sorts.
    void holdsAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holds");
        // Zero in any shown form, an empty box and letters hold no amount; a bare typed 5 and a
        // negative amount do.
        QTest::newRow("$0") << "$0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("$.00") << "$.00" << false;
        QTest::newRow("fifty cents") << "$.50" << true;
        QTest::newRow("typing") << "5" << true;
        QTest::newRow("one dollar") << "$1.00" << true;
        QTest::newRow("negative") << "-$50.00" << true;
        QTest::newRow("letters") << "abc" << false;
    }
    void holdsAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, holds);
        QCOMPARE(Deposits::holdsAmount(text), holds);
    }

    void descriptions()
    {
        const int dmg = indexOf("txtDamages");
        QCOMPARE(descriptionPrompt(dmg),
                 QStringLiteral("Enter The Description that you want Printed out For Damages instead of the default. Maximum of 50 characters."));
        // With a zero amount the default label is printed even when a description was entered.
        QCOMPARE(printedDescription(dmg, Zero, QStringLiteral("HOLE IN WALL")), QStringLiteral("Damages"));
        // An amount with no description prints the label padded with underscores; the forfeit
        // label is printed without padding.
        QCOMPARE(printedDescription(dmg, QStringLiteral("$5.00"), QString()), QStringLiteral("Damages_________________"));
        QCOMPARE(printedDescription(dmg, QStringLiteral("$5.00"), QStringLiteral("HOLE IN WALL")), QStringLiteral("HOLE IN WALL"));
        QCOMPARE(printedDescription(indexOf("txtOtherDeposit"), QStringLiteral("$5.00"), QString()), QStringLiteral("Other____________________"));
        QCOMPARE(printedDescription(Forfeit, QStringLiteral("-$5.00"), QString()), QStringLiteral("Security Deposit Forfeit"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rewritten");
        QTest::addColumn<bool>("accepted");
        // Seven digits are read with a one-digit month: 1252024 becomes 01/25/2024, with the month
        // padded.
        QTest::newRow("7 digits") << "1252024" << "01/25/2024" << true;
        QTest::newRow("8 digits") << "12252024" << "12/25/2024" << true;
        // Texts that are not all digits are left as typed, and a month-first date needs a
        // two-digit month and day to be accepted.
        QTest::newRow("short month") << "1/5/2024" << "1/5/2024" << false;
        QTest::newRow("short day") << "12/5/2024" << "12/5/2024" << false;
        // A day the month does not have is refused.
        QTest::newRow("no such day") << "02/30/2024" << "02/30/2024" << false;
        // An empty date is rewritten as empty and counts as accepted.
        QTest::newRow("empty") << "" << "" << true;
        // Nine digits are not rewritten and are refused.
        QTest::newRow("nine digits") << "122520245" << "122520245" << false;
    }
    void dates()
    {
        QFETCH(QString, typed);
        QFETCH(QString, rewritten);
        QFETCH(bool, accepted);
        QCOMPARE(digitsToDate(typed), rewritten);
        QCOMPARE(dateAccepted(rewritten, DateText::Pattern::MonthFirst), accepted);
    }

    void noticeDates()
    {
        const auto m = DateText::Pattern::MonthFirst;
        NoticeChecks c = noticeChecks(QStringLiteral("03/01/2025"), QStringLiteral("02/01/2025"), QStringLiteral("02/15/2025"), m);
        QVERIFY(c.afterLease && c.afterMoveOut);
        // An empty move-out date leaves afterMoveOut false.
        c = noticeChecks(QStringLiteral("03/01/2025"), QStringLiteral("02/01/2025"), QString(), m);
        QVERIFY(c.afterLease && !c.afterMoveOut);
        // A lease end of NONE clears both checks, even though the move-out is before the notice.
        c = noticeChecks(QStringLiteral("NONE"), QStringLiteral("02/01/2025"), QStringLiteral("02/15/2025"), m);
        QVERIFY(!c.afterLease && !c.afterMoveOut);
        // The notice is before the lease end, so both checks are false although it is after the
        // move-out; in these rows afterMoveOut is set only together with afterLease.
        c = noticeChecks(QStringLiteral("01/01/2025"), QStringLiteral("02/01/2025"), QStringLiteral("12/15/2024"), m);
        QVERIFY(!c.afterLease && !c.afterMoveOut);
    }

    void states()
    {
        const QStringList& list = stateList();
        // The list starts with an empty entry followed by 52 codes, each accepted by
        // IsValidStateCode.
        QCOMPARE(list.first(), QString());
        QCOMPARE(list.size(), 53);
        for (const QString& code : list.mid(1))
            QVERIFY2(IsValidStateCode(code), qPrintable(code));
        QVERIFY(list.contains(QStringLiteral("NJ")));
        // Codes are accepted in lower case too.
        QVERIFY(IsValidStateCode(QStringLiteral("pr")));
        QCOMPARE(stateRule(QStringLiteral("12")), StateFault::NotLetters);
        QCOMPARE(stateRule(QStringLiteral("N")), StateFault::OneCharacter);
        QCOMPARE(stateRule(QStringLiteral("XX")), StateFault::Invalid);
        // An empty state raises no fault.
        QCOMPARE(stateRule(QString()), StateFault::None);
    }

    void zip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Nine digits are rewritten as five digits, a hyphen and four digits.
        QTest::newRow("nine digits") << "123456789" << "12345-6789" << "";
        QTest::newRow("five") << "12345" << "12345" << "";
        QTest::newRow("plus four") << "12345-6789" << "12345-6789" << "";
        // A short number is kept as typed but draws a message that gives its digit count.
        QTest::newRow("short") << "1234" << "1234"
                               << "You inputted into the Zip Code field only a (4) digit number. Please input a 5 digit Zip Code.";
        // Letters are emptied and draw the format message.
        QTest::newRow("letters") << "ABCDE" << ""
                                 << "The data you inputted into the Zip Code field is not a number, or it's not in the proper format. "
                                    "Please input a 5 digit Zip Code.";
        QTest::newRow("empty") << "" << "" << "";
    }
    void zip()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const ZipLeft r = zipLeft(typed);
        QCOMPARE(r.text, text);
        // Each accepted zip code and the empty box give an empty message.
        QCOMPARE(zipMessage(r, typed), message);
    }
};

// Creates a QCoreApplication but no GUI application for the run.
QTEST_GUILESS_MAIN(TestDepositRules)
#include "tst_depositrules.moc"
