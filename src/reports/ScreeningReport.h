#pragma once

#include "reports/SelectionTable.h"
#include "common/reports/ReportFile.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Database;

// What the main window shows that a screening report prints besides the rows.
struct ScreeningFields
{
    QString companyName;                                     // strCompanyName
    QString dateFormat = QStringLiteral("MM/DD/YYYY");      // strDateFormat
    QString unitNumberLabel = QStringLiteral("Unit Number"); // strLoadUnitNumberLabel
    QString unitCaption = QStringLiteral("Unit Number");     // the unit label as shown (Label1)
    QString nameCaption = QStringLiteral("Name");            // LabelMainArray(4)
    QString categoryCaption = QStringLiteral("Category");    // LabelMainArray(16): "Category" or "Address"
};

// One run of the screening engine, as a menu or the category picker asks for it.
struct ScreeningRequest
{
    QString title;                      // strReportName
    std::optional<ScreenReport> kind;   // the caller's report; without it the title alone decides
    bool withCompleted = false;         // blnWithCompleted
    bool totalManHours = false;         // ReportTotalManHours
    bool personManHoursOnly = false;    // blPersonManHoursOnly: count only the slots of values.assignedTo
    ScreeningValues values;             // with reportUnitNumber, startDate and endDate of the call
};

struct ScreeningProblem
{
    long number = 0;
    QString description;
};

struct ScreeningOutcome
{
    enum class Status {
        Written,      // the report is complete: show it
        NotWritten,   // "report.vlm" could not be written: nothing to show
        ReadFailed,   // the work orders could not (all) be read: the report would be wrong
    };

    Status status = Status::NotWritten;
    ReportOutput report;                       // path, records and the printout's type size
    double totalManHours = 0;                  // the grand total, with totalManHours
    std::optional<ScreeningProblem> failure;   // why it is not Written
    std::optional<ScreeningProblem> csvProblem; // "Report.csv" could not be written; the report itself stands

    bool complete() const { return status == Status::Written; }
};

// The screening engine without its window: selects the work orders the request names, writes
// them to "report.vlm" through the report frame and to "Report.csv" in the same pass, row by
// row from a forward-only query (nothing is held in memory but the row being written). It never
// touches a printer; the printout's type size travels in the outcome.
//
// A title that names no report lists nothing ("No Records Matching Query"). A statement that
// fails, or a row that cannot be read, ends with ReadFailed: the file then says that it is
// incomplete instead of claiming that nothing matched.
//
// With `progress` the report can be shown while it is still written: it is called with the
// records written so far, every line of them in report.vlm's kept bytes `text` (a viewer given
// them reads them as they come, ReportView::text), first once ScreeningSteps::FirstRecords are there and then
// about every ScreeningSteps::EveryMs. An error it raises ends the run as the report file's would.
using ScreeningProgress = std::function<void(qint64 records, const std::shared_ptr<const ReportText::Feed>& text)>;
namespace ScreeningSteps {
inline constexpr qint64 FirstRecords = 64;   // a first screen, and more: a record takes six lines or more
inline constexpr int EveryMs = 40;
} // namespace ScreeningSteps
ScreeningOutcome writeScreeningReport(Database& db, const ScreeningRequest& request, const ScreeningFields& fields,
                                      const ScreeningProgress& progress = {});

// A record's man hours: the leading number of each slot's hours text; with `onlyPerson` only the
// slots whose worker is exactly that text count.
double recordManHours(const std::array<QString, 4>& workers, const std::array<QString, 4>& hours,
                      const QString* onlyPerson = nullptr);

// The unit phone list: every work order of `unit` (and of the current property in multiple-
// property mode) that has a phone number, one line each, in "report.vlm".
ScreeningOutcome writeUnitPhoneList(Database& db, const QString& unit, const ScreeningFields& fields,
                                    bool multipleProperty, const QString& propertyName);

namespace ScreeningText {

// The viewer's caption: title + " (" + count "###,##0" + ")".
QString caption(const QString& title, qint64 records);
// Its caption while the rest is still being written: title + " (" + count + " so far)".
QString captionSoFar(const QString& title, qint64 records);
// The message of a failure inside a run.
QString errorMessage(const ScreeningProblem& problem);
inline const QString ErrorTitle = QStringLiteral("Error");
// What an unfinished report says in place of its last lines.
inline const QString IncompleteLine =
    QStringLiteral("Report Incomplete: The work orders could not all be read. Do not rely on this list.");

} // namespace ScreeningText
