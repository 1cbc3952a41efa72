#pragma once

#include "reports/WorkOrderPrint.h"

class Form1;
struct WorkOrder;

// The main window's work-order printing: Print Work Order (menu and button), the section
// menus, the printer-dialog and ink-saver switches, and the three-day notice menu.
// Connects the main window's printing commands and registers the printer-and-copies dialog.
void installWorkOrderPrint(Form1& main);

namespace PrintWorkOrder {

void mnuPrintWorkOrder_Click(Form1& main);
void cmdPrint_Click(Form1& main);
void sectionMenu_Click(Form1& main, WorkOrderPrint::Section section);
void mnuPrinterDialogYesNo_Click(Form1& main);
void mnuInkSaver_Click(Form1& main);

// An order as the page reads it, with the field captions of the running program; and the
// preferences of the main window's menus.
WorkOrderPrint::Order orderFor(const WorkOrder& order, const Form1& context);
WorkOrderPrint::Preferences preferences(const Form1& main);
WorkOrderPrint::Page pageFor(const Form1& main);

// Prints the page for `order` on the current printer, `copies` times. Raises VbError 482 when
// the job cannot be printed.
void printPage(const WorkOrder& order, const Form1& context, int copies);

// Whether the screen shows the stored order unchanged (nothing to save).
bool screenMatchesStoredOrder(const Form1& main);

inline constexpr auto DialogFirst = "Print Work Order Without Printer Selection";
inline constexpr auto PrintAtOnce = "Print Work Order With Printer Selection";
inline constexpr auto InkSaverOffCaption = "Turn Ink/Toner Saver ON";
inline constexpr auto InkSaverOnCaption = "Turn Ink/Toner Saver OFF";

} // namespace PrintWorkOrder
