// tickwell-genbilling FOLDER COUNT [SEED]
// Lays out an installation folder (when needed) and fills its work.mdb with COUNT invoices and
// COUNT purchase orders.
#include "BillingGenerator.h"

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
    try {
        QElapsedTimer t;
        t.start();
        BillingGenerator::generate(o);
        out << "wrote " << o.count << " invoices and as many purchase orders into " << o.folder << "/work.mdb in " << t.elapsed() << " ms\n";
    } catch (const VbError& e) {
        err << "tickwell-genbilling: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
