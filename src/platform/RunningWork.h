#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The one list of work whose loop runs now on the window thread: a backup's or a restore's worker
// behind its progress box, a download, a report being written, a message box, a modal window.
// Every way out of the program asks any() first, cancels what can stop early (cancelAll) and
// runs only once the loops have returned: a window, the connection or the application object
// never goes from under a loop still running over it, and no worker thread outlives them.
// Made, asked and ended on the window thread only.
class RunningWork final
{
public:
    // Listed for its lifetime; `cancel` (none: the work is let finish) asks it to stop soon.
    explicit RunningWork(QString what, std::function<void()> cancel = {});
    ~RunningWork();
    RunningWork(const RunningWork&) = delete;
    RunningWork& operator=(const RunningWork&) = delete;

    // The program asked this work to stop (an exit waits for it): what follows it should not
    // start anything new.
    bool cancelled() const { return m_cancelled; }

    static bool any();
    static QStringList running();   // what each runs, the outermost first
    // Asks every listed work to stop, the innermost first: an outer loop returns only after
    // the inner ones have.
    static void cancelAll();

private:
    QString m_what;
    std::function<void()> m_cancel;
    bool m_cancelled = false;
};
