#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches files from the maker's server over HTTPS only, for the web update. A fetch counts
// only when the server answered 200 with a whole body no larger than the caller's cap; it
// stops as soon as more than the cap arrives. Every fetch has a deadline from its cap (a floor
// plus the cap at a floor rate), so a server that sends a byte now and then cannot keep it
// going, and a stall limit (no byte for the timeout). Certificates are always verified. Each
// fetch keeps the event loop running while it waits and is listed in RunningWork meanwhile;
// cancelling it there returns it with `cancelled` set.
class Downloader final
{
public:
    struct Result
    {
        bool ok = false;
        int status = 0;          // the HTTP status, 0 when no answer came
        bool timedOut = false;
        bool badAddress = false; // not an https:// address: nothing was sent
        bool refused = false;    // the connection was refused: a firewall, or no server there
        bool cancelled = false;  // ended by RunningWork::cancelAll() or the program's end: the caller stops quietly
        bool tooLarge = false;   // more than the cap came: stopped there
        QByteArray body;         // only when ok, and only without a sink
        qint64 size = 0;         // the bytes that came
        QByteArray sha256;       // of those bytes, lower-case hex
        QString reason;          // why it failed, for the message and the log
    };
    // Takes the body piece by piece as it comes, in place of `body`; a reason stops the fetch.
    using Sink = std::function<QString(const char* bytes, qint64 size)>;

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    void addTrustedCertificate(const QSslCertificate& certificate);   // a test's own server
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds > 0 ? milliseconds : 30000; }
    // The deadline's floor and rate: by default 30 s plus the cap at 20 KB a second.
    void setPace(int floorMs, qint64 bytesPerSecond);
    qint64 deadlineMs(qint64 cap) const;

    // base ("https://host[:port]") + path ("/versionnum.txt"); the same address rules as the form
    // posts. A body larger than `cap` bytes is refused (and not read further).
    Result get(const QString& base, const QString& path, qint64 cap, const Sink& sink = {});

private:
    QNetworkAccessManager* m_network = nullptr;
    QList<QSslCertificate> m_trusted;
    int m_timeoutMs = 30000;
    int m_floorMs = 30000;
    qint64 m_bytesPerSecond = 20 * 1024;
    // Cleared when this object goes: a fetch whose loop returns after that touches nothing of it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
