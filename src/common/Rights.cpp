/*
 * Decides what a user may do from four flags, and keeps the user-accounts boxes consistent with
 * each other.
 */
#include "common/Rights.h"

bool Rights::allows(Right right) const
{
    if (administrator)
        return true;
    // Nobody logged in and no rights set means protection is off.
    if (user.isEmpty() && !print && !add && !edit)
        return true;
    switch (right) {
    case Right::Print: return print;
    // A user with only edit set may also add.
    case Right::Add: return add || edit;
    case Right::Edit: return edit;
    case Right::Administrator: return false;
    }
    return false;
}

Rights afterRightClicked(Rights b, Rights::Right clicked, bool wasTicked)
{
    auto set = [&b](bool print, bool add, bool edit, bool admin) {
        b.print = print;
        b.add = add;
        b.edit = edit;
        b.administrator = admin;
        return b;
    };
    switch (clicked) {
    case Rights::Right::Administrator:
        return wasTicked ? set(b.print, b.add, b.edit, false) : set(true, true, true, true);
    case Rights::Right::Edit:
        return wasTicked ? set(b.print, b.add, false, false) : set(true, true, true, b.administrator);
    // Clearing Add while edit is set also clears edit and administrator but keeps print. Ticking
    // Add without edit also ticks print.
    case Rights::Right::Add:
        if (!wasTicked)
            return set(b.print || !b.edit, true, b.edit, b.administrator);
        return b.edit ? set(b.print, false, false, false) : set(true, false, false, b.administrator);
    case Rights::Right::Print:
        return wasTicked ? set(false, false, false, false) : set(true, b.add, b.edit, b.administrator);
    }
    return b;
}

bool restricts(const Rights& rights)
{
    return !rights.administrator && !(rights.user.isEmpty() && !rights.print && !rights.add && !rights.edit);
}

bool holdsBack(const Rights& rights, Rights::Right releasedBy)
{
    // For a print-only user, Edit gives true: restricts holds and allows(Edit) is false.
    return restricts(rights) && !rights.allows(releasedBy);
}
