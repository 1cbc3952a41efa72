#pragma once

// The keyboard rules every window of the program follows, installed once for the application
// (the window registry does so as it adopts its first window):
// - the widget that takes the focus, by Tab, an access key or the program, is scrolled into view
//   in every scrolled area that holds it;
// - Enter or Return presses the push or tool button that holds the focus (a dialog's buttons
//   already do; boxes keep their own Enter);
// - a shortcut of an enabled action of the focused widget's window wins over the widget's own
//   use of the same keys (Ctrl+A selects a menu item, not the text of a box); the keys of an item
//   in a disabled menu do nothing, and the box keeps them;
// - a button's access key moves the focus to it before pressing it, as a click does, so the rule
//   of the box left runs first, and presses it at once, as quick as a click (no animated press);
//   a rule that keeps the focus keeps the button unpressed, and a disabled button does nothing;
// - a paste into a line box longer than it takes, by the paste keys, the box's menu or a middle
//   click, says once how many characters were kept;
// - a middle click into an editable box of several lines inserts the text selected elsewhere, as
//   in a line box, and does nothing when none is selected.
class QAction;

namespace KeyboardRules {

void install();

// Whether a person can reach the action where it is shown: every menu above it, to the bar, is
// enabled (an action in no menu is reached by its keys alone).
bool inEnabledMenu(const QAction* action);

// The property a focus sink (Widgets::focusSink) carries: a window is never scrolled to it.
inline constexpr char FocusSinkProperty[] = "twFocusSink";
// The property of a box whose typing the program limits itself (Widgets::limitTyping): the most it
// takes from the keyboard or a paste, where its maximum length is left at Qt's 32,767.
inline constexpr char TypingLimitProperty[] = "twTypingLimit";

} // namespace KeyboardRules
