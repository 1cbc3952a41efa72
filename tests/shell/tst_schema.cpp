/*
 * Builds users.mdb and work.mdb in a temporary directory from usersSchemaSteps and
 * workSchemaSteps, then checks what the resulting SQLite files enforce: table shapes and column
 * order, row keys that are not reused, case-blind text, -1/0 flags, ISO dates, and the indexes the
 * work order queries use. initTestCase applies every step once through two named connections that
 * the other tests share. Tests that write open a transaction, and cleanup rolls it back, so each
 * test starts from empty tables. The upgrade tests instead build their own files of an earlier
 * release, either with the early steps or with previousRelease, and then run the later steps or
 * migrateIfOurs. They check that rows, rowids, indexes and the Tickwell count kept in RowCounts
 * survive, including when two programs upgrade at once and when the count was left torn.
 */
#include "shell/Schema.h"

#include "platform/VbError.h"

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

// Names under which initTestCase registers the two connections; db(), cleanup and cleanupTestCase
// look them up by these names.
const QString UsersConnection = QStringLiteral("tst_schema_users");
const QString WorkConnection = QStringLiteral("tst_schema_work");

// Any file name other than users.mdb maps to the work connection.
QString connectionFor(const QString& file)
{
    return file == QLatin1String("users.mdb") ? UsersConnection : WorkConnection;
}

// What the database layer does with the steps: each in one transaction, then the version mark.
bool applySteps(QSqlDatabase& db, const QList<SchemaStep>& steps, QString* error)
{
    // Each step is its own unit: a failing statement rolls back the whole step, and the loop stops
    // there, so later steps never run on a half-built file.
    for (const SchemaStep& step : steps) {
        // If a transaction cannot even begin, the step is not attempted and the driver's error is
        // passed back.
        if (!db.transaction()) {
            *error = db.lastError().text();
            return false;
        }
        QSqlQuery query(db);
        for (const QString& statement : step.statements) {
            if (!query.exec(statement)) {
                *error = query.lastError().text() + QStringLiteral("\n") + statement;
                db.rollback();
                return false;
            }
        }
        // The version mark is written inside the step's transaction, before commit, so it is
        // committed together with the step's statements; a failed mark or commit rolls the step
        // back.
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(step.version)) || !db.commit()) {
            *error = db.lastError().text();
            db.rollback();
            return false;
        }
    }
    return true;
}

// Lists the schema's own tables only; names starting with sqlite_ belong to SQLite's bookkeeping
// and would break loops that insert into every table.
QStringList tableNames(const QSqlDatabase& db)
{
    QStringList names;
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

struct Column {
    QString name;
    QString type;
    bool notNull;
};

QList<Column> columnsOf(const QSqlDatabase& db, const QString& table)
{
    QList<Column> columns;
    QSqlQuery query(db);
    // table_info returns one row per column in table order, with the name, type and notnull values
    // at indexes 1, 2 and 3; that order is what keyColumns compares positions against.
    query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (query.next())
        columns.append({query.value(1).toString(), query.value(2).toString(), query.value(3).toBool()});
    return columns;
}

// Returns the plan's detail lines joined by " | ", or the error text if the query cannot be
// prepared or run; either way, a failing check prints what came back.
QString planOf(const QSqlDatabase& db, const QString& select)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + select);
    // Every ? in the select gets the value "A1", because only the plan is read and the query must
    // still be fully bound to run.
    for (qsizetype i = 0; i < select.count(u'?'); ++i)
        query.addBindValue(QStringLiteral("A1"));
    if (!query.exec())
        return query.lastError().text();
    QStringList details;
    while (query.next())
        details << query.value(3).toString();
    return details.join(QStringLiteral(" | "));
}

// Inserts one row with the given values plus whatever the table cannot do without.
bool insertRow(const QSqlDatabase& db, const QString& table, const QVariantMap& values, QString* error = nullptr)
{
    // Works on a copy, so the caller's map is never changed by the added OrderID.
    QVariantMap row = values;
    // Tickwell refuses a row without OrderID, so 1 is supplied when the caller gives none; a
    // second such row in one transaction would then clash on the unique OrderID.
    if (table == QLatin1String("Tickwell") && !row.contains(QStringLiteral("OrderID")))
        row.insert(QStringLiteral("OrderID"), 1);
    QStringList names;
    QStringList marks;
    // Column names and placeholders are built from the map in key order, and the values are bound
    // below in the same order, so each value lands in its own column.
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
    }
    QSqlQuery query(db);
    // An empty map has no column list at all; DEFAULT VALUES writes a row from the table's
    // defaults alone, as the unticked-flag check needs.
    if (row.isEmpty())
        query.prepare(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table));
    else
        query.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                          .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    // Binds positionally, matching the ? marks built above in the map's key order.
    for (const QVariant& value : std::as_const(row))
        query.addBindValue(value);
    const bool ok = query.exec();
    // error may be null when the caller only wants to know whether the insert was refused.
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

// Returns -1 when the query cannot run or returns nothing, a value no expected count equals, so a
// bad WHERE clause fails the comparison instead of reading as 0.
int countWhere(const QSqlDatabase& db, const QString& table, const QString& where, const QVariantList& binds = {})
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where));
    for (const QVariant& value : binds)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

// Opens each schema once for the whole run and keeps the files in m_dir; tests that write depend
// on cleanup rolling their transaction back.
class TestSchema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void integrityAndVersion_data();
    void integrityAndVersion();
    void tablesAndColumnCounts_data();
    void tablesAndColumnCounts();
    void keyColumns_data();
    void keyColumns();
    void orderIdIsUniqueAndRequired();
    void unitNumberComparesWithoutCase();
    void everyTextColumnComparesWithoutCase();
    void flagsHoldOnlyMinusOneOrZero();
    void dateValuesArePlainIsoDates_data();
    void dateValuesArePlainIsoDates();
    void autoNumbersAreNotReused_data();
    void autoNumbersAreNotReused();
    void earlierFileGainsRowKeys_data();
    void earlierFileGainsRowKeys();
    void partsStockIsValued();
    void workOrderQueriesUseIndexes_data();
    void workOrderQueriesUseIndexes();
    void upgradeRunsOnceWhateverStartsAtOnce();
    void tornCountsAreMended_data();
    void tornCountsAreMended();
    void upgradeGivesBackTheRebuiltPages();

private:
    // A work.mdb of the release before the kept keys and counts (version 7), with `orders` orders.
    QString previousRelease(const QString& name, int orders);
    // Returns a handle to the shared connection for the given file; a transaction begun through it
    // belongs to that connection, so cleanup can roll it back through another handle.
    QSqlDatabase db(const QString& file) const { return QSqlDatabase::database(connectionFor(file)); }

    // Holds every database file the tests create and removes them when the test object goes.
    QTemporaryDir m_dir;
};

void TestSchema::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QList<QPair<QString, QList<SchemaStep>>> files{{QStringLiteral("users.mdb"), usersSchemaSteps()},
                                                         {QStringLiteral("work.mdb"), workSchemaSteps()}};
    for (const auto& [file, steps] : files) {
        // Each file's steps must be non-empty, numbered from 1 in strictly rising order, and hold
        // at least one statement each; these are the steps applySteps runs and marks in order.
        QVERIFY(!steps.isEmpty());
        int previous = 0;
        for (const SchemaStep& step : steps) {
            QVERIFY2(step.version > previous, qPrintable(file));
            QVERIFY(!step.statements.isEmpty());
            previous = step.version;
        }
        QCOMPARE(steps.first().version, 1);

        // Registers a named connection that later tests reach through db(); all steps are applied
        // here once for the whole run.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionFor(file));
        database.setDatabaseName(m_dir.filePath(file));
        QVERIFY2(database.open(), qPrintable(database.lastError().text()));
        QString error;
        QVERIFY2(applySteps(database, steps, &error), qPrintable(error));
    }
}

void TestSchema::cleanupTestCase()
{
    for (const QString& name : {UsersConnection, WorkConnection}) {
        // Closes each connection before its name is removed from Qt's registry.
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
}

void TestSchema::cleanup()
{
    // Tests that write rows work inside a transaction; nothing they add outlives them.
    for (const QString& name : {UsersConnection, WorkConnection})
        QSqlDatabase::database(name).rollback();
}

void TestSchema::integrityAndVersion_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lastVersion");
    // The expected user_version is the last step's number, since applySteps writes each step's
    // version as it commits.
    QTest::newRow("users") << "users.mdb" << usersSchemaSteps().last().version;
    QTest::newRow("work") << "work.mdb" << workSchemaSteps().last().version;
}

void TestSchema::integrityAndVersion()
{
    QFETCH(QString, file);
    QFETCH(int, lastVersion);
    QSqlQuery query(db(file));
    // integrity_check returns a single row reading "ok" for a sound file.
    QVERIFY(query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
    QCOMPARE(query.value(0).toInt(), lastVersion);
}

void TestSchema::tablesAndColumnCounts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("columnCount");
    // Counts leave out RowKey, which tablesAndColumnCounts removes before counting; UsersId's 7
    // columns are the ones at positions 0 to 6 in keyColumns.
    const QList<std::tuple<const char*, const char*, int>> rows{
        {"users.mdb", "UsersId", 7},   {"work.mdb", "Tickwell", 39},      {"work.mdb", "Categories", 1},
        {"work.mdb", "Properties", 2}, {"work.mdb", "EmailNotify", 2},    {"work.mdb", "Property_Name", 33},
        {"work.mdb", "PublicTask", 2}, {"work.mdb", "Invoices", 67},      {"work.mdb", "PurchaseOrder", 80},
        {"work.mdb", "Inventory", 9},  {"work.mdb", "PartsInventory", 3}, {"work.mdb", "KnowledgeBase", 5},
        {"work.mdb", "CategoryKB", 2},
    };
    for (const auto& [file, table, count] : rows)
        QTest::newRow(table) << QString::fromLatin1(file) << QString::fromLatin1(table) << count;
}

void TestSchema::tablesAndColumnCounts()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(int, columnCount);
    const QSqlDatabase database = db(file);
    // On failure, the message lists the tables that do exist.
    QVERIFY2(tableNames(database).contains(table), qPrintable(tableNames(database).join(u' ')));
    QList<Column> columns = columnsOf(database, table);
    // The program's own columns; the row key (keyColumns) is not one of them.
    columns.removeIf([](const Column& c) { return c.name == QLatin1String("RowKey"); });
    // Counts only the program's own columns, so a column added or dropped by a step fails here.
    QCOMPARE(columns.size(), columnCount);
    QSet<QString> seen;
    for (const Column& column : columns) {
        // Names are compared lowercased because SQLite column names ignore case, so two names that
        // differ only in case count as a duplicate.
        QVERIFY2(!seen.contains(column.name.toLower()), qPrintable(column.name));
        seen.insert(column.name.toLower());
    }
    // Shipped empty: the installation maker adds its own rows.
    QCOMPARE(countWhere(database, table, QStringLiteral("1")), 0);
}

void TestSchema::keyColumns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("position");
    // Positions are zero-based cids from table_info; the users row key at 7 comes right after the
    // seven program columns.
    const QList<std::tuple<const char*, const char*, const char*, int>> users{
        {"UsersId", "UserId", "TEXT", 0},         {"UsersId", "UserPassword", "TEXT", 1},
        {"UsersId", "UserNum", "TEXT", 2},        {"UsersId", "Print", "YESNO", 3},
        {"UsersId", "Add", "YESNO", 4},           {"UsersId", "Edit", "YESNO", 5},
        {"UsersId", "Administrator", "YESNO", 6}, {"UsersId", "RowKey", "INTEGER", 7},
    };
    // Positions matter where rows are written and read column by column in table order.
    const QList<std::tuple<const char*, const char*, const char*, int>> work{
        {"Tickwell", "OrderID", "INTEGER", 0},
        {"Tickwell", "UnitNumber", "TEXT", 1},
        {"Tickwell", "DateEntered", "TEXT", 2},
        {"Tickwell", "DateCompleted", "TEXT", 5},
        {"Tickwell", "Future3", "TEXT", 13},
        {"Tickwell", "Property_Name", "TEXT", 17},
        {"Tickwell", "Future2", "TEXT", 18},
        {"Tickwell", "Priority", "YESNO", 19},
        {"Tickwell", "MoveIn", "YESNO", 20},
        {"Tickwell", "Billing", "YESNO", 21},
        {"Tickwell", "Follow_Up", "YESNO", 22},
        {"Tickwell", "Category", "TEXT", 23},
        {"Tickwell", "AssignedTo2", "TEXT", 24},
        {"Tickwell", "Cost_Of_Repair2", "TEXT", 33},
        {"Tickwell", "Total_Man_Hours4", "TEXT", 38},
        {"Categories", "Category", "TEXT", 0},
        {"Properties", "SendEmail", "TEXT", 0},
        {"Properties", "EmailedFrom", "TEXT", 1},
        {"EmailNotify", "EmailAddress", "TEXT", 0},
        {"EmailNotify", "FullName", "TEXT", 1},
        {"Property_Name", "Prop_Name", "TEXT", 0},
        {"Property_Name", "SDT_1", "TEXT", 9},
        {"Property_Name", "Work_Order_Message", "TEXT", 12},
        {"Property_Name", "PO_Message4", "TEXT", 20},
        {"Property_Name", "Billing", "TEXT", 27},
        {"Property_Name", "EntireReport", "YESNO", 28},
        {"Property_Name", "CategoryAddressMode", "YESNO", 32},
        {"PublicTask", "TaskName", "TEXT", 0},
        {"PublicTask", "TaskDate", "DATE", 1},
        {"Invoices", "Customer_Name", "TEXT", 0},
        {"Invoices", "Product_1", "TEXT", 6},
        {"Invoices", "Description_1", "TEXT", 16},
        {"Invoices", "Unit_Price_1", "TEXT", 36},
        {"Invoices", "Extended_10", "TEXT", 55},
        {"Invoices", "Invoice_Number", "TEXT", 62},
        {"Invoices", "Paid", "YESNO", 64},
        {"Invoices", "UnPaid", "YESNO", 66},
        {"PurchaseOrder", "Vendor_Contact_Name", "TEXT", 0},
        {"PurchaseOrder", "Purchase_Number", "TEXT", 15},
        {"PurchaseOrder", "Details", "TEXT", 17},
        {"PurchaseOrder", "Purchase_Product_1", "TEXT", 18},
        {"PurchaseOrder", "Purchase_Job_1", "TEXT", 38},
        {"PurchaseOrder", "Purchase_Extended_10", "TEXT", 77},
        {"PurchaseOrder", "Purchase_Shipping", "TEXT", 79},
        {"Inventory", "Inventory_Type", "TEXT", 0},
        {"Inventory", "Details", "TEXT", 8},
        {"PartsInventory", "PartName", "TEXT", 0},
        {"PartsInventory", "Quantity", "INTEGER", 1},
        {"PartsInventory", "TotalValue", "REAL", 2},
        {"KnowledgeBase", "ID", "INTEGER", 0},
        {"KnowledgeBase", "AddDate", "DATE", 3},
        {"KnowledgeBase", "Knowledge", "TEXT", 4},
        {"CategoryKB", "ID", "INTEGER", 0},
        {"CategoryKB", "Category", "TEXT", 1},
        // The key no later row takes, last, after the columns the program writes.
        {"Tickwell", "RowKey", "INTEGER", 39},
        {"Categories", "RowKey", "INTEGER", 1},
        {"EmailNotify", "RowKey", "INTEGER", 2},
        {"Property_Name", "RowKey", "INTEGER", 33},
        {"PublicTask", "RowKey", "INTEGER", 2},
        {"Invoices", "RowKey", "INTEGER", 67},
        {"PurchaseOrder", "RowKey", "INTEGER", 80},
        {"Inventory", "RowKey", "INTEGER", 9},
        {"PartsInventory", "RowKey", "INTEGER", 3},
    };
    // Rows are tagged "table.column", for example "Tickwell.OrderID", so a failing position names
    // its column.
    for (const auto& [file, rows] : {std::pair{"users.mdb", users}, std::pair{"work.mdb", work}}) {
        for (const auto& [table, column, type, position] : rows)
            QTest::addRow("%s.%s", table, column)
                << QString::fromLatin1(file) << QString::fromLatin1(table) << QString::fromLatin1(column)
                << QString::fromLatin1(type) << position;
    }
}

void TestSchema::keyColumns()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QFETCH(int, position);
    const QList<Column> columns = columnsOf(db(file), table);
    // Checked before at() so a table with fewer columns than expected fails here, not on an
    // out-of-range read.
    QVERIFY(position < columns.size());
    QCOMPARE(columns.at(position).name, column);
    QCOMPARE(columns.at(position).type, type);
}

void TestSchema::orderIdIsUniqueAndRequired()
{
    QSqlDatabase work = db(QStringLiteral("work.mdb"));
    // Rows written below are undone by cleanup's rollback.
    QVERIFY(work.transaction());
    QVERIFY(insertRow(work, QStringLiteral("Tickwell"),
                      {{QStringLiteral("OrderID"), 1}, {QStringLiteral("UnitNumber"), QStringLiteral("A1")}}));
    QVERIFY(insertRow(work, QStringLiteral("Tickwell"),
                      {{QStringLiteral("OrderID"), 2}, {QStringLiteral("UnitNumber"), QStringLiteral("A1")}}));
    // A second workstation taking the same number must be refused, so that it retries with the next one.
    QString error;
    // Same OrderID 2 with a different unit: the insert is refused, and the driver's message names
    // the UNIQUE constraint.
    QVERIFY(!insertRow(work, QStringLiteral("Tickwell"),
                       {{QStringLiteral("OrderID"), 2}, {QStringLiteral("UnitNumber"), QStringLiteral("B2")}}, &error));
    QVERIFY2(error.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive), qPrintable(error));
    // The database never numbers an order on its own.
    QVERIFY(!insertRow(work, QStringLiteral("Tickwell"), {{QStringLiteral("OrderID"), QVariant()}}));
    // Only the first two rows stand, because the duplicate and the NULL OrderID were both refused.
    QCOMPARE(countWhere(work, QStringLiteral("Tickwell"), QStringLiteral("1")), 2);
}

void TestSchema::unitNumberComparesWithoutCase()
{
    QSqlDatabase work = db(QStringLiteral("work.mdb"));
    QVERIFY(work.transaction());
    QVERIFY(insertRow(work, QStringLiteral("Tickwell"),
                      {{QStringLiteral("OrderID"), 1}, {QStringLiteral("UnitNumber"), QStringLiteral("A1")}}));
    QVERIFY(insertRow(work, QStringLiteral("Tickwell"),
                      {{QStringLiteral("OrderID"), 2}, {QStringLiteral("UnitNumber"), QStringLiteral("a10")}}));
    // 'a1' matches "A1" but not "a10": equality ignores case but still compares the whole value,
    // so the count is 1 for both the literal and the bound value.
    QCOMPARE(countWhere(work, QStringLiteral("Tickwell"), QStringLiteral("UnitNumber = 'a1'")), 1);
    QCOMPARE(countWhere(work, QStringLiteral("Tickwell"), QStringLiteral("UnitNumber = ?"), {QStringLiteral("a1")}), 1);
    // The prefix pattern A1% takes both "A1" and "a10", so the count is 2.
    QCOMPARE(countWhere(work, QStringLiteral("Tickwell"), QStringLiteral("UnitNumber LIKE ?"), {QStringLiteral("A1%")}),
             2);
}

void TestSchema::everyTextColumnComparesWithoutCase()
{
    for (const QString& file : {QStringLiteral("users.mdb"), QStringLiteral("work.mdb")}) {
        QSqlDatabase database = db(file);
        QVERIFY(database.transaction());
        // Every table of the file is checked, including any added by later steps, without a list
        // kept here.
        for (const QString& table : tableNames(database)) {
            QVariantMap row;
            QStringList textColumns;
            for (const Column& column : columnsOf(database, table)) {
                // UserPassword is left out of both the row and the check; every other TEXT column
                // gets "Ab" and must then be found by 'aB'.
                if (column.type == QLatin1String("TEXT") && column.name != QLatin1String("UserPassword")) {
                    row.insert(column.name, QStringLiteral("Ab"));
                    textColumns << column.name;
                }
            }
            QString error;
            // Tickwell also gets OrderID 1 from insertRow, and a table with no TEXT columns gets a
            // DEFAULT VALUES row.
            QVERIFY2(insertRow(database, table, row, &error), qPrintable(table + u' ' + error));
            for (const QString& column : std::as_const(textColumns))
                QVERIFY2(countWhere(database, table, QStringLiteral("\"%1\" = 'aB'").arg(column)) == 1,
                         qPrintable(table + u'.' + column));
        }
        // Drops every row the loop wrote in this file before the next file is checked.
        database.rollback();
    }
}

void TestSchema::flagsHoldOnlyMinusOneOrZero()
{
    // Counts every YESNO column met, so adding or dropping a flag column anywhere changes the
    // total checked at the end.
    int flags = 0;
    for (const QString& file : {QStringLiteral("users.mdb"), QStringLiteral("work.mdb")}) {
        QSqlDatabase database = db(file);
        QVERIFY(database.transaction());
        for (const QString& table : tableNames(database)) {
            for (const Column& column : columnsOf(database, table)) {
                if (column.type != QLatin1String("YESNO"))
                    continue;
                ++flags;
                // Each column's check runs on an emptied table, so a count of 1 can only be the
                // row just written.
                const QString where = QStringLiteral("\"%1\" = -1").arg(column.name);
                const QString what = table + u'.' + column.name;
                // A 1 or a NULL would vanish from every "= -1" and "= 0" query, so both are refused.
                QVERIFY2(!insertRow(database, table, {{column.name, 1}}), qPrintable(what));
                QVERIFY2(!insertRow(database, table, {{column.name, QVariant()}}), qPrintable(what));
                // -1 is the ticked value: that row must be found by = -1 and not by = 0.
                QVERIFY2(insertRow(database, table, {{column.name, -1}}), qPrintable(what));
                QVERIFY2(countWhere(database, table, where) == 1, qPrintable(what));
                QVERIFY2(countWhere(database, table, QStringLiteral("\"%1\" = 0").arg(column.name)) == 0,
                         qPrintable(what));
                // Empties the table so the next insert, which for Tickwell reuses OrderID 1, does
                // not clash, and the next count starts from zero.
                QSqlQuery(database).exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
                // A row written without the flag reads as unticked.
                QVERIFY2(insertRow(database, table, {}), qPrintable(what));
                QVERIFY2(countWhere(database, table, QStringLiteral("\"%1\" = 0").arg(column.name)) == 1,
                         qPrintable(what));
                QSqlQuery(database).exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
            }
        }
        database.rollback();
    }
    // 16 flag columns in all, counted per table in the order the comment gives.
    QCOMPARE(flags, 4 + 4 + 5 + 3); // UsersId, Tickwell, Property_Name, Invoices
}

void TestSchema::dateValuesArePlainIsoDates_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("PublicTask.TaskDate") << "PublicTask"
                                         << "TaskDate";
    QTest::newRow("KnowledgeBase.AddDate") << "KnowledgeBase"
                                           << "AddDate";
}

void TestSchema::dateValuesArePlainIsoDates()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QSqlDatabase work = db(QStringLiteral("work.mdb"));
    QVERIFY(work.transaction());
    // A bound QDate, a yyyy-mm-dd text and NULL must all be accepted.
    QVERIFY(insertRow(work, table, {{column, QDate(2024, 3, 1)}}));
    QVERIFY(insertRow(work, table, {{column, QStringLiteral("2024-03-02")}}));
    // NULL is allowed, so a row may carry no date at all.
    QVERIFY(insertRow(work, table, {{column, QVariant()}}));
    // With a time part or a local form a task due today would not compare as due.
    QVERIFY(!insertRow(work, table, {{column, QDateTime(QDate(2024, 3, 1), QTime(10, 0))}}));
    QVERIFY(!insertRow(work, table, {{column, QStringLiteral("03/01/2024")}}));
    // Unpadded month and day are refused as well, and so is month 13, which is well formed but not
    // a real date.
    QVERIFY(!insertRow(work, table, {{column, QStringLiteral("2024-3-1")}}));
    QVERIFY(!insertRow(work, table, {{column, QStringLiteral("2024-13-01")}}));
    // Of the three rows kept, only 2024-03-01 compares <= the bound date: 2024-03-02 sorts after
    // it, and the NULL compares as nothing.
    QCOMPARE(countWhere(work, table, QStringLiteral("\"%1\" <= ?").arg(column), {QDate(2024, 3, 1)}), 1);
}

// Every table a window saves over by its row's key: the key of the newest row, deleted, is not
// handed to the next row.
void TestSchema::autoNumbersAreNotReused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    const QList<std::tuple<const char*, const char*, const char*>> rows{
        {"work.mdb", "KnowledgeBase", "Subject"}, {"work.mdb", "CategoryKB", "Category"},   {"users.mdb", "UsersId", "UserId"},
        {"work.mdb", "Tickwell", "OrderID"},      {"work.mdb", "Categories", "Category"},   {"work.mdb", "EmailNotify", "FullName"},
        {"work.mdb", "Property_Name", "Prop_Name"}, {"work.mdb", "PublicTask", "TaskName"}, {"work.mdb", "Invoices", "Customer_Name"},
        {"work.mdb", "PurchaseOrder", "Details"}, {"work.mdb", "Inventory", "Brand"},       {"work.mdb", "PartsInventory", "PartName"},
    };
    for (const auto& [file, table, column] : rows)
        QTest::newRow(table) << QString::fromLatin1(file) << QString::fromLatin1(table) << QString::fromLatin1(column);
}

void TestSchema::autoNumbersAreNotReused()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QSqlDatabase database = db(file);
    QVERIFY(database.transaction());
    // The table is empty here, so the two rows get rowids 1 and 2.
    QVERIFY(insertRow(database, table, {{column, QStringLiteral("1")}}));
    QVERIFY(insertRow(database, table, {{column, QStringLiteral("2")}}));
    QSqlQuery query(database);
    // With the newest row, 2, deleted, a key taken as the largest rowid plus one would hand out 2
    // again; the third row must get 3.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = 2").arg(table)));
    QVERIFY(insertRow(database, table, {{column, QStringLiteral("3")}}));
    // The row is looked up by its column value, and the rowid it was given is read back.
    QVERIFY(query.exec(QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"%2\" = '3'").arg(table, column)) && query.next());
    QCOMPARE(query.value(0).toInt(), 3);
}

// A file made by the earlier steps, with rows in a table a window saves over by its key: the
// first open by this version keeps every row with its rowid and values and the table's indexes,
// and the newest row's key, deleted, is no longer handed out again.
void TestSchema::earlierFileGainsRowKeys_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("work orders") << "work.mdb" << "Tickwell" << "OrderID";
    QTest::newRow("invoices") << "work.mdb" << "Invoices" << "Customer_Name";
    QTest::newRow("parts stock") << "work.mdb" << "PartsInventory" << "PartName";
    QTest::newRow("user accounts") << "users.mdb" << "UsersId" << "UserId";
}

void TestSchema::earlierFileGainsRowKeys()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QString, column);
    const QList<SchemaStep> steps = file == QLatin1String("users.mdb") ? usersSchemaSteps() : workSchemaSteps();
    // Splits the steps at the version that adds RowKey: 2 for users.mdb and 8 for work.mdb.
    const int keyed = file == QLatin1String("users.mdb") ? 2 : 8;   // the step that gives the keys
    QList<SchemaStep> before, after;
    for (const SchemaStep& step : steps)
        (step.version < keyed ? before : after) << step;
    const QString name = QStringLiteral("earlier");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Each data row gets its own file, named after its tag, so rows from one row of data never
        // reach another.
        database.setDatabaseName(m_dir.filePath(QStringLiteral("earlier-%1").arg(QLatin1String(QTest::currentDataTag()))));
        QVERIFY(database.open());
        QString error;
        QVERIFY2(applySteps(database, before, &error), qPrintable(error));
        for (int n = 1; n <= 5; ++n)
            QVERIFY(insertRow(database, table, {{column, QString::number(n)}, {QStringLiteral("rowid"), n * 10}}));
        QSqlQuery query(database);
        // Removing rowid 20 leaves a gap, so the upgrade must keep the rowids as they are (10, 30,
        // 40, 50) rather than renumber them.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = 20").arg(table)));
        const auto dump = [&](const QString& what) {
            QStringList lines;
            QSqlQuery q(database);
            if (!q.exec(what))
                return QStringList{q.lastError().text()};
            while (q.next()) {
                QStringList values;
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                lines << values.join(u'|');
            }
            return lines;
        };
        // Rows are dumped with their rowid first, each line being the values joined by '|', so the
        // table can be compared before and after the upgrade.
        const QString rows = QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table);
        const QString indexes
            = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1' ORDER BY name");
        const QStringList rowsBefore = dump(rows);
        const QStringList indexesBefore = dump(indexes.arg(table));
        // Five rows written, one deleted, leaves 4.
        QCOMPARE(rowsBefore.size(), 4);

        // The same connection, now holding rows, runs the remaining steps as a first open by this
        // version would.
        QVERIFY2(applySteps(database, after, &error), qPrintable(error));
        // Each row as it was, then its key: the rowid it had.
        QStringList expected;
        // RowKey is the last column, so each old line gains its own first field: "10|..." becomes
        // "10|...|10".
        for (const QString& line : rowsBefore)
            expected << line + u'|' + line.section(u'|', 0, 0);
        QCOMPARE(dump(rows), expected);
        QCOMPARE(dump(indexes.arg(table)), indexesBefore);
        QCOMPARE(dump(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        // After the upgrade, no object with "rebuilt" in its name may be left behind in the file.
        QCOMPARE(dump(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE '%rebuilt%'")), QStringList());

        // After 50 is deleted, the largest rowid left is 40; the next row must still get 51, not
        // 41 and not 50.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = 50").arg(table)));
        QVERIFY(insertRow(database, table, {{column, QStringLiteral("6")}}));
        QCOMPARE(dump(QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"%2\" = '6'").arg(table, column)), QStringList{QStringLiteral("51")});
        // The work orders' count, which numbers the next order, is kept from the rows there.
        if (table == QLatin1String("Tickwell"))
            QCOMPARE(dump(QStringLiteral("SELECT \"Rows\" FROM RowCounts")), QStringList{QStringLiteral("4")});
        // Closed inside the block, so no handle to the connection is left when removeDatabase runs
        // below.
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void TestSchema::partsStockIsValued()
{
    QSqlDatabase work = db(QStringLiteral("work.mdb"));
    QVERIFY(work.transaction());
    // The window writes the boxes' texts; the columns still hold numbers the sum can use.
    QVERIFY(insertRow(work, QStringLiteral("PartsInventory"),
                      {{QStringLiteral("PartName"), QStringLiteral("FILTER")},
                       {QStringLiteral("Quantity"), QStringLiteral("5")},
                       {QStringLiteral("TotalValue"), QStringLiteral("2.50")}}));
    QVERIFY(insertRow(work, QStringLiteral("PartsInventory"),
                      {{QStringLiteral("PartName"), QStringLiteral("BULB")},
                       {QStringLiteral("Quantity"), QStringLiteral("10")},
                       {QStringLiteral("TotalValue"), QStringLiteral("1")}}));
    QSqlQuery query(work);
    // The sum multiplies the two columns row by row, so it needs both to hold numbers, not text.
    QVERIFY(query.exec(QStringLiteral("Select SUM(Quantity * TotalValue) as GrandTotal from PartsInventory")) &&
            query.next());
    // 5 × 2.50 + 10 × 1 = 22.5.
    QCOMPARE(query.value(0).toDouble(), 22.5);
    // 'filter' finds "FILTER" because PartName compares without case; typeof shows the texts "5"
    // and "2.50" were stored as integer and real.
    QVERIFY(query.exec(QStringLiteral(
                "SELECT typeof(Quantity), typeof(TotalValue) FROM PartsInventory WHERE PartName = 'filter'")) &&
            query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("integer"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("real"));
}

void TestSchema::workOrderQueriesUseIndexes_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("index");
    // sqlite_autoindex_ names the index SQLite makes itself for a UNIQUE or PRIMARY KEY constraint
    // on Tickwell.
    QTest::newRow("by number") << "SELECT * FROM Tickwell WHERE OrderID = ?"
                               << "sqlite_autoindex_Tickwell_1";
    QTest::newRow("by unit") << "SELECT * FROM Tickwell WHERE UnitNumber = ? ORDER BY OrderID"
                             << "Tickwell_UnitNumber";
    // A LIKE prefix search can use the UnitNumber index only if that index compares without case,
    // as the default LIKE does.
    QTest::newRow("unit completion") << "SELECT DISTINCT UnitNumber FROM Tickwell WHERE UnitNumber LIKE 'a1%'"
                                     << "Tickwell_UnitNumber";
    QTest::newRow("by property") << "SELECT * FROM Tickwell WHERE Property_Name = ? ORDER BY OrderID"
                                 << "Tickwell_Property_Name";
    QTest::newRow("by worker") << "SELECT * FROM Tickwell WHERE AssignedTo = ? ORDER BY OrderID"
                               << "Tickwell_AssignedTo";
    QTest::newRow("by category") << "SELECT * FROM Tickwell WHERE Category = ? ORDER BY OrderID"
                                 << "Tickwell_Category";
    // Outstanding orders have no completion date, empty or NULL; they must come from their own
    // index, in OrderID order.
    QTest::newRow("outstanding") << "Select * from Tickwell WHERE (DateCompleted is NULL OR DateCompleted = '') "
                                    "ORDER By OrderID"
                                 << "Tickwell_Outstanding";
}

void TestSchema::workOrderQueriesUseIndexes()
{
    QFETCH(QString, select);
    QFETCH(QString, index);
    const QString plan = planOf(db(QStringLiteral("work.mdb")), select);
    QVERIFY2(plan.contains(index), qPrintable(plan));
    // TEMP B-TREE in a plan means a sort or DISTINCT done outside any index; the ORDER BY and
    // DISTINCT must be served by the index itself.
    QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
}

QString TestSchema::previousRelease(const QString& name, int orders)
{
    // Any file left by an earlier run under this name is removed, so create starts from nothing.
    const QString path = m_dir.filePath(name);
    QFile::remove(path);
    QList<SchemaStep> steps;
    // Only steps up to version 7 are used, which gives the schema without the kept keys and
    // counts.
    for (const SchemaStep& step : workSchemaSteps()) {
        if (step.version <= 7)
            steps << step;
    }
    Database db;
    db.create(path, steps);
    // All orders go in through one write transaction and are committed once, at the end.
    Database::WriteTransaction t(db);
    for (int i = 1; i <= orders; ++i)
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, WorkOrder) VALUES (?, ?, ?)"),
                {i, QStringLiteral("U%1").arg(i % 97), QStringLiteral("Door sticks in its frame, order %1").arg(i)});
    t.commit();
    return path;
}

namespace {

// The file's kept count works as its triggers keep it: equal to the rows after an insert and a delete.
void verifyCountsKept(Database& db, int orders)
{
    // The upgrade must have reached the last step's version.
    QCOMPARE(db.userVersion(), workSchemaSteps().last().version);
    // Both count triggers must exist, one for inserts and one for deletes.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN "
                                      "('Tickwell_Counted_Insert', 'Tickwell_Counted_Delete')"))
                 .toInt(),
             2);
    const QString kept = QStringLiteral("SELECT \"Rows\" FROM RowCounts WHERE TableName = 'Tickwell'");
    QCOMPARE(db.scalar(kept).toInt(), orders);
    // One insert, then a two-row delete: with 20000 orders, the kept count goes 20000, 20001,
    // 19999, and COUNT(*) on the table must agree.
    db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID) VALUES (?)"), {orders + 1});
    db.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID IN (1, 2)"));
    QCOMPARE(db.scalar(kept).toInt(), orders - 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toInt(), orders - 1);
}

} // namespace

// Two programs start the new release on one file at the same moment: each step is taken once, and
// the one that comes second finds it taken, with nothing to say.
void TestSchema::upgradeRunsOnceWhateverStartsAtOnce()
{
    const int orders = 20000;
    const QString path = previousRelease(QStringLiteral("at-once.mdb"), orders);
    // Each thread opens its own Database, counts itself ready, then spins until both are, so the
    // two migrations start together.
    std::atomic<int> ready{0};
    QString said[2];
    const auto start = [&](int which) {
        Database db;
        db.open(path);
        ++ready;
        while (ready < 2) {
        }
        // Each thread writes only its own slot of said, and both are joined before the slots are
        // read.
        said[which] = migrateIfOurs(db, workSchemaSteps());
    };
    std::thread first(start, 0), second(start, 1);
    first.join();
    second.join();
    QCOMPARE(said[0], QString());
    QCOMPARE(said[1], QString());
    Database db;
    db.open(path);
    // A fresh connection checks the result: the kept count matches the orders, the triggers keep
    // it, and the file is sound.
    verifyCountsKept(db, orders);
    QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TestSchema::tornCountsAreMended_data()
{
    QTest::addColumn<int>("version");   // the version the tear left
    // Each row damages the counts the same way, then rewinds user_version to the given number, so
    // migrateIfOurs resumes from there.
    QTest::newRow("step 8 taken again after step 9") << 8;
    QTest::newRow("triggers dropped at the newest version") << 9;
}

void TestSchema::tornCountsAreMended()
{
    QFETCH(int, version);
    const int orders = 40;
    const QString path = previousRelease(QStringLiteral("torn-%1.mdb").arg(version), orders);
    {
        Database db;
        db.open(path);
        // First brings the file fully up to date, with its triggers and a kept count of 40.
        QCOMPARE(migrateIfOurs(db, workSchemaSteps()), QString());
        // As a second program of the earlier release left it: the table rebuilt (its triggers
        // gone with it) and the count frozen since.
        db.exec(QStringLiteral("DROP TRIGGER Tickwell_Counted_Insert"));
        db.exec(QStringLiteral("DROP TRIGGER Tickwell_Counted_Delete"));
        // With the triggers gone, deleting orders 36 to 40 leaves the kept count at 40 while only
        // 35 rows remain.
        db.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID > ?"), {orders - 5});
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }
    Database db;
    db.open(path);
    // Reopening at the rewound version must restore both triggers and set the kept count back to
    // the 35 rows there.
    QCOMPARE(migrateIfOurs(db, workSchemaSteps()), QString());
    verifyCountsKept(db, orders - 5);
}

// A table rebuilt by an upgrade leaves its old pages free: they are given back, so the file (and
// every copy of it) is not left twice its size.
void TestSchema::upgradeGivesBackTheRebuiltPages()
{
    const QString path = previousRelease(QStringLiteral("rebuilt.mdb"), 5000);
    Database db;
    db.open(path);
    // Page count of the version 7 file, before any table is rebuilt.
    const qint64 before = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    QCOMPARE(migrateIfOurs(db, workSchemaSteps()), QString());
    const qint64 pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 free = db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    // At most a quarter of the pages may be free, and the file must stay under one and a half
    // times its old size; for example, 400 pages before allows up to 599 after, and with 500
    // after, at most 125 free.
    QVERIFY2(free * 4 <= pages && pages < before * 3 / 2,
             qPrintable(QStringLiteral("%1 pages before, %2 after, %3 free").arg(before).arg(pages).arg(free)));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
