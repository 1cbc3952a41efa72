// Print Work Order from the main window: through the printer-and-copies dialog or at once, to
// captured PDF files and to the CUPS queue "PDF"; when the order is saved first and when not;
// the section, dialog and ink-saver menus.
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "common/printing/Form12.h"
#include "reports/PrintWorkOrder.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "support/Fixture.h"
#include "support/PdfTools.h"
#include "support/WindowTest.h"

#include "MapleCourt.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Settings section the print menus write to; the tests read ReportSection,
// strPrintWorkOrderWithoutDialog and InkSaver from it.
const QString Section = QStringLiteral("Startupvalues");

} // namespace

class TestPrintWorkOrder final : public QObject
{
    Q_OBJECT

private:
    // Made anew by start() for each test and dropped in cleanup(); it stays null when a test never
    // called start().
    std::unique_ptr<Fixture> m_fx;
    // Directory the simulated printers write captured jobs into; set only when start() captures.
    QString m_captured;

    ScriptedDialogs& dialogs() { return m_fx->dialogs(); }

    // A fresh installation with one stored order of another property, shown at start.
    Form1* start(bool capture = true)
    {
        // A new fixture per test, so no setting or row from the previous test remains.
        m_fx = std::make_unique<Fixture>();
        putMapleCourt();
        Settings::put(ShellKeys::Tips, QStringLiteral("off"));   // the tip window would take the focus
        Database db;
        m_fx->openWork(db);
        // Order 1 belongs to a property other than the one the window starts in, so an unchanged
        // Property_Name shows that no save happened. The work order text is bound as a parameter
        // with CRLF, so the printout carries two lines.
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, WorkDone, TenantName, "
                               "TenantPhone, OrderTakenBy, AssignedTo, Time_In, Time_Out, Future3, Total_Man_Hours, "
                               "SpecialInfo, Back_Charge, Property_Name, Priority, MoveIn, Billing, Follow_Up, Category) "
                               "VALUES (1, '101', '12/01/2026', ?, 'REPLACED WASHER', 'JANE ROE', '555-0100', 'ANN', "
                               "'BOB', '9:00 AM', '10:30 AM', '$45.00', '1.50', '', 'KEYS LOST', 'OTHER PROPERTY', 0, "
                               "0, 0, 0, 'PLUMBING')"),
                {QStringLiteral("LEAKING FAUCET\r\nIN KITCHEN")});
        // The row is written and the connection closed before the main window starts and loads the
        // order.
        db.close();
        // Clears the simulated printers, capture and printer state left by any earlier test before
        // new ones are set.
        Printing::Test::reset();
        if (capture) {
            m_captured = m_fx->scratch(QStringLiteral("jobs"));
            // Two printers with PDF as current: the dialog test picks Zeta, and the at-once tests
            // expect PDF.
            Printing::Test::simulatePrinters({QStringLiteral("Zeta"), QStringLiteral("PDF")}, QStringLiteral("PDF"));
            Printing::Test::captureJobsIn(m_captured);
        }
        // Startup may show boxes; clearing the record afterwards means each test counts only what
        // its own steps show.
        Form1* main = WindowTest::startToMainWindow();
        dialogs().clear();
        return main;
    }

    // Looks up the main window's action by object name; a missing name fails the check inside this
    // helper, with the name as the message.
    static void trigger(const char* item)
    {
        QAction* a = mainWindow()->action(QString::fromLatin1(item));
        QVERIFY2(a, item);
        a->trigger();
    }
    static void printAtOnce()
    {
        // The print mode is read from this menu's caption, so setting the caption to
        // PrintWorkOrder::PrintAtOnce makes the next print skip the printer dialog.
        WindowTest::setCaption(mainWindow(), QStringLiteral("mnuPrinterDialogYesNo"), QString::fromLatin1(PrintWorkOrder::PrintAtOnce));
    }
    QString stored(const char* column)
    {
        // The column name is pasted into the SQL text, so it must be a bare column name. The value
        // is read through the main window's own connection, so it reflects any save the window
        // made.
        return mainWindow()->conn.scalar(QStringLiteral("SELECT %1 FROM Tickwell WHERE OrderID = 1").arg(QLatin1String(column))).toString();
    }
    static void type(const char* box, const QString& text)
    {
        // Combo boxes take edit text; any other control gets its caption set through WindowTest.
        Form1* main = mainWindow();
        if (auto* c = WindowTest::control<QComboBox>(main, QString::fromLatin1(box)))
            c->setEditText(text);
        else
            WindowTest::setCaption(main, QString::fromLatin1(box), text);
    }

    // Answers the printer-and-copies dialog once it is up: picks `printer`, spins the copies
    // up to `copies` and presses OK (an empty printer presses Cancel).
    void answerDialog(const QString& printer, int copies, QStringList* listed = nullptr)
    {
        // Queued with zero delay because trigger() blocks in the modal dialog; the queued call
        // runs from that dialog's event loop. It waits up to 5 seconds for Form12 to be visible
        // and does nothing if it never is, leaving the test's own checks to fail.
        QTimer::singleShot(0, this, [printer, copies, listed] {
            Form12* d = nullptr;
            const bool up = QTest::qWaitFor([&d] {
                d = WindowRegistry::instance().find<Form12>(QStringLiteral("Form12"));
                return d && d->isVisible();
            }, 5000);
            if (!up)
                return;
            auto* list = d->findChild<QListWidget*>(QStringLiteral("List1"));
            // The printer names are copied before any choice is made, in the order the dialog
            // lists them.
            if (listed)
                for (int i = 0; i < list->count(); ++i)
                    listed->append(list->item(i)->text());
            if (printer.isEmpty()) {
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
                return;
            }
            // A printer that is not listed gives a null item, so no item becomes current.
            list->setCurrentItem(list->findItems(printer, Qt::MatchExactly).value(0));
            // Copies start at 1, so 3 copies take two clicks on the up arrow.
            for (int i = 1; i < copies; ++i)
                QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("UpDown1Up")), Qt::LeftButton);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        });
    }

private Q_SLOTS:
    void cleanup()
    {
        // The unexpected boxes are read before the program closes and before the fixture that owns
        // the dialogs goes. The check comes last, so a failure still leaves the program closed and
        // printing reset for the next test.
        const QStringList unexpected = m_fx ? dialogs().unexpected() : QStringList();
        WindowTest::closeProgram();
        Printing::Test::reset();
        m_fx.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    // Straight to the current printer: one page named after the unit, with the order's texts in
    // both copies; the order shown unchanged is not saved again (it stays with its property).
    void printsAtOnceOnTheCurrentPrinter()
    {
        QVERIFY(start());
        printAtOnce();
        trigger("mnuPrintWorkOrder");
        const auto jobs = Printing::Test::capturedJobs();
        QCOMPARE(jobs.size(), 1);
        // The job is named "Unit # " followed by the unit number.
        QCOMPARE(jobs.first().docName, QStringLiteral("Unit # 101"));
        QCOMPARE(jobs.first().printerName, QStringLiteral("PDF"));
        QCOMPARE(jobs.first().copies, 1);
        QCOMPARE(PdfTools::pages(jobs.first().file), 1);
        const QString text = PdfTools::text(jobs.first().file);
        for (const char* t : {"MAPLE COURT", "Work Order # 1", "Call-In Date: 12/01/2026", "Unit Number:", "Name: JANE ROE",
                              "Assigned To: BOB", "Phone #: 555-0100", "Special Info: NONE", "Back Charge: KEYS LOST",
                              "Cost Of Repair: $45.00", "Taken By: ANN", "Time In: 9:00 AM", "Total Man Hours: 1.50",
                              "Print Date: 12/15/2026", "Print Time: 9:00 AM", "LEAKING FAUCET", "IN KITCHEN",
                              "(OFFICE COPY ONLY)", "REPLACED WASHER", "TEAR PAPER ON LINE BELOW",
                              "(CUSTOMER COPY) MAPLE COURT - 1 MAIN ST, SPRINGFIELD, IL - 555-0199",
                              "Work Order # 1 Call-In Date: 12/01/2026", "(Work Requested) Unit Number: 101"})
            QVERIFY2(text.contains(QLatin1String(t)), qPrintable(QLatin1String(t) + QStringLiteral(" missing:\n") + text));
        // The office copy and the customer copy each carry the work order text, so it appears
        // twice.
        QCOMPARE(text.count(QStringLiteral("LEAKING FAUCET")), 2);
        QVERIFY(dialogs().texts().isEmpty());
        // An unchanged Property_Name shows that no save took place.
        QCOMPARE(stored("Property_Name"), QStringLiteral("OTHER PROPERTY"));
        // Printing at once never loads the dialog form.
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form12")));
    }

    // Dialog mode: the printers of the machine are offered; OK prints on the one chosen with
    // the copies chosen, and that printer stays current.
    void dialogPrintsOnTheChosenPrinterWithItsCopies()
    {
        QVERIFY(start());
        QStringList listed;
        answerDialog(QStringLiteral("Zeta"), 3, &listed);
        trigger("mnuPrintWorkOrder");
        // The listing order is the dialog's, not the order that was given to simulatePrinters.
        QCOMPARE(listed, (QStringList{"PDF", "Zeta"}));
        const auto jobs = Printing::Test::capturedJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().printerName, QStringLiteral("Zeta"));
        QCOMPARE(jobs.first().copies, 3);
        QCOMPARE(jobs.first().docName, QStringLiteral("Unit # 101"));
        QVERIFY(PdfTools::text(jobs.first().file).contains(QStringLiteral("Work Order # 1")));
        // The chosen printer becomes current, and the direct print below also goes to it.
        QCOMPARE(Printing::currentPrinter(), QStringLiteral("Zeta"));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form12")));
        // The next direct print makes one copy, whatever the dialog chose before.
        printAtOnce();
        trigger("mnuPrintWorkOrder");
        QCOMPARE(Printing::Test::capturedJobs().size(), 2);
        // A direct print falls back to one copy.
        QCOMPARE(Printing::Test::capturedJobs().at(1).copies, 1);
        QCOMPARE(Printing::Test::capturedJobs().at(1).printerName, QStringLiteral("Zeta"));
    }

    // A changed order is saved before the dialog opens, so Cancel there keeps it saved.
    void changedOrderIsSavedBeforeTheDialog()
    {
        QVERIFY(start());
        type("txtTenantName", QStringLiteral("JOHN DOE"));
        // An empty printer makes answerDialog press Cancel.
        answerDialog(QString(), 0);
        trigger("mnuPrintWorkOrder");
        // The new tenant name is already stored, although nothing was printed.
        QCOMPARE(stored("TenantName"), QStringLiteral("JOHN DOE"));
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
        QVERIFY(dialogs().texts().isEmpty());
    }

    // A new order is added before it is printed, under the number it was saved with.
    void newOrderIsAddedThenPrinted()
    {
        Form1* main = start();
        QVERIFY(main);
        printAtOnce();
        // cmdNewWorkOrder puts the window into add mode, where printing must first add the record.
        QTest::mouseClick(WindowTest::control<QPushButton>(main, QStringLiteral("cmdNewWorkOrder")), Qt::LeftButton);
        QVERIFY(main->isAddMode());
        type("txtUnitNumber", QStringLiteral("202"));
        type("txtCallInDate", QStringLiteral("12/15/2026"));
        WindowTest::control<QPlainTextEdit>(main, QStringLiteral("txtWorkOrderToBeDone"))->setPlainText(QStringLiteral("BROKEN WINDOW"));
        trigger("mnuPrintWorkOrder");
        QVERIFY2(dialogs().texts().isEmpty(), qPrintable(dialogs().texts().join(u'\n')));
        QVERIFY(!main->isAddMode());
        // The new record takes OrderID 2, the number after the only stored order.
        QCOMPARE(main->conn.scalar(QStringLiteral("SELECT UnitNumber FROM Tickwell WHERE OrderID = 2")).toString(),
                 QStringLiteral("202"));
        const auto jobs = Printing::Test::capturedJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().docName, QStringLiteral("Unit # 202"));
        const QString text = PdfTools::text(jobs.first().file);
        QVERIFY(text.contains(QStringLiteral("Work Order # 2")));
        QVERIFY(text.contains(QStringLiteral("BROKEN WINDOW")));
    }

    // A refused save stops the print, with the save's own message.
    void refusedSaveStopsThePrint()
    {
        QVERIFY(start());
        printAtOnce();
        // An empty unit number is what the save refuses.
        type("txtUnitNumber", QString());
        trigger("mnuPrintWorkOrder");
        // The save refuses; the focus it gives back to the emptied unit box then leaves it again, which says so too.
        QCOMPARE(dialogs().texts(),
                 (QStringList{QStringLiteral("The Unit Number field is blank. If you don't want to create a new record click Cancel."),
                              QStringLiteral("Unit Number Field must have a valid Unit Number entered.")}));
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
        // The stored unit is still 101, so nothing was saved.
        QCOMPARE(stored("UnitNumber"), QStringLiteral("101"));
    }

    // A user without the edit right prints what the screen shows and saves nothing; the print
    // button then leaves Update Record disabled for that user.
    void userWithoutEditRightPrintsWithoutSaving()
    {
        Form1* main = start();
        QVERIFY(main);
        printAtOnce();
        // A user for whom userHas(Edit) is false.
        main->setRights(Rights{QStringLiteral("PAT"), false, true, false, false});
        QVERIFY(!main->userHas(Form1::Right::Edit));
        // Enabled first, so the check at the end shows that the print button disabled it.
        WindowTest::setEnabledNamed(main, QStringLiteral("cmdUpdateRecord"), true);
        type("txtCallInDate", QStringLiteral("12/05/2026"));
        // Printed through cmdPrint rather than the menu.
        QTest::mouseClick(WindowTest::control<QPushButton>(main, QStringLiteral("cmdPrint")), Qt::LeftButton);
        QVERIFY(dialogs().texts().isEmpty());
        const auto jobs = Printing::Test::capturedJobs();
        QCOMPARE(jobs.size(), 1);
        // The printout shows the typed date, while the stored date stays 12/01/2026.
        QVERIFY(PdfTools::text(jobs.first().file).contains(QStringLiteral("Call-In Date: 12/05/2026")));
        QCOMPARE(stored("DateEntered"), QStringLiteral("12/01/2026"));
        QCOMPARE(stored("Property_Name"), QStringLiteral("OTHER PROPERTY"));
        QVERIFY(!WindowTest::control(main, QStringLiteral("cmdUpdateRecord"))->isEnabled());
        QVERIFY(!main->action(QStringLiteral("mnuUpdateRecord"))->isEnabled());
    }

    void noPrinter_data()
    {
        QTest::addColumn<bool>("dialogMode");
        QTest::newRow("at once") << false;
        QTest::newRow("dialog") << true;
    }
    // No printer at all: at once, the printer error is said; in the dialog nothing can be
    // chosen and Cancel ends it. Nothing is printed either way.
    void noPrinter()
    {
        QFETCH(bool, dialogMode);
        QVERIFY(start());
        Printing::Test::pretendNoPrinter();
        // A placeholder entry; only dialog mode clears the list and lets answerDialog fill it.
        QStringList listed{QStringLiteral("(not shown)")};
        if (dialogMode) {
            listed.clear();
            answerDialog(QString(), 0, &listed);
        } else {
            printAtOnce();
        }
        trigger("mnuPrintWorkOrder");
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
        if (dialogMode) {
            // With no printer, the dialog lists nothing.
            QVERIFY(listed.isEmpty());
            QVERIFY(dialogs().texts().isEmpty());
        } else {
            // When printing at once, the printer error is the only box.
            QVERIFY(shownPrinterErrorOnly(dialogs()));
        }
    }

    // The job reaches the real print queue under the unit's name.
    void printsThroughTheCupsPdfQueue()
    {
        if (!PdfTools::hasCupsPdfQueue())
            QSKIP("no CUPS queue named PDF");
        // Without capture, the job goes to the machine's real queue.
        QVERIFY(start(false));
        // One second earlier, so a file stamped in the same second as the start still counts.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        answerDialog(QStringLiteral("PDF"), 2);
        trigger("mnuPrintWorkOrder");
        QVERIFY(dialogs().texts().isEmpty());
        // The queue's output file is looked up by a name pattern for unit 101 and a time no
        // earlier than since; an empty result means the job never arrived.
        const QString file = PdfTools::cupsJobFile(QStringLiteral("Unit___101*.pdf"), since);
        QVERIFY2(!file.isEmpty(), "the job did not arrive in ~/PDF");
        // Each copy is a sheet of its own.
        QCOMPARE(PdfTools::pages(file), 2);
        // The file is removed unless TICKWELL_KEEP_JOBS is set.
        if (qEnvironmentVariableIsEmpty("TICKWELL_KEEP_JOBS"))
            QFile::remove(file);
    }

    // The section menus: the contractor report asks first; each saves its number and the page
    // printed follows it.
    void sectionMenusChooseThePage()
    {
        Form1* main = start();
        QVERIFY(main);
        printAtOnce();
        trigger("mnContractorReport");
        // The contractor report asks, with one box, before it switches.
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Contractor Report"));
        QVERIFY(dialogs().texts().first().startsWith(QStringLiteral("This setting will not print a customer section")));
        // The section number is kept on the window and in the ReportSection setting, and the menu
        // checks follow it.
        QCOMPARE(main->bytReportSection, 4);
        QVERIFY(main->action(QStringLiteral("mnContractorReport"))->isChecked());
        QVERIFY(!main->action(QStringLiteral("mnuPrinterEntireReport"))->isChecked());
        QCOMPARE(Settings::get(Section, QStringLiteral("ReportSection")), QStringLiteral("4"));
        // A custom unit label, to see which page layout prints it.
        main->strLoadUnitNumberLabel = QStringLiteral("Apartment");
        trigger("mnuPrintWorkOrder");
        QString text = PdfTools::text(Printing::Test::capturedJobs().last().file);
        for (const char* t : {"(Work Completed:)", "Verified:", "Apartment:", "POWERED BY: VELMORA SOFTWARE"})
            QVERIFY2(text.contains(QLatin1String(t)), t);
        // Neither the office-copy nor the customer-copy heading appears on the contractor page.
        QVERIFY(!text.contains(QStringLiteral("COPY")));

        trigger("mnuPrintTopSectionOnly");
        // Top section only is section 2; it switches without a box, so the count of shown boxes
        // stays at 1.
        QCOMPARE(main->bytReportSection, 2);
        QCOMPARE(Settings::get(Section, QStringLiteral("ReportSection")), QStringLiteral("2"));
        trigger("mnuPrintWorkOrder");
        text = PdfTools::text(Printing::Test::capturedJobs().last().file);
        QVERIFY(text.contains(QStringLiteral("Apartment:")));   // the page of an own unit label
        QVERIFY(text.contains(QStringLiteral("(OFFICE COPY ONLY)")));
        // There is no tear line, because only the top section is printed.
        QVERIFY(!text.contains(QStringLiteral("TEAR PAPER")));
        QCOMPARE(dialogs().shown().size(), 1);
    }

    void printerDialogAndInkSaverSwitches()
    {
        Form1* main = start();
        QVERIFY(main);
        auto caption = [main](const char* n) { return WindowTest::caption(main, QString::fromLatin1(n)); };
        // In dialog mode the caption starts as the Without text; each trigger flips it and stores
        // the new caption text as the setting.
        QCOMPARE(caption("mnuPrinterDialogYesNo"), QStringLiteral("Print Work Order Without Printer Selection"));
        trigger("mnuPrinterDialogYesNo");
        QCOMPARE(caption("mnuPrinterDialogYesNo"), QStringLiteral("Print Work Order With Printer Selection"));
        QCOMPARE(Settings::get(Section, QStringLiteral("strPrintWorkOrderWithoutDialog")),
                 QStringLiteral("Print Work Order With Printer Selection"));
        trigger("mnuPrinterDialogYesNo");
        QCOMPARE(Settings::get(Section, QStringLiteral("strPrintWorkOrderWithoutDialog")),
                 QStringLiteral("Print Work Order Without Printer Selection"));

        // Each ink-saver switch shows a box, ON then OFF, while the dialog switch shows none, so
        // two boxes in all.
        trigger("mnuInkSaver");
        QCOMPARE(caption("mnuInkSaver"), QStringLiteral("Turn Ink/Toner Saver OFF"));
        QCOMPARE(Settings::get(Section, QStringLiteral("InkSaver")), QStringLiteral("Turn Ink/Toner Saver OFF"));
        trigger("mnuInkSaver");
        QCOMPARE(caption("mnuInkSaver"), QStringLiteral("Turn Ink/Toner Saver ON"));
        QCOMPARE(Settings::get(Section, QStringLiteral("InkSaver")), QStringLiteral("Turn Ink/Toner Saver ON"));
        QCOMPARE(dialogs().shown().size(), 2);
        QCOMPARE(dialogs().shown().at(0).title, QStringLiteral("Ink/Toner Saver - ON"));
        QVERIFY(dialogs().shown().at(0).text.startsWith(QStringLiteral("You have enabled the Ink/Toner Saver Function.\r\n\r\n")));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("Ink/Toner Saver - OFF"));
        QCOMPARE(dialogs().shown().at(1).text, QStringLiteral("You have Disabled the Ink/Toner Saver Function.\r\n\r\nThis "
                                                               "will print all Work Orders with Some text in Bold."));
    }
};

QTEST_MAIN(TestPrintWorkOrder)
#include "tst_printworkorder.moc"
