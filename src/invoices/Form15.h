#pragma once

#include "invoices/InvoicePage.h"

#include <QString>

// The printed invoice: the page built from the window's boxes, `copies` of it on the current
// printer under the program's title (or into `outputFile` as PDF). A logo that is missing or no
// picture is said and the page prints without it. Raises VbError when the page cannot print.
namespace Form15 {

void print(const InvoicePage::Shown& shown, int copies, const QString& outputFile = QString());

} // namespace Form15
