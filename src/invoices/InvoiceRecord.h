#pragma once

#include "platform/DateText.h"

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

// The number a new invoice takes: one above the highest number in use (numbers that are no whole
// number are passed over), 1 for the first. A number freed by a deletion is never given again.
QString nextNumber(Database& db);
// How many invoices carry `number` (compared as text).
int rowsNumbered(Database& db, const QString& number);
QString numberInUseText(const QString& number);

// Leaving the phone box: a number of 7 or 10 digits gets its dashes (leading zeros kept); any
// other text stays as typed, trimmed.
QString phoneLeft(const QString& phone);

// Leaving the date box: a 10-character date (with "/", "-" or "." between its parts) comes back
// written in the pattern; anything else gives today, and `improper` is set for the message.
struct DateOutcome
{
    QString text;
    bool improper = false;
};
DateOutcome dateLeft(const QString& text, DateText::Pattern pattern);
QString improperDateText();

// Leaving the payment-number box: a card number (13 to 19 digits, blanks and dashes aside,
// passing the card check digit) keeps only its last four digits; every other digit becomes "*".
QString paymentNumberLeft(const QString& text);

// The terms option captions, in the order the load tries them ("None" last, never printed).
const QStringList& termsCaptions();

} // namespace InvoiceRecord
