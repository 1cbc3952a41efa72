#pragma once

#include "common/reports/ReportFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The phone book's rules, with no window: the fifty slots and the boxes that show them, the
// store, the sort, the printed lines, the export and the lock.
namespace PhoneBook {

inline constexpr int Slots = 50;
inline constexpr int NameLength = 30;    // what can be typed into each box
inline constexpr int PhoneLength = 20;
inline constexpr int EmailLength = 42;
inline constexpr int PasswordLength = 10;

struct Contact
{
    QString name, phone, email;
    bool isEmpty() const { return name.isEmpty() && phone.isEmpty() && email.isEmpty(); }
    bool operator==(const Contact&) const = default;
};
using Book = std::array<Contact, Slots>;   // slot n is book[n - 1]

// The numbers n of the boxes TextN that show a slot (1 to 50): the window was laid out in runs,
// so the numbers follow the slots only within each run.
struct SlotBoxes
{
    int name, phone, email;
};
SlotBoxes boxesOf(int slot);

// The store: every slot's three keys, "" when never written. write() puts all 150 back, empty
// ones too, Name1 to Name50, then Address1 to Address50, then Email1 to Email50.
Book read();
void write(const Book& book);

// Nameless rows that hold a phone or an e-mail first, in their order; then the named rows by the
// character codes of the name (case counts, a beginning before its continuation), equal names in
// their order; the empty rows last.
Book alphaSort(const Book& book);

// "  1) " to "  9) ", "10) " to "50) ".
QString slotLabel(int slot);

// The printed list below its title, each piece at its line (from 0) and 1-based column. The
// heading, underlined: NAME at column 6, PHONE at 51, EMAIL at 74. The rows: one line per named
// slot in slot order, label and name at column 2, phone at 51, e-mail at 74; a name that reaches
// a column pushes what follows to the next line at its column.
QList<ReportFile::Placed> printedHeading();
QList<ReportFile::Placed> printedRows(const Book& book);
inline constexpr auto PrintTitle = "PHONE BOOK";

// "PhoneBook.csv" in the private temporary folder: the header "name","E-mail Address","Business
// Phone", then each named slot's name, e-mail and phone. Every field quoted, quotes doubled, phone
// numbers kept as typed. Returns the path; raises VbError when the file cannot be written.
inline constexpr auto CsvFileName = "PhoneBook.csv";
QString exportCsv(const Book& book);

// ---- the lock ----------------------------------------------------------------------------------

// The menu's way in: the password window whenever the lock is on. Without a stored password
// nothing typed opens it (the lock was set in the settings, not through the phone book), so
// the lock is never lifted by emptying the password.
bool opensThroughLogIn();

// What Save and Exit write for the check box "Password Protect Phone Book".
enum class LockWrite { Off, On, NoPassword };
LockWrite writeLock(bool protect);
inline constexpr auto NoPasswordMessage =
    "You haven't setup your password yet. To do so click on the Password Menu option.";

// Stores the password and the security answer, each trimmed and upper-cased, as a fresh hash.
void storeSecrets(const QString& password, const QString& answer);
// The typed password or answer, trimmed and upper-cased, against what is stored: nothing stored
// matches nothing. A value still stored as plain text is compared as text and, on a match,
// stored hashed from then on.
bool passwordMatches(const QString& typed);
bool answerMatches(const QString& typed);

} // namespace PhoneBook
