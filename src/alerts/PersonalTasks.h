#pragma once

#include "alerts/AlertMessage.h"
#include "platform/DateText.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The fifteen personal task slots of the per-user store, the start-up check of them and the
// rules of their window, without any window.
namespace PersonalTasks {

inline const QString StartCaption = QStringLiteral("Start");   // not armed
inline const QString StopCaption = QStringLiteral("Stop");     // armed

struct Slot
{
    int number = 0;   // 1 to 15
    QString name;
    QString date;     // as stored: 10 characters in the pattern in force when it was typed
    QString command;  // the button's caption

    bool armed() const { return command == StopCaption; }
};

Slot readSlot(int number);
QList<Slot> readSlots();

// ---- the start-up check ---------------------------------------------------------------------

struct CheckResult
{
    QList<Slot> due;          // armed, dated today or earlier
    QList<Slot> unreadable;   // armed, with an empty date or one that does not read in the pattern
};

// Nothing is changed: a due slot stays armed and is due again at the next start.
CheckResult check(const QList<Slot>& slots, DateText::Pattern pattern, const QDate& today);

// "Personal Task number 3 called (...) has expired." lines under their title; nothing when none is due.
std::optional<AlertMessage> dueMessage(const QList<Slot>& due);
// The armed slots the check could not date, so that they do not go unnoticed at every start.
std::optional<AlertMessage> unreadableMessage(const QList<Slot>& unreadable);

// ---- the window's rules ---------------------------------------------------------------------

struct DateBoxLeft
{
    enum Outcome {
        Keep,     // empty box: nothing checked, the stored date stays
        Store,    // `text` is shown and stored
        Refuse,   // "Your Date has an improper format. ...": the box is emptied and takes the focus
    };
    Outcome outcome = Keep;
    QString text;
};

// Leaving a date box. Month first rewrites a readable date in its 10-character form; day first
// takes it as typed. A text that does not read as a date, or is shorter than 10, is refused.
DateBoxLeft dateBoxLeft(const QString& text, DateText::Pattern pattern);

struct DateStep
{
    QString text;            // the box's new text
    bool focusBox = false;   // month first: the date box takes the focus
};

// A spinner click: one day on or back; nothing for an empty or unreadable box.
std::optional<DateStep> stepDate(const QString& text, DateText::Pattern pattern, int days);

struct Arming
{
    enum Outcome {
        MissingName,   // "You must enter an Alert Name ...": the name box takes the focus
        MissingDate,   // "You must enter a valid date ...": the date box takes the focus
        Done,          // `command` is the button's caption now (unchanged for an unreadable date);
                       // the focus goes to the window's focus box
    };
    Outcome outcome = Done;
    QString command;
    bool changed = false;   // the new caption is to be stored
};

// Start/Stop: the same tests guard arming and disarming.
Arming startStop(const QString& name, const QString& date, const QString& command, DateText::Pattern pattern);

// The date pattern switched: every slot date written in the old pattern is rewritten in the new
// one, so that 05/12/2026 still means the day it was typed for.
void convertSlotDates(DateText::Pattern from, DateText::Pattern to);

} // namespace PersonalTasks
