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
#include "BenchOpening.h"
#include "BenchTools.h"
#include "OrderGenerator.h"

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
#include <memory>
#include <optional>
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

// One size's run in its rounds, over a copy of the generated installation with the bench's six
// orders: Find By Unit Number, the keystrokes, the duplicate check; then its figures and the
// statements' plans.
class SizeRun final
{
public:
    SizeRun(int count, const QString& generated);
    ~SizeRun();
    SizeRun(const SizeRun&) = delete;
    SizeRun& operator=(const SizeRun&) = delete;

    void findRounds();
    void keystrokeRounds();
    void dupeCheckRounds();
    void print(const QString& figuresFile) const;
    bool plansSearchOnly();   // every plan printed; false when one scans Tickwell

private:
    QComboBox* box() const { return m_main->controls().txtUnitNumber; }
    double sqlite(const QString& file, const QStringList& statements) { return m_anchor->time(statements, file); }
    void keystroke(const QString& text, QList<double>* ms, QList<double>* raw, int* matched);
    void activateMain();
    QString shownList(const UnitFilter& f) const { return m_root.filePath(QStringLiteral("shown-") + f.unit + QStringLiteral(".vlm")); }
    double dupeCheck(const UnitFilter& f, int* outstanding, double* toList);
    double listReads(const UnitFilter& f, double* shown);
    double programReads(const UnitFilter& f);

    const int m_count;
    QTemporaryDir m_root;
    QString m_workMdb;
    QString m_out;
    const QString m_unit = QStringLiteral("Z-BENCH");
    std::optional<ScriptedDialogs> m_dialogs;
    Form1* m_main = nullptr;
    const UnitFilter m_filter{m_unit};
    const QString m_typed = QStringLiteral("Z-BEN");
    // The same key at both sizes: the generated units begin with 1 to 5.
    const QString m_firstKey = QStringLiteral("3");
    QString m_newestUnit;
    int m_newestHistory = 0;
    QList<double> m_start;
    std::unique_ptr<BenchTools::SqliteAnchor> m_anchor;

    QList<double> m_find, m_findRaw;
    QList<double> m_key, m_keyRaw, m_first, m_firstRaw;
    int m_keyMatched = 0;
    int m_firstMatched = 0;
    double m_dedupeMs = 0;   // of the last run: the prior lists de-duplicated, outside the program
    // Of the program's list, for the bare window beside it: its size and its text's face.
    QSize m_listSize;
    QFont m_listFace;
    QList<double> m_dupe, m_dupeRaw, m_newest, m_newestRaw, m_newestDedupe, m_dupeList, m_newestList, m_dupeListRaw, m_newestListRaw;
    QList<double> m_dupeReads, m_newestReads, m_dupeReadsRaw, m_newestReadsRaw;
    int m_outstanding = 0;
    int m_newestOutstanding = 0;
};

SizeRun::SizeRun(int count, const QString& generated)
    : m_count(count)
{
    const QString install = m_root.filePath(QStringLiteral("install"));
    copyFolder(generated, install);
    Environment::setInstallFolder(install);
    Environment::setTempFolder(m_root.filePath(QStringLiteral("temp")));
    Settings::setFilePath(m_root.filePath(QStringLiteral("settings.ini")));
    m_workMdb = Environment::installFile(QStringLiteral("work.mdb"));
    m_out = m_root.filePath(QStringLiteral("sqlite.txt"));
    {
        Database db;
        db.open(m_workMdb);
        for (int i = 1; i <= 6; ++i)
            db.exec(
                QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, DateCompleted, WorkOrder, WorkDone, TenantName, "
                               "TenantPhone, SpecialInfo) VALUES (?, ?, '12/01/2026', ?, ?, ?, ?, '555-1234', 'GATE CODE 12')"),
                {count + i, m_unit, i <= 4 ? QStringLiteral("12/02/2026") : QString(),
                 QStringLiteral("BENCH ORDER %1\r\nSECOND LINE").arg(i), i <= 4 ? QStringLiteral("DONE") : QString(),
                 i % 2 ? QStringLiteral("ANN LEE") : QStringLiteral("ann lee")});
    }

    Settings::put(ShellKeys::Tips, QStringLiteral("off"));   // the tip window would take the focus
    m_dialogs.emplace();
    m_main = new Form1;
    WindowRegistry::instance().add(m_main);
    if (!m_main->load())
        qFatal("the main window did not load");
    QApplication::processEvents();
    Database& db = m_main->conn;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT UnitNumber FROM Tickwell WHERE OrderID = ?"), {count});
        if (q.next())
            m_newestUnit = q.value(0).toString();
    }
    m_newestHistory = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell WHERE UnitNumber = ?"), {m_newestUnit}).toInt();
    for (int run = 0; run < 5; ++run)
        m_start << BenchTools::timeSqlite(m_workMdb, m_out, {QStringLiteral("SELECT 1")});
    m_anchor = std::make_unique<BenchTools::SqliteAnchor>(m_workMdb);
}

SizeRun::~SizeRun()
{
    for (const QString& name : WindowRegistry::instance().loadedNames())
        delete WindowRegistry::instance().find(name);
}

// Find By Unit Number, from the first order.
void SizeRun::findRounds()
{
    for (int run = 0; run < Runs; ++run) {
        m_main->rsBrowse->moveFirst();
        QElapsedTimer t;
        t.start();
        if (!UnitSearch::positionOnUnit(m_main->conn, *m_main->rsBrowse, m_filter, true))
            qFatal("unit %s not found", qPrintable(m_unit));
        m_main->fillfields();
        QApplication::processEvents();
        m_find << double(t.nsecsElapsed()) / 1e6;
        if (Form1::caption(box()) != m_unit)
            qFatal("the order of the unit is not shown");
        const UnitStatement s = UnitSearch::nextOrderStatement(m_filter, 0);
        const QString shown = Form1::caption(m_main->controls().txtWorkOrderNumber);
        m_findRaw << sqlite(m_out, {literalSql(s), QStringLiteral("SELECT * FROM Tickwell WHERE OrderID = %1").arg(shown)});
    }
}

void SizeRun::activateMain()
{
    m_main->show();
    m_main->activateWindow();
    if (!QTest::qWaitForWindowActive(m_main))
        qFatal("the main window did not become active");
}

// One auto-complete keystroke into the unit box, typed as a user types it: from the key to
// the completion shown (the fifth character, and the first, which offers the most units).
void SizeRun::keystroke(const QString& text, QList<double>* ms, QList<double>* raw, int* matched)
{
    QComboBox* const unitBox = box();
    const QString before = text.chopped(1);
    const QChar last = text.back();
    unitBox->clear();
    unitBox->setEditText(before);
    unitBox->lineEdit()->setCursorPosition(int(before.size()));
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    // To the active window, as the window system sends a key: it reaches the box the unit's
    // rules watch, not the line edit inside it.
    QTest::keyClick(m_main->windowHandle(), last.toLatin1());
    QApplication::processEvents();
    *ms << double(t.nsecsElapsed()) / 1e6;
    *raw << sqlite(m_out, {literalSql(UnitSearch::unitsBeginningStatement(text))});
    *matched = unitBox->count();
    if (unitBox->count() == 0 || !unitBox->currentText().startsWith(text, Qt::CaseInsensitive))
        qFatal("no completion for %s: %s", qPrintable(text), qPrintable(unitBox->currentText()));
}

void SizeRun::keystrokeRounds()
{
    Form1::setCaption(m_main->action(QStringLiteral("mnuAutoComplete")), QStringLiteral("Turn OFF Auto Complete Feature"));
    m_main->setLocked(box(), false);
    activateMain();
    box()->setFocus(Qt::MouseFocusReason);
    // Alternated, so that neither figure has the warmer caches.
    for (int run = 0; run < Runs; ++run) {
        keystroke(m_typed, &m_key, &m_keyRaw, &m_keyMatched);
        keystroke(m_firstKey, &m_first, &m_firstRaw, &m_firstMatched);
    }
    Form1::setCaption(m_main->action(QStringLiteral("mnuAutoComplete")), QStringLiteral("Turn ON Auto Complete Feature"));
    box()->clear();
}

// The duplicate check as a user meets it: a new order, the unit typed, Tab out of the box;
// timed from the key to the question about the outstanding orders (what the user sees
// first), and from the Yes to the duplicate list shown.
double SizeRun::dupeCheck(const UnitFilter& f, int* outstanding, double* toList)
{
    QComboBox* const unitBox = box();
    ScriptedDialogs& dialogs = *m_dialogs;
    m_main->cmdNewWorkOrder_Click();
    if (!m_main->isAddMode())
        qFatal("no new order");
    m_main->activateWindow();
    if (!QTest::qWaitForWindowActive(m_main))
        qFatal("the main window is not active");
    unitBox->setFocus(Qt::MouseFocusReason);
    unitBox->setEditText(f.unit);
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
    if (QApplication::focusWidget() != unitBox && QApplication::focusWidget() != unitBox->lineEdit())
        qFatal("the unit box has no focus (%s has, active window %s)",
               QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing",
               QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "none");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* list = WindowRegistry::instance().find(QStringLiteral("Form2"));
    if (askedAt < 0 || !list || !list->isVisible() || !dialogs.unexpected().isEmpty())
        qFatal("the duplicate check did not ask and show its list: %s", qPrintable(dialogs.texts().join(u'|')));
    const qint64 paintedAt = paintClock()->waitForPaint();
    m_listSize = list->size();
    m_listFace = static_cast<Form2*>(list)->textBox()->font();
    QFile::remove(shownList(f));
    QFile::copy(Environment::tempFile(QStringLiteral("dupe.vlm")), shownList(f));
    // What comes after the list is on screen is not waited for, but it is let run.
    QApplication::processEvents();
    *outstanding = DupeCheck::outstanding(m_main->conn, f);
    *toList = double(paintedAt - askedAt) / 1e6;
    WindowRegistry::instance().unload(QStringLiteral("Form2"));
    m_main->focusSink();
    dialogs.letEventsRun(0);
    m_main->cmdNewWorkOrder_Click();   // cancels the new order
    QApplication::processEvents();
    {
        QStringList items = DupeCheck::prior(m_main->conn, f).tenantName;
        QElapsedTimer d;
        d.start();
        removeDuplicatesKeepLast(items);
        m_dedupeMs = double(d.nsecsElapsed()) / 1e6;
    }
    return double(askedAt - startedAt) / 1e6;
}

// What the list after Yes must read and write: every order of the unit for the prior lists,
// and the outstanding ones with their texts into a file made anew, as "dupe.vlm" is; then,
// for the list shown, the text the user sees (a copy of the program's list) read from a file
// into a bare read-only text window of the list's size and face.
double SizeRun::listReads(const UnitFilter& f, double* shown)
{
    const QString listFile = m_root.filePath(QStringLiteral("anchor.vlm"));
    const QStringList statements{literalSql(DupeCheck::priorStatement(f)), literalSql(DupeCheck::ordersStatement(f))};
    paintClock()->watch(QStringLiteral("anchorList"));
    const qint64 startedAt = BenchTools::monotonicNs();
    QFile::remove(listFile);   // the list before, as "dupe.vlm" is replaced
    sqlite(listFile, statements);
    const double reads = double(BenchTools::monotonicNs() - startedAt) / 1e6;
    QFile written(shownList(f));
    if (!written.open(QIODevice::ReadOnly))
        qFatal("no list was shown for %s", qPrintable(f.unit));
    QPlainTextEdit view;
    view.setObjectName(QStringLiteral("anchorList"));
    view.setReadOnly(true);
    view.setFont(m_listFace);
    view.setPlainText(QString::fromLatin1(written.readAll()));
    view.resize(m_listSize);
    view.show();
    *shown = double(paintClock()->waitForPaint() - startedAt) / 1e6;
    return reads;
}

double SizeRun::programReads(const UnitFilter& f)
{
    const DupeCheck::Input input{f, m_main->strCompanyName, m_main->strLoadUnitNumberLabel, m_main->strDateFormat};
    QElapsedTimer t;
    t.start();
    DupeCheckResult r;
    r.prior = DupeCheck::prior(m_main->conn, f);
    r.outstanding = 1;   // asked about: the list is written
    DupeCheck::writeList(m_main->conn, input, r);
    return double(t.nsecsElapsed()) / 1e6;
}

void SizeRun::dupeCheckRounds()
{
    activateMain();
    const UnitFilter newestFilter{m_newestUnit};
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
        m_dupe << dupeCheck(m_filter, &m_outstanding, &listMs);
        m_dupeList << listMs;
        m_dupeRaw << sqlite(m_out, {literalSql(DupeCheck::outstandingStatement(m_filter))});
        readsSideBySide(m_filter, m_dupeReads, m_dupeReadsRaw, m_dupeListRaw);
        m_newest << dupeCheck(newestFilter, &m_newestOutstanding, &listMs);
        m_newestList << listMs;
        m_newestDedupe << m_dedupeMs;
        m_newestRaw << sqlite(m_out, {literalSql(DupeCheck::outstandingStatement(newestFilter))});
        readsSideBySide(newestFilter, m_newestReads, m_newestReadsRaw, m_newestListRaw);
    }
}

void SizeRun::print(const QString& figuresFile) const
{
    std::printf("\nN = %d orders; unit %s: 6 orders, %d outstanding; typed \"%s\"; newest unit %s: %d orders, %d outstanding\n", m_count,
                qPrintable(m_unit), m_outstanding, qPrintable(m_typed), qPrintable(m_newestUnit), m_newestHistory, m_newestOutstanding);
    std::printf("  first keystroke \"%s\": %d units offered\n", qPrintable(m_firstKey), m_firstMatched);
    std::printf("  %-36s %9s %9s %7s   (sqlite3 start %.1f ms, not counted)\n", "median of 21", "ms", "SQLite", "ratio", median(m_start));
    const QList<std::pair<const char*, Figure>> figures{{"Find By Unit Number", {median(m_find), median(m_findRaw)}},
                                                        {"auto-complete keystroke", {median(m_key), median(m_keyRaw)}},
                                                        {"first keystroke", {median(m_first), median(m_firstRaw)}},
                                                        {"duplicate check, Tab to the question", {median(m_dupe), median(m_dupeRaw)}},
                                                        {"  the same, newest unit", {median(m_newest), median(m_newestRaw)}}};
    // Beside the statement alone, for scale: a Find also positions the browse and shows the
    // order. The goals are the growth with the office's size, set side by side by the parent.
    for (const auto& [label, f] : figures)
        std::printf("  %-36s %9.3f %9.3f %7.2f\n", label, f.ms, f.sqlite, f.ms / f.sqlite);
    std::printf("    the prior lists de-duplicated (names) %9.3f\n", median(m_newestDedupe));
    std::printf("  %-36s %9.3f %9.3f %7.2f\n  %-36s %9.3f %9.3f %7.2f\n", "Yes to the duplicate list painted", median(m_dupeList),
                median(m_dupeListRaw), median(m_dupeList) / median(m_dupeListRaw), "  the same, newest unit", median(m_newestList),
                median(m_newestListRaw), median(m_newestList) / median(m_newestListRaw));
    std::printf("  %-36s %9.3f %9.3f %7.2f\n  %-36s %9.3f %9.3f %7.2f\n", "the reads after Yes alone", median(m_dupeReads),
                median(m_dupeReadsRaw), median(m_dupeReads) / median(m_dupeReadsRaw), "  the same, newest unit", median(m_newestReads),
                median(m_newestReadsRaw), median(m_newestReads) / median(m_newestReadsRaw));
    // For the parent, which sets the sizes side by side.
    QFile f(figuresFile);
    if (f.open(QIODevice::WriteOnly))
        f.write(QString::asprintf("%f %f %f %f %f %d %f %f %f %f %f %f %f %f\n", median(m_find), median(m_key), median(m_first),
                                  median(m_dupe), median(m_newest), m_newestHistory, median(m_dupeList), median(m_newestList),
                                  median(m_dupeListRaw), median(m_newestListRaw), median(m_dupeReads), median(m_newestReads),
                                  median(m_dupeReadsRaw), median(m_newestReadsRaw))
                    .toLatin1());
}

bool SizeRun::plansSearchOnly()
{
    const QList<std::pair<const char*, UnitStatement>> statements{{"next order of the unit", UnitSearch::nextOrderStatement(m_filter, 1)},
                                                                  {"units beginning with", UnitSearch::unitsBeginningStatement(m_typed)},
                                                                  {"prior values of the unit", DupeCheck::priorStatement(m_filter)},
                                                                  {"outstanding of the unit", DupeCheck::ordersStatement(m_filter)},
                                                                  {"outstanding count", DupeCheck::outstandingStatement(m_filter)}};
    bool all = true;
    for (const auto& [label, s] : statements) {
        QString plan;
        const bool ok = searchesOnly(m_main->conn, s, &plan);
        all = all && ok;
        std::printf("  plan, %-24s %s%s\n", label, qPrintable(plan), ok ? "" : "   <- NOT an index search");
    }
    return all;
}

int runSize(int count, const QString& generated, bool* goalMet, const QString& figuresFile)
{
    SizeRun run(count, generated);
    run.findRounds();
    run.keystrokeRounds();
    run.dupeCheckRounds();
    run.print(figuresFile);
    *goalMet = run.plansSearchOnly() && *goalMet;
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
    qInstallMessageHandler(quietHandler);
    BenchTools::Opening<PaintClock> bench(argc, argv);
    bool goalMet = true;
    const auto size = [&goalMet](const QStringList& v) {
        runSize(v[0].toInt(), v[1], &goalMet, v[2]);
        return goalMet ? 0 : 3;
    };
    if (const std::optional<int> child = bench.child({{"--size", 3, size}}))
        return *child;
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
