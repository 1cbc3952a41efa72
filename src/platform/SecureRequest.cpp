/*
 * Builds requests that refuse less safe redirects, time out a stalled transfer and, when the
 * caller passes certificates, add them to the default configuration's issuers; collectSslErrors
 * keeps a reply's certificate errors as one string property that sslErrors reads back.
 */
#include "platform/SecureRequest.h"

#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>

namespace SecureRequest {

namespace {
constexpr const char* ErrorsProperty = "tw_sslErrors";
}

QNetworkRequest make(const QUrl& url, int timeoutMs, const QList<QSslCertificate>& trusted)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    // With no extra certificates the request keeps the default configuration.
    if (!trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(trusted);
        request.setSslConfiguration(ssl);
    }
    return request;
}

void collectSslErrors(QNetworkReply* reply)
{
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& e : errors)
            texts.append(e.errorString());
        // Each sslErrors signal overwrites the property with that signal's errors.
        reply->setProperty(ErrorsProperty, texts.join(QStringLiteral("; ")));
    });
}

QString sslErrors(const QNetworkReply* reply)
{
    return reply->property(ErrorsProperty).toString();
}

} // namespace SecureRequest
