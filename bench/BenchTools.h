#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>

struct sqlite3;

// What the benchmarks measure with: the median of their rounds, and the sqlite3 command-line
// tool running the same statements as the program, as the yardstick beside it.
namespace BenchTools {

// The folders of one timed child over the installation folder `install`: a temporary folder of
// its own, removed with this, and the settings file `settings` (one of its own when empty).
class ChildFolders final
{
public:
    explicit ChildFolders(const QString& install, const QString& settings = QString());

private:
    QTemporaryDir m_own;
};

double median(QList<double> values);   // 0 for none

// The machine's load over the last minute, as /proc/loadavg gives it: printed with every figure,
// since the benchmarks run beside other work.
double loadAverage();
// One goal line: "  what  value (goal <= limit) met|NOT met, load n.nn". Only the program's own
// goals are printed so; a figure measured beside one, to tell where its time goes, goes through
// printFigure, without a verdict.
void printGoal(const char* what, double value, double limit);
void printFigure(const char* what, double value);
// The median of each round's ratio, values[i] / anchors[i]: both sides of a round ran side by
// side, so a machine that slows for a while slows both, where the ratio of two medians moves
// with whichever side met the slow rounds.
double medianOfRatios(const QList<double>& values, const QList<double>& anchors);

// The main of a generator program: `generate` fills the folder and returns what it wrote ("100
// work orders"); printed with the folder and the time taken. 1 with the reason when it failed.
int runGenerator(const char* program, const QString& folder, const std::function<QString()>& generate);

// The statement with its bound values written in, for the command-line tool.
QString literalSql(const QString& sql, const QVariantList& params);

// The peak resident memory of this process (VmHWM), in kilobytes: what it used itself, not
// the high-water mark of a parent it was forked from.
long peakKilobytes();

// A reading of the monotonic clock in nanoseconds: the same clock in every process, so a child
// can say when the user saw its result and its parent time it from the command that started it.
qint64 monotonicNs();
// Starts `program` with `args` and waits for it; the child's first output line is
// "shown <monotonicNs()>", written the moment its result is on screen. Milliseconds from the
// start of the process to then (its exec, libraries and start-up included), and the rest of its
// output in `rest`. Negative when the child failed or said nothing. `cpuMs`, when given, gets the
// processor time the child used over its whole run (user and system): a figure the machine's other
// work moves far less than the time from outside.
double timeToShown(const QString& program, const QStringList& args, QByteArray* rest = nullptr, double* cpuMs = nullptr);
// What such a child prints once its result is on screen.
void printShown();

// Whether the screen can be watched from outside: this build has the X DAMAGE extension's
// library and DISPLAY names a server that offers it.
bool canWatchScreen();
// timeToShown, while this process watches the X server for changes to the screen: milliseconds
// from the start of the process to the last change before the screen stayed still for `quietMs`,
// what a person sees settle; negative when the child failed or the screen did not settle within a
// minute. `shownMs` gets timeToShown's figure. The child keeps its windows up after printShown
// until its standard input closes (keepShownUntilParentCloses), so its exit is never timed.
double timeToQuiet(const QString& program, const QStringList& args, int quietMs, double* shownMs, QByteArray* rest = nullptr,
                   double* cpuMs = nullptr);
// The child's side of timeToQuiet: runs the event loop until the parent closes its standard input.
void keepShownUntilParentCloses();
// The same watch around any action, such as a word to a program already running: once the screen
// has been still for `quietMs` (what came before is drawn), runs `act` and gives the milliseconds from
// then to the last change before the screen stays still for `quietMs` while `waiting(changed)` is false
// (`changed`: a change has been seen since). Negative when there was no change, it did not settle
// within `deadlineMs`, or the screen cannot be watched (act is then not run).
double timeToQuietAfter(const std::function<void()>& act, int quietMs, int deadlineMs, const std::function<bool(bool changed)>& waiting);

// Milliseconds for `program` with `args`, and its standard output (the process's own start-up
// included: for tools that start in a millisecond, such as grep).
double timeProcess(const QString& program, const QStringList& args, QByteArray* output = nullptr);

// Milliseconds for sqlite3 to run `statements` on `db`, writing their rows to `out`.
double timeSqlite(const QString& db, const QString& out, const QStringList& statements);

// The same statements run through the SQLite library inside this process on a connection
// opened once, their rows written to `out` as the command-line tool writes them: the query's own
// time, without the 7 to 11 ms of starting the tool. Milliseconds.
class SqliteAnchor final
{
public:
    explicit SqliteAnchor(const QString& db);
    ~SqliteAnchor();
    SqliteAnchor(const SqliteAnchor&) = delete;
    SqliteAnchor& operator=(const SqliteAnchor&) = delete;
    double time(const QStringList& statements, const QString& out);

private:
    ::sqlite3* m_db = nullptr;
};

// SqliteAnchor::time on a connection to `db` opened at its first use and kept for the run: the
// in-process yardstick for benchmarks that name the file at each call.
double timeInProcess(const QString& db, const QString& out, const QStringList& statements);

} // namespace BenchTools
