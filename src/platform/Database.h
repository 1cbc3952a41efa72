#pragma once

#include "platform/NoFollow.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class VbError;
struct sqlite3;
struct sqlite3_blob;
struct sqlite3_stmt;

// One row of a statement stepped straight on the engine (Database::eachRawRow): its values as the
// engine holds them, valid until the next row. A value that cannot be read (the engine out of
// memory) raises VbError.
class RawRow final
{
public:
    int count() const;
    const char* name(int column) const;
    // Whether the column is declared as text: its values are then text or NULL (or bytes), never a
    // number, and utf8() alone reads them.
    bool declaredText(int column) const;
    bool isNull(int column) const;
    bool isReal(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The value's UTF-8 bytes (a number as the engine prints it); NULL gives a view without data.
    std::string_view utf8(int column) const;
    QString text(int column) const;   // NULL as ""

private:
    friend class Database;
    explicit RawRow(sqlite3_stmt* stmt)
        : m_stmt(stmt)
    {
    }
    sqlite3_stmt* m_stmt;   // its connection's lock held by eachRawRow
};

// One row's long text value read a slice at a time (Database::openText), for a reader that lets
// events run between slices. Until the last slice is read or the reader is gone, the connection
// holds the read it started: the other computers' writes wait, so every slice is of one version
// of the row. The characters are the value's as RawRow::text reads it whole. A slice that cannot
// be read raises VbError. The bytes read are digested as they come, so that a reader of a long
// value knows what it read without holding the value's bytes.
class TextSlices final
{
public:
    ~TextSlices();
    TextSlices(const TextSlices&) = delete;
    TextSlices& operator=(const TextSlices&) = delete;

    qint64 bytes() const { return m_bytes; }   // the value's length in UTF-8 bytes
    bool atEnd() const { return !m_blob; }
    // Appends to `text` the characters of at least `bytes` more of the value, or of all that is
    // left; the read ends with the last slice.
    void readInto(QString& text, qint64 bytes);
    // The value's digest as Database::DigestFunction gives it, shared: filled in when the last
    // slice is read, empty until then (and for good when a slice could not be read).
    std::shared_ptr<const QByteArray> digest() const { return m_digest; }

private:
    friend class Database;
    TextSlices(sqlite3_blob* blob, qint64 bytes)
        : m_blob(blob)
        , m_bytes(bytes)
    {
    }
    void finish();
    sqlite3_blob* m_blob;
    qint64 m_bytes;
    qint64 m_read = 0;
    QByteArray m_carried;   // the start of a character the slice cut
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    std::shared_ptr<QByteArray> m_digest = std::make_shared<QByteArray>();
};

// One step of a database's schema: its statements run in one transaction, after which the
// file's PRAGMA user_version is the step's version. Later versions migrate existing files.
struct SchemaStep
{
    int version = 0;
    QStringList statements;
};

// A connection to one database file of the installation folder, in place of the
// provider the program was written against. Text columns compare without case (they are
// declared COLLATE NOCASE) and Yes/No columns (declared YESNO) hold -1 or 0.
// Every failure raises VbError with the platform's numbers.
class Database final
{
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file; a missing or unreadable one raises error 91 (not opened), and so
    // does one with a companion in the engine's way (companionInTheWay), before the engine meets it.
    void open(const QString& path);
    // Opens an existing file to read only, as a file nobody writes while it is read (the mirror's
    // copy, which only a rename replaces): no lock is taken and no journal beside it is read.
    void openToRead(const QString& path);
    // Whether the descriptor is of the file this connection opened.
    bool isFileOf(int fd) const;

    // Why an open (or a read) failed: true for the file's own bytes (not a database, failing the
    // engine's check); false for anything else in the engine's way (a journal or another companion
    // file that is a link, a folder or unreadable; rights; a lock; a busy file).
    static bool bytesDamaged(const VbError& e);
    // The journal, -wal or -shm file beside `path` that the engine cannot use as its own (a link,
    // a folder, anything but a plain file, or one it cannot read), as "<its path> is a link";
    // empty when there is none.
    static QString companionInTheWay(const QString& path);
    // The files the engine keeps beside a database, by the suffix of their names.
    static const QStringList& companionSuffixes();
    // Puts the checked file at `staged` in place of `name` of `folder`, no connection open on it:
    // the one rule for what a new database file meets. The present file is kept as `keepAs` when
    // one is given (a name nothing takes), else replaced; a companion that is a plain file goes
    // with it (kept beside it as keepAs + suffix, or removed: a journal of the old file would be
    // played back into the new one), anything else under a companion's name is taken away, never
    // followed. Until the new file has the name the old one stays whole, and when anything cannot
    // be done everything is put back and VbError (75) raised with the reason.
    static void putInPlace(const QString& staged, const NoFollow::Folder& folder, const QString& name, const QString& keepAs = {});
    // Called with a file's path whenever the engine finds its bytes damaged (at an open, a read,
    // a write), so that whoever looks after the files can check it and offer the repair.
    static void setDamageSeen(std::function<void(const QString& path)> seen);
    // How long a connection opened from now on waits for another's lock before it is refused as
    // busy: 15 s, shorter in tests of what a refused wait does.
    static void setBusyWait(std::chrono::milliseconds wait);
    // Makes a new file with the given schema; an existing file is an error (75).
    void create(const QString& path, const QList<SchemaStep>& steps);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    // The path no longer names the file this connection opened (a restore by another copy put
    // a new one in its place): nothing written here reaches it until the program opens it again.
    bool fileReplaced() const;

    // Brings an open file up to the newest step; returns the version now in force. Each step runs
    // under the write lock, after the version is read again under it: of several programs that
    // start at once, one takes each step and the others find it taken. A step that fails raises.
    int migrate(const QList<SchemaStep>& steps);
    int userVersion();

    // Values always travel as bound parameters, never inside the statement text.
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // The first column of every row as a 64-bit integer: the row ids a recordset keeps. Read
    // straight from the engine, since a large table's keys are read at every reopen.
    QList<qint64> integers(const QString& sql, const QVariantList& params = {});
    // Every row as the text of its columns (NULL as ""), read the same way: the lists that show
    // thousands of rows at once.
    QList<QStringList> textRows(const QString& sql, const QVariantList& params = {});

    // The text as a LIKE pattern matches it literally: its own %, _ and \ are escaped with \, so
    // the statement says LIKE ? ESCAPE '\' (LikeEscape). Callers add the wildcards they mean.
    static QString likeLiteral(const QString& text);
    // A table's or column's name as a quoted SQL identifier, a quote inside it doubled: the one way
    // the program writes a name into a statement.
    static QString quoted(const QString& name);
    // The column that stands for the rowid in every table a window saves over by its key: an
    // AUTOINCREMENT key, so that a deleted row's key is never handed to a later row, and a save of
    // a stale screen finds its row gone rather than another's in its place. columns() leaves it out.
    static constexpr const char* RowKeyColumn = "RowKey";
    // A schema's table of the row counts its triggers keep ("TableName", "Rows"): a large table's
    // count without a walk of its index.
    static constexpr const char* RowCountsTable = "RowCounts";
    static constexpr const char* LikeEscape = "ESCAPE '\\'";
    // Every connection knows fold(text): the text with every letter case-folded (Ł to ł, É to é),
    // where the engine's own LIKE folds only A to Z. NULL stays NULL. foldCase() is the same fold
    // for the program's side of a comparison.
    static constexpr const char* FoldFunction = "fold";
    static QString foldCase(const QString& text);
    // And sha256(value): the SHA-256 of the value's bytes as stored (a number's as text), in hex;
    // NULL for NULL. A long value compared by it is never carried out of the engine.
    static constexpr const char* DigestFunction = "sha256";

    // Declared YESNO columns of a table, lower-cased.
    const QSet<QString>& yesNoColumns(const QString& table);
    // The table's columns as the program reads and writes them (without RowKeyColumn).
    QStringList columns(const QString& table);

    QSqlDatabase handle() const;

    // A consistent page-for-page copy of the open database into a new file at `path`, taken
    // through the engine's online backup while other connections may go on writing. Raises
    // VbError when it cannot be made; no partial file is left.
    void backupTo(const QString& path);

    // Writers that take "count + 1" numbers hold this while they count and insert, so that
    // two programs sharing one folder never take the same number.
    // Inside another WriteTransaction of the same connection it is part of that one: it begins,
    // commits and rolls back nothing of its own.
    class WriteTransaction final
    {
    public:
        explicit WriteTransaction(Database& db);
        ~WriteTransaction();
        WriteTransaction(const WriteTransaction&) = delete;
        WriteTransaction& operator=(const WriteTransaction&) = delete;
        void commit();

    private:
        Database& m_db;
        bool m_open = true;
    };
    // Whether a transaction is open on this connection.
    bool inTransaction() const;

    // Steps the statement straight on the engine, handing each row to `row`: for readers of many
    // rows that would pay for a QVariant per value. A failing statement raises as exec() does;
    // what `row` raises passes through, the statement finished.
    void eachRawRow(const QString& sql, const QVariantList& params, const std::function<void(const RawRow&)>& row);
    // The text (or bytes) in `column` of the row whose rowid is `rowid`, to be read in slices;
    // nothing when there is no such row or the value is NULL or a number.
    std::unique_ptr<TextSlices> openText(const QString& table, const QString& column, qint64 rowid);

private:
    void openConnection(const QString& path, bool toRead = false);
    [[noreturn]] void fail(const QSqlQuery& q, const QString& sql);
    // Raises for the engine's failure `code`: the folder moved away, damage seen, or as it says.
    [[noreturn]] void raiseFor(int code, const QString& message, const QString& sql);
    static int beforeCommit(void* self);

    // eachRawRow's statements, kept prepared for the next run of the same text: a look-up that
    // runs at every order entered parsed its statements anew each time. Finalized before the
    // connection closes.
    struct KeptStatement
    {
        QByteArray sql;
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    static constexpr std::size_t KeptStatements = 16;
    // A statement of `sql` ready to bind, and whether it is a kept one; SQLite's code on failure.
    int takeStatement(sqlite3* engine, const QByteArray& sql, sqlite3_stmt** stmt, bool* kept);
    void giveBack(sqlite3_stmt* stmt, bool kept);
    void finalizeKept();

    std::vector<KeptStatement> m_kept;   // the oldest first
    sqlite3* m_engine = nullptr;         // of the open connection
    QString m_name;
    QString m_path;
    QString m_enginePath;     // m_path through the held installation folder
    NoFollow::Folder m_held;  // keeps that folder's descriptor open under the connection
    QString m_movedAway;      // why the last commit was refused: the held folder is no longer at its path
    quint64 m_device = 0, m_inode = 0;   // of the file opened
    QHash<QString, QStringList> m_columns;
    QHash<QString, QSet<QString>> m_yesNo;
};
