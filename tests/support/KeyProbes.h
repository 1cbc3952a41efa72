#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

// What a person at the keyboard meets.

// Whether a person sees the whole of `w`: inside its window and inside the visible part of every
// scrolled area that holds it.
inline bool inView(const QWidget* w)
{
    if (!w || !w->isVisible())
        return false;
    const QWidget* window = w->window();
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QScrollArea*>(p);
        if (!area)
            continue;
        const QRect r(w->mapTo(area->viewport(), QPoint()), w->size());
        if (!area->viewport()->rect().contains(r))
            return false;
    }
    return window->rect().contains(QRect(w->mapTo(window, QPoint()), w->size()));
}

// Keys as the window system sends them: to the active window, which hands them to the widget the
// application has the focus on, through every filter a person's keys pass. `focus` is the widget
// the test expects to hold the focus (a box inside it, such as a combo box's line edit, counts as
// it); keys for a window that is not active, or a focus elsewhere, fail the test and go nowhere.
namespace WindowKeys {

inline QWindow* windowFor(const QWidget* focus)
{
    const QWidget* top = focus ? focus->window() : nullptr;
    if (!QTest::qVerify(top && QApplication::activeWindow() == top, "active window", "keys go to the active window only", __FILE__,
                        __LINE__))
        return nullptr;
    const QWidget* has = QApplication::focusWidget();
    const bool holds = has && (has == focus || focus->isAncestorOf(has) || focus->hasFocus());
    if (!QTest::qVerify(holds, "focus", qPrintable(QStringLiteral("%1 does not hold the focus (%2 does)")
                                                       .arg(focus->objectName(), has ? has->objectName() : QStringLiteral("nothing"))),
                        __FILE__, __LINE__))
        return nullptr;
    return top->windowHandle();
}

inline void click(const QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWindow* window = windowFor(focus))
        QTest::keyClick(window, key, modifiers);
}

inline void click(const QWidget* focus, char key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWindow* window = windowFor(focus))
        QTest::keyClick(window, key, modifiers);
}

// Typed a character at a time, as a person types; each key checked as the first, since what a key
// sets off may hand the keyboard to another box or window.
inline void type(const QWidget* focus, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QWindow* window = windowFor(focus);
        if (!window)
            return;
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            QTest::keyClick(window, char(c.unicode()));
            continue;
        }
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

} // namespace WindowKeys

// Counts the shortcut presses that reach an action, and keeps them from running it.
class ShortcutCatcher final : public QObject
{
public:
    explicit ShortcutCatcher(QObject* action) { action->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        ++count;
        return true;
    }
};

// The objectNames Tab visits from `first`, `count` of them; empty when a stop is out of view,
// with `outOfView` naming it.
inline QStringList tabWalk(QWidget* first, qsizetype count, QString* outOfView)
{
    first->setFocus();
    QStringList visited;
    for (qsizetype i = 0; i < count; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            break;
        visited << f->objectName();
        if (!inView(f)) {
            *outOfView = f->objectName();
            return {};
        }
        WindowKeys::click(f, Qt::Key_Tab);
    }
    return visited;
}
