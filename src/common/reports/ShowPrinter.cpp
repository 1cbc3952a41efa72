#include "common/reports/ShowPrinter.h"

#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "common/Program.h"
#include "common/reports/ReportFile.h"

#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace {

PrintDialogHook& dialogHook()
{
    static PrintDialogHook hook;
    return hook;
}

void seedPrinter(QPrinter& printer, const PrintDialogChoice& seed)
{
    if (!seed.printer.isEmpty())
        printer.setPrinterName(seed.printer);
    Printing::applySettings(printer, seed.settings);
}

// Keeps a control of the system dialog out of sight, however often the dialog shows it again.
class KeepHidden final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Told to show (even on a tab not in view), it goes again once the dialog is done with it.
        if (event->type() == QEvent::ShowToParent)
            QMetaObject::invokeMethod(static_cast<QWidget*>(watched), &QWidget::hide, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

std::optional<PrintDialogChoice> systemDialog(QWidget* owner, const PrintDialogChoice& seed, int pageCount)
{
    QPrinter printer(QPrinter::HighResolution);
    seedPrinter(printer, seed);
    printer.setCollateCopies(seed.pages.collate);
    printer.setPageOrder(seed.pages.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    // On the heap and run as one of the open boxes: an exit while it is up ends it first.
    auto* box = new QPrintDialog(&printer, owner);
    QPrintDialog& dialog = *box;
    // A printer, never a file; no selection. The range is the program's to honour: offered only
    // when the pages are known, since the printer itself is never asked to pick pages.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 0);
    if (pageCount > 0) {
        dialog.setMinMax(1, pageCount);
        printer.setFromTo(1, pageCount);
    }
    // Odd or even pages only would be the print queue's to pick, and the queue never gets the
    // dialog's own printer: not offered. The names are Qt's own, not promised: a Qt that renames
    // them is said here (and fails tst_reportviewer).
    KeepHidden keepHidden;
    for (const char* name : {"pageSetCombo", "pageSetLabel"}) {
        auto* w = dialog.findChild<QWidget*>(QLatin1String(name));
        if (!w) {
            qWarning("The print dialog has no %s: its odd or even page choice stays in sight.", name);
            continue;
        }
        w->installEventFilter(&keepHidden);
        w->hide();
    }
    if (Dialogs::execBox(box, QStringLiteral("Print")) != QDialog::Accepted)
        return std::nullopt;
    PrintDialogChoice choice;
    choice.printer = printer.printerName();
    choice.settings = Printing::settingsOf(printer);
    if (pageCount > 0 && printer.printRange() == QPrinter::PageRange) {
        choice.pages.fromPage = printer.fromPage();
        choice.pages.toPage = printer.toPage();
    }
    choice.pages.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    choice.pages.collate = printer.collateCopies();
    return choice;
}

// A page of the report is one sheet with its footer, so the type shrinks until the longest page
// fits (a landscape sheet holds fewer lines than the 65 a portrait one takes).
QFont fittingFont(QFont font, const QPrinter& printer, qsizetype lines)
{
    constexpr qreal Smallest = 4.0;
    while (font.pointSizeF() > Smallest) {
        const QFontMetricsF metrics(font, const_cast<QPrinter*>(&printer));
        if (metrics.lineSpacing() * qreal(lines) <= qreal(printer.height()))
            break;
        font.setPointSizeF(qMax(Smallest, font.pointSizeF() - 0.5));
    }
    return font;
}

QString firstLine(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
        ++end;
    QString line = text.left(end);
    line.replace(QChar(u'\0'), QChar(u' '));
    return line;
}

} // namespace

void setPrintDialogHook(PrintDialogHook hook)
{
    dialogHook() = std::move(hook);
}

std::unique_ptr<QPrinter> askForPrinter(QWidget* owner, const QString& docName, int pageCount, Printing::PageChoice* pages)
{
    if (Printing::printerNames().isEmpty())
        raiseVbError(VbError::PrinterError, QStringLiteral("There is no printer."));

    PrintDialogChoice seed;
    seed.printer = Printing::currentPrinter();
    if (const auto held = Printing::currentSettings())
        seed.settings = *held;
    const std::optional<PrintDialogChoice> choice = dialogHook() ? dialogHook()(owner, seed) : systemDialog(owner, seed, pageCount);
    if (!choice)
        return nullptr;   // Cancel: nothing printed, nothing of the dialog kept

    if (choice->outputFile.isEmpty() && !Printing::printerNames().contains(choice->printer))
        raiseVbError(VbError::PrinterError, QStringLiteral("The printer \"%1\" is not available.").arg(choice->printer));
    if (!choice->printer.isEmpty() && choice->printer != Printing::currentPrinter())
        Printing::setCurrentPrinter(choice->printer);
    Printing::PrinterSettings settings = choice->settings;
    settings.copies = qMax(1, settings.copies);
    Printing::setCurrentSettings(settings);

    Printing::PrintJob job;
    job.docName = !docName.isEmpty() ? docName : !choice->docName.isEmpty() ? choice->docName : Program::title();
    job.copies = settings.copies;
    job.outputFile = choice->outputFile;
    job.collate = choice->pages.collate;
    if (pages)
        *pages = choice->pages;
    return Printing::makePrinter(job);
}

void reportPrintFailure(const VbError& error)
{
    if (error.number() == VbError::PrinterError) {
        Dialogs::instance().msgBox(QStringLiteral("There was a printer error. You either have no default printer, your printer "
                                                  "drivers are not correct, or you cancelled this print job."),
                                   MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Printer Error"));
        return;
    }
    // The user has to know that nothing (or not all of it) was printed.
    QString text = QStringLiteral("The report was not printed.");
    const QString why = error.description().isEmpty() ? VbError::standardText(error.number()) : error.description();
    if (!why.isEmpty())
        text += QStringLiteral("\r\n\r\n") + why;
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Printer Error"));
}

bool ShowPrinter(QWidget* frmOwner, const QString& reportText, int fontSize)
{
    try {
        const QList<Printing::ReportPage> pages = Printing::paginateReport(Printing::reportBodyLines(reportText));
        Printing::PageChoice chosen;
        std::unique_ptr<QPrinter> printer = askForPrinter(frmOwner, QString(), int(pages.size()), &chosen);
        if (!printer)
            return false;
        // Column-aligned text needs a fixed-width face.
        QFont font(QStringLiteral("Courier New"), fontSize > 0 ? fontSize : ReportFile::TextFontSize);
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        qsizetype longest = 0;
        for (const Printing::ReportPage& page : pages)
            longest = qMax(longest, page.lines.size());
        font = fittingFont(font, *printer, longest + 2);   // the heading and the footer
        // The heading is the company the report was written for, which is not the current one
        // once the user has switched to another property.
        Printing::printTextPages(*printer, pages, font, firstLine(reportText), chosen);
        return true;
    } catch (const VbError& e) {
        reportPrintFailure(e);
    } catch (const std::exception& e) {
        reportPrintFailure(VbError(0, QString::fromLocal8Bit(e.what())));
    }
    return false;
}
