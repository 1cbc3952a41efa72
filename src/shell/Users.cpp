#include "shell/Users.h"

#include "platform/Database.h"
#include "common/Passwords.h"

#include <QSqlQuery>

#include <atomic>
#include <utility>

namespace {

// A hash of a random text nobody knows, made with the parameters Passwords::hash uses, so that
// verifying against it costs what verifying a real user's password costs.
const char* const DummyHash = "$argon2id$v=19$m=65536,t=2,p=1$du+NkJ50Ag9N+uTXQNEP5A$wvgyOwJIEh8gxQXgaZVo/RtlyDq/hLppE+HeHoPnp48";

std::atomic<quint64> s_verifications{0};

bool verify(const QString& stored, const QString& typed)
{
    ++s_verifications;
    return Passwords::matches(stored, typed);
}

bool flag(const QVariant& v)
{
    return v.toInt() == -1;
}

} // namespace

namespace Users {

QString normalised(const QString& text)
{
    return Passwords::normalised(text);
}

std::optional<Account> find(Database& users, const QString& name, const QString& password, bool adminOnly)
{
    const QString typedName = normalised(name);
    const QString typedPassword = normalised(password);
    QSqlQuery q =
        users.exec(QStringLiteral("SELECT UserId, UserPassword, Print, \"Add\", Edit, Administrator FROM UsersId ORDER BY UserId"));
    bool nameSeen = false;
    while (q.next()) {
        if (normalised(q.value(0).toString()) != typedName)
            continue;
        nameSeen = true;
        const QString stored = q.value(1).toString();
        bool matches;
        if (Passwords::isHashed(stored)) {
            matches = verify(stored, typedPassword);
        } else {
            // A legacy row not yet rewritten: compared as text, at the cost of a hash all the same.
            verify(QString::fromLatin1(DummyHash), typedPassword);
            matches = normalised(stored) == typedPassword;
        }
        if (!matches || (adminOnly && !flag(q.value(5))))
            continue;
        Account a;
        a.userId = q.value(0).toString().trimmed();
        a.print = flag(q.value(2));
        a.add = flag(q.value(3));
        a.edit = flag(q.value(4));
        a.admin = flag(q.value(5));
        return a;
    }
    if (!nameSeen)
        verify(QString::fromLatin1(DummyHash), typedPassword);
    return std::nullopt;
}

int protectPlainTextPasswords(Database& users)
{
    QList<std::pair<qint64, QVariant>> plain;
    {
        QSqlQuery q = users.exec(QStringLiteral("SELECT rowid, UserPassword FROM UsersId"));
        while (q.next()) {
            if (!Passwords::isHashed(q.value(1).toString()))
                plain.append({q.value(0).toLongLong(), q.value(1)});
        }
    }
    if (plain.isEmpty())
        return 0;
    // Hashing is slow by design: it is done before the write lock is taken.
    QList<QString> hashes;
    for (const auto& row : plain)
        hashes << Passwords::hash(normalised(row.second.toString()));
    Database::WriteTransaction t(users);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // Only a row still holding the text that was hashed: another computer may have changed it.
        users.exec(QStringLiteral("UPDATE UsersId SET UserPassword = ? WHERE rowid = ? AND UserPassword IS ?"),
                   {hashes.at(i), plain.at(i).first, plain.at(i).second});
    }
    t.commit();
    return int(plain.size());
}

qint64 count(Database& users)
{
    return users.scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId")).toLongLong();
}

quint64 hashVerifications()
{
    return s_verifications.load();
}

} // namespace Users
