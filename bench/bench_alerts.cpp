// Prints the start-up time at 100,000 work orders with the alert checks (the work-order alert
// check on, 15 armed personal slots, some due, and a few dozen shared tasks, some due) beside the
// same start with the check off and nothing armed, as a ratio. A start runs from the command that
// starts the process until the main window shows the last order and its start-up step is done:
// the viewer shown and every message answered by scripted dialogs; the same from the main
// window's construction is printed beside it. Each start runs in a process of its own, the two
// kinds taking turns over the rounds.
//
//     bench_alerts [--keep DIR] [--rounds N] [--screen]   (21 rounds unless given)
//
// --screen (taken when QT_QPA_PLATFORM is xcb and the X server can be watched) times each start
// from outside as well: from the command to the last change on the X server's screen before it
// stays still for 400 ms, the goal then being that figure's. The start-up step then runs from its
// own timer, as in the program, and the caret does not blink (it would never let the screen settle):
//
//     Xvfb :78 -screen 0 1366x768x24 &   DISPLAY=:78 bench_alerts --screen --keep DIR
//
// With --screen a third kind of start runs in the same rounds, the floor a start with the checks
// cannot go under: the start without them, whose start-up step then shows a second window of the
// viewer's size with a text box and one line in it (its settings file is named floor.ini; by hand,
// DISPLAY=:78 bench_alerts --run DIR/plain DIR/floor.ini --hold). The start with the checks
// within 1.05 of that floor, round by round, stands for the goal when a loaded machine keeps the
// start itself above 1.15 of the start without them.
//
// --keep makes the two offices in DIR once and starts from them on later runs (and lets a
// profiler run one start: bench_alerts --run DIR/checks DIR/on.ini).
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"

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
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>


namespace {

using BenchTools::median;

const int Orders = 100000;
const int SharedTaskCount = 36;
const QDate LastDay(2026, 12, 15);

// The settings of one kind of start, written before the start (each put is a synced write the
// program's own start does not make).
void writeSettings(const QString& path, bool checks)
{
    Settings::setFilePath(path);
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
}

const int QuietMs = 400;

// The floor's settings file: the settings of a start without the checks, under a name of its own.
bool isFloor(const QString& settings)
{
    return QFileInfo(settings).fileName().startsWith(QLatin1String("floor."));
}

// The least a start with the checks adds on screen: a second window, of the viewer's size, with a
// text box holding a line.
QWidget* showSecondWindow()
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Floor"));
    auto* box = new QPlainTextEdit(window);
    box->setPlainText(QStringLiteral("Work Order # 1"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(box);
    window->setFixedSize(800, 600);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// One start with the settings at `settings`; prints the milliseconds and the number of messages
// and viewers it showed. `hold` keeps the windows up until the parent has seen the screen settle.
int runOne(const QString& folder, const QString& settings, bool hold)
{
    // A blinking caret would never let the screen settle.
    if (hold)
        QApplication::setCursorFlashTime(0);
    const BenchTools::ChildFolders own(folder, settings);
    Clock::setFixed(QDateTime(LastDay, QTime(9, 0)));
    ScriptedDialogs dialogs;

    QElapsedTimer t;
    t.start();
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        return 1;
    // The start-up step: rights, the alert report, the personal and shared tasks. Watched from
    // outside, from its own timer once the window has painted, as the program runs it.
    if (auto* step = hold ? main->findChild<QTimer*>(QStringLiteral("Timer3")) : nullptr) {
        QEventLoop ran;
        QObject::connect(step, &QTimer::timeout, &ran, [&] {
            if (!step->isActive())
                ran.quit();
        }, Qt::QueuedConnection);
        ran.exec();
    } else {
        main->Timer3_Timer();
    }
    std::unique_ptr<QWidget> second(hold && isFloor(settings) ? showSecondWindow() : nullptr);
    QCoreApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    BenchTools::printShown();
    if (Form1::caption(main->controls().txtWorkOrderNumber) != QString::number(Orders)) {
        QTextStream(stderr) << "the main window does not show the last order\n";
        return 1;
    }
    QTextStream(stdout) << ms << ' ' << dialogs.shown().size() << ' ' << (WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")) ? 1 : 0)
                        << Qt::endl;
    if (hold)
        BenchTools::keepShownUntilParentCloses();
    delete main;
    return 0;
}

struct Run
{
    double ms = 0;           // the whole process
    double screen = 0;       // the whole process to the screen settled, seen from outside
    double inProcess = 0;    // from the main window's construction
    double cpu = 0;          // the processor time of the whole process
    QString messages;
    QString viewer;
};

// Each start gets a fresh copy of its kind's settings.
bool start(const QString& folder, const QString& settings, bool screen, Run* run)
{
    const QString copy = settings + QStringLiteral(".run");
    QFile::remove(copy);
    if (!QFile::copy(settings, copy))
        return false;
    QByteArray rest;
    const QString program = QCoreApplication::applicationFilePath();
    QStringList args{QStringLiteral("--run"), folder, copy};
    if (screen)
        run->screen = BenchTools::timeToQuiet(program, args << QStringLiteral("--hold"), QuietMs, &run->ms, &rest, &run->cpu);
    else
        run->ms = BenchTools::timeToShown(program, args, &rest, &run->cpu);
    const QStringList parts = QString::fromLatin1(rest).simplified().split(u' ');
    if (run->ms < 0 || run->screen < 0 || parts.size() != 3)
        return false;
    run->inProcess = parts.at(0).toDouble();
    run->messages = parts.at(1);
    run->viewer = parts.at(2);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool screenAsked = std::find(argv + 1, argv + argc, std::string_view("--screen")) != argv + argc;
    if (screenAsked && !BenchTools::canWatchScreen()) {
        std::fputs("--screen needs an X server with the DAMAGE extension (DISPLAY) and a build with libXdamage\n", stderr);
        return 2;
    }
    BenchTools::Opening<> bench(argc, argv, screenAsked ? "xcb" : "offscreen");
    const auto run = [](const QStringList& v) { return runOne(v[0], v[1], v.size() == 3 && v[2] == u"--hold"); };
    if (const std::optional<int> child = bench.child({{"--run", 2, run}, {"--run", 3, run}}))
        return *child;

    QTextStream out(stdout);
    QTemporaryDir temporary;
    QString kept;
    int rounds = 21;
    bool screen = screenAsked || qgetenv("QT_QPA_PLATFORM") == "xcb";
    if (!bench.options("bench_alerts",
                       {{"--keep", "DIR", BenchTools::text(&kept)}, {"--rounds", "N", BenchTools::positive(&rounds)},
                        {"--screen", nullptr, BenchTools::flag(&screenAsked)}}))
        return 2;
    screen = screen && BenchTools::canWatchScreen();
    const bool keep = !kept.isEmpty();
    const QDir dir(keep ? kept : temporary.path());
    const QString withChecks = dir.filePath(QStringLiteral("checks"));
    const QString without = dir.filePath(QStringLiteral("plain"));
    const auto office = [](const QString& folder) { return QFile::exists(folder + QStringLiteral("/work.mdb")); };
    const bool made = keep && office(withChecks) && office(without);
    QElapsedTimer t;
    t.start();
    try {
        for (const QString& folder : {withChecks, without}) {
            if (made)
                break;
            OrderGeneratorOptions o;
            o.folder = folder;
            o.count = Orders;
            o.lastDay = LastDay;
            o.alertPercent = 10;
            OrderGenerator::generate(o);
        }
        Database db;
        db.open(QDir(withChecks).filePath(QStringLiteral("work.mdb")));
        for (int i = 0; i < SharedTaskCount && !made; ++i)   // a third due
            db.exec(QStringLiteral("INSERT INTO PublicTask (TaskName, TaskDate) VALUES (?, ?)"),
                    {QStringLiteral("SHARED TASK %1").arg(i + 1), LastDay.addDays(i % 3 == 0 ? -i : i + 1).toString(Qt::ISODate)});
    } catch (const VbError& e) {
        out << "generating the orders failed: " << e.description() << "\n";
        return 1;
    }
    const QString settingsOn = dir.filePath(QStringLiteral("on.ini"));
    const QString settingsOff = dir.filePath(QStringLiteral("off.ini"));
    writeSettings(settingsOn, true);
    writeSettings(settingsOff, false);
    out << (made ? "reused 2 x " : "generated 2 x ") << Orders << " orders (10% with alert dates) in " << t.elapsed() << " ms\n";
    out.flush();

    // Each start is a process of its own and the machine may be shared: enough rounds that one
    // slow start moves neither figure, and each round's two starts side by side, so that a machine
    // that slows for a while slows both.
    // On screen the floor takes its turn in each round as well.
    const QString settingsFloor = dir.filePath(QStringLiteral("floor.ini"));
    QFile::remove(settingsFloor);
    if (screen && !QFile::copy(settingsOff, settingsFloor)) {
        out << "the floor's settings could not be written\n";
        return 1;
    }
    const int kinds = screen ? 3 : 2;
    QList<double> on, off, onInside, offInside, paired, onCpu, offCpu, onScreen, offScreen, floorScreen;
    Run r;
    Run checked;
    for (int i = 0; i < rounds; ++i) {
        for (int k = 0; k < kinds; ++k) {
            const int kind = (i + k) % kinds;   // 0 without, 1 with the checks, 2 the floor
            const bool checks = kind == 1;
            if (!start(checks ? withChecks : without, kind == 2 ? settingsFloor : checks ? settingsOn : settingsOff, screen, &r)) {
                out << "the start " << (kind == 2 ? "of the floor" : checks ? "with the checks" : "without the checks") << " failed\n";
                return 1;
            }
            if (kind == 2) {
                floorScreen << r.screen;
                continue;
            }
            if (checks)
                checked = r;
            (checks ? on : off) << r.ms;
            (checks ? onInside : offInside) << r.inProcess;
            (checks ? onCpu : offCpu) << r.cpu;
            (checks ? onScreen : offScreen) << r.screen;
        }
        paired << on.last() / off.last();
    }
    r = checked;
    const double a = median(on);
    const double b = median(off);
    out << QStringLiteral("start to last order shown and start-up step done, median of %1, load %2:\n")
               .arg(rounds)
               .arg(BenchTools::loadAverage(), 0, 'f', 2);
    out << QStringLiteral("                                   whole process   from the window\n");
    out << QStringLiteral("  checks off, nothing armed        %1 ms %2 ms\n").arg(b, 10, 'f', 1).arg(median(offInside), 12, 'f', 1);
    out << QStringLiteral("  checks on, 15 slots, %1 shared   %2 ms %3 ms (%4 messages, viewer %5)\n")
               .arg(SharedTaskCount)
               .arg(a, 10, 'f', 1)
               .arg(median(onInside), 12, 'f', 1)
               .arg(r.messages, r.viewer == QLatin1String("1") ? QStringLiteral("shown") : QStringLiteral("not shown"));
    if (screen)
        out << QStringLiteral("  on screen, settled for %1 ms:    checks off %2 ms, checks on %3 ms, floor %4 ms\n")
                   .arg(QuietMs)
                   .arg(median(offScreen), 0, 'f', 1)
                   .arg(median(onScreen), 0, 'f', 1)
                   .arg(median(floorScreen), 0, 'f', 1);
    out.flush();
    if (screen) {
        BenchTools::printGoal("start with the alert checks / without (on screen, round by round)",
                              BenchTools::medianOfRatios(onScreen, offScreen), 1.15);
        // Where the machine's load keeps the start above its goal, 1.05 of the floor does.
        BenchTools::printFigure("  the same / the floor (1.05 would do)", BenchTools::medianOfRatios(onScreen, floorScreen));
        BenchTools::printFigure("  the floor / the start without the checks", BenchTools::medianOfRatios(floorScreen, offScreen));
        BenchTools::printFigure("  the whole process, round by round", median(paired));
    } else {
        BenchTools::printGoal("start with the alert checks / without (whole process, round by round)", median(paired), 1.15);
    }
    BenchTools::printFigure("  the same, the ratio of the medians", a / b);
    BenchTools::printFigure("  the same from the window's construction", median(onInside) / median(offInside));
    BenchTools::printFigure("  processor time of the whole process, round by round", BenchTools::medianOfRatios(onCpu, offCpu));
    return 0;
}
