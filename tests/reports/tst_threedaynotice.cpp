// The three-day notice: its day rules, and the menu command answered box by box, printed to a
// captured PDF file and to the CUPS queue "PDF".
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "common/printing/Form12.h"
#include "reports/ThreeDayNotice.h"
#include "shell/Form1.h"
#include "support/Fixture.h"
#include "support/PdfTools.h"
#include "support/WindowTest.h"

#include "MapleCourt.h"

#include <QAction>
#include <QTest>

using namespace ThreeDayNotice;

namespace {

// Tests the three-day notice command and its day helpers: the pure rules are checked table by
// table, and the menu command is driven through a scripted sequence of boxes. Each command test
// calls start() to build a fresh fixture, company settings, simulated printer and fixed clock. It
// then queues answers on the scripted dialogs in the exact order the command asks, and triggers
// the menu action with run(). Captured jobs land as PDF files whose text and word positions are
// read back; one test prints through the real CUPS queue instead. cleanup() tears everything down
// after each test and fails it if the dialogs report unexpected boxes or answers left pending.
const QString Section = QStringLiteral("Startupvalues");
// Only the start of the first confirmation box; the test appends the month and checks the printer
// named at its end separately.
const QString Confirm = QStringLiteral("Velmora Software assumes that your current Posting month is (");
// Base text of a refused posting day; some rows expect a detail sentence appended after a blank.
const QString BadPosting = QStringLiteral("You entered an incorrect Posting day please try again.");
const QString BadEnding = QStringLiteral("You entered an incorrect Ending day please try again.");

// The notice also names the fax, the county and the state in full.
void putCompany()
{
    // The settings must be in place before the main window starts, since its load reads them.
    putMapleCourt();
    Settings::put(Section, QStringLiteral("strCompanyFax"), QStringLiteral("555-0198"));
    Settings::put(Section, QStringLiteral("strCompanyCounty"), QStringLiteral("SANGAMON"));
    Settings::put(Section, QStringLiteral("strCompanyStateFull"), QStringLiteral("ILLINOIS"));
}

} // namespace

class TestThreeDayNotice final : public QObject
{
    Q_OBJECT

private:
    // One fixture per test, made in start() and released in cleanup(); dialogs() dereferences it,
    // so it may only be called after start().
    std::unique_ptr<Fixture> m_fx;

    ScriptedDialogs& dialogs() { return m_fx->dialogs(); }

    // `withoutKey`: a company setting left out, so the main window's load gives it its placeholder.
    Form1* start(const QDate& today = QDate(2026, 12, 15), bool capture = true, const QString& withoutKey = QString())
    {
        // A new fixture first, so the settings written next go into this test's own store.
        m_fx = std::make_unique<Fixture>();
        putCompany();
        if (!withoutKey.isEmpty())
            Settings::remove(QStringLiteral("VELMORA"), Section, withoutKey);
        // Printer state is reset before the main window starts, so the window sees either the
        // simulated queue or, with capture off, the system's queues.
        Printing::Test::reset();
        if (capture) {
            Printing::Test::simulatePrinters({QStringLiteral("PDF")}, QStringLiteral("PDF"));
            Printing::Test::captureJobsIn(m_fx->scratch(QStringLiteral("jobs")));
        }
        // The clock is fixed only after the main window is up; clearing the dialogs then drops any
        // boxes from startup, so tests see only the command's boxes.
        Form1* main = WindowTest::startToMainWindow();
        Clock::setFixed(QDateTime(today, QTime(10, 0)));
        dialogs().clear();
        return main;
    }

    // The boxes up to the posting day, answered as a user would.
    void answerUpToPosting(const QString& amount = QStringLiteral("$1,234.5"))
    {
        // Six answers: the confirmation OK, server name with blanks to trim, address, unit, a
        // valid amount and the tenant's name; the posting and ending days are left for each test
        // to queue.
        dialogs()
            .answer(MsgAnswer::vbOK)
            .answerInput(QStringLiteral(" joe server "))
            .answerInput(QStringLiteral("12 elm st apt 3"))
            .answerInput(QStringLiteral("3"))
            .answerInput(amount)
            .answerInput(QStringLiteral("jane roe"));
    }

    static void run() { mainWindow()->action(QStringLiteral("mnu3day"))->trigger(); }

    QString printedText()
    {
        // Text comes back empty unless exactly one job was captured, so a missing or doubled job
        // fails the caller's contains() check.
        const auto jobs = Printing::Test::capturedJobs();
        return jobs.size() == 1 ? PdfTools::text(jobs.first().file) : QString();
    }

private Q_SLOTS:
    void cleanup()
    {
        // Both counts are read before closing the program and dropping the fixture, and asserted
        // only afterwards, so a failing check still leaves a clean state for the next test.
        const QStringList unexpected = m_fx ? dialogs().unexpected() : QStringList();
        const qsizetype pending = m_fx ? dialogs().pending() : 0;
        WindowTest::closeProgram();
        Printing::Test::reset();
        m_fx.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
        QCOMPARE(pending, 0);
    }

    void ordinalSuffix_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("suffix");
        // Covers the teens exception: 11, 12 and 13 take TH while 21, 31 take ST and 22, 23 take
        // ND and RD.
        for (const auto& [day, suffix] : {std::pair{1, "ST"}, {2, "ND"}, {3, "RD"}, {4, "TH"}, {11, "TH"}, {12, "TH"}, {13, "TH"},
                                          {21, "ST"}, {22, "ND"}, {23, "RD"}, {24, "TH"}, {30, "TH"}, {31, "ST"}})
            QTest::addRow("%d", day) << day << QString::fromLatin1(suffix);
    }
    void ordinalSuffix()
    {
        QFETCH(int, day);
        QFETCH(QString, suffix);
        QCOMPARE(ThreeDayNotice::ordinalSuffix(day), suffix);
    }

    void proposedEndingDay_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("day");
        // Each row's day is the third weekday after today: Wednesday the 28th counts Thursday 29,
        // Friday 30, then skips the weekend to Monday 3.
        QTest::newRow("Wednesday 28th of a 30-day month") << QDate(2027, 4, 28) << 3;
        // Thursday the 31st counts Friday 1, Monday 4, Tuesday 5, crossing both the weekend and
        // the year.
        QTest::newRow("Thursday at the year's end") << QDate(2026, 12, 31) << 5;
        // Saturday and Sunday both count from Monday 30 through Tuesday 1 to Wednesday 2.
        QTest::newRow("Saturday") << QDate(2026, 11, 28) << 2;
        QTest::newRow("Sunday") << QDate(2026, 11, 29) << 2;
        QTest::newRow("Tuesday") << QDate(2026, 12, 15) << 18;
        QTest::newRow("Wednesday in February") << QDate(2027, 2, 10) << 15;
    }
    void proposedEndingDay()
    {
        QFETCH(QDate, today);
        QFETCH(int, day);
        QCOMPARE(ThreeDayNotice::proposedEndingDay(today), day);
    }

    void dayNumber_data()
    {
        QTest::addColumn<QString>("entry");
        // The optional result is mapped to -1 so absent values compare against the table.
        QTest::addColumn<int>("day");   // -1: not a day
        QTest::newRow("plain") << "5" << 5;
        // Only whole, non-negative digit strings count; surrounding blanks and leading zeros are
        // accepted, while decimals, currency, exponents, signs and empty text all yield no day.
        QTest::newRow("leading zero, blanks") << " 05 " << 5;
        QTest::newRow("fraction") << "2.5" << -1;
        QTest::newRow("dollar") << "$5" << -1;
        QTest::newRow("exponent") << "1e1" << -1;
        QTest::newRow("negative") << "-3" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void dayNumber()
    {
        QFETCH(QString, entry);
        QFETCH(int, day);
        QCOMPARE(ThreeDayNotice::dayNumber(entry).value_or(-1), day);
    }

    void endingMonthRollsIntoTheNextYear()
    {
        // With true the month advances, and December rolls over to January of the following year;
        // with false the posting month is kept.
        QCOMPARE(endingMonth(QDate(2026, 12, 1), true).month, 1);
        QCOMPARE(endingMonth(QDate(2026, 12, 1), true).year, 2027);
        QCOMPARE(endingMonth(QDate(2026, 11, 1), true).month, 12);
        QCOMPARE(endingMonth(QDate(2026, 11, 1), false).month, 11);
    }

    // The whole notice: the answers as typed and cleaned, the ending day in the next month and
    // year after OK, the server's name remembered, the job named after the unit.
    void printsTheNotice()
    {
        QVERIFY(start());
        // "lots" is refused, so the amount box appears twice; the 60-letter name checks
        // truncation; ending day 3 is below posting day 15, so the closing OK answers the "Check
        // Your Days" box that moves the ending day into the next month.
        dialogs()
            .answer(MsgAnswer::vbOK)
            .answerInput(QStringLiteral(" joe server "))
            .answerInput(QStringLiteral("12 elm st apt 3"))
            .answerInput(QStringLiteral("3"))
            .answerInput(QStringLiteral("lots"))
            .answerInput(QStringLiteral("$1,234.5"))
            .answerInput(QString(60, QLatin1Char('n')))
            .answerInput(QStringLiteral("15"))
            .answerInput(QStringLiteral("3"))
            .answer(MsgAnswer::vbOK);
        run();
        QCOMPARE(dialogs().titles(),
                 (QStringList{"Velmora Software", "ENTER SERVERS NAME", "Enter Tenants Address", "Enter Unit Number",
                              "Enter Dollar Amount", "Enter Dollar Amount", "Enter Name", "Enter Posting Day",
                              "Enter Ending Day", "Check Your Days"}));
        QVERIFY(dialogs().texts().first().startsWith(Confirm + QStringLiteral("DECEMBER)")));
        QVERIFY(dialogs().texts().first().endsWith(QStringLiteral("Current Printer is (PDF).")));
        // No server name is saved yet, so the server box offers its first-time placeholder.
        QCOMPARE(dialogs().shown().at(1).defaultText, QStringLiteral("First Time - No Name Entered"));
        QCOMPARE(dialogs().shown().at(7).text.left(55), QStringLiteral("Enter The Posting Day. Enter a number from 1-31 only. T"));
        // The posting box offers today's day, 15, and the ending box offers the proposed ending
        // day, 18.
        QCOMPARE(dialogs().shown().at(7).defaultText, QStringLiteral("15"));
        QCOMPARE(dialogs().shown().at(8).defaultText, QStringLiteral("18"));
        // The server name is stored trimmed and upper-cased for the next run.
        QCOMPARE(Settings::get(Section, QStringLiteral("strServerNameSaved")), QStringLiteral("JOE SERVER"));

        const auto jobs = Printing::Test::capturedJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().docName, QStringLiteral("Three Day for Unit # (3)"));
        QCOMPARE(PdfTools::pages(jobs.first().file), 1);
        const QString text = printedText();
        // The 60 typed letters print as 40 capitals; the check below shows no 41st letter follows.
        const QString name = QString(40, QLatin1Char('N'));
        for (const QString& t : QStringList{QStringLiteral("MAPLE COURT"), QStringLiteral("SPRINGFIELD, IL 62701"),
                                 QStringLiteral("PHONE: 555-0199 / FAX: 555-0198"), QStringLiteral("THREE DAY NOTICE"),
                                 QStringLiteral("DATE: DECEMBER 15, 2026"),
                                 QString(QStringLiteral("TO: ") + name + QStringLiteral(", AND ALL OTHERS IN POSSESSION")),
                                 QStringLiteral("12 ELM ST APT 3"),
                                 QStringLiteral("SUM OF $1,234.50 FOR THE RENT AND USE OF THE PREMISES"),
                                 QStringLiteral("LOCATED AT MAPLE COURT, IN APT # 3, SANGAMON"),
                                 QStringLiteral("COUNTY, ILLINOIS, NOW OCCUPIED BY YOU."),
                                 QStringLiteral("THAT RENT WAS DUE ON THE 1 ST DAY OF DECEMBER, 2026, AND I"),
                                 QStringLiteral("TO WIT: ON OR BEFORE THE 3 RD DAY OF JANUARY, 2027."),
                                 QStringLiteral("PLEASE GOVERN YOURSELF ACCORDINGLY!"),
                                 QStringLiteral("THE ABOVE-NAMED TENANT(S) THIS 15 TH DAY OF DECEMBER, 2026 BY:"),
                                 QStringLiteral("SERVED BY: JOE SERVER"), QStringLiteral("LANDLORD: MAPLE COURT"),
                                 QStringLiteral("ADDRESS: 1 MAIN ST")})
            QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" missing:\n") + text));
        QVERIFY(!text.contains(name + QLatin1Char('N')));

        // The heading stands in the middle of the printable width.
        const auto heading = PdfTools::word(jobs.first().file, QStringLiteral("THREE"));
        const auto notice = PdfTools::word(jobs.first().file, QStringLiteral("NOTICE"));
        QVERIFY(heading && notice);
        // A probe printer with the same defaults supplies the page's printable rectangle in
        // points.
        auto printer = Printing::makePrinter(Printing::PrintJob{QStringLiteral("probe"), 1, m_fx->scratch(QStringLiteral("probe.pdf"))});
        const QRectF paint = printer->pageLayout().paintRect(QPageLayout::Point);
        // Midpoint between the left edge of "THREE" and the right edge of "NOTICE", measured from
        // the printable area's left edge; it must lie within 9 points of the middle.
        const qreal middle = (heading->box.left() + notice->box.right()) / 2 - paint.left();
        QVERIFY2(qAbs(middle - paint.width() / 2) < 9, qPrintable(QString::number(middle)));
    }

    void companyValueMissing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("word");
        QTest::newRow("city") << "strCompanyCity" << "City";
        QTest::newRow("zip") << "strCompanyZip" << "Zip";
        QTest::newRow("county") << "strCompanyCounty" << "County";
        QTest::newRow("state in full") << "strCompanyStateFull" << "State";
    }
    // A company value still at its placeholder stops the command before any question.
    void companyValueMissing()
    {
        QFETCH(QString, key);
        QFETCH(QString, word);
        // The chosen key is removed, so the main window's load leaves its placeholder and the
        // command stops at its first check.
        QVERIFY(start(QDate(2026, 12, 15), true, key));
        run();
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("You have not setup your Company Information - Company ") + word
                                                + QStringLiteral(" Missing. To do so click Settings, Properties, then Change "
                                                                 "Company/Owner Information and follow the directions. You "
                                                                 "can't print a Three Day Notice until this is done.")});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("VELMORA"));
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
    }

    void postingDayIsChecked_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << "x" << BadPosting;
        QTest::newRow("fraction") << "2.5" << BadPosting;
        QTest::newRow("zero") << "0" << BadPosting + QStringLiteral(" Your posting day was less than 1.");
        QTest::newRow("past the month")
            << "32" << BadPosting + QStringLiteral(" Your entered (32) as a posting day. There are only (31) days in DECEMBER, 2026.");
    }
    void postingDayIsChecked()
    {
        QFETCH(QString, entry);
        QFETCH(QString, message);
        QVERIFY(start());
        answerUpToPosting();
        // After the refused entry the command shows an error and asks the posting day again;
        // cancelling that box ends the command, so the error is second to last.
        dialogs().answerInput(entry).cancelInput();
        run();
        const auto& shown = dialogs().shown();
        QCOMPARE(shown.at(shown.size() - 2).text, message);
        QCOMPARE(shown.at(shown.size() - 2).title, QStringLiteral("Error"));
        QCOMPARE(shown.at(shown.size() - 2).icon, MsgIcon::Critical);
        QCOMPARE(shown.last().title, QStringLiteral("Enter Posting Day"));
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
    }

    // "05" and "5" are the same day, whatever the letters.
    void sameDayEndsTheCommand()
    {
        QVERIFY(start());
        answerUpToPosting();
        // Both entries parse to day 5, so the command ends with an error instead of printing.
        dialogs().answerInput(QStringLiteral("5")).answerInput(QStringLiteral("05"));
        run();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Day Error"));
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("The Posting day and Ending day are the same day. Please try "
                                                               "again. Three Day Tallix will now be closed."));
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
    }

    void endingDayMustExist_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("posting");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("refused");   // empty: the first ending day is taken
        QTest::addColumn<QString>("endingAgain");
        QTest::addColumn<QString>("printed");
        QTest::newRow("30th of February")
            << QDate(2027, 2, 10) << "10" << "30"
            << BadEnding + QStringLiteral(" Your entered (30) as a ending day. There are only (28) days in FEBRUARY, 2027.")
            << "20" << "TO WIT: ON OR BEFORE THE 20 TH DAY OF FEBRUARY, 2027.";
        QTest::newRow("31st of November")
            << QDate(2026, 11, 28) << "28" << "31"
            << BadEnding + QStringLiteral(" Your entered (31) as a ending day. There are only (30) days in NOVEMBER, 2026.")
            << "2" << "TO WIT: ON OR BEFORE THE 2 ND DAY OF DECEMBER, 2026.";
        QTest::newRow("29th of February after January")
            << QDate(2027, 1, 30) << "30" << "29"
            << BadEnding + QStringLiteral(" Your entered (29) as a ending day. There are only (28) days in FEBRUARY, 2027.")
            << "2" << "TO WIT: ON OR BEFORE THE 2 ND DAY OF FEBRUARY, 2027.";
        QTest::newRow("31st of March") << QDate(2027, 3, 30) << "30" << "31" << QString() << QString()
                                       << "TO WIT: ON OR BEFORE THE 31 ST DAY OF MARCH, 2027.";
    }
    // An ending day its month does not have is refused and asked again.
    void endingDayMustExist()
    {
        QFETCH(QDate, today);
        QFETCH(QString, posting);
        QFETCH(QString, ending);
        QFETCH(QString, refused);
        QFETCH(QString, endingAgain);
        QFETCH(QString, printed);
        QVERIFY(start(today));
        answerUpToPosting();
        dialogs().answerInput(posting);
        // An ending day below the posting day brings up the next-month box, answered OK; an empty
        // endingAgain means the first day was accepted.
        for (const QString& day : {ending, endingAgain}) {
            if (day.isEmpty())
                continue;
            dialogs().answerInput(day);
            // In the February-after-January row, 29 is below 30, so the next-month box comes first
            // and the refusal then reports February's 28 days.
            if (day.toInt() < posting.toInt())
                dialogs().answer(MsgAnswer::vbOK);   // into the next month
        }
        run();
        if (!refused.isEmpty())
            QVERIFY2(dialogs().texts().contains(refused), qPrintable(dialogs().texts().join(u'\n')));
        const QString text = printedText();
        QVERIFY2(text.contains(printed), qPrintable(text));
    }

    void serverNameIsKeptWhenCancelledLater()
    {
        QVERIFY(start());
        // Cancelling the address box ends the command just after the server name was entered.
        dialogs().answer(MsgAnswer::vbOK).answerInput(QStringLiteral("pat")).cancelInput();
        run();
        // The name was stored as soon as it was entered, before the later cancel.
        QCOMPARE(Settings::get(Section, QStringLiteral("strServerNameSaved")), QStringLiteral("PAT"));
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
        Form1* main = mainWindow();
        // Focus returns to that control when the command is cancelled.
        QCOMPARE(main->focusWidget(), WindowTest::control(main, QStringLiteral("txtSetFocusToMe")));
    }

    // Day-first dates have no notice: its menu item is hidden and asks nothing.
    void dayFirstDatesHaveNoNotice()
    {
        // Builds the fixture by hand instead of calling start(), so the date format is set before
        // the main window loads.
        m_fx = std::make_unique<Fixture>();
        putCompany();
        Settings::put(Section, QStringLiteral("DateFormat"), QStringLiteral("DD/MM/YYYY"));
        QVERIFY(WindowTest::startToMainWindow());
        dialogs().clear();
        QVERIFY(!mainWindow()->action(QStringLiteral("mnu3day"))->isVisible());
        // Triggering the hidden action still runs the command, showing it asks nothing on its own
        // and not only because the menu item is hidden.
        run();
        QVERIFY(dialogs().shown().isEmpty());
    }

    // Without a printer the notice cannot be printed: said before any question is asked.
    void noPrinterIsSaidAtOnce()
    {
        QVERIFY(start());
        // Set after startup, so only the command itself can report the missing printer.
        Printing::Test::pretendNoPrinter();
        run();
        QVERIFY(shownPrinterErrorOnly(dialogs()));
    }

    void printsThroughTheCupsPdfQueue()
    {
        if (!PdfTools::hasCupsPdfQueue())
            QSKIP("no CUPS queue named PDF");
        // With capture off, the job goes to the system's real queue instead of a captured file.
        QVERIFY(start(QDate(2026, 12, 15), false));
        Printing::setCurrentPrinter(QStringLiteral("PDF"));
        // One second earlier than now, so a job file stamped within the same second still counts.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        answerUpToPosting();
        dialogs().answerInput(QStringLiteral("15")).answerInput(QStringLiteral("18"));
        run();
        // Ending 18 is after posting 15, so no next-month box follows the ending day.
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Enter Ending Day"));
        // The pattern matches the job name with its blanks as underscores and wildcards around the
        // unit number.
        const QString file = PdfTools::cupsJobFile(QStringLiteral("Three_Day_for_Unit*3*.pdf"), since);
        QVERIFY2(!file.isEmpty(), "the job did not arrive in ~/PDF");
        QCOMPARE(PdfTools::pages(file), 1);
        // The output file is deleted unless the keep-jobs environment variable is set.
        if (qEnvironmentVariableIsEmpty("TICKWELL_KEEP_JOBS"))
            QFile::remove(file);
    }
};

QTEST_MAIN(TestThreeDayNotice)
#include "tst_threedaynotice.moc"
