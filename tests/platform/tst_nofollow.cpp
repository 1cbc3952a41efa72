// Writing in a folder others can write to: a link in the name's place is refused, whatever it
// points to, and a replacement leaves the old file whole until it takes its place.
#include "platform/AnsiText.h"
#include "platform/Database.h"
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

    // A replacement's own file left by a writer that was killed goes at the next replacement of
    // the same name; one a live writer holds (here a replacement under way) stays and still takes
    // the name, and nothing but the program's own names is touched.
    void abandonedOwnFilesAreRemoved()
    {
        const QString name = m_dir.filePath(QStringLiteral("kept.txt"));
        putBytes(name, "old");
        const QString abandoned = m_dir.filePath(QStringLiteral(".kept.txt.00000000deadbeef.new"));
        const QString notOurs = m_dir.filePath(QStringLiteral(".kept.txt.notours.new"));
        putBytes(abandoned, "half");
        putBytes(notOurs, "other");
        NoFollow::Replacement live(name);
        live.write("from the live writer");
        const QStringList own = QDir(m_dir.path()).entryList({QStringLiteral(".kept.txt.*.new")}, QDir::Files | QDir::Hidden);
        QCOMPARE(own.size(), 3);
        // Written an hour ago, all of them: only the lock tells the live one.
        const timespec hourAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        for (const QString& file : own)
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(m_dir.filePath(file)).constData(), hourAgo, 0), 0);
        NoFollow::replace(name, "new");
        QCOMPARE(bytesOf(name), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(abandoned));
        QCOMPARE(bytesOf(notOurs), QByteArray("other"));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral(".kept.txt.*.new")}, QDir::Files | QDir::Hidden).size(), 2);
        live.commit();
        QCOMPARE(bytesOf(name), QByteArray("from the live writer"));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral(".kept.txt.*.new")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral(".kept.txt.notours.new")});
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
            const QString said = file ? QStringLiteral("a file stands in its place") : QStringLiteral("a link stands in its place");
            QVERIFY2(e.description().contains(said), qPrintable(e.description()));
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

    // The installation folder itself swapped for a link to another folder, over and over (a
    // neighbour who may write the folder above it), while files are replaced in it and a database
    // in it takes transactions (its journal beside it): held since before the first swap, each
    // write lands in the folder while its path reaches it and is refused, naming the folder, while
    // it does not; the other folder gets nothing, not even a journal.
    void installFolderSwappedWhileWriting()
    {
        QTemporaryDir dir;
        const QString install = dir.filePath(QStringLiteral("Tickwell"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(install) && QDir().mkpath(outside));
        putBytes(outside + QStringLiteral("/list.txt"), "victim");
        const QString spare = dir.filePath(QStringLiteral("spare"));
        QVERIFY(QFile::link(outside, spare));
        Environment::setInstallFolder(install);
        QCOMPARE(NoFollow::holdInstallFolder(), QString());
        Database db;
        db.create(install + QStringLiteral("/work.mdb"), {});
        db.exec(QStringLiteral("CREATE TABLE t (n INTEGER)"));
        std::atomic<bool> stop{false};
        std::atomic<int> swaps{0};
        std::thread neighbour([&] {
            const QByteArray a = QFile::encodeName(install), b = QFile::encodeName(spare);
            while (!stop) {
                if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
                    ++swaps;
            }
        });
        int written = 0, inserted = 0, refused = 0;
        QByteArray last;
        for (int i = 0; i < 3000; ++i) {
            try {
                NoFollow::replace(install + QStringLiteral("/list.txt"), QByteArray::number(i));
                last = QByteArray::number(i);
                ++written;
                if (i % 10 == 0) {
                    Database::WriteTransaction t(db);
                    db.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {i});
                    t.commit();
                    ++inserted;
                }
            } catch (const VbError& e) {
                QVERIFY2(e.reason().contains(QStringLiteral("the folder ") + install + QStringLiteral(" is no longer the one")),
                         qPrintable(e.description()));
                ++refused;
            }
        }
        stop = true;
        neighbour.join();
        QVERIFY2(swaps > 1000, qPrintable(QString::number(swaps)));
        QVERIFY2(written > 0 && refused > 0, qPrintable(QStringLiteral("%1 written, %2 refused").arg(written).arg(refused)));
        const QString real = QFileInfo(install).isSymLink() ? spare : install;
        if (real == spare)   // put back where it was: the database is reached at its path again
            QVERIFY(::renameat2(AT_FDCWD, QFile::encodeName(install).constData(), AT_FDCWD, QFile::encodeName(spare).constData(),
                                RENAME_EXCHANGE)
                    == 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), inserted);
        db.close();
        Environment::setInstallFolder(QString());
        QCOMPARE(bytesOf(install + QStringLiteral("/list.txt")), last);
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("list.txt")});
        QCOMPARE(bytesOf(outside + QStringLiteral("/list.txt")), QByteArray("victim"));
    }

    // The installation folder's own name a link: refused at the hold, and nothing is reached
    // through it; the reason names the link.
    void installFolderThatIsALinkRefused()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real"));
        QVERIFY(QDir().mkpath(real));
        const QString install = dir.filePath(QStringLiteral("Tickwell"));
        QVERIFY(QFile::link(real, install));
        Environment::setInstallFolder(install);
        const QString why = NoFollow::holdInstallFolder();
        QVERIFY_THROWS_EXCEPTION(VbError, NoFollow::replace(install + QStringLiteral("/list.txt"), "x"));
        Environment::setInstallFolder(QString());
        QVERIFY2(why.contains(QStringLiteral("a link stands in its place")), qPrintable(why));
        QVERIFY(QDir(real).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    // A folder beside the installation folder whose name begins with the installation folder's
    // ("Tickwell Backups" beside "Tickwell") is outside it: what is written there lands there,
    // and nothing is made inside the installation folder.
    void folderBesideTheInstallFolder_data()
    {
        QTest::addColumn<QString>("beside");
        QTest::newRow("a word more") << "Tickwell Backups";
        QTest::newRow("a letter more") << "Tickwells";
    }
    void folderBesideTheInstallFolder()
    {
        QFETCH(QString, beside);
        QTemporaryDir dir;
        const QString install = dir.filePath(QStringLiteral("Tickwell"));
        const QString other = dir.filePath(beside);
        QVERIFY(QDir().mkpath(install));
        Environment::setInstallFolder(install);
        const bool inside = NoFollow::insideInstallFolder(other + QStringLiteral("/backup.zip"));
        NoFollow::Folder::at(other + QStringLiteral("/Exports"), true);
        NoFollow::replace(other + QStringLiteral("/backup.zip"), "zip");
        Environment::setInstallFolder(QString());
        QVERIFY(QDir(install).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(bytesOf(other + QStringLiteral("/backup.zip")), QByteArray("zip"));
        QVERIFY(QFileInfo(other + QStringLiteral("/Exports")).isDir());
        QVERIFY(!inside);
    }

    // A file taken whole into a replacement: moved when it lies on the same disk (the same file,
    // not a copy), with the rights of the file it replaces; a link is refused and changes nothing.
    void takenFile()
    {
        const QString name = m_dir.filePath(QStringLiteral("Tickwell.exe"));
        const QString download = m_dir.filePath(QStringLiteral("TickwellTemp.exe"));
        putBytes(name, "old");
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        putBytes(download, "new");
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(download).constData(), &before), 0);
        {
            NoFollow::Replacement r(name);
            r.takeFile(download);
            QCOMPARE(bytesOf(name), QByteArray("old"));
            r.commit();
        }
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode & 0777, mode_t(0640));
        QCOMPARE(bytesOf(name), QByteArray("new"));
        QCOMPARE(names(), QStringList{QStringLiteral("Tickwell.exe")});

        const QString outside = m_dir.filePath(QStringLiteral("elsewhere"));
        putBytes(outside, "not a program");
        QVERIFY(QFile::link(outside, download));
        NoFollow::Replacement r(name);
        QVERIFY_THROWS_EXCEPTION(VbError, r.takeFile(download));
        QCOMPARE(bytesOf(name), QByteArray("new"));
        QCOMPARE(bytesOf(outside), QByteArray("not a program"));
    }
};

QTEST_GUILESS_MAIN(TestNoFollow)
#include "tst_nofollow.moc"
