#pragma once

#include "platform/AnsiText.h"

#include <QString>
#include <QStringList>

// "Report.csv": the rows of a screening report for a spreadsheet program. Windows-1252 with
// CRLF line ends, like the program's other files. Every field is quoted (a quote inside is
// doubled, line breaks stay inside the quotes), so a spreadsheet or any RFC 4180 reader gets
// each field back whole, commas, quotes and multi-line descriptions included.
//
// A text that a spreadsheet would take for a formula (it starts with =, +, -, @, a tab or a
// CR) gets a leading apostrophe, so that opening the file never runs what a resident typed
// into a work order. A plain negative number ("-5", "-12.50") is left as it is: it cannot
// compute anything, and a credit should stay a number.
namespace ReportCsv {

bool needsNeutralising(const QString& value);
QString field(const QString& value);           // quoted, neutralised
QString line(const QStringList& values);        // the fields joined by ","

} // namespace ReportCsv

// Streams "Report.csv" (or another name in the private temporary folder) record by record.
// Failures raise VbError (75 when the file cannot be opened, 61 when it cannot be written).
class ReportCsvFile final
{
public:
    explicit ReportCsvFile(const QString& fileName = QStringLiteral("Report.csv"));
    ReportCsvFile(const ReportCsvFile&) = delete;
    ReportCsvFile& operator=(const ReportCsvFile&) = delete;

    void writeRecord(const QStringList& values);
    void close();
    const QString& path() const { return m_path; }

private:
    QString m_path;
    AnsiTextWriter m_out;
    QString m_line;   // reused, so a long report does not allocate a line per record
};
