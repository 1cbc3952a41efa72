#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// The 69 screening reports, in the order in which a bare title is matched (the first equal title
// wins). The value of each is its row number.
enum class ScreenReport : int {
    UnitAllDates = 1,
    UnitAllDatesWithWork,
    UnitPartialAllDatesWithWork,
    UnitAllDatesWithWorkAndHours,
    UnitWithDates,
    UnitWithDatesWithWork,
    UnitPartialWithDatesWithWork,
    UnitWithDatesWithWorkAndHours,
    NameAllDates,
    NameAllDatesWithWork,
    PersonAllDates,
    PersonAllDatesWithWork,
    PersonAllDatesWithWorkAndHours,
    PersonWithDates,
    PersonWithDatesWithWork,
    PersonWithDatesWithWorkAndHours,
    PersonWithDatesOutstanding,
    OutstandingAllUnitsAllDates,
    OutstandingAllUnitsAllDatesWithWork,
    OutstandingAllUnitsWithDates,
    OutstandingAllUnitsWithDatesWithWork,
    OutstandingByUnitAllDates,
    OutstandingByUnitAllDatesWithWork,
    OutstandingByUnitWithDates,
    OutstandingByUnitWithDatesWithWork,
    OutstandingByPersonAllDates,
    OutstandingByPersonAllDatesWithWork,
    OutstandingByPersonWithDates,
    OutstandingByPersonWithDatesWithWork,
    OutstandingOmittingMoveInAllDates,
    OutstandingOmittingMoveInAllDatesWithWork,
    SearchAllDates,
    SearchAllDatesWithWork,
    SearchWithDates,
    SearchWithDatesWithWork,
    PriorityAllDates,
    PriorityAllDatesWithWork,
    PriorityWithDates,
    PriorityWithDatesWithWork,
    PriorityOutstandingAllDates,
    PriorityOutstandingAllDatesWithWork,
    PriorityOutstandingWithDates,
    PriorityOutstandingWithDatesWithWork,
    MoveInAllDates,
    MoveInAllDatesWithWork,
    MoveInWithDates,
    MoveInWithDatesWithWork,
    MoveInOutstandingAllDates,
    MoveInOutstandingAllDatesWithWork,
    MoveInOutstandingWithDates,
    MoveInOutstandingWithDatesWithWork,
    CompletedAllDates,
    CompletedAllDatesWithWork,
    CompletedWithDates,
    CompletedByPersonWithDatesWithWork,
    AllAllDates,
    AllAllDatesWithWork,
    AllWithDates,
    AllWithDatesWithWork,
    AllWithDatesWithWorkAndHours,
    AllOrderRange,
    AllOrderRangeWithWork,
    AllOrderRangeWithWorkAndHours,
    SpecialInfoWithDatesWithWorkAndHours,
    BackChargeWithDatesWithWorkAndHours,
    Category,
    CategoryWithDates,
    CategoryOutstanding,
    CategoryWithDatesOutstanding,
};

// The user's names for the fields that titles are built from (defaults as at first start).
struct ScreeningLabels
{
    QString unitNumber = QStringLiteral("Unit Number");            // strLoadUnitNumberLabel
    QString priorityWorkOrder = QStringLiteral("Priority Work Order"); // strPriorityWorkOrderLabel
    QString moveIn = QStringLiteral("Move In Inspection");         // strMoveInLabel
    QString specialInfo = QStringLiteral("Special Info");          // strSpecialInfoLabel
    QString backCharge = QStringLiteral("Back Charge");            // strBackChargeLabel
};

// What the main window holds for a screening run, read when the title is built and again when the
// statement is made.
struct ScreeningValues
{
    QString unitNumber;       // strUnitNumber: unit, person of the outstanding-by-person reports, or category
    QString reportUnitNumber; // the engine's ReportUnitNumber
    QString assignedTo;       // strScreenAssignedTo
    QString text;             // strScreenText: a name or a search text
    QString specialInfo;      // strScreenSpecialInfo
    QString backCharge;       // strScreenBackCharge
    QString firstOrderNumber; // strFirstOrderNumber
    QString lastOrderNumber;  // strLastOrderNumber
    QString startDate;        // ReportStartDate, as typed in the date pattern
    QString endDate;          // ReportEndDate
    QString dateFormat = QStringLiteral("MM/DD/YYYY"); // strDateFormat: "MM/DD/YYYY" or "DD/MM/YYYY"
    bool multipleProperty = false;
    QString propertyName;     // txtPropertyName, the current property in multiple-property mode
    ScreeningLabels labels;
};

// What a report's caller passes besides the title, and which values its statement needs.
struct ScreenReportInfo
{
    bool withCompleted = false;     // blnWithCompleted
    bool totalManHours = false;     // ReportTotalManHours
    bool personManHoursOnly = false; // blPersonManHoursOnly for this run
    bool dateRange = false;         // needs startDate and endDate
    bool orderRange = false;        // needs firstOrderNumber and lastOrderNumber
    bool passesUnit = false;        // the caller passes strUnitNumber as ReportUnitNumber
};

struct SelectionStatement
{
    enum class Outcome {
        Statement,       // sql and params are set
        NoMatchingTitle, // the title names no report: the engine lists nothing
        InvalidValue,    // a date or order number of the report cannot be read: problem says which
    };

    Outcome outcome = Outcome::NoMatchingTitle;
    std::optional<ScreenReport> report;
    QString sql;          // positional '?' placeholders only
    QVariantList params;  // in placeholder order
    QString problem;      // a sentence for the user, with InvalidValue

    bool hasStatement() const { return outcome == Outcome::Statement; }
};

namespace SelectionTable {

// A typed order number: the nearest whole number (halves to even) within 32 bits, or nothing.
std::optional<qint32> orderNumber(const QString& text);

QList<ScreenReport> allReports(); // rows 1 to 69 in order
ScreenReportInfo info(ScreenReport report);

// The title as the menus and the category picker hand it to the engine.
QString title(ScreenReport report, const ScreeningValues& values);

// The first report whose title, built from the values, equals the given title whole and with case.
std::optional<ScreenReport> reportForTitle(const QString& title, const ScreeningValues& values);

// The statement of one report over Tickwell, every typed value bound.
SelectionStatement statement(ScreenReport report, const ScreeningValues& values);

// The engine's selection. With `report` the kind decides, and a title that is not that report's
// title selects nothing; without it the title alone decides (first equal title).
SelectionStatement select(const QString& title, const ScreeningValues& values,
                          std::optional<ScreenReport> report = std::nullopt);

// The LIKE pattern that finds `value` anywhere in the column: "%" + value + "%", in which the
// value's own % (any run of characters) and _ (any one character) keep their meaning.
QString containsPattern(const QString& value);

} // namespace SelectionTable
