#pragma once

#include "common/Keys.h"
#include "platform/Settings.h"

// The settings keys of the printed work order and its notices, each with its default.
namespace ReportsKeys {

using CommonKeys::S;

inline constexpr Settings::Key ServerNameSaved{S, "strServerNameSaved", "First Time - No Name Entered"};

} // namespace ReportsKeys
