/*
 * Catches any error that escapes an event's delivery, keeps its message, logs it and shows it in a
 * critical box, then lets the event loop go on. takeCaught hands over the kept messages, and
 * m_reporting stops an error raised while the box is up from opening a second box.
 */
#include "platform/ui/GuardedApplication.h"

#include "platform/ui/Dialogs.h"

#include <exception>
#include <utility>

namespace {
QStringList s_caught;
}

QStringList GuardedApplication::takeCaught()
{
    // Swaps in an empty list, so each message is handed over once.
    return std::exchange(s_caught, QStringList());
}

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());   // a VbError reads "Error <number>: <description>"
    } catch (...) {
    }
    // An error that is not a std::exception, or has a blank what(), gets the fixed wording, so no
    // empty message is kept or shown.
    if (message.trimmed().isEmpty())
        message = QStringLiteral("An unexpected error stopped the last command.");
    s_caught << message;
    qWarning("An error was not caught by its handler: %s", qPrintable(message));
    // An error while its box is up is only noted, not stacked on top of it.
    if (m_reporting) {
        qWarning("Error while an error is shown: %s", qPrintable(message));
        return false;
    }
    m_reporting = true;
    try {
        Dialogs::instance().msgBox(message, MsgButtons::OKOnly, MsgIcon::Critical, QString());
    } catch (...) {
        qWarning("The error could not be shown: %s", qPrintable(message));
    }
    m_reporting = false;
    return false;
}
