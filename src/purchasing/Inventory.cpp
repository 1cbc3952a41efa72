/*
 * Reads the Inventory table behind the equipment register. A static table of nine fields pairs
 * each column with its box, its label, the settings key of its caption, its length and its
 * tooltip. writeList writes a report with every item's caption and value lines, and writeCsv
 * exports the same columns under a caption header. Both take their rows through selection(), so
 * query column i always matches fields()[i].
 */
#include "purchasing/Inventory.h"

#include "common/reports/AnsiRow.h"
#include "common/reports/ReportCsv.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "purchasing/Keys.h"

#include <QSqlQuery>

namespace Inventory {

namespace {

QString selection()
{
    QStringList columns;
    // Each column name is quoted, in fields() order, which is the order the readers index by.
    for (const Field& f : fields())
        columns << Database::quoted(QString::fromLatin1(f.column));
    // The row id keeps items of one type in the order they were entered, as the window has them.
    return QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM Inventory ORDER BY Inventory_Type, rowid");
}

QString valueAt(const QSqlQuery& q, int i)
{
    const QVariant v = q.value(i);
    // A NULL column is written as an empty field in the CSV.
    return v.isNull() ? QString() : v.toString();
}

} // namespace

const std::array<Field, FieldCount>& fields()
{
    using namespace PurchasingKeys;
    // Built once, on the first call. The index of each entry is its position in the register, and
    // box and label names do not share that numbering (Text1 pairs with Label2, Text7 with
    // Label8).
    static const std::array<Field, FieldCount> all{{
        {"Inventory_Type", "Text1", "Label2", &InventoryTypeLabel, 50, "Inventory Type"},
        {"Serial_Number", "Text2", "Label1", &InventorySerialNumber, 75, "Serial Number"},
        {"Brand", "Text3", "Label3", &InventoryBrand, 50, "Brand"},
        {"Model_Number", "Text4", "Label4", &InventoryModelNumber, 50, "Model Number"},
        {"Purchase_Date", "Text5", "Label5", &InventoryPurchaseDate, 10,
         "Purchase Date - Click F11 when this box has focus to enter todays date"},
        {"Purchase_Price", "Text6", "Label6", &InventoryPurchasePrice, 10, "Purchase Price"},
        {"Purchase_Location", "Text7", "Label8", &InventoryPurchaseLocation, 50, "Purchase Location"},
        {"Warranty_Info", "Text8", "Label7", &InventoryWarrantyInfo, 50, "Warranty Info"},
        {"Details", "Text11", "Label9", &InventoryDetails, 190, "Details"},
    }};
    return all;
}

QString caption(const Field& field)
{
    return Settings::get(*field.caption);
}

QStringList captions()
{
    QStringList all;
    for (const Field& f : fields())
        all << caption(f);
    return all;
}

ReportOutput writeList(Database& db, const QString& company, const QString& dateFormat)
{
    using Bytes = ReportFile::Bytes;
    // The captions as the file gets them, once for the whole list.
    std::array<QByteArray, FieldCount> labels;
    qsizetype labelsUnheld = 0;
    const QStringList texts = captions();
    for (int i = 0; i < FieldCount; ++i)
        labels[std::size_t(i)] = AnsiText::encode(QString(texts.at(i).trimmed() + QStringLiteral(": ")), &labelsUnheld);
    ReportFile file;
    // The viewer shows it next: it takes these bytes rather than reading the file back.
    file.keepForViewer();
    file.writeHead(ReportHead(company, ListTitle, dateFormat));
    AnsiRow row(FieldCount);
    row.readEach(db, selection(), {}, [&] {
        for (int i = 0; i < FieldCount; ++i)
            file.writeBytesLine({Bytes(bytesView(labels[std::size_t(i)])), Bytes(ValueColumn, row.ansi(i))});
        // The captions are written again for every item, so their unheld count is added once per
        // record together with the row's own count.
        file.countUnheld(labelsUnheld + row.unheld());
        file.endRecord();
    });
    file.writeFoot();
    return file.close();
}

QString writeCsv(Database& db)
{
    ReportCsvFile file(CsvName);
    // The header row uses the captions untrimmed, as the user entered them.
    file.writeRecord(captions());
    QSqlQuery q = db.exec(selection());
    QStringList values;
    while (q.next()) {
        values.clear();
        for (int i = 0; i < FieldCount; ++i)
            values << valueAt(q, i);
        file.writeRecord(values);
    }
    file.close();
    return file.path();
}

} // namespace Inventory
