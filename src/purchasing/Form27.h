#pragma once

#include "common/records/RecordWindow.h"

#include <array>

class MainContext;
class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The equipment register over Inventory: one item at a time in the order of its type, nine
// fields whose captions the user renames, the list of every item and its spreadsheet export.
class Form27 final : public RecordWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form27)

public:
    explicit Form27(MainContext& main, QWidget* parent = nullptr);
    ~Form27() override;

    void mnuAllInventory_Click();
    void mnuInventoryToCSV_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void customiseLabel(int field);
    bool typeGiven();
    QString boxText(int field) const;
    void setBoxText(int field, const QString& text);
    // A list shown from the modal register is modal over it, so that it can be read and closed.
    void keepReachable(QWidget* viewer);
    void reportFailed(const QString& what, const QString& reason);

    MainContext& m_main;
    std::array<QLabel*, 9> m_labels{};
    std::array<QLineEdit*, 8> m_lines{};   // Text1 to Text8
    QPlainTextEdit* Text11 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QWidget* Text9 = nullptr;
};
