#pragma once

#include "common/records/DocumentWindow.h"
#include "invoices/InvoiceLists.h"
#include "invoices/InvoicePage.h"

#include <QString>

#include <memory>

class MainContext;
class MessageLines;
class QAction;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
struct WorkOrder;

// The invoice and price-quote window over Invoices: one invoice at a time in the order of its
// number, its ten lines and totals column, the payment status and the terms; printing, the
// lists, the envelope and the page's headings and logo are reached from it.
class Form13 final : public DocumentWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form13)

public:
    explicit Form13(MainContext& main, QWidget* parent = nullptr);
    ~Form13() override;

    // Add New, and Cancel while a new invoice is typed.
    void Command4_Click();
    bool isAdding() const;
    // The four values a new invoice takes from the work order on the main window.
    void takeWorkOrder(const WorkOrder& order);

    // What the printed page reads of the window.
    InvoicePage::Shown shownInvoice() const;
    void focusSink();
    // The company or property changed: the caption names it.
    void companyChanged();

    // The Reports menu; the rate box's rule runs first, so a rate being typed counts as left.
    void runList(InvoiceLists::Variant variant);

protected:
    void closeEvent(QCloseEvent* event) override;
    void fillFromRow(const Recordset& rs) override;
    void writeRow(Recordset& rs) override;
    void clearRecordBoxes() override;
    void newDocument() override;
    void entered(QLineEdit* b) override;
    void left(QLineEdit* b) override;

private:
    void makeBoxes();
    void labelled(QGridLayout* g, int row, int col, const QString& caption, QWidget* w);
    QHBoxLayout* buildParties();
    QGroupBox* buildLines();
    QGridLayout* buildTotals();
    QHBoxLayout* buildFooter();
    QHBoxLayout* buildButtons();
    void tabInScreenOrder();
    void buildMenus();
    void load();
    void setUpBrowser();
    void Command1_Click();   // Print
    void Command5_Click();   // Update
    void Command9_Click();   // Find
    void Command3_Click();   // Print Envelope
    void dateStep(int days);
    void statusTicked(QCheckBox* ticked);
    void mnuChangeRportTitle_Click();
    void mnuIncludePhoneNumber_Click();
    void mnuEdit_Click();

    // The currency the lists write, as the window read it at load.
    std::optional<Money::Currency> m_currency;
    std::unique_ptr<MessageLines> m_messages;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QRadioButton* Option10 = nullptr;
    QRadioButton* Option11 = nullptr;
    QRadioButton* Option12 = nullptr;
    QButtonGroup* m_terms = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QLineEdit* Text70 = nullptr;
    QAction* mnuIncludePhoneNumber = nullptr;
    QList<QAction*> m_menusWhileAdding;
    QList<QWidget*> m_framed;   // the frames that show the window's colour
};
