#pragma once

#include "work_orders/EmailNotices.h"
#include "work_orders/UnsentNotices.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

class FormPoster;

// Posts the e-mail notices one after another, at least nine seconds apart on the program's
// clock, while the windows stay usable: a save only adds its notices and returns. Each notice
// is posted exactly once and reported once, as sent (the server answered 2xx) or failed; a
// failed notice is not tried again behind the user's back. What an exit cannot post is kept
// (UnsentNotices) and posted shortly after the next start.
class NoticeQueue final : public QObject
{
    Q_OBJECT

public:
    static constexpr int SpacingSeconds = 9;
    // The last exit's notices wait this long after the start, so the start itself goes first.
    static constexpr int ResendDelaySeconds = 10;
    static constexpr int ExitWaitMs = 10000;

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
    bool isPosting() const { return m_inFlight.has_value(); }   // a post waits for its answer

    // Where an exit keeps what it could not post, and the notices the last exit kept there:
    // those still waiting join the queue ResendDelaySeconds later on the program's clock, and
    // keptDue() then hands over what was kept (to tell the user when the exit could not).
    // Without a place, an exit drops what waits and says how many.
    void keepUnsentIn(const QString& path);

    struct ExitReport
    {
        int kept = 0;                                // still waiting: kept for the next start
        int lost = 0;                                // waiting, but no place to keep them
        QList<EmailNotices::Notice> unanswered;      // posted without an answer: never posted again
        QString keepError;                           // why the kept notices could not be written

        bool isEmpty() const { return kept == 0 && lost == 0 && unanswered.isEmpty() && keepError.isEmpty(); }
    };
    // The program is ending (exit or idle log-out): what still waits is posted now, without
    // the spacing, while the event loop runs for at most `timeoutMs`. What was not posted by
    // then is kept; a post still without an answer is given up. `told`: the user is told of
    // the report now, so the next start does not tell again.
    ExitReport finishForExit(int timeoutMs = ExitWaitMs, bool told = true);

    // Checks the clock and starts the next post when it is due; the queue's own timer calls it.
    void pump();

Q_SIGNALS:
    void busyChanged(bool busy);   // the status label blinks while busy
    void started(const EmailNotices::Notice& notice);
    void sent(const EmailNotices::Notice& notice);
    // refused: the address or the server's certificate was refused (FormPoster::Result).
    void failed(const EmailNotices::Notice& notice, const QString& reason, bool refused);
    void keptDue(const UnsentNotices::Kept& kept);

private:
    void onFinished(quint64 id, const FormPoster::Result& result);
    void setBusy(bool busy);
    void takeKept();
    void rewriteKept();

    FormPoster& m_poster;
    QString m_server;
    std::deque<EmailNotices::Notice> m_waiting;
    std::optional<EmailNotices::Notice> m_inFlight;
    quint64 m_inFlightId = 0;
    QDateTime m_lastStart;
    QTimer m_timer;
    bool m_busy = false;
    bool m_exiting = false;
    QString m_keptPath;
    std::optional<UnsentNotices::Kept> m_kept;   // the last exit's, until due
    QDateTime m_keptDue;
};
