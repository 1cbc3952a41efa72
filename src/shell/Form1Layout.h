#pragma once

#include "common/MainContext.h"
#include "shell/EntryScreen.h"

#include <QList>
#include <QStringList>

#include <utility>

class QMainWindow;

// Creates the main window's controls and menus as children of window, each under its own
// objectName (control-array items as "name_index", e.g. "txtTimeLabels_0"), with its design
// caption, tooltip, length limit and visibility, in parts by screen region, each filling the
// typed controls where it makes them. Nothing is connected: the window class wires them itself.
//
// Design states worth knowing:
// - Submenus carry their name twice: on the QMenu and on its menuAction(), so either can be
//   found; hiding a menu means hiding its menuAction().
// - The ticked groups are exclusive QActionGroups; their items and the two ticked switches
//   (mnuDupeWorkOrderCheck, mnuAlertCheck) are checkable, so Qt flips the tick before
//   QAction::triggered is emitted.
// - Editable combo boxes have no completer of their own (auto-complete is a preference).
// - The state boxes of the rights and the user lie in a hidden container; txtSetFocusToMe is a
//   visible 1x1 read-only box at the bottom right, so that it can hold the keyboard focus.
// - The date spinners upCallInDate, UpDown1 and UpDown2 are small containers of two arrow
//   buttons named <spinner>Up and <spinner>Down.
// Returns the controls the work-order code reaches, typed.
EntryScreenControls buildForm1Layout(QMainWindow* window);

// Every objectName that buildForm1Layout gives a widget (menus excluded).
QStringList form1ControlNames();

// Every objectName that buildForm1Layout gives a menu or menu item.
QStringList form1MenuNames();

// The menu items whose caption names the renamable label `field`, each as (objectName, caption)
// with `label` in the label's place: the one table the layout builds the captions from (with the
// default labels) and the window redraws them from (with the labels in use).
QList<std::pair<QString, QString>> form1LabelledMenuCaptions(MainContext::LabelField field, const QString& label);

// The controls' captions and tooltips that name the renamable label `field`, with `label` in the
// label's place: the one table the layout builds them from and the window redraws them from.
struct Form1LabelledText
{
    QWidget* control;   // one of `controls`
    bool toolTip;       // else the caption
    QString text;
};
QList<Form1LabelledText> form1LabelledControlTexts(const EntryScreenControls& controls, MainContext::LabelField field,
                                                   const QString& label);

// The Find By button's caption for the unit label in use.
QString form1FindUnitCaption(const QString& label);
