#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// What the benchmarks measure with: the median of their rounds, and the sqlite3 command-line
// tool running the same statements as the program, as the yardstick beside it.
namespace BenchTools {

double median(QList<double> values);   // 0 for none

// The statement with its bound values written in, for the command-line tool.
QString literalSql(const QString& sql, const QVariantList& params);

// Milliseconds for sqlite3 to run `statements` on `db`, writing their rows to `out`.
double timeSqlite(const QString& db, const QString& out, const QStringList& statements);

} // namespace BenchTools
