/*
 * Keeps the program's printer choice and settings in one process-wide state, turns a print job
 * into a configured QPrinter, and prints text reports by laying out their lines itself. Report
 * text goes through reportBodyLines and paginateReport, and printTextPages draws the pages on a
 * printer from makePrinter. Test functions can replace the real printer list with given names and
 * turn printer jobs into PDF files, each recorded as a captured job. Failures are raised as
 * VbErrors.
 */
#include "platform/ui/Printing.h"

#include "platform/VbError.h"
#include "platform/ui/Widgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QLibrary>
#include <QPainter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>

namespace {

using Printing::PrinterSettings;

// An empty chosenPrinter means the default; simulated makes the two simulated fields stand for the
// system's printers; a nonempty captureFolder turns printer jobs into PDFs listed in captured.
struct State {
    QString chosenPrinter;
    std::optional<PrinterSettings> settings;
    bool simulated = false;
    QStringList simulatedNames;
    QString simulatedDefault;
    QString captureFolder;
    QList<Printing::Test::CapturedJob> captured;
};

State& state()
{
    static State s;
    return s;
}

// Tab stops fall every 8 columns of the output built so far: after "ab" a tab becomes 6 spaces,
// putting the next character at column 8, and a tab at column 8 becomes 8 spaces.
QString expandTabs(const QString& line)
{
    if (!line.contains(u'\t'))
        return line;
    QString out;
    for (const QChar c : line) {
        if (c == u'\t')
            out += QString(8 - out.size() % 8, u' ');
        else
            out += c;
    }
    return out;
}

// Each character outside letters, digits, dot, underscore and hyphen becomes an underscore, and
// the number is padded to three digits: "My report" as job 4 gives 004-My_report.pdf, and an empty
// name gives 004-job.pdf.
QString captureFileName(const QString& docName, qsizetype number)
{
    QString base = docName;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("job");
    return QStringLiteral("%1-%2.pdf").arg(number, 3, 10, QLatin1Char('0')).arg(base);
}


} // namespace

namespace Printing {

// An invalid page size or a resolution of 0 or less keeps the printer's own value; copies below 1
// print once.
void applySettings(QPrinter& printer, const PrinterSettings& s)
{
    if (s.pageSize.isValid())
        printer.setPageSize(s.pageSize);
    printer.setPageOrientation(s.orientation);
    printer.setDuplex(s.duplex);
    printer.setColorMode(s.colorMode);
    printer.setPaperSource(s.paperSource);
    if (s.resolution > 0)
        printer.setResolution(s.resolution);
    printer.setCopyCount(qMax(1, s.copies));
}

namespace {

void loadPrintLibraries()
{
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir dir(QDir(path).filePath(QStringLiteral("printsupport")));
        for (const QString& file : dir.entryList(QDir::Files)) {
            if (!QLibrary::isLibrary(file))
                continue;
            QLibrary library(dir.filePath(file));
            library.load();   // stays loaded when `library` goes
        }
    }
}

} // namespace

void preloadPrintSystem(QWidget* window)
{
    // Set before the load is scheduled, so only the first call with a window schedules it and
    // later calls do nothing.
    static bool started = false;
    if (started || !window)
        return;
    started = true;
    // From the event loop: never on another thread, where what the libraries set up would belong
    // to a thread that is not the program's.
    Widgets::afterFirstPaint(window, loadPrintLibraries, Widgets::IfNeverPainted::Skip);
}

// When simulated, the given list stands in full, so pretendNoPrinter leaves no printer at all.
QStringList printerNames()
{
    const State& s = state();
    return s.simulated ? s.simulatedNames : QPrinterInfo::availablePrinterNames();
}

QString defaultPrinterName()
{
    const State& s = state();
    return s.simulated ? s.simulatedDefault : QPrinterInfo::defaultPrinterName();
}

QString currentPrinter()
{
    const State& s = state();
    return s.chosenPrinter.isEmpty() ? defaultPrinterName() : s.chosenPrinter;
}

QString chosenPrinter()
{
    return state().chosenPrinter;
}

void setCurrentPrinter(const QString& name)
{
    state().chosenPrinter = name;
}

bool hasPrinter()
{
    const QString name = currentPrinter();
    return !name.isEmpty() && printerNames().contains(name);
}

std::optional<PrinterSettings> currentSettings()
{
    return state().settings;
}

void setCurrentSettings(const std::optional<PrinterSettings>& settings)
{
    state().settings = settings;
}

PrinterSettings settingsOf(const QPrinter& printer)
{
    PrinterSettings s;
    s.orientation = printer.pageLayout().orientation();
    s.duplex = printer.duplex();
    s.pageSize = printer.pageLayout().pageSize();
    s.colorMode = printer.colorMode();
    s.paperSource = printer.paperSource();
    s.resolution = printer.resolution();
    s.copies = printer.copyCount();
    return s;
}

// Settings go on before the job's copies, so a job count above 0 overrides the saved one; the
// capture record comes last and holds the final count.
std::unique_ptr<QPrinter> makePrinter(const PrintJob& job)
{
    State& s = state();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const bool toFile = !job.outputFile.isEmpty();
    const QString name = currentPrinter();
    if (!toFile) {
        // Only a job for a printer is checked: a job with an output file needs no printer, while a
        // captured job must still find its printer listed.
        if (printerNames().isEmpty())
            raiseVbError(VbError::PrinterError, QStringLiteral("There is no printer."));
        if (!hasPrinter())
            raiseVbError(VbError::PrinterError, QStringLiteral("The printer \"%1\" is not available.").arg(name));
    }

    if (toFile) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(job.outputFile);
    } else if (!s.captureFolder.isEmpty()) {
        QDir().mkpath(s.captureFolder);
        // Numbered by the jobs captured so far plus one, so the first is 001, and again after
        // reset.
        const QString file = QDir(s.captureFolder).filePath(captureFileName(job.docName, s.captured.size() + 1));
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    } else {
        printer->setPrinterName(name);
        // A name the print system does not know, or one that would not print natively, stops the
        // job here, before anything is drawn.
        if (!printer->isValid() || printer->outputFormat() != QPrinter::NativeFormat)
            raiseVbError(VbError::PrinterError, QStringLiteral("The printer \"%1\" cannot be used.").arg(name));
    }

    if (s.settings)
        applySettings(*printer, *s.settings);
    printer->setDocName(job.docName);
    if (job.copies > 0)
        printer->setCopyCount(job.copies);
    // Set only when it differs from the printer's own: the queue is then told nothing it does
    // not need (a one-page job told to collate comes out once).
    if (printer->collateCopies() != job.collate)
        printer->setCollateCopies(job.collate);

    if (!toFile && !s.captureFolder.isEmpty())
        s.captured.append(Test::CapturedJob{printer->outputFileName(), job.docName, name, printer->copyCount()});
    return printer;
}

QString separatorLine()
{
    // paginateReport treats a line equal to these 79 underscores as the end of a record and
    // prefers to break a page after it.
    return QString(79, u'_');
}

// NULs become spaces and every line end becomes "\n" before splitting, then the first line is
// dropped: "Title\r\nA\r\nB\r\n" gives A and B, and an empty text gives no lines.
QStringList reportBodyLines(const QString& reportText)
{
    QString text = reportText;
    text.replace(QChar(u'\0'), QChar(u' '));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line end closes the last line; it does not open another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines;
}

// Each page but the last ends after the last separator within its budget, so records stay whole:
// with 4 lines a page and a, b, separator, c, d, e, page 1 holds a, b and the separator, and page
// 2 holds c, d, e with footer "PAGE 2 OF PAGE 2". No lines give one empty page.
QList<ReportPage> paginateReport(const QStringList& lines, int linesPerPage)
{
    const qsizetype budget = qMax(1, linesPerPage);
    const QString separator = separatorLine();
    QList<ReportPage> pages;
    qsizetype start = 0;
    int number = 1;
    while (lines.size() - start > budget) {
        const qsizetype full = start + budget - 1;   // the page's last possible line
        qsizetype last = full;
        while (last >= start && lines.at(last) != separator)
            --last;
        if (last < start)
            last = full;   // a record longer than a page is cut after the page's last line
        pages.append(ReportPage{lines.mid(start, last - start + 1), QStringLiteral("PAGE %1").arg(number)});
        start = last + 1;
        ++number;
    }
    pages.append(ReportPage{lines.mid(start), QStringLiteral("PAGE %1 OF PAGE %1").arg(number)});
    return pages;
}

// Turns 1-based inclusive page numbers into 0-based indices, with 0 or less meaning an open end:
// of 5 pages, 2 to 9 gives 1, 2, 3, 4 (4, 3, 2, 1 reversed), and from 7 gives none.
QList<qsizetype> pagesToPrint(qsizetype count, const PageChoice& choice)
{
    const qsizetype first = qMax<qsizetype>(1, choice.fromPage > 0 ? choice.fromPage : 1);
    const qsizetype last = qMin<qsizetype>(count, choice.toPage > 0 ? choice.toPage : count);
    QList<qsizetype> out;
    for (qsizetype n = first; n <= last; ++n)
        out << n - 1;
    if (choice.reverse)
        std::reverse(out.begin(), out.end());
    return out;
}

void printTextPages(QPrinter& printer, const QList<ReportPage>& pages, const QFont& font,
                    const std::optional<QString>& heading, const PageChoice& choice)
{
    // The application draws only the chosen pages, in the chosen order; a printer is never
    // asked to pick pages of its own.
    const QList<qsizetype> chosen = pagesToPrint(pages.size(), choice);
    if (chosen.isEmpty())
        raiseVbError(5,   // invalid procedure call
                     QStringLiteral("The pages chosen (%1 to %2) are not in the report of %3 pages.")
                         .arg(choice.fromPage)
                         .arg(choice.toPage)
                         .arg(pages.size()));
    QPainter painter;
    if (!painter.begin(&printer))
        raiseVbError(VbError::PrinterError, QStringLiteral("The printer could not start the job."));
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), &printer);
    const qreal lineHeight = metrics.lineSpacing();
    const qreal ascent = metrics.ascent();
    const qreal pageHeight = printer.height();
    qreal y = 0;
    bool sheetStarted = false;

    // The first sheet is the one begin() opened, so newPage is called only for the sheets after
    // it.
    auto newSheet = [&] {
        if (sheetStarted)
            printer.newPage();
        sheetStarted = true;
        y = 0;
    };
    auto printLine = [&](const QString& text) {
        // The test on y above 0 puts at least one line on each sheet, even a line taller than the
        // sheet, so a long page flows onto further sheets.
        if (y > 0 && y + lineHeight > pageHeight)
            newSheet();
        painter.drawText(QPointF(0, y + ascent), expandTabs(text));
        y += lineHeight;
    };

    for (const qsizetype i : chosen) {
        newSheet();
        // The heading goes only above the report's first page, and only when that page is chosen.
        if (i == 0 && heading)
            printLine(*heading);
        for (const QString& line : pages.at(i).lines)
            printLine(line);
        printLine(pages.at(i).footer);
    }
    // Checked after end(), so a failure while the job finishes is caught too.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        raiseVbError(VbError::PrinterError, QStringLiteral("The print job failed."));
}

namespace Test {

void simulatePrinters(const QStringList& names, const QString& defaultName)
{
    State& s = state();
    s.simulated = true;
    s.simulatedNames = names;
    s.simulatedDefault = defaultName;
}

void pretendNoPrinter()
{
    simulatePrinters({}, QString());
}

void captureJobsIn(const QString& folder)
{
    state().captureFolder = folder;
}

QList<CapturedJob> capturedJobs()
{
    return state().captured;
}

// Back to the real printers, with no choice, no settings, no capture folder and no captured jobs.
void reset()
{
    state() = State{};
}

} // namespace Test

} // namespace Printing

namespace Printing {

// draw returns false to fail the job; end() runs whatever draw returned, so the job is closed
// before the error is raised.
void printPageForms(QPrinter& printer, const std::function<bool(QPainter&)>& draw)
{
    QPainter painter;
    if (!painter.begin(&printer))
        raiseVbError(VbError::PrinterError, QStringLiteral("The printer could not start the job."));
    const bool drawn = draw(painter);
    const bool ended = painter.end();
    if (!drawn || !ended || printer.printerState() == QPrinter::Error)
        raiseVbError(VbError::PrinterError, QStringLiteral("The print job failed."));
}

} // namespace Printing
