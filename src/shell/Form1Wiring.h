#pragma once

class Form1;

// Connects the main window's commands that other parts of the program own (reports, printing,
// the report viewer) to their handlers. Called once, at the end of the main window's construction.
void wireForm1(Form1& main);
