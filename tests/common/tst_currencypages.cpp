// The printed invoice and the printed purchase order write their six totals through one currency
// table: the same shown text prints the same on both pages.
#include "invoices/InvoicePage.h"
#include "purchasing/PurchaseOrderPage.h"

#include "support/Fixture.h"

#include <QTest>

#include <memory>

// Each case builds both pages from the same shown total and currency setting, then checks that the
// Total label on each page prints the same text.
class TestCurrencyPages final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fx;

private Q_SLOTS:
    void init() { m_fx = std::make_unique<Fixture>(); }
    void cleanup() { m_fx.reset(); }

    void totalOnBothPages_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("printed");
        // The setting is a digit string. The rows use 1 dollar, 2 pound, 3 euro, 4 none, 5 riyal,
        // 6 rand and 7 krona, and 9 is a value with no currency.
        QTest::newRow("dollar") << "1" << "1,234.50" << "$1,234.50";
        // A number is printed with two decimals, and no leading zero is added: ".5" becomes
        // "$.50".
        QTest::newRow("dollar below one") << "1" << ".5" << "$.50";
        QTest::newRow("negative: the minus before the mark") << "1" << "-3" << "-$3.00";
        QTest::newRow("pound") << "2" << "12" << "\u00a312.00";
        QTest::newRow("euro") << "3" << "12.5" << "\u20ac12.50";
        QTest::newRow("rand") << "6" << "1234" << "R1,234.00";
        // Text that is not a number is printed unchanged, with no mark added for the dollar.
        QTest::newRow("no number keeps its text") << "1" << "abc" << "abc";
        QTest::newRow("empty dollar") << "1" << "" << "";
        QTest::newRow("none keeps the text") << "4" << "1,234.5" << "1,234.5";
        // A setting outside the table leaves the text as shown, just as "none" does.
        QTest::newRow("unknown setting") << "9" << "5.00" << "5.00";
        // The riyal mark always goes in front: before a minus sign, in front of text that is not a
        // number, and alone when the total is empty.
        QTest::newRow("riyal in front") << "5" << ".50" << "SR.50";
        QTest::newRow("riyal negative") << "5" << "-3" << "SR-3.00";
        QTest::newRow("riyal empty: the mark alone") << "5" << "" << "SR";
        QTest::newRow("riyal no number") << "5" << "abc" << "SRabc";
        // The krona mark follows the number after a space. Even an empty total prints " kr".
        QTest::newRow("krona behind") << "7" << "100.7" << "100.70 kr";
        QTest::newRow("krona negative") << "7" << "-3" << "-3.00 kr";
        QTest::newRow("krona empty: the mark alone") << "7" << "" << " kr";
        QTest::newRow("krona no number") << "7" << "abc" << "abc kr";
    }
    void totalOnBothPages()
    {
        QFETCH(QString, type);
        QFETCH(QString, shown);
        QFETCH(QString, printed);

        InvoicePage::Shown invoice;
        invoice.total = shown;
        InvoicePage::Settings settings;
        settings.currencyType = type;
        // The invoice gets the setting as a string inside its settings.
        const PageForm invoicePage = InvoicePage::build(invoice, settings).form;

        PurchaseOrderPage::Shown order;
        order.boxes.insert(QStringLiteral("Text73"), shown);
        // The order gets the total in box Text73 and the currency through Money::fromSetting. Both
        // pages therefore start from the same setting string.
        const PageForm orderPage = PurchaseOrderPage::build(order, {}, Money::fromSetting(type));

        QCOMPARE(invoicePage.label(QStringLiteral("Total"))->text, printed);
        QCOMPARE(orderPage.label(QStringLiteral("Total"))->text, printed);
    }
};

QTEST_MAIN(TestCurrencyPages)
#include "tst_currencypages.moc"
