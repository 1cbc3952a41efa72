// The lazily read recordset against one read whole at the open, over the same file: seeded
// random moves, searches, rows added and deleted here, and another connection's inserts and
// deletes. After every step both stand on the same key with the same BOF/EOF, and whenever
// asked, the same count and position. The lazy one reads its keys between the ends at a moment
// of its own; the whole one is brought to the file at that moment, as the lazy one was.
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "support/ErrorOf.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QList<SchemaStep> Steps = {{1, {u"CREATE TABLE Items (Num INTEGER NOT NULL UNIQUE, Name TEXT COLLATE NOCASE)"_s}}};

// The rows of the selection as the file holds them now, in the selection's order.
QList<qint64> fileKeys(Database& db, const QString& where, const QString& orderBy)
{
    return db.integers(u"SELECT rowid FROM Items"_s + (where.isEmpty() ? QString() : u" WHERE "_s + where) + u" ORDER BY "_s + orderBy
                       + u", rowid"_s);
}

} // namespace

class TestRecordsetModel final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_serial = 0;

private Q_SLOTS:
    void againstTheWholeRead_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("read whole at the open") << 120 << QString() << u"Num"_s;
        QTest::newRow("just past what the open reads") << 300 << QString() << u"Num"_s;
        QTest::newRow("large, newest first, a selection") << 900 << u"Num % 3 <> 0"_s << u"Num DESC"_s;
    }

    void againstTheWholeRead()
    {
        QFETCH(int, rows);
        QFETCH(QString, where);
        QFETCH(QString, orderBy);
        // The rows added here stay at the end until another computer's commit is read; where
        // they sort last anyway, the first and last rows are the file's.
        const bool addsSortLast = !orderBy.endsWith(u"DESC"_s);
        const int sequences = 8;
        const int steps = 250;
        for (int seed = 1; seed <= sequences; ++seed) {
            const QString path = m_dir.filePath(u"model%1.mdb"_s.arg(++m_serial));
            Database db;
            db.create(path, Steps);
            {
                Database::WriteTransaction t(db);
                for (int i = 1; i <= rows; ++i)
                    db.exec(u"INSERT INTO Items (Num, Name) VALUES (?, ?)"_s, {i * 2, u"row %1"_s.arg(i * 2)});
                t.commit();
            }
            Database other;
            other.open(path);
            // Commits that need not reach the disk: the test is about what each connection sees.
            db.exec(u"PRAGMA synchronous = OFF"_s);
            other.exec(u"PRAGMA synchronous = OFF"_s);
            QRandomGenerator random(quint32(seed * 7919 + rows));
            Recordset lazy(db, u"Items"_s, where, {}, orderBy);
            Recordset whole(db, u"Items"_s, where, {}, orderBy, Recordset::Opening::Whole);
            QCOMPARE(lazy.allKeysRead(), fileKeys(db, where, orderBy).size() <= Recordset::ReadWholeUpTo);
            QStringList done;
            auto num = [&](Database& on, const char* extreme) {
                return on.scalar(u"SELECT "_s + QLatin1String(extreme) + u"(Num) FROM Items"_s).toLongLong();
            };
            for (int step = 0; step < steps; ++step) {
                const bool unread = !lazy.allKeysRead();
                // Runs one action on the lazy one, then on the whole one, which first reads the
                // file when the lazy one read its keys in that action.
                auto both = [&](auto&& action) {
                    const long lazyError = errorOf([&] { action(lazy); });
                    if (unread && lazy.allKeysRead())
                        whole.catchUp();
                    const long wholeError = errorOf([&] { action(whole); });
                    return std::pair{lazyError, wholeError};
                };
                const int pick = random.bounded(100);
                QString what;
                std::pair<long, long> errors{0, 0};
                if (pick < 16) {
                    // As the main window's Move First and Move Last: the file as it is now.
                    const bool toFirst = pick < 8;
                    what = toFirst ? u"first"_s : u"last"_s;
                    errors = both([&](Recordset& rs) {
                        rs.catchUp();
                        toFirst ? rs.moveFirst() : rs.moveLast();
                        rs.moveOverDeleted(toFirst);
                    });
                    const QList<qint64> keys = fileKeys(db, where, orderBy);
                    if (addsSortLast)
                        QVERIFY2(lazy.key() == (keys.isEmpty() ? -1 : toFirst ? keys.first() : keys.last()), qPrintable(done.join(u' ')));
                } else if (pick < 46) {
                    const bool forward = random.bounded(2) == 0;
                    const int count = random.bounded(3) == 0 ? int(random.bounded(1, 90)) : 1;
                    what = (forward ? u"next"_s : u"previous"_s) + QString::number(count);
                    errors = both([&](Recordset& rs) {
                        for (int i = 0; i < count; ++i) {
                            forward ? rs.moveNext() : rs.movePrevious();
                            rs.moveOverDeleted(forward);
                        }
                    });
                } else if (pick < 56) {
                    // A number in the file, one another program just deleted, or one never stored.
                    const qint64 n = random.bounded(2) == 0 ? random.bounded(1, int(num(db, "MAX")) + 3)
                                                            : num(db, random.bounded(2) == 0 ? "MAX" : "MIN");
                    const bool forward = random.bounded(2) == 0;
                    what = (forward ? u"forward"_s : u"find"_s) + QString::number(n);
                    bool lazyFound = false;
                    bool wholeFound = false;
                    const long lazyError = errorOf([&] {
                        lazyFound = forward ? lazy.findForward(u"Num = ?"_s, {n}, Recordset::From::First) : lazy.find(u"Num"_s, n);
                    });
                    if (unread && lazy.allKeysRead())
                        whole.catchUp();
                    const long wholeError = errorOf([&] {
                        wholeFound = forward ? whole.findForward(u"Num = ?"_s, {n}, Recordset::From::First) : whole.find(u"Num"_s, n);
                    });
                    errors = {lazyError, wholeError};
                    const QList<qint64> hit =
                        db.integers(u"SELECT rowid FROM Items WHERE Num = ?"_s + (where.isEmpty() ? QString() : u" AND "_s + where), {n});
                    QVERIFY2(lazyFound == wholeFound && lazyFound == !hit.isEmpty(), qPrintable(done.join(u' ') + u' ' + what));
                    if (lazyFound)
                        QVERIFY2(lazy.key() == hit.first(), qPrintable(done.join(u' ') + u' ' + what));
                } else if (pick < 66) {
                    what = u"count"_s;
                    int lazyCount = -1;
                    int lazyPos = -2;
                    both([&](Recordset& rs) {
                        if (&rs == &lazy) {
                            lazyCount = rs.recordCount();
                            lazyPos = rs.absolutePosition();
                        }
                    });
                    QVERIFY2(lazyCount == whole.recordCount() && lazyPos == whole.absolutePosition(),
                             qPrintable(done.join(u' ') + u" count " + QString::number(lazyCount) + u'/'
                                        + QString::number(whole.recordCount()) + u" at " + QString::number(lazyPos) + u'/'
                                        + QString::number(whole.absolutePosition())));
                } else if (pick < 74) {
                    // Saved here, as the entry screen saves: written, then its key joins both.
                    const qint64 n = num(db, "MAX") + 1;
                    what = u"add"_s + QString::number(n);
                    const qint64 rowid =
                        db.exec(u"INSERT INTO Items (Num, Name) VALUES (?, 'here')"_s, {n}).lastInsertId().toLongLong();
                    const bool selected = db.scalar(u"SELECT COUNT(*) FROM Items WHERE rowid = ?"_s
                                                        + (where.isEmpty() ? QString() : u" AND "_s + where),
                                                    {rowid})
                                              .toInt()
                        == 1;
                    if (selected)
                        errors = both([&](Recordset& rs) { rs.appendKey(rowid); });
                } else if (pick < 78) {
                    what = u"delete"_s;
                    // The lazy one reads its keys before it deletes, while the row is still there.
                    if (!lazy.bof() && !lazy.eof()) {
                        if (unread)
                            whole.catchUp();
                        errors = both([](Recordset& rs) { rs.deleteCurrent(); });
                    }
                } else if (pick < 81) {
                    // Opened again, as the main window does after another computer's save.
                    what = u"reopen"_s;
                    lazy.requery();
                    whole.requery();
                } else if (pick < 90) {
                    // Another computer's order: the next number, now and then one before all.
                    const qint64 n = random.bounded(4) == 0 ? num(other, "MIN") - 1 : num(other, "MAX") + 1;
                    what = u"other-add"_s + QString::number(n);
                    other.exec(u"INSERT INTO Items (Num, Name) VALUES (?, 'other')"_s, {n});
                } else {
                    // Another computer deletes a row: often the one stood on.
                    const qint64 current = lazy.key();
                    const QList<qint64> keys = fileKeys(other, QString(), u"Num"_s);
                    if (keys.isEmpty())
                        continue;
                    const qint64 gone = current >= 0 && random.bounded(2) == 0 ? current : keys.at(random.bounded(int(keys.size())));
                    what = u"other-delete"_s;
                    other.exec(u"DELETE FROM Items WHERE rowid = ?"_s, {gone});
                }
                done << what;
                const QByteArray trail = (u"seed "_s + QString::number(seed) + u": "_s + done.join(u' ')).toUtf8();
                QVERIFY2(errors.first == errors.second, trail.constData());
                QVERIFY2(lazy.bof() == whole.bof() && lazy.eof() == whole.eof(), trail.constData());
                QVERIFY2(lazy.key() == whole.key(), trail.constData());
            }
            QCOMPARE(lazy.recordCount(), whole.recordCount());
            QCOMPARE(lazy.absolutePosition(), whole.absolutePosition());
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordsetModel)
#include "tst_recordsetmodel.moc"
