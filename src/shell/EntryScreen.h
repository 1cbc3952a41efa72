#pragma once

struct WorkOrder;

// The work-order entry screen's behaviour, which the main window holds but does not own: the
// work-order part of the program installs it (src/app wires it in). The main window calls it
// for the routines that other windows ask of the main window by their names.
class EntryScreen
{
public:
    virtual ~EntryScreen() = default;

    // After the database is opened at load: the pick lists and notice settings read, the last order shown.
    virtual void loaded() = 0;
    virtual void fillfields() = 0;
    virtual void fncClearComboBox() = 0;
    virtual void fncResetTabStops() = 0;
    virtual void refreshDaysOpen() = 0;
    virtual void cmdNewWorkOrder_Click() = 0;
    virtual bool cmdUpdateRecord_Click() = 0;
    virtual WorkOrder shownOrder() const = 0;
    virtual void showOrder(const WorkOrder& order) = 0;
    // The category box gets the table's categories, in order, keeping what is typed in it.
    virtual void refillCategories() = 0;
};
