#include "invoices/InvoiceLists.h"

#include "common/Totals.h"
#include "platform/Database.h"
#include "platform/Money.h"

#include <QSqlQuery>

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
    return designs[int(variant)];
}

ReportOutput write(Variant variant, Database& db, const Options& o)
{
    const Design& d = design(variant);
    ReportFile file;
    file.writeHead(ReportHead(o.company, d.title, o.dateFormat));

    QString sql = QStringLiteral("SELECT Date_Invoice, Invoice_Number, Customer_Name, Phone_Number, Extended_1, Extended_2, Extended_3, "
                                 "Extended_4, Extended_5, Extended_6, Extended_7, Extended_8, Extended_9, Extended_10, Discount, "
                                 "Shipping FROM Invoices");
    if (!d.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + d.where;
    // Text order, as the lists have always had it: 10 before 9.
    sql += QStringLiteral(" ORDER BY Invoice_Number");
    QSqlQuery q = db.exec(sql);
    qint64 sum = 0;
    QStringList extended;
    extended.reserve(10);
    while (q.next()) {
        file.writeLine({o.dateLang + q.value(0).toString(), ReportFile::tab(25, QStringLiteral("Invoice #: ") + q.value(1).toString())});
        file.writeLine(q.value(2).toString());
        const QString phone = q.value(3).toString();
        if (!phone.isEmpty())
            file.writeLine(QStringLiteral("Phone: ") + phone);
        extended.clear();
        for (int i = 4; i < 14; ++i)
            extended << q.value(i).toString();
        const qint64 total = Totals::storedTotal(extended, q.value(14).toString(), q.value(15).toString(), o.rate, o.taxShipping);
        file.writeLine(o.totalLang + QStringLiteral(": ") + Totals::inCurrency(Money::writePlain(total), o.currency));
        sum = Money::add(sum, total).value_or(sum);
        file.endRecord();
    }
    file.writeFoot(2, {QStringLiteral("Total Amount: ") + Totals::inCurrency(Money::writePlain(sum), o.currency)}, ReportFile::TotalsLast);
    return file.close();
}

} // namespace InvoiceLists
