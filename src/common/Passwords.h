#pragma once

#include <QString>

// User passwords are kept as salted one-way hashes (Argon2id). Rows written before hashing
// came in hold the plain text; they still match, by exact comparison, until rewritten.
// The log-in and the phone book's lock keep theirs alike.
namespace Passwords {

// A password or answer as it is hashed and checked: trimmed, upper case, so that what was set
// with a blank after it or in lower case matches what is typed later.
QString normalised(const QString& text);

QString hash(const QString& password);
bool isHashed(const QString& stored);
bool matches(const QString& stored, const QString& typed);
// A random password of upper-case letters and digits, for a freshly laid-out folder.
QString generate(int length = 11);

} // namespace Passwords
