#include "work_orders/CategoriesReport.h"

#include "platform/Database.h"

#include <QSqlQuery>

namespace CategoriesReport {

ReportOutput write(Database& work, const QString& company, const QString& dateFormat)
{
    // Read first, so that a table that cannot be read leaves the last report as it was.
    QSqlQuery q = work.exec(QStringLiteral("SELECT Category FROM Categories ORDER BY Category"));
    ReportFile report;
    report.writeHead(ReportHead(company, QString::fromLatin1(Title), dateFormat));
    while (q.next()) {
        report.writeLine({QStringLiteral("Category:"), ReportFile::tab(11, q.value(0).toString())});
        report.endRecord();
    }
    report.writeFoot(2);
    return report.close();
}

} // namespace CategoriesReport
