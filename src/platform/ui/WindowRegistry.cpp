#include "platform/ui/WindowRegistry.h"

#include "platform/RunningWork.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyboardRules.h"
#include "platform/ui/TitleBars.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>

namespace {

const char* const kBackgroundProperty = "twBackground";

// Ends a modal run when its window goes out of sight.
class HideWatcher final : public QObject
{
public:
    explicit HideWatcher(QEventLoop& loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

bool isExactly(const QWidget* widget, const QMetaObject& meta)
{
    return widget->metaObject() == &meta;
}

} // namespace

WindowRegistry::WindowRegistry(QObject* parent)
    : QObject(parent)
{
}

WindowRegistry::~WindowRegistry()
{
    // Widgets may only be deleted while the application object lives; at the very end of the
    // program the remaining windows go with the process.
    if (!QCoreApplication::instance())
        return;
    const QList<Entry> loaded = m_loaded;
    m_loaded.clear();
    for (const Entry& e : loaded)
        if (e.window)
            delete e.window.data();
}

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerWindow(const QString& name, Factory factory, Activity activity)
{
    m_factories.insert(name, Known{std::move(factory), activity});
}

void WindowRegistry::add(QWidget* window, Activity activity)
{
    if (!window)
        return;
    if (window->objectName().isEmpty()) {
        qWarning("WindowRegistry: a window without an objectName cannot be registered");
        return;
    }
    adopt(window->objectName(), window, activity);
}

QWidget* WindowRegistry::load(const QString& name)
{
    if (QWidget* w = find(name))
        return w;
    const auto known = m_factories.constFind(name);
    if (known == m_factories.constEnd() || !known->factory) {
        qWarning("WindowRegistry: no window named %s", qPrintable(name));
        return nullptr;
    }
    QWidget* window = known->factory();
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(name);
    adopt(name, window, known->activity);
    return window;
}

QWidget* WindowRegistry::show(const QString& name)
{
    QWidget* window = load(name);
    if (!window)
        return nullptr;
    window->show();
    window->raise();
    window->activateWindow();
    // The window system answers later: a box asked before then must not bring back the window
    // that is active now.
    Dialogs::broughtToFront(window);
    return window;
}

int WindowRegistry::showModal(const QString& name)
{
    QWidget* window = load(name);
    if (!window)
        return 0;
    QPointer<QWidget> guard(window);
    // The exit closes it through its own close steps (or, when it will not close, hides it, which
    // ends its loop all the same), and runs once its loop has returned.
    const RunningWork listed(QStringLiteral("window ") + name, [guard] {
        if (guard && !guard->close() && guard)
            guard->hide();
    });
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return dialog->exec();
    QEventLoop loop;
    HideWatcher watcher(loop);
    window->installEventFilter(&watcher);
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    if (window->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
    return 0;
}

bool WindowRegistry::isLoaded(const QString& name) const
{
    return find(name) != nullptr;
}

QWidget* WindowRegistry::find(const QString& name) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? nullptr : m_loaded.at(i).window.data();
}

QStringList WindowRegistry::loadedNames() const
{
    QStringList names;
    for (const Entry& e : m_loaded)
        if (e.window)
            names << e.name;
    return names;
}

bool WindowRegistry::unload(const QString& name)
{
    QWidget* window = find(name);
    if (!window)
        return true;
    if (!window->close())
        return false;
    forget(window);
    return true;
}

bool WindowRegistry::unloadAllBut(QWidget* keep)
{
    // Windows loaded by an unload handler while this runs are not part of this round.
    QList<QPointer<QWidget>> round;
    for (const Entry& e : std::as_const(m_loaded))
        if (e.window && e.window != keep)
            round << e.window;
    bool all = true;
    for (const QPointer<QWidget>& window : std::as_const(round)) {
        if (!window)
            continue;   // closed by another window's unload handler
        if (window->close())
            forget(window);
        else
            all = false;
    }
    return all;
}

void WindowRegistry::adopt(const QString& name, QWidget* window, Activity activity)
{
    const qsizetype existing = indexOf(name);
    if (existing >= 0) {
        if (m_loaded.at(existing).window == window)
            return;
        qWarning("WindowRegistry: a second window named %s replaces the first", qPrintable(name));
        m_loaded.removeAt(existing);
    }
    KeyboardRules::install();
    TitleBars::install();
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_loaded.append(Entry{name, window, window, activity});
    connect(window, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
    window->installEventFilter(this);
    if (activity == Activity::Reports)
        watch(window);
}

void WindowRegistry::watch(QWidget* widget)
{
    if (isBackground(widget)) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);   // a second install only moves it to the front
    }
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            watch(w);
}

void WindowRegistry::forget(const QObject* window)
{
    for (qsizetype i = 0; i < m_loaded.size(); ++i) {
        if (m_loaded.at(i).identity == window) {
            m_loaded.removeAt(i);
            return;
        }
    }
}

qsizetype WindowRegistry::indexOf(const QString& name) const
{
    for (qsizetype i = 0; i < m_loaded.size(); ++i)
        if (m_loaded.at(i).name == name && m_loaded.at(i).window)
            return i;
    return -1;
}

const WindowRegistry::Entry* WindowRegistry::entryOf(const QObject* window) const
{
    for (const Entry& e : m_loaded)
        if (e.identity == window && e.window)
            return &e;
    return nullptr;
}

bool WindowRegistry::isBackground(const QWidget* widget) const
{
    const QVariant marked = widget->property(kBackgroundProperty);
    if (marked.isValid())
        return marked.toBool();
    if (widget->isWindow())
        return true;
    // The viewport of an item view or text box is part of that control.
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
        area && area->viewport() == widget)
        return isExactly(area, QScrollArea::staticMetaObject) && isBackground(area);
    return isExactly(widget, QWidget::staticMetaObject) || isExactly(widget, QFrame::staticMetaObject)
        || isExactly(widget, QGroupBox::staticMetaObject) || isExactly(widget, QStackedWidget::staticMetaObject)
        || isExactly(widget, QSplitter::staticMetaObject) || isExactly(widget, QScrollArea::staticMetaObject);
}

bool WindowRegistry::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        // Let the window decide first, so that a window the user closed is unloaded at once
        // rather than when its deferred deletion comes round.
        if (const Entry* e = entryOf(watched)) {
            const QObject* identity = e->identity;
            watched->event(event);
            if (event->isAccepted())
                forget(identity);
            return true;
        }
        return false;
    case QEvent::ChildPolished: {
        // Controls made after the window was registered.
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        auto* parent = qobject_cast<QWidget*>(watched);
        if (child && parent && !child->isWindow() && reportingWindowOf(parent))
            watch(child);
        return false;
    }
    case QEvent::MouseMove: {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* window = widget ? reportingWindowOf(widget) : nullptr;
        if (!window)
            return false;
        // A control that tracks the mouse and passes the move on must not count as background.
        const QPoint at = widget->mapTo(window, static_cast<QMouseEvent*>(event)->position().toPoint());
        QWidget* under = window->childAt(at);
        if (isBackground(under ? under : window))
            m_moved = true;
        return false;
    }
    default:
        return false;
    }
}

QWidget* WindowRegistry::reportingWindowOf(QWidget* widget) const
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (const Entry* e = entryOf(w))
            return e->activity == Activity::Reports ? e->window.data() : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void WindowRegistry::closeForSearch(const QString& name)
{
    if (!m_closedForSearch.contains(name))
        m_closedForSearch.append(name);
}

void WindowRegistry::unloadForSearch()
{
    for (const QString& name : std::as_const(m_closedForSearch))
        if (isLoaded(name))
            unload(name);
}
