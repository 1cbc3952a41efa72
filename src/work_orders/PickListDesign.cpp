/*
 * Holds one fixed design for each pick-list kind and builds the window texts from the stored
 * labels. pickListDesign indexes the Designs table by the enum's value, so the table's rows must
 * stay in the declaration order of PickListKind: AssignedTo, SpecialInfo, TakenBy, BackCharge,
 * UnitNumber. The caption, add prompt and add title are switches over the kind that splice in the
 * special-info, back-charge or unit label where that kind has one. assignedToReceiver turns the
 * assigned-to list's bytWhereFrom into the window and box that a picked name goes into.
 */
#include "work_orders/PickListDesign.h"

namespace {

// The name tips serve AssignedTo and TakenBy and the item tips serve SpecialInfo and BackCharge;
// UnitNumber's row writes its own three tips inline.
constexpr auto NameListTip = "Double click a Name to insert or click once to highlight then click delete";
constexpr auto NameAddTip = "Click to Add a new Name to the list";
constexpr auto NameDeleteTip = "Click a name in the list once then click delete to remove from the list";
constexpr auto ItemListTip = "Double click an item to insert or click once to highlight then click delete";
constexpr auto ItemAddTip = "Click to Add a new item to the list";
constexpr auto ItemDeleteTip = "Click an item in the list once then click delete to remove from the list";

// One row per kind, in enum order, with the fields in PickListDesign order. Only TakenBy has two
// columns, and only AssignedTo and TakenBy select the receiving box's whole text after a pick.
const PickListDesign Designs[] = {
    {"Form16", "AssignedTo.txt", "lsAssignedToListBox", "Double Click A Name To Insert", false, true, NameListTip,
     NameAddTip, NameDeleteTip},
    {"Form17", "SpecialInfo.txt", "lsAssignedToListBox", "Double Click To Insert", false, false, ItemListTip,
     ItemAddTip, ItemDeleteTip},
    {"Form18", "TakenBy.txt", "lsTakenBylistBox", "Double Click A Name To Insert", true, true, NameListTip, NameAddTip,
     NameDeleteTip},
    {"Form19", "BackCharge.txt", "lsBackCharge", "Double Click To Insert", false, false, ItemListTip, ItemAddTip,
     ItemDeleteTip},
    {"Form29", "UnitNumber.txt", "lsTakenBylistBox", "Double Click To Insert", false, false,
     "Double click an Entry to insert or click once to highlight then click delete", "Click to Add a New Entry",
     "Click an Entry in the list once then click delete to remove from the list"},
};

} // namespace

const PickListDesign& pickListDesign(PickListKind kind)
{
    // The kind's integer value is the row index, so a kind added to the enum needs a row at the
    // same position here.
    return Designs[int(kind)];
}

QString pickListCaption(PickListKind kind, const PickListLabels& l)
{
    switch (kind) {
    case PickListKind::AssignedTo:
        return QStringLiteral("Assigned To");
    case PickListKind::SpecialInfo:
        return l.specialInfo;
    case PickListKind::TakenBy:
        return QStringLiteral("Taken By");
    case PickListKind::BackCharge:
        return l.backCharge;
    case PickListKind::UnitNumber:
        // For example, a unit label of "Unit" gives "Enter Unit".
        return QStringLiteral("Enter ") + l.unitLabel;
    }
    // Reached only for a value outside the five enumerators; every other text builder falls back
    // the same way.
    return QString();
}

QString pickListAddPrompt(PickListKind kind, const PickListLabels& l)
{
    switch (kind) {
    case PickListKind::AssignedTo:
        return QStringLiteral("Input a new Assigned To name");
    case PickListKind::SpecialInfo:
        return QStringLiteral("Input a new ") + l.specialInfo + u'.';
    case PickListKind::TakenBy:
        return QStringLiteral("Input a new Taken By name");
    case PickListKind::BackCharge:
        return QStringLiteral("Input a new Back Charge.");
    case PickListKind::UnitNumber:
        return QStringLiteral("Input a new ") + l.unitLabel + u'.';
    }
    return QString();
}

QString pickListAddTitle(PickListKind kind, const PickListLabels& l)
{
    switch (kind) {
    case PickListKind::AssignedTo:
        return QStringLiteral("Assigned To Names");
    case PickListKind::SpecialInfo:
        return QStringLiteral("Add ") + l.specialInfo;
    case PickListKind::TakenBy:
        return QStringLiteral("Taken By Names");
    case PickListKind::BackCharge:
        return QStringLiteral("Add Back Charge");
    case PickListKind::UnitNumber:
        return l.unitLabel;
    }
    return QString();
}

PickReceiver assignedToReceiver(int bytWhereFrom)
{
    // Worker n's box is at index n - 1, so bytWhereFrom 3 gives "Text20".
    static const char* const WorkerBoxes[] = {"Text18", "Text19", "Text20", "Text21"};
    if (bytWhereFrom >= 1 && bytWhereFrom <= 4)
        return {PickReceiver::Window::Workers, WorkerBoxes[bytWhereFrom - 1]};
    // The main window's box is found by the caller, so no box name is set here.
    if (bytWhereFrom == 5)
        return {PickReceiver::Window::Main, nullptr};
    // Any value other than 1 to 5 gives the default receiver, whose window is None, so the pick
    // goes nowhere.
    return {};
}
