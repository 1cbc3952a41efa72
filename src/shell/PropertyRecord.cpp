/*
 * Applies a property row's rules as plain functions: how typed text is kept, how the four section
 * ticks exclude each other, which section prints (first ticked, 1-based), and the category mode.
 */
#include "shell/PropertyRecord.h"

namespace PropertyRecord {

QString keptText(Kind kind, const QString& text)
{
    return kind == Kind::AsTyped ? text : text.trimmed();
}

Sections afterSectionClick(Sections ticks, int index, bool ticked)
{
    if (index < 0 || index >= SectionCount)
        return ticks;
    if (ticked)
        ticks.fill(false);
    ticks[index] = ticked;
    return ticks;
}

int reportSection(const Sections& ticks)
{
    for (int i = 0; i < SectionCount; ++i) {
        if (ticks[i])
            return i + 1;
    }
    return 0;
}

CategoryMode::Mode categoryMode(bool addressTicked)
{
    return addressTicked ? CategoryMode::Mode::Address : CategoryMode::Mode::Category;
}

} // namespace PropertyRecord
