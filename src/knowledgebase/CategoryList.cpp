/*
 * Answers two questions about CategoryKB beyond browsing it: whether a name is already there,
 * compared exactly here rather than by the column, and the report file that lists every category
 * by name. It also builds the viewer's caption for that report.
 */
#include "knowledgebase/CategoryList.h"

#include "knowledgebase/Articles.h"
#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/Environment.h"

#include <QSqlQuery>

namespace CategoryList {

bool exists(Database& db, const QString& name)
{
    // Every row is read and compared in C++, so letter case and blanks both count; the first exact
    // match ends the walk.
    QSqlQuery q = db.exec(QStringLiteral("SELECT Category FROM CategoryKB ORDER BY ID"));
    while (q.next()) {
        if (q.value(0).toString() == name)
            return true;
    }
    return false;
}

ReportOutput writeReport(Database& db, const QString& company)
{
    const QStringList names = Articles::categories(db, Articles::CategoryOrder::ByName);
    const QString blank = QStringLiteral(" ");
    ReportFile report;
    report.writeCompany(company);
    report.writeLine(blank);
    report.writeTitle(QString::fromLatin1(Title));
    report.writeLine(blank);
    report.writeLine(QStringLiteral("Print Date: ") + DateText::systemShort(Clock::today()));
    report.writeLine(blank);
    report.writeSeparator();
    // Each name is one record, so recordCount() below equals the number of names, and an empty
    // table gets the no-records line after the count.
    for (const QString& name : names) {
        report.writeLine(name);
        report.endRecord();
    }
    report.writeLine(blank);
    report.writeLine(blank);
    report.writeCountLine();
    if (report.recordCount() == 0)
        report.writeNoRecordsLine();
    return report.close();
}

QString caption(qint64 count)
{
    // For 12 categories this gives "Complete list of All Category Types (12)".
    return QString::fromLatin1(CaptionStart) + QString::number(count) + u')';
}

} // namespace CategoryList
