// tickwell-genbilling FOLDER COUNT [SEED]
// Lays out an installation folder (when needed) and fills its work.mdb with COUNT invoices and
// COUNT purchase orders.
#include "BenchTools.h"
#include "BillingGenerator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    bool ok = args.size() >= 2;
    BillingGeneratorOptions o;
    if (ok) {
        o.folder = args.at(0);
        o.count = args.at(1).toInt(&ok);
    }
    if (ok && args.size() >= 3)
        o.seed = args.at(2).toUInt(&ok);
    if (!ok || o.count < 0) {
        err << "usage: tickwell-genbilling FOLDER COUNT [SEED]\n";
        return 2;
    }
    return BenchTools::runGenerator("tickwell-genbilling", o.folder, [&o]() -> QString {
        BillingGenerator::generate(o);
        return QString::number(o.count) + QStringLiteral(" invoices and as many purchase orders");
    });
}

