// The invoice window reached from the running main window's menu, its printer dialog and the
// envelope, on captured jobs and on the CUPS queue "PDF".
#include "common/Keys.h"
#include "invoices/Form13.h"
#include "platform/Settings.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "work_orders/WorkOrder.h"

#include "support/PdfTools.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestInvoiceCommands final : public WindowTestCase
{
    Q_OBJECT

private:
    // Folder the captured print jobs are written to. Only capture() sets it, so it stays empty in
    // tests that never call capture().
    QString m_jobs;

    // Looks the window up in the registry on every call instead of keeping a pointer, so a test
    // gets null when the window was never opened or has been closed, as printOnlyUserIsRefused and
    // the end of printThroughTheDialog expect.
    static Form13* invoice() { return WindowRegistry::instance().find<Form13>(u"Form13"_s); }
    // Finds a named child of the given window, a line edit unless another widget type is given.
    template <class T = QLineEdit>
    static T* in(QWidget* window, const char* name) { return WindowTest::child<T>(window, name); }
    // Fires a main-window action by its object name, as if it had been chosen from the menu.
    static void trigger(const char* item) { w<QAction>(item)->trigger(); }

    // Swaps the real printers for two simulated ones, Zeta and PDF, with PDF as the default. It
    // also sends jobs into a fresh scratch folder so capturedJobs can read them back. Call it
    // before anything is printed.
    void capture()
    {
        m_jobs = fixture().scratch(u"jobs"_s);
        Printing::Test::simulatePrinters({u"Zeta"_s, u"PDF"_s}, u"PDF"_s);
        Printing::Test::captureJobsIn(m_jobs);
    }

private Q_SLOTS:
    // Runs after each test. It first fails on any unexpected message box, then calls
    // Command4_Click on an invoice window still in adding mode, ends the test, and only then drops
    // the simulated printers.
    void cleanup()
    {
        noUnexpectedBoxes();
        if (Form13* f = invoice(); f && f->isAdding())
            f->Command4_Click();
        endTest();
        // Reset last so that simulated printers and job capture never carry over into the next
        // test.
        Printing::Test::reset();
    }

    void printInvoiceOpensTheWindow()
    {
        fx();
        QVERIFY(start());
        trigger("mnuPrintInvoice");
        QVERIFY(invoice() && invoice()->isVisible());
        QVERIFY(!invoice()->isAdding());
        // With no company name stored, the title carries the placeholder name.
        QCOMPARE(invoice()->windowTitle(), u"No Company Name Entered - Invoice & Price Quote Tallix"_s);
        // A property switch names the new company.
        Settings::put(CommonKeys::CompanyName, u"Maple Court"_s);
        // The setting is written first and the signal emitted after, so the window reads the new
        // name when it reacts.
        Q_EMIT main()->changes().companyChanged();
        QCOMPARE(invoice()->windowTitle(), u"Maple Court - Invoice Tallix by Velmora Software"_s);
    }

    void createInvoiceCopiesTheOrder()
    {
        fx();
        QVERIFY(start());
        // Starts from the order the main window already shows, so the fields not set here keep
        // their fixture values.
        WorkOrder order = main()->shownOrder();
        order.unitNumber = u"101"_s;
        order.tenantName = u"JANE ROE"_s;
        order.dateEntered = u"12/01/2026"_s;
        order.tenantPhone = u"555-0100"_s;
        order.workDone = u"REPLACED WASHER"_s;
        main()->showOrder(order);
        trigger("mnuCreateInvoice");
        Form13* f = invoice();
        QVERIFY(f && f->isAdding());
        // The tenant name, date entered, phone and work done land in Text1, Text71, Text72 and
        // Text8 in that order.
        QCOMPARE(in(f, "Text1")->text(), u"JANE ROE"_s);
        QCOMPARE(in(f, "Text71")->text(), u"12/01/2026"_s);
        QCOMPARE(in(f, "Text72")->text(), u"555-0100"_s);
        QCOMPARE(in(f, "Text8")->text(), u"REPLACED WASHER"_s);
        // A second choice only brings the window forward: what is typed stays.
        in(f, "Text1")->setText(u"TYPED"_s);
        trigger("mnuCreateInvoice");
        QCOMPARE(in(f, "Text1")->text(), u"TYPED"_s);
    }

    // A user who may only print never reaches the invoice window through the work order.
    void printOnlyUserIsRefused()
    {
        FixtureOptions o;
        o.protection = true;
        // The user is stored in upper case and logs in with lower-case name and password, so the
        // login must match regardless of case.
        fx(o).addUser(u"CLERK"_s, u"PW"_s, true, false, false, false);
        QVERIFY(startAs(u"clerk"_s, u"pw"_s));
        QVERIFY(!visible("mnuPrintInvoice"));
        // The action is fired even though this user cannot see Print Invoice. It has to refuse
        // with exactly one message box and open no window.
        trigger("mnuCreateInvoice");
        QVERIFY(!invoice());
        QCOMPARE(dialogs().texts(), QStringList{u"You do not have the rights to create or change invoices."_s});
    }

    // Print: the chosen printer, the copies asked for and the program's title as the job's name.
    void printThroughTheDialog()
    {
        fx();
        QVERIFY(start());
        capture();
        trigger("mnuPrintInvoice");
        // Command1 on the invoice opens the printer dialog, which is then found in the registry as
        // form14.
        QTest::mouseClick(in<QPushButton>(invoice(), "Command1"), Qt::LeftButton);
        QWidget* dialog = WindowRegistry::instance().find(u"form14"_s);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), u"Choose Printer For Invoice"_s);
        auto* list = in<QListWidget>(dialog, "List1");
        // Picks Zeta rather than the default PDF, so the job's printer proves that the list choice
        // was used.
        list->setCurrentItem(list->findItems(u"Zeta"_s, Qt::MatchExactly).first());
        // One click on the up arrow, and the job then reports 2 copies, so the count starts at 1.
        QTest::mouseClick(in<QToolButton>(dialog, "UpDown1Up"), Qt::LeftButton);
        QTest::mouseClick(in<QPushButton>(dialog, "Command1"), Qt::LeftButton);
        const auto jobs = Printing::Test::capturedJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().printerName, u"Zeta"_s);
        QCOMPARE(jobs.first().copies, 2);
        QCOMPARE(jobs.first().docName, u"VELMORA"_s);
        QVERIFY(PdfTools::text(jobs.first().file).contains(u"INVOICE"_s));
        // Once the job is sent, the dialog must be gone from the registry.
        QVERIFY(!WindowRegistry::instance().find(u"form14"_s));
    }

    void printOnTheCupsQueue()
    {
        // Skips rather than fails on machines without a real CUPS queue named PDF.
        if (!PdfTools::hasCupsPdfQueue())
            QSKIP("no CUPS queue named PDF");
        fx();
        QVERIFY(start());
        Printing::setCurrentPrinter(u"PDF"_s);
        trigger("mnuPrintInvoice");
        // Taken one second before the click, so that a job file stamped within the same second
        // still counts as new when passed to cupsJobFile.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        QTest::mouseClick(in<QPushButton>(invoice(), "Command1"), Qt::LeftButton);
        QWidget* dialog = WindowRegistry::instance().find(u"form14"_s);
        auto* list = in<QListWidget>(dialog, "List1");
        list->setCurrentItem(list->findItems(u"PDF"_s, Qt::MatchExactly).first());
        QTest::mouseClick(in<QPushButton>(dialog, "Command1"), Qt::LeftButton);
        const QString file = PdfTools::cupsJobFile(u"VELMORA*.pdf"_s, since);
        QVERIFY2(!file.isEmpty(), "the job did not arrive in ~/PDF");
        QVERIFY(PdfTools::pages(file) >= 1);
        // Removed so that the output folder does not fill up over repeated runs.
        QFile::remove(file);
    }

    // The envelope: nothing printed on Cancel; on OK one No. 10 page with both addresses.
    void envelope()
    {
        fx();
        QVERIFY(start());
        capture();
        trigger("mnuPrintInvoice");
        auto* envelope = in<QPushButton>(invoice(), "Command3");
        QTest::mouseClick(envelope, Qt::LeftButton);
        // With no company name, the first click only shows the setup message. The empty job list
        // checked below shows that it printed nothing.
        QCOMPARE(dialogs().lastShown().title, u"Please Setup Company Information"_s);

        Settings::put(CommonKeys::CompanyName, u"Acme Rentals"_s);
        in(invoice(), "Text1")->setText(u"Ann Lee"_s);
        in(invoice(), "Text2")->setText(u"12 Elm St"_s);
        // Queues two answers in order, one for each envelope click below: Cancel for the first box
        // and OK for the second.
        dialogs().answer(MsgAnswer::vbCancel).answer(MsgAnswer::vbOK);
        QTest::mouseClick(envelope, Qt::LeftButton);
        // The confirmation names the default printer, which capture() set to PDF.
        QVERIFY(dialogs().lastText().endsWith(u"The current default printer is (PDF)."_s));
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
        QTest::mouseClick(envelope, Qt::LeftButton);
        const auto jobs = Printing::Test::capturedJobs();
        QCOMPARE(jobs.size(), 1);
        const QSizeF size = PdfTools::pageSize(jobs.first().file);
        // The width and height must each lie within one unit of 684 by 297. The measured width is
        // printed on failure.
        QVERIFY2(qAbs(size.width() - 684) < 1 && qAbs(size.height() - 297) < 1, qPrintable(QString::number(size.width())));
        const QString text = PdfTools::text(jobs.first().file);
        QVERIFY(text.contains(u"Acme Rentals"_s) && text.contains(u"Ann Lee"_s) && text.contains(u"12 Elm St"_s));
    }
};

TW_PROGRAM_TEST_MAIN(TestInvoiceCommands)
#include "tst_invoicecommands.moc"
