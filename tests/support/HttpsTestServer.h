#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTimer>

class QSslServer;
class QTcpSocket;

// An HTTPS server on 127.0.0.1 for the tests of web posts. Its certificate is self-signed and
// made by `openssl` when the server starts, so only a client told to trust it (certificate())
// gets through. It records every request and answers each with the status it was given. It
// closes by itself when its lifetime ends, so a test that forgets it leaves nothing listening.
class HttpsTestServer final : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QString path;
        QMap<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray body;
    };

    explicit HttpsTestServer(int lifetimeMs = 120000, QObject* parent = nullptr);
    ~HttpsTestServer() override;

    // Makes the certificate and listens on a free port of 127.0.0.1; false with error() otherwise.
    bool start();
    void stop();
    QString error() const { return m_error; }

    QString baseAddress() const;   // "https://127.0.0.1:<port>"
    quint16 port() const;
    QSslCertificate certificate() const { return m_certificate; }

    void setStatus(int status) { m_status = status; }   // 200 unless set
    // A slow server: each answer goes that long after its request came (the request is recorded at once).
    void setAnswerDelay(int milliseconds) { m_answerDelayMs = milliseconds; }
    // What a GET or POST of `path` is answered with, in place of the status above and "answered".
    // A cut-short answer promises more bytes than it sends, then closes.
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool cutShort = false;
        int trickleMs = 0;   // the body one byte at a time, this far apart
    };
    void serve(const QString& path, const QByteArray& body, int status = 200) { m_answers.insert(path, Answer{status, body, false}); }
    void serveCutShort(const QString& path, const QByteArray& body) { m_answers.insert(path, Answer{200, body, true}); }
    // An honest length, and the body a byte every `msPerByte`.
    void serveTrickling(const QString& path, const QByteArray& body, int msPerByte)
    {
        m_answers.insert(path, Answer{200, body, false, msPerByte});
    }
    const QList<Request>& requests() const { return m_requests; }
    // Runs the event loop until `count` requests arrived; false when they did not in time.
    bool waitForRequests(int count, int timeoutMs = 10000);

    // An address on 127.0.0.1 where nothing listens (a port that was just free).
    static QString deadAddress();

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);

    QSslServer* m_server = nullptr;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QList<Request> m_requests;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QTimer m_lifetime;
    int m_status = 200;
    int m_answerDelayMs = 0;
    QMap<QString, Answer> m_answers;
    QString m_error;
};
