/*
 * Builds the alert query and writes its rows as a report. statement gives the SQL and its bound
 * values; write runs them row by row into a ReportFile kept for the viewer, ends with two breaks
 * and the count line, and returns what close gives. caption uses that output's record count.
 */
#include "alerts/AlertReport.h"

#include "platform/Database.h"
#include "platform/VbFormat.h"

namespace AlertReport {

namespace {

// right(Future2,4) + the month + the day, by the positions of the pattern.
QString alertDateKey(DateText::Pattern pattern)
{
    // Future2 is text in the user's pattern. Day first, "25/12/2024" becomes "2024" + "12" + "25";
    // month first, "12/25/2024" gives the same "20241225". The key holds only for ten-character
    // dates with two-digit day and month.
    return pattern == DateText::Pattern::DayFirst ? QStringLiteral("substr(Future2, -4) || substr(Future2, 4, 2) || substr(Future2, 1, 2)")
                                                  : QStringLiteral("substr(Future2, -4) || substr(Future2, 1, 2) || substr(Future2, 4, 2)");
}

} // namespace

Statement statement(const Options& o)
{
    Statement s;
    s.sql = QStringLiteral("SELECT OrderID, WorkOrder, DateEntered, DateCompleted, UnitNumber, Property_Name, WorkDone FROM Tickwell WHERE ");
    if (o.multiProperty) {
        // Values are bound in placeholder order: the property, when present, before today.
        s.sql += QStringLiteral("Property_Name = ? AND ");
        s.params << o.property;
    }
    s.sql += alertDateKey(DateText::patternOf(o.dateFormat))
             + QStringLiteral(" <= ? AND (DateCompleted IS NULL OR DateCompleted = '') AND NOT Future2 = '' ORDER BY OrderID");
    // Both sides are yyyymmdd text, so text order is date order: "20241225" <= "20250101".
    s.params << o.today.toString(QStringLiteral("yyyyMMdd"));
    return s;
}

ReportOutput write(Database& db, const Options& o)
{
    ReportFile file;
    // Shown at the start, while the program is still coming up: the viewer takes these bytes.
    file.keepForViewer();
    file.writeHead(ReportHead(o.company, Title, o.dateFormat));
    const Statement s = statement(o);
    db.eachRawRow(s.sql, s.params, [&](const RawRow& r) {
        // The columns go by index, as selected; Property_Name, column 5, is not written.
        file.writeOrderEntry({r.text(0), r.text(2), r.text(3), o.unitLabel, r.text(4), r.text(1), r.text(6)});
    });
    file.writeBreak();
    file.writeBreak();
    file.writeCountLine();
    return file.close();
}

QString caption(qint64 count)
{
    // A count of 1234 gives "... Work Orders (1,234)".
    return Title + QStringLiteral(" (") + Vb::format(double(count), QStringLiteral("###,##0")) + u')';
}

} // namespace AlertReport
