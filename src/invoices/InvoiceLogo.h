#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// The logo of the printed invoice: a preview, and the picture file chosen or removed.
class InvoiceLogo final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvoiceLogo)

public:
    InvoiceLogo(long backColor, std::function<void()> onExit, QWidget* parent = nullptr);
    ~InvoiceLogo() override;

    void Command1_Click();   // Load Picture
    void Command2_Click();   // Remove Picture
    void Command3_Click();   // Exit

private:
    bool preview(const QString& path);

    QLabel* Image1 = nullptr;
    QLineEdit* Setfocustome = nullptr;
    std::function<void()> m_onExit;
};
