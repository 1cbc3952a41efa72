#include "shell/Schema.h"

#include "platform/VbError.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Identifiers are quoted throughout: some column names (`Add`) are SQL keywords.
const auto quoted = &Database::quoted;

QString text(const QString& name)
{
    return QString(quoted(name) + QStringLiteral(" TEXT COLLATE NOCASE"));
}

QString integer(const QString& name)
{
    return QString(quoted(name) + QStringLiteral(" INTEGER"));
}

QString real(const QString& name)
{
    return QString(quoted(name) + QStringLiteral(" REAL"));
}

// Reports and queries test flags with "= -1" and "= 0"; a 1 or a NULL stored by mistake would drop
// the row from both, so anything else is refused.
QString yesNo(const QString& name)
{
    return QString(quoted(name) + QStringLiteral(" YESNO NOT NULL DEFAULT 0 CHECK (") + quoted(name) +
                   QStringLiteral(" IN (0, -1))"));
}

// Date values are compared as text ("TaskDate <= today"), which only holds for plain ISO dates:
// a time part or a local date form would make due rows disappear.
QString date(const QString& name)
{
    return QString(quoted(name) + QStringLiteral(" DATE CHECK (") + quoted(name) + QStringLiteral(" IS NULL OR date(") +
                   quoted(name) + QStringLiteral(") IS ") + quoted(name) + u')');
}

QString autoNumber(const QString& name)
{
    // AUTOINCREMENT: a deleted number is never handed out again while another window still holds it.
    return QString(quoted(name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
}

// stem + "1" ... stem + "n" (or from `first`), as the numbered column groups are spelled.
QStringList numbered(const QString& stem, int last, int first = 1)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QString(stem + QString::number(i));
    return names;
}

QStringList texts(const QStringList& names)
{
    QStringList columns;
    for (const QString& name : names)
        columns << text(name);
    return columns;
}

QString createTable(const QString& table, const QStringList& columns)
{
    return QString(QStringLiteral("CREATE TABLE ") + quoted(table) + QStringLiteral(" (\n    ") +
                   columns.join(QStringLiteral(",\n    ")) + QStringLiteral("\n)"));
}

QString createIndex(const QString& index, const QString& table, const QStringList& columns,
                    const QString& where = QString())
{
    QStringList keys;
    for (const QString& column : columns)
        keys << quoted(column);
    QString statement = QStringLiteral("CREATE INDEX ") + quoted(index) + QStringLiteral(" ON ") + quoted(table) +
                        QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + u')';
    if (!where.isEmpty())
        statement += QStringLiteral(" WHERE ") + where;
    return statement;
}

QStringList usersIdColumns()
{
    return {
                           text(QStringLiteral("UserId")),
                           // A password hash is compared by its verifier only, and its letters matter.
                           QString(quoted(QStringLiteral("UserPassword")) + QStringLiteral(" TEXT")),
                           text(QStringLiteral("UserNum")),
                           yesNo(QStringLiteral("Print")),
                           yesNo(QStringLiteral("Add")),
                           yesNo(QStringLiteral("Edit")),
                           yesNo(QStringLiteral("Administrator")),
                       };
}

QStringList tickwellColumns()
{
    // OrderID is the program's own number (row count + 1, one more when that number is taken), so it is
    // a plain unique column rather than a rowid alias: an insert that forgot the number must fail, not
    // be numbered silently by the database.
    QStringList columns{QStringLiteral("\"OrderID\" INTEGER NOT NULL UNIQUE")};
    // Columns 2-24 in the order Update Record writes them.
    columns << texts({QStringLiteral("UnitNumber"), QStringLiteral("DateEntered"), QStringLiteral("WorkOrder"),
                      QStringLiteral("WorkDone"), QStringLiteral("DateCompleted"), QStringLiteral("TenantName"),
                      QStringLiteral("TenantPhone"), QStringLiteral("OrderTakenBy"), QStringLiteral("AssignedTo"),
                      QStringLiteral("EmailWhenDone"), QStringLiteral("Time_In"), QStringLiteral("Time_Out"),
                      QStringLiteral("Future3"), QStringLiteral("Total_Man_Hours"), QStringLiteral("SpecialInfo"),
                      QStringLiteral("Back_Charge"), QStringLiteral("Property_Name"), QStringLiteral("Future2")});
    columns << yesNo(QStringLiteral("Priority")) << yesNo(QStringLiteral("MoveIn")) << yesNo(QStringLiteral("Billing"))
            << yesNo(QStringLiteral("Follow_Up"));
    columns << text(QStringLiteral("Category"));
    // Workers 2 to 4.
    columns << texts(numbered(QStringLiteral("AssignedTo"), 4, 2)) << texts(numbered(QStringLiteral("Time_In"), 4, 2))
            << texts(numbered(QStringLiteral("Time_Out"), 4, 2))
            << texts(numbered(QStringLiteral("Cost_Of_Repair"), 4, 2))
            << texts(numbered(QStringLiteral("Total_Man_Hours"), 4, 2));
    return columns;
}

QStringList propertyNameColumns()
{
    // The 33 columns in the order the companies editor writes them.
    QStringList columns =
        texts({QStringLiteral("Prop_Name"), QStringLiteral("Company_Address"), QStringLiteral("Company_City"),
               QStringLiteral("State_Abb"), QStringLiteral("State_Full"), QStringLiteral("County"),
               QStringLiteral("Zip_Code"), QStringLiteral("Phone_Number"), QStringLiteral("Fax_Number")});
    columns << texts(numbered(QStringLiteral("SDT_"), 3));
    columns << text(QStringLiteral("Work_Order_Message"));
    columns << texts(numbered(QStringLiteral("Invoice_Message"), 4))
            << texts(numbered(QStringLiteral("PO_Message"), 4));
    columns << texts({QStringLiteral("UnitNumberLabelText"), QStringLiteral("PriorityWorkOrderText"),
                      QStringLiteral("MoveInInspectionText"), QStringLiteral("SpecialInfoText"),
                      QStringLiteral("BackChargeText"), QStringLiteral("Follow_Up"), QStringLiteral("Billing")});
    columns << yesNo(QStringLiteral("EntireReport")) << yesNo(QStringLiteral("TopSectionOnly"))
            << yesNo(QStringLiteral("BottomSectionOnly")) << yesNo(QStringLiteral("ContractorReport"))
            << yesNo(QStringLiteral("CategoryAddressMode"));
    return columns;
}

QStringList invoicesColumns()
{
    // The 67 columns in the order the invoice window writes them; amounts are formatted text.
    QStringList columns =
        texts({QStringLiteral("Customer_Name"), QStringLiteral("Address_1"), QStringLiteral("Address_2"),
               QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Zip")});
    for (const char* group : {"Product_", "Description_", "Quantity_", "Unit_Price_", "Extended_"})
        columns << texts(numbered(QString::fromLatin1(group), 10));
    // Invoice_Number is text: Find compares it as typed, the window sorts by its numeric value.
    columns << texts({QStringLiteral("Discount"), QStringLiteral("Shipping"), QStringLiteral("Date_Invoice"),
                      QStringLiteral("Phone_Number"), QStringLiteral("Email"), QStringLiteral("Details"),
                      QStringLiteral("Invoice_Number"), QStringLiteral("Payment_Number")});
    columns << yesNo(QStringLiteral("Paid")) << yesNo(QStringLiteral("PartialPayment"))
            << yesNo(QStringLiteral("UnPaid"));
    return columns;
}

QStringList purchaseOrderColumns()
{
    // The 80 text columns in the order the purchase-order window reads and writes them.
    QStringList columns =
        texts({QStringLiteral("Vendor_Contact_Name"), QStringLiteral("Vendor_Company_Name"),
               QStringLiteral("Vendor_Address"), QStringLiteral("Vendor_City"), QStringLiteral("Vendor_State"),
               QStringLiteral("Vendor_Zip"), QStringLiteral("ShipTo_Zip"), QStringLiteral("ShipTo_State"),
               QStringLiteral("ShipTo_City"), QStringLiteral("ShipTo_Address"), QStringLiteral("ShipTo_Company_Name"),
               QStringLiteral("ShipTo_Contact_Name"), QStringLiteral("Purchase_Shipping_Method"),
               QStringLiteral("Purchase_Shipping_Terms"), QStringLiteral("Purchase_Delivery_Date"),
               QStringLiteral("Purchase_Number"), QStringLiteral("Date_Purchase"), QStringLiteral("Details")});
    for (const char* group : {"Purchase_Product_", "Purchase_Description_", "Purchase_Job_", "Purchase_Quantity_",
                              "Purchase_Unit_Price_", "Purchase_Extended_"})
        columns << texts(numbered(QString::fromLatin1(group), 10));
    columns << text(QStringLiteral("Purchase_Discount")) << text(QStringLiteral("Purchase_Shipping"));
    return columns;
}

QStringList inventoryColumns()
{
    return texts({QStringLiteral("Inventory_Type"), QStringLiteral("Serial_Number"), QStringLiteral("Brand"),
                  QStringLiteral("Model_Number"), QStringLiteral("Purchase_Date"), QStringLiteral("Purchase_Price"),
                  QStringLiteral("Purchase_Location"), QStringLiteral("Warranty_Info"), QStringLiteral("Details")});
}

QStringList partsInventoryColumns()
{
    // Numbers, so that SUM(Quantity * TotalValue) values the stock; TotalValue is the cost of one item.
    return {text(QStringLiteral("PartName")), integer(QStringLiteral("Quantity")), real(QStringLiteral("TotalValue"))};
}

QStringList categoriesColumns()
{
    return {text(QStringLiteral("Category"))};
}

QStringList emailNotifyColumns()
{
    return {text(QStringLiteral("EmailAddress")), text(QStringLiteral("FullName"))};
}

QStringList publicTaskColumns()
{
    return {text(QStringLiteral("TaskName")), date(QStringLiteral("TaskDate"))};
}

// The triggers that keep the work orders' count.
constexpr const char* CountedTriggers[] = {"Tickwell_Counted_Insert", "Tickwell_Counted_Delete"};

// The passing name a table is rebuilt under.
const QString RebuiltSuffix = QStringLiteral("_rebuilt");

// The table rebuilt with RowKey, the rowid's own column, last: a deleted row's key is never handed
// out again (AUTOINCREMENT), so a save by a screen that still shows it finds it gone, never a later
// row in its place. Every row keeps its rowid, and `indexes` (the table's, as they stand now) are
// made again on the new table.
QStringList withRowKey(const QString& table, const QStringList& columns, const QStringList& indexes = {})
{
    static const QRegularExpression name(QStringLiteral("^\"((?:[^\"]|\"\")+)\""));
    QStringList names;
    for (const QString& c : columns)
        names << quoted(name.match(c).captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")));
    const QString key = quoted(QString::fromLatin1(Database::RowKeyColumn));
    const QString rebuilt = table + RebuiltSuffix;
    QStringList statements{
        createTable(rebuilt, QStringList(columns) << key + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")),
        QStringLiteral("INSERT INTO ") + quoted(rebuilt) + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(", ")
            + key + QStringLiteral(") SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(", rowid FROM ") + quoted(table),
        QStringLiteral("DROP TABLE ") + quoted(table),
        QStringLiteral("ALTER TABLE ") + quoted(rebuilt) + QStringLiteral(" RENAME TO ") + quoted(table),
    };
    return statements + indexes;
}

} // namespace

QList<SchemaStep> usersSchemaSteps()
{
    const QString users = QStringLiteral("UsersId");
    return {{1, {createTable(users, usersIdColumns())}}, {2, withRowKey(users, usersIdColumns())}};
}

QList<SchemaStep> workSchemaSteps()
{
    const QString tickwell = QStringLiteral("Tickwell");
    const QString invoiceNumber = createIndex(QStringLiteral("Invoices_Invoice_Number"), QStringLiteral("Invoices"),
                                              {QStringLiteral("Invoice_Number")});
    const QString purchaseNumber = createIndex(QStringLiteral("PurchaseOrder_Purchase_Number"), QStringLiteral("PurchaseOrder"),
                                               {QStringLiteral("Purchase_Number")});
    // The work-order table is the one that grows large. OrderID has the index of its UNIQUE
    // constraint. The others follow the lookups and report filters (unit, property, worker,
    // category) and end in OrderID, so their rows come out in the reports' order without a sort.
    const QStringList tickwellIndexes1{
        createIndex(QStringLiteral("Tickwell_UnitNumber"), tickwell, {QStringLiteral("UnitNumber"), QStringLiteral("OrderID")}),
        createIndex(QStringLiteral("Tickwell_Property_Name"), tickwell, {QStringLiteral("Property_Name"), QStringLiteral("OrderID")}),
        createIndex(QStringLiteral("Tickwell_AssignedTo"), tickwell, {QStringLiteral("AssignedTo"), QStringLiteral("OrderID")}),
        createIndex(QStringLiteral("Tickwell_Category"), tickwell, {QStringLiteral("Category"), QStringLiteral("OrderID")}),
        // Outstanding orders: used by queries that carry this exact test.
        createIndex(QStringLiteral("Tickwell_Outstanding"), tickwell, {QStringLiteral("OrderID")},
                    QStringLiteral("(DateCompleted IS NULL OR DateCompleted = '')")),
    };
    const QStringList version1 = QStringList{
        createTable(tickwell, tickwellColumns()),
        createTable(QStringLiteral("Categories"), categoriesColumns()),
        createTable(QStringLiteral("Properties"),
                    {text(QStringLiteral("SendEmail")), text(QStringLiteral("EmailedFrom"))}),
        createTable(QStringLiteral("EmailNotify"), emailNotifyColumns()),
        createTable(QStringLiteral("Property_Name"), propertyNameColumns()),
        createTable(QStringLiteral("PublicTask"), publicTaskColumns()),
        createTable(QStringLiteral("Invoices"), invoicesColumns()),
        createTable(QStringLiteral("PurchaseOrder"), purchaseOrderColumns()),
        createTable(QStringLiteral("Inventory"), inventoryColumns()),
        createTable(QStringLiteral("PartsInventory"), partsInventoryColumns()),
        createTable(QStringLiteral("KnowledgeBase"), {autoNumber(QStringLiteral("ID")), text(QStringLiteral("Subject")),
                                                      text(QStringLiteral("Category")), date(QStringLiteral("AddDate")),
                                                      text(QStringLiteral("Knowledge"))}),
        createTable(QStringLiteral("CategoryKB"), {autoNumber(QStringLiteral("ID")), text(QStringLiteral("Category"))}),
    } + tickwellIndexes1 + QStringList{invoiceNumber, purchaseNumber};
    // The alert check reads the outstanding orders' alert dates (of one property, in multi-property
    // mode) from an index alone and reaches the table only for the orders it lists.
    const QString outstanding = QStringLiteral("(DateCompleted IS NULL OR DateCompleted = '')");
    const QStringList version2{
        createIndex(QStringLiteral("Tickwell_AlertDates"), tickwell, {QStringLiteral("OrderID"), QStringLiteral("Future2")}, outstanding),
        createIndex(QStringLiteral("Tickwell_AlertDatesByProperty"), tickwell,
                    {QStringLiteral("Property_Name"), QStringLiteral("OrderID"), QStringLiteral("Future2")}, outstanding),
    };
    // The knowledge-base list reads its three orders from indexes that hold every column it shows,
    // so that a column click never reads the articles' bodies.
    const QString kb = QStringLiteral("KnowledgeBase");
    const QString id = QStringLiteral("ID"), subject = QStringLiteral("Subject"), added = QStringLiteral("AddDate"),
                  category = QStringLiteral("Category");
    const QStringList version5{
        createIndex(QStringLiteral("KnowledgeBase_Subject"), kb, {subject, id, added, category}),
        createIndex(QStringLiteral("KnowledgeBase_AddDate"), kb, {added, id, subject, category}),
        createIndex(QStringLiteral("KnowledgeBase_Category"), kb, {category, id, subject, added}),
    };
    // The duplicate check asks about a unit's outstanding orders before it reads the unit's
    // history: counted from the few outstanding orders alone, the question comes as fast for a
    // unit of a thousand orders as for a new one.
    const QString outstandingByUnit
        = createIndex(QStringLiteral("Tickwell_OutstandingByUnit"), tickwell, {QStringLiteral("UnitNumber"), QStringLiteral("OrderID")},
                      outstanding);
    const QStringList version6{outstandingByUnit};
    // The alert check at start-up reads its orders from the index alone: the outstanding orders
    // that carry an alert date, with every column the report prints. Reaching the table for each
    // listed order read a page of the file apiece, most of the check's time.
    const QString alerted = outstanding + QStringLiteral(" AND NOT Future2 = ''");
    const QStringList printed{QStringLiteral("WorkOrder"), QStringLiteral("DateEntered"), QStringLiteral("DateCompleted"),
                              QStringLiteral("UnitNumber"), QStringLiteral("WorkDone")};
    const QStringList alertIndexes7{
        createIndex(QStringLiteral("Tickwell_AlertDates"), tickwell,
                    QStringList{QStringLiteral("OrderID"), QStringLiteral("Future2"), QStringLiteral("Property_Name")} + printed, alerted),
        createIndex(QStringLiteral("Tickwell_AlertDatesByProperty"), tickwell,
                    QStringList{QStringLiteral("Property_Name"), QStringLiteral("OrderID"), QStringLiteral("Future2")} + printed, alerted),
    };
    const QStringList version7
        = QStringList{QStringLiteral("DROP INDEX \"Tickwell_AlertDates\""), QStringLiteral("DROP INDEX \"Tickwell_AlertDatesByProperty\"")}
        + alertIndexes7;
    // Every table a window saves over by its key gets a key of its own that is never reused (the
    // knowledge base's tables have one from the start).
    QStringList version8 = withRowKey(tickwell, tickwellColumns(), tickwellIndexes1 + version6 + alertIndexes7);
    version8 << withRowKey(QStringLiteral("Categories"), categoriesColumns())
             << withRowKey(QStringLiteral("EmailNotify"), emailNotifyColumns())
             << withRowKey(QStringLiteral("Property_Name"), propertyNameColumns())
             << withRowKey(QStringLiteral("PublicTask"), publicTaskColumns())
             << withRowKey(QStringLiteral("Invoices"), invoicesColumns(), {invoiceNumber})
             << withRowKey(QStringLiteral("PurchaseOrder"), purchaseOrderColumns(), {purchaseNumber})
             << withRowKey(QStringLiteral("Inventory"), inventoryColumns())
             << withRowKey(QStringLiteral("PartsInventory"), partsInventoryColumns());
    // The work orders' count, which numbers a new order (count + 1), kept as rows come and go: a
    // count of a million rows walks a whole index at every save. The triggers keep it for every
    // program that writes the file.
    const QString counts = quoted(QString::fromLatin1(Database::RowCountsTable));
    const QString counted = QStringLiteral(" ON ") + quoted(tickwell) + QStringLiteral(" BEGIN UPDATE ") + counts
        + QStringLiteral(" SET \"Rows\" = \"Rows\" %1 1 WHERE \"TableName\" = 'Tickwell'; END");
    // Dropped first: a file an earlier release tore (a second program rebuilt the table of step 8
    // after the first had taken this step, which dropped the triggers) still holds a frozen count.
    const QStringList version9{
        QStringLiteral("DROP TRIGGER IF EXISTS ") + quoted(QString::fromLatin1(CountedTriggers[0])),
        QStringLiteral("DROP TRIGGER IF EXISTS ") + quoted(QString::fromLatin1(CountedTriggers[1])),
        QStringLiteral("DROP TABLE IF EXISTS ") + counts,
        createTable(QString::fromLatin1(Database::RowCountsTable),
                    {text(QStringLiteral("TableName")) + QStringLiteral(" PRIMARY KEY"),
                     integer(QStringLiteral("Rows")) + QStringLiteral(" NOT NULL DEFAULT 0")}),
        QStringLiteral("INSERT INTO ") + counts + QStringLiteral(" (\"TableName\", \"Rows\") SELECT 'Tickwell', COUNT(*) FROM ")
            + quoted(tickwell),
        QStringLiteral("CREATE TRIGGER ") + quoted(QString::fromLatin1(CountedTriggers[0])) + QStringLiteral(" AFTER INSERT")
            + counted.arg(QStringLiteral("+")),
        QStringLiteral("CREATE TRIGGER ") + quoted(QString::fromLatin1(CountedTriggers[1])) + QStringLiteral(" AFTER DELETE")
            + counted.arg(QStringLiteral("-")),
    };
    return {{1, version1}, {2, version2}, {5, version5}, {6, version6}, {7, version7}, {8, version8}, {9, version9}};
}

namespace {

// The step that makes the kept counts, if the steps have one.
const SchemaStep* countingStep(const QList<SchemaStep>& steps)
{
    const QString made = QStringLiteral("CREATE TABLE ") + quoted(QString::fromLatin1(Database::RowCountsTable));
    for (const SchemaStep& step : steps) {
        if (std::any_of(step.statements.cbegin(), step.statements.cend(), [&](const QString& sql) { return sql.startsWith(made); }))
            return &step;
    }
    return nullptr;
}

bool countsKept(Database& db)
{
    const QString triggers = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (?, ?)");
    return db.scalar(triggers, {QString::fromLatin1(CountedTriggers[0]), QString::fromLatin1(CountedTriggers[1])}).toInt() == 2
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                     {QString::fromLatin1(Database::RowCountsTable)})
                   .toInt()
        == 1;
}

// A file of the counting step's version or later whose triggers are gone (torn by two programs of
// an earlier release, or by another program): the step taken again, its count made anew.
void mendCounts(Database& db, const QList<SchemaStep>& steps)
{
    const SchemaStep* step = countingStep(steps);
    if (!step || db.userVersion() < step->version || countsKept(db))
        return;
    Database::WriteTransaction t(db);
    if (countsKept(db))
        return;
    for (const QString& sql : step->statements)
        db.exec(sql);
    t.commit();
}

} // namespace

QString migrateIfOurs(Database& db, const QList<SchemaStep>& steps, bool* busy)
{
    // Said afresh at each call: a caller retries while it is set.
    if (busy)
        *busy = false;
    try {
        const int version = db.userVersion();
        if (version < 1 || steps.isEmpty())
            return {};
        if (version < steps.last().version) {
            db.migrate(steps);
            // A table rebuilt leaves its old pages free: given back once, so that the file and every copy
            // of it are not twice their size. A file another program reads meanwhile stays as it is.
            const qint64 free = db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
            if (free * 4 > db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()) {
                try {
                    db.exec(QStringLiteral("VACUUM"));
                } catch (const VbError&) {
                    // Tried again at the next upgrade; the file is whole either way.
                }
            }
        }
        mendCounts(db, steps);
    } catch (const VbError& e) {
        // Each step rolls back whole: the file is used as it is, by its plain row ids, and the
        // next start tries again; the caller says so.
        constexpr int Busy = 5, Locked = 6;   // SQLite's
        if (busy)
            *busy = (e.nativeCode() & 0xff) == Busy || (e.nativeCode() & 0xff) == Locked;
        return e.reason();
    }
    return {};
}

QString notUpgradedText(const QString& name, const QString& reason)
{
    return name + QStringLiteral(" could not be brought up to this release of Velmora Software: ") + reason
        + QStringLiteral(".\r\n\r\nVelmora goes on with the file as it is, and tries again at its next start. If this message comes "
                         "at every start, close Velmora on every computer, then start it on one computer alone and wait for its "
                         "window before starting it elsewhere. If it still comes, restore ")
        + name + QStringLiteral(" from your last backup.");
}

QStringList schemaTables(const QList<SchemaStep>& steps)
{
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE \"([^\"]+)\""));
    QStringList tables;
    for (const SchemaStep& step : steps) {
        if (step.version > 1)
            break;   // a file of an earlier version lacks what later steps add
        for (const QString& sql : step.statements) {
            const QRegularExpressionMatch m = create.match(sql);
            if (m.hasMatch())
                tables << m.captured(1);
        }
    }
    return tables;
}
