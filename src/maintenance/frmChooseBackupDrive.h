#pragma once

#include <QWidget>

class MainContext;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

// "Back Up / Restore drive": where backup.zip is written and read, a mounted volume's root or a
// folder, stored whole in BackupDrive.
class frmChooseBackupDrive final : public QWidget
{
    Q_OBJECT

public:
    explicit frmChooseBackupDrive(MainContext& main, QWidget* parent = nullptr);
    ~frmChooseBackupDrive() override;

    void Command1_Click();   // the drive's root
    void Command2_Click();   // EXIT
    void Command3_Click();   // the folder

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Drive1_Change();
    void choose(const QString& chosen, const QString& questionStart);

    MainContext& m_main;
    QLabel* Label1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QFileSystemModel* m_folders = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
};
