// The unit look-ups of the entry screen at 100 and 100,000 work orders, each beside the SQLite
// library running the same selection into a file inside one process, on a connection opened once
// (the command-line tool's own start-up, 7 to 11 ms, would dwarf queries of a millisecond):
//   - Find By Unit Number: the unit's next order asked of the index, the browse positioned on it
//     and the order shown (fillfields);
//   - one auto-complete keystroke: the units beginning with the typed text, into the unit box;
//     and the first keystroke, one character, which matches about a fifth of the units;
//   - the duplicate check: from the Tab out of the unit box of a new order to the question about
//     its outstanding orders, beside the library counting them; then from the Yes to the end of
//     the duplicate list's first paint (the prior lists filled and de-duplicated, "dupe.vlm"
//     written and shown), beside the same work done plainly: the library reading the same two
//     selections into a file it creates, and a bare text window of the list's size and face
//     showing the same text read from a file, to the end of its first paint (the window's
//     buttons are the program's own); and the program's reads after the Yes alone (the
//     unit's history and "dupe.vlm", no window) beside the library's reads alone. Both goals are
//     1.5 times, at both sizes.
// The three run for one unit with the same six orders (two outstanding) at both sizes, so that the
// figures compare the table sizes alone; the duplicate check also runs for the unit of the newest
// generated order, whose history grows with the table. "sqlite3 start" is the command-line tool
// running "SELECT 1": what the anchor no longer counts.
// Also prints each statement's query plan, which must search an index and never scan Tickwell.
// Each size runs in a process of its own, seven alternated rounds; at the end the 100,000-order
// figures are set beside the 100-order office's (the growth a user feels) with their goals.
//
//   bench_unitsearch            (needs sqlite3 on the PATH)
#include "BenchTools.h"
#include "OrderGenerator.h"

#include "app/Subsystems.h"

#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "work_orders/Form2.h"
#include "work_orders/DupeCheck.h"
#include "work_orders/UnitSearch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMap>
#include <QProcess>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

namespace {

using BenchTools::median;

constexpr int Runs = 21;
constexpr int Rounds = 7;   // processes of each size, alternated

// Says when a window's first paint has ended: the end of the event in which it was drawn, its
// boxes included, which are drawn within the same event.
class PaintClock final : public QApplication
{
public:
    using QApplication::QApplication;

    void watch(const QString& windowName)
    {
        m_window = windowName;
        m_paintedAt = -1;
        m_paintDepth = 0;
    }
    qint64 paintedAt() const { return m_paintedAt; }   // BenchTools::monotonicNs(); -1 until painted

    bool notify(QObject* receiver, QEvent* event) override
    {
        ++m_depth;
        if (event->type() == QEvent::Paint && m_paintedAt < 0 && m_paintDepth == 0 && receiver->isWidgetType()
            && static_cast<QWidget*>(receiver)->window()->objectName() == m_window)
            m_paintDepth = m_depth;
        const bool done = QApplication::notify(receiver, event);
        // The paint's own event, or the one that asked for it (an expose, an update request).
        if (m_paintDepth > 0 && m_depth <= qMax(1, m_paintDepth - 1)) {
            m_paintedAt = BenchTools::monotonicNs();
            m_paintDepth = 0;
        }
        --m_depth;
        return done;
    }

    // Lets events run until the watched window has been painted.
    qint64 waitForPaint()
    {
        QElapsedTimer waited;
        waited.start();
        while (m_paintedAt < 0 && waited.elapsed() < 5000)
            QApplication::processEvents();
        if (m_paintedAt < 0)
            qFatal("%s was never painted", qPrintable(m_window));
        return m_paintedAt;
    }

private:
    QString m_window;
    qint64 m_paintedAt = -1;
    int m_depth = 0;
    int m_paintDepth = 0;   // of the watched window's first paint event, while it is being drawn
};

PaintClock* paintClock()
{
    return static_cast<PaintClock*>(QCoreApplication::instance());
}

QString literalSql(const UnitStatement& s)
{
    return BenchTools::literalSql(s.sql, s.params);
}

bool searchesOnly(Database& db, const UnitStatement& s, QString* plan)
{
    QSqlQuery q = db.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
    bool ok = true;
    QStringList steps;
    while (q.next()) {
        const QString step = q.value(3).toString();
        steps << step;
        ok = ok && !(step.startsWith(QLatin1String("SCAN")) && step.contains(QLatin1String("Tickwell")));
    }
    *plan = steps.join(QStringLiteral("; "));
    return ok && !steps.isEmpty();
}

struct Figure
{
    double ms = 0;
    double sqlite = 0;
};

// The generated installation, made once per size by the parent and copied for each round.
void generate(const QString& folder, int count)
{
    OrderGeneratorOptions o;
    o.folder = folder;
    o.count = count;
    o.lastDay = QDate(2026, 12, 15);
    OrderGenerator::generate(o);
}

void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            qFatal("could not copy %s", qPrintable(entry.filePath()));
    }
}

int runSize(int count, const QString& generated, bool* goalMet, const QString& figuresFile)
{
    QTemporaryDir root;
    const QString install = root.filePath(QStringLiteral("install"));
    copyFolder(generated, install);
    Environment::setInstallFolder(install);
    Environment::setTempFolder(root.filePath(QStringLiteral("temp")));
    Settings::setFilePath(root.filePath(QStringLiteral("settings.ini")));
    const QString workMdb = Environment::installFile(QStringLiteral("work.mdb"));
    const QString out = root.filePath(QStringLiteral("sqlite.txt"));
    const QString unit = QStringLiteral("Z-BENCH");
    {
        Database db;
        db.open(workMdb);
        for (int i = 1; i <= 6; ++i)
            db.exec(
                QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, DateCompleted, WorkOrder, WorkDone, TenantName, "
                               "TenantPhone, SpecialInfo) VALUES (?, ?, '12/01/2026', ?, ?, ?, ?, '555-1234', 'GATE CODE 12')"),
                {count + i, unit, i <= 4 ? QStringLiteral("12/02/2026") : QString(), QStringLiteral("BENCH ORDER %1\r\nSECOND LINE").arg(i),
                    i <= 4 ? QStringLiteral("DONE") : QString(), i % 2 ? QStringLiteral("ANN LEE") : QStringLiteral("ann lee")});
    }

    Settings::put(ShellKeys::Tips, QStringLiteral("off"));   // the tip window would take the focus
    ScriptedDialogs dialogs;
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        qFatal("the main window did not load");
    QApplication::processEvents();
    Database& db = main->conn;

    const UnitFilter filter{unit};
    const QString typed = QStringLiteral("Z-BEN");
    QString newestUnit;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT UnitNumber FROM Tickwell WHERE OrderID = ?"), {count});
        if (q.next())
            newestUnit = q.value(0).toString();
    }
    const int newestHistory = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell WHERE UnitNumber = ?"), {newestUnit}).toInt();
    QList<double> start;
    for (int run = 0; run < 5; ++run)
        start << BenchTools::timeSqlite(workMdb, out, {QStringLiteral("SELECT 1")});
    BenchTools::SqliteAnchor anchor(workMdb);
    const auto timeSqlite = [&](const QString&, const QString& file, const QStringList& statements) { return anchor.time(statements, file); };

    // Find By Unit Number, from the first order.
    QList<double> find, findRaw;
    for (int run = 0; run < Runs; ++run) {
        main->rsBrowse->moveFirst();
        QElapsedTimer t;
        t.start();
        if (!UnitSearch::positionOnUnit(db, *main->rsBrowse, filter, true))
            qFatal("unit %s not found", qPrintable(unit));
        main->fillfields();
        QApplication::processEvents();
        find << double(t.nsecsElapsed()) / 1e6;
        if (Form1::caption(main->controls().txtUnitNumber) != unit)
            qFatal("the order of the unit is not shown");
        const UnitStatement s = UnitSearch::nextOrderStatement(filter, 0);
        const QString shown = Form1::caption(main->controls().txtWorkOrderNumber);
        findRaw << timeSqlite(workMdb, out, {literalSql(s), QStringLiteral("SELECT * FROM Tickwell WHERE OrderID = %1").arg(shown)});
    }

    // One auto-complete keystroke into the unit box, typed as a user types it: from the key to
    // the completion shown (the fifth character, and the first, which offers the most units).
    auto* box = main->controls().txtUnitNumber;
    // The same key at both sizes: the generated units begin with 1 to 5.
    const QString firstKey = QStringLiteral("3");
    Form1::setCaption(main->action(QStringLiteral("mnuAutoComplete")), QStringLiteral("Turn OFF Auto Complete Feature"));
    main->setLocked(box, false);
    main->show();
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main))
        qFatal("the main window did not become active");
    box->setFocus(Qt::MouseFocusReason);
    auto keystroke = [&](const QString& text, QList<double>* ms, QList<double>* raw, int* matched) {
        const QString before = text.chopped(1);
        const QChar last = text.back();
        box->clear();
        box->setEditText(before);
        box->lineEdit()->setCursorPosition(int(before.size()));
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        // To the active window, as the window system sends a key: it reaches the box the unit's
        // rules watch, not the line edit inside it.
        QTest::keyClick(main->windowHandle(), last.toLatin1());
        QApplication::processEvents();
        *ms << double(t.nsecsElapsed()) / 1e6;
        *raw << timeSqlite(workMdb, out, {literalSql(UnitSearch::unitsBeginningStatement(text))});
        *matched = box->count();
        if (box->count() == 0 || !box->currentText().startsWith(text, Qt::CaseInsensitive))
            qFatal("no completion for %s: %s", qPrintable(text), qPrintable(box->currentText()));
    };
    QList<double> key, keyRaw, first, firstRaw;
    int keyMatched = 0;
    int firstMatched = 0;
    // Alternated, so that neither figure has the warmer caches.
    for (int run = 0; run < Runs; ++run) {
        keystroke(typed, &key, &keyRaw, &keyMatched);
        keystroke(firstKey, &first, &firstRaw, &firstMatched);
    }
    Form1::setCaption(main->action(QStringLiteral("mnuAutoComplete")), QStringLiteral("Turn ON Auto Complete Feature"));
    box->clear();

    // The duplicate check as a user meets it: a new order, the unit typed, Tab out of the box;
    // timed from the key to the question about the outstanding orders (what the user sees
    // first), and from the Yes to the duplicate list shown.
    main->show();
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main))
        qFatal("the main window did not become active");
    double dedupeMs = 0;   // of the last run: the prior lists de-duplicated, outside the program
    // Of the program's list, for the bare window beside it: its size, its text's face, and a copy
    // of its text.
    QSize listSize;
    QFont listFace;
    const auto shownList = [&](const UnitFilter& f) { return root.filePath(QStringLiteral("shown-") + f.unit + QStringLiteral(".vlm")); };
    auto dupeCheck = [&](const UnitFilter& f, int* outstanding, double* toList) {
        main->cmdNewWorkOrder_Click();
        if (!main->isAddMode())
            qFatal("no new order");
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main))
            qFatal("the main window is not active");
        box->setFocus(Qt::MouseFocusReason);
        box->setEditText(f.unit);
        QApplication::processEvents();
        qint64 startedAt = -1;
        qint64 askedAt = -1;
        dialogs.clear();
        dialogs.letEventsRun(0, [&] {
            if (askedAt < 0)
                askedAt = BenchTools::monotonicNs();
            return true;
        });
        dialogs.answer(MsgAnswer::vbYes);
        paintClock()->watch(QStringLiteral("Form2"));
        startedAt = BenchTools::monotonicNs();
        if (QApplication::focusWidget() != box && QApplication::focusWidget() != box->lineEdit())
            qFatal("the unit box has no focus (%s has, active window %s)",
                   QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing",
                   QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "none");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* list = WindowRegistry::instance().find(QStringLiteral("Form2"));
        if (askedAt < 0 || !list || !list->isVisible() || !dialogs.unexpected().isEmpty())
            qFatal("the duplicate check did not ask and show its list: %s", qPrintable(dialogs.texts().join(u'|')));
        const qint64 paintedAt = paintClock()->waitForPaint();
        listSize = list->size();
        listFace = static_cast<Form2*>(list)->textBox()->font();
        QFile::remove(shownList(f));
        QFile::copy(Environment::tempFile(QStringLiteral("dupe.vlm")), shownList(f));
        // What comes after the list is on screen is not waited for, but it is let run.
        QApplication::processEvents();
        *outstanding = DupeCheck::outstanding(db, f);
        *toList = double(paintedAt - askedAt) / 1e6;
        WindowRegistry::instance().unload(QStringLiteral("Form2"));
        main->focusSink();
        dialogs.letEventsRun(0);
        main->cmdNewWorkOrder_Click();   // cancels the new order
        QApplication::processEvents();
        {
            QStringList items = DupeCheck::prior(db, f).tenantName;
            QElapsedTimer d;
            d.start();
            removeDuplicatesKeepLast(items);
            dedupeMs = double(d.nsecsElapsed()) / 1e6;
        }
        return double(askedAt - startedAt) / 1e6;
    };
    QList<double> dupe, dupeRaw, newest, newestRaw, newestDedupe, dupeList, newestList, dupeListRaw, newestListRaw;
    // What the list after Yes must read and write: every order of the unit for the prior lists,
    // and the outstanding ones with their texts into a file made anew, as "dupe.vlm" is; then,
    // for the list shown, the text the user sees (a copy of the program's list) read from a file
    // into a bare read-only text window of the list's size and face.
    const QString listFile = root.filePath(QStringLiteral("anchor.vlm"));
    const auto listReads = [&](const UnitFilter& f, double* shown) {
        const QStringList statements{literalSql(DupeCheck::priorStatement(f)), literalSql(DupeCheck::ordersStatement(f))};
        paintClock()->watch(QStringLiteral("anchorList"));
        const qint64 startedAt = BenchTools::monotonicNs();
        QFile::remove(listFile);   // the list before, as "dupe.vlm" is replaced
        timeSqlite(workMdb, listFile, statements);
        const double reads = double(BenchTools::monotonicNs() - startedAt) / 1e6;
        QFile written(shownList(f));
        if (!written.open(QIODevice::ReadOnly))
            qFatal("no list was shown for %s", qPrintable(f.unit));
        QPlainTextEdit view;
        view.setObjectName(QStringLiteral("anchorList"));
        view.setReadOnly(true);
        view.setFont(listFace);
        view.setPlainText(QString::fromLatin1(written.readAll()));
        view.resize(listSize);
        view.show();
        *shown = double(paintClock()->waitForPaint() - startedAt) / 1e6;
        return reads;
    };
    QList<double> dupeReads, newestReads, dupeReadsRaw, newestReadsRaw;
    const auto programReads = [&](const UnitFilter& f) {
        const DupeCheck::Input input{f, main->strCompanyName, main->strLoadUnitNumberLabel, main->strDateFormat};
        QElapsedTimer t;
        t.start();
        DupeCheckResult r;
        r.prior = DupeCheck::prior(db, f);
        r.outstanding = 1;   // asked about: the list is written
        DupeCheck::writeList(db, input, r);
        return double(t.nsecsElapsed()) / 1e6;
    };
    int outstanding = 0;
    int newestOutstanding = 0;
    const UnitFilter newestFilter{newestUnit};
    for (int run = 0; run < Runs; ++run) {
        // The program's reads and the library's take turns at going first, so that neither
        // always finds what the other left warm.
        const auto readsSideBySide = [&](const UnitFilter& f, QList<double>& program, QList<double>& raw, QList<double>& shown) {
            double shownMs = 0;
            if (run % 2 == 0)
                program << programReads(f);
            raw << listReads(f, &shownMs);
            if (run % 2 == 1)
                program << programReads(f);
            shown << shownMs;
        };
        double listMs = 0;
        dupe << dupeCheck(filter, &outstanding, &listMs);
        dupeList << listMs;
        dupeRaw << timeSqlite(workMdb, out, {literalSql(DupeCheck::outstandingStatement(filter))});
        readsSideBySide(filter, dupeReads, dupeReadsRaw, dupeListRaw);
        newest << dupeCheck(newestFilter, &newestOutstanding, &listMs);
        newestList << listMs;
        newestDedupe << dedupeMs;
        newestRaw << timeSqlite(workMdb, out, {literalSql(DupeCheck::outstandingStatement(newestFilter))});
        readsSideBySide(newestFilter, newestReads, newestReadsRaw, newestListRaw);
    }

    std::printf("\nN = %d orders; unit %s: 6 orders, %d outstanding; typed \"%s\"; newest unit %s: %d orders, %d outstanding\n", count,
                qPrintable(unit), outstanding, qPrintable(typed), qPrintable(newestUnit), newestHistory, newestOutstanding);
    std::printf("  first keystroke \"%s\": %d units offered\n", qPrintable(firstKey), firstMatched);
    std::printf("  %-36s %9s %9s %7s   (sqlite3 start %.1f ms, not counted)\n", "median of 21", "ms", "SQLite", "ratio", median(start));
    const QList<std::pair<const char*, Figure>> figures{{"Find By Unit Number", {median(find), median(findRaw)}},
                                                        {"auto-complete keystroke", {median(key), median(keyRaw)}},
                                                        {"first keystroke", {median(first), median(firstRaw)}},
                                                        {"duplicate check, Tab to the question", {median(dupe), median(dupeRaw)}},
                                                        {"  the same, newest unit", {median(newest), median(newestRaw)}}};
    // Beside the statement alone, for scale: a Find also positions the browse and shows the
    // order. The goals are the growth with the office's size, set side by side by the parent.
    for (const auto& [label, f] : figures)
        std::printf("  %-36s %9.3f %9.3f %7.2f\n", label, f.ms, f.sqlite, f.ms / f.sqlite);
    std::printf("    the prior lists de-duplicated (names) %9.3f\n", median(newestDedupe));
    std::printf("  %-36s %9.3f %9.3f %7.2f\n  %-36s %9.3f %9.3f %7.2f\n", "Yes to the duplicate list painted", median(dupeList),
                median(dupeListRaw), median(dupeList) / median(dupeListRaw), "  the same, newest unit", median(newestList),
                median(newestListRaw), median(newestList) / median(newestListRaw));
    std::printf("  %-36s %9.3f %9.3f %7.2f\n  %-36s %9.3f %9.3f %7.2f\n", "the reads after Yes alone", median(dupeReads),
                median(dupeReadsRaw), median(dupeReads) / median(dupeReadsRaw), "  the same, newest unit", median(newestReads),
                median(newestReadsRaw), median(newestReads) / median(newestReadsRaw));
    {
        // For the parent, which sets the sizes side by side.
        QFile f(figuresFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(QString::asprintf("%f %f %f %f %f %d %f %f %f %f %f %f %f %f\n", median(find), median(key), median(first),
                                      median(dupe), median(newest), newestHistory, median(dupeList), median(newestList),
                                      median(dupeListRaw), median(newestListRaw), median(dupeReads), median(newestReads),
                                      median(dupeReadsRaw), median(newestReadsRaw))
                        .toLatin1());
    }
    const QList<std::pair<const char*, UnitStatement>> statements{{"next order of the unit", UnitSearch::nextOrderStatement(filter, 1)},
                                                                  {"units beginning with", UnitSearch::unitsBeginningStatement(typed)},
                                                                  {"prior values of the unit", DupeCheck::priorStatement(filter)},
                                                                  {"outstanding of the unit", DupeCheck::ordersStatement(filter)},
                                                                  {"outstanding count", DupeCheck::outstandingStatement(filter)}};
    for (const auto& [label, s] : statements) {
        QString plan;
        const bool ok = searchesOnly(db, s, &plan);
        *goalMet = *goalMet && ok;
        std::printf("  plan, %-24s %s%s\n", label, qPrintable(plan), ok ? "" : "   <- NOT an index search");
    }
    for (const QString& name : WindowRegistry::instance().loadedNames())
        delete WindowRegistry::instance().find(name);
    return 0;
}

} // namespace

// The offscreen platform says so at every window raised; the figures are what matters here.
static void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && !message.contains(QLatin1String("does not support raise")) && !message.contains(QLatin1String("XDG_RUNTIME")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    installSubsystems();
    PaintClock app(argc, argv);
    bool goalMet = true;
    if (argc == 5 && QByteArray(argv[1]) == "--size") {
        runSize(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]), &goalMet, QString::fromLocal8Bit(argv[4]));
        return goalMet ? 0 : 3;
    }
    // Each size in a process of its own, alternated over the rounds; the sizes are then set
    // side by side by the medians of their rounds. Each size is generated once.
    QTemporaryDir figures;
    for (int count : {100, 100000})
        generate(figures.filePath(QString::number(count)), count);
    QMap<int, QList<QList<double>>> rounds;
    for (int round = 0; round < Rounds; ++round) {
        for (int count : {100, 100000}) {
            const QString file = figures.filePath(QStringLiteral("figures.txt"));
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--size"), QString::number(count), figures.filePath(QString::number(count)), file});
            if (!child.waitForFinished(-1) || (child.exitCode() != 0 && child.exitCode() != 3))
                qFatal("the run at %d orders failed", count);
            goalMet = goalMet && child.exitCode() == 0;
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                qFatal("no figures at %d orders", count);
            QList<double> values;
            for (const QByteArray& v : f.readAll().simplified().split(' '))
                values << v.toDouble();
            rounds[count] << values;
        }
    }
    auto at = [&](int count, int i) {
        QList<double> values;
        for (const QList<double>& r : rounds[count])
            values << r.value(i);
        return median(values);
    };
    std::printf("\n100,000 orders beside the 100-order office, medians of %d alternated rounds:\n", Rounds);
    BenchTools::printGoal("Find By Unit Number, 100,000 / 100 orders", at(100000, 0) / at(100, 0), 1.2);
    BenchTools::printGoal("auto-complete keystroke, 100,000 / 100 orders", at(100000, 1) / at(100, 1), 1.2);
    BenchTools::printGoal("first auto-complete keystroke, 100,000 / 100 orders", at(100000, 2) / at(100, 2), 1.2);
    const QByteArray newest = QByteArray("duplicate check, unit of ") + QByteArray::number(int(at(100000, 5)))
                              + " orders / unit of 6 orders (2 outstanding)";
    BenchTools::printGoal(newest.constData(), at(100000, 4) / at(100000, 3), 1.2);
    // From the Yes to the list painted, beside the library's reads into a new file and a bare
    // window showing it; and the reads after the Yes alone, beside the library's reads alone.
    std::printf("\nYes to the duplicate list painted, beside the SQLite library reading the same into a new file shown in a bare"
                " window;\nthe reads after Yes alone, beside the library's reads alone:\n");
    for (int count : {100, 100000}) {
        const QByteArray newestOf = QByteArray("unit of ") + QByteArray::number(int(at(count, 5)));
        using Row = std::tuple<QByteArray, int, int>;
        for (const auto& [what, program, anchorAt] : {Row{"list painted, unit of 6", 6, 8}, Row{"list painted, " + newestOf, 7, 9},
                                                      Row{"reads alone, unit of 6", 10, 12}, Row{"reads alone, " + newestOf, 11, 13}}) {
            const QByteArray line = QByteArray::number(count) + " orders, " + what + " (" + QByteArray::number(at(count, program), 'f', 2)
                                    + " / " + QByteArray::number(at(count, anchorAt), 'f', 2) + " ms)";
            // The reads alone tell where the list's time goes: the goal is the list's.
            if (what.startsWith("reads"))
                BenchTools::printFigure(line.constData(), at(count, program) / at(count, anchorAt));
            else
                BenchTools::printGoal(line.constData(), at(count, program) / at(count, anchorAt), 1.5);
        }
    }
    std::printf("\nevery plan an index search: %s\n", goalMet ? "yes" : "NO");
    return 0;
}
