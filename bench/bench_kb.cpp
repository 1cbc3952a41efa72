// The knowledge-base list at 10,000 articles, each figure beside the SQLite library in this process
// running the same statements into a file (on a connection opened once), median of rounds:
//   - a search, from the answer to the search box to the list showing the found rows, for a
//     rare and a common term;
//   - a column click refilling the list with every article.
//
//   bench_kb [COUNT]
#include "ArticleGenerator.h"
#include "BenchTools.h"

#include "common/MainContext.h"
#include "knowledgebase/Articles.h"
#include "knowledgebase/Form40.h"
#include "knowledgebase/KnowledgeBase.h"
#include "platform/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

using BenchTools::median;

constexpr int Runs = 11;

double timeIt(const std::function<void()>& before, const std::function<void()>& step)
{
    QList<double> ms;
    for (int i = 0; i < Runs; ++i) {
        before();
        QElapsedTimer t;
        t.start();
        step();
        QCoreApplication::processEvents();
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    return median(ms);
}

double timeTool(const QString& db, const QString& out, const QStringList& statements)
{
    QList<double> ms;
    for (int i = 0; i < Runs; ++i)
        ms << BenchTools::timeInProcess(db, out, statements);
    return median(ms);
}

void line(const char* what, double ours, double tool, int rows)
{
    std::printf("%-34s %8.1f ms   SQLite in process %8.1f ms   ratio %5.2f   (%d rows)\n", what, ours, tool, ours / tool, rows);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    ArticleGeneratorOptions o;
    o.folder = dir.filePath(QStringLiteral("install"));
    o.count = count;
    ArticleGenerator::generate(o);
    const QString file = o.folder + QStringLiteral("/work.mdb");
    const QString out = dir.filePath(QStringLiteral("rows.txt"));

    ScriptedDialogs dialogs;
    MainContext ctx;
    ctx.conn.open(file);
    KnowledgeBase::registerWindows(ctx);
    auto* list = qobject_cast<Form40*>(WindowRegistry::instance().show(QStringLiteral("Form40")));
    auto* shown = list->findChild<QLabel*>(QStringLiteral("Label3"));
    std::printf("%d articles\n", count);

    for (const char* term : {ArticleGenerator::RareWord, ArticleGenerator::CommonWord}) {
        const QString t = QString::fromLatin1(term);
        const double ours = timeIt([&] { dialogs.answerInput(t); }, [&] { list->Command2_Click(); });
        const int rows = shown->text().toInt();
        const Articles::Statement s = Articles::searchStatement(ctx.conn, t);
        const double tool = timeTool(file, out,
                                     {QStringLiteral("SELECT DISTINCT AddDate FROM KnowledgeBase WHERE AddDate IS NOT NULL"),
                                      BenchTools::literalSql(s.sql, s.params)});
        line(qPrintable(QStringLiteral("search \"%1\"").arg(t)), ours, tool, rows);
        dialogs.clear();
    }

    list->Command3_Click();
    int direction = list->sortDirection();
    const double ours = timeIt([&] { direction = list->sortDirection(); }, [&] { list->ListView1_ColumnClick(Articles::SubjectColumn); });
    const Articles::Statement s = Articles::listStatement(Articles::SubjectColumn, direction);
    const double tool = timeTool(file, out, {s.sql});
    line("column click, all articles", ours, tool, shown->text().toInt());
    BenchTools::printGoal("column click / the same query in process", ours / tool, 2);
    delete list;
    return 0;
}
