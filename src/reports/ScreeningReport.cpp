#include "reports/ScreeningReport.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "common/reports/ReportCsv.h"
#include "platform/DateText.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

// The columns of "Report.csv" after its first two, whose labels are fixed.
struct CsvColumn
{
    const char* label;
    const char* column;
};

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
constexpr int CsvColumnCount = int(std::size(CsvColumns));

// Positions in CsvColumns of what the report prints.
enum Field { OrderIdField = 0, UnitField, EnteredField, CompletedField, NameField, WorkOrderField, WorkDoneField };
constexpr int workerField(int slot) { return 7 + 5 * slot; }   // AssignedTo, AssignedTo2, ...
constexpr int hoursField(int slot) { return 11 + 5 * slot; }   // Total_Man_Hours, Total_Man_Hours2, ...
static_assert(workerField(3) == 22 && hoursField(3) == CsvColumnCount - 1);

// The columns a report prints, in place of the statement's "*": every value fetched costs time on
// a report of a hundred thousand orders.
QString selectedColumns(const QString& sql)
{
    static const QString star = QStringLiteral("SELECT * ");
    if (!sql.startsWith(star))
        return sql;
    QStringList columns;
    for (const CsvColumn& c : CsvColumns)
        columns << QString::fromLatin1(c.column);
    columns << QStringLiteral("Category");
    return QString(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + u' ' + QStringView(sql).mid(star.size()));
}

QStringList csvHeader(const ScreeningFields& fields)
{
    QStringList labels;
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

// A row of the statement, read by column positions found once.
class Row final
{
public:
    explicit Row(const QSqlQuery& q)
        : m_q(q)
    {
        const QSqlRecord r = q.record();
        for (int i = 0; i < CsvColumnCount; ++i)
            m_csv[i] = r.indexOf(QString::fromLatin1(CsvColumns[i].column));
        m_category = r.indexOf(QStringLiteral("Category"));
    }

    // A column without a value, or one the statement does not have, is an empty text.
    QString text(int index) const
    {
        if (index < 0)
            return QString();
        const QVariant v = m_q.value(index);
        return v.isNull() ? QString() : v.toString();
    }
    QString csv(int i) const { return text(m_csv[i]); }   // in the order of CsvColumns
    QString category() const { return text(m_category); }

private:
    const QSqlQuery& m_q;
    int m_csv[CsvColumnCount];
    int m_category = -1;
};

ScreeningProblem problemOf(const VbError& e)
{
    return ScreeningProblem{e.number(), e.description().isEmpty() ? VbError::standardText(e.number()) : e.description()};
}

ScreeningProblem queryProblem(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    return ScreeningProblem{long(VbError::ProviderError), e.databaseText().isEmpty() ? e.text() : e.databaseText()};
}

// The export of one run; a failure ends the export, never the report.
class CsvExport final
{
public:
    explicit CsvExport(std::optional<ScreeningProblem>& problem)
        : m_problem(problem)
    {
        attempt([this] { m_file = std::make_unique<ReportCsvFile>(); });
    }

    void write(const QStringList& values)
    {
        if (m_file)
            attempt([&] { m_file->writeRecord(values); });
    }

    void close()
    {
        if (m_file)
            attempt([this] { m_file->close(); });
        m_file.reset();
    }

private:
    template <class F>
    void attempt(F&& f)
    {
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
    double total = 0;
    for (int k = 0; k < 4; ++k) {
        if (onlyPerson && workers[k] != *onlyPerson)
            continue;
        total += Vb::val(hours[k]);
    }
    return total;
}

ScreeningOutcome writeScreeningReport(Database& db, const ScreeningRequest& request, const ScreeningFields& fields)
{
    ScreeningOutcome outcome;
    std::unique_ptr<ReportFile> report;
    try {
        report = std::make_unique<ReportFile>();
    } catch (const VbError& e) {
        outcome.failure = problemOf(e);
        return outcome;
    }

    CsvExport csv(outcome.csvProblem);
    csv.write(csvHeader(fields));

    const bool categoryMode = fields.categoryCaption == QLatin1String("Category");
    const QString unitPrefix = fields.unitNumberLabel + QStringLiteral(":(");
    const QString namePrefix = fields.nameCaption + QStringLiteral(": ");
    const QString* onlyPerson = request.personManHoursOnly ? &request.values.assignedTo : nullptr;
    double grandTotal = 0;
    // Hours repeat from order to order; the format pattern is worth doing once per value.
    QHash<double, QString> hoursTexts;
    auto hoursText = [&hoursTexts](double hours) {
        auto it = hoursTexts.constFind(hours);
        if (it == hoursTexts.constEnd())
            it = hoursTexts.insert(hours, Vb::format(hours, QStringLiteral("#0.00")));
        return *it;
    };

    try {
        ReportHead head(fields.companyName, request.title, fields.dateFormat);
        const ScreeningValues& v = request.values;
        if (!v.startDate.isEmpty() && !v.endDate.isEmpty() &&
            DateText::readsAsDate(v.startDate, DateText::patternOf(fields.dateFormat)))
            head.underTitle << QString(QStringLiteral("Date Range (") + v.startDate + QStringLiteral(") To (") + v.endDate +
                                       u')');
        report->writeHead(head);

        const SelectionStatement selection = SelectionTable::select(request.title, v, request.kind);
        if (selection.outcome == SelectionStatement::Outcome::InvalidValue)
            outcome.failure = ScreeningProblem{long(VbError::TypeMismatch), selection.problem};

        std::optional<QSqlQuery> query;
        if (selection.hasStatement()) {
            try {
                query.emplace(db.exec(selectedColumns(selection.sql), selection.params));
            } catch (const VbError& e) {
                outcome.failure = problemOf(e);
            }
        }
        if (query) {
            {
                QSqlQuery& q = *query;
                const Row row(q);
                QStringList values;
                values.reserve(CsvColumnCount);
                while (q.next()) {
                    values.clear();
                    for (int i = 0; i < CsvColumnCount; ++i)
                        values << row.csv(i);
                    csv.write(values);

                    report->writeLine({QString(QStringLiteral("Work Order # ") + values.at(OrderIdField)),
                                       ReportFile::tab(24, QString(QStringLiteral("Date Entered = ") + values.at(EnteredField))),
                                       ReportFile::tab(53, QString(QStringLiteral("Date Completed = ") + values.at(CompletedField)))});
                    report->writeLine(QString(unitPrefix + values.at(UnitField) + u')'));

                    const QString& worker = values.at(workerField(0));
                    const QString category = categoryMode ? row.category() : QString();
                    if (!category.isEmpty()) {
                        const QString categoryText = QString(QStringLiteral("Category:(") + category + u')');
                        if (!worker.isEmpty())
                            report->writeLine({QString(QStringLiteral("Assigned To:(") + worker + u')'),
                                               ReportFile::tab(43, categoryText)});
                        else
                            report->writeLine({ReportFile::tab(43, categoryText)});
                    } else if (!worker.isEmpty()) {
                        report->writeLine(QString(QStringLiteral("Assigned To:(") + worker + u')'));
                    }

                    const QString& name = values.at(NameField);
                    if (!name.isEmpty()) {
                        report->setFontSize(2);
                        report->writeLine();
                        report->setFontSize(ReportFile::TextFontSize);
                        report->writeLine(QString(namePrefix + name));
                    }

                    if (request.totalManHours) {
                        const std::array<QString, 4> workers{values.at(workerField(0)), values.at(workerField(1)),
                                                             values.at(workerField(2)), values.at(workerField(3))};
                        const std::array<QString, 4> hours{values.at(hoursField(0)), values.at(hoursField(1)),
                                                           values.at(hoursField(2)), values.at(hoursField(3))};
                        const double total = recordManHours(workers, hours, onlyPerson);
                        report->writeLine(QString(QStringLiteral("Total Man Hours: ") + hoursText(total)));
                        grandTotal += total;
                    }

                    report->writeLine();
                    report->writeLine(QStringLiteral("Description:"));
                    report->setFontSize(7);
                    report->writeLine();
                    report->writeText(values.at(WorkOrderField));
                    report->setFontSize(ReportFile::TextFontSize);

                    const QString& done = values.at(WorkDoneField);
                    if (request.withCompleted && !done.isEmpty()) {
                        report->writeLine();
                        report->writeLine(QStringLiteral("Work Completed:"));
                        report->writeLine();
                        report->setFontSize(7);
                        report->writeText(done);
                    }
                    report->endRecord();
                }
                // next() also answers false when a row could not be read.
                if (q.lastError().type() != QSqlError::NoError)
                    outcome.failure = queryProblem(q);
            }
            query.reset();
        }

        QStringList totals;
        if (request.totalManHours)
            totals << QString(QStringLiteral("Total Man Hours = ") + Vb::format(grandTotal, QStringLiteral("##.#0")));
        if (outcome.failure) {
            report->writeBreak();
            report->writeCountLine();
            for (const QString& line : totals)
                report->writeLine(line);
            report->writeLine(ScreeningText::IncompleteLine);
        } else {
            report->writeFoot(1, totals);
        }
        outcome.report = report->close();
    } catch (const VbError& e) {
        // The report file could not be written: whatever it holds now is not this report.
        outcome.status = ScreeningOutcome::Status::NotWritten;
        outcome.failure = problemOf(e);
        outcome.report = ReportOutput{report->path(), report->recordCount(), report->fontSize()};
        csv.close();
        return outcome;
    }
    csv.close();
    outcome.totalManHours = grandTotal;
    outcome.status = outcome.failure ? ScreeningOutcome::Status::ReadFailed : ScreeningOutcome::Status::Written;
    return outcome;
}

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
                report->writeLine({QString(u'(' + QString::number(report->recordCount() + 1) + u')'),
                                   ReportFile::tab(10, text(1)),
                                   ReportFile::tab(33, QString(QStringLiteral("Call-In Date: ") + text(3))),
                                   ReportFile::tab(63, QString(QStringLiteral("Work Order # ") + text(0)))});
                report->countRecord();
            }
            if (q.lastError().type() != QSqlError::NoError)
                outcome.failure = queryProblem(q);
            query.reset();
        }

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
    return QString(title + QStringLiteral(" (") + Vb::format(double(records), QStringLiteral("###,##0")) + u')');
}

QString errorMessage(const ScreeningProblem& problem)
{
    return QString(QStringLiteral("A (") + problem.description + QStringLiteral(", ") + QString::number(problem.number) +
                   QStringLiteral(") error has occured in the main report function. Report this exact message to the "
                                  "Velmora Software Support Email."));
}

} // namespace ScreeningText
