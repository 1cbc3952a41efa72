#pragma once

#include "platform/ui/LeaveWatch.h"

#include <QWidget>

class MainContext;
class QLineEdit;
class QPushButton;

// Sets the phone book's password and the answer to its security question. The lock itself is
// turned on from the phone book (its check box, then Save or Exit).
class Form6 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form6)

public:
    explicit Form6(MainContext& main, QWidget* parent = nullptr);
    ~Form6() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();   // OK
    void boxLeft(QLineEdit* box);
    void mismatch();

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    LeaveWatch* m_leave = new LeaveWatch(this);
};
