#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <map>

class QNetworkAccessManager;
class QNetworkReply;

// Posts web forms to the maker's server over HTTPS: the body url-encoded in Windows-1252 with
// the fields in the given order, as a browser submits such a form. Certificates are always
// verified; a post counts as made only when the server answered 2xx. Posts run asynchronously
// on the event loop and end with finished(); postAndWait() runs the event loop until then.
class FormPoster final : public QObject
{
    Q_OBJECT

public:
    using Field = QPair<QString, QString>;   // name, value
    using Fields = QList<Field>;

    struct Result
    {
        bool ok = false;
        int status = 0;     // the HTTP status, 0 when no answer came
        QString reason;     // why it failed, for the user and the log; empty on success
        // The address or the server's certificate was refused: every post there fails alike
        // until the setting or the server changes, so one word about it is enough.
        bool refused = false;
    };

    explicit FormPoster(QObject* parent = nullptr);
    ~FormPoster() override;

    // base ("https://host[:port][/folder]") + path ("/htdocs/cgi-bin/x.cgi"). Anything but https
    // with a host is refused; reason says why.
    static QUrl targetUrl(const QString& base, const QString& path, QString* reason = nullptr);
    // The form body: name=value pairs joined by "&", Windows-1252 bytes, spaces as "+", line ends CRLF.
    static QByteArray encodeBody(const Fields& fields);

    // Trusts one more issuer for this poster's own posts only (a test's own server); the
    // system's trusted certificates stay as they are.
    void addTrustedCertificate(const QSslCertificate& certificate);
    // How long a post may wait for the server before it fails; 30 seconds unless set.
    void setTimeout(int milliseconds);
    int timeout() const { return m_timeoutMs; }

    // Starts a post and returns its number; finished() follows later, also for a refused address.
    quint64 post(const QString& base, const QString& path, const Fields& fields);
    // Posts and keeps the event loop running until the answer came or the timeout passed.
    Result postAndWait(const QString& base, const QString& path, const Fields& fields);

    // Ends every post in flight; each still reports finished() as failed.
    void abortAll();

Q_SIGNALS:
    void finished(quint64 id, const FormPoster::Result& result);

private:
    void onReplyFinished(QNetworkReply* reply);
    void finishLater(quint64 id, const Result& result);

    QNetworkAccessManager* m_network = nullptr;
    QList<QSslCertificate> m_trusted;
    int m_timeoutMs = 30000;
    quint64 m_nextId = 1;
    std::map<QNetworkReply*, quint64> m_replies;
};

Q_DECLARE_METATYPE(FormPoster::Result)
