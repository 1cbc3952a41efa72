#pragma once

#include <QObject>

#include <functional>

class MainContext;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
struct PriorInformation;

// The unit-number box of the entry screen: no apostrophe, auto-complete from the stored units,
// its leave rules, and the duplicate check of a new order's unit, which offers the unit's
// outstanding orders in the duplicate list (Form2) and fills the prior-information lists.
class UnitNumberBox final : public QObject
{
    Q_OBJECT

public:
    // The entry screen's boxes and menu items it reads and fills.
    struct Boxes
    {
        QComboBox* unit = nullptr;               // txtUnitNumber
        QLineEdit* callInDate = nullptr;
        QPlainTextEdit* description = nullptr;   // txtWorkOrderToBeDone
        QLineEdit* focusSink = nullptr;          // txtSetFocusToMe: the order number Form2 opens
        QWidget* completedDate = nullptr;
        QAction* autoComplete = nullptr;         // mnuAutoComplete
        QAction* dupeCheck = nullptr;            // mnuDupeWorkOrderCheck
        QLabel* specialInfoLabel = nullptr;
        QLabel* backChargeLabel = nullptr;
        // The prior-information lists and their check marks, in the order of PriorInformation.
        struct Prior
        {
            QComboBox* box = nullptr;
            QWidget* mark = nullptr;
        };
        Prior specialInfo, backCharge, tenantName, tenantPhone, emailWhenDone;
    };
    // The entry screen's commands it runs.
    struct Commands
    {
        std::function<void()> newWorkOrder;   // New Work Order: cancels the new order
        std::function<void()> fillfields;     // shows the order the browse stands on
        std::function<void()> clearComboBox;  // empties the lists of the boxes (the order gives way)
    };

    // A child of `parent` (the window holding the boxes).
    UnitNumberBox(MainContext& main, const Boxes& boxes, Commands commands, QWidget* parent);

    void txtUnitNumber_Change();
    void txtUnitNumber_KeyUp(int key);
    void txtUnitNumber_LostFocus();
    void Get_Records(const QString& find);
    void fncDupeCheck();
    // Form2's Yes: the new order gives way to the stored one whose number stands in the sink.
    void fncFindWorkOrderFromDupScreen();
    // A click on a prior-information check mark says what it found and how Move Out clears it.
    void checkMark_Click(const QObject* mark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each box's list gets the unit's earlier values, its check mark shown when there are any.
    void fillPriorLists(const PriorInformation& prior);

    MainContext& m_main;
    Boxes m_boxes;
    Commands m_commands;
    bool m_completing = false;
};
