#pragma once

// Hands every new main window to the subsystems that own its commands: the entry
// screen, the screening reports, the printed work order. Called once by the entry routine
// (and by the window tests) before the main window is made.
void installSubsystems();
