#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// A recordset over one table: a snapshot of the matching rows' keys, each row read when it
// becomes current, and nothing holds a lock between events. Positions, BOF/EOF and the moves
// behave as the program expects of them; a move or read with no current row raises error 3021.
//
// A large selection opens with the keys at either end only (the program opens on the first or
// the last row); the keys between are read at the first step into them, a search or an edit, and
// the count (a walk of a whole index) at its first use. While the file is as it was at the open
// (no other connection wrote, nor this one), that read gives exactly the keys an eager open
// would have; after a write it is the keys as they are then, with the current row and the rows
// added here kept where they stood.
class Recordset final
{
public:
    // where and orderBy are statement text written by the program; every user value goes in params.
    Recordset(Database& db, QString table, QString where = QString(), QVariantList params = {}, QString orderBy = QString());

    bool bof() const;
    bool eof() const;
    bool isEmpty() const { return m_complete && m_keys.isEmpty(); }   // without counting
    int recordCount() const;
    int absolutePosition() const;   // 0-based; -1 at BOF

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
    // Whether every key of the snapshot has been read (for tests).
    bool allKeysRead() const { return m_complete; }
    // Selections up to this many rows are read whole at the open; larger ones read this many
    // keys at each end.
    static constexpr int ReadWholeUpTo = 256;
    static constexpr int EndPiece = 64;

private:
    void loadCurrent() const;
    void requireCurrent() const;
    QVariant normalised(const QString& lowerColumn, const QVariant& v) const;
    QString columnName(const QString& column) const;
    int positionOf(qint64 key) const;   // -1 when the key is not in the snapshot
    void keysChanged();
    qint64 keyAt(int pos) const;        // pos is read: at an end piece, or every key is
    qint64 currentKey() const;
    void settle() const;                // the count known, the position counted from the start
    void readAllKeys();                 // the keys between the end pieces
    void stepTo(int pos);               // a move: a position between the pieces reads them first
    QString selection() const;          // " FROM table WHERE ..."
    QString orderClause() const;        // " ORDER BY ..., rowid"
    QString reversedOrder() const;      // empty when the order cannot be turned round
    struct Stamp
    {
        qint64 dataVersion = 0;
        qint64 changes = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;

    Database& m_db;
    QString m_table;
    QString m_where;
    QVariantList m_params;
    QString m_orderBy;
    QStringList m_columns;
    QList<qint64> m_keys;    // every key; until all are read, the first ones
    QList<qint64> m_tail;    // until all are read: the last keys, then the ones added here
    QList<qint64> m_added;   // the keys added here while not all were read
    mutable int m_count = 0;      // until all are read: the snapshot's size, or Uncounted
    static constexpr int Uncounted = -1;
    bool m_complete = true;
    Stamp m_openedAt;        // the file as the keys were read
    mutable int m_pos = -1;
    mutable int m_fromEnd = 0;    // while uncounted, on the last keys: 1 is the last row; else 0
    bool m_keysAscending = true;                 // then a key's position is a binary search away
    mutable QHash<qint64, int> m_positions;      // otherwise built on the first search
    bool m_adding = false;
    mutable qint64 m_loadedKey = -1;
    mutable QHash<QString, QVariant> m_row;   // lower-cased column -> value
    QHash<QString, QVariant> m_edits;
};
