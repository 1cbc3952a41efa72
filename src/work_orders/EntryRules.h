#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QUrl>

// The key and focus habits of the work-order entry screen, without a window: which boxes take
// letters in upper case as they are typed, where a typed character is refused, what leaving a box
// does to its text, where Enter goes and which pick list F12 or a double-click opens. The phone
// number, category and Taken By rules are here too. The window applies them; these only decide.
namespace EntryRules {

enum class PickList { None, UnitNumber, TakenBy, AssignedTo, SpecialInfo, BackCharge };

// The entry screen's boxes these rules speak of; the window knows which control each is.
// WorkOrderNumber stays the last.
enum class Field {
    None,
    UnitNumber, CallInDate, CompletedDate, TenantName, TenantPhone, TakenBy, AssignedTo, TimeIn, TimeOut, Cost, ManHours,
    Priority, MoveIn, SpecialInfo, BackCharge, Alert, NewWorkOrder, Category, WorkToBeDone, CompletedWork,
    PropertyName, RecordNumber, WorkOrderNumber
};

// What leaving a box does to its text (the dates, times, hours, cost, unit and descriptions have
// rules of their own).
enum class Leave { None, TrimUpper, TrimUpperCut, TrimUpperCaretToStart, Phone, Category };

struct Box
{
    Field field;
    bool upperAsTyped = false;
    int typedCap = 0;            // a character typed into a box this long is dropped; 0: no cap
    Leave leave = Leave::None;
    int cutTo = 0;               // Leave::TrimUpperCut and Category: the length kept
    Field enterTo = Field::None;     // None: Enter is the box's own (a new line)
    PickList f12 = PickList::None;   // both only while the box is unlocked
    PickList doubleClick = PickList::None;
};

// The boxes in the order of the Enter key.
const QList<Box>& boxes();
const Box* box(Field field);   // nullptr for a box without rules here

// Boxes that hand the focus straight on to the focus sink.
bool passesFocusOn(Field field);

// ---- typing ------------------------------------------------------------------------------

inline constexpr char16_t Backspace = 8;

// What a typed character becomes in `box` holding `text`; a null QChar when it is dropped.
// Letters a to z become A to Z where the box says so; nothing else changes case.
QChar typed(const Box& box, const QString& text, QChar c);

// Category mode: a typed character whose Windows-1252 code lies from 32 to 190 is refused (a
// category is picked from the list, never typed). Backspace, Enter and codes above 190 pass.
bool categoryRefuses(QChar c);
QString categoryTypingText();
QString categoryTypingTitle();

// ---- leaving -----------------------------------------------------------------------------

// The text a box keeps when it is left (Leave::Phone goes through phoneRule instead).
QString leaveText(const Box& box, const QString& text);

struct PhoneResult
{
    QString text;
    bool refused = false;   // then the box is emptied, keeps the focus and the message is shown
};
// The phone box on leaving: at most 36 characters, trimmed and in upper case; with the automatic
// format on, 7 or 10 digits get their dashes (ddd-dddd, ddd-ddd-dddd, leading zeros kept) and a
// text that still has no dash is refused.
PhoneResult phoneRule(const QString& text, bool autoFormat);
QString phoneRefusedText();
QString phoneRefusedTitle();

// Address mode shows the map button while the box holds text; Category mode never changes it.
inline bool mapButtonShown(bool addressMode, const QString& text)
{
    return addressMode && !text.isEmpty();
}

// ---- Taken By ----------------------------------------------------------------------------

struct TakenBy
{
    bool unlock = false;   // nobody logged in: the box becomes editable
    bool fillName = false; // the box receives the logged-in user's name
};
// Entering the Taken By box.
TakenBy enteringTakenBy(const QString& userName, bool addMode);
// Entering the work description of a new order: the user's name goes into an unlocked Taken By
// box. A stored order keeps the name of whoever took it.
bool fillsTakenByFromDescription(const QString& userName, bool takenByUnlocked, bool addMode);

// ---- the map button ----------------------------------------------------------------------

// The map search for `text` at the map service `base`: base + "maps?f=q&hl=en&q=" + the text, the
// text encoded as one query value, so "&", "#" or "+" in an address stay part of it. Only an https
// base with a host is used; an empty text or any other base gives an empty (invalid) address.
QUrl mapAddress(const QString& base, const QString& text);

} // namespace EntryRules
