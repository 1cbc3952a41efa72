#pragma once

#include "work_orders/EmailNotices.h"

#include <QObject>

class Form1;
class FormPoster;
class NoticeQueue;
class QTimer;

// The e-mail notices of the main window: one poster and one queue for the whole run, the
// notices of a save, the one-off notice of the Edit menu, the blinking status label while
// posts wait, and the maker's e-mail page. Lives as a child of the main window.
class NoticeSender final : public QObject
{
    Q_OBJECT

public:
    explicit NoticeSender(Form1& main);
    ~NoticeSender() override;

    // The sender of that main window; nullptr before installNoticeSender().
    static NoticeSender* of(const Form1& main);

    FormPoster& poster() { return *m_poster; }
    NoticeQueue& queue() { return *m_queue; }

    // The order on screen has just been saved as number `orderNumber`: its notices of `kind`
    // (new order: one per recipient; completion: to the order's own address) join the queue
    // with the values it was saved with.
    void orderSaved(EmailNotices::Kind kind, int orderNumber);

    // The values of the order on the screen, as the notices carry them.
    EmailNotices::OrderValues shownValues() const;

    void mnuEmailCurrentWorkOrder_Click();
    // The maker's e-mail page in the desktop's browser.
    void mnuEmailCoWorker_Click();

    // The program is ending: what still waits goes now, for a bounded time, and nobody is asked.
    void finishForExit();

private:
    void onBusy(bool busy);
    void onFailed(const EmailNotices::Notice& notice, const QString& reason);
    void onSent(const EmailNotices::Notice& notice);

    Form1& m_main;
    FormPoster* m_poster = nullptr;
    NoticeQueue* m_queue = nullptr;
    QTimer* m_blink = nullptr;
    bool m_exiting = false;
};

void installNoticeSender(Form1& main);
