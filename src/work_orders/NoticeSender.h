#pragma once

#include "work_orders/EmailNotices.h"
#include "work_orders/NoticeQueue.h"

#include <QObject>

#include <functional>

class Form1;
class WorkOrderEntry;
class FormPoster;
class MainContext;
class QLabel;
class QTimer;
struct WorkOrder;

// The e-mail notices of the main window: one poster and one queue for the whole run, the
// notices of a save, the one-off notice of the Edit menu, the blinking status label while
// posts wait, and the maker's e-mail page. Lives as a child of the main window.
class NoticeSender final : public QObject
{
    Q_OBJECT

public:
    // What the sender reads of the entry screen: the order shown with its number and unit
    // caption (the one-off notice), and the status label that blinks while posts wait.
    struct Screen
    {
        std::function<WorkOrder()> shownOrder;
        std::function<QString()> shownNumber;
        std::function<QString()> unitCaption;
        QLabel* status = nullptr;
    };

    NoticeSender(MainContext& main, Screen screen, QObject* parent);
    ~NoticeSender() override;

    // The sender living under `owner` (the main window); nullptr before installNoticeSender().
    static NoticeSender* of(const QObject& owner);

    FormPoster& poster() { return *m_poster; }
    NoticeQueue& queue() { return *m_queue; }

    // `saved` has just been stored as number `orderNumber`: its notices of `kind` (new order:
    // one per recipient; completion: to the order's own address) join the queue with those
    // values, whatever the screen shows by now.
    void orderSaved(EmailNotices::Kind kind, const WorkOrder& saved, int orderNumber);

    // The values of the order on the screen, as the notices carry them.
    EmailNotices::OrderValues shownValues() const;

    void mnuEmailCurrentWorkOrder_Click();
    // The maker's e-mail page in the desktop's browser.
    void mnuEmailCoWorker_Click();

    // The program is ending: what still waits goes now, for a bounded time; what could not go
    // is kept for the next start and the user told (by the next start when nobody is there).
    void finishForExit();
    void setExitWait(int milliseconds) { m_exitWaitMs = milliseconds; }

private:
    EmailNotices::OrderValues valuesOf(const WorkOrder& order, const QString& orderNumber) const;
    void onBusy(bool busy);
    void onFailed(const EmailNotices::Notice& notice, const QString& reason, bool refused);
    void onKeptDue(const UnsentNotices::Kept& kept);
    void onSent(const EmailNotices::Notice& notice);

    MainContext& m_main;
    Screen m_screen;
    FormPoster* m_poster = nullptr;
    NoticeQueue* m_queue = nullptr;
    QTimer* m_blink = nullptr;
    bool m_exiting = false;
    int m_exitWaitMs = NoticeQueue::ExitWaitMs;
    QString m_lastRefusal;   // the refusal last told, until a notice gets through
};

// The sender of `main`, handed to its entry screen, whose saves start notices.
void installNoticeSender(Form1& main, WorkOrderEntry& entry);
