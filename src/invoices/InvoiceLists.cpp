/*
 * Writes the four invoice lists into a report file. Each invoice appears as its date, number,
 * customer, phone when there is one, and total, and a grand total follows the last invoice. design
 * gives a list's caption, title and WHERE filter by variant. write runs the query, and for every
 * record it counts the characters the ANSI encoding could not hold. It then hands the bytes on for
 * the viewer.
 */
#include "invoices/InvoiceLists.h"

#include "common/Totals.h"
#include "common/reports/AnsiRow.h"
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Money.h"

namespace InvoiceLists {

const Design& design(Variant variant)
{
    static const Design designs[] = {
        {QStringLiteral("Complete list of ALL Paid Invoices"), QStringLiteral("Complete list of All Paid Invoices"), QStringLiteral("Paid = -1")},
        {QStringLiteral("Complete list of ALL Partial Payment Invoices"), QStringLiteral("Complete list of ALL Partial Payment Invoices"),
         QStringLiteral("PartialPayment = -1")},
        {QStringLiteral("Complete list of ALL Unpaid Invoices"), QStringLiteral("Complete list of ALL Unpaid Invoices"), QStringLiteral("UnPaid = -1")},
        {QStringLiteral("Complete list of ALL Invoices"), QStringLiteral("Complete list of ALL Invoices"), QString()},
    };
    // The rows are picked by the variant's integer value, so their order must match the order of
    // the enum.
    return designs[int(variant)];
}

ReportOutput write(Variant variant, Database& db, const Options& o)
{
    using Bytes = ReportFile::Bytes;
    const Design& d = design(variant);
    ReportFile file;
    // The viewer shows it next: it takes these bytes rather than reading the file back.
    file.keepForViewer();
    file.writeHead(ReportHead(o.company, d.title, o.dateFormat));

    QString sql = QStringLiteral("SELECT Date_Invoice, Invoice_Number, Customer_Name, Phone_Number, Extended_1, Extended_2, Extended_3, "
                                 "Extended_4, Extended_5, Extended_6, Extended_7, Extended_8, Extended_9, Extended_10, Discount, "
                                 "Shipping FROM Invoices");
    // An empty filter, as for the list of all invoices, leaves the query without a WHERE clause.
    if (!d.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + d.where;
    // The numbers are stored as text and sorted so (10 before 9): numbers with letters in them
    // ("A-10") sort beside the others, and a list matches the ones printed before.
    sql += QStringLiteral(" ORDER BY Invoice_Number");
    // The two labels are encoded once, and their count of unencodable characters is added to every
    // record's count.
    qsizetype headsUnheld = 0;
    const QByteArray dateLang = AnsiText::encode(o.dateLang, &headsUnheld);
    const QByteArray totalLang = AnsiText::encode(QString(o.totalLang + QStringLiteral(": ")), &headsUnheld);
    qint64 sum = 0;
    QStringList extended;
    extended.reserve(10);
    AnsiRow row(16);
    row.readEach(db, sql, {}, [&] {
        file.writeBytesLine({Bytes(bytesView(dateLang), row.ansi(0)), Bytes(25, "Invoice #: ", row.ansi(1))});
        file.writeBytesLine({Bytes(row.ansi(2))});
        // Fields 0 to 2 are the date, the number and the customer, in the order of the SELECT.
        qsizetype unheld = headsUnheld + row.unheld(0) + row.unheld(1) + row.unheld(2);
        if (!row.ansi(3).empty()) {
            file.writeBytesLine({Bytes("Phone: ", row.ansi(3))});
            unheld += row.unheld(3);
        }
        extended.clear();
        for (int i = 4; i < 14; ++i)
            extended << row.text(i);
        // Fields 4 to 13 are the ten Extended amounts, and 14 and 15 are Discount and Shipping.
        // The total is worked out from them with the options' rate and shipping-tax rule.
        const qint64 total = Totals::storedTotal(extended, row.text(14), row.text(15), o.rate, o.taxShipping);
        const QByteArray amount = AnsiText::encode(Totals::inCurrency(Money::writePlain(total), o.currency), &unheld);
        file.writeBytesLine({Bytes(bytesView(totalLang), bytesView(amount))});
        file.countUnheld(unheld);
        // When Money::add yields no value, the sum stays as it was, which leaves that invoice out
        // of the grand total.
        sum = Money::add(sum, total).value_or(sum);
        file.endRecord();
    });
    // The total is written once, after the last record; with no records it reads zero.
    file.writeFoot(2, {QStringLiteral("Total Amount: ") + Totals::inCurrency(Money::writePlain(sum), o.currency)}, ReportFile::TotalsLast);
    return file.close();
}

} // namespace InvoiceLists
