#pragma once

// What the window tests share: the program started through its own entry routine, up to the
// main window or the log-in window, and everything put back between tests.
#include <QString>

class Form1;
class Form4;
class QWidget;

namespace WindowTest {

// Starts the program and waits until the main window shows and its start-up timers have run;
// nullptr when it did not come up.
Form1* startToMainWindow();

// Waits for the main window (after a log-in, say) and its start-up timers.
Form1* waitForMainWindow();
// The one-shot start-up timers of the window (Timer1, Timer3) have run.
bool startupTimersDone(const QWidget* window);

// Starts the program and waits for its log-in window (a fixture with protection on).
Form4* startToLogIn();
Form4* loginWindow();   // nullptr when not loaded

// Types the name and the password into the log-in window and presses OK.
void logIn(Form4* login, const QString& name, const QString& password);

// Deletes every loaded window, releases the instance lock and resets Program, so that the next
// test starts the program afresh.
void closeProgram();

} // namespace WindowTest
