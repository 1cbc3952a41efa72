// Prints the whole start (from the command that starts the process until the main window shows
// the last order and its start-up step is done) with a settings.ini of 10,000 keys beside the same
// start with the settings a new office has, as a ratio. The big file is the normal one with a long
// phone book and many personal alerts added. Each start runs in a process of its own, on a copy of
// its kind's file as a start left it, made a few seconds before the rounds; the two kinds take turns.
// Then one start of each kind on a file written a second before says how often it read the file.
//
//     bench_settingsstart [--rounds N]   (21 rounds unless given)
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "shell/Startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace {

using BenchTools::median;

const int Orders = 100;
const int Keys = 10000;
const QDate LastDay(2026, 12, 15);

bool startupTimersDone(const QWidget* window)
{
    for (const QTimer* t : window->findChildren<QTimer*>()) {
        if (t->isSingleShot() && t->isActive() && (t->objectName() == u"Timer1" || t->objectName() == u"Timer3"))
            return false;
    }
    return true;
}

// One start as the program makes it, the boxes answered by scripted dialogs.
int runOne(const QString& folder, const QString& settings)
{
    const BenchTools::ChildFolders own(folder, settings);
    Clock::setFixed(QDateTime(LastDay, QTime(9, 0)));
    ScriptedDialogs dialogs;
    if (!Startup::Main())
        return 1;
    QElapsedTimer t;
    t.start();
    Form1* main = nullptr;
    while (t.elapsed() < 60000 && !((main = mainWindow()) && main->isVisible() && startupTimersDone(main)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!main || Form1::caption(main->controls().txtWorkOrderNumber) != QString::number(Orders)) {
        QTextStream(stderr) << "the main window does not show the last order\n";
        return 1;
    }
    BenchTools::printShown();
    QTextStream(stdout) << dialogs.shown().size() << "\nreads " << Settings::timesRead() << '\n';
    Startup::releaseInstanceLock();
    return 0;
}

// The settings of a new office; with `big`, a phone book and personal alerts of 10,000 keys more.
void writeSettings(const QString& path, bool big)
{
    Settings::setFilePath(path);
    Settings::put(ShellKeys::Tips, QStringLiteral("off"));
    Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("strCompanyName"), QStringLiteral("HARBOR VIEW APARTMENTS"));
    if (!big)
        return;
    // Written as one file, as the program has written it over the years.
    QFile f(path);
    if (!f.open(QIODevice::Append))
        return;
    QByteArray text = "\n[velmora]\n";
    for (int i = 1; i <= Keys; ++i) {
        if (i % 2)
            text += "contacts\\name" + QByteArray::number(i) + "=RESIDENT NUMBER " + QByteArray::number(i) + " OF BUILDING C\n";
        else
            text += "startupvalues\\task" + QByteArray::number(i) + "=Call the plumber about unit " + QByteArray::number(i % 400)
                    + ", then the office\n";
    }
    f.write(text);
}

// The copy of `settings` for round `round`, made before the rounds: a start meets a file written
// a while ago, not one written the moment before.
QString copyFor(const QString& settings, int round)
{
    return settings + QStringLiteral(".%1").arg(round);
}

double start(const QString& folder, const QString& settings, int round)
{
    return BenchTools::timeToShown(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), folder, copyFor(settings, round)});
}

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv);
    if (const std::optional<int> child = bench.child({{"--run", 2, [](const QStringList& v) { return runOne(v[0], v[1]); }}}))
        return *child;
    int rounds = 21;
    if (!bench.options("bench_settingsstart", {{"--rounds", "N", BenchTools::positive(&rounds)}}))
        return 2;

    QTextStream out(stdout);
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    const QString folder = dir.filePath(QStringLiteral("office"));
    try {
        OrderGeneratorOptions o;
        o.folder = folder;
        o.count = Orders;
        o.lastDay = LastDay;
        OrderGenerator::generate(o);
    } catch (const VbError& e) {
        out << "generating the orders failed: " << e.description() << "\n";
        return 1;
    }
    const QString normal = dir.filePath(QStringLiteral("normal.ini"));
    const QString big = dir.filePath(QStringLiteral("big.ini"));
    writeSettings(normal, false);
    writeSettings(big, true);
    // One start on each file first, so that each round starts from a file a start has left.
    for (const QString& s : {normal, big}) {
        if (BenchTools::timeToShown(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), folder, s}) < 0) {
            out << "the first start failed\n";
            return 1;
        }
    }
    out << "settings.ini: " << QFile(normal).size() << " bytes, and " << QFile(big).size() << " bytes with " << Keys
        << " keys more; " << Orders << " orders\n";
    out.flush();

    for (int i = 0; i < rounds; ++i) {
        for (const QString& s : {normal, big}) {
            if (!QFile::copy(s, copyFor(s, i))) {
                out << "copying the settings failed\n";
                return 1;
            }
        }
    }
    QThread::sleep(3);

    QList<double> small, large, paired;
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool isBig = (i + k) % 2 == 1;
            const double ms = start(folder, isBig ? big : normal, i);
            if (ms < 0) {
                out << "the start with the " << (isBig ? "big" : "normal") << " settings failed\n";
                return 1;
            }
            (isBig ? large : small) << ms;
        }
        paired << large.last() / small.last();
    }
    out << QStringLiteral("start to last order shown and start-up step done, median of %1, load %2:\n")
               .arg(rounds)
               .arg(BenchTools::loadAverage(), 0, 'f', 2);
    out << QStringLiteral("  normal settings.ini          %1 ms\n").arg(median(small), 10, 'f', 1);
    out << QStringLiteral("  with %1 keys more         %2 ms\n").arg(Keys).arg(median(large), 10, 'f', 1);
    out.flush();
    BenchTools::printGoal("start with 10,000 keys / normal settings.ini (whole process)", median(large) / median(small), 1.2);
    BenchTools::printGoal("  the same, round by round", median(paired), 1.2);

    // A file another program wrote a second before the start: read once all the same.
    for (const QString& s : {normal, big}) {
        const QString fresh = s + QStringLiteral(".fresh");
        if (!QFile::copy(s, fresh)) {
            out << "copying the settings failed\n";
            return 1;
        }
        QThread::sleep(1);
        QByteArray rest;
        if (BenchTools::timeToShown(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), folder, fresh}, &rest) < 0) {
            out << "the start on a fresh file failed\n";
            return 1;
        }
        const qsizetype at = rest.indexOf("reads ");
        out << "start on the " << (s == big ? "big" : "normal") << " settings.ini written a second before: read "
            << (at < 0 ? QByteArray("?") : rest.mid(at + 6).trimmed()) << " time(s)\n";
    }
    return 0;
}
