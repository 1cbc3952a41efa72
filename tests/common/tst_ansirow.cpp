// A row read straight from the engine gives the bytes and counts the Qt driver's values give.
#include "common/reports/AnsiRow.h"

#include "platform/AnsiText.h"
#include "platform/Database.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

namespace {

QByteArray bytesOf(std::string_view v)
{
    return QByteArray(v.data(), qsizetype(v.size()));
}

} // namespace

class TestAnsiRow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Database m_db;

    struct Read
    {
        QByteArray ansi;
        qsizetype unheld;
        QString text;
    };
    // Every row of the statement, column `column` of `row`, by one path or the other.
    QList<Read> readAll(const QString& sql, const QList<QByteArray>& columns, int column, bool raw)
    {
        QList<Read> out;
        AnsiRow row(columns);
        auto keep = [&] { out.append(Read{bytesOf(row.ansi(column)), row.unheld(column), row.text(column)}); };
        if (raw) {
            if (!m_db.eachRawRow(sql, {}, [&](sqlite3_stmt* s) {
                    row.read(s);
                    keep();
                }))
                qWarning("not the engine's own connection");
        } else {
            QSqlQuery q = m_db.exec(sql);
            while (q.next()) {
                row.read(q);
                keep();
            }
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_db.create(m_dir.filePath(QStringLiteral("rows.db")), {SchemaStep{1, {QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, v, w)")}}});
    }
    void cleanup()
    {
        const QString path = m_db.path();
        m_db.close();
        QFile::remove(path);
    }

    // A column without a declared type keeps what was stored: numbers stay numbers.
    void sameAsDriver_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("ansi");
        QTest::addColumn<int>("unheld");
        QTest::newRow("null") << QVariant() << QByteArray() << 0;
        QTest::newRow("integer") << QVariant(qlonglong(-7)) << QByteArray("-7") << 0;
        QTest::newRow("large integer") << QVariant(qlonglong(9007199254740993)) << QByteArray("9007199254740993") << 0;
        QTest::newRow("real") << QVariant(2.5) << QByteArray("2.5") << 0;
        QTest::newRow("real, whole") << QVariant(1.0) << QByteArray("1") << 0;
        QTest::newRow("real, shortest") << QVariant(0.1) << QByteArray("0.1") << 0;
        QTest::newRow("real, large") << QVariant(1e20) << QByteArray("1e+20") << 0;
        QTest::newRow("ascii") << QVariant(QStringLiteral("plain, text")) << QByteArray("plain, text") << 0;
        QTest::newRow("in the encoding") << QVariant(QStringLiteral("\u00dcn\u00efc\u00f8d\u00e9 \u20ac"))
                                         << QByteArray("\xdcn\xef" "c\xf8" "d\xe9 \x80") << 0;
        QTest::newRow("outside it") << QVariant(QStringLiteral("\u0141\u00f3d\u017a\U0001F600")) << QByteArray("?\xf3" "d??") << 3;
        QTest::newRow("bytes") << QVariant(QByteArray("AB\xc3\xa9")) << QByteArray("AB\xe9") << 0;
        QTest::newRow("line breaks") << QVariant(QStringLiteral("a\r\nb\rc")) << QByteArray("a\r\nb\rc") << 0;
    }
    void sameAsDriver()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, ansi);
        QFETCH(int, unheld);
        m_db.exec(QStringLiteral("INSERT INTO T (v) VALUES (?)"), {value});
        const QString sql = QStringLiteral("SELECT v FROM T");
        for (const bool raw : {true, false}) {
            const QList<Read> rows = readAll(sql, {"v"}, 0, raw);
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.at(0).ansi, ansi);
            QCOMPARE(rows.at(0).unheld, qsizetype(unheld));
            QCOMPARE(AnsiText::encode(rows.at(0).text), ansi);
        }
    }

    // Columns are found by name without regard to case, in any order; one the statement lacks
    // reads empty; a NULL after a value with unheld characters counts none.
    void columnsAndCounts()
    {
        m_db.exec(QStringLiteral("INSERT INTO T (v, w) VALUES (?, ?)"), {QStringLiteral("\u0141x"), QStringLiteral("one")});
        m_db.exec(QStringLiteral("INSERT INTO T (v, w) VALUES (?, ?)"), {QVariant(), QStringLiteral("two")});
        const QString sql = QStringLiteral("SELECT w, v FROM T ORDER BY id");
        for (const bool raw : {true, false}) {
            const QList<Read> v = readAll(sql, {"missing", "V", "W"}, 1, raw);
            QCOMPARE(v.size(), 2);
            QCOMPARE(v.at(0).ansi, QByteArray("?x"));
            QCOMPARE(v.at(0).unheld, qsizetype(1));
            QCOMPARE(v.at(1).ansi, QByteArray());
            QCOMPARE(v.at(1).unheld, qsizetype(0));
            const QList<Read> w = readAll(sql, {"missing", "V", "W"}, 2, raw);
            QCOMPARE(w.at(1).ansi, QByteArray("two"));
            const QList<Read> missing = readAll(sql, {"missing", "V", "W"}, 0, raw);
            QCOMPARE(missing.at(0).ansi, QByteArray());
            QCOMPARE(missing.at(0).text, QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestAnsiRow)
#include "tst_ansirow.moc"
