// The phone book's rules without a window: the box table, the store, the sort, the printed
// rows, the export read back by Python's csv module, and the lock's stored secrets.
#include "phonebook/Keys.h"
#include "phonebook/PhoneBook.h"

#include "common/Passwords.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"

#include "support/CsvTools.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>

#include <memory>

using PhoneBook::Book;
using PhoneBook::Contact;


namespace {

// Slots given as "slot:name|phone|email".
Book bookOf(const QStringList& rows)
{
    Book b;
    for (const QString& row : rows) {
        const int colon = int(row.indexOf(u':'));
        const QStringList f = row.mid(colon + 1).split(u'|');
        // The slot number before the colon is 1-based and lands at index slot-1, so "50:..." fills
        // the last of 50 entries; a row with fewer than three fields leaves the missing ones
        // empty, because QStringList::value returns an empty string past the end.
        b[size_t(row.left(colon).toInt() - 1)] = Contact{f.value(0), f.value(1), f.value(2)};
    }
    return b;
}

// The filled slots as bookOf takes them, in slot order: what a failed comparison shows.
QStringList rowsOf(const Book& book)
{
    QStringList rows;
    for (size_t i = 0; i < book.size(); ++i) {
        // Only slots whose contact is not empty are listed, each under its 1-based number, so two
        // books that differ only in empty slots give the same rows.
        if (!book[i].isEmpty())
            rows << QStringLiteral("%1:%2|%3|%4").arg(i + 1).arg(book[i].name, book[i].phone, book[i].email);
    }
    return rows;
}

} // namespace

class TestPhoneBook final : public QObject
{
    Q_OBJECT

private:
    // Each test function gets its own Fixture, made in init and destroyed in cleanup.
    std::unique_ptr<Fixture> m_fx;

private Q_SLOTS:
    void init() { m_fx = std::make_unique<Fixture>(); }
    void cleanup() { m_fx.reset(); }

    // The rows pin three layouts: slots 1–8 use name box n, phone n+8, email n+20 (slot 8: 8, 16,
    // 28); slots 11–13 use three boxes in a row from 31 (slot 13: 37, 38, 39); slots 31–50 use
    // name 91+(n-31), phone 20 boxes later and email 40 later (slot 50: 110, 130, 150).
    void boxesOf_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("name");
        QTest::addColumn<int>("phone");
        QTest::addColumn<int>("email");
        QTest::newRow("1") << 1 << 1 << 9 << 21;
        QTest::newRow("8") << 8 << 8 << 16 << 28;
        QTest::newRow("9") << 9 << 17 << 19 << 29;
        QTest::newRow("10") << 10 << 18 << 20 << 30;
        QTest::newRow("11") << 11 << 31 << 32 << 33;
        QTest::newRow("13") << 13 << 37 << 38 << 39;
        QTest::newRow("14") << 14 << 40 << 57 << 74;
        QTest::newRow("30") << 30 << 56 << 73 << 90;
        QTest::newRow("31") << 31 << 91 << 111 << 131;
        QTest::newRow("50") << 50 << 110 << 130 << 150;
    }
    void boxesOf()
    {
        QFETCH(int, slot);
        QFETCH(int, name);
        QFETCH(int, phone);
        QFETCH(int, email);
        const PhoneBook::SlotBoxes b = PhoneBook::boxesOf(slot);
        QCOMPARE(b.name, name);
        QCOMPARE(b.phone, phone);
        QCOMPARE(b.email, email);
    }

    // Every box from Text1 to Text150 shows exactly one value.
    void boxesCoverEveryBoxOnce()
    {
        QSet<int> seen;
        for (int slot = 1; slot <= PhoneBook::Slots; ++slot) {
            const PhoneBook::SlotBoxes b = PhoneBook::boxesOf(slot);
            seen << b.name << b.phone << b.email;
        }
        // Fifty slots give 150 values; 150 distinct values whose smallest is 1 and largest is 150
        // must be exactly 1 to 150, so no box is shared and none is skipped.
        QCOMPARE(seen.size(), 150);
        QCOMPARE(*std::min_element(seen.begin(), seen.end()), 1);
        QCOMPARE(*std::max_element(seen.begin(), seen.end()), 150);
    }

    // All 150 keys are written, empty ones as empty values; texts with commas and quotes come back.
    void storeRoundTrip()
    {
        // Slot 2 has a phone but no name, and slot 50 has quotes in its name, so both the nameless
        // and the quoted cases go through write and read.
        const Book book = bookOf({QStringLiteral("1:SMITH, JOHN|(555) 123-4567|J@X.COM"), QStringLiteral("2:|555-0100|"),
                                  QStringLiteral("50:\"BIG\" AL|+44 20 7946 0958|")});
        PhoneBook::write(book);
        for (int n = 1; n <= PhoneBook::Slots; ++n) {
            QVERIFY(Settings::contains(PhoneBookKeys::nameKey(n)));
            QVERIFY(Settings::contains(PhoneBookKeys::phoneKey(n)));
            QVERIFY(Settings::contains(PhoneBookKeys::emailKey(n)));
        }
        // Slot 3 was never filled; its name key exists (checked above) and holds an empty value.
        QCOMPARE(Settings::get(PhoneBookKeys::nameKey(3)), QString());
        // The raw section and key pin how slot 2's phone is spelled in the settings, independent
        // of PhoneBookKeys.
        QCOMPARE(Settings::get(QStringLiteral("Contacts"), QStringLiteral("Address2")), QStringLiteral("555-0100"));
        QCOMPARE(rowsOf(PhoneBook::read()), rowsOf(book));
    }

    void alphaSort_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("empty book") << QStringList{} << QStringList{};
        // Filled rows are packed into slots 1, 2, 3 in name order, taking their phone and email
        // with them; slots 7 and 20 become 1 and 2.
        QTest::newRow("slots 3, 7 and 20 close up in name order")
            << QStringList{"3:MILLER|1|", "7:ADAMS|2|A@B", "20:KING||"} << QStringList{"1:ADAMS|2|A@B", "2:KING||", "3:MILLER|1|"};
        // Rows with an empty name are kept, not dropped, and go before named ones; between
        // themselves they stay in slot order (9 before 12).
        QTest::newRow("a nameless row goes first") << QStringList{"1:BAKER|1|", "9:|555-0199|", "12:||ONLY@MAIL"}
                                                   << QStringList{"1:|555-0199|", "2:||ONLY@MAIL", "3:BAKER|1|"};
        QTest::newRow("upper case before lower") << QStringList{"1:smith|1|", "2:SMITH|2|"} << QStringList{"1:SMITH|2|", "2:smith|1|"};
        QTest::newRow("comma before letter, beginning before continuation")
            << QStringList{"1:SMITHSON|1|", "2:SMITH, JO|2|", "3:SMITH|3|"} << QStringList{"1:SMITH|3|", "2:SMITH, JO|2|", "3:SMITHSON|1|"};
        // The two LEE rows keep their slot order, 4 before 9, and each keeps its own phone and
        // email.
        QTest::newRow("equal names keep their order and their own rows")
            << QStringList{"4:LEE|444|L4", "2:ZED|2|", "9:LEE|999|L9"} << QStringList{"1:LEE|444|L4", "2:LEE|999|L9", "3:ZED|2|"};
        // A name of two spaces is not treated as empty, yet it still sorts before "B".
        QTest::newRow("blank name counts as a name") << QStringList{"5:B|1|", "6:  |2|"} << QStringList{"1:  |2|", "2:B|1|"};
    }
    void alphaSort()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QCOMPARE(rowsOf(PhoneBook::alphaSort(bookOf(before))), after);
    }

    // The rows carry their slot's label and sit at the heading's columns; nameless slots are left out.
    void printedRows()
    {
        // The label "12) " is four characters and the row starts at column 2, so 4 + 46 characters
        // run up to column 51, where the phone column begins; the phone and email therefore move
        // to the next line.
        const QString longName = QString(46, u'N');   // with its label it reaches column 51
        const Book book = bookOf({"2:ADAMS|555-0102|A@X.COM", "5:BAKER||", "7:|555-0107|NOBODY@X.COM", "12:" + longName + "|555-0112|L@X"});
        QList<QStringList> texts;
        // Pieces are grouped by line, adding empty lines as needed, and each is recorded as
        // "column@text" so that both its position and its text are compared.
        for (const ReportFile::Placed& p : PhoneBook::printedRows(book)) {
            while (texts.size() <= p.line)
                texts.append(QStringList());
            texts[p.line] << QString::number(p.column) + u'@' + p.text;
        }
        // Slot numbers are right-aligned to three places ("  2)", "12)"); BAKER's empty phone and
        // email are still placed at their columns; slot 7 has no name and gives no line.
        const QList<QStringList> expected{
            {"2@  2) ADAMS", "51@555-0102", "74@A@X.COM"},
            {"2@  5) BAKER", "51@", "74@"},
            {"2@12) " + longName},
            {"51@555-0112", "74@L@X"},
        };
        QCOMPARE(texts, expected);
        QStringList heading;
        for (const ReportFile::Placed& p : PhoneBook::printedHeading())
            heading << QString::number(p.line) + u':' + QString::number(p.column) + u'@' + p.text;
        QCOMPARE(heading, (QStringList{"0:6@NAME", "0:51@PHONE", "0:74@EMAIL"}));
    }

    // Read back by a CSV reader exactly as typed: quotes, commas, a "+" phone; a formula start is
    // still neutralised; only named slots, in slot order; a second export replaces the first.
    void exportCsv()
    {
        // This first export only exists to be overwritten: OLD must not show up among the rows
        // read back below.
        PhoneBook::exportCsv(bookOf({"1:OLD|1|"}));
        const QString path = PhoneBook::exportCsv(bookOf({"3:SMITH, \"JO\"|+1 (555) 123-4567|JO@X.COM", "4:|555-0104|NONAME@X.COM",
                                                          "6:NAME ONLY||", "9:=SUM(A1)|-5|"}));
        QCOMPARE(path, Environment::tempFile(QStringLiteral("PhoneBook.csv")));
        const QList<QStringList> rows = CsvTools::readWithPython(path);
        // The columns run name, e-mail, phone, so email comes before phone, unlike the book; slot
        // 4 has no name and is left out.
        const QList<QStringList> expected{{"name", "E-mail Address", "Business Phone"},
                                          {"SMITH, \"JO\"", "JO@X.COM", "+1 (555) 123-4567"},
                                          {"NAME ONLY", "", ""},
                                          {"'=SUM(A1)", "", "-5"}};
        QCOMPARE(rows, expected);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // On disk every header field is quoted and the line ends in CR LF.
        QCOMPARE(f.readLine(), QByteArray("\"name\",\"E-mail Address\",\"Business Phone\"\r\n"));
    }

    void exportEmptyBookAndFailure()
    {
        const QString path = PhoneBook::exportCsv(Book{});
        // An empty book still gives a file, holding only the header row.
        QCOMPARE(CsvTools::readWithPython(path).size(), 1);
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));   // something that is no file stands in the way
        // With a directory at the export path the file cannot be written, and exportCsv reports
        // this by throwing VbError.
        QVERIFY_THROWS_EXCEPTION(VbError, PhoneBook::exportCsv(bookOf({"1:A||"})));
    }

    // Set with blanks and in lower case, checked as typed later; never stored readable, new each time.
    void secrets()
    {
        PhoneBook::storeSecrets(QStringLiteral(" secret "), QStringLiteral("  chicago "));
        const QString pw = Settings::get(PhoneBookKeys::PhPw);
        const QString answer = Settings::get(PhoneBookKeys::Question);
        QVERIFY(Passwords::isHashed(pw));
        QVERIFY(Passwords::isHashed(answer));
        QVERIFY(!pw.contains(QStringLiteral("SECRET"), Qt::CaseInsensitive));
        QVERIFY(!answer.contains(QStringLiteral("CHICAGO"), Qt::CaseInsensitive));
        // The blanks and the case given when storing are ignored when checking: " Secret " matches
        // the stored " secret ".
        for (const char* typed : {"SECRET", "secret", " Secret "})
            QVERIFY2(PhoneBook::passwordMatches(QString::fromLatin1(typed)), typed);
        // A longer word, an empty text and the security answer typed as the password are all
        // rejected.
        for (const char* typed : {"SECRETS", "", "CHICAGO"})
            QVERIFY2(!PhoneBook::passwordMatches(QString::fromLatin1(typed)), typed);
        QVERIFY(PhoneBook::answerMatches(QStringLiteral(" chicago ")));
        QVERIFY(!PhoneBook::answerMatches(QStringLiteral("BOSTON")));

        // The same password and answer, ignoring case, are stored a second time, and both stored
        // texts change, so the stored form is not fixed by the text alone.
        PhoneBook::storeSecrets(QStringLiteral("SECRET"), QStringLiteral("CHICAGO"));
        QVERIFY(Settings::get(PhoneBookKeys::PhPw) != pw);
        QVERIFY(Settings::get(PhoneBookKeys::Question) != answer);
    }

    // A value from before hashing matches as text once and is then stored hashed; nothing stored
    // matches nothing.
    void legacyAndMissingSecrets()
    {
        // With nothing stored, no typed text matches, not even a guess.
        QVERIFY(!PhoneBook::passwordMatches(QStringLiteral("ANY")));
        QVERIFY(!PhoneBook::answerMatches(QStringLiteral("ANY")));
        Settings::put(PhoneBookKeys::PhPw, QStringLiteral("OLDPW"));
        Settings::put(PhoneBookKeys::Question, QStringLiteral("dallas"));
        QVERIFY(!PhoneBook::passwordMatches(QStringLiteral("WRONG")));
        // A wrong guess leaves the plain stored value exactly as it was.
        QCOMPARE(Settings::get(PhoneBookKeys::PhPw), QStringLiteral("OLDPW"));
        QVERIFY(PhoneBook::passwordMatches(QStringLiteral("oldpw")));
        QVERIFY(PhoneBook::answerMatches(QStringLiteral("DALLAS")));
        // Both values were matched once in plain text, and both are now stored hashed.
        QVERIFY(Passwords::isHashed(Settings::get(PhoneBookKeys::PhPw)));
        QVERIFY(Passwords::isHashed(Settings::get(PhoneBookKeys::Question)));
        // After the rewrite the hashed value still accepts the same password.
        QVERIFY(PhoneBook::passwordMatches(QStringLiteral("OLDPW")));
    }

    void lockWrites_data()
    {
        QTest::addColumn<QString>("pwOn");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("protect");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("pwOnAfter");
        QTest::addColumn<bool>("logIn");   // the menu opens the password window
        using L = PhoneBook::LockWrite;
        // writeLock(false) always gives Off and stores "off"; writeLock(true) gives On and stores
        // "on" only when a password is stored, and otherwise gives NoPassword and leaves PWon
        // unchanged.
        QTest::newRow("off, cleared") << "off" << true << false << int(L::Off) << "off" << false;
        QTest::newRow("on, cleared") << "on" << true << false << int(L::Off) << "off" << true;
        QTest::newRow("set with a password") << "off" << true << true << int(L::On) << "on" << false;
        QTest::newRow("set without a password") << "off" << false << true << int(L::NoPassword) << "off" << false;
        QTest::newRow("on without a password still asks") << "on" << false << true << int(L::NoPassword) << "on" << true;
        // Only the exact text "on" counts as on: "ON " makes opensThroughLogIn false, though a
        // protected write still stores "on".
        QTest::newRow("anything but on is off") << "ON " << true << true << int(L::On) << "on" << false;
    }
    void lockWrites()
    {
        QFETCH(QString, pwOn);
        QFETCH(bool, stored);
        QFETCH(bool, protect);
        QFETCH(int, outcome);
        QFETCH(QString, pwOnAfter);
        QFETCH(bool, logIn);
        Settings::put(PhoneBookKeys::PWon, pwOn);
        if (stored)
            PhoneBook::storeSecrets(QStringLiteral("PW"), QStringLiteral("CITY"));
        // This runs before writeLock, so it reflects the PWon value the row started with, not the
        // one writeLock stores.
        QCOMPARE(PhoneBook::opensThroughLogIn(), logIn);
        QCOMPARE(int(PhoneBook::writeLock(protect)), outcome);
        QCOMPARE(Settings::get(PhoneBookKeys::PWon), pwOnAfter);
    }
};

QTEST_MAIN(TestPhoneBook)
#include "tst_phonebook.moc"
