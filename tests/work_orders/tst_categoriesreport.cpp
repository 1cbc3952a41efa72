// The categories report in the report viewer's frame, from the work database of a fresh installation.
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "support/Fixture.h"
#include "work_orders/CategoriesReport.h"

#include <QTest>

// One data-driven test of the categories report, checked line by line against the file it writes.
class TestCategoriesReport final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows show that the sort ignores case, that duplicates are kept, that an empty name comes
    // first, and that an empty table still reports.
    void listsEveryCategoryInOrder_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("three, any case") << QStringList{"Plumbing", "electrical", "HVAC"} << QStringList{"electrical", "HVAC", "Plumbing"};
        QTest::newRow("duplicates and an empty name") << QStringList{"Roof", "", "Roof"} << QStringList{"", "Roof", "Roof"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }

    void listsEveryCategoryInOrder()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, listed);
        Fixture fx;
        Database db;
        // The work database is opened straight from the fixture's work.mdb. The "none" row relies
        // on it holding no categories.
        db.open(fx.file(QStringLiteral("work.mdb")));
        for (const QString& c : stored)
            db.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES (?)"), {c});

        const ReportOutput out = CategoriesReport::write(db, QStringLiteral("HARBOR VIEW"), QStringLiteral("MM/DD/YYYY"));
        QCOMPARE(out.path, fx.tempFolder() + QStringLiteral("/report.vlm"));
        // The records count includes duplicates and the empty name.
        QCOMPARE(out.records, qint64(listed.size()));

        const QString rule(79, u'_');
        // The header is the title, the heading and the report date, each followed by two blanks,
        // then a 79-underscore rule.
        QStringList expected{"HARBOR VIEW", "", "", "Complete list of All Categories", "", "", "Report Date: 12/15/2026", "", "", rule};
        for (const QString& c : listed)
            expected << QStringLiteral("Category: ") + c << rule;
        // Four blanks precede the total, and the count sits in brackets.
        expected << "" << "" << "" << "" << QStringLiteral("Total Number Of Records: (%1)").arg(listed.size());
        // Only an empty report adds the no-records line after the total.
        if (listed.isEmpty())
            expected << "No Records Matching Query";
        QCOMPARE(AnsiText::readLines(out.path), expected);
    }
};

// Runs with a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(TestCategoriesReport)
#include "tst_categoriesreport.moc"
