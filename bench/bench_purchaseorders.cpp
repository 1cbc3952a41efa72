// Prints the time of "All Purchase Orders" at 20,000 orders, from the purchase-order window's
// menu until the viewer shows the whole text, beside the SQLite library in this process running the same
// selection into a file, as a ratio (goal: at most 3).
#include "BenchTools.h"
#include "BillingGenerator.h"

#include "app/Subsystems.h"
#include "common/reports/frmScreenForm.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "purchasing/PurchaseOrders.h"
#include "platform/Database.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const int Orders = 20000;
const int Rounds = 7;

const char* const Select = "SELECT Date_Purchase, Purchase_Number, Vendor_Company_Name FROM PurchaseOrder ORDER BY Purchase_Number, rowid;";

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("install"));
    QElapsedTimer t;
    t.start();
    try {
        BillingGeneratorOptions o;
        o.folder = folder;
        o.count = 0;
        o.purchaseOrders = Orders;
        BillingGenerator::generate(o);
    } catch (const VbError& e) {
        out << "generating the purchase orders failed: " << e.description() << "\n";
        return 1;
    }
    out << "generated " << Orders << " purchase orders in " << t.elapsed() << " ms\n";
    out.flush();

    installSubsystems();
    Environment::setInstallFolder(folder);
    Environment::setTempFolder(dir.filePath(QStringLiteral("temp")));
    Settings::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    Settings::put(ShellKeys::Tips, QStringLiteral("off"));
    ScriptedDialogs dialogs;
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        return 1;
    main->Timer3_Timer();
    main->action(QStringLiteral("mnuPurchaseOrder"))->trigger();
    QWidget* form24 = WindowRegistry::instance().find(QStringLiteral("Form24"));
    if (!form24)
        return 1;

    QAction* item = form24->findChild<QAction*>(QStringLiteral("mnuAllPO"));
    const QString db = QDir(folder).filePath(QStringLiteral("work.mdb"));
    QList<double> program, tool;
    qsizetype chars = 0;
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer round;
        round.start();
        item->trigger();
        auto* viewer = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
        if (!viewer)
            return 1;
        viewer->finishLoading();
        QCoreApplication::processEvents();
        program << double(round.nsecsElapsed()) / 1e6;
        chars = viewer->textBox()->characterCount();
        tool << BenchTools::timeInProcess(db, dir.filePath(QStringLiteral("sqlite.txt")), {QString::fromLatin1(Select)});
    }
    // The list file alone, without the viewer, to tell the two apart.
    QList<double> file;
    Database probe;
    probe.open(db);
    for (int r = 0; r < Rounds; ++r) {
        QElapsedTimer w;
        w.start();
        PurchaseOrders::writeList(probe, main->strCompanyName, main->strDateFormat, QStringLiteral("Date: "));
        file << double(w.nsecsElapsed()) / 1e6;
    }
    probe.close();
    const double a = BenchTools::median(program);
    const double b = BenchTools::median(tool);
    out << QStringLiteral("All Purchase Orders (%1 characters shown), median of %2:\n").arg(chars).arg(Rounds);
    out << QStringLiteral("  menu to viewer showing the text   %1 ms\n").arg(a, 0, 'f', 1);
    out << QStringLiteral("  of which report.vlm written       %1 ms\n").arg(BenchTools::median(file), 0, 'f', 1);
    out << QStringLiteral("  SQLite in process, same selection to a file %1 ms\n").arg(b, 0, 'f', 1);
    out << QStringLiteral("  ratio                             %1 (goal: at most 3)\n").arg(a / b, 0, 'f', 2);
    frmScreenForm::unloadViewer();
    form24->close();
    delete main;
    return 0;
}
