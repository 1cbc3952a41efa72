// bench_saves [--size N] [--rounds R] [--folder F]
// Prints, for the 100-order office and one of N orders (1,000,000 by default): Update Record on the
// entry screen timed from its key (Alt+R, sent to the active window as the window system sends it)
// to the write's commit, and to the window settled (the save's handler returned and the events it
// left handled), for an edited order (the last one, as the start shows it, its description
// retyped) and for a new order. Each office runs in a process of its own; the two take turns over
// the rounds, and which goes first alternates. Every figure is the median over the rounds of each
// round's median, printed with the ratio to the 100-order office, its goal and the machine's load.
// The offices are generated into F (a temporary folder without it) and reused from there.
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPlainTextEdit>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sqlite3.h>

namespace {

constexpr double Goal = 1.2;
constexpr int SavesPerRun = 9;

qint64 g_committed = 0;   // monotonic ns of the last commit on the program's connection

int onCommit(void*)
{
    g_committed = BenchTools::monotonicNs();
    return 0;
}

struct Timing
{
    double commitMs = -1;
    double settledMs = -1;
};

// Alt+R to the active window, or a click of the button; the clock stops at the commit and once the
// handler has returned and the events it posted are handled (an animated click runs the handler
// from a timer).
Timing pressUpdate(QAbstractButton* update, bool byKey)
{
    qint64 returned = 0;
    const QMetaObject::Connection c = QObject::connect(update, &QAbstractButton::clicked, [&] { returned = BenchTools::monotonicNs(); });
    g_committed = 0;
    const qint64 start = BenchTools::monotonicNs();
    if (byKey)
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_R, Qt::AltModifier);
    else
        QTest::mouseClick(update, Qt::LeftButton);
    const bool done = QTest::qWaitFor([&] { return returned != 0; }, 5000);
    QObject::disconnect(c);
    if (!done || g_committed == 0) {
        QTextStream(stderr) << "done " << done << " committed " << g_committed << " active "
                            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QStringLiteral("none"))
                            << " enabled " << update->isEnabled() << "\n";
        return {};
    }
    const qint64 drainStart = BenchTools::monotonicNs();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const qint64 drained = BenchTools::monotonicNs() - drainStart;
    return {double(g_committed - start) / 1e6, double(returned - start + drained) / 1e6};
}

int runOne(const QString& folder, int count)
{
    QTextStream out(stdout);
    const BenchTools::ChildFolders own(folder);
    ScriptedDialogs dialogs;

    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        return 1;
    main->show();
    QApplication::setActiveWindow(main);
    if (!QTest::qWaitForWindowActive(main) || Form1::caption(main->controls().txtWorkOrderNumber) != QString::number(count)) {
        out << "the main window is not active on the last order\n";
        return 1;
    }
    const QVariant handle = main->conn.handle().driver()->handle();
    sqlite3* engine = handle.isValid() ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
    if (!engine) {
        out << "no engine handle\n";
        return 1;
    }
    sqlite3_commit_hook(engine, &onCommit, nullptr);
    // The start's own steps, their messages (the company not set up) and the tip of the day: the
    // clerk closes it and works in the main window.
    QTest::qWait(300);
    dialogs.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != main && w->isWindow() && w->isVisible())
            w->close();
    }
    QApplication::setActiveWindow(main);
    if (!QTest::qWaitForWindowActive(main)) {
        out << "the main window is not active\n";
        return 1;
    }
    auto* update = main->controls().cmdUpdateRecord;
    auto* description = main->controls().txtWorkOrderToBeDone;

    QHash<QString, QList<double>> figures;
    const QString before = description->toPlainText();
    for (int i = 0; i < 2 * SavesPerRun; ++i) {
        const QString by = i % 2 ? QStringLiteral("Click") : QStringLiteral("Key");
        description->setPlainText(before + QStringLiteral(" EDITED %1").arg(i));
        const Timing t = pressUpdate(update, i % 2 == 0);
        if (t.commitMs < 0 || !dialogs.shown().isEmpty()) {
            out << "the edited order was not saved" << (dialogs.shown().isEmpty() ? QString() : u": " + dialogs.lastText()) << "\n";
            return 1;
        }
        figures[QStringLiteral("editCommit") + by] << t.commitMs;
        figures[QStringLiteral("editSettled") + by] << t.settledMs;
    }
    for (int i = 0; i < 2 * SavesPerRun; ++i) {
        const QString by = i % 2 ? QStringLiteral("Click") : QStringLiteral("Key");
        main->cmdNewWorkOrder_Click();
        Form1::setCaption(main->controls().txtUnitNumber, QStringLiteral("101"));
        Form1::setCaption(main->controls().txtCallInDate, QStringLiteral("12/15/2026"));
        description->setPlainText(QStringLiteral("BENCH %1").arg(i));
        const Timing t = pressUpdate(update, i % 2 == 0);
        if (t.commitMs < 0 || Form1::caption(main->controls().txtWorkOrderNumber) != QString::number(count + 1)) {
            out << "the new order was not saved as " << count + 1 << "\n";
            return 1;
        }
        figures[QStringLiteral("newCommit") + by] << t.commitMs;
        figures[QStringLiteral("newSettled") + by] << t.settledMs;
        // The next save starts from the same office; the program's own connection, so that the
        // browse has nothing of another's to catch up with.
        main->conn.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID = ?"), {count + 1});
    }
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        out << it.key() << ' ' << BenchTools::median(it.value()) << ' ';
    out << "\n";
    out.flush();
    sqlite3_commit_hook(engine, nullptr, nullptr);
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
    int large = 1000000;
    int rounds = 7;
    QString folder;
    if (!bench.options("bench_saves", {{"--size", "N", BenchTools::positive(&large, 100)},
                                       {"--rounds", "R", BenchTools::positive(&rounds)},
                                       {"--folder", "F", BenchTools::text(&folder)}}))
        return 2;
    QTemporaryDir temporary;
    const QDir dir(folder.isEmpty() ? temporary.path() : folder);
    const QList<int> sizes{100, large};
    const auto installOf = [&](int count) { return dir.filePath(QStringLiteral("install%1").arg(count)); };
    for (int count : sizes) {
        if (!OrderGenerator::keepOffice(installOf(count), count, QDate(2026, 12, 15), out))
            return 1;
    }
    out.flush();

    QStringList names;
    for (const char* by : {"Key", "Click"}) {
        for (const char* what : {"editCommit", "editSettled", "newCommit", "newSettled"})
            names << QString::fromLatin1(what) + QString::fromLatin1(by);
    }
    QHash<int, QHash<QString, QList<double>>> figures;   // [size][name]: one median per round
    QList<double> loads;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            const int count = sizes.at((round + i) % 2);
            QByteArray output;
            BenchTools::timeProcess(QCoreApplication::applicationFilePath(),
                                    {QStringLiteral("--run"), installOf(count), QString::number(count)}, &output);
            const QStringList parts = QString::fromLatin1(output).simplified().split(u' ');
            if (parts.size() != 2 * names.size()) {
                out << "the run over " << count << " orders failed: " << output << "\n";
                return 1;
            }
            for (qsizetype p = 0; p + 1 < parts.size(); p += 2)
                figures[count][parts.at(p)] << parts.at(p + 1).toDouble();
        }
        loads << BenchTools::loadAverage();
    }

    const auto med = [&](int count, const QString& name) { return BenchTools::median(figures[count][name]); };
    out << QStringLiteral("medians of %1 rounds of %2 saves, load %3 to %4\n")
               .arg(rounds)
               .arg(SavesPerRun)
               .arg(*std::min_element(loads.cbegin(), loads.cend()), 0, 'f', 2)
               .arg(*std::max_element(loads.cbegin(), loads.cend()), 0, 'f', 2);
    const QString largeCaption = QStringLiteral("%L1 orders").arg(large);
    out << QStringLiteral("  %1 %2 %3\n").arg(QString(), -44).arg(QStringLiteral("100 orders"), 12).arg(largeCaption, 18);
    QList<std::pair<QString, QString>> rows;
    for (const QString& name : names) {
        const QString by = name.endsWith(QLatin1String("Key")) ? QStringLiteral("Alt+R") : QStringLiteral("click");
        rows << std::pair{QStringLiteral("%1 order: %2 to %3")
                              .arg(name.startsWith(QLatin1String("edit")) ? QStringLiteral("edited") : QStringLiteral("new"), by,
                                   name.contains(QLatin1String("Commit")) ? QStringLiteral("commit") : QStringLiteral("window settled")),
                          name};
    }
    for (const auto& [what, name] : rows)
        out << QStringLiteral("  %1 %2 %3\n")
                   .arg(what, -44)
                   .arg(QStringLiteral("%1 ms").arg(med(100, name), 0, 'f', 2), 12)
                   .arg(QStringLiteral("%1 ms").arg(med(large, name), 0, 'f', 2), 18);
    out.flush();
    for (const auto& [what, name] : rows) {
        const QByteArray line = QStringLiteral("%1, %2 / 100").arg(what, largeCaption).toUtf8();
        BenchTools::printGoal(line.constData(), med(large, name) / med(100, name), Goal);
    }
    return 0;
}
