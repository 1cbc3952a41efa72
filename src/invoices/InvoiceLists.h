#pragma once

#include "common/reports/ReportFile.h"
#include "platform/Money.h"

#include <QString>

class Database;

// The four invoice lists of the invoice window's Reports menu, written into the report file.
namespace InvoiceLists {

enum class Variant { AllPaid, Partial, Unpaid, All };

struct Design
{
    QString title;     // the title line
    QString caption;   // the viewer's caption
    QString where;     // program text
};
const Design& design(Variant variant);

struct Options
{
    QString company;
    QString dateFormat;
    QString rate;             // the window's tax rate box
    bool taxShipping = true;  // its "Yes" option
    std::optional<Money::Currency> currency = Money::Currency::Dollar;   // none: plain amounts
    QString dateLang;         // strDateLang as the lists read it
    QString totalLang;
};

// Every invoice of the variant, its total recomputed at the window's rate; the last line sums
// the totals as printed. Raises VbError when the file or the table fails.
ReportOutput write(Variant variant, Database& db, const Options& options);

} // namespace InvoiceLists
