#pragma once

#include "platform/AnsiText.h"

#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

// "Report.csv": the rows of a screening report for a spreadsheet program. Windows-1252 with
// CRLF line ends, like the program's other files. Every field is quoted (a quote inside is
// doubled, line breaks stay inside the quotes), so a spreadsheet or any RFC 4180 reader gets
// each field back whole, commas, quotes and multi-line descriptions included.
//
// A text that a spreadsheet would take for a formula (it starts with =, +, -, @, a tab or a
// CR) gets a leading apostrophe, so that opening the file never runs what a resident typed
// into a work order. A plain negative number ("-5", "-12.50") is left as it is: it cannot
// compute anything, and a credit should stay a number.
//
// A file meant for a mail program's import (the phone book's) keeps its phone numbers as typed:
// with KeepPhoneNumbers, a "+" followed only by digits, blanks, dots, dashes and parentheses
// ("+1 (555) 123-4567") is no formula start either, since it computes nothing and a mail program
// would store the apostrophe.
namespace ReportCsv {

enum class Guard { Formulas, KeepPhoneNumbers };

bool needsNeutralising(const QString& value, Guard guard = Guard::Formulas);
QString field(const QString& value);           // quoted, neutralised
QString line(const QStringList& values);        // the fields joined by ","

} // namespace ReportCsv

// Streams "Report.csv" (or another name in the private temporary folder) record by record.
// Failures raise VbError (75 when the file cannot be opened, 61 when it cannot be written).
class ReportCsvFile final
{
public:
    explicit ReportCsvFile(const QString& fileName = QStringLiteral("Report.csv"),
                           ReportCsv::Guard guard = ReportCsv::Guard::Formulas);
    // A file not closed, or whose close failed, is removed: it is no export of the report.
    ~ReportCsvFile();
    ReportCsvFile(const ReportCsvFile&) = delete;
    ReportCsvFile& operator=(const ReportCsvFile&) = delete;

    void writeRecord(const QStringList& values);
    // The same line from values that already are Windows-1252 bytes; with `plain`, those it marks
    // hold no quote (AnsiRow::plain) and are copied without a look.
    void writeBytesRecord(const std::string_view* values, std::size_t count, const bool* plain = nullptr);
    void close();
    void countUnheld(qsizetype count) { m_out.countUnheld(count); }   // see AnsiTextWriter
    void writeBehind() { m_out.writeBehind(); }                       // the export of a long report
    const QString& path() const { return m_path; }

private:
    QString m_path;
    AnsiTextWriter m_out;
    ReportCsv::Guard m_guard;
    QString m_line;   // reused, so a long report does not allocate a line per record
    bool m_closed = false;
};
