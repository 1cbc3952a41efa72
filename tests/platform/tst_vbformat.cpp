/*
 * Pins down the behaviour of the Vb helpers and Money::readLeading through data-driven tests, each
 * _data slot supplying rows that the matching slot fetches and compares. The rows cover reading
 * numbers loosely with val and strictly with isNumeric and toNumber, rounding to whole numbers
 * half to even with cLng and cInt, formatting numbers, numeric text and dates with pattern
 * strings, reading yes/no values stored as -1, converting colours to and from integers with red in
 * the low byte, and converting twips to pixels and dots. The whiteSpace rows tie the readers
 * together, so a change to how one reader treats blanks must be matched in the others.
 */
#include "platform/Money.h"
#include "platform/VbFormat.h"

#include <QTest>

#include <cmath>
#include <limits>

class TestVbFormat final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "123" << 123.0;
        // val drops blanks wherever they fall, so the digits join into 123.
        QTest::newRow("blanks anywhere") << " 1 2 3 " << 123.0;
        QTest::newRow("tab and line feed skipped") << "\t1\n2" << 12.0;
        QTest::newRow("sign and blanks") << " - 12.5" << -12.5;
        QTest::newRow("stops at a letter") << "1.50 hrs" << 1.5;
        // val knows no grouping: the comma ends the number after 1.
        QTest::newRow("comma stops") << "1,000" << 1.0;
        // The currency mark comes before any digit, so nothing is read and the result is 0.
        QTest::newRow("currency mark stops") << "$12" << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // D works as an exponent letter like E: 15 times ten to the minus 1 gives 1.5.
        QTest::newRow("exponent D, signed") << "15D-1" << 1.5;
        // An E with no digits after it is dropped, leaving 2.
        QTest::newRow("exponent without digits ignored") << "2Ex" << 2.0;
        QTest::newRow("hex") << "&HFF" << 255.0;
        QTest::newRow("hex lower case") << "&hff" << 255.0;
        // &HFFFF is 65535, which fits 16 bits and so is read as a signed 16-bit value, -1.
        QTest::newRow("hex 16 bits is signed") << "&HFFFF" << -1.0;
        // Wider than 16 bits, so read as 32 bits: 0xFFFFC0 is 16777152 and stays positive.
        QTest::newRow("hex colour") << "&HFFFFC0" << 16777152.0;
        QTest::newRow("hex 32 bits is signed") << "&HFFFFFFFF" << -1.0;
        // More than 32 bits of hex gives 0 rather than a cut-down value.
        QTest::newRow("hex too wide") << "&H1FFFFFFFF" << 0.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        // The digit 8 is not octal, so reading stops after 1.
        QTest::newRow("octal stops at 8") << "&O18" << 1.0;
        // An ampersand with no H or O after it is not a number.
        QTest::newRow("ampersand alone") << "&12" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        // A second sign ends reading before any digit is seen.
        QTest::newRow("double sign") << "--1" << 0.0;
        // A result too large for a double gives 0, not infinity.
        QTest::newRow("beyond a double") << "1e999" << 0.0;
    }

    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Vb::val(text), value);
    }

    void isNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "1000" << true << 1000.0;
        QTest::newRow("surrounding blanks") << " 12 " << true << 12.0;
        // Unlike val, isNumeric accepts commas between groups of exactly three digits and drops
        // them from the value.
        QTest::newRow("grouped") << "1,000" << true << 1000.0;
        QTest::newRow("grouped with decimals") << "12,345,678.90" << true << 12345678.9;
        QTest::newRow("dollar") << "$12" << true << 12.0;
        // The minus may stand before or after the dollar sign.
        QTest::newRow("minus then dollar") << "-$250" << true << -250.0;
        QTest::newRow("dollar then minus") << "$-250" << true << -250.0;
        QTest::newRow("formatted money") << "$1,250.00" << true << 1250.0;
        QTest::newRow("plus") << "+5" << true << 5.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        // A comma followed by fewer than three digits is not grouping, so the whole text is
        // rejected.
        QTest::newRow("decimal comma is not grouping") << "12,34" << false << 0.0;
        // The group before the first comma may hold at most three digits.
        QTest::newRow("first group too long") << "1234,567" << false << 0.0;
        QTest::newRow("leading comma") << ",100" << false << 0.0;
        QTest::newRow("trailing comma") << "1,000," << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("dollar alone") << "$" << false << 0.0;
        // Blanks are allowed only around the number, though val reads 1000 here.
        QTest::newRow("blank inside") << "1 000" << false << 0.0;
        // Exponents and hex, which val reads, are rejected here.
        QTest::newRow("exponent") << "2E3" << false << 0.0;
        QTest::newRow("hex") << "&H10" << false << 0.0;
        // Only the dollar sign counts as currency.
        QTest::newRow("pound") << "£12" << false << 0.0;
        QTest::newRow("krona after") << "12 kr" << false << 0.0;
        QTest::newRow("parentheses") << "(12)" << false << 0.0;
        QTest::newRow("trailing minus") << "12-" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("two signs") << "--1" << false << 0.0;
        QTest::newRow("two dollars") << "$$1" << false << 0.0;
        QTest::newRow("letters") << "ABC" << false << 0.0;
        // 323 nines is about 1e323, past the largest double near 1.8e308, so it is rejected.
        QTest::newRow("beyond a double") << QString(323, u'9') << false << 0.0;
        // 1 followed by 103 groups of ,000 is 10 to the 309th, also past the largest double.
        QTest::newRow("grouped beyond a double") << QStringLiteral("1") + QStringLiteral(",000").repeated(103) << false << 0.0;
        // 300 nines, 10 to the 300th minus 1, rounds to the double 1e300 and is accepted.
        QTest::newRow("long but a double") << QString(300, u'9') << true << 1e300;
    }

    void isNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QCOMPARE(Vb::isNumeric(text), numeric);
        // toNumber must agree with isNumeric: a value exactly when the text is accepted.
        const std::optional<double> n = Vb::toNumber(text);
        QCOMPARE(n.has_value(), numeric);
        if (numeric) {
            QCOMPARE(*n, value);
            QCOMPARE(Vb::countedValue(text), value);   // what a total adds is what was accepted
        }
    }

    // One rule of white space: a number that isNumeric() accepts around any white space is the
    // number val() and the amount readers count, never 0.
    void whiteSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");   // val()
        QTest::newRow("blank") << " 8" << true << 8.0;
        QTest::newRow("tab") << "\t8" << true << 8.0;
        QTest::newRow("line feed") << "\n8" << true << 8.0;
        QTest::newRow("carriage return") << "\r8\r\n" << true << 8.0;
        QTest::newRow("vertical tab") << "\v8" << true << 8.0;
        QTest::newRow("form feed") << "\f8" << true << 8.0;
        QTest::newRow("no-break space") << QStringLiteral("\u00a08.5") << true << 8.5;
        QTest::newRow("ideographic space") << QStringLiteral("8\u3000") << true << 8.0;
        // val skips the no-break space inside and reads 1000, while isNumeric still rejects a
        // blank inside the number.
        QTest::newRow("no-break space inside") << QStringLiteral("1\u00a0000") << false << 1000.0;
        // A zero-width space stops every reader at once, giving 0.
        QTest::newRow("zero-width space is no white space") << QStringLiteral("\u200b8") << false << 0.0;
    }
    void whiteSpace()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QTEST(Vb::isNumeric(text), "numeric");
        QCOMPARE(Vb::val(text), value);
        // readLeading follows val in hundredths: 8.5 reads as 850, and the no-break-space row as
        // 100000 though isNumeric rejects it.
        QCOMPARE(Money::readLeading(text), qint64(value * 100));
        if (Vb::isNumeric(text))
            QCOMPARE(Vb::toNumber(text).value_or(-1), value);
    }

    void wholeNumbersRoundHalfToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("result");
        // Halves go to the even neighbour: 12.5 to 12, 13.5 to 14, and the same for negatives.
        QTest::newRow("12.5") << 12.5 << true << 12;
        QTest::newRow("13.5") << 13.5 << true << 14;
        QTest::newRow("12.7") << 12.7 << true << 13;
        QTest::newRow("-12.5") << -12.5 << true << -12;
        QTest::newRow("-13.5") << -13.5 << true << -14;
        QTest::newRow("largest") << 2147483647.4 << true << 2147483647;
        // Half to even takes this to 2147483648, one past the largest int32, so there is no value.
        QTest::newRow("overflow") << 2147483647.5 << false << 0;
        QTest::newRow("smallest") << -2147483648.0 << true << int(-2147483648LL);
        // NaN has no whole value and gives nothing.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << 0;
    }

    void wholeNumbersRoundHalfToEven()
    {
        QFETCH(double, value);
        QFETCH(bool, fits);
        QFETCH(int, result);
        const std::optional<qint32> l = Vb::cLng(value);
        QCOMPARE(l.has_value(), fits);
        if (fits)
            QCOMPARE(*l, result);
    }

    void integerRange()
    {
        // 32766.5 has the even neighbour 32766, inside the 16-bit range.
        QCOMPARE(Vb::cInt(32766.5).value_or(0), qint16(32766));
        QVERIFY(!Vb::cInt(32767.5).has_value());   // to even is 32768, beyond the range
        QCOMPARE(Vb::cInt(-32768.0).value_or(0), qint16(-32768));
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // money
        QTest::newRow("money") << 1250.0 << "##,###.00" << "1,250.00";
        // Leading # places print nothing for a zero whole part, so 0.5 shows as .50.
        QTest::newRow("money below one") << 0.5 << "##,###.00" << ".50";
        QTest::newRow("money zero") << 0.0 << "##,###.00" << ".00";
        QTest::newRow("money millions widen") << 1234567.0 << "##,###.00" << "1,234,567.00";
        QTest::newRow("money negative") << -1250.0 << "##,###.00" << "-1,250.00";
        QTest::newRow("half cent up") << 0.005 << "##,###.00" << ".01";
        // The double nearest 2.675 lies just below it, so rounding the binary value would give
        // 2.67; 2.68 shows rounding works on the value's decimal text.
        QTest::newRow("2.675 on its decimal text") << 2.675 << "##,###.00" << "2.68";
        QTest::newRow("1.005 on its decimal text") << 1.005 << "##,###.00" << "1.01";
        // -0.125 is exact in binary, and its half goes away from zero, giving -.13.
        QTest::newRow("half away from zero, negative") << -0.125 << "##,###.00" << "-.13";
        // 999.995 rounds to 1000.00, and the carry adds a digit that needs a group comma.
        QTest::newRow("rounding carries into a group") << 999.995 << "##,###.00" << "1,000.00";
        // A negative that rounds to zero prints without a minus.
        QTest::newRow("negative rounding to zero has no minus") << -0.004 << "##,###.00" << ".00";
        QTest::newRow("dollar") << 1250.0 << "$##,###.00" << "$1,250.00";
        // The minus goes in front of the currency mark, not between it and the digits.
        QTest::newRow("dollar negative: minus in front") << -1.0 << "$##,###.00" << "-$1.00";
        QTest::newRow("dollar zero") << 0.0 << "$##,###.00" << "$.00";
        // A minus written in the pattern is copied as text, here for a positive value.
        QTest::newRow("forfeit literal minus") << 250.0 << "-$##,###.00" << "-$250.00";
        QTest::newRow("euro") << 12.3 << "€##,###.00" << "€12.30";
        QTest::newRow("krona after") << 1250.0 << "##,###.00 kr" << "1,250.00 kr";
        // #0 after the point behaves like 00: both decimals are always shown.
        QTest::newRow("##,###.#0") << 1250.5 << "##,###.#0" << "1,250.50";
        QTest::newRow("###,###,###.#0") << 1234567.891 << "###,###,###.#0" << "1,234,567.89";
        // hours
        QTest::newRow("hours half") << 0.5 << "###.00" << ".50";
        QTest::newRow("hours") << 1.5 << "###.00" << "1.50";
        QTest::newRow("hours third") << 20.0 / 60.0 << "###.00" << ".33";
        // With no comma in the pattern the whole part is not grouped.
        QTest::newRow("hours many, no grouping") << 1250.0 << "###.00" << "1250.00";
        QTest::newRow("##.#0 zero") << 0.0 << "##.#0" << ".00";
        // A 0 before the point forces the leading zero that # leaves out.
        QTest::newRow("#0.00 half") << 0.5 << "#0.00" << "0.50";
        QTest::newRow("0.00") << 0.5 << "0.00" << "0.50";
        // counts
        QTest::newRow("count zero") << 0.0 << "###,##0" << "0";
        QTest::newRow("count") << 1234.0 << "###,##0" << "1,234";
        QTest::newRow("count millions") << 1234567.0 << "###,##0" << "1,234,567";
        // With only # places a zero prints as empty text.
        QTest::newRow("#,### zero is empty") << 0.0 << "#,###" << "";
        QTest::newRow("#,###") << 1234.0 << "#,###" << "1,234";
        // 0 places pad with zeros, so 5 becomes 0,005, grouping the padding too.
        QTest::newRow("0,000 fills zeros") << 5.0 << "0,000" << "0,005";
        QTest::newRow("00") << 5.0 << "00" << "05";
        QTest::newRow("00 wider") << 123.0 << "00" << "123";
        // Formatting rounds halves away from zero, so 2.5 gives 03, unlike cLng's half to even.
        QTest::newRow("00 rounds half away") << 2.5 << "00" << "03";
        // 1e15 prints in full with groups, not in exponent form.
        QTest::newRow("large") << 1e15 << "###,##0" << "1,000,000,000,000,000";
        // trailing # places
        QTest::newRow("#.## drops zeros") << 1.5 << "#.##" << "1.5";
        // # decimals drop trailing zeros, but the point stays, giving "1.".
        QTest::newRow("#.## keeps the point") << 1.0 << "#.##" << "1.";
        // masks
        QTest::newRow("date mask 8 digits") << 12252012.0 << "0#/##/###0" << "12/25/2012";
        QTest::newRow("date mask 7 digits") << 1052012.0 << "0#/##/###0" << "01/05/2012";
        // Extra digits all go into the first group: 123/45/6789.
        QTest::newRow("date mask widens first group") << 123456789.0 << "0#/##/###0" << "123/45/6789";
        QTest::newRow("date mask 0#/##/####") << 1252024.0 << "0#/##/####" << "01/25/2024";
        QTest::newRow("phone 7") << 5551234.0 << "0##-###0" << "555-1234";
        // 551234 has 6 digits; the leading 0 place pads it to 055-1234.
        QTest::newRow("phone 7, leading zero kept") << 551234.0 << "0##-###0" << "055-1234";
        QTest::newRow("phone 10") << 5551234567.0 << "0##-###-###0" << "555-123-4567";
        // literals
        QTest::newRow("quoted text") << 5.0 << "\"Total \"0" << "Total 5";
        // A backslash makes the next pattern character literal.
        QTest::newRow("escaped character") << 5.0 << "0\\#" << "5#";
        // An empty pattern prints the number plainly as 2.5.
        QTest::newRow("empty pattern") << 2.5 << "" << "2.5";
    }

    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Vb::format(value, pattern), text);
    }

    void formatText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Text that isNumeric accepts is read and formatted as a number; anything else comes back
        // unchanged.
        QTest::newRow("typed number") << "1250" << "$##,###.00" << "$1,250.00";
        QTest::newRow("grouped number") << "1,250" << "##,###.00" << "1,250.00";
        // Formatted money reads back as 1250 and formats to the same text again.
        QTest::newRow("already formatted stays") << "$1,250.00" << "$##,###.00" << "$1,250.00";
        QTest::newRow("blanks around") << " 12 " << "###.00" << "12.00";
        QTest::newRow("not a number unchanged") << "ABC" << "##,###.00" << "ABC";
        QTest::newRow("decimal comma unchanged") << "12,34" << "##,###.00" << "12,34";
        QTest::newRow("empty unchanged") << "" << "##,###.00" << "";
    }

    void formatText()
    {
        QFETCH(QString, input);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Vb::format(input, pattern), text);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // 2 January 2024 is a Tuesday, here at 13:05:09.
        const QDateTime afternoon(QDate(2024, 1, 2), QTime(13, 5, 9));
        QTest::newRow("month first") << afternoon << "MM/DD/YYYY" << "01/02/2024";
        QTest::newRow("day first") << afternoon << "DD/MM/YYYY" << "02/01/2024";
        QTest::newRow("short forms") << afternoon << "m/d/yy" << "1/2/24";
        QTest::newRow("names") << afternoon << "dddd mmmm d, yyyy" << "Tuesday January 2, 2024";
        QTest::newRow("short names") << afternoon << "ddd mmm" << "Tue Jan";
        // With AM/PM the hour is on the 12-hour clock, 13 showing as 1; mm right after h means
        // minutes, not month.
        QTest::newRow("clock") << afternoon << "h:mm AM/PM" << "1:05 PM";
        // nn means minutes; without AM/PM the hour stays 13.
        QTest::newRow("24-hour clock") << afternoon << "hh:nn:ss" << "13:05:09";
        QTest::newRow("minutes before seconds") << afternoon << "mm:ss" << "05:09";
        QTest::newRow("A/P") << afternoon << "h:mm a/p" << "1:05 p";
        // Hour 0 shows as 12, and the marker keeps the pattern's case.
        QTest::newRow("after midnight") << QDateTime(QDate(2024, 1, 2), QTime(0, 30)) << "h:mm am/pm" << "12:30 am";
        QTest::newRow("noon") << QDateTime(QDate(2024, 1, 2), QTime(12, 0)) << "h:mm AM/PM" << "12:00 PM";
        // y is the day of the year; 2024 is a leap year, so 31 December is day 366.
        QTest::newRow("day of year") << QDateTime(QDate(2024, 12, 31), QTime()) << "y" << "366";
        QTest::newRow("quoted") << afternoon << "\"Date: \"mm/dd/yyyy" << "Date: 01/02/2024";
    }

    void formatDateTime()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Vb::formatDateTime(when, pattern), text);
    }

    void yesNo_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("ticked");
        // True is stored as -1, whether as a number or as text.
        QTest::newRow("-1") << QVariant(-1) << true;
        QTest::newRow("-1 as text") << QVariant(QStringLiteral("-1")) << true;
        // Only -1 and a true bool count as ticked; 1 does not.
        QTest::newRow("1 is not the platform's True") << QVariant(1) << false;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("bool") << QVariant(true) << true;
    }

    void yesNo()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, ticked);
        QCOMPARE(Vb::isTrue(stored), ticked);
        // yesNo writes the same -1 and 0 that isTrue reads.
        QCOMPARE(Vb::yesNo(true), -1);
        QCOMPARE(Vb::yesNo(false), 0);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");   // invalid: not a colour
        // Red sits in the low byte and blue in the high: 16777152 is 0xFFFFC0, so red is C0 and
        // green and blue are FF.
        QTest::newRow("pale cyan") << "16777152" << QColor(0xC0, 0xFF, 0xFF);
        QTest::newRow("red is the low byte") << "255" << QColor(255, 0, 0);
        QTest::newRow("blue is the high byte") << "16711680" << QColor(0, 0, 255);
        QTest::newRow("black") << "0" << QColor(0, 0, 0);
        QTest::newRow("blanks") << " 255 " << QColor(255, 0, 0);
        // Hex text is read as val reads it, giving the same colour.
        QTest::newRow("hex text") << "&HFFFFC0" << QColor(0xC0, 0xFF, 0xFF);
        // Negative numbers such as system colours are not plain colours and give nothing.
        QTest::newRow("system colour") << "-2147483633" << QColor();
        // 16777216 is 0x1000000, one past 24 bits.
        QTest::newRow("beyond 24 bits") << "16777216" << QColor();
        // Only whole numbers are colours.
        QTest::newRow("fraction") << "12.5" << QColor();
        QTest::newRow("letters") << "abc" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }

    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const std::optional<QColor> read = Vb::colorFromText(text);
        QCOMPARE(read.has_value(), color.isValid());
        if (!color.isValid())
            return;
        QCOMPARE(*read, color);
        // colorText writes the decimal colour number, and reading it back gives the same colour.
        QCOMPARE(Vb::colorText(color), QString::number(Vb::colorNumber(color)));
        QCOMPARE(Vb::colorFromText(Vb::colorText(color)).value_or(QColor()), color);
    }

    void colourNumbers()
    {
        QCOMPARE(Vb::colorNumber(QColor(0xC0, 0xFF, 0xFF)), 0xFFFFC0u);
        QCOMPARE(Vb::colorText(QColor(0xC0, 0xFF, 0xFF)), QStringLiteral("16777152"));
        // The top byte makes no difference here: 0x80FFFFC0 gives the same colour as 0xFFFFC0.
        QCOMPARE(Vb::colorFromNumber(0x80FFFFC0u), QColor(0xC0, 0xFF, 0xFF));
    }

    void twips()
    {
        // 15 twips per pixel: 9300 / 15 = 620 and 4455 / 15 = 297.
        QCOMPARE(Vb::twipsToPixels(9300), 620);
        QCOMPARE(Vb::twipsToPixels(4455), 297);
        // Results are rounded: 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53 and gives 1, and -8
        // gives -1.
        QCOMPARE(Vb::twipsToPixels(7), 0);
        QCOMPARE(Vb::twipsToPixels(8), 1);
        QCOMPARE(Vb::twipsToPixels(-8), -1);
        QCOMPARE(Vb::pixelsToTwips(620), 9300);
        // 1440 twips make an inch: 1440 at 300 dpi is 300 dots, and 11700 is 8.125 inches, 780
        // dots at 96 dpi.
        QCOMPARE(Vb::twipsToDots(1440, 300), 300.0);
        QCOMPARE(Vb::twipsToDots(11700, 96), 780.0);
    }
};

QTEST_GUILESS_MAIN(TestVbFormat)
#include "tst_vbformat.moc"
