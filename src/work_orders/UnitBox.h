#pragma once

#include <QString>

// The unit-number box's own rules, without the window: no apostrophe, the completion that
// auto-complete shows, and what leaving the box does.
namespace UnitBox {

// The text without its apostrophes; `removed` says whether there were any (then the message).
QString withoutApostrophes(const QString& text, bool* removed);
QString apostropheText();    // "The character ' is not allowed in this field."
QString apostropheTitle();   // "Invalid Character"

// Auto-complete: with the first stored unit that begins with `typed`, the box shows that unit
// and selects what follows the typed part; with none it keeps what was typed, caret at its end.
struct Completion
{
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
};
Completion complete(const QString& typed, const QString& firstUnit);
// Auto-complete could not read the stored units (the database busy or unreadable): what
// happened, and that the typed unit is kept.
QString lookupFailedText(const QString& unitLabel, const QString& reason);

struct LeaveState
{
    QString text;                    // the box's text
    bool addMode = false;
    bool turnOffUnitNumberCheck = false;   // the unit pick list is open
    bool workDescriptionEmpty = true;
    bool dupeCheckMenuChecked = false;
    bool userHasAddRight = false;
};

struct LeaveOutcome
{
    enum class Then {
        Nothing,             // an empty unit outside the questions, or a description already typed
        AskMissingUnit,      // add mode: the Retry/Cancel question
        RefuseEmptyUnit,     // edit mode: the "must have a valid" message, focus back
        DupeCheck,           // the duplicate check of `text`
    };
    QString text;            // cut to 50 characters and trimmed
    Then then = Then::Nothing;
};
LeaveOutcome leave(const LeaveState& state);

QString missingUnitText(const QString& unitLabel);
QString missingUnitTitle(const QString& unitLabel);
QString emptyUnitText(const QString& unitLabel);

} // namespace UnitBox
