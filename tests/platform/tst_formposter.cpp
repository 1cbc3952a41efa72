/*
 * Tests a form poster that turns an ordered list of field pairs into a Windows-1252 form-encoded
 * body, builds an HTTPS-only target from a base address and a path, and posts it. A post runs
 * either blocking through postAndWait or in the background through post, which reports on the
 * finished signal with the request's id and a Result. A local HTTPS test server records each
 * request that reaches it, so the tests can check the method, path, headers and body, and count
 * how many requests were sent. Trust in the server's certificate is added to each poster before
 * posting; leaving it out is how the refusal cases are made.
 */
#include "platform/FormPoster.h"
#include "support/HttpsTestServer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestFormPoster final : public QObject
{
    Q_OBJECT

private:
    // The date value holds ':' and '/' and the address holds '@'; the body expected below shows
    // them as %3A, %2F and %40, while '-' and digits pass through unchanged.
    static FormPoster::Fields sample()
    {
        return {{QStringLiteral("Call-In-Date"), QStringLiteral("Date Entered:----12/15/2026")},
                {QStringLiteral("Work-Order-Number"), QStringLiteral("7")},
                {QStringLiteral("Email"), QStringLiteral("tech@example.com")}};
    }

private Q_SLOTS:
    void bodyIsWindows1252FormEncoding_data()
    {
        // Each row maps an ordered field list to the exact body bytes.
        QTest::addColumn<FormPoster::Fields>("fields");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("order kept") << FormPoster::Fields{{"b", "2"}, {"a", "1"}} << QByteArray("b=2&a=1");
        // A blank becomes '+', while '&', '=', '+' and '%' are escaped as %26, %3D, %2B and %25,
        // so a literal plus can never be read back as an encoded blank.
        QTest::newRow("blank and reserved") << FormPoster::Fields{{"x", "a b&c=d+e%"}} << QByteArray("x=a+b%26c%3Dd%2Be%25");
        // In Windows-1252, '£' is byte A3, '€' is 80 and 'é' is E9, and each is escaped as that
        // one byte rather than as UTF-8.
        QTest::newRow("windows-1252") << FormPoster::Fields{{"x", "£5 €3 é"}} << QByteArray("x=%A35+%803+%E9");
        // Characters outside the code page become '?', sent as %3F, while 'ó' is in the code page
        // and stays %F3.
        QTest::newRow("outside windows-1252 as ?") << FormPoster::Fields{{"x", "\u0141\u00F3d\u017A \u6F22 \u0416"}}
                                                   << QByteArray("x=%3F%F3d%3F+%3F+%3F");
        // A lone LF and a CRLF both come out as %0D%0A, so an existing CR is not doubled.
        QTest::newRow("line ends as CRLF") << FormPoster::Fields{{"x", "a\nb\r\nc"}} << QByteArray("x=a%0D%0Ab%0D%0Ac");
        QTest::newRow("markup as text") << FormPoster::Fields{{"x", "</textarea>"}} << QByteArray("x=%3C%2Ftextarea%3E");
        QTest::newRow("empty value") << FormPoster::Fields{{"notify", ""}} << QByteArray("notify=");
    }

    void bodyIsWindows1252FormEncoding()
    {
        QFETCH(FormPoster::Fields, fields);
        QFETCH(QByteArray, body);
        // encodeBody is static and is checked here with no network at all.
        QCOMPARE(FormPoster::encodeBody(fields), body);
    }

    void onlyHttpsAddressesAreTargets_data()
    {
        QTest::addColumn<QString>("base");
        // The expected target is the path joined to the base's scheme and host; an upper-case
        // scheme comes out lower-case, and a trailing slash on the base is not doubled.
        QTest::addColumn<QString>("url");   // empty: refused
        QTest::newRow("https") << "https://www.velmora.example" << "https://www.velmora.example/htdocs/cgi-bin/x.cgi";
        QTest::newRow("trailing slash, port") << "https://127.0.0.1:8443/" << "https://127.0.0.1:8443/htdocs/cgi-bin/x.cgi";
        QTest::newRow("upper-case scheme") << "HTTPS://host.example" << "https://host.example/htdocs/cgi-bin/x.cgi";
        QTest::newRow("http") << "http://www.velmora.example" << "";
        QTest::newRow("ftp") << "ftp://www.velmora.example" << "";
        QTest::newRow("no scheme") << "www.velmora.example" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("query") << "https://host.example/?a=1" << "";
        QTest::newRow("user") << "https://me@host.example" << "";
    }

    void onlyHttpsAddressesAreTargets()
    {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QString reason;
        // On refusal targetUrl returns an empty QUrl, whose string is empty, and fills the reason;
        // the next two checks tie the two together.
        const QUrl target = FormPoster::targetUrl(base, QStringLiteral("/htdocs/cgi-bin/x.cgi"), &reason);
        QCOMPARE(target.toString(), url);
        QCOMPARE(reason.isEmpty(), !url.isEmpty());
    }

    void postsToATrustedServerWhileTheLoopRuns()
    {
        HttpsTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        FormPoster poster;
        poster.addTrustedCertificate(server.certificate());
        int ticks = 0;
        // A 1 ms timer counts ticks, so ticks stays at zero if postAndWait blocks the event loop
        // instead of running it while it waits.
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(1);

        const FormPoster::Result result = poster.postAndWait(server.baseAddress(), QStringLiteral("/htdocs/cgi-bin/EmailWorkOrder.cgi"),
                                                             sample());
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.status, 200);
        QVERIFY(ticks > 0);   // the window's timers kept running during the wait
        QCOMPARE(server.requests().size(), 1);
        const HttpsTestServer::Request& r = server.requests().first();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QStringLiteral("/htdocs/cgi-bin/EmailWorkOrder.cgi"));
        // The header is looked up by its lower-case name.
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(r.body, QByteArray("Call-In-Date=Date+Entered%3A----12%2F15%2F2026&Work-Order-Number=7&Email=tech%40example.com"));
    }

    void failuresAreReportedWithAReason_data()
    {
        QTest::addColumn<QString>("kind");
        // Status is 0 where no HTTP answer arrived; an empty reasonHas matches any reason, so the
        // dead row only checks that some reason is given.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reasonHas");
        QTest::newRow("untrusted certificate") << "untrusted" << 0 << "certificate";
        QTest::newRow("500 answer") << "500" << 500 << "500";
        QTest::newRow("dead server") << "dead" << 0 << "";
        QTest::newRow("plain http") << "http" << 0 << "https://";
    }

    void failuresAreReportedWithAReason()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, reasonHas);
        HttpsTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        FormPoster poster;
        // The 10 s timeout is below the spy's 15 s wait, so even the dead address ends in finished
        // within the wait.
        poster.setTimeout(10000);
        QString base = server.baseAddress();
        if (kind != QLatin1String("untrusted"))
            poster.addTrustedCertificate(server.certificate());
        if (kind == QLatin1String("500"))
            server.setStatus(500);
        if (kind == QLatin1String("dead"))
            base = HttpsTestServer::deadAddress();
        if (kind == QLatin1String("http"))
            base.replace(QStringLiteral("https://"), QStringLiteral("http://"));

        QSignalSpy spy(&poster, &FormPoster::finished);
        // post returns at once; finished carries this id as its first argument and the Result as
        // its second.
        const quint64 id = poster.post(base, QStringLiteral("/htdocs/cgi-bin/EmailWorkOrder.cgi"), sample());
        QVERIFY(spy.wait(15000));
        QCOMPARE(spy.first().at(0).toULongLong(), id);
        const auto result = spy.first().at(1).value<FormPoster::Result>();
        QVERIFY(!result.ok);
        QCOMPARE(result.status, status);
        QVERIFY(!result.reason.isEmpty());
        QVERIFY2(result.reason.contains(reasonHas, Qt::CaseInsensitive), qPrintable(result.reason));
        // A refused certificate or scheme sends nothing at all.
        QCOMPARE(server.requests().size(), kind == QLatin1String("500") ? 1 : 0);
    }

    void trustStaysWithItsOwnPoster()
    {
        HttpsTestServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        FormPoster trusting;
        trusting.addTrustedCertificate(server.certificate());
        QVERIFY(trusting.postAndWait(server.baseAddress(), QStringLiteral("/a"), sample()).ok);
        FormPoster other;
        // The second poster has no trust added, so its post fails and the server still counts only
        // the first request.
        QVERIFY(!other.postAndWait(server.baseAddress(), QStringLiteral("/a"), sample()).ok);
        QCOMPARE(server.requests().size(), 1);
    }

    void testServerStopsByItself()
    {
        // The server is built to stop by itself, and the address is read before it stops so that
        // the address still names the old port.
        HttpsTestServer server(300);
        QVERIFY2(server.start(), qPrintable(server.error()));
        const QString base = server.baseAddress();
        // QTRY_COMPARE keeps running the event loop until port() reads 0.
        QTRY_COMPARE(server.port(), quint16(0));
        FormPoster poster;
        poster.addTrustedCertificate(server.certificate());
        QVERIFY(!poster.postAndWait(base, QStringLiteral("/a"), sample()).ok);
        QVERIFY(server.requests().isEmpty());
    }
};

// Runs the tests under a QCoreApplication, which gives the spy and the timers an event loop
// without a GUI.
QTEST_GUILESS_MAIN(TestFormPoster)
#include "tst_formposter.moc"
