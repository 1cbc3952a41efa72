#pragma once

class Form1;

// The alerts part of a new main window: the personal and shared task windows behind their Edit
// menu items, "Run Alert Record Search", and the three checks of what has fallen due.
void installAlerts(Form1& main);

namespace AlertCommands {

// The Edit menu's alert search: closes the windows it replaces, hides the unit-search spinner
// and runs the work-order alert check; a failure is said and the program goes on.
void mnuRunAlertSearch_Click(Form1& main);

} // namespace AlertCommands
