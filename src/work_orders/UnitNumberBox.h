#pragma once

#include <QObject>

class Form1;
struct PriorInformation;

// The unit-number box of the entry screen: no apostrophe, auto-complete from the stored units,
// its leave rules, and the duplicate check of a new order's unit, which offers the unit's
// outstanding orders in the duplicate list (Form2) and fills the prior-information lists.
class UnitNumberBox final : public QObject
{
    Q_OBJECT

public:
    static UnitNumberBox& install(Form1& main);
    static UnitNumberBox* of(const Form1& main);

    void txtUnitNumber_Change();
    void txtUnitNumber_KeyUp(int key);
    void txtUnitNumber_LostFocus();
    void Get_Records(const QString& find);
    void fncDupeCheck();
    // Form2's Yes: the new order gives way to the stored one whose number stands in the sink.
    void fncFindWorkOrderFromDupScreen();
    // A click on a prior-information check mark says what it found and how Move Out clears it.
    void checkMark_Click(const QString& mark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit UnitNumberBox(Form1& main);
    // Each box's list gets the unit's earlier values, its check mark shown when there are any.
    void fillPriorLists(const PriorInformation& prior);

    Form1& m_main;
    bool m_completing = false;
};
