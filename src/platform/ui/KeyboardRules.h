#pragma once

// The keyboard rules every window of the program follows, installed once for the application
// (the window registry does so as it adopts its first window):
// - the widget that takes the focus, by Tab, an access key or the program, is scrolled into view
//   in every scrolled area that holds it;
// - Enter or Return presses the push or tool button that holds the focus (a dialog's buttons
//   already do; boxes keep their own Enter);
// - a shortcut of an enabled action of the focused widget's window wins over the widget's own
//   use of the same keys (Ctrl+A selects a menu item, not the text of a box).
namespace KeyboardRules {

void install();

} // namespace KeyboardRules
