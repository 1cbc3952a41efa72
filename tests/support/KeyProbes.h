#pragma once

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QScrollArea>
#include <QWidget>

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
