#pragma once

#include <QWidget>

class MainContext;
class QLabel;
class QLineEdit;
class QPushButton;

// The phone book's log-in while it is locked: the password opens it, and so does a verified
// answer to the security question ("I Forgot"), after which a new password can be set.
class Form7 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form7)

public:
    explicit Form7(MainContext& main, QWidget* parent = nullptr);
    ~Form7() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();   // Log In
    void Command2_Click();   // Cancel
    void Command3_Click();   // I Forgot

    MainContext& m_main;
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    bool m_verified = false;   // the security answer was right since the window opened
};
