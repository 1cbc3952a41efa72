/*
 * Fetches one file per get() call, waiting in a local event loop while the reply's signals feed
 * the body through a counting and hashing step into memory or into a caller's sink. Several things
 * abort a fetch early: going past the cap by bytes read or by announced total, a sink's reason, a
 * deadline timer derived from the cap, and a RunningWork cancel. After the loop, the reply's state
 * is checked in a fixed order to pick one reason for the Result. The shared alive flag lets a
 * fetch notice that its Downloader went away while the loop ran.
 */
#include "platform/Downloader.h"

#include "platform/FormPoster.h"
#include "platform/RunningWork.h"
#include "platform/SecureRequest.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>

Downloader::Downloader()
    : m_network(new QNetworkAccessManager)
{
}

Downloader::~Downloader()
{
    *m_alive = false;
    delete m_network;
}

void Downloader::setPace(int floorMs, qint64 bytesPerSecond)
{
    // Non-positive values revert to the defaults, which also keeps deadlineMs from dividing by
    // zero.
    m_floorMs = floorMs > 0 ? floorMs : 30000;
    m_bytesPerSecond = bytesPerSecond > 0 ? bytesPerSecond : 20 * 1024;
}

qint64 Downloader::deadlineMs(qint64 cap) const
{
    // The 2^40 clamp keeps bytes*1000 within qint64, and the int bound suits QTimer::start. With
    // the defaults and a 1 MiB cap: 1048576*1000/20480 is 51200, plus 30000 gives 81200 ms.
    const qint64 bytes = std::clamp<qint64>(cap, 0, qint64(1) << 40);
    return std::min<qint64>(std::numeric_limits<int>::max(), m_floorMs + bytes * 1000 / m_bytesPerSecond);
}

void Downloader::addTrustedCertificate(const QSslCertificate& certificate)
{
    if (!certificate.isNull())
        m_trusted.append(certificate);
}

Downloader::Result Downloader::get(const QString& base, const QString& path, qint64 cap, const Sink& sink)
{
    Result result;
    QString refused;
    const QUrl url = FormPoster::targetUrl(base, path, &refused);
    if (url.isEmpty()) {
        result.badAddress = true;
        result.reason = QStringLiteral("The maker's update address (%1) was not used: the web update fetches only from an https:// "
                                       "address of the maker's server. Set the maker's web address to its https:// address and run "
                                       "the Web Update again.")
                            .arg(base);
        return result;
    }
    QPointer<QNetworkReply> reply = m_network->get(SecureRequest::make(url, m_timeoutMs, m_trusted));
    SecureRequest::collectSslErrors(reply);
    // The body is taken as it comes: counted, hashed and handed on, so that nothing past the
    // cap is ever read and a sink's file, not memory, holds a large one.
    bool& tooLarge = result.tooLarge;
    QString sinkFailed;
    QByteArray body;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads at most 1 MiB at a time and stops at the first piece that would pass the cap, without
    // counting it, so size never exceeds cap.
    const auto take = [&, r = reply.data()] {
        while (!tooLarge && sinkFailed.isEmpty() && r->bytesAvailable() > 0) {
            const QByteArray piece = r->read(std::min<qint64>(r->bytesAvailable(), 1 << 20));
            // With cap 100, size 90 and a 20-byte piece, 110 exceeds 100: the fetch stops with
            // size still 90.
            if (result.size + piece.size() > cap) {
                tooLarge = true;
                r->abort();
                return;
            }
            result.size += piece.size();
            hash.addData(piece);
            if (!sink)
                body += piece;
            else if (sinkFailed = sink(piece.constData(), piece.size()); !sinkFailed.isEmpty())
                r->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // Uses the total the server announces to refuse before the body arrives; an unknown total (-1)
    // never exceeds the cap.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [r = reply.data(), cap, &tooLarge](qint64, qint64 total) {
        if (total > cap && !tooLarge) {
            tooLarge = true;
            r->abort();
        }
    });
    // Past the deadline the fetch ends as a time-out, however steadily the bytes trickle in.
    bool late = false;
    const qint64 deadline = deadlineMs(cap);
    QTimer overdue;
    overdue.setSingleShot(true);
    QObject::connect(&overdue, &QTimer::timeout, reply, [r = reply.data(), &late] {
        late = true;
        r->abort();
    });
    overdue.start(int(deadline));
    // A stack copy of the shared flag, so it can still be read after this object is gone.
    const std::shared_ptr<bool> alive = m_alive;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Also quitting on destruction keeps the loop from waiting forever on a reply deleted
    // elsewhere.
    QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        // The RunningWork entry lives only while the loop runs. Its cancel marks the reply with a
        // property, so a cancel is told apart below from this code's own aborts.
        const RunningWork download(QStringLiteral("download ") + path, [reply] {
            if (reply) {
                reply->setProperty("tickwellCancelled", true);
                reply->abort();
            }
        });
        loop.exec();
    }
    // The loop also returns when the program is ending, or when this object (and with it the
    // reply) went while it ran: nothing of either is touched then.
    if (!*alive || !reply || !reply->isFinished() || reply->property("tickwellCancelled").toBool()) {
        if (reply) {
            reply->abort();
            reply->deleteLater();
        }
        result.cancelled = true;
        result.reason = QStringLiteral("The transfer of %1 was stopped.").arg(path);
        return result;
    }

    // Drains any bytes that arrived after the last readyRead.
    take();
    result.sha256 = hash.result().toHex();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const QString sslErrors = SecureRequest::sslErrors(reply);
    // This code's own aborts (late, tooLarge, sink) are tested before the reply's error, since an
    // abort leaves an error on the reply that would otherwise be reported as a server time-out.
    if (late) {
        result.timedOut = true;
        result.reason = QStringLiteral("The transfer of %1 did not end within %2 seconds.").arg(path).arg(deadline / 1000.0);
    } else if (tooLarge) {
        result.reason = QStringLiteral("The file %1 is larger than %2 bytes.").arg(path).arg(cap);
    } else if (!sinkFailed.isEmpty()) {
        result.reason = sinkFailed;
    } else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        result.timedOut = true;
        result.reason = QStringLiteral("The server gave no answer within %1 seconds.").arg(m_timeoutMs / 1000.0);
    } else if (reply->error() == QNetworkReply::ConnectionRefusedError) {
        result.refused = true;
        result.reason = reply->errorString();
    } else if (!sslErrors.isEmpty()) {
        result.reason = QStringLiteral("The server's certificate was not accepted: ") + sslErrors;
    } else if (result.status != 0 && result.status != 200) {
        result.reason = QStringLiteral("The server answered %1 for %2.").arg(result.status).arg(path);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.reason = reply->errorString();
    } else if (declared > 0 && result.size != declared) {
        result.reason = QStringLiteral("The file %1 arrived cut short (%2 of %3 bytes).").arg(path).arg(result.size).arg(declared);
    } else if (result.size == 0) {
        result.reason = QStringLiteral("The server sent %1 empty.").arg(path);
    } else {
        result.ok = true;
        result.body = std::move(body);
    }
    // Deleted through the event loop rather than at once.
    reply->deleteLater();
    return result;
}
