/*
 * Tests AnsiText, which reads and writes text files as Windows-1252 bytes with CRLF line ends,
 * through a notice that reports how many characters became "?", and through the errors it raises.
 * It also checks whether a second write replaces the file or cuts it in place. Other slots test
 * Environment's choice of a private temporary folder and Clock's fixed time. Most slots write into
 * the shared m_dir. Slots that change process-wide settings (the notice, the temp folder,
 * environment variables) mostly put them back through scope guards. tempFolderIsPrivate leaves
 * TMPDIR changed.
 */
#include "platform/AnsiText.h"
#include "platform/Environment.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestAnsiText final : public QObject
{
    Q_OBJECT

private:
    // Shared by every slot and data row, and removed with the test object. Paths such as q.txt and
    // b.txt are written again in each row before they are read.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void writesWindows1252WithCrlf()
    {
        const QString path = m_dir.filePath(QStringLiteral("a.txt"));
        // Each line, the empty middle one included, gets CRLF after it. Three lines therefore give
        // three line ends, and reading back gives three entries with no extra one for the final
        // CRLF.
        AnsiText::writeLines(path, {QStringLiteral("£ € §"), QString(), QStringLiteral("end")});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xA3 \x80 \xA7\r\n\r\nend\r\n"));
        QCOMPARE(AnsiText::readLines(path), (QStringList{QStringLiteral("£ € §"), QString(), QStringLiteral("end")}));
    }

    // Every byte reads as the system's Windows-1252 converter reads it, and writes back as it was.
    void everyByteReadsAndWritesBack()
    {
        QByteArray bytes;
        // All 256 byte values, so the read is compared with the system converter over the whole
        // table and the write must give back every byte.
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
        const QString path = m_dir.filePath(QStringLiteral("bytes.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QString text = AnsiText::readAll(path);
        // Qt's converter for the same code page serves as the reference. AnsiText::readAll has to
        // agree with it character for character.
        QStringDecoder system("windows-1252");
        QCOMPARE(text, QString(system(bytes)));
        AnsiText::writeAll(path, text);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    void charactersOutsideTheEncodingBecomeQuestionMarks_data()
    {
        // Rows give the text, the exact bytes expected on disk, and how many characters had no
        // byte. A surrogate pair counts as one character and gives one "?". A lone surrogate also
        // gives one "?". A "?" that is already in the text is held and not counted.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("unheld");
        QTest::newRow("polish and han") << QStringLiteral("\u0141\u00F3d\u017A \u6F22") << QByteArray("?\xF3" "d? ?") << 3;
        QTest::newRow("greek and cyrillic") << QStringLiteral("\u03A9 \u0416") << QByteArray("? ?") << 2;
        QTest::newRow("chinese among latin") << QStringLiteral("caf\u00E9 \u6C34") << QByteArray("caf\xE9 ?") << 1;
        QTest::newRow("emoji is one character") << QStringLiteral("a\U0001F600b") << QByteArray("a?b") << 1;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?") << 1;
        QTest::newRow("high block kept") << QStringLiteral("\u201Cquoted\u201D \u2014 \u0178") << QByteArray("\x93quoted\x94 \x97 \x9F") << 0;
        QTest::newRow("undefined byte round trip") << QString(QChar(0x81)) << QByteArray("\x81") << 0;
        QTest::newRow("a question mark is held") << QStringLiteral("why?") << QByteArray("why?") << 0;
    }

    // Each writer tells the notice once per file how many characters became "?", and nothing
    // when every character was held.
    void charactersOutsideTheEncodingBecomeQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(int, unheld);
        // Collects every (path, count) the notice receives. before keeps the earlier notice, so
        // the guard puts it back even when a QVERIFY or QCOMPARE returns from the slot early.
        QList<QPair<QString, qsizetype>> told;
        const AnsiText::UnheldNotice before
            = AnsiText::setUnheldNotice([&told](const QString& path, qsizetype count) { told.append({path, count}); });
        const auto restore = qScopeGuard([&before] { AnsiText::setUnheldNotice(before); });
        // True only if exactly one notice came for this path with this count, or none at all when
        // the count is 0. It clears told each time, so each check sees only the calls made since
        // the previous one.
        const auto tellsOnce = [&](const QString& path, qsizetype count) {
            const QList<QPair<QString, qsizetype>> want = count > 0 ? QList<QPair<QString, qsizetype>>{{path, count}}
                                                                    : QList<QPair<QString, qsizetype>>{};
            const bool same = told == want;
            told.clear();
            return same;
        };
        const QString path = m_dir.filePath(QStringLiteral("q.txt"));
        AnsiText::writeAll(path, text);
        QVERIFY(tellsOnce(path, unheld));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QCOMPARE(written, bytes);
        QVERIFY(!written.contains('\x1A'));
        // The other writers take the same table.
        QCOMPARE(AnsiText::encode(text), bytes);
        QVERIFY(tellsOnce(path, 0));
        // Two lines, but one notice for the whole file with their sum. For example, the row with 3
        // unheld characters must report 6.
        AnsiText::replaceLines(path, {text, text});
        QVERIFY(tellsOnce(path, 2 * unheld));
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes + "\r\n" + bytes + "\r\n");
        // The empty line in the middle adds nothing, so the count is still twice the row's count.
        AnsiText::writeLines(path, {text, QString(), text});
        QVERIFY(tellsOnce(path, 2 * unheld));
        {
            // The writer adds up the count over its writeLine calls and tells only when it is
            // closed. A second close tells nothing, and the destructor at the end of the block
            // adds no notice either.
            AnsiTextWriter w(path);
            for (int i = 0; i < 3; ++i)
                w.writeLine(text);
            QVERIFY(told.isEmpty());
            w.close();
            QVERIFY(tellsOnce(path, 3 * unheld));
            w.close();
            QVERIFY(tellsOnce(path, 0));
        }
        // asWritten gives the text a reader will find after the write, with "?" where characters
        // had no byte. That equals decoding the expected bytes.
        QCOMPARE(AnsiText::asWritten(text), AnsiText::decode(bytes.constData(), bytes.size()));
    }

    void aPlantedLinkIsNeverFollowed()
    {
        // A symbolic link at the destination must make writeAll raise PathFileAccess with a
        // description that mentions the link. The file the link points to must keep its content.
        const QString target = m_dir.filePath(QStringLiteral("victim.txt"));
        {
            QFile v(target);
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("keep me");
        }
        const QString link = m_dir.filePath(QStringLiteral("report.vlm"));
        QFile::remove(link);
        QVERIFY(QFile::link(target, link));
        try {
            AnsiText::writeAll(link, QStringLiteral("report text"));
            QFAIL("the link was followed");
        } catch (const VbError& e) {
            QCOMPARE(e.number(), long(VbError::PathFileAccess));
            QVERIFY2(e.description().contains(QStringLiteral("link")), qPrintable(e.description()));
        }
        QFile v(target);
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("keep me"));
        // A planted pipe is refused at once rather than waited on.
        const QString pipe = m_dir.filePath(QStringLiteral("Report.csv"));
        // Opening a FIFO for writing normally blocks until some process opens it for reading. The
        // write has to raise instead, or this slot would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY_THROWS_EXCEPTION(VbError, AnsiText::writeAll(pipe, QStringLiteral("x")));
        // An ordinary file of the same name is simply rewritten.
        QFile::remove(link);
        AnsiText::writeAll(link, QStringLiteral("first, longer text"));
        AnsiText::writeAll(link, QStringLiteral("second"));
        QCOMPARE(AnsiText::readAll(link), QStringLiteral("second"));
    }

    // A file written again is a new file: the old one goes aside and is removed off the writer's
    // path, and nothing is left beside the new one, however many were set aside one after another.
    void aRewrittenFileLeavesNothingBeside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inTemp");
        // inTemp points the program's temp folder at this slot's own folder. The last row leaves
        // the temp folder unchanged, so the same folder counts as one the user chose.
        QTest::newRow("report.vlm") << "report.vlm" << true;
        QTest::newRow("dupe.vlm") << "dupe.vlm" << true;
        QTest::newRow("Report.csv") << "Report.csv" << true;
        QTest::newRow("a folder the user chose") << "dupe.vlm" << false;
    }
    void aRewrittenFileLeavesNothingBeside()
    {
        QFETCH(QString, name);
        QFETCH(bool, inTemp);
        // A folder for this slot alone, so entryList sees only the files these writes leave.
        QTemporaryDir dir;
        const QString was = Environment::tempFolder();
        if (inTemp)
            Environment::setTempFolder(dir.path());
        const auto back = qScopeGuard([&was] { Environment::setTempFolder(was); });
        const QString path = dir.filePath(name);
        // Each one in turn: the remover has gone back to waiting before the next is set aside.
        for (const char* text : {"first, the longest text", "second", "", "fourth", "fifth"}) {
            AnsiText::writeAll(path, QString::fromLatin1(text));
            QCOMPARE(AnsiText::readAll(path), QString::fromLatin1(text));
            QTRY_COMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{name});
        }
    }

    // The program's own files are written anew (cutting one waits on the disk); a file the user
    // chose elsewhere is cut in place and keeps its mode and its other names.
    void rewrittenInPlaceOnlyOutsideTheTempFolder_data()
    {
        QTest::addColumn<bool>("inTemp");
        QTest::newRow("temporary folder") << true;
        QTest::newRow("a folder the user chose") << false;
    }

    void rewrittenInPlaceOnlyOutsideTheTempFolder()
    {
        QFETCH(bool, inTemp);
        QTemporaryDir temp;
        const QString was = Environment::tempFolder();
        Environment::setTempFolder(temp.path());
        const auto back = qScopeGuard([&was] { Environment::setTempFolder(was); });
        // The same name, either inside the temp folder set just above or in m_dir, which lies
        // outside it.
        const QString path = (inTemp ? QDir(temp.path()) : QDir(m_dir.path())).filePath(QStringLiteral("export.txt"));
        AnsiText::writeAll(path, QStringLiteral("first"));
        const QByteArray native = QFile::encodeName(path);
        // The mode is set between the writes, so only a file cut in place can still show 0640
        // after the second write.
        QVERIFY(::chmod(native.constData(), 0640) == 0);
        struct stat before {};
        QVERIFY(::stat(native.constData(), &before) == 0);
        // Held open, the old file keeps its inode number from a new file while it is removed.
        const int old = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(old >= 0);
        const auto closeOld = qScopeGuard([old] { ::close(old); });
        AnsiText::writeAll(path, QStringLiteral("second"));
        struct stat after {};
        QVERIFY(::stat(native.constData(), &after) == 0);
        QCOMPARE(AnsiText::readAll(path), QStringLiteral("second"));
        // The inode stays the same exactly when the folder is outside the temp folder, where the
        // file is cut in place. Inside the temp folder a new file takes the name.
        QCOMPARE(after.st_ino == before.st_ino, !inTemp);
        if (!inTemp)
            QCOMPARE(after.st_mode & 0777, mode_t(0640));
    }

    void readsAnyLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // Empty bytes give no lines. "\r\n\r\n" gives two empty lines, not three. A bare CR ends a
        // line just as LF and CRLF do, and a last line with no end is still returned.
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("lf") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("no final end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("cr") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("blank line kept") << QByteArray("\r\n\r\n") << QStringList{"", ""};
    }

    void readsAnyLineEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = m_dir.filePath(QStringLiteral("b.txt"));
        QFile f(path);
        // Truncate keeps a shorter row from leaving the tail of an earlier row's bytes in b.txt.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QCOMPARE(AnsiText::readLines(path), lines);
    }

    void failuresCarryTheirNumbers()
    {
        try {
            // A file that does not exist raises FileNotFound. A write into folders that do not
            // exist raises PathFileAccess.
            AnsiText::readAll(m_dir.filePath(QStringLiteral("missing.txt")));
            QFAIL("no error");
        } catch (const VbError& e) {
            QCOMPARE(e.number(), long(VbError::FileNotFound));
        }
        try {
            AnsiText::writeAll(m_dir.filePath(QStringLiteral("no/such/folder/x.txt")), QStringLiteral("x"));
            QFAIL("no error");
        } catch (const VbError& e) {
            QCOMPARE(e.number(), long(VbError::PathFileAccess));
        }
        // A full disk is named as such, not as an unknown error.
        if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
            try {
                AnsiText::writeAll(QStringLiteral("/dev/full"), QString(200000, u'x'));
                QFAIL("no error");
            } catch (const VbError& e) {
                QCOMPARE(e.number(), long(VbError::DiskFull));
                QVERIFY2(e.description().endsWith(QLatin1String(": the disk is full")), qPrintable(e.description()));
            }
        }
    }

    // A writer given up (never closed, or discarded) tells nothing about its characters; a
    // discarded one leaves no file.
    void anAbandonedWriterTellsNothing()
    {
        // Counts every notice given while this slot's notice is installed.
        int told = 0;
        const AnsiText::UnheldNotice before = AnsiText::setUnheldNotice([&told](const QString&, qsizetype) { ++told; });
        const auto restore = qScopeGuard([&] { AnsiText::setUnheldNotice(before); });
        const QString kept = m_dir.filePath(QStringLiteral("abandoned.txt"));
        const QString dropped = m_dir.filePath(QStringLiteral("discarded.txt"));
        {
            // Destroyed without close: the file stays on disk, but no notice is given.
            AnsiTextWriter w(kept);
            w.writeLine(QStringLiteral("\u0141"));
        }
        {
            AnsiTextWriter w(dropped);
            w.writeLine(QStringLiteral("\u0141"));
            // The bytes reach the disk before discard, and discard still removes the file.
            w.flush();
            w.discard();
        }
        QCOMPARE(told, 0);
        QVERIFY(QFileInfo::exists(kept));
        QVERIFY(!QFileInfo::exists(dropped));
        // A finished write of one unheld character gives exactly one notice. This shows the notice
        // was installed and that the count of 0 above means nothing was told.
        AnsiText::writeLines(kept, {QStringLiteral("\u0141")});
        QCOMPARE(told, 1);
    }

    void tempFolderIsPrivate()
    {
        // Clearing the folder makes tempFolder choose again, now under this TMPDIR. The chosen
        // folder must deny group read and others read and write. TMPDIR is not put back
        // afterwards.
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        Environment::setTempFolder(QString());
        const QString folder = Environment::tempFolder();
        QVERIFY(folder.startsWith(m_dir.path()));
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
        // tempFile joins the folder and the name with a single slash.
        QCOMPARE(Environment::tempFile(QStringLiteral("report.vlm")), folder + QStringLiteral("/report.vlm"));
    }

    void tempFolderTakenByOthersIsNotUsed_data()
    {
        QTest::addColumn<QString>("taken");   // how the usual name was taken first
        QTest::addColumn<bool>("runtimeDir");
        QTest::addColumn<QString>("cause");
        // cause is the text that tempFolderProblem must contain for each way the usual name was
        // taken. The owner row is skipped unless the test runs as root, because chown to another
        // uid needs it.
        QTest::newRow("another user's folder") << "owner" << false << "it belongs to another user (uid 4242)";
        QTest::newRow("a link") << "link" << false << "a link stands in its place";
        QTest::newRow("open to all") << "mode" << false << "others may use it (mode 0777)";
        QTest::newRow("a link, runtime folder") << "link" << true << "a link stands in its place";
    }

    void tempFolderTakenByOthersIsNotUsed()
    {
        QFETCH(QString, taken);
        QFETCH(bool, runtimeDir);
        QFETCH(QString, cause);
        QTemporaryDir base;
        // The usual folder name, built with this user's id, inside the base that becomes TMPDIR.
        const QString usual = base.filePath(QStringLiteral("tickwell-%1").arg(::getuid()));
        const QByteArray native = QFile::encodeName(usual);
        if (taken == QLatin1String("owner")) {
            if (::getuid() != 0)
                QSKIP("making a folder for another user needs root");
            QVERIFY(QDir().mkdir(usual));
            QCOMPARE(::chown(native.constData(), 4242, 4242), 0);
        } else if (taken == QLatin1String("link")) {
            const QString theirs = base.filePath(QStringLiteral("theirs"));
            QVERIFY(QDir().mkdir(theirs));
            QVERIFY(QFile::link(theirs, usual));
        } else {
            QVERIFY(QDir().mkdir(usual));
            QCOMPARE(::chmod(native.constData(), 0777), 0);
        }
        QTemporaryDir runtime;
        QTemporaryDir cache;
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        // Saved and put back before the first comparison. A failing QCOMPARE returns from the
        // slot, and no check comes between setting these and putting them back.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("TMPDIR", QFile::encodeName(base.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        if (runtimeDir)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        Environment::setTempFolder(QString());
        const QString folder = Environment::tempFolder();
        // The next start takes the same folder (and so the same single-instance lock).
        Environment::setTempFolder(QString());
        const QString again = Environment::tempFolder();
        QString refusal;
        // Only for the fallback in the cache folder. At mode 0755 the next choice must raise a
        // VbError, whose description is kept in refusal. Mode 0700 and a fresh choice then restore
        // the normal fallback before the checks.
        if (!runtimeDir) {
            // A fallback that is not private any more is not used either.
            ::chmod(QFile::encodeName(folder).constData(), 0755);
            Environment::setTempFolder(QString());
            try {
                Environment::tempFolder();
            } catch (const VbError& e) {
                refusal = e.description();
            }
            ::chmod(QFile::encodeName(folder).constData(), 0700);
            Environment::setTempFolder(QString());
            Environment::tempFolder();
        }
        qputenv("TMPDIR", oldTmp);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("XDG_CACHE_HOME", oldCache);

        QCOMPARE(again, folder);
        // Exactly one directory with the usual name's prefix exists under base, so choosing twice
        // made no second folder beside the taken one.
        QCOMPARE(QDir(base.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(QStringLiteral("tickwell-")).size(),
                 1);

        QVERIFY(folder != usual);
        QVERIFY(!QFileInfo(folder).isSymLink());
        QCOMPARE(QFileInfo(folder).ownerId(), ::getuid());
        struct stat st {};
        // lstat, so a link standing at the folder would be seen as a link rather than as its
        // target. The mode must be exactly 0700.
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        // With XDG_RUNTIME_DIR set, the folder is made inside it. Without it, the folder goes into
        // XDG_CACHE_HOME.
        if (runtimeDir) {
            QCOMPARE(folder, runtime.path() + QStringLiteral("/tickwell"));
        } else {
            QCOMPARE(folder, cache.path() + QStringLiteral("/tickwell-tmp"));
            QVERIFY2(refusal.contains(QStringLiteral("others may use it (mode 0755)")), qPrintable(refusal));
        }
        QVERIFY2(Environment::tempFolderProblem().contains(cause), qPrintable(Environment::tempFolderProblem()));
        QVERIFY2(Environment::tempFolderProblem().contains(folder + QStringLiteral(" is used instead")),
                 qPrintable(Environment::tempFolderProblem()));
        // Reports go there, and nothing lands in the folder someone else prepared.
        AnsiText::writeAll(Environment::tempFile(QStringLiteral("report.vlm")), QStringLiteral("x"));
        QVERIFY(!QFileInfo::exists(usual + QStringLiteral("/report.vlm")));
        // The cached choice is cleared and the folder removed, so no later slot goes on using a
        // folder inside directories this slot's QTemporaryDir objects delete.
        Environment::setTempFolder(QString());
        QDir(folder).removeRecursively();
    }

    void clockCanBeFixed()
    {
        // Fixed thirty seconds before midnight. Advancing 60 seconds moves today() to the next
        // day, a leap day in this year. A null QDateTime returns to the real clock, checked to be
        // within five seconds of it.
        const QDateTime when(QDate(2024, 2, 28), QTime(23, 59, 30));
        Clock::setFixed(when);
        QCOMPARE(Clock::today(), QDate(2024, 2, 28));
        Clock::advance(60);
        QCOMPARE(Clock::today(), QDate(2024, 2, 29));
        Clock::setFixed(QDateTime());
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

// Builds a QCoreApplication with no GUI and runs every private slot in turn, each _data slot first
// for the slot that shares its name.
QTEST_GUILESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
