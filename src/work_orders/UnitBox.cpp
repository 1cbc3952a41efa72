/*
 * Unit-number box rules with no widgets: apostrophe stripping, the auto-complete result, the
 * decision on leaving the box, and message texts built from the unit label. UnitNumberBox collects
 * the window's state, calls these functions and acts on what they return.
 */
#include "work_orders/UnitBox.h"

namespace UnitBox {

QString withoutApostrophes(const QString& text, bool* removed)
{
    QString out = text;
    // A shorter result means apostrophes were removed. For example, "O'Neil" becomes "ONeil" and
    // sets removed to true.
    out.remove(u'\'');
    if (removed)
        *removed = out.size() != text.size();
    return out;
}

QString apostropheText()
{
    return QStringLiteral("The character ' is not allowed in this field.");
}

QString apostropheTitle()
{
    return QStringLiteral("Invalid Character");
}

Completion complete(const QString& typed, const QString& firstUnit)
{
    // With no match the typed text stays and the caret goes to its end: for "12", the start is 2
    // and the length is 0.
    if (firstUnit.isEmpty())
        return {typed, int(typed.size()), 0};
    // With typed "12" and first unit "12B", the box shows "12B" with start 2 and length 1, so only
    // "B" is selected and further typing replaces it.
    return {firstUnit, int(typed.size()), int(firstUnit.size() - typed.size())};
}

QString lookupFailedText(const QString& unitLabel, const QString& reason)
{
    return QStringLiteral("The stored ") + unitLabel + QStringLiteral("s could not be read for auto complete: ") + reason
        + QStringLiteral("\r\n\r\nWhat you typed is kept. Type on, or try again in a moment.");
}

LeaveOutcome leave(const LeaveState& s)
{
    LeaveOutcome out;
    // The text is cut to 50 characters before trimming, so spaces left at the cut are trimmed too.
    out.text = (s.text.size() >= 50 ? s.text.left(50) : s.text).trimmed();
    if (out.text.isEmpty()) {
        // In add mode, an empty unit asks the Retry/Cancel question unless the unit pick list is
        // open.
        if (s.addMode)
            out.then = s.turnOffUnitNumberCheck ? LeaveOutcome::Then::Nothing : LeaveOutcome::Then::AskMissingUnit;
        else
            out.then = LeaveOutcome::Then::RefuseEmptyUnit;
        return out;
    }
    // The duplicate check runs only in add mode, with the work description still empty, and when
    // either the menu item is checked or the user has the add right.
    if (s.addMode && s.workDescriptionEmpty && (s.dupeCheckMenuChecked || s.userHasAddRight))
        out.then = LeaveOutcome::Then::DupeCheck;
    return out;
}

QString missingUnitText(const QString& l)
{
    return l + QStringLiteral(" Field must have a ") + l
        + QStringLiteral(" entered. If you wish to cancel this new work order click (Cancel) now, otherwise click Retry and enter a ")
        + l + QStringLiteral(" to continue.");
}

QString missingUnitTitle(const QString& l)
{
    return QStringLiteral("Velmora Software - Error = Missing ") + l;
}

QString emptyUnitText(const QString& l)
{
    return l + QStringLiteral(" Field must have a valid ") + l + QStringLiteral(" entered.");
}

} // namespace UnitBox
