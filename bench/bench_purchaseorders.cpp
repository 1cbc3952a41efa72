// Prints the time of "All Purchase Orders" at 2,000, 20,000 and 100,000 orders, from the
// purchase-order window's menu command until the viewer shows the whole text, beside the SQLite
// library in this process running the same selection into a file, as a ratio (goal: at most 3
// for the large lists; at 2,000 orders the query takes a millisecond or two and the viewer's own
// window, made and painted, weighs more than the list, so that ratio is printed for scale only).
// The sizes take turns over the rounds (which goes first alternates too); each figure is the
// median of its rounds, printed with the machine's load.
#include "BenchOpening.h"
#include "BenchTools.h"
#include "BillingGenerator.h"

#include "common/Program.h"
#include "common/reports/ReportTextView.h"
#include "common/reports/frmScreenForm.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/PurchaseOrders.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const int Sizes[] = {2000, 20000, 100000};
const int GoalFrom = 20000;   // the sizes the goal is for
const int Rounds = 7;
const double Goal = 3;

const char* const Select =
    "SELECT Date_Purchase, Purchase_Number, Vendor_Company_Name FROM PurchaseOrder ORDER BY Purchase_Number, rowid;";

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The program over one install folder, its purchase-order window open.
class Session final
{
public:
    ~Session() { close(); }

    bool openOn(const QString& folder)
    {
        if (folder == m_folder)
            return true;
        close();
        Environment::setInstallFolder(folder);
        main = new Form1;
        WindowRegistry::instance().add(main);
        if (!main->load())
            return false;
        main->Timer3_Timer();
        main->action(QStringLiteral("mnuPurchaseOrder"))->trigger();
        QWidget* form24 = WindowRegistry::instance().find(QStringLiteral("Form24"));
        allOrders = form24 ? form24->findChild<QAction*>(QStringLiteral("mnuAllPO")) : nullptr;
        m_folder = folder;
        // What opening the windows left queued runs now, as it would before a person reaches the
        // menu, not inside the first timing.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return allOrders != nullptr;
    }

    void close()
    {
        frmScreenForm::unloadViewer();
        for (const QString& name : WindowRegistry::instance().loadedNames())
            delete WindowRegistry::instance().find(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Program::resetForTest();
        main = nullptr;
        allOrders = nullptr;
        m_folder.clear();
    }

    Form1* main = nullptr;
    QAction* allOrders = nullptr;

private:
    QString m_folder;
};

struct Figures
{
    QList<double> shown, written, anchor;
    qsizetype chars = 0;
};

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    QStringList folders;
    for (const int orders : Sizes) {
        const QString folder = dir.filePath(QStringLiteral("install%1").arg(orders));
        QElapsedTimer t;
        t.start();
        try {
            BillingGeneratorOptions o;
            o.folder = folder;
            o.count = 0;
            o.purchaseOrders = orders;
            BillingGenerator::generate(o);
        } catch (const VbError& e) {
            out << "generating the purchase orders failed: " << e.description() << "\n";
            return 1;
        }
        out << "generated " << orders << " purchase orders in " << t.elapsed() << " ms\n";
        folders << folder;
    }
    out.flush();

    Environment::setTempFolder(dir.filePath(QStringLiteral("temp")));
    Settings::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    Settings::put(ShellKeys::Tips, QStringLiteral("off"));
    ScriptedDialogs dialogs;
    Session session;
    const int sizeCount = int(std::size(Sizes));
    QList<Figures> figures(sizeCount);
    const double loadBefore = BenchTools::loadAverage();
    for (int r = 0; r < Rounds; ++r) {
        for (int k = 0; k < sizeCount; ++k) {
            const int s = r % 2 ? sizeCount - 1 - k : k;
            if (!session.openOn(folders.at(s))) {
                out << "the purchase-order window did not open\n";
                return 1;
            }
            Figures& f = figures[s];
            // From the menu command to the viewer holding and showing the whole text.
            QElapsedTimer round;
            round.start();
            session.allOrders->trigger();
            auto* viewer = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
            if (!viewer) {
                out << "the viewer did not open\n";
                return 1;
            }
            viewer->finishLoading();
            QCoreApplication::processEvents();
            f.shown << msSince(round);
            f.chars = viewer->textBox()->characterCount();
            frmScreenForm::unloadViewer();

            // The list file alone, without the viewer, to tell the two apart.
            QElapsedTimer w;
            w.start();
            PurchaseOrders::writeList(session.main->conn, session.main->strCompanyName, session.main->strDateFormat,
                                      QStringLiteral("Date: "));
            f.written << msSince(w);

            const QString db = QDir(folders.at(s)).filePath(QStringLiteral("work.mdb"));
            f.anchor << BenchTools::timeInProcess(db, dir.filePath(QStringLiteral("sqlite.txt")), {QString::fromLatin1(Select)});
        }
    }
    session.close();

    out << QStringLiteral("All Purchase Orders, median of %1 rounds, sizes alternated; load %2 before\n")
               .arg(Rounds)
               .arg(loadBefore, 0, 'f', 2);
    out.flush();
    for (int s = 0; s < sizeCount; ++s) {
        const Figures& f = figures.at(s);
        const double shown = BenchTools::median(f.shown);
        const double anchor = BenchTools::median(f.anchor);
        std::printf("%d orders (%lld characters shown):\n", Sizes[s], static_cast<long long>(f.chars));
        std::printf("  menu to viewer showing the whole text   %8.1f ms\n", shown);
        std::printf("  of which report.vlm written             %8.1f ms\n", BenchTools::median(f.written));
        std::printf("  SQLite in process, same selection to a file %4.1f ms\n", anchor);
        if (Sizes[s] >= GoalFrom)
            BenchTools::printGoal("ratio, menu to text / SQLite in process", shown / anchor, Goal);
        else
            std::printf("  ratio, menu to text / SQLite in process %5.2f (for scale), load %.2f\n", shown / anchor,
                        BenchTools::loadAverage());
    }
    return 0;
}
