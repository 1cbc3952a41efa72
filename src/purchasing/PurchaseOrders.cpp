/*
 * Describes the purchase-order record for code that has no window: which column each window box
 * carries, the six boxes of each of the ten item lines, the number-in-use message, tidying of the
 * delivery date, and the listing of all orders. line() and columns() build their tables on first
 * call and hand out references to them. columns() reads its item boxes from line(), so the two
 * always agree.
 */
#include "purchasing/PurchaseOrders.h"

#include "common/reports/AnsiRow.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"

namespace PurchaseOrders {

namespace {

Column header(const char* name, const char* box, int limit, const char* tip)
{
    return Column{QString::fromLatin1(name), QString::fromLatin1(box), limit, QString::fromLatin1(tip)};
}

} // namespace

const Line& line(int n)
{
    // Row n-1 holds line n's boxes in Line's field order: product, description, job, quantity,
    // unit price, extended.
    static const Line lines[LineCount] = {
        {"Text62", "Text61", "Text63", "Text60", "Text13", "Text59"}, {"Text58", "Text57", "Text65", "Text30", "Text31", "Text32"},
        {"Text14", "Text22", "Text66", "Text33", "Text34", "Text35"}, {"Text15", "Text23", "Text64", "Text36", "Text37", "Text38"},
        {"Text16", "Text24", "Text67", "Text39", "Text40", "Text41"}, {"Text17", "Text25", "Text68", "Text42", "Text43", "Text44"},
        {"Text18", "Text26", "Text69", "Text45", "Text46", "Text47"}, {"Text19", "Text27", "Text70", "Text48", "Text49", "Text50"},
        {"Text20", "Text28", "Text71", "Text51", "Text52", "Text53"}, {"Text21", "Text29", "Text72", "Text54", "Text55", "Text56"},
    };
    return lines[qBound(1, n, LineCount) - 1];
}

const QList<Column>& columns()
{
    // Built by the lambda on first call: 18 header columns, then 6 groups of 10, then 2 charges,
    // for 80 in all.
    static const QList<Column> all = [] {
        QList<Column> c{
            header("Vendor_Contact_Name", "Text1", 50, "Vendor Contact Name"),
            header("Vendor_Company_Name", "Text2", 50, "Vendor Company Name"),
            header("Vendor_Address", "Text3", 50, "Vendor Address"),
            header("Vendor_City", "Text4", 25, "Vendor City"),
            header("Vendor_State", "Text5", 2, "Vendor State"),
            header("Vendor_Zip", "Text6", 10, "Vendor Zip Code"),
            header("ShipTo_Zip", "Text7", 10, "Ship To Zip Code"),
            header("ShipTo_State", "Text8", 2, "Ship To State"),
            header("ShipTo_City", "Text9", 25, "Ship To City"),
            header("ShipTo_Address", "Text10", 50, "Ship To Address"),
            header("ShipTo_Company_Name", "Text11", 50, "Ship To Company Name"),
            header("ShipTo_Contact_Name", "Text12", 50, "Ship To Contact Name"),
            header("Purchase_Shipping_Method", "Text80", 25, "Shipping Method"),
            header("Purchase_Shipping_Terms", "Text81", 25, "Shipping Terms"),
            header("Purchase_Delivery_Date", "Text82", 25, "Delivery Date - Use Format MM/DD/YYYY or Hit F11 to enter todays date"),
            header("Purchase_Number", "Text83", 20, "P.O. Number"),
            header("Date_Purchase", "Text84", 10, "Purchase Order Date - Use Format MM/DD/YYYY or Hit F11 to enter todays date"),
            header("Details", "Text90", 98, "Details For This Purchase Order. This data will not print on the purchase order"),
        };
        struct Group
        {
            const char* stem;
            // A pointer to one of Line's fields, so a single loop fills every group from the same
            // line table.
            QString Line::*box;
            int limit;
            const char* tip;
        };
        // Extended amounts get limit 0, the mark of a box only the program writes.
        const Group groups[] = {
            {"Purchase_Product_", &Line::product, 10, "Product Number "},
            {"Purchase_Description_", &Line::description, 85, "Description "},
            {"Purchase_Job_", &Line::job, 10, "Job "},
            {"Purchase_Quantity_", &Line::quantity, 4, "Quantity "},
            {"Purchase_Unit_Price_", &Line::unitPrice, 10, "Unit Price "},
            {"Purchase_Extended_", &Line::extended, 0, "Extended "},
        };
        // Groups are the outer loop, so all ten products come first: Purchase_Product_1 to
        // Purchase_Product_10, then Purchase_Description_1, and so on.
        for (const Group& g : groups) {
            for (int n = 1; n <= LineCount; ++n)
                c << Column{QString::fromLatin1(g.stem) + QString::number(n), line(n).*g.box, g.limit,
                            QString::fromLatin1(g.tip) + QString::number(n)};
        }
        c << header("Purchase_Discount", "Text78", 10, "Discount") << header("Purchase_Shipping", "Text76", 10, "Shipping");
        return c;
    }();
    return all;
}

QString numberInUseText(const QString& number)
{
    return QStringLiteral("Purchase Order number (") + number
           + QStringLiteral(") is already used by another purchase order. Enter a number that no other purchase order has.");
}

QString improperDateText()
{
    return DocumentRules::improperDateText(QStringLiteral("Purchase Order"));
}

QString deliveryDateLeft(const QString& text, DateText::Pattern pattern)
{
    // For other patterns the trimmed text comes back unchanged.
    const QString t = text.trimmed();
    if (pattern != DateText::Pattern::MonthFirst)
        return t;
    // Dashes and dots become slashes, so 3-4-2024 and 3.4.2024 are read like 3/4/2024, and text
    // over ten characters is not tried. A readable date is rewritten by DateText::write; anything
    // else returns the trimmed text with its own separators.
    QString slashed = t;
    slashed.replace(u'-', u'/').replace(u'.', u'/');
    const std::optional<QDate> d = t.size() <= 10 ? DateText::read(slashed, pattern) : std::nullopt;
    return d ? DateText::write(*d, pattern) : t;
}

ReportOutput writeList(Database& db, const QString& company, const QString& dateFormat, const QString& dateHeading)
{
    using Bytes = ReportFile::Bytes;
    ReportFile file;
    // The viewer shows it next: it takes these bytes rather than reading the file back.
    file.keepForViewer();
    file.writeHead(ReportHead(company, ListTitle, dateFormat));
    // The heading is encoded once. The characters it could not hold are added to every record's
    // count, because it is written into each record.
    qsizetype headingUnheld = 0;
    const QByteArray heading = AnsiText::encode(dateHeading, &headingUnheld);
    // Three columns are read per row: date, number and vendor name. rowid breaks ties, so orders
    // sharing a number keep a fixed order.
    AnsiRow row(3);
    // The numbers are stored as text and sorted so (10 before 9): numbers with letters in them
    // sort beside the others, and the list matches the ones printed before.
    row.readEach(db, QStringLiteral("SELECT Date_Purchase, Purchase_Number, Vendor_Company_Name FROM PurchaseOrder "
                                    "ORDER BY Purchase_Number, rowid"),
                 {}, [&] {
                     // Each order takes two lines: first the heading and date, then the number
                     // after its caption; the second line is the vendor's company name alone.
                     file.writeBytesLine({Bytes(bytesView(heading), row.ansi(0)), Bytes(25, "Purchase Order Number #: ", row.ansi(1))});
                     file.writeBytesLine({Bytes(row.ansi(2))});
                     file.countUnheld(headingUnheld + row.unheld());
                     // The record ends only after its unheld count is added.
                     file.endRecord();
                 });
    file.writeFoot();
    // close() returns the ReportOutput, including the bytes kept for the viewer.
    return file.close();
}

} // namespace PurchaseOrders
