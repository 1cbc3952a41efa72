/*
 * Connects work-order saves and the menu actions to one NoticeQueue, whose posts go through one
 * FormPoster; the sender owns both. Saves and the one-off menu item turn work-order values into
 * notices and add them to the queue. The queue's signals come back here to blink the status label
 * while busy and to show boxes for failures, a one-off success and notices kept from the last
 * exit. On the main context's exiting signal the queue gets a bounded wait, and m_exiting then
 * silences the boxes its last reports would raise. installNoticeSender() builds the Screen
 * accessors from the window's controls, creates the sender once and wires the menu actions.
 */
#include "work_orders/NoticeSender.h"

#include "platform/FormPoster.h"
#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "shell/Form1.h"
#include "common/Keys.h"
#include "platform/ui/WindowRegistry.h"
#include "work_orders/Form36.h"
#include "work_orders/NoticeQueue.h"
#include "work_orders/WorkOrderEntry.h"
#include "work_orders/WorkOrder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Shown in the status label while the queue is busy; the blink timer toggles its visibility.
const QString PleaseWait = QStringLiteral("Auto Emailing Please Wait");

} // namespace

NoticeSender::NoticeSender(MainContext& main, Screen screen, QObject* parent)
    : QObject(parent)
    , m_main(main)
    , m_screen(std::move(screen))
    , m_poster(new FormPoster(this))
    , m_queue(new NoticeQueue(*m_poster, this))
    , m_blink(new QTimer(this))
{
    // of() finds the sender by this name among the owner's direct children.
    setObjectName(QStringLiteral("NoticeSender"));
    m_blink->setInterval(1000);
    // Toggles the label's visibility within its window once a second; with no label the tick does
    // nothing.
    connect(m_blink, &QTimer::timeout, this, [this] {
        if (QLabel* s = m_screen.status)
            s->setVisible(!s->isVisibleTo(s->window()));
    });
    connect(m_queue, &NoticeQueue::busyChanged, this, &NoticeSender::onBusy);
    connect(m_queue, &NoticeQueue::failed, this, &NoticeSender::onFailed);
    connect(m_queue, &NoticeQueue::sent, this, &NoticeSender::onSent);
    // A box from a timer's step would run the queue's steps inside its own loop: shown after.
    connect(m_queue, &NoticeQueue::keptDue, this,
            [this](const UnsentNotices::Kept& kept) { QTimer::singleShot(0, this, [this, kept] { onKeptDue(kept); }); });
    // Reads what the last exit kept; anything kept comes due ResendDelaySeconds later through
    // keptDue.
    m_queue->keepUnsentIn(UnsentNotices::defaultPath());
    connect(&main.changes(), &ContextSignals::exiting, this, &NoticeSender::finishForExit);
}

NoticeSender::~NoticeSender()
{
    // The queue holds on to the poster until it is gone.
    delete m_queue;
}

NoticeSender* NoticeSender::of(const QObject& owner)
{
    // Only direct children are searched, so a sender parented anywhere else is not found.
    return owner.findChild<NoticeSender*>(QStringLiteral("NoticeSender"), Qt::FindDirectChildrenOnly);
}

EmailNotices::OrderValues NoticeSender::shownValues() const
{
    return valuesOf(m_screen.shownOrder(), m_screen.shownNumber());
}

EmailNotices::OrderValues NoticeSender::valuesOf(const WorkOrder& o, const QString& orderNumber) const
{
    EmailNotices::OrderValues v;
    v.orderNumber = orderNumber;
    v.callInDate = o.dateEntered;
    v.completedDate = o.dateCompleted;
    v.assignedTo = o.assignedTo;
    v.workToBeDone = o.workOrder;
    v.workDone = o.workDone;
    // The unit caption is read from the screen at this moment; every other value comes from `o`.
    v.unitLabel = m_screen.unitCaption();
    v.unitNumber = o.unitNumber;
    v.customerName = o.tenantName;
    v.customerPhone = o.tenantPhone;
    v.emailWhenCompleted = o.emailWhenDone;
    return v;
}

void NoticeSender::orderSaved(EmailNotices::Kind kind, const WorkOrder& saved, int orderNumber)
{
    const EmailNotices::OrderValues values = valuesOf(saved, QString::number(orderNumber));
    QList<EmailNotices::Notice> notices;
    if (kind == EmailNotices::Kind::NewOrder) {
        // One notice per recipient read through the database connection; empty addresses are
        // skipped.
        for (const QString& to : EmailNotices::recipients(m_main.conn)) {
            if (!to.isEmpty())
                notices << EmailNotices::make(kind, values, m_main.strAdminEmailAddress, to);
        }
    } else if (kind == EmailNotices::Kind::Completion) {
        // A single completion notice, built without a recipient argument.
        notices << EmailNotices::make(kind, values, m_main.strAdminEmailAddress);
    }
    // Any other kind yields an empty list, which adds nothing and leaves the busy state unchanged.
    m_queue->add(notices);
}

void NoticeSender::mnuEmailCurrentWorkOrder_Click()
{
    Dialogs& d = Dialogs::instance();
    // Without a sender address no notice is built; the user is told and focus goes back.
    if (m_main.strAdminEmailAddress.trimmed().isEmpty()) {
        const EmailNotices::Message m = EmailNotices::noSender();
        d.msgBox(m.text, MsgButtons::OKOnly, MsgIcon::Information, m.title);
        m_main.focusSink();
        return;
    }
    // Cleared first, so a cancelled or blank answer leaves no address from an earlier use.
    m_main.strEmailOnceAddress.clear();
    const EmailNotices::Message ask = EmailNotices::askOneAddress();
    m_main.strEmailOnceAddress = d.inputBox(ask.text, ask.title).trimmed();
    if (m_main.strEmailOnceAddress.isEmpty()) {
        m_main.focusSink();
        return;
    }
    // The values are those of the order on screen now, not of the last save.
    m_queue->add(EmailNotices::make(EmailNotices::Kind::OneOff, shownValues(), m_main.strAdminEmailAddress, m_main.strEmailOnceAddress));
    m_main.focusSink();
}

void NoticeSender::mnuEmailCoWorker_Click()
{
    const QString base = Settings::get(CommonKeys::MakerWebAddress);
    QString reason;
    const QUrl url = FormPoster::targetUrl(base, QString::fromLatin1(EmailNotices::UserEmailPage), &reason);
    // Fails on an invalid address or when the desktop cannot open it; the box shows targetUrl's
    // reason when it gave one, else the address itself.
    if (!url.isValid() || !Shell::open(url.toString())) {
        Dialogs::instance().msgBox(QStringLiteral("The e-mail page could not be opened: ")
                                       + (reason.isEmpty() ? url.toString() : reason),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Email Report"));
    }
    m_main.focusSink();
}

void NoticeSender::finishForExit()
{
    // Set before the wait, so the sent, failed and keptDue reports arriving during it raise no
    // boxes.
    m_exiting = true;
    // With nobody to answer (idle log-out, log-out, shut-down) the next start tells instead.
    const bool tell = !m_main.isForcedExit();
    const NoticeQueue::ExitReport report = m_queue->finishForExit(m_exitWaitMs, tell);
    // Nothing kept, lost, unanswered or unwritable: no warning and no box.
    if (report.isEmpty())
        return;
    const EmailNotices::Message m = EmailNotices::notSentAtExit(report.kept, report.lost, report.unanswered, report.keepError);
    // Logged even when nobody is told.
    qWarning("%s", qPrintable(m.text));
    if (tell)
        Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, MsgIcon::Exclamation, m.title);
}

void NoticeSender::onKeptDue(const UnsentNotices::Kept& kept)
{
    // told means the last exit already showed its report; while exiting no box is shown either.
    if (kept.told || m_exiting)
        return;
    const EmailNotices::Message m = EmailNotices::keptFromLastRun(int(kept.waiting.size()), kept.unanswered);
    Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, MsgIcon::Information, m.title);
}

void NoticeSender::onBusy(bool busy)
{
    if (busy) {
        if (QLabel* s = m_screen.status) {
            s->setText(PleaseWait);
            s->setVisible(true);
        }
        m_blink->start();
    } else {
        // The label ends cleared and hidden whichever blink step it was on.
        m_blink->stop();
        if (QLabel* s = m_screen.status) {
            s->clear();
            s->setVisible(false);
        }
    }
}

void NoticeSender::onFailed(const EmailNotices::Notice& notice, const QString& reason, bool refused)
{
    // Every failure is logged, including those that get no box.
    qWarning("The e-mail notice of work order %s to %s was not sent: %s", qPrintable(notice.orderNumber), qPrintable(notice.recipient),
             qPrintable(reason));
    if (m_exiting)
        return;
    if (refused) {
        // Every notice fails alike until the address or the server changes: said once.
        if (reason == m_lastRefusal)
            return;
        // Remembered until a notice gets through; a refusal with a different reason is shown
        // again.
        m_lastRefusal = reason;
        const EmailNotices::Message m = EmailNotices::refused(reason);
        Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, MsgIcon::Critical, m.title);
        return;
    }
    // Other failures each get a box naming the server the queue posts to.
    const EmailNotices::Message m = EmailNotices::failed(m_queue->server());
    Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, MsgIcon::Critical, m.title);
}

void NoticeSender::onSent(const EmailNotices::Notice& notice)
{
    // A success ends the run of refusals, so the next refusal is shown.
    m_lastRefusal.clear();
    // Only the one-off notice confirms its success with a box.
    if (notice.kind != EmailNotices::Kind::OneOff || m_exiting)
        return;
    const EmailNotices::Message m = EmailNotices::oneOffSent();
    Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, MsgIcon::Information, m.title);
}

void installNoticeSender(Form1& main, WorkOrderEntry& entry)
{
    // A second call on the same window finds the first sender and does nothing.
    if (NoticeSender::of(main))
        return;
    Form1* m = &main;
    NoticeSender::Screen screen;
    // The accessors capture the window and control pointers, so they read the screen when called,
    // not now.
    screen.shownOrder = [m] { return m->shownOrder(); };
    const EntryScreenControls& c = main.controls();
    screen.shownNumber = [number = c.txtWorkOrderNumber] { return number->text(); };
    screen.unitCaption = [label = c.unitLabel] { return label->text(); };
    screen.status = c.emailStatus;
    // Parented to the main window, which owns it and where of() finds it.
    auto* sender = new NoticeSender(main, std::move(screen), &main);
    entry.setNoticeSender(sender);
    // Actions missing from the window are skipped without complaint.
    if (QAction* a = main.action(QStringLiteral("mnuEmailCurrentWorkOrder")))
        QObject::connect(a, &QAction::triggered, sender, &NoticeSender::mnuEmailCurrentWorkOrder_Click);
    if (QAction* a = main.action(QStringLiteral("mnuEmailCoWorker")))
        QObject::connect(a, &QAction::triggered, sender, &NoticeSender::mnuEmailCoWorker_Click);
    // The registry builds Form36 on demand; mnuEmailNotify shows it.
    WindowRegistry::instance().registerWindow(QStringLiteral("Form36"), [m] { return new Form36(*m); });
    if (QAction* a = main.action(QStringLiteral("mnuEmailNotify")))
        QObject::connect(a, &QAction::triggered, sender, [] { WindowRegistry::instance().show(QStringLiteral("Form36")); });
}
