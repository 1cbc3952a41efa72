#pragma once

#include "work_orders/UnitSearch.h"

#include <QString>
#include <QStringList>

class Database;

// What the earlier orders of a unit left in the five prior-information boxes, in order of the
// orders; empty values are not listed, nor a value that the order before left too.
struct PriorInformation
{
    QStringList specialInfo, backCharge, tenantName, tenantPhone, emailWhenDone;
};

struct DupeCheckResult
{
    PriorInformation prior;
    int outstanding = 0;   // orders listed in "dupe.vlm"
    QString path;          // of "dupe.vlm"; empty until the list is written
};

// The duplicate check of a new order's unit, without the window, in three steps: outstanding()
// counts the unit's outstanding orders from an index of those alone, which is what the question
// needs; prior() reads the short columns of all of the unit's orders for the prior-information
// lists; writeList() writes the outstanding ones, descriptions and all, to "dupe.vlm" in the
// private temporary folder. The question then comes as fast for a unit with a long history as
// for a new one: the history is read once it has been answered.
namespace DupeCheck {

struct Input
{
    UnitFilter filter;      // filter.unit is the trimmed unit (strUnitNumber)
    QString company;        // strCompanyName
    QString unitLabel;      // strLoadUnitNumberLabel
    QString dateFormat;     // strDateFormat
};

// How many of the unit's orders are outstanding; every order of the unit, short columns only;
// and the outstanding ones with their texts.
UnitStatement outstandingStatement(const UnitFilter& filter);
UnitStatement priorStatement(const UnitFilter& filter);
UnitStatement ordersStatement(const UnitFilter& filter);

// Each raises VbError when the database fails.
int outstanding(Database& db, const UnitFilter& filter);
PriorInformation prior(Database& db, const UnitFilter& filter);
// Writes "dupe.vlm" and sets the result's path and its count, as listed.
// Raises VbError when the database or the file fails; the file is then not to be shown.
void writeList(Database& db, const Input& input, DupeCheckResult& result);
// The three steps at once.
DupeCheckResult run(Database& db, const Input& input);

// The question after the check (count >= 1) and the duplicate list's caption. `unit` is the
// unit box's text.
QString questionText(int count, const QString& unitLabel, const QString& unit);
QString questionTitle(int count, const QString& unitLabel, const QString& unit);
QString listCaption(const QString& unitLabel, const QString& unit);
// Yes to the question, and every order asked about was completed meanwhile.
QString noneLeftText(const QString& unitLabel, const QString& unit);

// The check marks beside the prior-information boxes and what a click on one says.
enum class CheckMark { SpecialInfo, BackCharge, TenantName, TenantPhone, EmailWhenDone };
struct Labels
{
    QString appTitle;
    QString unitLabel;      // strLoadUnitNumberLabel
    QString specialInfo;    // the special-info label's caption
    QString backCharge;     // the back-charge label's caption
};
QString checkMarkText(CheckMark mark, const Labels& labels, const QString& unit);
QString checkMarkTitle(CheckMark mark, const Labels& labels);

} // namespace DupeCheck

// The rule of the prior-information lists: of entries that differ only in case, the last stays.
void removeDuplicatesKeepLast(QStringList& entries);
