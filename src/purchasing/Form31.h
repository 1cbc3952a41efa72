#pragma once

#include "common/records/RecordWindow.h"

class LeaveWatch;
class MainContext;
class QAction;
class QLineEdit;
class QPushButton;

namespace Widgets {
class ArrowSpinner;
}

// The parts stock over PartsInventory: one part at a time in the order of its name, its count
// stepped up and down as parts are used, and the valued stock list.
class Form31 final : public RecordWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form31)

public:
    explicit Form31(MainContext& main, QWidget* parent = nullptr);
    ~Form31() override;

    void mnuAllItems_Click();

private:
    void UpDown1_Click(int by);
    void left(const QWidget* box);
    // The rules of the boxes when they are left; false when the box was refused.
    bool nameLeft();
    bool quantityLeft();
    bool costLeft();
    bool readyToSave();

    MainContext& m_main;
    QLineEdit* Text1 = nullptr;   // quantity
    QLineEdit* Text2 = nullptr;   // part name
    QLineEdit* Text4 = nullptr;   // cost per item
    QWidget* Text3 = nullptr;
    Widgets::ArrowSpinner* UpDown1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    LeaveWatch* m_leave = nullptr;
};
