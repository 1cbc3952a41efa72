#pragma once

#include "deposits/DepositRules.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"

#include <QWidget>

#include <array>

class MainContext;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct DepositStatement;

namespace Widgets {
class ArrowSpinner;
}

// The move-out worksheet of a resident's security deposit: who, when, where to, six deposits and
// eleven charges with their custom descriptions, and the live totals. It keeps nothing: Print
// writes a text copy and prints the statement, Print Envelope addresses the forwarding address.
class frmSDS final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmSDS)

public:
    explicit frmSDS(MainContext& main, QWidget* parent = nullptr);
    ~frmSDS() override;

    void Command1_Click();   // Print
    void Command2_Click();   // Reset
    void Command4_Click();   // Exit
    void Command5_Click();   // open a saved copy
    void cmdLabel_Click();   // Print Envelope

    // The statement as the window holds it now, the company's identity and message lines included.
    DepositStatement statement() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum DateBox { RentPaidThrough, MoveOut, LeaseExpiration, NoticeGiven, DateBoxes };

    QGridLayout* buildHeader();
    QGroupBox* buildAddress();
    QHBoxLayout* buildAmounts();
    QHBoxLayout* buildButtons();
    void fillStates();

    void amountEntered(int item);
    bool amountLeft(int item);   // false when the box was refused
    void amountKey(int item, int key);
    void runTotals(Deposits::Group group);
    void describe(int item);
    void textLeft(QLineEdit* box);
    void stateLeft();
    void zipLeft();
    bool dateLeft(DateBox box);   // false when the box was refused
    void dateKey(DateBox box, int key);
    void spin(DateBox box, int days);
    // A message raised by a leaving rule: no other box's rule runs while it is up.
    void tell(const QString& text, MsgIcon icon, const QString& title);
    void refuse(QLineEdit* box, const QString& text, const QString& title, bool empty);
    bool printable();   // every amount reads; else its message and the focus on it

    MainContext& m_main;
    QLineEdit* txtResidentName = nullptr;
    QLineEdit* txtTenantCode = nullptr;
    QLineEdit* txtReasonForMoving = nullptr;
    std::array<QLineEdit*, DateBoxes> m_dates{};
    std::array<Widgets::ArrowSpinner*, DateBoxes> m_spinners{};
    QRadioButton* optYes = nullptr;
    QRadioButton* optNo = nullptr;
    QGroupBox* m_addressFrame = nullptr;
    QGroupBox* m_depositFrame = nullptr;
    QGroupBox* m_chargeFrame = nullptr;
    QLineEdit* txtStreet = nullptr;
    QLineEdit* txtCity = nullptr;
    QComboBox* txtState = nullptr;
    QLineEdit* txtZipCode = nullptr;
    std::array<QLineEdit*, Deposits::ItemCount> m_amounts{};
    std::array<QPushButton*, Deposits::ItemCount> m_describe{};
    std::array<QString, Deposits::ItemCount> m_custom;
    QLabel* lblDepTotal = nullptr;
    QLabel* lblTotalCharges = nullptr;
    QLabel* lblResidentRecs = nullptr;
    QLabel* lblBalanceDue = nullptr;
    QList<QWidget*> m_coloured;   // what takes the main window's colour
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* cmdLabel = nullptr;
    QLineEdit* cmbFont = nullptr;   // where the focus waits while a picker is up
    LeaveWatch* m_leave = new LeaveWatch(this);
    bool m_printing = false;
};
