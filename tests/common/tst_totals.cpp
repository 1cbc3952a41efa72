/*
 * Checks the invoice totals rules without any window. The line rule turns a quantity and a unit
 * price into a formatted extended amount. fncTotals carries a Boxes value of box texts through
 * subtotal, net subtotal, sales tax and total. Separate leaving rules handle the discount,
 * shipping and tax rate boxes. Each data function fills a table whose rows the matching test
 * fetches and passes to one Totals call. The boxes helper presets the computed boxes so that a row
 * can tell a step that ran from one that kept its box.
 */
#include "common/Totals.h"
#include "platform/Money.h"

#include <QTest>

using Totals::Boxes;
using Totals::TaxShipping;

// Needed so that these types can be used as QTest columns and read back through QFETCH and QTEST.
Q_DECLARE_METATYPE(Totals::Boxes)
Q_DECLARE_METATYPE(Totals::TaxShipping)
Q_DECLARE_METATYPE(Totals::LineFault)
Q_DECLARE_METATYPE(Totals::RateFault)

namespace {

Boxes boxes(std::initializer_list<const char*> extended, const char* discount, const char* shipping, const char* rate,
            TaxShipping choice)
{
    Boxes b;
    int i = 0;
    // Lines fill extended from index 0 in order; slots without a line stay as a default Boxes
    // leaves them.
    for (const char* e : extended)
        b.extended[size_t(i++)] = QString::fromLatin1(e);
    b.discount = QString::fromLatin1(discount);
    b.shipping = QString::fromLatin1(shipping);
    b.rate = QString::fromLatin1(rate);
    b.taxShipping = choice;
    // What the boxes showed before this run: a skipped step leaves these.
    b.netSubtotal = QStringLiteral("1.00");
    b.salesTax = QStringLiteral("2.00");
    b.total = QStringLiteral("3.00");
    return b;
}

} // namespace

class TestTotals final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totals_data()
    {
        QTest::addColumn<Boxes>("in");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("total");
        // In binary floating point 0.735 is 0.73499..., which gave .73 and a total a cent short.
        QTest::newRow("12.25 at 6%") << boxes({"12.25"}, "", "", "6.00", TaxShipping::Yes) << "12.25" << "12.25" << ".74" << "12.99";
        // With no lines every computed box shows .00, with no leading 0.
        QTest::newRow("no lines") << boxes({}, "", "", "6.00", TaxShipping::Yes) << ".00" << ".00" << ".00" << ".00";
        // Taxed shipping: (100.00 + 10.00) x 6% = 6.60, total 116.60; untaxed, the tax is on
        // 100.00 alone, giving 6.00 and 116.00.
        QTest::newRow("shipping taxed") << boxes({"100.00"}, "", "10.00", "6.00", TaxShipping::Yes) << "100.00" << "100.00" << "6.60" << "116.60";
        QTest::newRow("shipping not taxed") << boxes({"100.00"}, "", "10.00", "6.00", TaxShipping::No) << "100.00" << "100.00" << "6.00" << "116.00";
        // The discount comes off before tax: 100 - 20 = 80.00 net, 4.80 tax, 84.80 total; a
        // discount above the subtotal gives a negative net and tax, with no floor at zero.
        QTest::newRow("discount") << boxes({"100.00"}, "20.00", "", "6.00", TaxShipping::No) << "100.00" << "80.00" << "4.80" << "84.80";
        QTest::newRow("discount above subtotal") << boxes({"100.00"}, "150.00", "", "6.00", TaxShipping::No) << "100.00" << "-50.00" << "-3.00" << "-53.00";
        QTest::newRow("grouped extended amounts") << boxes({"1,250.00", "2,469.00", "", "-5.00"}, "", "", "0", TaxShipping::Yes) << "3,714.00" << "3,714.00" << ".00" << "3,714.00";
        // -0.735 rounds to -.74, mirroring the positive 12.25 row.
        QTest::newRow("negative tax halves away from zero") << boxes({"-12.25"}, "", "", "6", TaxShipping::Yes) << "-12.25" << "-12.25" << "-.74" << "-12.99";
        // With Neither the tax box is not computed, so the preset 2.00 stays and the total is 10 +
        // 1 + 2 = 13.00.
        QTest::newRow("neither: the typed tax counts") << boxes({"10.00"}, "", "1.00", "6.00", TaxShipping::Neither) << "10.00" << "10.00" << "2.00" << "13.00";
        // Typing in progress: the step that cannot read its input keeps its box, the others run.
        QTest::newRow("discount being typed") << boxes({"10.00"}, "1,", "", "6.00", TaxShipping::No) << "10.00" << "1.00" << ".06" << "1.06";
        // The tax step keeps the preset 2.00 when the rate cannot be read, and the total is 10 + 2
        // = 12.00.
        QTest::newRow("rate that is no number") << boxes({"10.00"}, "", "", "abc", TaxShipping::Yes) << "10.00" << "10.00" << "2.00" << "12.00";
        // Tax and total both keep their presets, 2.00 and 3.00, when the shipping cannot be read.
        QTest::newRow("shipping that is no number") << boxes({"10.00"}, "", "x", "6.00", TaxShipping::Yes) << "10.00" << "10.00" << "2.00" << "3.00";
    }
    void totals()
    {
        QFETCH(Boxes, in);
        const Boxes out = Totals::fncTotals(in);
        QTEST(out.subtotal, "subtotal");
        QTEST(out.netSubtotal, "net");
        QTEST(out.salesTax, "tax");
        QTEST(out.total, "total");
        // The run is stable: feeding its own output back changes nothing.
        const Boxes again = Totals::fncTotals(out);
        QCOMPARE(again.total, out.total);
        QCOMPARE(again.salesTax, out.salesTax);
    }

    void line_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("outQuantity");
        QTest::addColumn<QString>("outPrice");
        QTest::addColumn<QString>("extended");
        QTest::addColumn<Totals::LineFault>("fault");
        using F = Totals::LineFault;
        // The unit price is written back with two decimals and thousands grouping, and the
        // extended amount is quantity x price: 3 x 19.50 = 58.50.
        QTest::newRow("3 x 19.5") << "3" << "19.5" << "3" << "19.50" << "58.50" << F::None;
        QTest::newRow("2 x 1234.5") << "2" << "1234.5 " << "2" << "1,234.50" << "2,469.00" << F::None;
        // 1.5 x 19.99 = 29.985, rounded half away from zero to 29.99; the quantity is kept as
        // typed.
        QTest::newRow("decimal quantity rounds half away") << "1.5" << "19.99" << "1.5" << "19.99" << "29.99" << F::None;
        QTest::newRow("negative quantity") << "-1" << "5" << "-1" << "5.00" << "-5.00" << F::None;
        // With no quantity the price is left unformatted and the extended box is emptied, with no
        // fault.
        QTest::newRow("no quantity") << "" << "5" << "" << "5" << "" << F::None;
        // An unreadable quantity empties the quantity box and keeps the extended box's previous
        // text.
        QTest::newRow("quantity not a number") << "abc" << "5" << "" << "5" << "old" << F::Quantity;
        // An unreadable price empties both the price box and the extended box.
        QTest::newRow("price not a number") << "2" << "5x" << "2" << "" << "" << F::UnitPrice;
        // What the strict reading refuses is no number, however like one it looks.
        for (const char* p : {"1e3", "1,2,3", "1,234,5", "$5", "12 .5"})
            QTest::addRow("price %s", p) << "2" << p << "2" << "" << "" << F::UnitPrice;
        // Beyond what an amount holds once written (18 digits): an empty extended amount and a
        // message, never a figure of whatever the bits held.
        QTest::newRow("largest amount") << "1" << "9999999999999999.99" << "1" << "9,999,999,999,999,999.99"
                                        << "9,999,999,999,999,999.99" << F::None;
        // 90000000000000000 has 17 digits before the point, more than the 16 that the largest
        // amount allows.
        QTest::newRow("price beyond an amount") << "1" << "90000000000000000" << "1" << "" << "" << F::Amount;
        // 9223372036854775807 cents is the largest qint64, and it is still refused as an amount.
        QTest::newRow("price at the 64-bit limit") << "1" << "92233720368547758.07" << "1" << "" << "" << F::Amount;
        // Both factors are readable and the price is written back, but their product cannot be
        // held, so only the extended box is emptied.
        QTest::newRow("product beyond 64 bits") << "99999999999999" << "99,999,999,999,999.99" << "99999999999999"
                                                << "99,999,999,999,999.99" << "" << F::Amount;
        QTest::newRow("price with too many digits") << "10" << "999999999999999999.99" << "10" << "" << "" << F::Amount;
        // 2 x 5,000,000,000,000,000.00 = 10,000,000,000,000,000.00, which has one integer digit
        // too many.
        QTest::newRow("product just beyond") << "2" << "5,000,000,000,000,000.00" << "2" << "5,000,000,000,000,000.00" << ""
                                             << F::Amount;
    }
    void line()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        // The third field is the extended box's current text; rows that expect "old" show it is
        // kept.
        const Totals::LineOutcome out = Totals::lineLeft({quantity, price, QStringLiteral("old")});
        QTEST(out.line.quantity, "outQuantity");
        QTEST(out.line.unitPrice, "outPrice");
        QTEST(out.line.extended, "extended");
        QTEST(out.fault, "fault");
    }

    // Lines that each hold an amount but together do not: the computed boxes are empty and the
    // column says so, rather than leaving a line out of the sum.
    void totalsBeyondAnAmount_data()
    {
        QTest::addColumn<Boxes>("in");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("tooLarge");
        // Each line fits, but their sum of 18,000,000,000,000,000.00 does not, so subtotal and
        // total are both empty.
        QTest::newRow("sum beyond") << boxes({"9,000,000,000,000,000.00", "9,000,000,000,000,000.00"}, "", "", "6.00", TaxShipping::Yes)
                                    << "" << "" << true;
        // The subtotal fits, but adding 6% tax takes the total past 9,999,999,999,999,999.99.
        QTest::newRow("tax beyond") << boxes({"9,900,000,000,000,000.00"}, "", "", "6.00", TaxShipping::Yes)
                                    << "9,900,000,000,000,000.00" << "" << true;
        // Adding 5.00 shipping pushes past the largest amount.
        QTest::newRow("shipping beyond") << boxes({"9,999,999,999,999,999.00"}, "", "5.00", "0", TaxShipping::No)
                                         << "9,999,999,999,999,999.00" << "" << true;
        // The tax step's own check: past it, the total box would keep the last run's figure unsaid.
        QTest::newRow("tax beyond, shipping apart") << boxes({"1,000,000,000,000.00"}, "", "5.00", "99999999", TaxShipping::No)
                                                    << "1,000,000,000,000.00" << "" << true;
        // A rate of 99999999% makes the tax on 1,000,000,000,000.00 roughly 1e18, past the largest
        // amount, whether or not shipping is taxed.
        QTest::newRow("tax beyond, shipping taxed") << boxes({"1,000,000,000,000.00"}, "", "5.00", "99999999", TaxShipping::Yes)
                                                    << "1,000,000,000,000.00" << "" << true;
        // 9,999,999,999,999,998.00 + 1.99 is exactly the largest amount, which is still shown and
        // not flagged.
        QTest::newRow("at the edge") << boxes({"9,999,999,999,999,998.00", "1.99"}, "", "", "0", TaxShipping::Yes)
                                     << "9,999,999,999,999,999.99" << "9,999,999,999,999,999.99" << false;
    }
    void totalsBeyondAnAmount()
    {
        QFETCH(Boxes, in);
        const Boxes out = Totals::fncTotals(in);
        QTEST(out.subtotal, "subtotal");
        QTEST(out.total, "total");
        QTEST(out.tooLarge, "tooLarge");
    }

    void discountAndShipping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("above");
        QTest::addColumn<bool>("unreadable");   // emptied with a word
        // discountLeft compares against a subtotal of 100.00; the same typed text also goes
        // through shippingLeft and unreadableAmount, which must agree on the text and the flag.
        QTest::newRow("20") << "20" << "20.00" << false << false;
        // A discount above the subtotal is kept and flagged, not refused.
        QTest::newRow("150 on 100") << "150" << "150.00" << true << false;
        QTest::newRow("1,000 on 100") << "1,000" << "1,000.00" << true << false;
        // Negative and zero amounts are emptied with no message.
        QTest::newRow("-5") << "-5" << "" << false << false;
        QTest::newRow("0") << "0" << "" << false << false;
        QTest::newRow("abc") << "abc" << "" << false << false;
        QTest::newRow("empty") << "" << "" << false << false;
        // No number by the strict reading: emptied without a word, as any other text.
        QTest::newRow("1e308") << "1e308" << "" << false << false;
        QTest::newRow("1E3") << " 1E3 " << "" << false << false;
        QTest::newRow("-2.5e-1") << "-2.5e-1" << "" << false << false;
        QTest::newRow("$5") << "$5" << "" << false << false;
        QTest::newRow("1,2,3") << "1,2,3" << "" << false << false;
        // Twenty digits form a number too large to hold, so, unlike plain text, it is flagged
        // unreadable.
        QTest::newRow("too many digits") << "99999999999999999999" << "" << false << true;
        QTest::newRow("commas out of place") << "1,2345" << "" << false << false;
        QTest::newRow("too many digits, grouped") << "-99,999,999,999,999,999,999.00" << "" << false << true;
        QTest::newRow("exponent alone") << "e5" << "" << false << false;
    }
    void discountAndShipping()
    {
        QFETCH(QString, typed);
        const Totals::DiscountOutcome d = Totals::discountLeft(typed, QStringLiteral("100.00"));
        QTEST(d.text, "text");
        QTEST(d.aboveSubtotal, "above");
        QTEST(d.unreadable, "unreadable");
        QTEST(Totals::shippingLeft(typed), "text");
        QTEST(Totals::unreadableAmount(typed), "unreadable");
    }

    void rate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("step");   // 0: leaving the box
        QTest::addColumn<QString>("text");
        QTest::addColumn<Totals::RateFault>("fault");
        using F = Totals::RateFault;
        // Each step moves the rate by .10 and writes two decimals: 9.95 + .10 = 10.05.
        QTest::newRow("6.00 up") << "6.00" << 1 << "6.10" << F::None;
        QTest::newRow("9.95 up") << "9.95" << 1 << "10.05" << F::None;
        QTest::newRow("6 up") << "6" << 1 << "6.10" << F::None;
        QTest::newRow(".10 down") << ".10" << -1 << ".00" << F::None;
        // A step below zero is refused, and the stored rate 7.25 is restored.
        QTest::newRow(".00 down") << ".00" << -1 << "7.25" << F::BelowZero;
        // Text that is no number is left as it was and raises no fault when stepped.
        QTest::newRow("abc not stepped") << "abc" << 1 << "abc" << F::None;
        QTest::newRow("typed 6 kept") << " 6 " << 0 << "6" << F::None;
        QTest::newRow("typed below zero") << "-1" << 0 << "7.25" << F::BelowZero;
        QTest::newRow("typed abc") << "abc" << 0 << "7.25" << F::NotANumber;
        // Emptying the box is allowed and does not bring back the stored rate.
        QTest::newRow("emptied") << "" << 0 << "" << F::None;
        QTest::newRow("blanks only") << "   " << 0 << "" << F::None;
    }
    void rate()
    {
        QFETCH(QString, rate);
        QFETCH(int, step);
        const QString stored = QStringLiteral("7.25");
        // 7.25 is the stored rate that a refused entry falls back to.
        const Totals::RateOutcome out = step == 0 ? Totals::rateLeft(rate, stored) : Totals::rateStepped(rate, step > 0, stored);
        QTEST(out.text, "text");
        QTEST(out.fault, "fault");
    }

    void storedRateFallsBack()
    {
        // A stored rate that is itself no number never comes back into the box.
        QCOMPARE(Totals::rateLeft(QStringLiteral("x"), QStringLiteral("abc")).text, QStringLiteral("6.00"));
        QVERIFY(!Totals::isStorableRate(QStringLiteral("abc")));
        QVERIFY(!Totals::isStorableRate(QStringLiteral("-1")));
        // Zero is a storable rate; the negative and non-numeric texts are not.
        QVERIFY(Totals::isStorableRate(QStringLiteral("0")));
    }

    void storedTotal_data()
    {
        QTest::addColumn<QStringList>("extended");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("shipping");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("taxShipping");
        // The result is whole cents, so 153.70 is 15370.
        QTest::addColumn<qint64>("cents");
        const QStringList two{QStringLiteral("100.00"), QStringLiteral("50.00")};
        // The lines, 150.00 less the 10.00 discount, give 140.00; with taxed shipping (140 + 5) x
        // 6% = 8.70 for 153.70, and untaxed 140 x 6% = 8.40 for 153.40.
        QTest::newRow("6% shipping taxed") << two << "10.00" << "5.00" << "6.00" << true << qint64(15370);
        QTest::newRow("6% not taxed") << two << "10.00" << "5.00" << "6.00" << false << qint64(15340);
        // At 8%: 145 x 8% = 11.60 for 156.60, or 140 x 8% = 11.20 for 156.20.
        QTest::newRow("8% taxed") << two << "10.00" << "5.00" << "8.00" << true << qint64(15660);
        QTest::newRow("8% not taxed") << two << "10.00" << "5.00" << "8.00" << false << qint64(15620);
        QTest::newRow("thousands separator") << QStringList{QStringLiteral("1,250.00")} << "" << "" << "0" << true << qint64(125000);
        // 9.40 x 6% = .564, which rounds down to .56, for a total of 9.96.
        QTest::newRow("9.40 at 6%") << QStringList{QStringLiteral("9.40")} << "" << "" << "6.00" << true << qint64(996);
        // The same figure the window shows for the same invoice.
        QTest::newRow("12.25 at 6%") << QStringList{QStringLiteral("12.25")} << "" << "" << "6.00" << true << qint64(1299);
    }
    void storedTotal()
    {
        QFETCH(QStringList, extended);
        QFETCH(QString, discount);
        QFETCH(QString, shipping);
        QFETCH(QString, rate);
        QFETCH(bool, taxShipping);
        // Here taxShipping is a bool, where Boxes uses the three-way TaxShipping.
        QTEST(Totals::storedTotal(extended, discount, shipping, rate, taxShipping), "cents");
    }
};

// Runs the tests without creating any Qt application object.
QTEST_APPLESS_MAIN(TestTotals)
#include "tst_totals.moc"
