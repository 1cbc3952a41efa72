#pragma once

#include <QString>
#include <QStringList>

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

// What the main window hides, disables and locks for a user: the controls and menu items by
// name, each list holding only those that end up restricted. `unrestricted` is true when the
// window is left exactly as it is.
struct Restrictions
{
    bool unrestricted = true;
    QStringList hidden, disabled, locked;
    bool printEnabled = true;

    // Every name the rights may restrict, so that a later, wider right releases them again.
    static const QStringList& hideable();
    static const QStringList& disableable();
    static const QStringList& lockable();
};

Restrictions restrictionsFor(const Rights& rights);

// The rights boxes of the user-accounts window hang together: ticking one ticks what it needs,
// clearing one clears what needs it. `before` holds the boxes before the click on `clicked`,
// which was ticked when `wasTicked`.
Rights afterRightClicked(Rights before, Rights::Right clicked, bool wasTicked);
