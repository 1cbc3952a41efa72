#pragma once

#include <QString>

// What the logged-in user may do. Nobody logged in (protection off) may do everything.
struct Rights
{
    QString user;   // empty when nobody logged in
    bool administrator = false;
    bool print = false;
    bool add = false;
    bool edit = false;

    enum class Right { Print, Add, Edit, Administrator };
    bool allows(Right right) const;
    bool operator==(const Rights&) const = default;
};

// Whether the rights restrict the main window at all: nobody logged in (protection off) and an
// administrator leave it exactly as it is.
bool restricts(const Rights& rights);
// Whether a control that `releasedBy` releases is held back from this user. Any logged-in user who
// is not an administrator starts from the print-only restrictions, whether or not the print right
// itself is set; add and edit then release what they allow (edit all that add does). What the
// administrator right releases stays held back from everyone else.
bool holdsBack(const Rights& rights, Rights::Right releasedBy);

// The right that releases the invoice window: its menu item, and the way in through the work order.
inline constexpr Rights::Right InvoicesRight = Rights::Right::Edit;

// The rights boxes of the user-accounts window hang together: ticking one ticks what it needs,
// clearing one clears what needs it. `before` holds the boxes before the click on `clicked`,
// which was ticked when `wasTicked`.
Rights afterRightClicked(Rights before, Rights::Right clicked, bool wasTicked);
