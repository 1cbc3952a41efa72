#pragma once

#include "common/DocumentRules.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class Database;

// The rules of the invoice window's boxes and rows, without a window.
namespace InvoiceRecord {

inline const QString Table = QStringLiteral("Invoices");
// Numeric order, as the window browses; rows of one number in the order they were added.
inline const QString OrderBy = QStringLiteral("CAST(Invoice_Number AS REAL), rowid");

// One record box: its objectName, its column and the most the keyboard types into it (0: no limit).
struct Box
{
    const char* name;
    const char* column;
    int limit;
};
// The 64 text boxes in the order of the table's columns.
std::span<const Box> boxes();
// The boxes of line n (1 to 10): product, description, quantity, unit price, extended.
struct LineBoxes
{
    const char *product, *description, *quantity, *unitPrice, *extended;
};
const LineBoxes& line(int n);
// The status boxes and their columns.
struct Status
{
    const char* name;
    const char* column;
};
std::span<const Status> statuses();

QString numberInUseText(const QString& number);
// Invoice_Number: one above the highest whole number in use, a typed number kept unless taken.
inline const DocumentRules::Numbering Numbers{Table, QStringLiteral("Invoice_Number"), &numberInUseText};
inline QString nextNumber(Database& db)
{
    return Numbers.next(db);
}
inline int rowsNumbered(Database& db, const QString& number)
{
    return Numbers.rowsNumbered(db, number);
}

// Leaving the phone box: a number of 7 or 10 digits gets its dashes (leading zeros kept); any
// other text stays as typed, trimmed.
QString phoneLeft(const QString& phone);

// Leaving the date box (see DocumentRules::dateLeft).
using DocumentRules::DateOutcome;
using DocumentRules::dateLeft;
QString improperDateText();

// Leaving the payment-number box: a card number (13 to 19 digits, blanks and dashes aside,
// passing the card check digit) keeps only its last four digits; every other digit becomes "*".
QString paymentNumberLeft(const QString& text);

// The terms option captions, in the order the load tries them ("None" last, never printed).
const QStringList& termsCaptions();

} // namespace InvoiceRecord
