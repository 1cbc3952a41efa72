// tickwell-genorders FOLDER COUNT [MM/DD/YYYY|DD/MM/YYYY] [YEARS] [SEED] [ALERT%]
// Lays out an installation folder (when needed) and fills its work.mdb with COUNT work orders;
// ALERT% of them carry an alert date (due, later, or on completed orders).
#include "BenchTools.h"
#include "OrderGenerator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    bool ok = args.size() >= 2;
    OrderGeneratorOptions o;
    if (ok) {
        o.folder = args.at(0);
        o.count = args.at(1).toInt(&ok);
    }
    if (ok && args.size() >= 3) {
        ok = args.at(2) == QLatin1String("MM/DD/YYYY") || args.at(2) == QLatin1String("DD/MM/YYYY");
        o.pattern = DateText::patternOf(args.at(2));
    }
    if (ok && args.size() >= 4)
        o.years = args.at(3).toInt(&ok);
    if (ok && args.size() >= 5)
        o.seed = args.at(4).toUInt(&ok);
    if (ok && args.size() >= 6)
        o.alertPercent = args.at(5).toInt(&ok);
    if (!ok || o.count < 0 || o.years < 1 || o.alertPercent < 0 || o.alertPercent > 100) {
        err << "usage: tickwell-genorders FOLDER COUNT [MM/DD/YYYY|DD/MM/YYYY] [YEARS] [SEED] [ALERT%]\n";
        return 2;
    }
    return BenchTools::runGenerator("tickwell-genorders", o.folder, [&o]() -> QString {
        OrderGenerator::generate(o);
        return QString::number(o.count) + QStringLiteral(" work orders");
    });
}

