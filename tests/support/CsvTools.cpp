/*
 * Reads a CSV file with Python's csv module in a python3 child process and turns the JSON it
 * prints back into rows of strings, so tests can check written files against a reader other than
 * the program's own.
 */
#include "support/CsvTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace CsvTools {

QList<QStringList> readWithPython(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  path});
    // A run still going after 20 seconds, or one that exits non-zero, logs Python's standard error
    // and gives no rows.
    if (!python.waitForFinished(20000) || python.exitCode() != 0) {
        qWarning("python3 failed: %s", python.readAllStandardError().constData());
        return {};
    }
    QList<QStringList> rows;
    // Output that is not a JSON array parses to an empty array, so it also gives no rows.
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

} // namespace CsvTools
