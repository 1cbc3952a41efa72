/*
 * Counts the live ReportWriting objects to mark a report being written. While any is alive, work
 * given to afterwards is queued, and when the last one is destroyed each queued task whose context
 * still lives is posted to the event loop. The event helpers run the loop without user input, and
 * letFirstScreenPaint waits at most 100 ms for a view's first paint.
 */
#include "common/reports/ReportWriting.h"

#include "common/reports/ReportTextView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace {

// Nested writers count up, so only the outermost destructor releases the queue.
int s_writing = 0;

struct PutOff
{
    QPointer<QObject> context;
    std::function<void()> run;
};

std::vector<PutOff>& putOff()
{
    static std::vector<PutOff> waiting;
    return waiting;
}

constexpr int FirstScreenWaitMs = 100;

} // namespace

ReportWriting::ReportWriting()
{
    ++s_writing;
}

ReportWriting::~ReportWriting()
{
    if (--s_writing > 0)
        return;
    for (PutOff& p : std::exchange(putOff(), {})) {
        // A context deleted meanwhile drops its task unrun.
        if (p.context)
            QTimer::singleShot(0, p.context, std::move(p.run));
    }
}

bool ReportWriting::active()
{
    return s_writing > 0;
}

void ReportWriting::afterwards(QObject* context, std::function<void()> run)
{
    if (active())
        putOff().push_back(PutOff{context, std::move(run)});
    else
        QTimer::singleShot(0, context, std::move(run));
}

void ReportWriting::letEventsThrough()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ReportWriting::letFirstScreenPaint(ReportTextView* view)
{
    const QPointer<ReportTextView> shown(view);
    letEventsThrough();
    if (!shown || shown->hasPainted())
        return;
    // A window system that maps the window later: wait for it, not for ever.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(FirstScreenWaitMs);
    // Ends on first paint, the view's deletion or the timer's expiry; WaitForMoreEvents blocks
    // rather than spinning.
    while (shown && !shown->hasPainted() && wake.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}
