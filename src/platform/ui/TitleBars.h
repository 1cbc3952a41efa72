#pragma once

#include <QtGlobal>
#include <Qt>

#include <optional>

class QWidget;

// The title-bar buttons a window asks the window manager for. A window that customises its
// title bar (Qt::CustomizeWindowHint with Qt::WindowTitleHint) gets exactly the buttons of its
// flags, written into the decorations and the functions of the Motif hints both. Qt's own
// hints leave the decorations unset for a title bar without buttons, so the window manager drew
// its default set there, and they let a window of fixed size be resized.
//
// Installed once for the application (the window registry does so as it adopts its first
// window): each such window's hints are written as it is shown. Only on X11; elsewhere nothing is
// done.
namespace TitleBars {

// The five words of the _MOTIF_WM_HINTS property, in its order.
struct MotifHints
{
    enum : quint32 { Functions = 0x1, Decorations = 0x2 };
    enum : quint32 { FuncResize = 0x2, FuncMove = 0x4, FuncMinimize = 0x8, FuncMaximize = 0x10, FuncClose = 0x20 };
    enum : quint32 {
        DecorBorder = 0x2,
        DecorResizeHandle = 0x4,
        DecorTitle = 0x8,
        DecorMenu = 0x10,
        DecorMinimize = 0x20,
        DecorMaximize = 0x40
    };

    quint32 flags = 0;
    quint32 functions = 0;
    quint32 decorations = 0;
    quint32 inputMode = 0;
    quint32 status = 0;

    friend bool operator==(const MotifHints&, const MotifHints&) = default;
};

// The hints for a window with these flags; a window whose minimum and maximum sizes are the same
// is not resizable, and so is never maximised either. None when the flags leave the title bar to
// the window manager (no CustomizeWindowHint, no title, frameless, or not a window of its own).
std::optional<MotifHints> hintsFor(Qt::WindowFlags flags, bool resizable);
std::optional<MotifHints> hintsFor(const QWidget* window);

// Writes the window's hints now; false when there is nothing to write or no X11 display.
bool write(QWidget* window);

// The hints the window manager reads for the window (X11 only): what a test compares.
std::optional<MotifHints> written(const QWidget* window);

void install();

} // namespace TitleBars
