// The categories report in the report viewer's frame, from the work database of a fresh installation,
// and the switch between Category and Address mode.
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "shell/Keys.h"
#include "support/Fixture.h"
#include "work_orders/CategoriesReport.h"
#include "common/CategoryMode.h"

#include <QTest>

// Two data-driven tests: the categories report's line-by-line content, and how the stored
// Category/Address setting is toggled and what captions each mode gives.
class TestCategories final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs the names stored with the order the report must list them. The first row
    // shows the sort ignores case (electrical, HVAC, Plumbing). The second keeps duplicates and
    // lists an empty name first. The third expects a report even from an empty table.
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
        // The "none" row expects zero records, so the work database must start without categories
        // in each new fixture.
        Fixture fx;
        Database db;
        fx.openWork(db);
        // The name is bound as a parameter, so an empty string is stored as a row of its own.
        for (const QString& c : stored)
            db.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES (?)"), {c});

        const ReportOutput out = CategoriesReport::write(db, QStringLiteral("HARBOR VIEW"), QStringLiteral("MM/DD/YYYY"));
        // The report is written to report.vlm in the fixture's temp folder, not to a path the
        // caller chooses.
        QCOMPARE(out.path, fx.tempFolder() + QStringLiteral("/report.vlm"));
        // The count includes duplicates and the empty name: the second row gives 3.
        QCOMPARE(out.records, qint64(listed.size()));

        // The same 79-underscore rule closes the header and follows every category line.
        const QString rule(79, u'_');
        // The header is the title, two blanks, the heading, two blanks, the report date and two
        // blanks, then the first rule.
        QStringList expected{"HARBOR VIEW", "", "", "Complete list of All Categories", "", "", "Report Date: 12/15/2026", "", "", rule};
        for (const QString& c : listed)
            expected << QStringLiteral("Category: ") + c << rule;
        // Four blank lines come before the total, which puts the count in brackets, e.g. three
        // categories give "(3)".
        expected << "" << "" << "" << "" << QStringLiteral("Total Number Of Records: (%1)").arg(listed.size());
        // Only an empty report adds the no-records line, and it comes after the total.
        if (listed.isEmpty())
            expected << "No Records Matching Query";
        // The whole line list is compared, so any extra, missing or reordered line fails the row.
        QCOMPARE(AnsiText::readLines(out.path), expected);
    }

    // Each row gives the stored value, whether multiple property support is on, the value stored
    // after the toggle, and the captions that go with the new mode.
    void modeSwitch_data()
    {
        QTest::addColumn<QString>("stored");       // CategoryAddress before; "-" when never saved
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("after");        // CategoryAddress after
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("menu");
        // A setting that was never saved reads as Category, so the toggle goes to Address and the
        // menu then offers the other mode.
        QTest::newRow("never saved: category to address") << "-" << false << "Address" << "Address" << "Change To Category Mode";
        QTest::newRow("address to category") << "Address" << false << "Category" << "Category" << "Change To Address Mode";
        // Any stored value other than the two mode names reads as Address, so the toggle turns it
        // into Category.
        QTest::newRow("an odd value reads as address") << "Street" << false << "Category" << "Category" << "Change To Address Mode";
        // With multiple property support on, nothing changes: the setting stays Category and only
        // the notice is given.
        QTest::newRow("multiple properties: only the notice") << "Category" << true << "Category" << "Category" << "Change To Address Mode";
    }

    void modeSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, multiple);
        QFETCH(QString, after);
        QFETCH(QString, label);
        QFETCH(QString, menu);
        Fixture fx;
        // "-" skips the put, so the key stays unsaved for the first row.
        if (stored != QLatin1String("-"))
            Settings::put(CommonKeys::CategoryAddress, stored);
        const auto before = CategoryMode::fromSetting(Settings::get(CommonKeys::CategoryAddress));
        const CategoryMode::Switch s = CategoryMode::toggle(before, multiple);
        // changed is exactly the opposite of multiple, and a notice exists only when multiple is
        // on.
        QCOMPARE(s.changed, !multiple);
        QCOMPARE(s.notice.isEmpty(), !multiple);
        if (multiple) {
            QCOMPARE(s.noticeTitle, QStringLiteral("Notice"));
            QVERIFY(s.notice.startsWith(QStringLiteral("You are currently using the Multiple Property Support feature.")));
        }
        // The stored value is read back after toggle, so toggle must save the new mode itself; in
        // the multiple row it stays Category.
        QCOMPARE(Settings::get(CommonKeys::CategoryAddress), after);
        QCOMPARE(CategoryMode::labelCaption(s.mode), label);
        // The tool tip is built from the label caption, so the two always name the same mode.
        QCOMPARE(CategoryMode::categoryToolTip(s.mode), QStringLiteral("Add any ") + label + QStringLiteral(" here"));
        QCOMPARE(CategoryMode::menuCaption(s.mode), menu);
    }
};

// QTEST_GUILESS_MAIN runs the test with a QCoreApplication and no widget support.
QTEST_GUILESS_MAIN(TestCategories)
#include "tst_categories.moc"
