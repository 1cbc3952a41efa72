// The purchase orders' rules without a window: numbering, the date box, the list of orders and
// the printed order.
#include "purchasing/PurchaseOrderPage.h"
#include "purchasing/PurchaseOrders.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"

#include "support/Fixture.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <memory>

class TestPurchaseOrders : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fx;
    Database m_db;

    // The vendor and date default to ACME and 12/01/2026 when a test only cares about the number.
    void add(const QString& number, const QString& vendor = QStringLiteral("ACME"), const QString& date = QStringLiteral("12/01/2026"))
    {
        m_db.exec(QStringLiteral("INSERT INTO PurchaseOrder (Purchase_Number, Vendor_Company_Name, Date_Purchase) VALUES (?, ?, ?)"),
                  {number, vendor, date});
    }
    // The heading is passed through to writeList and begins each order's date line.
    QStringList list(const QString& heading = QStringLiteral("Date: "))
    {
        const ReportOutput out = PurchaseOrders::writeList(m_db, QStringLiteral("MAPLE COURT"), QStringLiteral("MM/DD/YYYY"), heading);
        QFile f(out.path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromLatin1(f.readAll());
        // Drops the last two characters, taking for granted that the file ends in CRLF.
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

private Q_SLOTS:
    void init()
    {
        m_fx = Fixture::withWork(m_db);
    }
    void cleanup()
    {
        m_db.close();
        m_fx.reset();
    }

    // In the text order of the numbers; each order's line starts with the invoice's date heading.
    void listOrder()
    {
        // Twelve orders, numbers 1 to 12 with vendors V1 to V12, enough for text order to differ
        // from number order.
        for (int n = 1; n <= 12; ++n)
            add(QString::number(n), QStringLiteral("V%1").arg(n));
        const QStringList lines = list(QStringLiteral("Dated "));
        QStringList numbers;
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("Dated ")))
                numbers << l.section(QStringLiteral("#: "), 1);
        // Sorted as text, "10", "11" and "12" come before "2".
        QCOMPARE(numbers.mid(0, 5), (QStringList{"1", "10", "11", "12", "2"}));
        QCOMPARE(lines.at(10),
                 QString(QStringLiteral("Dated 12/01/2026") + QString(8, u' ') + QStringLiteral("Purchase Order Number #: 1")));
        QCOMPARE(lines.at(11), QStringLiteral("V1"));
        QCOMPARE(lines.last(), QStringLiteral("Total Number Of Records: (12)"));
    }

    void emptyList()
    {
        const QStringList lines = list();
        QCOMPARE(lines.at(3), QStringLiteral("Complete list of ALL Purchase Orders"));
        QCOMPARE(lines.mid(10), (QStringList{QString(), QString(), QString(), QString(), QStringLiteral("Total Number Of Records: (0)"),
                                             QStringLiteral("No Records Matching Query")}));
    }

    // The whole file, byte for byte: what a value holds (characters Windows-1252 lacks, NULLs,
    // values bound as numbers or bytes, line breaks) and where the number lands beside the heading.
    void listBytes_data()
    {
        // Orders come three values to a row; a leftover of fewer than three is never inserted.
        QTest::addColumn<QVariantList>("orders");   // number, vendor, date, ...
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QByteArray>("expected");   // the lines of the orders
        // How many characters the unheld notice is told of while the list is written.
        QTest::addColumn<int>("unheld");
        const QByteArray rule = QByteArray(79, '_') + "\r\n";
        const QString d = QStringLiteral("12/01/2026");
        QTest::newRow("plain") << QVariantList{"1", "ACME", d} << "Date: "
                               << "Date: 12/01/2026        Purchase Order Number #: 1\r\nACME\r\n" + rule << 0;
        QTest::newRow("outside the encoding")
            << QVariantList{QStringLiteral("\u041f\u041e-7"), QStringLiteral("\u0141\u00f3d\u017a Supply \u20ac\U0001F600"), d} << "Date: "
            << "Date: 12/01/2026        Purchase Order Number #: ?" "?-7\r\n?\xf3" "d? Supply \x80?\r\n" + rule << 5;
        QTest::newRow("nulls") << QVariantList{QVariant(), QVariant(), QVariant()} << "Date: "
                               << "Date: " + QByteArray(18, ' ') + "Purchase Order Number #: \r\n\r\n" + rule << 0;
        QTest::newRow("numbers and bytes")
            << QVariantList{12, QByteArray("Bl\xc3\xb6" "b"), 2.5} << "Date: "
            << "Date: 2.5" + QByteArray(15, ' ') + "Purchase Order Number #: 12\r\nBl\xf6" "b\r\n" + rule << 0;
        QTest::newRow("heading past the column")
            << QVariantList{"5", "ACME", d} << "Date of the purchase order: "
            << "Date of the purchase order: 12/01/2026\r\n" + QByteArray(24, ' ') + "Purchase Order Number #: 5\r\nACME\r\n" + rule << 0;
        QTest::newRow("line breaks")
            << QVariantList{"6", "North\r\nSouth\nEast\r", "12/01\r2026"} << "Date: "
            << "Date: 12/01\r\n2026" + QByteArray(20, ' ') + "Purchase Order Number #: 6\r\nNorth\r\nSouth\r\nEast\r\n\r\n" + rule << 0;
        QTest::newRow("heading outside the encoding, each order")
            << QVariantList{"1", "A", d, "2", "B", d} << QStringLiteral("Dat\u2192 ")
            << "Dat? 12/01/2026" + QByteArray(9, ' ') + "Purchase Order Number #: 1\r\nA\r\n" + rule + "Dat? 12/01/2026"
                   + QByteArray(9, ' ') + "Purchase Order Number #: 2\r\nB\r\n" + rule
            << 2;
        // No orders means no order lines, and the file ends with the line for no records.
        QTest::newRow("none") << QVariantList{} << "Date: " << QByteArray() << 0;
    }
    void listBytes()
    {
        QFETCH(QVariantList, orders);
        QFETCH(QString, heading);
        QFETCH(QByteArray, expected);
        QFETCH(int, unheld);
        for (qsizetype i = 0; i + 2 < orders.size(); i += 3)
            m_db.exec(QStringLiteral("INSERT INTO PurchaseOrder (Purchase_Number, Vendor_Company_Name, Date_Purchase) VALUES (?, ?, ?)"),
                      {orders.at(i), orders.at(i + 1), orders.at(i + 2)});
        // Fixes the clock so the header reads 12/16/2026.
        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
        qsizetype told = 0;
        // Adds up the counts the notice reports. The previous notice and the clock are put back
        // before any check, because a failing QCOMPARE returns early and would otherwise leave
        // them set for later tests.
        const AnsiText::UnheldNotice before = AnsiText::setUnheldNotice([&told](const QString&, qsizetype n) { told += n; });
        const ReportOutput out = PurchaseOrders::writeList(m_db, QStringLiteral("MAPLE COURT"), QStringLiteral("MM/DD/YYYY"), heading);
        AnsiText::setUnheldNotice(before);
        Clock::setFixed({});

        const qsizetype count = orders.size() / 3;
        const QByteArray rule = QByteArray(79, '_') + "\r\n";
        // The expected file: header, the order lines, four blank lines and the count. Only an
        // empty list gets the last line.
        const QByteArray file = "MAPLE COURT\r\n\r\n\r\nComplete list of ALL Purchase Orders\r\n\r\n\r\nReport Date: 12/16/2026\r\n\r\n\r\n" + rule
                                + expected + "\r\n\r\n\r\n\r\nTotal Number Of Records: (" + QByteArray::number(count) + ")\r\n"
                                + (count == 0 ? "No Records Matching Query\r\n" : "");
        QFile f(out.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), file);
        QCOMPARE(out.records, qint64(count));
        // Each list is expected to print at font size 9.
        QCOMPARE(out.fontSize, 9);
        QCOMPARE(told, qsizetype(unheld));
    }

    // One above the highest whole number: a freed number is never given again, a typed text
    // that is no number is passed over.
    void numbering()
    {
        // With no orders the first number is "1".
        QCOMPARE(PurchaseOrders::nextNumber(m_db), QStringLiteral("1"));
        // "PO-77" and the empty number are no whole numbers and are passed over, so the highest is
        // 5 and the next is 6.
        for (const char* n : {"1", "3", "5", "PO-77", ""})
            add(QString::fromLatin1(n));
        QCOMPARE(PurchaseOrders::nextNumber(m_db), QStringLiteral("6"));
        m_db.exec(QStringLiteral("DELETE FROM PurchaseOrder WHERE Purchase_Number = '3'"));
        QCOMPARE(PurchaseOrders::nextNumber(m_db), QStringLiteral("6"));
        // Matching is by exact text, so "05" finds no row although it equals 5 as a number.
        QCOMPARE(PurchaseOrders::rowsNumbered(m_db, QStringLiteral("5")), 1);
        QCOMPARE(PurchaseOrders::rowsNumbered(m_db, QStringLiteral("05")), 0);
    }

    // Dashes and dots become slashes and blanks are trimmed. A date that is impossible, short or
    // empty is flagged improper and replaced by 12/15/2026.
    void dateLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("dayFirst");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("improper");
        QTest::newRow("dashes") << "12-31-2026" << false << "12/31/2026" << false;
        QTest::newRow("trimmed") << " 01/02/2026 " << false << "01/02/2026" << false;
        QTest::newRow("no such day") << "13/45/2026" << false << "12/15/2026" << true;
        QTest::newRow("short") << "1/2/2026" << false << "12/15/2026" << true;
        QTest::newRow("empty") << "" << false << "12/15/2026" << true;
        QTest::newRow("day first") << "31.12.2026" << true << "31/12/2026" << false;
    }
    void dateLeft()
    {
        QFETCH(QString, typed);
        QFETCH(bool, dayFirst);
        QFETCH(QString, left);
        QFETCH(bool, improper);
        const auto pattern = dayFirst ? DateText::Pattern::DayFirst : DateText::Pattern::MonthFirst;
        const PurchaseOrders::DateOutcome out = PurchaseOrders::dateLeft(typed, pattern);
        QCOMPARE(out.text, left);
        QCOMPARE(out.improper, improper);
    }

    // Hidden rows leave blanks in their places; the vendor's city line goes when its three boxes
    // are empty, the ship-to line always prints; the second signature only when asked for.
    void pageRules()
    {
        // Only two boxes are filled, so each row left empty must still be placed.
        PurchaseOrderPage::Shown shown;
        shown.boxes.insert(QStringLiteral("Text74"), QStringLiteral("abc"));
        shown.boxes.insert(QStringLiteral("Text73"), QStringLiteral("10.00"));
        const PageForm page = PurchaseOrderPage::build(shown, {}, Money::Currency::Dollar);
        auto visible = [&page](const char* name) { return page.label(QString::fromLatin1(name))->visible; };
        for (const char* hidden : {"CityStateZip2", "LBLDISCOUNT", "discount", "Subtotal2", "LBLSHIPPING", "salestax", "Label15"})
            QVERIFY2(!visible(hidden), hidden);
        for (const char* shownLabel : {"Label40", "Subtotal1", "Total", "Label13"})
            QVERIFY2(visible(shownLabel), shownLabel);
        // The city line's separators still print when city, state and zip are empty.
        QCOMPARE(page.label(QStringLiteral("Label40"))->text, QStringLiteral(",  "));
        QCOMPARE(page.label(QStringLiteral("Total"))->text, QStringLiteral("$10.00"));
        // The Dollar currency gives "$10.00". Because hidden rows keep their places, the total
        // stays at top 10080.
        QCOMPARE(page.label(QStringLiteral("Total"))->rect.top(), 10080);
        QVERIFY(page.label(QStringLiteral("Total"))->underline);
        // The Phone and Fax captions print even though no phone or fax was given.
        QCOMPARE(page.label(QStringLiteral("Phone"))->text, QStringLiteral("Phone: "));
        QCOMPARE(page.label(QStringLiteral("Fax"))->text, QStringLiteral("Fax:     "));
    }
};

QTEST_GUILESS_MAIN(TestPurchaseOrders)
#include "tst_purchaseorders.moc"
