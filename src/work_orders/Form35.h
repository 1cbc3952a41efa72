#pragma once

#include "work_orders/WorkersTime.h"

#include <QDialog>

#include <array>
#include <memory>

class MainContext;
class Recordset;
struct WorkOrder;
class QLabel;
class QLineEdit;
class QPushButton;

// "Add Workers Time": the time, hours and cost of up to four workers of a stored order, side by
// side with their totals. Modeless; each opening reads the row afresh. What the entry screen
// shows of a save is its opener's (saved()).
class Form35 final : public QDialog
{
    Q_OBJECT

public:
    // The window over the stored order `shown`; null when the order is not stored yet or its row
    // cannot be read (the message has been shown).
    static Form35* load(MainContext& main, const WorkOrder& shown, QWidget* parent = nullptr);
    // The window loaded last, while it is open.
    static Form35* openWindow();

    // The totals, under the hours and cost columns.
    void fncAddAllHours();
    void fncAddAllCost();

    void Command1_Click();   // Save
    void Command2_Click();   // Exit

    ~Form35() override;

Q_SIGNALS:
    // The sheet was written to order `orderId`.
    void saved(qint64 orderId, const WorkersTime::Sheet& sheet);
    // F12 or a double-click in worker `worker`'s name box (1 to 4).
    void namesWanted(int worker);
    // Exit with workers beyond the first on the sheet.
    void extraWorkersShown();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form35(MainContext& main, QWidget* parent);

    bool load(const WorkOrder& shown);
    WorkersTime::Sheet sheet() const;
    void show(const WorkersTime::Sheet& sheet);
    QLineEdit* box(int worker, WorkersTime::Field field) const;
    void leave(int worker, WorkersTime::Field field);

    MainContext& m_main;
    qint64 m_orderId = 0;
    std::unique_ptr<Recordset> m_order;   // the order's row as read: the save writes it
    std::array<std::array<QLineEdit*, 5>, WorkersTime::Workers> m_boxes{};
    QLabel* m_totalHours = nullptr;   // Label10
    QLabel* m_totalCost = nullptr;    // Label9
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
    QLineEdit* m_sink = nullptr;      // Text17
    QLineEdit* m_gaveBack = nullptr;   // the box a rule took the focus back to
};
