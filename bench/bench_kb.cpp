// The knowledge base at 10,000 articles, median of rounds, each figure timed to what the user sees:
//   - a search, from the answer to the search box to the list showing the found rows, for a
//     rare and a common term, beside the SQLite library in this process running the same
//     statements into a file (on a connection opened once);
//   - a click on a column heading, from the mouse to the list drawn again in its new order, beside
//     the same query in process; the columns taken in turn over the rounds;
//   - two long articles (10 MB, in lines and in one paragraph, in turn), from the double-click on
//     the row to the first text drawn and to a key typed at that moment drawn in the box, and the
//     longest the program's events waited from the double-click until the article was whole in
//     the box; goals 1 s, 1 s and 0.1 s. Beside the wait, the most this thread ran between two
//     turns (its CPU time, page faults included), which a busy machine does not lengthen. The
//     last search term stays highlighted, as it would.
//
//   bench_kb [COUNT] [MEGABYTES] [ROUNDS]
#include "ArticleGenerator.h"
#include "BenchOpening.h"
#include "BenchTools.h"

#include "common/MainContext.h"
#include "knowledgebase/Articles.h"
#include "knowledgebase/Form40.h"
#include "knowledgebase/KnowledgeBase.h"
#include "platform/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

using BenchTools::median;

double timeIt(int runs, const std::function<void()>& before, const std::function<void()>& step)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        before();
        QElapsedTimer t;
        t.start();
        step();
        QCoreApplication::processEvents();
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    return median(ms);
}

void line(const char* what, double ours, double anchor, int rows)
{
    std::printf("%-34s %8.1f ms   SQLite in process %8.1f ms   ratio %5.2f   (%d rows)\n", what, ours, anchor, ours / anchor, rows);
    std::fflush(stdout);
}

// Paints `widget` as it asks and notes when the drawing was done: the moment it is on screen.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    void arm() { m_painted = false; }
    bool painted() const { return m_painted; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget || event->type() != QEvent::Paint)
            return false;
        m_widget->removeEventFilter(this);
        static_cast<QObject*>(m_widget)->event(event);
        m_widget->installEventFilter(this);
        m_painted = true;
        return true;
    }

private:
    QWidget* m_widget;
    bool m_painted = false;
};

// Events run until `done` holds; false when it did not within `ms`.
bool runUntil(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// One opening of the long article, in milliseconds from the double-click.
struct Opening
{
    double firstText = -1;   // the box drew text
    double answered = -1;    // a key typed at the first text stands in the box, drawn
    double longestWait = 0;  // between two turns of the event loop, from the double-click until the article was whole
    double longestFrom = 0;  // when that wait began
    double longestWork = 0;  // the most time this thread ran between two turns: the wait without what the machine's load adds
    bool whole = false;      // the box held the article's whole text
};

// Watches the article window from the double-click on: its body box's drawing, a key typed into
// it at the first text, the turns of the event loop; closes it (unsaved) when all is seen.
class ArticleWatch final : public QObject
{
public:
    ArticleWatch(ScriptedDialogs& dialogs, qsizetype length)
        : m_dialogs(dialogs)
        , m_length(length)
    {
        qApp->installEventFilter(this);
        m_tick.setInterval(0);
        connect(&m_tick, &QTimer::timeout, this, [this] { turn(); });
    }
    ~ArticleWatch() override { qApp->removeEventFilter(this); }

    void start()
    {
        m_result = {};
        m_box = nullptr;
        m_typed = false;
        m_lastTurn = 0;   // the double-click that follows is the first event waited on
        m_lastWork = threadMs();
        m_clock.start();
        m_tick.start();
    }
    Opening result() const { return m_result; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !m_tick.isActive())
            return false;
        auto* viewport = qobject_cast<QWidget*>(watched);
        QWidget* box = viewport ? viewport->parentWidget() : nullptr;
        if (!box || box->objectName() != QLatin1String("Text2") || box->window()->objectName() != QLatin1String("Form41")
            || viewport->objectName() != QLatin1String("qt_scrollarea_viewport"))
            return false;
        m_box = box;
        qApp->removeEventFilter(this);
        static_cast<QObject*>(viewport)->event(event);
        qApp->installEventFilter(this);
        const double now = ms();
        if (document() && !document()->isEmpty()) {
            if (m_result.firstText < 0) {
                m_result.firstText = now;
                type();
            } else if (m_typed && m_result.answered < 0 && typedShows()) {
                m_result.answered = now;
            }
        }
        return true;
    }

private:
    double ms() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    static double threadMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    }

    QTextDocument* document() const
    {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(m_box.data()))
            return plain->document();
        if (auto* rich = qobject_cast<QTextEdit*>(m_box.data()))
            return rich->document();
        return nullptr;
    }

    // The key the user types as soon as there is text: at the start, where the caret stands.
    void type()
    {
        m_box->setFocus();
        QCoreApplication::postEvent(m_box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("Q")));
        QCoreApplication::postEvent(m_box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, QStringLiteral("Q")));
        m_typed = true;
    }
    bool typedShows() const { return document()->characterAt(0) == u'Q'; }

    void turn()
    {
        const double now = ms();
        const double worked = threadMs();
        if (m_lastTurn >= 0 && now - m_lastTurn > m_result.longestWait) {
            m_result.longestWait = now - m_lastTurn;
            m_result.longestFrom = m_lastTurn;
        }
        m_result.longestWork = std::max(m_result.longestWork, worked - m_lastWork);
        m_lastTurn = now;
        m_lastWork = worked;
        QTextDocument* doc = m_box ? document() : nullptr;
        // The whole text (and the typed key) in the box, or given up after a minute.
        const bool whole = doc && m_result.answered >= 0 && doc->characterCount() - 1 >= m_length + 1;
        if (whole || now > 60000) {
            m_result.whole = whole;
            m_tick.stop();
            QWidget* window = m_box ? m_box->window() : nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!window && w->isVisible() && w->objectName() == QLatin1String("Form41"))
                    window = w;
            }
            if (window) {
                if (m_typed && document()->characterAt(0) == u'Q')
                    m_dialogs.answer(MsgAnswer::vbNo);   // "Save?": the typed key is not kept
                window->close();
            }
        }
    }

    ScriptedDialogs& m_dialogs;
    qsizetype m_length;
    QTimer m_tick;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_box;
    bool m_typed = false;
    double m_lastTurn = -1;
    double m_lastWork = 0;
    Opening m_result;
};

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int megabytes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 11;
    QTemporaryDir dir;
    ArticleGeneratorOptions o;
    o.folder = dir.filePath(QStringLiteral("install"));
    o.count = count;
    o.longMegabytes = megabytes;
    ArticleGenerator::generate(o);
    const QString file = o.folder + QStringLiteral("/work.mdb");
    const QString out = dir.filePath(QStringLiteral("rows.txt"));

    ScriptedDialogs dialogs;
    MainContext ctx;
    ctx.conn.open(file);
    KnowledgeBase::registerWindows(ctx);
    auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40")));
    auto* shown = list->findChild<QLabel*>(QStringLiteral("Label3"));
    auto* view = list->findChild<QTreeView*>(QStringLiteral("ListView1"));
    runUntil([list] { return list->isVisible(); });
    std::printf("%d articles and two of %d MB, %d rounds, load %.2f\n", count, megabytes, runs, BenchTools::loadAverage());

    for (const char* term : {ArticleGenerator::RareWord, ArticleGenerator::CommonWord}) {
        const QString t = QString::fromLatin1(term);
        const double ours = timeIt(runs, [&] { dialogs.answerInput(t); }, [&] { list->Command2_Click(); });
        const int rows = shown->text().toInt();
        const Articles::Statement s = Articles::searchStatement(ctx.conn, t);
        QList<double> anchor;
        for (int i = 0; i < runs; ++i)
            anchor << BenchTools::timeInProcess(file, out,
                                                {QStringLiteral("SELECT DISTINCT AddDate FROM KnowledgeBase WHERE AddDate IS NOT NULL"),
                                                 BenchTools::literalSql(s.sql, s.params)});
        line(qPrintable(QStringLiteral("search \"%1\"").arg(t)), ours, median(anchor), rows);
        dialogs.clear();
    }

    // A click on a heading, the columns in turn, each round beside the query it runs.
    list->Command3_Click();
    runUntil([] { return false; }, 100);
    PaintWatch drawn(view->viewport());
    const struct
    {
        const char* name;
        int column;
    } columns[] = {{"Subject", Articles::SubjectColumn}, {"Date Modified", Articles::DateColumn}, {"Category", Articles::CategoryColumn}};
    QList<double> ours[3], anchor[3];
    for (int round = 0; round < 3 * runs; ++round) {
        const int c = round % 3;
        const Articles::Statement s = Articles::listStatement(columns[c].column, list->sortDirection());
        QHeaderView* header = view->header();
        const QPoint at(header->sectionViewportPosition(columns[c].column - 1) + 5, header->height() / 2);
        drawn.arm();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        if (!runUntil([&drawn] { return drawn.painted(); }))
            qFatal("the list was not drawn again after the click");
        ours[c] << double(t.nsecsElapsed()) / 1e6;
        if (list->sortColumn() != columns[c].column)
            qFatal("the click did not reach the %s heading", columns[c].name);
        anchor[c] << BenchTools::timeInProcess(file, out, {s.sql});
    }
    double worst = 0;
    for (int c = 0; c < 3; ++c) {
        const double ratio = median(ours[c]) / median(anchor[c]);
        worst = std::max(worst, ratio);
        line(qPrintable(QStringLiteral("click on \"%1\"").arg(QLatin1String(columns[c].name))), median(ours[c]), median(anchor[c]),
             shown->text().toInt());
    }
    BenchTools::printGoal("column click to the list drawn / the same query in process", worst, 2);

    if (megabytes > 0) {
        // The two long articles taken in turn over the rounds: in lines, and in one paragraph.
        struct Long
        {
            const char* subject;
            const char* shape;
            QModelIndex row;
            qsizetype length = 0;   // as stored
            qsizetype inBox = 0;    // as the box holds it: a line break is one character
            QList<double> first, answered, waited, worked;
            bool whole = true;
        };
        Long articles[] = {{ArticleGenerator::LongSubject, "in lines", {}, 0, 0, {}, {}, {}, {}, true},
                           {ArticleGenerator::LongParagraphSubject, "in one paragraph", {}, 0, 0, {}, {}, {}, {}, true}};
        QAbstractItemModel* rows = view->model();
        for (Long& a : articles) {
            const QString subject = QString::fromLatin1(a.subject);
            for (int r = 0; r < rows->rowCount() && !a.row.isValid(); ++r) {
                if (rows->index(r, 1).data().toString() == subject)
                    a.row = rows->index(r, 1);
            }
            if (!a.row.isValid())
                qFatal("the long article is not listed");
            a.length = ctx.conn.scalar(QStringLiteral("SELECT length(Knowledge) FROM KnowledgeBase WHERE Subject = ?"), {subject}).toLongLong();
            a.inBox = a.length
                    - ctx.conn.scalar(QStringLiteral("SELECT length(Knowledge) - length(replace(Knowledge, char(13), '')) FROM KnowledgeBase "
                                                     "WHERE Subject = ?"),
                                      {subject})
                          .toLongLong();
        }
        for (int i = 0; i < 2 * runs; ++i) {
            Long& a = articles[i % 2];
            ArticleWatch watch(dialogs, a.inBox);
            // The row shown and current, as the user would double-click it.
            view->scrollTo(a.row);
            view->setCurrentIndex(a.row);
            runUntil([] { return false; }, 50);
            const QPoint at = view->visualRect(a.row).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);   // the first click of the two
            watch.start();
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);   // returns when the article window is closed
            Opening o = watch.result();
            // Not seen within the minute the watch waits: counted as the minute.
            if (o.firstText < 0)
                o.firstText = 60000;
            if (o.answered < 0)
                o.answered = 60000;
            a.first << o.firstText;
            a.answered << o.answered;
            a.waited << o.longestWait;
            a.worked << o.longestWork;
            a.whole = a.whole && o.whole;
            std::printf("  %s, round %d: first text %.0f ms, key shown %.0f ms, longest wait %.0f ms (from %.0f ms; most worked "
                        "between two turns %.0f ms)%s, load %.2f\n",
                        a.shape, i / 2 + 1, o.firstText, o.answered, o.longestWait, o.longestFrom, o.longestWork,
                        o.whole ? "" : " (NOT whole)", BenchTools::loadAverage());
            std::fflush(stdout);
        }
        for (const Long& a : articles) {
            std::printf("article of %d MB %s (%lld characters): first text %.1f ms, a key typed then shown %.1f ms, longest wait %.1f ms "
                        "(most worked between two turns %.1f ms)%s\n",
                        megabytes, a.shape, static_cast<long long>(a.length), median(a.first), median(a.answered), median(a.waited),
                        median(a.worked), a.whole ? "" : ", NOT whole in the box");
            const QByteArray shape = QByteArray("article ") + a.shape;
            BenchTools::printGoal(QByteArray(shape + ", double-click to the first text (s)").constData(), median(a.first) / 1000, 1);
            BenchTools::printGoal(QByteArray(shape + ", double-click to a typed key shown (s)").constData(), median(a.answered) / 1000, 1);
            BenchTools::printGoal(QByteArray(shape + ", longest wait from the double-click (s)").constData(), median(a.waited) / 1000, 0.1);
        }
    }
    if (!dialogs.unexpected().isEmpty())
        std::printf("unexpected boxes: %s\n", qPrintable(dialogs.unexpected().join(u'\n')));
    delete list;
    return 0;
}
