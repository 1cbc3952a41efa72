// Prints how soon the first start of a new release shows a window over an office the previous
// release left (work.mdb one schema step behind, its sound-file stamp in the earlier form, the
// mirror in step): from the command to the first window the window system reports exposed (under
// an X server, its Expose event; offscreen, its show). There the start reads work.mdb whole and
// then upgrades it; both take seconds at a million orders, and a clerk who saw nothing meanwhile
// would start the program again. The goal is a window within 1 s at 1,000,000 orders; the same start
// over 100 orders, the rounds alternating, is the anchor.
//
//     xvfb-run -a bench_firststart [--keep DIR] [--rounds N] [--size N]   (5 rounds, 1,000,000 orders)
//
// --keep makes the offices in DIR once and reuses them on later runs. A child is ended the moment
// its first window is exposed, before the upgrade has written anything.
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/FileMirror.h"
#include "shell/Keys.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

using BenchTools::median;

const QDate LastDay(2026, 12, 15);
constexpr int PreviousRelease = 8;

// One first start in this process, as the program's own main runs it: prints "shown" and the
// window's name the moment a window is exposed, and ends there.
int runStart(const QString& folder, const QString& settings, const QString& temp)
{
    Environment::setInstallFolder(folder);
    Environment::setTempFolder(temp);
    Settings::setFilePath(settings);
    ScriptedDialogs dialogs;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()) {
                BenchTools::printShown();
                std::printf("%s\n", qPrintable(w->objectName()));
                std::fflush(stdout);
                ::_exit(0);
            }
        }
    });
    watch.start();
    const bool started = Startup::Main();
    QElapsedTimer t;
    t.start();
    while (started && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QTextStream(stderr) << "no window was exposed: " << dialogs.texts().join(u'\n') << "\n";
    return 1;
}

int versionOf(const QString& path)
{
    try {
        Database db;
        db.openToRead(path);
        return db.userVersion();
    } catch (const VbError&) {
        return -1;
    }
}

// The office as the previous release left it: the count table and its triggers (the newest step)
// not yet made, its exit's mirror made, and its pristine work.mdb kept at `pristine`.
bool makePreviousRelease(const QString& folder, const QString& pristine, QTextStream& out)
{
    const QString work = folder + QStringLiteral("/work.mdb");
    if (QFile::exists(pristine) && versionOf(pristine) == PreviousRelease)
        return true;
    try {
        Database db;
        db.open(work);
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS Tickwell_Counted_Insert"));
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS Tickwell_Counted_Delete"));
        db.exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(QString::fromLatin1(Database::RowCountsTable)));
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(PreviousRelease));
    } catch (const VbError& e) {
        out << "work.mdb of " << folder << " could not be made the previous release's: " << e.reason() << "\n";
        return false;
    }
    QFile updater(folder + QStringLiteral("/Updater.exe"));
    if (!updater.exists() && updater.open(QIODevice::WriteOnly))
        updater.write("#!/bin/sh\n");
    updater.close();
    for (const QString& name : FileMirror::exitFiles() + QStringList{QStringLiteral("work.mdb")})
        FileMirror::mirror(folder, name);
    QFile::remove(pristine);
    if (!QFile::copy(work, pristine)) {
        out << "the previous release's work.mdb could not be kept as " << pristine << "\n";
        return false;
    }
    return true;
}

// work.mdb as the previous release left it again, when a start got as far as upgrading it.
bool restorePrevious(const QString& folder, const QString& pristine)
{
    const QString work = folder + QStringLiteral("/work.mdb");
    QFile::remove(work + QStringLiteral("-journal"));
    if (versionOf(work) == PreviousRelease)
        return true;
    QFile::remove(work);
    return QFile::copy(pristine, work);
}

} // namespace

int main(int argc, char** argv)
{
    const char* platform = qEnvironmentVariableIsSet("DISPLAY") ? "xcb" : "offscreen";
    BenchTools::Opening<> bench(argc, argv, platform);
    QApplication::setQuitOnLastWindowClosed(false);
    if (const std::optional<int> child =
            bench.child({{"--run", 3, [](const QStringList& v) { return runStart(v[0], v[1], v[2]); }}}))
        return *child;

    QTextStream out(stdout);
    QTemporaryDir temporary;
    QString kept;
    int rounds = 5;
    int size = 1000000;
    if (!bench.options("bench_firststart", {{"--keep", "DIR", BenchTools::text(&kept)},
                                            {"--rounds", "N", BenchTools::positive(&rounds)},
                                            {"--size", "N", BenchTools::positive(&size, 100)}}))
        return 2;
    const QDir dir(kept.isEmpty() ? temporary.path() : kept);
    const QList<int> sizes{100, size};
    const auto folderOf = [&](int count) { return dir.filePath(QStringLiteral("previous%1").arg(count)); };
    const auto pristineOf = [&](int count) { return dir.filePath(QStringLiteral("previous%1.mdb").arg(count)); };
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    Settings::setFilePath(settings);
    Settings::put(ShellKeys::Tips, QStringLiteral("off"));
    for (int count : sizes) {
        const bool made = OrderGenerator::keepOffice(folderOf(count), count, LastDay, out)
            && makePreviousRelease(folderOf(count), pristineOf(count), out);
        if (!made)
            return 1;
    }
    // The previous release kept its files' stamps in a form this one does not read.
    Settings::put(ShellKeys::MirrorCopyRows, QString());
    out.flush();

    QList<double> shown[2];
    QString windows[2];
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            const int count = sizes.at(which);
            if (!restorePrevious(folderOf(count), pristineOf(count))) {
                out << "the previous release's work.mdb of " << count << " orders could not be put back\n";
                return 1;
            }
            const QString runSettings = settings + QStringLiteral(".run");
            QFile::remove(runSettings);
            QFile::copy(settings, runSettings);
            const QTemporaryDir temp;
            QByteArray rest;
            const double ms = BenchTools::timeToShown(QCoreApplication::applicationFilePath(),
                                                      {QStringLiteral("--run"), folderOf(count), runSettings,
                                                       temp.filePath(QStringLiteral("t"))},
                                                      &rest);
            if (ms < 0) {
                out << "the first start over " << count << " orders failed\n" << rest;
                return 1;
            }
            shown[which] << ms;
            windows[which] = QString::fromLatin1(rest).trimmed();
        }
    }
    out << QStringLiteral("first start of a previous-release office to its first window exposed (%1), median of %2, load %3:\n")
               .arg(QString::fromLatin1(platform))
               .arg(rounds)
               .arg(BenchTools::loadAverage(), 0, 'f', 2);
    for (int which = 0; which < 2; ++which)
        out << QStringLiteral("  %1 orders: %2 ms whole process, first window %3\n")
                   .arg(sizes.at(which), 9)
                   .arg(median(shown[which]), 8, 'f', 1)
                   .arg(windows[which]);
    out.flush();
    BenchTools::printFigure("anchor: the same start over 100 orders (ms)", median(shown[0]));
    BenchTools::printGoal("first window of the first start at the big office (ms)", median(shown[1]), 1000);
    return 0;
}
