#pragma once

#include "work_orders/MoveOut.h"

#include <functional>

class Database;

// The Move Out Unit command as the user goes through it, without its window: the warning, the
// unit, the four questions, the change in one transaction and what the user is told. The main
// window then clears the lists of the fields that were chosen.
namespace MoveOut {

struct Outcome
{
    enum class Ended { Cancelled, NothingChosen, NotFound, Refused, Done };
    Ended ended = Ended::Cancelled;
    QString unit;          // upper case and trimmed, as searched (strFindUnitNumber)
    Choice choice;
    Counts counts;
};

// `property` limits the change to one property in multiple-property mode. `afterChange` runs once
// the rows are stored (the window shows the order again there), before the report.
Outcome command(Database& db, const Labels& labels, bool multipleProperty, const QString& property,
                const std::function<void()>& afterChange = {});

} // namespace MoveOut
