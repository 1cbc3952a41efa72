#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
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
        QTest::keyClick(f, Qt::Key_Tab);
    }
    return visited;
}
