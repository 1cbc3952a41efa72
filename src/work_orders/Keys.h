#pragma once

#include "common/Keys.h"
#include "platform/Settings.h"

// The settings keys of the work-order entry screen, each with its default, named once.
namespace WorkOrderKeys {

using CommonKeys::S;

// The web map service the map button opens an address in: an https address ending in a slash.
inline constexpr Settings::Key MapServiceAddress{S, "MapServiceAddress", "https://maps.google.com/"};

} // namespace WorkOrderKeys
