// The updater on a shared installation folder: killed between its steps, started twice, or
// finding what an earlier one left. Stand-in programs write what they are to an events file,
// which also takes the updater's reasons, so the file shows what happened in which order.
#include "platform/ui/SingleInstance.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class TestUpdater final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder, m_locks, m_events;
    std::unique_ptr<SingleInstance> m_running;   // the program that is being updated

    QString file(const QString& name) const { return QDir(m_folder).filePath(name); }
    QList<QByteArray> events() const { return bytesOf(m_events).trimmed().split('\n'); }

    void script(const QString& name, const QByteArray& word, const QByteArray& then = QByteArray())
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho " + word + " >> '" + QFile::encodeName(m_events) + "'\n" + then);
        f.close();
        QVERIFY(QFile::setPermissions(file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    static bool opened(qint64 pid, const QString& path)
    {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            if (QFile::symLinkTarget(fds.filePath(fd)) == path)
                return true;
        }
        return false;
    }
    // A new program that comes up holds the single-instance lock; `seconds` how long it lives.
    QByteArray holdsLock(int seconds) const
    {
        return "exec flock -n '" + QFile::encodeName(m_running->lockFilePath()) + "' sleep " + QByteArray::number(seconds) + "\n";
    }

    std::unique_ptr<QProcess> startUpdater(const QString& fault = QString(), const QString& wait = QString())
    {
        auto updater = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!wait.isEmpty())
            env.insert(QStringLiteral("TICKWELL_UPDATER_WAIT"), wait);
        env.insert(QStringLiteral("TICKWELL_UPDATER_REPORT"), m_events);
        env.insert(QStringLiteral("TICKWELL_UPDATER_START_WAIT"), QStringLiteral("15"));
        if (!fault.isEmpty())
            env.insert(QStringLiteral("TICKWELL_UPDATER_FAULT"), fault);
        updater->setProcessEnvironment(env);
        updater->start(QStringLiteral(UPDATER_PATH), {m_folder, m_locks});
        return updater;
    }
    // The line of /proc/locks for a lock someone holds on `path` (not one waited for); empty while none is.
    static QByteArray lockHeldOn(const QString& path)
    {
        struct stat st {};
        QFile locks(QStringLiteral("/proc/locks"));
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !locks.open(QIODevice::ReadOnly))
            return {};
        const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
        for (const QByteArray& line : locks.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.contains("->"))
                continue;
            for (const QByteArray& f : fields) {
                if (f.count(':') == 2 && f.endsWith(inode))
                    return line.simplified();
            }
        }
        return {};
    }

    // Runs one updater over a program that has already ended.
    int runUpdater(const QString& fault = QString())
    {
        m_running.reset();
        const std::unique_ptr<QProcess> updater = startUpdater(fault);
        if (!updater->waitForFinished(40000))
            return -1;
        return updater->exitStatus() == QProcess::CrashExit ? -2 : updater->exitCode();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->filePath(QStringLiteral("install"));
        m_locks = m_dir->filePath(QStringLiteral("locks"));
        m_events = m_dir->filePath(QStringLiteral("events.txt"));
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(QDir().mkpath(m_locks));
        m_running = std::make_unique<SingleInstance>(m_folder, m_locks);
        QVERIFY(m_running->tryAcquire());
    }

    // Killed after the old program got its second name, or after the swap: Tickwell.exe is there
    // and runs at every moment. The next updater completes what was left, and keeps a rollback
    // copy it did not make.
    void killedBetweenSteps_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QByteArray>("program");   // what Tickwell.exe is after the kill
        QTest::newRow("after keeping the old") << "kept" << QByteArray("old");
        QTest::newRow("after the swap") << "swapped" << QByteArray("new");
    }
    void killedBetweenSteps()
    {
        QFETCH(QString, fault);
        QFETCH(QByteArray, program);
        script(QStringLiteral("Tickwell.exe"), "old");
        script(QStringLiteral("TickwellTemp.exe"), "new", holdsLock(4));
        QCOMPARE(runUpdater(fault), -2);
        QVERIFY(QFileInfo(file(QStringLiteral("Tickwell.exe"))).isExecutable());
        QVERIFY(bytesOf(file(QStringLiteral("Tickwell.exe"))).contains(QByteArray("echo " + program)));
        QVERIFY(bytesOf(file(QStringLiteral("Tickwell.exe.old"))).contains("echo old"));

        QCOMPARE(runUpdater(), 0);
        QVERIFY(bytesOf(file(QStringLiteral("Tickwell.exe"))).contains("echo new"));
        QVERIFY(!QFile::exists(file(QStringLiteral("TickwellTemp.exe"))));
        if (fault == QLatin1String("kept")) {
            QCOMPARE(events(), QList<QByteArray>{"new"});
            QVERIFY(!QFile::exists(file(QStringLiteral("Tickwell.exe.old"))));
        } else {
            QVERIFY(bytesOf(m_events).isEmpty());   // nothing waiting: nothing started, nothing said
            QVERIFY(bytesOf(file(QStringLiteral("Tickwell.exe.old"))).contains("echo old"));
        }
    }

    // What an updater killed between two renames left: only the old program's spare name, with
    // or without the download. It is put back first, then the update goes through or back.
    void onlyTheOldCopyLeft_data()
    {
        QTest::addColumn<QString>("update");   // what the download does: "up", "exit", or "" for none
        QTest::addColumn<QByteArray>("program");
        QTest::newRow("new comes up") << "up" << QByteArray("new");
        QTest::newRow("new ends at once") << "exit" << QByteArray("old");
        QTest::newRow("no download") << "" << QByteArray("old");
    }
    void onlyTheOldCopyLeft()
    {
        QFETCH(QString, update);
        QFETCH(QByteArray, program);
        script(QStringLiteral("Tickwell.exe.old"), "old");
        if (!update.isEmpty())
            script(QStringLiteral("TickwellTemp.exe"), "new", update == QLatin1String("up") ? holdsLock(4) : QByteArray("exit 1\n"));
        QCOMPARE(runUpdater(), update == QLatin1String("exit") ? 1 : 0);
        QVERIFY(bytesOf(file(QStringLiteral("Tickwell.exe"))).contains(QByteArray("echo " + program)));
        QVERIFY(!QFile::exists(file(QStringLiteral("Tickwell.exe.old"))));
        if (update.isEmpty())
            QVERIFY(bytesOf(m_events).isEmpty());
        else
            QTRY_COMPARE_WITH_TIMEOUT(events().last(), program, 10000);
    }

    // The reason comes before the program that stays is started, and the updater has ended by
    // the time it runs.
    void reasonBeforeRestart()
    {
        script(QStringLiteral("Tickwell.exe"), "old");
        script(QStringLiteral("TickwellTemp.exe"), "new", "exit 1\n");
        QCOMPARE(runUpdater(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 3, 10000);
        QCOMPARE(events().at(0), QByteArray("new"));
        QVERIFY2(events().at(1).contains("the new version ended as soon as it was started"), events().at(1).constData());
        QCOMPARE(events().at(2), QByteArray("old"));
    }

    // An updater waiting for the program holds the folder's lock alone: a lock shared with it,
    // of the kind it holds, is refused.
    void theFolderLockIsExclusive()
    {
        script(QStringLiteral("Tickwell.exe"), "old");
        script(QStringLiteral("TickwellTemp.exe"), "new", holdsLock(1));
        const std::unique_ptr<QProcess> updater = startUpdater();
        QVERIFY(updater->waitForStarted());
        const QString path = file(QStringLiteral("Updater.lock"));
        QTRY_VERIFY_WITH_TIMEOUT(!lockHeldOn(path).isEmpty(), 10000);
        const QByteArray held = lockHeldOn(path);
        QCOMPARE(updater->state(), QProcess::Running);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        QVERIFY(fd >= 0);
        bool shared = false;
        if (held.contains(" FLOCK ")) {
            shared = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
        } else {
            struct flock wanted {};
            wanted.l_type = F_RDLCK;
            wanted.l_whence = SEEK_SET;
            shared = ::fcntl(fd, F_SETLK, &wanted) == 0;
        }
        ::close(fd);
        updater->kill();
        updater->waitForFinished();
        QVERIFY2(!shared, held.constData());
    }

    // Two users run the web update on one folder; the new release takes the lock and dies. One
    // updater swaps and checks, the other finds the work done: the old program is back in place
    // and started once, and the reason said once.
    void twoUpdatersOneFolder()
    {
        script(QStringLiteral("Tickwell.exe"), "old");
        script(QStringLiteral("TickwellTemp.exe"), "new", holdsLock(1));
        const std::unique_ptr<QProcess> first = startUpdater();
        const std::unique_ptr<QProcess> second = startUpdater();
        QVERIFY(first->waitForStarted() && second->waitForStarted());
        // Both wait at the folder's lock before the program ends, however slowly they start.
        QTRY_VERIFY_WITH_TIMEOUT(opened(first->processId(), file(QStringLiteral("Updater.lock")))
                                     && opened(second->processId(), file(QStringLiteral("Updater.lock"))),
                                 20000);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(second->state(), QProcess::Running);
        m_running.reset();
        QVERIFY(first->waitForFinished(40000) && second->waitForFinished(40000));
        QCOMPARE(first->exitCode() + second->exitCode(), 2);
        QVERIFY(bytesOf(file(QStringLiteral("Tickwell.exe"))).contains("echo old"));
        QVERIFY(!QFile::exists(file(QStringLiteral("TickwellTemp.exe"))));
        QVERIFY(!QFile::exists(file(QStringLiteral("Tickwell.exe.old"))));
        // The second finds the download gone and gives its user the program back, saying why.
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 5, 10000);
        QTest::qWait(300);
        QCOMPARE(events().size(), 5);
        QCOMPARE(events().at(0), QByteArray("new"));
        QVERIFY2(events().at(1).contains("the new version ended as soon as it was started"), events().at(1).constData());
        QCOMPARE(events().at(2), QByteArray("old"));
        QVERIFY2(events().at(3).contains("is no longer there"), events().at(3).constData());
        QCOMPARE(events().at(4), QByteArray("old"));
    }

    // A wait of more seconds than fit in milliseconds of an int, or of a 64-bit number (which
    // wraps there to a few hundred milliseconds), is a long wait, not none.
    void hugeWaitStillWaits_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::newRow("past an int's milliseconds") << "2200000";
        QTest::newRow("past 64 bits of milliseconds") << "18446744073709552";
    }
    void hugeWaitStillWaits()
    {
        QFETCH(QString, wait);
        script(QStringLiteral("Tickwell.exe"), "old");
        script(QStringLiteral("TickwellTemp.exe"), "new", holdsLock(4));
        const std::unique_ptr<QProcess> updater = startUpdater(QString(), wait);
        QVERIFY(updater->waitForStarted());
        QTest::qWait(1500);
        QCOMPARE(updater->state(), QProcess::Running);
        m_running.reset();
        QVERIFY(updater->waitForFinished(20000));
        QCOMPARE(updater->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(events(), QList<QByteArray>{"new"}, 10000);
    }

    // What a neighbour may have put under Updater.lock. A plain file is locked as it is, and the
    // rights of a file the updater did not make are never changed; anything else is refused at
    // once, said, and the old program started again.
    void whatStandsUnderTheLock_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing: made and locked") << "" << false;
        QTest::newRow("a plain file") << "file" << false;
        QTest::newRow("a second name of a private file") << "hardlink" << false;
        QTest::newRow("a named pipe") << "fifo" << true;
        QTest::newRow("a link") << "symlink" << true;
    }
    void whatStandsUnderTheLock()
    {
        QFETCH(QString, planted);
        QFETCH(bool, refused);
        const QByteArray lockName = QFile::encodeName(file(QStringLiteral("Updater.lock")));
        const QByteArray privateFile = QFile::encodeName(m_dir->filePath(QStringLiteral("private.txt")));
        putBytes(QFile::decodeName(privateFile), "the user's own");
        QCOMPARE(::chmod(privateFile.constData(), 0600), 0);
        if (planted == QLatin1String("file")) {
            putBytes(QFile::decodeName(lockName), "");
            QCOMPARE(::chmod(lockName.constData(), 0600), 0);
        } else if (planted == QLatin1String("hardlink")) {
            QCOMPARE(::link(privateFile.constData(), lockName.constData()), 0);
        } else if (planted == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(lockName.constData(), 0666), 0);
        } else if (planted == QLatin1String("symlink")) {
            QCOMPARE(::symlink(privateFile.constData(), lockName.constData()), 0);
        }
        script(QStringLiteral("Tickwell.exe"), "old");
        script(QStringLiteral("TickwellTemp.exe"), "new", holdsLock(4));
        QElapsedTimer took;
        took.start();
        QCOMPARE(runUpdater(), refused ? 1 : 0);
        struct stat st {};
        QCOMPARE(::stat(privateFile.constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        if (refused) {
            QVERIFY2(took.elapsed() < 10000, QByteArray::number(took.elapsed()).constData());
            QTRY_COMPARE_WITH_TIMEOUT(events().size(), 2, 10000);
            QVERIFY2(events().at(0).contains("cannot be used as the update lock"), events().at(0).constData());
            QCOMPARE(events().at(1), QByteArray("old"));
            QVERIFY(bytesOf(file(QStringLiteral("Tickwell.exe"))).contains("echo old"));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(events(), QList<QByteArray>{"new"}, 10000);
        // The updater removed the name as it let go; the file a second name stood for is whole.
        QCOMPARE(::lstat(lockName.constData(), &st), -1);
        QCOMPARE(bytesOf(QFile::decodeName(privateFile)), QByteArray("the user's own"));
    }

    // The download goes while the updater waits for the program to end: taken away, or put in
    // place by another user's updater. Either way the program comes back, and the box says which.
    void downloadGoneWhileWaiting_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("taken away") << false;
        QTest::newRow("installed by another updater") << true;
    }
    void downloadGoneWhileWaiting()
    {
        QFETCH(bool, installed);
        script(QStringLiteral("Tickwell.exe"), "old");
        script(QStringLiteral("TickwellTemp.exe"), "new");
        const std::unique_ptr<QProcess> updater = startUpdater();
        QVERIFY(updater->waitForStarted());
        // It waits for the program holding the folder's lock, however slowly it starts.
        QTRY_VERIFY_WITH_TIMEOUT(!lockHeldOn(file(QStringLiteral("Updater.lock"))).isEmpty(), 20000);
        QCOMPARE(updater->state(), QProcess::Running);
        if (installed)
            QVERIFY(std::rename(QFile::encodeName(file(QStringLiteral("TickwellTemp.exe"))).constData(),
                                QFile::encodeName(file(QStringLiteral("Tickwell.exe"))).constData())
                    == 0);
        else
            QVERIFY(QFile::remove(file(QStringLiteral("TickwellTemp.exe"))));
        m_running.reset();
        QVERIFY(updater->waitForFinished(20000));
        QCOMPARE(updater->exitCode(), installed ? 0 : 1);
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 2, 10000);
        QVERIFY2(events().at(0).contains(installed ? "installed by another user" : "is no longer there"), events().at(0).constData());
        QCOMPARE(events().at(1), installed ? QByteArray("new") : QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
