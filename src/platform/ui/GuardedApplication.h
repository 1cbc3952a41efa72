#pragma once

#include <QApplication>

// The application object of the program: the last resort for an error that a handler let
// through. The error's message is shown in a critical box and the event loop goes on, so the
// program keeps answering; what the handler had begun is undone by the guards it unwound.
class GuardedApplication final : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool m_reporting = false;
};
