#pragma once

#include "work_orders/WorkersTime.h"

#include <QDialog>

#include <array>

class Form1;
class QLabel;
class QLineEdit;
class QPushButton;

// "Add Workers Time": the time, hours and cost of up to four workers of the stored order the
// main window shows, side by side with their totals. Modeless; each opening reads the row afresh.
class Form35 final : public QDialog
{
    Q_OBJECT

public:
    // The openers of the main window: brings an open window to the front, or loads it for the
    // order shown. When the order is not stored, `box` (the box double-clicked, if any) gets the
    // focus back.
    static void open(Form1& main, QWidget* box);

    // The totals, under the hours and cost columns.
    void fncAddAllHours();
    void fncAddAllCost();

    void Command1_Click();   // Save
    void Command2_Click();   // Exit

    ~Form35() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit Form35(Form1& main);

    bool load();
    WorkersTime::Sheet sheet() const;
    void show(const WorkersTime::Sheet& sheet);
    QLineEdit* box(int worker, WorkersTime::Field field) const;
    void leave(int worker, WorkersTime::Field field);
    void openPickList(int worker);
    void refreshMainScreen(const WorkersTime::Sheet& saved);

    Form1& m_main;
    qint64 m_orderId = 0;
    std::array<std::array<QLineEdit*, 5>, WorkersTime::Workers> m_boxes{};
    QLabel* m_totalHours = nullptr;   // Label10
    QLabel* m_totalCost = nullptr;    // Label9
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
    QLineEdit* m_sink = nullptr;      // Text17
    int m_quiet = 0;
    QLineEdit* m_gaveBack = nullptr;   // the box a rule took the focus back to
};
