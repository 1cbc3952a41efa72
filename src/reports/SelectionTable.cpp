/*
 * Turns a screening report into a parameterised SELECT over Tickwell, along with its heading and
 * its flags. A constexpr table, indexed by report number, holds each report's test bits and
 * whether it lists work done and totals man hours. `info` reads the flags, and `title` builds the
 * heading from the screen's values and labels. `statement` walks the bits in a fixed order and
 * feeds `Conditions`, which keeps each term and its bound values in step. `select` either checks a
 * caller-named report against its title or takes the first report whose title equals the wanted
 * text. A date or order number that cannot be read yields an InvalidValue statement carrying a
 * message instead of SQL.
 */
#include "reports/SelectionTable.h"

#include "platform/DateText.h"

#include <QDate>
#include <QLocale>

#include <array>
#include <cmath>
#include <limits>

namespace {

// The tests a report's statement is made of. They are written in this order, value tests first.
enum Test : unsigned {
    // Each test is one bit, so a row's tests fit in one unsigned and can be combined freely. For
    // example, WorkersHoldPerson | CallInRange | Outstanding is 32 | 16384 | 65536 = 81952.
    UnitIsReportUnit = 1u << 0,       // UnitNumber = ReportUnitNumber
    UnitIsScreenUnit = 1u << 1,       // UnitNumber = strUnitNumber
    UnitHoldsReportUnit = 1u << 2,    // UnitNumber contains ReportUnitNumber
    UnitHoldsScreenUnit = 1u << 3,    // UnitNumber contains strUnitNumber
    NameHoldsText = 1u << 4,          // TenantName contains strScreenText
    WorkersHoldPerson = 1u << 5,      // any of the four worker slots contains strScreenAssignedTo
    FirstWorkerIsScreenUnit = 1u << 6, // AssignedTo = strUnitNumber (the person typed for these reports)
    SearchText = 1u << 7,             // one of nine text columns contains strScreenText
    SpecialInfoIs = 1u << 8,
    BackChargeIs = 1u << 9,
    CategoryIs = 1u << 10,            // Category = strUnitNumber (the category picked)
    // These three bind no value: `statement` writes Priority = -1, MoveIn = -1 and MoveIn = 0 as
    // literal text.
    PriorityFlag = 1u << 11,
    MoveInFlag = 1u << 12,
    NotMoveIn = 1u << 13,
    // CallInRange bounds DateEntered and CompletedRange bounds DateCompleted. Both read startDate
    // and endDate, and a row with either one makes `info` report a date range.
    CallInRange = 1u << 14,
    CompletedRange = 1u << 15,
    // These add the fixed texts OutstandingTest and CompletedTest, with no parameters.
    Outstanding = 1u << 16,
    Completed = 1u << 17,
    // Bounds OrderID by the two typed numbers, each read through `orderNumber`.
    OrderRange = 1u << 18,
};

// One entry per report. The entry for report n must sit at index n - 1, which rowsInOrder enforces
// at compile time.
struct Row
{
    ScreenReport report;
    // An OR of Test bits. Zero adds no condition, so the report selects every row (or only the
    // current property's rows in multiple-property mode).
    unsigned tests;
    // This and totalManHours only reach callers through `info`; `statement` never reads them.
    bool withCompleted;
    bool totalManHours;
};

using R = ScreenReport;

// W and H are what the callers pass with each title. The completed-date reports (54, 55) ask the
// user for a completed-date range, so they test DateCompleted, not the call-in date.
constexpr std::array<Row, 69> Rows{{
    {R::UnitAllDates, UnitIsReportUnit, false, false},
    {R::UnitAllDatesWithWork, UnitIsReportUnit, true, false},
    {R::UnitPartialAllDatesWithWork, UnitHoldsReportUnit, true, false},
    {R::UnitAllDatesWithWorkAndHours, UnitIsReportUnit, true, true},
    {R::UnitWithDates, UnitIsReportUnit | CallInRange, false, false},
    {R::UnitWithDatesWithWork, UnitIsReportUnit | CallInRange, true, false},
    {R::UnitPartialWithDatesWithWork, UnitHoldsScreenUnit | CallInRange, true, false},
    {R::UnitWithDatesWithWorkAndHours, UnitIsReportUnit | CallInRange, true, true},
    {R::NameAllDates, NameHoldsText, false, false},
    {R::NameAllDatesWithWork, NameHoldsText, true, false},
    {R::PersonAllDates, WorkersHoldPerson, false, false},
    {R::PersonAllDatesWithWork, WorkersHoldPerson, true, false},
    {R::PersonAllDatesWithWorkAndHours, WorkersHoldPerson, true, true},
    {R::PersonWithDates, WorkersHoldPerson | CallInRange, false, false},
    {R::PersonWithDatesWithWork, WorkersHoldPerson | CallInRange, true, false},
    {R::PersonWithDatesWithWorkAndHours, WorkersHoldPerson | CallInRange, true, true},
    {R::PersonWithDatesOutstanding, WorkersHoldPerson | CallInRange | Outstanding, false, false},
    {R::OutstandingAllUnitsAllDates, Outstanding, false, false},
    {R::OutstandingAllUnitsAllDatesWithWork, Outstanding, true, false},
    {R::OutstandingAllUnitsWithDates, CallInRange | Outstanding, false, false},
    {R::OutstandingAllUnitsWithDatesWithWork, CallInRange | Outstanding, true, false},
    {R::OutstandingByUnitAllDates, UnitIsScreenUnit | Outstanding, false, false},
    {R::OutstandingByUnitAllDatesWithWork, UnitIsScreenUnit | Outstanding, true, false},
    {R::OutstandingByUnitWithDates, UnitIsScreenUnit | CallInRange | Outstanding, false, false},
    {R::OutstandingByUnitWithDatesWithWork, UnitIsScreenUnit | CallInRange | Outstanding, true, false},
    {R::OutstandingByPersonAllDates, FirstWorkerIsScreenUnit | Outstanding, false, false},
    {R::OutstandingByPersonAllDatesWithWork, FirstWorkerIsScreenUnit | Outstanding, true, false},
    {R::OutstandingByPersonWithDates, FirstWorkerIsScreenUnit | CallInRange | Outstanding, false, false},
    {R::OutstandingByPersonWithDatesWithWork, FirstWorkerIsScreenUnit | CallInRange | Outstanding, true, false},
    {R::OutstandingOmittingMoveInAllDates, NotMoveIn | Outstanding, false, false},
    {R::OutstandingOmittingMoveInAllDatesWithWork, NotMoveIn | Outstanding, true, false},
    {R::SearchAllDates, SearchText, false, false},
    {R::SearchAllDatesWithWork, SearchText, true, false},
    {R::SearchWithDates, SearchText | CallInRange, false, false},
    {R::SearchWithDatesWithWork, SearchText | CallInRange, true, false},
    {R::PriorityAllDates, PriorityFlag, false, false},
    {R::PriorityAllDatesWithWork, PriorityFlag, true, false},
    {R::PriorityWithDates, PriorityFlag | CallInRange, false, false},
    {R::PriorityWithDatesWithWork, PriorityFlag | CallInRange, true, false},
    {R::PriorityOutstandingAllDates, PriorityFlag | Outstanding, false, false},
    {R::PriorityOutstandingAllDatesWithWork, PriorityFlag | Outstanding, true, false},
    {R::PriorityOutstandingWithDates, PriorityFlag | CallInRange | Outstanding, false, false},
    {R::PriorityOutstandingWithDatesWithWork, PriorityFlag | CallInRange | Outstanding, true, false},
    {R::MoveInAllDates, MoveInFlag, false, false},
    {R::MoveInAllDatesWithWork, MoveInFlag, true, false},
    {R::MoveInWithDates, MoveInFlag | CallInRange, false, false},
    {R::MoveInWithDatesWithWork, MoveInFlag | CallInRange, true, false},
    {R::MoveInOutstandingAllDates, MoveInFlag | Outstanding, false, false},
    {R::MoveInOutstandingAllDatesWithWork, MoveInFlag | Outstanding, true, false},
    {R::MoveInOutstandingWithDates, MoveInFlag | CallInRange | Outstanding, false, false},
    {R::MoveInOutstandingWithDatesWithWork, MoveInFlag | CallInRange | Outstanding, true, false},
    {R::CompletedAllDates, Completed, false, false},
    {R::CompletedAllDatesWithWork, Completed, true, false},
    {R::CompletedWithDates, CompletedRange | Completed, false, false},
    {R::CompletedByPersonWithDatesWithWork, WorkersHoldPerson | CompletedRange | Completed, true, false},
    {R::AllAllDates, 0, false, false},
    {R::AllAllDatesWithWork, 0, true, false},
    {R::AllWithDates, CallInRange, false, false},
    {R::AllWithDatesWithWork, CallInRange, true, false},
    {R::AllWithDatesWithWorkAndHours, CallInRange, true, true},
    {R::AllOrderRange, OrderRange, false, false},
    {R::AllOrderRangeWithWork, OrderRange, true, false},
    {R::AllOrderRangeWithWorkAndHours, OrderRange, true, true},
    {R::SpecialInfoWithDatesWithWorkAndHours, SpecialInfoIs | CallInRange, true, true},
    {R::BackChargeWithDatesWithWorkAndHours, BackChargeIs | CallInRange, true, true},
    {R::Category, CategoryIs, false, false},
    {R::CategoryWithDates, CategoryIs | CallInRange, false, false},
    {R::CategoryOutstanding, CategoryIs | Outstanding, false, false},
    {R::CategoryWithDatesOutstanding, CategoryIs | CallInRange | Outstanding, false, false},
}};

// Proves at compile time that Rows[i] holds report i + 1. For example, Rows[0] must be
// UnitAllDates (1) and Rows[68] CategoryWithDatesOutstanding (69), so inserting or reordering a
// row without renumbering the enum fails the build.
constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (static_cast<std::size_t>(Rows[i].report) != i + 1)
            return false;
    }
    return true;
}
static_assert(rowsInOrder(), "the table is indexed by report number");

// A direct index with no search: report 1 maps to Rows[0]. Precondition: the report is one of the
// table's 69 values.
const Row& rowOf(ScreenReport report)
{
    return Rows[static_cast<std::size_t>(report) - 1];
}

// Used for titles. For example, "12B" becomes "(12B)" and an empty value becomes "()".
QString inParens(const QString& value)
{
    return QString(u'(' + value + u')');
}

// Columns that a search text is looked for in.
constexpr std::array<const char16_t*, 9> SearchColumns{u"WorkDone",     u"WorkOrder",  u"UnitNumber",
                                                       u"AssignedTo",   u"OrderTakenBy", u"TenantName",
                                                       u"TenantPhone",  u"Back_Charge", u"SpecialInfo"};
// WorkersHoldPerson goes through `anyContains`, so it binds four copies of the same pattern, one
// per slot.
constexpr std::array<const char16_t*, 4> WorkerColumns{u"AssignedTo", u"AssignedTo2", u"AssignedTo3",
                                                       u"AssignedTo4"};

// Written exactly as the partial index on outstanding orders has it, so that the index serves them.
const QString OutstandingTest = QStringLiteral("(DateCompleted IS NULL OR DateCompleted = '')");
// Both dates must be present and non-empty. Like OutstandingTest, it is a fixed term with no
// placeholders.
const QString CompletedTest = QStringLiteral(
    "(DateEntered IS NOT NULL AND DateEntered <> '') AND (DateCompleted IS NOT NULL AND DateCompleted <> '')");

// Collects WHERE terms joined by AND. Each method appends its term and exactly as many parameters
// as the term has '?', in the same call. This keeps `params()` in placeholder order, which depends
// on the order in which `statement` calls these methods.
class Conditions final
{
public:
    // Exact match with one bound value.
    void equals(const QString& column, const QString& value)
    {
        m_terms << QString(column + QStringLiteral(" = ?"));
        m_params << value;
    }

    // A LIKE test against "%value%", with one bound value.
    void contains(const QString& column, const QString& value)
    {
        m_terms << likeTerm(column);
        m_params << SelectionTable::containsPattern(value);
    }

    // One parenthesised group: any of the columns contains the value.
    template <std::size_t N>
    void anyContains(const std::array<const char16_t*, N>& columns, const QString& value)
    {
        // The pattern is built once but bound once per column, because each LIKE has its own '?'.
        // The nine SearchColumns therefore add nine parameters.
        const QString pattern = SelectionTable::containsPattern(value);
        QStringList alternatives;
        for (const char16_t* column : columns) {
            alternatives << likeTerm(QString::fromUtf16(column));
            m_params << pattern;
        }
        // The parentheses keep the ORs inside this group. Without them, "a AND x OR y" would read
        // as "(a AND x) OR y" and match rows that fail a.
        m_terms << QString(u'(' + alternatives.join(QStringLiteral(" OR ")) + u')');
    }

    // For terms with no placeholders; the parameter list is left unchanged.
    void fixed(const QString& term) { m_terms << term; }

    // Inclusive at both ends, binding first and then last. For example, 100 and 200 give "OrderID
    // >= ? AND OrderID <= ?" with 100, 200. No parentheses are needed because every term is joined
    // with AND.
    void between(const QString& expression, const QVariant& first, const QVariant& last)
    {
        m_terms << QString(expression + QStringLiteral(" >= ? AND ") + expression + QStringLiteral(" <= ?"));
        m_params << first << last;
    }

    // Both forms order by OrderID. With no terms the whole table is selected.
    QString sql() const
    {
        if (m_terms.isEmpty())
            return QStringLiteral("SELECT * FROM Tickwell ORDER BY OrderID");
        return QString(QStringLiteral("SELECT * FROM Tickwell WHERE ") + m_terms.join(QStringLiteral(" AND ")) +
                       QStringLiteral(" ORDER BY OrderID"));
    }

    const QVariantList& params() const { return m_params; }

private:
    static QString likeTerm(const QString& column) { return QString(column + QStringLiteral(" LIKE ?")); }

    QStringList m_terms;
    QVariantList m_params;
};


// A statement with no SQL, carrying the report and a message for the caller to show.
SelectionStatement invalid(ScreenReport report, const QString& problem)
{
    SelectionStatement result;
    result.outcome = SelectionStatement::Outcome::InvalidValue;
    result.report = report;
    result.problem = problem;
    return result;
}

} // namespace

namespace SelectionTable {

// A typed order number: the nearest whole number (halves to even), within 32 bits.
std::optional<qint32> orderNumber(const QString& text)
{
    // The C locale makes '.' the decimal point whatever the system locale is. The text is trimmed
    // first, so " 12 " reads as 12.
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Text that is not a number, or a value that is not finite, gives no order number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Nearest whole number in the default rounding mode, with halves going to even: 2.5 becomes 2
    // and 3.5 becomes 4.
    const double whole = std::nearbyint(value);
    // The range check comes before the cast, so 2147483648 gives nullopt rather than an
    // out-of-range conversion.
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(whole);
}

// Table order, which the static_assert makes report-number order.
QList<ScreenReport> allReports()
{
    QList<ScreenReport> reports;
    for (const Row& row : Rows)
        reports << row.report;
    return reports;
}

ScreenReportInfo info(ScreenReport report)
{
    const Row& row = rowOf(report);
    ScreenReportInfo result;
    result.withCompleted = row.withCompleted;
    result.totalManHours = row.totalManHours;
    // Only these two reports count just the person's own slots. Other hours reports total all four
    // slots.
    result.personManHoursOnly =
        report == R::PersonAllDatesWithWorkAndHours || report == R::PersonWithDatesWithWorkAndHours;
    // True for a row with a call-in or a completed-date range.
    result.dateRange = (row.tests & (CallInRange | CompletedRange)) != 0;
    result.orderRange = (row.tests & OrderRange) != 0;
    // True only for rows testing reportUnitNumber. Rows testing the screen's unitNumber, such as
    // UnitPartialWithDatesWithWork, give false.
    result.passesUnit = (row.tests & (UnitIsReportUnit | UnitHoldsReportUnit)) != 0;
    return result;
}

// These strings are what `reportForTitle` and `select` compare against a caller's title. Changing
// any text here changes which title picks which report.
QString title(ScreenReport report, const ScreeningValues& v)
{
    const ScreeningLabels& l = v.labels;
    // For example, unitNumber "12B" with the label "Unit Number" gives "(12B) in Unit Number".
    const QString unit = QString(inParens(v.unitNumber) + QStringLiteral(" in ") + l.unitNumber);
    const QString person = QString(inParens(v.assignedTo) + QStringLiteral(" in Assigned To - "));
    const QString outstandingAll =
        QString(QStringLiteral("All Outstanding Work Orders - All ") + l.unitNumber + QStringLiteral(" "));
    const QString outstandingByUnit =
        QString(QStringLiteral("All Outstanding Work Orders - By ") + l.unitNumber + QStringLiteral(" "));
    const QString outstandingByPerson = QStringLiteral("All Outstanding Work Orders - By Assigned To Person ");
    const QString outstandingOmitting =
        QString(QStringLiteral("All Outstanding Work Orders - Omitting ") + l.moveIn + QStringLiteral(" "));
    const QString search = QString(QStringLiteral("Search For ") + inParens(v.text) + QStringLiteral(" - "));
    const QString priority = QString(QStringLiteral("All ") + l.priorityWorkOrder + QStringLiteral(" - "));
    const QString moveIn = QString(QStringLiteral("All ") + l.moveIn + QStringLiteral(" - "));
    // The category picked arrives in unitNumber, just as the CategoryIs test reads it.
    const QString category = QString(inParens(v.unitNumber) + QStringLiteral(" in Category"));

    // Every enumerator has a case. The empty string after the switch is reached only by a value
    // outside them.
    switch (report) {
    case R::UnitAllDates: return QString(unit + QStringLiteral(" - All Dates"));
    case R::UnitAllDatesWithWork: return QString(unit + QStringLiteral(" - All Dates With Work Completed"));
    case R::UnitPartialAllDatesWithWork:
        // Unlike the other unit titles, this one has no " in <label>". It still shows unitNumber,
        // while the statement for this report matches reportUnitNumber.
        return QString(inParens(v.unitNumber) + QStringLiteral(" - All Dates Partial Search With Work Completed"));
    case R::UnitAllDatesWithWorkAndHours:
        return QString(unit + QStringLiteral(" - All Dates & Work Completed & Total Man Hours"));
    case R::UnitWithDates: return QString(unit + QStringLiteral(" - With Date Range"));
    case R::UnitWithDatesWithWork: return QString(unit + QStringLiteral(" - With Date Range & Work Completed"));
    case R::UnitPartialWithDatesWithWork:
        return QString(unit + QStringLiteral(" - Partial Search With Date Range & Work Completed"));
    case R::UnitWithDatesWithWorkAndHours:
        return QString(unit + QStringLiteral(" - With Date Range & Work Completed & Total Man Hours"));
    case R::NameAllDates: return QString(inParens(v.text) + QStringLiteral(" in Name - All Dates"));
    case R::NameAllDatesWithWork:
        return QString(inParens(v.text) + QStringLiteral(" in Name - All Dates & Work Completed"));
    case R::PersonAllDates: return QString(person + QStringLiteral("All Dates"));
    case R::PersonAllDatesWithWork: return QString(person + QStringLiteral("All Dates & Work Completed"));
    case R::PersonAllDatesWithWorkAndHours:
        return QString(person + QStringLiteral("All Dates & Work Completed & Total Man Hours"));
    case R::PersonWithDates: return QString(person + QStringLiteral("With Dates"));
    case R::PersonWithDatesWithWork: return QString(person + QStringLiteral("With Dates & Work Completed"));
    case R::PersonWithDatesWithWorkAndHours:
        return QString(person + QStringLiteral("With Dates & Work Completed & Total Man Hours"));
    case R::PersonWithDatesOutstanding: return QString(person + QStringLiteral("With Dates & Outstanding"));
    case R::OutstandingAllUnitsAllDates: return QString(outstandingAll + QStringLiteral("All Dates"));
    case R::OutstandingAllUnitsAllDatesWithWork:
        return QString(outstandingAll + QStringLiteral("All Dates & Work Completed"));
    case R::OutstandingAllUnitsWithDates: return QString(outstandingAll + QStringLiteral("With Dates"));
    case R::OutstandingAllUnitsWithDatesWithWork:
        return QString(outstandingAll + QStringLiteral("With Dates & Work Completed"));
    case R::OutstandingByUnitAllDates: return QString(outstandingByUnit + QStringLiteral("All Dates"));
    case R::OutstandingByUnitAllDatesWithWork:
        return QString(outstandingByUnit + QStringLiteral("All Dates & Work Completed"));
    case R::OutstandingByUnitWithDates: return QString(outstandingByUnit + QStringLiteral("With Dates"));
    case R::OutstandingByUnitWithDatesWithWork:
        return QString(outstandingByUnit + QStringLiteral("With Dates & Work Completed"));
    case R::OutstandingByPersonAllDates: return QString(outstandingByPerson + QStringLiteral("All Dates"));
    case R::OutstandingByPersonAllDatesWithWork:
        return QString(outstandingByPerson + QStringLiteral("All Dates & Work Completed"));
    case R::OutstandingByPersonWithDates: return QString(outstandingByPerson + QStringLiteral("With Dates"));
    case R::OutstandingByPersonWithDatesWithWork:
        return QString(outstandingByPerson + QStringLiteral("With Dates & Work Completed"));
    case R::OutstandingOmittingMoveInAllDates: return QString(outstandingOmitting + QStringLiteral("All Dates"));
    case R::OutstandingOmittingMoveInAllDatesWithWork:
        return QString(outstandingOmitting + QStringLiteral("All Dates & Work Completed"));
    case R::SearchAllDates: return QString(search + QStringLiteral("All Dates"));
    case R::SearchAllDatesWithWork: return QString(search + QStringLiteral("All Dates & Work Completed"));
    case R::SearchWithDates: return QString(search + QStringLiteral("With Dates"));
    case R::SearchWithDatesWithWork: return QString(search + QStringLiteral("With Dates & Work Complete"));
    case R::PriorityAllDates: return QString(priority + QStringLiteral("All Dates"));
    case R::PriorityAllDatesWithWork: return QString(priority + QStringLiteral("All Dates & Work Completed"));
    case R::PriorityWithDates: return QString(priority + QStringLiteral("With Dates"));
    case R::PriorityWithDatesWithWork: return QString(priority + QStringLiteral("With Dates & Work Completed"));
    case R::PriorityOutstandingAllDates: return QString(priority + QStringLiteral("All Dates & Outstanding"));
    case R::PriorityOutstandingAllDatesWithWork:
        return QString(priority + QStringLiteral("All Dates & Outstanding & Work Completed"));
    case R::PriorityOutstandingWithDates: return QString(priority + QStringLiteral("With Dates & Outstanding"));
    case R::PriorityOutstandingWithDatesWithWork:
        return QString(priority + QStringLiteral("With Dates & Outstanding & Work Completed"));
    case R::MoveInAllDates: return QString(moveIn + QStringLiteral("All Dates"));
    case R::MoveInAllDatesWithWork: return QString(moveIn + QStringLiteral("All Dates & Work Completed"));
    case R::MoveInWithDates: return QString(moveIn + QStringLiteral("With Dates"));
    case R::MoveInWithDatesWithWork: return QString(moveIn + QStringLiteral("With Dates & Work Completed"));
    case R::MoveInOutstandingAllDates: return QString(moveIn + QStringLiteral("All Dates & Outstanding"));
    case R::MoveInOutstandingAllDatesWithWork:
        return QString(moveIn + QStringLiteral("All Dates & Outstanding & Work Completed"));
    case R::MoveInOutstandingWithDates: return QString(moveIn + QStringLiteral("With Dates & Outstanding"));
    case R::MoveInOutstandingWithDatesWithWork:
        return QString(moveIn + QStringLiteral("With Dates & Outstanding & Work Completed"));
    case R::CompletedAllDates: return QStringLiteral("All Completed Work Orders - All Dates");
    case R::CompletedAllDatesWithWork: return QStringLiteral("All Completed Work Orders - All Dates & Work Completed");
    case R::CompletedWithDates: return QStringLiteral("All Completed Work Orders - With Dates");
    // The person from assignedTo leads the title; the statement matches it in any of the four
    // worker slots.
    case R::CompletedByPersonWithDatesWithWork:
        return QString(inParens(v.assignedTo) +
                       QStringLiteral(" All Completed Work Orders - With Dates & Work Completed"));
    case R::AllAllDates: return QStringLiteral("All Work Orders - All Dates");
    case R::AllAllDatesWithWork: return QStringLiteral("All Work Orders - All Dates & Work Completed");
    case R::AllWithDates: return QStringLiteral("All Work Orders - With Date");
    case R::AllWithDatesWithWork: return QStringLiteral("All Work Orders - With Date & Work Completed");
    case R::AllWithDatesWithWorkAndHours:
        return QStringLiteral("All Work Orders - With Date & Work Completed & Total Man Hours");
    case R::AllOrderRange: return QStringLiteral("All Work Orders - With Work Order Range");
    case R::AllOrderRangeWithWork: return QStringLiteral("All Work Orders - With Work Order Range & Work Completed");
    case R::AllOrderRangeWithWorkAndHours:
        return QStringLiteral("All Work Orders - With Work Order Range & Work Completed & Total Man Hours");
    case R::SpecialInfoWithDatesWithWorkAndHours:
        return QString(inParens(v.specialInfo) + QStringLiteral(" in ") + l.specialInfo +
                       QStringLiteral(" - With Date & Work Completed & Total Man Hours"));
    case R::BackChargeWithDatesWithWorkAndHours:
        return QString(inParens(v.backCharge) + QStringLiteral(" in ") + l.backCharge +
                       QStringLiteral(" - With Date & Work Completed & Total Man Hours"));
    // The bare prefix, for example "(Plumbing) in Category".
    case R::Category: return category;
    case R::CategoryWithDates: return QString(category + QStringLiteral(" - With Date"));
    case R::CategoryOutstanding: return QString(category + QStringLiteral(" - With Outstanding"));
    case R::CategoryWithDatesOutstanding: return QString(category + QStringLiteral(" - With Date - With Outstanding"));
    }
    return QString();
}

// Builds every report's title and returns the first exact match, in report-number order. If labels
// make two titles equal, the lower number wins. For example, if the moveIn label equals
// priorityWorkOrder, "All X - All Dates" yields PriorityAllDates (36), not MoveInAllDates (44).
std::optional<ScreenReport> reportForTitle(const QString& wanted, const ScreeningValues& values)
{
    for (const Row& row : Rows) {
        if (title(row.report, values) == wanted)
            return row.report;
    }
    return std::nullopt;
}

// "12" becomes "%12%", and an empty value becomes "%%", which matches every non-NULL value. A row
// whose column is NULL never satisfies LIKE, so it drops out.
QString containsPattern(const QString& value)
{
    // A user may narrow a search with % and _ of their own; the value is still bound, never
    // spliced into the statement.
    return QString(u'%' + value + u'%');
}

// Each test is checked in a fixed order, and that order fixes the order of the '?' placeholders
// and the bound values.
SelectionStatement statement(ScreenReport report, const ScreeningValues& v)
{
    const unsigned tests = rowOf(report).tests;
    Conditions c;

    if (tests & UnitIsReportUnit)
        c.equals(QStringLiteral("UnitNumber"), v.reportUnitNumber);
    if (tests & UnitIsScreenUnit)
        c.equals(QStringLiteral("UnitNumber"), v.unitNumber);
    if (tests & UnitHoldsReportUnit)
        c.contains(QStringLiteral("UnitNumber"), v.reportUnitNumber);
    if (tests & UnitHoldsScreenUnit)
        c.contains(QStringLiteral("UnitNumber"), v.unitNumber);
    if (tests & NameHoldsText)
        c.contains(QStringLiteral("TenantName"), v.text);
    // All four slots are searched, whereas FirstWorkerIsScreenUnit below compares only AssignedTo,
    // and exactly.
    if (tests & WorkersHoldPerson)
        c.anyContains(WorkerColumns, v.assignedTo);
    if (tests & FirstWorkerIsScreenUnit)
        c.equals(QStringLiteral("AssignedTo"), v.unitNumber);
    if (tests & SearchText)
        c.anyContains(SearchColumns, v.text);
    if (tests & SpecialInfoIs)
        c.equals(QStringLiteral("SpecialInfo"), v.specialInfo);
    if (tests & BackChargeIs)
        c.equals(QStringLiteral("Back_Charge"), v.backCharge);
    if (tests & CategoryIs)
        c.equals(QStringLiteral("Category"), v.unitNumber);
    if (tests & PriorityFlag)
        c.fixed(QStringLiteral("Priority = -1"));
    if (tests & MoveInFlag)
        c.fixed(QStringLiteral("MoveIn = -1"));
    if (tests & NotMoveIn)
        c.fixed(QStringLiteral("MoveIn = 0"));

    // Both ends are read with the pattern of v.dateFormat after trimming. If either fails to read,
    // the function returns here and no SQL is built.
    if (tests & (CallInRange | CompletedRange)) {
        const DateText::Pattern pattern = DateText::patternOf(v.dateFormat);
        const std::optional<QDate> first = DateText::read(v.startDate.trimmed(), pattern);
        const std::optional<QDate> last = DateText::read(v.endDate.trimmed(), pattern);
        if (!first || !last) {
            // Names only the first bad end: if the start is unreadable, it is reported even when
            // the end is unreadable too.
            const QString bad = first ? v.endDate : v.startDate;
            return invalid(report, QString(QStringLiteral("The date (") + bad +
                                           QStringLiteral(") of the report's range is not a date in the format ") +
                                           DateText::patternText(pattern) + u'.'));
        }
        // No shown row has both range bits, so a report is bounded on exactly one date column.
        const QString column = (tests & CompletedRange) ? QStringLiteral("DateCompleted") : QStringLiteral("DateEntered");
        // Both ends are bound as parameters, so the typed dates never become part of the statement
        // text.
        c.between(DateText::sqlDateExpression(column, pattern), DateText::sqlDateValue(*first),
                  DateText::sqlDateValue(*last));
    }

    if (tests & Outstanding)
        c.fixed(OutstandingTest);
    if (tests & Completed)
        c.fixed(CompletedTest);

    // Checked after the dates, so a report with both a bad date and a bad number would report the
    // date. No shown row has both tests.
    if (tests & OrderRange) {
        const std::optional<qint32> first = orderNumber(v.firstOrderNumber);
        const std::optional<qint32> last = orderNumber(v.lastOrderNumber);
        if (!first || !last) {
            // For example, "abc", or "3000000000" (beyond 32 bits), is named here as not a whole
            // number.
            const QString bad = first ? v.lastOrderNumber : v.firstOrderNumber;
            return invalid(report, QString(QStringLiteral("The work order number (") + bad +
                                           QStringLiteral(") of the report's range is not a whole number.")));
        }
        // The ends are not swapped, so a first number above the last matches no row.
        c.between(QStringLiteral("OrderID"), *first, *last);
    }

    // Appended last, to every report. In multiple-property mode, AllAllDates becomes "WHERE
    // Property_Name = ?" instead of the whole table.
    if (v.multipleProperty)
        c.equals(QStringLiteral("Property_Name"), v.propertyName);

    SelectionStatement result;
    result.outcome = SelectionStatement::Outcome::Statement;
    result.report = report;
    result.sql = c.sql();
    result.params = c.params();
    return result;
}

// With a report, the title is only checked, never searched for. Without one, the title alone
// decides, and a title that names no report yields a default-constructed SelectionStatement.
SelectionStatement select(const QString& wanted, const ScreeningValues& values, std::optional<ScreenReport> report)
{
    // A caller that names its report is not at the mercy of labels that make two titles equal; its
    // title must still be that report's title, or the heading would not say what is listed.
    if (report) {
        // The title must be exactly what `title` builds for that report from these values; any
        // difference gives the default statement.
        if (title(*report, values) != wanted)
            return SelectionStatement();
        return statement(*report, values);
    }
    if (const std::optional<ScreenReport> found = reportForTitle(wanted, values))
        return statement(*found, values);
    return SelectionStatement();
}

} // namespace SelectionTable
