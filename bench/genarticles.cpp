// tickwell-genarticles FOLDER COUNT [SEED [LONG_MB]]
// Lays out an installation folder (when needed) and fills its knowledge base with COUNT articles,
// and with two of LONG_MB megabytes when given (in lines, and in one paragraph).
#include "BenchTools.h"
#include "ArticleGenerator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    bool ok = args.size() >= 2;
    ArticleGeneratorOptions o;
    if (ok) {
        o.folder = args.at(0);
        o.count = args.at(1).toInt(&ok);
    }
    if (ok && args.size() >= 3)
        o.seed = args.at(2).toUInt(&ok);
    if (ok && args.size() >= 4)
        o.longMegabytes = args.at(3).toInt(&ok);
    if (!ok || o.count < 0 || o.longMegabytes < 0) {
        err << "usage: tickwell-genarticles FOLDER COUNT [SEED [LONG_MB]]\n";
        return 2;
    }
    return BenchTools::runGenerator("tickwell-genarticles", o.folder, [&o]() -> QString {
        ArticleGenerator::generate(o);
        return QString::number(o.count) + QStringLiteral(" articles")
             + (o.longMegabytes > 0 ? QStringLiteral(" and two of %1 MB").arg(o.longMegabytes) : QString());
    });
}

