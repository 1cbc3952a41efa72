// tickwell-reportdump FOLDER OUT
// Writes a fixed set of screening reports over FOLDER's work.mdb and copies each run's
// report.vlm and Report.csv into OUT (NAME.vlm, NAME.csv): the files a change to the report
// engine must leave byte for byte as they were (compare two OUT folders with cmp).
#include "platform/Database.h"
#include "platform/Environment.h"
#include "reports/ScreeningReport.h"
#include "reports/SelectionTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// One screening report to write and copy. `name` is the stem of its two files in OUT, `kind` picks
// the report and its settings from the selection table, and `values` and `fields` are handed on to
// the request and the writer unchanged.
struct Run
{
    const char* name;
    ScreenReport kind;
    ScreeningValues values;
    ScreeningFields fields;
};

} // namespace

// Exits with 2 on a wrong argument count, and with 1 as soon as one run fails to write or copy;
// files of the earlier runs stay in OUT. It exits with 0 once every run is done, each having
// printed one line with its record count, font size and total hours.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: tickwell-reportdump FOLDER OUT\n";
        return 2;
    }
    // The temporary folder must outlive every run, because each report and its Report.csv are
    // written there before they are copied. It is removed when main returns.
    QTemporaryDir temp;
    Environment::setInstallFolder(args.at(0));
    Environment::setTempFolder(temp.path());
    // OUT is created with its parents before any run; an OUT that already exists is used as it
    // stands.
    QDir().mkpath(args.at(1));
    Database db;
    db.open(Environment::installFile(QStringLiteral("work.mdb")));

    // Each variant starts as a copy of a base and changes only what it names. `address` differs
    // from `fields` only in the category and unit captions; `person`, `range` and `search` differ
    // from `plain` only in the assignee, the two dates or the search text.
    ScreeningFields fields;
    fields.companyName = QStringLiteral("Report Check Properties");
    ScreeningFields address = fields;
    address.categoryCaption = QStringLiteral("Address");
    address.unitCaption = QStringLiteral("Apt, Unit");
    ScreeningValues plain;
    ScreeningValues person = plain;
    person.assignedTo = QStringLiteral("JOE");
    ScreeningValues range = plain;
    range.startDate = QStringLiteral("01/01/2025");
    range.endDate = QStringLiteral("12/31/2025");
    ScreeningValues search = plain;
    search.text = QStringLiteral("leak");

    // Names must stay distinct, or a later run's copies replace an earlier run's. The list order
    // is the order of the printed lines and of the runs, so a failure leaves only the files of the
    // runs before it.
    const QList<Run> runs = {
        {"all", ScreenReport::AllAllDates, plain, fields},
        {"all-work", ScreenReport::AllAllDatesWithWork, plain, fields},
        {"all-work-address", ScreenReport::AllAllDatesWithWork, plain, address},
        {"outstanding", ScreenReport::OutstandingAllUnitsAllDates, plain, fields},
        {"person-hours", ScreenReport::PersonAllDatesWithWorkAndHours, person, fields},
        {"all-range-hours", ScreenReport::AllWithDatesWithWorkAndHours, range, fields},
        {"search", ScreenReport::SearchAllDatesWithWork, search, fields},
    };
    for (const Run& run : runs) {
        ScreeningRequest request;
        // The completed, hours and person-hours switches come from the table for the kind, not
        // from the run, so each run differs only in kind, values and fields.
        const ScreenReportInfo info = SelectionTable::info(run.kind);
        request.kind = run.kind;
        request.values = run.values;
        request.title = SelectionTable::title(run.kind, run.values);
        request.withCompleted = info.withCompleted;
        request.totalManHours = info.totalManHours;
        request.personManHoursOnly = info.personManHoursOnly;
        const ScreeningOutcome outcome = writeScreeningReport(db, request, run.fields);
        if (!outcome.complete() || outcome.csvProblem) {
            err << run.name << ": not written\n";
            return 1;
        }
        const QString base = QDir(args.at(1)).filePath(QString::fromLatin1(run.name));
        // Old copies are removed first because QFile::copy does not overwrite an existing file.
        // Without this, a second dump into the same OUT would end with "not copied".
        QFile::remove(base + QStringLiteral(".vlm"));
        QFile::remove(base + QStringLiteral(".csv"));
        // Report.csv has a fixed name in the temporary folder, so it is copied now, before the
        // next run writes its own.
        if (!QFile::copy(outcome.report.path, base + QStringLiteral(".vlm"))
            || !QFile::copy(Environment::tempFile(QStringLiteral("Report.csv")), base + QStringLiteral(".csv"))) {
            err << run.name << ": not copied\n";
            return 1;
        }
        QTextStream(stdout) << run.name << ' ' << outcome.report.records << " records, font " << outcome.report.fontSize
                            << ", hours " << outcome.totalManHours << '\n';
    }
    return 0;
}
