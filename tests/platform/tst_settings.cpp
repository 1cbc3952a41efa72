#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

class TestSettings final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("settings.ini")));
        Settings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    void namesIgnoreCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("upper") << "DOWNLOADREADY" << "DOWNLOAD";
        QTest::newRow("mixed") << "DownloadReady" << "Download";
        QTest::newRow("same") << "downloadready" << "download";
    }

    void namesIgnoreCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        Settings::save(QStringLiteral("VELMORA"), QStringLiteral("downloadready"), QStringLiteral("download"), QStringLiteral("yes"));
        QCOMPARE(Settings::read(QStringLiteral("VELMORA"), section, key, QStringLiteral("no")), QStringLiteral("yes"));
    }

    // The web update's hand-off flag under "velmora" is not the title's entry, which every start
    // sets to "not"; a file written before keeps its values under the title.
    void handOffFlagStandsApart()
    {
        {
            QFile f(Settings::filePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[velmora]\ndownloadready\\download=done\nstartupvalues\\strcompanyname=HARBOR VIEW\n");
        }
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName")), QStringLiteral("HARBOR VIEW"));
        Settings::save(QStringLiteral("velmora"), QStringLiteral("downloadready"), QStringLiteral("download"), QStringLiteral("done"));
        Settings::put(QStringLiteral("downloadready"), QStringLiteral("download"), QStringLiteral("not"));   // the next start
        QCOMPARE(Settings::read(QStringLiteral("velmora"), QStringLiteral("downloadready"), QStringLiteral("download")), QStringLiteral("done"));
        QCOMPARE(Settings::get(QStringLiteral("downloadready"), QStringLiteral("download")), QStringLiteral("not"));
        QVERIFY(!Settings::contains(QStringLiteral("velmora"), QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName")));
    }

    // A path is read back whole, however long.
    void pathsAreNotClipped()
    {
        const QString path = QStringLiteral("/home/ann/") + QString(300, u'p') + QStringLiteral("/backups");
        const Settings::Key key{"Startupvalues", "BackupDrive", "c:", Settings::PathLength};
        Settings::put(key, path);
        QCOMPARE(Settings::get(key), path);
    }

    void absentGivesDefaultEmptyIsKept()
    {
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        QVERIFY(!Settings::contains(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName")));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName"), QString());
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName"), QStringLiteral("dflt")), QString());
        Settings::remove(QStringLiteral("VELMORA"), QStringLiteral("startupvalues"), QStringLiteral("STRCOMPANYNAME"));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
    }

    // A key typed into the file by hand, in the case it is spelled in, is the key the program reads.
    void handTypedKeysInTheirSpelledCase()
    {
        {
            QFile f(Settings::filePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[VELMORA]\nStartupvalues\\strAlertCheckStartUp=Off\nStartupvalues\\strCompanyName=HARBOR VIEW\n");
        }
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("strAlertCheckStartUp"), QStringLiteral("On")),
                 QStringLiteral("Off"));
        QVERIFY(Settings::contains(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName")));
        // Saved again, the one value replaces the hand-typed one rather than standing beside it.
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("strAlertCheckStartUp"), QStringLiteral("On"));
        QCOMPARE(Settings::get(QStringLiteral("STARTUPVALUES"), QStringLiteral("stralertcheckstartup")), QStringLiteral("On"));
        {
            QFile f(Settings::filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll().toLower().count("stralertcheckstartup"), 1);
        }
        Settings::remove(QStringLiteral("VELMORA"), QStringLiteral("startupvalues"), QStringLiteral("strcompanyname"));
        QVERIFY(!Settings::contains(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName")));
        Settings::removeSection(QStringLiteral("VELMORA"), QStringLiteral("StartUpValues"));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("strAlertCheckStartUp"), QStringLiteral("none")),
                 QStringLiteral("none"));
    }

    // What another program writes into the file is read at the next read, and the program's own
    // spelling of a key stands before a hand-typed one wherever the file lists it.
    void readsFollowTheFile()
    {
        const auto write = [](const QByteArray& text) {
            QFile f(Settings::filePath());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(text);
        };
        write("[velmora]\nA\\Key=hand\nb\\key=x\na\\key=own\n");
        QCOMPARE(Settings::get(QStringLiteral("a"), QStringLiteral("key")), QStringLiteral("own"));
        QCOMPARE(Settings::get(QStringLiteral("B"), QStringLiteral("KEY")), QStringLiteral("x"));
        write("[velmora]\nb\\key=changed by hand\n");
        QCOMPARE(Settings::get(QStringLiteral("b"), QStringLiteral("key")), QStringLiteral("changed by hand"));
        QCOMPARE(Settings::get(QStringLiteral("a"), QStringLiteral("key"), QStringLiteral("gone")), QStringLiteral("gone"));
        QVERIFY(QFile::remove(Settings::filePath()));
        QCOMPARE(Settings::get(QStringLiteral("b"), QStringLiteral("key"), QStringLiteral("no file")), QStringLiteral("no file"));
    }

    // Another program puts its settings file in place at the same size, with the modification
    // time put back (as a copy that keeps times leaves it), over the file or by a rename. The
    // program reads it, and its own write of one key keeps every value the other program wrote.
    void anotherProgramsFileAtTheSameSizeAndTime_data()
    {
        QTest::addColumn<bool>("byRename");
        QTest::newRow("rewritten in place") << false;
        QTest::newRow("renamed over") << true;
    }
    void anotherProgramsFileAtTheSameSizeAndTime()
    {
        QFETCH(bool, byRename);
        Settings::put(QStringLiteral("A"), QStringLiteral("key"), QStringLiteral("aaa"));
        Settings::put(QStringLiteral("B"), QStringLiteral("key"), QStringLiteral("xxx"));
        QCOMPARE(Settings::get(QStringLiteral("a"), QStringLiteral("key")), QStringLiteral("aaa"));

        const QByteArray path = QFile::encodeName(Settings::filePath());
        struct stat before {};
        QCOMPARE(::stat(path.constData(), &before), 0);
        QFile f(Settings::filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        text.replace("aaa", "bbb").replace("xxx", "yyy");
        const QByteArray written = byRename ? path + ".new" : path;
        {
            QFile out(QFile::decodeName(written));
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text);
        }
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, written.constData(), times, 0), 0);
        if (byRename)
            QCOMPARE(std::rename(written.constData(), path.constData()), 0);
        struct stat after {};
        QCOMPARE(::stat(path.constData(), &after), 0);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

        QCOMPARE(Settings::get(QStringLiteral("a"), QStringLiteral("key")), QStringLiteral("bbb"));
        Settings::put(QStringLiteral("C"), QStringLiteral("key"), QStringLiteral("mine"));
        QCOMPARE(Settings::get(QStringLiteral("b"), QStringLiteral("key")), QStringLiteral("yyy"));
        QCOMPARE(Settings::get(QStringLiteral("a"), QStringLiteral("key")), QStringLiteral("bbb"));
        QCOMPARE(Settings::get(QStringLiteral("c"), QStringLiteral("key")), QStringLiteral("mine"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        QVERIFY2(now.contains("yyy") && now.contains("bbb") && !now.contains("xxx") && !now.contains("aaa"), now.constData());
    }

    void valuesSurviveOddCharacters()
    {
        const QString odd = QStringLiteral("a/b\\c = \"d\"; £ €, [x]");
        Settings::put(QStringLiteral("Contacts"), QStringLiteral("Name/1"), odd);
        QCOMPARE(Settings::get(QStringLiteral("CONTACTS"), QStringLiteral("name/1")), odd);
        Settings::removeSection(QStringLiteral("VELMORA"), QStringLiteral("contacts"));
        QVERIFY(!Settings::contains(QStringLiteral("VELMORA"), QStringLiteral("Contacts"), QStringLiteral("Name/1")));
    }

    void oneFilePerUser()
    {
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("k"), QStringLiteral("v"));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("settings.ini"))));
        Settings::setFilePath(m_dir.filePath(QStringLiteral("other.ini")));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("k"), QStringLiteral("none")), QStringLiteral("none"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
