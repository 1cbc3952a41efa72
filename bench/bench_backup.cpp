// Prints the time of a backup, chosen from the menu until "BackUp is Complete." is shown, beside
// sqlite3's ".backup", its quick check and zip -2 of the copy (the work the program does); and of a
// restore until "Restore is Complete. ..." beside unzip(1) followed by sqlite3's quick check; as
// ratios with their goals and the load. Each run is a process of its own, over the same
// installation folder, the program and its anchor in alternate rounds.
//
//   bench_backup [--size ORDERS] [--folder INSTALLATION] [--rounds N] [--entries N]
//
// --size: the office's work orders (100,000 unless given), generated for the run; --folder: an
// installation folder holding them already (tickwell-genorders FOLDER 1000000 MM/DD/YYYY 20), whose
// work.mdb is copied, never changed; --entries: the restore reads a backup.zip of that many entries
// (work.mdb and small notes beside it, made once with zip -2), and unzip takes work.mdb out of it.
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "common/Keys.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using BenchTools::median;

// One backup or restore through the menu; prints its milliseconds.
int runOne(const QString& folder, const QString& destination, bool restore)
{
    const BenchTools::ChildFolders own(folder);
    Settings::put(ShellKeys::Tips, QStringLiteral("off"));
    Settings::put(CommonKeys::BackupDrive, destination);
    ScriptedDialogs dialogs;
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        return 1;
    QAction* item = main->action(restore ? QStringLiteral("mnuRestore") : QStringLiteral("mnuBackup"));
    if (restore)
        dialogs.answer(MsgAnswer::vbYes).answer(MsgAnswer::vbOK);
    else
        dialogs.answer(MsgAnswer::vbOK);
    QElapsedTimer t;
    t.start();
    item->trigger();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const QString last = dialogs.texts().value(dialogs.texts().size() - 1);
    const bool done = restore ? last.startsWith(QStringLiteral("Restore is Complete.")) : last == QLatin1String("BackUp is Complete.");
    if (!done) {
        QTextStream(stderr) << "the command did not complete: " << last << '\n';
        return 1;
    }
    QTextStream(stdout) << ms << '\n';
    if (!restore)
        delete main;
    return 0;
}

double child(const QString& folder, const QString& destination, bool restore)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {restore ? QStringLiteral("--restore") : QStringLiteral("--backup"), folder, destination});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
}

double timed(const QString& program, const QStringList& args, const QString& folder = QString())
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Clock::settleTimeZone();   // as the program's own start does
    BenchTools::Opening<> bench(argc, argv);
    if (const std::optional<int> child = bench.child({{"--backup", 2, [](const QStringList& v) { return runOne(v[0], v[1], false); }},
                                                      {"--restore", 2, [](const QStringList& v) { return runOne(v[0], v[1], true); }}}))
        return *child;

    QTextStream out(stdout);
    int orders = 100000;
    int rounds = 5;
    int entries = 1;
    QString given;
    if (!bench.options("bench_backup", {{"--size", "ORDERS", BenchTools::positive(&orders)},
                                        {"--folder", "INSTALLATION", BenchTools::text(&given)},
                                        {"--rounds", "N", BenchTools::positive(&rounds)},
                                        {"--entries", "N", BenchTools::positive(&entries)}}))
        return 2;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("install"));
    const QString destination = dir.filePath(QStringLiteral("backups"));
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    QDir().mkpath(destination);
    QDir().mkpath(scratch);
    try {
        OrderGeneratorOptions o;
        o.folder = folder;
        o.count = given.isEmpty() ? orders : 0;
        OrderGenerator::generate(o);
    } catch (const VbError& e) {
        out << "generating the orders failed: " << e.description() << "\n";
        return 1;
    }
    const QString work = QDir(folder).filePath(QStringLiteral("work.mdb"));
    if (!given.isEmpty()) {
        QFile::remove(work);
        if (!QFile::copy(QDir(given).filePath(QStringLiteral("work.mdb")), work)) {
            out << "no work.mdb in " << given << "\n";
            return 1;
        }
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    }
    out << "work.mdb with " << orders << " orders: " << QFileInfo(work).size() / 1024 << " KB, " << rounds << " rounds, load "
        << BenchTools::loadAverage() << "\n";
    out.flush();
    // The archive of many entries, made once: work.mdb and the notes in a folder beside it.
    const QString many = QDir(scratch).filePath(QStringLiteral("many.zip"));
    if (entries > 1) {
        const QString notes = QDir(scratch).filePath(QStringLiteral("notes"));
        QDir().mkpath(notes);
        for (int i = 1; i < entries; ++i) {
            QFile note(QDir(notes).filePath(QStringLiteral("%1.txt").arg(i)));
            if (!note.open(QIODevice::WriteOnly) || note.write(QByteArray::number(i)) <= 0) {
                out << "the notes could not be written\n";
                return 1;
            }
        }
        QFile::copy(work, QDir(scratch).filePath(QStringLiteral("work.mdb")));
        const QStringList zipArgs{QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-2"), many, QStringLiteral("work.mdb"),
                                  QStringLiteral("notes")};
        if (timed(QStringLiteral("zip"), zipArgs, scratch) < 0) {
            out << "zip could not make the archive of " << entries << " entries\n";
            return 1;
        }
        QDir(notes).removeRecursively();
        out << "backup.zip of the restore: " << entries << " entries\n";
        out.flush();
    }

    QList<double> backup, backupAnchor, restore, restoreAnchor;
    const QString copy = QDir(scratch).filePath(QStringLiteral("work.mdb"));
    const QString zipped = QDir(scratch).filePath(QStringLiteral("anchor.zip"));
    for (int i = 0; i < rounds; ++i) {
        const double b = child(folder, destination, false);
        QFile::remove(copy);
        QFile::remove(zipped);
        // The same work as the program: the online copy, its quick check, and deflate at level 2.
        const double a1 = timed(QStringLiteral("sqlite3"), {work, QStringLiteral(".backup '") + copy + u'\''})
                          + timed(QStringLiteral("sqlite3"), {copy, QStringLiteral("PRAGMA quick_check")});
        const double a2 = timed(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-2"), zipped, QStringLiteral("work.mdb")}, scratch);
        const QString archive = QDir(destination).filePath(QStringLiteral("backup.zip"));
        if (entries > 1 && (!QFile::remove(archive) || !QFile::copy(many, archive))) {
            out << "the archive of many entries could not be put in place\n";
            return 1;
        }
        const double r = child(folder, destination, true);
        QFile::remove(copy);
        const QStringList unzipArgs = entries > 1
            ? QStringList{QStringLiteral("-qo"), many, QStringLiteral("work.mdb"), QStringLiteral("-d"), scratch}
            : QStringList{QStringLiteral("-qo"), zipped, QStringLiteral("-d"), scratch};
        const double u1 = timed(QStringLiteral("unzip"), unzipArgs);
        const double u2 = timed(QStringLiteral("sqlite3"), {copy, QStringLiteral("PRAGMA quick_check")});
        if (b < 0 || a1 < 0 || a2 < 0 || r < 0 || u1 < 0 || u2 < 0) {
            out << "a round failed\n";
            return 1;
        }
        backup << b;
        backupAnchor << a1 + a2;
        restore << r;
        restoreAnchor << u1 + u2;
        out << QStringLiteral("  round %1: backup %2 ms beside %3 ms, restore %4 ms beside %5 ms, load %6\n")
                   .arg(i + 1)
                   .arg(b, 0, 'f', 0)
                   .arg(a1 + a2, 0, 'f', 0)
                   .arg(r, 0, 'f', 0)
                   .arg(u1 + u2, 0, 'f', 0)
                   .arg(BenchTools::loadAverage(), 0, 'f', 2);
        out.flush();
    }
    out << QStringLiteral("median of %1 rounds at %2 orders:\n").arg(rounds).arg(QLocale(QLocale::English).toString(orders));
    out << QStringLiteral("  backup from the menu                 %1 ms\n").arg(median(backup), 0, 'f', 1);
    out << QStringLiteral("  sqlite3 .backup, quick_check, zip -2 %1 ms\n").arg(median(backupAnchor), 0, 'f', 1);
    out << QStringLiteral("  restore from the menu                %1 ms\n").arg(median(restore), 0, 'f', 1);
    out << QStringLiteral("  unzip, then sqlite3 quick_check      %1 ms\n").arg(median(restoreAnchor), 0, 'f', 1);
    out.flush();
    const QByteArray size = QLocale(QLocale::English).toString(orders).toLatin1();
    BenchTools::printGoal(QByteArray("backup / its anchor at " + size + " orders").constData(), median(backup) / median(backupAnchor), 1.3);
    const QByteArray inEntries = entries > 1 ? ", " + QLocale(QLocale::English).toString(entries).toLatin1() + " entries" : QByteArray();
    BenchTools::printGoal(QByteArray("restore / unzip + quick_check at " + size + " orders" + inEntries).constData(),
                          median(restore) / median(restoreAnchor), 1.3);
    return 0;
}
