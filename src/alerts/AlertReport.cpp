#include "alerts/AlertReport.h"

#include "platform/Database.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

namespace AlertReport {

namespace {

// right(Future2,4) + the month + the day, by the positions of the pattern.
QString alertDateKey(DateText::Pattern pattern)
{
    return pattern == DateText::Pattern::DayFirst ? QStringLiteral("substr(Future2, -4) || substr(Future2, 4, 2) || substr(Future2, 1, 2)")
                                                  : QStringLiteral("substr(Future2, -4) || substr(Future2, 1, 2) || substr(Future2, 4, 2)");
}

} // namespace

Statement statement(const Options& o)
{
    Statement s;
    s.sql = QStringLiteral("SELECT OrderID, WorkOrder, DateEntered, DateCompleted, UnitNumber, Property_Name, WorkDone FROM Tickwell WHERE ");
    if (o.multiProperty) {
        s.sql += QStringLiteral("Property_Name = ? AND ");
        s.params << o.property;
    }
    s.sql += alertDateKey(DateText::patternOf(o.dateFormat))
             + QStringLiteral(" <= ? AND (DateCompleted IS NULL OR DateCompleted = '') AND NOT Future2 = '' ORDER BY OrderID");
    s.params << o.today.toString(QStringLiteral("yyyyMMdd"));
    return s;
}

ReportOutput write(Database& db, const Options& o)
{
    ReportFile file;
    file.writeHead(ReportHead(o.company, Title, o.dateFormat));
    const Statement s = statement(o);
    QSqlQuery q = db.exec(s.sql, s.params);
    while (q.next()) {
        auto text = [&q](int column) { return q.value(column).isNull() ? QString() : q.value(column).toString(); };
        file.writeOrderEntry({text(0), text(2), text(3), o.unitLabel, text(4), text(1), text(6)});
    }
    file.writeBreak();
    file.writeBreak();
    file.writeCountLine();
    return file.close();
}

QString caption(qint64 count)
{
    return Title + QStringLiteral(" (") + Vb::format(double(count), QStringLiteral("###,##0")) + u')';
}

} // namespace AlertReport
