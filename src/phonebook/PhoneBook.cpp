/*
 * Keeps the phone book's fifty contacts and its lock in the settings store. It also supplies the
 * pure helpers the window needs: the map from slots to box numbers, the alphabetical sort, the
 * print layout and the CSV export. The lock's state lives in PWon, and the password and security
 * answer are kept as hashes. A value still stored in plain text is upgraded to a hash the first
 * time it matches.
 */
#include "phonebook/PhoneBook.h"

#include "common/Passwords.h"
#include "common/reports/ReportCsv.h"
#include "phonebook/Keys.h"
#include "platform/Settings.h"

#include <algorithm>

namespace PhoneBook {

// Maps a slot to its name, phone and e-mail box numbers in the window's layout, Text1 to Text150.
// For example, slot 5 gives 5, 13, 25; slot 9 gives 17, 19, 29; slot 12 gives 34, 35, 36; slot 20
// gives 46, 63, 80; and slot 40 gives 100, 120, 140.
SlotBoxes boxesOf(int slot)
{
    if (slot <= 8)
        return {slot, 8 + slot, 20 + slot};
    if (slot <= 10)
        return {8 + slot, 10 + slot, 20 + slot};
    if (slot <= 13) {
        const int first = 31 + 3 * (slot - 11);
        return {first, first + 1, first + 2};
    }
    if (slot <= 30)
        return {26 + slot, 43 + slot, 60 + slot};
    return {60 + slot, 80 + slot, 100 + slot};
}

Book read()
{
    Book book;
    // The three loops read all names, then all phones, then all e-mails, the same order write
    // uses.
    for (int n = 1; n <= Slots; ++n)
        book[size_t(n - 1)].name = Settings::get(PhoneBookKeys::nameKey(n));
    for (int n = 1; n <= Slots; ++n)
        book[size_t(n - 1)].phone = Settings::get(PhoneBookKeys::phoneKey(n));
    for (int n = 1; n <= Slots; ++n)
        book[size_t(n - 1)].email = Settings::get(PhoneBookKeys::emailKey(n));
    return book;
}

void write(const Book& book)
{
    for (int n = 1; n <= Slots; ++n)
        Settings::put(PhoneBookKeys::nameKey(n), book[size_t(n - 1)].name);
    for (int n = 1; n <= Slots; ++n)
        Settings::put(PhoneBookKeys::phoneKey(n), book[size_t(n - 1)].phone);
    for (int n = 1; n <= Slots; ++n)
        Settings::put(PhoneBookKeys::emailKey(n), book[size_t(n - 1)].email);
}

Book alphaSort(const Book& book)
{
    // Stable, by code units: exactly what passes of neighbour exchanges give.
    std::array<const Contact*, Slots> order;
    // All 50 slots are sorted, empty names included. An empty name compares lowest, so blanks sort
    // first and are then dropped by the copy below.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = &book[i];
    std::stable_sort(order.begin(), order.end(),
                     [](const Contact* a, const Contact* b) { return QStringView(a->name).compare(b->name, Qt::CaseSensitive) < 0; });
    Book sorted;
    size_t k = 0;
    // Contacts that are not empty are packed to the front in sorted order. The slots left behind
    // keep the default Contact.
    for (const Contact* c : order) {
        if (!c->isEmpty())
            sorted[k++] = *c;
    }
    return sorted;
}

QString slotLabel(int slot)
{
    // A single-digit slot gets two leading spaces, so "  7) " and "12) " line up.
    return (slot < 10 ? QStringLiteral("  ") : QString()) + QString::number(slot) + QStringLiteral(") ");
}

QList<ReportFile::Placed> printedHeading()
{
    using R = ReportFile;
    return R::place({R::tab(6, "NAME"), R::tab(51, "PHONE"), R::tab(74, "EMAIL")});
}

QList<ReportFile::Placed> printedRows(const Book& book)
{
    using R = ReportFile;
    QList<R::Placed> out;
    int line = 0;
    for (int n = 1; n <= Slots; ++n) {
        const Contact& c = book[size_t(n - 1)];
        // Slots with no name are left out, even when they hold a phone number or an e-mail.
        if (c.name.isEmpty())
            continue;
        int last = 0;
        for (R::Placed p : R::place({R::tab(2, slotLabel(n) + c.name), R::tab(51, c.phone), R::tab(74, c.email)})) {
            last = p.line;
            p.line += line;
            out.append(p);
        }
        line += last + 1;
    }
    return out;
}

QString exportCsv(const Book& book)
{
    ReportCsvFile file(QString::fromLatin1(CsvFileName), ReportCsv::Guard::KeepPhoneNumbers);
    // The header and every row use the same field order: name, e-mail, then phone.
    file.writeRecord({QStringLiteral("name"), QStringLiteral("E-mail Address"), QStringLiteral("Business Phone")});
    for (const Contact& c : book) {
        if (!c.name.isEmpty())
            file.writeRecord({c.name, c.email, c.phone});
    }
    file.close();
    return file.path();
}

bool opensThroughLogIn()
{
    return Settings::get(PhoneBookKeys::PWon) == QLatin1String("on");
}

LockWrite writeLock(bool protect)
{
    // Turning the lock off always succeeds. Turning it on needs a stored password; when none is
    // stored, PWon is left as it was.
    if (!protect) {
        Settings::put(PhoneBookKeys::PWon, QStringLiteral("off"));
        return LockWrite::Off;
    }
    if (Settings::get(PhoneBookKeys::PhPw).isEmpty())
        return LockWrite::NoPassword;
    Settings::put(PhoneBookKeys::PWon, QStringLiteral("on"));
    return LockWrite::On;
}

void storeSecrets(const QString& password, const QString& answer)
{
    // Both hashed before either is stored, so a failure leaves the old pair whole.
    const QString p = Passwords::hash(Passwords::normalised(password));
    const QString a = Passwords::hash(Passwords::normalised(answer));
    Settings::put(PhoneBookKeys::PhPw, p);
    Settings::put(PhoneBookKeys::Question, a);
}

namespace {

bool secretMatches(const Settings::Key& key, const QString& typed)
{
    const QString stored = Settings::get(key);
    const QString given = Passwords::normalised(typed);
    // A stored or typed value that is empty never matches.
    if (stored.isEmpty() || given.isEmpty())
        return false;
    if (Passwords::isHashed(stored))
        return Passwords::matches(stored, given);
    // A value from before hashing: as text, the way it was set, then never again in the clear.
    if (Passwords::normalised(stored) != given)
        return false;
    // The plain value is replaced by its hash only after it has matched.
    Settings::put(key, Passwords::hash(given));
    return true;
}

} // namespace

bool passwordMatches(const QString& typed)
{
    return secretMatches(PhoneBookKeys::PhPw, typed);
}

bool answerMatches(const QString& typed)
{
    return secretMatches(PhoneBookKeys::Question, typed);
}

} // namespace PhoneBook
