#pragma once

#include "common/reports/ReportFile.h"

#include <QString>

class Database;

// The categories of CategoryKB beyond browsing them: the duplicate check of an add and the list
// of them all in the report viewer's frame.
namespace CategoryList {

inline constexpr auto Title = "Complete List of All Category Types";
inline constexpr auto CaptionStart = "Complete list of All Category Types (";

// True when a row holds exactly `name`, letter case and blanks included (the column itself
// compares without case, so the comparison is made here), looked for in the order of the IDs.
bool exists(Database& db, const QString& name);

// Rewrites "report.vlm" with every category in name order. Raises VbError when the table cannot
// be read or the file not written; the table is read before the file is touched.
ReportOutput writeReport(Database& db, const QString& company);

// The viewer's caption for `count` categories (the count unformatted).
QString caption(qint64 count);

} // namespace CategoryList
