// Prints, for 100 and 100,000 work orders: the time from start to the main window showing the
// last order, the time of the first/last/next/previous moves with fillfields, the time of one
// New + Update Record, and the peak memory. Each size runs in a process of its own, so that
// the peak memory is that size's alone.
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "app/Subsystems.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"

#include <QApplication>
#include <QElapsedTimer>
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
    QTemporaryDir own;
    Environment::setInstallFolder(folder);
    Environment::setTempFolder(own.filePath(QStringLiteral("temp")));
    Settings::setFilePath(own.filePath(QStringLiteral("settings.ini")));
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
    if (main->caption(QStringLiteral("txtWorkOrderNumber")) != QString::number(count)) {
        out << "the main window does not show the last order\n";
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
    main->setCaption(QStringLiteral("txtUnitNumber"), QStringLiteral("101"));
    main->setCaption(QStringLiteral("txtCallInDate"), QStringLiteral("12/15/2026"));
    main->control<QPlainTextEdit>(QStringLiteral("txtWorkOrderToBeDone"))->setPlainText(QStringLiteral("BENCH"));
    const bool saved = main->cmdUpdateRecord_Click();
    const double saveMs = msSince(m);
    if (!saved || main->caption(QStringLiteral("txtWorkOrderNumber")) != QString::number(count + 1)) {
        out << "the new order was not saved as " << count + 1 << "\n";
        return 1;
    }

    out << QStringLiteral("N = %1\n").arg(count);
    out << QStringLiteral("  start to last order shown  %1 ms\n").arg(startMs, 0, 'f', 1);
    out << QStringLiteral("  first + fillfields         %1 ms\n").arg(firstMs, 0, 'f', 3);
    out << QStringLiteral("  last + fillfields          %1 ms\n").arg(lastMs, 0, 'f', 3);
    out << QStringLiteral("  next + fillfields          %1 ms\n").arg(nextMs, 0, 'f', 3);
    out << QStringLiteral("  previous + fillfields      %1 ms\n").arg(previousMs, 0, 'f', 3);
    out << QStringLiteral("  New + Update Record        %1 ms\n").arg(saveMs, 0, 'f', 1);
    out << QStringLiteral("  peak memory                %1 MB (%2 MB before the window)\n")
               .arg(double(peakKilobytes()) / 1024, 0, 'f', 1)
               .arg(double(before) / 1024, 0, 'f', 1);
    out.flush();
    delete main;
    return 0;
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
        return runOne(args.at(2), args.at(3).toInt());

    QTextStream out(stdout);
    for (int count : {100, 100000}) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("install"));
        QElapsedTimer t;
        t.start();
        try {
            OrderGeneratorOptions o;
            o.folder = folder;
            o.count = count;
            o.lastDay = QDate(2026, 12, 15);
            OrderGenerator::generate(o);
        } catch (const VbError& e) {
            out << "generating " << count << " orders failed: " << e.description() << "\n";
            return 1;
        }
        out << "generated " << count << " orders in " << t.elapsed() << " ms\n";
        out.flush();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--run"), folder, QString::number(count)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            out << "the run over " << count << " orders failed\n";
            return 1;
        }
    }
    return 0;
}
