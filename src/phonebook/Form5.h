#pragma once

#include "phonebook/PhoneBook.h"

#include <QWidget>

#include <array>

class MainContext;
class QAction;
class QCheckBox;
class QLineEdit;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollBar;

// The phone book: fifty slots of name, phone and e-mail edited in place on a panel that the scroll
// bar moves. The boxes are the working copy; the store gets them on Save, or on closing while
// "Save Automatically On Exit" is ticked. Every close runs the close steps; none is refused.
class Form5 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form5)

public:
    explicit Form5(MainContext& main, QWidget* parent = nullptr);
    ~Form5() override;

    // Parks the focus in the window's own focus box, where F3 closes it.
    void focusBox();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();   // Save
    void Command2_Click();   // Print
    void Command4_Click();   // Exit
    void mnuAlphaSort_Click();
    void mnuExportToOutlookCSV_Click();
    void mnuchangephonebookpassword_Click();
    // Save; `quiet` drops the missing-password message (nobody there to read it).
    void save(bool quiet);
    void printPage(QPrinter& printer, const PhoneBook::Book& book);

    PhoneBook::Book shownBook() const;
    void showBook(const PhoneBook::Book& book);
    QLineEdit* box(int number) const { return m_boxes[size_t(number - 1)]; }

    MainContext& m_main;
    double m_scale = 1;   // the design's twips grown for the application's font
    std::array<QLineEdit*, 3 * PhoneBook::Slots> m_boxes{};   // Text1 - Text150
    QWidget* picContainer = nullptr;
    QWidget* picmove = nullptr;
    QScrollBar* vscUpDown = nullptr;
    QCheckBox* ckPassword = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* txtSetFocusHere = nullptr;
};
