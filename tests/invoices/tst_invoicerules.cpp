// The invoice rules without a window: field rules, numbering, the printed page and the lists.
#include "common/reports/ReportFile.h"
#include "invoices/Form15.h"
#include "invoices/InvoiceLists.h"
#include "invoices/InvoicePage.h"
#include "invoices/InvoiceRecord.h"
#include "invoices/Keys.h"
#include "common/Keys.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"

#include "support/Fixture.h"
#include "support/PdfTools.h"

#include <QFile>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Inserts one invoice row, binding one value for each column. The customer name and date come from
// the number: "10" gives "Customer 10" and the date 12/00/2026, built from its last digit. Paid
// and UnPaid hold -1 for yes and 0 for no, always opposite each other. Each extended amount goes
// into Extended_1, Extended_2 and so on, in order.
void addInvoice(Database& db, const QString& number, const QStringList& extended = {}, const QString& phone = QString(),
                bool paid = false, const QString& discount = QString(), const QString& shipping = QString())
{
    QStringList columns{u"Invoice_Number"_s, u"Customer_Name"_s, u"Date_Invoice"_s, u"Phone_Number"_s, u"Discount"_s, u"Shipping"_s,
                        u"Paid"_s, u"UnPaid"_s};
    QVariantList values;
    values << number << QString(u"Customer "_s + number) << QString(u"12/0"_s + number.right(1) + u"/2026"_s) << phone << discount
           << shipping << (paid ? -1 : 0) << (paid ? 0 : -1);
    for (int i = 0; i < extended.size(); ++i) {
        columns << u"Extended_%1"_s.arg(i + 1);
        values << extended.at(i);
    }
    // Builds one "?" for each column, so the placeholders always match the values, however many
    // extended amounts there are.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    db.exec(u"INSERT INTO Invoices (%1) VALUES (%2)"_s.arg(columns.join(u','), marks.join(u',')), values);
}

// Builds a one-line invoice whose totals agree: 12.25 plus .74 tax is 12.99. The second address,
// discount and shipping stay empty, and the first checks in pageRules rely on that.
InvoicePage::Shown sampleInvoice()
{
    InvoicePage::Shown s;
    s.name = u"Ann Lee"_s;
    s.address1 = u"12 Elm St"_s;
    s.city = u"Dover"_s;
    s.state = u"DE"_s;
    s.zip = u"19901"_s;
    s.phone = u"555-1234"_s;
    s.date = u"12/15/2026"_s;
    s.number = u"7"_s;
    s.payment = u"1234"_s;
    s.lines[0] = {u"P1"_s, u"Faucet washer"_s, u"1"_s, u"12.25"_s, u"12.25"_s};
    s.subtotal = u"12.25"_s;
    s.netSubtotal = u"12.25"_s;
    s.salesTax = u".74"_s;
    s.total = u"12.99"_s;
    return s;
}

// Uses the stored page settings with only the currency type replaced. The currency rows show that
// "1" prints a leading $.
const InvoicePage::Settings pageSettings(const QString& currency = u"1"_s)
{
    InvoicePage::Settings s = InvoicePage::readSettings();
    s.currencyType = currency;
    return s;
}

// "Invoice #:" stands at column 25.
QString dateLine(const QString& date, const QString& number)
{
    // leftJustified pads to 24 but never cuts text. "Date: 12/02/2026" is 16 characters, so eight
    // blanks follow it.
    return QString(u"Date: "_s + date).leftJustified(24) + u"Invoice #: "_s + number + u"\r\n"_s;
}

// A label missing from the form counts as hidden instead of failing.
bool shown(const PageForm& f, const char* name)
{
    const PageLabel* l = f.label(QString::fromLatin1(name));
    return l && l->visible;
}

// Unlike shown, this helper and textOf expect the named label to exist.
int top(const PageForm& f, const char* name)
{
    return f.label(QString::fromLatin1(name))->rect.top();
}

QString textOf(const PageForm& f, const char* name)
{
    return f.label(QString::fromLatin1(name))->text;
}

} // namespace

class TestInvoiceRules final : public QObject
{
    Q_OBJECT

private:
    // Built fresh in init around m_db and dropped in cleanup after the database is closed, so each
    // test starts on its own data.
    std::unique_ptr<Fixture> m_fx;
    Database m_db;

    // Writes one list report from m_db for Acme Rentals with month-first dates and returns the
    // file read back as text. The rate is a percent added to each total: 9.40 at 6.00 is 9.964,
    // printed as 9.96.
    QString listText(InvoiceLists::Variant variant, const QString& rate = u"6.00"_s, int currency = 1)
    {
        InvoiceLists::Options o;
        o.company = u"Acme Rentals"_s;
        o.dateFormat = u"MM/DD/YYYY"_s;
        o.rate = rate;
        o.currency = Money::fromSetting(QString::number(currency));
        o.dateLang = Settings::get(InvoiceKeys::ListDateLang);
        o.totalLang = Settings::get(InvoiceKeys::ListTotalLang);
        const ReportOutput out = InvoiceLists::write(variant, m_db, o);
        return AnsiText::readAll(out.path);
    }

private Q_SLOTS:
    void init()
    {
        m_fx = Fixture::withWork(m_db);
    }
    void cleanup()
    {
        // The database is closed before the fixture that owns its files is released.
        m_db.close();
        m_fx.reset();
        Printing::Test::reset();
    }

    // Only exactly seven or ten digits, after trimming blanks at the ends, are regrouped with
    // dashes. Any punctuation, inner blank or other digit count leaves the text as typed.
    void phone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("seven digits") << " 5551234 " << "555-1234";
        QTest::newRow("ten digits") << "5551234567" << "555-123-4567";
        // The leading zero is part of the number: it stays.
        QTest::newRow("leading zero") << "0123456789" << "012-345-6789";
        QTest::newRow("dashed stays") << "555-1234" << "555-1234";
        QTest::newRow("brackets stay") << "(555)1234" << "(555)1234";
        QTest::newRow("blank inside stays") << "555 1234" << "555 1234";
        QTest::newRow("eight digits stay") << "55512345" << "55512345";
    }
    void phone()
    {
        QFETCH(QString, typed);
        QTEST(InvoiceRecord::phoneLeft(typed), "left");
    }

    // Dashes become slashes, and the date is checked in the pattern's field order. A date that
    // fails gives today in that order and sets improper. The rows expect today to read 12/15/2026.
    void date_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("improper");
        QTest::newRow("month first dashes") << "MM/DD/YYYY" << "12-31-2024" << "12/31/2024" << false;
        QTest::newRow("month first slashes") << "MM/DD/YYYY" << "12/31/2024" << "12/31/2024" << false;
        QTest::newRow("day first") << "DD/MM/YYYY" << "31/12/2024" << "31/12/2024" << false;
        QTest::newRow("day first dashes") << "DD/MM/YYYY" << "31-12-2024" << "31/12/2024" << false;
        // No such day: today, and the user is told, rather than a date that is none being kept.
        QTest::newRow("no such day") << "MM/DD/YYYY" << "13/45/2026" << "12/15/2026" << true;
        // Read day first, 12-31-2024 has month 31, so it fails and today comes back as 15/12/2026.
        QTest::newRow("day first, month-first text") << "DD/MM/YYYY" << "12-31-2024" << "15/12/2026" << true;
        QTest::newRow("ten letters") << "MM/DD/YYYY" << "abcdefghij" << "12/15/2026" << true;
        // A real date written with single-digit fields is still refused.
        QTest::newRow("eight characters") << "MM/DD/YYYY" << "1/2/2024" << "12/15/2026" << true;
        QTest::newRow("empty") << "MM/DD/YYYY" << "" << "12/15/2026" << true;
    }
    void date()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        const InvoiceRecord::DateOutcome out = InvoiceRecord::dateLeft(typed, DateText::patternOf(pattern));
        QTEST(out.text, "left");
        QTEST(out.improper, "improper");
    }

    // Only 16 digits that pass the check digit are masked, keeping the last four and any blanks.
    // Sixteen digits that fail the check, a short number or any letters are kept whole.
    void paymentNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("card number") << "4111111111111111" << "************1111";
        QTest::newRow("card with blanks") << "4111 1111 1111 1111" << "**** **** **** 1111";
        QTest::newRow("check number") << "1234" << "1234";
        QTest::newRow("16 digits failing the check digit") << "4111111111111112" << "4111111111111112";
        QTest::newRow("letters") << "CHK-88A" << "CHK-88A";
    }
    void paymentNumber()
    {
        QFETCH(QString, typed);
        QTEST(InvoiceRecord::paymentNumberLeft(typed), "kept");
    }

    // One above the highest: a deleted number is not given again; texts that are no number are
    // passed over.
    void numbering()
    {
        // An empty table starts the numbering at 1.
        QCOMPARE(InvoiceRecord::nextNumber(m_db), u"1"_s);
        // "012" counts as 12 and "A-7" is skipped. The highest is 12, so the next is 13, even
        // though 3 was deleted. Once 012 is gone, the highest is 5, which gives 6.
        for (const char* n : {"1", "2", "3", "4", "5", "A-7", "012"})
            addInvoice(m_db, QString::fromLatin1(n));
        m_db.exec(u"DELETE FROM Invoices WHERE Invoice_Number = '3'"_s);
        QCOMPARE(InvoiceRecord::nextNumber(m_db), u"13"_s);
        m_db.exec(u"DELETE FROM Invoices WHERE Invoice_Number = '012'"_s);
        QCOMPARE(InvoiceRecord::nextNumber(m_db), u"6"_s);
        // Counting matches the exact text: "05" finds no row although 5 exists, whereas nextNumber
        // reads "012" as 12.
        QCOMPARE(InvoiceRecord::rowsNumbered(m_db, u"5"_s), 1);
        QCOMPARE(InvoiceRecord::rowsNumbered(m_db, u"05"_s), 0);
    }

    // The hiding and moving rules of the page.
    void pageRules()
    {
        InvoicePage::Shown s = sampleInvoice();
        PageForm f = InvoicePage::build(s, pageSettings()).form;
        QVERIFY(!shown(f, "SecondAddress"));
        // Without a second address the phone label sits 240 below CityStateZip2. In the second
        // build the second address pushes it to 3360, another 240 down.
        QCOMPARE(top(f, "CityStateZip2"), 2880);
        QCOMPARE(top(f, "Label15"), 3120);
        QCOMPARE(textOf(f, "Label15"), QString());   // the phone menu still offers to include it
        // Label11 shows for the all-digit payment 1234. It is hidden for CHK-88 in the second
        // build, where Label12 carries that text.
        QVERIFY(shown(f, "Label11"));
        // An empty discount hides the discount lines. In the second build a discount of ".00"
        // shows them, while a tax of ".00" hides the tax lines.
        QVERIFY(!shown(f, "LBLDISCOUNT") && !shown(f, "Subtotal2") && !shown(f, "Shipping"));
        QVERIFY(!shown(f, "Label13") && !shown(f, "Label24"));
        QCOMPARE(textOf(f, "Label26"), u"INVOICE"_s);
        // INVOICE starts at 9840. For the longer PRICE QUOTE only the right edge is checked,
        // against 11120, so that title is placed to fit.
        QCOMPARE(f.label(u"Label26"_s)->rect.left(), 9840);
        QCOMPARE(textOf(f, "Terms"), u"Net 30"_s);
        QCOMPARE(textOf(f, "Total"), u"$12.99"_s);
        QCOMPARE(textOf(f, "Label1"), u"12.25"_s);
        QCOMPARE(textOf(f, "CityStateZip1"), u"No City Entered, No State Entered No Zip Entered"_s);

        s.address2 = u"Apt 4"_s;
        // Clearing city, state and zip hides CityStateZip2 completely.
        s.city = s.state = s.zip = QString();
        s.phoneOn = true;
        s.payment = u"CHK-88"_s;
        s.discount = u".00"_s;
        s.salesTax = u".00"_s;
        s.termsNone = true;
        s.priceQuote = true;
        s.additionalSignature = true;
        f = InvoicePage::build(s, pageSettings()).form;
        QVERIFY(shown(f, "SecondAddress"));
        QVERIFY(!shown(f, "CityStateZip2"));
        QCOMPARE(top(f, "Label15"), 3360);
        QCOMPARE(textOf(f, "Label15"), u"Phone: 555-1234"_s);
        QVERIFY(!shown(f, "Label11"));
        QCOMPARE(textOf(f, "Label12"), u"CHK-88"_s);
        QVERIFY(shown(f, "LBLDISCOUNT") && shown(f, "Subtotal2"));
        QVERIFY(!shown(f, "lblSalesTax") && !shown(f, "salestax"));
        QVERIFY(!shown(f, "LblTerms") && !shown(f, "Terms"));
        QCOMPARE(textOf(f, "Label26"), u"PRICE QUOTE"_s);
        QVERIFY(f.label(u"Label26"_s)->rect.left() + pageLabelTextSize(*f.label(u"Label26"_s)).width() <= 11120);
        QVERIFY(shown(f, "Label13"));
    }

    void currency_data()
    {
        // Type 1 puts $ in front, 4 adds no mark, 5 puts SR in front, and 7 puts " kr" after. An
        // empty shipping amount still gets the SR and kr marks but not the $.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("emptyShipping");
        QTest::newRow("dollar") << "1" << "$1,234.00" << "";
        QTest::newRow("none") << "4" << "1,234.00" << "";
        QTest::newRow("riyal") << "5" << "SR1,234.00" << "SR";
        QTest::newRow("krona") << "7" << "1,234.00 kr" << " kr";
    }
    void currency()
    {
        QFETCH(QString, type);
        InvoicePage::Shown s = sampleInvoice();
        // The thousands separator passes through to the printed total unchanged.
        s.total = u"1,234.00"_s;
        const PageForm f = InvoicePage::build(s, pageSettings(type)).form;
        QTEST(textOf(f, "Total"), "total");
        QTEST(textOf(f, "Shipping"), "emptyShipping");
        QCOMPARE(textOf(f, "Label1"), u"12.25"_s);   // line amounts carry no mark
    }

    // The page as printed on direct PDF output, read back: price quote, currency 7 and a logo set
    // to a file that is gone, which is said while the page still prints.
    void printedPage()
    {
        Settings::put(CommonKeys::CompanyName, u"Acme Rentals"_s);
        Settings::put(CommonKeys::CurrencyType, u"7"_s);
        // Points the logo at a scratch file that is never created.
        Settings::put(InvoiceKeys::LoadLogoPicture, m_fx->scratch(u"gone.gif"_s));
        InvoicePage::Shown s = sampleInvoice();
        s.priceQuote = true;
        const QString pdf = m_fx->scratch(u"invoice.pdf"_s);
        Form15::print(s, 1, pdf);
        // Exactly one message appears, the missing-logo text, and the page still prints.
        QCOMPARE(m_fx->dialogs().texts(), QStringList{InvoicePage::logoMissingText()});
        const QString text = PdfTools::text(pdf);
        for (const char* expected : {"Acme Rentals", "PRICE QUOTE", "Ann Lee", "Faucet washer", "12.99 kr", "Invoice #: 7", "#: 1234"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), qPrintable(text));
        // The check is case-sensitive, so "Invoice #: 7" on the page does not trip it. Only the
        // upper-case title must be gone.
        QVERIFY(!text.contains(u"INVOICE"_s));
        QCOMPARE(PdfTools::pages(pdf), 1);
    }

    // The logo prints at its own size from its corner.
    void printedLogo()
    {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        const QString path = m_fx->scratch(u"logo.gif"_s);
        // Falls back to PNG when no GIF writer is available. The name keeps .gif either way, so
        // reading it back must not depend on the extension.
        QVERIFY(logo.save(path, "GIF") || logo.save(path, "PNG"));
        Settings::put(InvoiceKeys::LoadLogoPicture, path);
        const InvoicePage::Page page = InvoicePage::build(sampleInvoice(), InvoicePage::readSettings());
        QVERIFY(!page.logoMissing && !page.logoUnreadable);
        QVERIFY(page.form.elements().size() > 0);
        // A file with the right extension but text content must be reported as unreadable, not as
        // missing.
        QFile bad(m_fx->scratch(u"bad.gif"_s));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        Settings::put(InvoiceKeys::LoadLogoPicture, bad.fileName());
        QVERIFY(InvoicePage::build(sampleInvoice(), InvoicePage::readSettings()).logoUnreadable);
    }

    // Byte for byte: text order of the numbers, the phone line only where there is one, totals at
    // the window's rate, and the sum of the totals as printed.
    void listAll()
    {
        // Numbers sort as text, so 10 comes before 2 and 9. The paid invoice 9 still appears in
        // the full list. Three totals of 9.96 sum to 29.88, the total of the printed amounts.
        addInvoice(m_db, u"2"_s, {u"9.40"_s}, u"555-0100"_s);
        addInvoice(m_db, u"10"_s, {u"9.40"_s});
        addInvoice(m_db, u"9"_s, {u"9.40"_s}, QString(), true);
        const QString rule = ReportFile::separator();
        const QString expected =
            u"Acme Rentals\r\n\r\n\r\nComplete list of ALL Invoices\r\n\r\n\r\nReport Date: 12/15/2026\r\n\r\n\r\n"_s + rule + u"\r\n"_s
            + dateLine(u"12/00/2026"_s, u"10"_s) + u"Customer 10\r\nTOTAL: $9.96\r\n"_s + rule + u"\r\n"_s
            + dateLine(u"12/02/2026"_s, u"2"_s) + u"Customer 2\r\nPhone: 555-0100\r\nTOTAL: $9.96\r\n"_s + rule + u"\r\n"_s
            + dateLine(u"12/09/2026"_s, u"9"_s) + u"Customer 9\r\nTOTAL: $9.96\r\n"_s + rule + u"\r\n"_s
            + u"\r\n\r\n\r\n\r\nTotal Number Of Records: (3)\r\nTotal Amount: $29.88\r\n"_s;
        QCOMPARE(listText(InvoiceLists::Variant::All), expected);
    }

    void listVariants()
    {
        // Invoice 1: 150.00 less the 10.00 discount plus 5.00 shipping is 145.00, and 8.00 percent
        // on that gives 156.60. Invoice 2 is unpaid, so it stays out of the paid list.
        addInvoice(m_db, u"1"_s, {u"100.00"_s, u"50.00"_s}, QString(), true, u"10.00"_s, u"5.00"_s);
        addInvoice(m_db, u"2"_s, {u"1,234.00"_s});
        const QString paid = listText(InvoiceLists::Variant::AllPaid, u"8.00"_s);
        QVERIFY(paid.contains(u"Complete list of ALL Paid Invoices\r\n"_s));
        QVERIFY(paid.contains(u"TOTAL: $156.60\r\n"_s));
        QVERIFY(!paid.contains(u"Invoice #: 2"_s));
        // A rate of 0 leaves 1,234.00 unchanged, and currency 7 writes kr after both the line
        // total and the sum.
        const QString krona = listText(InvoiceLists::Variant::Unpaid, u"0"_s, 7);
        QVERIFY(krona.contains(u"TOTAL: 1,234.00 kr\r\n"_s));
        QVERIFY(krona.endsWith(u"Total Amount: 1,234.00 kr\r\n"_s));
        // Nothing matching: the count, the line saying so, and the total after it.
        const QString none = listText(InvoiceLists::Variant::Partial);
        QVERIFY2(none.endsWith(u"_\r\n\r\n\r\n\r\n\r\nTotal Number Of Records: (0)\r\nNo Records Matching Query\r\nTotal Amount: $.00\r\n"_s),
                 qPrintable(none.right(160)));
    }
};

QTEST_MAIN(TestInvoiceRules)
#include "tst_invoicerules.moc"
