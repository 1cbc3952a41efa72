#pragma once

#include "common/reports/ReportFile.h"
#include "platform/Settings.h"

#include <QString>
#include <QStringList>

#include <array>

class Database;

// The equipment register's table, its nine renamable captions, the list of every item and the
// spreadsheet export, without any window.
namespace Inventory {

inline const QString Table = QStringLiteral("Inventory");
inline const QString OrderBy = QStringLiteral("Inventory_Type");

// One field in register order: its column, the box and label that show it, the key of the
// label's caption and the longest text the box takes.
struct Field
{
    const char* column;
    const char* box;
    const char* label;
    const Settings::Key* caption;
    int length;
    const char* tip;
};

inline constexpr int FieldCount = 9;
const std::array<Field, FieldCount>& fields();

// The captions as the user named them (trimmed where the list uses them).
QString caption(const Field& field);
QStringList captions();

inline const QString ListTitle = QStringLiteral("Complete list of All Inventory Items");
inline const QString CsvName = QStringLiteral("Inventory-All.csv");
inline constexpr int ValueColumn = 20;

// "report.vlm": every item's nine captions and values, the value at column 20. Raises VbError
// when the file cannot be written or the table cannot be read.
ReportOutput writeList(Database& db, const QString& company, const QString& dateFormat);

// "Inventory-All.csv" in the private temporary folder: the captions, then one line per item;
// every field quoted, so a quote, a comma or a line break inside stays in its field, and a
// text a spreadsheet would run as a formula is kept as text. Returns its path; raises VbError.
QString writeCsv(Database& db);

} // namespace Inventory
