#pragma once

#include "reports/ThreeDayNoticeText.h"

class MainContext;

// The Utilities menu's "Three Day Notice - Quick Print": asks for the notice's values one box
// at a time and prints the notice on the current printer.
namespace ThreeDayNotice {

void mnu3day_Click(MainContext& main);

// Prints the notice on the current printer. Raises VbError 482 when it cannot.
void print(const Notice& notice);

} // namespace ThreeDayNotice
