#pragma once

#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>
#include <utility>

class Database;
class Recordset;

// Writing work orders into Tickwell, without any window: the numbering of a new order and the
// rewrite of a stored one. Values travel as bound parameters; flags are given as -1 or 0.
namespace WorkOrderStore {

// The 24 columns the entry screen writes, in the order of the work order's field table (OrderID first).
const QStringList& recordColumns();

// The orders stored: the count the file keeps, unless it cannot be believed (not a whole number,
// below 0, more than the numbers leave room for, its triggers gone), when they are counted, and
// the kept count mended inside a write.
qint64 countOrders(Database& db);
// The highest order number stored (0 with none): numbers after a gap run past the count.
qint64 highestOrder(Database& db);
// The number a new order takes: count + 1, or the highest number + 1 when count + 1 is in use.
qint64 nextNumber(Database& db);

struct Insertion
{
    qint64 orderId = 0;       // the number the order was stored under; 0 when none was free
    qint64 firstTried = 0;    // count + 1 at the moment of the write
    qint64 lastTried = 0;     // the highest number + 1 when count + 1 was taken
    bool numbersTaken() const { return orderId == 0; }
};

// Adds a new order in one write transaction: its number is nextNumber(), so that two
// programs sharing one folder never store the same number and gaps never block a save. `values`
// holds the other columns by name. Any other refusal of the database raises VbError and writes
// nothing.
Insertion insertNew(Database& db, const QVariantHash& values);

// Rewrites the order `shown` stands on, by its row, with `values` (OrderID itself is never
// changed). Its row gone raises error 3021; another program's save of a column written here
// after the row was read raises error 3197; any refusal of the database raises VbError. Nothing
// is changed then, and the edit buffer is the caller's to drop (RecordBrowser::writeShown does).
void rewrite(Recordset& shown, const QVariantHash& values);

// The values of `columns` in the order `orderId` (empty text for a missing value), or nothing
// when there is no such order.
std::optional<QVariantHash> readColumns(Database& db, qint64 orderId, const QStringList& columns);

} // namespace WorkOrderStore
