/*
 * Checks SingleInstance, a lock held per installation folder, with lock files kept under a
 * separate folder. Only one process at a time gets tryAcquire for a given installation. The test
 * binary is also the other process: main runs holdLock when started with --hold-lock, an install
 * folder and a locks folder, and otherwise runs the tests. startCopy starts that copy and returns
 * the first line it prints. init gives each test fresh temporary install and lock folders and sets
 * the same application name that the copy sets.
 */
#include "platform/ui/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const char* const kHoldLock = "--hold-lock";

// The second copy: reports "acquired" or "busy"; a holder keeps the lock until its input ends.
int holdLock(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program names itself after its title, unlike its file name.
    QCoreApplication::setApplicationName(u"VELMORA"_s);
    // argv[2] is the install folder and argv[3] the locks folder; main admits only argc 4.
    SingleInstance lock(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const bool acquired = lock.tryAcquire();
    std::fputs(acquired ? "acquired\n" : "busy\n", stdout);
    std::fflush(stdout);
    if (!acquired)
        return 1;
    // Reading stdin until it ends keeps the lock held. The parent ends it with closeWriteChannel,
    // and the copy then returns 0; a refused copy exits 1.
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
}

} // namespace

class TestSingleInstance final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void secondProcessIsRefusedWhileTheFirstRuns();
    void lockGoesWithTheProcess_data();
    void lockGoesWithTheProcess();
    void otherFoldersDoNotMeet();
    void startedHelpersDoNotKeepTheLock();

private:
    // Starts a second copy; returns its first line of output.
    QString startCopy(QProcess& copy, const QString& folder);

    std::unique_ptr<QTemporaryDir> m_install;
    std::unique_ptr<QTemporaryDir> m_locks;
};

void TestSingleInstance::init()
{
    QCoreApplication::setApplicationName(u"VELMORA"_s);
    m_install = std::make_unique<QTemporaryDir>();
    m_locks = std::make_unique<QTemporaryDir>();
}

QString TestSingleInstance::startCopy(QProcess& copy, const QString& folder)
{
    // The copy is this same executable, run with the flag that sends main to holdLock.
    copy.start(QCoreApplication::applicationFilePath(),
               {QString::fromLatin1(kHoldLock), folder, m_locks->path()});
    // Marker strings instead of a bare failure make the QCOMPARE message show which step went
    // wrong; each wait allows 10 s.
    if (!copy.waitForStarted(10000))
        return u"<not started>"_s;
    // canReadLine waits for a whole line, so a partly written "acquired" is not read early.
    while (!copy.canReadLine())
        if (!copy.waitForReadyRead(10000))
            return u"<no answer>"_s;
    return QString::fromUtf8(copy.readLine()).trimmed();
}

// A second tryAcquire by the holder succeeds, while another process is refused. After release, a
// new process gets the lock.
void TestSingleInstance::secondProcessIsRefusedWhileTheFirstRuns()
{
    SingleInstance first(m_install->path(), m_locks->path());
    QVERIFY(first.tryAcquire());
    QVERIFY(first.isHeld());
    QVERIFY(first.tryAcquire());   // asking again is no second copy

    QProcess copy;
    QCOMPARE(startCopy(copy, m_install->path()), u"busy"_s);
    QVERIFY(copy.waitForFinished(10000));
    QCOMPARE(copy.exitCode(), 1);

    first.release();
    QProcess next;
    QCOMPARE(startCopy(next, m_install->path()), u"acquired"_s);
    next.closeWriteChannel();
    QVERIFY(next.waitForFinished(10000));
}

void TestSingleInstance::lockGoesWithTheProcess_data()
{
    QTest::addColumn<bool>("crash");
    QTest::newRow("clean exit") << false;
    QTest::newRow("killed") << true;
}

// A killed holder leaves its lock file behind, yet tryAcquire still succeeds afterwards. The lock
// therefore ends with the process, not with the file.
void TestSingleInstance::lockGoesWithTheProcess()
{
    QFETCH(bool, crash);
    QProcess holder;
    QCOMPARE(startCopy(holder, m_install->path()), u"acquired"_s);

    SingleInstance me(m_install->path(), m_locks->path());
    QVERIFY(!me.tryAcquire());
    QVERIFY(!me.isHeld());

    if (crash)
        holder.kill();   // SIGKILL: nothing of the holder's own runs
    else
        holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitStatus(), crash ? QProcess::CrashExit : QProcess::NormalExit);
    // A holder that let go removed its file; one that was killed left it, and it no longer binds.
    QCOMPARE(QFile::exists(me.lockFilePath()), crash);
    QVERIFY(me.tryAcquire());
}

void TestSingleInstance::otherFoldersDoNotMeet()
{
    SingleInstance first(m_install->path(), m_locks->path());
    QVERIFY(first.tryAcquire());

    QTemporaryDir other;
    QProcess elsewhere;
    QCOMPARE(startCopy(elsewhere, other.path()), u"acquired"_s);
    elsewhere.closeWriteChannel();
    QVERIFY(elsewhere.waitForFinished(10000));

    // The same folder by another path is the same installation.
    const QString link = other.filePath(u"link"_s);
    QVERIFY(QFile::link(m_install->path(), link));
    QProcess viaLink;
    // The link with "/." appended reaches the same folder, and the copy is refused as busy.
    QCOMPARE(startCopy(viaLink, link + u"/."_s), u"busy"_s);
    QVERIFY(viaLink.waitForFinished(10000));
}

// A detached child started while the lock is held still runs after first is destroyed, yet next
// acquires the lock.
void TestSingleInstance::startedHelpersDoNotKeepTheLock()
{
    qint64 pid = 0;
    {
        SingleInstance first(m_install->path(), m_locks->path());
        QVERIFY(first.tryAcquire());
        QVERIFY(QProcess::startDetached(u"/bin/sleep"_s, {u"30"_s}, QString(), &pid));
    }
    SingleInstance next(m_install->path(), m_locks->path());
    const bool acquired = next.tryAcquire();
    // The sleeper is stopped before the check, so a failure does not leave it running for 30 s.
    if (pid > 0)
        ::kill(pid_t(pid), SIGTERM);
    QVERIFY(acquired);
}

// A hand-written main stands in for QTEST_MAIN so that the same binary can act as the lock-holding
// copy.
int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], kHoldLock) == 0)
        return holdLock(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
