// The equipment list and its spreadsheet export, written from a fixture's Inventory.
#include "purchasing/Inventory.h"
#include "purchasing/Keys.h"

#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"

#include "support/Fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>

#include <memory>

namespace {

// Reads the report back as lines. The bytes are decoded as Windows-1252, and one trailing CRLF is
// dropped so the split gives no empty last element: "a\r\nb\r\n" gives ["a","b"]. If the file
// cannot be opened, the result is a single marker line naming the path, so a failed QCOMPARE shows
// which file was missing.
QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read %1>").arg(path)};
    QStringDecoder ansi("windows-1252");
    QString text = ansi(f.readAll());
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    // Only CRLF splits, so a value that kept a CRLF inside it shows up here as two lines.
    return text.split(QStringLiteral("\r\n"));
}

// The file as a spreadsheet reader takes it: Python's csv module, rows of fields.
QList<QStringList> csvRows(const QString& path)
{
    // Runs python3 with the file path as argv[1]. newline='' keeps a CRLF inside a quoted field as
    // part of that field instead of ending the row. The rows come back as JSON on stdout.
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                         QStringLiteral("import csv,json,sys\n"
                                                        "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                                        "    print(json.dumps(list(csv.reader(f))))"),
                                         path});
    // A missing python3, a run longer than 20 seconds or a non-zero exit all give an empty list,
    // which then fails the row-count check.
    if (!py.waitForFinished(20000) || py.exitCode() != 0)
        return {};
    QList<QStringList> rows;
    // Output that is not a JSON array parses to an empty array, so the result is no rows.
    for (const QJsonValue& row : QJsonDocument::fromJson(py.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& v : row.toArray())
            fields << v.toString();
        rows << fields;
    }
    return rows;
}

} // namespace

// init gives each test a new Fixture built with m_db. cleanup closes the database before it
// releases the fixture.
class TestInventory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fx;
    Database m_db;

    // Binds the values by position to the nine columns in the order listed, so the list must hold
    // exactly nine. A null QVariant binds NULL.
    void add(const QVariantList& values)
    {
        m_db.exec(
            QStringLiteral("INSERT INTO Inventory (Inventory_Type, Serial_Number, Brand, Model_Number, Purchase_Date, Purchase_Price, "
                           "Purchase_Location, Warranty_Info, Details) VALUES (?,?,?,?,?,?,?,?,?)"),
            values);
    }

private Q_SLOTS:
    void init()
    {
        m_fx = Fixture::withWork(m_db);
    }
    void cleanup()
    {
        m_db.close();
        m_fx.reset();
    }

    // Ordered by type; each value at column 20, a caption of 18 characters pushing its value to
    // the next line; a null prints nothing; the foot counts the items.
    void list()
    {
        // Details holds a CRLF. The list is expected to print its second half, "Basement", on a
        // line of its own starting at column 1.
        add({QStringLiteral("WASHER"), QStringLiteral("W-1"), QStringLiteral("Maytag"), QStringLiteral("MHW"), QStringLiteral("01/05/2026"),
             QStringLiteral("899.00"), QStringLiteral("Depot"), QStringLiteral("2 years"), QStringLiteral("Unit 4\r\nBasement")});
        // Serial_Number is NULL and the other fields are empty strings; both kinds print nothing
        // after the caption. DRYER is added after WASHER but is listed first.
        add({QStringLiteral("DRYER"), QVariant(), QString(), QString(), QString(), QString(), QString(), QString(), QString()});
        // "Serial / IMEI Code:" is 19 characters. With its blank it passes column 20, so the
        // caption line ends in a blank and the value goes on the next line after 19 blanks. A
        // 14-character caption such as "Inventory Type:" plus 4 blanks puts its value at column
        // 20.
        Settings::put(PurchasingKeys::InventorySerialNumber, QStringLiteral("Serial / IMEI Code"));   // 18 characters
        // The blanks around this caption are expected to be dropped, so it prints as "Make:"
        // padded to column 20.
        Settings::put(PurchasingKeys::InventoryBrand, QStringLiteral("  Make  "));
        // The DD/MM/YYYY format is what gives the header its "15/12/2026".
        const ReportOutput out = Inventory::writeList(m_db, QStringLiteral("MAPLE COURT"), QStringLiteral("DD/MM/YYYY"));
        QCOMPARE(out.records, 2);
        // 79 underscores; one comes before each record and one closes the last.
        const QString rule(79, u'_');
        const QString blank;
        const QStringList expected{
            QStringLiteral("MAPLE COURT"),
            blank,
            blank,
            QStringLiteral("Complete list of All Inventory Items"),
            blank,
            blank,
            QStringLiteral("Report Date: 15/12/2026"),
            blank,
            blank,
            rule,
            QStringLiteral("Inventory Type:    DRYER"),
            QStringLiteral("Serial / IMEI Code: "),
            QStringLiteral("                   "),
            QStringLiteral("Make:              "),
            QStringLiteral("Model Number:      "),
            QStringLiteral("Purchase Date:     "),
            QStringLiteral("Purchase Price:    "),
            QStringLiteral("Purchase Location: "),
            QStringLiteral("Warranty Info:     "),
            QStringLiteral("Details:           "),
            rule,
            QStringLiteral("Inventory Type:    WASHER"),
            QStringLiteral("Serial / IMEI Code: "),
            QStringLiteral("                   W-1"),
            QStringLiteral("Make:              Maytag"),
            QStringLiteral("Model Number:      MHW"),
            QStringLiteral("Purchase Date:     01/05/2026"),
            QStringLiteral("Purchase Price:    899.00"),
            QStringLiteral("Purchase Location: Depot"),
            QStringLiteral("Warranty Info:     2 years"),
            QStringLiteral("Details:           Unit 4"),
            QStringLiteral("Basement"),
            rule,
            blank,
            blank,
            blank,
            blank,
            QStringLiteral("Total Number Of Records: (2)"),
        };
        QCOMPARE(fileLines(out.path), expected);
    }

    void emptyList()
    {
        // Only the last six lines are checked: four blanks, a count of 0 and the line that only an
        // empty list adds.
        const ReportOutput out = Inventory::writeList(m_db, QStringLiteral("MAPLE COURT"), QStringLiteral("MM/DD/YYYY"));
        const QStringList lines = fileLines(out.path);
        QCOMPARE(lines.mid(lines.size() - 6),
                 (QStringList{QString(), QString(), QString(), QString(), QStringLiteral("Total Number Of Records: (0)"),
                              QStringLiteral("No Records Matching Query")}));
    }

    // A quote, a comma and a line break come back unchanged in their own fields; a text a
    // spreadsheet would run is kept as text; the renamed caption heads its column.
    void csvReadBack()
    {
        // The serial holds a quote and a comma. The brand starts with "=" and the model with "-".
        // Purchase_Location is NULL, and Details holds a CRLF.
        add({QStringLiteral("BOILER"), QStringLiteral("SN \"7\", rev B"), QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("-5"),
             QString(), QStringLiteral("1,200.00"), QVariant(), QString(), QStringLiteral("line one\r\nline two")});
        Settings::put(PurchasingKeys::InventorySerialNumber, QStringLiteral("Serial \"No\""));
        const QString path = Inventory::writeCsv(m_db);
        // The export always goes to this one fixed file in the temp folder.
        QCOMPARE(path, Environment::tempFile(QStringLiteral("Inventory-All.csv")));
        const QList<QStringList> rows = csvRows(path);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0),
                 (QStringList{QStringLiteral("Inventory Type"), QStringLiteral("Serial \"No\""), QStringLiteral("Brand"),
                              QStringLiteral("Model Number"), QStringLiteral("Purchase Date"), QStringLiteral("Purchase Price"),
                              QStringLiteral("Purchase Location"), QStringLiteral("Warranty Info"), QStringLiteral("Details")}));
        // Only the "=" text comes back with a leading apostrophe; "-5" stays as typed. The NULL
        // location reads back as an empty field, like the empty strings.
        QCOMPARE(rows.at(1), (QStringList{QStringLiteral("BOILER"), QStringLiteral("SN \"7\", rev B"),
                                          QStringLiteral("'=HYPERLINK(\"http://x\")"), QStringLiteral("-5"), QString(),
                                          QStringLiteral("1,200.00"), QString(), QString(), QStringLiteral("line one\r\nline two")}));
        // Checks the raw bytes, which csv.reader hides: every header field is quoted and a quote
        // inside one is doubled, so Serial "No" is written as "Serial ""No""".
        QVERIFY(fileLines(path).first().startsWith(QStringLiteral("\"Inventory Type\",\"Serial \"\"No\"\"\",")));
    }
};

QTEST_GUILESS_MAIN(TestInventory)
#include "tst_inventory.moc"
