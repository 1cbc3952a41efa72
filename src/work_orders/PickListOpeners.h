#pragma once

#include "work_orders/PickListDesign.h"

#include <QObject>

class EntryScreenHost;
class MainContext;
class QWidget;

// Opens the pick lists from the entry screen: F12 in a box and a double-click on the unit,
// Taken By and Assigned To boxes, each only while the box is unlocked.
class PickListOpeners final : public QObject
{
    Q_OBJECT

public:
    static PickListOpeners& install(EntryScreenHost& main);
    // Shows the list of `kind` for the main window's box (Form16 with bytWhereFrom 5); the
    // workers' window passes its worker's number (1 to 4).
    void open(PickListKind kind, int bytWhereFrom = 5);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PickListOpeners(EntryScreenHost& main);
    void insert(PickListKind kind, const QString& text, int bytWhereFrom);
    // The entry screen's box a pick of that list goes to.
    QWidget* receivingBox(PickListKind kind) const;

    EntryScreenHost& m_host;
    MainContext& m_main;
};
