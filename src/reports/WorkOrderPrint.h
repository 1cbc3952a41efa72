#pragma once

#include "common/printing/PageForm.h"

#include <QDateTime>
#include <QString>

// The printed work order as a page: the office copy on top and the resident's or customer's
// copy below the tear line (Form8), the same page for a unit field that has a label of its
// own (ModifiedPrintReport), or the contractor report with large boxes and no lower copy
// (Form20). Everything here is data in, page out; the print command gathers the data from the
// main window and the settings store.
namespace WorkOrderPrint {

enum class Page { Standard, CustomLabel, Contractor };

// bytReportSection: the section menus' numbers.
enum class Section { Entire = 1, TopOnly = 2, BottomOnly = 3, Contractor = 4 };

// The label of the lower copy, from the caption of mnuChangeResidentCopy.
enum class CopyLabel { Resident, Customer, Neither };

inline constexpr auto StandardUnitLabel = "Unit Number";

// The order as the entry screen shows it; captions are the label texts the user reads.
struct Order {
    QString number;
    QString unit;
    QString callIn;
    QString completed;
    QString tenantName;
    QString phone;
    QString assignedTo;
    QString takenBy;
    QString workToBeDone;
    QString workCompleted;
    QString specialInfoCaption = QStringLiteral("Special Info");
    QString specialInfo;
    QString backChargeCaption = QStringLiteral("Back Charge");
    QString backCharge;
    QString costCaption = QStringLiteral("Cost Of Repair");
    QString cost;
    QString totalManHours;
    QString timeIn;
    QString timeOut;
    QString alertList;     // the text of cmbAlert; "Set" when an alert date stands
    QString alertDate;
    QString daysOpen;
    bool priority = false;
    bool moveIn = false;
    QString moveInCaption = QStringLiteral("Move In Inspection");
    QString category;      // the category box: a category, or the address in Address mode
};

// What the sheet takes from the preferences, the company and the settings store.
struct Preferences {
    Section section = Section::Entire;
    bool inkSaver = false;
    bool boxOff = false;
    int unitFontSize = 0;                 // 10, 12 or 14; 0 keeps the design size
    bool phoneWithCompanyName = false;
    CopyLabel copyLabel = CopyLabel::Customer;
    bool addressMode = false;             // the category box holds the customer's address
    QString unitLabel = QString::fromLatin1(StandardUnitLabel);   // strLoadUnitNumberLabel
    QString priorityLabel = QStringLiteral("Priority Work Order");
    QString companyName = QStringLiteral("No Company Name Entered");   // from the settings store
    QString companyAddress;
    QString companyCity;
    QString companyState;
    QString companyPhone;
    QString workOrderMessage = QStringLiteral("Resident Message Not Setup.");
    QString dateFormat = QStringLiteral("MM/DD/YYYY");              // strDateFormat
    QString contractorDateFormat = QStringLiteral("MM/DD/YYYY");    // the DateFormat key
    QString poweredBy;                    // the contractor report's footer line
};

// The contractor report when its section is chosen; else the custom-label page for any
// unit label but exactly "Unit Number"; else the standard page.
Page choosePage(Section section, const QString& unitLabel);

// The filled page, printed at `now`.
PageForm buildPage(Page page, const Order& order, const Preferences& prefs, const QDateTime& now);

// The name the print queue shows for the job.
QString jobName(const QString& unit);

// The contractor report's footer from the maker's details.
QString poweredByLine(const QString& webAddress, const QString& emailAddress);

// The maker's web site and e-mail address, settings of this installation.
QString makerWebAddress();
QString makerEmailAddress();

} // namespace WorkOrderPrint
