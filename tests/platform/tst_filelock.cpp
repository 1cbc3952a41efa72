#include "platform/FileLock.h"

#include "support/LockHolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

std::atomic<bool> s_stop{false};

} // namespace

class TestFileLock final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    NoFollow::Folder folder() const { return NoFollow::Folder::open(m_dir.path()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void startHolder(QProcess& holder, const QString& name)
    {
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), path(name)});
        QVERIFY(holder.waitForReadyRead(10000));
    }
    static void endHolder(QProcess& holder)
    {
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
    }

private Q_SLOTS:
    // Whatever stands under the name is refused at once, said, and left as it is.
    void whatIsNoLockFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("link to a file") << "link" << "a link stands in its place";
        QTest::newRow("dangling link") << "dangling" << "a link stands in its place";
        QTest::newRow("named pipe") << "pipe" << "a named pipe stands in its place";
        QTest::newRow("folder") << "folder" << "a folder stands in its place";
        QTest::newRow("device") << "device" << "a device stands in its place";
    }
    void whatIsNoLockFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QString name = QStringLiteral("odd-") + kind + QStringLiteral(".lock");
        const QByteArray native = QFile::encodeName(path(name));
        const QString fresh = path(QStringLiteral("fresh-") + kind);
        {
            QFile f(fresh);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(fresh, path(name)));
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(path(QStringLiteral("nowhere")), path(name)));
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path(name)));
        else if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no device can be made here");

        FileLock lock(folder(), name);
        QElapsedTimer t;
        t.start();
        QCOMPARE(lock.take(3000), FileLock::Taken::Refused);
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
        QVERIFY2(lock.refusal().contains(said), qPrintable(lock.refusal()));
        QVERIFY(!lock.isHeld());
        struct stat st {};
        QCOMPARE(::lstat(native.constData(), &st), 0);
        QFile f(fresh);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept"));
    }

    // A live holder is waited for to the deadline and no longer; so is one that was stopped,
    // which holds the lock as long as it lives. Once it ends, the lock is had at once.
    void aHolderIsWaitedForToTheDeadline_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("running") << false;
        QTest::newRow("stopped (SIGSTOP)") << true;
    }
    void aHolderIsWaitedForToTheDeadline()
    {
        QFETCH(bool, stopped);
        QProcess holder;
        startHolder(holder, QStringLiteral("held.lock"));
        if (stopped)
            QCOMPARE(::kill(pid_t(holder.processId()), SIGSTOP), 0);
        FileLock lock(folder(), QStringLiteral("held.lock"));
        QElapsedTimer t;
        t.start();
        QCOMPARE(lock.take(400), FileLock::Taken::Busy);
        const qint64 took = t.elapsed();
        QVERIFY2(took >= 390 && took < 1500, qPrintable(QString::number(took)));
        QCOMPARE(lock.refusal(), QString());
        if (stopped)
            QCOMPARE(::kill(pid_t(holder.processId()), SIGCONT), 0);
        endHolder(holder);
        t.restart();
        QCOMPARE(lock.take(0), FileLock::Taken::Held);
        QVERIFY(t.elapsed() < 500);
    }

    // A signal in the wait cuts a pause short but not the wait; one that asks the wait to end
    // (a handler that sets the stop flag) ends it at once.
    void aSignalInTheWait_data()
    {
        QTest::addColumn<bool>("asksToStop");
        QTest::newRow("any signal") << false;
        QTest::newRow("a signal that ends the program") << true;
    }
    void aSignalInTheWait()
    {
        QFETCH(bool, asksToStop);
        QProcess holder;
        startHolder(holder, QStringLiteral("signal.lock"));
        s_stop = false;
        struct sigaction sa {}, old {};
        sa.sa_handler = asksToStop ? [](int) { s_stop = true; } : [](int) {};
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGALRM, &sa, &old);
        ::ualarm(200000, 0);
        FileLock lock(folder(), QStringLiteral("signal.lock"));
        QElapsedTimer t;
        t.start();
        const FileLock::Taken taken = lock.take(1500, &s_stop);
        const qint64 took = t.elapsed();
        ::sigaction(SIGALRM, &old, nullptr);
        endHolder(holder);
        QCOMPARE(taken, FileLock::Taken::Busy);
        if (asksToStop)
            QVERIFY2(took >= 150 && took < 700, qPrintable(QString::number(took)));
        else
            QVERIFY2(took >= 1490, qPrintable(QString::number(took)));
    }

    // The one rule on the file: its holder removes it as it lets go, and whoever had opened it
    // before takes the file that stands there then; a file left by a copy that ended holds nothing.
    void theHolderRemovesItsFile()
    {
        FileLock first(folder(), QStringLiteral("shared.lock"));
        FileLock second(folder(), QStringLiteral("shared.lock"));
        QCOMPARE(first.take(0), FileLock::Taken::Held);
        QVERIFY(QFile::exists(path(QStringLiteral("shared.lock"))));
        QCOMPARE(second.take(0), FileLock::Taken::Busy);
        first.release();
        QVERIFY(!QFile::exists(path(QStringLiteral("shared.lock"))));
        QCOMPARE(second.take(0), FileLock::Taken::Held);
        QCOMPARE(first.take(0), FileLock::Taken::Busy);
        second.release();
        QVERIFY(!QFile::exists(path(QStringLiteral("shared.lock"))));

        QFile left(path(QStringLiteral("left.lock")));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("99999\nTickwell\nhost\n");
        left.close();
        FileLock lock(folder(), QStringLiteral("left.lock"));
        QCOMPARE(lock.take(0), FileLock::Taken::Held);
    }

    // A lock shared by the users of a folder: made readable by all whatever the user's mask,
    // and taken by one who may only read it.
    void aReadOnlyLockOfASharedFolder()
    {
        const mode_t mask = ::umask(077);
        {
            FileLock made(folder(), QStringLiteral("update.lock"), 0644, true);
            QCOMPARE(made.take(0), FileLock::Taken::Held);
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(path(QStringLiteral("update.lock"))).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0644));
        }
        ::umask(mask);
        QFile theirs(path(QStringLiteral("theirs.lock")));
        QVERIFY(theirs.open(QIODevice::WriteOnly));
        theirs.close();
        QVERIFY(theirs.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        FileLock lock(folder(), QStringLiteral("theirs.lock"), 0644, true);
        QCOMPARE(lock.take(0), FileLock::Taken::Held);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--hold")
        return holdLockUntilInputCloses(QString::fromLocal8Bit(argv[2]));
    TestFileLock test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filelock.moc"
