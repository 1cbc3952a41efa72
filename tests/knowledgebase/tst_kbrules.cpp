// The knowledge base's rules without windows: the keyword search, the duplicate check of a new
// category, the category list and the export file (the printed article: tst_kbprint).
#include "knowledgebase/ArticleExport.h"
#include "knowledgebase/Articles.h"
#include "knowledgebase/CategoryList.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"

#include "support/Fixture.h"

#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// Each test gets a fresh fixture and database from init and drops both in cleanup, so rows added
// by one test never reach another.
class TestKbRules : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;
    Database m_db;

    // Binds the values in the statement's column order, so the date goes third although it is the
    // last argument; it is stored as ISO text such as 2025-03-04.
    void addArticle(const QString& subject, const QString& category, const QString& body, const QString& isoDate)
    {
        m_db.exec(QStringLiteral("INSERT INTO KnowledgeBase (Subject, Category, AddDate, Knowledge) VALUES (?, ?, ?, ?)"),
                  {subject, category, isoDate, body});
    }

    // Runs the statement and keeps the second column of each row, so every statement given here
    // must return the subject there; the row order is the statement's own.
    QStringList subjects(const Articles::Statement& s)
    {
        QStringList out;
        QSqlQuery q = m_db.exec(s.sql, s.params);
        while (q.next())
            out << q.value(1).toString();
        return out;
    }

private Q_SLOTS:
    // US English makes dates show as 3/4/2025 and counts group as 1,234, which the search rows and
    // the report totals expect.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_fixture = Fixture::withWork(m_db);
    }

    void cleanup()
    {
        // The database is closed while the fixture that withWork set it up with still exists, and
        // only then is the fixture dropped.
        m_db.close();
        m_fixture.reset();
    }

    void search_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QStringList>("found");
        // A single quote in the term must stay part of the text searched for, matching the body of
        // Boiler.
        QTest::newRow("a quote") << "don't" << QStringList{"Boiler"};
        QTest::newRow("inside a word, any case") << "HEAT" << QStringList{"Boiler", "Furnace"};
        QTest::newRow("the category") << "hvac" << QStringList{"Furnace"};
        QTest::newRow("the date as shown") << "3/4/2025" << QStringList{"Furnace"};
        // Gaskets holds "1000", which "100%" would match if % stood for any text, so finding only
        // Valves shows % is taken as itself; likewise a lone % or _ finds only the row that holds
        // it.
        QTest::newRow("a literal %") << "100%" << QStringList{"Valves"};
        QTest::newRow("% alone") << "%" << QStringList{"Valves"};
        QTest::newRow("a literal _") << "a_b" << QStringList{"Valves"};
        QTest::newRow("_ alone") << "_" << QStringList{"Valves"};
        QTest::newRow("a backslash") << "c:\\" << QStringList{"Valves"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        QTest::newRow("polish, lower for upper") << QStringLiteral("łódź") << QStringList{"Łódź office"};
        QTest::newRow("polish, upper for mixed") << QStringLiteral("ŁÓDŹ") << QStringList{"Łódź office"};
        QTest::newRow("french, in the body") << QStringLiteral("électricité") << QStringList{"Łódź office"};
        QTest::newRow("french, in the category") << QStringLiteral("ÉNERGIE") << QStringList{"Łódź office"};
        QTest::newRow("greek") << QStringLiteral("σύστημα") << QStringList{"Łódź office"};
        // Case folding reaches past ASCII: "ść 5" matches "GOŚĆ 5" in the body, blank included.
        QTest::newRow("folded, across a blank") << QStringLiteral("ść 5") << QStringList{"Łódź office"};
        QTest::newRow("folded, not there") << QStringLiteral("łódka") << QStringList{};
        QTest::newRow("ascii inside accented words") << "LECTRICIT" << QStringList{"Łódź office"};
    }

    void search()
    {
        QFETCH(QString, term);
        QFETCH(QStringList, found);
        addArticle(QStringLiteral("Furnace"), QStringLiteral("HVAC"), QStringLiteral("Preheating the coil"), QStringLiteral("2025-03-04"));
        addArticle(QStringLiteral("Boiler"), QStringLiteral("Heating"), QStringLiteral("Check the pilot; don't relight twice."),
                   QStringLiteral("2026-12-15"));
        addArticle(QStringLiteral("Valves"), QStringLiteral("Plumbing"), QStringLiteral("Fit 100% of the a_b valves, see c:\\docs"),
                   QStringLiteral("2024-01-02"));
        addArticle(QStringLiteral("Gaskets"), QStringLiteral("Plumbing"), QStringLiteral("ab 1000 valves"), QStringLiteral("2024-01-02"));
        addArticle(QStringLiteral("Łódź office"), QStringLiteral("Énergie"),
                   QStringLiteral("ÉLECTRICITÉ: the ΣΎΣΤΗΜΑ is GOŚĆ 5 off"), QStringLiteral("2024-01-02"));
        QCOMPARE(subjects(Articles::searchStatement(m_db, term)), found);
    }

    void listOrdersIgnoreCase()
    {
        addArticle(QStringLiteral("beta"), QStringLiteral("x"), QStringLiteral("b"), QStringLiteral("2025-01-01"));
        addArticle(QStringLiteral("Alpha"), QStringLiteral("Y"), QStringLiteral("b"), QStringLiteral("2024-06-01"));
        addArticle(QStringLiteral("Gamma"), QStringLiteral("w"), QStringLiteral("b"), QStringLiteral("2026-01-01"));
        // Without case the subjects sort Alpha, beta, Gamma; the categories w, x, Y descending
        // give Y, x, w, the same rows; the dates 2024, 2025, 2026 give them again, and reversed
        // when descending.
        QCOMPARE(subjects(Articles::listStatement(Articles::SubjectColumn)), (QStringList{"Alpha", "beta", "Gamma"}));
        QCOMPARE(subjects(Articles::listStatement(Articles::CategoryColumn, Articles::Descending)), (QStringList{"Alpha", "beta", "Gamma"}));
        QCOMPARE(subjects(Articles::listStatement(Articles::DateColumn)), (QStringList{"Alpha", "beta", "Gamma"}));
        QCOMPARE(subjects(Articles::listStatement(Articles::DateColumn, Articles::Descending)), (QStringList{"Gamma", "beta", "Alpha"}));
    }

    // Exact and case-sensitive, although the column itself compares without case.
    void duplicateCategory()
    {
        m_db.exec(QStringLiteral("INSERT INTO CategoryKB (Category) VALUES ('Roof')"));
        QVERIFY(CategoryList::exists(m_db, QStringLiteral("Roof")));
        QVERIFY(!CategoryList::exists(m_db, QStringLiteral("roof")));
        // A trailing blank makes a different name, not a duplicate.
        QVERIFY(!CategoryList::exists(m_db, QStringLiteral("Roof ")));
    }

    void categoryReport_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("caption");
        QTest::newRow("none") << 0 << "Total Number Of Records: (0)" << "Complete list of All Category Types (0)";
        // The caption shows the count ungrouped and the total line with the locale's separator:
        // 1234 against 1,234.
        QTest::newRow("1234") << 1234 << "Total Number Of Records: (1,234)" << "Complete list of All Category Types (1234)";
    }

    void categoryReport()
    {
        QFETCH(int, count);
        QFETCH(QString, total);
        QFETCH(QString, caption);
        {
            Database::WriteTransaction t(m_db);
            // Inserted from Cat 1234 down to Cat 0001, padded to four digits, so a report starting
            // at Cat 0001 shows it sorts by name rather than by insertion; the one transaction
            // keeps the 1234 inserts to a single commit.
            for (int i = count; i > 0; --i)
                m_db.exec(QStringLiteral("INSERT INTO CategoryKB (Category) VALUES (?)"), {QStringLiteral("Cat %1").arg(i, 4, 10, QChar(u'0'))});
            t.commit();
        }
        const ReportOutput out = CategoryList::writeReport(m_db, QStringLiteral("ACME PROPERTIES"));
        QCOMPARE(out.records, qint64(count));
        QCOMPARE(CategoryList::caption(out.records), caption);
        const QStringList lines = AnsiText::readLines(out.path);
        const QString bar(79, u'_');
        // Seven header lines: company, blank, title, blank, print date, blank and a 79-character
        // bar.
        QCOMPARE(lines.mid(0, 7), (QStringList{"ACME PROPERTIES", " ", "Complete List of All Category Types", " ", "Print Date: 12/15/2026", " ", bar}));
        if (count == 0) {
            QCOMPARE(lines.mid(7), (QStringList{" ", " ", total, "No Records Matching Query"}));
        } else {
            QCOMPARE(lines.mid(7, 4), (QStringList{"Cat 0001", bar, "Cat 0002", bar}));
            QCOMPARE(lines.mid(lines.size() - 3), (QStringList{" ", " ", total}));
            // Each category takes two lines, its name and a bar, between the seven header lines
            // and three closing ones: 1234 categories give 7 + 2468 + 3 = 2478.
            QCOMPARE(lines.size(), 7 + 2 * count + 3);
        }
    }

    void exportFile()
    {
        QCOMPARE(ArticleExport::fileName(QStringLiteral("Pumps: a/b \\ *?\"<>| 2")), QStringLiteral("Pumps ab   2.txt"));
        const QString path = ArticleExport::write(QStringLiteral("12/15/2026"), QStringLiteral(" Café pumps/valves "), QStringLiteral(" HVAC "),
                                                  QStringLiteral("  First line\nSecond line\r\n\r\nLast  "));
        // The subject's outer blanks survive in the name, and only the slash is dropped from it.
        QCOMPARE(path, Environment::tempFile(QStringLiteral(" Café pumpsvalves .txt")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // In the file the subject, category and body are trimmed, LF becomes CR LF, the subject
        // keeps its slash and é is written as the single byte E9.
        QCOMPARE(f.readAll(), QByteArray("\r\nNorvelde - Knowledge Base\r\n\r\nModified Date: 12/15/2026\r\n\r\nCaf\xe9 pumps/valves\r\n\r\nHVAC\r\n"
                                         "\r\n\r\n\r\nFirst line\r\nSecond line\r\n\r\nLast\r\n"));
        // A second export of the subject replaces the first.
        ArticleExport::write(QStringLiteral("12/15/2026"), QStringLiteral(" Café pumps/valves "), QStringLiteral("HVAC"), QStringLiteral("Short"));
        // The same subject gives the same path, so the second write replaces the file instead of
        // adding to it.
        QVERIFY(AnsiText::readAll(path).endsWith(QStringLiteral("\r\n\r\n\r\nShort\r\n")));
    }
};

QTEST_MAIN(TestKbRules)
#include "tst_kbrules.moc"
