/*
 * Tests Database on SQLite files. It covers opening and creating by schema steps, migrating,
 * statements with bound values, raw rows, and text read in slices. It also tests Recordset for
 * moving with bof/eof, finding, adding, updating and deleting, and reading the keys of a large
 * ordered selection only as far as moves need them. init gives each test function and data row a
 * fresh file name, so no slot sees another's rows. main also serves as a child process: with
 * --child it opens a file, waits at a StartGate and adds numbered rows.
 * countPlusOneIsUniqueAcrossProcesses uses this to run three processes against one file.
 */
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "support/ErrorOf.h"
#include "support/StartGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Schema steps by version. create applies the given steps, so a file made from the first step
// alone is at version 1. migrate applies the steps above the file's version and returns the
// version reached. Done's declared type YESNO is read back as -1 or 0, as
// yesNoReadsMinusOneAndTextIgnoresCase shows.
const QList<SchemaStep> Steps = {
    {1,
     {QStringLiteral("CREATE TABLE Items (Num INTEGER NOT NULL UNIQUE, Name TEXT COLLATE NOCASE, Done YESNO NOT NULL DEFAULT 0)")}},
    {2, {QStringLiteral("ALTER TABLE Items ADD COLUMN Note TEXT COLLATE NOCASE")}},
};

// Takes "count + 1" numbers the way the program's writers do.
int addNumbered(Database& db, const QString& name)
{
    // The count and the insert run inside one WriteTransaction.
    // countPlusOneIsUniqueAcrossProcesses checks that this stops two processes from taking the
    // same number between the count and the insert, which the UNIQUE column would otherwise
    // refuse.
    Database::WriteTransaction t(db);
    const int n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toInt() + 1;
    db.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (?, ?)"), {n, name});
    t.commit();
    return n;
}

// Returns 0 when all rows were added, 1 when a VbError was raised (its text goes to stderr), and 2
// when the gate did not let the child through.
int childMain(const QString& path, int count, const QString& gate)
{
    try {
        Database db;
        db.open(path);
        // The file is open before the child waits, so all children start inserting together once
        // the gate opens.
        if (!StartGate::arriveAndWait(gate))
            return 2;
        for (int i = 0; i < count; ++i)
            addNumbered(db, QStringLiteral("child"));
    } catch (const VbError& e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

class TestDatabase final : public QObject
{
    Q_OBJECT

private:
    // Holds each test's database files until the test object is destroyed.
    QTemporaryDir m_dir;
    // Set by init before every test function and data row.
    QString m_path;
    // Counts calls to init, giving db1.mdb, db2.mdb, ... so every run gets a new file.
    int m_serial = 0;

    // Inserts rows 1..rows with Name "Row i" and Done i % 2, so odd rows are done. No transaction
    // is used, so each insert commits on its own.
    void fill(Database& db, int rows)
    {
        for (int i = 1; i <= rows; ++i)
            db.exec(QStringLiteral("INSERT INTO Items (Num, Name, Done) VALUES (?, ?, ?)"), {i, QStringLiteral("Row %1").arg(i), i % 2});
    }

private Q_SLOTS:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("db%1.mdb").arg(++m_serial));
    }

    void openNeverCreates()
    {
        Database db;
        // open on a path with no file raises ObjectNotSet and must not create the file.
        QCOMPARE(errorOf([&] { db.open(m_path); }), long(VbError::ObjectNotSet));
        QVERIFY(!QFile::exists(m_path));
        QFile junk(m_path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        // Refused without Qt's warning of a connection closed while still in use.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
        // A file of 4096 'x' bytes is no database: open refuses it, and the object stays unusable
        // for exec.
        QCOMPARE(errorOf([&] { db.open(m_path); }), long(VbError::ObjectNotSet));
        QCOMPARE(errorOf([&] { db.exec(QStringLiteral("SELECT 1")); }), long(VbError::ObjectNotSet));
    }

    void schemaVersionMigratesExistingFile()
    {
        {
            Database db;
            db.create(m_path, Steps.mid(0, 1));
            QCOMPARE(db.userVersion(), 1);
            // create refuses a file that already exists with PathFileAccess instead of writing
            // over it.
            QCOMPARE(errorOf([&] { db.create(m_path, Steps); }), long(VbError::PathFileAccess));
        }
        Database db;
        db.open(m_path);
        QCOMPARE(db.migrate(Steps), 2);
        // The table is asked for in lower case and still found, so the column added by step 2 is
        // listed.
        QVERIFY(db.columns(QStringLiteral("items")).contains(QStringLiteral("Note")));
        // A second migrate finds nothing above version 2 and returns 2 again.
        QCOMPARE(db.migrate(Steps), 2);
    }

    void yesNoReadsMinusOneAndTextIgnoresCase()
    {
        Database db;
        db.create(m_path, Steps);
        // Row 3 stores 7. Every non-zero Done reads as -1, and writing true stores -1.
        db.exec(QStringLiteral("INSERT INTO Items (Num, Name, Done) VALUES (1, 'Apple', 1), (2, 'pear', 0), (3, 'x', 7)"));
        // 'APPLE' matches 'Apple' through the column's COLLATE NOCASE, so exactly one row is
        // found.
        Recordset rs(db, QStringLiteral("Items"), QStringLiteral("Name = ?"), {QStringLiteral("APPLE")});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(QStringLiteral("done")).toInt(), -1);
        Recordset all(db, QStringLiteral("Items"), QString(), {}, QStringLiteral("Num"));
        all.moveLast();
        QCOMPARE(all.value(QStringLiteral("Done")).toInt(), -1);
        all.setValue(QStringLiteral("Done"), true);
        all.update();
        QCOMPARE(db.scalar(QStringLiteral("SELECT Done FROM Items WHERE Num = 3")).toInt(), -1);
    }

    void boundParametersOnly()
    {
        Database db;
        db.create(m_path, Steps);
        // The quote and SQL keywords reach the database only as a bound value. The row stores the
        // text unchanged, and the Items table is still there for the Recordset. The pattern holds
        // no % or _, so LIKE matches only this text.
        const QString hostile = QStringLiteral("x'); DROP TABLE Items; --");
        addNumbered(db, hostile);
        Recordset rs(db, QStringLiteral("Items"), QStringLiteral("Name LIKE ? ESCAPE '\\'"), {hostile});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("Name")), hostile);
    }

    // A reader that fails inside a raw row leaves no statement running: the table can be
    // changed at once, and the error reaches the caller as raised.
    void rawRowsEndWithTheirReader()
    {
        Database db;
        db.create(m_path, Steps);
        fill(db, 3);
        int seen = 0;
        // errorOf gives the number of the VbError the lambda raised, or 0 when none was raised.
        // The reader raises on the second row, so eachRawRow must stop there (seen is 2, not 3)
        // and pass the error on.
        const long error = errorOf([&] {
            db.eachRawRow(QStringLiteral("SELECT Num FROM Items ORDER BY Num"), {}, [&](const RawRow&) {
                if (++seen == 2)
                    raiseVbError(VbError::DiskFull, QStringLiteral("the reader failed"));
            });
        });
        QCOMPARE(error, long(VbError::DiskFull));
        QCOMPARE(seen, 2);
        // SQLite refuses DROP TABLE while a statement is still reading the table. A successful
        // drop therefore shows that the raised error ended the statement.
        db.exec(QStringLiteral("DROP TABLE Items"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Items'")).toInt(), 0);
    }

    // A statement run again reads with its own values each time: after a run of itself, from
    // within its own rows, after more statements than are kept, and after the table changed.
    // Closing then gives the file back: no prepared statement holds it open.
    void rawStatementsRunAgain()
    {
        Database db;
        db.create(m_path, Steps);
        fill(db, 5);
        // One SQL text run with different bound values. If a reused statement kept an earlier
        // binding, the NULL run would return rows.
        const QString sql = QStringLiteral("SELECT Num FROM Items WHERE Num >= ? ORDER BY Num");
        const auto from = [&](const QVariant& first) {
            QList<qint64> nums;
            db.eachRawRow(sql, {first}, [&](const RawRow& row) { nums << row.integer(0); });
            return nums;
        };
        QCOMPARE(from(4), (QList<qint64>{4, 5}));
        QCOMPARE(from(2), (QList<qint64>{2, 3, 4, 5}));
        QCOMPARE(from(QVariant()), QList<qint64>{});   // NULL matches nothing: no value left from before
        QList<qint64> inner;
        // from(3) runs the same SQL text inside the callback of the run with 5, while the outer
        // run is still stepping. The inner run must not share the outer statement.
        db.eachRawRow(sql, {5}, [&](const RawRow&) { inner = from(3); });
        QCOMPARE(inner, (QList<qint64>{3, 4, 5}));
        // 40 different texts (i is part of the SQL), each reading Num 1 and so giving i + 1.
        // Afterwards the first SQL text must still run and give all 5 rows.
        for (int i = 0; i < 40; ++i) {
            qint64 sum = 0;
            db.eachRawRow(QStringLiteral("SELECT Num + %1 FROM Items WHERE Num = ?").arg(i), {1},
                          [&](const RawRow& row) { sum = row.integer(0); });
            QCOMPARE(sum, qint64(i + 1));
        }
        QCOMPARE(from(1).size(), 5);
        const QString whole = QStringLiteral("SELECT * FROM Items WHERE Num = 1");
        int columns = 0;
        db.eachRawRow(whole, {}, [&](const RawRow& row) { columns = row.count(); });
        // Once ALTER TABLE adds a column, the same SELECT * has to give one column more, so no
        // statement prepared before the change is used with its old columns.
        db.exec(QStringLiteral("ALTER TABLE Items ADD COLUMN Extra TEXT"));
        int columnsAfter = 0;
        db.eachRawRow(whole, {}, [&](const RawRow& row) { columnsAfter = row.count(); });
        QCOMPARE(columnsAfter, columns + 1);

        // After close, every descriptor in /proc/self/fd is checked for a link to the file.
        // canonicalFilePath resolves links in m_dir's path so the names compare equal. On a system
        // without /proc the loop checks nothing.
        db.close();
        const QString file = QFileInfo(m_path).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            QVERIFY2(fd.symLinkTarget() != file, "the closed database is still open");
    }

    // A long text read in slices gives what it gives read whole, whatever the slices cut: a
    // character, a mark of byte order, bytes that are no UTF-8. Its digest, whole with the last
    // slice, is the engine's of the stored value.
    void textInSlices_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("slice");
        QByteArray wide;
        for (int i = 0; i < 300; ++i)
            wide += "a\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e ";
        QByteArray broken;
        // A fixed linear congruential sequence seeded with 7 picks 3000 bytes from the pool, so
        // the text is the same on every run. sizeof pool - 1 leaves out the terminating NUL.
        const char pool[] = "A \r\n\x80\xbf\xc0\xc2\xdf\xe0\xe2\xed\xef\xbb\xf0\xf4\xf5\xff\x82\x9f";
        quint32 seed = 7;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245u + 12345u;
            broken += pool[(seed >> 16) % (sizeof pool - 1)];
        }
        QTest::newRow("ASCII") << QByteArray("Bleed the valves, then the pumps.\r\n").repeated(40) << 7;
        for (int slice : {1, 2, 3, 5, 4096})
            QTest::addRow("two to four bytes a character, slices of %d", slice) << wide << slice;
        QTest::newRow("marks of byte order") << QByteArray("\xef\xbb\xbfstart\xef\xbb\xbfmiddle\xef\xbb\xbf") << 2;
        for (int slice : {1, 3, 64})
            QTest::addRow("no UTF-8, slices of %d", slice) << broken << slice;
        // Empty text: the reader must report 0 bytes and reach its end with an empty read.
        QTest::newRow("empty") << QByteArray("") << 4;
    }
    void textInSlices()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, slice);
        Database db;
        db.create(m_path, Steps);
        // CAST AS TEXT stores the bytes as TEXT even where they are not UTF-8, so the row holds
        // exactly these bytes.
        db.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (1, CAST(? AS TEXT))"), {stored});
        QString whole;
        // The value read in one go, the reference that the slices must equal.
        db.eachRawRow(QStringLiteral("SELECT Name FROM Items"), {}, [&](const RawRow& row) { whole = row.text(0); });
        // The third argument picks the row. Here row 1 is the only row.
        std::unique_ptr<TextSlices> text = db.openText(QStringLiteral("Items"), QStringLiteral("Name"), 1);
        QVERIFY(text);
        QCOMPARE(text->bytes(), stored.size());
        // The digest is shared with the reader. It must stay empty before every slice is read, and
        // once the reader is destroyed it holds the hex SHA-256 of the stored bytes.
        const std::shared_ptr<const QByteArray> digest = text->digest();
        QString read;
        int slices = 0;
        // At most stored.size() + 1 reads, so a reader that never reaches its end stops the loop
        // instead of hanging. The empty row allows one read.
        while (!text->atEnd() && ++slices <= stored.size() + 1) {
            QVERIFY(digest->isEmpty());
            text->readInto(read, slice);
        }
        // The sizes are compared first, so a mismatch prints the lengths. QVERIFY then compares
        // the content without printing the long strings.
        QCOMPARE(read.size(), whole.size());
        QVERIFY(read == whole);
        text.reset();
        QCOMPARE(*digest, QCryptographicHash::hash(stored, QCryptographicHash::Sha256).toHex());
        // The connection's sha256() SQL function must give the same hex digest as the reader for
        // the stored value.
        QCOMPARE(db.scalar(QStringLiteral("SELECT sha256(Name) FROM Items")).toByteArray(), *digest);
    }

    // Until its last slice the reader holds its read, so another connection's write waits and
    // what is read is one version of the row; a row without text gives no reader.
    void textInSlicesHoldItsRead()
    {
        Database db;
        db.create(m_path, Steps);
        const QString first = QStringLiteral("first version ").repeated(2000);
        db.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (1, ?), (2, NULL)"), {first});
        // A NULL text, an integer column, and a row that does not exist each give no reader. A
        // table that does not exist raises instead.
        QVERIFY(!db.openText(QStringLiteral("Items"), QStringLiteral("Name"), 2));
        QVERIFY(db.scalar(QStringLiteral("SELECT sha256(Name) FROM Items WHERE Num = 2")).isNull());
        QVERIFY(!db.openText(QStringLiteral("Items"), QStringLiteral("Num"), 1));
        QVERIFY(!db.openText(QStringLiteral("Items"), QStringLiteral("Name"), 3));
        QVERIFY(errorOf([&] { db.openText(QStringLiteral("Nothing"), QStringLiteral("Name"), 1); }) != 0);

        // A second connection through Qt's SQLite driver with a busy timeout of 0, so a lock
        // conflict fails at once instead of waiting.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_path);
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(other.open());
        {
            QSqlQuery write(other);
            std::unique_ptr<TextSlices> text = db.openText(QStringLiteral("Items"), QStringLiteral("Name"), 1);
            QString read;
            // The first slice starts the read that holds the row's version until the last slice.
            text->readInto(read, 100);
            // The write starts and changes the row, but its COMMIT has to wait for the open read.
            // With a timeout of 0 it fails at once.
            QVERIFY(write.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(write.exec(QStringLiteral("UPDATE Items SET Name = 'second' WHERE Num = 1")));
            QVERIFY(!write.exec(QStringLiteral("COMMIT")));   // the reader's read stands in the way
            while (!text->atEnd())
                text->readInto(read, 1000);
            QVERIFY(read == first);
            // Once the reader has read its last slice it releases the read, and the same COMMIT
            // tried again succeeds.
            QVERIFY2(write.exec(QStringLiteral("COMMIT")), qPrintable(write.lastError().text()));
        }
        // The QSqlDatabase copy is emptied before removeDatabase, so Qt finds no handle still
        // using the connection.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Name FROM Items WHERE Num = 1")).toString(), QStringLiteral("second"));
    }

    void moves_data()
    {
        QTest::addColumn<int>("rows");
        // Rows 0, 1 and 5, so the empty case, the case where first equals last, and the general
        // case are each covered.
        QTest::newRow("empty") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("many rows") << 5;
    }

    void moves()
    {
        QFETCH(int, rows);
        Database db;
        db.create(m_path, Steps);
        fill(db, rows);
        Recordset rs(db, QStringLiteral("Items"), QString(), {}, QStringLiteral("Num"));
        QCOMPARE(rs.recordCount(), rows);
        if (rows == 0) {
            // With no rows, bof and eof are both true and moveFirst and moveLast change nothing.
            // value, moveNext and movePrevious raise NoCurrentRecord.
            QVERIFY(rs.bof() && rs.eof());
            rs.moveFirst();
            rs.moveLast();
            QVERIFY(rs.bof() && rs.eof());
            QCOMPARE(errorOf([&] { rs.value(QStringLiteral("Num")); }), long(VbError::NoCurrentRecord));
            QCOMPARE(errorOf([&] { rs.moveNext(); }), long(VbError::NoCurrentRecord));
            QCOMPARE(errorOf([&] { rs.movePrevious(); }), long(VbError::NoCurrentRecord));
            return;
        }
        QVERIFY(!rs.bof() && !rs.eof());
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 1);
        rs.moveLast();
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), rows);
        // moveNext from the last row gives eof with bof false. A second moveNext raises, and
        // movePrevious from eof goes back to the last row.
        rs.moveNext();
        QVERIFY(rs.eof() && !rs.bof());
        QCOMPARE(errorOf([&] { rs.value(QStringLiteral("Num")); }), long(VbError::NoCurrentRecord));
        QCOMPARE(errorOf([&] { rs.moveNext(); }), long(VbError::NoCurrentRecord));
        rs.movePrevious();
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), rows);
        rs.moveFirst();
        // movePrevious from the first row gives bof. Moving back once more raises.
        rs.movePrevious();
        QVERIFY(rs.bof() && !rs.eof());
        QCOMPARE(errorOf([&] { rs.movePrevious(); }), long(VbError::NoCurrentRecord));
        // "row N" finds "Row N" through NOCASE. absolutePosition counts from 0, so the last of 5
        // rows is at 4. A find that matches nothing leaves the recordset at eof.
        QVERIFY(rs.find(QStringLiteral("Name"), QStringLiteral("row %1").arg(rows)));
        QCOMPARE(rs.absolutePosition(), rows - 1);
        QVERIFY(!rs.find(QStringLiteral("Num"), rows + 1));
        QVERIFY(rs.eof());
    }

    // Rows stored in the browse order, and against it (then positions come from a key table).
    void findForward_data()
    {
        QTest::addColumn<bool>("storedInOrder");
        QTest::newRow("keys ascending") << true;
        QTest::newRow("keys in another order") << false;
    }

    void findForward()
    {
        QFETCH(bool, storedInOrder);
        Database db;
        db.create(m_path, Steps);
        // Duplicates differ only by case. In the reversed fill, step i inserts Num 5 - i with
        // names[4 - i], so names[k] always gets Num k + 1, and only the rowid order changes.
        const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("C"), QStringLiteral("A")};
        for (int i = 0; i < names.size(); ++i) {
            const int num = storedInOrder ? i + 1 : int(names.size()) - i;
            const QString name = storedInOrder ? names.at(i) : names.at(names.size() - 1 - i);
            db.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (?, ?)"), {num, name});
        }
        Recordset rs(db, QStringLiteral("Items"), QString(), {}, QStringLiteral("Num"));
        const QString byName = QStringLiteral("Name = ?");
        rs.moveLast();
        // From the last row, First finds "A" (Num 1) through NOCASE. Current stays on Num 1
        // because it matches. Next then moves to "a" (Num 3), and the search for "A" moves to Num
        // 5.
        QVERIFY(rs.findForward(byName, {QStringLiteral("a")}, Recordset::From::First));
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 1);
        QVERIFY(rs.findForward(byName, {QStringLiteral("a")}, Recordset::From::Current));
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 1);
        QVERIFY(rs.findForward(byName, {QStringLiteral("a")}, Recordset::From::Next));
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 3);
        QVERIFY(rs.findForward(byName, {QStringLiteral("A")}, Recordset::From::Next));
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 5);
        // Nothing further, and nothing at all: the position stays where it was.
        QVERIFY(!rs.findForward(byName, {QStringLiteral("A")}, Recordset::From::Next));
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 5);
        rs.moveFirst();
        rs.moveNext();
        QVERIFY(!rs.findForward(byName, {QStringLiteral("nobody")}, Recordset::From::First));
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 2);
        // Searching by Num = 4 finds the row named "C", the fourth name.
        QVERIFY(rs.findForward(QStringLiteral("Num = ?"), {4}, Recordset::From::First));
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("C"));
        // A row added through the recordset is found too.
        rs.addNew();
        rs.setValue(QStringLiteral("Num"), 0);
        rs.setValue(QStringLiteral("Name"), QStringLiteral("new"));
        rs.update();
        rs.moveFirst();
        QVERIFY(rs.findForward(byName, {QStringLiteral("NEW")}, Recordset::From::First));
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 0);
        QCOMPARE(rs.absolutePosition(), 5);
    }

    // A large selection opens with its ends only; whatever reaches between them must still see
    // the open's snapshot. Num runs 1..rows in the order, stored out of rowid order.
    void fillShuffled(Database& db, int rows)
    {
        // One transaction, so all the inserts commit once.
        Database::WriteTransaction t(db);
        for (int i = 0; i < rows; ++i) {
            // Because 7919 and rows share no factor, (i × 7919) % rows takes each value in
            // 0..rows-1 once. For example, with 1000 rows, i = 1 gives Num 920, so Num order
            // differs from rowid order.
            const int num = int((qint64(i) * 7919) % rows) + 1;
            db.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (?, ?)"), {num, QStringLiteral("Row %1").arg(num)});
        }
        t.commit();
    }

    void lazyKeys_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("countFirst");
        // Steps "action argument num position count": after the action the recordset stands on
        // the row with that Num ("eof": past the end) at that position, with that count ("-": not
        // asked, so the count may still be unread).
        QTest::newRow("last on an unread list, back into the middle") << u"last - 1000 999 1000|back 200 800 799 1000"_s << true;
        QTest::newRow("first, on into the middle") << u"first - 1 0 1000|on 100 101 100 1000"_s << true;
        QTest::newRow("count and last, then first") << u"last - 1000 999 1000|first - 1 0 1000|last - 1000 999 1000"_s << true;
        QTest::newRow("find beyond what is read") << u"find 500 500 499 1000|first - 1 0 1000|forward 777 777 776 1000"_s << true;
        // Deleting the last row leaves the recordset past the end, at position 999 with a count of
        // 999. One step back reaches Num 999.
        QTest::newRow("delete at the end") << u"last - 1000 999 1000|delete - eof 999 999|back 1 999 998 999|back 500 499 498 999"_s << true;
        // A row added here stays at the end, where it was put, when the middle is read later.
        QTest::newRow("insert at the end, then the middle")
            << u"add 0 0 1000 1001|back 1 1000 999 1001|first - 1 0 1001|on 900 901 900 1001|last - 0 1000 1001"_s << true;
        // Another program's row, sorting first: the keys read after it include it, and the
        // current row stays current.
        QTest::newRow("another connection adds, then the middle")
            << u"last - 1000 999 1000|other 0 1000 999 1000|back 100 900 900 1001|last - 1000 1000 1001"_s << true;
        // Another program deletes the current row: reading it says so, as with every key read,
        // and the keys read later keep it in its place until it is dropped.
        QTest::newRow("the current row deleted elsewhere, then the middle")
            << u"first - 1 0 1000|on 63 64 63 1000|gone - gone 63 1000|on 1 65 64 1000|back 2 63 62 1000"_s << true;
        // The same moves with the count unread until it is asked for.
        QTest::newRow("uncounted: back through the last keys into the middle")
            << u"last - 1000 - -|back 63 937 - -|back 1 936 935 1000|last - 1000 999 1000"_s << false;
        // The count is not asked for until a move passes the last row. Reaching eof then reads it.
        QTest::newRow("uncounted: past the last row") << u"last - 1000 - -|on 1 eof 1000 1000|back 1 1000 999 1000"_s << false;
        QTest::newRow("uncounted: first keys, then the count") << u"on 62 63 - -|back 63 bof - -|first - 1 0 1000"_s << false;
        QTest::newRow("uncounted: the end, then first and last") << u"last - 1000 - -|first - 1 - -|last - 1000 999 1000"_s << false;
        // Another program's row before the count is asked: the keys are then read as they are.
        QTest::newRow("uncounted: another connection adds")
            << u"last - 1000 - -|back 1 999 - -|other 0 999 999 1001|on 1 1000 1000 1001"_s << false;
        QTest::newRow("uncounted: a row added here") << u"last - 1000 - -|add 0 0 1000 1001|back 1 1000 999 1001"_s << false;
        // Another program's row at the end is next after the last row, counted or not.
        QTest::newRow("another connection adds at the end")
            << u"last - 1000 999 1000|other 1001 1000 999 1000|on 1 1001 1000 1001|on 1 eof 1001 1001"_s << true;
        QTest::newRow("uncounted: another connection adds at the end")
            << u"last - 1000 - -|other 1001 1000 - -|on 1 1001 - -|on 1 eof 1001 1001"_s << false;
        // Saved as the entry screen saves (written, then its key handed over): held once.
        QTest::newRow("saved here, then back and on")
            << u"last - 1000 999 1000|save 1001 1000 999 1001|last - 1001 1000 1001|back 2 999 998 1001|on 2 1001 1000 1001|"
               u"on 1 eof 1001 1001"_s
            << true;
        QTest::newRow("uncounted: saved here, then back and on")
            << u"last - 1000 - -|save 1001 1000 - -|last - 1001 - -|back 1 1000 - -|back 1 999 - -|on 2 1001 1000 1001"_s << false;
        // The browse opened again between the write and the hand-over of its key: its keys hold it already.
        QTest::newRow("uncounted: saved, opened again, then the key handed over")
            << u"reopened 1001 1 - -|last - 1001 - -|back 1 1000 - -|on 1 1001 - -|on 1 eof 1001 1001"_s << false;
        // An edit reads and writes its own row ("unread": no key between the ends read yet); one
        // of the column the order is by reads the keys first, so the row keeps its place this visit.
        QTest::newRow("uncounted: an edit at the end")
            << u"last - 1000 - -|back 1 999 - -|edit - 999 - -|unread - 999 - -|on 1 1000 - -|back 1 999 998 1000"_s << false;
        QTest::newRow("an edit at the start") << u"on 2 3 2 1000|edit - 3 2 1000|unread - 3 2 1000"_s << true;
        QTest::newRow("an edit of the order's column")
            << u"last - 1000 999 1000|renumber 0 0 999 1000|first - 1 0 1000|on 100 101 100 1000|last - 0 999 1000"_s << true;
        // A row found among the keys at either end is reached without the keys between.
        QTest::newRow("uncounted: found among the last keys") << u"find 990 990 - -|unread - 990 - -|on 10 1000 - -|on 1 eof 1000 1000"_s
                                                              << false;
        QTest::newRow("found among the first keys") << u"last - 1000 999 1000|find 5 5 4 1000|unread - 5 4 1000"_s << true;
        QTest::newRow("uncounted: found nowhere") << u"nofind 5000 eof 1000 1000|unread - eof 1000 1000|back 1 1000 999 1000"_s << false;
        QTest::newRow("uncounted: saved here, then found")
            << u"last - 1000 - -|save 1001 1000 - -|first - 1 - -|find 1001 1001 - -|unread - 1001 - -|back 1 1000 - -"_s << false;
    }

    // Runs one script against 1000 shuffled rows ordered by Num. With countFirst set, recordCount
    // is asked before any move, so the count is read before the keys between the ends.
    void lazyKeys()
    {
        QFETCH(QString, script);
        QFETCH(bool, countFirst);
        Database db;
        db.create(m_path, Steps);
        const int rows = 1000;
        fillShuffled(db, rows);
        Recordset rs(db, QStringLiteral("Items"), QString(), {}, QStringLiteral("Num"));
        // Opening an ordered selection of 1000 rows does not read all its keys.
        QVERIFY(!rs.allKeysRead());
        if (countFirst)
            QCOMPARE(rs.recordCount(), rows);
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 1);
        for (const QString& step : script.split(u'|')) {
            const QStringList w = step.split(u' ');
            QCOMPARE(w.size(), 5);
            const QString& action = w.at(0);
            const int n = w.at(1).toInt();
            if (action == u"last") {
                rs.moveLast();
            } else if (action == u"first") {
                rs.moveFirst();
            } else if (action == u"back" || action == u"on") {
                // n single moves in one direction, so keys between the ends are reached one at a
                // time.
                for (int i = 0; i < n; ++i)
                    action == u"back" ? rs.movePrevious() : rs.moveNext();
            } else if (action == u"find") {
                QVERIFY(rs.find(QStringLiteral("Num"), n));
            } else if (action == u"nofind") {
                QVERIFY(!rs.find(QStringLiteral("Num"), n));
            } else if (action == u"edit" || action == u"renumber") {
                const QString column = action == u"edit" ? QStringLiteral("Name") : QStringLiteral("Num");
                rs.setValue(column, action == u"edit" ? QVariant(QStringLiteral("edited")) : QVariant(n));
                rs.update();
                // Exactly one row has the recordset's key as rowid together with the value just
                // written, so the update reached the current row.
                QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Items WHERE rowid = ? AND \"%1\" = ?").arg(column),
                                   {rs.key(), rs.value(column)})
                             .toInt(),
                         1);
            } else if (action == u"unread") {
                QVERIFY2(!rs.allKeysRead(), qPrintable(step));
            } else if (action == u"forward") {
                QVERIFY(rs.findForward(QStringLiteral("Name = ?"), {QStringLiteral("row %1").arg(n)}, Recordset::From::First));
            } else if (action == u"delete") {
                rs.deleteCurrent();
            } else if (action == u"add") {
                rs.addNew();
                rs.setValue(QStringLiteral("Num"), n);
                rs.setValue(QStringLiteral("Name"), QStringLiteral("new"));
                rs.update();
            } else if (action == u"save") {
                // The row is inserted outside the recordset and its new rowid handed over with
                // appendKey, the way the entry screen saves.
                rs.appendKey(db.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (?, 'saved')"), {n}).lastInsertId().toLongLong());
            } else if (action == u"reopened") {
                // The requery already holds the inserted row, so appending its key must not list
                // it twice.
                const QVariant key = db.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (?, 'saved')"), {n}).lastInsertId();
                rs.requery();
                rs.appendKey(key.toLongLong());
            } else if (action == u"other") {
                // A separate connection on the same file. The recordset must report the change
                // through changedElsewhere.
                Database other;
                other.open(m_path);
                other.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (?, 'other')"), {n});
                QVERIFY(rs.changedElsewhere());
            } else if (action == u"gone") {
                Database other;
                other.open(m_path);
                // The current row is deleted through another connection, then reread. Reading the
                // row must now raise NoCurrentRecord, which the "gone" check below expects.
                other.exec(QStringLiteral("DELETE FROM Items WHERE Num = ?"), {rs.value(QStringLiteral("Num"))});
                rs.reread();
            }
            // The step text goes into every failure message of this step.
            const QByteArray where = "after " + step.toUtf8();
            if (w.at(2) == u"eof")
                QVERIFY2(rs.eof(), where.constData());
            else if (w.at(2) == u"bof")
                QVERIFY2(rs.bof() && !rs.eof(), where.constData());
            else if (w.at(2) == u"gone")
                QVERIFY2(errorOf([&] { rs.value(QStringLiteral("Num")); }) == VbError::NoCurrentRecord, where.constData());
            else
                QVERIFY2(!rs.bof() && !rs.eof() && rs.value(QStringLiteral("Num")).toInt() == w.at(2).toInt(), where.constData());
            if (w.at(3) != u"-")
                QVERIFY2(rs.absolutePosition() == w.at(3).toInt(), where.constData());
            if (w.at(4) != u"-")
                QVERIFY2(rs.recordCount() == w.at(4).toInt(), where.constData());
        }
        // After the script, a requery must agree with the table: the same count, and the first row
        // holding the lowest Num.
        rs.requery();
        QCOMPARE(rs.recordCount(), db.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toInt());
        QCOMPARE(rs.value(QStringLiteral("Num")), db.scalar(QStringLiteral("SELECT MIN(Num) FROM Items")));
    }

    // Orders the ends are read by: turned round term by term, with the order's own ties.
    void lazyKeysOrders_data()
    {
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("descending") << u"Num DESC"_s;
        // ASC on an expression, then Num. Each term must be turned round to read the last keys.
        QTest::newRow("an expression and ASC") << u"CAST(Name AS TEXT) ASC, Num"_s;
        // Done holds only 0, 1 or 2 (Num % 3), so 200 rows share each value and only rowid breaks
        // the ties. The expected list below adds ", rowid" for this reason.
        QTest::newRow("ties left to rowid") << u"Done"_s;
    }

    void lazyKeysOrders()
    {
        QFETCH(QString, orderBy);
        Database db;
        db.create(m_path, Steps);
        fillShuffled(db, 600);
        db.exec(QStringLiteral("UPDATE Items SET Done = Num % 3"));
        // Expected rowids in browse order, used to check each place on the walk back from the last
        // row.
        const QList<qint64> all = db.integers(QStringLiteral("SELECT rowid FROM Items ORDER BY ") + orderBy + QStringLiteral(", rowid"));
        Recordset rs(db, QStringLiteral("Items"), QString(), {}, orderBy);
        QVERIFY(!rs.allKeysRead());
        // Num is unique, so it gives back the rowid of the current row.
        const auto rowidHere = [&] { return db.scalar(QStringLiteral("SELECT rowid FROM Items WHERE Num = ?"), {rs.value(QStringLiteral("Num"))}).toLongLong(); };
        rs.moveLast();
        // Walking one step at a time from the last row to the first, each row must be the one at
        // that place in the full order, including the keys read between the ends on the way.
        for (int p = int(all.size()) - 1; p >= 0; --p) {
            QVERIFY(!rs.bof());
            QCOMPARE(rowidHere(), all.at(p));
            rs.movePrevious();
        }
        QVERIFY(rs.bof());
    }

    void addNewUpdateRequery()
    {
        Database db;
        db.create(m_path, Steps);
        fill(db, 2);
        Recordset rs(db, QStringLiteral("Items"), QString(), {}, QStringLiteral("Num"));
        rs.addNew();
        // A new row's Name starts as NULL. After update, the recordset stands on the new row, and
        // Done holds the column's DEFAULT of 0.
        QVERIFY(rs.value(QStringLiteral("Name")).isNull());
        rs.setValue(QStringLiteral("Num"), 3);
        rs.setValue(QStringLiteral("Name"), QStringLiteral("third"));
        rs.update();
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.text(QStringLiteral("Name")), QStringLiteral("third"));
        QCOMPARE(rs.value(QStringLiteral("Done")).toInt(), 0);

        rs.addNew();
        // Num 1 already exists, so update raises ProviderConstraint. cancelUpdate drops the
        // pending row, and the table still holds 3 rows.
        rs.setValue(QStringLiteral("Num"), 1);   // refused: Num is unique
        QCOMPARE(errorOf([&] { rs.update(); }), long(VbError::ProviderConstraint));
        rs.cancelUpdate();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toInt(), 3);

        db.exec(QStringLiteral("INSERT INTO Items (Num, Name) VALUES (0, 'zero')"));   // another program's row
        // The recordset does not see the new row until requery. It then has 4 rows and stands on
        // Num 0, which sorts first. deleteCurrent removes that row from the table.
        QCOMPARE(rs.recordCount(), 3);
        rs.requery();
        QCOMPARE(rs.recordCount(), 4);
        QCOMPARE(rs.value(QStringLiteral("Num")).toInt(), 0);
        rs.deleteCurrent();
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toInt(), 3);
        // Asking for a column that does not exist raises ProviderError.
        QCOMPARE(errorOf([&] { rs.value(QStringLiteral("nosuchcolumn")); }), long(VbError::ProviderError));
    }

    void countPlusOneIsUniqueAcrossProcesses()
    {
        {
            // The file is made and closed before the children start, because open never creates
            // one.
            Database db;
            db.create(m_path, Steps);
        }
        StartGate gate;
        QList<QProcess*> children;
        for (int i = 0; i < 3; ++i) {
            auto* p = new QProcess(this);
            // Each child is this same program run with --child, the file, 40 rows and the gate's
            // folder. main sends it to childMain.
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), m_path, QStringLiteral("40"), gate.folder()});
            children << p;
        }
        // The gate opens only after all three children have arrived, so their inserts overlap in
        // time.
        QVERIFY(gate.openWhenReady(3));
        for (QProcess* p : children) {
            // Each child gets up to 120 seconds and must exit with 0.
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }
        Database db;
        db.open(m_path);
        // 120 rows, 120 different Num values and a maximum of 120 together mean the numbers are
        // exactly 1..120, with no number taken twice and none skipped.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toInt(), 120);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT Num) FROM Items")).toInt(), 120);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(Num) FROM Items")).toInt(), 120);
    }
};

int main(int argc, char** argv)
{
    // Exactly four arguments after the program name, the first being --child, start the child role
    // instead of the tests. The count is read with atoi.
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    // Any other command line runs the test slots, with the arguments passed on to QTest.
    QCoreApplication app(argc, argv);
    TestDatabase t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_database.moc"
