/*
 * Prints drawn pages as one job and, on top of that, the No. 10 envelope from the company's stored
 * address. printForms builds a printer from the job and hands renderPageForms to
 * Printing::printPageForms. EnvelopePrint::print runs its checks in order, shows a message and
 * returns at the first one that stops, and otherwise prints one envelope page through printForms.
 * A VbError raised inside its try block is shown to the user and reported as Failed.
 */
#include "common/printing/PagePrint.h"

#include "common/Keys.h"
#include "common/printing/EnvelopePage.h"
#include "common/printing/Form12.h"
#include "platform/AppPresence.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QPainter>
#include <QPrinter>

void printForms(const Printing::PrintJob& job, const QList<PageForm>& forms, const std::optional<QPageLayout>& paper)
{
    // With a paper layout the printer uses the whole sheet, so the forms' twips count from the
    // paper's corner instead of the printable area's.
    const std::unique_ptr<QPrinter> printer = Printing::makePrinter(job);
    if (paper) {
        printer->setPageLayout(*paper);
        printer->setFullPage(true);
    }
    Printing::printPageForms(*printer, [&forms](QPainter& painter) { return renderPageForms(painter, forms); });
}

namespace EnvelopePrint {

Outcome print(const QString& deliveryAddress)
{
    // The wait cursor is released before each message box so that the box is not shown under an
    // hourglass.
    Widgets::WaitCursor wait;
    const QString company = Settings::get(CommonKeys::CompanyName);
    // A name still equal to the setting's default means the company was never entered.
    if (company == Settings::defaultOf(CommonKeys::CompanyName)) {
        wait.release();
        Dialogs::instance().msgBox(QStringLiteral("You have not setup your Company Information. To do so click Settings, Properties, then "
                                                  "Change Company/Owner Information on the main window and follow the directions. You "
                                                  "can't print an envelope until this is done."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Please Setup Company Information"));
        return Outcome::NoCompany;
    }
    if (!IsAppPresent(QStringLiteral("Word.Document\\CurVer"), QString())) {
        wait.release();
        Dialogs::instance().msgBox(QStringLiteral("This computer doesn't have Microsoft Word installed on it. You can't print an envelope on "
                                                  "this computer until you Install Microsoft Word 97, 2000, 2002, 2003, or 2007."),
                                   MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Microsoft Word Not Detected"));
        return Outcome::NoWordProcessor;
    }
    try {
        // A missing printer is raised as a PrinterError so that the catch below gives it the same
        // message as a failed job.
        if (!Printing::hasPrinter())
            raiseVbError(VbError::PrinterError);
        wait.release();
        const MsgAnswer answer = Dialogs::instance().msgBox(
            QStringLiteral("Place a No. 10 size business Envelope in your printer then press ok to print, or click cancel to exit. The current "
                           "default printer is (")
                + Printing::currentPrinter() + QStringLiteral(")."),
            MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Print Envelope"));
        // Any answer other than OK, closing the box included, counts as a cancel.
        if (answer != MsgAnswer::vbOK)
            return Outcome::Cancelled;
        // A second wait cursor covers building and printing, after the first was released for the
        // question.
        const Widgets::WaitCursor printing;
        // Read afresh at each envelope: the company may have moved since the window opened.
        const QString from = EnvelopePage::returnAddress(company, Settings::get(CommonKeys::CompanyAddress), Settings::get(CommonKeys::CompanyCity),
                                                         Settings::get(CommonKeys::CompanyState), Settings::get(CommonKeys::CompanyZip));
        Printing::PrintJob job;
        job.docName = QStringLiteral("Envelope");
        job.copies = 1;
        printForms(job, {EnvelopePage::build(from, deliveryAddress)}, EnvelopePage::pageLayout());
        return Outcome::Printed;
    } catch (const VbError& e) {
        wait.release();
        // Nothing or not all of it reached the printer: the user has to know.
        Dialogs::instance().msgBox(e.number() == VbError::PrinterError
                                       ? Form12::printerErrorText()
                                       : QStringLiteral("The envelope was not printed.") + QStringLiteral("\r\n\r\n") + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Printer Error"));
        return Outcome::Failed;
    }
}

} // namespace EnvelopePrint
