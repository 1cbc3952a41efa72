// The work-order value and its one field table: what a save writes, what a stored row reads
// as, and when the screen holds nothing new.
#include "work_orders/WorkOrder.h"

#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "support/Fixture.h"

#include <QSet>
#include <QTest>

// Checks the field table behind WorkOrder and the values a save writes and reads back, without any
// window.
class TestWorkOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each table entry must name a WorkOrder member that no earlier entry named. A flag entry
    // carries only a flag member, and any other kind carries only a text member. A Shown entry has
    // no column, and the columns are all distinct.
    void tableNamesEachFieldAndColumnOnce()
    {
        QSet<QString> columns;
        QList<QString WorkOrder::*> texts;
        QList<bool WorkOrder::*> flags;
        for (const WorkOrderFields::Field& f : WorkOrderFields::all()) {
            // The entry's kind of member picks the list that is searched, so text members and flag
            // members are checked for duplicates separately.
            QVERIFY(f.text ? !texts.contains(f.text) : !flags.contains(f.flag));
            f.text ? texts.append(f.text) : flags.append(f.flag);
            QCOMPARE(f.kind == WorkOrderFields::Kind::Flag, f.flag != nullptr);
            QCOMPARE(f.kind != WorkOrderFields::Kind::Flag, f.text != nullptr);
            QCOMPARE(f.kind == WorkOrderFields::Kind::Shown, f.column == nullptr);
            if (f.column) {
                QVERIFY2(!columns.contains(QString::fromLatin1(f.column)), f.column);
                columns.insert(QString::fromLatin1(f.column));
            }
        }
        // 24 distinct columns are stored.
        QCOMPARE(columns.size(), 24);
    }

    // A save writes every stored field but the number; descriptions go with CRLF and flags as -1/0.
    void valuesOfASaveReadBackAsTheSameOrder()
    {
        Fixture fx;
        WorkOrder o;
        o.unitNumber = QStringLiteral("B-12");
        o.dateEntered = QStringLiteral("12/15/2026");
        o.workOrder = QStringLiteral("Leak\nunder sink");
        o.workDone = QStringLiteral("Washer\r\nreplaced");
        o.category = QStringLiteral("PLUMBING");
        o.priority = true;
        o.followUp = true;
        o.daysOpen = QStringLiteral("3");   // shown only: never a column
        const QVariantHash values = WorkOrderFields::columnValues(o);
        // 23 values means every stored column except OrderID. The save never writes the number.
        QCOMPARE(values.size(), 23);
        QVERIFY(!values.contains(QStringLiteral("OrderID")));
        // The bare newline typed into the description is written as CRLF.
        QCOMPARE(values.value(QStringLiteral("WorkOrder")).toString(), QStringLiteral("Leak\r\nunder sink"));
        // A set flag is written as -1, and an unset one as 0.
        QCOMPARE(values.value(QStringLiteral("Priority")).toInt(), -1);
        QCOMPARE(values.value(QStringLiteral("MoveIn")).toInt(), 0);

        Database db;
        fx.openWork(db);
        // The values are inserted as order 7 with every value bound, as a save would write them.
        QStringList names{QStringLiteral("OrderID")}, marks{QStringLiteral("?")};
        QVariantList params{7};
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            params << it.value();
        }
        db.exec(QStringLiteral("INSERT INTO Tickwell (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')), params);
        // The recordset opens on the whole table and stands on its only row.
        Recordset rs(db, QStringLiteral("Tickwell"));
        const WorkOrder stored = WorkOrderFields::fromRecord(rs);
        // The number reads back as the text "7".
        QCOMPARE(stored.orderId, QStringLiteral("7"));
        QCOMPARE(stored.workOrder, QStringLiteral("Leak\r\nunder sink"));
        QVERIFY(stored.priority && stored.followUp && !stored.moveIn);
        // Days Open is shown only, so it never comes back from a stored row.
        QVERIFY(stored.daysOpen.isEmpty());

        WorkOrder shown = o;
        shown.orderId = QStringLiteral("7");
        // matchesStored ignores the difference between LF and CRLF and any shown-only field.
        QVERIFY(WorkOrderFields::matchesStored(shown, stored));   // line ends and shown-only fields aside
        shown.propertyName = QStringLiteral("ELSEWHERE");
        // Property_Name is also left out of the comparison.
        QVERIFY(WorkOrderFields::matchesStored(shown, stored));   // the save sets it, nobody types it
        shown.moveIn = true;
        // A changed flag or a changed tenant name does count as a difference.
        QVERIFY(!WorkOrderFields::matchesStored(shown, stored));
        shown = o;
        shown.orderId = QStringLiteral("7");
        shown.tenantName = QStringLiteral("X");
        QVERIFY(!WorkOrderFields::matchesStored(shown, stored));

        // Moving past the only row leaves no current record, so fromRecord raises instead of
        // returning an empty order.
        rs.moveNext();
        QVERIFY_THROWS_EXCEPTION(VbError, WorkOrderFields::fromRecord(rs));
    }
};

// No widget is created, so a non-GUI application is enough.
QTEST_GUILESS_MAIN(TestWorkOrder)
#include "tst_workorder.moc"
