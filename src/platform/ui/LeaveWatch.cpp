#include "platform/ui/LeaveWatch.h"

#include <QFocusEvent>
#include <QWidget>

LeaveWatch::LeaveWatch(QObject* owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("LeaveWatch"));
}

LeaveWatch& LeaveWatch::of(QWidget* window)
{
    if (auto* existing = window->findChild<LeaveWatch*>(QStringLiteral("LeaveWatch"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new LeaveWatch(window);
}

LeaveWatch::Rules& LeaveWatch::rulesOf(QWidget* box)
{
    if (!m_rules.contains(box)) {
        box->installEventFilter(this);
        connect(box, &QObject::destroyed, this, [this](QObject* gone) { m_rules.remove(gone); });
        m_rules[box].type = box->metaObject();
    }
    return m_rules[box];
}

void LeaveWatch::onLeave(QWidget* box, Rule rule)
{
    rulesOf(box).leave = std::move(rule);
}

void LeaveWatch::onEnter(QWidget* box, Rule rule)
{
    rulesOf(box).enter = std::move(rule);
}

bool LeaveWatch::byPerson(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool LeaveWatch::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::FocusIn && type != QEvent::FocusOut) || isQuiet() || !byPerson(event))
        return false;
    const auto found = m_rules.constFind(watched);
    // A box being destroyed with the focus in it (its window deleted under it) is left by no one,
    // and its window's rules would run on a half-destroyed window.
    if (found == m_rules.constEnd() || watched->metaObject() != found->type)
        return false;
    // A copy: the rule may replace the rules of its own box.
    const Rule rule = type == QEvent::FocusIn ? found->enter : found->leave;
    if (!rule)
        return false;
    const Quiet quiet(*this);
    m_boxTaking = true;
    watched->event(event);
    m_boxTaking = false;
    rule();
    return true;
}
