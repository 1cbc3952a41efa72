#pragma once

#include <QString>

// User passwords are kept as salted one-way hashes (Argon2id). Rows written before hashing
// came in hold the plain text; they still match, by exact comparison, until rewritten.
namespace Passwords {

QString hash(const QString& password);
bool isHashed(const QString& stored);
bool matches(const QString& stored, const QString& typed);
// A random password of upper-case letters and digits, for a freshly laid-out folder.
QString generate(int length = 11);

} // namespace Passwords
