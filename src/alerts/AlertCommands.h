#pragma once

class Form1;

// The alerts part of a new main window: the personal and shared task windows behind their Edit
// menu items, "Run Alert Record Search", and the three checks of what has fallen due.
void installAlerts(Form1& main);
