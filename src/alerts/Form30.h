#pragma once

#include "platform/DateText.h"
#include "platform/ui/LeaveWatch.h"

#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

// The personal task window: fifteen named, dated slots of this user's settings, each armed with
// its Start/Stop button. Every box is stored as it is left; Save writes them all again.
class Form30 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form30)

public:
    static constexpr int Slots = 15;

    // `backColor` is the main window's colour (&H00BBGGRR); `pattern` tells the date pattern in
    // force whenever a date is read or written.
    Form30(long backColor, std::function<DateText::Pattern()> pattern, QWidget* parent = nullptr);
    ~Form30() override;

    void Command16_Click();   // Save

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot
    {
        QLineEdit* name = nullptr;    // Text1 - Text15
        QLineEdit* date = nullptr;    // Text16 - Text30
        QWidget* spinner = nullptr;   // UpDown1 - UpDown15
        QPushButton* button = nullptr;   // Command1 - Command15
    };

    void nameLeft(int slot);
    void dateLeft(int slot);
    void step(int slot, int days);
    void startStop(int slot);
    void showCommand(int slot, const QString& command);   // the slot's Start or Stop
    void focusBox();

    std::function<DateText::Pattern()> m_pattern;
    std::array<Slot, Slots> m_slots;
    QPushButton* Command16 = nullptr;
    QPushButton* Command17 = nullptr;
    QLineEdit* Text31 = nullptr;
    LeaveWatch* m_leave = new LeaveWatch(this);
};
