#pragma once

class Form1;

// The main window's work-order printing: Print Work Order (menu and button), the section
// menus, the printer-dialog and ink-saver switches, and the three-day notice menu.
// Connects the main window's printing commands and registers the printer-and-copies dialog.
void installWorkOrderPrint(Form1& main);

namespace PrintWorkOrder {

inline constexpr auto DialogFirst = "Print Work Order Without Printer Selection";
inline constexpr auto PrintAtOnce = "Print Work Order With Printer Selection";
inline constexpr auto InkSaverOffCaption = "Turn Ink/Toner Saver ON";
inline constexpr auto InkSaverOnCaption = "Turn Ink/Toner Saver OFF";

} // namespace PrintWorkOrder
