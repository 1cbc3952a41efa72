#pragma once

#include <QString>
#include <QVariantHash>

#include <span>

class Recordset;

// One work order as the entry screen shows it: the Tickwell columns of its boxes and check
// boxes. Descriptions hold CRLF line ends, as they are stored. Printing, the invoice made from
// the current order and the e-mail notices take this value, never the screen's boxes.
struct WorkOrder
{
    QString orderId;   // as shown: empty for a new order that has no number yet
    QString unitNumber, dateEntered, workOrder, workDone, dateCompleted;
    QString tenantName, tenantPhone, orderTakenBy, assignedTo, emailWhenDone;
    QString timeIn, timeOut, cost, totalManHours;
    QString specialInfo, backCharge, propertyName, alertDate, category;
    bool priority = false, moveIn = false, billing = false, followUp = false;
    // Shown beside the columns and worked out by the screen's rules, never stored.
    QString daysOpen, alertChoice;

    bool operator==(const WorkOrder&) const = default;
};

// The one table of what is stored as what: the entry screen's reads and writes (each field in
// its box, through the entry screen's one row per box in EntryKeys), the save and the comparison
// with the stored row all walk it.
namespace WorkOrderFields {

// Shown: on the screen and in the value, but no column of its own.
enum class Kind { Text, Description, Flag, Shown };

struct Field
{
    const char* column;   // nullptr for Shown
    Kind kind;
    QString WorkOrder::*text = nullptr;
    bool WorkOrder::*flag = nullptr;
};

std::span<const Field> all();

// The columns a save writes (every stored field but OrderID), flags as -1 or 0.
QVariantHash columnValues(const WorkOrder& order);

// The row the recordset stands on. A column that cannot be read is left empty; no current
// row raises VbError 3021, as the recordset does.
WorkOrder fromRecord(const Recordset& row);

// Whether `shown` holds nothing that differs from the stored `row` (line ends aside). The
// property is not compared: a save sets it, nobody types it.
bool matchesStored(const WorkOrder& shown, const WorkOrder& stored);

} // namespace WorkOrderFields
