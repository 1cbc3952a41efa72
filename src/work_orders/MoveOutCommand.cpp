/*
 * Walks the user through Move Out with message boxes and returns how it ended. Each early exit
 * leaves the Outcome fields filled so far.
 */
#include "work_orders/MoveOutCommand.h"

#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"

namespace MoveOut {

Outcome command(Database& db, const Labels& labels, bool multipleProperty, const QString& property,
                const std::function<void()>& afterChange)
{
    Dialogs& dialogs = Dialogs::instance();
    Outcome out;
    // Any answer other than OK ends as Cancelled.
    if (dialogs.msgBox(introText(labels), MsgButtons::OKCancel, MsgIcon::Exclamation, introTitle(labels)) != MsgAnswer::vbOK)
        return out;
    out.unit = dialogs.inputBox(inputPrompt(labels), inputTitle(labels)).toUpper().trimmed();
    // An empty or cancelled input also ends as Cancelled.
    if (out.unit.isEmpty())
        return out;
    // The pointers follow the question order of questionText, so question q fills the matching
    // Choice field.
    bool* answers[] = {&out.choice.specialInfo, &out.choice.backCharge, &out.choice.phone, &out.choice.names};
    for (int q = 0; q < 4; ++q)
        *answers[q] = dialogs.msgBox(questionText(q, labels, out.unit), MsgButtons::YesNo, MsgIcon::Question, questionTitle(q, labels))
            == MsgAnswer::vbYes;
    if (!out.choice.any()) {
        out.ended = Outcome::Ended::NothingChosen;
        return out;
    }
    try {
        out.counts = run(db, UnitFilter(out.unit, property, multipleProperty), out.choice);
    } catch (const VbError& e) {
        out.ended = Outcome::Ended::Refused;
        dialogs.msgBox(refusedText(labels, out.unit, e.description()), MsgButtons::OKOnly, MsgIcon::Critical, labels.appTitle);
        return out;
    }
    // afterChange runs before the not-found check, so it also runs when the unit had no rows.
    if (afterChange)
        afterChange();
    if (out.counts.rows == 0) {
        out.ended = Outcome::Ended::NotFound;
        dialogs.msgBox(notFoundText(labels, out.unit), MsgButtons::OKOnly, MsgIcon::Information, labels.appTitle);
        return out;
    }
    out.ended = Outcome::Ended::Done;
    dialogs.msgBox(reportText(labels, out.unit, out.choice, out.counts), MsgButtons::OKOnly, MsgIcon::Information,
                   reportTitle(labels, out.unit));
    return out;
}

} // namespace MoveOut
