#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QEvent;
class QWidget;

// The rules a window runs as a person enters or leaves its boxes. Another window taking the
// focus (a message box, the main window) or a list or menu opening neither enters nor leaves a
// box; and while a rule runs, or a Quiet lives, no rule starts, so that a rule's own message and
// focus moves start no second rule. The box takes its focus event first, so a rule finds it
// already entered or left; the window sees the event no more.
class LeaveWatch final : public QObject
{
public:
    using Rule = std::function<void()>;

    explicit LeaveWatch(QObject* owner);
    // The one watcher of `window`, made at the first call: every part of a window that has
    // leave rules shares it, so that no rule of one part starts while a rule of another runs.
    static LeaveWatch& of(QWidget* window);

    void onLeave(QWidget* box, Rule rule);
    void onEnter(QWidget* box, Rule rule);

    // No rule starts while one lives: a step that moves the focus on the window's behalf.
    class Quiet final
    {
    public:
        explicit Quiet(LeaveWatch& watch)
            : m_depth(watch.m_depth)
        {
            ++m_depth;
        }
        ~Quiet() { --m_depth; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        int& m_depth;
    };

    // No rule runs any more: the window's boxes are left for good (it is closing).
    void stop() { m_stopped = true; }

    // True while a rule runs or a Quiet lives, and once stopped.
    bool isQuiet() const { return m_depth > 0 || m_stopped; }

    // True while a watched box takes its own focus event, before its rule: what the box does
    // then (a list choosing the entry typed) is not the user's doing.
    bool boxTakingFocus() const { return m_boxTaking; }

    // True when the focus event `event` is a person's: switching windows or opening a list or
    // menu is not.
    static bool byPerson(const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Rules
    {
        Rule enter;
        Rule leave;
        const QMetaObject* type = nullptr;   // the box's own class, which it loses once its destructor runs
    };
    Rules& rulesOf(QWidget* box);

    QHash<const QObject*, Rules> m_rules;
    int m_depth = 0;
    bool m_stopped = false;
    bool m_boxTaking = false;
};
