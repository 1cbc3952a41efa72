#pragma once

#include "platform/Database.h"
#include "shell/Users.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class Recordset;

// The log-in window, in two roles told apart by its caption: "Log In" at start-up, where it
// hands the user's name and rights to the main window it loads, and "Change User Info", which
// admits only administrators to the user accounts. Passwords are checked against their
// stored hashes and never loaded into a control.
class Form4 final : public QDialog
{
    Q_OBJECT

public:
    explicit Form4(QWidget* parent = nullptr);
    ~Form4() override;

    // Runs the load; false when it ended the program.
    bool load();
    void Timer1_Timer();
    void Command1_Click();   // Log In
    void Command2_Click();   // Exit
    void setChangeUserInfoRole();
    bool isLogInRole() const;
    // The main window's "User & Password Protection Setup": the windows over the users and the
    // viewer closed, then this window, in its "Change User Info" role, over the main window.
    // A user being added in the accounts window is not dropped: that window comes to the front instead.
    static void openChangeUserInfo(long backgroundColour);
    // Copies the first user row into the hidden boxes (the protection flag among them).
    void fillfields();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QComboBox* cmbLogOutSelection = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void failed(const QString& text);
    void openMainWindow(const Users::Account* user);
    void closeDatabase();

    Database m_users;
    std::unique_ptr<Recordset> m_rs;
    QTimer* m_timer1 = nullptr;
    int m_timerMinutes = 0;
};
