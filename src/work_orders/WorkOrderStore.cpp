#include "work_orders/WorkOrderStore.h"

#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "work_orders/WorkOrder.h"

#include <QSqlQuery>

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

bool numberTaken(Database& db, int orderId)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell WHERE OrderID = ?"), {orderId}).toInt() > 0;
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

int countOrders(Database& db)
{
    // As the file's triggers keep it; a file without them (of an earlier version that could not take
    // the step, read-only) is counted.
    QVariant kept;
    try {
        kept = db.scalar(QStringLiteral("SELECT \"Rows\" FROM ") + Database::quoted(QString::fromLatin1(Database::RowCountsTable))
                         + QStringLiteral(" WHERE \"TableName\" = 'Tickwell'"));
    } catch (const VbError&) {
    }
    return kept.isNull() ? db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toInt() : kept.toInt();
}

qint64 highestOrder(Database& db)
{
    return db.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell")).toLongLong();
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
    int number = result.firstTried;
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
                number = qMax(number, db.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell")).toInt()) + 1;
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
