#pragma once

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QWidget;

// The program's printer: one current printer for the whole run (the system's default until a
// print dialog picks another), the choices made in that dialog that hold for later jobs, and
// the QPrinter every job is printed on. Text reports are cut into pages here and drawn line by
// line in a fixed-width font. No usable printer raises error 482, which the windows report.
namespace Printing {

// The choices of a print dialog that stay with the current printer for the jobs that follow.
struct PrinterSettings {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPageSize pageSize;                                  // invalid: the printer's own default
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
    int resolution = 0;                                  // print quality in dpi; 0: the printer's own
    int copies = 1;
};

// The pages one job prints, as its print dialog chose them: a range of page numbers (from 1;
// 0 for either end: the report's own end), in reverse order or not. Copies of several pages are
// collated (1 2 3, 1 2 3) or not (1 1, 2 2, 3 3) by the printer.
struct PageChoice {
    int fromPage = 0;
    int toPage = 0;
    bool reverse = false;
    bool collate = true;
};

struct PrintJob {
    QString docName;      // what the print queue shows for the job
    int copies = 0;       // 0: the current printer's number of copies
    QString outputFile;   // non-empty: write this PDF file instead of printing
    bool collate = true;
};

// Loads the print system's libraries on this (the GUI) thread once `window` has painted, from
// the event loop, so that the first window that names the current printer waits less for them.
// The print system itself still starts when it is first asked; what it answers is unchanged.
// Once per run; returns at once.
void preloadPrintSystem(QWidget* window);

QStringList printerNames();
QString defaultPrinterName();
QString currentPrinter();
// The printer chosen in a dialog of this run; empty while the system's default is the current
// one. Asks the print system nothing.
QString chosenPrinter();
void setCurrentPrinter(const QString& name);   // empty: back to the system's default
bool hasPrinter();                             // the current printer is one of printerNames()

std::optional<PrinterSettings> currentSettings();   // none until a dialog made its choices
void setCurrentSettings(const std::optional<PrinterSettings>& settings);
PrinterSettings settingsOf(const QPrinter& printer);   // read back what a dialog chose
void applySettings(QPrinter& printer, const PrinterSettings& settings);

// A printer ready for one job on the current printer, with its settings, document name and
// copies, or writing `job.outputFile` as PDF. Raises VbError 482 when there is no printer.
std::unique_ptr<QPrinter> makePrinter(const PrintJob& job);

// Paging of text reports.
inline constexpr int kLinesPerPage = 65;
QString separatorLine();   // the 79 underscores that end every record of a report

struct ReportPage {
    QStringList lines;
    QString footer;        // "PAGE n", or "PAGE n OF PAGE n" on the last page
};

// The lines a report prints from: the text's lines from the second on (the first is the
// company name, printed as the job's heading), NUL characters as blanks.
QStringList reportBodyLines(const QString& reportText);

// Cuts the lines into pages of at most `linesPerPage`: a full page ends with the last
// separator line among its lines (or after its last line when it holds none), and the lines
// that are left when no more than a page remains form the last page. Never returns no pages.
QList<ReportPage> paginateReport(const QStringList& lines, int linesPerPage = kLinesPerPage);

// The pages of `count` to print, as indexes in printing order; empty when the range holds none.
QList<qsizetype> pagesToPrint(qsizetype count, const PageChoice& choice);

// Draws the chosen pages, each page's lines then its footer, `heading` first on the first page
// of the report. A page that does not fit on the paper at this font runs on to another sheet.
// Raises 482 when the printer cannot be opened, and error 5 when the range holds no page.
void printTextPages(QPrinter& printer, const QList<ReportPage>& pages, const QFont& font,
                    const std::optional<QString>& heading = std::nullopt, const PageChoice& choice = PageChoice());

// Tests: a pretend set of printers in place of the system's (an empty list: no printer at
// all), and a folder in which every job that would go to a printer lands as a PDF file.
namespace Test {

struct CapturedJob {
    QString file;
    QString docName;
    QString printerName;
    int copies = 1;
};

void simulatePrinters(const QStringList& names, const QString& defaultName);
void pretendNoPrinter();
void captureJobsIn(const QString& folder);
QList<CapturedJob> capturedJobs();
void reset();   // the system's printers, no capture, no chosen printer or settings

} // namespace Test

} // namespace Printing

namespace Printing {

// One job of drawn page forms: `draw` paints them on the open painter and says whether it could.
// Raises 482 when the printer cannot start the job, the drawing fails or the job ends in error.
void printPageForms(QPrinter& printer, const std::function<bool(QPainter&)>& draw);

} // namespace Printing
