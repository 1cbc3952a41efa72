#pragma once

#include "common/records/RecordWindow.h"

class Form1;
class QAction;
class QLineEdit;
class QPushButton;

// "Categories": the work-order categories one row at a time, their report, and the switch
// between Category and Address mode. Closing it refills the main window's category box.
class Form32 final : public RecordWindow
{
    Q_OBJECT

public:
    explicit Form32(Form1& main, QWidget* parent = nullptr);
    ~Form32() override;

    void mnuAllCategories_Click();
    void mnuAddressMode_Click();

    // The main window's category box gets the table's categories, in order.
    static void refillCategories(Form1& main);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form1& m_main;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QAction* m_mode = nullptr;
};

// Connects the main window's Category/Address Properties menu to the window.
void installCategoryWindow(Form1& main);
