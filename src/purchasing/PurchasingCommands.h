#pragma once

class Form1;

// The purchase orders, the equipment register and the parts stock on a new main window: their
// windows in the registry, the menu items that open them and the close rules of their lists.
void installPurchasingCommands(Form1& main);
