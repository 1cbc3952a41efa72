/*
 * Exercises the spell-checking layer against the default en_US dictionary, a hand-written ISO
 * 8859-1 dictionary and the small in-memory FewWords checker. Every test shares one temporary
 * folder, and init resets the settings file, the saved word list and the dictionary base so that
 * one test's added words or changed base do not reach the next. SpellChecker is tested for
 * loading, checking, suggesting and keeping user words on disk. SpellingSession is driven over a
 * WordChecker, stopping at one unknown word at a time while change, changeAll, ignore, ignoreAll,
 * add and finish move it forward and edit its text.
 */
#include "platform/AppPresence.h"
#include "platform/Settings.h"
#include "platform/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A checker that knows a handful of words and can be told to fail.
class FewWords final : public WordChecker
{
public:
    // Stored in lower case so that isCorrect, which lowers the word first, matches any
    // capitalisation.
    QStringList known{u"the"_s, u"water"_s, u"heater"_s, u"leaks"_s, u"plumbing"_s};
    // Words exactly as passed to addWord, in order, for the tests to inspect.
    QStringList added;
    bool failOnAdd = false;

    bool isCorrect(const QString& word) override { return known.contains(word.toLower()); }
    QStringList suggestions(const QString& word) override
    {
        return word == u"teh"_s ? QStringList{u"the"_s} : QStringList{};
    }
    // Throws before recording anything when failOnAdd is set, so a failed add leaves both lists as
    // they were; otherwise the lowered copy makes later checks of any capitalisation pass, as Zork
    // then zork does in session.
    void addWord(const QString& word) override
    {
        if (failOnAdd)
            throw SpellCheckError("read-only word list");
        added << word;
        known << word.toLower();
    }
};

// Writes the raw bytes with no text conversion; the file closes when f goes out of scope, so the
// data is on disk before the caller opens a checker on it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestSpellChecker final : public QObject
{
    Q_OBJECT

private:
    // Created once for the whole test object and shared by every slot.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Without this, words added in userWordList would still be on disk and make later checks
        // pass.
        QFile::remove(m_dir.filePath(u"spelling-words.txt"_s));
        // The user word list lives beside this settings file, as userWordList checks.
        Settings::setFilePath(m_dir.filePath(u"settings.ini"_s));
        // Clears the bases that missingDictionary and appPresence point at a folder that does not
        // exist.
        SpellChecker::setDictionaryBase(QString());
    }

    // Relies on an en_US dictionary being found at the default base.
    void systemDictionary()
    {
        SpellChecker checker;
        QVERIFY(checker.isLoaded());
        QCOMPARE(checker.dictionaryName(), u"en_US"_s);
        QVERIFY(checker.isCorrect(u"plumbing"_s));
        QVERIFY(!checker.isCorrect(u"plumbng"_s));
        QVERIFY(checker.suggestions(u"plumbng"_s).contains(u"plumbing"_s));
    }

    // Added words go to the user's list next to the settings file and count in later checks.
    void userWordList()
    {
        QCOMPARE(SpellChecker::userWordListPath(), m_dir.filePath(u"spelling-words.txt"_s));
        {
            SpellChecker checker;
            QVERIFY(!checker.isCorrect(u"Tickwellish"_s));
            checker.addWord(u"Tickwellish"_s);
            // Adding the same word twice must still leave a single line in the file, as read back
            // below.
            checker.addWord(u"Tickwellish"_s);
            QVERIFY(checker.isCorrect(u"Tickwellish"_s));
        }
        QFile list(SpellChecker::userWordListPath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("Tickwellish\n"));
        // A new checker reads the list back from disk, so the word stays correct across instances.
        SpellChecker later;
        QVERIFY(later.isCorrect(u"Tickwellish"_s));
    }

    void wordListThatCannotBeWritten()
    {
        QDir(m_dir.path()).mkpath(u"blocked"_s);
        SpellChecker checker(SpellChecker::dictionaryBase(), m_dir.filePath(u"blocked"_s));   // a folder, not a file
        QVERIFY_THROWS_EXCEPTION(SpellCheckError, checker.addWord(u"Tickwellish"_s));
        // The failed add must not make the word correct in memory either.
        QVERIFY(!checker.isCorrect(u"Tickwellish"_s));
    }

    // Words travel in the dictionary's own encoding, here ISO 8859-1.
    void dictionaryEncoding()
    {
        const QString base = m_dir.filePath(u"latin"_s);
        writeFile(base + u".aff"_s, "SET ISO8859-1\nTRY aefinc\n");
        // The words are single-byte ISO 8859-1 text, so the checker must convert between that
        // encoding and the QString words checked below.
        writeFile(base + u".dic"_s, QByteArray("2\ncaf\xe9\nna\xefve\n"));
        SpellChecker checker(base, QString());
        QVERIFY(checker.isLoaded());
        QVERIFY(checker.isCorrect(u"caf\u00e9"_s));
        QVERIFY(checker.isCorrect(u"na\u00efve"_s));
        QVERIFY(!checker.isCorrect(u"cafe"_s));
        // Suggestions come back converted to QString as well.
        QVERIFY(checker.suggestions(u"cafe"_s).contains(u"caf\u00e9"_s));
        QVERIFY(!checker.isCorrect(u"caf\u0113"_s));   // a letter the encoding lacks: unknown, no fault
    }

    void missingDictionary()
    {
        SpellChecker::setDictionaryBase(m_dir.filePath(u"nothing/en_US"_s));
        // The static check reports the failure before any checker is built.
        QVERIFY(!SpellChecker::dictionaryLoads());
        SpellChecker checker;
        QVERIFY(!checker.isLoaded());
        // A checker without a dictionary throws instead of answering false, so a failure cannot
        // pass as a misspelling.
        QVERIFY_THROWS_EXCEPTION(SpellCheckError, checker.isCorrect(u"plumbing"_s));
    }

    void appPresence()
    {
        // These lookups are expected to succeed only while the dictionary loads: once the base
        // points at a missing folder below, the same key is reported absent.
        QVERIFY(IsAppPresent(u"Word.Document\\CurVer"_s, QString()));
        // Key names match without regard to case.
        QVERIFY(IsAppPresent(u"word.document\\curver"_s, QString()));
        QCOMPARE(ReadClassesRootString(u"Word.Document\\CurVer"_s, QString()), u"en_US"_s);
        // A named value that is not there makes the key count as absent.
        QVERIFY(!IsAppPresent(u"Word.Document\\CurVer"_s, u"Version"_s));
        QVERIFY(!IsAppPresent(u"Excel.Sheet\\CurVer"_s, QString()));
        // An empty key reads as empty text rather than throwing.
        QVERIFY(ReadClassesRootString(u""_s, QString()).isEmpty());
        SpellChecker::setDictionaryBase(m_dir.filePath(u"nothing/en_US"_s));
        QVERIFY(!IsAppPresent(u"Word.Document\\CurVer"_s, QString()));
    }

    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << "water heatr leaks" << QStringList{u"water"_s, u"heatr"_s, u"leaks"_s};
        // Apostrophes inside a word are kept; those at its edges are dropped.
        QTest::newRow("apostrophes inside") << "don't 'quoted' tenant's" << QStringList{u"don't"_s, u"quoted"_s, u"tenant's"_s};
        // A token holding any digit, such as 2nd or A12, is skipped whole.
        QTest::newRow("digits are not checked") << "2nd floor, unit A12" << QStringList{u"floor"_s, u"unit"_s};
        // Full stops, hyphens and CR LF all split words.
        QTest::newRow("line ends and punctuation") << "fixed.\r\nchecked-pipes" << QStringList{u"fixed"_s, u"checked"_s, u"pipes"_s};
        QTest::newRow("nothing") << " ... " << QStringList{};
    }

    void words()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        // Each span is a start and length into the original text, so mid rebuilds the word.
        for (const SpellingSession::Span& s : SpellingSession::words(text))
            found << text.mid(s.start, s.length);
        QCOMPARE(found, words);
    }

    void session()
    {
        FewWords checker;
        SpellingSession s(u"teh water heatr\r\nleaks teh heatr Zork zork"_s, checker);
        QCOMPARE(s.word(), u"teh"_s);
        QCOMPARE(s.suggestions(), QStringList{u"the"_s});
        // The context is the line holding the word, ending before the CR LF.
        QCOMPARE(s.context(), u"teh water heatr"_s);
        s.changeAll(u"the"_s);
        QCOMPARE(s.word(), u"heatr"_s);
        // Offset of heatr inside its line: "the " is 4 characters and "water " 6 more, giving 10,
        // and the line already shows the change.
        QCOMPARE(s.wordInContext(), qsizetype(10));
        s.change(u"heater"_s);
        // The second "teh" was changed without asking; the second "heatr" was changed once only.
        QCOMPARE(s.word(), u"heatr"_s);
        QCOMPARE(s.context(), u"leaks the heatr Zork zork"_s);
        // Skips this one occurrence only.
        s.ignore();
        QCOMPARE(s.word(), u"Zork"_s);
        s.add();
        QCOMPARE(checker.added, QStringList{u"Zork"_s});
        QVERIFY(s.atEnd());   // "zork" is now a word
        QCOMPARE(s.text(), u"the water heater\r\nleaks the heatr Zork zork"_s);
        // changeAll counted both teh replacements, and change one more: 3.
        QCOMPARE(s.changes(), 3);
    }

    void sessionIgnoreAllAndFinish()
    {
        FewWords checker;
        SpellingSession s(u"qux water qux heatr"_s, checker);
        // Skips both qux occurrences at once, so the second is never shown.
        s.ignoreAll();
        QCOMPARE(s.word(), u"heatr"_s);
        // Ends the session at once, leaving heatr as typed.
        s.finish();
        QVERIFY(s.atEnd());
        QCOMPARE(s.text(), u"qux water qux heatr"_s);
        checker.failOnAdd = true;
        SpellingSession t(u"qux"_s, checker);
        // The checker's SpellCheckError reaches the caller through add.
        QVERIFY_THROWS_EXCEPTION(SpellCheckError, t.add());
    }
};

QTEST_APPLESS_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
