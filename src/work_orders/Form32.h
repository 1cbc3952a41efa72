#pragma once

#include "common/records/RecordWindow.h"

class Form1;
class MainContext;
class QAction;
class QLineEdit;
class QPushButton;

// "Categories": the work-order categories one row at a time, their report, and the switch
// between Category and Address mode. Closing it tells (closed()), so the category box refills.
class Form32 final : public RecordWindow
{
    Q_OBJECT

public:
    explicit Form32(MainContext& main, QWidget* parent = nullptr);
    ~Form32() override;

    void mnuAllCategories_Click();
    void mnuAddressMode_Click();

Q_SIGNALS:
    // The window has closed: what it changed is in the database.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainContext& m_main;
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
