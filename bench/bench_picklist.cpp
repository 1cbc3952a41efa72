// Prints what one open and one close of a 100,000-entry pick list cost (UnitNumber.txt, with
// entries that differ only in case among them), through the list window as a user opens and
// closes it and through the list's rules alone, beside `sort -u` of the same file; as ratios.
// Goal: at most 3 times sort's time.
#include "BenchTools.h"

#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "work_orders/Form16.h"
#include "work_orders/PickList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

using BenchTools::median;

const int Entries = 100000;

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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    out << "UnitNumber.txt with " << entries.size() << " entries: " << QFileInfo(file).size() / 1024 << " KB\n";
    out.flush();

    const int rounds = 5;
    QList<double> window, opened, closed, rules, sortU;
    qsizetype shown = 0;
    for (int i = 0; i < rounds; ++i) {
        // Each round starts from the same file: a close drops the duplicates.
        PickListFile::write(file, entries);
        QElapsedTimer t;
        t.start();
        {
            Form16::Design design;
            design.kind = PickListKind::UnitNumber;
            auto* list = new Form16(design);
            list->show();
            QCoreApplication::processEvents();
            opened << msSince(t);
            QElapsedTimer c;
            c.start();
            list->close();
            closed << msSince(c);
            window << msSince(t);
            shown = PickListFile::read(file).size();
            delete list;
        }

        PickListFile::write(file, entries);
        t.restart();
        {
            PickList list(file);
            list.load();
            list.removeDuplicates();
            list.save();
        }
        rules << msSince(t);

        sortU << BenchTools::timeProcess(QStringLiteral("sort"), {QStringLiteral("-u"), file, QStringLiteral("-o"), sorted});
    }
    if (dialogs.shown().size() != 0) {
        out << "a box came up: " << dialogs.texts().join(QStringLiteral(" | ")) << '\n';
        return 1;
    }
    const double w = median(window), r = median(rules), s = median(sortU);
    out << "entries left after the close: " << shown << '\n';
    out << QStringLiteral("open and close, the list window: %1 ms (median of %2)\n").arg(w, 0, 'f', 1).arg(rounds);
    out << QStringLiteral("  of which open %1 ms, close %2 ms\n").arg(median(opened), 0, 'f', 1).arg(median(closed), 0, 'f', 1);
    out << QStringLiteral("open and close, the list's rules: %1 ms\n").arg(r, 0, 'f', 1);
    out << QStringLiteral("sort -u of the file:              %1 ms\n").arg(s, 0, 'f', 1);
    out << QStringLiteral("ratio window / sort -u: %1 (goal at most 3)\n").arg(w / s, 0, 'f', 2);
    out << QStringLiteral("ratio rules / sort -u:  %1\n").arg(r / s, 0, 'f', 2);
    return 0;
}
