#include "knowledgebase/Form43.h"

#include "common/Program.h"
#include "common/printing/PagePrint.h"
#include "platform/ui/Printing.h"

// The print job, apart from the pages: it needs the printer, and so the window library.
namespace Form43 {

void print(const Source& article, const QString& pdfFile)
{
    printForms(Printing::PrintJob{Program::title(), 0, pdfFile}, pages(article));
}

} // namespace Form43
