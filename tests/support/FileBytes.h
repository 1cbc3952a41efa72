#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

// A file's bytes as they stand, for tests that check what a writer left (empty when unreadable).
inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the bytes as they are, failing the test when the file cannot be written.
inline void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Another program's rewrite of the file in place, at the same size, with its modification time put
// back: only the status-change time still tells. File times move in clock ticks, so this returns
// once the change time has moved past the one the file had.
inline void rewriteKeepingTheTime(const QString& path, const QByteArray& bytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    QVERIFY(::stat(native.constData(), &before) == 0);
    QCOMPARE(qint64(before.st_size), bytes.size());
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    const auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    struct stat after {};
    for (int tries = 0; tries < 1000; ++tries) {
        QVERIFY(::utimensat(AT_FDCWD, native.constData(), times, 0) == 0);
        QVERIFY(::stat(native.constData(), &after) == 0);
        if (!same(after.st_ctim, before.st_ctim))
            break;
        QTest::qSleep(2);
    }
    QVERIFY(!same(after.st_ctim, before.st_ctim));
    QVERIFY(same(after.st_mtim, before.st_mtim));
    QCOMPARE(after.st_ino, before.st_ino);
}
