/*
 * Checks that Money reads typed amounts into whole cents held in a std::optional<qint64>, and that
 * it writes them back with each currency's mark. It also checks that Money rejects text that is
 * not an amount, sums without the drift a double has, and reports overflow as an empty result.
 * Further tests cover currency settings, factors and rates, and reading a leading number. QTest
 * runs each _data slot first to fill the rows that its matching test fetches.
 */
#include "platform/Money.h"
#include "platform/VbFormat.h"

#include <QTest>

#include <limits>

using Money::Currency;
using namespace Qt::StringLiterals;

// Registers Currency with the meta-type system so it can be a QTest column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(Money::Currency)

class TestMoney final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each typed amount read and written again in every currency of the menu.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Currency>("currency");
        QTest::addColumn<QString>("written");
        // One row per currency holds the text expected for 1250, 0.5, 1,234,567 and -1250.75, so
        // each currency gets the same seven cases from the loop below.
        struct Row { const char* name; Currency c; const char* a1250; const char* half; const char* million; const char* neg; };
        const Row rows[] = {
            {"dollar", Currency::Dollar, "$1,250.00", "$.50", "$1,234,567.00", "-$1,250.75"},
            {"pound", Currency::Pound, "\u00a31,250.00", "\u00a3.50", "\u00a31,234,567.00", "-\u00a31,250.75"},
            {"euro", Currency::Euro, "\u20ac1,250.00", "\u20ac.50", "\u20ac1,234,567.00", "-\u20ac1,250.75"},
            {"none", Currency::None, "1,250.00", ".50", "1,234,567.00", "-1,250.75"},
            {"riyal", Currency::Riyal, "SR1,250.00", "SR.50", "SR1,234,567.00", "-SR1,250.75"},
            {"rand", Currency::Rand, "R1,250.00", "R.50", "R1,234,567.00", "-R1,250.75"},
            {"krona", Currency::Krona, "1,250.00 kr", ".50 kr", "1,234,567.00 kr", "-1,250.75 kr"},
        };
        for (const Row& r : rows) {
            const QString n = QString::fromLatin1(r.name);
            QTest::newRow(qPrintable(n + " 1250")) << "1250" << r.c << QString::fromUtf8(r.a1250);
            QTest::newRow(qPrintable(n + " 0.5")) << "0.5" << r.c << QString::fromUtf8(r.half);
            QTest::newRow(qPrintable(n + " 1,234,567")) << "1,234,567" << r.c << QString::fromUtf8(r.million);
            QTest::newRow(qPrintable(n + " negative")) << "-1250.75" << r.c << QString::fromUtf8(r.neg);
            // What the box shows is typed again: its own mark reads back to the same text.
            QTest::newRow(qPrintable(n + " own text again")) << QString::fromUtf8(r.a1250) << r.c
                                                              << QString::fromUtf8(r.a1250);
            // The cost rule upper-cases before reading: "1,250.00 KR" must still be an amount.
            QTest::newRow(qPrintable(n + " upper-cased text again")) << QString::fromUtf8(r.a1250).toUpper() << r.c
                                                                     << QString::fromUtf8(r.a1250);
            // Zero loses its leading digit, as .50 does. The Krona mark trails the number, so zero
            // is written ".00 kr" rather than mark plus ".00".
            QTest::newRow(qPrintable(n + " zero")) << "0" << r.c << (r.c == Currency::Krona ? u".00 kr"_s
                                                                     : QString(Money::markOf(r.c) + u".00"_s));
        }
        // 2.675 must become 268 cents. Read as a double it would sit just below the half and round
        // down.
        QTest::newRow("half cent up") << "2.675" << Currency::None << "2.68";
        QTest::newRow("half cent below one") << "0.005" << Currency::Dollar << "$.01";
        // A half cent rounds away from zero: -0.005 gives -1 cent. In the next cases, -0.004 gives
        // 0 cents, which is written with no minus.
        QTest::newRow("negative half cent away from zero") << "-0.005" << Currency::Dollar << "-$.01";
        QTest::newRow("below a half cent") << "0.00499" << Currency::Dollar << "$.00";
        QTest::newRow("tiny negative is no minus") << "-0.004" << Currency::Dollar << "$.00";
        // 999.995 rounds to 100000 cents, and the carry adds a group separator: 1,000.00.
        QTest::newRow("half cent carries") << "999.995" << Currency::None << "1,000.00";
        QTest::newRow("other currency's mark") << "\u00a3100" << Currency::Dollar << "$100.00";
        QTest::newRow("mark then sign") << "$-12" << Currency::Dollar << "-$12.00";
        QTest::newRow("blank after mark") << "SR 12.5" << Currency::Riyal << "SR12.50";
        QTest::newRow("krona without blank") << "12kr" << Currency::Krona << "12.00 kr";
        // 9223372036854775807 cents is the largest qint64, so it must round-trip exactly. The
        // notAnAmount row one cent higher must be rejected.
        QTest::newRow("beyond doubles' 15 digits") << "92,233,720,368,547,758.07" << Currency::None
                                                   << "92,233,720,368,547,758.07";
    }

    void roundTrip()
    {
        QFETCH(QString, typed);
        QFETCH(Currency, currency);
        QFETCH(QString, written);
        const std::optional<qint64> cents = Money::read(typed);
        // Verifying first keeps the test from dereferencing an empty optional, and the failure
        // message shows the typed text.
        QVERIFY2(cents, qPrintable(typed));
        QCOMPARE(Money::write(*cents, currency), written);
    }

    // The plain pattern agrees with the number formatter wherever a double holds the amount.
    void plainAgreesWithFormat_data()
    {
        QTest::addColumn<QString>("typed");
        for (const char* t : {"1250", "0.5", "1234567", "-1250.75", "2.675", "0", "-0.004", "999.995", "12345678.9"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    void plainAgreesWithFormat()
    {
        QFETCH(QString, typed);
        // Vb::val turns the text into a double, so the rows are limited to amounts a double holds
        // to the cent, including the rounding cases 2.675 and 999.995.
        QCOMPARE(Money::writePlain(*Money::read(typed)), Vb::format(Vb::val(typed), u"##,###.00"_s));
    }

    void notAnAmount_data()
    {
        QTest::addColumn<QString>("text");
        for (const char* t : {"", " ", "ABC", "$", "-", ".", "12,34", "1,2345", ",123", "1e3", "1.2.3", "$12 kr",
                              "12 $", "--1", "12-", "1 000", "&HFF", "(12)", "92233720368547758.08"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }

    void notAnAmount()
    {
        QFETCH(QString, text);
        QVERIFY(!Money::read(text));
    }

    // A long column of costs that a double sum gets wrong by a cent.
    void longSumIsExact()
    {
        qint64 cents = 0;
        double asDouble = 0;
        // A thousand ten-cent costs give exactly 10000 cents, while the double sum of 0.1 gathers
        // a small error.
        for (int k = 0; k < 1000; ++k) {
            cents = *Money::add(cents, *Money::read(u"$.10"_s));
            asDouble += 0.1;
        }
        // Three times 25,000,000,000,000.01 plus the 100.00 above gives 7500000000010003 cents.
        // That is 17 significant digits, more than a double keeps, so the double sum must format
        // differently.
        for (int k = 0; k < 3; ++k) {
            cents = *Money::add(cents, *Money::read(u"25,000,000,000,000.01"_s));
            asDouble += 25000000000000.01;
        }
        QCOMPARE(Money::write(cents, Currency::Dollar), u"$75,000,000,000,100.03"_s);
        QVERIFY(Vb::format(asDouble, u"$##,###.00"_s) != u"$75,000,000,000,100.03"_s);
        // One past the qint64 maximum makes add return an empty optional instead of wrapping.
        QVERIFY(!Money::add(std::numeric_limits<qint64>::max(), 1));
    }

    void setting()
    {
        QVERIFY(Money::fromSetting(u"1"_s) == Currency::Dollar);
        // Setting text is trimmed before it is read. Only 1 to 7 name a currency; 0, 8 and
        // non-numbers give an empty result.
        QVERIFY(Money::fromSetting(u" 7 "_s) == Currency::Krona);
        QVERIFY(!Money::fromSetting(u"0"_s));
        QVERIFY(!Money::fromSetting(u"8"_s));
        QVERIFY(!Money::fromSetting(u"x"_s));
    }

    // Products and rates in whole cents, halves of a cent away from zero on both sides.
    void timesAndRate_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<qint64>("product");
        QTest::addColumn<qint64>("percentOf");
        // The product is the factor times the cents: 6 × 1225 = 7350. The rate is cents × factor /
        // 100: 73.5, which rounds away from zero to 74, and to -74 when negative.
        QTest::newRow("6 % of 12.25") << "6.00" << qint64(1225) << qint64(7350) << qint64(74);
        QTest::newRow("6 % of -12.25") << "6" << qint64(-1225) << qint64(-7350) << qint64(-74);
        // 1.5 × 1999 = 2998.5, which rounds to 2999. The rate is 29.985, which rounds to 30.
        QTest::newRow("1.5 x 19.99") << "1.5" << qint64(1999) << qint64(2999) << qint64(30);
        QTest::newRow("-1 x 5.00") << "-1" << qint64(500) << qint64(-500) << qint64(-5);
        QTest::newRow("grouped 1,000") << "1,000" << qint64(1) << qint64(1000) << qint64(10);
        // Nine decimals are accepted. 0.333333333 × 300 = 99.9999999, which rounds to 100, and the
        // rate 0.999999999 rounds to 1.
        QTest::newRow("9 decimals") << "0.333333333" << qint64(300) << qint64(100) << qint64(1);
    }
    void timesAndRate()
    {
        QFETCH(QString, factor);
        QFETCH(qint64, cents);
        const std::optional<Money::Decimal> n = Money::readNumber(factor);
        QVERIFY(n);
        // value_or(-999999) turns an empty result into a number no row expects, so a failure shows
        // up as a mismatch.
        QTEST(Money::times(*n, cents).value_or(-999999), "product");
        QTEST(Money::rateOf(cents, *n).value_or(-999999), "percentOf");
    }

    void readings()
    {
        // readNumber rejects currency marks, exponents, misplaced groups, a blank after the sign
        // and a tenth decimal.
        for (const char* bad : {"", "abc", "1,00", "$5", "1e3", "1.2.3", "- 5", "1.0000000001"})
            QVERIFY2(!Money::readNumber(QString::fromLatin1(bad)), bad);
        QCOMPARE(Money::writeNumber(*Money::readNumber(QStringLiteral(" -.50 "))), QStringLiteral("-0.50"));
        // Blanks between digits are skipped, and 12.345 rounds to 1235 cents. Reading stops at the
        // first letter.
        QCOMPARE(Money::readLeading(QStringLiteral(" 1 2.345abc")), qint64(1235));
        // readLeading stops at the comma, so only the 1 is read: 100 cents.
        QCOMPARE(Money::readLeading(QStringLiteral("1,250.00")), qint64(100));
        // Text with no leading number gives 0, and -0.005 rounds away from zero to -1 cent.
        QCOMPARE(Money::readLeading(QStringLiteral("abc")), qint64(0));
        QCOMPARE(Money::readLeading(QStringLiteral("-0.005")), qint64(-1));
    }
};

// No application object is created; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestMoney)
#include "tst_money.moc"
