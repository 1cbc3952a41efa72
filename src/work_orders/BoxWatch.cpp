/*
 * Lets a plain function handle a work-order box's events, and turns lower-case letters typed into
 * line or text boxes into capitals. Watch becomes the target's child, so it is deleted with the
 * target, and passes each of the target's events to its handler.
 */
#include "work_orders/BoxWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace BoxWatch {

Watch::Watch(QObject* target, Handler handler)
    : QObject(target)
    , m_handler(std::move(handler))
{
    target->installEventFilter(this);
}

bool Watch::eventFilter(QObject*, QEvent* event)
{
    return m_handler(event);
}

bool typeUpper(QWidget* box, QEvent* event, bool upper)
{
    if (!upper || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Only a key that types exactly one character and is held with neither Ctrl nor Alt is
    // changed, so shortcuts such as Ctrl+C pass through untouched.
    if (key->text().size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = key->text().at(0);
    if (c < u'a' || c > u'z')
        return false;
    // The letter is shifted by its distance from 'a': 'q' becomes 'Q'.
    const QString capital(QChar(c.unicode() - u'a' + u'A'));
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        if (e->isReadOnly())
            return false;
        // Sent anew, so that any typing limit set on the box still applies.
        QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), capital);
        // The resent event comes back through this filter, but its text is now a capital, outside
        // a to z, so it passes on and is not changed twice.
        QCoreApplication::sendEvent(e, &replaced);
        return true;
    }
    if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
        if (p->isReadOnly())
            return false;
        // Inserted at the cursor; a selection is replaced by the capital.
        p->textCursor().insertText(capital);
        return true;
    }
    return false;
}

} // namespace BoxWatch
