/*
 * Tests the envelope page: the text of the delivery and return address blocks, the page size,
 * where each block stands and whether long lines print whole. writePdf draws a built PageForm into
 * a PDF. PdfTools then reads back each word's box in points, and pdftoppm at 72 dpi turns the page
 * into an image where one pixel is one point. 684 by 297 points is 9.5 by 4.125 inches, a No. 10
 * envelope lying landscape. Each rendering test writes into its own temporary directory.
 */
#include "common/printing/EnvelopePage.h"
#include "support/PdfTools.h"

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

class TestEnvelopePage final : public QObject
{
    Q_OBJECT

    // The envelope drawn into a PDF on its own No. 10 page.
    static bool writePdf(const QString& pdf, const PageForm& form)
    {
        QPdfWriter writer(pdf);
        // The high resolution only sets how finely the writer draws. The page size comes from the
        // layout set on the next line.
        writer.setResolution(1200);
        writer.setPageLayout(EnvelopePage::pageLayout());
        return renderPageForms(writer, {form});
    }

private Q_SLOTS:
    void addressBlocks_data()
    {
        QTest::addColumn<QString>("address2");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("delivery");
        // An empty second address line is left out, so the block keeps three lines. City and state
        // are joined by ", ", and two spaces come before the zip.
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
        // The return address takes no second address line, so it has exactly three lines.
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
        // The form is measured in twips. It holds two elements, one for each address block.
        QCOMPARE(form.size(), QSize(EnvelopePage::WidthTwips, EnvelopePage::HeightTwips));
        QCOMPARE(form.elements().size(), 2);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("envelope.pdf"));
        QVERIFY(writePdf(pdf, form));
        const QSizeF size = PdfTools::pageSize(pdf);
        // The tolerance is one point either way. The width goes into the failure message.
        QVERIFY2(qAbs(size.width() - 684) < 1 && qAbs(size.height() - 297) < 1, qPrintable(QString::number(size.width())));

        const auto from = PdfTools::word(pdf, QStringLiteral("Acme"));
        const auto to = PdfTools::word(pdf, QStringLiteral("Ann"));
        const auto toCity = PdfTools::word(pdf, QStringLiteral("Smyrna,"));
        QVERIFY(from && to && toCity);
        // 72 points is one inch, so the return block starts inside the top-left inch.
        QVERIFY(from->box.left() < 72 && from->box.top() < 72);
        // The delivery block starts a little left of the middle and stands around half height.
        QVERIFY2(to->box.left() > 200 && to->box.left() < 342, qPrintable(QString::number(to->box.left())));
        // The page's middle is 148.5 points from the top, and the delivery block must stand
        // between 100 and 200.
        QVERIFY(to->box.top() > 100 && toCity->box.bottom() < 200);
        QStringList all;
        for (const PdfTools::Word& w : PdfTools::words(pdf))
            all << w.text;
        // Joining every word shows that only the two blocks are printed, the return block before
        // the delivery block.
        QCOMPARE(all.join(u' '), QStringLiteral("Acme Rentals 1 Main St Dover, DE 19901 Ann Lee 12 Elm St Smyrna, DE 19977"));
    }

    // Long lines of 40 to 50 characters print whole, inside the envelope's right margin: the
    // ink of the rendered page reaches the end of each line's last word.
    void longLinesWhole_data()
    {
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<QString>("lastWord");
        QTest::newRow("long name") << "Bartholomew Ashcombe-Featherstonehaugh III\r\n12 Elm St\r\nDover, DE  19901"
                                   << "III";
        QTest::newRow("long street") << "Ann Lee\r\n12345 North Meadowbrook Lane, Apartment 1204B\r\nDover, DE  19901"
                                     << "1204B";
        QTest::newRow("long city, zip+4") << "Ann Lee\r\n12 Elm St\r\nSouth Williamsport Heights, PA  17702-1234"
                                          << "17702-1234";
        QTest::newRow("capitals") << "MARGARET WILLOUGHBY-FEATHERSTONEHAUGH, ESQUIRE\r\n1 MAIN ST\r\nDOVER, DE  19901"
                                  << "ESQUIRE";
    }
    void longLinesWhole()
    {
        QFETCH(QString, delivery);
        QFETCH(QString, lastWord);
        const PageForm form = EnvelopePage::build(QStringLiteral("Acme Rentals\r\n1 Main St\r\nDover, DE  19901"), delivery);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("envelope.pdf"));
        QVERIFY(writePdf(pdf, form));
        const auto last = PdfTools::word(pdf, lastWord);
        QVERIFY(last);
        // The word's box must end at least 36 points, half an inch, inside the right edge.
        QVERIFY2(last->box.right() < 684 - 36, qPrintable(QString::number(last->box.right())));
        // One point per pixel: the rightmost ink on the word's line stands at its end.
        const QString stem = dir.filePath(QStringLiteral("page"));
        const QString ran = PdfTools::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                                     QStringLiteral("-singlefile"), pdf, stem});
        // The test takes output starting with '<' from PdfTools::run as a failed run and prints
        // it.
        QVERIFY2(!ran.startsWith(u'<'), qPrintable(ran));
        const QImage page(stem + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // Each pixel row covered by the word's box is scanned from the right edge leftwards. The
        // scan stops at the ink found so far, so inkRight ends as the rightmost pixel darker than
        // mid-grey (gray below 128) on that line.
        int inkRight = -1;
        for (int y = int(last->box.top()); y <= int(last->box.bottom()) && y < page.height(); ++y) {
            for (int x = page.width() - 1; x > inkRight; --x) {
                if (qGray(page.pixel(x, y)) < 128) {
                    inkRight = x;
                    break;
                }
            }
        }
        // The ink must reach to within 3 points of where PdfTools says the word ends, so no glyph
        // at the line's end was clipped.
        QVERIFY2(inkRight >= last->box.right() - 3, qPrintable(QStringLiteral("ink to %1, word to %2").arg(inkRight).arg(last->box.right())));
    }
};

QTEST_MAIN(TestEnvelopePage)
#include "tst_envelopepage.moc"
