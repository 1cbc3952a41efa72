// A row read straight from the engine gives the bytes and counts the Qt driver's values would.
#include "common/reports/AnsiRow.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/VbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Copies the bytes of the view into a QByteArray so QCOMPARE can compare and print them. readAll
// calls this inside the per-row callback, so each Read keeps its own bytes.
QByteArray bytesOf(std::string_view v)
{
    return QByteArray(v.data(), qsizetype(v.size()));
}

} // namespace

// Each test runs against a new database file: init creates it with table T and cleanup removes it,
// so every test starts with an empty table.
class TestAnsiRow : public QObject
{
    Q_OBJECT

private:
    // Holds the database file for the whole run. The directory and everything in it are removed
    // when the object is destroyed.
    QTemporaryDir m_dir;
    Database m_db;

    // One value as the three accessors report it: the encoded bytes, how many characters the
    // encoding could not hold, and the text.
    struct Read
    {
        QByteArray ansi;
        qsizetype unheld;
        QString text;
    };
    // Every row of the statement, column `column` of `row`.
    QList<Read> readAll(const QString& sql, const QList<QByteArray>& columns, int column)
    {
        QList<Read> out;
        AnsiRow row(columns);
        // readEach calls the lambda once per row. The three values are read inside it, while the
        // row holds that row's data.
        row.readEach(m_db, sql, {}, [&] { out.append(Read{bytesOf(row.ansi(column)), row.unheld(column), row.text(column)}); });
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // Columns v and w have no declared type, t is declared TEXT and n is declared INTEGER.
        // These are the three kinds of column that sameAsDriver compares.
        m_db.create(m_dir.filePath(QStringLiteral("rows.db")),
                    {SchemaStep{1, {QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, v, w, t TEXT, n INTEGER)")}}});
    }
    void cleanup()
    {
        // The path is read before close, and the file is removed after it, so the next init does
        // not find last test's rows.
        const QString path = m_db.path();
        m_db.close();
        QFile::remove(path);
    }

    // A column without a declared type keeps what was stored: numbers stay numbers. One declared
    // as text holds text (or bytes) whatever was stored; one declared INTEGER keeps a real that is
    // not whole.
    void sameAsDriver_data()
    {
        // Each row names the column to store into, the value bound to the insert, the bytes ansi()
        // must give and the count unheld() must give.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<int>("unheld");
        // A stored NULL reads as no bytes and counts no unheld characters.
        QTest::newRow("null") << "v" << QVariant() << QByteArray() << 0;
        QTest::newRow("integer") << "v" << QVariant(qlonglong(-7)) << QByteArray("-7") << 0;
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly. The exact digits show
        // that integers are written from the integer itself and never pass through a double.
        QTest::newRow("large integer") << "v" << QVariant(qlonglong(9007199254740993)) << QByteArray("9007199254740993") << 0;
        QTest::newRow("real") << "v" << QVariant(2.5) << QByteArray("2.5") << 0;
        // A whole real prints without a trailing ".0". 0.1 prints in its shortest form rather than
        // with 17 digits, and 1e20 uses the exponent form "1e+20".
        QTest::newRow("real, whole") << "v" << QVariant(1.0) << QByteArray("1") << 0;
        QTest::newRow("real, shortest") << "v" << QVariant(0.1) << QByteArray("0.1") << 0;
        QTest::newRow("real, large") << "v" << QVariant(1e20) << QByteArray("1e+20") << 0;
        QTest::newRow("ascii") << "v" << QVariant(QStringLiteral("plain, text")) << QByteArray("plain, text") << 0;
        // Each character the encoding holds becomes one byte, so six characters give six bytes and
        // none count as unheld.
        QTest::newRow("in the encoding") << "v" << QVariant(QStringLiteral("\u00dcn\u00efc\u00f8d\u00e9 \u20ac"))
                                         << QByteArray("\xdcn\xef" "c\xf8" "d\xe9 \x80") << 0;
        // Five code points give five bytes, with '?' for each one the encoding lacks. The emoji is
        // two UTF-16 units, yet it becomes a single '?' and counts once: Ł, ź and the emoji make
        // 3.
        QTest::newRow("outside it") << "v" << QVariant(QStringLiteral("\u0141\u00f3d\u017a\U0001F600")) << QByteArray("?\xf3" "d??") << 3;
        // A stored blob is read as UTF-8 and encoded again: the four stored bytes come back as
        // three.
        QTest::newRow("bytes") << "v" << QVariant(QByteArray("AB\xc3\xa9")) << QByteArray("AB\xe9") << 0;
        // CR LF and a lone CR both pass through unchanged; no line break is normalised.
        QTest::newRow("line breaks") << "v" << QVariant(QStringLiteral("a\r\nb\rc")) << QByteArray("a\r\nb\rc") << 0;
        QTest::newRow("text, null") << "t" << QVariant() << QByteArray() << 0;
        // In the TEXT column a stored real reads back as its text, "2.5".
        QTest::newRow("text, a real stored") << "t" << QVariant(2.5) << QByteArray("2.5") << 0;
        QTest::newRow("text, unheld") << "t" << QVariant(QStringLiteral("\u0141")) << QByteArray("?") << 1;
        QTest::newRow("text, bytes") << "t" << QVariant(QByteArray("\xc3\xa9")) << QByteArray("\xe9") << 0;
        // In the INTEGER column a real that is not whole stays a real. The whole 3.0 reads as "3".
        QTest::newRow("integer, a real stored") << "n" << QVariant(0.1) << QByteArray("0.1") << 0;
        QTest::newRow("integer, whole") << "n" << QVariant(3.0) << QByteArray("3") << 0;
    }
    void sameAsDriver()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, ansi);
        QFETCH(int, unheld);
        // The column name is pasted into the SQL from the test data, while the value is bound as a
        // parameter, so NULLs, blobs and reals keep their types.
        m_db.exec(QStringLiteral("INSERT INTO T (%1) VALUES (?)").arg(column), {value});
        // Only one name is requested, so that column is index 0.
        const QList<Read> rows = readAll(QStringLiteral("SELECT %1 FROM T").arg(column), {column.toLatin1()}, 0);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).ansi, ansi);
        QCOMPARE(rows.at(0).unheld, qsizetype(unheld));
        // Encoding text() must give exactly ansi(), so the two accessors never disagree, whether
        // or not text() still holds the unheld characters.
        QCOMPARE(AnsiText::encode(rows.at(0).text), ansi);
    }

    // Plain is ASCII without a control character or a quote, wherever the byte that spoils it stands: in the
    // first word, in the last bytes that are not a whole word, or alone.
    void plainValues_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("plain");
        QTest::newRow("empty") << QByteArray("") << true;
        QTest::newRow("one letter") << QByteArray("a") << true;
        // With the scan taking whole words and then the bytes left over: 7 bytes are all leftover,
        // 8 are one whole word, and 17 are two words plus one leftover byte.
        QTest::newRow("seven") << QByteArray("abcdefg") << true;
        QTest::newRow("eight, a blank last") << QByteArray("abc def ") << true;
        QTest::newRow("seventeen") << QByteArray("0123456789abcdefg") << true;
        // The single quote, backslash and backtick are plain. Only the double quote spoils a
        // value.
        QTest::newRow("all printable") << QByteArray("!#$%&'()*+,-./:;<=>?@[\\]^_`{|}~") << true;
        QTest::newRow("a quote alone") << QByteArray("\"") << false;
        QTest::newRow("a quote, three") << QByteArray("a\"b") << false;
        QTest::newRow("a quote, fifth of six") << QByteArray("abcd\"f") << false;
        QTest::newRow("a quote, first of nine") << QByteArray("\"bcdefghi") << false;
        QTest::newRow("a quote, last of nine") << QByteArray("abcdefgh\"") << false;
        QTest::newRow("LF, second of two") << QByteArray("a\n") << false;
        QTest::newRow("CR in the last bytes") << QByteArray("0123456789ab\rd") << false;
        QTest::newRow("a tab in the first word") << QByteArray("ab\tdefghijk") << false;
        QTest::newRow("a byte above ASCII") << QByteArray("abcdefghij\xc3\xa9") << false;
        // DEL is within ASCII and is neither a line break nor a quote, so the value stays plain.
        QTest::newRow("DEL: no break, no quote") << QByteArray("a\x7f") << true;
    }
    void plainValues()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, plain);
        // The bytes are stored as UTF-8-decoded text, so the row above ASCII stores a real
        // non-ASCII character rather than a blob.
        m_db.exec(QStringLiteral("INSERT INTO T (t) VALUES (?)"), {QString::fromUtf8(value)});
        AnsiRow row(QList<QByteArray>{"t"});
        // Counting the calls proves the callback ran. A QCOMPARE inside the lambda only returns
        // from the lambda, and it would never run at all if no row came back.
        int rows = 0;
        row.readEach(m_db, QStringLiteral("SELECT t FROM T"), {}, [&] {
            ++rows;
            QCOMPARE(row.plain(0), plain);
        });
        QCOMPARE(rows, 1);
    }

    // Columns are found by name without regard to case, in any order; one the statement lacks
    // reads empty; a NULL after a value with unheld characters counts none.
    void columnsAndCounts()
    {
        // The first row's v starts with a character the encoding lacks. The second row's v is
        // NULL, so the count must go back to zero between rows.
        m_db.exec(QStringLiteral("INSERT INTO T (v, w) VALUES (?, ?)"), {QStringLiteral("\u0141x"), QStringLiteral("one")});
        m_db.exec(QStringLiteral("INSERT INTO T (v, w) VALUES (?, ?)"), {QVariant(), QStringLiteral("two")});
        const QString sql = QStringLiteral("SELECT w, v FROM T ORDER BY id");
        // The names are asked for in upper case and in a different order from the SELECT, with one
        // the statement lacks, so index 1 means "V" wherever v stands in the statement.
        const QList<Read> v = readAll(sql, {"missing", "V", "W"}, 1);
        QCOMPARE(v.size(), 2);
        QCOMPARE(v.at(0).ansi, QByteArray("?x"));
        QCOMPARE(v.at(0).unheld, qsizetype(1));
        QCOMPARE(v.at(1).ansi, QByteArray());
        QCOMPARE(v.at(1).unheld, qsizetype(0));
        const QList<Read> w = readAll(sql, {"missing", "V", "W"}, 2);
        QCOMPARE(w.at(1).ansi, QByteArray("two"));
        // Index 0 is the name the statement lacks: it reads as no bytes and null text on every
        // row.
        const QList<Read> missing = readAll(sql, {"missing", "V", "W"}, 0);
        QCOMPARE(missing.at(0).ansi, QByteArray());
        QCOMPARE(missing.at(0).text, QString());
    }

    // A statement the engine refuses raises, as one through the driver does.
    void refusedStatementRaises()
    {
        AnsiRow row(1);
        int rows = 0;
        bool raised = false;
        try {
            // The engine refuses the unknown column, so readEach throws before any row and the
            // callback never runs.
            row.readEach(m_db, QStringLiteral("SELECT nosuch FROM T"), {}, [&] { ++rows; });
        } catch (const VbError& e) {
            // raised is true only for a provider error whose description names the column. Any
            // other VbError leaves it false, and any other exception fails the test.
            raised = e.number() == VbError::ProviderError && e.description().contains(QLatin1String("nosuch"));
        }
        QVERIFY(raised);
        QCOMPARE(rows, 0);
    }
};

// The test touches no widgets, so it needs no GUI application.
QTEST_GUILESS_MAIN(TestAnsiRow)
#include "tst_ansirow.moc"
