#pragma once

#include "common/records/RecordWindow.h"

class MainContext;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Automatic Email Notification Setup": the recipients of the new-order notices one row at a
// time, the sender address and the switch of the automatic notices. The switch and the sender
// are written when the window closes and take effect at once.
class Form36 final : public RecordWindow
{
    Q_OBJECT

public:
    explicit Form36(MainContext& main, QWidget* parent = nullptr);
    ~Form36() override;

    // The Properties row into the check box and the sender box, made (switched off) when missing.
    void fncSetCheckBox();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The switch and the sender into Properties; false (and said) when the write failed.
    bool saveSettings();

    MainContext& m_main;
    QLineEdit* Text2 = nullptr;   // Email To Address
    QLineEdit* Text1 = nullptr;   // Full Name
    QLineEdit* Text4 = nullptr;   // Emailed From
    QLineEdit* Text3 = nullptr;   // the focus sink
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
};
