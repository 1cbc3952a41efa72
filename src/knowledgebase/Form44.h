#pragma once

#include "common/records/RecordWindow.h"

class MainContext;
class QLineEdit;
class QPushButton;

// "Service & Category Types": the knowledge base's categories one at a time in name order, a
// new one refused when its name exists exactly, renames, deletes, and the list of them all.
class Form44 final : public RecordWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form44)

public:
    explicit Form44(MainContext& main, QWidget* parent = nullptr);
    ~Form44() override;

    // Reopens the categories after an add: the last in name order is shown.
    void fncReloadAfterAddingNew();
    void mnuListAll_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canUpdate();
    void open();

    MainContext& m_main;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdMovePrevious = nullptr;
    QPushButton* cmdMoveNext = nullptr;
};
