#pragma once

#include "common/CategoryMode.h"

#include <QString>

#include <array>
#include <iterator>

// One row of Property_Name, a company or property of multiple-property mode, without its windows:
// its columns and the rules the editor and the switch window apply to them.
namespace PropertyRecord {

enum class Kind {
    Upper,     // one line typed in upper case, trimmed
    Lines,     // several lines, trimmed
    AsTyped,   // kept as typed
};

struct TextColumn
{
    const char* name;
    int limit;   // the length the editor's box takes
    Kind kind;
};

// The 28 text columns in the order every add and update writes them; the Yes/No columns follow.
inline constexpr TextColumn TextColumns[] = {
    {"Prop_Name", 43, Kind::Upper},
    {"Company_Address", 58, Kind::Upper},
    {"Company_City", 35, Kind::Upper},
    {"State_Abb", 2, Kind::Upper},
    {"State_Full", 30, Kind::Upper},
    {"County", 30, Kind::Upper},
    {"Zip_Code", 10, Kind::Upper},
    {"Phone_Number", 14, Kind::Upper},
    {"Fax_Number", 14, Kind::Upper},
    {"SDT_1", 118, Kind::Lines},
    {"SDT_2", 118, Kind::Lines},
    {"SDT_3", 118, Kind::Lines},
    {"Work_Order_Message", 600, Kind::Lines},
    {"Invoice_Message1", 100, Kind::AsTyped},
    {"Invoice_Message2", 100, Kind::AsTyped},
    {"Invoice_Message3", 100, Kind::AsTyped},
    {"Invoice_Message4", 100, Kind::AsTyped},
    {"PO_Message1", 100, Kind::AsTyped},
    {"PO_Message2", 100, Kind::AsTyped},
    {"PO_Message3", 100, Kind::AsTyped},
    {"PO_Message4", 100, Kind::AsTyped},
    // The main window's field captions; an empty one leaves that caption as it is.
    {"UnitNumberLabelText", 15, Kind::AsTyped},
    {"PriorityWorkOrderText", 25, Kind::AsTyped},
    {"MoveInInspectionText", 25, Kind::AsTyped},
    {"SpecialInfoText", 25, Kind::AsTyped},
    {"BackChargeText", 25, Kind::AsTyped},
    {"Follow_Up", 25, Kind::AsTyped},
    {"Billing", 25, Kind::AsTyped},
};
inline constexpr int TextColumnCount = int(std::size(TextColumns));
inline constexpr int FirstCaption = 21;   // TextColumns index of UnitNumberLabelText

// The four work-order section boxes, then the category mode.
inline constexpr int SectionCount = 4;
inline constexpr const char* YesNoColumns[SectionCount + 1] = {"EntireReport", "TopSectionOnly", "BottomSectionOnly",
                                                               "ContractorReport", "CategoryAddressMode"};

using Sections = std::array<bool, SectionCount>;

// What a box of this kind keeps when it is left, and what is written from it.
QString keptText(Kind kind, const QString& text);

// The section ticks after a click on box index (0-based) left it ticked or not: a tick clears the
// other three, an untick changes nothing else.
Sections afterSectionClick(Sections ticks, int index, bool ticked);

// The work-order section a row prints: the first ticked box 1 to 4, or 0 when none is ticked
// (then the current section stays).
int reportSection(const Sections& ticks);

// The category mode a row sets, from its CategoryAddressMode tick.
CategoryMode::Mode categoryMode(bool addressTicked);

} // namespace PropertyRecord
