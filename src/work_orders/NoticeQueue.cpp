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
    if (!m_timer.isActive())
        m_timer.start();
    pump();
}

void NoticeQueue::add(const QList<EmailNotices::Notice>& notices)
{
    for (const auto& n : notices)
        add(n);
}

void NoticeQueue::pump()
{
    if (m_inFlight || m_waiting.empty())
        return;
    const QDateTime now = Clock::now();
    if (!m_exiting && m_lastStart.isValid() && now < m_lastStart.addSecs(SpacingSeconds) && now >= m_lastStart)
        return;
    m_inFlight = m_waiting.front();
    m_waiting.pop_front();
    m_lastStart = now;
    const QString base = server();
    // The page is only a record of the last form; the post does not depend on it.
    try {
        EmailNotices::writePage(FormPoster::targetUrl(base, m_inFlight->path()).toString(), m_inFlight->fields);
    } catch (const VbError& e) {
        qWarning("The notice page could not be written: %s", qPrintable(e.description()));
    }
    Q_EMIT started(*m_inFlight);
    m_inFlightId = m_poster.post(base, m_inFlight->path(), m_inFlight->fields);
}

void NoticeQueue::onFinished(quint64 id, const FormPoster::Result& result)
{
    if (!m_inFlight || id != m_inFlightId)
        return;
    const EmailNotices::Notice notice = *m_inFlight;
    m_inFlight.reset();
    m_inFlightId = 0;
    if (result.ok)
        Q_EMIT sent(notice);
    else
        Q_EMIT failed(notice, result.reason);
    if (m_waiting.empty()) {
        m_timer.stop();
        setBusy(false);
    } else if (m_exiting) {
        pump();
    }
}

int NoticeQueue::finishForExit(int timeoutMs)
{
    m_exiting = true;
    pump();
    QDeadlineTimer deadline(timeoutMs);
    while (isBusy() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        pump();
    }
    const int unsent = static_cast<int>(m_waiting.size()) + (m_inFlight ? 1 : 0);
    if (unsent > 0)
        qWarning("%d e-mail notice(s) were not sent before the program ended.", unsent);
    m_waiting.clear();
    if (m_inFlight) {
        m_inFlight.reset();
        m_inFlightId = 0;
        m_poster.abortAll();
    }
    m_timer.stop();
    setBusy(false);
    m_exiting = false;
    return unsent;
}

void NoticeQueue::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}
