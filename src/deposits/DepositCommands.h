#pragma once

class Form1;

// Registers the statement window and connects the main window's mnuSDS to it.
void installDeposits(Form1& main);
