#include "platform/AnsiText.h"
#include "platform/Environment.h"
#include "platform/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestAnsiText final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void writesWindows1252WithCrlf()
    {
        const QString path = m_dir.filePath(QStringLiteral("a.txt"));
        AnsiText::writeLines(path, {QStringLiteral("£ € §"), QString(), QStringLiteral("end")});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xA3 \x80 \xA7\r\n\r\nend\r\n"));
        QCOMPARE(AnsiText::readLines(path), (QStringList{QStringLiteral("£ € §"), QString(), QStringLiteral("end")}));
    }

    void readsAnyLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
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
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QCOMPARE(AnsiText::readLines(path), lines);
    }

    void failuresCarryTheirNumbers()
    {
        try {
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
    }

    void tempFolderIsPrivate()
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        Environment::setTempFolder(QString());
        const QString folder = Environment::tempFolder();
        QVERIFY(folder.startsWith(m_dir.path()));
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
        QCOMPARE(Environment::tempFile(QStringLiteral("report.vlm")), folder + QStringLiteral("/report.vlm"));
    }

    void clockCanBeFixed()
    {
        const QDateTime when(QDate(2024, 2, 28), QTime(23, 59, 30));
        Clock::setFixed(when);
        QCOMPARE(Clock::today(), QDate(2024, 2, 28));
        Clock::advance(60);
        QCOMPARE(Clock::today(), QDate(2024, 2, 29));
        Clock::setFixed(QDateTime());
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

QTEST_GUILESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
