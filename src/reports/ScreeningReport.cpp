/*
 * Builds the screening reports and their spreadsheet export. writeScreeningReport creates the
 * report file and a CsvExport, then drives a ScreeningWriter: it writes the head, then
 * writeSelection reads each selected order into one reused ReportRow and hands it to the writer,
 * which writes that order's lines and CSV row, adds up man hours and reports progress, and finally
 * the foot is written. Failures are kept apart: a report-file failure gives NotWritten, a read
 * failure gives ReadFailed with an "incomplete" foot, and a CSV failure is only recorded in
 * csvProblem. writeUnitPhoneList uses the same outcome shape for a simpler listing, and
 * ScreeningText formats captions and the error message.
 */
#include "reports/ScreeningReport.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "common/reports/AnsiRow.h"
#include "common/reports/ReportCsv.h"
#include "platform/AnsiText.h"
#include "platform/DateText.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <string_view>

namespace {

// The columns of "Report.csv" after its first two, whose labels are fixed.
struct CsvColumn
{
    // A null label means the header takes the user's caption for that column; csvHeader fills
    // those from ScreeningFields.
    const char* label;
    // Database column name; selectedColumns and ReportRow list these names in this order.
    const char* column;
};

// The order here is relied on by the Field enum and by workerField/hoursField, so inserting or
// moving an entry shifts every index the writer uses.
constexpr CsvColumn CsvColumns[] = {
    {"Work Order #", "OrderID"},
    {nullptr, "UnitNumber"},   // the unit label as shown
    {"Date Entered", "DateEntered"},
    {"Date Completed", "DateCompleted"},
    {nullptr, "TenantName"},   // the name label
    {"Description of Work To be Completed", "WorkOrder"},
    {"Description of Work Completed", "WorkDone"},
    {"Assigned To 1", "AssignedTo"},
    {"Time In 1", "Time_In"},
    {"Time Out 1", "Time_Out"},
    {"Cost Of Repair 1", "Future3"},
    {"Total Man Hours 1", "Total_Man_Hours"},
    {"Assigned To 2", "AssignedTo2"},
    {"Time In 2", "Time_In2"},
    {"Time Out 2", "Time_Out2"},
    {"Cost Of Repair 2", "Cost_Of_Repair2"},
    {"Total Man Hours 2", "Total_Man_Hours2"},
    {"Assigned To 3", "AssignedTo3"},
    {"Time In 3", "Time_In3"},
    {"Time Out 3", "Time_Out3"},
    {"Cost Of Repair 3", "Cost_Of_Repair3"},
    {"Total Man Hours 3", "Total_Man_Hours3"},
    {"Assigned To 4", "AssignedTo4"},
    {"Time In 4", "Time_In4"},
    {"Time Out 4", "Time_Out4"},
    {"Cost Of Repair 4", "Cost_Of_Repair4"},
    {"Total Man Hours 4", "Total_Man_Hours4"},
};
// 27 entries: seven single fields, then four worker slots of five columns each.
constexpr int CsvColumnCount = int(std::size(CsvColumns));

// Positions in CsvColumns of what the report prints.
enum Field { OrderIdField = 0, UnitField, EnteredField, CompletedField, NameField, WorkOrderField, WorkDoneField };
// Each worker slot is five columns starting at 7, so slot 1 gives 12 (AssignedTo2) and
// hoursField(1) gives 16 (Total_Man_Hours2).
constexpr int workerField(int slot) { return 7 + 5 * slot; }   // AssignedTo, AssignedTo2, ...
constexpr int hoursField(int slot) { return 11 + 5 * slot; }   // Total_Man_Hours, Total_Man_Hours2, ...
// Ties the table's length to the slot arithmetic, so a column added without updating the formulas
// stops the build.
static_assert(workerField(3) == 22 && hoursField(3) == CsvColumnCount - 1);

// The columns a report prints, in place of the statement's "*": every value fetched costs time on
// a report of a hundred thousand orders.
QString selectedColumns(const QString& sql)
{
    // Only a statement that begins exactly with "SELECT * " is rewritten; anything else comes back
    // unchanged.
    static const QString star = QStringLiteral("SELECT * ");
    if (!sql.startsWith(star))
        return sql;
    QStringList columns;
    for (const CsvColumn& c : CsvColumns)
        columns << QString::fromLatin1(c.column);
    columns << QStringLiteral("Category");
    // For example "SELECT * FROM Tickwell WHERE ..." becomes "SELECT OrderID, UnitNumber, ...,
    // Total_Man_Hours4, Category FROM Tickwell WHERE ...", with Category last, as in ReportRow's
    // names.
    return QString(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + u' ' + QStringView(sql).mid(star.size()));
}

QStringList csvHeader(const ScreeningFields& fields)
{
    QStringList labels;
    // One label per export column, in table order, so the header lines up with each record's
    // values.
    labels.reserve(CsvColumnCount);
    for (int i = 0; i < CsvColumnCount; ++i) {
        if (i == UnitField)
            labels << fields.unitCaption;
        else if (i == NameField)
            labels << fields.nameCaption;
        else
            labels << QString::fromLatin1(CsvColumns[i].label);
    }
    return labels;
}

// The columns of CsvColumns, then the category.
class ReportRow final : public AnsiRow
{
public:
    // Category sits right after the 27 export columns, at 27; the writer prints it but never sends
    // it to the CSV.
    static constexpr int CategoryColumn = CsvColumnCount;

    ReportRow()
        : AnsiRow(names())
    {
    }

private:
    static QList<QByteArray> names()
    {
        QList<QByteArray> all;
        for (const CsvColumn& c : CsvColumns)
            all << QByteArray(c.column);
        all << QByteArray("Category");
        return all;
    }
};

ScreeningProblem problemOf(const VbError& e)
{
    // An error with no description of its own gets the standard text for its number.
    return ScreeningProblem{e.number(), e.description().isEmpty() ? VbError::standardText(e.number()) : e.description()};
}

ScreeningProblem queryProblem(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    // Query errors all carry the provider error number; the database's own text is preferred, with
    // the general error text used when that is empty.
    return ScreeningProblem{long(VbError::ProviderError), e.databaseText().isEmpty() ? e.text() : e.databaseText()};
}

// The export of one run; a failure ends the export, never the report.
class CsvExport final
{
public:
    // Opening the file is attempted here; if it fails, m_file stays null, the problem is recorded,
    // and every later write does nothing.
    explicit CsvExport(std::optional<ScreeningProblem>& problem)
        : m_problem(problem)
    {
        attempt([this] {
            m_file = std::make_unique<ReportCsvFile>();
            // The file is set up to write behind while the report goes on.
            m_file->writeBehind();
        });
    }

    void write(const QStringList& values)
    {
        if (m_file)
            attempt([&] { m_file->writeRecord(values); });
    }
    // The ANSI values go through as they are; `plain` marks, per value, whether it holds no line
    // break, and `unheld` is added to the file's own count.
    void write(const std::string_view* values, const bool* plain, std::size_t count, qsizetype unheld)
    {
        if (m_file)
            attempt([&] {
                m_file->writeBytesRecord(values, count, plain);
                m_file->countUnheld(unheld);
            });
    }

    void close()
    {
        if (m_file)
            attempt([this] { m_file->close(); });
        // The file is dropped even when closing it failed, so a second close does nothing.
        m_file.reset();
    }
    // The report failed: its export is no export of anything.
    void discard() { m_file.reset(); }

private:
    template <class F>
    void attempt(F&& f)
    {
        // Only the first problem is kept, and the file is dropped after any failure, so later rows
        // skip the export while the report itself goes on.
        try {
            f();
        } catch (const VbError& e) {
            if (!m_problem)
                m_problem = problemOf(e);
            m_file.reset();
        }
    }

    std::optional<ScreeningProblem>& m_problem;
    std::unique_ptr<ReportCsvFile> m_file;
};

} // namespace

double recordManHours(const std::array<QString, 4>& workers, const std::array<QString, 4>& hours, const QString* onlyPerson)
{
    // Adds the hours of all four slots, or with onlyPerson only those whose worker text equals it
    // exactly. With workers {X, Y, X, Z} and hours {1.5, 2, 0.5, 1}, read by countedValue as those
    // numbers, onlyPerson X gives 2 and no filter gives 5.
    double total = 0;
    for (int k = 0; k < 4; ++k) {
        if (onlyPerson && workers[k] != *onlyPerson)
            continue;
        total += Vb::countedValue(hours[k]);
    }
    return total;
}

namespace {

// One screening report as its rows come: each record's lines in the report and its row in the
// export, the man hours added up, the viewer given the steps of a long report.
class ScreeningWriter final
{
public:
    // The writer keeps references to the report, the export, the request and the progress
    // callback, and m_onlyPerson points into the request, so all of them must outlive it.
    ScreeningWriter(ReportFile& report, CsvExport& csv, const ScreeningRequest& request, const ScreeningFields& fields,
                    const ScreeningProgress& progress)
        : m_report(report)
        , m_csv(csv)
        , m_request(request)
        , m_progress(progress)
        , m_categoryMode(fields.categoryCaption == QLatin1String("Category"))
        , m_unitPrefix(AnsiText::encode(QString(fields.unitNumberLabel + QStringLiteral(":("))))
        , m_namePrefix(AnsiText::encode(QString(fields.nameCaption + QStringLiteral(": "))))
        , m_unitPrefixPlain(unbroken(m_unitPrefix))
        , m_namePrefixPlain(unbroken(m_namePrefix))
        , m_onlyPerson(request.personManHoursOnly ? &request.values.assignedTo : nullptr)
    {
    }

    // A failure of the report file marks the run NotWritten; one of reading ends the list only.
    void writeRecord(const ReportRow& row)
    {
        // The flag lets writeSelection tell a report-file failure from a read failure, since both
        // reach it as a VbError thrown out of readEach.
        try {
            writeLines(row);
            m_report.endRecord();
            step();
        } catch (const VbError&) {
            m_writeFailed = true;
            // Rethrown so reading stops at the failing record.
            throw;
        }
    }
    bool writeFailed() const { return m_writeFailed; }
    double grandTotal() const { return m_grandTotal; }

private:
    using Bytes = ReportFile::Bytes;

    // The captions are the user's: a line break in one is laid out as any other.
    static bool unbroken(const QByteArray& bytes) { return !bytes.contains('\r') && !bytes.contains('\n'); }

    void writeLines(const ReportRow& row)
    {
        // Views into the row's bytes, valid only until the row reads the next record.
        std::string_view values[CsvColumnCount];
        bool plain[CsvColumnCount];
        qsizetype csvUnheld = 0;
        for (int i = 0; i < CsvColumnCount; ++i) {
            values[i] = row.ansi(i);
            plain[i] = row.plain(i);
            csvUnheld += row.unheld(i);
        }
        // The export gets all 27 columns and the summed unheld count of every one of them.
        m_csv.write(values, plain, CsvColumnCount, csvUnheld);

        // First line: order number, date entered and date completed.
        m_report.writeBytesLine({Bytes("Work Order # ", values[OrderIdField]).unbroken(plain[OrderIdField]),
                                 Bytes(24, "Date Entered = ", values[EnteredField]).unbroken(plain[EnteredField]),
                                 Bytes(53, "Date Completed = ", values[CompletedField]).unbroken(plain[CompletedField])});
        // The unit line counts as unbroken only when both the value and the caption prefix are.
        m_report.writeBytesLine({Bytes(bytesView(m_unitPrefix), values[UnitField], ")").unbroken(plain[UnitField] && m_unitPrefixPlain)});
        // Outside category mode the empty view makes writeWorkerAndCategory leave the category
        // out.
        const std::string_view category = m_categoryMode ? row.ansi(ReportRow::CategoryColumn) : std::string_view();
        writeWorkerAndCategory(values[workerField(0)], plain[workerField(0)], category, row.plain(ReportRow::CategoryColumn));

        const std::string_view name = values[NameField];
        // The name block is skipped for an empty name; a spacer line in font size 2 comes before
        // it, and the text size is restored for the name.
        if (!name.empty()) {
            m_report.setFontSize(2);
            m_report.writeEmptyLine();
            m_report.setFontSize(ReportFile::TextFontSize);
            m_report.writeBytesLine({Bytes(bytesView(m_namePrefix), name).unbroken(plain[NameField] && m_namePrefixPlain)});
        }
        if (m_request.totalManHours)
            writeManHours(row);

        m_report.writeEmptyLine();
        m_report.writeBytesLine({Bytes("Description:").unbroken()});
        m_report.setFontSize(7);
        m_report.writeEmptyLine();
        // The work description is written as text, in size 7 after a spacer line.
        m_report.writeBytesText(values[WorkOrderField], plain[WorkOrderField]);
        m_report.setFontSize(ReportFile::TextFontSize);

        const std::string_view done = values[WorkDoneField];
        // The completed-work block needs both the request's flag and a non-empty value.
        const bool withDone = m_request.withCompleted && !done.empty();
        if (withDone) {
            m_report.writeEmptyLine();
            m_report.writeBytesLine({Bytes("Work Completed:").unbroken()});
            m_report.writeEmptyLine();
            m_report.setFontSize(7);
            m_report.writeBytesText(done, plain[WorkDoneField]);
        }
        // Only the columns whose values went into the report are counted; category and work done
        // join only when they were printed.
        qsizetype reportUnheld = row.unheld(OrderIdField) + row.unheld(EnteredField) + row.unheld(CompletedField) + row.unheld(UnitField)
                                 + row.unheld(workerField(0)) + row.unheld(NameField) + row.unheld(WorkOrderField);
        if (!category.empty())
            reportUnheld += row.unheld(ReportRow::CategoryColumn);
        if (withDone)
            reportUnheld += row.unheld(WorkDoneField);
        m_report.countUnheld(reportUnheld);
    }

    void writeWorkerAndCategory(std::string_view worker, bool workerPlain, std::string_view category, bool categoryPlain)
    {
        // Both present gives one line with the category further along; either alone gives its own
        // line; neither writes no line.
        if (!category.empty()) {
            if (!worker.empty())
                m_report.writeBytesLine({Bytes("Assigned To:(", worker, ")").unbroken(workerPlain),
                                         Bytes(43, "Category:(", category, ")").unbroken(categoryPlain)});
            else
                m_report.writeBytesLine({Bytes(43, "Category:(", category, ")").unbroken(categoryPlain)});
        } else if (!worker.empty()) {
            m_report.writeBytesLine({Bytes("Assigned To:(", worker, ")").unbroken(workerPlain)});
        }
    }

    void writeManHours(const ReportRow& row)
    {
        // Man hours work on the decoded texts, because recordManHours and the person filter
        // compare QStrings.
        const std::array<QString, 4> workers{row.text(workerField(0)), row.text(workerField(1)), row.text(workerField(2)),
                                             row.text(workerField(3))};
        const std::array<QString, 4> hours{row.text(hoursField(0)), row.text(hoursField(1)), row.text(hoursField(2)),
                                           row.text(hoursField(3))};
        // The record's total is printed and also added to the grand total for the foot.
        const double total = recordManHours(workers, hours, m_onlyPerson);
        m_report.writeLine(QString(QStringLiteral("Total Man Hours: ") + hoursText(total)));
        m_grandTotal += total;
    }

    // Hours repeat from order to order; the format pattern is worth doing once per value.
    QString hoursText(double hours)
    {
        // Cache keyed by the exact double: 2.5 is formatted once to "2.50" and reused for every
        // later order with 2.5 hours.
        auto it = m_hoursTexts.constFind(hours);
        if (it == m_hoursTexts.constEnd())
            it = m_hoursTexts.insert(hours, Vb::format(hours, QStringLiteral("#0.00")));
        return *it;
    }

    // The steps of a report shown as it is written: after whole records, flushed to the bytes the
    // viewer reads. The clock is looked at every few records only.
    void step()
    {
        // Without a progress callback nothing is ever flushed early. Before the first step it
        // waits for FirstRecords records; after that it checks the clock only at multiples of 16
        // records, and steps only once EveryMs has passed since the last step.
        const qint64 records = m_report.recordCount();
        if (!m_progress || (m_sinceStep.isValid() ? records % 16 != 0 || !m_sinceStep.hasExpired(ScreeningSteps::EveryMs)
                                                  : records < ScreeningSteps::FirstRecords))
            return;
        // Flushed first, so the bytes handed on hold every record counted.
        m_report.flush();
        m_progress(records, m_report.kept());
        // Restarting the timer makes the next step wait a full interval.
        m_sinceStep.start();
    }

    ReportFile& m_report;
    CsvExport& m_csv;
    const ScreeningRequest& m_request;
    const ScreeningProgress& m_progress;
    const bool m_categoryMode;
    const QByteArray m_unitPrefix;
    const QByteArray m_namePrefix;
    const bool m_unitPrefixPlain;
    const bool m_namePrefixPlain;
    const QString* m_onlyPerson;
    QHash<double, QString> m_hoursTexts;
    QElapsedTimer m_sinceStep;
    double m_grandTotal = 0;
    bool m_writeFailed = false;
};

void writeScreeningHead(ReportFile& report, const ScreeningRequest& request, const ScreeningFields& fields)
{
    ReportHead head(fields.companyName, request.title, fields.dateFormat);
    const ScreeningValues& v = request.values;
    // The range line appears only when both dates are set and the start reads as a date in the
    // user's date format.
    if (!v.startDate.isEmpty() && !v.endDate.isEmpty() && DateText::readsAsDate(v.startDate, DateText::patternOf(fields.dateFormat)))
        head.underTitle << QString(QStringLiteral("Date Range (") + v.startDate + QStringLiteral(") To (") + v.endDate + u')');
    report.writeHead(head);
}

// The selected orders through the writer. A statement or row that cannot be read is the run's
// failure and ends the list; a failure of the report file goes on to the caller.
void writeSelection(Database& db, const ScreeningRequest& request, ScreeningWriter& writer, ScreeningOutcome& outcome)
{
    // The statement is chosen from the title, the typed values and, when given, the caller's kind.
    const SelectionStatement selection = SelectionTable::select(request.title, request.values, request.kind);
    if (selection.outcome == SelectionStatement::Outcome::InvalidValue)
        outcome.failure = ScreeningProblem{long(VbError::TypeMismatch), selection.problem};
    if (!selection.hasStatement())
        return;
    ReportRow row;
    try {
        // The callback runs once per record read into the same row, which the writer reads before
        // the next one replaces it.
        row.readEach(db, selectedColumns(selection.sql), selection.params, [&] { writer.writeRecord(row); });
    } catch (const VbError& e) {
        // A report-file failure goes on to writeScreeningReport so it becomes NotWritten; any
        // other failure only ends the list.
        if (writer.writeFailed())
            throw;
        outcome.failure = problemOf(e);
    }
}

void writeScreeningFoot(ReportFile& report, const ScreeningRequest& request, double grandTotal, bool failed)
{
    QStringList totals;
    // The grand total uses the "##.#0" pattern, unlike the per-order "#0.00".
    if (request.totalManHours)
        totals << QString(QStringLiteral("Total Man Hours = ") + Vb::format(grandTotal, QStringLiteral("##.#0")));
    if (!failed) {
        report.writeFoot(1, totals);
        return;
    }
    // A failed run gets a break, the count so far, the totals and the incomplete line in place of
    // the normal foot.
    report.writeBreak();
    report.writeCountLine();
    for (const QString& line : totals)
        report.writeLine(line);
    report.writeLine(ScreeningText::IncompleteLine);
}

} // namespace

ScreeningOutcome writeScreeningReport(Database& db, const ScreeningRequest& request, const ScreeningFields& fields,
                                      const ScreeningProgress& progress)
{
    ScreeningOutcome outcome;
    std::unique_ptr<ReportFile> report;
    try {
        // When the file cannot be created, the outcome carries only the failure and no report.
        report = std::make_unique<ReportFile>();
        // The viewer shows it next: it takes these bytes rather than reading the file back.
        report->keepForViewer();
    } catch (const VbError& e) {
        outcome.failure = problemOf(e);
        return outcome;
    }

    // CSV problems go to csvProblem, never to failure, so the export cannot fail the report.
    CsvExport csv(outcome.csvProblem);
    // Header first, before any record row.
    csv.write(csvHeader(fields));
    ScreeningWriter writer(*report, csv, request, fields, progress);
    try {
        writeScreeningHead(*report, request, fields);
        writeSelection(db, request, writer, outcome);
        writeScreeningFoot(*report, request, writer.grandTotal(), outcome.failure.has_value());
        // Closing yields the output the viewer shows.
        outcome.report = report->close();
    } catch (const VbError& e) {
        // The report file could not be written: whatever it holds now is not this report.
        outcome.status = ScreeningOutcome::Status::NotWritten;
        outcome.failure = problemOf(e);
        // Path, record count and font size as they stand, with no bytes for the viewer.
        outcome.report = ReportOutput{report->path(), report->recordCount(), report->fontSize(), {}};
        // A half-written export of a failed report is thrown away, not closed.
        csv.discard();
        return outcome;
    }
    // Reached only when the report was written, whether or not every row was read.
    csv.close();
    outcome.totalManHours = writer.grandTotal();
    // ReadFailed means the report exists but ends with the incomplete line.
    outcome.status = outcome.failure ? ScreeningOutcome::Status::ReadFailed : ScreeningOutcome::Status::Written;
    return outcome;
}

// Lists the unit's orders that have a phone number, in order-number order, adding the property
// condition when there are several properties.
ScreeningOutcome writeUnitPhoneList(Database& db, const QString& unit, const ScreeningFields& fields, bool multipleProperty,
                                    const QString& propertyName)
{
    ScreeningOutcome outcome;
    std::unique_ptr<ReportFile> report;
    try {
        report = std::make_unique<ReportFile>();
        ReportHead head(fields.companyName,
                        QString(QStringLiteral("Complete list of All Phone Numbers For ") + fields.unitNumberLabel +
                                QStringLiteral(" (") + unit + u')'),
                        fields.dateFormat);
        head.dateLabel = QStringLiteral("Date: ");
        report->writeHead(head);

        QString sql = QStringLiteral("SELECT OrderID, TenantPhone, UnitNumber, DateEntered");
        QVariantList params{unit};
        if (multipleProperty)
            sql += QStringLiteral(", Property_Name");
        sql += QStringLiteral(" FROM Tickwell WHERE UnitNumber = ?");
        if (multipleProperty) {
            sql += QStringLiteral(" AND Property_Name = ?");
            params << propertyName;
        }
        sql += QStringLiteral(" AND (TenantPhone IS NOT NULL AND TenantPhone <> '') ORDER BY OrderID");

        std::optional<QSqlQuery> query;
        try {
            // A statement that cannot run counts as a read failure; the report is still finished
            // with the incomplete ending.
            query.emplace(db.exec(sql, params));
        } catch (const VbError& e) {
            outcome.failure = problemOf(e);
        }
        if (query) {
            QSqlQuery& q = *query;
            auto text = [&q](int i) {
                const QVariant v = q.value(i);
                return v.isNull() ? QString() : v.toString();
            };
            while (q.next()) {
                // The number in parentheses is recordCount()+1 because countRecord runs only after
                // the line is written: the first row prints "(1)".
                report->writeLine({QString(u'(' + QString::number(report->recordCount() + 1) + u')'),
                                   ReportFile::tab(10, text(1)),
                                   ReportFile::tab(33, QString(QStringLiteral("Call-In Date: ") + text(3))),
                                   ReportFile::tab(63, QString(QStringLiteral("Work Order # ") + text(0)))});
                report->countRecord();
            }
            // next() returns false on an error as well as at the end, so the error is checked
            // after the loop.
            if (q.lastError().type() != QSqlError::NoError)
                outcome.failure = queryProblem(q);
            // The query is released before the report is closed.
            query.reset();
        }

        // A failed list ends with two breaks, the count so far and the incomplete line; a complete
        // one gets the normal foot.
        if (outcome.failure) {
            report->writeBreak();
            report->writeBreak();
            report->writeCountLine();
            report->writeLine(ScreeningText::IncompleteLine);
        } else {
            report->writeFoot(2);
        }
        outcome.report = report->close();
    } catch (const VbError& e) {
        // Any failure of the report file itself lands here, with no output kept.
        outcome.status = ScreeningOutcome::Status::NotWritten;
        outcome.failure = problemOf(e);
        return outcome;
    }
    outcome.status = outcome.failure ? ScreeningOutcome::Status::ReadFailed : ScreeningOutcome::Status::Written;
    return outcome;
}

namespace ScreeningText {

QString caption(const QString& title, qint64 records)
{
    // The count uses the "###,##0" pattern, so 12345 records give "title (12,345)".
    return QString(title + QStringLiteral(" (") + Vb::format(double(records), QStringLiteral("###,##0")) + u')');
}

QString captionSoFar(const QString& title, qint64 records)
{
    // Same as caption, with " so far" for a report still being written.
    return QString(title + QStringLiteral(" (") + Vb::format(double(records), QStringLiteral("###,##0")) +
                   QStringLiteral(" so far)"));
}

QString errorMessage(const ScreeningProblem& problem)
{
    // Both the description and the number go into the message text.
    return QString(QStringLiteral("A (") + problem.description + QStringLiteral(", ") + QString::number(problem.number) +
                   QStringLiteral(") error has occured in the main report function. Report this exact message to the "
                                  "Velmora Software Support Email."));
}

} // namespace ScreeningText
