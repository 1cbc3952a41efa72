/*
 * Makes windows that customise their title bar on X11 get exactly the title-bar buttons their Qt
 * flags ask for. hintsFor turns the flags and whether the size can change into the five Motif hint
 * words. write stores those words as the _MOTIF_WM_HINTS property of the native window, over the
 * XCB connection Qt already holds, and written reads them back. install puts one Rule filter on
 * the QApplication, and Rule calls write for each top-level widget shown by the program. Without
 * X11 support built in, write returns false and written returns none.
 */
#include "platform/ui/TitleBars.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#if defined(TICKWELL_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
// Defined only when both the build option and Qt's xcb support are present; every XCB call below
// depends on it.
#define TITLEBARS_X11 1
#endif

namespace TitleBars {

namespace {

#ifdef TITLEBARS_X11
// Null when there is no GUI application or it is not running on the X11 platform.
xcb_connection_t* connection()
{
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atom is kept in statics for the last connection asked, so the blocking round trip runs once
// per connection. A failed request is kept as XCB_ATOM_NONE for that connection too.
xcb_atom_t motifAtom(xcb_connection_t* c)
{
    static xcb_connection_t* askedOn = nullptr;
    static xcb_atom_t atom = xcb_atom_t(XCB_ATOM_NONE);
    if (askedOn != c) {
        static const char name[] = "_MOTIF_WM_HINTS";
        // The length leaves out the terminating NUL. only_if_exists is 0, so the server makes the
        // atom if it has none. The reply was allocated by xcb and is released with free.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
        atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        askedOn = c;
    }
    return atom;
}
#endif

class Rule final : public QObject
{
public:
    // Parented to the application, so it lives as long as that application and sees events for
    // every object in it.
    explicit Rule(QApplication* app)
        : QObject(app)
    {
        app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes after the native window is made and before it is mapped, so the
        // window manager frames it with these hints from the start. A spontaneous one (restored
        // from the task bar) finds them written already.
        if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow())
                write(w);
        }
        // Always false: the show event still reaches the window.
        return false;
    }
};

} // namespace

std::optional<MotifHints> hintsFor(Qt::WindowFlags flags, bool resizable)
{
    // The mask strips the hint bits and leaves only the window type. Popups, sheets, tooltips and
    // other types are left to the window manager.
    const Qt::WindowType type = Qt::WindowType(int(flags & Qt::WindowType_Mask));
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return std::nullopt;
    if (!(flags & Qt::CustomizeWindowHint) || !(flags & Qt::WindowTitleHint) || (flags & Qt::FramelessWindowHint))
        return std::nullopt;
    // Example: a Dialog with Customize, Title and Close hints and equal minimum and maximum sizes
    // gets functions FuncMove|FuncClose and decorations DecorBorder|DecorTitle, which is a title
    // bar with only a close button.
    MotifHints h;
    h.flags = MotifHints::Functions | MotifHints::Decorations;
    h.functions = MotifHints::FuncMove;
    h.decorations = MotifHints::DecorBorder | MotifHints::DecorTitle;
    if (resizable) {
        h.functions |= MotifHints::FuncResize;
        h.decorations |= MotifHints::DecorResizeHandle;
        // Maximise is only offered when resizing is, so a fixed-size window never gets it.
        if (flags & Qt::WindowMaximizeButtonHint) {
            h.functions |= MotifHints::FuncMaximize;
            h.decorations |= MotifHints::DecorMaximize;
        }
    }
    if (flags & Qt::WindowSystemMenuHint)
        h.decorations |= MotifHints::DecorMenu;
    // Close sets only a function bit, since the decoration enum has no close flag.
    if (flags & Qt::WindowCloseButtonHint)
        h.functions |= MotifHints::FuncClose;
    if (flags & Qt::WindowMinimizeButtonHint) {
        h.functions |= MotifHints::FuncMinimize;
        h.decorations |= MotifHints::DecorMinimize;
    }
    return h;
}

std::optional<MotifHints> hintsFor(const QWidget* window)
{
    if (!window || !window->isWindow())
        return std::nullopt;
    // Example: setFixedSize makes the minimum and maximum sizes equal, so that window counts as
    // not resizable.
    return hintsFor(window->windowFlags(), window->minimumSize() != window->maximumSize());
}

bool write(QWidget* window)
{
#ifdef TITLEBARS_X11
    const std::optional<MotifHints> hints = hintsFor(window);
    xcb_connection_t* c = hints ? connection() : nullptr;
    if (!c)
        return false;
    const xcb_atom_t atom = motifAtom(c);
    if (atom == XCB_ATOM_NONE)
        return false;
    // The words go in MotifHints field order; inputMode and status stay 0 as hintsFor leaves them.
    const quint32 words[5] = {hints->flags, hints->functions, hints->decorations, hints->inputMode, hints->status};
    // The property's type is the same atom, in 32-bit format with 5 items, replacing any earlier
    // value. The flush sends it now, since no reply is awaited.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, atom, 32, 5, words);
    xcb_flush(c);
    return true;
#else
    Q_UNUSED(window);
    return false;
#endif
}

std::optional<MotifHints> written(const QWidget* window)
{
#ifdef TITLEBARS_X11
    xcb_connection_t* c = connection();
    // internalWinId does not create a native window just to read one back; a window without one
    // yields none.
    if (!c || !window || !window->internalWinId())
        return std::nullopt;
    const xcb_atom_t atom = motifAtom(c);
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, xcb_window_t(window->internalWinId()), atom, atom, 0, 5);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    std::optional<MotifHints> read;
    // Only a 32-bit value of exactly five words (20 bytes) is read; any other shape yields none.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 5 * 4) {
        quint32 words[5];
        std::memcpy(words, xcb_get_property_value(reply), sizeof words);
        read = MotifHints{words[0], words[1], words[2], words[3], words[4]};
    }
    std::free(reply);
    return read;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

void install()
{
    // QPointer turns null once the Rule dies with its application, so a later application gets a
    // Rule of its own. A repeat call while one lives does nothing.
    static QPointer<QObject> installed;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || installed)
        return;
    installed = new Rule(app);
}

} // namespace TitleBars
