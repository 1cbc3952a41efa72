#pragma once

#include <QApplication>

#include <QStringList>

// The application object of the program: the last word for an error that a handler let
// through. Every handler catches its own errors where it starts (the slot, the event handler,
// the timer), since an error that unwinds through Qt's event delivery leaves it in an undefined
// state; what still arrives here is a fault of the program. Its message is shown in a critical
// box and the event loop goes on.
class GuardedApplication final : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The messages of the errors that reached notify() since the last call: the tests that drive
    // the program fail on any.
    static QStringList takeCaught();

private:
    bool m_reporting = false;
};
