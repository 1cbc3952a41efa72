/*
 * Holds notices in a deque and posts them one at a time through the shared FormPoster, driven by a
 * 200 ms timer that calls pump() while anything waits, is in flight or is kept from the last exit.
 * pump() starts a post only when none is in flight and the spacing since the last start has
 * passed. onFinished() matches the poster's answer by id, reports it and frees the slot for the
 * next pump(). Notices kept by the last exit stay in m_kept until due, then join the front of the
 * queue; finishForExit() drops the spacing, pumps inside short nested event loops and writes what
 * is left to the kept file.
 */
#include "work_orders/NoticeQueue.h"

#include "platform/Environment.h"
#include "platform/FormPoster.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "common/Keys.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QtDebug>

NoticeQueue::NoticeQueue(FormPoster& poster, QObject* parent)
    : QObject(parent)
    , m_poster(poster)
{
    // The clock may be a test's fixed one, so the queue looks at it often instead of waiting
    // nine real seconds.
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &NoticeQueue::pump);
    connect(&m_poster, &FormPoster::finished, this, &NoticeQueue::onFinished);
}

NoticeQueue::~NoticeQueue()
{
    // Cuts the poster's answers off from onFinished() once the queue's destruction begins.
    disconnect(&m_poster, nullptr, this, nullptr);
}

QString NoticeQueue::server() const
{
    return m_server.isEmpty() ? Settings::get(CommonKeys::MakerWebAddress) : m_server;
}

void NoticeQueue::add(const EmailNotices::Notice& notice)
{
    m_waiting.push_back(notice);
    setBusy(true);
    // QTimer::start() on a running timer restarts its interval, so the timer is only started when
    // stopped.
    if (!m_timer.isActive())
        m_timer.start();
    // Posts at once when nothing is in flight and the spacing allows; otherwise a later timer tick
    // does it.
    pump();
}

void NoticeQueue::add(const QList<EmailNotices::Notice>& notices)
{
    for (const auto& n : notices)
        add(n);
}

void NoticeQueue::keepUnsentIn(const QString& path)
{
    m_keptPath = path;
    QString problem;
    UnsentNotices::Kept kept = UnsentNotices::read(path, &problem);
    if (!problem.isEmpty())
        qWarning("%s", qPrintable(problem));
    // An empty result leaves m_kept unset, so nothing comes due and keptDue() is never emitted.
    if (kept.isEmpty())
        return;
    m_kept = std::move(kept);
    // Example: called at t = 0 s, the kept notices come due at t = 10 s on the program's clock.
    m_keptDue = Clock::now().addSecs(ResendDelaySeconds);
    if (!m_timer.isActive())
        m_timer.start();
}

void NoticeQueue::takeKept()
{
    // Copied because m_kept is reset before the signal hands the notices on.
    const UnsentNotices::Kept kept = *m_kept;
    m_kept.reset();
    // Walking backwards with push_front keeps their saved order ahead of anything added meanwhile:
    // kept [A, B] before waiting [C] gives [A, B, C].
    for (auto it = kept.waiting.crbegin(); it != kept.waiting.crend(); ++it)
        m_waiting.push_front(*it);
    if (!kept.waiting.isEmpty())
        setBusy(true);
    // The file is rewritten with told set, so a later start does not tell of these notices again.
    rewriteKept();
    Q_EMIT keptDue(kept);
}

// The file holds the last exit's notices not posted yet, told of.
void NoticeQueue::rewriteKept()
{
    UnsentNotices::Kept left;
    left.told = true;
    // Only notices from the last run still waiting stay in the file; one just taken for posting is
    // already off m_waiting, so it is never kept again.
    for (const EmailNotices::Notice& n : m_waiting) {
        if (n.fromLastRun)
            left.waiting << n;
    }
    try {
        UnsentNotices::write(m_keptPath, left);
    } catch (const VbError& e) {
        qWarning("The kept e-mail notices could not be updated: %s", qPrintable(e.description()));
    }
}

void NoticeQueue::pump()
{
    if (m_kept && !m_exiting) {
        const QDateTime now = Clock::now();
        // A clock set back counts as due, as with the spacing.
        if (now >= m_keptDue || now < m_keptDue.addSecs(-ResendDelaySeconds))
            takeKept();
    }
    if (m_inFlight || m_waiting.empty()) {
        // With nothing waiting and nothing in flight the timer stops, unless kept notices are
        // still to come due.
        if (!m_inFlight && !m_kept)
            m_timer.stop();
        return;
    }
    const QDateTime now = Clock::now();
    // Example: last start at 100 s; at 105 s the post waits, at 109 s or later it goes, and at 95
    // s (clock set back) it goes too. Exiting skips the check.
    if (!m_exiting && m_lastStart.isValid() && now < m_lastStart.addSecs(SpacingSeconds) && now >= m_lastStart)
        return;
    m_inFlight = m_waiting.front();
    m_waiting.pop_front();
    m_lastStart = now;
    if (m_inFlight->fromLastRun)
        rewriteKept();   // posted now: never again, whatever follows
    const QString base = server();
    // The page is only a record of the last form; the post does not depend on it.
    try {
        EmailNotices::writePage(FormPoster::targetUrl(base, m_inFlight->path()).toString(), m_inFlight->fields);
    } catch (const VbError& e) {
        qWarning("The notice page could not be written: %s", qPrintable(e.description()));
    }
    Q_EMIT started(*m_inFlight);
    // The returned id ties the poster's later finished signal to this notice.
    m_inFlightId = m_poster.post(base, m_inFlight->path(), m_inFlight->fields);
}

void NoticeQueue::onFinished(quint64 id, const FormPoster::Result& result)
{
    // Answers with another id, or to a post already given up at exit, are ignored.
    if (!m_inFlight || id != m_inFlightId)
        return;
    const EmailNotices::Notice notice = *m_inFlight;
    m_inFlight.reset();
    m_inFlightId = 0;
    if (result.ok)
        Q_EMIT sent(notice);
    else
        Q_EMIT failed(notice, result.reason, result.refused);
    if (m_waiting.empty()) {
        if (!m_kept)
            m_timer.stop();
        setBusy(false);
    } else if (m_exiting) {
        pump();
    }
}

NoticeQueue::ExitReport NoticeQueue::finishForExit(int timeoutMs, bool told)
{
    ExitReport report;
    m_exiting = true;
    // The last exit's notices that were not due yet go with the rest.
    if (m_kept) {
        // The same reverse push_front as takeKept(), so kept notices go first and in their order.
        for (auto it = m_kept->waiting.crbegin(); it != m_kept->waiting.crend(); ++it)
            m_waiting.push_front(*it);
        // The last exit's unanswered posts join this report only when nobody was told of them
        // then.
        if (!m_kept->told)
            report.unanswered = m_kept->unanswered;
        m_kept.reset();
    }
    pump();
    QDeadlineTimer deadline(timeoutMs);
    // Each turn runs the event loop for up to 20 ms so the poster can deliver its answer, then
    // pumps again; with 10000 ms that is at most about 500 turns.
    while (isBusy() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        pump();
    }
    // A post still without an answer at the deadline counts as unanswered and is aborted, not put
    // back in the waiting list.
    if (m_inFlight) {
        report.unanswered.prepend(*m_inFlight);
        m_inFlight.reset();
        m_inFlightId = 0;
        m_poster.abortAll();
    }
    UnsentNotices::Kept kept;
    kept.told = told;
    kept.waiting = QList<EmailNotices::Notice>(m_waiting.begin(), m_waiting.end());
    kept.unanswered = report.unanswered;
    if (m_keptPath.isEmpty()) {
        report.lost = int(kept.waiting.size());
    } else {
        try {
            UnsentNotices::write(m_keptPath, kept);
            report.kept = int(kept.waiting.size());
        } catch (const VbError& e) {
            report.lost = int(kept.waiting.size());
            report.keepError = e.description();
        }
    }
    m_waiting.clear();
    m_timer.stop();
    setBusy(false);
    // Cleared so notices added afterwards are spaced again.
    m_exiting = false;
    return report;
}

void NoticeQueue::setBusy(bool busy)
{
    // busyChanged is emitted only on a real change.
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}
