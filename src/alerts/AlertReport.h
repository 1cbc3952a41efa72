#pragma once

#include "platform/DateText.h"
#include "common/reports/ReportFile.h"

#include <QDate>
#include <QString>
#include <QVariantList>

class Database;

// The work-order alert check: the outstanding orders whose alert date has come, as a report.
namespace AlertReport {

inline const QString Title = QStringLiteral("Complete list of ALL Outstanding Alert Work Orders");
inline const QString NoneText = QStringLiteral("No records found With Expired Alert Status.");
inline const QString NoneTitle = QStringLiteral("Velmora - Alert Check At Start Up");

struct Options
{
    QString company;      // strCompanyName, the report's first line
    QString dateFormat;   // strDateFormat: the alert dates are read by their positions in it
    QString unitLabel;    // strLoadUnitNumberLabel
    bool multiProperty = false;
    QString property;     // the current property, in multi-property mode
    QDate today;
};

struct Statement
{
    QString sql;
    QVariantList params;
};

// The alert date is rebuilt as yyyymmdd from its character positions and compared with today
// as yyyymmdd; the property and today are bound. The outstanding test and the alert date's test
// are written as the partial indexes of alerted orders have them, so the query reads only those
// indexes, which hold every column it selects.
Statement statement(const Options& options);

// Writes "report.vlm" (head, one block per order, the count); raises VbError when the query or
// the file fails, leaving the report unfinished. The count is the output's `records`.
ReportOutput write(Database& db, const Options& options);

// "Complete list of ALL Outstanding Alert Work Orders (1,234)"
QString caption(qint64 count);

} // namespace AlertReport
