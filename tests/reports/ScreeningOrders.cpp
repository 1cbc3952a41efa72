/*
 * Supplies a fixed set of thirteen work orders, writes them into the Tickwell table, and builds
 * the screening values a main window would hold when a screening menu is called. The Orders table
 * is the one source for all of it: order() and allOrders() read it by position, and insertOrders()
 * turns each entry into one row. The expected man-hour totals sit beside the raw hour texts, so
 * tests can compare report totals against them. held() gives the values left from earlier reports,
 * and valuesFor() overwrites them with the answers to the prompts a menu asks.
 */
#include "ScreeningOrders.h"

#include "platform/Database.h"
#include "platform/VbFormat.h"
#include "shell/Schema.h"

// The hour slots are stored text and the last two numbers are the expected totals. Order 3 holds
// "abc" and expects 0; order 10 holds " 2.5 HOURS" and expects 2.5. Order 2 expects 2.5 over all
// slots (2 plus 0.5) but 0 for SMITH, because its worker is SMITHSON, not exactly SMITH.
const Order Orders[13] = {
    {1, "12B", "03/01/2024", "03/05/2024", "O'NEIL", {"SMITH", "", "", ""}, {"1.50", "", "", ""}, "LEAKY FAUCET",
     "REPLACED WASHER", "555-0101", "", "", true, false, "PLUMBING", "OAKS", 1.5, 1.5},
    {2, "12b", "03/15/2024", nullptr, "DOE", {"JONES", "", "SMITHSON", ""}, {"2", "", "0.5", ""}, "PAINT WALL",
     "PRIMED\r\nPAINTED", "", "", "", false, true, "plumbing", "PINES", 2.5, 0},
    {3, "112B", "03/31/2024", "", "O'NEILL", {"SMITHSON", "", "", ""}, {"abc", "", "", ""}, "BROKEN WINDOW", "", "",
     "tenant", "", true, true, "ELECTRIC", "OAKS", 0, 0},
    {4, "O'NEIL 1", "04/01/2024", "04/02/2024", "BROWN", {"BROWN", "", "", ""}, {"3", "", "", ""}, "50% OFF SIGN",
     "NEW SIGN", "", "", "", false, true, "", "OAKS", 3, 0},
    {5, "5_A", "02/29/2024", "03/10/2024", "", {"JONES", "", "", "SMITH"}, {"1", "", "", "2.25"}, "NOISE",
     "QUIET NOW", "", "", "GATE CODE", false, false, "PLUMBING", "OAKS", 3.25, 2.25},
    {6, "50A", "12/31/2023", nullptr, "", {"", "", "", ""}, {"", "", "", ""}, "HEATER", nullptr, "", "TENANT", "KEYS",
     true, false, "HVAC", "OAKS", 0, 0},
    {7, "12B", "04/15/2024", nullptr, "", {"smith", "", "", ""}, {"4", "", "", ""}, "DOOR STICKS", "PLANED DOOR", "",
     "", "", false, false, "", "PINES", 4, 0},
    {8, "A1", "03/10/2024", "03/20/2024", "", {"KIM", "SMITH", "", ""}, {"1.5", "2", "", ""}, "CLOG", "SNAKED DRAIN",
     "LEAK-LINE", "", "", false, true, "", "OAKS", 3.5, 2},
    {9, "A2", "", nullptr, "", {nullptr, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}, "FENCE", "",
     "", "", "LEAK", false, false, "", "OAKS", 0, 0},
    {10, "A3", "3/5/2024", nullptr, "", {"SMITH", "", "", ""}, {" 2.5 HOURS", "", "", ""}, "ROOF", "PATCHED", "", "",
     "", false, false, "", "OAKS", 2.5, 2.5},
    {11, "12B%", "03/20/2024", "04/03/2024", "", {"LEE", "LEAKMAN", "", ""}, {"1", "1", "", ""}, "LIGHT", "NEW BULB",
     "", "", "", false, false, "", "OAKS", 2, 0},
    {12, "A4", "03/05/2024", "03/06/2024", "JANE", {"KIM", "", "", ""}, {"0.75", "", "", ""}, "GUTTER", "CLEANED", "",
     "", "KEYS", false, true, "PLUMBING", "OAKS", 0.75, 0},
    {13, "A5", "03/12/2024", nullptr, "", {"SMITH", "", "", ""}, {"1.25", "", "", ""}, "SINK", "NEW TRAP", "", "", "",
     false, false, "", "OAKS", 1.25, 1.25},
};

const Order& order(int id)
{
    // Ids run 1 to 13 in table order, so the id minus one is the position; id must be 1 to 13.
    return Orders[id - 1];
}

QList<int> allOrders()
{
    // Ids come back in table order, 1 through 13.
    QList<int> ids;
    for (const Order& o : Orders)
        ids << o.id;
    return ids;
}

namespace {

// A null pointer becomes a null QVariant, which the insert stores as SQL NULL, while an empty
// string is stored as empty text; orders 6 and 9 use both kinds.
QVariant text(const char* value)
{
    return value ? QVariant(QString::fromUtf8(value)) : QVariant();
}

} // namespace

void insertOrders(Database& db)
{
    // Each order becomes one row; the 23 columns match the 23 placeholders in order. OrderTakenBy
    // is ANN for every row, and the two flags are written as Vb::TrueValue or 0.
    for (const Order& o : Orders) {
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, DateCompleted, TenantName, "
                               "AssignedTo, AssignedTo2, AssignedTo3, AssignedTo4, Total_Man_Hours, Total_Man_Hours2, "
                               "Total_Man_Hours3, Total_Man_Hours4, WorkOrder, WorkDone, OrderTakenBy, TenantPhone, "
                               "Back_Charge, SpecialInfo, Priority, MoveIn, Category, Property_Name) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {o.id, text(o.unit), text(o.entered), text(o.completed), text(o.name), text(o.workers[0]),
                 text(o.workers[1]), text(o.workers[2]), text(o.workers[3]), text(o.hours[0]), text(o.hours[1]),
                 text(o.hours[2]), text(o.hours[3]), text(o.workOrder), text(o.workDone), QStringLiteral("ANN"),
                 text(o.phone), text(o.backCharge), text(o.specialInfo), o.priority ? Vb::TrueValue : 0,
                 o.moveIn ? Vb::TrueValue : 0, text(o.category), text(o.property)});
    }
}

ScreeningValues held()
{
    // Dates are left unset here; only valuesFor() with Dates fills them.
    ScreeningValues v;
    v.unitNumber = QStringLiteral("12B");
    v.assignedTo = QStringLiteral("SMITH");
    v.text = QStringLiteral("LEAK");
    v.specialInfo = QStringLiteral("KEYS");
    v.backCharge = QStringLiteral("TENANT");
    v.firstOrderNumber = QStringLiteral("3");
    v.lastOrderNumber = QStringLiteral("5");
    return v;
}

ScreeningValues valuesFor(unsigned asks)
{
    // The steps run in this order, so a later answer replaces an earlier one: CategoryPicked
    // overrides PersonAsUnit's unit, and Search overrides Name's text. Unit copies the unit into
    // reportUnitNumber only after it is set to 12B; UnitNotPassed sets no reportUnitNumber.
    ScreeningValues v = held();
    if (asks & (Unit | UnitNotPassed))
        v.unitNumber = QStringLiteral("12B");
    if (asks & Unit)
        v.reportUnitNumber = v.unitNumber;
    if (asks & PersonAsUnit)
        v.unitNumber = QStringLiteral("SMITH");
    if (asks & CategoryPicked)
        v.unitNumber = QStringLiteral("PLUMBING");
    if (asks & Name)
        v.text = QStringLiteral("O'NEIL");
    if (asks & Search)
        v.text = QStringLiteral("LEAK");
    if (asks & Dates) {
        // The range is all of March 2024; the header lists which orders it takes.
        v.startDate = QStringLiteral("03/01/2024");
        v.endDate = QStringLiteral("03/31/2024");
    }
    return v;
}
