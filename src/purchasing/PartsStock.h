#pragma once

#include "common/reports/ReportFile.h"

#include <QString>
#include <QVariant>

#include <optional>

class Database;

// The parts stock's rules without a window: what its boxes take, the values it stores and the
// valued stock list.
namespace PartsStock {

inline const QString Table = QStringLiteral("PartsInventory");
inline const QString OrderBy = QStringLiteral("PartName");
inline const QString ListCaption = QStringLiteral("Complete list of All Inventory Parts");
inline const QString ListTitle = QStringLiteral("Complete list of All Inventory Items");
inline constexpr int ValueColumn = 22;
inline constexpr int NameLength = 58;
inline constexpr int QuantityLength = 5;

// A quantity on the shelf: a whole number from 0 up ("1,000" included). Nothing for any other
// text: an empty box, a fraction, a negative count or an exponent.
std::optional<qint64> readQuantity(const QString& text);

enum class Entry { Fine, NotNumeric, NotWhole };
// Leaving the quantity box: an empty box counts as not numeric.
Entry quantityEntry(const QString& text);
// Leaving the cost box: an empty box is accepted until Update.
Entry costEntry(const QString& text);

// The columns as stored from the boxes: the count as a whole number, the cost as its amount.
QVariant storedQuantity(const QString& text);
QVariant storedCost(const QString& text);

// What the list writes for one part: the cost in "###,###,###.#0" (a text that is no amount as
// it stands), and the value of the whole quantity, nothing when either is not a number.
QString costText(const QVariant& cost);
std::optional<qint64> itemValue(const QVariant& quantity, const QVariant& cost);

// "report.vlm": each part with its quantity, cost and value and a blank for the count on the
// shelf, the number of parts and the value of the stock. Every part is valued exactly, in cents;
// a part that cannot be valued is counted in a line of its own, so the total never passes for
// the whole stock's when it is not. Raises VbError when the file cannot be written or the table
// cannot be read: no list is better than a cut one.
ReportOutput writeValuedList(Database& db, const QString& company, const QString& dateFormat);

} // namespace PartsStock
