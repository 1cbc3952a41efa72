#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QNetworkReply;

// The one TLS policy of the program's requests to the maker's server: certificates are always
// verified, against the system's trusted issuers plus any the caller trusts for its own
// requests (a test's own server); a redirect may never lead to a less safe address.
namespace SecureRequest {

QNetworkRequest make(const QUrl& url, int timeoutMs, const QList<QSslCertificate>& trusted);
// Certificate errors are kept on the reply for the message; they are never ignored.
void collectSslErrors(QNetworkReply* reply);
QString sslErrors(const QNetworkReply* reply);   // "; " between them, empty when none came

} // namespace SecureRequest
