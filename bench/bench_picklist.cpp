// Prints what one open and one close of a 100,000-entry pick list cost (UnitNumber.txt, with
// entries that differ only in case among them), through the list window as a user opens and
// closes it (from show() to the list painted on the screen, and from the close to the file
// written), beside `sort -u` of the same file; and the list's rules alone. Rounds alternate
// which side runs first; medians and their ratio with the goal: at most 3 times sort's time.
// Runs once offscreen and once in a real window (the X server of $DISPLAY, or one started with
// xvfb-run when there is none), each in a process of its own.
//
//   bench_picklist                 both
//   bench_picklist --child         this process's platform only (QT_QPA_PLATFORM)
#include "BenchTools.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "work_orders/Form16.h"
#include "work_orders/PickList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <cstdio>

namespace {

using BenchTools::median;

const int Entries = 100000;
const int Rounds = 7;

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

int child()
{
    QTextStream out(stdout);
    QTemporaryDir dir;
    Environment::setInstallFolder(dir.path());
    Environment::setTempFolder(dir.filePath(QStringLiteral("temp")));
    Settings::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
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
        if (i % 2) {
            sortSide();
            windowSide();
        } else {
            windowSide();
            sortSide();
        }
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
    const bool isChild = argc > 1 && QByteArray(argv[1]) == "--child";
    if (isChild) {
        QApplication app(argc, argv);
        return child();
    }
    QCoreApplication app(argc, argv);
    bool ok = runChild(QStringLiteral("offscreen"), false);
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        ok = runChild(QStringLiteral("xcb"), false) && ok;
    else if (!QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        ok = runChild(QStringLiteral("xcb"), true) && ok;
    else
        std::printf("\nno display and no xvfb-run: the real-window figure was not taken\n");
    return ok ? 0 : 1;
}
