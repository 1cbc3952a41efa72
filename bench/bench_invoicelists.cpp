// Prints the time of "All Invoices" and "All Unpaid Invoices" at 20,000 invoices, from the
// invoice window's menu until the viewer shows the whole text, beside the SQLite library in this process running
// the same selection into a file, as a ratio (goal: at most 3). Both the moment the viewer is up
// with its first text and the moment it holds the whole text are given.
#include "BenchOpening.h"
#include "BenchTools.h"
#include "BillingGenerator.h"

#include "common/reports/frmScreenForm.h"
#include "invoices/InvoiceLists.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The invoice count the billing generator is asked for; the printed heading and the report's
// figures assume this size.
const int Invoices = 20000;
// Seven rounds give each median its fourth value as the middle one.
const int Rounds = 7;

// %1 takes a variant's filter, so the anchor reads the same invoices the menu shows, e.g. "FROM
// Invoices WHERE UnPaid = -1 ORDER BY ..." for the unpaid list; rowid breaks ties between equal
// invoice numbers so the order is fixed.
const char* const Select = "SELECT Date_Invoice, Invoice_Number, Customer_Name, Phone_Number, Extended_1, Extended_2, Extended_3, "
                           "Extended_4, Extended_5, Extended_6, Extended_7, Extended_8, Extended_9, Extended_10, Discount, Shipping "
                           "FROM Invoices%1 ORDER BY Invoice_Number, rowid;";

} // namespace

int main(int argc, char** argv)
{
    BenchTools::Opening<> bench(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("install"));
    // Times only the generation, which is printed and kept out of every ratio.
    QElapsedTimer t;
    t.start();
    try {
        BillingGeneratorOptions o;
        o.folder = folder;
        o.count = Invoices;
        BillingGenerator::generate(o);
    } catch (const VbError& e) {
        out << "generating the invoices failed: " << e.description() << "\n";
        return 1;
    }
    out << "generated " << Invoices << " invoices in " << t.elapsed() << " ms\n";
    out.flush();

    // The program is pointed at the generated folder only after generation has finished, with its
    // temp folder and settings file inside the temporary directory.
    Environment::setInstallFolder(folder);
    Environment::setTempFolder(dir.filePath(QStringLiteral("temp")));
    Settings::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    Settings::put(ShellKeys::Tips, QStringLiteral("off"));
    ScriptedDialogs dialogs;
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        return 1;
    // Called by hand before the menu item is triggered, so it runs before the invoice window is
    // looked for.
    main->Timer3_Timer();
    main->action(QStringLiteral("mnuPrintInvoice"))->trigger();
    // The menu item must have left its window registered as Form13; without it the variants' menu
    // actions cannot be found.
    QWidget* invoice = WindowRegistry::instance().find(QStringLiteral("Form13"));
    if (!invoice)
        return 1;

    struct Variant { const char* menu; const char* name; const char* where; };
    // Each variant pairs a menu action with the filter for the anchor's statement; only the unpaid
    // one has a filter.
    const Variant variants[] = {{"mnuAllInvoices", "All Invoices", ""}, {"mnUnpaid", "All Unpaid Invoices", " WHERE UnPaid = -1"}};
    const QString db = QDir(folder).filePath(QStringLiteral("work.mdb"));
    for (const Variant& v : variants) {
        QAction* item = invoice->findChild<QAction*>(QString::fromLatin1(v.menu));
        QList<double> program, firstShown, tool, writer;
        qsizetype chars = 0;
        for (int r = 0; r < Rounds; ++r) {
            QElapsedTimer round;
            round.start();
            item->trigger();
            // The trigger is expected to have made the viewer by the time it returns; the time
            // taken here is the first-text figure.
            auto* viewer = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
            if (!viewer)
                return 1;
            // The viewer is up with its first pieces of text; the rest follows while it is in use.
            firstShown << double(round.nsecsElapsed()) / 1e6;
            // The rest of the text is loaded and pending events handled before the whole-text time
            // is taken, so that figure covers both.
            viewer->finishLoading();
            QCoreApplication::processEvents();
            program << double(round.nsecsElapsed()) / 1e6;
            // Overwritten each round, so the printed character count is the last round's.
            chars = viewer->textBox()->characterCount();
            {
                InvoiceLists::Options o;
                o.company = QStringLiteral("Bench");
                o.dateFormat = QStringLiteral("MM/DD/YYYY");
                o.rate = QStringLiteral("6.00");
                o.currency = Money::Currency::Dollar;
                o.dateLang = QStringLiteral("Date: ");
                o.totalLang = QStringLiteral("TOTAL");
                QElapsedTimer w;
                w.start();
                // The variant with a filter writes the unpaid list, the other all invoices; this
                // timing sits inside the round, after the whole-text figure is taken.
                InvoiceLists::write(v.where[0] ? InvoiceLists::Variant::Unpaid : InvoiceLists::Variant::All, main->conn, o);
                writer << double(w.nsecsElapsed()) / 1e6;
            }
            // Runs on the same work.mdb after the program's round, so both read the same data; its
            // milliseconds are the denominator of both ratios.
            tool << BenchTools::timeInProcess(db, dir.filePath(QStringLiteral("sqlite.txt")), {QString::fromLatin1(Select).arg(QLatin1String(v.where))});
        }
        const double a = BenchTools::median(program);
        const double b = BenchTools::median(tool);
        out << QStringLiteral("%1 (%2 characters shown), median of %3:\n").arg(QLatin1String(v.name)).arg(chars).arg(Rounds);
        const double first = BenchTools::median(firstShown);
        // The first-text ratio is printed with its figure but is not held to the goal.
        out << QStringLiteral("  menu to viewer up, first text     %1 ms (ratio %2)\n").arg(first, 0, 'f', 1).arg(first / b, 0, 'f', 2);
        out << QStringLiteral("  menu to viewer holding all text   %1 ms\n").arg(a, 0, 'f', 1);
        out << QStringLiteral("  of which writing the report file  %1 ms\n").arg(BenchTools::median(writer), 0, 'f', 1);
        out << QStringLiteral("  SQLite in process, same selection to a file %1 ms\n").arg(b, 0, 'f', 1);
        out.flush();
        // Only the whole-text time over the in-process SQLite time is measured against the goal of
        // 3; e.g. 240 ms beside 100 ms gives 2.4.
        BenchTools::printGoal(QByteArray(QByteArray(v.name) + ", menu to all text / SQLite in process").constData(), a / b, 3);
    }
    // The viewer is unloaded and the invoice window closed before the main window is deleted.
    frmScreenForm::unloadViewer();
    invoice->close();
    delete main;
    return 0;
}
