#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;
class Recordset;

// One statement over Tickwell with the values it is run with (always bound, never spliced).
struct UnitStatement
{
    QString sql;
    QVariantList params;
};

// The orders of one unit: its UnitNumber, and in multiple-property mode also the property.
struct UnitFilter
{
    explicit UnitFilter(QString unit = QString(), QString property = QString(), bool byProperty = false)
        : unit(std::move(unit))
        , property(std::move(property))
        , byProperty(byProperty)
    {
    }

    QString unit;
    QString property;           // used only when byProperty
    bool byProperty = false;

    QString condition() const;  // "UnitNumber = ?[ AND Property_Name = ?]"
    QVariantList params() const;
};

// The unit look-ups of the entry screen, each one search of an index of Tickwell.
namespace UnitSearch {

// The first order of the unit numbered `fromOrderId` or higher.
UnitStatement nextOrderStatement(const UnitFilter& filter, int fromOrderId);
std::optional<int> nextOrder(Database& db, const UnitFilter& filter, int fromOrderId);

// Positions the browse (over Tickwell in OrderID order) on the unit's first order (fromFirst) or
// on its next order after the one shown; false, with the browse left where it stood, when there
// is none. An order stored elsewhere after the browse was opened is not part of it and is passed.
bool positionOnUnit(Database& db, Recordset& browse, const UnitFilter& filter, bool fromFirst);

// The stored units that begin with what was typed (auto-complete). The typed text is a value:
// "%", "_" and "\" in it stand for themselves.
UnitStatement unitsBeginningStatement(const QString& typed);
QStringList unitsBeginningWith(Database& db, const QString& typed);

// What was typed as a LIKE pattern for "begins with", its wildcards escaped with "\".
QString beginsWithPattern(const QString& typed);

} // namespace UnitSearch
