#pragma once

#include "platform/Settings.h"

// The settings keys of the main window and the start-up, each with its default, named once.
// A text key's last number is its field's length, the most a read returns: the lengths the
// company entry keeps (name 40, address 60, city 35, state 2, zip 5, phone and fax 14, the
// work-order message 400); 50 for the renamable labels (the rename menus keep 20 to 28, older
// files may hold a little more, and the unit column is 50 wide); 60 for the free state and county
// names and for menu captions; 260 for the backup path. Numbers are read by settingNumber, which
// takes a damaged one as the default.
namespace ShellKeys {

inline constexpr auto S = "Startupvalues";

inline constexpr Settings::Key CompanyName{S, "strCompanyName", "No Company Name Entered", 40};
inline constexpr Settings::Key CompanyAddress{S, "strCompanyAddress", "No Address Entered", 60};
inline constexpr Settings::Key CompanyCity{S, "strCompanyCity", "No City Entered", 35};
inline constexpr Settings::Key CompanyState{S, "strCompanyState", "No State Entered", 2};
inline constexpr Settings::Key CompanyStateFull{S, "strCompanyStateFull", "No State Entered", 60};
inline constexpr Settings::Key CompanyCounty{S, "strCompanyCounty", "No County Entered", 60};
inline constexpr Settings::Key CompanyZip{S, "strCompanyZip", "No Zip Entered", 5};
inline constexpr Settings::Key CompanyPhone{S, "strCompanyPhone", "", 14};
inline constexpr Settings::Key CompanyFax{S, "strCompanyFax", "", 14};
inline constexpr Settings::Key BackupDrive{S, "BackupDrive", "c:", 260};
inline constexpr Settings::Key ReportSection{S, "ReportSection", "1"};
inline constexpr Settings::Key ExitConfirmation{S, "ExitConfirmation", "1"};
inline constexpr Settings::Key UnitNumberLabel{S, "UnitNumberLabel", "Unit Number", 50};
inline constexpr Settings::Key VistaOS{S, "VistaOS", "0"};
inline constexpr Settings::Key VistaMessage{S, "VistaMessage", "0"};
inline constexpr Settings::Key ResidentCopyLabel{S, "ResidentCopyWorkOrderLabel", "Change Customer Copy Label To Resident Copy", 60};
inline constexpr Settings::Key CategoryAddress{S, "CategoryAddress", "Category", 20};
inline constexpr Settings::Key MultipleProperty{S, "MultipleProperty", "Switch To Multiple Property Support", 60};
inline constexpr Settings::Key NavToolSetting{S, "NavToolSetting", "0"};
inline constexpr Settings::Key Punctuation{S, "Punctuation", "1"};
inline constexpr Settings::Key FormatCase{S, "format$", "1"};
inline constexpr Settings::Key BoxPrint{S, "BoxPrint", "1"};
inline constexpr Settings::Key WOFontSize{S, "WOFontSize", "10"};
inline constexpr Settings::Key DaysOpen{S, "DaysOpen", "1"};
inline constexpr Settings::Key MoveInLabel{S, "MoveInInspectionLabel", "Move In Inspection", 50};
inline constexpr Settings::Key BillingMenuText{S, "BillingSystemMenuText", "Show Entered into Billing System", 60};
inline constexpr Settings::Key PrintWithoutDialog{S, "strPrintWorkOrderWithoutDialog", "Print Work Order Without Printer Selection", 60};
inline constexpr Settings::Key PhoneWithCompanyName{S, "PhoneNumberWithCompanyName", "Include Phone Number With Company Name", 60};
inline constexpr Settings::Key PriorityLabel{S, "strPriorityWorkOrderLabel", "Priority Work Order", 50};
inline constexpr Settings::Key AutoComplete{S, "AutoComplete", "Turn ON Auto Complete Feature", 60};
inline constexpr Settings::Key SpecialInfoLabel{S, "SpecialInfoLabel", "Special Info", 50};
inline constexpr Settings::Key Billing{S, "strBilling", "Entered into Billing System", 50};
inline constexpr Settings::Key FollowUp{S, "strFollowUp", "Customer Follow Up", 50};
inline constexpr Settings::Key BackChargeLabel{S, "BackChargeLabel", "Back Charge", 50};
inline constexpr Settings::Key InkSaver{S, "InkSaver", "Turn Ink/Toner Saver ON", 60};
inline constexpr Settings::Key AutoPhoneNumber{S, "AutoPhoneNumber", "ON", 10};
inline constexpr Settings::Key DateFormat{S, "DateFormat", "MM/DD/YYYY", 10};
inline constexpr Settings::Key WorkOrderMessage{S, "strWorkOrderMessage", "Resident Message Not Setup.", 400};
// The company's message lines: the deposit notice's three legal lines (120 each), and the lines
// the invoice and purchase-order windows print for the current property.
inline constexpr Settings::Key DepositLine1{S, "strSecurityDepositMessageLine1", "", 120};
inline constexpr Settings::Key DepositLine2{S, "strSecurityDepositMessageLine2", "", 120};
inline constexpr Settings::Key DepositLine3{S, "strSecurityDepositMessageLine3", "", 120};
inline constexpr Settings::Key InvoiceMessage1{S, "strInvoiceMessage1", "", 255};
inline constexpr Settings::Key InvoiceMessage2{S, "strInvoiceMessage2", "", 255};
inline constexpr Settings::Key InvoiceMessage3{S, "strInvoiceMessage3", "", 255};
inline constexpr Settings::Key InvoiceMessage4{S, "strInvoiceMessage4", "", 255};
inline constexpr Settings::Key POMessage1{S, "strPOMessage1", "", 255};
inline constexpr Settings::Key POMessage2{S, "strPOMessage2", "", 255};
inline constexpr Settings::Key POMessage3{S, "strPOMessage3", "", 255};
inline constexpr Settings::Key POMessage4{S, "strPOMessage4", "", 255};
inline constexpr Settings::Key BackgroundColor{S, "varBackGroundColor", "16777152"};   // &HFFFFC0
inline constexpr Settings::Key AlertCheckStartUp{S, "strAlertCheckStartUp", "Off", 10};
inline constexpr Settings::Key DupeCheck{S, "dupe", "True", 10};
inline constexpr Settings::Key CurrencyType{S, "CurrencyType", "1"};
inline constexpr Settings::Key Tips{S, "tips", "on", 10};
inline constexpr Settings::Key LogOutTimer{S, "bytLogOutTimer", "0"};
// What the last exits did not copy into the mirror, for the next start to say (one line a file).
inline constexpr Settings::Key MirrorRefusals{S, "MirrorRefusals", "", 4000};
inline constexpr Settings::Key DownloadReady{"downloadready", "download", "not", 10};

// The maker's web server: its pages, the e-mail notices' form scripts and the web update all
// live under it. Forms are only ever posted to an https address.
inline constexpr Settings::Key MakerWebAddress{S, "MakerWebAddress", "https://www.velmora.example", 200};
inline constexpr Settings::Key MakerEmailAddress{S, "MakerEmailAddress", "support@velmora.example", 200};

} // namespace ShellKeys
