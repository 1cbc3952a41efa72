#include "work_orders/WorkOrder.h"

#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"

namespace WorkOrderFields {

namespace {

using enum Kind;

constexpr Field Fields[] = {
    {"txtWorkOrderNumber", "OrderID", Text, &WorkOrder::orderId},
    {"txtUnitNumber", "UnitNumber", Text, &WorkOrder::unitNumber},
    {"txtCallInDate", "DateEntered", Text, &WorkOrder::dateEntered},
    {"txtWorkOrderToBeDone", "WorkOrder", Description, &WorkOrder::workOrder},
    {"txtCompletedWork", "WorkDone", Description, &WorkOrder::workDone},
    {"txtCompletedDate", "DateCompleted", Text, &WorkOrder::dateCompleted},
    {"txtTenantName", "TenantName", Text, &WorkOrder::tenantName},
    {"txtTenantPhone", "TenantPhone", Text, &WorkOrder::tenantPhone},
    {"txtTakenBy", "OrderTakenBy", Text, &WorkOrder::orderTakenBy},
    {"txtAssignedTo", "AssignedTo", Text, &WorkOrder::assignedTo},
    {"txtEmailMeHere", "EmailWhenDone", Text, &WorkOrder::emailWhenDone},
    {"txtTimeLabels_0", "Time_In", Text, &WorkOrder::timeIn},
    {"txtTimeLabels_1", "Time_Out", Text, &WorkOrder::timeOut},
    {"txtCostofmainRepair", "Future3", Text, &WorkOrder::cost},
    {"txtTotalManHours", "Total_Man_Hours", Text, &WorkOrder::totalManHours},
    {"txtSpecialInfo", "SpecialInfo", Text, &WorkOrder::specialInfo},
    {"cmbBackCharge", "Back_Charge", Text, &WorkOrder::backCharge},
    {"txtHiddenPropertyName", "Property_Name", Text, &WorkOrder::propertyName},
    {"txtAlert", "Future2", Text, &WorkOrder::alertDate},
    {"cmbCategory", "Category", Text, &WorkOrder::category},
    {"ckPriority", "Priority", Flag, nullptr, &WorkOrder::priority},
    {"ckMoveIn", "MoveIn", Flag, nullptr, &WorkOrder::moveIn},
    {"CkBilling", "Billing", Flag, nullptr, &WorkOrder::billing},
    {"CkFollowUp", "Follow_Up", Flag, nullptr, &WorkOrder::followUp},
    {"LabelMainArray_15", nullptr, Shown, &WorkOrder::daysOpen},
    {"cmbAlert", nullptr, Shown, &WorkOrder::alertChoice},
};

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
        if (f.kind == Flag ? shown.*f.flag != stored.*f.flag : crlf(shown.*f.text) != crlf(stored.*f.text))
            return false;
    }
    return true;
}

} // namespace WorkOrderFields
