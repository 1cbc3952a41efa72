#pragma once

#include <QWidget>

#include <memory>

class MainContext;
class QCheckBox;
class QLineEdit;
class QPushButton;
class Recordset;

// "Change Company/Property": steps through the rows of Property_Name and, with OK, makes one the
// current property: its identity and message lines go to the settings and the context, its
// non-empty captions to the field labels, its section and category mode to the context's modes.
class Form22 final : public QWidget
{
    Q_OBJECT

public:
    explicit Form22(MainContext& main, QWidget* parent = nullptr);
    ~Form22() override;

    void fillfields();

    // The captions of the chosen row, applied to the main window (the OK button calls each only
    // when its box holds something).
    void FncChangeUnitNumberLabel();
    void fncChangePriorityWorkOrderLabel();
    void fncChangeMoveInInspectionLabel();
    void fncChangeSpecialInfoLabel();
    void fncChangeBackChargeLabel();
    void fncChangeBillingLabel();
    void fncChangeFollowUpLabel();

    void cmdBack_Click();
    void cmdNext_Click();
    void mnuMoveFirst_Click();
    void mnuMoveLast_Click();
    void Command1_Click();
    void Command2_Click();
    void mnuAllProperties_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    QLineEdit* text(int n) const { return m_text[n]; }

    MainContext& m_main;
    std::unique_ptr<Recordset> m_rs;
    QLineEdit* m_text[30] = {};   // Text1 ... Text29 (index 0 unused)
    QCheckBox* m_check[6] = {};   // Check1 ... Check5
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
};
