#pragma once

#include "common/Keys.h"

// The statement reads the company's phone with a default of its own: a statement that names no
// phone says so.
namespace DepositKeys {

inline constexpr Settings::Key CompanyPhone{CommonKeys::S, "strCompanyPhone", "No Phone Entered", 14};

} // namespace DepositKeys
