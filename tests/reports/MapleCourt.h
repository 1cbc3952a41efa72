#pragma once

// The company the printed forms of these tests show, put into the settings as the main window
// reads them at start.
#include "platform/Settings.h"

#include <utility>

inline void putMapleCourt()
{
    const std::pair<const char*, const char*> company[] = {
        {"strCompanyName", "MAPLE COURT"}, {"strCompanyAddress", "1 MAIN ST"}, {"strCompanyCity", "SPRINGFIELD"},
        {"strCompanyState", "IL"},         {"strCompanyZip", "62701"},         {"strCompanyPhone", "555-0199"},
    };
    for (const auto& [key, value] : company)
        Settings::put(QStringLiteral("Startupvalues"), QString::fromLatin1(key), QString::fromLatin1(value));
}
