#pragma once

#include "common/Keys.h"
#include "platform/Settings.h"

// The settings keys of the main window and the start-up, each with its default, named once
// (those other subsystems read too are in common/Keys.h).
// A text key's last number is its field's length, the most a read returns: the lengths the
// company entry keeps (name 40, address 60, city 35, state 2, zip 5, phone and fax 14, the
// work-order message 400); 50 for the renamable labels (the rename menus keep 20 to 28, older
// files may hold a little more, and the unit column is 50 wide); 60 for the free state and county
// names and for menu captions; 260 for the backup path. Numbers are read by settingNumber, which
// takes a damaged one as the default.
namespace ShellKeys {

using CommonKeys::S;

inline constexpr Settings::Key ExitConfirmation{S, "ExitConfirmation", "1"};
inline constexpr Settings::Key UnitNumberLabel{S, "UnitNumberLabel", "Unit Number", 50};
inline constexpr Settings::Key VistaMessage{S, "VistaMessage", "0"};
inline constexpr Settings::Key ResidentCopyLabel{S, "ResidentCopyWorkOrderLabel", "Change Customer Copy Label To Resident Copy", 60};
inline constexpr Settings::Key MultipleProperty{S, "MultipleProperty", "Switch To Multiple Property Support", 60};
inline constexpr Settings::Key NavToolSetting{S, "NavToolSetting", "0"};
inline constexpr Settings::Key Punctuation{S, "Punctuation", "1"};
inline constexpr Settings::Key FormatCase{S, "format$", "1"};
inline constexpr Settings::Key BoxPrint{S, "BoxPrint", "1"};
inline constexpr Settings::Key WOFontSize{S, "WOFontSize", "10"};
inline constexpr Settings::Key DaysOpen{S, "DaysOpen", "1"};
inline constexpr Settings::Key MoveInLabel{S, "MoveInInspectionLabel", "Move In Inspection", 50};
inline constexpr Settings::Key BillingMenuText{S, "BillingSystemMenuText", "Show Entered into Billing System", 60};
inline constexpr Settings::Key PhoneWithCompanyName{S, "PhoneNumberWithCompanyName", "Include Phone Number With Company Name", 60};
inline constexpr Settings::Key PriorityLabel{S, "strPriorityWorkOrderLabel", "Priority Work Order", 50};
inline constexpr Settings::Key AutoComplete{S, "AutoComplete", "Turn ON Auto Complete Feature", 60};
inline constexpr Settings::Key SpecialInfoLabel{S, "SpecialInfoLabel", "Special Info", 50};
inline constexpr Settings::Key Billing{S, "strBilling", "Entered into Billing System", 50};
inline constexpr Settings::Key FollowUp{S, "strFollowUp", "Customer Follow Up", 50};
inline constexpr Settings::Key BackChargeLabel{S, "BackChargeLabel", "Back Charge", 50};
inline constexpr Settings::Key AutoPhoneNumber{S, "AutoPhoneNumber", "ON", 10};
inline constexpr Settings::Key DupeCheck{S, "dupe", "True", 10};
inline constexpr Settings::Key Tips{S, "tips", "on", 10};
inline constexpr Settings::Key LogOutTimer{S, "bytLogOutTimer", "0"};
// What the last exits did not copy into the mirror, for the next start to say (one line a file).
inline constexpr Settings::Key MirrorRefusals{S, "MirrorRefusals", "", 4000};
// The rows of each database's File BackUp copy as the exit that made it counted them, with the
// copy's stamp (one line a file): the next start trusts them while the copy's stamp holds.
inline constexpr Settings::Key MirrorCopyRows{S, "MirrorCopyRows", "", 1000};
// What the boxes would have said or asked while the program ended with nobody to answer (one
// line a box), for the next start to say.
inline constexpr Settings::Key UnsaidAtSessionEnd{S, "UnsaidAtSessionEnd", "", 8000};


} // namespace ShellKeys
