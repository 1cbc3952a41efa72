/*
 * Tests IniText, which reads settings text and saves or removes one key in it, against Qt's own
 * INI reader. Most cases go through QtIniReading::checkReadAndSave, which compares the two
 * readings, saves a key into a scratch file, reads it back with Qt, and returns the differences it
 * found, or an empty string when there are none. Keys are slash paths with the section first:
 * "group/sub/key" stands in the file as a [group] header over a "sub\key=" line. The last two
 * tests use IniText directly, checking which spelling of a key it reads and that a removal leaves
 * quoted text around it intact.
 */
#include "platform/IniText.h"

#include "platform/QtIniReading.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Every settings file is read here as Qt's own INI reader reads it, and a key saved into it is
// read back by Qt's reader with every other key as it was.
class TestIniText final : public QObject
{
    Q_OBJECT

private:
    // QTemporaryDir deletes its folder, and every scratch file in it, when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    int m_files = 0;

    // The counter gives f1.ini, f2.ini and so on, so no check ever reads a file written by an
    // earlier one.
    QString scratch() { return m_dir.filePath(QStringLiteral("f%1.ini").arg(++m_files)); }

    // The file read alike; `key` saved as `value` and read back by Qt's reader with every other
    // key as it was, or, with `refused`, the save refused and the text as it was.
    void verifyReadAndSaved(const QByteArray& bytes, const QString& key, const QString& value, bool refused)
    {
        // Starting from false means a refusal that never sets the flag still reads as not saved.
        bool saved = false;
        const QString wrong = QtIniReading::checkReadAndSave(bytes, key, value, scratch(), &saved);
        // Any text returned is the list of differences and becomes the failure message.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(saved, !refused);
    }

private Q_SLOTS:
    void readAndSavedAsQtReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("refused");
        // The font key sits in the group the samples already have, and the flag key's group is
        // absent from them, so saving the flag key must add a new section.
        const QString font = QStringLiteral("velmora/startupvalues/wofontsize");
        const QString flag = QStringLiteral("~velmora/downloadready/download");
        const QByteArray own = "[velmora]\nstartupvalues\\wofontsize=10\nstartupvalues\\a=1\n";
        // The three a clerk met: a quote left open, a value ending in a tab, "\x" with no digit.
        QTest::newRow("quote left open as the group's last line")
            << QByteArray("[velmora]\nstartupvalues\\a=1\nnote=\"left open by another program\n") << font << "12" << false;
        QTest::newRow("quote left open, a group of its own added")
            << QByteArray("[velmora]\nstartupvalues\\a=1\nnote=\"left open by another program") << flag << "done" << false;
        // Qt drops blanks at the end of a value, so the trailing tab must be written in a form
        // that Qt reads back as a tab.
        QTest::newRow("value ending in a tab") << own << font << "12\t" << false;
        QTest::newRow("\\x with no digit") << QByteArray("[velmora]\nstartupvalues\\path=C:\\xyz\n") << font << "12" << false;
        // A hand-edited value's blanks at the end, which Qt's reader drops.
        QTest::newRow("trailing blanks") << QByteArray("[velmora]\nstartupvalues\\a=value \t \n") << font << "12" << false;
        QTest::newRow("blanks kept by an escape or quotes")
            << QByteArray("[velmora]\nstartupvalues\\a=value\\t \nstartupvalues\\b=\" x \" \n") << font << "12" << false;
        QTest::newRow("escapes") << QByteArray("[velmora]\nstartupvalues\\a=\\a\\b\\f\\n\\r\\v\\\"\\?\\'\\\\\\q\\101\\x41g\\0\n")
                                 << font << "12" << false;
        QTest::newRow("backslash at the end of the file") << QByteArray("[velmora]\nstartupvalues\\a=x\\") << font << "12" << false;
        // The backslash joins "two" to the value, so "two" must not become a key of its own.
        QTest::newRow("backslash at a line's end continues it")
            << QByteArray("[velmora]\nstartupvalues\\a=one\\\ntwo\nstartupvalues\\b=2\n") << font << "12" << false;
        QTest::newRow("continued line last") << QByteArray("[velmora]\nstartupvalues\\a=one\\\n") << font << "12" << false;
        // The quote runs over the next lines, so "two=2" is part of the value and not a key.
        QTest::newRow("quote closed lines later")
            << QByteArray("[velmora]\nstartupvalues\\a=\"one\ntwo=2\n\"three\nstartupvalues\\b=2\n") << font << "12" << false;
        QTest::newRow("BOM and CR LF") << QByteArray("\xEF\xBB\xBF[velmora]\r\nstartupvalues\\wofontsize=10\r\n") << font << "14"
                                       << false;
        QTest::newRow("lone CR") << QByteArray("[velmora]\rstartupvalues\\a=1\rstartupvalues\\b=2") << font << "12" << false;
        QTest::newRow("repeated keys") << QByteArray("[velmora]\nstartupvalues\\wofontsize=10\nstartupvalues\\wofontsize=14\n")
                                       << font << "12" << false;
        QTest::newRow("repeated groups")
            << QByteArray("[velmora]\nstartupvalues\\a=1\n[other]\nx=1\n[velmora]\nstartupvalues\\a=2\nstartupvalues\\wofontsize=10\n")
            << font << "12" << false;
        // A key under [velmora\startupvalues] names the same setting as the backslash key under
        // [velmora].
        QTest::newRow("one key from two sections")
            << QByteArray("[velmora]\nstartupvalues\\wofontsize=10\n[velmora\\startupvalues]\nwofontsize=14\n") << font << "12"
            << false;
        QTest::newRow("spellings of the key")
            << QByteArray("[velmora]\nStartupValues\\WOFontSize=10\nstartupvalues\\wofontsize=14\n") << font << "12" << false;
        QTest::newRow("comments and junk")
            << QByteArray("; top\n[velmora] junk\nstartupvalues\\a=1 ; said\n;startupvalues\\b=2\nnot a key\n  ; indented\n") << font
            << "12" << false;
        QTest::newRow("lists") << QByteArray("[velmora]\nstartupvalues\\a=Smith, Jones ,\"Lee, Ann\"\nstartupvalues\\b=@@x,@y\n")
                               << font << "12" << false;
        QTest::newRow("typed values")
            << QByteArray("[velmora]\nstartupvalues\\a=@ByteArray(caf\xC3\xA9)\nstartupvalues\\b=@Invalid()\n"
                          "startupvalues\\c=@Rect(1 2 3 4)\n"
                          "startupvalues\\d=@String(x)\nstartupvalues\\e=@Size(1)\nstartupvalues\\f=@Variant(\\0\\0\\0\\n)\n")
            << font << "12" << false;
        QTest::newRow("non-UTF-8 bytes") << QByteArray("[velmora]\nstartupvalues\\a=caf\xE9\nstartupvalues\\b=\xC3\\n\xA9\n\xFF=1\n")
                                         << font << "12" << false;
        // The explicit length keeps the embedded NUL bytes, at which a plain C string would stop;
        // the value saved also begins with a NUL.
        QTest::newRow("NUL") << QByteArray("[velmora]\nstartupvalues\\a=a\0b\nx\0y=1\n", 34) << font << QString(QChar::Null) + u'7'
                             << false;
        QTest::newRow("odd key spellings")
            << QByteArray("[velmora]\nstartupvalues\\%41%U00E9=1\nstartupvalues\\100%25=2\n[%General]\nx=1\n[General]\ny=2\n")
            << QStringLiteral("velmora/startupvalues/format$ name") << "x" << false;
        // The file starts empty; the key holds '=' and ';', and the value starts with '@' and
        // holds quotes, a comma and a control character. The literal is split because "\x011"
        // would be read as a single hex escape.
        QTest::newRow("key and value of odd characters") << QByteArray() << QStringLiteral("velmora/startupvalues/a=b;c")
                                                         << "@\"x\", ;y\\ \x01" "1" << false;
        QTest::newRow("100,000 characters") << "[velmora]\nstartupvalues\\a=" + QByteArray(100000, 'x') + "\n" << font
                                            << QString(100000, u'y') << false;
        // A quote left open inside a section header must not take in the lines after it.
        QTest::newRow("header with a quote left open") << QByteArray("[velmora\"]\nstartupvalues\\a=1\n") << font << "12" << false;
        // Qt's reader keeps the blanks after a byte order mark in the first key, and a quote left
        // open there takes in all after it: no place is left for a new line.
        QTest::newRow("first line open after a byte order mark") << QByteArray("\xEF\xBB\xBF x=\"open") << flag << "done" << true;
    }
    void readAndSavedAsQtReads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, refused);
        verifyReadAndSaved(bytes, key, value, refused);
    }

    // The settings files of this program, of its last release and of hands and other programs.
    void theCorpusIsReadAsQtReads_data()
    {
        QTest::addColumn<QString>("file");
        const QDir corpus(QFINDTESTDATA("settings-corpus"));
        // The files are sorted by name so the rows keep a stable order, and requiring at least
        // five makes a missing or empty corpus folder fail rather than run no rows.
        const QStringList files = corpus.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 5);
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << corpus.filePath(f);
    }
    void theCorpusIsReadAsQtReads()
    {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Each corpus file is checked twice, once saving into an existing group and once into a
        // group it must add.
        verifyReadAndSaved(bytes, QStringLiteral("velmora/startupvalues/wofontsize"), QStringLiteral("12"), false);
        verifyReadAndSaved(bytes, QStringLiteral("~velmora/downloadready/download"), QStringLiteral("done"), false);
    }

    // The spelling the program reads where the file spells a key more than one way.
    void theProgramsSpellingStands_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // "read" is the value IniText gives for the key in its lower-case spelling.
        QTest::addColumn<QString>("read");
        // The lower-case spelling wins over a hand-typed one, whichever comes first and even from
        // a later section. Among hand-typed spellings only, the first one wins, with its trailing
        // blanks dropped.
        QTest::newRow("own, then hand-typed") << QByteArray("[velmora]\nstartupvalues\\key=own\nStartupValues\\Key=hand\n") << "own";
        QTest::newRow("hand-typed, then own") << QByteArray("[velmora]\nStartupValues\\Key=hand\nstartupvalues\\key=own\n") << "own";
        QTest::newRow("own in a later section") << QByteArray("[VELMORA]\nstartupvalues\\key=hand\n[velmora]\nstartupvalues\\key=own\n")
                                                << "own";
        QTest::newRow("two hand-typed: the first") << QByteArray("[velmora]\nStartupValues\\KEY=first\nSTARTUPVALUES\\key=second\n")
                                                   << "first";
        QTest::newRow("hand-typed with blanks") << QByteArray("[velmora]\nStartupValues\\Key=  hand typed \t\n") << "hand typed";
    }
    void theProgramsSpellingStands()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, read);
        const IniText text(bytes);
        QCOMPARE(text.values().value(QStringLiteral("velmora/startupvalues/key")), read);
        // Saved, the one line replaces every spelling.
        IniText saved = text;
        bool changed = false;
        QVERIFY(saved.save(QStringLiteral("velmora/startupvalues/key"), QStringLiteral("new"), &changed));
        // Lower-casing the bytes lets one count find every spelling, so exactly one "key=" line
        // means the save replaced them all with a single line.
        QCOMPARE(saved.bytes().toLower().count("startupvalues\\key="), 1);
        QCOMPARE(saved.values().value(QStringLiteral("velmora/startupvalues/key")), QStringLiteral("new"));
    }

    void aRemovalLeavesTheRest()
    {
        // Key a has two spellings, and b's quote spans lines that look like an [other] section
        // with its own key.
        IniText text("[velmora]\nstartupvalues\\a=1\nStartupValues\\A=2\nstartupvalues\\b=\"x\n[other]\nk=v\n\"\n");
        bool changed = false;
        // One removal takes out both spellings of a, and changed reports that the text was
        // altered.
        QVERIFY(text.remove(QStringLiteral("velmora/startupvalues/a"), &changed));
        QVERIFY(changed);
        QVERIFY(!text.values().contains(QStringLiteral("velmora/startupvalues/a")));
        // The quoted value of b still reads in full with its line breaks, so the removal did not
        // split it.
        QCOMPARE(text.values().value(QStringLiteral("velmora/startupvalues/b")), QStringLiteral("x\n[other]\nk=v\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniText)
#include "tst_initext.moc"
