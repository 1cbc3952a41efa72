/*
 * Implements the web update's rules with libsodium: version parsing and comparison, the Ed25519
 * check of the release manifest, the manifest's parse into a Release, the size and SHA-256 check
 * of each fetched file, the Plan that decides what may be fetched, and the file write. trustedKey
 * reads a function-local static on every call, so a key set by trustKeyForTests applies to every
 * later verify and verifyRelease. plan builds on verifyRelease's result and reason, and
 * Plan::programFileRefusal reads the fields that plan filled.
 */
#include "maintenance/WebUpdate.h"

#include "common/Program.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"

#include <QFile>
#include <QStringList>

#include <sodium.h>

#ifndef TICKWELL_UPDATE_PUBLIC_KEY
#error "TICKWELL_UPDATE_PUBLIC_KEY (the release key, 64 hex digits) is set by the build"
#endif

namespace WebUpdate {

namespace {

// Empty until trustKeyForTests sets it; empty means the built-in key is used.
QByteArray& testKey()
{
    static QByteArray key;
    return key;
}

} // namespace

QString Version::text() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

std::optional<Version> parseVersion(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() < 3)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        const QString& p = parts.at(i);
        // Only ASCII digits pass, so "+1", "-1" and digits of other scripts are refused before
        // toInt; toInt can still fail on overflow ("99999999999"), and ok then catches it.
        bool ok = !p.isEmpty();
        for (const QChar c : p)
            ok = ok && c.isDigit() && c.unicode() < 128;
        const int n = ok ? p.toInt(&ok) : 0;
        if (!ok)
            return std::nullopt;
        numbers[i] = n;
    }
    return Version{numbers[0], numbers[1], numbers[2]};
}

Version runningVersion()
{
    // An unreadable program version counts as 0.0.0, so any valid server version compares Newer.
    return parseVersion(Program::versionText()).value_or(Version{});
}

Compare compare(const QString& serverText, const Version& running)
{
    const std::optional<Version> server = parseVersion(serverText);
    if (!server)
        return Compare::Invalid;
    const int a[] = {server->major, server->minor, server->revision};
    const int b[] = {running.major, running.minor, running.revision};
    // Server 1.10.0 against running 1.9.5: minor 10 > 9, Newer. Server 1.2.0 against running
    // 1.3.0: UpToDate, so an older server version is also reported up to date.
    for (int i = 0; i < 3; ++i) {
        if (a[i] != b[i])
            return a[i] > b[i] ? Compare::Newer : Compare::UpToDate;
    }
    return Compare::UpToDate;
}

QByteArray trustedKey()
{
    if (!testKey().isEmpty())
        return testKey();
    return QByteArray::fromHex(TICKWELL_UPDATE_PUBLIC_KEY);
}

void trustKeyForTests(const QByteArray& publicKey)
{
    testKey() = publicKey;
}

bool verify(const QByteArray& data, const QByteArray& signature)
{
    const QByteArray key = trustedKey();
    // sodium_init returns 1 when libsodium is already initialised, so only a negative value is a
    // failure; a key other than 32 bytes or a signature other than 64 is refused before the check.
    if (sodium_init() < 0 || key.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()), quint64(data.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData()))
        == 0;
}

QByteArray sha256Hex(const QByteArray& bytes)
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    if (sodium_init() < 0)
        return {};
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()));
    return QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex();
}

std::optional<Release> verifyRelease(const QByteArray& manifest, const QByteArray& signature, QString* reason)
{
    auto refuse = [reason](const QString& why) -> std::optional<Release> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (signature.isEmpty())
        return refuse(QStringLiteral("The release on the server carries no signature (release.manifest.sig is missing), so nothing from it was used."));
    if (!verify(manifest, signature))
        return refuse(QStringLiteral("The release on the server does not carry the maker's signature, so nothing from it was used."));
    Release release;
    bool versionSeen = false;
    // The "Tickwell release x.y.z" line may come before or after the file lines. A second such
    // line fails as a file line, because "release" is no size. A file named twice keeps its last
    // entry.
    const QList<QByteArray> lines = manifest.split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 3 && words.at(0) == QLatin1String("Tickwell") && words.at(1) == QLatin1String("release") && !versionSeen) {
            const std::optional<Version> v = parseVersion(words.at(2));
            if (!v)
                break;
            release.version = *v;
            versionSeen = true;
            continue;
        }
        bool sized = false;
        const qint64 size = words.size() == 3 ? words.at(1).toLongLong(&sized) : 0;
        const QByteArray hash = words.size() == 3 ? words.at(2).toLatin1().toLower() : QByteArray();
        // Upper-case hex is accepted because it was lowered. The round trip through fromHex
        // rejects non-hex digits, since fromHex skips them and the result then differs. Any bad
        // line clears versionSeen, so the whole manifest is refused, not just that line.
        if (!sized || size < 0 || hash.size() != 2 * crypto_hash_sha256_BYTES || QByteArray::fromHex(hash).toHex() != hash) {
            versionSeen = false;
            break;
        }
        release.files.insert(words.at(0), Release::Entry{size, hash});
    }
    if (!versionSeen)
        return refuse(QStringLiteral("The signed release manifest on the server cannot be read, so nothing from it was used."));
    if (reason)
        reason->clear();
    return release;
}

QString checkFile(const Release& release, const QString& name, const QByteArray& bytes)
{
    // Hashes the whole buffer, then checks it the same way as a hash taken while streaming.
    return checkFile(release, name, bytes.size(), sha256Hex(bytes));
}

QString checkFile(const Release& release, const QString& name, qint64 size, const QByteArray& sha256)
{
    const auto it = release.files.constFind(name);
    if (it == release.files.cend())
        return QStringLiteral("%1 is not part of the signed release %2 and was not used.").arg(name, release.version.text());
    // The hash is compared as lower-case hex, the form sha256Hex and the manifest parse produce.
    if (it->size != size || sha256 != it->sha256)
        return QStringLiteral("%1 from the server is not the file of the signed release %2 and was not used.").arg(name, release.version.text());
    return {};
}

std::optional<qint64> signedSize(const Release& release, const QString& name)
{
    const auto it = release.files.constFind(name);
    if (it == release.files.cend())
        return std::nullopt;
    return it->size;
}

Plan plan(const QString& versionText, const std::optional<Release>& release, const QString& releaseReason, const Version& running)
{
    Plan p;
    p.verdict = compare(versionText, running);
    p.running = running;
    // Never empty without a release: an empty refusal is what lets a fetch go.
    p.releaseReason = releaseReason.isEmpty() && !release
        ? QStringLiteral("The signed release manifest on the server cannot be read, so nothing from it was used.")
        : releaseReason;
    if (release)
        p.release = release->version;
    const std::optional<Version> announced = parseVersion(versionText);
    if (!release) {
        p.downloadRefusal = p.releaseReason;
    } else if (compare(release->version.text(), running) != Compare::Newer) {
        p.downloadRefusal = QStringLiteral("The signed release on the server is %1, not newer than this program's %2: an older version "
                                           "is not installed over a newer one.")
                                .arg(release->version.text(), running.text());
    } else if (!announced || release->version.text() != announced->text()) {
        p.downloadRefusal = QStringLiteral("The server announces version %1 but its signed release is %2, so it was not used.")
                                .arg(versionText, release->version.text());
    }
    return p;
}

// Support programs are allowed from the running version's own release too, unlike the new program.
// Running 1.2.3 with release 1.2.3 gives empty; with release 1.2.2 it gives the refusal.
QString Plan::programFileRefusal(const QString& name) const
{
    if (!release)
        return releaseReason;
    // The release of the running program, or a newer one; never an older one.
    if (compare(release->text(), running) == Compare::Newer || release->text() == running.text())
        return {};
    return QStringLiteral("%1 of the older release %2 was not used.").arg(name, release->text());
}

bool writeFile(const QString& path, const QByteArray& bytes, bool program, QString* reason)
{
    try {
        // Any VbError from the replace becomes false, with a reason that names the path.
        NoFollow::replace(path, bytes, program);
        return true;
    } catch (const VbError& e) {
        if (reason)
            *reason = QStringLiteral("%1 could not be written: %2").arg(path, e.reason());
        return false;
    }
}

} // namespace WebUpdate
