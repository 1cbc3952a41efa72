// Prints the two ends of a run against the File BackUp mirror, at 100 and 1,000,000 work orders:
//  - the start after a normal exit (the mirror in step): the whole process, from its command
//    through the start-up's repair and checks of users.mdb and work.mdb and their copies to the
//    main window showing the last order; the sizes take turns over the rounds;
//  - the exit's mirror (every file the exit block mirrors, work.mdb last) beside its floor, a
//    plain copy of the same work.mdb with fdatasync and one PRAGMA quick_check of the copy, the
//    two taking turns in the same run.
// Each figure is the median of its rounds, printed with the machine's load and the program's goal.
//
//     bench_mirror [--keep DIR] [--rounds N] [--size N]   (7 rounds and 1,000,000 orders unless given)
//
// --keep makes the two offices in DIR once and reuses them on later runs.
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/FileMirror.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

using BenchTools::median;

const QDate LastDay(2026, 12, 15);

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// One start in this process, as the program's own main runs it; prints the milliseconds from
// Startup::Main to the last order shown and the boxes the start showed.
int runStart(const QString& folder, int count, const QString& settings, const QString& temp)
{
    Environment::setInstallFolder(folder);
    Environment::setTempFolder(temp);
    Settings::setFilePath(settings);
    ScriptedDialogs dialogs;
    QElapsedTimer t;
    t.start();
    if (!Startup::Main()) {
        QTextStream(stderr) << "the start ended: " << dialogs.texts().join(u'\n') << "\n";
        return 1;
    }
    while (!(mainWindow() && mainWindow()->isVisible()) && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double ms = msSince(t);
    BenchTools::printShown();
    Form1* main = mainWindow();
    if (!main || Form1::caption(main->controls().txtWorkOrderNumber) != QString::number(count)) {
        QTextStream(stderr) << "the main window does not show order " << count << "\n";
        return 1;
    }
    QTextStream(stdout) << ms << ' ' << dialogs.shown().size() << '\n';
    std::fflush(stdout);
    // Not the exit step: the next round starts from the same mirror, and the parent times exits.
    Startup::releaseInstanceLock();
    ::_exit(0);
}

// What the exit block mirrors, in its order; false when a file there was not mirrored.
bool mirrorAll(const QString& folder)
{
    bool ok = true;
    for (const QString& name : FileMirror::exitFiles() + QStringList{QStringLiteral("work.mdb")}) {
        const FileMirror::Outcome o = FileMirror::mirror(folder, name);
        ok = ok && (o == FileMirror::Outcome::Mirrored || (o == FileMirror::Outcome::Nothing && name != QLatin1String("work.mdb")));
    }
    return ok;
}

// The floor of the exit's mirror of work.mdb: its bytes copied to `to`, fdatasync, and one
// quick_check of the copy.
bool floorCopy(const QString& from, const QString& to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    static char buffer[1 << 20];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = ::write(out, buffer, std::size_t(n)) == n;
    }
    ok = ok && ::fdatasync(out) == 0;
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_open_v2(QFile::encodeName(to).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (const std::optional<int> child =
            bench.child({{"--run", 4, [](const QStringList& v) { return runStart(v[0], v[1].toInt(), v[2], v[3]); }}}))
        return *child;

    QTextStream out(stdout);
    QTemporaryDir temporary;
    QString kept;
    int rounds = 7;
    int size = 1000000;
    if (!bench.options("bench_mirror", {{"--keep", "DIR", BenchTools::text(&kept)},
                                        {"--rounds", "N", BenchTools::positive(&rounds)},
                                        {"--size", "N", BenchTools::positive(&size, 100)}}))
        return 2;
    const QDir dir(kept.isEmpty() ? temporary.path() : kept);
    const QList<int> sizes{100, size};
    const auto folderOf = [&](int count) { return dir.filePath(QStringLiteral("office%1").arg(count)); };
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    Settings::setFilePath(settings);
    Settings::put(ShellKeys::Tips, QStringLiteral("off"));
    for (int count : sizes) {
        if (!OrderGenerator::keepOffice(folderOf(count), count, LastDay, out))
            return 1;
    }
    // A normal exit: the mirror in step with every file. The generator lays out no web-update
    // helper, whose missing-file box would be timed with the start.
    for (int count : sizes) {
        QFile updater(folderOf(count) + QStringLiteral("/Updater.exe"));
        if (!updater.exists() && updater.open(QIODevice::WriteOnly))
            updater.write("#!/bin/sh\n");
        updater.close();
        if (!mirrorAll(folderOf(count))) {
            out << "the mirror of " << count << " orders was not made: " << FileMirror::refusalNotes().join(u' ') << "\n";
            return 1;
        }
    }
    out.flush();

    QList<double> starts[2], inside[2];
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            const int count = sizes.at(which);
            const QString runSettings = settings + QStringLiteral(".run");
            QFile::remove(runSettings);
            QFile::copy(settings, runSettings);
            const QTemporaryDir temp;
            QByteArray rest;
            const double ms = BenchTools::timeToShown(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--run"), folderOf(count), QString::number(count), runSettings, temp.filePath(QStringLiteral("t"))}, &rest);
            const QStringList parts = QString::fromLatin1(rest).simplified().split(u' ');
            if (ms < 0 || parts.size() != 2) {
                out << "the start over " << count << " orders failed\n" << rest;
                return 1;
            }
            starts[which] << ms;
            inside[which] << parts.at(0).toDouble();
        }
    }
    out << QStringLiteral("start after a normal exit to the last order shown, median of %1, load %2:\n")
               .arg(rounds)
               .arg(BenchTools::loadAverage(), 0, 'f', 2);
    out << QStringLiteral("  %1 orders: %2 ms whole process, %3 ms from Startup::Main\n")
               .arg(100, 9)
               .arg(median(starts[0]), 8, 'f', 1)
               .arg(median(inside[0]), 8, 'f', 1);
    out << QStringLiteral("  %1 orders: %2 ms whole process, %3 ms from Startup::Main\n")
               .arg(size, 9)
               .arg(median(starts[1]), 8, 'f', 1)
               .arg(median(inside[1]), 8, 'f', 1);
    out.flush();
    BenchTools::printGoal("start after a normal exit, big / 100 orders (whole process)", median(starts[1]) / median(starts[0]), 1.1);

    // The exit: its mirror and the floor take turns, which goes first alternating.
    QList<double> exits[2], floors;
    const QString floorFile = dir.filePath(QStringLiteral("floor.mdb"));
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            QElapsedTimer t;
            t.start();
            const bool floor = (round + k) % 2 == 1;
            const bool ok = floor ? floorCopy(folderOf(size) + QStringLiteral("/work.mdb"), floorFile) : mirrorAll(folderOf(size));
            (floor ? floors : exits[1]) << msSince(t);
            if (!ok) {
                out << (floor ? "the floor's copy failed\n" : "the exit's mirror failed\n");
                return 1;
            }
        }
        QElapsedTimer t;
        t.start();
        mirrorAll(folderOf(100));
        exits[0] << msSince(t);
    }
    QFile::remove(floorFile);
    out << QStringLiteral("the exit's mirror of every file, median of %1, load %2:\n")
               .arg(rounds)
               .arg(BenchTools::loadAverage(), 0, 'f', 2);
    out << QStringLiteral("  %1 orders: %2 ms\n").arg(100, 9).arg(median(exits[0]), 8, 'f', 1);
    out << QStringLiteral("  %1 orders: %2 ms, its floor (copy + fdatasync + quick_check of the copy) %3 ms\n")
               .arg(size, 9)
               .arg(median(exits[1]), 8, 'f', 1)
               .arg(median(floors), 8, 'f', 1);
    out.flush();
    BenchTools::printGoal("exit's mirror / its floor at the big office", median(exits[1]) / median(floors), 1.5);
    return 0;
}
