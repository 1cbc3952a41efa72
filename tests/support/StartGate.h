#pragma once

// Lets child processes of a test start their work at the same moment: each child, once set up,
// leaves a ready file in the gate's folder and waits for the start file, which the parent
// creates only when every child is ready. Without it the first child may be done before the
// second has started, and a race between them is never tried.
//
//     StartGate gate;                       // parent
//     start each child with gate.folder() among its arguments;
//     QVERIFY(gate.openWhenReady(2));
//
//     StartGate::arriveAndWait(folder);     // child, after its own set-up
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class StartGate final
{
public:
    QString folder() const { return m_dir.path(); }

    // Waits until `children` are ready, then lets them all go. False when some never came.
    bool openWhenReady(int children, int timeoutMs = 60000)
    {
        const QDir dir(m_dir.path());
        const bool ready = QTest::qWaitFor(
            [&] { return dir.entryList({QStringLiteral("ready-*")}, QDir::Files).size() >= children; }, timeoutMs);
        QFile go(dir.filePath(QStringLiteral("go")));
        go.open(QIODevice::WriteOnly);   // opened even on failure, so no child waits on
        return ready;
    }

    // The child's side: says it is ready and returns when the parent lets it go (false after
    // `timeoutMs`).
    static bool arriveAndWait(const QString& folder, int timeoutMs = 60000)
    {
        const QDir dir(folder);
        QFile ready(dir.filePath(QStringLiteral("ready-%1").arg(QCoreApplication::applicationPid())));
        if (!ready.open(QIODevice::WriteOnly))
            return false;
        ready.close();
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(dir.filePath(QStringLiteral("go")))) {
            if (waited.hasExpired(timeoutMs))
                return false;
            QThread::msleep(2);
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
};
