#pragma once

#include "platform/Settings.h"

// The settings keys of the printed work order and its notices, each with its default.
namespace ReportsKeys {

inline constexpr auto S = "Startupvalues";

inline constexpr Settings::Key ServerNameSaved{S, "strServerNameSaved", "First Time - No Name Entered"};

} // namespace ReportsKeys
