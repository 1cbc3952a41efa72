#include "work_orders/UnitSearch.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QSqlQuery>

QString UnitFilter::condition() const
{
    return byProperty ? QStringLiteral("UnitNumber = ? AND Property_Name = ?") : QStringLiteral("UnitNumber = ?");
}

QVariantList UnitFilter::params() const
{
    QVariantList p{unit};
    if (byProperty)
        p << property;
    return p;
}

namespace UnitSearch {

namespace {
constexpr char32_t Highest = 0x10FFFF;   // sorts after every character a unit can hold
}

UnitStatement nextOrderStatement(const UnitFilter& filter, int fromOrderId)
{
    QVariantList params = filter.params();
    params << fromOrderId;
    return {QStringLiteral("SELECT OrderID FROM Tickwell WHERE ") + filter.condition()
                + QStringLiteral(" AND OrderID >= ? ORDER BY OrderID LIMIT 1"),
            params};
}

std::optional<int> nextOrder(Database& db, const UnitFilter& filter, int fromOrderId)
{
    const UnitStatement s = nextOrderStatement(filter, fromOrderId);
    QSqlQuery q = db.exec(s.sql, s.params);
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

bool positionOnUnit(Database& db, Recordset& browse, const UnitFilter& filter, bool fromFirst)
{
    int from = 0;
    if (!fromFirst) {
        if (browse.bof() || browse.eof())
            return false;
        from = browse.value(QStringLiteral("OrderID")).toInt() + 1;
    }
    while (const std::optional<int> id = nextOrder(db, filter, from)) {
        if (browse.findForward(QStringLiteral("OrderID = ?"), {*id}, Recordset::From::First))
            return true;
        from = *id + 1;
    }
    return false;
}

QString beginsWithPattern(const QString& typed)
{
    return Database::likeLiteral(typed) + u'%';
}

UnitStatement unitsBeginningStatement(const QString& typed)
{
    // The range lets the UnitNumber index be searched (the column's NOCASE order keeps every unit
    // that begins with the text inside it); the LIKE says what is meant and settles the rest.
    // The units are taken by skipping through the index, each the least one above the last, so
    // the cost grows with the units listed, not with their orders (a DISTINCT over the range
    // reads every order of every unit). The same units come out, in the index's order, each as
    // its first order spells it. The pattern goes in as an expression: a bare bound pattern makes
    // the engine prepare the statement a second time at every run, to see whether it could search
    // an index for its prefix (the range does that already), and auto-complete runs at every key.
    const QString above = typed + QString::fromUcs4(&Highest, 1);
    return {QStringLiteral("WITH RECURSIVE unit(name) AS ("
                           "SELECT (SELECT MIN(UnitNumber) FROM Tickwell WHERE UnitNumber >= ? AND UnitNumber < ?) "
                           "UNION ALL SELECT (SELECT MIN(UnitNumber) FROM Tickwell WHERE UnitNumber > unit.name AND UnitNumber < ?) "
                           "FROM unit WHERE unit.name IS NOT NULL) "
                           "SELECT name FROM unit WHERE name LIKE (? || '') ESCAPE '\\'"),
            QVariantList{typed, above, above, beginsWithPattern(typed)}};
}

QStringList unitsBeginningWith(Database& db, const QString& typed)
{
    QStringList units;
    if (typed.isEmpty())
        return units;
    const UnitStatement s = unitsBeginningStatement(typed);
    // Straight from the engine: it runs at every key, and a value a unit costs little more.
    db.eachRawRow(s.sql, s.params, [&](const RawRow& row) { units << row.text(0); });
    return units;
}

} // namespace UnitSearch
