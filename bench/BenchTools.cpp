/*
 * Measures bench runs and prints their figures. A timed child is started through QProcess and
 * stamps the shared monotonic clock on its first output line through printShown. shownAfter turns
 * that stamp into milliseconds from the parent's start, and childrenCpuMs read around the wait
 * gives the child's processor time. When the X DAMAGE extension is built in, timeToQuietAfter
 * polls a damage object on the root window until the screen stays still. timeToQuiet runs a child
 * under that watch and then closes its standard input to end it. The SQLite yardsticks run
 * statements through the sqlite3 tool or through a connection kept open here.
 */
#include "BenchTools.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSocketNotifier>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <cstdio>

#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#ifdef TICKWELL_SCREEN_WATCH
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#endif

namespace BenchTools {

ChildFolders::ChildFolders(const QString& install, const QString& settings)
{
    // m_own is constructed before this body runs, so its path is already valid for the temp folder
    // and the default settings file.
    Environment::setInstallFolder(install);
    Environment::setTempFolder(m_own.filePath(QStringLiteral("temp")));
    Settings::setFilePath(settings.isEmpty() ? m_own.filePath(QStringLiteral("settings.ini")) : settings);
}

int runGenerator(const char* program, const QString& folder, const std::function<QString()>& generate)
{
    QTextStream out(stdout);
    // Only VbError is caught, giving exit code 1 with its description on standard error; the time
    // covers generate alone.
    try {
        QElapsedTimer t;
        t.start();
        const QString wrote = generate();
        out << "wrote " << wrote << " into " << folder << "/work.mdb in " << t.elapsed() << " ms\n";
    } catch (const VbError& e) {
        QTextStream(stderr) << program << ": " << e.description() << "\n";
        return 1;
    }
    return 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: {1, 2, 3, 4} gives index 2, so
    // 3.
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

QString literalSql(const QString& sql, const QVariantList& params)
{
    QString out;
    qsizetype param = 0;
    for (const QChar c : sql) {
        // Each ? takes the next value in order; once the values run out, any further ? stays as it
        // is.
        if (c == u'?' && param < params.size()) {
            const QVariant v = params.at(param++);
            // Whole numbers go in bare; anything else becomes quoted text with its single quotes
            // doubled, so O'Hara gives 'O''Hara' and a null value gives ''.
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                out += v.toString();
            else
                out += u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        } else {
            out += c;
        }
    }
    return out;
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // "VmHWM:   5120 kB" gives "5120 kB" after the six-character tag and trimming, then its first
    // field, 5120; 0 when the file can't be read or lacks the line.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).toDouble();
}

void printGoal(const char* what, double value, double limit)
{
    std::printf("  %-62s %8.2f (goal <= %.2f) %s, load %.2f\n", what, value, limit, value <= limit ? "met" : "NOT met",
                loadAverage());
    // Flushed at once so a parent reading through a pipe sees each line as it is printed.
    std::fflush(stdout);
}

void printFigure(const char* what, double value)
{
    std::printf("  %-62s %8.2f (no goal of its own), load %.2f\n", what, value, loadAverage());
    std::fflush(stdout);
}

double medianOfRatios(const QList<double>& values, const QList<double>& anchors)
{
    QList<double> ratios;
    for (qsizetype i = 0; i < qMin(values.size(), anchors.size()); ++i) {
        // Rounds are paired up to the shorter list, and a round with a zero or negative anchor is
        // dropped: values {10, 20} with anchors {5, 0} give the single ratio 2.
        if (anchors.at(i) > 0)
            ratios << values.at(i) / anchors.at(i);
    }
    return median(ratios);
}

qint64 monotonicNs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void printShown()
{
    std::printf("shown %lld\n", static_cast<long long>(monotonicNs()));
    std::fflush(stdout);
}

namespace {

// The processor time of the children waited for so far, user and system, in milliseconds.
double childrenCpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    // Only children already waited for are counted, so a difference taken around one wait gives
    // that child's time.
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The milliseconds from `started` to the child's "shown" line at the head of `out`, the rest of
// its output in `rest`; -1 when it failed or said nothing.
double shownAfter(qint64 started, bool finished, const QByteArray& out, QByteArray* rest)
{
    const qsizetype end = out.indexOf('\n');
    if (!finished || !out.startsWith("shown ") || end < 0) {
        if (rest)
            *rest = out;   // what the child said, for the failure
        return -1;
    }
    // The number lies between the six-character "shown " and the first newline: started 1000000000
    // and shown 1250000000 give 250 ms.
    const qint64 shown = out.mid(6, end - 6).toLongLong();
    if (rest)
        *rest = out.mid(end + 1);
    return double(shown - started) / 1e6;
}

bool finishedWell(QProcess& p, int ms)
{
    return p.waitForFinished(ms) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

double timeToShown(const QString& program, const QStringList& args, QByteArray* rest, double* cpuMs)
{
    QProcess p;
    // The child's error output goes straight to this process's, so standard output holds only the
    // stamp and what follows it.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = childrenCpuMs();
    const qint64 started = monotonicNs();
    p.start(program, args);
    // Waits up to five minutes; a timeout, a crash and a non-zero exit all count as failure.
    const bool finished = finishedWell(p, 300000);
    if (cpuMs)
        *cpuMs = childrenCpuMs() - cpuBefore;
    return shownAfter(started, finished, p.readAllStandardOutput(), rest);
}

void keepShownUntilParentCloses()
{
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        // End of input (0) or a read error ends the loop; the notifier is disabled first so it
        // stops firing on the closed descriptor. The bytes read are discarded.
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);   // quit() would close the windows first, asking what closing asks
        }
    });
    QCoreApplication::exec();
}

#ifdef TICKWELL_SCREEN_WATCH

namespace {

// Every drawing on the screen, reported as it happens: a damage object on the root window sees
// its inferiors, every program's windows, drawn.
struct Screen
{
    Display* display = nullptr;
    int damageEvent = 0;
    Damage damage = 0;
};

Screen* screen()
{
    // Opened once per process on first use; a failure is kept as null as well, so later calls
    // never retry.
    static Screen* opened = [] () -> Screen* {
        Display* display = XOpenDisplay(nullptr);
        int event = 0;
        int error = 0;
        if (!display)
            return nullptr;
        if (!XDamageQueryExtension(display, &event, &error)) {
            XCloseDisplay(display);
            return nullptr;
        }
        // Raw rectangles report every drawing, not just the first on an undamaged region; XSync
        // has the server create the object before the first wait.
        auto* s = new Screen{display, event, XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles)};
        XSync(display, False);
        return s;
    }();
    return opened;
}

// Waits up to `ms` for a change; the moment the last one waiting was read, or 0 when none came.
qint64 nextChange(Screen& s, int ms)
{
    pollfd fd{ConnectionNumber(s.display), POLLIN, 0};
    // Blocks only when nothing is already queued, then drains every queued event; other events are
    // dropped, and the stamp is taken when an event is read, not when it was drawn.
    if (XPending(s.display) == 0)
        ::poll(&fd, 1, ms);
    qint64 seen = 0;
    while (XPending(s.display) > 0) {
        XEvent e;
        XNextEvent(s.display, &e);
        if (e.type == s.damageEvent + XDamageNotify)
            seen = monotonicNs();
    }
    return seen;
}

// Waits until the screen has been still for `quietMs` and `waiting` says nothing more is awaited;
// false when it did not settle by `deadline`.
bool settle(Screen& s, int quietMs, qint64 deadline, qint64* last, const std::function<bool()>& waiting = {})
{
    for (qint64 now = monotonicNs(); now < deadline; now = monotonicNs()) {
        // Each wait lasts at most 10 ms. While *last is still 0, the quiet test passes at once, so
        // only `waiting` holds the loop open until the first change.
        if (const qint64 seen = nextChange(s, 10))
            *last = seen;
        else if ((!waiting || !waiting()) && now - *last >= qint64(quietMs) * 1000000)
            return true;
    }
    return false;
}

} // namespace

bool canWatchScreen()
{
    return screen() != nullptr;
}

double timeToQuietAfter(const std::function<void()>& act, int quietMs, int deadlineMs, const std::function<bool(bool)>& waiting)
{
    Screen* s = screen();
    if (!s)
        return -1;
    // The last action's drawing done before this one starts.
    qint64 last = monotonicNs();
    // Starting from now makes even an already still screen wait out quietMs; the outcome is
    // ignored, and the wait is capped at ten seconds.
    settle(*s, quietMs, last + 10000000000LL, &last);

    const qint64 started = monotonicNs();
    // Zero marks that no change has been seen since `act`, which is also what `waiting` is told.
    last = 0;
    act();
    const bool settled = settle(*s, quietMs, started + qint64(deadlineMs) * 1000000, &last, [&] { return waiting(last != 0); });
    return settled && last != 0 ? double(last - started) / 1e6 : -1;
}

#else

bool canWatchScreen()
{
    return false;
}

double timeToQuietAfter(const std::function<void()>&, int, int, const std::function<bool(bool)>&)
{
    return -1;
}

#endif

double timeToQuiet(const QString& program, const QStringList& args, int quietMs, double* shownMs, QByteArray* rest, double* cpuMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpuBefore = childrenCpuMs();
    qint64 started = 0;
    QByteArray out;
    // Still before the first change, or before the child said it was shown, is no settling.
    const double settled = timeToQuietAfter([&] {
        started = monotonicNs();
        p.start(program, args);
    }, quietMs, 60000, [&](bool changed) {
        // A child that has exited stops holding the wait, so the screen can settle or the deadline
        // can pass.
        if (p.state() == QProcess::NotRunning)
            return false;
        // A zero wait only lets QProcess take in what has arrived, gathering output during the
        // watch without blocking it.
        p.waitForReadyRead(0);
        out += p.readAllStandardOutput();
        // Keeps waiting until a change has been seen and a complete first line has arrived.
        return !changed || !out.contains('\n');
    });
    // Closing the child's standard input ends keepShownUntilParentCloses in the child, so the wait
    // below can finish.
    p.closeWriteChannel();
    const bool finished = finishedWell(p, 60000);
    if (cpuMs)
        *cpuMs = childrenCpuMs() - cpuBefore;
    const double shown = shownAfter(started, finished, out + p.readAllStandardOutput(), rest);
    if (shownMs)
        *shownMs = shown;
    return settled >= 0 && shown >= 0 ? settled : -1;
}

double timeProcess(const QString& program, const QStringList& args, QByteArray* output)
{
    QElapsedTimer t;
    QProcess p;
    t.start();
    p.start(program, args);
    // Any exit status passes; only running past two minutes is fatal.
    if (!p.waitForFinished(120000))
        qFatal("%s did not finish", qPrintable(program));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (output)
        *output = p.readAllStandardOutput();
    return ms;
}

double timeSqlite(const QString& db, const QString& out, const QStringList& statements)
{
    // The tool runs each argument after the database as a command, in order: first the .output
    // redirect, then each statement with its semicolon.
    QStringList args{db, QStringLiteral(".output ") + out};
    for (const QString& s : statements)
        args << s + u';';
    QElapsedTimer t;
    QProcess p;
    t.start();
    p.start(QStringLiteral("sqlite3"), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qFatal("sqlite3 failed: %s", p.readAllStandardError().constData());
    return double(t.nsecsElapsed()) / 1e6;
}

SqliteAnchor::SqliteAnchor(const QString& db)
{
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(db));
}

SqliteAnchor::~SqliteAnchor()
{
    sqlite3_close(m_db);
}

double SqliteAnchor::time(const QStringList& statements, const QString& out)
{
    // The file is opened before the clock starts, so opening it is not timed, while writing and
    // closing are.
    FILE* f = std::fopen(QFile::encodeName(out).constData(), "w");
    if (!f)
        qFatal("cannot write %s", qPrintable(out));
    QElapsedTimer t;
    t.start();
    for (const QString& sql : statements) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            qFatal("sqlite: %s", sqlite3_errmsg(m_db));
        const int columns = sqlite3_column_count(s);
        // Rows are written as the tool writes them by default: columns joined by |, one row per
        // line, and a NULL as nothing; the loop ends at the first step that yields no row.
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (c)
                    std::fputc('|', f);
                if (const unsigned char* v = sqlite3_column_text(s, c))
                    std::fputs(reinterpret_cast<const char*>(v), f);
            }
            std::fputc('\n', f);
        }
        sqlite3_finalize(s);
    }
    std::fclose(f);
    return double(t.nsecsElapsed()) / 1e6;
}

double timeInProcess(const QString& db, const QString& out, const QStringList& statements)
{
    // One connection per path, opened at its first use and kept until the program exits.
    static QHash<QString, std::shared_ptr<SqliteAnchor>> anchors;
    std::shared_ptr<SqliteAnchor>& anchor = anchors[db];
    if (!anchor)
        anchor = std::make_shared<SqliteAnchor>(db);
    return anchor->time(statements, out);
}

} // namespace BenchTools
