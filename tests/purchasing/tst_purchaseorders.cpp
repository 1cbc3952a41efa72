// The purchase orders' rules without a window: numbering, the date box, the list of orders and
// the printed order.
#include "purchasing/PurchaseOrderPage.h"
#include "purchasing/PurchaseOrders.h"

#include "platform/Database.h"

#include "support/Fixture.h"

#include <QFile>
#include <QTest>

#include <memory>

class TestPurchaseOrders : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fx;
    Database m_db;

    void add(const QString& number, const QString& vendor = QStringLiteral("ACME"), const QString& date = QStringLiteral("12/01/2026"))
    {
        m_db.exec(QStringLiteral("INSERT INTO PurchaseOrder (Purchase_Number, Vendor_Company_Name, Date_Purchase) VALUES (?, ?, ?)"),
                  {number, vendor, date});
    }
    QStringList list(const QString& heading = QStringLiteral("Date: "))
    {
        const ReportOutput out = PurchaseOrders::writeList(m_db, QStringLiteral("MAPLE COURT"), QStringLiteral("MM/DD/YYYY"), heading);
        QFile f(out.path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromLatin1(f.readAll());
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<Fixture>();
        m_db.open(m_fx->file(QStringLiteral("work.mdb")));
    }
    void cleanup()
    {
        m_db.close();
        m_fx.reset();
    }

    // In the text order of the numbers; each order's line starts with the invoice's date heading.
    void listOrder()
    {
        for (int n = 1; n <= 12; ++n)
            add(QString::number(n), QStringLiteral("V%1").arg(n));
        const QStringList lines = list(QStringLiteral("Dated "));
        QStringList numbers;
        for (const QString& l : lines)
            if (l.startsWith(QStringLiteral("Dated ")))
                numbers << l.section(QStringLiteral("#: "), 1);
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

    // One above the highest whole number: a freed number is never given again, a typed text
    // that is no number is passed over.
    void numbering()
    {
        QCOMPARE(PurchaseOrders::nextNumber(m_db), QStringLiteral("1"));
        for (const char* n : {"1", "3", "5", "PO-77", ""})
            add(QString::fromLatin1(n));
        QCOMPARE(PurchaseOrders::nextNumber(m_db), QStringLiteral("6"));
        m_db.exec(QStringLiteral("DELETE FROM PurchaseOrder WHERE Purchase_Number = '3'"));
        QCOMPARE(PurchaseOrders::nextNumber(m_db), QStringLiteral("6"));
        QCOMPARE(PurchaseOrders::rowsNumbered(m_db, QStringLiteral("5")), 1);
        QCOMPARE(PurchaseOrders::rowsNumbered(m_db, QStringLiteral("05")), 0);
    }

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
        PurchaseOrderPage::Shown shown;
        shown.boxes.insert(QStringLiteral("Text74"), QStringLiteral("abc"));
        shown.boxes.insert(QStringLiteral("Text73"), QStringLiteral("10.00"));
        const PageForm page = PurchaseOrderPage::build(shown, {}, Money::Currency::Dollar);
        auto visible = [&page](const char* name) { return page.label(QString::fromLatin1(name))->visible; };
        for (const char* hidden : {"CityStateZip2", "LBLDISCOUNT", "discount", "Subtotal2", "LBLSHIPPING", "salestax", "Label15"})
            QVERIFY2(!visible(hidden), hidden);
        for (const char* shownLabel : {"Label40", "Subtotal1", "Total", "Label13"})
            QVERIFY2(visible(shownLabel), shownLabel);
        QCOMPARE(page.label(QStringLiteral("Label40"))->text, QStringLiteral(",  "));
        QCOMPARE(page.label(QStringLiteral("Total"))->text, QStringLiteral("$10.00"));
        QCOMPARE(page.label(QStringLiteral("Total"))->rect.top(), 10080);
        QVERIFY(page.label(QStringLiteral("Total"))->underline);
        QCOMPARE(page.label(QStringLiteral("Phone"))->text, QStringLiteral("Phone: "));
        QCOMPARE(page.label(QStringLiteral("Fax"))->text, QStringLiteral("Fax:     "));
    }
};

QTEST_GUILESS_MAIN(TestPurchaseOrders)
#include "tst_purchaseorders.moc"
