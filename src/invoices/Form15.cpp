/*
 * Builds the invoice page from the window's values and the saved page settings, tells the user
 * when the logo is missing or unreadable, then prints the page.
 */
#include "invoices/Form15.h"

#include "common/Program.h"
#include "common/printing/PagePrint.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Widgets.h"

#include <QPainter>

namespace Form15 {

void print(const InvoicePage::Shown& shown, int copies, const QString& outputFile)
{
    const InvoicePage::Page page = InvoicePage::build(shown, InvoicePage::readSettings());
    if (page.logoMissing || page.logoUnreadable)
        Dialogs::instance().msgBox(page.logoMissing ? InvoicePage::logoMissingText() : InvoicePage::logoUnreadableText(), MsgButtons::OKOnly,
                                   MsgIcon::Information, InvoicePage::logoMissingTitle());
    // The wait cursor lasts until print returns, so it covers the whole print job.
    const Widgets::WaitCursor hourglass;
    printForms(Printing::PrintJob{Program::title(), copies, outputFile}, {page.form});
}

} // namespace Form15
