#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// A recordset over one table: a snapshot of the matching rows' keys, each row read when it
// becomes current, so opening a large table costs one pass over its keys and nothing holds a
// lock between events. Positions, BOF/EOF and the moves behave as the program expects of them;
// a move or read with no current row raises error 3021.
class Recordset final
{
public:
    // where and orderBy are statement text written by the program; every user value goes in params.
    Recordset(Database& db, QString table, QString where = QString(), QVariantList params = {}, QString orderBy = QString());

    bool bof() const { return m_pos < 0 || m_keys.isEmpty(); }
    bool eof() const { return m_pos >= m_keys.size() || m_keys.isEmpty(); }
    int recordCount() const { return int(m_keys.size()); }
    int absolutePosition() const { return m_pos; }   // 0-based; -1 at BOF

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Positions on the first row in the snapshot where column = value; false (and EOF) when none.
    bool find(const QString& column, const QVariant& value);

    // Where a forward search starts: the first row, the current row, or the row after it.
    enum class From { First, Current, Next };
    // Moves to the first row, from `from` on, that matches `where` (statement text written by the
    // program; every user value goes in params). Only the matching keys are asked for, so no row
    // is read on the way; when no row matches, the position stays where it was.
    bool findForward(const QString& where, const QVariantList& params = {}, From from = From::Current);

    QVariant value(const QString& column) const;
    QString text(const QString& column) const;   // null reads as ""
    void setValue(const QString& column, const QVariant& value);

    void addNew();
    bool isAdding() const { return m_adding; }
    void update();        // writes the edit buffer: an insert after addNew, otherwise an update
    void cancelUpdate();
    void deleteCurrent();
    void requery();       // reruns the selection and stands on the first row
    // Whether another connection has written to the file since the keys were read.
    bool changedElsewhere() const;
    // A row this program added whose key sorts after every key held joins the snapshot without
    // a re-read of the others.
    void appendKey(qint64 rowid);
    // The current row is read afresh at its next use (after this program rewrote it).
    void forgetCurrentRow() { m_loadedKey = -1; }
    // The current row is gone (another program deleted it): it leaves the snapshot, and the
    // position stands on the row after it, as after deleteCurrent().
    void dropCurrent();
    void reread() { m_loadedKey = -1; }   // the current row is read again on its next value()

    QStringList columns() const { return m_columns; }
    const QString& table() const { return m_table; }

private:
    void loadCurrent() const;
    void requireCurrent() const;
    QVariant normalised(const QString& lowerColumn, const QVariant& v) const;
    QString columnName(const QString& column) const;
    int positionOf(qint64 key) const;   // -1 when the key is not in the snapshot
    void keysChanged();

    Database& m_db;
    QString m_table;
    QString m_where;
    QVariantList m_params;
    QString m_orderBy;
    QStringList m_columns;
    QList<qint64> m_keys;
    int m_pos = -1;
    qint64 m_dataVersion = 0;
    bool m_keysAscending = true;                 // then a key's position is a binary search away
    mutable QHash<qint64, int> m_positions;      // otherwise built on the first search
    bool m_adding = false;
    mutable qint64 m_loadedKey = -1;
    mutable QHash<QString, QVariant> m_row;   // lower-cased column -> value
    QHash<QString, QVariant> m_edits;
};
