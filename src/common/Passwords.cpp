/*
 * Wraps libsodium's Argon2 password hashing and still accepts plain-text rows by exact comparison.
 * Every entry point starts the library first.
 */
#include "common/Passwords.h"

#include "platform/VbError.h"

#include <sodium.h>

namespace {

void ensureSodium()
{
    // The library is started once per process. If that fails, each later call raises again instead
    // of hashing.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        raiseVbError(VbError::ProviderError, QStringLiteral("The password library could not start."));
}

} // namespace

namespace Passwords {

QString normalised(const QString& text)
{
    return text.trimmed().toUpper();
}

QString hash(const QString& password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The output string holds the algorithm, its limits and the salt, so verifying needs nothing
    // else.
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        raiseVbError(VbError::ProviderError, QStringLiteral("Out of memory while protecting a password."));
    return QString::fromLatin1(out);
}

bool isHashed(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool matches(const QString& stored, const QString& typed)
{
    // Stored text without the hash prefix is compared as it is, and neither side is normalised
    // here.
    if (!isHashed(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray t = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), t.constData(), quint64(t.size())) == 0;
}

QString generate(int length)
{
    ensureSodium();
    // There are thirty-two symbols, so uniform picks them evenly. A length of zero or less gives
    // an empty string.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

} // namespace Passwords
