#pragma once

// The 13 stored orders the selection-table and screening-report tests both screen, and the values
// the main window holds when a menu calls.
#include "reports/SelectionTable.h"

#include <QList>

class Database;

struct Order
{
    int id;
    const char* unit;
    const char* entered;   // nullptr = NULL
    const char* completed;
    const char* name;
    const char* workers[4];
    const char* hours[4];
    const char* workOrder;
    const char* workDone;
    const char* phone;
    const char* backCharge;
    const char* specialInfo;
    bool priority;
    bool moveIn;
    const char* category;
    const char* property;
    double allHours;     // the record's man hours, every slot
    double smithHours;   // only the slots whose worker is exactly SMITH
};

// Month-first dates; the March 2024 range takes 1, 2, 3, 8, 11, 12, 13 by call-in date and 1, 5,
// 8, 12 by completed date. 9 has no call-in date and 10 one not in the 10-character form.
extern const Order Orders[13];

const Order& order(int id);
QList<int> allOrders();

// Writes the 13 orders into a database made with the work schema.
void insertOrders(Database& db);

// What the main window holds when a menu calls: the values of earlier reports stay, the prompts of
// this menu have just been answered.
ScreeningValues held();

enum Asks : unsigned {
    None = 0,
    Unit = 1,            // prompt U or UP, and the unit reaches the engine as ReportUnitNumber
    UnitNotPassed = 2,   // prompt UP, the engine gets an empty unit argument
    PersonAsUnit = 4,    // prompt AO
    Name = 8,
    Search = 16,
    Dates = 32,
    CategoryPicked = 64,
};

// held() with the answers of the prompts in `asks`.
ScreeningValues valuesFor(unsigned asks);
