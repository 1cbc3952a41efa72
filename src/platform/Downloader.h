#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

class QNetworkAccessManager;

// Fetches files from the maker's server over HTTPS only, for the web update. A fetch counts
// only when the server answered 200 with a whole body no larger than the cap; certificates are
// always verified. Each fetch keeps the event loop running while it waits.
class Downloader final
{
public:
    struct Result
    {
        bool ok = false;
        int status = 0;        // the HTTP status, 0 when no answer came
        bool timedOut = false;
        QByteArray body;       // only when ok
        QString reason;        // why it failed, for the message and the log
    };

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    void addTrustedCertificate(const QSslCertificate& certificate);   // a test's own server
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds > 0 ? milliseconds : 30000; }
    void setSizeCap(qint64 bytes) { m_cap = bytes; }

    // base ("https://host[:port]") + path ("/versionnum.txt"); the same address rules as the form posts.
    Result get(const QString& base, const QString& path);

private:
    QNetworkAccessManager* m_network = nullptr;
    QList<QSslCertificate> m_trusted;
    int m_timeoutMs = 30000;
    qint64 m_cap = 64 * 1024 * 1024;
};
