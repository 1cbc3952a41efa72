/*
 * Turns the kept notices into a JSON object of a told flag and two notice arrays, and back. read
 * treats a missing file as nothing kept, and sets aside any file that fails to open, parse or pass
 * fromJson. write removes the file when nothing is kept and otherwise replaces it for this user
 * only. Each notice is stored as its kind name, script, recipient, order number and a fields array
 * of two-string pairs.
 */
#include "work_orders/UnsentNotices.h"

#include "platform/NoFollow.h"
#include "platform/Settings.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace UnsentNotices {

namespace {

using EmailNotices::Kind;
using EmailNotices::Notice;

QString kindName(Kind k)
{
    // Each of the three kinds has its own name; a value outside them falls through to an empty
    // name.
    switch (k) {
    case Kind::NewOrder: return QStringLiteral("new");
    case Kind::Completion: return QStringLiteral("completion");
    case Kind::OneOff: return QStringLiteral("one-off");
    }
    return QString();
}

std::optional<Kind> kindOf(const QString& name)
{
    // An empty or unknown name matches none of the three and gives nullopt, which fromJson treats
    // as an unreadable notice.
    for (const Kind k : {Kind::NewOrder, Kind::Completion, Kind::OneOff}) {
        if (kindName(k) == name)
            return k;
    }
    return std::nullopt;
}

QJsonArray toJson(const QList<Notice>& notices)
{
    QJsonArray out;
    for (const Notice& n : notices) {
        QJsonArray fields;
        for (const FormPoster::Field& f : n.fields)
            fields.append(QJsonArray{f.first, f.second});
        out.append(QJsonObject{{QStringLiteral("kind"), kindName(n.kind)},
                               {QStringLiteral("script"), n.script},
                               {QStringLiteral("recipient"), n.recipient},
                               {QStringLiteral("orderNumber"), n.orderNumber},
                               {QStringLiteral("fields"), fields}});
    }
    return out;
}

// False when anything in `array` is not a notice as written above.
bool fromJson(const QJsonValue& value, QList<Notice>& out)
{
    // A missing key comes in as undefined and reads as an empty list, so a file without
    // "unanswered" is still read; any other non-array value is refused.
    if (!value.isArray() && !value.isUndefined())
        return false;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        const std::optional<Kind> kind = kindOf(o.value(QStringLiteral("kind")).toString());
        const QString script = o.value(QStringLiteral("script")).toString();
        // Only the two scripts of the notices are posted to: the file names no other address.
        if (!kind || (script != QLatin1String(EmailNotices::NewOrderScript) && script != QLatin1String(EmailNotices::CompletionScript)))
            return false;
        Notice n;
        n.kind = *kind;
        n.script = script;
        n.recipient = o.value(QStringLiteral("recipient")).toString();
        n.orderNumber = o.value(QStringLiteral("orderNumber")).toString();
        // A missing or non-array fields value gives no fields; a pair is refused unless it is
        // exactly two strings.
        for (const QJsonValue& f : o.value(QStringLiteral("fields")).toArray()) {
            const QJsonArray pair = f.toArray();
            if (pair.size() != 2 || !pair.at(0).isString() || !pair.at(1).isString())
                return false;
            n.fields.append({pair.at(0).toString(), pair.at(1).toString()});
        }
        // Every notice read back is marked as one carried over from the last run.
        n.fromLastRun = true;
        out.append(n);
    }
    return true;
}

} // namespace

QString defaultPath()
{
    return QFileInfo(Settings::filePath()).absoluteDir().filePath(QStringLiteral("UnsentNotices.json"));
}

Kept read(const QString& path, QString* problem)
{
    Kept kept;
    QFile f(path);
    if (!f.exists())
        return kept;
    QJsonParseError error{};
    // A file that exists but cannot be opened leaves a null document, which is not an object, so
    // it is set aside just like one that does not parse.
    const QJsonDocument doc = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll(), &error) : QJsonDocument();
    f.close();
    const QJsonObject o = doc.object();
    if (doc.isObject() && error.error == QJsonParseError::NoError && fromJson(o.value(QStringLiteral("waiting")), kept.waiting)
        && fromJson(o.value(QStringLiteral("unanswered")), kept.unanswered)) {
        // A missing told key reads as false.
        kept.told = o.value(QStringLiteral("told")).toBool();
        return kept;
    }
    // The unreadable file keeps its name with ".unreadable" added; whether it moved decides which
    // message is given.
    const QString aside = path + QStringLiteral(".unreadable");
    const bool moved = NoFollow::setAside(path, QFileInfo(aside).fileName());
    if (problem) {
        *problem = moved ? QStringLiteral("The unsent e-mail notices kept in %1 could not be read; the file was moved to %2.").arg(path, aside)
                         : QStringLiteral("The unsent e-mail notices kept in %1 could not be read.").arg(path);
    }
    // An empty Kept is returned even when waiting was already filled before unanswered failed, so
    // nothing from an unreadable file is posted.
    return Kept();
}

void write(const QString& path, const Kept& kept)
{
    // With nothing kept, an absent file is left absent; a file that is there but cannot be removed
    // raises PathFileAccess.
    if (kept.isEmpty()) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 could not be removed").arg(path));
        return;
    }
    const QJsonObject o{{QStringLiteral("told"), kept.told},
                        {QStringLiteral("waiting"), toJson(kept.waiting)},
                        {QStringLiteral("unanswered"), toJson(kept.unanswered)}};
    const QByteArray bytes = QJsonDocument(o).toJson();
    QFileInfo(path).absoluteDir().mkpath(QStringLiteral("."));
    NoFollow::Replacement f(path);
    f.setRights(0600);   // addresses and order texts: for this user only
    f.write(bytes);
    f.commit();
}

} // namespace UnsentNotices
