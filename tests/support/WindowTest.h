#pragma once

// What the window tests share: the program started through its own entry routine, up to the
// main window or the log-in window, and everything put back between tests.
#include <QObject>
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

// The main window's controls and menu items by objectName, as a test finds them (the program
// reaches its own typed). A missing name is said as the program says it, which fails the test.
QObject* named(const Form1* main, const QString& name);
template <class T = QWidget>
T* control(const Form1* main, const QString& name)
{
    return qobject_cast<T*>(named(main, name));
}
QString caption(const Form1* main, const QString& name);   // as Form1::caption reads it
void setCaption(Form1* main, const QString& name, const QString& text);
bool isLocked(const Form1* main, const QString& name);
void setLocked(Form1* main, const QString& name, bool locked);
void setShown(Form1* main, const QString& name, bool shown);
void setEnabledNamed(Form1* main, const QString& name, bool enabled);

// Deletes every loaded window, releases the instance lock and resets Program, so that the next
// test starts the program afresh.
void closeProgram();

} // namespace WindowTest
