#pragma once

#include "platform/Settings.h"

// The settings keys that several subsystems read, each with its default, named once. A text
// key's last number is its field's length, the most a read returns (see shell/Keys.h): the
// longest value any of its writers stores.
namespace CommonKeys {

// The section of every subsystem's preferences; each Keys.h takes it from here.
inline constexpr auto S = "Startupvalues";

// The company identity of the current company or property. The company wizard stores the single
// company's (name 40, zip 5, message 400); the switch window a property's row, whose name, zip
// ("#####-####") and message are longer.
inline constexpr Settings::Key CompanyName{S, "strCompanyName", "No Company Name Entered", 43};
inline constexpr Settings::Key CompanyAddress{S, "strCompanyAddress", "No Address Entered", 60};
inline constexpr Settings::Key CompanyCity{S, "strCompanyCity", "No City Entered", 35};
inline constexpr Settings::Key CompanyState{S, "strCompanyState", "No State Entered", 2};
inline constexpr Settings::Key CompanyStateFull{S, "strCompanyStateFull", "No State Entered", 60};
inline constexpr Settings::Key CompanyCounty{S, "strCompanyCounty", "No County Entered", 60};
inline constexpr Settings::Key CompanyZip{S, "strCompanyZip", "No Zip Entered", 10};
inline constexpr Settings::Key CompanyPhone{S, "strCompanyPhone", "", 14};
inline constexpr Settings::Key CompanyFax{S, "strCompanyFax", "", 14};
// Set by the start-up on the system whose drive roots take no backup; the backup window warns.
inline constexpr Settings::Key VistaOS{S, "VistaOS", "0"};
// Where the zip backup goes, and when the last backup and restore ran (as their texts read).
inline constexpr Settings::Key BackupDrive{S, "BackupDrive", "c:", Settings::PathLength};
inline constexpr Settings::Key BackUpDate{S, "strBackUpDate", "Never", 10};
inline constexpr Settings::Key BackUpTime{S, "strBackUpTime", "Never", 10};
inline constexpr Settings::Key RestoreDate{S, "strRestoreDate", "Never", 10};
inline constexpr Settings::Key RestoreTime{S, "strRestoreTime", "Never", 10};
inline constexpr Settings::Key ReportSection{S, "ReportSection", "1"};
inline constexpr Settings::Key CategoryAddress{S, "CategoryAddress", "Category", 20};
// The work order's printer dialog: whether it keeps the count of copies, and the count.
inline constexpr Settings::Key RememberIfCopies{S, "RememberIfCopies", "0"};
inline constexpr Settings::Key NumberOfPrintCopies{S, "NumberOfPrintCopies", "1"};
inline constexpr Settings::Key PrintWithoutDialog{S, "strPrintWorkOrderWithoutDialog", "Print Work Order Without Printer Selection", 60};
inline constexpr Settings::Key InkSaver{S, "InkSaver", "Turn Ink/Toner Saver ON", 60};
// Modes and preferences the printed pages and the windows follow.
inline constexpr Settings::Key DateFormat{S, "DateFormat", "MM/DD/YYYY", 10};
inline constexpr Settings::Key WorkOrderMessage{S, "strWorkOrderMessage", "Resident Message Not Setup.", 600};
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
// The invoice page's date heading, which the lists of invoices and of orders start each entry with.
inline constexpr Settings::Key ListDateLang{S, "strDateLang", "Date: ", 60};
inline constexpr Settings::Key BackgroundColor{S, "varBackGroundColor", "16777152"};   // &HFFFFC0
inline constexpr Settings::Key AlertCheckStartUp{S, "strAlertCheckStartUp", "Off", 10};
inline constexpr Settings::Key CurrencyType{S, "CurrencyType", "1"};
// The web update's hand-off to the next start.
inline constexpr Settings::Key DownloadReady{"downloadready", "download", "not", 10};
// The maker's web server: its pages, the e-mail notices' form scripts and the web update all
// live under it. Forms are only ever posted to an https address.
inline constexpr Settings::Key MakerWebAddress{S, "MakerWebAddress", "https://www.velmora.example", 200};
inline constexpr Settings::Key MakerEmailAddress{S, "MakerEmailAddress", "support@velmora.example", 200};

} // namespace CommonKeys
