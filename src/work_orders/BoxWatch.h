#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

// The events of the work-order boxes as their rules see them.
namespace BoxWatch {

// Hands every event of `target` to `handler`; true from it eats the event.
class Watch final : public QObject
{
public:
    using Handler = std::function<bool(QEvent*)>;
    Watch(QObject* target, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

// True when `event` is the user leaving `box` and no rule is moving the focus (`quiet` > 0):
// switching windows or opening a menu is not leaving. The box has then taken the focus-out
// itself, so the caller runs its rule and eats the event.
bool leaving(QWidget* box, QEvent* event, int quiet);

// A key typed into a line or text box: a to z arrive as A to Z while `upper`. True when the
// capital was typed here instead of the key.
bool typeUpper(QWidget* box, QEvent* event, bool upper);

// Counts a rule's focus moves for leaving().
class Quiet final
{
public:
    explicit Quiet(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Quiet() { --m_depth; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int& m_depth;
};

} // namespace BoxWatch
