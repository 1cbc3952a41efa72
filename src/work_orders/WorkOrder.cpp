/*
 * Holds one table that ties each WorkOrder member to its Tickwell column and kind, and three
 * routines that walk it: columnValues builds the values a save writes, fromRecord reads the
 * current row into a WorkOrder, and matchesStored compares a shown order with a stored one. Flag
 * entries point at a bool member and leave the text pointer null; Shown entries have no column and
 * are skipped by all three.
 */
#include "work_orders/WorkOrder.h"

#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"

namespace WorkOrderFields {

namespace {

using enum Kind;

// The columns Future3 and Future2 hold the cost and the alert date; this order of entries is also
// the order in which the entry screen's shownOrder and showOrder walk the boxes.
constexpr Field Fields[] = {
    {"OrderID", Text, &WorkOrder::orderId},
    {"UnitNumber", Text, &WorkOrder::unitNumber},
    {"DateEntered", Text, &WorkOrder::dateEntered},
    {"WorkOrder", Description, &WorkOrder::workOrder},
    {"WorkDone", Description, &WorkOrder::workDone},
    {"DateCompleted", Text, &WorkOrder::dateCompleted},
    {"TenantName", Text, &WorkOrder::tenantName},
    {"TenantPhone", Text, &WorkOrder::tenantPhone},
    {"OrderTakenBy", Text, &WorkOrder::orderTakenBy},
    {"AssignedTo", Text, &WorkOrder::assignedTo},
    {"EmailWhenDone", Text, &WorkOrder::emailWhenDone},
    {"Time_In", Text, &WorkOrder::timeIn},
    {"Time_Out", Text, &WorkOrder::timeOut},
    {"Future3", Text, &WorkOrder::cost},
    {"Total_Man_Hours", Text, &WorkOrder::totalManHours},
    {"SpecialInfo", Text, &WorkOrder::specialInfo},
    {"Back_Charge", Text, &WorkOrder::backCharge},
    {"Property_Name", Text, &WorkOrder::propertyName},
    {"Future2", Text, &WorkOrder::alertDate},
    {"Category", Text, &WorkOrder::category},
    {"Priority", Flag, nullptr, &WorkOrder::priority},
    {"MoveIn", Flag, nullptr, &WorkOrder::moveIn},
    {"Billing", Flag, nullptr, &WorkOrder::billing},
    {"Follow_Up", Flag, nullptr, &WorkOrder::followUp},
    {nullptr, Shown, &WorkOrder::daysOpen},
    {nullptr, Shown, &WorkOrder::alertChoice},
};

// Brings every line end to CRLF: "a\rb\nc\r\n" becomes "a\nb\nc\n" after the first two steps, then
// "a\r\nb\r\nc\r\n"; turning CRLF into LF first keeps it from doubling.
QString crlf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace

std::span<const Field> all()
{
    return Fields;
}

QVariantHash columnValues(const WorkOrder& order)
{
    QVariantHash values;
    for (const Field& f : Fields) {
        // OrderID is read by fromRecord but never written here, so a save leaves the number to the
        // store.
        if (f.kind == Shown || qstrcmp(f.column, "OrderID") == 0)
            continue;
        const QString column = QString::fromLatin1(f.column);
        if (f.kind == Flag)
            values.insert(column, Vb::yesNo(order.*f.flag));
        else
            values.insert(column, f.kind == Description ? crlf(order.*f.text) : order.*f.text);
    }
    return values;
}

WorkOrder fromRecord(const Recordset& row)
{
    WorkOrder order;
    for (const Field& f : Fields) {
        if (f.kind == Shown)
            continue;
        try {
            const QString column = QString::fromLatin1(f.column);
            if (f.kind == Flag)
                order.*f.flag = Vb::isTrue(row.value(column));
            else
                order.*f.text = row.text(column);
        } catch (const VbError& e) {
            // A field that cannot be read stays empty; no row at all is the caller's to handle.
            if (e.number() == VbError::NoCurrentRecord || e.number() == VbError::ObjectNotSet)
                throw;
        }
    }
    return order;
}

bool matchesStored(const WorkOrder& shown, const WorkOrder& stored)
{
    for (const Field& f : Fields) {
        if (f.kind == Shown || f.text == &WorkOrder::propertyName)
            continue;
        // Every text member goes through crlf on both sides, not only descriptions, so "x\ny" and
        // "x\r\ny" compare equal; flags compare as they are.
        if (f.kind == Flag ? shown.*f.flag != stored.*f.flag : crlf(shown.*f.text) != crlf(stored.*f.text))
            return false;
    }
    return true;
}

} // namespace WorkOrderFields
