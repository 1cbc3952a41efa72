// The e-mail notices from the main window, posted to a loopback HTTPS server the test starts:
// the notices of a save, the one-off notice, the failures, the exit, and the maker's e-mail page.
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/FormPoster.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "shell/Form1.h"
#include "support/HttpsTestServer.h"
#include "support/WindowTest.h"
#include "support/WindowTestCase.h"
#include "work_orders/NoticeQueue.h"
#include "work_orders/NoticeSender.h"
#include "work_orders/UnsentNotices.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

using Fields = QList<std::pair<QString, QString>>;

// The body is parsed as form encoding: pairs are split on '&', each pair is split at its first
// '=', and '+' becomes a space before percent-decoding, read as Latin-1. For example,
// "Email=a%40b&x=y+z" gives the pairs (Email, a@b) and (x, y z). The lambda takes its bytes by
// value, so replace changes only its own copy.
Fields fieldsOf(const QByteArray& body)
{
    Fields fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        auto decode = [](QByteArray s) { return QString::fromLatin1(QByteArray::fromPercentEncoding(s.replace('+', ' '))); };
        fields.append({decode(pair.left(eq)), decode(pair.mid(eq + 1))});
    }
    return fields;
}

// When a name occurs more than once, the first pair wins.
QString field(const Fields& fields, const QString& name)
{
    for (const auto& [n, v] : fields) {
        if (n == name)
            return v;
    }
    // A missing field returns a marker rather than an empty string, so a QCOMPARE failure shows
    // the absence instead of matching an expected empty value.
    return QStringLiteral("<missing>");
}

// The box is found on the main window by name and set according to its widget kind; any other kind
// is silently left unchanged.
void setBox(const char* name, const QString& text)
{
    QWidget* box = WindowTest::child(mainWindow(), name);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(box))
        c->setEditText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
        p->setPlainText(text);
}

} // namespace

class TestNoticeSender final : public WindowTestCase
{
    Q_OBJECT

private:
    // init() creates a fresh server for each test, and cleanup() resets it only after endTest(),
    // so the program has ended before its server goes away.
    std::unique_ptr<HttpsTestServer> m_owned;
    HttpsTestServer& srv() { return *m_owned; }

    // The overload seeds one EmailNotify row per recipient, exactly one Properties row holding the
    // switch and the sender, and order 1. The first order saved in these tests is then expected as
    // number 2 in the posts.
    Fixture& fx(const QStringList& recipients, const QString& sendEmail, const QString& sender)
    {
        Fixture& f = WindowTestCase::fx();
        Database db;
        f.openWork(db);
        for (const QString& r : recipients)
            db.exec(QStringLiteral("INSERT INTO EmailNotify (EmailAddress) VALUES (?)"), {r});
        db.exec(QStringLiteral("INSERT INTO Properties (SendEmail, EmailedFrom) VALUES (?, ?)"), {sendEmail, sender});
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, Priority, MoveIn, Billing, Follow_Up) "
                               "VALUES (1, '4B', '12/01/2026', 'Old job', 0, 0, 0, 0)"));
        return f;
    }

    // The pointer from NoticeSender::of is dereferenced unchecked, so it is only called after
    // start() has succeeded.
    static NoticeSender& sender() { return *NoticeSender::of(*main()); }

    // The program's poster trusts the test's server, and the queue posts to it (or to `base`).
    void useServer(const QString& base = QString())
    {
        // Trusting the server's certificate and raising the timeout to 8000 ms let posts to the
        // loopback server complete; the failures test skips this call for its untrusted case.
        sender().poster().addTrustedCertificate(srv().certificate());
        sender().poster().setTimeout(8000);
        // An empty base means the test server's own address; failures passes a dead or plain-http
        // address instead.
        sender().queue().setServer(base.isEmpty() ? srv().baseAddress() : base);
    }

    static void newOrder(const QString& unit, const QString& work)
    {
        // Add mode is entered only when the main window is not already in it, so a repeated call
        // keeps the current new order.
        if (!main()->isAddMode())
            main()->cmdNewWorkOrder_Click();
        setBox("txtUnitNumber", unit);
        setBox("txtCallInDate", QStringLiteral("12/15/2026"));
        setBox("txtAssignedTo", QStringLiteral("JOE"));
        setBox("txtTenantName", QStringLiteral("ANN"));
        setBox("txtTenantPhone", QStringLiteral("555-1234"));
        setBox("txtWorkOrderToBeDone", work);
    }

    // The function polls until the queue is no longer busy and returns false once ms runs out,
    // which the callers' QVERIFY turns into a failure.
    static bool waitIdle(int ms = 15000)
    {
        return QTest::qWaitFor([] { return !sender().queue().isBusy(); }, ms);
    }

private Q_SLOTS:
    // A fresh server for each test, so each sees only its own posts.
    void init()
    {
        m_owned = std::make_unique<HttpsTestServer>();
        // The server's own error text is shown when it fails to start.
        QVERIFY2(srv().start(), qPrintable(srv().error()));
    }
    void cleanup()
    {
        endTest();
        m_owned.reset();
    }

    // Three recipients: one post each, nine seconds apart on the clock, with the values saved, while
    // the window answers and the status label says so.
    void newOrderNotices()
    {
        // The second address carries spaces around it, and the posts below are expected to carry
        // it trimmed.
        fx({QStringLiteral("a@example.org"), QStringLiteral("  b@example.org "), QStringLiteral("c@example.org")}, QStringLiteral("Y"),
           QStringLiteral("boss@example.org"));
        QVERIFY(start());
        QVERIFY(main()->blEmailTickwell);
        QCOMPARE(main()->strAdminEmailAddress, QStringLiteral("boss@example.org"));
        useServer();
        newOrder(QStringLiteral("7C"), QStringLiteral("FIX TAP</textarea><b>X</b>"));
        QVERIFY(main()->cmdUpdateRecord_Click());
        // The first notice is posted right after the save, without any clock advance.
        QVERIFY(srv().waitForRequests(1));
        // While notices are pending, the status label shows the waiting text; once the queue is
        // idle it is expected to be empty again.
        QCOMPARE(text("LabelMainArray_23"), QStringLiteral("Auto Emailing Please Wait"));

        // The user moves on; the queued notices keep the saved order's values.
        main()->cmdNewWorkOrder_Click();
        // Edits to the next order must not reach the notices already queued for the saved one.
        setBox("txtWorkOrderToBeDone", QStringLiteral("SOMETHING ELSE"));
        const QString before = text("mnuShowTool");
        // The menu toggle must change its text while posts are pending, showing the window still
        // handles events.
        w<QAction>("mnuShowTool")->trigger();   // the window answers meanwhile
        QVERIFY(text("mnuShowTool") != before);

        // The check waits for the first post to finish, so the next pump is judged by the clock
        // alone.
        QTRY_VERIFY(!sender().queue().isPosting());
        sender().queue().pump();
        // With the clock unmoved, the pump releases nothing and two notices still wait.
        QCOMPARE(sender().queue().waiting(), 2);   // the clock has not moved
        // Each 9-second advance followed by a pump releases exactly one more post, so the three
        // posts go nine clock seconds apart.
        Clock::advance(9);
        sender().queue().pump();
        QVERIFY(srv().waitForRequests(2));
        QTRY_VERIFY(!sender().queue().isPosting());
        Clock::advance(9);
        sender().queue().pump();
        QVERIFY(srv().waitForRequests(3));
        QVERIFY(waitIdle());
        QCOMPARE(text("LabelMainArray_23"), QString());

        const QStringList to{QStringLiteral("a@example.org"), QStringLiteral("b@example.org"), QStringLiteral("c@example.org")};
        for (int i = 0; i < 3; ++i) {
            const HttpsTestServer::Request& r = srv().requests().at(i);
            QCOMPARE(r.path, QStringLiteral("/htdocs/cgi-bin/EmailWorkOrder.cgi"));
            const Fields f = fieldsOf(r.body);
            QCOMPARE(field(f, QStringLiteral("Email")), to.at(i));
            QCOMPARE(field(f, QStringLiteral("notify")), QStringLiteral("boss@example.org"));
            QCOMPARE(field(f, QStringLiteral("Work-Order-Number")), QStringLiteral("2"));
            // The work text arrives with its label prefix, its markup sent as stored, and it is
            // the saved order's text rather than "SOMETHING ELSE".
            QCOMPARE(field(f, QStringLiteral("Work-Order-To-Be-Done")), QStringLiteral("Work To Be Done:--FIX TAP</textarea><b>X</b>"));
            QCOMPARE(field(f, QStringLiteral("UnitNumber")), QStringLiteral("Unit Number:------7C"));
        }
        QVERIFY(dialogs().texts().isEmpty());
    }

    // The completion notice goes only for a valid completed date, a work-done text and an address.
    void completionNotice_data()
    {
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<bool>("screenMovesOn");
        // The last column says whether the screen is switched to other values during the save.
        QTest::newRow("all three") << "12/15/2026" << "NEW WASHER" << "ann@example.org" << true << false;
        QTest::newRow("no work done") << "12/15/2026" << "" << "ann@example.org" << false << false;
        QTest::newRow("no address") << "12/15/2026" << "NEW WASHER" << "" << false << false;
        QTest::newRow("no date") << "" << "NEW WASHER" << "ann@example.org" << false << false;
        // Another order shown before the notice goes: the notice is still the saved order's.
        QTest::newRow("screen moved on") << "12/15/2026" << "NEW WASHER" << "ann@example.org" << true << true;
        // Here the saved order lacks a completed date while the screen is switched to a complete
        // set of values; nothing may be posted, which shows the notice reads the saved order and
        // not the screen.
        QTest::newRow("screen moved on to one to send") << "" << "NEW WASHER" << "ann@example.org" << false << true;
    }
    void completionNotice()
    {
        QFETCH(QString, completed);
        QFETCH(QString, done);
        QFETCH(QString, address);
        QFETCH(bool, posted);
        QFETCH(bool, screenMovesOn);
        fx({}, QStringLiteral("N"), QStringLiteral("boss@example.org"));
        QVERIFY(start());
        useServer();
        newOrder(QStringLiteral("9"), QStringLiteral("LEAK"));
        setBox("txtCompletedDate", completed);
        setBox("txtCompletedWork", done);
        setBox("txtEmailMeHere", address);
        // The save leaves add mode after storing the order and before its completion notice.
        const QMetaObject::Connection moveOn = connect(&main()->changes(), &ContextSignals::addModeChanged, this, [screenMovesOn] {
            if (!screenMovesOn)
                return;
            setBox("txtUnitNumber", QStringLiteral("12"));
            setBox("txtCompletedDate", QStringLiteral("12/16/2026"));
            setBox("txtCompletedWork", QStringLiteral("OTHER JOB"));
            setBox("txtEmailMeHere", QStringLiteral("else@example.org"));
        });
        QVERIFY(main()->cmdUpdateRecord_Click());
        // The connection is dropped right after the save, so later add-mode changes in the test
        // cannot rewrite the boxes.
        disconnect(moveOn);
        if (posted) {
            QVERIFY(srv().waitForRequests(1));
            const HttpsTestServer::Request& r = srv().requests().first();
            QCOMPARE(r.path, QStringLiteral("/htdocs/cgi-bin/EmailWorkOrderWhenCompleted.cgi"));
            const Fields f = fieldsOf(r.body);
            QCOMPARE(field(f, QStringLiteral("Email")), address);
            // The completion notice goes to the typed address and names that same address in
            // notify.
            QCOMPARE(field(f, QStringLiteral("notify")), address);
            QCOMPARE(field(f, QStringLiteral("UnitNumber")), QStringLiteral("Unit Number:------9"));
        } else {
            QVERIFY(!sender().queue().isBusy());
            // Advancing the clock and pumping shows that nothing was merely held back for later.
            Clock::advance(9);
            sender().queue().pump();
            QVERIFY(!sender().queue().isBusy());
        }
    }

    void oneOffWithoutSenderAsksNothing()
    {
        // With no sender address, the one-off notice shows only the information box and queues
        // nothing.
        fx({}, QStringLiteral("N"), QString());
        QVERIFY(start());
        w<QAction>("mnuEmailCurrentWorkOrder")->trigger();
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("No From Email Address Found"));
        QCOMPARE(dialogs().shown().first().icon, MsgIcon::Information);
        QVERIFY(!sender().queue().isBusy());
    }

    void oneOffSent()
    {
        fx({}, QStringLiteral("N"), QStringLiteral("boss@example.org"));
        QVERIFY(start());
        useServer();
        // The scripted input carries spaces around the address; the post is expected to carry it
        // trimmed.
        dialogs().answerInput(QStringLiteral("  tech@example.org "));
        w<QAction>("mnuEmailCurrentWorkOrder")->trigger();
        QVERIFY(srv().waitForRequests(1));
        QVERIFY(waitIdle());
        QCOMPARE(field(fieldsOf(srv().requests().first().body), QStringLiteral("Email")), QStringLiteral("tech@example.org"));
        // The second box, after the input box, reports success once the post has been answered.
        QVERIFY(QTest::qWaitFor([this] { return dialogs().shown().size() == 2; }));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("Success"));
        noUnexpectedBoxes();
    }

    // Each failure is told as "Internet Error", never "Success": a server's failure for each
    // notice; a refusal every notice meets alike once, with its reason.
    void failures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");   // empty: the general text
        // The 500 and dead rows expect the general error text; the last two rows expect their own
        // reason in the box.
        QTest::newRow("500") << "500" << "";
        QTest::newRow("dead") << "dead" << "";
        QTest::newRow("untrusted") << "untrusted" << "certificate is not trusted";
        QTest::newRow("http") << "http" << "does not begin with https://";
    }
    void failures()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        fx({}, QStringLiteral("N"), QStringLiteral("boss@example.org"));
        QVERIFY(start());
        if (how == QLatin1String("500")) {
            srv().setStatus(500);
            useServer();
        } else if (how == QLatin1String("dead")) {
            useServer(HttpsTestServer::deadAddress());
        } else if (how == QLatin1String("http")) {
            useServer(srv().baseAddress().replace(QStringLiteral("https:"), QStringLiteral("http:")));
        } else {
            // The server address is set without useServer, so its certificate is never added to
            // the trusted ones.
            sender().queue().setServer(srv().baseAddress());   // its certificate is not trusted
        }
        // Each call answers the input box, triggers the one-off notice, and advances the clock by
        // 9 seconds before pumping, so a notice held by the spacing is released too.
        auto oneOff = [this] {
            dialogs().answerInput(QStringLiteral("tech@example.org"));
            w<QAction>("mnuEmailCurrentWorkOrder")->trigger();
            Clock::advance(9);
            sender().queue().pump();
            QVERIFY(waitIdle());
        };
        oneOff();
        // The first box is the input box; the second must be the critical "Internet Error" box.
        QVERIFY(QTest::qWaitFor([this] { return dialogs().shown().size() == 2; }, 3000));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("Internet Error"));
        QCOMPARE(dialogs().shown().at(1).icon, MsgIcon::Critical);
        if (!reason.isEmpty())
            QVERIFY2(dialogs().shown().at(1).text.contains(reason), qPrintable(dialogs().shown().at(1).text));
        else
            QVERIFY(dialogs().shown().at(1).text.startsWith(QStringLiteral("An Error has occurred.")));
        // Sixty more seconds and a pump show no new box, so a failed notice is not posted again.
        Clock::advance(60);
        sender().queue().pump();
        QCoreApplication::processEvents();
        QCOMPARE(dialogs().shown().size(), 2);   // told once for the notice, not posted again

        oneOff();   // a second notice: the input box, and a box again only for a server's failure
        // Worked count: the first round showed 2 boxes. The second round adds its input box,
        // making 3, and a server failure adds another error box, making 4. A refusal was already
        // told once and adds none.
        const int expected = reason.isEmpty() ? 4 : 3;
        QVERIFY(QTest::qWaitFor([&] { return dialogs().shown().size() >= expected; }, 3000));
        QCoreApplication::processEvents();
        QCOMPARE(dialogs().shown().size(), expected);
    }

    // Notices still queued at exit are posted before the database closes, with nobody asked.
    void exitSendsWhatWaits()
    {
        fx({QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}, QStringLiteral("Y"), QStringLiteral("boss@example.org"));
        // With this value stored, the exit below is expected to go through without any box.
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("ExitConfirmation"), QStringLiteral("2"));
        QVERIFY(start());
        useServer();
        newOrder(QStringLiteral("3"), QStringLiteral("DOOR"));
        QVERIFY(main()->cmdUpdateRecord_Click());
        // The exit posts both queued notices before it returns: the request count is read right
        // after, without waiting.
        main()->exitProgram(Form1::ByProgram);
        QCOMPARE(srv().requests().size(), 2);
        QVERIFY(dialogs().shown().isEmpty());
        // Nothing is left in the unsent-notices file once every post was answered.
        QVERIFY(!QFile::exists(UnsentNotices::defaultPath()));
    }

    // A server too slow for the exit: what waits is kept for the next start and the user told,
    // before leaving when someone is there, else by the next start.
    void exitKeepsWhatTheServerDidNotTake_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("toldNow");
        QTest::newRow("menu exit") << int(Form1::ByProgram) << true;
        QTest::newRow("log-out") << int(Form1::WindowsShutdown) << false;
    }
    void exitKeepsWhatTheServerDidNotTake()
    {
        QFETCH(int, mode);
        QFETCH(bool, toldNow);
        fx({QStringLiteral("a@example.org"), QStringLiteral("b@example.org"), QStringLiteral("c@example.org")}, QStringLiteral("Y"),
           QStringLiteral("boss@example.org"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("ExitConfirmation"), QStringLiteral("2"));
        QVERIFY(start());
        useServer();
        // The server holds each answer for 60 seconds while the exit waits only 300 ms, so the
        // first post stays unanswered at exit.
        srv().setAnswerDelay(60000);
        sender().setExitWait(300);
        newOrder(QStringLiteral("3"), QStringLiteral("DOOR"));
        QVERIFY(main()->cmdUpdateRecord_Click());
        QVERIFY(srv().waitForRequests(1));
        main()->exitProgram(static_cast<Form1::UnloadMode>(mode));

        const UnsentNotices::Kept kept = UnsentNotices::read(UnsentNotices::defaultPath());
        // Of three notices, the one in flight is kept as unanswered, and the other two are kept as
        // waiting, led by the second recipient.
        QCOMPARE(kept.waiting.size(), 2);
        QCOMPARE(kept.waiting.at(0).recipient, QStringLiteral("b@example.org"));
        QCOMPARE(kept.unanswered.size(), 1);
        // Only the menu exit shows the box and records the user as told; the log-out exit shows
        // nothing and leaves telling to the next start.
        QCOMPARE(kept.told, toldNow);
        QCOMPARE(dialogs().shown().size(), toldNow ? 1 : 0);
        if (toldNow) {
            const QString said = dialogs().shown().first().text;
            QCOMPARE(dialogs().shown().first().title, QStringLiteral("E-mail Notices Not Sent"));
            // The box counts the 2 waiting notices and names the unanswered one by its order and
            // recipient.
            QVERIFY2(said.contains(QStringLiteral("2 e-mail notices could not be sent")), qPrintable(said));
            QVERIFY2(said.contains(QStringLiteral("work order 2 to a@example.org")), qPrintable(said));
        }
    }

    // The notices the last exit kept go shortly after the start, with a word when the exit
    // could not give one.
    void theNextStartSendsWhatWasKept()
    {
        fx({}, QStringLiteral("N"), QStringLiteral("boss@example.org"));
        EmailNotices::OrderValues order;
        order.orderNumber = QStringLiteral("5");
        UnsentNotices::Kept kept;
        kept.waiting << EmailNotices::make(EmailNotices::Kind::NewOrder, order, QStringLiteral("boss@example.org"), QStringLiteral("k@example.org"));
        kept.unanswered << EmailNotices::make(EmailNotices::Kind::NewOrder, order, QStringLiteral("boss@example.org"), QStringLiteral("u@example.org"));
        // The file is written before start() with one waiting notice and one unanswered notice.
        UnsentNotices::write(UnsentNotices::defaultPath(), kept);
        QVERIFY(start());
        useServer();
        sender().queue().pump();
        // Right after start, a pump posts nothing; only after ResendDelaySeconds does the waiting
        // notice go.
        QVERIFY(!sender().queue().isBusy());   // not at once: the start goes first
        Clock::advance(NoticeQueue::ResendDelaySeconds);
        sender().queue().pump();
        QVERIFY(srv().waitForRequests(1));
        QCOMPARE(field(fieldsOf(srv().requests().first().body), QStringLiteral("Email")), QStringLiteral("k@example.org"));
        // The unanswered notice is reported in a box rather than posted again.
        QVERIFY(QTest::qWaitFor([this] { return dialogs().shown().size() == 1; }, 3000));
        const QString said = dialogs().shown().first().text;
        QVERIFY2(said.contains(QStringLiteral("1 e-mail notice could not be sent when")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("work order 5 to u@example.org")), qPrintable(said));
        QVERIFY(waitIdle());
        QVERIFY(!QFile::exists(UnsentNotices::defaultPath()));
        // Exactly one post went out, that of the waiting notice, and the file is removed once the
        // queue is idle.
        QCOMPARE(srv().requests().size(), 1);
    }

    // The maker's e-mail page opens in the desktop's browser, over https only.
    void emailPage()
    {
        fx({}, QStringLiteral("N"), QString());
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("MakerWebAddress"), QStringLiteral("https://www.velmora.example/site"));
        QVERIFY(start());
        // The recorder captures the requests to open a target instead of letting the desktop open
        // them.
        Shell::Recorder shell;
        w<QAction>("mnuEmailCoWorker")->trigger();
        QCOMPARE(shell.requests().size(), 1);
        // The page name is appended to the stored https base address.
        QCOMPARE(shell.requests().first().target, QStringLiteral("https://www.velmora.example/site/useremail.htm"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("MakerWebAddress"), QStringLiteral("http://www.velmora.example"));
        w<QAction>("mnuEmailCoWorker")->trigger();
        // A plain-http base address opens nothing and shows one box instead.
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(dialogs().shown().size(), 1);
    }
};

TW_PROGRAM_TEST_MAIN(TestNoticeSender)
#include "tst_noticesender.moc"
