#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace CsvTools {

// The rows of a Windows-1252 CSV file as Python's csv module reads it; empty when python3 fails.
QList<QStringList> readWithPython(const QString& path);

} // namespace CsvTools
