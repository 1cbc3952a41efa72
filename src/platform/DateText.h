#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Dates of work orders are text: shown, typed, stored and queried in the user's pattern,
// "MM/DD/YYYY" (the default) or "DD/MM/YYYY". These are the rules of that text and of the
// date boxes of the entry screen, without any window. Today comes from Clock::today().
namespace DateText {

enum class Pattern { MonthFirst, DayFirst };

// "DD/MM/YYYY" (in any case) is day first; the default and any other text month first, as the
// date-format menu and the range queries take it.
Pattern patternOf(const QString& strDateFormat);
QString patternText(Pattern pattern);   // "MM/DD/YYYY" or "DD/MM/YYYY"

// A text reads as a date when it is day, month and year separated by "/" in the order of the
// pattern, one or two digits for day and month, two or four for the year, naming a real day
// (02/30/2025 and 13/01/2024 in month-first order do not). No blanks are allowed; callers
// trim. A two-digit year is taken in the hundred years from 80 years before today's year:
// in 2025, 44 is 2044 and 45 is 1945. Four-digit years run from 0001 to 9999.
std::optional<QDate> read(const QString& text, Pattern pattern);
bool readsAsDate(const QString& text, Pattern pattern);

// Written in the pattern: two-digit month and day, four-digit year, always 10 characters.
// An invalid date writes as an empty text.
QString write(const QDate& date, Pattern pattern);
// Reads as a date and is already written in the pattern (01/02/2024, not 1/2/2024).
bool isWritten(const QString& text, Pattern pattern);
QString todayText(Pattern pattern);

// The system's short date form (the default locale's), with a four-digit year where the
// locale writes two, so that no date reads as another century. Dates of the database's own
// date columns are shown so, not in the user's pattern. An invalid date writes as "".
QString systemShort(const QDate& date);

// The arrow keys and spinners: the date of the text moved by `days`, written in the pattern.
// An empty or unreadable text, or a step past 9999 or before year 1, leaves the text as it is.
QString step(const QString& text, Pattern pattern, int days);

// ---- the rules of the date boxes ----------------------------------------------------------

// Days Open: "Done" when a completed date stands; otherwise today minus the call-in date
// (+1 with Include First Day), blank when 0 or less. An outstanding order whose call-in text
// is empty or does not read as a date keeps the figure it had.
QString daysOpen(const QString& callIn, const QString& completed, const QString& figureNow,
                 bool includeFirstDay, Pattern pattern);

struct CallInOutcome
{
    QString callIn;               // the new text of the call-in box
    bool improperFormat = false;  // show "Your Call-in Date has an improper format, ..." and focus it
    QString daysOpen;             // the new Days Open figure
    bool focusToUnit = false;     // the unit box is empty: it takes the focus
};

// Leaving the call-in box (also run directly whenever the order shown changes). Only with a
// unit: month-first rewrites a readable date in the pattern, day-first leaves it as typed;
// then a text that does not read as a date or is shorter than 10 gives today and the message.
CallInOutcome callInRule(const QString& callIn, const QString& completed, bool unitSet,
                         const QString& figureNow, bool includeFirstDay, Pattern pattern);

enum class CompletedFault {
    None,
    ImproperFormat,   // "Your Completed Date Date has an improper format. ..."
    BeforeCallIn,     // "Your Completed Date is Less than your Call in Date. ..."
};

struct CompletedOutcome
{
    QString completed;   // the new text of the completed box (emptied on a fault)
    CompletedFault fault = CompletedFault::None;
};

// Leaving the completed box: a readable date of 7 or 8 characters is rewritten in the
// pattern; a non-empty text that does not read as a date or is shorter than 10 is refused; a
// completed date before the call-in date is refused (the same day is fine). The call-in rule
// runs after it.
CompletedOutcome completedRule(const QString& completed, const QString& callIn, Pattern pattern);

// ---- the alert list and the alert box -----------------------------------------------------

// "Never", "24 Hours", "48 Hours", "72 Hours", "Today", "7 Days", "14 Days", "21 Days".
const QStringList& alertEntries();
inline const QString alertSetText = QStringLiteral("Set");

// Choosing an entry: the alert date it writes ("Never" writes an empty text); nothing for a
// text that is no entry.
std::optional<QString> alertDateFor(const QString& entry, Pattern pattern);

// A change of the alert box: the list's text becomes "Never" for an empty box, "Set" for a
// date, and stays `listTextNow` otherwise.
QString alertListTextFor(const QString& alertText, const QString& listTextNow, Pattern pattern);

// Leaving the list: true when its text is neither "Set" nor an entry; the list then reads
// "Never" and the alert box is emptied.
bool alertListTextRefused(const QString& listText);

// Leaving the alert box: a text that reads as a date comes back written in the pattern, since
// the alert check reads the stored text by character positions; anything else is emptied.
QString alertBoxLeft(const QString& alertText, Pattern pattern);

// ---- queries ------------------------------------------------------------------------------

// An SQL expression that rebuilds a stored date text of `column` into "YYYY-MM-DD", so that
// ranges compare as text: "substr(col,7,4)||'-'||substr(col,1,2)||'-'||substr(col,4,2)" for
// month first. A stored text not of the 10-character form (empty, NULL, "1/2/2024") gives
// NULL, so it falls in no range and never compares as due. `column` is a name from code,
// never from a user.
QString sqlDateExpression(const QString& column, Pattern pattern);
// The value to bind against sqlDateExpression(): the date as "YYYY-MM-DD".
QString sqlDateValue(const QDate& date);

} // namespace DateText
