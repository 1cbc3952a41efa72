#pragma once

#include "work_orders/WorkTime.h"

#include <QChar>
#include <QString>

#include <optional>

// The rules of the two work descriptions (work to be done, work completed), without a window:
// upper case as typed and the clean-up when a description is left.
namespace DescriptionText {

// The text-case and punctuation choices, numbered as the format$ and Punctuation settings store them.
enum class Case { Upper = 1, Sentence = 2, None = 3 };
enum class Punctuation { Auto = 1, Manual = 2 };

// A typed character: a to z become A to Z while upper case is chosen; anything else passes.
QChar typed(QChar c, Case textCase);

// Blanks only, at both ends: line breaks and tabs stay.
QString trimBlanks(const QString& text);

// Every line break at the end removed (CRLF as stored, or the editor's own LF).
QString stripTrailingLineBreaks(const QString& text);

// Words split at every blank (two blanks give an empty word), the first word and every word
// after one ending in ".", "!" or "?" capitalised (and each piece after a line break inside it),
// all others lower case; each word is followed by one blank. Names and "I" in mid-sentence are
// lower-cased too.
QString sentenceCase(const QString& text);

// The clean-up both descriptions share: trailing line breaks, then the case, then the closing
// full stop.
QString textRule(const QString& text, Case textCase, Punctuation punctuation);

// Leaving the work to be done: trimmed of blanks; outside add mode an empty text keeps the
// focus with the required-description message; otherwise the text rule.
struct Outcome
{
    QString text;
    std::optional<WorkTime::Message> message;   // shown, and the box keeps the focus
};
Outcome leaveWorkToBeDone(const QString& text, bool addMode, Case textCase, Punctuation punctuation);

// Leaving the work completed: trimmed of blanks, then the text rule.
QString leaveWorkCompleted(const QString& text, Case textCase, Punctuation punctuation);

// A click into either description asks for the unit number first when a user with the add right
// is logged in and the unit number is empty; `unitLabel` is the unit number's current label.
std::optional<WorkTime::Message> unitFirstMessage(bool loggedIn, bool addRight, const QString& unitNumber,
                                                  const QString& unitLabel);

} // namespace DescriptionText
