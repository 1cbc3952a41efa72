#pragma once

#include "common/Keys.h"
#include "platform/Settings.h"

// The phone book of this user on this computer: fifty slots of name, phone and e-mail, and the
// lock that keeps the window shut without its password.
namespace PhoneBookKeys {

inline constexpr auto C = "Contacts";
using CommonKeys::S;
inline constexpr int SlotCount = 50;

inline constexpr Settings::Key Name[SlotCount] = {
    {C, "Name1"}, {C, "Name2"}, {C, "Name3"}, {C, "Name4"}, {C, "Name5"},
    {C, "Name6"}, {C, "Name7"}, {C, "Name8"}, {C, "Name9"}, {C, "Name10"},
    {C, "Name11"}, {C, "Name12"}, {C, "Name13"}, {C, "Name14"}, {C, "Name15"},
    {C, "Name16"}, {C, "Name17"}, {C, "Name18"}, {C, "Name19"}, {C, "Name20"},
    {C, "Name21"}, {C, "Name22"}, {C, "Name23"}, {C, "Name24"}, {C, "Name25"},
    {C, "Name26"}, {C, "Name27"}, {C, "Name28"}, {C, "Name29"}, {C, "Name30"},
    {C, "Name31"}, {C, "Name32"}, {C, "Name33"}, {C, "Name34"}, {C, "Name35"},
    {C, "Name36"}, {C, "Name37"}, {C, "Name38"}, {C, "Name39"}, {C, "Name40"},
    {C, "Name41"}, {C, "Name42"}, {C, "Name43"}, {C, "Name44"}, {C, "Name45"},
    {C, "Name46"}, {C, "Name47"}, {C, "Name48"}, {C, "Name49"}, {C, "Name50"},
};
// The phone numbers: the keys are spelled Address.
inline constexpr Settings::Key Address[SlotCount] = {
    {C, "Address1"}, {C, "Address2"}, {C, "Address3"}, {C, "Address4"}, {C, "Address5"},
    {C, "Address6"}, {C, "Address7"}, {C, "Address8"}, {C, "Address9"}, {C, "Address10"},
    {C, "Address11"}, {C, "Address12"}, {C, "Address13"}, {C, "Address14"}, {C, "Address15"},
    {C, "Address16"}, {C, "Address17"}, {C, "Address18"}, {C, "Address19"}, {C, "Address20"},
    {C, "Address21"}, {C, "Address22"}, {C, "Address23"}, {C, "Address24"}, {C, "Address25"},
    {C, "Address26"}, {C, "Address27"}, {C, "Address28"}, {C, "Address29"}, {C, "Address30"},
    {C, "Address31"}, {C, "Address32"}, {C, "Address33"}, {C, "Address34"}, {C, "Address35"},
    {C, "Address36"}, {C, "Address37"}, {C, "Address38"}, {C, "Address39"}, {C, "Address40"},
    {C, "Address41"}, {C, "Address42"}, {C, "Address43"}, {C, "Address44"}, {C, "Address45"},
    {C, "Address46"}, {C, "Address47"}, {C, "Address48"}, {C, "Address49"}, {C, "Address50"},
};
inline constexpr Settings::Key Email[SlotCount] = {
    {C, "Email1"}, {C, "Email2"}, {C, "Email3"}, {C, "Email4"}, {C, "Email5"},
    {C, "Email6"}, {C, "Email7"}, {C, "Email8"}, {C, "Email9"}, {C, "Email10"},
    {C, "Email11"}, {C, "Email12"}, {C, "Email13"}, {C, "Email14"}, {C, "Email15"},
    {C, "Email16"}, {C, "Email17"}, {C, "Email18"}, {C, "Email19"}, {C, "Email20"},
    {C, "Email21"}, {C, "Email22"}, {C, "Email23"}, {C, "Email24"}, {C, "Email25"},
    {C, "Email26"}, {C, "Email27"}, {C, "Email28"}, {C, "Email29"}, {C, "Email30"},
    {C, "Email31"}, {C, "Email32"}, {C, "Email33"}, {C, "Email34"}, {C, "Email35"},
    {C, "Email36"}, {C, "Email37"}, {C, "Email38"}, {C, "Email39"}, {C, "Email40"},
    {C, "Email41"}, {C, "Email42"}, {C, "Email43"}, {C, "Email44"}, {C, "Email45"},
    {C, "Email46"}, {C, "Email47"}, {C, "Email48"}, {C, "Email49"}, {C, "Email50"},
};

// Slot numbers run from 1 to 50, as the keys are spelled.
inline const Settings::Key& nameKey(int slot) { return Name[slot - 1]; }
inline const Settings::Key& phoneKey(int slot) { return Address[slot - 1]; }
inline const Settings::Key& emailKey(int slot) { return Email[slot - 1]; }

inline constexpr Settings::Key SaveOnExit{S, "SaveOnExit", "off"};
// "on": the phone book opens only through its password window; any other value is off.
inline constexpr Settings::Key PWon{S, "PWon", "off"};
// The password and the security answer, as Argon2id hash strings; empty: none set.
inline constexpr Settings::Key PhPw{S, "PhPw"};
inline constexpr Settings::Key Question{S, "Question"};

} // namespace PhoneBookKeys
