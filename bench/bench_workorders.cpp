// Prints, for 100 and 100,000 work orders: the time from the command that starts the program to
// the main window showing the last order (the whole process: exec, libraries, log-in free start,
// the browse opened), the time of the first/last/next/previous moves with fillfields, the time
// of one New + Update Record, and the peak memory. Every start is a process of its own, so that
// the peak memory is that size's alone; the sizes take turns over the rounds (which goes first
// alternates too), and each figure is the median of its rounds, printed with its ratio, its goal
// and the machine's load.
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"

#include <QElapsedTimer>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>


namespace {

// VmHWM: ru_maxrss of a process started by fork and exec carries the parent's high-water mark.
using BenchTools::peakKilobytes;

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

int runOne(const QString& folder, int count)
{
    QTextStream out(stdout);
    const BenchTools::ChildFolders own(folder);
    ScriptedDialogs dialogs;
    const long before = peakKilobytes();

    QElapsedTimer t;
    t.start();
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        return 1;
    QCoreApplication::processEvents();
    const double startMs = msSince(t);
    BenchTools::printShown();
    if (Form1::caption(main->controls().txtWorkOrderNumber) != QString::number(count)) {
        out << "the main window does not show the last order: it shows " << Form1::caption(main->controls().txtWorkOrderNumber) << "\n";
        return 1;
    }

    const int rounds = 200;
    auto timeMoves = [&](auto&& move) {
        QElapsedTimer m;
        m.start();
        for (int i = 0; i < rounds; ++i) {
            move(i);
            main->fillfields();
        }
        return msSince(m) / rounds;
    };
    // First and last alternate, so every move reads its row afresh.
    const double firstMs = timeMoves([&](int i) { i % 2 ? main->rsBrowse->moveLast() : main->rsBrowse->moveFirst(); });
    const double lastMs = timeMoves([&](int i) { i % 2 ? main->rsBrowse->moveFirst() : main->rsBrowse->moveLast(); });
    main->rsBrowse->moveFirst();
    const int steps = qMin(rounds, count - 1);
    QElapsedTimer m;
    m.start();
    for (int i = 0; i < steps; ++i) {
        main->rsBrowse->moveNext();
        main->fillfields();
    }
    const double nextMs = msSince(m) / qMax(1, steps);
    main->rsBrowse->moveLast();
    m.restart();
    for (int i = 0; i < steps; ++i) {
        main->rsBrowse->movePrevious();
        main->fillfields();
    }
    const double previousMs = msSince(m) / qMax(1, steps);

    // One new order: count + 1 in the write transaction, then the browse reopened and found.
    m.restart();
    main->cmdNewWorkOrder_Click();
    Form1::setCaption(main->controls().txtUnitNumber, QStringLiteral("101"));
    Form1::setCaption(main->controls().txtCallInDate, QStringLiteral("12/15/2026"));
    main->controls().txtWorkOrderToBeDone->setPlainText(QStringLiteral("BENCH"));
    const bool saved = main->cmdUpdateRecord_Click();
    const double saveMs = msSince(m);
    if (!saved || Form1::caption(main->controls().txtWorkOrderNumber) != QString::number(count + 1)) {
        out << "the new order was not saved as " << count + 1 << "\n";
        return 1;
    }
    // The next round starts from the same orders.
    main->conn.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID = ?"), {count + 1});

    out << "inprocess " << startMs << " first " << firstMs << " last " << lastMs << " next " << nextMs << " previous " << previousMs
        << " save " << saveMs << " peak " << double(peakKilobytes()) / 1024 << " before " << double(before) / 1024 << "\n";
    out.flush();
    delete main;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv);
    if (const std::optional<int> child = bench.child({{"--run", 2, [](const QStringList& v) { return runOne(v[0], v[1].toInt()); }}}))
        return *child;

    QTextStream out(stdout);
    const QList<int> sizes{100, 100000};
    QTemporaryDir dir;
    for (int count : sizes) {
        if (!OrderGenerator::keepOffice(dir.filePath(QStringLiteral("install%1").arg(count)), count, QDate(2026, 12, 15), out))
            return 1;
    }
    out.flush();

    // figures[size][name]: one value per round.
    QHash<int, QHash<QString, QList<double>>> figures;
    // A start lasts a few hundred milliseconds: rounds enough that a few slow ones move no median.
    const int rounds = 15;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            const int count = sizes.at((round + i) % 2);
            QByteArray rest;
            double cpu = 0;
            const double ms = BenchTools::timeToShown(QCoreApplication::applicationFilePath(),
                                                      {QStringLiteral("--run"), dir.filePath(QStringLiteral("install%1").arg(count)),
                                                       QString::number(count)},
                                                      &rest, &cpu);
            if (ms < 0) {
                out << "the run over " << count << " orders failed\n" << rest;
                return 1;
            }
            figures[count][QStringLiteral("start")] << ms;
            figures[count][QStringLiteral("cpu")] << cpu;
            const QStringList parts = QString::fromLatin1(rest).simplified().split(u' ');
            for (qsizetype p = 0; p + 1 < parts.size(); p += 2)
                figures[count][parts.at(p)] << parts.at(p + 1).toDouble();
        }
    }

    const auto med = [&](int count, const char* name) { return BenchTools::median(figures[count][QString::fromLatin1(name)]); };
    out << QStringLiteral("medians of %1 rounds, load %2\n").arg(rounds).arg(BenchTools::loadAverage(), 0, 'f', 2);
    out << QStringLiteral("  %1 %2 %3\n").arg(QString(), -42).arg(QStringLiteral("100 orders"), 14).arg(QStringLiteral("100,000 orders"), 16);
    const auto row = [&](const char* what, const char* name, int decimals, const char* unit) {
        out << QStringLiteral("  %1 %2 %3\n")
                   .arg(QString::fromLatin1(what), -42)
                   .arg(QStringLiteral("%1 %2").arg(med(100, name), 0, 'f', decimals).arg(QLatin1String(unit)), 14)
                   .arg(QStringLiteral("%1 %2").arg(med(100000, name), 0, 'f', decimals).arg(QLatin1String(unit)), 16);
    };
    row("start to last order shown (whole process)", "start", 1, "ms");
    row("the same inside the process (from Form1)", "inprocess", 1, "ms");
    row("first + fillfields", "first", 3, "ms");
    row("last + fillfields", "last", 3, "ms");
    row("next + fillfields", "next", 3, "ms");
    row("previous + fillfields", "previous", 3, "ms");
    row("New + Update Record", "save", 1, "ms");
    row("peak memory", "peak", 1, "MB");
    row("peak memory before the window", "before", 1, "MB");
    out.flush();
    const auto each = [&](int count, const char* name) { return figures[count][QString::fromLatin1(name)]; };
    BenchTools::printGoal("start to last order, 100,000 / 100 orders (whole process, round by round)",
                          BenchTools::medianOfRatios(each(100000, "start"), each(100, "start")), 1.1);
    BenchTools::printFigure("  the same, the ratio of the medians", med(100000, "start") / med(100, "start"));
    BenchTools::printFigure("  the same inside the process", med(100000, "inprocess") / med(100, "inprocess"));
    BenchTools::printFigure("  processor time of the whole process, round by round",
                            BenchTools::medianOfRatios(each(100000, "cpu"), each(100, "cpu")));
    return 0;
}
