#pragma once

class Form1;
class MainContext;

// The tip of the day (Help menu and start-up) and the statistics box (Settings menu).
void installTipsAndStatistics(Form1& main);

void mnuTips_Click(MainContext& main);
// `dupeCheck` and `alertCheck`: the ticks of the two start-up checks on the Settings menu.
void mnuStatistics_Click(MainContext& main, bool dupeCheck, bool alertCheck);
