#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class MainContext;
class ScreeningMenus;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Select A Category": steps through the work-order categories and runs the category report of
// the one shown, optionally within a date range and for outstanding orders only. Not modal; it
// reads the categories when it loads, so each opening starts at the first one. It runs the report
// through the screening menus that opened it.
class Form33 final : public QWidget
{
    Q_OBJECT

public:
    Form33(MainContext& main, ScreeningMenus& menus, QWidget* parent = nullptr);

    void fillfields();
    void cmdNext_Click();
    void cmdBack_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MainContext& m_main;
    QPointer<ScreeningMenus> m_menus;   // gone with the main window
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;   // the category shown
    QLineEdit* Text2 = nullptr;   // the window's focus sink, out of sight
    QToolButton* cmdBack = nullptr;
    QToolButton* cmdNext = nullptr;
    QPushButton* Command1 = nullptr;   // OK
    QPushButton* Command2 = nullptr;   // Cancel
    QCheckBox* Check1 = nullptr;       // With Date Range
    QCheckBox* Check2 = nullptr;       // Outstanding

    bool bof() const { return m_categories.isEmpty() || m_position < 0; }
    bool eof() const { return m_categories.isEmpty() || m_position >= m_categories.size(); }

    QStringList m_categories;
    qsizetype m_position = 0;
};
