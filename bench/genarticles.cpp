// tickwell-genarticles FOLDER COUNT [SEED]
// Lays out an installation folder (when needed) and fills its knowledge base with COUNT articles.
#include "ArticleGenerator.h"

#include "platform/VbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QTextStream out(stdout);
    bool ok = args.size() >= 2;
    ArticleGeneratorOptions o;
    if (ok) {
        o.folder = args.at(0);
        o.count = args.at(1).toInt(&ok);
    }
    if (ok && args.size() >= 3)
        o.seed = args.at(2).toUInt(&ok);
    if (!ok || o.count < 0) {
        err << "usage: tickwell-genarticles FOLDER COUNT [SEED]\n";
        return 2;
    }
    try {
        QElapsedTimer t;
        t.start();
        ArticleGenerator::generate(o);
        out << "wrote " << o.count << " articles into " << o.folder << "/work.mdb in " << t.elapsed() << " ms\n";
    } catch (const VbError& e) {
        err << "tickwell-genarticles: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
