// Prints what one open and one close of a 100,000-entry pick list cost (UnitNumber.txt, with
// entries that differ only in case among them), through the list window as a user opens and
// closes it (from show() to the list painted on the screen, and from the close to the file
// written), beside `sort -u` of the same file; and the list's rules alone. Rounds alternate
// which side runs first; medians and their ratio with the goal: at most 3 times sort's time.
// Runs once offscreen and once in a real window (the X server of $DISPLAY, or one started with
// xvfb-run when there is none), each in a process of its own.
// --screen (taken when QT_QPA_PLATFORM is xcb and the X server can be watched) times the same
// rounds from outside as well: this process tells a child holding the file to open the list and
// times to the last change on the screen before it stays still for 400 ms, then tells it to close
// and times until the folder reports UnitNumber.txt written; `sort -u` timed by this process too:
//     Xvfb :79 -screen 0 1366x768x24 &   DISPLAY=:79 bench_picklist --screen
//
//   bench_picklist [--screen]      both (and from outside)
//   bench_picklist --child         this process's platform only (QT_QPA_PLATFORM)
//   bench_picklist --serve DIR     the child timed from outside: "open" and "close" on its input
#include "BenchOpening.h"
#include "BenchTools.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "work_orders/Form16.h"
#include "work_orders/PickList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <cstdio>
#include <functional>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using BenchTools::median;

const int Entries = 100000;
const int Rounds = 7;
const int QuietMs = 400;

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Unit numbers as a large site has them ("B-1042", "TOWER 3 #1207"), in no order, every
// twentieth one again in another case.
QStringList unitNumbers()
{
    QRandomGenerator random(20261216);
    QStringList out;
    out.reserve(Entries);
    for (int i = 0; out.size() < Entries; ++i) {
        QString unit = i % 3 == 0 ? QStringLiteral("Tower %1 #%2").arg(i % 17).arg(i) : QStringLiteral("b-%1").arg(i);
        if (i % 20 == 0 && !out.isEmpty())
            unit = out.at(int(random.bounded(out.size()))).toUpper();
        out << unit;
    }
    for (qsizetype i = out.size() - 1; i > 0; --i)
        out.swapItemsAt(i, qsizetype(random.bounded(int(i + 1))));
    return out;
}

// Set once the list's entries have been painted: what the user waits for.
class PaintWatch final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;   // the paint itself runs as this returns, inside the same dispatch
        return false;
    }
};

// Round `round`'s two sides, which one runs first alternating.
void inTurn(int round, const std::function<void()>& one, const std::function<void()>& other)
{
    (round % 2 ? other : one)();
    (round % 2 ? one : other)();
}

struct Round
{
    double window = 0, opened = 0, closed = 0;
};

Round openAndClose(qsizetype* left, const QString& file)
{
    Round r;
    QElapsedTimer t;
    t.start();
    Form16::Design design;
    design.kind = PickListKind::UnitNumber;
    auto* list = new Form16(design);
    auto* view = list->findChild<QListView*>(QString::fromLatin1(pickListDesign(design.kind).list));
    if (!view)
        qFatal("no list in the window");
    PaintWatch watch;
    view->viewport()->installEventFilter(&watch);
    list->show();
    const QDeadlineTimer deadline(10000);
    while (!watch.painted || !list->windowHandle() || !list->windowHandle()->isExposed()) {
        if (deadline.hasExpired())
            qFatal("the list was not painted within 10 s");
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    r.opened = msSince(t);
    view->viewport()->removeEventFilter(&watch);
    if (view->model()->rowCount() < Entries / 2)
        qFatal("the list shows %d entries", view->model()->rowCount());
    QElapsedTimer c;
    c.start();
    list->close();
    QCoreApplication::processEvents();
    r.closed = msSince(c);
    r.window = msSince(t);
    delete list;
    *left = PickListFile::read(file).size();
    return r;
}

void useFolder(const QDir& dir)
{
    Environment::setInstallFolder(dir.path());
    Environment::setTempFolder(dir.filePath(QStringLiteral("temp")));
    Settings::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
}

int child()
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    useFolder(QDir(dir.path()));
    ScriptedDialogs dialogs;

    const QString file = dir.filePath(QStringLiteral("UnitNumber.txt"));
    const QString sorted = dir.filePath(QStringLiteral("sorted.txt"));
    const QStringList entries = unitNumbers();
    PickListFile::write(file, entries);
    out << "\nplatform " << QGuiApplication::platformName() << ": UnitNumber.txt with " << entries.size() << " entries, "
        << QFileInfo(file).size() / 1024 << " KB\n";
    out.flush();

    // One unmeasured round: fonts, the style and the file's pages are then warm for both sides.
    qsizetype left = 0;
    PickListFile::write(file, entries);
    openAndClose(&left, file);

    QList<double> window, opened, closed, rules, sortU;
    for (int i = 0; i < Rounds; ++i) {
        const auto sortSide = [&] {
            PickListFile::write(file, entries);
            sortU << BenchTools::timeProcess(QStringLiteral("sort"), {QStringLiteral("-u"), file, QStringLiteral("-o"), sorted});
        };
        const auto windowSide = [&] {
            // Each round starts from the same file: a close drops the duplicates.
            PickListFile::write(file, entries);
            const Round r = openAndClose(&left, file);
            window << r.window;
            opened << r.opened;
            closed << r.closed;
        };
        inTurn(i, windowSide, sortSide);
        PickListFile::write(file, entries);
        QElapsedTimer t;
        t.start();
        {
            PickList list(file);
            list.load();
            list.removeDuplicates();
            list.save();
        }
        rules << msSince(t);
    }
    if (dialogs.shown().size() != 0) {
        out << "a box came up: " << dialogs.texts().join(QStringLiteral(" | ")) << '\n';
        return 1;
    }
    const double w = median(window), r = median(rules), s = median(sortU);
    out << "entries left after the close: " << left << '\n';
    out << QStringLiteral("open and close, the list window: %1 ms (median of %2 rounds)\n").arg(w, 0, 'f', 1).arg(Rounds);
    out << QStringLiteral("  of which open to painted %1 ms, close to written %2 ms\n")
               .arg(median(opened), 0, 'f', 1)
               .arg(median(closed), 0, 'f', 1);
    out << QStringLiteral("open and close, the list's rules: %1 ms\n").arg(r, 0, 'f', 1);
    out << QStringLiteral("sort -u of the file:              %1 ms\n").arg(s, 0, 'f', 1);
    out << QStringLiteral("ratio rules / sort -u:  %1\n").arg(r / s, 0, 'f', 2);
    out.flush();
    const QByteArray what = "pick list of 100,000 opened and closed / sort -u, " + QGuiApplication::platformName().toLatin1();
    BenchTools::printGoal(what.constData(), w / s, 3.0);
    std::fflush(stdout);
    return 0;
}

// The child timed from outside: writes the file into `folder`, says "ready", then opens the list at
// "open" and closes it at "close" on its standard input, answering "closed <entries shown> <entries
// left>" once the file is back as it was for the next round. Exits when its input closes, 1 if a
// box came up.
int serve(const QString& folder)
{
    QApplication::setCursorFlashTime(0);   // a blinking caret would never let the screen settle
    QApplication::setQuitOnLastWindowClosed(false);   // the list closes each round; the input ends the run
    const QDir dir(folder);
    useFolder(dir);
    ScriptedDialogs dialogs;
    const QString file = dir.filePath(QStringLiteral("UnitNumber.txt"));
    const QStringList entries = unitNumbers();
    PickListFile::write(file, entries);

    Form16* list = nullptr;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            if (!dialogs.shown().isEmpty())
                QTextStream(stderr) << "a box came up: " << dialogs.texts().join(QStringLiteral(" | ")) << '\n';
            QCoreApplication::exit(dialogs.shown().isEmpty() ? 0 : 1);
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end);
            pending.remove(0, end + 1);
            if (command == "open" && !list) {
                Form16::Design design;
                design.kind = PickListKind::UnitNumber;
                list = new Form16(design);
                list->show();
            } else if (command == "close" && list) {
                const auto* view = list->findChild<QListView*>(QString::fromLatin1(pickListDesign(PickListKind::UnitNumber).list));
                const int shown = view ? view->model()->rowCount() : 0;
                list->close();
                list->deleteLater();
                list = nullptr;
                const qsizetype left = PickListFile::read(file).size();
                PickListFile::write(file, entries);   // each round starts from the same file
                std::printf("closed %d %lld\n", shown, static_cast<long long>(left));
                std::fflush(stdout);
            }
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int rc = QCoreApplication::exec();
    delete list;
    return rc;
}

// Tells when one file of a folder has been written: closed after writing, or renamed into place.
class WrittenWatch final
{
public:
    WrittenWatch(const QString& folder, const QString& name)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
        , m_name(QFile::encodeName(name))
    {
        if (m_fd < 0 || ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0)
            qFatal("cannot watch %s", qPrintable(folder));
    }
    ~WrittenWatch() { ::close(m_fd); }
    WrittenWatch(const WrittenWatch&) = delete;
    WrittenWatch& operator=(const WrittenWatch&) = delete;

    // Forgets what was written so far.
    void drain()
    {
        char buffer[4096];
        while (::read(m_fd, buffer, sizeof buffer) > 0) {
        }
    }
    // The moment (monotonicNs) the file was next seen written, or 0 when not by `deadline`.
    qint64 wait(qint64 deadline)
    {
        alignas(inotify_event) char buffer[4096];
        for (qint64 now = BenchTools::monotonicNs(); now < deadline; now = BenchTools::monotonicNs()) {
            pollfd fd{m_fd, POLLIN, 0};
            ::poll(&fd, 1, int((deadline - now) / 1000000) + 1);
            const qint64 seen = BenchTools::monotonicNs();
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && m_name == e->name)
                    return seen;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return 0;
    }

private:
    int m_fd;
    QByteArray m_name;
};

// The rounds timed from outside, against a serving child on the X server of $DISPLAY.
bool timeFromOutside()
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UnitNumber.txt"));
    const QString sorted = dir.filePath(QStringLiteral("sorted.txt"));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), dir.path()});
    const auto answer = [&child] {
        const QDeadlineTimer deadline(30000);
        while (!child.canReadLine() && !deadline.hasExpired() && child.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        return child.readLine().trimmed();
    };
    if (answer() != "ready") {
        out << "\nfrom outside: the list's process did not start\n";
        child.kill();
        child.waitForFinished(5000);
        return false;
    }
    WrittenWatch written(dir.path(), QStringLiteral("UnitNumber.txt"));
    const auto say = [&child](const char* word) {
        child.write(word);
        child.waitForBytesWritten(1000);
    };
    bool ok = true;
    QList<double> opened, closed, window, sortU;
    const auto windowSide = [&] {
        const double open = BenchTools::timeToQuietAfter([&] { say("open\n"); }, QuietMs, 20000, [&](bool changed) {
            return !changed && child.state() == QProcess::Running;
        });
        written.drain();
        const qint64 asked = BenchTools::monotonicNs();
        say("close\n");
        const qint64 seen = written.wait(asked + 20000000000LL);
        const QList<QByteArray> reply = answer().split(' ');
        // The list showed the entries and its close dropped the duplicates.
        const bool sound = reply.size() == 3 && reply.at(0) == "closed" && reply.at(1).toInt() >= Entries / 2
                           && reply.at(2).toInt() < reply.at(1).toInt();
        if (open < 0 || seen == 0 || !sound) {
            ok = false;
            return;
        }
        opened << open;
        closed << double(seen - asked) / 1e6;
        window << opened.last() + closed.last();
    };
    const auto sortSide = [&] {
        sortU << BenchTools::timeProcess(QStringLiteral("sort"), {QStringLiteral("-u"), file, QStringLiteral("-o"), sorted});
    };
    windowSide();   // unmeasured: fonts, the style and the file's pages then warm for both sides
    opened.clear();
    closed.clear();
    window.clear();
    for (int i = 0; i < Rounds && ok; ++i)
        inTurn(i, windowSide, sortSide);
    child.closeWriteChannel();
    ok = child.waitForFinished(30000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 && ok;
    if (!ok) {
        out << "\nfrom outside: the list did not open and settle, or close and write, within 20 s, or its process failed\n";
        return false;
    }
    out << "\nfrom outside (this process's clock: the screen through X DAMAGE, the file through inotify), " << Rounds << " rounds\n";
    out << QStringLiteral("  open to the screen still for %1 ms: %2 ms, close to written: %3 ms, sort -u: %4 ms\n")
               .arg(QuietMs)
               .arg(median(opened), 0, 'f', 1)
               .arg(median(closed), 0, 'f', 1)
               .arg(median(sortU), 0, 'f', 1);
    out.flush();
    BenchTools::printGoal("pick list of 100,000 opened and closed / sort -u, from outside", BenchTools::medianOfRatios(window, sortU), 3.0);
    return true;
}

// The same program for one platform, its output passed through.
bool runChild(const QString& platform, bool underXvfb)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(env);
    const QString self = QCoreApplication::applicationFilePath();
    if (underXvfb)
        p.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), self, QStringLiteral("--child")});
    else
        p.start(self, {QStringLiteral("--child")});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The children each in a real application; the parent watches from outside it.
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--child" || mode == "--serve") {
        BenchTools::Opening<> bench(argc, argv, nullptr);
        if (const std::optional<int> ran = bench.child({{"--child", 0, [](const QStringList&) { return child(); }},
                                                        {"--serve", 1, [](const QStringList& v) { return serve(v[0]); }}}))
            return *ran;
        return 2;
    }
    BenchTools::Opening<QCoreApplication> bench(argc, argv, nullptr);
    bool screenAsked = false;
    if (!bench.options("bench_picklist", {{"--screen", nullptr, BenchTools::flag(&screenAsked)}}))
        return 2;
    if (screenAsked && !BenchTools::canWatchScreen()) {
        std::fputs("--screen needs an X server with the DAMAGE extension (DISPLAY) and a build with libXdamage\n", stderr);
        return 1;
    }
    bool ok = runChild(QStringLiteral("offscreen"), false);
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        ok = runChild(QStringLiteral("xcb"), false) && ok;
    else if (!QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        ok = runChild(QStringLiteral("xcb"), true) && ok;
    else
        std::printf("\nno display and no xvfb-run: the real-window figure was not taken\n");
    if (screenAsked || (qgetenv("QT_QPA_PLATFORM") == "xcb" && BenchTools::canWatchScreen()))
        ok = timeFromOutside() && ok;
    return ok ? 0 : 1;
}
