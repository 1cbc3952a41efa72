#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Database;

// A recordset over one table: a snapshot of the matching rows' keys, each row read when it
// becomes current, and nothing holds a lock between events. Positions, BOF/EOF and the moves
// behave as the program expects of them; a move or read with no current row raises error 3021.
//
// A large selection opens with the keys at either end only (the program opens on the first or
// the last row); the keys between are read at the first step into them, a search that finds a row
// between them or an edit of a column the order is by, and the count (a walk of a whole index) at
// its first use. While no other connection wrote, that
// read gives exactly the keys an eager open would have (the rows added here at the end); after
// another connection's commit it is the keys as they are then, with the current row kept where
// it stood.
//
// Whatever its size, the snapshot catches up with another connection's commits (the engine's
// data version) before a search and a move on from either end row, so that what another
// computer saved is found; a plain step between rows reads nothing more than its row. A move to
// the first or last row catches up when its caller asks (catchUp()).
class Recordset final
{
public:
    enum class Opening { Lazy, Whole };   // Whole: every key at the open, whatever the size
    // where and orderBy are statement text written by the program; every user value goes in params.
    Recordset(Database& db, QString table, QString where = QString(), QVariantList params = {}, QString orderBy = QString(),
              Opening opening = Opening::Lazy);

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
    // The rows are looked up by the column; the keys between the ends are read only when a row
    // found lies between them.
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
    // Writes the edit buffer: an insert after addNew, otherwise an update of the current row by
    // its key. An update first checks, inside its write transaction, that the row is still there
    // (error 3021 when another program deleted it) and that every column it writes still holds
    // what this recordset read (error 3197 when another program saved it since). Nothing is
    // written then. After a write the row as stored is what counts as read. An edit reads and
    // writes its one row, by its key; the other keys only when it writes a column the order is by.
    void update();
    // After error 3197: the row as the other program stored it counts as read, so that the next
    // update writes over it. The caller has shown it or the user chose their own values.
    void takeStoredAsRead();
    // This program wrote `columns` of the current row through another recordset and shows what it
    // wrote: they count as read as they are stored now, the other columns as they were read.
    void takeColumnsAsRead(const QStringList& columns);
    void cancelUpdate();
    void deleteCurrent();
    void requery();       // reruns the selection and stands on the first row
    // Whether another connection has written to the file since the keys were read.
    bool changedElsewhere() const;
    // When it has, the keys are read again as they are now; the current row stays current.
    void catchUp();
    // A row this program added whose key sorts after every key held joins the end of the
    // snapshot without a re-read of the others (once, whatever was read meanwhile).
    void appendKey(qint64 rowid);
    // The current row's key; -1 at BOF or EOF.
    qint64 key() const;
    // After a move: while the row stood on was deleted by another program, it leaves the
    // snapshot and the move goes on the same way, to a row that is there or past an end.
    // True when a row was left out.
    bool moveOverDeleted(bool forward);
    // The current row is gone (another program deleted it): it leaves the snapshot, and the
    // position stands on the row after it, as after deleteCurrent().
    void dropCurrent();
    // The current row is read afresh at its next value() (after this program rewrote it, or to
    // show what another program stored).
    void reread() { m_loadedKey = -1; }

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
    bool findAmongHeld(const QList<qint64>& hits);   // false when a hit lies between the held ends
    bool ordersBy(const QString& lowerColumn) const;
    bool readCurrent() const;           // false when another program deleted the row
    std::optional<QHash<QString, QVariant>> readRow(qint64 key) const;   // lower-cased column -> value
    void requireCurrent() const;
    QVariant normalised(const QString& lowerColumn, const QVariant& v) const;
    QString columnName(const QString& column) const;
    int positionOf(qint64 key) const;   // -1 when the key is not in the snapshot
    void keysChanged();
    qint64 keyAt(int pos) const;        // pos is read: at an end piece, or every key is
    qint64 currentKey() const;
    void settle() const;                // the count known, the position counted from the start
    void readAllKeys();                 // the keys between the end pieces
    void readKeys();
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
    Opening m_opening = Opening::Lazy;
    QStringList m_columns;
    QList<qint64> m_keys;    // every key; until all are read, the first ones
    QList<qint64> m_tail;    // until all are read: the last keys, then the ones added here
    QList<qint64> m_added;   // the keys added here, at the end until another connection's commit is read
    mutable int m_count = 0;      // until all are read: the snapshot's size, or Uncounted
    static constexpr int Uncounted = -1;
    bool m_complete = true;
    Stamp m_openedAt;        // the file as the keys were last read
    mutable int m_pos = -1;
    mutable int m_fromEnd = 0;    // while uncounted, on the last keys: 1 is the last row; else 0
    bool m_keysAscending = true;                 // then a key's position is a binary search away
    mutable QHash<qint64, int> m_positions;      // otherwise built on the first search
    bool m_adding = false;
    mutable qint64 m_loadedKey = -1;
    mutable QHash<QString, QVariant> m_row;   // lower-cased column -> value
    QHash<QString, QVariant> m_edits;
    QHash<QString, QVariant> m_storedAtConflict;   // the row as stored when error 3197 was raised
    qint64 m_conflictKey = -1;
};
