#pragma once

#include "common/reports/ReportFile.h"

#include <QString>

class Database;

// The list of every category, in the report frame of the report viewer.
namespace CategoriesReport {

inline constexpr auto Title = "Complete list of All Categories";

// Rewrites "report.vlm" in the private temporary folder with every row of Categories in
// category order. Raises VbError when the table cannot be read or the file not written.
ReportOutput write(Database& work, const QString& company, const QString& dateFormat);

} // namespace CategoriesReport
