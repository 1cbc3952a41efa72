// The e-mail notices: which a save sends, what each carries, the page it leaves, and the queue
// that posts them nine seconds apart to a loopback HTTPS server this test starts and trusts.
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/FormPoster.h"
#include "platform/Settings.h"
#include "shell/Keys.h"
#include "support/Fixture.h"
#include "support/HttpsTestServer.h"
#include "work_orders/EmailNotices.h"
#include "work_orders/NoticeQueue.h"
#include "work_orders/UnsentNotices.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>

using EmailNotices::Kind;
using EmailNotices::Notice;
using EmailNotices::OrderValues;

// Lets Kind be a data column type.
Q_DECLARE_METATYPE(EmailNotices::Kind)

namespace {

const auto MonthFirst = DateText::Pattern::MonthFirst;

// An order whose values probe the page escaping: a closing textarea tag, an ampersand and double
// quotes. The completion address has blanks around it, which must be trimmed.
OrderValues sampleOrder()
{
    OrderValues o;
    o.orderNumber = QStringLiteral("42");
    o.callInDate = QStringLiteral("12/14/2026");
    o.completedDate = QStringLiteral("12/15/2026");
    o.assignedTo = QStringLiteral("BOB");
    o.workToBeDone = QStringLiteral("LEAKING TAP </textarea><b>x</b>");
    o.workDone = QStringLiteral("NEW WASHER & SEAT");
    o.unitLabel = QStringLiteral("Apartment");
    o.unitNumber = QStringLiteral("101");
    o.customerName = QStringLiteral("ANN \"NAN\" LEE");
    o.customerPhone = QStringLiteral("555-0101");
    o.emailWhenCompleted = QStringLiteral(" ann@example.com ");
    return o;
}

// name=value pairs of a posted body, decoded as the server's script would.
QList<QPair<QString, QString>> decodeBody(const QByteArray& body)
{
    QList<QPair<QString, QString>> fields;
    // One windows-1252 decoder serves every pair. That code page is single-byte, so no state
    // carries from one value to the next.
    QStringDecoder cp1252("windows-1252");
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        auto decode = [&cp1252](QByteArray part) {
            // '+' is turned into a space before percent-decoding, so an encoded %2B still decodes
            // to a plus.
            part.replace('+', ' ');
            return QString(cp1252.decode(QByteArray::fromPercentEncoding(part)));
        };
        fields.append({decode(pair.left(eq)), decode(pair.mid(eq + 1))});
    }
    return fields;
}

// Keeps only the names, in order, so the field order can be compared as a list.
QStringList names(const FormPoster::Fields& fields)
{
    QStringList list;
    for (const auto& f : fields)
        list.append(f.first);
    return list;
}

// Opens its own connection to add rows to EmailNotify, each with a placeholder full name.
void addRecipients(const QString& workMdb, const QStringList& addresses)
{
    Database db;
    db.open(workMdb);
    for (const QString& a : addresses)
        db.exec(QStringLiteral("INSERT INTO EmailNotify (EmailAddress, FullName) VALUES (?, ?)"), {a, QStringLiteral("Someone")});
}

} // namespace

class TestEmailNotices final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the kind, the script it posts to, the field order, and the Email and notify
    // values. The completion notice adds Work-Order-Done after the head and swaps Email and
    // notify. It also sends both to the customer's address instead of the recipient and the
    // sender.
    void eachNoticeCarriesItsFieldsInOrder_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("notify");
        const QStringList head{"Call-In-Date", "Work-Order-Number", "Assigned-To", "Work-Order-To-Be-Done"};
        const QStringList tail{"UnitNumber", "UnitName", "UnitPhone"};
        QTest::newRow("new order") << Kind::NewOrder << "EmailWorkOrder.cgi" << head + tail + QStringList{"notify", "Email"}
                                   << "tech@example.com" << "office@example.com";
        QTest::newRow("one-off") << Kind::OneOff << "EmailWorkOrder.cgi" << head + tail + QStringList{"notify", "Email"}
                                 << "tech@example.com" << "office@example.com";
        QTest::newRow("completion") << Kind::Completion << "EmailWorkOrderWhenCompleted.cgi"
                                    << head + QStringList{"Work-Order-Done"} + tail + QStringList{"Email", "notify"}
                                    << "ann@example.com" << "ann@example.com";
    }

    void eachNoticeCarriesItsFieldsInOrder()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, script);
        QFETCH(QStringList, order);
        QFETCH(QString, email);
        QFETCH(QString, notify);
        // The third argument is the sender and the fourth the recipient, given with blanks that
        // must be trimmed.
        const Notice n = EmailNotices::make(kind, sampleOrder(), QStringLiteral("office@example.com"), QStringLiteral(" tech@example.com "));
        // The path is the fixed cgi-bin folder plus the kind's script.
        QCOMPARE(n.path(), QStringLiteral("/htdocs/cgi-bin/") + script);
        QCOMPARE(names(n.fields), order);
        // A hash allows the values to be checked by name, since the order was checked above.
        QHash<QString, QString> v;
        for (const auto& f : n.fields)
            v.insert(f.first, f.second);
        // Each value carries a label padded with dashes to a fixed start, e.g. "Assigned To:-----"
        // before the name.
        QCOMPARE(v["Call-In-Date"], QStringLiteral("Date Entered:----12/14/2026"));
        QCOMPARE(v["Work-Order-Number"], QStringLiteral("42"));
        QCOMPARE(v["Assigned-To"], QStringLiteral("Assigned To:-----BOB"));
        // Field values stay unescaped; HTML escaping happens only when the page is written.
        QCOMPARE(v["Work-Order-To-Be-Done"], QStringLiteral("Work To Be Done:--LEAKING TAP </textarea><b>x</b>"));
        if (kind == Kind::Completion)
            QCOMPARE(v["Work-Order-Done"], QStringLiteral("Work Done:--NEW WASHER & SEAT"));
        QCOMPARE(v["UnitNumber"], QStringLiteral("Apartment:------101"));   // the user's own unit label
        QCOMPARE(v["UnitName"], QStringLiteral("Name:------------ANN \"NAN\" LEE"));
        QCOMPARE(v["UnitPhone"], QStringLiteral("Phone:-----------555-0101"));
        QCOMPARE(v["Email"], email);
        QCOMPARE(v["notify"], notify);
        QCOMPARE(n.recipient, email);
    }

    // A completion notice needs a completed date valid in the chosen pattern, non-blank work done
    // and a non-blank address. Each row but the first breaks one of these.
    void completionNoticeNeedsDateWorkAndAddress_data()
    {
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("workDone");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("dayFirst");
        QTest::addColumn<bool>("sent");
        QTest::newRow("all there") << "12/15/2026" << "DONE" << "a@example.com" << false << true;
        // Single-digit month and day still parse.
        QTest::newRow("short date reads") << "1/2/2026" << "DONE" << "a@example.com" << false << true;
        QTest::newRow("no completed date") << "" << "DONE" << "a@example.com" << false << false;
        QTest::newRow("not a date") << "12/32/2026" << "DONE" << "a@example.com" << false << false;
        // A day-first date fails in month-first order, and the next row shows it passes in
        // day-first order.
        QTest::newRow("other pattern's date") << "31/12/2026" << "DONE" << "a@example.com" << false << false;
        QTest::newRow("day first") << "31/12/2026" << "DONE" << "a@example.com" << true << true;
        // Work done that is only blanks counts as missing.
        QTest::newRow("no work done") << "12/15/2026" << "  " << "a@example.com" << false << false;
        QTest::newRow("no address") << "12/15/2026" << "DONE" << " " << false << false;
    }

    void completionNoticeNeedsDateWorkAndAddress()
    {
        QFETCH(QString, completed);
        QFETCH(QString, workDone);
        QFETCH(QString, address);
        QFETCH(bool, dayFirst);
        QFETCH(bool, sent);
        OrderValues o = sampleOrder();
        o.completedDate = completed;
        o.workDone = workDone;
        o.emailWhenCompleted = address;
        const auto pattern = dayFirst ? DateText::Pattern::DayFirst : MonthFirst;
        QCOMPARE(EmailNotices::wantsCompletionNotice(o, pattern), sent);
        // In edit mode the completion notice is all a save sends.
        const QList<Notice> edit = EmailNotices::forSave(o, false, true, QStringLiteral("office@example.com"),
                                                         {QStringLiteral("tech@example.com")}, pattern);
        QCOMPARE(edit.size(), sent ? 1 : 0);
    }

    void aSaveSendsOneNoticePerRecipient()
    {
        const QStringList recipients{QStringLiteral("a@example.com"), QString(), QStringLiteral("b@example.com")};
        const QList<Notice> saved = EmailNotices::forSave(sampleOrder(), true, true, QStringLiteral("office@example.com"), recipients,
                                                          MonthFirst);
        QCOMPARE(saved.size(), 3);   // the blank row is nobody; the completion notice comes last
        QCOMPARE(saved[0].recipient, QStringLiteral("a@example.com"));
        QCOMPARE(saved[1].recipient, QStringLiteral("b@example.com"));
        QCOMPARE(saved[2].kind, Kind::Completion);
        // With the third argument false, the same order and recipients give one notice instead of
        // three.
        QCOMPARE(EmailNotices::forSave(sampleOrder(), true, false, QStringLiteral("o@x"), recipients, MonthFirst).size(), 1);
        OrderValues open = sampleOrder();
        open.completedDate.clear();
        // No completed date and no recipients leave nothing to send.
        QVERIFY(EmailNotices::forSave(open, true, true, QStringLiteral("o@x"), {}, MonthFirst).isEmpty());
    }

    void startUpReadsPropertiesAndRecipients()
    {
        Fixture fx;
        const QString work = fx.file(QStringLiteral("work.mdb"));
        Database db;
        db.open(work);
        bool on = true;
        QString sender = QStringLiteral("kept@example.com");
        EmailNotices::readProperties(db, on, sender);   // no row: nothing changes
        QVERIFY(on);
        QCOMPARE(sender, QStringLiteral("kept@example.com"));

        // A NULL switch leaves the flag alone, while the sender is still read and trimmed.
        db.exec(QStringLiteral("INSERT INTO Properties (SendEmail, EmailedFrom) VALUES (NULL, ' office@example.com ')"));
        EmailNotices::readProperties(db, on, sender);   // a null switch leaves it
        QVERIFY(on);
        QCOMPARE(sender, QStringLiteral("office@example.com"));

        addRecipients(work, {QStringLiteral(" z@example.com "), QStringLiteral("a@example.com")});
        // Recipients come back trimmed and in table order, not sorted.
        QCOMPARE(EmailNotices::recipients(db), (QStringList{QStringLiteral("z@example.com"), QStringLiteral("a@example.com")}));
    }

    // Only "Y", blanks around it allowed, switches the automatic notices on.
    void theSwitchReadsOnlyY_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("Y with blanks") << " Y " << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("lower-case y") << "y" << false;
        QTest::newRow("empty") << "" << false;
    }

    void theSwitchReadsOnlyY()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        Fixture fx;
        Database db;
        fx.openWork(db);
        db.exec(QStringLiteral("INSERT INTO Properties (SendEmail, EmailedFrom) VALUES (?, 'office@example.com')"), {stored});
        // The flag starts as the opposite of the expected value, so the test proves that
        // readProperties writes it.
        bool flag = !on;
        QString sender;
        EmailNotices::readProperties(db, flag, sender);
        QCOMPARE(flag, on);
    }

    // "Y" is stored only when the box is ticked and the sender is non-blank; every other case
    // stores "N".
    void theSwitchIsOnlyStoredOnWithASender_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("stored");
        QTest::newRow("on with a sender") << true << "office@example.com" << "Y";
        QTest::newRow("on, sender emptied") << true << "  " << "N";
        QTest::newRow("off") << false << "office@example.com" << "N";
    }

    void theSwitchIsOnlyStoredOnWithASender()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, sender);
        QFETCH(QString, stored);
        Fixture fx;
        Database db;
        fx.openWork(db);
        QVERIFY(EmailNotices::ensureProperties(db));    // an empty table gets its row, switched off
        QVERIFY(!EmailNotices::ensureProperties(db));   // and never a second one
        QCOMPARE(db.scalar(QStringLiteral("SELECT SendEmail FROM Properties")).toString(), QStringLiteral("N"));

        // The return value is true only when "Y" was stored.
        QCOMPARE(EmailNotices::saveProperties(db, ticked, sender), stored == QLatin1String("Y"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Properties")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT SendEmail FROM Properties")).toString(), stored);
        // The sender is stored as given, blanks included, and trimmed only when read back.
        QCOMPARE(db.scalar(QStringLiteral("SELECT EmailedFrom FROM Properties")).toString(), sender);
        bool on = !ticked;
        QString readBack;
        EmailNotices::readProperties(db, on, readBack);
        QCOMPARE(on, stored == QLatin1String("Y"));
        QCOMPARE(readBack, sender.trimmed());
    }

    void thePageKeepsEveryValueInsideItsTextArea()
    {
        Fixture fx;
        const Notice n = EmailNotices::make(Kind::NewOrder, sampleOrder(), QStringLiteral("office@example.com"), QStringLiteral("t@x.com"));
        // The action address has a query string, so its '&' must be escaped in the page.
        const QString path = EmailNotices::writePage(QStringLiteral("https://h.example/htdocs/cgi-bin/EmailWorkOrder.cgi?a=1&b=2"), n.fields);
        // The page always goes to emailworkorder.htm in the temp folder.
        QCOMPARE(path, fx.tempFolder() + QStringLiteral("/emailworkorder.htm"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Lines end in CR LF, including the last.
        QVERIFY(bytes.endsWith("</body>\r\n</html>\r\n"));
        const QStringList lines = AnsiText::readLines(path);
        // There are three lines at the head (html, body, form), one per field, and three at the
        // foot, the first of which is the submit input.
        QCOMPARE(lines.size(), 6 + n.fields.size());
        QCOMPARE(lines[0], QStringLiteral("<html>"));
        QCOMPARE(lines[1], QStringLiteral("<body>"));
        QCOMPARE(lines[2], QStringLiteral("<form id =\"sform\" action=\"https://h.example/htdocs/cgi-bin/EmailWorkOrder.cgi?a=1&amp;b=2\" "
                                          "method=\"POST\" >"));
        // Index 6 is the fourth field. Its '<' and '>' are escaped, so the embedded closing tag
        // cannot end the textarea early.
        QCOMPARE(lines[6], QStringLiteral("<textarea name=\"Work-Order-To-Be-Done\" rows=\"6\" cols=\"60\">Work To Be Done:--LEAKING TAP "
                                          "&lt;/textarea&gt;&lt;b&gt;x&lt;/b&gt;</textarea>"));
        // Index 8 is the sixth field. Double quotes become &quot;.
        QCOMPARE(lines[8], QStringLiteral("<textarea name=\"UnitName\" rows=\"6\" cols=\"60\">Name:------------ANN &quot;NAN&quot; LEE</textarea>"));
        // Every field line holds exactly one closing tag, its own.
        for (int i = 3; i < 3 + n.fields.size(); ++i)
            QCOMPARE(lines[i].count(QStringLiteral("</textarea>")), 1);
        QCOMPARE(lines[lines.size() - 3], QStringLiteral("<input name=\"submit\" type=\"submit\" value=\"Submit\" />"));
    }

    void queuePostsNineSecondsApartOnTheClock()
    {
        Fixture fx;
        HttpsTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        // The queue gets no setServer here, so it must find the loopback server through this
        // setting.
        Settings::put(CommonKeys::MakerWebAddress, server.baseAddress());
        FormPoster poster;
        // The test server's certificate is trusted, so the loopback HTTPS posts can succeed.
        poster.addTrustedCertificate(server.certificate());
        NoticeQueue queue(poster);
        QSignalSpy busy(&queue, &NoticeQueue::busyChanged);
        QSignalSpy sent(&queue, &NoticeQueue::sent);
        QSignalSpy failed(&queue, &NoticeQueue::failed);

        addRecipients(fx.file(QStringLiteral("work.mdb")),
                      {QStringLiteral("one@example.com"), QStringLiteral("two@example.com"), QStringLiteral("three@example.com")});
        Database db;
        fx.openWork(db);
        OrderValues order = sampleOrder();
        // Clearing the completed date leaves only the three recipient notices.
        order.completedDate.clear();
        queue.add(EmailNotices::forSave(order, true, true, QStringLiteral("office@example.com"), EmailNotices::recipients(db), MonthFirst));
        // The user moves on to another order while the notices wait: they keep the saved one.
        order = OrderValues();
        order.orderNumber = QStringLiteral("43");

        // The first notice is posted at once, without waiting for the clock.
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(busy.size(), 1);
        // busyChanged fires once, with true, when the first post starts.
        QCOMPARE(busy.first().first().toBool(), true);
        QTRY_COMPARE(sent.size(), 1);
        // One step of the queue after each move of the clock: eight seconds are too few.
        Clock::advance(8);
        // After eight seconds a pump posts nothing, and two still wait.
        queue.pump();
        QCOMPARE(queue.waiting(), 2);
        Clock::advance(1);
        // At nine seconds the second post leaves, and one waits.
        queue.pump();
        QCOMPARE(queue.waiting(), 1);
        QVERIFY(server.waitForRequests(2));

        // A second save only joins the queue behind the posts in progress.
        OrderValues second = sampleOrder();
        second.orderNumber = QStringLiteral("43");
        second.emailWhenCompleted = QStringLiteral("done@example.com");
        // An edit save with no recipients adds only the completion notice, so two wait.
        queue.add(EmailNotices::forSave(second, false, true, QStringLiteral("office@example.com"), {}, MonthFirst));
        QCOMPARE(queue.waiting(), 2);

        // Moving the clock here is enough for the third post to leave, without an explicit pump.
        Clock::advance(9);
        QVERIFY(server.waitForRequests(3));
        QTRY_COMPARE(sent.size(), 3);
        queue.pump();
        QCOMPARE(queue.waiting(), 1);   // the clock has not moved since
        Clock::advance(9);
        QVERIFY(server.waitForRequests(4));
        QTRY_COMPARE(sent.size(), 4);
        // No post failed, and busyChanged ends with false once the queue is empty.
        QCOMPARE(failed.size(), 0);
        QTRY_VERIFY(!queue.isBusy());
        QCOMPARE(busy.last().first().toBool(), false);

        const QStringList expected{"one@example.com", "two@example.com", "three@example.com", "done@example.com"};
        for (int i = 0; i < 4; ++i) {
            // Requests are checked in arrival order, which must match the order they were queued.
            const auto& r = server.requests().at(i);
            const auto fields = decodeBody(r.body);
            QCOMPARE(r.path, i < 3 ? QStringLiteral("/htdocs/cgi-bin/EmailWorkOrder.cgi")
                                   : QStringLiteral("/htdocs/cgi-bin/EmailWorkOrderWhenCompleted.cgi"));
            QCOMPARE(fields.at(8).second, expected[i]);   // Email is the ninth field of both forms
            // The second field holds the order number: the first save's for three posts, the
            // second save's for the last.
            QCOMPARE(fields.at(1).second, i < 3 ? QStringLiteral("42") : QStringLiteral("43"));
            // The posted value is the raw text; only the page escapes it.
            QCOMPARE(fields.at(3).second, QStringLiteral("Work To Be Done:--LEAKING TAP </textarea><b>x</b>"));
        }
        // The page left behind is the last form posted.
        QVERIFY(AnsiText::readAll(fx.tempFolder() + QStringLiteral("/emailworkorder.htm")).contains(QStringLiteral("done@example.com")));
    }

    // Each row names a way to fail. refused is true for the untrusted certificate and the plain
    // http address.
    void aFailedNoticeIsReportedOnceAndNotPostedAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");   // every post there fails alike
        QTest::newRow("500 answer") << "500" << false;
        QTest::newRow("untrusted certificate") << "untrusted" << true;
        QTest::newRow("dead server") << "dead" << false;
        QTest::newRow("http address") << "http" << true;
    }

    void aFailedNoticeIsReportedOnceAndNotPostedAgain()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        Fixture fx;
        HttpsTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        FormPoster poster;
        // The ten-second timeout lets the dead-server row fail within the fifteen-second wait
        // below.
        poster.setTimeout(10000);
        // In the untrusted row the certificate is never added, so the TLS handshake fails.
        if (kind != QLatin1String("untrusted"))
            poster.addTrustedCertificate(server.certificate());
        QString base = server.baseAddress();
        if (kind == QLatin1String("500"))
            server.setStatus(500);
        else if (kind == QLatin1String("dead"))
            base = HttpsTestServer::deadAddress();
        else if (kind == QLatin1String("http"))
            base.replace(QStringLiteral("https:"), QStringLiteral("http:"));
        NoticeQueue queue(poster);
        queue.setServer(base);
        QSignalSpy sent(&queue, &NoticeQueue::sent);
        QSignalSpy failed(&queue, &NoticeQueue::failed);

        queue.add(EmailNotices::make(Kind::OneOff, sampleOrder(), QStringLiteral("office@example.com"), QStringLiteral("x@example.com")));
        // failed fires once, carrying a non-empty message and the refused flag.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 15000);
        QVERIFY(!failed.first().at(1).toString().isEmpty());
        QCOMPARE(failed.first().at(2).toBool(), refused);
        // Even sixty seconds later, a pump does not post the failed notice again.
        Clock::advance(60);
        queue.pump();
        QCoreApplication::processEvents();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(sent.size(), 0);
        // Only the 500 row reaches the server, and just once.
        QCOMPARE(server.requests().size(), kind == QLatin1String("500") ? 1 : 0);
        QVERIFY(!queue.isBusy());
    }

    // At exit what waits goes at once; what a slow server leaves waiting is kept and posted
    // after the next start, and the post it left unanswered is never posted again.
    void exitKeepsWhatItCouldNotPost()
    {
        // The first queue lives in an inner scope, so it is destroyed before the next one starts
        // from the kept file.
        Fixture fx;
        HttpsTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        FormPoster poster;
        poster.addTrustedCertificate(server.certificate());
        // The file where the queue keeps notices it could not post.
        const QString kept = fx.file(QStringLiteral("UnsentNotices.json"));
        const QStringList three{QStringLiteral("a@x.com"), QStringLiteral("b@x.com"), QStringLiteral("c@x.com")};
        OrderValues open = sampleOrder();
        open.completedDate.clear();
        {
            NoticeQueue queue(poster);
            queue.setServer(server.baseAddress());
            queue.keepUnsentIn(kept);
            queue.add(EmailNotices::forSave(open, true, true, QStringLiteral("o@x.com"), three, MonthFirst));
            QVERIFY(queue.finishForExit(15000).isEmpty());   // no nine-second spacing at exit, the clock never moved
            QCOMPARE(server.requests().size(), 3);
            // Nothing was left, so no file was written.
            QVERIFY(!QFile::exists(kept));

            // Answers now wait sixty seconds, so the next posts hang.
            server.setAnswerDelay(60000);
            // The spacing has passed, so the next first post goes out at once.
            Clock::advance(NoticeQueue::SpacingSeconds);
            queue.add(EmailNotices::forSave(open, true, true, QStringLiteral("o@x.com"), three, MonthFirst));
            // The fourth request is the first recipient's, now left unanswered.
            QVERIFY(server.waitForRequests(4));
            const NoticeQueue::ExitReport report = queue.finishForExit(300, false);
            // The other two recipients are kept, none is lost, and the post in flight is reported
            // as unanswered.
            QCOMPARE(report.kept, 2);
            QCOMPARE(report.lost, 0);
            QCOMPARE(report.unanswered.size(), 1);
            QCOMPARE(report.unanswered.first().recipient, QStringLiteral("a@x.com"));
            QVERIFY(!queue.isBusy());
            // The kept file grants no read permission to group or others.
            QCOMPARE(QFileInfo(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        }
        // From here on, posts are answered at once.
        server.setAnswerDelay(0);

        // The next start: nothing before its delay, then the two kept ones and the word about
        // the unanswered one.
        NoticeQueue next(poster);
        next.setServer(server.baseAddress());
        QSignalSpy due(&next, &NoticeQueue::keptDue);
        QSignalSpy sent(&next, &NoticeQueue::sent);
        // Pointing the new queue at the kept file loads the notices it holds.
        next.keepUnsentIn(kept);
        // Before the resend delay, a pump posts nothing and keptDue does not fire.
        next.pump();
        QVERIFY(!next.isBusy());
        QCOMPARE(due.size(), 0);
        // Once the delay passes, keptDue fires once with the kept record.
        Clock::advance(NoticeQueue::ResendDelaySeconds);
        next.pump();
        QCOMPARE(due.size(), 1);
        const auto keptThen = due.first().first().value<UnsentNotices::Kept>();
        // told is false because the user has not yet been told about the kept notices.
        QVERIFY(!keptThen.told);
        QCOMPARE(keptThen.waiting.size(), 2);
        // The unanswered entry keeps the order number of its notice.
        QCOMPARE(keptThen.unanswered.first().orderNumber, QStringLiteral("42"));
        // The first kept notice goes at once, and the second waits nine seconds.
        QTRY_COMPARE(sent.size(), 1);
        Clock::advance(9);
        next.pump();
        QTRY_COMPARE(sent.size(), 2);
        // Four posts from the first run plus two here. The unanswered one was not posted again.
        QCOMPARE(server.requests().size(), 6);
        QCOMPARE(decodeBody(server.requests().at(4).body).at(8).second, QStringLiteral("b@x.com"));
        QCOMPARE(decodeBody(server.requests().at(5).body).at(8).second, QStringLiteral("c@x.com"));
        QVERIFY(!QFile::exists(kept));   // all posted: nothing is kept any more
    }

    // Without a place to keep them, or with a kept file that cannot be read, nothing is lost
    // without a word.
    void nothingIsDroppedSilently()
    {
        Fixture fx;
        FormPoster poster;
        NoticeQueue queue(poster);
        // A dead address means the first post is never answered.
        queue.setServer(HttpsTestServer::deadAddress());
        queue.add(EmailNotices::make(Kind::OneOff, sampleOrder(), QStringLiteral("o@x.com"), QStringLiteral("t@x.com")));
        queue.add(EmailNotices::make(Kind::OneOff, sampleOrder(), QStringLiteral("o@x.com"), QStringLiteral("u@x.com")));
        // finishForExit with no keep file and a zero wait: the post in flight is unanswered, and
        // the waiting one is lost.
        const NoticeQueue::ExitReport report = queue.finishForExit(0);
        QCOMPARE(report.unanswered.size(), 1);   // the one in flight
        QCOMPARE(report.lost, 1);
        // The exit message counts the lost notice, worded for one.
        QVERIFY(EmailNotices::notSentAtExit(report.kept, report.lost, report.unanswered, report.keepError)
                    .text.contains(QStringLiteral("1 e-mail notice could not be sent and could not be kept")));

        const QString kept = fx.file(QStringLiteral("UnsentNotices.json"));
        QFile f(kept);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A kept entry whose script climbs out of the cgi-bin folder, which read must refuse.
        f.write("{\"waiting\": [{\"kind\": \"new\", \"script\": \"../../other.cgi\"}]}");
        f.close();
        QString problem;
        // read returns an empty list and names, in problem, the path the file was moved to.
        QVERIFY(UnsentNotices::read(kept, &problem).isEmpty());
        QVERIFY2(problem.contains(kept + QStringLiteral(".unreadable")), qPrintable(problem));
        // The file is renamed with ".unreadable" added, so the original path no longer exists.
        QVERIFY(QFile::exists(kept + QStringLiteral(".unreadable")));
        QVERIFY(!QFile::exists(kept));
    }
};

// GUI-less main, since the queue and the server need only an event loop.
QTEST_GUILESS_MAIN(TestEmailNotices)
#include "tst_emailnotices.moc"
