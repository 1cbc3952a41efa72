// The user look-up of the log-in, without its window: matching, timing and legacy rows.
#include "platform/Database.h"
#include "common/Passwords.h"
#include "shell/Users.h"
#include "support/Fixture.h"

#include <QElapsedTimer>
#include <QTest>

// Each test row builds a fresh fixture through open() and tears it down in cleanup(), so users
// added by one row never reach the next.
class TestUsers final : public QObject
{
    Q_OBJECT

private:
    // Owns the fixture whose users.mdb m_db opens; it must outlive the open database, which is why
    // cleanup() closes m_db before resetting it.
    std::unique_ptr<Fixture> m_fx;
    Database m_db;

    void open()
    {
        m_fx = std::make_unique<Fixture>();
        // The four flags come back as print, no add, edit and no admin, as the right-password row
        // checks.
        m_fx->addUser(QStringLiteral("MARIA"), QStringLiteral("PW42"), true, false, true, false);
        // Every test calls open() before its first query; m_db has no file until then.
        m_db.open(m_fx->file(QStringLiteral("users.mdb")));
    }

    QString storedPassword(const QString& name)
    {
        // Reads the stored column as it is, hash or plain text, so a test can tell whether a row
        // was rewritten or left alone.
        return m_db.scalar(QStringLiteral("SELECT UserPassword FROM UsersId WHERE UserId = ?"), {name}).toString();
    }

private Q_SLOTS:
    void cleanup()
    {
        m_db.close();
        m_fx.reset();
    }

    void everyAttemptVerifiesOneHash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("found");
        QTest::newRow("unknown name") << "NOBODY" << "PW42" << false;
        QTest::newRow("known name, wrong password") << "MARIA" << "WRONG" << false;
        QTest::newRow("another user's password") << "MARIA" << "SECRET" << false;
        QTest::newRow("right password") << "MARIA" << "PW42" << true;
        // An empty name must still cost its one verification, like any other miss.
        QTest::newRow("empty name") << "" << "" << false;
    }

    // An unknown name must cost what a known name with a wrong password costs, or names can be
    // found by timing the answer.
    void everyAttemptVerifiesOneHash()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, found);
        open();
        // The counter difference must be exactly one for every row, found or not, so each attempt
        // does the same hashing work.
        const quint64 before = Users::hashVerifications();
        const std::optional<Users::Account> a = Users::find(m_db, name, password);
        QCOMPARE(Users::hashVerifications() - before, quint64(1));
        QCOMPARE(a.has_value(), found);
        if (found) {
            QCOMPARE(a->userId, QStringLiteral("MARIA"));
            QVERIFY(a->print && !a->add && a->edit && !a->admin);
        }
    }

    void unknownAndKnownNamesTakeComparableTime()
    {
        open();
        QElapsedTimer t;
        auto time = [&](const QString& name) {
            t.start();
            Users::find(m_db, name, QStringLiteral("WRONG"));
            return t.nsecsElapsed();
        };
        // The first call's one-off costs are left out of both totals.
        time(QStringLiteral("MARIA"));   // warm-up
        qint64 known = 0;
        qint64 unknown = 0;
        // Alternating, so that a machine busy with something else slows both alike.
        for (int i = 0; i < 4; ++i) {
            known += time(QStringLiteral("MARIA"));
            unknown += time(QStringLiteral("NOBODY"));
        }
        // Without the fixed hash the unknown name answers hundreds of times faster.
        QVERIFY2(unknown * 4 > known && known * 4 > unknown, qPrintable(QStringLiteral("%1 / %2 ns").arg(unknown).arg(known)));
    }

    void bothSidesAreNormalised_data()
    {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<bool>("plainText");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        // Stored rows differ from the typing in case and surrounding blanks, plain text and hashed
        // alike; all must match.
        QTest::newRow("lower-case legacy row") << "oldrow" << "legacy" << true << "OLDROW" << "LEGACY";
        QTest::newRow("blanks around the stored name") << " Mixed " << "Pw" << true << "mixed" << " pw";
        QTest::newRow("hashed row typed in lower case") << "HASHED" << "UPPER" << false << " hashed" << "upper ";
    }

    void bothSidesAreNormalised()
    {
        QFETCH(QString, storedName);
        QFETCH(QString, storedPassword);
        QFETCH(bool, plainText);
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        open();
        // The last argument stores the password as plain text when true, like a legacy row.
        m_fx->addUser(storedName, storedPassword, false, false, false, true, plainText);
        const std::optional<Users::Account> a = Users::find(m_db, typedName, typedPassword);
        QVERIFY(a);
        // The name comes back trimmed but in its stored case, so "oldrow" stays lower case.
        QCOMPARE(a->userId, storedName.trimmed());
        QVERIFY(Users::find(m_db, typedName, typedPassword, true));
        QVERIFY(!Users::find(m_db, typedName, QStringLiteral("other")));
        // Rewritten as a hash, the row still matches the same typing.
        Users::protectPlainTextPasswords(m_db);
        QVERIFY(Users::find(m_db, typedName, typedPassword));
    }

    void everyPlainTextRowIsRewritten()
    {
        open();
        m_fx->addUser(QStringLiteral("ONE"), QStringLiteral("first"), false, false, false, false, true);
        m_fx->addUser(QStringLiteral("TWO"), QStringLiteral("SECOND"), false, false, false, false, true);
        const QString maria = storedPassword(QStringLiteral("MARIA"));
        // Only the two plain-text rows are counted; MARIA's row is already hashed.
        QCOMPARE(Users::protectPlainTextPasswords(m_db), 2);
        for (const char* name : {"ONE", "TWO"})
            QVERIFY2(Passwords::isHashed(storedPassword(QString::fromLatin1(name))), name);
        QCOMPARE(storedPassword(QStringLiteral("MARIA")), maria);   // a hashed row is left alone
        // After hashing, a password typed in another case still matches.
        QVERIFY(Users::find(m_db, QStringLiteral("one"), QStringLiteral("FIRST")));
        QVERIFY(Users::find(m_db, QStringLiteral("two"), QStringLiteral("second")));
        // A second pass finds nothing left to rewrite.
        QCOMPARE(Users::protectPlainTextPasswords(m_db), 0);
    }
};

QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
