/*
 * Checks how page forms reach paper, a PDF and an image. Forms are built in twips from labels,
 * boxes, lines and images, then written with renderPageForms or drawPageForm. The checks read the
 * output back through the PdfTools helpers (page count, page text, word boxes in points, embedded
 * fonts) or sample pixels of a white image drawn at 96 dpi. The pixel checks depend on that
 * image's scale of 15 twips per pixel, and the PDF checks on 20 twips per point.
 */
#include "common/printing/PageForm.h"
#include "support/PdfTools.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using PdfTools::Word;

// Embedded faces without their subset prefix ("LiberationSerif-Bold").
QStringList embeddedFonts(const QString& pdf)
{
    // Returns one entry per pdffonts row, sorted, so tests can compare the list whole; a face
    // pdffonts reports as not embedded is kept with a marker so the comparison still fails on it.
    QStringList names;
    const QStringList lines = PdfTools::run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    // The first two lines of pdffonts output are the column titles and the dashed rule.
    for (const QString& line : lines.mid(2)) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        // Skips blank lines, such as the one after the final newline, which have too few columns
        // to hold the flags.
        if (cols.size() < 5)
            continue;
        QString name = cols.first();
        // A name with no '+' gives indexOf -1, so mid(0) keeps it whole.
        name = name.mid(name.indexOf(QLatin1Char('+')) + 1);
        // The flag is counted from the end because the name and type columns before it can split
        // into a varying number of words.
        if (cols.at(cols.size() - 5) == QLatin1String("yes"))   // emb, sub, uni, object, generation
            names.append(name);
        else
            names.append(name + QLatin1String(" (not embedded)"));
    }
    names.sort();
    return names;
}

bool writePdf(const QString& path, const QList<PageForm>& forms, int dpi = 1200)
{
    // Zero margins put the form's origin on the paper's corner, so a twip position maps straight
    // to points on the page.
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The result is renderPageForms' own, so callers can check both success and failure.
    return renderPageForms(writer, forms);
}

// 1 pixel = 15 twips, as on the screen the pages were laid out on.
QImage drawOnImage(const PageForm& form, QSize pixels = QSize(800, 600))
{
    // White fill lets allWhite detect any pixel a visible element touched; RGB32 keeps comparisons
    // free of alpha.
    QImage image(pixels, QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dpi, so at 1440 twips per inch one pixel is 15 twips: 150
    // twips lands on pixel 10.
    image.setDotsPerMeterX(3780);   // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPageForm(painter, form);
    return image;
}

// Exact comparison, so even an antialiased grey edge counts as drawing.
bool allWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

PageForm letterForm() { return PageForm(11700, 14325); }

} // namespace

class TestPageForm final : public QObject
{
    Q_OBJECT

private:
    // Every PDF and PNG the tests write lives here; the directory and its files go away with the
    // test object.
    QTemporaryDir m_dir;
    QString pdf(const QString& name) const { return m_dir.filePath(name + QLatin1String(".pdf")); }

private Q_SLOTS:
    void printsOnePagePerForm()
    {
        QList<PageForm> forms;
        for (const char* text : {"PAGE-ONE", "PAGE-TWO", "PAGE-THREE"}) {
            PageForm form = letterForm();
            form.add(PageLabel{.name = "Title", .rect = {240, 240, 3000, 255}, .text = QString::fromLatin1(text)});
            form.add(PageLabel{.name = "Amp", .rect = {240, 600, 0, 0}, .text = "Parts & Labour", .autoSize = true});
            forms.append(form);
        }
        const QString file = pdf(QStringLiteral("pages"));
        QVERIFY(writePdf(file, forms));
        // One form per page: three forms give three pages, and no page's text leaks onto another.
        QCOMPARE(PdfTools::pages(file), 3);
        QVERIFY(PdfTools::layoutText(file, 1).contains(QLatin1String("PAGE-ONE")));
        QVERIFY(!PdfTools::layoutText(file, 1).contains(QLatin1String("PAGE-TWO")));
        QVERIFY(PdfTools::layoutText(file, 2).contains(QLatin1String("PAGE-TWO")));
        QVERIFY(PdfTools::layoutText(file, 3).contains(QLatin1String("PAGE-THREE")));
        // The ampersand prints as written, and an autoSize label with a 0 x 0 design rect still
        // prints.
        QVERIFY(PdfTools::layoutText(file, 3).contains(QLatin1String("Parts & Labour")));
    }

    // Twips reach the same place on paper whatever the device's resolution.
    void placesTextByTwips_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
        QTest::newRow("1200 dpi") << 1200;
    }

    void placesTextByTwips()
    {
        QFETCH(int, dpi);
        PageForm form = letterForm();
        // At 20 twips per point the column spans 1440/20 = 72 pt to (1440 + 4320)/20 = 288 pt, so
        // its centre is 180 pt.
        const QRect column(1440, 1440, 4320, 300);   // 72 pt to 288 pt
        form.add(PageLabel{.name = "L", .rect = column, .text = "LEFTMARK", .pointSize = 12});
        // Each following label sits 720 twips (36 pt) lower, so the right label is 72 pt below the
        // left one.
        form.add(PageLabel{.name = "C", .rect = column.translated(0, 720), .text = "MIDMARK", .pointSize = 12,
                           .align = PageAlign::Centre});
        form.add(PageLabel{.name = "R", .rect = column.translated(0, 1440), .text = "RIGHTMARK", .pointSize = 12,
                           .align = PageAlign::Right});
        form.add(PageLabel{.name = "A", .rect = {7200, 1440, 100, 100}, .text = "GROWS", .pointSize = 12,
                           .align = PageAlign::Right, .autoSize = true});
        const QString file = pdf(QStringLiteral("place%1").arg(dpi));
        QVERIFY(writePdf(file, {form}, dpi));

        const QList<Word> words = PdfTools::words(file);
        const auto left = PdfTools::word(words, QStringLiteral("LEFTMARK"));
        const auto mid = PdfTools::word(words, QStringLiteral("MIDMARK"));
        const auto right = PdfTools::word(words, QStringLiteral("RIGHTMARK"));
        const auto grows = PdfTools::word(words, QStringLiteral("GROWS"));
        QVERIFY(left && mid && right && grows);
        // Left edges are held to 1.5 pt whatever the dpi; tops get 3 pt because a word's box top
        // need not meet the label's top.
        QVERIFY2(qAbs(left->box.left() - 72) < 1.5, qPrintable(QString::number(left->box.left())));
        QVERIFY2(qAbs(left->box.top() - 72) < 3, qPrintable(QString::number(left->box.top())));
        QVERIFY2(qAbs(mid->box.center().x() - 180) < 1.5, qPrintable(QString::number(mid->box.center().x())));
        QVERIFY2(qAbs(right->box.right() - 288) < 1.5, qPrintable(QString::number(right->box.right())));
        QVERIFY(right->box.left() > left->box.right());
        QVERIFY(qAbs(right->box.top() - left->box.top() - 72) < 0.5);
        // Sized to its text from its left edge: the small design box neither cuts nor moves it.
        QVERIFY2(qAbs(grows->box.left() - 360) < 1.5, qPrintable(QString::number(grows->box.left())));
        // The design box is 100 twips = 5 pt wide; the printed word exceeds four times that, so it
        // was neither cut nor wrapped.
        QVERIFY(grows->box.width() > 100 / 20.0 * 4);
    }

    void wrapsInItsBoxAndCutsBelow()
    {
        QStringList many;
        for (int i = 1; i <= 60; ++i)
            many.append(QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')));
        PageLabel probe{.name = "probe", .text = "X", .fontFamily = "MS Sans Serif", .pointSize = 9.75,
                        .autoSize = true};
        // The probe's measured line height, in twips, sizes the box below in whole and half lines
        // of this exact font.
        const qreal lineHeight = pageLabelTextSize(probe).height();
        // A 9.75 pt font is 195 twips tall, so one line must be at least that.
        QVERIFY(lineHeight > 195 && lineHeight < 300);

        PageForm form = letterForm();
        // Three and a half lines: the fourth is cut through, the rest is not printed.
        const QRect box(1440, 1440, 2880, qRound(3.5 * lineHeight));
        form.add(PageLabel{.name = "WorkToBeDone1", .rect = box, .text = many.join(' '),
                           .fontFamily = "MS Sans Serif", .pointSize = 9.75});
        form.add(PageLabel{.name = "Long", .rect = {1440, 4320, 1440, 2000}, .text = QString(80, QLatin1Char('Z'))});
        form.add(PageLabel{.name = "Lines", .rect = {1440, 6000, 0, 0}, .text = "ONE\r\nTWO\nTHREE\rFOUR",
                           .autoSize = true});
        const QString file = pdf(QStringLiteral("wrap"));
        QVERIFY(writePdf(file, {form}));

        const QList<Word> words = PdfTools::words(file);
        QList<qreal> tops;
        int printed = 0;
        for (const Word& w : words) {
            if (!w.text.startsWith(QLatin1Char('w')))
                continue;
            // Words must arrive in list order starting at w01: wrapping drops nothing from the
            // front and reorders nothing.
            QCOMPARE(w.text, many.at(printed));   // in order, from the first
            ++printed;
            // QRect::right() is left + width - 1, here 4319 twips, about 216 pt; half a point of
            // slack allows for rounding.
            QVERIFY2(w.box.right() <= box.right() / 20.0 + 0.5, qPrintable(w.text));
            // Words whose tops agree within 1 pt belong to one line, so tops collects one entry
            // per printed line.
            if (tops.isEmpty() || qAbs(tops.last() - w.box.top()) > 1)
                tops.append(w.box.top());
        }
        // Three full lines plus the half-cut fourth make four lines; anything after the box's
        // bottom is not printed.
        QCOMPARE(tops.size(), 4);
        // More than twelve words printed, yet fewer than all sixty, so the text was cut rather
        // than shrunk or dropped.
        QVERIFY(printed > 4 * 3 && printed < many.size());

        // A word wider than its box breaks anywhere and stays inside.
        int zs = 0;
        for (const Word& w : words) {
            if (w.text.startsWith(QLatin1Char('Z'))) {
                // The unbroken run of 80 Z's may come back as several pieces; summing their
                // lengths proves no character was lost.
                zs += w.text.size();
                // (1440 + 1440)/20 = 144 pt is the right edge of the "Long" box.
                QVERIFY(w.box.right() <= (1440 + 1440) / 20.0 + 0.5);
            }
        }
        QCOMPARE(zs, 80);

        const auto one = PdfTools::word(words, QStringLiteral("ONE"));
        const auto four = PdfTools::word(words, QStringLiteral("FOUR"));
        QVERIFY(one && four && PdfTools::word(words, QStringLiteral("TWO")) && PdfTools::word(words, QStringLiteral("THREE")));
        // CR LF, LF alone and CR alone each start a new line at the label's left edge.
        QVERIFY(qAbs(four->box.left() - one->box.left()) < 1.5);
        // FOUR is three line breaks below ONE, more than 8 pt each.
        QVERIFY(four->box.top() - one->box.top() > 3 * 8);
    }

    void autoSizeMeasuresItsText()
    {
        PageLabel label{.name = "CompletedDate", .rect = {4440, 360, 1230, 225},
                        .text = "Completed Date: 12/31/2024", .pointSize = 9, .bold = true};
        // Sizes come back in twips; without autoSize the text wraps inside the 1230-twip design
        // width.
        const QSizeF boxed = pageLabelTextSize(label);
        label.autoSize = true;
        const QSizeF grown = pageLabelTextSize(label);
        QVERIFY(boxed.width() <= 1230);
        // Wrapped text takes more lines, so it is taller than the grown single line.
        QVERIFY(boxed.height() > grown.height());   // wrapped in its design width
        QVERIFY(grown.width() > 1230);
        // 2 * 9 * 20 = 360 twips is two lines of 9 pt, so the grown size is a single line.
        QVERIFY(grown.height() < 2 * 9 * 20);
        label.bold = false;
        // Bold is measured with its own, wider glyphs.
        QVERIFY(pageLabelTextSize(label).width() < grown.width());
    }

    void hiddenElementsAreLeftOut()
    {
        QImage red(20, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        PageForm form = letterForm();
        form.add(PageLabel{.name = "Shown", .rect = {240, 240, 3000, 255}, .text = "SHOWNTEXT"});
        form.add(PageLabel{.name = "lblTimeIn", .rect = {240, 600, 3000, 255}, .text = "HIDDENTEXT"});
        form.add(PageLabel{.name = "Off", .rect = {240, 900, 3000, 255}, .text = "NEVERTEXT", .visible = false});
        form.add(PageBox{.name = "BoxPrint", .rect = {120, 1500, 3000, 1500}, .fillColour = Qt::gray});
        form.add(PageLine{.name = "Rule", .from = {120, 3300}, .to = {6000, 3300}, .width = 45});
        form.add(PageImage{.name = "Logo", .rect = {4000, 120, 1500, 1500}, .image = red});
        // setVisible reports whether the name matched; an unknown name changes nothing and returns
        // false.
        QVERIFY(form.setVisible(QStringLiteral("lblTimeIn"), false));
        QVERIFY(!form.setVisible(QStringLiteral("NoSuchThing"), false));

        const QString file = pdf(QStringLiteral("hidden"));
        QVERIFY(writePdf(file, {form}));
        const QString text = PdfTools::layoutText(file, 1);
        QVERIFY(text.contains(QLatin1String("SHOWNTEXT")));
        QVERIFY(!text.contains(QLatin1String("HIDDENTEXT")));
        QVERIFY(!text.contains(QLatin1String("NEVERTEXT")));

        // The image is 800 x 600 pixels, 12000 x 9000 twips, which covers every element placed
        // here.
        QVERIFY(!allWhite(drawOnImage(form)));
        // Hiding the four remaining elements must leave the page blank, so boxes, lines and images
        // obey visibility as labels do.
        for (const char* name : {"Shown", "BoxPrint", "Rule", "Logo"})
            QVERIFY(form.setVisible(QString::fromLatin1(name), false));
        QVERIFY(allWhite(drawOnImage(form)));
    }

    void drawsLinesBoxesAndImages()
    {
        // 20 x 10 pixels at 96 dpi: its natural size is 300 x 150 twips.
        QImage red(20, 10, QImage::Format_RGB32);   // 300 x 150 twips at 96 dpi
        red.fill(Qt::red);
        red.setDotsPerMeterX(3780);
        red.setDotsPerMeterY(3780);
        const QString pngPath = m_dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(red.save(pngPath));

        PageForm form = letterForm();
        form.add(PageBox{.name = "Filled", .rect = {150, 150, 1500, 750}, .borderWidth = 45, .fillColour = Qt::yellow});
        form.add(PageBox{.name = "Open", .rect = {150, 1500, 1500, 750}});
        form.add(PageLine{.name = "Rule", .from = {150, 3000}, .to = {3000, 3000}, .width = 30, .colour = Qt::blue});
        form.add(PageImage{.name = "Own", .rect = {3000, 150, 150, 3000}, .image = red, .fit = PageImageFit::NaturalSize});
        form.add(PageImage{.name = "Stretched", .rect = {3000, 1500, 1500, 1500}, .filePath = pngPath});
        form.add(PageImage{.name = "Aspect", .rect = {4800, 1500, 1500, 1500}, .filePath = pngPath,
                           .fit = PageImageFit::KeepAspect});
        form.add(PageImage{.name = "Missing", .rect = {6600, 1500, 1500, 1500},
                           .filePath = m_dir.filePath(QStringLiteral("no-such-logo.png"))});
        const QImage img = drawOnImage(form);
        auto at = [&](int x, int y) { return img.pixelColor(x, y); };

        // The box starts at 150 twips = pixel 10 and its 45-twip border is 3 pixels, drawn inward:
        // pixels 10 to 12 are black, 13 is fill and 9 is outside.
        QCOMPARE(at(11, 11), QColor(Qt::black));    // 3-pixel border, inside the rectangle
        QCOMPARE(at(13, 30), QColor(Qt::yellow));
        QCOMPARE(at(9, 30), QColor(Qt::white));
        QCOMPARE(at(10, 100), QColor(Qt::black));   // default 1-pixel border
        QCOMPARE(at(50, 130), QColor(Qt::white));   // not filled
        // The rule is at 3000 twips = pixel 200 and 30 twips = 2 pixels thick, so pixel 202 is
        // already past it.
        QCOMPARE(at(100, 200), QColor(Qt::blue));
        QCOMPARE(at(100, 202), QColor(Qt::white));
        // The "Own" rect starts at pixel 200 across and is 150 twips = 10 pixels wide, so the
        // 20-pixel image stops before 211; its 10-pixel height ends before row 21.
        QCOMPARE(at(201, 11), QColor(Qt::red));      // own size, cut at 150 twips = 10 px wide
        QCOMPARE(at(211, 11), QColor(Qt::white));
        QCOMPARE(at(205, 21), QColor(Qt::white));
        QCOMPARE(at(201, 101), QColor(Qt::red));     // stretched to 100 x 100 px
        QCOMPARE(at(298, 198), QColor(Qt::red));
        // Keeping the 2:1 aspect in a 100 x 100 pixel rect gives 100 x 50 pixels from the top-left
        // corner, so row 160 is empty.
        QCOMPARE(at(322, 102), QColor(Qt::red));     // 100 x 50 px from the corner
        QCOMPARE(at(418, 148), QColor(Qt::red));
        QCOMPARE(at(370, 160), QColor(Qt::white));
        // A missing image file at 6600 twips (pixel 440) draws nothing across its 100-pixel width
        // and does not stop the other elements.
        for (int x = 440; x < 540; ++x)
            QCOMPARE(at(x, 150), QColor(Qt::white));
    }

    void nothingOutsideThePage()
    {
        // 2880 twips is 192 pixels at 15 twips per pixel, so pixels 190 and 195 fall on either
        // side of the page edge.
        PageForm form(2880, 2880);
        form.add(PageLabel{.name = "In", .rect = {240, 240, 2000, 255}, .text = "INSIDE"});
        form.add(PageLabel{.name = "Below", .rect = {240, 3000, 0, 0}, .text = "BELOWPAGE", .autoSize = true});
        // The 6000-twip box would cover the whole image if it were not clipped to the form's size.
        form.add(PageBox{.name = "Big", .rect = {0, 0, 6000, 6000}, .borderWidth = 0, .fillColour = Qt::black});
        const QString file = pdf(QStringLiteral("clip"));
        QVERIFY(writePdf(file, {form}));
        QVERIFY(PdfTools::layoutText(file, 1).contains(QLatin1String("INSIDE")));
        // A label whose top, 3000 twips, is below the 2880-twip page is left out of the PDF.
        QVERIFY(!PdfTools::layoutText(file, 1).contains(QLatin1String("BELOWPAGE")));
        const QImage img = drawOnImage(form, QSize(400, 400));
        QCOMPARE(img.pixelColor(190, 190), QColor(Qt::black));
        QCOMPARE(img.pixelColor(195, 100), QColor(Qt::white));
        QCOMPARE(img.pixelColor(100, 195), QColor(Qt::white));
    }

    void setTopMovesAnyElement()
    {
        PageForm form = letterForm();
        form.add(PageLabel{.name = "ResidentCopy", .rect = {240, 7800, 1095, 195}, .text = "(RESIDENT COPY)",
                           .autoSize = true});
        form.add(PageLine{.name = "Slant", .from = {0, 900}, .to = {100, 700}});
        QVERIFY(form.setTop(QStringLiteral("ResidentCopy"), 360));
        // For a line, setTop moves its highest end to the new top and shifts the other end with
        // it: 700 becomes 100, a shift of -600, so 900 becomes 300.
        QVERIFY(form.setTop(QStringLiteral("Slant"), 100));
        QVERIFY(!form.setTop(QStringLiteral("Nothing"), 100));
        QVERIFY(form.setText(QStringLiteral("ResidentCopy"), QStringLiteral("(CUSTOMER COPY)")));
        // setText applies only to labels; for a line it changes nothing and returns false.
        QVERIFY(!form.setText(QStringLiteral("Slant"), QStringLiteral("x")));
        QCOMPARE(form.line(QStringLiteral("Slant"))->from, QPoint(0, 300));
        QCOMPARE(form.line(QStringLiteral("Slant"))->to, QPoint(100, 100));

        const QString file = pdf(QStringLiteral("moved"));
        QVERIFY(writePdf(file, {form}));
        const auto word = PdfTools::word(file, QStringLiteral("(CUSTOMER"));
        QVERIFY(word);
        // 360 twips is 18 pt; the window allows 1 pt above and 4 pt below for where the word's box
        // starts.
        QVERIFY2(word->box.top() > 18 - 1 && word->box.top() < 18 + 4, qPrintable(QString::number(word->box.top())));
    }

    void mapsFontFamilies_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("face");
        QTest::newRow("courier") << "Courier New" << "Liberation Mono";
        QTest::newRow("times") << "Times New Roman" << "Liberation Serif";
        QTest::newRow("arial") << "Arial" << "Liberation Sans";
        QTest::newRow("any case") << "times new roman" << "Liberation Serif";
        QTest::newRow("text boxes") << "MS Sans Serif" << "Liberation Sans";
        // An empty family falls back to the serif face.
        QTest::newRow("none given") << "" << "Liberation Serif";
        QTest::newRow("other kept") << "DejaVu Sans" << "DejaVu Sans";
    }

    void mapsFontFamilies()
    {
        QFETCH(QString, family);
        QFETCH(QString, face);
        QCOMPARE(pageFontFamily(family), face);
    }

    void embedsLiberationFaces()
    {
        PageForm form = letterForm();
        // No family given, so bold maps to LiberationSerif-Bold.
        form.add(PageLabel{.name = "a", .rect = {240, 240, 6000, 300}, .text = "Serif bold", .bold = true});
        form.add(PageLabel{.name = "b", .rect = {240, 600, 6000, 300}, .text = "Mono", .fontFamily = "Courier New"});
        form.add(PageLabel{.name = "c", .rect = {240, 960, 6000, 300}, .text = "Sans italic", .fontFamily = "Arial",
                           .italic = true});
        form.add(PageLabel{.name = "d", .rect = {240, 1320, 6000, 300}, .text = "Sans underlined",
                           .fontFamily = "Arial", .underline = true});
        const QString file = pdf(QStringLiteral("fonts"));
        QVERIFY(writePdf(file, {form}));
        // Four faces, not five: the underlined label shares the regular Sans face, since underline
        // selects no face of its own.
        QCOMPARE(embeddedFonts(file), (QStringList{"LiberationMono", "LiberationSans", "LiberationSans-Italic",
                                                   "LiberationSerif-Bold"}));
        const auto underlined = PdfTools::word(file, QStringLiteral("underlined"));
        QVERIFY(underlined);
    }

    void inkSaverPrintsBoldAsRegular_data()
    {
        QTest::addColumn<bool>("inkSaver");
        QTest::addColumn<QStringList>("fonts");
        QTest::newRow("off") << false << QStringList{"LiberationSans-Bold", "LiberationSerif-Bold"};
        // With ink saver on, bold Arial prints as regular, while a label with keepBoldWithInkSaver
        // keeps its bold serif face.
        QTest::newRow("on") << true << QStringList{"LiberationSans", "LiberationSerif-Bold"};
    }

    void inkSaverPrintsBoldAsRegular()
    {
        QFETCH(bool, inkSaver);
        QFETCH(QStringList, fonts);
        PageForm form = letterForm();
        form.setInkSaver(inkSaver);
        form.add(PageLabel{.name = "TakenBy", .rect = {240, 240, 6000, 300}, .text = "Taken By: JS",
                           .fontFamily = "Arial", .bold = true});
        form.add(PageLabel{.name = "lblSeperator", .rect = {240, 600, 10080, 225}, .text = QString(96, '='),
                           .pointSize = 9.75, .bold = true, .keepBoldWithInkSaver = true});
        const QString file = pdf(QStringLiteral("ink%1").arg(inkSaver));
        QVERIFY(writePdf(file, {form}));
        QCOMPARE(embeddedFonts(file), fonts);
    }

    void printsThroughAPrinter()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = pdf(QStringLiteral("printer"));
        printer.setOutputFileName(file);
        printer.setDocName(QStringLiteral("Unit # 101"));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // 18 pt margins move the form's origin to the printable area's corner.
        printer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
        PageForm first = letterForm();
        first.add(PageLabel{.name = "x", .rect = {240, 240, 3000, 255}, .text = "PRINTERPAGE"});
        PageForm second = letterForm();
        second.add(PageLabel{.name = "y", .rect = {240, 240, 3000, 255}, .text = "SECONDPAGE"});

        QPainter painter;
        QVERIFY(painter.begin(&printer));
        QVERIFY(renderPageForms(painter, {first, second}));
        // The PDF is read only after end(), which finishes the printer's output.
        QVERIFY(painter.end());
        QCOMPARE(PdfTools::pages(file), 2);
        // The page's corner is the corner of the printable area.
        const auto word = PdfTools::word(file, QStringLiteral("PRINTERPAGE"));
        QVERIFY(word);
        // 18 pt margin plus the label's 240 twips = 12 pt.
        QVERIFY2(qAbs(word->box.left() - (18 + 12)) < 1.5, qPrintable(QString::number(word->box.left())));
        QVERIFY(PdfTools::layoutText(file, 2).contains(QLatin1String("SECONDPAGE")));
    }

    void reportsWhatCannotBePrinted()
    {
        const PageForm form = letterForm();
        // The regex matches any text, so the unopenable path must raise a warning; QTest fails if
        // an ignored message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        QVERIFY(!writePdf(m_dir.filePath(QStringLiteral("no/such/folder/x.pdf")), {form}));

        QImage image(100, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        // With an image as the device, two forms fail because there is no way to start a second
        // page, while one form succeeds.
        QVERIFY(!renderPageForms(painter, {form, form}));   // an image has no second page
        QVERIFY(renderPageForms(painter, {form}));
        painter.end();
        // After end() the painter is no longer active, so rendering is refused.
        QVERIFY(!renderPageForms(painter, {form}));         // not open

        const QString empty = pdf(QStringLiteral("empty"));
        QVERIFY(writePdf(empty, {}));
        // An empty list counts as success but writes no file.
        QVERIFY(!QFile::exists(empty));
    }
};

QTEST_MAIN(TestPageForm)
#include "tst_pageform.moc"
