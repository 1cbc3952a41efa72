#include "platform/Settings.h"

#include "platform/Environment.h"
#include "platform/FileStamp.h"

#include "support/LockHolder.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The test runs in mounts of its own, so that it can give the settings folder and the temporary
// folder a small disk of their own (a tmpfs) and leave nothing mounted behind.
bool s_ownMounts = false;

void enterOwnMounts()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return;
        const auto put = [](const char* file, const QByteArray& text) {
            QFile f(QString::fromLatin1(file));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        put("/proc/self/setgroups", "deny");
        if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return;
    }
    s_ownMounts = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mountSmallDisk(const QString& path, int kilobytes, bool readOnly = false)
{
    QDir().mkpath(path);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    return s_ownMounts
           && ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", readOnly ? MS_RDONLY : 0, options.constData()) == 0;
}

// Fills the disk of `folder` to its last byte.
void fillDisk(const QString& folder)
{
    QFile f(folder + QStringLiteral("/filler"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(512, 'x');
    while (f.write(block) == block.size() && f.flush()) {
    }
    f.close();
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// The copies another computer or session runs: this program started again in one of these modes.
int runAsAnotherCopy(const QStringList& args)
{
    if (args.at(1) == QLatin1String("--save-keys") && args.size() == 5) {
        // Saves PREFIX0 .. PREFIX(N-1), one change each, as a copy of the program would.
        Settings::setFilePath(args.at(2));
        for (int i = 0; i < args.at(4).toInt(); ++i)
            Settings::put(QStringLiteral("Startupvalues"), args.at(3) + QString::number(i), QStringLiteral("v"));
        return 0;
    }
    if (args.at(1) == QLatin1String("--hold-lock") && args.size() == 3)
        return holdLockUntilInputCloses(args.at(2));   // until its standard input closes
    return 2;
}

} // namespace

class TestSettings final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QStringList m_told;   // what the program would have shown

    QString lockPath() const { return Settings::filePath() + QStringLiteral(".lock"); }

    // A settings file of a few dozen keys, as a program that has run a while has.
    QByteArray someSettings()
    {
        for (int i = 0; i < 40; ++i)
            Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key%1").arg(i), QStringLiteral("value number %1").arg(i));
        return bytesOf(Settings::filePath());
    }

    // The file's folder holds nothing of the program's own beside settings.ini and its lock.
    void verifyNoLeftovers(const QString& folder)
    {
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& n : names)
            QVERIFY2(!n.startsWith(QLatin1String(".settings.ini")), qPrintable(n));
    }

private Q_SLOTS:
    void init()
    {
        FileStamp::fixForTests(std::nullopt);
        m_told.clear();
        Settings::setUnsavedNotice([this](const QString& message) { m_told << message; });
        QFile::remove(m_dir.filePath(QStringLiteral("settings.ini")));
        Settings::setFilePath(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    void cleanup()
    {
        FileStamp::fixForTests(std::nullopt);
        Settings::setUnsavedNotice({});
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

    // The file keeps the format it always had: what Qt's own INI writer wrote reads back the
    // same, and what the store writes reads back the same through Qt's reader.
    void theFileKeepsItsFormat_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "strCompanyName" << "HARBOR VIEW";
        QTest::newRow("empty") << "strCompanyFax" << "";
        QTest::newRow("separators") << "Address" << "12 Main St, Apt 4; rear = yes";
        QTest::newRow("quotes and backslashes") << "Path" << "C:\\Tickwell \"new\"\\";
        QTest::newRow("outer blanks") << "Label" << "  Unit  ";
        QTest::newRow("at sign") << "Mail" << "@home";
        QTest::newRow("double at") << "Mail2" << "@@x";
        QTest::newRow("controls") << "Notes" << "line 1\nline 2\ttab\r\x01" "1";
        QTest::newRow("beyond ascii") << "Money" << QString::fromUtf8("£ € é \xF0\x9F\x94\xA7");
        QTest::newRow("odd key") << "format$ Name/1 é" << "x";
    }
    void theFileKeepsItsFormat()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString qtFile = m_dir.filePath(QStringLiteral("qt-%1.ini").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        {
            QSettings qt(qtFile, QSettings::IniFormat);
            qt.setValue(QStringLiteral("velmora/startupvalues/") + key.toLower().replace(u'/', u'_'), value);
            qt.setValue(QStringLiteral("velmora/startupvalues/other"), QStringLiteral("kept"));
        }
        Settings::setFilePath(qtFile);
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), key, QStringLiteral("absent")), value);

        Settings::setFilePath(m_dir.filePath(QStringLiteral("ours-%1.ini").arg(QTest::currentDataTag()).replace(u' ', u'_')));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("other"), QStringLiteral("kept"));
        Settings::put(QStringLiteral("Startupvalues"), key, value);
        QSettings qt(Settings::filePath(), QSettings::IniFormat);
        QCOMPARE(qt.value(QStringLiteral("velmora/startupvalues/") + key.toLower().replace(u'/', u'_')).toString(), value);
        QCOMPARE(qt.value(QStringLiteral("velmora/startupvalues/other")).toString(), QStringLiteral("kept"));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), key), value);
    }

    // A change rewrites its own line: comments, unknown lines and other sections stay as they were.
    void aChangeLeavesTheRestAsItWas()
    {
        const QByteArray before = "; kept by hand\r\n[other]\r\nthing=1\r\nnot a key line\r\n\r\n[velmora]\r\n"
                                  "startupvalues\\a=1\r\nstartupvalues\\b=2\r\n";
        writeBytes(Settings::filePath(), before);
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("a"), QStringLiteral("changed"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("c"), QStringLiteral("new"));
        Settings::put(QStringLiteral("Contacts"), QStringLiteral("name1"), QStringLiteral("ANN"));
        Settings::remove(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), QStringLiteral("b"));
        QCOMPARE(bytesOf(Settings::filePath()),
                 QByteArray("; kept by hand\r\n[other]\r\nthing=1\r\nnot a key line\r\n\r\n[velmora]\r\n"
                            "startupvalues\\a=changed\r\nstartupvalues\\c=new\r\ncontacts\\name1=ANN\r\n"));
    }

    // Whatever the temporary folder is like, a change is made beside settings.ini: every other
    // key stays, and the change is written.
    void theTemporaryFolderPlaysNoPart_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("full") << "full";
        QTest::newRow("removed") << "removed";
        QTest::newRow("read-only") << "read-only";
    }
    void theTemporaryFolderPlaysNoPart()
    {
        QFETCH(QString, fault);
        const QByteArray before = someSettings();
        const QString temp = m_dir.filePath(QStringLiteral("temp-") + fault);
        if (fault == QLatin1String("removed")) {
            QDir().mkpath(temp);
            QVERIFY(QDir(temp).removeRecursively());
        } else if (!mountSmallDisk(temp, 16, fault == QLatin1String("read-only"))) {
            QSKIP("no disk of the test's own can be mounted here");
        }
        if (fault == QLatin1String("full"))
            fillDisk(temp);
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        Environment::setTempFolder(temp);
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("NavToolSetting"), QStringLiteral("1"));
        qputenv("TMPDIR", oldTmp);
        Environment::setTempFolder(QString());
        if (fault != QLatin1String("removed"))
            ::umount2(QFile::encodeName(temp).constData(), MNT_DETACH);

        QVERIFY(m_told.isEmpty());
        const QByteArray after = bytesOf(Settings::filePath());
        QVERIFY(after.startsWith(before.chopped(1)));
        QVERIFY(after.contains("startupvalues\\navtoolsetting=1"));
    }

    // The settings folder full: settings.ini stays byte for byte, the user is told once why,
    // this run reads what was chosen, and the next change written once there is room takes it along.
    void aFullSettingsFolderLeavesTheFileWhole()
    {
        const QString folder = m_dir.filePath(QStringLiteral("small"));
        if (!mountSmallDisk(folder, 64))
            QSKIP("no disk of the test's own can be mounted here");
        Settings::setFilePath(folder + QStringLiteral("/settings.ini"));
        const QByteArray before = someSettings();
        fillDisk(folder);

        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("NavToolSetting"), QStringLiteral("1"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key3"), QStringLiteral("changed"));
        QCOMPARE(bytesOf(Settings::filePath()), before);
        verifyNoLeftovers(folder);
        QCOMPARE(m_told.size(), 1);
        QVERIFY2(m_told.first().contains(QStringLiteral("the disk is full")), qPrintable(m_told.first()));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("NavToolSetting")), QStringLiteral("1"));

        QVERIFY(QFile::remove(folder + QStringLiteral("/filler")));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key5"), QStringLiteral("changed too"));
        const QByteArray after = bytesOf(Settings::filePath());
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        QVERIFY(after.contains("navtoolsetting=1") && after.contains("key3=changed") && after.contains("key5=changed too"));
        QCOMPARE(m_told.size(), 1);
    }

    // A folder the store cannot write into leaves the file as it was, and a settings.ini that
    // cannot be read is never written over: both are said once, and neither makes the program wait.
    void anUnwritableOrUnreadableFileIsKept_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("why");
        QTest::newRow("read-only folder") << "read-only" << "Read-only file system";
        QTest::newRow("settings.ini a named pipe") << "pipe" << "is not a file";
    }
    void anUnwritableOrUnreadableFileIsKept()
    {
        QFETCH(QString, fault);
        QFETCH(QString, why);
        const QString folder = m_dir.filePath(QStringLiteral("fault-") + fault);
        const bool readOnly = fault == QLatin1String("read-only");
        if (readOnly && !mountSmallDisk(folder, 64))
            QSKIP("no disk of the test's own can be mounted here");
        QDir().mkpath(folder);
        Settings::setFilePath(folder + QStringLiteral("/settings.ini"));
        const QByteArray before = readOnly ? someSettings() : QByteArray();
        if (readOnly)
            QCOMPARE(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        else
            QCOMPARE(::mkfifo(QFile::encodeName(Settings::filePath()).constData(), 0600), 0);
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key1"), QStringLiteral("changed"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key2"), QStringLiteral("changed"));
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(Settings::filePath()).constData(), &st), 0);
        const QByteArray after = readOnly ? bytesOf(Settings::filePath()) : QByteArray();
        const QString read = Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key1"));
        if (readOnly)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        QCOMPARE(after, before);
        QVERIFY(readOnly ? S_ISREG(st.st_mode) : S_ISFIFO(st.st_mode));
        QVERIFY2(m_told.size() == 1, qPrintable(m_told.join(u'\n')));
        QVERIFY2(m_told.first().contains(why), qPrintable(m_told.first()));
        QCOMPARE(read, QStringLiteral("changed"));
    }

    // Whatever stands under the lock's name is not waited on: the change is not written, the
    // file stays as it was, the user is told once, and the thing there is left alone.
    void aLockThatIsNoLockIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("link to a fresh file") << "link" << "a link stands in its place";
        QTest::newRow("dangling link") << "dangling" << "a link stands in its place";
        QTest::newRow("named pipe") << "pipe" << "a named pipe stands in its place";
        QTest::newRow("folder") << "folder" << "a folder stands in its place";
        QTest::newRow("device") << "device" << "a device stands in its place";
    }
    void aLockThatIsNoLockIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QByteArray before = someSettings();
        const QByteArray lock = QFile::encodeName(lockPath());
        const QString fresh = m_dir.filePath(QStringLiteral("fresh"));
        writeBytes(fresh, "1234\nTickwell\nhost\n");
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(fresh, lockPath()));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nowhere")), lockPath()));
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(lock.constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(lockPath()));
        else if (::mknod(lock.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no device can be made here");

        QElapsedTimer t;
        t.start();
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key1"), QStringLiteral("changed"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key2"), QStringLiteral("changed"));
        const qint64 took = t.elapsed();
        struct stat st {};
        const bool stillThere = ::lstat(lock.constData(), &st) == 0;
        ::unlink(lock.constData());
        ::rmdir(lock.constData());
        QVERIFY2(took < Settings::LockWaitMs / 2, qPrintable(QString::number(took)));
        QVERIFY(stillThere);
        QCOMPARE(bytesOf(Settings::filePath()), before);
        QCOMPARE(bytesOf(fresh), QByteArray("1234\nTickwell\nhost\n"));
        QCOMPARE(m_told.size(), 1);
        QVERIFY2(m_told.first().contains(said), qPrintable(m_told.first()));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key1")), QStringLiteral("changed"));
        // The name free again, the next change writes both.
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key3"), QStringLiteral("changed"));
        const QByteArray after = bytesOf(Settings::filePath());
        QVERIFY(after.contains("key1=changed") && after.contains("key2=changed") && after.contains("key3=changed"));
        QVERIFY(!QFile::exists(lockPath()));
    }

    // Another copy holding the lock is waited for once, no longer than the deadline; the change
    // after it does not wait again. Once the copy lets go, what was chosen is written.
    void aLiveHolderIsWaitedForOnce()
    {
        const QByteArray before = someSettings();
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), lockPath()});
        QVERIFY(holder.waitForReadyRead(10000));

        QElapsedTimer t;
        t.start();
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key1"), QStringLiteral("changed"));
        const qint64 first = t.restart();
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key2"), QStringLiteral("changed"));
        const qint64 second = t.elapsed();
        QVERIFY2(first >= Settings::LockWaitMs - 100 && first < Settings::LockWaitMs + 1500, qPrintable(QString::number(first)));
        QVERIFY2(second < 500, qPrintable(QString::number(second)));
        QCOMPARE(bytesOf(Settings::filePath()), before);
        QCOMPARE(m_told.size(), 1);
        QVERIFY2(m_told.first().contains(QStringLiteral("another copy of the program")), qPrintable(m_told.first()));

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key3"), QStringLiteral("changed"));
        const QByteArray after = bytesOf(Settings::filePath());
        QVERIFY(after.contains("key1=changed") && after.contains("key2=changed") && after.contains("key3=changed"));
    }

    // A preference chosen while another copy held the lock is kept in memory; that copy then
    // stores its own choice of the same preference. At this copy's next save the other copy's
    // later choice stands, and the rest of this copy's changes are written.
    void anotherCopysLaterChoiceStands()
    {
        someSettings();
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), lockPath()});
        QVERIFY(holder.waitForReadyRead(10000));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("WOFontSize"), QStringLiteral("12"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("BoxPrint"), QStringLiteral("2"));
        QCOMPARE(m_told.size(), 1);
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("WOFontSize")), QStringLiteral("12"));
        // The holder writes its choice, as a copy holding the lock does.
        writeBytes(Settings::filePath(), bytesOf(Settings::filePath()) + "startupvalues\\wofontsize=14\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));

        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("NavToolSetting"), QStringLiteral("1"));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("WOFontSize")), QStringLiteral("14"));
        const QByteArray after = bytesOf(Settings::filePath());
        QVERIFY2(after.contains("wofontsize=14") && !after.contains("wofontsize=12"), after.constData());
        QVERIFY(after.contains("boxprint=2") && after.contains("navtoolsetting=1"));
    }

    // A line another program left open does not take in the preference saved after it: Qt's
    // reader, and the next start, read it.
    void aQuoteLeftOpenTakesNothingIn()
    {
        writeBytes(Settings::filePath(), "[velmora]\nstartupvalues\\wofontsize=10\nnote=\"left open by another program\n");
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("WOFontSize"), QStringLiteral("12"));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("strRowCounts"), QStringLiteral("3,4"));
        Settings::save(QStringLiteral("velmora"), QStringLiteral("downloadready"), QStringLiteral("download"), QStringLiteral("done"));
        QVERIFY(m_told.isEmpty());
        const QSettings qt(Settings::filePath(), QSettings::IniFormat);
        QCOMPARE(qt.value(QStringLiteral("velmora/startupvalues/wofontsize")).toString(), QStringLiteral("12"));
        QCOMPARE(qt.value(QStringLiteral("velmora/startupvalues/strrowcounts")).toString(), QStringLiteral("3,4"));
        QCOMPARE(qt.value(QStringLiteral("~velmora/downloadready/download")).toString(), QStringLiteral("done"));
        QCOMPARE(qt.value(QStringLiteral("velmora/note")).toString(), QStringLiteral("left open by another program\n"));
        Settings::setFilePath(Settings::filePath());   // the next start
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("WOFontSize")), QStringLiteral("12"));
    }

    // Where no place is left that keeps a new line apart, the change is refused and said, and
    // settings.ini stays byte for byte.
    void whatCannotBeKeptApartIsRefused()
    {
        const QByteArray before("\xEF\xBB\xBF x=\"open");
        writeBytes(Settings::filePath(), before);
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("WOFontSize"), QStringLiteral("12"));
        QCOMPARE(bytesOf(Settings::filePath()), before);
        QCOMPARE(m_told.size(), 1);
        QVERIFY2(m_told.first().contains(QStringLiteral("left open")), qPrintable(m_told.first()));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("WOFontSize")), QStringLiteral("12"));
    }

    // A signal that ends the program cuts a wait for the lock short (and every later one: the
    // tests that wait for a holder come before this one).
    void endWaitsCutsTheWaitShort()
    {
        someSettings();
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), lockPath()});
        QVERIFY(holder.waitForReadyRead(10000));
        struct sigaction sa {}, old {};
        sa.sa_handler = [](int) { Settings::endWaits(); };
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGALRM, &sa, &old);
        ::alarm(1);
        QElapsedTimer t;
        t.start();
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key1"), QStringLiteral("changed"));
        const qint64 took = t.elapsed();
        ::sigaction(SIGALRM, &old, nullptr);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY2(took < 1500, qPrintable(QString::number(took)));
        QCOMPARE(m_told.size(), 1);
    }

    // A copy of the lock left by a copy of the program that ended holds nothing.
    void aLockFileLeftBehindIsTaken()
    {
        someSettings();
        writeBytes(lockPath(), "99999\nTickwell\nhost\n");
        QElapsedTimer t;
        t.start();
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key1"), QStringLiteral("changed"));
        QVERIFY(t.elapsed() < 1000);
        QVERIFY(m_told.isEmpty());
        QVERIFY(bytesOf(Settings::filePath()).contains("key1=changed"));
    }

    // Two copies saving at once: each change is made on the file as the other left it, so no
    // copy's key is lost.
    void twoCopiesSavingAtOnceLoseNothing()
    {
        const QString program = QCoreApplication::applicationFilePath();
        const int each = 40;
        QProcess a, b;
        a.start(program, {QStringLiteral("--save-keys"), Settings::filePath(), QStringLiteral("a"), QString::number(each)});
        b.start(program, {QStringLiteral("--save-keys"), Settings::filePath(), QStringLiteral("b"), QString::number(each)});
        QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QStringList lost;
        for (int i = 0; i < each; ++i) {
            for (const QString& copy : {QStringLiteral("a"), QStringLiteral("b")}) {
                if (!Settings::contains(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), copy + QString::number(i)))
                    lost << copy + QString::number(i);
            }
        }
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(u' ')));
    }

    // A save of the value already stored writes nothing: the file's stamp stays.
    void aSaveThatChangesNothingWritesNothing()
    {
        someSettings();
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key1"), QStringLiteral("same"));
        const std::optional<FileStamp> before = FileStamp::of(Settings::filePath());
        QVERIFY(before);
        QTest::qWait(20);
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("KEY1"), QStringLiteral("same"));
        Settings::remove(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), QStringLiteral("never there"));
        QCOMPARE(FileStamp::of(Settings::filePath()), before);
    }

    // Another program rewrites the file again and again at the same size: each read sees the
    // text as it is now, never an earlier one.
    void sameSizeRewritesAreEachRead()
    {
        for (int i = 0; i < 300; ++i) {
            const QByteArray value = QByteArray::number(100 + i % 2 * 100 + i % 97);
            writeBytes(Settings::filePath(), "[velmora]\nstartupvalues\\key=" + value + "\n");
            QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key")), QString::fromLatin1(value));
        }
    }

    // On a file system whose clock did not move (a coarse kernel's step, a network share), a
    // rewrite leaves the stamp as it was: a stamp not yet settled is no proof of the same file.
    void anUnsettledStampIsNoProof()
    {
        writeBytes(Settings::filePath(), "[velmora]\nstartupvalues\\key=aaa\n");
        std::optional<FileStamp> stamp = FileStamp::of(Settings::filePath());
        QVERIFY(stamp);
        stamp->modifiedNs = stamp->changedNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
        FileStamp::fixForTests(stamp);
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key")), QStringLiteral("aaa"));
        writeBytes(Settings::filePath(), "[velmora]\nstartupvalues\\key=bbb\n");
        QCOMPARE(FileStamp::of(Settings::filePath()), stamp);
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key")), QStringLiteral("bbb"));
        // The change written on it keeps what the other program wrote.
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("other"), QStringLiteral("x"));
        FileStamp::fixForTests(std::nullopt);
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key")), QStringLiteral("bbb"));
    }

    // A file written a moment before the start is read once, however many reads follow, and
    // again once for each change of it.
    void eachChangeIsReadOnce()
    {
        someSettings();
        Settings::setFilePath(Settings::filePath());   // a start
        const int before = Settings::timesRead();
        for (int i = 0; i < 100; ++i)
            Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key%1").arg(i % 40));
        QCOMPARE(Settings::timesRead() - before, 1);
        writeBytes(Settings::filePath(), bytesOf(Settings::filePath()).replace("value number 1", "value number X"));
        for (int i = 0; i < 100; ++i)
            QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key1")), QStringLiteral("value number X"));
        QCOMPARE(Settings::timesRead() - before, 2);

        // A first start, the folder made by its first change: the same from there on.
        Settings::setFilePath(m_dir.filePath(QStringLiteral("first-start/settings.ini")));
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("key"), QStringLiteral("v"));
        const int made = Settings::timesRead();
        for (int i = 0; i < 100; ++i)
            QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("key")), QStringLiteral("v"));
        QVERIFY2(Settings::timesRead() - made <= 1, qPrintable(QString::number(Settings::timesRead() - made)));
    }

    void oneFilePerUser()
    {
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("k"), QStringLiteral("v"));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("settings.ini"))));
        Settings::setFilePath(m_dir.filePath(QStringLiteral("other.ini")));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("k"), QStringLiteral("none")), QStringLiteral("none"));
    }
};

int main(int argc, char** argv)
{
    enterOwnMounts();
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]).startsWith("--") && QByteArray(argv[1]) != "--help")
        return runAsAnotherCopy(app.arguments());
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings.moc"
