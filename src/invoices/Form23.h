#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// The printed invoice's sixteen headings: what each reads now, and a box to change it.
class Form23 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form23)

public:
    // `backColor` is the main window's colour; `onClose` hands the focus back to the invoice window.
    Form23(long backColor, std::function<void()> onClose, QWidget* parent = nullptr);
    ~Form23() override;

    void Command1_Click();   // OK
    void Command2_Click();   // Default

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showCurrent();

    QLabel* m_current[16] = {};
    QLineEdit* m_change[16] = {};
    QLineEdit* Text17 = nullptr;
    std::function<void()> m_onClose;
};
