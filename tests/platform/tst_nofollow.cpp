// Writing in a folder others can write to: a link in the name's place is refused, whatever it
// points to, and a replacement leaves the old file whole until it takes its place.
#include "platform/AnsiText.h"
#include "platform/Environment.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestNoFollow final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QStringList names() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

private Q_SLOTS:
    void init()
    {
        for (const QString& name : names())
            QFile::remove(m_dir.filePath(name));
    }

    void linkRefused_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("dangling");
        QTest::newRow("replace, to a file") << "replace" << false;
        QTest::newRow("replace, dangling") << "replace" << true;
        QTest::newRow("replaceLines, to a file") << "lines" << false;
        QTest::newRow("replaceLines, dangling") << "lines" << true;
    }
    void linkRefused()
    {
        QFETCH(QString, writer);
        QFETCH(bool, dangling);
        const QString outside = m_dir.filePath(QStringLiteral("profile"));
        if (!dangling)
            putBytes(outside, "keep me");
        const QString name = m_dir.filePath(QStringLiteral("UnitNumber.txt"));
        QVERIFY(QFile::link(outside, name));
        QVERIFY(NoFollow::isLink(name));
        try {
            if (writer == QLatin1String("replace"))
                NoFollow::replace(name, "\"NEWUNIT7\"\r\n");
            else
                AnsiText::replaceLines(name, {QStringLiteral("\"NEWUNIT7\"")});
            QFAIL("the link was written through");
        } catch (const VbError& e) {
            QCOMPARE(e.number(), long(VbError::PathFileAccess));
            QVERIFY2(e.description().contains(QStringLiteral("a link stands in its place")), qPrintable(e.description()));
        }
        QCOMPARE(QFileInfo::exists(outside), !dangling);
        if (!dangling)
            QCOMPARE(bytesOf(outside), QByteArray("keep me"));
        QVERIFY(QFileInfo(name).isSymLink());
        // No temporary file is left behind.
        const QStringList left = dangling ? QStringList{QStringLiteral("UnitNumber.txt")}
                                          : QStringList({QStringLiteral("UnitNumber.txt"), QStringLiteral("profile")});
        QCOMPARE(names(), left);
    }

    // The file's second name (a hard link) is not written through: the name gets a file of its
    // own, with the rights the old one had.
    void replacesTheNameOnly()
    {
        const QString name = m_dir.filePath(QStringLiteral("list.txt"));
        const QString other = m_dir.filePath(QStringLiteral("other.txt"));
        putBytes(name, "old");
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
        QCOMPARE(::link(QFile::encodeName(name).constData(), QFile::encodeName(other).constData()), 0);
        NoFollow::replace(name, "new");
        QCOMPARE(bytesOf(name), QByteArray("new"));
        QCOMPARE(bytesOf(other), QByteArray("old"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0660));
        // A set-id bit someone put on the old file is not carried over.
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), 04775), 0);
        NoFollow::replace(name, "newer");
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0775));
        NoFollow::replace(m_dir.filePath(QStringLiteral("fresh.exe")), "#!/bin/sh\n", true);
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("fresh.exe"))).isExecutable());
    }

    // Until commit the old file stands as it was; a replacement dropped unfinished leaves nothing.
    void uncommittedLeavesTheOldFile()
    {
        const QString name = m_dir.filePath(QStringLiteral("Tickwell.exe.manifest"));
        putBytes(name, "old");
        {
            NoFollow::Replacement r(name);
            r.write("half of the new");
            QCOMPARE(r.written(), qint64(15));
            QCOMPARE(bytesOf(name), QByteArray("old"));
        }
        QCOMPARE(bytesOf(name), QByteArray("old"));
        QCOMPARE(names(), QStringList{QStringLiteral("Tickwell.exe.manifest")});
        // A link planted while the new content was written is refused at the swap.
        const QString outside = m_dir.filePath(QStringLiteral("victim"));
        putBytes(outside, "victim");
        NoFollow::Replacement late(name);
        late.write("new");
        QVERIFY(QFile::remove(name));
        QVERIFY(QFile::link(outside, name));
        QVERIFY_THROWS_EXCEPTION(VbError, late.commit());
        QCOMPARE(bytesOf(outside), QByteArray("victim"));
        QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(names().size(), 2);
    }

    void folderInThePlaceRefused()
    {
        const QString name = m_dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(name));
        QVERIFY_THROWS_EXCEPTION(VbError, NoFollow::replace(name, "x"));
        QVERIFY(QFileInfo(name).isDir());
        QVERIFY(QDir().rmdir(name));
    }

    // A folder of the way to the file, in a shared installation folder, planted as a link to
    // another folder (or as a file): refused with its name, and nothing made in the other one.
    void folderOfThePathIsALink_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("file");   // a file in the folder's place rather than a link
        QTest::newRow("replace") << "replace" << false;
        QTest::newRow("replace, two folders deep") << "deep" << false;
        QTest::newRow("folder made") << "make" << false;
        QTest::newRow("folder made, a file in its place") << "make" << true;
    }
    void folderOfThePathIsALink()
    {
        QFETCH(QString, writer);
        QFETCH(bool, file);
        QTemporaryDir dir;
        const QString install = dir.filePath(QStringLiteral("install"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(install) && QDir().mkpath(outside + QStringLiteral("/Orders")));
        Environment::setInstallFolder(install);
        const QString planted = install + QStringLiteral("/Pictures");
        if (file)
            putBytes(planted, "a file");
        else
            QVERIFY(QFile::link(outside, planted));
        try {
            if (writer == QLatin1String("replace"))
                NoFollow::replace(planted + QStringLiteral("/EVIL.txt"), "x");
            else if (writer == QLatin1String("deep"))
                NoFollow::replace(planted + QStringLiteral("/Orders/EVIL.txt"), "x");
            else
                NoFollow::Folder::at(planted + QStringLiteral("/12"), true);
            Environment::setInstallFolder(QString());
            QFAIL("the planted folder was followed");
        } catch (const VbError& e) {
            QCOMPARE(e.number(), long(VbError::PathFileAccess));
            QVERIFY2(e.description().contains(planted), qPrintable(e.description()));
            QVERIFY2(e.description().contains(file ? QStringLiteral("not a folder") : QStringLiteral("a link stands in its place")),
                     qPrintable(e.description()));
        }
        Environment::setInstallFolder(QString());
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Orders")});
        QVERIFY(QDir(outside + QStringLiteral("/Orders")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // A neighbour swaps a folder of the path with a link to another folder, over and over, while
    // the file is replaced a few thousand times: each write lands in the folder or is refused,
    // and nothing, not even a temporary file, is left in the other folder.
    void folderSwappedWhileWriting()
    {
        QTemporaryDir dir;
        const QByteArray install = QFile::encodeName(dir.filePath(QStringLiteral("install")));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(QFile::decodeName(install) + QStringLiteral("/Reports")) && QDir().mkpath(outside));
        putBytes(outside + QStringLiteral("/list.txt"), "victim");
        QVERIFY(QFile::link(outside, QFile::decodeName(install) + QStringLiteral("/spare")));
        Environment::setInstallFolder(QFile::decodeName(install));
        std::atomic<bool> stop{false};
        std::thread neighbour([&] {
            const QByteArray a = install + "/Reports", b = install + "/spare";
            while (!stop)
                ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
        });
        int written = 0, refused = 0;
        for (int i = 0; i < 3000; ++i) {
            try {
                NoFollow::replace(QFile::decodeName(install) + QStringLiteral("/Reports/list.txt"), QByteArray::number(i));
                ++written;
            } catch (const VbError&) {
                ++refused;
            }
        }
        stop = true;
        neighbour.join();
        Environment::setInstallFolder(QString());
        QVERIFY2(written > 0, "no write got through at all");
        QCOMPARE(written + refused, 3000);
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("list.txt")});
        QCOMPARE(bytesOf(outside + QStringLiteral("/list.txt")), QByteArray("victim"));
    }
};

QTEST_GUILESS_MAIN(TestNoFollow)
#include "tst_nofollow.moc"
