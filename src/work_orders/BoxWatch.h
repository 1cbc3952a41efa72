#pragma once

#include <QObject>

#include <functional>

class QEvent;
class QWidget;

// The events of the work-order boxes as their rules see them; leaving a box is LeaveWatch's.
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

// A key typed into a line or text box: a to z arrive as A to Z while `upper`. True when the
// capital was typed here instead of the key.
bool typeUpper(QWidget* box, QEvent* event, bool upper);

} // namespace BoxWatch
