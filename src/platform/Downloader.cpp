#include "platform/Downloader.h"

#include "platform/FormPoster.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>

Downloader::Downloader()
    : m_network(new QNetworkAccessManager)
{
}

Downloader::~Downloader()
{
    delete m_network;
}

void Downloader::addTrustedCertificate(const QSslCertificate& certificate)
{
    if (!certificate.isNull())
        m_trusted.append(certificate);
}

Downloader::Result Downloader::get(const QString& base, const QString& path)
{
    Result result;
    const QUrl url = FormPoster::targetUrl(base, path, &result.reason);
    if (url.isEmpty())
        return result;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    if (!m_trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(m_trusted);
        request.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = m_network->get(request);
    QString sslErrors;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&sslErrors](const QList<QSslError>& errors) {
        for (const QSslError& e : errors)
            sslErrors += (sslErrors.isEmpty() ? QString() : QStringLiteral("; ")) + e.errorString();
    });
    bool tooLarge = false;
    const qint64 cap = m_cap;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, cap, &tooLarge](qint64 received, qint64 total) {
        if (received > cap || total > cap) {
            tooLarge = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (tooLarge) {
        result.reason = QStringLiteral("The file %1 is larger than %2 bytes.").arg(path).arg(cap);
    } else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        result.timedOut = true;
        result.reason = QStringLiteral("The server gave no answer within %1 seconds.").arg(m_timeoutMs / 1000.0);
    } else if (!sslErrors.isEmpty()) {
        result.reason = QStringLiteral("The server's certificate was not accepted: ") + sslErrors;
    } else if (result.status != 0 && result.status != 200) {
        result.reason = QStringLiteral("The server answered %1 for %2.").arg(result.status).arg(path);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.reason = reply->errorString();
    } else if (declared > 0 && body.size() != declared) {
        result.reason = QStringLiteral("The file %1 arrived cut short (%2 of %3 bytes).").arg(path).arg(body.size()).arg(declared);
    } else if (body.isEmpty()) {
        result.reason = QStringLiteral("The server sent %1 empty.").arg(path);
    } else {
        result.ok = true;
        result.body = body;
    }
    reply->deleteLater();
    return result;
}
