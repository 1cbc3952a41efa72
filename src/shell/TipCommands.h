#pragma once

class Form1;

// The tip of the day (Help menu and start-up) and the statistics box (Settings menu).
void installTipsAndStatistics(Form1& main);

void mnuTips_Click(Form1& main);
void mnuStatistics_Click(Form1& main);
