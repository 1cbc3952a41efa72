#pragma once

#include "work_orders/Attachments.h"

#include <QWidget>

class MainContext;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Browse & Add Files To Current Work Order #": browses drives and folders, previews JPEG
// pictures, and copies the chosen file into the folder of `orderNumber`, the order that was on
// screen when it opened. Not modal.
class Form34 final : public QWidget
{
    Q_OBJECT

public:
    Form34(MainContext& main, const QString& orderNumber, QWidget* parent = nullptr);

    QString orderNumber() const { return m_orderNumber; }
    Attachments::Mode mode() const { return m_mode; }
    QString folder() const { return m_folder; }

    // Shows that folder in the folder and file lists.
    void setFolder(const QString& path);
    void setMode(Attachments::Mode mode);

    void File1_Click();
    void Command1_Click();   // Insert
    void mnuOpenFolder_Click();

Q_SIGNALS:
    // A file was copied into the order's folder.
    void inserted();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillFiles();
    QString chosenFile() const;

    MainContext& m_main;
    QString m_orderNumber;
    QString m_folder;
    Attachments::Mode m_mode = Attachments::Mode::Jpeg;
    QComboBox* m_drive = nullptr;
    QListWidget* m_dirs = nullptr;
    QListWidget* m_files = nullptr;
    QLabel* m_image = nullptr;
    QPushButton* m_insert = nullptr;
    QLineEdit* m_sink = nullptr;
    QAction* m_jpg = nullptr;
    QAction* m_excel = nullptr;
    QAction* m_any = nullptr;
};
