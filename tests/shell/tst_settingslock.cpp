// The program's start and end while the settings lock cannot be had: another copy holds it, or
// something that is no lock stands under its name. The start comes up within the lock's deadline
// and says once that the preferences were not saved; a signal ends the program as an exit does,
// and settings.ini keeps every value it had.
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/Form1.h"
#include "support/Fixture.h"
#include "support/WindowTestCase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What stands under the lock's name; for "holder", the lock held by another open of the file,
// which the kernel treats as another copy's. The descriptor to close afterwards, or -1.
int plant(const QString& kind, const QString& lock)
{
    const QByteArray name = QFile::encodeName(lock);
    if (kind == QLatin1String("holder")) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? fd : -1;
    }
    if (kind == QLatin1String("link"))
        QFile::link(lock + QStringLiteral(".target"), lock);
    else if (kind == QLatin1String("pipe"))
        ::mkfifo(name.constData(), 0600);
    else if (kind == QLatin1String("folder"))
        QDir().mkdir(lock);
    return -1;
}

} // namespace

class TestSettingsLock final : public WindowTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { endTest(); }

    void noLockHoldsTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another copy holds it") << "holder";
        QTest::newRow("dangling link") << "link";
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("folder") << "folder";
    }
    void noLockHoldsTheStart()
    {
        QFETCH(QString, kind);
        Fixture& f = fx();
        // The start wants to write: the web update's flag is not "not".
        Settings::put(QStringLiteral("downloadready"), QStringLiteral("download"), QStringLiteral("ready"));
        const QByteArray before = bytesOf(f.settingsFile());
        const int held = plant(kind, f.settingsFile() + QStringLiteral(".lock"));
        QVERIFY(kind != QLatin1String("holder") || held >= 0);

        QElapsedTimer t;
        t.start();
        Form1* main = WindowTest::startToMainWindow();
        const qint64 took = t.elapsed();
        if (held >= 0)
            ::close(held);
        QVERIFY(main);
        QVERIFY2(took < Settings::LockWaitMs + 2000, qPrintable(QString::number(took)));
        QCOMPARE(bytesOf(f.settingsFile()), before);
        QStringList told;
        for (const auto& box : f.dialogs().shown()) {
            if (box.title == QLatin1String("Settings Not Saved"))
                told << box.text;
        }
        QCOMPARE(told.size(), 1);
        // The start goes on with what it set.
        QCOMPARE(Settings::get(QStringLiteral("downloadready"), QStringLiteral("download")), QStringLiteral("not"));
    }

    // The real program, another copy holding the lock: SIGTERM ends it as an exit does (not as
    // the signal's own default would), at once during the wait for the lock, and soon after the
    // start came up; settings.ini keeps what it had.
    void aSignalEndsTheProgram_data()
    {
        QTest::addColumn<bool>("duringTheWait");
        QTest::newRow("during the wait for the lock") << true;
        QTest::newRow("once the start came up") << false;
    }
    void aSignalEndsTheProgram()
    {
        QFETCH(bool, duringTheWait);
        FixtureOptions o;
        o.withPrograms = true;
        Fixture& f = fx(o);
        const QString config = f.scratch(QStringLiteral("config"));
        const QString settings = config + QStringLiteral("/Tickwell/settings.ini");
        QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
        QVERIFY(QFile::copy(f.settingsFile(), settings) || !QFile::exists(f.settingsFile()));
        {
            QFile s(settings);
            QVERIFY(s.open(QIODevice::Append));
            s.write("\n[velmora]\ndownloadready\\download=ready\nstartupvalues\\tips=off\n");
        }
        const QByteArray before = bytesOf(settings);
        const int held = plant(QStringLiteral("holder"), settings + QStringLiteral(".lock"));
        QVERIFY(held >= 0);

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), f.scratch(QStringLiteral("tmp")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        QDir().mkpath(f.scratch(QStringLiteral("tmp")));
        program.setProcessEnvironment(env);
        program.start(f.file(QStringLiteral("Tickwell.exe")), {});
        QVERIFY(program.waitForStarted());
        // The signal as soon as the program takes it, before or during its wait for the lock.
        const auto takesTerm = [&] {
            const QByteArray status = bytesOf(QStringLiteral("/proc/%1/status").arg(program.processId()));
            const qsizetype at = status.indexOf("SigCgt:");
            return at >= 0 && (status.mid(at + 7, 17).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1) & 1) == 1;
        };
        QVERIFY(QTest::qWaitFor(takesTerm, 10000));
        if (!duringTheWait)
            QTest::qWait(Settings::LockWaitMs + 1500);
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(20000);
        const qint64 took = t.elapsed();
        ::close(held);
        if (!ended)
            program.kill();
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(took < Settings::LockWaitMs - 500, qPrintable(QString::number(took)));
        QCOMPARE(bytesOf(settings), before);
    }
};

TW_PROGRAM_TEST_MAIN(TestSettingsLock)
#include "tst_settingslock.moc"
