// The updater on a shared installation folder: killed between its steps, started twice, or
// finding what an earlier one left. Stand-in programs write what they are to an events file,
// which also takes the updater's reasons, so the file shows what happened in which order.
#include "platform/ui/SingleInstance.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
    // A new program that comes up holds the single-instance lock; `seconds` how long it lives.
    QByteArray holdsLock(int seconds) const
    {
        return "exec flock -n '" + QFile::encodeName(m_running->lockFilePath()) + "' sleep " + QByteArray::number(seconds) + "\n";
    }

    std::unique_ptr<QProcess> startUpdater(const QString& fault = QString())
    {
        auto updater = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
        QTest::qWait(500);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(second->state(), QProcess::Running);
        m_running.reset();
        QVERIFY(first->waitForFinished(40000) && second->waitForFinished(40000));
        QCOMPARE(first->exitCode() + second->exitCode(), 1);
        QVERIFY(bytesOf(file(QStringLiteral("Tickwell.exe"))).contains("echo old"));
        QVERIFY(!QFile::exists(file(QStringLiteral("TickwellTemp.exe"))));
        QVERIFY(!QFile::exists(file(QStringLiteral("Tickwell.exe.old"))));
        QTRY_COMPARE_WITH_TIMEOUT(events().size(), 3, 10000);
        QTest::qWait(300);
        QCOMPARE(events().size(), 3);
        QCOMPARE(events().at(0), QByteArray("new"));
        QVERIFY2(events().at(1).contains("the new version ended as soon as it was started"), events().at(1).constData());
        QCOMPARE(events().at(2), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
