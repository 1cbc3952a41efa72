// Prints the start-up time at 100,000 work orders with the alert checks (the work-order alert
// check on, 15 armed personal slots, some due, and a few dozen shared tasks, some due) beside the
// same start with the check off and nothing armed, as a ratio. A start runs from the main
// window's construction until it shows the last order and its start-up step is done: the viewer
// shown and every message answered by scripted dialogs. Each start runs in a process of its own.
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "app/Subsystems.h"
#include "alerts/Keys.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

using BenchTools::median;

const int Orders = 100000;
const int SharedTaskCount = 36;
const QDate LastDay(2026, 12, 15);

// One start; prints the milliseconds and the number of messages and viewers it showed.
int runOne(const QString& folder, bool checks)
{
    QTemporaryDir own;
    Environment::setInstallFolder(folder);
    Environment::setTempFolder(own.filePath(QStringLiteral("temp")));
    Settings::setFilePath(own.filePath(QStringLiteral("settings.ini")));
    Clock::setFixed(QDateTime(LastDay, QTime(9, 0)));
    Settings::put(ShellKeys::Tips, QStringLiteral("off"));
    Settings::put(CommonKeys::AlertCheckStartUp, checks ? QStringLiteral("On") : QStringLiteral("Off"));
    if (checks) {
        for (int i = 1; i <= AlertKeys::SlotCount; ++i) {
            Settings::put(AlertKeys::taskKey(i), QStringLiteral("SLOT %1").arg(i));
            // Every third slot is due, the others lie ahead.
            Settings::put(AlertKeys::dateKey(i), DateText::write(LastDay.addDays(i % 3 == 0 ? -i : i), DateText::Pattern::MonthFirst));
            Settings::put(AlertKeys::commandKey(i), QStringLiteral("Stop"));
        }
    }
    ScriptedDialogs dialogs;

    QElapsedTimer t;
    t.start();
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        return 1;
    // The start-up step as its timer runs it: rights, the alert report, the personal and shared tasks.
    main->Timer3_Timer();
    QCoreApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (main->caption(QStringLiteral("txtWorkOrderNumber")) != QString::number(Orders)) {
        QTextStream(stderr) << "the main window does not show the last order\n";
        return 1;
    }
    QTextStream(stdout) << ms << ' ' << dialogs.shown().size() << ' ' << (WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")) ? 1 : 0)
                        << '\n';
    delete main;
    return 0;
}

struct Run
{
    double ms = 0;
    QString messages;
    QString viewer;
};

bool start(const QString& folder, bool checks, Run* run)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), folder, checks ? QStringLiteral("on") : QStringLiteral("off")});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(u' ');
    if (parts.size() != 3)
        return false;
    run->ms = parts.at(0).toDouble();
    run->messages = parts.at(1);
    run->viewer = parts.at(2);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    installSubsystems();
    if (args.size() == 4 && args.at(1) == QLatin1String("--run"))
        return runOne(args.at(2), args.at(3) == QLatin1String("on"));

    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString withChecks = dir.filePath(QStringLiteral("checks"));
    const QString without = dir.filePath(QStringLiteral("plain"));
    QElapsedTimer t;
    t.start();
    try {
        for (const QString& folder : {withChecks, without}) {
            OrderGeneratorOptions o;
            o.folder = folder;
            o.count = Orders;
            o.lastDay = LastDay;
            o.alertPercent = 10;
            OrderGenerator::generate(o);
        }
        Database db;
        db.open(QDir(withChecks).filePath(QStringLiteral("work.mdb")));
        for (int i = 0; i < SharedTaskCount; ++i)   // a third due
            db.exec(QStringLiteral("INSERT INTO PublicTask (TaskName, TaskDate) VALUES (?, ?)"),
                    {QStringLiteral("SHARED TASK %1").arg(i + 1), LastDay.addDays(i % 3 == 0 ? -i : i + 1).toString(Qt::ISODate)});
    } catch (const VbError& e) {
        out << "generating the orders failed: " << e.description() << "\n";
        return 1;
    }
    out << "generated 2 x " << Orders << " orders (10% with alert dates) in " << t.elapsed() << " ms\n";
    out.flush();

    // Each start is a process of its own and the machine may be shared: enough rounds that one
    // slow start moves neither figure.
    const int rounds = 11;
    QList<double> on, off;
    Run r;
    for (int i = 0; i < rounds; ++i) {
        if (!start(without, false, &r)) {
            out << "the start without the checks failed\n";
            return 1;
        }
        off << r.ms;
        if (!start(withChecks, true, &r)) {
            out << "the start with the checks failed\n";
            return 1;
        }
        on << r.ms;
    }
    const double a = median(on);
    const double b = median(off);
    out << QStringLiteral("start to last order shown and start-up step done, median of %1:\n").arg(rounds);
    out << QStringLiteral("  checks off, nothing armed        %1 ms\n").arg(b, 0, 'f', 1);
    out << QStringLiteral("  checks on, 15 slots, %1 shared   %2 ms (%3 messages, viewer %4)\n")
               .arg(SharedTaskCount)
               .arg(a, 0, 'f', 1)
               .arg(r.messages, r.viewer == QLatin1String("1") ? QStringLiteral("shown") : QStringLiteral("not shown"));
    out << QStringLiteral("  ratio                            %1 (goal: at most 1.2)\n").arg(a / b, 0, 'f', 2);
    // The fastest starts are the ones least disturbed by whatever else the machine runs.
    const double fastOn = *std::min_element(on.begin(), on.end());
    const double fastOff = *std::min_element(off.begin(), off.end());
    out << QStringLiteral("  fastest of each                  %1 ms / %2 ms, ratio %3\n")
               .arg(fastOn, 0, 'f', 1)
               .arg(fastOff, 0, 'f', 1)
               .arg(fastOn / fastOff, 0, 'f', 2);
    return 0;
}
