#pragma once

#include <QString>

class Database;
class QAction;
class QHBoxLayout;
class QMenu;
class QMenuBar;
class QPushButton;
class QWidget;
class RecordWindow;
struct ReportView;

// What the purchase-order, equipment and parts windows build alike around their records.
namespace RecordParts {

struct Menus
{
    QMenuBar* bar = nullptr;
    QMenu* reports = nullptr;
    QAction* moveFirst = nullptr;
    QAction* moveLast = nullptr;
};

// The menu bar: a Reports menu (its menu item named `reportsName`), two empty spacers, then
// Move First and Move Last, which move the window's records once it has them.
Menus menuBar(RecordWindow* window, const char* reportsName);
void connectMoves(RecordWindow* window, const Menus& menus);

// The previous and next buttons centred in a row, the focus box beside them.
QHBoxLayout* arrowRow(QWidget* parent, QPushButton** back, const char* backName, QPushButton** next, const char* nextName,
                      QWidget* focusBox);

// A window that keeps the size its layout gives it, centred on the screen.
void fixAndCentre(QWidget* window);

// Opens the window's records; a table that cannot be read is said (`what` names its rows).
void openRecords(RecordWindow* window, Database& db, const QString& what);

// Delete: nothing to ask about on an empty table.
void removeShown(RecordWindow* window);

// How the windows' lists are shown: no work orders in them, no hint about them, and closing
// the list hands the focus back to `focusControl` of the window.
ReportView listView(const QWidget* window, const QString& focusControl, int fontSize);

} // namespace RecordParts
