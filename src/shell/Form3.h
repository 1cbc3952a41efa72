#pragma once

#include "platform/Database.h"
#include "common/records/RecordWindow.h"

#include <QPointer>

class ContextSignals;
class Form1;
class MainContext;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "User ID Setup": the user accounts of users.mdb over a connection of its own. Browse, add,
// change and delete users, their four rights, and the installation's password protection,
// which Exit writes into every row. A stored password never reaches a box.
class Form3 final : public RecordWindow
{
    Q_OBJECT

public:
    explicit Form3(MainContext& main, QWidget* parent = nullptr);
    ~Form3() override;

    void Command4_Click();   // protection toggle
    void Command1_Click();   // Exit
    void mnuAll_Click();     // users report

    // The rights rules for a change of box `index` (1 Print ... 4 Administrator) from `wasTicked`,
    // however it was made (mouse, space bar or access key).
    void rightsRule(int index, bool wasTicked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showRow(const Recordset& rs);
    bool mayUpdate();
    bool mayDelete();
    void writeRow(Recordset& rs);
    void clearBoxes();
    qint64 rowCount();
    qint64 adminCount();
    bool storedIsAdmin();
    QString protectionFlag() const;
    // Sets the boxes as given; no rule runs.
    void setChecks(bool print, bool add, bool edit, bool admin);
    // Ticks what each ticked right stands on (administrator: all; edit: add and print; add: print).
    void nestRights();
    bool nameTaken(const QString& name);

    MainContext& m_main;
    QPointer<ContextSignals> m_mainAlive;   // the program may close the main window first
    Database m_db;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_flag = nullptr;   // Text4
    QCheckBox* m_check[5] = {};
    QPushButton* m_add = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_protect = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_next = nullptr;
    bool m_inRule = false;
};

// Teaches the window registry to make Form3 for this main window.
void installUserAccounts(Form1& main);
