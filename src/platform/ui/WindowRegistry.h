#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// The program's loaded windows, looked up by name: the one place that knows which windows
// exist, loads a window on first use, shows it, closes it again (a window may refuse in its
// closeEvent), and closes all but the main window on the way out. Windows reach one another,
// the main window included, through here rather than through pointers of their own.
//
// It also keeps the activity flag `moved` that the idle log-out reads: mouse movement over the
// background of a window that reports activity sets it. Moving over a control (a button, an
// entry box, a list, a label) does not count, nor does typing. A widget counts as background
// when it is the window itself or a plain container (QWidget, QFrame, QGroupBox, QStackedWidget,
// QSplitter, QScrollArea and their viewports); the property "twBackground" (true/false) on a
// widget overrides that.
//
// Closing a registered window unloads it: it is deleted, and the next load makes a fresh one,
// as a window that runs its load again. A window that only wants to go out of sight hides.
class WindowRegistry final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowRegistry)

public:
    using Factory = std::function<QWidget*()>;
    enum class Activity { Reports, Silent };

    explicit WindowRegistry(QObject* parent = nullptr);
    ~WindowRegistry() override;

    static WindowRegistry& instance();

    // Teaches the registry how to make the window `name` when it is first loaded.
    void registerWindow(const QString& name, Factory factory, Activity activity = Activity::Reports);

    // Adds a window made elsewhere under its objectName (which must be set).
    void add(QWidget* window, Activity activity = Activity::Reports);

    // The loaded window, made through its factory when needed; nullptr for a name it does not know.
    QWidget* load(const QString& name);
    // The window named after its class, made with `new W` on first use.
    template <class W>
    W* load()
    {
        const QString name = QString::fromLatin1(W::staticMetaObject.className());
        if (!m_factories.contains(name))
            registerWindow(name, [] { return new W; });
        return qobject_cast<W*>(load(name));
    }

    // Loads when needed, shows non-modal and brings it to the front.
    QWidget* show(const QString& name);
    // Loads when needed and shows modal; returns when the window is hidden or gone, with the
    // dialog's result for a QDialog (0 otherwise). A window that closed is deleted by then, so
    // it hands its answers on before it closes.
    int showModal(const QString& name);

    bool isLoaded(const QString& name) const;
    QWidget* find(const QString& name) const;
    template <class W>
    W* find(const QString& name) const { return qobject_cast<W*>(find(name)); }
    QStringList loadedNames() const;   // in the order the windows were loaded
    QStringList registeredNames() const { return m_factories.keys(); }   // every window it can make

    // Closes the window; false when it refused (and so is still loaded). Not loaded: true.
    bool unload(const QString& name);
    // Closes every loaded window except `keep` (nullptr closes all), in the order they were
    // loaded; one that refuses stays open and the rest still close. False when any refused.
    bool unloadAllBut(QWidget* keep);

    // The windows a search or a new colour closes (lists and viewers that would show stale work):
    // each subsystem names its own.
    void closeForSearch(const QString& name);
    void unloadForSearch();

    bool moved() const { return m_moved; }
    void setMoved(bool moved) { m_moved = moved; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString name;
        QPointer<QWidget> window;
        const QObject* identity = nullptr;   // to recognise the window in its destroyed signal
        Activity activity = Activity::Reports;
    };
    struct Known {
        Factory factory;
        Activity activity = Activity::Reports;
    };

    void adopt(const QString& name, QWidget* window, Activity activity);
    void watch(QWidget* widget);
    void forget(const QObject* window);
    qsizetype indexOf(const QString& name) const;
    const Entry* entryOf(const QObject* window) const;
    QWidget* reportingWindowOf(QWidget* widget) const;
    bool isBackground(const QWidget* widget) const;

    QList<Entry> m_loaded;               // load order, for the exit step
    QHash<QString, Known> m_factories;   // names compared exactly
    QStringList m_closedForSearch;
    bool m_moved = false;
};
