// The text of a report file as the viewer holds it: lines, Windows-1252, the find without case,
// and the same result however the file is cut into pieces while it is read.
#include "common/reports/ReportText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(u"report.vlm"_s);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

QStringList linesOf(const ReportText& t)
{
    QStringList lines;
    for (qsizetype i = 0; i < t.lineCount(); ++i)
        lines << t.line(i);
    return lines;
}

} // namespace

class TestReportText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesAndCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CRLF") << QByteArray("a\r\nbc\r\n") << u"a\nbc"_s;
        QTest::newRow("no final line end") << QByteArray("a\r\nbc") << u"a\nbc"_s;
        QTest::newRow("lone CR and LF") << QByteArray("a\rb\nc\r\n") << u"a\nb\nc"_s;
        QTest::newRow("empty lines stay") << QByteArray("a\r\n\r\n\r\nb\r\n") << u"a\n\n\nb"_s;
        QTest::newRow("empty line last") << QByteArray("a\r\n\r\n") << u"a\n"_s;
        QTest::newRow("only a line end") << QByteArray("\r\n") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("CRLF lines, then other line ends") << QByteArray("0123456789abcdefghij\r\n0123456789abcdefghijk\r\nx\ny\rz\r\n")
                                                       << u"0123456789abcdefghij\n0123456789abcdefghijk\nx\ny\nz"_s;
        QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80 \x93x\x94\r\n\x8A\x9A")
                                      << u"caf\u00E9 \u20AC \u201Cx\u201D\n\u0160\u0161"_s;
        // Far more lines than the index keeps one start for, every kind of line end among them.
        QByteArray mixed;
        const char* ends[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
        for (int i = 0; i < 300; ++i)
            mixed += QByteArray::number(i) + QByteArray(i % 7, 'y') + ends[i % 5];
        QString mixedText = QString::fromLatin1(mixed).replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        mixedText.chop(1);
        QTest::newRow("hundreds of lines, mixed line ends") << mixed << mixedText;
    }

    // Loaded whole and loaded a byte, two bytes, ... at a time: the same lines and offsets, so a
    // CRLF split between two pieces is one line end.
    void linesAndCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = writeFile(dir, bytes);
        const QStringList lines = text.split(u'\n');
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(1 << 20)}) {
            ReportText t;
            QVERIFY(t.open(path));
            while (t.loadMore(piece)) {
            }
            QVERIFY(t.isLoaded());
            QCOMPARE(t.toPlainText(), text);
            QCOMPARE(t.charCount(), text.size());
            QCOMPARE(linesOf(t), lines);
            for (qsizetype i = 0, at = 0; i < lines.size(); at += lines.at(i).size() + 1, ++i) {
                QCOMPARE(t.lineStart(i), at);
                QCOMPARE(t.lineOf(at + lines.at(i).size()), i);   // its line end belongs to it
            }
            QCOMPARE(t.text(1, text.size() - 1), text.mid(1, text.size() - 2));
        }
    }

    // A report of megabytes, in the memory a large file gets, its offsets the same as a short one's,
    // a lone LF near the end among them.
    void aLargeReport()
    {
        QByteArray bytes;
        const QByteArray line = QByteArray(40, 'x') + "\r\n";
        const int lines = 80000;
        for (int i = 0; i < lines; ++i)
            bytes += line;
        bytes += "last\nend";
        QTemporaryDir dir;
        ReportText t;
        QVERIFY(t.open(writeFile(dir, bytes)));
        while (t.loadMore(1 << 20)) {
        }
        QCOMPARE(t.lineCount(), lines + 2);
        QCOMPARE(t.lineStart(lines), qsizetype(lines) * 41);
        QCOMPARE(t.lineOf(qsizetype(lines) * 41 - 1), qsizetype(lines - 1));
        QCOMPARE(t.line(lines + 1), u"end"_s);
        QCOMPARE(t.charCount(), qsizetype(lines) * 41 + 8);
        QCOMPARE(t.find(u"END"_s, 0), qsizetype(lines) * 41 + 5);
    }

    void aMissingFileIsEmpty()
    {
        ReportText t;
        QVERIFY(!t.open(u"/nonexistent/report.vlm"_s));
        QVERIFY(t.isLoaded());
        QCOMPARE(t.lineCount(), 1);
        QCOMPARE(t.toPlainText(), QString());
        QCOMPARE(t.find(u"A"_s, 0), -1);
    }

    void findsWithoutCase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("found");
        const QByteArray faucets("Leaking faucet\r\nFAUCET and Faucet");
        QTest::newRow("first") << faucets << u"FAUCET"_s << 0 << 8;
        QTest::newRow("next, past a CRLF counted once") << faucets << u"FAUCET"_s << 9 << 15;
        QTest::newRow("last, at the very end") << faucets << u"FAUCET"_s << 16 << 26;
        QTest::newRow("after the last") << faucets << u"FAUCET"_s << 27 << -1;
        QTest::newRow("absent") << faucets << u"PLUMBER"_s << 0 << -1;
        QTest::newRow("one letter") << faucets << u"K"_s << 0 << 3;
        QTest::newRow("overlapping") << QByteArray("AAAA") << u"aa"_s << 1 << 1;
        QTest::newRow("accented letters fold") << QByteArray("x caf\xE9\r\nCAF\xC9") << u"CAF\u00C9"_s << 3 << 7;
        QTest::newRow("a character no byte stands for") << faucets << u"FAUC\u65E5"_s << 0 << -1;
        QTest::newRow("no match across a line end") << QByteArray("ab\r\ncd") << u"bc"_s << 0 << -1;
    }

    void findsWithoutCase()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(int, found);
        QTemporaryDir dir;
        ReportText t;
        QVERIFY(t.open(writeFile(dir, bytes)));
        t.loadAll();
        QCOMPARE(t.find(needle, from), qsizetype(found));
        if (found >= 0)
            QCOMPARE(t.text(found, found + needle.size()).compare(needle, Qt::CaseInsensitive), 0);
    }

    // A find while the file is still being read: the match is placed and its line can be shown.
    void findsBeforeTheRestIsRead()
    {
        QByteArray bytes;
        for (int i = 0; i < 20000; ++i)
            bytes += "Work Order # " + QByteArray::number(i) + "\r\n";
        bytes += "the LAST line";
        QTemporaryDir dir;
        ReportText t;
        QVERIFY(t.open(writeFile(dir, bytes)));
        QVERIFY(t.loadMore(100));
        const qsizetype at = t.find(u"last"_s, 0);
        const QString whole = QString::fromLatin1(bytes).replace(u"\r\n"_s, u"\n"_s);
        QCOMPARE(at, whole.indexOf(u"LAST"_s));
        QCOMPARE(t.lineOf(at), 20000);
        QCOMPARE(t.text(at, at + 4), u"LAST"_s);
        t.loadAll();
        QCOMPARE(t.lineCount(), 20001);
        QCOMPARE(t.toPlainText(), whole);
    }

    // A feed that already holds more than the viewer reads at a time: a CR LF split between two of
    // its pieces is one line end, as in a file.
    void readsAFeedInPieces()
    {
        QByteArray bytes;
        for (int i = 0; i < 300; ++i)
            bytes += QByteArray(i % 23, 'a' + char(i % 26)) + (i % 7 == 0 ? "\n" : i % 11 == 0 ? "\r" : "\r\n");
        QTemporaryDir dir;
        ReportText file;
        QVERIFY(file.open(writeFile(dir, bytes)));
        file.loadAll();
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(17), qsizetype(40)}) {
            auto feed = std::make_shared<ReportText::Feed>();
            QVERIFY(feed->bytes.reserve(1 << 20));
            QVERIFY(feed->bytes.append(bytes.constData(), bytes.size()));
            ReportText t;
            QVERIFY(t.open(dir.filePath(u"live.vlm"_s), feed));
            while (t.loadMore(piece)) {
            }
            feed->state = ReportText::Feed::State::Ended;
            t.loadAll();
            QCOMPARE(linesOf(t), linesOf(file));
            QCOMPARE(t.charCount(), file.charCount());
        }
    }

    // A feed of megabytes, past the small pages it starts in, keeps every byte while its pages are
    // faulted in ahead of it; so does the next one, in the same mapping again.
    void aLongFeedKeepsEveryByte()
    {
        constexpr qsizetype Size = 12 << 20;
        constexpr qsizetype Piece = 1 << 16;
        QByteArray bytes(Size, Qt::Uninitialized);
        for (qsizetype i = 0; i < Size; ++i)
            bytes[i] = char('a' + (i * 7 + i / 4093) % 26);
        for (int run = 0; run < 2; ++run) {
            ReportText::Feed feed;
            QVERIFY(feed.bytes.reserve(ReportText::MaxBytes));
            for (qsizetype at = 0; at < Size; at += Piece) {
                QVERIFY(feed.bytes.append(bytes.constData() + at, Piece));
                // What was there stays there while the pages after it come in.
                if (at % (1 << 21) == 0)
                    QVERIFY(std::memcmp(feed.bytes.constData(), bytes.constData(), size_t(at + Piece)) == 0);
            }
            QCOMPARE(feed.bytes.size(), Size);
            QVERIFY(std::memcmp(feed.bytes.constData(), bytes.constData(), size_t(Size)) == 0);
            bytes[run] = 'Z';
        }
    }

    void readsAFeedAsItIsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("piece");
        QTest::addColumn<bool>("ended");
        const QByteArray report = "HARBOR VIEW\r\n\r\n\r\nWork Order # 1   caf\xE9\r\nDescription:\r\n\r\nLEAK\r\n"
                                  "_____\r\nTotal Number Of Records: (1)\r\n";
        QTest::newRow("a byte at a time") << report << 1 << true;
        QTest::newRow("CR and LF in two pieces") << report << 2 << true;
        QTest::newRow("three bytes at a time") << report << 3 << true;
        QTest::newRow("whole") << report << int(report.size()) << true;
        QTest::newRow("no final line end") << QByteArray("a\r\nbc\r\nd") << 2 << true;
        QTest::newRow("lone line ends") << QByteArray("a\rb\nc\r\n\r\n") << 1 << true;
        QTest::newRow("the writer gave up") << report << 5 << false;
    }

    // A report read while its writer is still at it: after each piece the lines shown are those
    // of the finished text so far (the last one perhaps not yet whole); nothing waits for the rest,
    // and the end is known only once the writer says so. Then it is the text of the file.
    void readsAFeedAsItIsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, piece);
        QFETCH(bool, ended);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"live.vlm"_s);   // no file: the bytes are all in the feed
        auto feed = std::make_shared<ReportText::Feed>();
        QVERIFY(feed->bytes.reserve(1 << 20));
        ReportText t;
        QVERIFY(t.open(path, feed));
        QVERIFY(t.isBeingWritten());

        const QString whole = QString::fromLatin1(bytes.constData(), bytes.size());
        ReportText file;
        QVERIFY(file.open(writeFile(dir, bytes)));
        file.loadAll();
        const QStringList finalLines = linesOf(file);
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            QVERIFY(feed->bytes.append(bytes.constData() + at, qMin<qsizetype>(piece, bytes.size() - at)));
            t.loadAll();   // as far as it goes now
            QVERIFY(!t.isLoaded());
            QVERIFY(!t.loadMore(1));
            const QStringList lines = linesOf(t);
            QVERIFY(lines.size() <= finalLines.size());
            for (qsizetype l = 0; l + 1 < lines.size(); ++l)
                QCOMPARE(lines.at(l), finalLines.at(l));
            QVERIFY2(finalLines.at(lines.size() - 1).startsWith(lines.last()), qPrintable(lines.last()));
            // A find takes what is there, and does not wait.
            QCOMPARE(t.find(u"LEAK"_s, 0) >= 0, whole.left(at + piece).contains(u"LEAK"_s));
        }
        feed->state = ended ? ReportText::Feed::State::Ended : ReportText::Feed::State::Failed;
        QVERIFY(!t.isBeingWritten());
        t.loadAll();
        QVERIFY(t.isLoaded());
        QCOMPARE(linesOf(t), finalLines);
        QCOMPARE(t.toPlainText(), file.toPlainText());
        QCOMPARE(t.charCount(), file.charCount());
    }
};

QTEST_GUILESS_MAIN(TestReportText)
#include "tst_reporttext.moc"
