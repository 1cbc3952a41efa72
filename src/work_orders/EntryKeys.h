#pragma once

#include "shell/EntryScreen.h"

#include <QObject>
#include <QString>

class MainContext;
class QKeyEvent;
class QWidget;

namespace EntryRules {
struct Box;
enum class Field;
}

// The typing habits of the entry screen's boxes (EntryRules), applied to the main window:
// capitals as typed, the typing caps, the category box's typing block, what leaving a box does
// to its text, the Enter order, the boxes that hand the focus on, and the Taken By name. The
// unit box, the dates, times and descriptions keep the rules of their own owners.
class EntryKeys final : public QObject
{
    Q_OBJECT

public:
    static EntryKeys& install(EntryScreenHost& main);
    static EntryKeys* of(const QObject& mainWindow);

    // The entry screen's boxes, one row each: the field the typing rules know it by (None for a box
    // they do not speak of), the value of the order it shows (a text or a flag; neither for a
    // command or a caption) and the control.
    struct EntryBox
    {
        EntryRules::Field field;
        QString WorkOrder::*text = nullptr;
        bool WorkOrder::*flag = nullptr;
        EntryControlPick control = nullptr;
    };
    // The box that a field of the rules is, the field a box is (None for a box the rules do not
    // speak of), and the box that shows a value of the order (WorkOrderFields' text or flag).
    static QWidget* ruledBox(const EntryScreenControls& controls, EntryRules::Field field);
    static EntryRules::Field fieldOf(const EntryScreenControls& controls, const QObject* box);
    static QWidget* valueBox(const EntryScreenControls& controls, QString WorkOrder::*text, bool WorkOrder::*flag);

    // Empties the category list; the text in the box stays.
    static void fncClearCategoryComco(const EntryScreenControls& controls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EntryKeys(EntryScreenHost& main);

    // The box of the entry screen `watched` belongs to (a drop-down's own line box counts as it).
    QWidget* boxOf(QObject* watched) const;
    bool keyPress(QWidget* box, const EntryRules::Box& rules, QKeyEvent* key);
    void leave(QWidget* box, const EntryRules::Box& rules);
    void leavePhone(QWidget* box);
    void txtTakenBy_GotFocus();
    void txtWorkOrderToBeDone_GotFocus();
    bool addressMode() const;
    void categoryEdited(const QString& text);

    EntryScreenHost& m_host;
    MainContext& m_main;
    QString m_categoryBefore;   // the category box's text before the edit being handled
};
