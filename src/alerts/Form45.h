#pragma once

#include "common/records/RecordWindow.h"

class Database;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The shared tasks window over PublicTask: one task (a name and the day it expires) at a time,
// earliest first, seen by every computer that shares the installation folder.
class Form45 final : public RecordWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form45)

public:
    // `backColor` is the main window's colour (&H00BBGGRR); `dateFormat` its strDateFormat.
    Form45(Database& conn, long backColor, const QString& dateFormat, QWidget* parent = nullptr);
    ~Form45() override;

private:
    QLineEdit* Text2 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QLineEdit* Text1 = nullptr;
};
