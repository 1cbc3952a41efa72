#include "common/printing/EnvelopePage.h"
#include "support/PdfTools.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

class TestEnvelopePage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addressBlocks_data()
    {
        QTest::addColumn<QString>("address2");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("delivery");
        QTest::newRow("three lines") << "" << "Dover" << "Ann Lee\r\n12 Elm St\r\nDover, DE  19901";
        QTest::newRow("four lines") << "Apt 4" << "Dover" << "Ann Lee\r\n12 Elm St\r\nApt 4\r\nDover, DE  19901";
    }
    void addressBlocks()
    {
        QFETCH(QString, address2);
        QFETCH(QString, city);
        QTEST(EnvelopePage::deliveryAddress(QStringLiteral("Ann Lee"), QStringLiteral("12 Elm St"), address2, city,
                                            QStringLiteral("DE"), QStringLiteral("19901")),
              "delivery");
        // Nothing typed: two empty lines and the bare separators.
        QCOMPARE(EnvelopePage::deliveryAddress({}, {}, {}, {}, {}, {}), QStringLiteral("\r\n\r\n,   "));
        QCOMPARE(EnvelopePage::returnAddress(QStringLiteral("Acme"), QStringLiteral("No Address Entered"),
                                             QStringLiteral("No City Entered"), QStringLiteral("NJ"), QStringLiteral("07001")),
                 QStringLiteral("Acme\r\nNo Address Entered\r\nNo City Entered, NJ  07001"));
    }

    // The page as printed: No. 10 landscape, the return block top left, the delivery block in the
    // middle, and nothing else on it.
    void printedPage()
    {
        const PageForm form = EnvelopePage::build(QStringLiteral("Acme Rentals\r\n1 Main St\r\nDover, DE  19901"),
                                                  QStringLiteral("Ann Lee\r\n12 Elm St\r\nSmyrna, DE  19977"));
        QCOMPARE(form.size(), QSize(EnvelopePage::WidthTwips, EnvelopePage::HeightTwips));
        QCOMPARE(form.elements().size(), 2);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("envelope.pdf"));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            writer.setPageLayout(EnvelopePage::pageLayout());
            QVERIFY(renderPageForms(writer, {form}));
        }
        const QSizeF size = PdfTools::pageSize(pdf);
        QVERIFY2(qAbs(size.width() - 684) < 1 && qAbs(size.height() - 297) < 1, qPrintable(QString::number(size.width())));

        const auto from = PdfTools::word(pdf, QStringLiteral("Acme"));
        const auto to = PdfTools::word(pdf, QStringLiteral("Ann"));
        const auto toCity = PdfTools::word(pdf, QStringLiteral("Smyrna,"));
        QVERIFY(from && to && toCity);
        QVERIFY(from->box.left() < 72 && from->box.top() < 72);
        // The delivery block starts a little left of the middle and stands around half height.
        QVERIFY2(to->box.left() > 200 && to->box.left() < 342, qPrintable(QString::number(to->box.left())));
        QVERIFY(to->box.top() > 100 && toCity->box.bottom() < 200);
        QStringList all;
        for (const PdfTools::Word& w : PdfTools::words(pdf))
            all << w.text;
        QCOMPARE(all.join(u' '), QStringLiteral("Acme Rentals 1 Main St Dover, DE 19901 Ann Lee 12 Elm St Smyrna, DE 19977"));
    }
};

QTEST_MAIN(TestEnvelopePage)
#include "tst_envelopepage.moc"
