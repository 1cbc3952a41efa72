#pragma once

#include "work_orders/EmailNotices.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

class FormPoster;

// Posts the e-mail notices one after another, at least nine seconds apart on the program's
// clock, while the windows stay usable: a save only adds its notices and returns. Each notice
// is posted exactly once and reported once, as sent (the server answered 2xx) or failed; a
// failed notice is not tried again behind the user's back.
class NoticeQueue final : public QObject
{
    Q_OBJECT

public:
    static constexpr int SpacingSeconds = 9;

    // `poster` must outlive the queue. The server is read from the settings at each post
    // unless a test sets one.
    explicit NoticeQueue(FormPoster& poster, QObject* parent = nullptr);
    ~NoticeQueue() override;

    void setServer(const QString& base) { m_server = base; }
    QString server() const;

    void add(const EmailNotices::Notice& notice);
    void add(const QList<EmailNotices::Notice>& notices);

    int waiting() const { return static_cast<int>(m_waiting.size()); }
    bool isBusy() const { return !m_waiting.empty() || m_inFlight.has_value(); }

    // The program is ending (exit or idle log-out): what still waits is posted now, without
    // the spacing, while the event loop runs for at most `timeoutMs`. Returns how many notices
    // were not posted by then; those are dropped.
    int finishForExit(int timeoutMs = 20000);

    // Checks the clock and starts the next post when it is due; the queue's own timer calls it.
    void pump();

Q_SIGNALS:
    void busyChanged(bool busy);   // the status label blinks while busy
    void started(const EmailNotices::Notice& notice);
    void sent(const EmailNotices::Notice& notice);
    void failed(const EmailNotices::Notice& notice, const QString& reason);

private:
    void onFinished(quint64 id, const FormPoster::Result& result);
    void setBusy(bool busy);

    FormPoster& m_poster;
    QString m_server;
    std::deque<EmailNotices::Notice> m_waiting;
    std::optional<EmailNotices::Notice> m_inFlight;
    quint64 m_inFlightId = 0;
    QDateTime m_lastStart;
    QTimer m_timer;
    bool m_busy = false;
    bool m_exiting = false;
};
