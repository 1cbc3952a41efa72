#pragma once

#include "platform/DateText.h"

#include <QString>

class Database;

// The rules that a numbered, dated document (an invoice, a purchase order) follows in its
// window, without a window: the number a new one takes and its date box.
namespace DocumentRules {

// The numbering of one table's documents. table and column are the program's own names.
struct Numbering
{
    QString table;
    QString column;
    QString (*inUseText)(const QString& number);

    // One above the highest number in use (numbers that are no whole number are passed over), 1
    // for the first. A number freed by a deletion is never given again.
    QString next(Database& db) const;
    // next(), or nothing when the table cannot be read: what Add New proposes.
    QString proposal(Database& db) const;
    // How many documents carry `number` (compared as text).
    int rowsNumbered(Database& db, const QString& number) const;
    // Inside the write transaction that stores a new document: the number it is stored under.
    // A box left empty or with the proposed number takes next(); a typed number stays, and one
    // that another program took meanwhile raises VbError (inUseText), so nothing is written.
    QString atWrite(Database& db, const QString& typed, const QString& proposed) const;
};

// What Update does with the number box before it writes.
enum class NumberCheck {
    TakesNext,    // a new document with the proposed number: next() at the write
    Blank,        // "The ... Number field is blank.", new or stored
    MustBeFree,   // a number of the user's own, new or changed: refused when another has it
    Kept,         // a stored document's own number, unchanged
};
NumberCheck checkNumber(bool adding, const QString& typed, const QString& proposed, const QString& stored);

// Leaving a document's date box: a 10-character date (with "/", "-" or "." between its parts)
// comes back written in the pattern; anything else gives today, and `improper` is set.
struct DateOutcome
{
    QString text;
    bool improper = false;
};
DateOutcome dateLeft(const QString& text, DateText::Pattern pattern);
// The message of an improper date; `document` names the box ("Invoice", "Purchase Order").
QString improperDateText(const QString& document);

} // namespace DocumentRules
