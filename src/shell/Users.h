#pragma once

#include <QString>

#include <optional>

class Database;

// The user accounts of users.mdb (table UsersId), without any window: the log-in's look-up and
// the protection of legacy rows. Names and legacy plain-text passwords are compared as the log-in
// boxes give them, trimmed and upper-cased, on both sides.
namespace Users {

struct Account
{
    QString userId;   // as stored, trimmed
    bool print = false;
    bool add = false;
    bool edit = false;
    bool admin = false;
};

QString normalised(const QString& text);

// The first row in UserId order whose name and password match (with adminOnly, an administrator's
// row). Every attempt verifies at least one password hash, a fixed one when no name matches, so an
// unknown name answers no faster than a known one with a wrong password. Raises VbError when the
// table cannot be read.
std::optional<Account> find(Database& users, const QString& name, const QString& password, bool adminOnly = false);

// Rewrites every row still holding its password in plain text as a hash of that password
// (normalised), in one transaction; returns how many rows were rewritten.
int protectPlainTextPasswords(Database& users);

qint64 count(Database& users);

// Password hashes verified so far by find(), the fixed one included.
quint64 hashVerifications();

} // namespace Users
