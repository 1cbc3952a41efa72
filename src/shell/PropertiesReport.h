#pragma once

#include "common/reports/ReportFile.h"

#include <QString>

class Database;

// The list of every row of Property_Name, one block of labelled lines a row, as the properties
// editor and the switch window write it.
namespace PropertiesReport {

inline constexpr auto EditorTitle = "ALL Companies \\ Properties - Add & Edit Window";
inline constexpr auto SwitchTitle = "ALL Companies \\ Properties";

// The switch window's list leaves out the billing and follow-up captions.
ReportOutput write(Database& work, const QString& title, bool withBillingLines, const QString& company, const QString& dateFormat);

} // namespace PropertiesReport
