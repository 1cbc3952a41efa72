/*
 * Sends url-encoded form posts through one QNetworkAccessManager, whose finished signal reaches
 * onReplyFinished. There m_replies maps each reply back to the number post() returned. An address
 * that targetUrl refuses never reaches the network: its failure is emitted on a later event-loop
 * pass. onReplyFinished turns each reply into a Result with a reason. postAndWait wraps post in a
 * local event loop, and abortAll marks replies so their stop reads differently from a timeout.
 */
#include "platform/FormPoster.h"

#include "platform/AnsiText.h"
#include "platform/SecureRequest.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// All line ends are made CRLF, then the bytes are escaped. Letters, digits and - . _ * stay as
// they are, a space becomes '+', and any other byte becomes %XX. For example, "a b\n" gives
// "a+b%0D%0A".
QByteArray formEncode(const QString& text)
{
    // A browser sends the line ends of a text area as CRLF whatever the text held.
    QString normal = text;
    // CRLF is turned into LF first, so it is not doubled by the last step. "x\r\ny\rz" ends as
    // "x\r\ny\r\nz".
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    normal.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const QByteArray bytes = AnsiText::encode(normal);
    QByteArray out;
    // Reserves for the worst case, where every byte becomes three.
    out.reserve(bytes.size() * 3);
    static const char hex[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
            || c == '*') {
            out.append(static_cast<char>(c));
        } else if (c == ' ') {
            out.append('+');
        } else {
            out.append('%');
            // High nibble then low nibble: byte 0x0A gives "%0A".
            out.append(hex[c >> 4]);
            out.append(hex[c & 0x0F]);
        }
    }
    return out;
}

} // namespace

FormPoster::FormPoster(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // Registered so that Result can travel through queued signal connections.
    qRegisterMetaType<FormPoster::Result>();
    connect(m_network, &QNetworkAccessManager::finished, this, &FormPoster::onReplyFinished);
}

FormPoster::~FormPoster()
{
    // Replies go with the manager; nobody is left to hear about them.
    disconnect(m_network, nullptr, this, nullptr);
    for (const auto& entry : m_replies)
        entry.first->abort();
}

QUrl FormPoster::targetUrl(const QString& base, const QString& path, QString* reason)
{
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return QUrl();
    };
    QString trimmedBase = base.trimmed();
    while (trimmedBase.endsWith(u'/'))
        trimmedBase.chop(1);
    const QUrl baseUrl(trimmedBase, QUrl::StrictMode);
    if (!baseUrl.isValid() || baseUrl.host().isEmpty())
        return refuse(QStringLiteral("The server address \"%1\" is not a web address.").arg(base));
    if (baseUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("The server address \"%1\" does not begin with https://; forms are only sent over a "
                                     "secure connection.")
                          .arg(base));
    if (baseUrl.hasQuery() || baseUrl.hasFragment() || !baseUrl.userInfo().isEmpty())
        return refuse(QStringLiteral("The server address \"%1\" must not carry a query, a fragment or a user name.").arg(base));
    const QUrl url(trimmedBase + (path.startsWith(u'/') ? path : u'/' + path), QUrl::StrictMode);
    // The joined address must keep the base's host and scheme. A path that changes either is
    // refused.
    if (!url.isValid() || url.host() != baseUrl.host() || url.scheme() != baseUrl.scheme())
        return refuse(QStringLiteral("The form path \"%1\" is not usable.").arg(path));
    if (reason)
        reason->clear();
    return url;
}

QByteArray FormPoster::encodeBody(const Fields& fields)
{
    QByteArray body;
    for (const Field& f : fields) {
        if (!body.isEmpty())
            body.append('&');
        body.append(formEncode(f.first));
        body.append('=');
        body.append(formEncode(f.second));
    }
    return body;
}

void FormPoster::addTrustedCertificate(const QSslCertificate& certificate)
{
    if (!certificate.isNull())
        m_trusted.append(certificate);
}

void FormPoster::setTimeout(int milliseconds)
{
    // Zero or a negative value restores 30000.
    m_timeoutMs = milliseconds > 0 ? milliseconds : 30000;
}

quint64 FormPoster::post(const QString& base, const QString& path, const Fields& fields)
{
    // Every call takes a number, even a refused one. Numbers start at 1.
    const quint64 id = m_nextId++;
    QString reason;
    const QUrl url = targetUrl(base, path, &reason);
    if (url.isEmpty()) {
        // Deferred, so the caller holds the id before finished() arrives. postAndWait relies on
        // this.
        finishLater(id, Result{false, 0, reason, true});
        return id;
    }
    QNetworkRequest request = SecureRequest::make(url, m_timeoutMs, m_trusted);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_network->post(request, encodeBody(fields));
    SecureRequest::collectSslErrors(reply);
    // Only replies found in this map are reported. Others reaching onReplyFinished are ignored.
    m_replies.emplace(reply, id);
    return id;
}

void FormPoster::onReplyFinished(QNetworkReply* reply)
{
    const auto it = m_replies.find(reply);
    if (it == m_replies.end())
        return;
    const quint64 id = it->second;
    m_replies.erase(it);
    // deleteLater, because the reply is still read below.
    reply->deleteLater();

    Result result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString sslErrors = SecureRequest::sslErrors(reply);
    // An abort and a transfer timeout both end as OperationCanceledError. The property set by
    // abortAll tells them apart, so it is checked first.
    if (reply->property("tw_aborted").toBool()) {
        result.reason = QStringLiteral("The post was stopped before the server answered.");
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // 30000 ms reads as "30 seconds".
        result.reason = QStringLiteral("The server gave no answer within %1 seconds.").arg(m_timeoutMs / 1000.0);
    } else if (!sslErrors.isEmpty() || reply->error() == QNetworkReply::SslHandshakeFailedError) {
        result.reason = QStringLiteral("The server's certificate is not trusted: ") + (sslErrors.isEmpty() ? reply->errorString() : sslErrors);
        result.refused = true;
    } else if (result.status != 0 && (result.status < 200 || result.status > 299)) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        result.reason = QStringLiteral("The server answered %1%2.").arg(result.status).arg(phrase.isEmpty() ? QString() : u' ' + phrase);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.reason = reply->errorString();
    } else if (result.status == 0) {
        result.reason = QStringLiteral("The server gave no answer.");
    } else {
        result.ok = true;
    }
    Q_EMIT finished(id, result);
}

void FormPoster::finishLater(quint64 id, const Result& result)
{
    QTimer::singleShot(0, this, [this, id, result] { Q_EMIT finished(id, result); });
}

FormPoster::Result FormPoster::postAndWait(const QString& base, const QString& path, const Fields& fields)
{
    // The answer kept when the guard ends the loop first.
    Result result{false, 0, QStringLiteral("The post did not finish.")};
    bool done = false;
    QEventLoop loop;
    quint64 wanted = 0;
    const auto connection = connect(this, &FormPoster::finished, &loop, [&](quint64 id, const Result& r) {
        if (id != wanted)
            return;
        result = r;
        done = true;
        loop.quit();
    });
    wanted = post(base, path, fields);
    // The transfer timeout ends a silent server; this guard only keeps a stuck loop from waiting for ever.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Five seconds past the transfer timeout, so the transfer timeout normally ends first.
    guard.start(m_timeoutMs + 5000);
    if (!done)
        loop.exec();
    // Disconnected because the lambda holds references to locals that end with this call.
    disconnect(connection);
    return result;
}

void FormPoster::abortAll()
{
    // Iterates over a copy, because abort() can emit finished at once, and onReplyFinished then
    // erases from m_replies.
    const auto replies = m_replies;
    for (const auto& entry : replies) {
        entry.first->setProperty("tw_aborted", true);
        entry.first->abort();
    }
}
