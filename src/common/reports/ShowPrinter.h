#pragma once

#include "platform/ui/Printing.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;
class VbError;

// The one print routine of every window that prints report text (the report viewer, the
// duplicate list, the phone book, the deposit statement): the system print dialog seeded with
// the current printer, the chosen printer made current for the run, and the report in pages.
//
// Every choice of the dialog applies to the job it was made for (orientation, duplex, paper,
// quality, colour, paper source, copies), and stays with the current printer as the seed of
// the next dialog.

// What the dialog is seeded with and what it answers.
struct PrintDialogChoice
{
    QString printer;
    Printing::PrinterSettings settings;   // copies among them
    Printing::PageChoice pages;            // this job only: range, order, collation
    // Tests only: write the job to this PDF file in place of the printer, or give the job
    // this name in place of the program's title.
    QString outputFile;
    QString docName;
};

// Answers the dialog in place of the user (tests): gets the seed, returns the choice, or
// nothing for Cancel. An empty hook shows the system dialog again.
using PrintDialogHook = std::function<std::optional<PrintDialogChoice>(QWidget* owner, const PrintDialogChoice& seed)>;
void setPrintDialogHook(PrintDialogHook hook);

// The dialog, modal to `owner`: no print-to-file, no selection; a page range of 1 to
// `pageCount` (none when 0), the page order and collation, which `pages` gets for the job. On
// OK the chosen printer becomes current and its choices its settings, and the printer for this
// one job comes back with all of them, named `docName` (empty: the program's title); nothing on
// Cancel. Raises VbError 482 when there is no printer to choose.
std::unique_ptr<QPrinter> askForPrinter(QWidget* owner, const QString& docName = QString(), int pageCount = 0,
                                        Printing::PageChoice* pages = nullptr);

// "Printer Error" for error 482; a message naming the failure for any other.
void reportPrintFailure(const VbError& error);

// The whole routine for report text: the dialog, then the text's first line (the company the
// report was written for) at the head of the job, the rest in pages of at most 65 lines that
// end after a separator line, each with "PAGE n" and the last with "PAGE n OF PAGE n", in
// "Courier New" at `fontSize` points (0: 9); the pages the dialog chose, in its order. Failures
// are reported here. True when the job went to the printer; false on Cancel or failure.
bool ShowPrinter(QWidget* frmOwner, const QString& reportText, int fontSize = 0);
