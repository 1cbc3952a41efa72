#pragma once

#include <QString>

// Find Work Order's reading of a typed number, and the texts of the find commands.
namespace FindOrder {

struct Answer
{
    enum class Outcome { Empty, NotNumeric, OutOfRange, Number };
    Outcome outcome = Outcome::Empty;
    qint64 number = 0;   // the whole number (halves to the even neighbour); set for OutOfRange too
};

// `typed` as answered in the input box; `highest` is the highest order number (the range 1 to
// highest). Numbers are not counted off: after a gap the next order is the highest plus one, so a
// number up to the highest is searched for, not refused.
Answer read(const QString& typed, qint64 highest);

// An order number handed over as text (a number picked in a list): the whole number, or 0 when
// the text is not one. It is then passed to the database as a number, never as text.
qint64 orderNumberOf(const QString& text);

QString findNumberPrompt(bool multipleProperty);
QString notNumericText();
QString outOfRangeText(qint64 number, qint64 highest);
QString outOfRangeTitle(const QString& appTitle);
QString notFoundText(const QString& typed);
// The duplicate list's order that is no longer stored.
QString goneFromListText(qint64 number);

QString findUnitTitle(const QString& unitLabel);
QString findUnitPrompt(const QString& unitLabel);
QString unitNotFoundText(const QString& unitLabel, const QString& unit);
QString unitNotFoundTitle(const QString& unitLabel);
QString noMoreText(const QString& unitLabel, const QString& unit);

// The indicators beside the order number and the status bar, which follow the order shown.
QString workersTip(const QString& number);
// Whether the order's attachment folder ("Pictures/<number>" in the installation folder) exists.
bool hasPictures(const QString& number);
bool hasMoreWorkers(const QString& assignedTo2, const QString& assignedTo3, const QString& assignedTo4);
QString statusBarText(const QString& property, bool addMode);

} // namespace FindOrder
