/*
 * Checks report printing: paginateReport splits text lines into pages of at most kLinesPerPage
 * lines, breaks after a separator line where one allows it, and gives each page a footer.
 * printTextPages then draws those pages on a printer from makePrinter, and the result is read back
 * as PDF through PdfTools. Printer choice and settings are global to Printing and carry from one
 * job to the next. Printing::Test can simulate the printer list and capture jobs as files, and
 * init and cleanup reset that state around every test. raised turns a thrown VbError into its
 * number, and returns 0 when nothing is thrown.
 */
#include "platform/VbError.h"
#include "platform/ui/Printing.h"
#include "support/PdfTools.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// `count` lines where every `recordLength`-th line is a separator.
QStringList shortRecords(int count, int recordLength)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << ((i % recordLength == recordLength - 1) ? Printing::separatorLine()
                                                          : u"LINE %1 WORK ORDER TEXT"_s.arg(i + 1));
    return lines;
}

// Numbering starts at 1, so textLines(65) ends with "TEXT 65". The stem keeps lines from different
// calls apart.
QStringList textLines(int count, const QString& stem = u"TEXT"_s)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << u"%1 %2"_s.arg(stem).arg(i + 1);
    return lines;
}

// Only VbError is caught; any other exception leaves the test function.
VbError::Number raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return VbError::Number(e.number());
    }
    return VbError::Number(0);
}

} // namespace

class TestPrinting final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Resetting both before and after each test keeps simulated printers, the chosen printer and
    // captured jobs from reaching the next test, even when a test stops early.
    void init() { Printing::Test::reset(); }
    void cleanup() { Printing::Test::reset(); }

    void paginate_data();
    void paginate();
    void bodyLinesOfAReport();
    void printsPagesToPdf();
    void aPageTooLongForThePaperRunsOn();
    void noPrinterRaises482();
    void currentPrinterAndItsSettingsHoldForLaterJobs();
    void printsOnTheCupsPdfQueue();
};

void TestPrinting::paginate_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("sizes");

    // 65 lines fit one page exactly, 66 spill one line onto a second page, and an empty report is
    // still one page with no lines.
    QTest::newRow("60 lines: one page") << textLines(60) << QList<int>{60};
    QTest::newRow("65 lines: one page") << textLines(65) << QList<int>{65};
    QTest::newRow("66 lines, no separator") << textLines(66) << QList<int>{65, 1};
    QTest::newRow("empty report") << QStringList() << QList<int>{0};
    // Separators after every sixth line: each full page ends on the last one among its 65 lines.
    QTest::newRow("200 lines of short records") << shortRecords(200, 6) << QList<int>{60, 60, 60, 20};
    QTest::newRow("separator as the 65th line") << shortRecords(130, 5) << QList<int>{65, 65};

    // 9 HEAD lines and a separator make a first page of 10. The next 65 LONG lines hold no
    // separator, so the limit forces a break. The remaining 35 LONG lines and the closing
    // separator make 36.
    QStringList longRecord = textLines(9, u"HEAD"_s);
    longRecord << Printing::separatorLine() << textLines(100, u"LONG"_s) << Printing::separatorLine();
    QTest::newRow("a record longer than 65 lines") << longRecord << QList<int>{10, 65, 36};

    QStringList leading{Printing::separatorLine()};
    leading << textLines(70);
    // A separator as the very first line ends a page of its own. The 70 plain lines then break at
    // 65, leaving 5.
    QTest::newRow("separator first on its page") << leading << QList<int>{1, 65, 5};

    QStringList nearly = textLines(70);
    nearly[30] = QString(78, u'_');
    nearly[31] = QString(80, u'_');
    // Underscore lines of other lengths do not count as separatorLine, so these 70 lines break
    // only at the 65-line limit.
    QTest::newRow("78 and 80 underscores are no separators") << nearly << QList<int>{65, 5};
}

void TestPrinting::paginate()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, sizes);
    const QList<Printing::ReportPage> pages = Printing::paginateReport(lines);

    QList<int> got;
    QStringList joined;
    for (const auto& page : pages) {
        got << int(page.lines.size());
        joined << page.lines;
    }
    QCOMPARE(got, sizes);
    QCOMPARE(joined, lines);   // every line once, in order
    const int n = int(pages.size());
    // The last page is left out here because its footer takes the "OF" form and it may end
    // anywhere.
    for (int i = 0; i < n - 1; ++i) {
        QCOMPARE(pages.at(i).footer, u"PAGE %1"_s.arg(i + 1));
        QVERIFY(pages.at(i).lines.size() <= Printing::kLinesPerPage);
        // A separator inside a page but not at its end would mean the break passed over an
        // available one.
        QVERIFY(pages.at(i).lines.last() == Printing::separatorLine()
                || !pages.at(i).lines.contains(Printing::separatorLine()));
    }
    QCOMPARE(pages.last().footer, u"PAGE %1 OF PAGE %1"_s.arg(n));
    QCOMPARE(Printing::paginateReport(lines).size(), pages.size());   // the same pages every time
}

void TestPrinting::bodyLinesOfAReport()
{
    // Traced: the first line, the heading, is dropped, CRLF ends each line, the NUL becomes a
    // blank, and the empty line between two terminators stays. Nothing follows the final
    // terminator.
    const QString text = u"ACME PROPERTIES\r\nUnit Report\r\nA"_s + QChar(u'\0') + u"B\r\n\r\nEND\r\n"_s;
    QCOMPARE(Printing::reportBodyLines(text), (QStringList{u"Unit Report"_s, u"A B"_s, QString(), u"END"_s}));
    QCOMPARE(Printing::reportBodyLines(u"ACME\nOne\nTwo"_s), (QStringList{u"One"_s, u"Two"_s}));
    QCOMPARE(Printing::reportBodyLines(QString()), QStringList());
}

// The 200 short records make pages of 60, 60, 60 and 20. The block around the printer ends the
// printer's life before PdfTools reads the file.
void TestPrinting::printsPagesToPdf()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"report.pdf"_s);
    const auto pages = Printing::paginateReport(shortRecords(200, 6));
    {
        // A non-empty file name sends the job to that PDF file; copies is 0 here.
        auto printer = Printing::makePrinter({u"Unit # 101"_s, 0, file});
        Printing::printTextPages(*printer, pages, QFont(u"Courier New"_s, 9), u"ACME PROPERTIES"_s);
    }
    QCOMPARE(PdfTools::pages(file), 4);
    const QString first = PdfTools::layoutText(file, 1);
    QVERIFY2(first.trimmed().startsWith(u"ACME PROPERTIES"_s), qPrintable(first.left(200)));
    QVERIFY(first.contains(u"LINE 1 WORK ORDER TEXT"_s));
    QVERIFY(first.trimmed().endsWith(u"PAGE 1"_s));
    QVERIFY(!PdfTools::layoutText(file, 2).contains(u"ACME PROPERTIES"_s));   // the heading prints once
    QVERIFY(PdfTools::layoutText(file, 2).trimmed().endsWith(u"PAGE 2"_s));
    const QString last = PdfTools::layoutText(file, 4);
    QVERIFY(last.contains(u"LINE 200 WORK ORDER TEXT"_s));
    QVERIFY(last.trimmed().endsWith(u"PAGE 4 OF PAGE 4"_s));
    QVERIFY(PdfTools::run(u"pdfinfo"_s, {file}).contains(u"Unit # 101"_s));         // the job's name
    QVERIFY(PdfTools::run(u"pdffonts"_s, {file}).contains(u"LiberationMono"_s));    // "Courier New"
}

// At 24 points, 65 lines need more than one sheet, yet the report remains one page: its footer
// still reads "PAGE 1 OF PAGE 1" at the end of the text.
void TestPrinting::aPageTooLongForThePaperRunsOn()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"big.pdf"_s);
    auto printer = Printing::makePrinter({u"big"_s, 0, file});
    Printing::printTextPages(*printer, Printing::paginateReport(textLines(65)), QFont(u"Courier New"_s, 24));
    // Destroying the printer here plays the role of the block in printsPagesToPdf: the file is
    // read only after this point.
    printer.reset();
    QVERIFY(PdfTools::pages(file) > 1);
    const QString text = PdfTools::layoutText(file);
    QVERIFY(text.contains(u"TEXT 65"_s));
    QVERIFY(text.trimmed().endsWith(u"PAGE 1 OF PAGE 1"_s));
}

// PrinterError is raised only for a job that needs a printer. Once a name has been chosen and is
// no longer listed, the system default is not used in its place.
void TestPrinting::noPrinterRaises482()
{
    Printing::Test::pretendNoPrinter();
    QVERIFY(!Printing::hasPrinter());
    QVERIFY(Printing::printerNames().isEmpty());
    QCOMPARE(raised([] { Printing::makePrinter({u"Job"_s, 1, QString()}); }), VbError::PrinterError);

    QTemporaryDir dir;   // writing a PDF file needs no printer
    QCOMPARE(raised([&] { Printing::makePrinter({u"Job"_s, 1, dir.filePath(u"a.pdf"_s)}); }), VbError::Number(0));

    Printing::Test::simulatePrinters({u"PDF"_s}, u"PDF"_s);
    QVERIFY(Printing::hasPrinter());
    Printing::setCurrentPrinter(u"Front Desk Laser"_s);   // chosen once, gone since
    QVERIFY(!Printing::hasPrinter());
    QCOMPARE(raised([] { Printing::makePrinter({u"Job"_s, 1, QString()}); }), VbError::PrinterError);
}

// Jobs go to files in dir instead of a printer. The chosen printer and its settings apply to every
// later makePrinter. A job's own copies count overrides the settings, and 0 falls back to them.
void TestPrinting::currentPrinterAndItsSettingsHoldForLaterJobs()
{
    QTemporaryDir dir;
    Printing::Test::simulatePrinters({u"PDF"_s, u"Office"_s}, u"PDF"_s);
    Printing::Test::captureJobsIn(dir.path());
    QCOMPARE(Printing::currentPrinter(), u"PDF"_s);   // the system's default until one is chosen

    Printing::setCurrentPrinter(u"Office"_s);
    Printing::PrinterSettings landscape;
    landscape.orientation = QPageLayout::Landscape;
    landscape.copies = 2;
    Printing::setCurrentSettings(landscape);

    for (int copies : {3, 0}) {
        auto printer = Printing::makePrinter({u"Unit # 7"_s, copies, QString()});
        QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(printer->docName(), u"Unit # 7"_s);
        Printing::printTextPages(*printer, Printing::paginateReport(textLines(3)), QFont(u"Courier New"_s, 9));
    }
    const auto jobs = Printing::Test::capturedJobs();
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(jobs.at(0).printerName, u"Office"_s);
    QCOMPARE(jobs.at(0).copies, 3);
    QCOMPARE(jobs.at(1).copies, 2);   // the printer's own copies when the job names none
    QCOMPARE(PdfTools::pages(jobs.at(1).file), 1);
    QVERIFY(PdfTools::layoutText(jobs.at(1).file).contains(u"TEXT 3"_s));

    // An empty name clears the choice, so the system default applies again.
    Printing::setCurrentPrinter(QString());
    QCOMPARE(Printing::currentPrinter(), u"PDF"_s);
}

void TestPrinting::printsOnTheCupsPdfQueue()
{
    // This needs a real cups-pdf queue named PDF, so it is skipped where there is none.
    if (!PdfTools::hasCupsPdfQueue())
        QSKIP("no CUPS queue named PDF");
    Printing::setCurrentPrinter(u"PDF"_s);
    QVERIFY(Printing::hasPrinter());

    // The millisecond stamp makes the job name unique, so the file search below finds only this
    // run's output.
    const QString job = u"TickwellPagingCheck%1"_s.arg(QDateTime::currentMSecsSinceEpoch());
    // Taken before printing and set back one second, so only files written from about then on are
    // considered.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    {
        auto printer = Printing::makePrinter({job, 1, QString()});
        Printing::printTextPages(*printer, Printing::paginateReport(textLines(100)), QFont(u"Courier New"_s, 9));
    }
    // cups-pdf writes the job into the owner's ~/PDF/, named after the job.
    const QString found = PdfTools::cupsJobFile(job + u"*.pdf"_s, since);
    QVERIFY2(!found.isEmpty(), "the job did not arrive in ~/PDF");
    // 100 lines paginate into 65 and 35, so two pages.
    QCOMPARE(PdfTools::pages(found), 2);
    QFile::remove(found);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
