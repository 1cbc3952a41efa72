#include "work_orders/WorkOrderStore.h"

#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "work_orders/WorkOrder.h"

#include <QSqlQuery>

#include <algorithm>

namespace WorkOrderStore {

namespace {

// The columns of `values` that the screen writes, in the screen's order.
QStringList writtenColumns(const QVariantHash& values)
{
    QStringList names;
    for (const QString& c : recordColumns()) {
        if (c != QLatin1String("OrderID") && values.contains(c))
            names << c;
    }
    return names;
}

bool numberTaken(Database& db, qint64 orderId)
{
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Tickwell WHERE OrderID = ?)"), {orderId}).toInt() != 0;
}

} // namespace

const QStringList& recordColumns()
{
    // The stored fields of the order, as its field table lists them.
    static const QStringList columns = [] {
        QStringList names;
        for (const WorkOrderFields::Field& f : WorkOrderFields::all()) {
            if (f.column)
                names << QString::fromLatin1(f.column);
        }
        return names;
    }();
    return columns;
}

namespace {

// The count the file's triggers keep, where it can be believed: both triggers there, a whole number,
// and no more orders than their numbers leave room for (each has its own number, 1 or more).
// Another program may have written anything into it.
std::optional<qint64> keptCount(Database& db)
{
    try {
        const QString counts = Database::quoted(QString::fromLatin1(Database::RowCountsTable));
        const QString triggers = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Tickwell' "
                                                "AND name IN ('Tickwell_Counted_Insert', 'Tickwell_Counted_Delete')");
        if (db.scalar(triggers).toInt() != 2)
            return std::nullopt;
        QSqlQuery q = db.exec(QStringLiteral("SELECT typeof(\"Rows\"), \"Rows\" FROM ") + counts
                              + QStringLiteral(" WHERE \"TableName\" = 'Tickwell'"));
        if (!q.next() || q.value(0).toString() != QLatin1String("integer"))
            return std::nullopt;
        const qint64 rows = q.value(1).toLongLong();
        if (rows < 0 || rows > std::max<qint64>(highestOrder(db), 0))
            return std::nullopt;
        return rows;
    } catch (const VbError&) {
        return std::nullopt;   // no such table: a file of an earlier version, or read-only
    }
}

} // namespace

qint64 countOrders(Database& db)
{
    if (const std::optional<qint64> kept = keptCount(db))
        return *kept;
    const qint64 rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toLongLong();
    // Mended where a write is under way: its lock keeps the count true until it commits.
    if (db.inTransaction()) {
        try {
            db.exec(QStringLiteral("INSERT OR REPLACE INTO ") + Database::quoted(QString::fromLatin1(Database::RowCountsTable))
                        + QStringLiteral(" (\"TableName\", \"Rows\") VALUES ('Tickwell', ?)"),
                    {rows});
        } catch (const VbError&) {
            // A file without the kept counts: counted each time.
        }
    }
    return rows;
}

qint64 highestOrder(Database& db)
{
    return db.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell")).toLongLong();
}

qint64 nextNumber(Database& db)
{
    const qint64 counted = countOrders(db) + 1;
    // A gap below the count (or a file that lost its UNIQUE rule) leaves count + 1 taken.
    return numberTaken(db, counted) ? std::max(counted, highestOrder(db) + 1) : counted;
}

Insertion insertNew(Database& db, const QVariantHash& values)
{
    const QStringList names = writtenColumns(values);
    QStringList columns{Database::quoted(QStringLiteral("OrderID"))};
    QStringList marks{QStringLiteral("?")};
    for (const QString& n : names) {
        columns << Database::quoted(n);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO Tickwell (") + columns.join(u',') + QStringLiteral(") VALUES (")
        + marks.join(u',') + u')';

    // The count, the highest number and the insert share one write lock: nobody can store a row
    // between them, so the highest number + 1 is always free.
    Database::WriteTransaction transaction(db);
    Insertion result;
    result.firstTried = countOrders(db) + 1;
    qint64 number = nextNumber(db);
    for (int attempt = 0; attempt < 2; ++attempt) {
        result.lastTried = number;
        QVariantList params{number};
        for (const QString& n : names)
            params << values.value(n);
        try {
            db.exec(sql, params);
        } catch (const VbError& e) {
            // Only a number that is really taken moves the order on; any other refusal (a
            // value the file will not take, a locked or read-only file) fails the save.
            if (e.number() == VbError::ProviderConstraint && numberTaken(db, number)) {
                number = std::max(number, highestOrder(db)) + 1;
                continue;
            }
            throw;
        }
        transaction.commit();
        result.orderId = number;
        return result;
    }
    return result;
}

void rewrite(Recordset& shown, const QVariantHash& values)
{
    const QStringList names = writtenColumns(values);
    if (names.isEmpty())
        return;
    for (const QString& n : names)
        shown.setValue(n, values.value(n));
    shown.update();
}

std::optional<QVariantHash> readColumns(Database& db, qint64 orderId, const QStringList& columns)
{
    QStringList quotedColumns;
    for (const QString& c : columns)
        quotedColumns << Database::quoted(c);
    QSqlQuery q = db.exec(QStringLiteral("SELECT ") + quotedColumns.join(u',') + QStringLiteral(" FROM Tickwell WHERE OrderID = ?"),
                          {orderId});
    if (!q.next())
        return std::nullopt;
    QVariantHash row;
    for (int i = 0; i < columns.size(); ++i)
        row.insert(columns[i], q.value(i).isNull() ? QString() : q.value(i).toString());
    return row;
}

} // namespace WorkOrderStore
