#pragma once

#include "common/records/DocumentWindow.h"
#include "purchasing/PurchaseOrderPage.h"

#include <memory>

class MainContext;
class MessageLines;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QHBoxLayout;
class QVBoxLayout;

// The purchase-order window over PurchaseOrder: one order at a time, the highest number first,
// with its vendor and ship-to blocks, ten lines that total themselves, the printed order and the
// list of every order.
class Form24 final : public DocumentWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form24)

public:
    explicit Form24(MainContext& main, QWidget* parent = nullptr);
    ~Form24() override;

    void mnuAllPO_Click();
    // What the printed order shows: the boxes as they stand.
    PurchaseOrderPage::Shown shownOrder() const;
    // Prints the order shown with `copies` copies on the current printer (or into `pdf`).
    void printOrder(int copies, const QString& pdf = QString());

protected:
    void closeEvent(QCloseEvent* event) override;
    void fillFromRow(const Recordset& rs) override;
    void writeRow(Recordset& rs) override;
    void clearRecordBoxes() override;
    void entered(QLineEdit* b) override;
    void left(QLineEdit* b) override;

private:
    QLineEdit* recordBox(const char* name);
    void buildMenus();
    QHBoxLayout* buildParties();
    QGroupBox* buildLines();
    QHBoxLayout* buildFooter();
    QVBoxLayout* buildButtons();
    void setUpBrowser();
    void dateStep(int days);
    void retitle();
    void loadSettings();
    void editLabel(bool method);
    void Command1_Click();

    std::unique_ptr<MessageLines> m_messages;
    QGroupBox* Delivery = nullptr;
    QGroupBox* Terms = nullptr;
    QAction* mnuEditMethodLabel = nullptr;
    QAction* mnuEditTerm = nullptr;
    QCheckBox* Check1 = nullptr;
    QRadioButton* Option10 = nullptr;
    QRadioButton* Option11 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QWidget* Text89 = nullptr;
    QList<QAction*> m_menusWhileAdding;
    QList<QWidget*> m_framed;   // the frames and panels that show the window's colour
};
