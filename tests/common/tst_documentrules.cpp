// The numbering a new invoice or purchase order takes at its write, over a small table.
#include "common/DocumentRules.h"
#include "platform/Database.h"
#include "platform/VbError.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using DocumentRules::NumberCheck;

Q_DECLARE_METATYPE(DocumentRules::NumberCheck)

namespace {

QString inUse(const QString& number)
{
    return u"Number "_s + number + u" is taken."_s;
}

} // namespace

class TestDocumentRules final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Database m_db;
    const DocumentRules::Numbering m_numbers{u"Docs"_s, u"Doc_Number"_s, &inUse};

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_db.create(m_dir.filePath(u"docs.db"_s), {SchemaStep{1, {u"CREATE TABLE Docs (Doc_Number TEXT)"_s}}});
        for (const char* n : {"1", "2", "5", "A7", " 9 "})
            m_db.exec(u"INSERT INTO Docs VALUES (?)"_s, {QString::fromLatin1(n)});
    }

    void checkNumber_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<NumberCheck>("check");
        // Proposed "10"; the row shown was stored as "5".
        QTest::newRow("new, proposal kept") << true << "10" << NumberCheck::TakesNext;
        QTest::newRow("new, box emptied") << true << "" << NumberCheck::Blank;
        QTest::newRow("new, own number") << true << "5" << NumberCheck::MustBeFree;
        QTest::newRow("stored, unchanged") << false << "5" << NumberCheck::Kept;
        QTest::newRow("stored, changed to the proposal") << false << "10" << NumberCheck::MustBeFree;
        QTest::newRow("stored, emptied") << false << "" << NumberCheck::Blank;
    }
    void checkNumber()
    {
        QFETCH(bool, adding);
        QFETCH(QString, typed);
        QFETCH(NumberCheck, check);
        QCOMPARE(DocumentRules::checkNumber(adding, typed, u"10"_s, u"5"_s), check);
    }

    // Inside the write: the proposal or an empty box takes the next number; a typed one stays,
    // unless another program stored it since the check, which refuses the write.
    void atWrite()
    {
        // The highest whole number is 9 (" 9 " trimmed, "A7" passed over); "12" is only what
        // Add New showed, and counts for nothing at the write.
        QCOMPARE(m_numbers.atWrite(m_db, u"12"_s, u"12"_s), u"10"_s);
        QCOMPARE(m_numbers.atWrite(m_db, QString(), u"12"_s), u"10"_s);
        QCOMPARE(m_numbers.atWrite(m_db, u"8"_s, u"12"_s), u"8"_s);
        try {
            m_numbers.atWrite(m_db, u"2"_s, u"12"_s);
            QFAIL("a number in use was given");
        } catch (const VbError& e) {
            QCOMPARE(e.reason(), u"Number 2 is taken."_s);
        }
        m_db.exec(u"DELETE FROM Docs WHERE Doc_Number = ' 9 '"_s);
        QCOMPARE(m_numbers.atWrite(m_db, QString(), u"12"_s), u"6"_s);
    }
};

QTEST_GUILESS_MAIN(TestDocumentRules)
#include "tst_documentrules.moc"
