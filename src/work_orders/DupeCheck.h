#pragma once

#include "work_orders/UnitSearch.h"

#include <QString>
#include <QStringList>

class Database;

// What the earlier orders of a unit left in the five prior-information boxes, in order of the
// orders; empty values are not listed.
struct PriorInformation
{
    QStringList specialInfo, backCharge, tenantName, tenantPhone, emailWhenDone;
};

struct DupeCheckResult
{
    PriorInformation prior;
    int outstanding = 0;   // orders listed in "dupe.vlm"
    QString path;          // of "dupe.vlm"
};

// The duplicate check of a new order's unit, without the window: one search of the unit's orders
// writes the outstanding ones to "dupe.vlm" in the private temporary folder and collects the
// values of all of them for the prior-information lists.
namespace DupeCheck {

struct Input
{
    UnitFilter filter;      // filter.unit is the trimmed unit (strUnitNumber)
    QString company;        // strCompanyName
    QString unitLabel;      // strLoadUnitNumberLabel
    QString dateFormat;     // strDateFormat
};

UnitStatement ordersStatement(const UnitFilter& filter);

// Raises VbError when the database or the file fails; the file is then not to be shown.
DupeCheckResult run(Database& db, const Input& input);

// The question after the check (count >= 1) and the duplicate list's caption. `unit` is the
// unit box's text.
QString questionText(int count, const QString& unitLabel, const QString& unit);
QString questionTitle(int count, const QString& unitLabel, const QString& unit);
QString listCaption(const QString& unitLabel, const QString& unit);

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
