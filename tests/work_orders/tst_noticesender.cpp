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

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

using Fields = QList<std::pair<QString, QString>>;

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

QString field(const Fields& fields, const QString& name)
{
    for (const auto& [n, v] : fields) {
        if (n == name)
            return v;
    }
    return QStringLiteral("<missing>");
}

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
    std::unique_ptr<HttpsTestServer> m_owned;
    HttpsTestServer& srv() { return *m_owned; }

    Fixture& fx(const QStringList& recipients, const QString& sendEmail, const QString& sender)
    {
        Fixture& f = WindowTestCase::fx();
        Database db;
        db.open(f.file(QStringLiteral("work.mdb")));
        for (const QString& r : recipients)
            db.exec(QStringLiteral("INSERT INTO EmailNotify (EmailAddress) VALUES (?)"), {r});
        db.exec(QStringLiteral("INSERT INTO Properties (SendEmail, EmailedFrom) VALUES (?, ?)"), {sendEmail, sender});
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, Priority, MoveIn, Billing, Follow_Up) "
                               "VALUES (1, '4B', '12/01/2026', 'Old job', 0, 0, 0, 0)"));
        return f;
    }

    static NoticeSender& sender() { return *NoticeSender::of(*main()); }

    // The program's poster trusts the test's server, and the queue posts to it (or to `base`).
    void useServer(const QString& base = QString())
    {
        sender().poster().addTrustedCertificate(srv().certificate());
        sender().poster().setTimeout(8000);
        sender().queue().setServer(base.isEmpty() ? srv().baseAddress() : base);
    }

    static void newOrder(const QString& unit, const QString& work)
    {
        if (!main()->isAddMode())
            main()->cmdNewWorkOrder_Click();
        setBox("txtUnitNumber", unit);
        setBox("txtCallInDate", QStringLiteral("12/15/2026"));
        setBox("txtAssignedTo", QStringLiteral("JOE"));
        setBox("txtTenantName", QStringLiteral("ANN"));
        setBox("txtTenantPhone", QStringLiteral("555-1234"));
        setBox("txtWorkOrderToBeDone", work);
    }

    static bool waitIdle(int ms = 15000)
    {
        return QTest::qWaitFor([] { return !sender().queue().isBusy(); }, ms);
    }

private Q_SLOTS:
    // A fresh server for each test, so each sees only its own posts.
    void init()
    {
        m_owned = std::make_unique<HttpsTestServer>();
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
        fx({QStringLiteral("a@example.org"), QStringLiteral("  b@example.org "), QStringLiteral("c@example.org")}, QStringLiteral("Y"),
           QStringLiteral("boss@example.org"));
        QVERIFY(start());
        QVERIFY(main()->blEmailTickwell);
        QCOMPARE(main()->strAdminEmailAddress, QStringLiteral("boss@example.org"));
        useServer();
        newOrder(QStringLiteral("7C"), QStringLiteral("FIX TAP</textarea><b>X</b>"));
        QVERIFY(main()->cmdUpdateRecord_Click());
        QVERIFY(srv().waitForRequests(1));
        QCOMPARE(text("LabelMainArray_23"), QStringLiteral("Auto Emailing Please Wait"));

        // The user moves on; the queued notices keep the saved order's values.
        main()->cmdNewWorkOrder_Click();
        setBox("txtWorkOrderToBeDone", QStringLiteral("SOMETHING ELSE"));
        const QString before = text("mnuShowTool");
        w<QAction>("mnuShowTool")->trigger();   // the window answers meanwhile
        QVERIFY(text("mnuShowTool") != before);

        QTest::qWait(600);
        QCOMPARE(srv().requests().size(), 1);   // the clock has not moved
        Clock::advance(9);
        QVERIFY(srv().waitForRequests(2));
        Clock::advance(9);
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
        QTest::newRow("all three") << "12/15/2026" << "NEW WASHER" << "ann@example.org" << true;
        QTest::newRow("no work done") << "12/15/2026" << "" << "ann@example.org" << false;
        QTest::newRow("no address") << "12/15/2026" << "NEW WASHER" << "" << false;
        QTest::newRow("no date") << "" << "NEW WASHER" << "ann@example.org" << false;
    }
    void completionNotice()
    {
        QFETCH(QString, completed);
        QFETCH(QString, done);
        QFETCH(QString, address);
        QFETCH(bool, posted);
        fx({}, QStringLiteral("N"), QStringLiteral("boss@example.org"));
        QVERIFY(start());
        useServer();
        newOrder(QStringLiteral("9"), QStringLiteral("LEAK"));
        setBox("txtCompletedDate", completed);
        setBox("txtCompletedWork", done);
        setBox("txtEmailMeHere", address);
        QVERIFY(main()->cmdUpdateRecord_Click());
        if (posted) {
            QVERIFY(srv().waitForRequests(1));
            const HttpsTestServer::Request& r = srv().requests().first();
            QCOMPARE(r.path, QStringLiteral("/htdocs/cgi-bin/EmailWorkOrderWhenCompleted.cgi"));
            const Fields f = fieldsOf(r.body);
            QCOMPARE(field(f, QStringLiteral("Email")), address);
            QCOMPARE(field(f, QStringLiteral("notify")), address);
        } else {
            QVERIFY(!sender().queue().isBusy());
            QTest::qWait(300);
            QVERIFY(srv().requests().isEmpty());
        }
    }

    void oneOffWithoutSenderAsksNothing()
    {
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
        dialogs().answerInput(QStringLiteral("  tech@example.org "));
        w<QAction>("mnuEmailCurrentWorkOrder")->trigger();
        QVERIFY(srv().waitForRequests(1));
        QVERIFY(waitIdle());
        QCOMPARE(field(fieldsOf(srv().requests().first().body), QStringLiteral("Email")), QStringLiteral("tech@example.org"));
        QVERIFY(QTest::qWaitFor([this] { return dialogs().shown().size() == 2; }));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("Success"));
        noUnexpectedBoxes();
    }

    // Each failure is told once as "Internet Error", never "Success".
    void failures_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("500") << "500";
        QTest::newRow("untrusted") << "untrusted";
        QTest::newRow("dead") << "dead";
    }
    void failures()
    {
        QFETCH(QString, how);
        fx({}, QStringLiteral("N"), QStringLiteral("boss@example.org"));
        QVERIFY(start());
        if (how == QLatin1String("500")) {
            srv().setStatus(500);
            useServer();
        } else if (how == QLatin1String("dead")) {
            useServer(HttpsTestServer::deadAddress());
        } else {
            sender().queue().setServer(srv().baseAddress());   // its certificate is not trusted
        }
        dialogs().answerInput(QStringLiteral("tech@example.org"));
        w<QAction>("mnuEmailCurrentWorkOrder")->trigger();
        QVERIFY(waitIdle());
        QVERIFY(QTest::qWaitFor([this] { return dialogs().shown().size() == 2; }, 3000));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("Internet Error"));
        QCOMPARE(dialogs().shown().at(1).icon, MsgIcon::Critical);
        QTest::qWait(200);
        QCOMPARE(dialogs().shown().size(), 2);
    }

    // Notices still queued at exit are posted before the database closes, with nobody asked.
    void exitSendsWhatWaits()
    {
        fx({QStringLiteral("a@example.org"), QStringLiteral("b@example.org")}, QStringLiteral("Y"), QStringLiteral("boss@example.org"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("ExitConfirmation"), QStringLiteral("2"));
        QVERIFY(start());
        useServer();
        newOrder(QStringLiteral("3"), QStringLiteral("DOOR"));
        QVERIFY(main()->cmdUpdateRecord_Click());
        main()->exitProgram(Form1::ByProgram);
        QCOMPARE(srv().requests().size(), 2);
    }

    // The maker's e-mail page opens in the desktop's browser, over https only.
    void emailPage()
    {
        fx({}, QStringLiteral("N"), QString());
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("MakerWebAddress"), QStringLiteral("https://www.velmora.example/site"));
        QVERIFY(start());
        Shell::Recorder shell;
        w<QAction>("mnuEmailCoWorker")->trigger();
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(shell.requests().first().target, QStringLiteral("https://www.velmora.example/site/useremail.htm"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("MakerWebAddress"), QStringLiteral("http://www.velmora.example"));
        w<QAction>("mnuEmailCoWorker")->trigger();
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(dialogs().shown().size(), 1);
    }
};

QTEST_MAIN(TestNoticeSender)
#include "tst_noticesender.moc"
