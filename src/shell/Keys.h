#pragma once

#include "platform/Settings.h"

// The settings keys of the main window and the start-up, each with its default, named once.
namespace ShellKeys {

inline constexpr auto S = "Startupvalues";

inline constexpr Settings::Key CompanyName{S, "strCompanyName", "No Company Name Entered"};
inline constexpr Settings::Key CompanyAddress{S, "strCompanyAddress", "No Address Entered"};
inline constexpr Settings::Key CompanyCity{S, "strCompanyCity", "No City Entered"};
inline constexpr Settings::Key CompanyState{S, "strCompanyState", "No State Entered"};
inline constexpr Settings::Key CompanyStateFull{S, "strCompanyStateFull", "No State Entered"};
inline constexpr Settings::Key CompanyCounty{S, "strCompanyCounty", "No County Entered"};
inline constexpr Settings::Key CompanyZip{S, "strCompanyZip", "No Zip Entered"};
inline constexpr Settings::Key CompanyPhone{S, "strCompanyPhone", ""};
inline constexpr Settings::Key CompanyFax{S, "strCompanyFax", ""};
inline constexpr Settings::Key BackupDrive{S, "BackupDrive", "c:"};
inline constexpr Settings::Key ReportSection{S, "ReportSection", "1"};
inline constexpr Settings::Key ExitConfirmation{S, "ExitConfirmation", "1"};
inline constexpr Settings::Key UnitNumberLabel{S, "UnitNumberLabel", "Unit Number"};
inline constexpr Settings::Key VistaOS{S, "VistaOS", "0"};
inline constexpr Settings::Key VistaMessage{S, "VistaMessage", "0"};
inline constexpr Settings::Key ResidentCopyLabel{S, "ResidentCopyWorkOrderLabel", "Change Customer Copy Label To Resident Copy"};
inline constexpr Settings::Key CategoryAddress{S, "CategoryAddress", "Category"};
inline constexpr Settings::Key MultipleProperty{S, "MultipleProperty", "Switch To Multiple Property Support"};
inline constexpr Settings::Key NavToolSetting{S, "NavToolSetting", "0"};
inline constexpr Settings::Key Punctuation{S, "Punctuation", "1"};
inline constexpr Settings::Key FormatCase{S, "format$", "1"};
inline constexpr Settings::Key BoxPrint{S, "BoxPrint", "1"};
inline constexpr Settings::Key WOFontSize{S, "WOFontSize", "10"};
inline constexpr Settings::Key DaysOpen{S, "DaysOpen", "1"};
inline constexpr Settings::Key MoveInLabel{S, "MoveInInspectionLabel", "Move In Inspection"};
inline constexpr Settings::Key BillingMenuText{S, "BillingSystemMenuText", "Show Entered into Billing System"};
inline constexpr Settings::Key PrintWithoutDialog{S, "strPrintWorkOrderWithoutDialog", "Print Work Order Without Printer Selection"};
inline constexpr Settings::Key PhoneWithCompanyName{S, "PhoneNumberWithCompanyName", "Include Phone Number With Company Name"};
inline constexpr Settings::Key PriorityLabel{S, "strPriorityWorkOrderLabel", "Priority Work Order"};
inline constexpr Settings::Key AutoComplete{S, "AutoComplete", "Turn ON Auto Complete Feature"};
inline constexpr Settings::Key SpecialInfoLabel{S, "SpecialInfoLabel", "Special Info"};
inline constexpr Settings::Key Billing{S, "strBilling", "Entered into Billing System"};
inline constexpr Settings::Key FollowUp{S, "strFollowUp", "Customer Follow Up"};
inline constexpr Settings::Key BackChargeLabel{S, "BackChargeLabel", "Back Charge"};
inline constexpr Settings::Key InkSaver{S, "InkSaver", "Turn Ink/Toner Saver ON"};
inline constexpr Settings::Key AutoPhoneNumber{S, "AutoPhoneNumber", "ON"};
inline constexpr Settings::Key DateFormat{S, "DateFormat", "MM/DD/YYYY"};
inline constexpr Settings::Key WorkOrderMessage{S, "strWorkOrderMessage", "Resident Message Not Setup."};
inline constexpr Settings::Key BackgroundColor{S, "varBackGroundColor", "16777152"};   // &HFFFFC0
inline constexpr Settings::Key AlertCheckStartUp{S, "strAlertCheckStartUp", "Off"};
inline constexpr Settings::Key DupeCheck{S, "dupe", "True"};
inline constexpr Settings::Key CurrencyType{S, "CurrencyType", "1"};
inline constexpr Settings::Key Tips{S, "tips", "on"};
inline constexpr Settings::Key LogOutTimer{S, "bytLogOutTimer", "0"};
inline constexpr Settings::Key DownloadReady{"downloadready", "download", "not"};

// The maker's web server: its pages, the e-mail notices' form scripts and the web update all
// live under it. Forms are only ever posted to an https address.
inline constexpr Settings::Key MakerWebAddress{S, "MakerWebAddress", "https://www.velmora.example"};
inline constexpr Settings::Key MakerEmailAddress{S, "MakerEmailAddress", "support@velmora.example"};

} // namespace ShellKeys
