#pragma once

#include "platform/Settings.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The printer-and-copies dialog: the printers of this machine, 1 to 99 copies and a box that
// remembers the count. OK makes the chosen printer the program's current printer and prints
// the page the dialog was opened for, with strNum copies. One design serves every document
// kind; each kind has its own window name, caption, note and pair of settings keys.
class Form12 final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form12)

public:
    struct Design {
        QString name;          // the window's name: "Form12", "form14", "Form26"
        QString caption;       // "Choose Printer For Work Order"
        QString notePrefix;    // Label3 up to the maker's web address
        Settings::Key rememberKey;   // whether to keep the count ("0" or "1")
        Settings::Key numberKey;     // the count kept
        long colour;                 // the main window's, copied at load
        // Prints the page with strNum copies on the current printer; may raise VbError.
        std::function<void(Form12&)> printPage;
        // Where the focus goes when the dialog closes.
        std::function<void()> focusOnClose;
    };

    // The work order's dialog, printing with `printPage`.
    static Design workOrderDesign(long colour, std::function<void(Form12&)> printPage, std::function<void()> focusOnClose);

    explicit Form12(Design design, QWidget* parent = nullptr);
    ~Form12() override;

    qint16 strNum = 1;

    void Command1_Click();   // OK; also a double-click on a printer
    void Command2_Click();   // Cancel
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void Check1_Click();
    void mnuDownloadPDF_Click();

    static QString printerErrorText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void spin(int by);

    Design m_design;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QCheckBox* m_remember = nullptr;
    QLabel* m_copies = nullptr;
    bool m_closing = false;
};
