// Three typical screening reports at 100,000 work orders, from the menu command to the viewer
// showing the text, beside the SQLite library in this process writing the same selection to a file.
//
// Then the all-orders report (every order with its completed work) at 100 orders and at each size,
// in processes of their own, alternated: from the menu command to the viewer's first text (a long
// report shows its start while the rest is written; the first report of the process and the
// slowest of the later ones) and to its full load beside the same selection written in process,
// a find beside grep -c on the file, and the peak memory.
//
//   bench_screening [--size N]... [--rounds R] [--processes P] [--keep DIR]
//     sizes default to 100000 and 1000000; R reports per process (default 3; 10 shows the tenth
//     since the start); P processes per size (default 5); DIR keeps the generated offices for the
//     next run (DIR/orders-N). Needs grep on the PATH.
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "reports/ScreeningMenus.h"
#include "shell/Form1.h"
#include "common/reports/ReportTextView.h"
#include "common/reports/ReportWindow.h"
#include "common/reports/frmScreenForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using BenchTools::median;

const QString EngineColumns = QStringLiteral(
    "OrderID, UnitNumber, DateEntered, DateCompleted, TenantName, WorkOrder, WorkDone, AssignedTo, Time_In, Time_Out, "
    "Future3, Total_Man_Hours, AssignedTo2, Time_In2, Time_Out2, Cost_Of_Repair2, Total_Man_Hours2, AssignedTo3, Time_In3, "
    "Time_Out3, Cost_Of_Repair3, Total_Man_Hours3, AssignedTo4, Time_In4, Time_Out4, Cost_Of_Repair4, Total_Man_Hours4, "
    "Category");

// The statement with its values written in, for the command-line tool.
QString literalSql(const SelectionStatement& s)
{
    return BenchTools::literalSql(s.sql, s.params);
}

struct Case
{
    const char* label;
    const char* item;
    QStringList answers;
    ScreenReport kind;
};

ScreeningRequest requestFor(ScreeningMenus* menus, ScreenReport kind)
{
    ScreeningRequest request;
    request.values = menus->values();
    const ScreenReportInfo info = SelectionTable::info(kind);
    request.kind = kind;
    request.title = SelectionTable::title(kind, request.values);
    request.withCompleted = info.withCompleted;
    request.totalManHours = info.totalManHours;
    request.personManHoursOnly = info.personManHoursOnly;
    return request;
}

const ScreenReport AllOrders = ScreenReport::AllAllDatesWithWork;

// When the report's text is first on screen: the end of the first paint of a viewer's text that
// holds lines, on `clock`. The filter paints it itself, so as to take the time once it is drawn.
class FirstText final : public QObject
{
public:
    explicit FirstText(const QElapsedTimer& clock)
        : m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    void reset() { m_at = -1; }
    double at() const { return m_at; }   // ms, -1 before

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_at >= 0 || m_painting || event->type() != QEvent::Paint)
            return false;
        auto* view = qobject_cast<ReportTextView*>(watched->parent());
        if (!view || view->viewport() != watched || view->lineCount() < 2)
            return false;
        m_painting = true;
        QCoreApplication::sendEvent(watched, event);
        m_painting = false;
        m_at = m_clock.nsecsElapsed() / 1e6;
        return true;
    }

private:
    const QElapsedTimer& m_clock;
    double m_at = -1;
    bool m_painting = false;
};

// One process: the all-orders report over the work orders of `install`, from the menu command,
// `rounds` times, each beside the same selection written by the SQLite library in this process
// (the two alternate which goes first). Prints one line:
// orders bytes lines shown loaded anchor findAbsent findLast grepAbsent grepLast peakKB ratio,
// the ratio being the median of each round's loaded / its own anchor, taken side by side.
constexpr int Figures = 14;

int allOrdersRun(const QString& install, const QString& temp, int rounds)
{
    Environment::setInstallFolder(install);
    Environment::setTempFolder(temp);
    Settings::setFilePath(QDir(temp).filePath(QStringLiteral("settings.ini")));
    ScriptedDialogs dialogs;
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        qFatal("the main window did not load");
    QApplication::processEvents();
    ScreeningMenus* menus = ScreeningMenus::of(*main);
    BenchTools::SqliteAnchor anchor(Environment::installFile(QStringLiteral("work.mdb")));
    const ScreeningRequest request = requestFor(menus, AllOrders);
    QString sql = literalSql(SelectionTable::select(request.title, request.values, AllOrders));
    sql.replace(QStringLiteral("SELECT * "), QStringLiteral("SELECT ") + EngineColumns + u' ');
    const QString rawFile = QDir(temp).filePath(QStringLiteral("raw.txt"));

    QList<double> shown, loaded, raw, absent, last, grepAbsent, grepLast, ratio;
    QString file = Environment::tempFile(QStringLiteral("report.vlm"));
    qint64 records = 0;
    int lines = 0;
    QString lastOrder;
    QElapsedTimer clock;
    FirstText firstText(clock);
    for (int round = 0; round < rounds; ++round) {
        frmScreenForm::unloadViewer();
        QApplication::processEvents();
        if (round % 2 == 0)
            raw << anchor.time({sql}, rawFile);
        // From the menu command: the viewer's first text, then all of it loaded.
        firstText.reset();
        clock.start();
        menus->runItem(QStringLiteral("mnuScreenAllTickwellAllWithCompleted"));
        auto* viewer = qobject_cast<frmScreenForm*>(WindowRegistry::instance().find(QStringLiteral("frmScreenForm")));
        if (!viewer)
            qFatal("no viewer after the all-orders report: %s", qPrintable(dialogs.texts().join(u'\n')));
        QApplication::processEvents();
        shown << (firstText.at() >= 0 ? firstText.at() : clock.nsecsElapsed() / 1e6);
        while (viewer->isLoading())
            QApplication::processEvents();
        loaded << clock.nsecsElapsed() / 1e6;
        if (round % 2 == 1)
            raw << anchor.time({sql}, rawFile);
        ratio << loaded.last() / raw.last();
        if (!dialogs.unexpected().isEmpty())
            qFatal("%s", qPrintable(dialogs.unexpected().join(u'\n')));
        const QString caption = viewer->windowTitle();
        records = caption.mid(caption.lastIndexOf(u'(') + 1).remove(u',').remove(u')').toLongLong();
        ReportTextView* box = viewer->textBox();
        lines = box->lineCount();
        for (int l = lines - 1; l >= 0 && lastOrder.isEmpty(); --l) {
            const QString text = box->lineText(l);
            const qsizetype at = text.indexOf(QLatin1String("Work Order # "));
            if (at >= 0)
                lastOrder = text.mid(at).section(u' ', 0, 3);   // "Work Order # n"
        }
        // The two finds alternate, so each starts at the top as a fresh search does.
        auto* search = viewer->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        auto* find = viewer->findChild<QPushButton*>(QStringLiteral("cmdFindText"));
        search->setText(QStringLiteral("NO SUCH TEXT IN ANY ORDER"));
        clock.restart();
        find->click();
        absent << clock.nsecsElapsed() / 1e6;
        search->setText(lastOrder.toUpper() + u' ');
        clock.restart();
        find->click();
        last << clock.nsecsElapsed() / 1e6;
        if (box->textCursor().selectedText().compare(lastOrder + u' ', Qt::CaseInsensitive) != 0)
            qFatal("the find did not reach the last order");
        grepAbsent << BenchTools::timeProcess(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-F"),
                                                                        QStringLiteral("NO SUCH TEXT IN ANY ORDER"), file});
        grepLast << BenchTools::timeProcess(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-F"), lastOrder + u' ', file});
        dialogs.clear();
    }
    const double laterShown = shown.size() > 1 ? *std::max_element(shown.begin() + 1, shown.end()) : shown.first();
    std::printf("%lld %lld %d %.3f %.3f %.3f %.3f %.3f %.3f %.3f %ld %.4f %.3f %.3f\n", static_cast<long long>(records),
                static_cast<long long>(QFileInfo(file).size()), lines, median(shown), median(loaded), median(raw), median(absent),
                median(last), median(grepAbsent), median(grepLast), BenchTools::peakKilobytes(), median(ratio), shown.first(),
                laterShown);
    std::fflush(stdout);
    for (const QString& name : WindowRegistry::instance().loadedNames())
        delete WindowRegistry::instance().find(name);
    return 0;
}

QList<double> allOrdersIn(const QString& install, const QString& temp, int rounds)
{
    QDir().mkpath(temp);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--all-orders"), install, temp, QString::number(rounds)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("the all-orders run over %s failed", qPrintable(install));
    QList<double> figures;
    for (const QByteArray& f : child.readAllStandardOutput().simplified().split(' '))
        figures << f.toDouble();
    if (figures.size() != Figures)
        qFatal("the all-orders run printed no figures");
    return figures;
}

} // namespace

namespace {

// A work.mdb of `orders` orders in `folder`, made unless it is there already.
void makeOffice(const QString& folder, int orders)
{
    const QString workMdb = QDir(folder).filePath(QStringLiteral("work.mdb"));
    if (QFileInfo::exists(workMdb))
        return;
    QElapsedTimer clock;
    clock.start();
    OrderGeneratorOptions generated;
    generated.folder = folder;
    generated.count = orders;
    generated.lastDay = QDate(2026, 12, 15);
    OrderGenerator::generate(generated);
    {
        Database db;
        db.open(workMdb);
        db.exec(QStringLiteral("ANALYZE"));
    }
    std::printf("work.mdb with %d orders made by the order generator in %.1f s (%.1f MB)\n", orders, clock.elapsed() / 1000.0,
                QFileInfo(workMdb).size() / 1e6);
    std::fflush(stdout);
}

// The three typical reports at `install`, from the menu command, beside the SQLite library.
void typicalReports(const QString& root, const QString& install)
{
    const int runs = 5;
    Environment::setInstallFolder(install);
    Environment::setTempFolder(QDir(root).filePath(QStringLiteral("temp")));
    Settings::setFilePath(QDir(root).filePath(QStringLiteral("settings.ini")));
    const QString workMdb = Environment::installFile(QStringLiteral("work.mdb"));
    QElapsedTimer clock;
    clock.start();
    ScriptedDialogs dialogs;
    BenchTools::SqliteAnchor anchor(workMdb);
    FirstText firstText(clock);
    auto* main = new Form1;
    if (!main->load())
        qFatal("the main window did not load");
    QApplication::processEvents();
    ScreeningMenus* menus = ScreeningMenus::of(*main);
    if (!menus)
        qFatal("no screening menus");

    const QList<Case> cases = {
        {"all outstanding", "mnuScreenOustandingAllDates", {}, ScreenReport::OutstandingAllUnitsAllDates},
        {"unit with a date range", "mnuScreenByUNitAndDate", {"101", "01/01/2025", "12/31/2025"}, ScreenReport::UnitWithDates},
        {"person with man hours", "mnuScreenByServicePersonWithCompletedandTotalManHours", {"JOE"},
         ScreenReport::PersonAllDatesWithWorkAndHours},
    };

    // shown: from the menu command until the viewer shows the report's text; loaded: until the viewer
    // has read all of it; sqlite3: the SQLite library in this process writing the same selection to a file.
    // engine: the report and CSV files alone, without the viewer.
    std::printf("\n%-24s %7s %9s %9s %9s %9s %7s %7s\n", "report", "rows", "shown ms", "loaded ms", "engine ms", "sqlite3",
                "ratio", "loaded");
    bool allWithinGoal = true;
    for (const Case& c : cases) {
        QList<double> shown, loaded, engine, raw;
        qint64 rows = 0;
        QString sql;
        for (int run = 0; run < runs; ++run) {
            dialogs.clear();
            for (const QString& a : c.answers)
                dialogs.answerInput(a);
            firstText.reset();
            clock.restart();
            menus->runItem(QString::fromLatin1(c.item));
            auto* viewer = qobject_cast<ReportWindow*>(WindowRegistry::instance().find(QStringLiteral("frmScreenForm")));
            if (!viewer)
                qFatal("no viewer after %s: %s", c.item, qPrintable(dialogs.texts().join(u'\n')));
            // A long report shows its first screen while the rest is written; a short one once it
            // is, and the viewer reads the rest in the background.
            QApplication::processEvents();
            shown << (firstText.at() >= 0 ? firstText.at() : clock.nsecsElapsed() / 1e6);
            while (viewer->isLoading())
                QApplication::processEvents();
            loaded << clock.nsecsElapsed() / 1e6;
            // The caption ends in the count of the orders listed: "title (1,234)".
            const QString caption = viewer->windowTitle();
            rows = caption.mid(caption.lastIndexOf(u'(') + 1).remove(u',').remove(u')').toLongLong();
            if (!dialogs.unexpected().isEmpty())
                qFatal("%s", qPrintable(dialogs.unexpected().join(u'\n')));

            if (run == 0) {
                ScreeningValues v = menus->values();
                if (c.kind == ScreenReport::UnitWithDates) {
                    v.reportUnitNumber = v.unitNumber;
                    v.startDate = c.answers.at(1);
                    v.endDate = c.answers.at(2);
                }
                sql = literalSql(SelectionTable::select(SelectionTable::title(c.kind, v), v, c.kind));
                // The columns the engine reads, so that both fetch the same values.
                sql.replace(QStringLiteral("SELECT * "), QStringLiteral("SELECT ") + EngineColumns + u' ');
            }
            // The engine alone: the two files, no window.
            {
                ScreeningRequest request;
                request.values = menus->values();
                if (c.kind == ScreenReport::UnitWithDates) {
                    request.values.reportUnitNumber = request.values.unitNumber;
                    request.values.startDate = c.answers.at(1);
                    request.values.endDate = c.answers.at(2);
                }
                const ScreenReportInfo info = SelectionTable::info(c.kind);
                request.kind = c.kind;
                request.title = SelectionTable::title(c.kind, request.values);
                request.withCompleted = info.withCompleted;
                request.totalManHours = info.totalManHours;
                request.personManHoursOnly = info.personManHoursOnly;
                clock.restart();
                writeScreeningReport(main->conn, request, menus->fields());
                engine << clock.nsecsElapsed() / 1e6;
            }
            raw << anchor.time({sql}, QDir(root).filePath(QStringLiteral("raw.txt")));
        }
        const double ratio = median(shown) / median(raw);
        allWithinGoal = allWithinGoal && ratio <= 3.0;
        std::printf("%-24s %7lld %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f\n", c.label, static_cast<long long>(rows), median(shown),
                    median(loaded), median(engine), median(raw), ratio, median(loaded) / median(raw));
    }
    std::printf("\nmedian of %d runs; goal (shown within 3 times the query in process): %s, load %.2f\n", runs,
                allWithinGoal ? "met" : "NOT met", BenchTools::loadAverage());
    for (const QString& name : WindowRegistry::instance().loadedNames())
        delete WindowRegistry::instance().find(name);

}

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv);
    if (const std::optional<int> child =
            bench.child({{"--all-orders", 3, [](const QStringList& v) { return allOrdersRun(v[0], v[1], v[2].toInt()); }}}))
        return *child;
    QList<int> sizes;
    int rounds = 3;
    int processes = 5;
    QString keep;
    const auto size = [&sizes](const QString& value) {
        sizes << std::max(1, value.toInt());
        return true;
    };
    if (!bench.options("bench_screening", {{"--size", "N", size},
                                           {"--rounds", "R", BenchTools::positive(&rounds)},
                                           {"--processes", "P", BenchTools::positive(&processes)},
                                           {"--keep", "DIR", BenchTools::text(&keep)}}))
        return 2;
    if (sizes.isEmpty())
        sizes = {100000, 1000000};

    QTemporaryDir temporary;
    const QString root = temporary.path();
    const QString offices = keep.isEmpty() ? root : keep;
    auto officeOf = [&offices](int orders) { return QDir(offices).filePath(QStringLiteral("orders-%1").arg(orders)); };
    QDir().mkpath(QDir(root).filePath(QStringLiteral("temp")));
    makeOffice(officeOf(100), 100);
    for (const int orders : sizes)
        makeOffice(officeOf(orders), orders);
    typicalReports(root, officeOf(sizes.first()));

    for (const int orders : sizes) {
        // Each size in processes of their own (the peak memory is per process), alternated with
        // the small office.
        QList<QList<double>> smallRuns, largeRuns;
        for (int process = 0; process < processes; ++process) {
            smallRuns << allOrdersIn(officeOf(100), QDir(root).filePath(QStringLiteral("temp100")), rounds);
            largeRuns << allOrdersIn(officeOf(orders), QDir(root).filePath(QStringLiteral("tempN")), rounds);
        }
        auto figure = [](const QList<QList<double>>& runs, int i) {
            QList<double> values;
            for (const QList<double>& r : runs)
                values << r[i];
            return median(values);
        };
        QList<double> a, b;
        for (int i = 0; i < Figures; ++i) {
            a << figure(smallRuns, i);
            b << figure(largeRuns, i);
        }
        std::printf("\nall-orders report with completed work, from the menu command; median of %d processes x %d rounds\n", processes,
                    rounds);
        std::printf("%-44s %12s %12s\n", "", "100 orders", QString::number(orders).toLatin1().constData());
        std::printf("%-44s %12.0f %12.0f\n", "records", a[0], b[0]);
        std::printf("%-44s %12.1f %12.1f\n", "file MB", a[1] / 1e6, b[1] / 1e6);
        std::printf("%-44s %12.1f %12.1f\n", "lines (thousands)", a[2] / 1e3, b[2] / 1e3);
        std::printf("%-44s %12.1f %12.1f\n", "menu to first text ms", a[3], b[3]);
        std::printf("%-44s %12.1f %12.1f\n", "  the process's first report", a[12], b[12]);
        std::printf("%-44s %12.1f %12.1f\n", "  the slowest later report", a[13], b[13]);
        std::printf("%-44s %12.1f %12.1f\n", "menu to fully loaded ms", a[4], b[4]);
        std::printf("%-44s %12.1f %12.1f\n", "SQLite in process writing the rows ms", a[5], b[5]);
        std::printf("%-44s %12.1f %12.1f\n", "find, text absent ms", a[6], b[6]);
        std::printf("%-44s %12.1f %12.1f\n", "grep -c, text absent ms", a[8], b[8]);
        std::printf("%-44s %12.1f %12.1f\n", "find, the last order ms", a[7], b[7]);
        std::printf("%-44s %12.1f %12.1f\n", "grep -c, the last order ms", a[9], b[9]);
        std::printf("%-44s %12.1f %12.1f\n", "peak memory MB", a[10] / 1024, b[10] / 1024);
        std::printf("\ngoals at %d orders:\n", orders);
        BenchTools::printGoal("menu to fully loaded / SQLite in process, round by round", b[11], 1.3);
        BenchTools::printGoal("menu to first text ms, any report of the process", std::max(b[12], b[13]), 100);
        BenchTools::printGoal("find, text absent / grep -c", b[6] / b[8], 3);
        BenchTools::printGoal("find, the last order / grep -c", b[7] / b[9], 3);
        BenchTools::printGoal("peak memory minus the file's size, MB", b[10] / 1024 - b[1] / 1048576, 60);
        std::fflush(stdout);
    }
    return 0;
}
