/*
 * Runs a throwaway HTTPS endpoint on the loopback address. start() has the openssl tool make a
 * self-signed EC certificate and key in a temporary folder, loads them into the server's TLS
 * configuration, listens on a port the system picks and starts the lifetime timer that calls
 * stop(). Each accepted connection gets a byte buffer in m_buffers. onReadable() collects bytes
 * until the head and the Content-Length body are in, records the request, and writes one reply
 * chosen from the served paths or the set status before closing. stop() aborts the open sockets
 * and drops the server, after which port() reads 0.
 */
#include "support/HttpsTestServer.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Only the three statuses the tests use get their real phrase; any other code goes out with the
// placeholder phrase "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 404: return QByteArrayLiteral("Not Found");
    case 500: return QByteArrayLiteral("Internal Server Error");
    default: return QByteArrayLiteral("Status");
    }
}

} // namespace

HttpsTestServer::HttpsTestServer(int lifetimeMs, QObject* parent)
    : QObject(parent)
{
    // The lifetime fires once, counted from a successful start(); stop() stops it too, so the
    // timer never calls stop() again on a server that has already stopped.
    m_lifetime.setSingleShot(true);
    m_lifetime.setInterval(lifetimeMs);
    connect(&m_lifetime, &QTimer::timeout, this, &HttpsTestServer::stop);
}

HttpsTestServer::~HttpsTestServer()
{
    // Closing here means a server dropped mid-test leaves nothing listening and no connection
    // open.
    stop();
}

bool HttpsTestServer::start()
{
    // The certificate files only have to live until they are read below; the folder and both files
    // go when dir leaves scope.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        m_error = QStringLiteral("no folder for the certificate");
        return false;
    }
    const QString certPath = dir.filePath(QStringLiteral("cert.pem"));
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath, QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // A program that never starts, runs past 30 seconds, crashes or exits non-zero counts as a
    // failure; merged channels let readAll() carry openssl's own complaint into the error.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl could not make a certificate: ") + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("the certificate files cannot be read");
        return false;
    }
    m_certificate = QSslCertificate(&certFile, QSsl::Pem);
    m_key = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
    // A null certificate or key means the PEM did not parse.
    if (m_certificate.isNull() || m_key.isNull()) {
        m_error = QStringLiteral("the certificate or its key does not load");
        return false;
    }

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(m_certificate);
    config.setPrivateKey(m_key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);   // no client certificates
    m_server = new QSslServer(this);
    m_server->setSslConfiguration(config);
    // A client that connects but never finishes the TLS handshake is dropped after 5 seconds.
    m_server->setHandshakeTimeout(5000);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &HttpsTestServer::onConnection);
    // Port 0 lets the system choose a free port, and port() reads the chosen one back; on failure
    // the server is deleted, so port() gives 0 and stop() has nothing to close.
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    m_lifetime.start();
    return true;
}

void HttpsTestServer::stop()
{
    m_lifetime.stop();
    if (!m_server)
        return;
    m_server->close();
    // keys() is a copy, so a disconnected handler removing an entry while its socket aborts does
    // not disturb this loop.
    for (QTcpSocket* socket : m_buffers.keys())
        socket->abort();
    m_buffers.clear();
    delete m_server;
    m_server = nullptr;
}

QString HttpsTestServer::baseAddress() const
{
    // Gives port 0 in the address when the server is not listening.
    return QStringLiteral("https://127.0.0.1:%1").arg(port());
}

quint16 HttpsTestServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

bool HttpsTestServer::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Polls in 20 ms turns of a nested event loop so the sockets are read meanwhile. For example,
    // a count of 2 with 10000 ms returns true as soon as the second request is recorded, or false
    // after about 10 s.
    while (m_requests.size() < count && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_requests.size() >= count;
}

QString HttpsTestServer::deadAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port was free when probed and is released at once. If listen() failed, serverPort()
    // gives 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("https://127.0.0.1:%1").arg(port);
}

void HttpsTestServer::onConnection()
{
    // Drains the whole queue, since one signal may stand for several waiting connections.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            return;
        // The buffer entry marks the socket as one of ours; onReadable() ignores sockets without
        // an entry, as after stop() or a disconnect.
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected would otherwise sit until a later
        // readyRead, which may never come.
        if (socket->bytesAvailable() > 0)
            onReadable(socket);
    }
}

void HttpsTestServer::onReadable(QTcpSocket* socket)
{
    auto it = m_buffers.find(socket);
    if (it == m_buffers.end())
        return;
    QByteArray& buffer = it.value();
    buffer.append(socket->readAll());
    // The head ends at the first blank line; until it arrives nothing is parsed and the bytes stay
    // buffered.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    // The lines are split on \n only; trimmed() removes each line's \r.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    Request request;
    // For example, "POST /post?x=1 HTTP/1.1" gives method POST and path "/post?x=1", with the
    // query kept in the path.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = QString::fromLatin1(first.value(1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines with no colon, or with a colon at position 0, are skipped; a repeated header keeps
        // its last value.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A missing Content-Length, or one that is not a number, reads as 0. A head ending at 100 with
    // length 12 needs 116 bytes buffered: 100, plus 4 for the blank line, plus 12.
    const qsizetype length = request.headers.value(QByteArrayLiteral("content-length")).toLongLong();
    if (buffer.size() < headEnd + 4 + length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    m_requests.append(request);
    // One request per connection is answered, and the connection then closes, so any bytes past
    // the body are dropped here.
    buffer.clear();

    // With no served paths, every request gets the set status and the body "answered"; once any
    // path is served, an unknown path gets 404.
    Answer answer{m_status, QByteArrayLiteral("answered"), false};
    if (const auto served = m_answers.constFind(request.path); served != m_answers.cend())
        answer = *served;
    else if (!m_answers.isEmpty())
        answer = Answer{404, QByteArrayLiteral("<html>Not Found</html>"), false};
    // A cut-short answer promises twice its length: a 10-byte body goes out under Content-Length:
    // 20 and the connection closes after 10 bytes.
    const qsizetype promised = answer.cutShort ? answer.body.size() * 2 : answer.body.size();
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n"
                            "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(promised) + "\r\n"
                            "Connection: close\r\n\r\n";
    // The head is written now and then one body byte per tick, from a timer owned by the socket so
    // that it goes with the socket. The answer delay does not apply here. An empty body
    // disconnects on the first tick.
    if (answer.trickleMs > 0) {
        socket->write(head);
        auto* drip = new QTimer(socket);
        QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, body = answer.body, sent = qsizetype(0)]() mutable {
            if (sent < body.size())
                socket->write(body.mid(sent++, 1));
            if (sent == body.size()) {
                drip->stop();
                socket->disconnectFromHost();
            }
        });
        drip->start(answer.trickleMs);
        return;
    }
    const QByteArray reply = head + answer.body;
    // The reply is captured by value so a delayed send still has it. Because the socket is the
    // single shot's context, a socket deleted before the delay ends never gets the call.
    auto send = [socket, reply] {
        socket->write(reply);
        socket->disconnectFromHost();
    };
    if (m_answerDelayMs > 0)
        QTimer::singleShot(m_answerDelayMs, socket, send);
    else
        send();
}
