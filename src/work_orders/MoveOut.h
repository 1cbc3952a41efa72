#pragma once

#include "work_orders/UnitSearch.h"

#include <QString>
#include <QStringList>

class Database;

// Move Out Unit without its window: the earlier orders of a unit lose the names, phone numbers,
// special information and back charges of a customer who left; the orders themselves stay.
namespace MoveOut {

// The four questions, each answered Yes or No.
struct Choice
{
    bool specialInfo = false;   // Q1
    bool backCharge = false;    // Q2
    bool phone = false;         // Q3
    bool names = false;         // Q4
    bool any() const { return specialInfo || backCharge || phone || names; }
};

struct Counts
{
    int rows = 0;          // the unit's orders (m)
    int specialInfo = 0;   // values removed (i)
    int backCharge = 0;    // (l)
    int phone = 0;         // (k)
    int names = 0;         // (j)
};

// The unit's orders and how many values each column holds to remove.
UnitStatement countStatement(const UnitFilter& filter);

// Empties the chosen columns of every order of the unit in one write transaction: a refusal of
// the database raises VbError and leaves every row as it was. EmailWhenDone is never touched.
Counts run(Database& db, const UnitFilter& filter, const Choice& choice);

struct Labels
{
    QString appTitle;
    QString unitLabel;     // strLoadUnitNumberLabel
    QString specialInfo;   // S, the special-info label's caption
    QString backCharge;    // B, the back-charge label's caption
};

QString introText(const Labels& l);
QString introTitle(const Labels& l);
QString inputPrompt(const Labels& l);
QString inputTitle(const Labels& l);
// The questions Q1 to Q4 (index 0 to 3).
QString questionText(int index, const Labels& l, const QString& unit);
QString questionTitle(int index, const Labels& l);
QString notFoundText(const Labels& l, const QString& unit);
// The four numbered lines of the report, joined by CRLF, and its title.
QString reportText(const Labels& l, const QString& unit, const Choice& choice, const Counts& counts);
QString reportTitle(const Labels& l, const QString& unit);
// Says that nothing was changed because the database refused the change.
QString refusedText(const Labels& l, const QString& unit, const QString& why);

} // namespace MoveOut
