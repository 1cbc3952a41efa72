#pragma once

#include "common/DocumentRules.h"
#include "common/reports/ReportFile.h"

#include <QList>
#include <QString>

class Database;

// The purchase orders' table without a window: its 80 columns with the boxes that carry them,
// the numbering of a new order and the list of every order.
namespace PurchaseOrders {

inline const QString Table = QStringLiteral("PurchaseOrder");
// The window's order: by the number's value, so 10 comes after 9.
inline const QString OrderBy = QStringLiteral("CAST(Purchase_Number AS REAL)");
inline const QString ListTitle = QStringLiteral("Complete list of ALL Purchase Orders");

struct Column
{
    QString name;   // the column
    QString box;    // the window's box
    int limit;      // what may be typed into it; 0 for a box only the program writes
    QString tip;
};

// The 80 record columns in the order they are read and written: the header, then the ten
// lines group by group (products, descriptions, jobs, quantities, unit prices, extended
// amounts), then the discount and the shipping charge.
const QList<Column>& columns();

// The six boxes of line n (1 to 10).
struct Line
{
    QString product, description, job, quantity, unitPrice, extended;
};
const Line& line(int n);
inline constexpr int LineCount = 10;

QString numberInUseText(const QString& number);
// Purchase_Number: one above the highest whole number in use, 1 for the first, so a number freed
// by a deletion is never given again; taken inside the write transaction that stores the order.
inline const DocumentRules::Numbering Numbers{Table, QStringLiteral("Purchase_Number"), &numberInUseText};
inline QString nextNumber(Database& db)
{
    return Numbers.next(db);
}
inline int rowsNumbered(Database& db, const QString& number)
{
    return Numbers.rowsNumbered(db, number);
}

// Leaving the order's date box (see DocumentRules::dateLeft).
using DocumentRules::DateOutcome;
using DocumentRules::dateLeft;
QString improperDateText();
// Leaving the delivery date, free text: in month-first order a date comes back written so.
QString deliveryDateLeft(const QString& text, DateText::Pattern pattern);

// "report.vlm": every order's date, number and vendor in the text order of the numbers.
// `dateHeading` starts each order's line. The rows are read raw and their bytes kept for the
// viewer that shows the list next. Raises VbError when the file cannot be written or the table
// cannot be read.
ReportOutput writeList(Database& db, const QString& company, const QString& dateFormat, const QString& dateHeading);

} // namespace PurchaseOrders
