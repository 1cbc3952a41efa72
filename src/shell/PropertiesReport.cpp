/*
 * Writes the report of every Property_Name row, in Prop_Name order: a head and a break, then for
 * each row one labelled line per Lines entry, an end of record and a break, and at last a foot
 * before the file is closed and its output returned. The Lines table alone decides which columns
 * print and in what order.
 */
#include "shell/PropertiesReport.h"

#include "platform/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace PropertiesReport {

namespace {

// One report line: its printed caption, the Property_Name column it reads, and whether that column
// is a Yes/No flag printed as True or False. Entries written with two values leave the flag false.
struct Line {
    const char* label;
    const char* column;
    bool yesNo = false;
};

const Line Lines[] = {
    {"Property Name:", "Prop_Name"},
    {"Company Address:", "Company_Address"},
    {"Company City:", "Company_City"},
    {"State Abbreviation:", "State_Abb"},
    {"State Full:", "State_Full"},
    {"County:", "County"},
    {"Zip Code:", "Zip_Code"},
    {"Phone Number:", "Phone_Number"},
    {"Fax Number:", "Fax_Number"},
    {"Change Category To Address:", "CategoryAddressMode", true},
    {"STD Line 1:", "SDT_1"},
    {"STD Line 2:", "SDT_2"},
    {"STD Line 3:", "SDT_3"},
    {"Work Order Message:", "Work_Order_Message"},
    {"Invoice Message 1:", "Invoice_Message1"},
    {"Invoice Message 2:", "Invoice_Message2"},
    {"Invoice Message 3:", "Invoice_Message3"},
    {"Invoice Message 4:", "Invoice_Message4"},
    {"Purchase Order Message 1:", "PO_Message1"},
    {"Purchase Order Message 2:", "PO_Message2"},
    {"Purchase Order Message 3:", "PO_Message3"},
    {"Purchase Order Message 4:", "PO_Message4"},
    {"Unit Number Label Text:", "UnitNumberLabelText"},
    {"Priority Label Text:", "PriorityWorkOrderText"},
    {"Move In Inspection Label Text:", "MoveInInspectionText"},
    {"Special Info Text:", "SpecialInfoText"},
    {"Back Charge Text:", "BackChargeText"},
    {"Billing Text:", "Billing"},
    {"Follow Up Text:", "Follow_Up"},
    {"Print Entire Report:", "EntireReport", true},
    {"Print Top Section Only:", "TopSectionOnly", true},
    {"Print Bottom Section Only:", "BottomSectionOnly", true},
    {"Print Contractor Report:", "ContractorReport", true},
};

} // namespace

ReportOutput write(Database& work, const QString& title, bool withBillingLines, const QString& company, const QString& dateFormat)
{
    // Read first, so that a table that cannot be read leaves the last report as it was.
    QSqlQuery q = work.exec(QStringLiteral("SELECT * FROM Property_Name ORDER BY Prop_Name"));
    ReportFile report;
    report.writeHead(ReportHead(company, title, dateFormat));
    report.writeBreak();
    while (q.next()) {
        const QSqlRecord row = q.record();
        for (const Line& line : Lines) {
            const QString column = QString::fromLatin1(line.column);
            // Only Billing and Follow_Up are dropped when billing lines are off; every other entry
            // prints for every row.
            if (!withBillingLines && (column == QLatin1String("Billing") || column == QLatin1String("Follow_Up")))
                continue;
            const QVariant v = row.value(column);
            QString value;
            // Flags are stored as 0 or -1, so -1 prints True. A NULL flag reads as 0 and prints
            // False, and a NULL text column prints as an empty value.
            if (line.yesNo)
                value = v.toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
            else if (!v.isNull())
                value = v.toString();
            report.writeLine({QString::fromLatin1(line.label), ReportFile::tab(32, value)});
        }
        // Each row closes its record and is followed by a break, as the head is.
        report.endRecord();
        report.writeBreak();
    }
    report.writeFoot(2);
    return report.close();
}

} // namespace PropertiesReport
