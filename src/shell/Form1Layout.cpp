/*
 * Builds the main work-order entry window: a menu bar from a flat table, then a central page of
 * three field group boxes, a row of flag check boxes, two description boxes, command buttons and a
 * hidden row, and finally the tab order, the default label texts and a fixed window size. Each
 * builder stores the controls it makes in the EntryScreenControls value that buildForm1Layout
 * returns, and the object names given here are the ones form1ControlNames and form1MenuNames list.
 * Captions that name a renamable label carry a brace place-holder in MenuTree and LabelledTexts.
 * The layout fills in the setting's default, while form1LabelledMenuCaptions and
 * form1LabelledControlTexts return the same texts with whatever label the caller passes.
 * showDefaultLabels must run after every box exists and before fitToScreen, which measures the
 * finished page.
 */
#include "shell/Form1Layout.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Widgets.h"
#include "shell/Keys.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

using Widgets::ArrowSpinner;
using Widgets::named;
using Widgets::namedLabel;

// ---- menus ---------------------------------------------------------------------------------------

enum class Kind { Menu, Item, Separator };

// Bit flags for MenuEntry::flags. Checked includes the Checkable bit (2 | 1 = 3), so one flag both
// makes an item tickable and ticks it, while Checkable alone gives a tickable item that starts
// unticked.
enum Flag : unsigned {
    Checkable = 1,
    Checked = 2 | Checkable,
    // Keeps the entry off screen; for a top-level menu it also keeps the menu off the bar. The
    // object name is still set and still listed by form1MenuNames.
    Hidden = 4,
};

// One row of the menu tree, filled by aggregate initialisation: the last three members default to
// no shortcut, no flags and no group, so most rows give only kind, name, parent and caption.
struct MenuEntry {
    Kind kind;
    const char* name;     // objectName; none for a separator
    const char* parent;   // the menu it sits in; none for the menu bar
    const char* caption;  // UTF-8, "&&" shows one ampersand
    // A shortcut in Qt's portable text form, such as "Ctrl+P" or "F4"; buildMenus parses it with
    // QKeySequence::PortableText.
    const char* shortcut = nullptr;
    // Any mix of Flag bits; zero gives a plain, untickable, visible entry.
    unsigned flags = 0;
    // Entries naming the same group string share one QActionGroup, made the first time the name is
    // met. The group is exclusive, so ticking one entry unticks the others.
    const char* group = nullptr;  // exclusive ticked group
};

// One-letter aliases keep each MenuTree row short enough to read as a table.
constexpr Kind M = Kind::Menu;
constexpr Kind I = Kind::Item;
constexpr Kind S = Kind::Separator;

// The renamable labels a menu caption names, by the place-holder that stands for the label in
// the tree below.
struct LabelPlace
{
    // Which renamable label this place belongs to; form1LabelledMenuCaptions and
    // form1LabelledControlTexts keep only the rows whose field matches the one asked for.
    MainContext::LabelField field;
    // The literal text searched for in captions, braces included. It must match the spelling in
    // MenuTree and LabelledTexts exactly, or the caption keeps the raw place-holder.
    const char* placeholder;
    const Settings::Key* label;   // its default is the caption the layout is built with
};

// Seven places, one per field. The lookups loop over every row and filter by field, so a field
// listed twice would have both place-holders replaced. Billing and follow-up have no place-holder
// in any menu caption, so a menu lookup for them finds nothing.
const LabelPlace LabelPlaces[] = {
    {MainContext::LabelField::UnitNumber, "{unit}", &ShellKeys::UnitNumberLabel},
    {MainContext::LabelField::Priority, "{priority}", &ShellKeys::PriorityLabel},
    {MainContext::LabelField::MoveIn, "{move-in}", &ShellKeys::MoveInLabel},
    {MainContext::LabelField::SpecialInfo, "{special info}", &ShellKeys::SpecialInfoLabel},
    {MainContext::LabelField::BackCharge, "{back charge}", &ShellKeys::BackChargeLabel},
    {MainContext::LabelField::Billing, "{billing}", &ShellKeys::Billing},
    {MainContext::LabelField::FollowUp, "{follow-up}", &ShellKeys::FollowUp},
};

// The controls' captions and tooltips that name a renamable label, with its place-holder: the
// layout fills in the default labels, the window the ones in use (form1LabelledControlTexts).
using C = EntryScreenControls;
using Pick = EntryControlPick;
// Each pick points to entryControl instantiated for one member of EntryScreenControls.
// form1LabelledControlTexts calls it with the controls and gets that member's widget as a
// QWidget*, so one array can name members of different widget types.
template <auto Member>
constexpr EntryControlPick pick = &entryControl<Member>;

// One caption or tooltip whose text names a renamable label.
struct LabelledEntry
{
    Pick control;
    bool toolTip;   // else the caption
    // UTF-8 text holding one or more place-holders. Every occurrence is replaced, so a text naming
    // the same label twice changes in both places.
    const char* text;
};

// Nineteen rows. A control may appear twice, once for its caption and once for its tooltip. The
// controls with a caption row are built with an empty text (the labels) or with none (the check
// boxes). They get their words only from showDefaultLabels, or from a caller that applies
// form1LabelledControlTexts.
const LabelledEntry LabelledTexts[] = {
    {pick<&C::unitLabel>, false, "{unit}"},
    {pick<&C::unitLabel>, true, "{unit}"},
    {pick<&C::txtUnitNumber>, true, "{unit}. Hit F12 to select & add common entries"},
    {pick<&C::cmdFindUnitNumber>, true, "Click to Find By {unit}"},
    {pick<&C::ckPriority>, false, "{priority}"},
    {pick<&C::ckPriority>, true,
     "Check this if you want this Work Order to be searchable as a {priority}, and print out on the work order report"},
    {pick<&C::lblMoveInInspection>, false, "{move-in}"},
    {pick<&C::lblMoveInInspection>, true,
     "Click on this check box to make this work order searchable by {move-in}, and print out on the work order report"},
    {pick<&C::ckMoveIn>, true,
     "Check this if you want this Work Order to be Searchable as a {move-in}, and print out on the work order report"},
    {pick<&C::specialInfoLabel>, false, "{special info}"},
    {pick<&C::specialInfoLabel>, true, "{special info}"},
    {pick<&C::txtSpecialInfo>, true,
     "Add any {special info} entry here such as Dog, Alarm, Day Sleeper etc. - Click F12 to view and insert"},
    {pick<&C::backChargeLabel>, false, "{back charge}"},
    {pick<&C::backChargeLabel>, true, "{back charge}"},
    {pick<&C::cmbBackCharge>, true, "Add any {back charge} information here. Click F12 to view and insert"},
    {pick<&C::CkBilling>, false, "{billing}"},
    {pick<&C::CkBilling>, true, "{billing}"},
    {pick<&C::CkFollowUp>, false, "{follow-up}"},
    {pick<&C::CkFollowUp>, true, "{follow-up}"},
};

// The menu tree in its order. A caption that names a renamable label holds its place-holder: the
// layout fills in the default label, the window the one in use (form1LabelledMenuCaptions).
const MenuEntry MenuTree[] = {
    {M, "mnuFile", nullptr, "&File"},
    {I, "mnuBackup", "mnuFile", "&Back Up Database"},
    {I, "mnuRestore", "mnuFile", "Restore &Database"},
    {S, nullptr, "mnuFile", nullptr},
    {I, "mnuPrintWorkOrder", "mnuFile", "&Print Work Order", "Ctrl+P"},
    {S, nullptr, "mnuFile", nullptr},
    {I, "mnuEnd", "mnuFile", "E&xit", "F4"},

    {M, "mnuEdit", nullptr, "E&dit"},
    {I, "mnuNewWorkOrder", "mnuEdit", "&New Work Order", "Ctrl+N"},
    {I, "mnuUpdateRecord", "mnuEdit", "Update &Record", "Ctrl+R"},
    {S, nullptr, "mnuEdit", nullptr},
    {I, "mnuFindWorkOrder", "mnuEdit", "&Find Work Order Number", "Ctrl+F"},
    {I, "mnuFindUnitNumber", "mnuEdit", "Find By {unit}", "Ctrl+U"},
    {S, nullptr, "mnuEdit", nullptr},
    {I, "mnuAddAdditionalWorker", "mnuEdit", "Add Additional Workers Time && Hours To Current Record", "Ctrl+W"},
    {I, "mnuInsertPicture", "mnuEdit", "Insert Files Into Current Work Order Record", "Ctrl+G"},
    {I, "mnuEmailCurrentWorkOrder", "mnuEdit", "Email Current Work Order"},
    {I, "mnuRunAlertSearch", "mnuEdit", "Run Alert Record &Search"},
    {S, nullptr, "mnuEdit", nullptr},
    {I, "mnuInputCategories", "mnuEdit", "Category/Address Properties"},
    {S, nullptr, "mnuEdit", nullptr},
    {I, "mnuCreateInvoice", "mnuEdit", "Create Invoice From Current Work Order"},
    {I, "mnuPrintInvoice", "mnuEdit", "Invoice && Price Quote Tallix", "Ctrl+I"},
    {I, "mnuPurchaseOrder", "mnuEdit", "Purchase Order Tallix"},
    {I, "mnuInventoryTallix", "mnuEdit", "Inventory Tallix"},
    {I, "mnuInventoryReduction", "mnuEdit", "Inventory Adjustment", "Ctrl+F7"},
    {S, nullptr, "mnuEdit", nullptr},
    {I, "mnuPreventativeMaintenance", "mnuEdit", "Personal Preventative Maintenance && Task Scheduler Alert"},
    {I, "mnuPublicPreventativeMaintenance", "mnuEdit", "Public Preventative Maintenance && Task Scheduler Alert"},
    {S, nullptr, "mnuEdit", nullptr},
    {I, "mnuKB", "mnuEdit", "Knowledge Base"},

    {M, "mnuReports", nullptr, "R&eports"},
    {M, "mnuPrintToSreen", "mnuReports", "Print Reports"},

    {M, "mnuScreenByUnitMain", "mnuPrintToSreen", "Screen By {unit}"},
    {I, "mnuScreenByUnit", "mnuScreenByUnitMain", "Screen By {unit} - ALL Dates"},
    {I, "mnuScreenByUnitWithCompleted", "mnuScreenByUnitMain", "Screen By {unit} - ALL Dates && Work Completed"},
    {I, "mnuScreenByUnitWithCompletedPartialSearch", "mnuScreenByUnitMain",
     "Screen By {unit} - Partial Search - ALL Dates && Work Completed"},
    {I, "mnuScreenByUnitWithCompletedandTotalManHours", "mnuScreenByUnitMain",
     "Screen By {unit} - ALL Dates && Work Completed && Total Man Hours"},
    {I, "mnuScreenByUNitAndDate", "mnuScreenByUnitMain", "Screen By {unit} With Date Range"},
    {I, "mnuScreenByUNitAndDateWithCompleted", "mnuScreenByUnitMain",
     "Screen By {unit} With Date Range && Work Completed"},
    {I, "mnuScreenByUNitAndDateWithCompletedPartialSearch", "mnuScreenByUnitMain",
     "Screen By {unit} - Partial Search - With Date Range && Work Completed"},
    {I, "mnuScreenByUNitAndDateWithCompletedandTotalManHours", "mnuScreenByUnitMain",
     "Screen By {unit} With Date Range && Work Completed && Total Man Hours"},

    {M, "mnuScreenByNameMain", "mnuPrintToSreen", "Screen By Name"},
    {I, "mnuScreenSearchTenantName", "mnuScreenByNameMain", "Screen By Name - All Dates"},
    {I, "mnuScreenSearchTenantNameWithWork", "mnuScreenByNameMain", "Screen By Name - All Dates && Work Completed"},

    {M, "mnuScreenByServicePersonMain", "mnuPrintToSreen", "Screen By Assigned To Person"},
    {I, "mnuScreenByServicePerson", "mnuScreenByServicePersonMain", "Screen By Assigned To Person - ALL &Dates"},
    {I, "mnuScreenByServicePersonWithCompleted", "mnuScreenByServicePersonMain",
     "Screen By Assigned To Person - ALL Dates  && Work Completed"},
    {I, "mnuScreenByServicePersonWithCompletedandTotalManHours", "mnuScreenByServicePersonMain",
     "Screen By Assigned To Person - ALL Dates  && Work Completed && Total Man Hours"},
    {I, "mnuScreenByServicePersonAndDate", "mnuScreenByServicePersonMain",
     "Screen By Assigned To Person With Date &Range"},
    {I, "mnuScreenByServicePersonAndDateWithWork", "mnuScreenByServicePersonMain",
     "Screen By Assigned To Person With Date Range && Work Completed"},
    {I, "mnuScreenByServicePersonAndDateWithWorkandTotalManHours", "mnuScreenByServicePersonMain",
     "Screen By Assigned To Person With Date Range && Work Completed && Total Man Hours"},
    {I, "mnuScreenByServicePersonAndDateWithOutstanding", "mnuScreenByServicePersonMain",
     "Screen By Assigned To Person With Date Range && Outstanding"},

    {M, "mnuScreenOutstandingOrders", "mnuPrintToSreen", "Screen &Outstanding Work Orders"},
    {I, "mnuScreenOustandingAllDates", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - ALL {unit} - ALL Dates"},
    {I, "mnuScreenOutstandingAllWithWorkCompleted", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - ALL {unit} - All Dates && Work Completed", "Ctrl+O"},
    {I, "mnuScreenOutstandingWithDateRange", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - ALL {unit} With Date Range"},
    {I, "mnuScreenOutstandingWithDateRangeWithCompleted", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - ALL {unit} With Date Range && Work Completed"},
    {I, "mnuScreenOutstandingByUnitAllDates", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - By {unit} - All Dates"},
    {I, "mnuScreenOutstandingByUnitAllDatesWithWork", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - By {unit} - All Dates && Work Completed"},
    {I, "mnuScreenOutstandingTickwellByUnitAndDate", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - By {unit} With Date Range"},
    {I, "mnuScreenOutstandingTickwellByUnitAndDateWithWork", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - By {unit} With Date Range && Work Completed"},
    {I, "mnuOutstandingByAssignedToAllDates", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - By Assigned To Person - All Dates"},
    {I, "mnuOutstandingByAssignedToAllDatesWithWork", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - By Assigned To Person - All Dates  && Work Completed"},
    {I, "mnuOutstandingByAssignedToWithDateRange", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - By Assigned To Person With Date Range"},
    {I, "mnuOutstandingByAssignedToWithDateRangeWithWork", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders - By Assigned To Person With Date Range && Work Completed"},
    {I, "mnuScreenOutstandingOmittingMoveInInspections", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders Omitting {move-in} - ALL"},
    {I, "mnuScreenOutstandingOmittingMoveInInspectionsWithWork", "mnuScreenOutstandingOrders",
     "Screen Outstanding Work Orders Omitting {move-in} - ALL &&  Work Completed"},

    {M, "mnuScreenByTextString", "mnuPrintToSreen", "Screen By Search &Text String"},
    {I, "mnuScreenSearchStringAllDates", "mnuScreenByTextString", "Screen By Search Text String - ALL &Dates"},
    {I, "mnuScreenSearchStringAllDatesWithWork", "mnuScreenByTextString",
     "Screen By Search Text String - ALL Dates && Work Completed"},
    {I, "PrintByScreenStringDateRange", "mnuScreenByTextString", "Screen By Search Text String With Date &Range"},
    {I, "PrintByScreenStringDateRangeWithWork", "mnuScreenByTextString",
     "Screen By Search Text String With Date Range && Work Completed"},

    {M, "mnuScreenPriorityTickwell", "mnuPrintToSreen", "Screen {priority}"},
    {I, "mnuScreenALLPriorityTickwell", "mnuScreenPriorityTickwell", "Screen ALL {priority} - ALL Dates"},
    {I, "mnuScreenALLPriorityTickwellWithWork", "mnuScreenPriorityTickwell",
     "Screen ALL {priority} - ALL Dates && Work Completed"},
    {I, "mnuScreenALLPriorityTickwellWithDate", "mnuScreenPriorityTickwell",
     "Screen ALL {priority} With Date Range"},
    {I, "mnuScreenALLPriorityTickwellWithDateWithWork", "mnuScreenPriorityTickwell",
     "Screen ALL {priority} With Date Range && Work Completed"},
    {I, "mnuScreenAllOutstandingPriorityAllDates", "mnuScreenPriorityTickwell",
     "Screen ALL Outstanding {priority} - ALL Dates"},
    {I, "mnuScreenAllOutstandingPriorityAllDatesWithWork", "mnuScreenPriorityTickwell",
     "Screen ALL Outstanding {priority} - ALL Dates && Work Completed"},
    {I, "mnuScreenAllOutstandingPriorityWithDate", "mnuScreenPriorityTickwell",
     "Screen ALL Outstanding {priority} With Date Range"},
    {I, "mnuScreenAllOutstandingPriorityWithDateWithWork", "mnuScreenPriorityTickwell",
     "Screen ALL Outstanding {priority} With Date Range && Work Completed"},

    {M, "mnuScreenMoveInInspection", "mnuPrintToSreen", "Screen {move-in} Work Orders"},
    {I, "mnuScreenAllMoveInInspectionWorkOrderAllDates", "mnuScreenMoveInInspection",
     "Screen All {move-in} Work Orders - All Dates"},
    {I, "mnuScreenAllMoveInInspectionWorkOrderAllDatesWithWork", "mnuScreenMoveInInspection",
     "Screen All {move-in} Work Orders - All Dates && Work Completed"},
    {I, "mnuScreenAllMoveInInspectionWorkOrderWithDates", "mnuScreenMoveInInspection",
     "Screen All {move-in} Work Orders With Date Range"},
    {I, "mnuScreenAllMoveInInspectionWorkOrderWithDatesWithWork", "mnuScreenMoveInInspection",
     "Screen All {move-in} Work Orders With Date Range && Work Completed"},
    {I, "mnuScreenOutstandingMoveInInspectionWorkOrderAllDates", "mnuScreenMoveInInspection",
     "Screen All Outstanding {move-in} Work Orders - All Dates"},
    {I, "mnuScreenOutstandingMoveInInspectionWorkOrderAllDatesWithWork", "mnuScreenMoveInInspection",
     "Screen All Outstanding {move-in} Work Orders - All Dates && Work Completed"},
    {I, "mnuScreenOutstandingMoveInInspectionWorkOrderWithDates", "mnuScreenMoveInInspection",
     "Screen All Outstanding {move-in} Work Orders With Date Range"},
    {I, "mnuScreenOutstandingMoveInInspectionWorkOrderWithDatesWithWork", "mnuScreenMoveInInspection",
     "Screen All Outstanding {move-in} Work Orders With Date Range && Work Completed"},

    {M, "MnuCompletedTickwell", "mnuPrintToSreen", "Screen Completed Work Orders"},
    {I, "mnuScreenAllCompletedTickwell", "MnuCompletedTickwell", "Screen Completed Work Orders All Dates"},
    {I, "mnuScreenAllCompletedTickwellWithWork", "MnuCompletedTickwell",
     "Screen Completed Work Orders All Dates && Work Completed"},
    {I, "mnuScreenCompletedTickwellWithDateRange", "MnuCompletedTickwell",
     "Screen Completed Work Orders With Date Range"},
    {I, "mnuScreenCompletedTickwellWithDateRangeWithWork", "MnuCompletedTickwell",
     "Screen Completed Work Orders With Date Range && Work Completed && Assigned To Person"},

    {M, "mnuScreenAllUnits", "mnuPrintToSreen", "Screen &ALL Work Orders"},
    {I, "mnuScreenAllTickwellAll", "mnuScreenAllUnits", "Screen All Work Orders - ALL &Dates"},
    {I, "mnuScreenAllTickwellAllWithCompleted", "mnuScreenAllUnits",
     "Screen All Work Orders - ALL Dates && Work Completed"},
    {I, "mnuScreenAllTickwellWithDate", "mnuScreenAllUnits", "Screen All Work Orders With Date &Range"},
    {I, "mnuScreenAllWithDateAndCompletedWork", "mnuScreenAllUnits",
     "Screen All Work Orders With Date Range && Work Completed"},
    {I, "mnuScreenAllWithDateAndCompletedWorkandTotalManHours", "mnuScreenAllUnits",
     "Screen All Work Orders With Date Range && Work Completed && Total Man Hours"},

    {M, "mnuscreenbyworkordernumbermain", "mnuPrintToSreen", "Screen Work Orders By Work Order Number Range"},
    {I, "mnuScreenTickwellByWorkOrderRange", "mnuscreenbyworkordernumbermain",
     "Screen Work Orders By Work Order Number Range"},
    {I, "mnuScreenTickwellByWorkOrderRangeandWorkCompleted", "mnuscreenbyworkordernumbermain",
     "Screen Work Orders By Work Order Number Range && Work Completed"},
    {I, "mnuScreenTickwellByWorkOrderRangeandWorkCompletedandTotalManHours", "mnuscreenbyworkordernumbermain",
     "Screen Work Orders By Work Order Number Range && Work Completed && Total Man Hours"},

    {I, "mnuScreenSpecialInfo", "mnuPrintToSreen",
     "Screen By {special info} With Date Range && Work Completed && Total Man Hours"},
    {I, "mnuScreenBackCharge", "mnuPrintToSreen",
     "Screen By {back charge} With Date Range && Work Completed && Total Man Hours"},
    {I, "mnuScreenByCategory", "mnuPrintToSreen", "Screen By Category"},
    {I, "mnuScreenPhoneNumber", "mnuPrintToSreen", "Screen {unit} Phone &Number Search"},

    {M, "MnuSettings", nullptr, "&Settings"},
    {M, "mnuProperties", "MnuSettings", "&Properties"},
    {I, "mnuMultipleAndSingleProperty", "mnuProperties", "Switch To Multiple Property Support"},
    {I, "mnuCompanyInfo", "mnuProperties", "Edit Company/Property Information"},
    {I, "mnuChangeToProperty", "mnuProperties", "Change To Another Company \\ Property", "Ctrl+Z"},
    {S, nullptr, "mnuProperties", nullptr},
    {I, "mnuChangeUnitNumberLabel", "mnuProperties", "Change {unit} Label"},
    {I, "mnuChangePriorityWorkOrderLabel", "mnuProperties", "Change {priority} Label"},
    {I, "MnuChangeMoveInInspectionLabel", "mnuProperties", "Change {move-in} Label"},
    {I, "mnuChangeSpecialInfoFieldLabel", "mnuProperties", "Change {special info} Label"},
    {I, "mnuChangeBackChargeLabel", "mnuProperties", "Change {back charge} Label"},
    {I, "mnuBillingSystem", "mnuProperties", "Show Entered into Billing System"},
    {S, nullptr, "mnuProperties", nullptr},
    {M, "mnuWorkOrderReportSettings", "mnuProperties", "Work Order Report Settings"},
    {M, "mnuPrintUnitNumberSize", "mnuWorkOrderReportSettings", "Change {unit} Font Size"},
    {I, "mnuFontsize10", "mnuPrintUnitNumberSize", "Font Size 10", nullptr, Checked, "WOFontSize"},
    {I, "mnuFontsize12", "mnuPrintUnitNumberSize", "Font Size 12", nullptr, Checkable, "WOFontSize"},
    {I, "mnuFontsize14", "mnuPrintUnitNumberSize", "Font Size 14", nullptr, Checkable, "WOFontSize"},
    {M, "mnuChooseWorkOrderSections", "mnuWorkOrderReportSettings", "Choose Work Order Sections To Print"},
    {I, "mnuPrinterEntireReport", "mnuChooseWorkOrderSections", "Entire Report - Default", nullptr, Checked,
     "ReportSection"},
    {I, "mnuPrintTopSectionOnly", "mnuChooseWorkOrderSections", "Top Section Only", nullptr, Checkable,
     "ReportSection"},
    {I, "mnuPrintBottomSectionOnly", "mnuChooseWorkOrderSections", "Bottom Section Only", nullptr, Checkable,
     "ReportSection"},
    {I, "mnContractorReport", "mnuChooseWorkOrderSections", "Contractor Report", nullptr, Checkable,
     "ReportSection"},
    {I, "mnuInkSaver", "mnuWorkOrderReportSettings", "Turn Ink/Toner Saver ON"},
    {M, "mnuPrintBoxAroundHeader", "mnuWorkOrderReportSettings", "Print Box Around Header"},
    {I, "mnuBoxOn", "mnuPrintBoxAroundHeader", "On", nullptr, Checked, "BoxPrint"},
    {I, "MnuBoxOff", "mnuPrintBoxAroundHeader", "Off", nullptr, Checkable, "BoxPrint"},
    {I, "mnuChangeResidentCopy", "mnuWorkOrderReportSettings", "Change Customer Copy Label To Resident Copy"},
    {I, "mnuIncludePhoneNumber", "mnuWorkOrderReportSettings", "Include Phone Number With Company Name"},
    {I, "mnuPrinterDialogYesNo", "mnuProperties", "Print Work Order Without Printer Selection"},
    {M, "mnuDescriptionFieldsSettings", "mnuProperties", "Work Order Description Fields Settings"},
    {I, "mnuFormatUppercase", "mnuDescriptionFieldsSettings", "Uppercase", nullptr, Checked, "format$"},
    {I, "mnuFormatSentenceCase", "mnuDescriptionFieldsSettings", "Sentence Case", nullptr, Checkable, "format$"},
    {I, "MnuFormatNone", "mnuDescriptionFieldsSettings", "No Automatic Formatting", nullptr, Checkable, "format$"},
    {S, nullptr, "mnuDescriptionFieldsSettings", nullptr},
    {I, "mnuAutoPunctuation", "mnuDescriptionFieldsSettings", "Auto Punctuation", nullptr, Checked, "Punctuation"},
    {I, "mnuManualPunctuation", "mnuDescriptionFieldsSettings", "Manual Punctuation", nullptr, Checkable,
     "Punctuation"},
    {M, "mnuDaysOpenSettings", "mnuProperties", "Days Open Settings"},
    {I, "mnuIncludefirstDay", "mnuDaysOpenSettings", "Include First Day", nullptr, Checked, "DaysOpen"},
    {I, "mnuDontIncludeFirstDay", "mnuDaysOpenSettings", "Don't Include First Day", nullptr, Checkable, "DaysOpen"},
    {M, "mnuCostOfRepairSettings", "mnuProperties", "Cost Of Repair - Settings"},
    {M, "mnuCurrencyType", "mnuCostOfRepairSettings", "Currency Type - Cost Of Repair Only"},
    {I, "mnuUSCanadianDollar", "mnuCurrencyType", "U.S.A./Canada/Australia - $", nullptr, Checked, "CurrencyType"},
    {I, "mnuBritishPound", "mnuCurrencyType", "British Pound - \u00a3", nullptr, Checkable, "CurrencyType"},
    {I, "mnuEuro", "mnuCurrencyType", "Euro - \u20ac", nullptr, Checkable, "CurrencyType"},
    {I, "Mnunone", "mnuCurrencyType", "None", nullptr, Checkable, "CurrencyType"},
    {I, "mnuSaudiArabia", "mnuCurrencyType", "Saudi Arabia - SR", nullptr, Checkable, "CurrencyType"},
    {I, "mnuSouthAfricaCurrency", "mnuCurrencyType", "South Africa - R", nullptr, Checkable, "CurrencyType"},
    {I, "mnuSwedishKrona", "mnuCurrencyType", "Swedish Krona - kr", nullptr, Checkable, "CurrencyType"},
    {I, "mnuAutoComplete", "mnuProperties", "Turn ON Auto Complete Feature"},
    {I, "mnuAutoFormatPhoneNumber", "mnuProperties", "Turn Auto Format Phone Number - ON"},
    {I, "mnuChangeDateFormat", "mnuProperties", "Change Date Format To DD/MM/YYYY"},
    {S, nullptr, "mnuProperties", nullptr},
    {I, "mnuEmailNotify", "mnuProperties", "Automatic Email Notification Setup"},
    {I, "mnuChangeBackupDrive", "mnuProperties", "Change Back-Up / Restore Destination"},
    {I, "mnuChangeColor", "mnuProperties", "Chan&ge Application Background Color"},
    {S, nullptr, "MnuSettings", nullptr},
    {I, "mnuShowTool", "MnuSettings", "Show Navigational Tool", "F5"},
    {I, "mnuDupeWorkOrderCheck", "MnuSettings", "Duplicate &Work Order Check - Recommended", nullptr, Checked},
    {I, "mnuAlertCheck", "MnuSettings", "Alert Check At Start Up - Off", nullptr, Checkable},
    {I, "mnuExitConfirmation", "MnuSettings", "Exit Confirmation is ON"},
    {S, nullptr, "MnuSettings", nullptr},
    {I, "MnuMOveOutUnit", "MnuSettings", "Move Out {unit}"},
    {S, nullptr, "MnuSettings", nullptr},
    {M, "mnuUtilities", "MnuSettings", "&Utilities"},
    {I, "mnuContacts", "mnuUtilities", "Phone Book && Contacts Tallix", "F3"},
    {I, "mnuSDS", "mnuUtilities", "Security Deposit Transmittal Tallix"},
    {I, "mnuPurchaseOrderTallix2", "mnuUtilities", "Purchase Order Tallix"},
    {I, "mnuInvTallix", "mnuUtilities", "Inventory Tallix"},
    {I, "mnu3day", "mnuUtilities", "Three Day Notice - Quick Print", "F8"},
    {I, "mnuEmailCoWorker", "MnuSettings", "Email Client"},
    {S, nullptr, "MnuSettings", nullptr},
    {I, "mnuUserSetup", "MnuSettings", "User && Password Prote&ction Setup", "F9"},
    {I, "mnuStatistics", "MnuSettings", "S&tatistics", "Ctrl+S"},
    {I, "mnuWebUpdate", "MnuSettings", "Web Update"},

    {M, "mnuHelp", nullptr, "&Help"},
    {I, "mnuTips", "mnuHelp", "Tip Of The Da&y"},
    {S, nullptr, "mnuHelp", nullptr},
    {I, "mnuWebWorkOrderSubmission", "mnuHelp", "Online Version - Web Based Work Orders"},
    {I, "mnuTutorial", "mnuHelp", "Velmora Software &Tutorial"},
    {I, "mnuWebSite", "mnuHelp", "Velmora Software &Web Site"},
    {I, "mnuReportProblems", "mnuHelp", "Email The Velmora Software Team - Questions && Program Request"},
    {I, "mnuTechSupport", "mnuHelp", "Open Velmora Tech Support Application"},
    {I, "mnuVersionHistory", "mnuHelp", "Version History"},
    {S, nullptr, "mnuHelp", nullptr},
    {I, "mnuAbout", "mnuHelp", "&About Velmora Software"},

    {I, "MnuMoveFirst", nullptr, "Move First"},
    {I, "MnuMoveLast", nullptr, "Move Last"},

    // Reached only through F7 in the two description boxes.
    {M, "mnuSpellCheckWorkToBeDone", nullptr, "Spell &Check", nullptr, Hidden},
    {I, "mnuSpellCheckWorkToBeDon", "mnuSpellCheckWorkToBeDone", "Spell Ch&eck"},
    {M, "mnuSpellCheckWorkCompleted", nullptr, "Spe&ll Check", nullptr, Hidden},
    {I, "mnuSpellCheckWorkDon", "mnuSpellCheckWorkCompleted", "Spell Chec&k"},
};

// An entry's caption as the layout shows it, with the default labels.
QString layoutCaption(const MenuEntry& e)
{
    // Separators have a null caption, but buildMenus calls this only when a caption is set.
    // Reading the caption as UTF-8 keeps the pound and euro signs in the currency rows.
    QString caption = QString::fromUtf8(e.caption);
    // Every place-holder is tried, so a caption naming two labels gets both. For example, "Find By
    // {unit}" becomes "Find By " followed by the unit label's default, and a caption with no
    // braces passes through unchanged.
    for (const LabelPlace& place : LabelPlaces)
        caption.replace(QLatin1String(place.placeholder), Settings::defaultOf(*place.label));
    return caption;
}

// Turns MenuTree into the window's menus in one pass. Menus are remembered by object name as they
// are made, so a row can name only a parent that appears above it; Q_ASSERT checks this in debug
// builds. Check groups are made lazily by name in the same way. Both hashes are local, so
// afterwards the menus and groups are reached only through the window's children.
void buildMenus(QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    QHash<QString, QMenu*> menus;
    QHash<QString, QActionGroup*> groups;

    for (const MenuEntry& e : MenuTree) {
        // A null parent means the entry sits on the menu bar itself, as the top-level menus and
        // the two Move rows do.
        QMenu* parent = e.parent ? menus.value(QLatin1String(e.parent)) : nullptr;
        Q_ASSERT(!e.parent || parent);
        const QString name = QLatin1String(e.name);
        // A separator has no caption, so it gets an empty string instead of a call to
        // layoutCaption.
        const QString caption = e.caption ? layoutCaption(e) : QString();

        QAction* action = nullptr;
        switch (e.kind) {
        case Kind::Separator:
            // A separator has no action, so continue skips the naming, shortcut, flag and group
            // steps; every separator row in MenuTree names a parent menu.
            parent->addSeparator();
            continue;
        case Kind::Menu: {
            // A hidden top-level menu stays off the bar, where its access key would still be taken.
            QMenu* menu = parent                 ? parent->addMenu(caption)
                          : (e.flags & Hidden) ? new QMenu(caption, window)
                                               : bar->addMenu(caption);
            // The name lets the menu be found by object name later, and the hash entry lets later
            // rows nest under it.
            menu->setObjectName(name);
            menus.insert(name, menu);
            // A submenu is also an action in its parent. Taking menuAction lets the shared steps
            // below name it and, for Hidden rows, hide it.
            action = menu->menuAction();
            break;
        }
        case Kind::Item:
            // Items with no parent go straight onto the bar as clickable actions rather than
            // drop-down menus; MnuMoveFirst and MnuMoveLast are the two in the tree.
            action = parent ? parent->addAction(caption) : bar->addAction(caption);
            break;
        }

        // For Menu rows the action gets the same name as the menu; form1MenuNames lists these
        // names in table order.
        action->setObjectName(name);
        if (e.shortcut)
            action->setShortcut(QKeySequence(QLatin1String(e.shortcut), QKeySequence::PortableText));
        if (e.flags & Checkable) {
            action->setCheckable(true);
            // Only rows with both bits start ticked. For example, mnuAlertCheck has Checkable
            // alone and starts unticked, while mnuDupeWorkOrderCheck has Checked and starts
            // ticked.
            action->setChecked((e.flags & Checked) == Checked);
        }
        if (e.group) {
            // operator[] inserts a null pointer for a name not yet seen and returns a reference to
            // it, so assigning to group below stores the new group in the hash.
            QActionGroup*& group = groups[QLatin1String(e.group)];
            if (!group) {
                // Parenting the group to the window keeps it alive after the local hash is gone.
                group = new QActionGroup(window);
                // Exclusive means ticking one member unticks the others, and clicking the ticked
                // member leaves it ticked.
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
            }
            // Each group in MenuTree has exactly one Checked row (for example "Font Size 10" among
            // 10, 12 and 14), so each group starts with one member ticked.
            group->addAction(action);
        }
        // Hiding comes last. For a hidden top-level menu this hides its menuAction, and the menu
        // was never put on the bar in the first place.
        if (e.flags & Hidden)
            action->setVisible(false);
    }
}

// ---- pictures ------------------------------------------------------------------------------------

QPixmap drawn(int w, int h, void (*paint)(QPainter&))
{
    // A new pixmap's contents are undefined, so it is cleared to transparent before anything is
    // drawn.
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Each picture passes a lambda with no captures; only such a lambda converts to the plain
    // function pointer this takes.
    paint(p);
    return pixmap;
}

QPixmap checkMarkPicture()
{
    // A green tick in a 14-pixel square: a short stroke down to (5.5, 11), then a long one up to
    // (12, 3). Round caps and joins keep the 2.6-wide pen from showing square ends. The five
    // prior-entry marks of the customer box share it.
    return drawn(14, 14, [](QPainter& p) {
        p.setPen(QPen(QColor(0, 150, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2, 7.5), QPointF(5.5, 11), QPointF(12, 3)}));
    });
}

// A small photograph: the order has an attachment folder.
QPixmap picturesPicture()
{
    // A light-blue frame with a yellow dot at (12, 6) and a green triangle, in an 18 by 16 pixmap.
    // The half-pixel offsets put the one-pixel frame lines on pixel centres so they stay sharp
    // under antialiasing.
    return drawn(18, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(235, 245, 255));
        p.drawRect(QRectF(1.5, 2.5, 15, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 180, 0));
        p.drawEllipse(QPointF(12, 6), 1.8, 1.8);
        p.setBrush(QColor(40, 140, 60));
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 6.5), QPointF(11, 13)}));
    });
}

// Two figures: more workers are recorded for the order.
QPixmap workersPicture()
{
    return drawn(20, 16, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        // The figure at x = 13 is drawn first and the darker one at x = 7 second, so the second
        // overlaps the first. Each figure is a head of radius 3 above a rounded body 9 wide.
        const std::pair<qreal, QColor> figures[] = {{13, QColor(90, 90, 170)}, {7, QColor(40, 40, 120)}};
        for (const auto& [x, colour] : figures) {
            p.setBrush(colour);
            p.drawEllipse(QPointF(x, 4.5), 3, 3);
            p.drawRoundedRect(QRectF(x - 4.5, 8.5, 9, 7), 3, 3);
        }
    });
}

// A red pin for the map button on the Category row: a path from the point at the bottom (8, 15.5),
// up the left side, over the round head and down the right side, with a white dot in the head.
QPixmap mapPinPicture()
{
    return drawn(16, 16, [](QPainter& p) {
        QPainterPath pin;
        pin.moveTo(8, 15.5);
        pin.cubicTo(3, 9, 2.5, 7.5, 2.5, 6);
        // The arc's rectangle spans x 2.5 to 13.5 and y 0.5 to 11.5, so its centre is (8, 6),
        // where the white dot goes. Starting at 180 degrees and sweeping -180 runs clockwise from
        // the left edge over the top to the right edge.
        pin.arcTo(QRectF(2.5, 0.5, 11, 11), 180, -180);
        pin.cubicTo(13.5, 7.5, 13, 9, 8, 15.5);
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(210, 30, 30));
        p.drawPath(pin);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 6), 2, 2);
    });
}

// The disk picture of the back-up and restore menu items.
QPixmap diskPicture()
{
    // Used only by the hidden Picture1_0 label: a blue square with a white rectangle at the top
    // and a grey one at the bottom.
    return drawn(16, 16, [](QPainter& p) {
        p.setPen(QPen(QColor(20, 40, 90), 1));
        p.setBrush(QColor(50, 90, 170));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
    });
}

// ---- controls ------------------------------------------------------------------------------------

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 0, const char* tip = nullptr)
{
    // A maxLength of 0 or less leaves the line edit's own limit. The date boxes pass 10, which
    // fits MM/DD/YYYY and DD/MM/YYYY exactly.
    auto* e = named(new QLineEdit(parent), name, tip);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox* comboBox(QWidget* parent, const char* name, const char* tip = nullptr)
{
    auto* c = named(new QComboBox(parent), name, tip);
    // The box is editable, so free text can be typed as well as picked from the list.
    c->setEditable(true);
    // The lists are the program's: Enter never adds what was typed or pasted to one.
    c->setInsertPolicy(QComboBox::NoInsert);
    // A wheel notch on the way to another box changes nothing.
    Widgets::wheelOnlyWhenFocused(c);
    // The unit box's auto-complete is a preference of its own; no box completes by itself.
    c->setCompleter(nullptr);
    // The width is set by room for 12 characters rather than by the longest item, so a long item
    // added later does not widen its group box column.
    c->setMinimumContentsLength(12);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QPlainTextEdit* description(QWidget* parent, const char* name, const char* tip)
{
    auto* t = named(new QPlainTextEdit(parent), name, tip);
    // An always-visible scroll bar keeps the text width fixed, so lines do not rewrap when the
    // text first overflows.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of typing a tab character, which lets the entry order
    // in setEntryOrder pass through both descriptions.
    t->setTabChangesFocus(true);
    return t;
}

// A picture that is hidden until the window shows it; its place is kept so that nothing moves.
QLabel* picture(QWidget* parent, const char* name, const QPixmap& pixmap, const char* accessibleName)
{
    // The label is fixed to the pixmap's size, so its row lays out the same whether or not the
    // picture is shown.
    auto* l = named(new QLabel(parent), name);
    l->setPixmap(pixmap);
    l->setFixedSize(pixmap.size());
    // The accessible name says what the picture's presence means, since the picture carries no
    // text.
    l->setAccessibleName(QString::fromUtf8(accessibleName));
    QSizePolicy policy = l->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    l->setSizePolicy(policy);
    l->hide();
    return l;
}

// For controls other than pictures that start hidden. Their space is retained, so showing one
// later does not shift its neighbours.
void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// A horizontal row with no margins, so it lines up with plain widgets in the grid. With stretch
// set, a trailing stretch keeps the widgets at their natural width on the left instead of
// spreading them across the cell.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = false)
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    for (QWidget* w : widgets)
        h->addWidget(w);
    if (stretch)
        h->addStretch(1);
    return h;
}

// Three columns: caption, optional mark, field. Only column 2 stretches, so extra width goes to
// the fields while captions and marks keep their preferred width.
QGridLayout* fieldGrid(QGroupBox* box)
{
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(2, 1);
    return grid;
}

// label | check mark or nothing | field
void addField(QGridLayout* grid, int r, QLabel* caption, QLayout* field, QWidget* mark = nullptr)
{
    // Cells are placed by row number, so each caller gives every field its own r. A mark, when
    // given, goes in column 1 between the caption and the field.
    grid->addWidget(caption, r, 0);
    if (mark)
        grid->addWidget(mark, r, 1);
    grid->addLayout(field, r, 2);
}

void addField(QGridLayout* grid, int r, QLabel* caption, QWidget* field, QWidget* mark = nullptr)
{
    // Wraps a single widget in a margin-free row, so both overloads put a layout in column 2.
    addField(grid, r, caption, row({field}), mark);
}

const char* const TimeInTip = "Double click to see all entries. 24 hour time format is not allowed. Assumes Times are "
                              "both in the same day. Type the Time In here. Format should be = 1:30 PM";
const char* const TimeOutTip = "Double click to see all entries. 24 hour time format is not allowed. Assumes Times "
                               "are both in the same day. Type the Time Out here. Format should be = 2:30 PM";
// Shared by the two date spinners of the order box.
const char* const SpinnerTip = "Click to Change Date or use the Up and Down Arrows on keyboard";

// The status bar and its one panel.
void buildStatusBar(QMainWindow* window, EntryScreenControls& c)
{
    // The status bar holds a single label panel, reached through c.statusPanel.
    auto* status = named(new QStatusBar(window), "StatusBar1");
    window->setStatusBar(status);
    // No size grip: fitToScreen gives the window a fixed size, so a grip could not resize it.
    status->setSizeGripEnabled(false);
    c.statusPanel = named(new QLabel(status), "StatusBar1Panel1");
    // Stretch 1 lets the panel take the whole width of the bar.
    status->addWidget(c.statusPanel, 1);
}

// Who and where, then the record navigator.
void buildTopRows(QWidget* central, QVBoxLayout* page, EntryScreenControls& c)
{
    auto* lblCurrentUser = namedLabel(central, "lblCurrentUser", "Current User:");
    // The web-update byte count starts hidden. Its space is not retained, so the two stretches
    // around it close up while it is hidden.
    auto* webProgress = c.webProgress = named(new QLabel(central), "LabelMainArray_18", "Total bytes recieved from Web Update.");
    webProgress->hide();
    auto* txtPropertyName = c.txtPropertyName = textBox(central, "txtPropertyName");
    // Read only: the property is shown here, not typed.
    txtPropertyName->setReadOnly(true);
    txtPropertyName->setMinimumWidth(260);
    auto* lblCurrentProperty = namedLabel(central, "lblCurrentProperty", "Current Property:", txtPropertyName);
    // The top row has the current user on the left, the web progress centred between two
    // stretches, and the property name on the right.
    auto* top = row({lblCurrentUser});
    top->addStretch(1);
    top->addWidget(webProgress);
    top->addStretch(1);
    top->addWidget(lblCurrentProperty);
    top->addWidget(txtPropertyName);
    page->addLayout(top);

    // The record navigator.
    auto* cmdMovePrevious = c.cmdMovePrevious = named(new QToolButton(central), "cmdMovePrevious");
    cmdMovePrevious->setArrowType(Qt::LeftArrow);
    cmdMovePrevious->setAccessibleName(QStringLiteral("Previous Work Order"));
    // A line edit expands horizontally, so this caption box takes whatever width the two arrow
    // buttons leave.
    auto* txtData1Caption = c.txtData1Caption = textBox(central, "txtData1Caption");
    txtData1Caption->setReadOnly(true);
    txtData1Caption->setAlignment(Qt::AlignCenter);
    auto* cmdMoveNext = c.cmdMoveNext = named(new QToolButton(central), "cmdMoveNext");
    cmdMoveNext->setArrowType(Qt::RightArrow);
    cmdMoveNext->setAccessibleName(QStringLiteral("Next Work Order"));
    page->addLayout(row({cmdMovePrevious, txtData1Caption, cmdMoveNext}));
}

// The order: number, unit, dates, alert.
QGroupBox* buildOrderBox(QWidget* central, EntryScreenControls& c)
{
    // The box's grid uses rows 0 to 7. Row 8 stretches, so the fields stay at the top when the box
    // is taller than they need.
    auto* orderBox = new QGroupBox(QStringLiteral("Work Order"), central);
    auto* order = fieldGrid(orderBox);
    auto* txtWorkOrderNumber = c.txtWorkOrderNumber = textBox(orderBox, "txtWorkOrderNumber", 0, "Work Order Number");
    txtWorkOrderNumber->setReadOnly(true);
    // The attachments picture sits to the right of the read-only number in the same row, hidden
    // until shown.
    auto* image1 = c.image1 = picture(orderBox, "image1", picturesPicture(), "Pictures saved for this work order");
    addField(order, 0, namedLabel(orderBox, "lblWorkOrderNumber", "Work Order #", txtWorkOrderNumber),
             row({txtWorkOrderNumber, image1}));
    auto* txtUnitNumber = c.txtUnitNumber = comboBox(orderBox, "txtUnitNumber");
    // Made with an empty caption. showDefaultLabels fills it with the unit label through the
    // unitLabel row of LabelledTexts.
    auto* label1 = c.unitLabel = namedLabel(orderBox, "Label1", "", txtUnitNumber);
    addField(order, 1, label1, txtUnitNumber);
    // The Clear button is hidden but keeps its row, so when it is shown it appears under the unit
    // box without moving the rows below.
    auto* command1 = c.Command1 = named(new QPushButton(QStringLiteral("Clear"), orderBox), "Command1",
                           "Click here to clear the box above");
    command1->setAutoDefault(false);
    keepPlaceWhenHidden(command1);
    command1->hide();
    // Row 2 has no caption. The button sits in column 2 under the unit field, held at the left by
    // the row's stretch.
    order->addLayout(row({command1}, true), 2, 2);
    auto* txtCallInDate = c.txtCallInDate = textBox(orderBox, "txtCallInDate", 10,
                                  "Call In Date - Type date in format MM/DD/YYYY or DD/MM/YYYY  or  click F11 to Enter "
                                  "Today's Date or Use Up & Down Arrows on keyboard");
    Widgets::holdsWhole(txtCallInDate, Widgets::Holds::Date);
    c.upCallInDate = new ArrowSpinner("upCallInDate", Qt::Vertical, SpinnerTip, orderBox);
    c.upCallInDate->setArrowNames(QStringLiteral("Call-in date one day later"), QStringLiteral("Call-in date one day earlier"));
    addField(order, 3, namedLabel(orderBox, "LabelMainArray_2", "Ca&ll-In Date", txtCallInDate), row({txtCallInDate, c.upCallInDate}));
    auto* txtCompletedDate = c.txtCompletedDate = textBox(orderBox, "txtCompletedDate", 10,
                                     "Completed Date - Type date in format MM/DD/YYYY or DD/MM/YYYY  or  click F11 to "
                                     "Enter Today's Date or Use Up & Down Arrows on keyboard");
    Widgets::holdsWhole(txtCompletedDate, Widgets::Holds::Date);
    c.UpDown1 = new ArrowSpinner("UpDown1", Qt::Vertical, SpinnerTip, orderBox);
    c.UpDown1->setArrowNames(QStringLiteral("Completed date one day later"), QStringLiteral("Completed date one day earlier"));
    addField(order, 4, namedLabel(orderBox, "LabelMainArray_3", "Co&mpleted Date", txtCompletedDate), row({txtCompletedDate, c.UpDown1}));
    auto* daysOpen = c.daysOpen = named(new QLabel(orderBox), "LabelMainArray_15", "Number Of Days This Work Order is Undone");
    daysOpen->setMinimumWidth(60);
    Accessibility::setValueName(daysOpen, QStringLiteral("Days Open"));
    // The stretch keeps the day count at the left of its cell.
    addField(order, 5, namedLabel(orderBox, "LabelMainArray_14", "Days Open"), row({daysOpen}, true));
    auto* cmbAlert = c.cmbAlert = comboBox(orderBox, "cmbAlert");
    // Eight alert choices in list order, "Never" first. The box is editable, so other text can
    // still be typed.
    cmbAlert->addItems({QStringLiteral("Never"), QStringLiteral("24 Hours"), QStringLiteral("48 Hours"),
                        QStringLiteral("72 Hours"), QStringLiteral("Today"), QStringLiteral("7 Days"),
                        QStringLiteral("14 Days"), QStringLiteral("21 Days")});
    cmbAlert->setEditText(QStringLiteral("Never"));
    Accessibility::setName(cmbAlert, QStringLiteral("Send Alert In"));
    addField(order, 6, namedLabel(orderBox, "LabelMainArray_12", "Send Alert In", cmbAlert), cmbAlert);
    auto* txtAlert = c.txtAlert = textBox(orderBox, "txtAlert", 10);
    Widgets::holdsWhole(txtAlert, Widgets::Holds::Date);
    addField(order, 7, namedLabel(orderBox, "LabelMainArray_13", "Alert Set For", txtAlert), txtAlert);
    // Row 8 takes the spare height, below the last field row (7).
    order->setRowStretch(8, 1);
    return orderBox;
}

// The customer and what is known of the unit.
QGroupBox* buildCustomerBox(QWidget* central, EntryScreenControls& c)
{
    // Rows 0 to 6 hold fields and row 7 stretches. Five of the rows carry a hidden tick in column
    // 1.
    auto* customerBox = new QGroupBox(QStringLiteral("Customer"), central);
    auto* customer = fieldGrid(customerBox);
    // The tick is drawn once and shared by five labels. QPixmap is implicitly shared, so the
    // labels do not each hold their own copy.
    const QPixmap tick = checkMarkPicture();
    auto* txtTenantName = c.txtTenantName = comboBox(customerBox, "txtTenantName", "Type Customers Full Name");
    // The tick in column 1 starts hidden but keeps its size, so the name box does not move when
    // the tick appears.
    addField(customer, 0, namedLabel(customerBox, "LabelMainArray_4", "Name", txtTenantName), txtTenantName,
             c.imgTenantCheck = picture(customerBox, "imgTenantCheck", tick, "Prior names found"));
    auto* txtTenantPhone = c.txtTenantPhone = comboBox(customerBox, "txtTenantPhone",
                                    "Type Phone Number in format ###-###-#### or ###-#### or without the dash(s)");
    addField(customer, 1, namedLabel(customerBox, "lblTenantPhone", "Ph&one", txtTenantPhone), txtTenantPhone,
             c.imgPhoneCheck = picture(customerBox, "imgPhoneCheck", tick, "Prior phone numbers found"));
    auto* txtEmailMeHere = c.txtEmailMeHere = comboBox(customerBox, "txtEmailMeHere",
                                    "When this ticket is completed it will be sent to this email address");
    addField(customer, 2, namedLabel(customerBox, "Label2", "Email &When Completed", txtEmailMeHere), txtEmailMeHere,
             c.imgEmailWhenDoneCheck = picture(customerBox, "imgEmailWhenDoneCheck", tick, "Prior email addresses found"));
    // Taken By is a line edit rather than a combo box, and typing in it is capped at 23
    // characters.
    auto* txtTakenBy = c.txtTakenBy = textBox(customerBox, "txtTakenBy");
    // Typing stops at the cap; a stored or picked name is shown and saved whole.
    Widgets::limitTyping(txtTakenBy, 23);
    Widgets::holdsWhole(txtTakenBy, Widgets::Holds::Name);
    addField(customer, 3, namedLabel(customerBox, "lblTakenBy", "Taken B&y", txtTakenBy), txtTakenBy);
    auto* txtSpecialInfo = c.txtSpecialInfo = comboBox(customerBox, "txtSpecialInfo");
    // The empty caption is filled by showDefaultLabels with the special-info label; the
    // back-charge label below gets its caption the same way.
    auto* specialInfoLabel = c.specialInfoLabel = namedLabel(customerBox, "LabelMainArray_11", "", txtSpecialInfo);
    addField(customer, 4, specialInfoLabel, txtSpecialInfo,
             c.pcCheckMark = picture(customerBox, "pcCheckMark", tick, "Prior special information found"));
    auto* cmbBackCharge = c.cmbBackCharge = comboBox(customerBox, "cmbBackCharge");
    auto* backChargeLabel = c.backChargeLabel = namedLabel(customerBox, "LabelMainArray_21", "", cmbBackCharge);
    addField(customer, 5, backChargeLabel, cmbBackCharge,
             c.imgBackChargeCheck = picture(customerBox, "imgBackChargeCheck", tick, "Prior back charges found"));
    auto* cmbCategory = c.cmbCategory = comboBox(customerBox, "cmbCategory", "Add any Category here");
    // The map button is a tool button with the drawn pin as its icon.
    auto* command2 = c.Command2 = named(new QToolButton(customerBox), "Command2", "Click to view this address on a map");
    command2->setIcon(QIcon(mapPinPicture()));
    command2->setAccessibleName(QStringLiteral("Map"));
    // NoFocus stops Tab at the map button, which is also absent from setEntryOrder; it is reached
    // by mouse.
    command2->setFocusPolicy(Qt::NoFocus);
    keepPlaceWhenHidden(command2);
    command2->hide();
    // The map button shares row 6 with the category box. Because it keeps its place when hidden,
    // showing it does not change the row.
    addField(customer, 6, namedLabel(customerBox, "LabelMainArray_16", "Category", cmbCategory),
             row({cmbCategory, command2}));
    customer->setRowStretch(7, 1);
    return customerBox;
}

// The first worker's time and cost.
QGroupBox* buildWorkerBox(QWidget* central, EntryScreenControls& c)
{
    // Rows 0 to 4 hold the first worker's entries, row 5 holds the total for the order, and row 6
    // stretches.
    auto* workBox = new QGroupBox(QStringLiteral("Worker"), central);
    auto* work = fieldGrid(workBox);
    auto* txtAssignedTo = c.txtAssignedTo = textBox(workBox, "txtAssignedTo");
    // Typing in the assignee box stops at 27 characters.
    Widgets::limitTyping(txtAssignedTo, 27);
    Widgets::holdsWhole(txtAssignedTo, Widgets::Holds::Name);
    addField(work, 0, namedLabel(workBox, "lblAssignedTo", "Assi&gned To", txtAssignedTo), txtAssignedTo);
    auto* timeIn = c.txtTimeLabels_0 = textBox(workBox, "txtTimeLabels_0", 0, TimeInTip);
    // The workers picture sits beside Time In, hidden until shown.
    auto* image2 = c.Image2 = picture(workBox, "Image2", workersPicture(), "More workers recorded for this work order");
    addField(work, 1, namedLabel(workBox, "LabelMainArray_19", "Time &In", timeIn), row({timeIn, image2}, true));
    auto* timeOut = c.txtTimeLabels_1 = textBox(workBox, "txtTimeLabels_1", 0, TimeOutTip);
    // Both time boxes are at most 120 pixels wide and take at most 8 typed characters, enough for
    // "12:30 PM".
    for (QLineEdit* time : {timeIn, timeOut}) {
        time->setMaximumWidth(120);
        Widgets::limitTyping(time, 8);
        Widgets::holdsWhole(time, Widgets::Holds::Time);
    }
    addField(work, 2, namedLabel(workBox, "LabelMainArray_20", "Time Ou&t", timeOut), row({timeOut}, true));
    // Max length 5 for one entry's man hours.
    auto* txtTotalManHours = c.txtTotalManHours = textBox(workBox, "txtTotalManHours", 5,
                                     "Man Hours for this one entry. Double click to see all entries.");
    txtTotalManHours->setMaximumWidth(120);
    Widgets::holdsWhole(txtTotalManHours, Widgets::Holds::digits(5));
    addField(work, 3, namedLabel(workBox, "LabelMainArray_22", "M&an Hours", txtTotalManHours),
             row({txtTotalManHours}, true));
    // Max length 10 for the cost, typed without a currency sign per the tooltip.
    auto* txtCostofmainRepair = c.txtCostofmainRepair = textBox(workBox, "txtCostofmainRepair", 10,
                                        "Double click to see all entries. Type the Cost of Repair. If changing remove "
                                        "Currency sign to allow for auto format.");
    txtCostofmainRepair->setMaximumWidth(120);
    Widgets::holdsWhole(txtCostofmainRepair, Widgets::Holds::digits(10));
    addField(work, 4, namedLabel(workBox, "LabelMainArray_8", "Cost Of Repair", txtCostofmainRepair),
             row({txtCostofmainRepair}, true));
    auto* lblTotalManHours = c.lblTotalManHours = Widgets::boldLabel(workBox, "lblTotalManHours", QStringLiteral("Total Man Hours: "));
    lblTotalManHours->setToolTip(QStringLiteral("Total Man Hours for all entries related to this work order. Double click to see all "
                                                "entries."));
    keepPlaceWhenHidden(lblTotalManHours);
    // The total spans all three columns of row 5 and keeps its place when hidden.
    work->addWidget(lblTotalManHours, 5, 0, 1, 3);
    work->setRowStretch(6, 1);
    return workBox;
}

// The flags of the order.
void buildFlags(QWidget* central, QVBoxLayout* page, EntryScreenControls& c)
{
    // The check boxes are made without captions. ckPriority gets its caption from
    // showDefaultLabels, while ckMoveIn has only a tooltip row in LabelledTexts, so its visible
    // caption is lblMoveInInspection beside it.
    auto* ckPriority = c.ckPriority = named(new QCheckBox(central), "ckPriority");
    auto* ckMoveIn = c.ckMoveIn = named(new QCheckBox(central), "ckMoveIn");
    auto* lblMoveInInspection = c.lblMoveInInspection = namedLabel(central, "lblMoveInInspection", "", ckMoveIn);
    auto* ckBilling = c.CkBilling = named(new QCheckBox(central), "CkBilling");
    auto* ckFollowUp = c.CkFollowUp = named(new QCheckBox(central), "CkFollowUp");
    // Billing and follow-up start hidden but keep their place, so the flag row does not shift when
    // they are shown.
    for (QWidget* w : {static_cast<QWidget*>(ckBilling), static_cast<QWidget*>(ckFollowUp)}) {
        keepPlaceWhenHidden(w);
        w->hide();
    }
    // 24-pixel gaps separate the flags, and a trailing stretch keeps them packed at the left.
    auto* flags = row({ckPriority});
    flags->addSpacing(24);
    flags->addWidget(ckMoveIn);
    flags->addWidget(lblMoveInInspection);
    flags->addSpacing(24);
    flags->addWidget(ckBilling);
    flags->addSpacing(24);
    flags->addWidget(ckFollowUp);
    flags->addStretch(1);
    page->addLayout(flags);
}

// The two descriptions take the room that is left.
void buildDescriptions(QWidget* central, QVBoxLayout* page, EntryScreenControls& c)
{
    // Both tooltips mention F7, the key that reaches the hidden spell-check menus at the end of
    // MenuTree.
    auto* txtWorkOrderToBeDone = c.txtWorkOrderToBeDone = description(central, "txtWorkOrderToBeDone",
                                             "Type the Description of Work To be Completed. To Spell check hit F7 when "
                                             "this field has focus");
    auto* txtCompletedWork = c.txtCompletedWork = description(central, "txtCompletedWork",
                                         "Type the Description of Work Completed. To Spell check hit F7 when this "
                                         "field has focus");
    // Row 0 holds the captions and row 1 holds the boxes; row 1 takes the grid's spare height.
    auto* descriptions = new QGridLayout;
    descriptions->setHorizontalSpacing(8);
    descriptions->setVerticalSpacing(2);
    descriptions->addWidget(
        namedLabel(central, "LabelMainArray_9", "Description of Work To &be Completed", txtWorkOrderToBeDone), 0, 0);
    descriptions->addWidget(namedLabel(central, "LabelMainArray_10", "Description of Wor&k Completed", txtCompletedWork),
                            0, 1);
    descriptions->addWidget(txtWorkOrderToBeDone, 1, 0);
    descriptions->addWidget(txtCompletedWork, 1, 1);
    descriptions->setRowStretch(1, 1);
    // This is the only page item given a stretch, so any window height beyond what the other rows
    // need goes to the two description boxes.
    page->addLayout(descriptions, 1);
}

// The commands, with the same-unit spinner under Find By Unit Number, and the focus sink.
void buildCommands(QWidget* central, QVBoxLayout* page, EntryScreenControls& c)
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // Shared setup for the command buttons: autoDefault off, and a 150-pixel minimum width so the
    // buttons in the row have matching widths.
    auto button = [central](const char* name, const char* caption, const char* tip) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), central), name, tip);
        b->setAutoDefault(false);
        b->setMinimumWidth(150);
        return b;
    };
    auto* cmdNewWorkOrder = c.cmdNewWorkOrder = button("cmdNewWorkOrder", "&New Work Order", "Click to Add a New Work Order");
    auto* cmdPrint = c.cmdPrint = button("cmdPrint", "&Print Work Order", "Click to Print Current Work Order");
    auto* cmdUpdateRecord = c.cmdUpdateRecord = button("cmdUpdateRecord", "Update &Record", "Click to Save the Current Work Order");
    // Alt+F belongs to the File menu, and every other letter of the caption is some other
    // control's key: the button has none (Ctrl+F finds a number from the Edit menu).
    auto* cmdFindWorkOrder = c.cmdFindWorkOrder =
        button("cmdFindWorkOrder", "Find Work Order Number", "Click to Find By Work Order Number");
    // Made with an empty caption, then given the caption form1FindUnitCaption builds for the
    // default label. The layout and a later rename therefore go through the same function.
    auto* cmdFindUnitNumber = c.cmdFindUnitNumber = button("cmdFindUnitNumber", "", nullptr);
    cmdFindUnitNumber->setText(form1FindUnitCaption(Settings::defaultOf(ShellKeys::UnitNumberLabel)));
    // The spinner starts hidden and sits centred under Find By Unit Number in a column of its own.
    auto* upDown2 = c.UpDown2 =
        new ArrowSpinner("UpDown2", Qt::Horizontal, "Click here to scroll through the records matching your criteria", central);
    upDown2->setArrowsTakeFocus(true);   // Tab after a find reaches them: the input box points there
    upDown2->setArrowNames(QStringLiteral("Next order of this unit"), QStringLiteral("First order of this unit"));
    upDown2->hide();
    auto* findUnit = new QVBoxLayout;
    findUnit->setSpacing(1);
    findUnit->addWidget(cmdFindUnitNumber);
    findUnit->addWidget(upDown2, 0, Qt::AlignHCenter);
    // AlignTop keeps the four buttons level with Find By Unit Number when the spinner below it is
    // shown and that column grows taller.
    for (QPushButton* b : {cmdNewWorkOrder, cmdPrint, cmdUpdateRecord, cmdFindWorkOrder})
        buttons->addWidget(b, 0, Qt::AlignTop);
    buttons->addLayout(findUnit);
    // The email status takes the leftover width with stretch 1 and keeps its place while hidden.
    auto* emailStatus = c.emailStatus = Widgets::boldLabel(central, "LabelMainArray_23", QString());
    keepPlaceWhenHidden(emailStatus);
    emailStatus->hide();
    buttons->addWidget(emailStatus, 1, Qt::AlignTop);

    // The focus sink must be able to hold the focus, so it is visible, only too small to see.
    auto* txtSetFocusToMe = c.txtSetFocusToMe = textBox(central, "txtSetFocusToMe");
    Widgets::asFocusSink(txtSetFocusToMe);
    // The focus sink sits at the bottom of the button row and is not in the entry order of
    // setEntryOrder.
    buttons->addWidget(txtSetFocusToMe, 0, Qt::AlignBottom);
    page->addLayout(buttons);
}

// The user's name and rights, kept out of sight.
void buildHiddenBoxes(QWidget* central, QVBoxLayout* page, EntryScreenControls& c)
{
    // The container has a fixed height of 0 and is hidden, so it takes no room. Its children still
    // exist with their object names, and their texts can still be read.
    auto* hidden = new QWidget(central);
    hidden->setFixedHeight(0);
    auto* hiddenRow = new QHBoxLayout(hidden);
    auto* txtHiddenPropertyName = c.txtHiddenPropertyName = textBox(hidden, "txtHiddenPropertyName");
    txtHiddenPropertyName->setReadOnly(true);
    hiddenRow->addWidget(txtHiddenPropertyName);
    hiddenRow->addWidget(named(new QLabel(hidden), "LabelMainArray_17"));
    // Four boxes with fixed starting texts, named txtIfAdmin, Text1, Text2 and Text3.
    for (auto [name, text] : {std::pair{"txtIfAdmin", "if admin"}, std::pair{"Text1", "if print"},
                              std::pair{"Text2", "if add"}, std::pair{"Text3", "if edit"}}) {
        auto* box = textBox(hidden, name);
        box->setText(QLatin1String(text));
        hiddenRow->addWidget(box);
    }
    auto* picture1 = named(new QLabel(hidden), "Picture1_0");
    picture1->setPixmap(diskPicture());
    hiddenRow->addWidget(picture1);
    page->addWidget(hidden);
    hidden->hide();
}

// The entry order of the screen.
void setEntryOrder(const EntryScreenControls& c)
{
    // The widgets in the order Tab visits them, which differs from the screen layout in places:
    // Email When Completed comes after Taken By, Cost Of Repair before Man Hours, and the flags
    // before the special-info, back-charge, category and alert boxes. This must run after
    // buildCommands, since the last two entries are UpDown2's arrows.
    QWidget* order1[] = {c.txtUnitNumber, c.txtCallInDate, c.txtCompletedDate, c.txtTenantName, c.txtTenantPhone,
                         c.txtTakenBy, c.txtEmailMeHere, c.txtAssignedTo, c.txtTimeLabels_0, c.txtTimeLabels_1,
                         c.txtCostofmainRepair, c.txtTotalManHours, c.txtWorkOrderToBeDone, c.txtCompletedWork, c.ckPriority,
                         c.ckMoveIn, c.txtSpecialInfo, c.cmbBackCharge, c.cmbCategory, c.cmbAlert, c.cmdNewWorkOrder, c.cmdPrint,
                         c.cmdUpdateRecord, c.cmdFindWorkOrder, c.cmdFindUnitNumber, c.UpDown2->upArrow(), c.UpDown2->downArrow()};
    // Each call links one widget to the next, so the 27 widgets here give 26 calls, from the unit
    // box to the spinner's down arrow.
    for (size_t i = 1; i < std::size(order1); ++i)
        QWidget::setTabOrder(order1[i - 1], order1[i]);
}

// The texts that name a label, with the default labels, before the window takes its size.
void showDefaultLabels(const EntryScreenControls& c)
{
    // For each label, the texts come from form1LabelledControlTexts with the setting's default.
    // This is the same path used with a renamed label, so the layout and a rename produce matching
    // texts.
    for (const LabelPlace& place : LabelPlaces) {
        for (const Form1LabelledText& t : form1LabelledControlTexts(c, place.field, Settings::defaultOf(*place.label))) {
            // Captions go to buttons (push buttons and check boxes are both QAbstractButton) or to
            // labels. A caption row for any other widget type leaves that widget unchanged.
            if (t.toolTip)
                t.control->setToolTip(t.text);
            else if (auto* b = qobject_cast<QAbstractButton*>(t.control))
                b->setText(t.text);
            else if (auto* l = qobject_cast<QLabel*>(t.control))
                l->setText(t.text);
        }
    }
}

// 9300 twips high and wide enough for the three columns at the system font. A font whose
// controls need more takes the room they ask for, as far as the screen allows; what does not
// fit the screen (a larger font, or a small screen at a high scale) scrolls under the menus.
void fitToScreen(QMainWindow* window, QWidget* central)
{
    // The design size is 980 by 620 pixels, 9300 twips at 15 twips to a pixel.
    const QSize design(980, 9300 / 15);
    // least is the smallest size the finished page accepts, measured after showDefaultLabels has
    // set the captions.
    const QSize least = window->minimumSizeHint();
    QSize room = Widgets::roomOnScreen(window);
    // With no usable screen room, the room falls back to the preferred size raised to at least the
    // design, so the scroll branch below is not taken for that reason.
    if (!room.isValid())
        room = window->sizeHint().expandedTo(design);
    QSize size = design;
    // The design size stands unless the layout needs more in either direction. For example, with
    // sizeHint 1000x700, room 1280x600 and least 900x640: capping by room gives 1000x600, raising
    // to least gives 1000x640, and the design leaves that as it is.
    if (least.width() > design.width() || least.height() > design.height())
        size = window->sizeHint().boundedTo(room).expandedTo(least).expandedTo(design);
    // When the size exceeds the screen, the body goes into a scroll area and the window is cut to
    // the room. In the example, 640 is taller than 600, so the window becomes 1000x600 and the
    // body scrolls.
    if (size.width() > room.width() || size.height() > room.height()) {
        // The page is taken out first because setCentralWidget deletes the central widget it
        // replaces.
        window->takeCentralWidget();
        QScrollArea* scroll = Widgets::scrolledBody(central, window);
        window->setCentralWidget(scroll);
        size = size.boundedTo(room);
    }
    // The size is fixed, so the user cannot resize the window and the layout is only ever shown at
    // this one size.
    window->setFixedSize(size);
}

} // namespace

// Builds the whole window in a set order and returns its controls: menus first, then the status
// bar, then the page from top to bottom. The entry order, default labels and size come last,
// because each needs every control in place and the size also needs the final captions.
EntryScreenControls buildForm1Layout(QMainWindow* window)
{
    buildMenus(window);
    // Each builder fills c through a reference. The widgets it points to are owned by their Qt
    // parents, not by c.
    EntryScreenControls c;
    buildStatusBar(window, c);

    auto* central = new QWidget(window);
    window->setCentralWidget(central);
    auto* page = new QVBoxLayout(central);
    page->setContentsMargins(8, 6, 8, 4);
    page->setSpacing(6);
    buildTopRows(central, page, c);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(8);
    page->addLayout(fields);
    // Stretch 1 on each of the three boxes splits the extra width equally among them.
    fields->addWidget(buildOrderBox(central, c), 1);
    fields->addWidget(buildCustomerBox(central, c), 1);
    fields->addWidget(buildWorkerBox(central, c), 1);
    buildFlags(central, page, c);
    buildDescriptions(central, page, c);
    buildCommands(central, page, c);
    buildHiddenBoxes(central, page, c);

    setEntryOrder(c);
    showDefaultLabels(c);
    fitToScreen(window, central);
    return c;
}

// The object names buildForm1Layout gives to the status bar and page widgets, in page order from
// top to bottom. Each spinner's name is followed by the same name with Up and Down appended. Menu
// names are listed by form1MenuNames instead. The list is written out by hand, so a newly named
// control appears here only if it is added.
QStringList form1ControlNames()
{
    return {
        QStringLiteral("StatusBar1"), QStringLiteral("StatusBar1Panel1"),
        QStringLiteral("lblCurrentUser"), QStringLiteral("LabelMainArray_18"),
        QStringLiteral("lblCurrentProperty"), QStringLiteral("txtPropertyName"),
        QStringLiteral("cmdMovePrevious"), QStringLiteral("txtData1Caption"), QStringLiteral("cmdMoveNext"),
        QStringLiteral("lblWorkOrderNumber"), QStringLiteral("txtWorkOrderNumber"), QStringLiteral("image1"),
        QStringLiteral("Label1"), QStringLiteral("txtUnitNumber"), QStringLiteral("Command1"),
        QStringLiteral("LabelMainArray_2"), QStringLiteral("txtCallInDate"),
        QStringLiteral("upCallInDate"), QStringLiteral("upCallInDateUp"), QStringLiteral("upCallInDateDown"),
        QStringLiteral("LabelMainArray_3"), QStringLiteral("txtCompletedDate"),
        QStringLiteral("UpDown1"), QStringLiteral("UpDown1Up"), QStringLiteral("UpDown1Down"),
        QStringLiteral("LabelMainArray_14"), QStringLiteral("LabelMainArray_15"),
        QStringLiteral("LabelMainArray_12"), QStringLiteral("cmbAlert"),
        QStringLiteral("LabelMainArray_13"), QStringLiteral("txtAlert"),
        QStringLiteral("LabelMainArray_4"), QStringLiteral("txtTenantName"), QStringLiteral("imgTenantCheck"),
        QStringLiteral("lblTenantPhone"), QStringLiteral("txtTenantPhone"), QStringLiteral("imgPhoneCheck"),
        QStringLiteral("Label2"), QStringLiteral("txtEmailMeHere"), QStringLiteral("imgEmailWhenDoneCheck"),
        QStringLiteral("lblTakenBy"), QStringLiteral("txtTakenBy"),
        QStringLiteral("LabelMainArray_11"), QStringLiteral("txtSpecialInfo"), QStringLiteral("pcCheckMark"),
        QStringLiteral("LabelMainArray_21"), QStringLiteral("cmbBackCharge"), QStringLiteral("imgBackChargeCheck"),
        QStringLiteral("LabelMainArray_16"), QStringLiteral("cmbCategory"), QStringLiteral("Command2"),
        QStringLiteral("lblAssignedTo"), QStringLiteral("txtAssignedTo"),
        QStringLiteral("LabelMainArray_19"), QStringLiteral("txtTimeLabels_0"), QStringLiteral("Image2"),
        QStringLiteral("LabelMainArray_20"), QStringLiteral("txtTimeLabels_1"),
        QStringLiteral("LabelMainArray_22"), QStringLiteral("txtTotalManHours"),
        QStringLiteral("LabelMainArray_8"), QStringLiteral("txtCostofmainRepair"),
        QStringLiteral("lblTotalManHours"),
        QStringLiteral("ckPriority"), QStringLiteral("ckMoveIn"), QStringLiteral("lblMoveInInspection"),
        QStringLiteral("CkBilling"), QStringLiteral("CkFollowUp"),
        QStringLiteral("LabelMainArray_9"), QStringLiteral("txtWorkOrderToBeDone"),
        QStringLiteral("LabelMainArray_10"), QStringLiteral("txtCompletedWork"),
        QStringLiteral("cmdNewWorkOrder"), QStringLiteral("cmdPrint"), QStringLiteral("cmdUpdateRecord"),
        QStringLiteral("cmdFindWorkOrder"), QStringLiteral("cmdFindUnitNumber"),
        QStringLiteral("UpDown2"), QStringLiteral("UpDown2Up"), QStringLiteral("UpDown2Down"),
        QStringLiteral("LabelMainArray_23"), QStringLiteral("txtSetFocusToMe"),
        QStringLiteral("txtHiddenPropertyName"), QStringLiteral("LabelMainArray_17"), QStringLiteral("txtIfAdmin"),
        QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Picture1_0"),
    };
}

QStringList form1MenuNames()
{
    // The names follow MenuTree order, menus and items alike, including the hidden spell-check
    // menus and the two bar items; separators have no name and are skipped.
    QStringList names;
    for (const MenuEntry& e : MenuTree) {
        if (e.kind != Kind::Separator)
            names << QLatin1String(e.name);
    }
    return names;
}

// For one label field, pairs each menu entry's object name with its caption rewritten to use the
// given label. For example, UnitNumber with "Apt" yields ("mnuFindUnitNumber", "Find By Apt")
// among others. Captions are read raw from MenuTree rather than through layoutCaption, so another
// field's place-holder in the same caption would stay unreplaced.
QList<std::pair<QString, QString>> form1LabelledMenuCaptions(MainContext::LabelField field, const QString& label)
{
    QList<std::pair<QString, QString>> captions;
    for (const LabelPlace& place : LabelPlaces) {
        if (place.field != field)
            continue;
        const QLatin1String placeholder(place.placeholder);
        for (const MenuEntry& e : MenuTree) {
            // A separator has no caption, and an empty string never contains the place-holder, so
            // separators drop out.
            const QString caption = e.caption ? QString::fromUtf8(e.caption) : QString();
            if (caption.contains(placeholder))
                captions.append({QLatin1String(e.name), QString(caption).replace(placeholder, label)});
        }
    }
    // The list is empty for a field with no menu caption, such as billing or follow-up.
    return captions;
}

// The same search over LabelledTexts. Each result gives the widget from the given controls,
// whether the text is its tooltip, and the text with the label in place of the place-holder.
QList<Form1LabelledText> form1LabelledControlTexts(const EntryScreenControls& controls, MainContext::LabelField field,
                                                   const QString& label)
{
    QList<Form1LabelledText> texts;
    for (const LabelPlace& place : LabelPlaces) {
        if (place.field != field)
            continue;
        const QLatin1String placeholder(place.placeholder);
        for (const LabelledEntry& e : LabelledTexts) {
            const QString text = QString::fromUtf8(e.text);
            if (!text.contains(placeholder))
                continue;
            // Calls the row's pick to read the matching member out of controls.
            QWidget* control = e.control(controls);
            // The layout makes every control of the table: one missing is a slip in it, never skipped.
            if (!control)
                qFatal("The main window's layout left out a control that names the label %s", place.placeholder);
            texts.append({control, e.toolTip, QString(text).replace(placeholder, label)});
        }
    }
    return texts;
}

// With the default label the caption is the fixed "Find By &Unit Number", with U as its access
// key. Any other label gives "Find " followed by the label's first 15 characters, so "Apartment
// Number Long" becomes "Find Apartment Numbe".
QString form1FindUnitCaption(const QString& label)
{
    // The default keeps its access key; a renamed label is cut to fit the button.
    return label == Settings::defaultOf(ShellKeys::UnitNumberLabel) ? QStringLiteral("Find By &Unit Number")
                                                                    : QStringLiteral("Find ") + label.left(15);
}
