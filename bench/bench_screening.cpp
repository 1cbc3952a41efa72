// Three typical screening reports at 100,000 work orders, from the menu command to the viewer
// showing the text, beside the sqlite3 command-line tool running the same selection into a file.
//
//   bench_screening [orders]      (default 100000; needs sqlite3 on the PATH)
#include "BenchTools.h"
#include "OrderGenerator.h"
#include "app/Subsystems.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "reports/ScreeningMenus.h"
#include "shell/Form1.h"
#include "common/reports/ReportWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    installSubsystems();
    const int orders = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int runs = 5;

    QTemporaryDir root;
    const QString install = root.filePath(QStringLiteral("install"));
    QDir().mkpath(root.filePath(QStringLiteral("temp")));
    QElapsedTimer clock;
    clock.start();
    OrderGeneratorOptions generated;
    generated.folder = install;
    generated.count = orders;
    generated.lastDay = QDate(2026, 12, 15);
    OrderGenerator::generate(generated);
    Environment::setInstallFolder(install);
    Environment::setTempFolder(root.filePath(QStringLiteral("temp")));
    Settings::setFilePath(root.filePath(QStringLiteral("settings.ini")));
    const QString workMdb = Environment::installFile(QStringLiteral("work.mdb"));
    {
        Database db;
        db.open(workMdb);
        db.exec(QStringLiteral("ANALYZE"));
    }
    std::printf("work.mdb with %d orders made by the order generator in %.1f s (%.1f MB)\n", orders, clock.elapsed() / 1000.0,
                QFileInfo(workMdb).size() / 1e6);

    ScriptedDialogs dialogs;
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
    // has read all of it; sqlite3: the command-line tool writing the same selection to a file.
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
            clock.restart();
            menus->runItem(QString::fromLatin1(c.item));
            auto* viewer = qobject_cast<ReportWindow*>(WindowRegistry::instance().find(QStringLiteral("frmScreenForm")));
            if (!viewer)
                qFatal("no viewer after %s: %s", c.item, qPrintable(dialogs.texts().join(u'\n')));
            // The viewer shows the report's first screens at once and reads the rest in the background.
            shown << clock.nsecsElapsed() / 1e6;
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
            raw << BenchTools::timeSqlite(workMdb, root.filePath(QStringLiteral("raw.txt")), {sql});
        }
        const double ratio = median(shown) / median(raw);
        allWithinGoal = allWithinGoal && ratio <= 3.0;
        std::printf("%-24s %7lld %9.1f %9.1f %9.1f %9.1f %7.2f %7.2f\n", c.label, static_cast<long long>(rows), median(shown),
                    median(loaded), median(engine), median(raw), ratio, median(loaded) / median(raw));
    }
    std::printf("\nmedian of %d runs; goal (shown within 3 times the raw query): %s\n", runs, allWithinGoal ? "met" : "NOT met");

    for (const QString& name : WindowRegistry::instance().loadedNames())
        delete WindowRegistry::instance().find(name);
    return 0;
}
