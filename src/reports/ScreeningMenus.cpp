/*
 * Runs the screening reports from the main window's menus. The Items table links each menu
 * action's object name to a ScreenReport kind, the value to ask for and an optional date-prompt
 * variant. installScreeningMenus connects each action it finds to runItem. runItem asks through
 * input boxes, stores the answers where values() reads them, and calls fncSuperReport.
 * fncSuperReport packs a ScreeningRequest and either runs showReport at once or defers it until
 * the report being written is done. showReport writes the report, showing the viewer at the first
 * progress callback and growing it as records arrive. The phone-list and category items have their
 * own handlers; the category item opens Form33.
 */
#include "reports/ScreeningMenus.h"

#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "reports/Form33.h"
#include "shell/Form1.h"
#include "common/reports/ReportWriting.h"
#include "common/reports/frmScreenForm.h"
#include "platform/DateText.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QPointer>

#include <cmath>
#include <limits>

namespace {

using R = ScreenReport;
using DatePrompt = ScreeningMenus::DatePrompt;

// Puts a blank line between a prompt and the hint or note that follows it.
const QString CrLf2 = QStringLiteral("\r\n\r\n");

// The value an item asks for before any dates.
enum class Ask {
    Nothing,
    Unit,          // U: strUnitNumber
    PartialUnit,   // UP: strUnitNumber
    Name,          // N: strScreenText
    Person,        // A: strScreenAssignedTo
    PersonAsUnit,  // AO: strUnitNumber
    Text,          // T: strScreenText
    SpecialInfo,   // S: strScreenSpecialInfo
    BackCharge,    // B: strScreenBackCharge
    // runItem asks for both numbers again until each parses and the last is not below the first.
    OrderRange,    // R: strFirstOrderNumber, strLastOrderNumber
};

// One screening menu item. `name` is the QAction object name that runItem looks up. An empty
// `dates` means no date range is asked for; otherwise it picks the wording of the date prompts.
struct Item
{
    const char* name;
    R report;
    Ask ask;
    std::optional<DatePrompt> dates;
};

// Short aliases that keep the table rows readable.
constexpr auto D = DatePrompt::D;
constexpr auto D2 = DatePrompt::D2;
constexpr auto D3 = DatePrompt::D3;
constexpr auto D4 = DatePrompt::D4;
constexpr auto D5 = DatePrompt::D5;
constexpr std::optional<DatePrompt> NoDates;

// Lookup compares whole names, exactly and case-sensitively, and takes the first match. A
// duplicated name would therefore reach only its first row, although installScreeningMenus
// connects its action once per row. A row whose action is missing from the window is never run.
const Item Items[] = {
    {"mnuScreenByUnit", R::UnitAllDates, Ask::Unit, NoDates},
    {"mnuScreenByUnitWithCompleted", R::UnitAllDatesWithWork, Ask::Unit, NoDates},
    {"mnuScreenByUnitWithCompletedPartialSearch", R::UnitPartialAllDatesWithWork, Ask::PartialUnit, NoDates},
    {"mnuScreenByUnitWithCompletedandTotalManHours", R::UnitAllDatesWithWorkAndHours, Ask::Unit, NoDates},
    {"mnuScreenByUNitAndDate", R::UnitWithDates, Ask::Unit, D},
    {"mnuScreenByUNitAndDateWithCompleted", R::UnitWithDatesWithWork, Ask::Unit, D},
    {"mnuScreenByUNitAndDateWithCompletedPartialSearch", R::UnitPartialWithDatesWithWork, Ask::PartialUnit, D},
    {"mnuScreenByUNitAndDateWithCompletedandTotalManHours", R::UnitWithDatesWithWorkAndHours, Ask::Unit, D},

    {"mnuScreenSearchTenantName", R::NameAllDates, Ask::Name, NoDates},
    {"mnuScreenSearchTenantNameWithWork", R::NameAllDatesWithWork, Ask::Name, NoDates},

    {"mnuScreenByServicePerson", R::PersonAllDates, Ask::Person, NoDates},
    {"mnuScreenByServicePersonWithCompleted", R::PersonAllDatesWithWork, Ask::Person, NoDates},
    {"mnuScreenByServicePersonWithCompletedandTotalManHours", R::PersonAllDatesWithWorkAndHours, Ask::Person, NoDates},
    {"mnuScreenByServicePersonAndDate", R::PersonWithDates, Ask::Person, D},
    {"mnuScreenByServicePersonAndDateWithWork", R::PersonWithDatesWithWork, Ask::Person, D},
    {"mnuScreenByServicePersonAndDateWithWorkandTotalManHours", R::PersonWithDatesWithWorkAndHours, Ask::Person, D},
    {"mnuScreenByServicePersonAndDateWithOutstanding", R::PersonWithDatesOutstanding, Ask::Person, D},

    {"mnuScreenOustandingAllDates", R::OutstandingAllUnitsAllDates, Ask::Nothing, NoDates},
    {"mnuScreenOutstandingAllWithWorkCompleted", R::OutstandingAllUnitsAllDatesWithWork, Ask::Nothing, NoDates},
    {"mnuScreenOutstandingWithDateRange", R::OutstandingAllUnitsWithDates, Ask::Nothing, D},
    {"mnuScreenOutstandingWithDateRangeWithCompleted", R::OutstandingAllUnitsWithDatesWithWork, Ask::Nothing, D},
    {"mnuScreenOutstandingByUnitAllDates", R::OutstandingByUnitAllDates, Ask::Unit, NoDates},
    {"mnuScreenOutstandingByUnitAllDatesWithWork", R::OutstandingByUnitAllDatesWithWork, Ask::Unit, NoDates},
    {"mnuScreenOutstandingTickwellByUnitAndDate", R::OutstandingByUnitWithDates, Ask::Unit, D},
    {"mnuScreenOutstandingTickwellByUnitAndDateWithWork", R::OutstandingByUnitWithDatesWithWork, Ask::Unit, D},
    {"mnuOutstandingByAssignedToAllDates", R::OutstandingByPersonAllDates, Ask::PersonAsUnit, NoDates},
    {"mnuOutstandingByAssignedToAllDatesWithWork", R::OutstandingByPersonAllDatesWithWork, Ask::PersonAsUnit, NoDates},
    {"mnuOutstandingByAssignedToWithDateRange", R::OutstandingByPersonWithDates, Ask::PersonAsUnit, D},
    {"mnuOutstandingByAssignedToWithDateRangeWithWork", R::OutstandingByPersonWithDatesWithWork, Ask::PersonAsUnit, D},
    {"mnuScreenOutstandingOmittingMoveInInspections", R::OutstandingOmittingMoveInAllDates, Ask::Nothing, NoDates},
    {"mnuScreenOutstandingOmittingMoveInInspectionsWithWork", R::OutstandingOmittingMoveInAllDatesWithWork,
     Ask::Nothing, NoDates},

    {"mnuScreenSearchStringAllDates", R::SearchAllDates, Ask::Text, NoDates},
    {"mnuScreenSearchStringAllDatesWithWork", R::SearchAllDatesWithWork, Ask::Text, NoDates},
    {"PrintByScreenStringDateRange", R::SearchWithDates, Ask::Text, D},
    {"PrintByScreenStringDateRangeWithWork", R::SearchWithDatesWithWork, Ask::Text, D4},

    {"mnuScreenALLPriorityTickwell", R::PriorityAllDates, Ask::Nothing, NoDates},
    {"mnuScreenALLPriorityTickwellWithWork", R::PriorityAllDatesWithWork, Ask::Nothing, NoDates},
    {"mnuScreenALLPriorityTickwellWithDate", R::PriorityWithDates, Ask::Nothing, D},
    {"mnuScreenALLPriorityTickwellWithDateWithWork", R::PriorityWithDatesWithWork, Ask::Nothing, D},
    {"mnuScreenAllOutstandingPriorityAllDates", R::PriorityOutstandingAllDates, Ask::Nothing, NoDates},
    {"mnuScreenAllOutstandingPriorityAllDatesWithWork", R::PriorityOutstandingAllDatesWithWork, Ask::Nothing, NoDates},
    {"mnuScreenAllOutstandingPriorityWithDate", R::PriorityOutstandingWithDates, Ask::Nothing, D},
    {"mnuScreenAllOutstandingPriorityWithDateWithWork", R::PriorityOutstandingWithDatesWithWork, Ask::Nothing, D},

    {"mnuScreenAllMoveInInspectionWorkOrderAllDates", R::MoveInAllDates, Ask::Nothing, NoDates},
    {"mnuScreenAllMoveInInspectionWorkOrderAllDatesWithWork", R::MoveInAllDatesWithWork, Ask::Nothing, NoDates},
    {"mnuScreenAllMoveInInspectionWorkOrderWithDates", R::MoveInWithDates, Ask::Nothing, D},
    {"mnuScreenAllMoveInInspectionWorkOrderWithDatesWithWork", R::MoveInWithDatesWithWork, Ask::Nothing, D},
    {"mnuScreenOutstandingMoveInInspectionWorkOrderAllDates", R::MoveInOutstandingAllDates, Ask::Nothing, NoDates},
    {"mnuScreenOutstandingMoveInInspectionWorkOrderAllDatesWithWork", R::MoveInOutstandingAllDatesWithWork,
     Ask::Nothing, NoDates},
    {"mnuScreenOutstandingMoveInInspectionWorkOrderWithDates", R::MoveInOutstandingWithDates, Ask::Nothing, D},
    {"mnuScreenOutstandingMoveInInspectionWorkOrderWithDatesWithWork", R::MoveInOutstandingWithDatesWithWork,
     Ask::Nothing, D},

    {"mnuScreenAllCompletedTickwell", R::CompletedAllDates, Ask::Nothing, NoDates},
    {"mnuScreenAllCompletedTickwellWithWork", R::CompletedAllDatesWithWork, Ask::Nothing, NoDates},
    {"mnuScreenCompletedTickwellWithDateRange", R::CompletedWithDates, Ask::Nothing, D3},
    {"mnuScreenCompletedTickwellWithDateRangeWithWork", R::CompletedByPersonWithDatesWithWork, Ask::Person, D3},

    {"mnuScreenAllTickwellAll", R::AllAllDates, Ask::Nothing, NoDates},
    {"mnuScreenAllTickwellAllWithCompleted", R::AllAllDatesWithWork, Ask::Nothing, NoDates},
    {"mnuScreenAllTickwellWithDate", R::AllWithDates, Ask::Nothing, D},
    {"mnuScreenAllWithDateAndCompletedWork", R::AllWithDatesWithWork, Ask::Nothing, D2},
    {"mnuScreenAllWithDateAndCompletedWorkandTotalManHours", R::AllWithDatesWithWorkAndHours, Ask::Nothing, D2},

    {"mnuScreenTickwellByWorkOrderRange", R::AllOrderRange, Ask::OrderRange, NoDates},
    {"mnuScreenTickwellByWorkOrderRangeandWorkCompleted", R::AllOrderRangeWithWork, Ask::OrderRange, NoDates},
    {"mnuScreenTickwellByWorkOrderRangeandWorkCompletedandTotalManHours", R::AllOrderRangeWithWorkAndHours,
     Ask::OrderRange, NoDates},

    {"mnuScreenSpecialInfo", R::SpecialInfoWithDatesWithWorkAndHours, Ask::SpecialInfo, D},
    {"mnuScreenBackCharge", R::BackChargeWithDatesWithWorkAndHours, Ask::BackCharge, D5},
};

// Returns nullptr for a name not in the table, which runItem ignores.
const Item* itemNamed(const QString& name)
{
    for (const Item& item : Items) {
        if (name == QLatin1String(item.name))
            return &item;
    }
    return nullptr;
}

// Every answer is trimmed and upper-cased, so " 14a " is stored as "14A". Callers treat an empty
// result as the user ending the item.
QString typed(const QString& prompt, const QString& title)
{
    return Dialogs::instance().inputBox(prompt, title).trimmed().toUpper();
}


// Shows a screening problem with the shared error title and message text.
void showError(const ScreeningProblem& problem)
{
    Dialogs::instance().msgBox(ScreeningText::errorMessage(problem), MsgButtons::OKOnly, MsgIcon::Critical,
                               ScreeningText::ErrorTitle);
}

} // namespace

// The fixed object name is what ScreeningMenus::of searches for.
ScreeningMenus::ScreeningMenus(MainContext& main, std::function<Captions()> captions, QObject* parent)
    : QObject(parent)
    , m_main(main)
    , m_captions(std::move(captions))
{
    setObjectName(QStringLiteral("ScreeningMenus"));
}

ScreeningMenus* ScreeningMenus::of(const QObject& main)
{
    // Searches direct children only and returns nullptr when no menus have been installed on that
    // window.
    return main.findChild<ScreeningMenus*>(QStringLiteral("ScreeningMenus"), Qt::FindDirectChildrenOnly);
}

void installScreeningMenus(Form1& main)
{
    // A second install does nothing, so no action is connected twice.
    if (ScreeningMenus::of(main))
        return;
    // The caption function reads the window's field captions on each call, so later changes to
    // them reach the reports. The object is a child of the main window and is destroyed with it.
    auto* menus = new ScreeningMenus(
        main,
        [&main] {
            const Form1::FieldCaptions c = main.fieldCaptions();
            return ScreeningMenus::Captions{c.unit, c.name, c.category};
        },
        &main);
    for (const Item& item : Items) {
        const QString name = QString::fromLatin1(item.name);
        // Each connection captures the item's name and passes it to runItem.
        if (QAction* a = main.action(name))
            QObject::connect(a, &QAction::triggered, menus, [menus, name] { menus->runItem(name); });
    }
    if (QAction* a = main.action(QStringLiteral("mnuScreenByCategory")))
        QObject::connect(a, &QAction::triggered, menus, &ScreeningMenus::mnuScreenByCategory_Click);
    if (QAction* a = main.action(QStringLiteral("mnuScreenPhoneNumber")))
        QObject::connect(a, &QAction::triggered, menus, &ScreeningMenus::mnuScreenPhoneNumber_Click);
}

void ScreeningMenus::finish()
{
    // Returns focus to the main window's sink after an item ends without a report.
    m_main.focusSink();
}

ScreeningFields ScreeningMenus::fields() const
{
    ScreeningFields f;
    f.companyName = m_main.strCompanyName;
    f.dateFormat = m_main.strDateFormat;
    f.unitNumberLabel = m_main.strLoadUnitNumberLabel;
    // The captions are fetched again on every call rather than kept.
    const Captions captions = m_captions();
    f.unitCaption = captions.unit;
    f.nameCaption = captions.name;
    f.categoryCaption = captions.category;
    return f;
}

// A snapshot at call time. The unit number comes from the main window; the other search values are
// this object's fields, filled by runItem's prompts.
ScreeningValues ScreeningMenus::values() const
{
    ScreeningValues v;
    v.unitNumber = m_main.strUnitNumber;
    v.assignedTo = strScreenAssignedTo;
    v.text = strScreenText;
    v.specialInfo = strScreenSpecialInfo;
    v.backCharge = strScreenBackCharge;
    v.firstOrderNumber = strFirstOrderNumber;
    v.lastOrderNumber = strLastOrderNumber;
    // The stored dates are read in the pattern the date-format menu says is in force.
    v.dateFormat = DateText::patternText(m_main.dateFormat());
    v.multipleProperty = m_main.isMultipleProperty();
    v.propertyName = m_main.currentProperty();
    v.labels.unitNumber = m_main.strLoadUnitNumberLabel;
    v.labels.priorityWorkOrder = m_main.strPriorityWorkOrderLabel;
    v.labels.moveIn = m_main.strMoveInLabel;
    v.labels.specialInfo = m_main.strSpecialInfoLabel;
    v.labels.backCharge = m_main.strBackChargeLabel;
    return v;
}

bool ScreeningMenus::fncSuperReport(const QString& strReportName, bool blnWithCompleted, const QString& ReportUnitNumber,
                                    bool ReportTotalManHours, const QString& ReportStartDate, const QString& ReportEndDate,
                                    std::optional<ScreenReport> kind)
{
    ScreeningRequest request;
    request.title = strReportName;
    request.kind = kind;
    request.withCompleted = blnWithCompleted;
    request.totalManHours = ReportTotalManHours;
    // The person-man-hours flag is read into this request and then cleared, so it applies to one
    // report only, even when that report is deferred.
    request.personManHoursOnly = m_main.blPersonManHoursOnly;
    request.values = values();
    request.values.reportUnitNumber = ReportUnitNumber;
    request.values.startDate = ReportStartDate;
    request.values.endDate = ReportEndDate;
    m_main.blPersonManHoursOnly = false;
    // Asked while a report is still being written (never by the user, whose input waits): the
    // same report, as asked now, once that one is done.
    if (ReportWriting::active()) {
        ReportWriting::afterwards(this, [this, request] { showReport(request); });
        return false;
    }
    return showReport(request);
}

bool ScreeningMenus::showReport(const ScreeningRequest& request)
{
    // Becomes true only when a viewer ends up holding the finished report.
    bool shown = false;
    // A long report shows its first screen while the rest is written; the export and the
    // printout's type size come with its end.
    QPointer<frmScreenForm> live;
    try {
        const Widgets::WaitCursor hourglass;
        m_main.hideSearchArrows();
        // Any open viewer is closed first, so the new report never sits beside an older one.
        frmScreenForm::unloadViewer();

        bool wentLive = false;
        ScreeningOutcome outcome;
        {
            // The scope of `writing` brackets the whole write; the viewer's final state is set
            // only after it ends.
            const ReportWriting writing;
            // On the first progress call, the viewer opens with the text written so far and its
            // first screen is allowed to paint. Each later call updates the caption with the
            // record count, grows the text box and lets events through. A viewer closed by the
            // user in the meantime leaves `live` null, so only events pass.
            outcome = writeScreeningReport(m_main.conn, request, fields(), [&](qint64 records, const auto& text) {
                const QString caption = ScreeningText::captionSoFar(request.title, records);
                if (!wentLive) {
                    wentLive = true;
                    ReportView view;
                    view.text = text;
                    live = frmScreenForm::showReport(caption, view);
                    if (live)
                        ReportWriting::letFirstScreenPaint(live->textBox());
                    return;
                }
                if (live) {   // not closed meanwhile
                    live->setWindowTitle(caption);
                    live->textBox()->grow();
                }
                ReportWriting::letEventsThrough();
            });
        }
        // The final view carries the text the report kept, its type size, and whether export is
        // offered.
        ReportView view;
        // A Report.csv that could not be rewritten still holds an earlier report: not offered.
        view.exportButton = !outcome.csvProblem;
        view.fontSize = outcome.report.fontSize;
        view.text = outcome.report.kept;
        const QString caption = ScreeningText::caption(request.title, outcome.report.records);
        // A viewer never opened during writing. A complete report still opens after a CSV problem
        // is shown, but without the export button; an incomplete one opens no viewer, only the
        // error.
        if (!wentLive) {
            if (outcome.csvProblem)
                showError(*outcome.csvProblem);
            if (!outcome.complete())
                showError(*outcome.failure);
            else
                shown = frmScreenForm::showReport(caption, view) != nullptr;
        } else {
            // What was shown of an unfinished report goes before its messages.
            if (!outcome.complete() && live)
                frmScreenForm::unloadViewer();
            // The finished view replaces the partial one only while the viewer is still open.
            if (outcome.complete() && live && live->isVisible()) {
                live->applyView(view);
                live->setWindowTitle(caption);
                live->textBox()->grow();
                shown = true;
            }
            // else the user closed it while it was written: not shown again.
            if (outcome.csvProblem)
                showError(*outcome.csvProblem);
            if (!outcome.complete())
                showError(*outcome.failure);
        }
    } catch (const VbError& e) {
        // On a VbError, a partial viewer is closed unless it already holds the finished report.
        if (live && !shown)
            frmScreenForm::unloadViewer();
        showError(ScreeningProblem{e.number(), e.description()});
    }
    return shown;
}

QString ScreeningMenus::dateMask(const QString& text)
{
    // Text that does not read as a number comes back unchanged. Digits-only text such as 01152024
    // is reformatted through the slashed mask.
    const std::optional<double> number = Vb::toNumber(text);
    if (!number)
        return text;
    return Vb::format(*number, QStringLiteral("0#/##/###0"));
}

bool ScreeningMenus::askDateRange(DatePrompt variant, QString& start, QString& end, bool* restart)
{
    // `restart` is cleared at the start, so it is true only when this call asks the caller to
    // begin again.
    if (restart)
        *restart = false;
    const QString period = QStringLiteral("Please input the Start Date you want to screen.");
    QString startText = period;
    QString endText = QStringLiteral("Please input the End Date you want to screen.");
    // D keeps the program's own date format in the hint, and D2 shows a fixed one. The other
    // variants change only the wording of the prompts.
    QString hint = QString(QStringLiteral("Format = ") + m_main.strDateFormat);
    switch (variant) {
    case DatePrompt::D: break;
    case DatePrompt::D2: hint = QStringLiteral(" Format = ##/##/####."); break;
    case DatePrompt::D3:
        startText = QString(QStringLiteral("This report Screens only the work orders with a completed date within your "
                                           "desired range. ") + period);
        break;
    case DatePrompt::D4: endText = QStringLiteral("Please input the End Date you want to screen"); break;
    case DatePrompt::D5:
        startText = QStringLiteral("Please input the Start Date you want to screen");
        endText = QStringLiteral("Please input the End Date you want to screen");
        break;
    }
    // Typed dates are checked and read in the pattern of the program's date format.
    const DateText::Pattern pattern = DateText::patternOf(m_main.strDateFormat);

    // One date: empty ends the item; an unreadable one is rewritten through the mask, else asked again.
    auto ask = [&](const QString& text, const QString& title, QString& answer, QDate& date) {
        for (;;) {
            answer = typed(QString(text + CrLf2 + hint), title);
            if (answer.isEmpty())
                return false;
            if (!DateText::readsAsDate(answer, pattern))
                answer = dateMask(answer);
            if (const std::optional<QDate> d = DateText::read(answer, pattern)) {
                date = *d;
                return true;
            }
        }
    };

    // Equal dates are accepted. When the start is past the end, both texts are cleared. Without a
    // restart pointer, both dates are asked for again. With one, the call returns false with
    // *restart set, so the caller can ask for its value again.
    for (;;) {
        QDate first, last;
        if (!ask(startText, QStringLiteral("Enter Start Date"), start, first))
            return false;
        if (!ask(endText, QStringLiteral("Enter End Date"), end, last))
            return false;
        if (last >= first)
            return true;
        Dialogs::instance().msgBox(QStringLiteral("The Start Date is Greater than the End Date. Please try again."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Error"));
        start.clear();
        end.clear();
        if (restart) {
            *restart = true;
            return false;
        }
    }
}

void ScreeningMenus::runItem(const QString& objectName)
{
    // Names missing from the table are ignored.
    const Item* item = itemNamed(objectName);
    if (!item)
        return;
    if (ReportWriting::active()) {   // its prompts, too, once the report being written is done
        // The whole item is rerun later, its prompts included, so no answer is asked for while a
        // report is being written.
        ReportWriting::afterwards(this, [this, objectName] { runItem(objectName); });
        return;
    }
    const QString& U = m_main.strLoadUnitNumberLabel;
    QString start, end;

    // Asks for the item's one value and stores it in the field that values() reads. It returns
    // false when the answer is empty. Unit, PartialUnit and PersonAsUnit all store into the main
    // window's unit number, and Name and Text share strScreenText.
    auto askValue = [&]() -> bool {
        switch (item->ask) {
        case Ask::Nothing: return true;
        case Ask::Unit:
            m_main.strUnitNumber = typed(QString(QStringLiteral("Please input the ") + U + QStringLiteral(" you want to screen.")),
                                         QString(QStringLiteral("Enter ") + U));
            return !m_main.strUnitNumber.isEmpty();
        case Ask::PartialUnit:
            m_main.strUnitNumber =
                typed(QString(QStringLiteral("Please input the Partial ") + U +
                              QStringLiteral(" you want to screen. For example 14 would bring up 1412 or 1489 Village Blvd.")),
                      QString(QStringLiteral("Enter Partial ") + U));
            return !m_main.strUnitNumber.isEmpty();
        case Ask::Name:
            strScreenText = typed(QStringLiteral("Please input the Name you want to Search for. Name field is the only field "
                                                 "checked. Text String can be a partial Name, and case doesn't matter. Any other "
                                                 "characters in the Name field may produce undesired results."),
                                  QStringLiteral("Enter Name"));
            return !strScreenText.isEmpty();
        case Ask::Person:
            strScreenAssignedTo = typed(QStringLiteral("Please input the Assigned To Person Name you want to screen."),
                                        QStringLiteral("Enter Assigned To Person Name"));
            return !strScreenAssignedTo.isEmpty();
        case Ask::PersonAsUnit:
            m_main.strUnitNumber = typed(QStringLiteral("Please input the Assigned to Person you want to screen."),
                                         QStringLiteral("Enter Assigned To Person"));
            return !m_main.strUnitNumber.isEmpty();
        case Ask::Text:
            strScreenText = typed(QStringLiteral("Please input the Search Text String you want to screen. All fields are "
                                                 "searched. Text String can be a partial, and case doesn't matter."),
                                  QStringLiteral("Enter Search Text String"));
            return !strScreenText.isEmpty();
        case Ask::SpecialInfo:
            strScreenSpecialInfo =
                typed(QString(QStringLiteral("Please input the ") + m_main.strSpecialInfoLabel +
                              QStringLiteral(" information you want to screen.")),
                      QString(QStringLiteral("Enter ") + m_main.strSpecialInfoLabel));
            return !strScreenSpecialInfo.isEmpty();
        case Ask::BackCharge:
            strScreenBackCharge =
                typed(QString(QStringLiteral("Please input the ") + m_main.strBackChargeLabel +
                              QStringLiteral(" information you want to screen.")),
                      QString(QStringLiteral("Enter ") + m_main.strBackChargeLabel + QStringLiteral(" Information")));
            return !strScreenBackCharge.isEmpty();
        case Ask::OrderRange: {
            QString firstPrompt = QStringLiteral("Please input the first Work Order Number in the range you want.");
            // In multiple-property mode, the first prompt adds a note about empty results.
            if (m_main.isMultipleProperty())
                firstPrompt += CrLf2 + QStringLiteral("Note: If you are in Multi-Property mode you may not get any results.");
            // Each number is asked for again until SelectionTable::orderNumber accepts it, and an
            // empty answer ends the item. When the last number is below the first, a message is
            // shown and both numbers are asked for again, starting with the first; equal numbers
            // are accepted.
            for (;;) {
                std::optional<qint32> first, last;
                do {
                    strFirstOrderNumber = typed(firstPrompt, QStringLiteral("Enter First Work Order Number"));
                    if (strFirstOrderNumber.isEmpty())
                        return false;
                    first = SelectionTable::orderNumber(strFirstOrderNumber);
                } while (!first);
                do {
                    strLastOrderNumber = typed(QStringLiteral("Please input the Last Work Order Number in the range you want."),
                                               QStringLiteral("Enter Last Work Order Number"));
                    if (strLastOrderNumber.isEmpty())
                        return false;
                    last = SelectionTable::orderNumber(strLastOrderNumber);
                } while (!last);
                if (*last >= *first)
                    return true;
                Dialogs::instance().msgBox(QStringLiteral("The first number is Greater than the last number. Please try again."),
                                           MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Error"));
            }
        }
        }
        // No Ask value listed above reaches this return.
        return false;
    };

    // The completed-by-person item asks for its person again after a start past the end.
    const bool restartAtValue = item->report == R::CompletedByPersonWithDatesWithWork;
    // The value comes first, then the dates. Only the completed-by-person item goes back to its
    // value after a start date past the end date; for any other item, a failed date range ends it.
    for (;;) {
        if (!askValue()) {
            finish();
            return;
        }
        if (!item->dates)
            break;
        bool restart = false;
        if (askDateRange(*item->dates, start, end, restartAtValue ? &restart : nullptr))
            break;
        if (!restart) {
            finish();
            return;
        }
    }

    // The report's flags come from SelectionTable, and its title is built from the answers just
    // stored.
    const ScreenReportInfo info = SelectionTable::info(item->report);
    const QString title = SelectionTable::title(item->report, values());
    // The flag set here is consumed and cleared by fncSuperReport.
    if (info.personManHoursOnly)
        m_main.blPersonManHoursOnly = true;
    // The unit number goes to the report only for kinds whose info says it is passed; the other
    // kinds get an empty string.
    fncSuperReport(title, info.withCompleted, info.passesUnit ? m_main.strUnitNumber : QString(), info.totalManHours, start, end,
                   item->report);
}

void ScreeningMenus::mnuScreenPhoneNumber_Click()
{
    // Like runItem, this is deferred whole, prompt included, while a report is being written.
    if (ReportWriting::active()) {
        ReportWriting::afterwards(this, [this] { mnuScreenPhoneNumber_Click(); });
        return;
    }
    const QString& U = m_main.strLoadUnitNumberLabel;
    m_main.strUnitNumber = typed(QString(QStringLiteral("Please input the ") + U + QStringLiteral(" you want to screen Phone Numbers.")),
                                 QString(QStringLiteral("Enter ") + U));
    // An empty unit ends the item with focus returned to the sink.
    if (m_main.strUnitNumber.isEmpty()) {
        finish();
        return;
    }
    try {
        const Widgets::WaitCursor hourglass;
        frmScreenForm::unloadViewer();
        const ScreeningValues v = values();
        // The phone list is written for the unit typed, within the current property when multiple
        // properties are in use.
        const ScreeningOutcome outcome =
            writeUnitPhoneList(m_main.conn, m_main.strUnitNumber, fields(), v.multipleProperty, v.propertyName);
        // An incomplete list shows only its error and opens no viewer.
        if (!outcome.complete()) {
            showError(*outcome.failure);
            return;
        }
        ReportView view;
        // The viewer opens with the hint turned off and the list's type size.
        view.hint = false;
        view.fontSize = outcome.report.fontSize;
        frmScreenForm::showReport(QStringLiteral("Complete Phone List"), view);
    } catch (const VbError& e) {
        // A VbError raised while the list is written is shown as a screening problem.
        showError(ScreeningProblem{e.number(), e.description()});
    }
}

void ScreeningMenus::mnuScreenByCategory_Click()
{
    WindowRegistry& windows = WindowRegistry::instance();
    // The factory is registered again each time Form33 is not loaded. It builds a Form33 bound to
    // the main window and to this object, through which Form33 runs its report.
    if (!windows.isLoaded(QStringLiteral("Form33")))
        windows.registerWindow(QStringLiteral("Form33"), [this] { return new Form33(m_main, *this); });
    windows.show(QStringLiteral("Form33"));
}
