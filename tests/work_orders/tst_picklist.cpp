#include "work_orders/PickList.h"

#include "platform/VbError.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestPickList final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    int m_serial = 0;

private Q_SLOTS:
    void init()
    {
        m_path = m_dir.filePath(QStringLiteral("list%1.txt").arg(++m_serial));
    }

    // What the file holds and what reads back, including lists typed by hand or by the old writer.
    void readsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("quoted, CRLF") << QByteArray("\"BOB\"\r\n\"ANN\"\r\n") << QStringList{"BOB", "ANN"};
        QTest::newRow("blanks kept inside quotes") << QByteArray("\"  PAD  \"\r\n") << QStringList{"  PAD  "};
        QTest::newRow("comma inside quotes") << QByteArray("\"SMITH, JOHN\"\r\n") << QStringList{"SMITH, JOHN"};
        QTest::newRow("doubled quote") << QByteArray("\"12\"\" PIPE\"\r\n") << QStringList{"12\" PIPE"};
        QTest::newRow("unquoted line split at commas") << QByteArray("ANN, BOB ,CY\r\n") << QStringList{"ANN", "BOB", "CY"};
        QTest::newRow("two quoted on a line") << QByteArray("\"A\",\"B\"\r\n") << QStringList{"A", "B"};
        QTest::newRow("LF only, no last line end") << QByteArray("\"A\"\n\"B\"") << QStringList{"A", "B"};
        QTest::newRow("empty lines skipped") << QByteArray("\r\n\"A\"\r\n\r\n") << QStringList{"A"};
        QTest::newRow("Windows-1252") << QByteArray("\"CAF\xC9 \x80\"\r\n") << QStringList{QStringLiteral("CAF\u00C9 \u20AC")};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }

    void readsFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        putBytes(m_path, bytes);
        QCOMPARE(PickListFile::read(m_path), entries);
    }

    void roundTripsEveryEntry()
    {
        const QStringList entries{QStringLiteral("  LEADING AND TRAILING  "), QStringLiteral("SMITH, JOHN"), QStringLiteral("3/4\" VALVE"),
                                  QStringLiteral("\"QUOTED\""), QStringLiteral(""), QStringLiteral("CAF\u00C9"), QStringLiteral(",")};
        PickListFile::write(m_path, entries);
        QCOMPARE(PickListFile::read(m_path), entries);
        QVERIFY(bytesOf(m_path).startsWith("\"  LEADING AND TRAILING  \"\r\n\"SMITH, JOHN\"\r\n\"3/4\"\" VALVE\"\r\n"));
        QVERIFY(bytesOf(m_path).contains("\"CAF\xC9\"\r\n"));
        // What the file's encoding lacks is written as "?", never as a control byte.
        PickListFile::write(m_path, {QStringLiteral("\u0141\u00D3D\u0179 \u6F22")});
        QCOMPARE(bytesOf(m_path), QByteArray("\"?\xD3" "D? ?\"\r\n"));
        QCOMPARE(PickListFile::read(m_path), QStringList{QStringLiteral("?\u00D3D? ?")});
    }

    void duplicatesGoFirstKept_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("order kept, not sorted") << QStringList{"b", "A", "B", "a", "c"} << QStringList{"b", "A", "c"};
        QTest::newRow("accented letters fold") << QStringList{QStringLiteral("\u00C9T\u00C9"), QStringLiteral("\u00E9t\u00E9")}
                                               << QStringList{QStringLiteral("\u00C9T\u00C9")};
        QTest::newRow("blanks are part of the entry") << QStringList{"A", " A", "A "} << QStringList{"A", " A", "A "};
        QTest::newRow("empty entries count once") << QStringList{"", "X", ""} << QStringList{"", "X"};
    }

    void duplicatesGoFirstKept()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, kept);
        removeDuplicatesKeepFirst(entries);
        QCOMPARE(entries, kept);
    }

    void missingOrUnreadableFileIsEmpty()
    {
        QCOMPARE(PickListFile::read(m_dir.filePath(QStringLiteral("none.txt"))), QStringList());
        // A folder where the file should be cannot be read as a list.
        QCOMPARE(PickListFile::read(m_dir.path()), QStringList());
        PickList list(m_dir.filePath(QStringLiteral("none.txt")));
        list.load();
        QVERIFY(list.entries().isEmpty());
        list.add(QStringLiteral("first"));
        list.save();   // the save makes the file
        QCOMPARE(PickListFile::read(list.path()), QStringList{QStringLiteral("FIRST")});
    }

    void unwritableFileRaises()
    {
        // A folder in the file's place cannot be replaced by a list.
        const QString path = m_dir.filePath(QStringLiteral("folder.txt"));
        QVERIFY(QDir().mkpath(path));
        PickList list(path);
        list.load();
        list.add(QStringLiteral("kept"));
        long error = 0;
        try {
            list.save();
        } catch (const VbError& e) {
            error = e.number();
        }
        QCOMPARE(error, long(VbError::PathFileAccess));
        QCOMPARE(list.entries(), QStringList{QStringLiteral("KEPT")});
    }

    // Another user of the folder puts a link in the list's place, to a file of the user's own or to
    // none: the save is refused, the list kept in memory, and nothing outside the folder written.
    void plantedLinkRefused_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("to a file") << false;
        QTest::newRow("dangling") << true;
    }
    void plantedLinkRefused()
    {
        QFETCH(bool, dangling);
        const QString outside = m_dir.filePath(QStringLiteral("profile%1").arg(m_serial));
        if (!dangling)
            putBytes(outside, "export PATH\n");
        QVERIFY(QFile::link(outside, m_path));
        PickList list(m_path);
        list.load();
        list.add(QStringLiteral("newunit7"));
        QString why;
        try {
            list.save();
        } catch (const VbError& e) {
            QCOMPARE(e.number(), long(VbError::PathFileAccess));
            why = e.description();
        }
        QVERIFY2(why.contains(QStringLiteral("a link stands in its place")), qPrintable(why));
        QVERIFY(list.entries().contains(QStringLiteral("NEWUNIT7")));
        QCOMPARE(QFile::exists(outside), !dangling);
        if (!dangling)
            QCOMPARE(bytesOf(outside), QByteArray("export PATH\n"));
        QVERIFY(QFileInfo(m_path).isSymLink());
    }

    void sortedUpperCaseWithoutDuplicates()
    {
        putBytes(m_path, "\"zed\"\r\n\"Bob\"\r\n\"BOB\"\r\n\"ann\"\r\n");
        PickList list(m_path);
        list.load();
        // Both spellings show until the list changes; then the first of them stays.
        QCOMPARE(list.entries(), (QStringList{"ann", "Bob", "BOB", "zed"}));
        QCOMPARE(list.add(QStringLiteral("  carl")), 0);   // blanks kept, and sorted as they stand
        QCOMPARE(list.add(QString()), -1);
        QCOMPARE(list.add(QStringLiteral("ann")), 2);
        list.removeDuplicates();
        QCOMPARE(list.entries(), (QStringList{"  CARL", "ann", "Bob", "zed"}));
        list.removeAt(9);
        list.removeAt(1);
        list.save();
        QCOMPARE(PickListFile::read(m_path), (QStringList{"  CARL", "Bob", "zed"}));
    }

    // The order a load gives and the entries removeDuplicates keeps are those of the case-folded
    // text: a stable sort by it, the first of equals kept, whatever shortcut the sort takes.
    void loadSortsByFoldedText_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("equals in their order") << QStringList{"b", "A", "B", "a", "c", "b"};
        QTest::newRow("alike for eight letters")
            << QStringList{"TOWER 3 #1207", "tower 3 #1206", "Tower 3 #12", "TOWER 3 #120", "Tower 3"};
        QTest::newRow("shorter first") << QStringList{"ABC", "ab", "A", "", "abc "};
        // Windows-1252's letters beyond ASCII, and characters the file cannot hold (read back as "?").
        QTest::newRow("beyond ASCII") << QStringList{QStringLiteral("\u00C9T\u00C9"), "ETE", QStringLiteral("\u00E9t\u00E9"), "F", "e",
                                                      QStringLiteral("\u00B5"), QStringLiteral("\u0178"), QStringLiteral("\u00FF\u00FF"),
                                                      QStringLiteral("\u212A"), QStringLiteral("\u039C"), "?", "@"};
        QTest::newRow("sorted already") << QStringList{"ann", "Bob", "BOB", "zed"};
    }

    void loadSortsByFoldedText()
    {
        QFETCH(QStringList, entries);
        PickListFile::write(m_path, entries);
        QStringList expected = PickListFile::read(m_path);   // as the file gives them back
        std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return a.toCaseFolded() < b.toCaseFolded();
        });
        PickList list(m_path);
        list.load();
        QCOMPARE(list.entries(), expected);
        removeDuplicatesKeepFirst(expected);
        list.removeDuplicates();
        QCOMPARE(list.entries(), expected);
        list.save();
        QCOMPARE(PickListFile::read(m_path), expected);
    }

    // Two workstations with the same list open: neither drops what the other added, and neither
    // brings back what the other deleted.
    void saveKeepsAnotherWorkstationsEntries()
    {
        PickListFile::write(m_path, {QStringLiteral("ANN"), QStringLiteral("BOB")});
        PickList here(m_path);
        PickList there(m_path);
        here.load();
        there.load();
        there.add(QStringLiteral("cy"));
        there.save();
        here.add(QStringLiteral("dee"));
        here.removeAt(0);   // ANN
        here.save();
        QCOMPARE(PickListFile::read(m_path), (QStringList{"BOB", "CY", "DEE"}));
        QCOMPARE(here.entries(), (QStringList{"BOB", "CY", "DEE"}));
        there.add(QStringLiteral("eve"));
        there.save();
        QCOMPARE(PickListFile::read(m_path), (QStringList{"BOB", "CY", "DEE", "EVE"}));
        // A file gone meanwhile is written again from the list as it stands.
        QFile::remove(m_path);
        here.save();
        QCOMPARE(PickListFile::read(m_path), (QStringList{"BOB", "CY", "DEE"}));
    }

    // Another program rewrote the file in place at the same size and put its time back: the save
    // still reads it again, and neither side's change is lost.
    void saveReadsAFileRewrittenUnderItsOldTime()
    {
        PickListFile::write(m_path, {QStringLiteral("ANN"), QStringLiteral("BOB")});
        PickList here(m_path);
        here.load();
        rewriteKeepingTheTime(m_path, bytesOf(m_path).replace("BOB", "CYY"));
        here.add(QStringLiteral("dee"));
        here.save();
        QCOMPARE(PickListFile::read(m_path), (QStringList{"ANN", "CYY", "DEE"}));
    }
};

QTEST_GUILESS_MAIN(TestPickList)
#include "tst_picklist.moc"
