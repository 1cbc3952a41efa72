// The screening menus, the category picker and the unit phone list, driven through the real main
// window: prompts answered by the scripted dialogs, the report checked in the viewer.
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "reports/Form33.h"
#include "reports/ScreeningMenus.h"
#include "shell/Form1.h"
#include "common/Program.h"
#include "common/reports/ReportWriting.h"
#include "common/reports/frmScreenForm.h"
#include "support/Fixture.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QScopeGuard>
#include <QTimer>

#include <csignal>
#include <functional>

#include <sys/resource.h>

namespace {

// Holds only the columns these reports read. tenant defaults to null, so only order 2 stores a
// tenant name.
struct Order
{
    int id;
    const char* unit;
    const char* entered;
    const char* completed;
    const char* worker1;
    const char* hours1;
    const char* worker2;
    const char* hours2;
    const char* phone;
    bool priority;
    bool moveIn;
    const char* category;
    const char* property;
    const char* tenant = nullptr;
};

// Month-first call-in dates in 2012.
const Order Orders[] = {
    {1, "B-12", "03/05/2012", nullptr, "SMITH", "2.00", "JOHN SMITH", "1.00", "(555) 555-0101", true, false, "PLUMBING", "OAKS"},
    {2, "B-12", "03/15/2012", "03/16/2012", "JONES", "1.50", "", "", "", false, true, "HVAC", "OAKS", "SMITH'S SHOP LLC"},
    {3, "B-12", "04/02/2012", nullptr, "SMITH", "0.50", "", "", "555-0199", false, false, "PLUMBING", "PINES"},
    {4, "C-7", "03/20/2012", "03/28/2012", "LEE", "3", "", "", "555-0100", true, true, "PLUMBING", "OAKS"},
    {5, "C-7", "05/01/2012", nullptr, "KIM", "1", "", "", "", false, false, "Electric", "OAKS"},
};

// Null pointers become SQL NULL, so orders 1, 3 and 5 have no completed date and count as
// outstanding; with 300 more orders the outstanding report lists 303.
QVariant orNull(const char* value)
{
    return value ? QVariant(QString::fromUtf8(value)) : QVariant();
}

// Section holding the date format, the property mode and the two labels that the tests below
// change before start().
const QString SettingsSection = QStringLiteral("Startupvalues");

// Runs `step` once, on the viewer of a report still being written: from the writer's first step
// that lets events through (a timer's turn comes only then).
class MidWrite final : public QObject
{
public:
    // The timer runs at zero interval, so the check repeats on each turn of the event loop until
    // it finds the viewer of a report still being written. While the writer runs, a turn comes
    // only when the writer lets events through.
    explicit MidWrite(std::function<void(frmScreenForm*)> step)
        : m_step(std::move(step))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* v = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
            // With no viewer yet, a hidden one, or one whose text is complete, it tries again on
            // the next turn, so the step runs only mid-write.
            if (!v || !v->isVisible() || !v->textBox()->isBeingWritten())
                return;
            // Stopped before the step runs, because the step may let events through itself and the
            // timer would otherwise fire again inside it.
            m_timer.stop();
            m_ran = true;
            m_step(v);
        });
        m_timer.start(0);
    }
    // False when the report finished before any turn let the timer in; tests check it so that a
    // report too short to be caught cannot pass unnoticed.
    bool ran() const { return m_ran; }

private:
    QTimer m_timer;
    std::function<void(frmScreenForm*)> m_step;
    bool m_ran = false;
};

// Reads the view line by line, so its lines can be compared with the file's, index for index.
QStringList linesOf(const ReportTextView* box)
{
    QStringList lines;
    for (int l = 0; l < box->lineCount(); ++l)
        lines << box->lineText(l);
    return lines;
}

// Caption of the report the long-report tests run, without its count.
const QString AllWithWork = QStringLiteral("All Work Orders - All Dates & Work Completed");

} // namespace

class TestScreeningMenus final : public WindowTestCase
{
    Q_OBJECT

private:
    // The fixture with the orders above and their categories.
    Fixture& fx()
    {
        // Each call inserts the five orders again, so a test calls it once, before start().
        Fixture& f = WindowTestCase::fx();
        Database db;
        f.openWork(db);
        for (const Order& o : Orders) {
            // Every order gets WorkOrder "JOB n" and WorkDone "DONE n", so each report has work
            // text to list.
            db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, DateCompleted, AssignedTo, "
                                   "Total_Man_Hours, AssignedTo2, Total_Man_Hours2, TenantPhone, Priority, MoveIn, Category, "
                                   "Property_Name, WorkOrder, WorkDone, TenantName) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {o.id, orNull(o.unit), orNull(o.entered), orNull(o.completed), orNull(o.worker1), orNull(o.hours1), orNull(o.worker2),
                     orNull(o.hours2), orNull(o.phone), o.priority ? Vb::TrueValue : 0, o.moveIn ? Vb::TrueValue : 0, orNull(o.category),
                     orNull(o.property), QStringLiteral("JOB %1").arg(o.id), QStringLiteral("DONE %1").arg(o.id), orNull(o.tenant)});
        }
        // Categories in mixed case; the picker sorts without regard to case, so Electric, HVAC and
        // PLUMBING come in that order.
        for (const char* c : {"PLUMBING", "Electric", "HVAC"})
            db.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES (?)"), {QString::fromLatin1(c)});
        return f;
    }

    static ScreeningMenus& menus() { return *ScreeningMenus::of(*main()); }

    // More orders after the five above: a report long enough to be shown while it is written.
    static void addOrders(Fixture& f, int count)
    {
        Database db;
        f.openWork(db);
        // One transaction for all the rows instead of one per insert.
        Database::WriteTransaction t(db);
        // Ids start at 6, all for unit D-4, not completed, with two-line work orders that make the
        // report long. A count of 300 gives ids 6 to 305: 305 orders in all, and 303 outstanding
        // (the 300 plus orders 1, 3 and 5).
        for (int id = 6; id < 6 + count; ++id)
            db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, AssignedTo, WorkOrder, WorkDone) "
                                   "VALUES (?, 'D-4', '06/01/2012', 'LEE', ?, 'DONE')"),
                    {id, QStringLiteral("JOB %1\r\nSECOND LINE").arg(id)});
        t.commit();
    }

    static QString fileText()
    {
        // The report file is read as written, then put into the view's form: CRLF becomes LF and
        // the final line end is removed, so the result equals toPlainText().
        QString text = AnsiText::readAll(Environment::tempFile(QStringLiteral("report.vlm")));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.chop(1);   // the last line end closes the last line
        return text;
    }

    static void trigger(const char* item) { w<QAction>(item)->trigger(); }

    static frmScreenForm* viewer()
    {
        // finishLoading() runs before returning, so callers see the whole report even if the
        // viewer is still filling.
        auto* v = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
        if (v)
            v->finishLoading();
        return v;
    }

    static QStringList reportLines()
    {
        return AnsiText::readLines(Environment::tempFile(QStringLiteral("report.vlm")));
    }

    // The main window's focus sink, where cancelled items leave the focus.
    static bool focusInSink() { return main()->focusWidget() == w("txtSetFocusToMe"); }

    // A caption ending in " (0)" means the report listed no order.
    static bool listedNone(const QString& caption) { return caption.endsWith(QLatin1String(" (0)")); }

    static QStringList linesStarting(const QStringList& lines, const QString& start)
    {
        QStringList found;
        for (const QString& line : lines) {
            if (line.startsWith(start))
                found << line;
        }
        return found;
    }

    void checkNothingUnexpected()
    {
        // Stops at the first failure, so one problem is reported once; after that, every scripted
        // answer must have been used.
        noUnexpectedBoxes();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialogs().pending(), 0);
    }

private Q_SLOTS:
    void cleanup()
    {
        // Ends the test's program and resets the printing simulation for the next test.
        endTest();
        Printing::Test::reset();
    }

    // The typed unit is trimmed and upper-cased, makes the title, and the viewer shows the report with
    // its Excel button; no printer is needed to see it.
    void unitReport()
    {
        fx();
        // With no printer, the report must still be shown.
        Printing::Test::pretendNoPrinter();
        QVERIFY(start());
        // Leading and trailing spaces and lower case, to show trimming and upper-casing.
        dialogs().answerInput(QStringLiteral("  b-12 "));
        trigger("mnuScreenByUnit");
        checkNothingUnexpected();
        QCOMPARE(dialogs().shown().first().text, QStringLiteral("Please input the Unit Number you want to screen."));
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Enter Unit Number"));
        QCOMPARE(mainWindow()->strUnitNumber, QStringLiteral("B-12"));
        frmScreenForm* v = viewer();
        QVERIFY(v);
        // B-12 has orders 1, 2 and 3, hence the (3).
        QCOMPARE(v->windowTitle(), QStringLiteral("(B-12) in Unit Number - All Dates (3)"));
        QVERIFY(v->isVisible());
        QVERIFY(v->findChild<QPushButton*>(QStringLiteral("Command2"))->isVisibleTo(v));
        QVERIFY(v->textBox()->toPlainText().contains(QLatin1String("Work Order # 3 ")));
        // Compared through QFontInfo, so a machine that substitutes another family for Courier New
        // still matches.
        QCOMPARE(QFontInfo(v->textBox()->font()).family(), QFontInfo(QFont(QStringLiteral("Courier New"))).family());
        // The viewer's Excel button exports this file.
        QVERIFY(QFile::exists(Environment::tempFile(QStringLiteral("Report.csv"))));
    }

    // Every item asks its prompts in order and sends its own title (default labels), with the
    // work-completed text and the man-hour totals as its row says.
    void everyItem_data()
    {
        // asks holds one letter per prompt group; w tells whether the report shows "Work
        // Completed:", and h whether it has a "Total Man Hours = " line.
        struct Row
        {
            const char* item;
            const char* asks;   // the prompts in order, see everyItem()
            const char* title;
            bool w;
            bool h;
        };
        const Row rows[] = {
            {"mnuScreenByUnit", "U", "(B-12) in Unit Number - All Dates", false, false},
            {"mnuScreenByUnitWithCompleted", "U", "(B-12) in Unit Number - All Dates With Work Completed", true, false},
            {"mnuScreenByUnitWithCompletedPartialSearch", "P", "(B-12) - All Dates Partial Search With Work Completed", true, false},
            {"mnuScreenByUnitWithCompletedandTotalManHours", "U",
             "(B-12) in Unit Number - All Dates & Work Completed & Total Man Hours", true, true},
            {"mnuScreenByUNitAndDate", "UD", "(B-12) in Unit Number - With Date Range", false, false},
            {"mnuScreenByUNitAndDateWithCompleted", "UD", "(B-12) in Unit Number - With Date Range & Work Completed", true, false},
            {"mnuScreenByUNitAndDateWithCompletedPartialSearch", "PD",
             "(B-12) in Unit Number - Partial Search With Date Range & Work Completed", true, false},
            {"mnuScreenByUNitAndDateWithCompletedandTotalManHours", "UD",
             "(B-12) in Unit Number - With Date Range & Work Completed & Total Man Hours", true, true},
            {"mnuScreenSearchTenantName", "N", "(SMITH'S SHOP) in Name - All Dates", false, false},
            {"mnuScreenSearchTenantNameWithWork", "N", "(SMITH'S SHOP) in Name - All Dates & Work Completed", true, false},
            {"mnuScreenByServicePerson", "A", "(SMITH) in Assigned To - All Dates", false, false},
            {"mnuScreenByServicePersonWithCompleted", "A", "(SMITH) in Assigned To - All Dates & Work Completed", true, false},
            {"mnuScreenByServicePersonWithCompletedandTotalManHours", "A",
             "(SMITH) in Assigned To - All Dates & Work Completed & Total Man Hours", true, true},
            {"mnuScreenByServicePersonAndDate", "AD", "(SMITH) in Assigned To - With Dates", false, false},
            {"mnuScreenByServicePersonAndDateWithWork", "AD", "(SMITH) in Assigned To - With Dates & Work Completed", true, false},
            {"mnuScreenByServicePersonAndDateWithWorkandTotalManHours", "AD",
             "(SMITH) in Assigned To - With Dates & Work Completed & Total Man Hours", true, true},
            {"mnuScreenByServicePersonAndDateWithOutstanding", "AD", "(SMITH) in Assigned To - With Dates & Outstanding", false,
             false},
            {"mnuScreenOustandingAllDates", "", "All Outstanding Work Orders - All Unit Number All Dates", false, false},
            {"mnuScreenOutstandingAllWithWorkCompleted", "",
             "All Outstanding Work Orders - All Unit Number All Dates & Work Completed", true, false},
            {"mnuScreenOutstandingWithDateRange", "D", "All Outstanding Work Orders - All Unit Number With Dates", false, false},
            {"mnuScreenOutstandingWithDateRangeWithCompleted", "D",
             "All Outstanding Work Orders - All Unit Number With Dates & Work Completed", true, false},
            {"mnuScreenOutstandingByUnitAllDates", "U", "All Outstanding Work Orders - By Unit Number All Dates", false, false},
            {"mnuScreenOutstandingByUnitAllDatesWithWork", "U",
             "All Outstanding Work Orders - By Unit Number All Dates & Work Completed", true, false},
            {"mnuScreenOutstandingTickwellByUnitAndDate", "UD", "All Outstanding Work Orders - By Unit Number With Dates", false,
             false},
            {"mnuScreenOutstandingTickwellByUnitAndDateWithWork", "UD",
             "All Outstanding Work Orders - By Unit Number With Dates & Work Completed", true, false},
            {"mnuOutstandingByAssignedToAllDates", "O", "All Outstanding Work Orders - By Assigned To Person All Dates", false,
             false},
            {"mnuOutstandingByAssignedToAllDatesWithWork", "O",
             "All Outstanding Work Orders - By Assigned To Person All Dates & Work Completed", true, false},
            {"mnuOutstandingByAssignedToWithDateRange", "OD", "All Outstanding Work Orders - By Assigned To Person With Dates",
             false, false},
            {"mnuOutstandingByAssignedToWithDateRangeWithWork", "OD",
             "All Outstanding Work Orders - By Assigned To Person With Dates & Work Completed", true, false},
            {"mnuScreenOutstandingOmittingMoveInInspections", "",
             "All Outstanding Work Orders - Omitting Move In Inspection All Dates", false, false},
            {"mnuScreenOutstandingOmittingMoveInInspectionsWithWork", "",
             "All Outstanding Work Orders - Omitting Move In Inspection All Dates & Work Completed", true, false},
            {"mnuScreenSearchStringAllDates", "T", "Search For (LEAK) - All Dates", false, false},
            {"mnuScreenSearchStringAllDatesWithWork", "T", "Search For (LEAK) - All Dates & Work Completed", true, false},
            {"PrintByScreenStringDateRange", "TD", "Search For (LEAK) - With Dates", false, false},
            {"PrintByScreenStringDateRangeWithWork", "T4", "Search For (LEAK) - With Dates & Work Complete", true, false},
            {"mnuScreenALLPriorityTickwell", "", "All Priority Work Order - All Dates", false, false},
            {"mnuScreenALLPriorityTickwellWithWork", "", "All Priority Work Order - All Dates & Work Completed", true, false},
            {"mnuScreenALLPriorityTickwellWithDate", "D", "All Priority Work Order - With Dates", false, false},
            {"mnuScreenALLPriorityTickwellWithDateWithWork", "D", "All Priority Work Order - With Dates & Work Completed", true,
             false},
            {"mnuScreenAllOutstandingPriorityAllDates", "", "All Priority Work Order - All Dates & Outstanding", false, false},
            {"mnuScreenAllOutstandingPriorityAllDatesWithWork", "",
             "All Priority Work Order - All Dates & Outstanding & Work Completed", true, false},
            {"mnuScreenAllOutstandingPriorityWithDate", "D", "All Priority Work Order - With Dates & Outstanding", false, false},
            {"mnuScreenAllOutstandingPriorityWithDateWithWork", "D",
             "All Priority Work Order - With Dates & Outstanding & Work Completed", true, false},
            {"mnuScreenAllMoveInInspectionWorkOrderAllDates", "", "All Move In Inspection - All Dates", false, false},
            {"mnuScreenAllMoveInInspectionWorkOrderAllDatesWithWork", "", "All Move In Inspection - All Dates & Work Completed",
             true, false},
            {"mnuScreenAllMoveInInspectionWorkOrderWithDates", "D", "All Move In Inspection - With Dates", false, false},
            {"mnuScreenAllMoveInInspectionWorkOrderWithDatesWithWork", "D", "All Move In Inspection - With Dates & Work Completed",
             true, false},
            {"mnuScreenOutstandingMoveInInspectionWorkOrderAllDates", "", "All Move In Inspection - All Dates & Outstanding",
             false, false},
            {"mnuScreenOutstandingMoveInInspectionWorkOrderAllDatesWithWork", "",
             "All Move In Inspection - All Dates & Outstanding & Work Completed", true, false},
            {"mnuScreenOutstandingMoveInInspectionWorkOrderWithDates", "D", "All Move In Inspection - With Dates & Outstanding",
             false, false},
            {"mnuScreenOutstandingMoveInInspectionWorkOrderWithDatesWithWork", "D",
             "All Move In Inspection - With Dates & Outstanding & Work Completed", true, false},
            {"mnuScreenAllCompletedTickwell", "", "All Completed Work Orders - All Dates", false, false},
            {"mnuScreenAllCompletedTickwellWithWork", "", "All Completed Work Orders - All Dates & Work Completed", true, false},
            {"mnuScreenCompletedTickwellWithDateRange", "3", "All Completed Work Orders - With Dates", false, false},
            {"mnuScreenCompletedTickwellWithDateRangeWithWork", "A3",
             "(SMITH) All Completed Work Orders - With Dates & Work Completed", true, false},
            {"mnuScreenAllTickwellAll", "", "All Work Orders - All Dates", false, false},
            {"mnuScreenAllTickwellAllWithCompleted", "", "All Work Orders - All Dates & Work Completed", true, false},
            {"mnuScreenAllTickwellWithDate", "D", "All Work Orders - With Date", false, false},
            {"mnuScreenAllWithDateAndCompletedWork", "2", "All Work Orders - With Date & Work Completed", true, false},
            {"mnuScreenAllWithDateAndCompletedWorkandTotalManHours", "2",
             "All Work Orders - With Date & Work Completed & Total Man Hours", true, true},
            {"mnuScreenTickwellByWorkOrderRange", "R", "All Work Orders - With Work Order Range", false, false},
            {"mnuScreenTickwellByWorkOrderRangeandWorkCompleted", "R", "All Work Orders - With Work Order Range & Work Completed",
             true, false},
            {"mnuScreenTickwellByWorkOrderRangeandWorkCompletedandTotalManHours", "R",
             "All Work Orders - With Work Order Range & Work Completed & Total Man Hours", true, true},
            {"mnuScreenSpecialInfo", "SD", "(KEYS) in Special Info - With Date & Work Completed & Total Man Hours", true, true},
            {"mnuScreenBackCharge", "B5", "(TENANT) in Back Charge - With Date & Work Completed & Total Man Hours", true, true},
        };
        // A lost or doubled row changes this count.
        QCOMPARE(std::size(rows), std::size_t(65));
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("asks");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("w");
        QTest::addColumn<bool>("h");
        for (const Row& row : rows)
            QTest::newRow(row.item) << QString::fromLatin1(row.item) << QByteArray(row.asks) << QString::fromUtf8(row.title)
                                    << row.w << row.h;
    }

    void everyItem()
    {
        QFETCH(QString, item);
        QFETCH(QByteArray, asks);
        QFETCH(QString, title);
        QFETCH(bool, w);
        QFETCH(bool, h);
        fx();
        QVERIFY(start());
        const QString start = QStringLiteral("Please input the Start Date you want to screen");
        const QString end = QStringLiteral("Please input the End Date you want to screen");
        const QString hint = QStringLiteral("\r\n\r\nFormat = MM/DD/YYYY");
        QStringList titles, dateTexts;
        // Answers are queued before the trigger, in the order the prompts come, because the
        // scripted dialogs hand them out in turn.
        for (const char* a = asks.constData(); *a; ++a) {
            switch (*a) {
            case 'U': dialogs().answerInput(QStringLiteral("b-12")); titles << QStringLiteral("Enter Unit Number"); break;
            case 'P': dialogs().answerInput(QStringLiteral("b-12")); titles << QStringLiteral("Enter Partial Unit Number"); break;
            case 'N': dialogs().answerInput(QStringLiteral("smith's shop")); titles << QStringLiteral("Enter Name"); break;
            // The leading space shows that the person is trimmed: the title reads (SMITH).
            case 'A': dialogs().answerInput(QStringLiteral(" smith")); titles << QStringLiteral("Enter Assigned To Person Name"); break;
            case 'O': dialogs().answerInput(QStringLiteral("smith")); titles << QStringLiteral("Enter Assigned To Person"); break;
            case 'T': dialogs().answerInput(QStringLiteral("leak")); titles << QStringLiteral("Enter Search Text String"); break;
            case 'S': dialogs().answerInput(QStringLiteral("keys")); titles << QStringLiteral("Enter Special Info"); break;
            case 'B': dialogs().answerInput(QStringLiteral("tenant")); titles << QStringLiteral("Enter Back Charge Information"); break;
            case 'R':
                dialogs().answerInput(QStringLiteral("1")).answerInput(QStringLiteral("5"));
                titles << QStringLiteral("Enter First Work Order Number") << QStringLiteral("Enter Last Work Order Number");
                break;
            // Every date letter answers a start and an end; the letter only picks the wording
            // expected for the two prompts.
            default:   // a date variant: D, 2, 3, 4, 5
                dialogs().answerInput(QStringLiteral("03/01/2012")).answerInput(QStringLiteral("03/31/2012"));
                titles << QStringLiteral("Enter Start Date") << QStringLiteral("Enter End Date");
                switch (*a) {
                // '2' expects a format hint written with '#' signs on both prompts.
                case '2': dateTexts << start + u'.' + QStringLiteral("\r\n\r\n Format = ##/##/####.")
                                    << end + u'.' + QStringLiteral("\r\n\r\n Format = ##/##/####."); break;
                // '3' is the completed-date wording, which prefixes the start prompt.
                case '3': dateTexts << QStringLiteral("This report Screens only the work orders with a completed date "
                                                      "within your desired range. ") + start + u'.' + hint
                                    << end + u'.' + hint; break;
                // '4' drops the period after the end prompt only; '5' drops it after both.
                case '4': dateTexts << start + u'.' + hint << end + hint; break;
                case '5': dateTexts << start + hint << end + hint; break;
                default: dateTexts << start + u'.' + hint << end + u'.' + hint; break;
                }
            }
        }
        trigger(qPrintable(item));
        // Checked here with the item as the message, so a failing row names its menu.
        QVERIFY2(dialogs().unexpected().isEmpty(), qPrintable(item));
        QVERIFY2(dialogs().pending() == 0, qPrintable(item));
        QStringList shownTitles, shownDates;
        for (const ScriptedDialogs::Shown& box : dialogs().shown()) {
            shownTitles << box.title;
            // Only date prompts are collected; their titles are "Enter Start Date" and "Enter End
            // Date".
            if (box.title.startsWith(QLatin1String("Enter ")) && box.title.endsWith(QLatin1String(" Date")))
                shownDates << box.text;
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(shownDates, dateTexts);

        frmScreenForm* v = viewer();
        QVERIFY2(v, qPrintable(item));
        const QString caption = v->windowTitle();
        // The count is cut off at the last " (", because titles hold parentheses too: "(B-12) in
        // Unit Number - All Dates (3)" leaves "(B-12) in Unit Number - All Dates".
        QCOMPARE(caption.left(caption.lastIndexOf(QLatin1String(" ("))), title);
        const QStringList lines = reportLines();
        // An empty report has no order to show work for, so w is checked only when something is
        // listed.
        if (!listedNone(caption))
            QCOMPARE(lines.contains(QStringLiteral("Work Completed:")), w);
        QCOMPARE(!linesStarting(lines, QStringLiteral("Total Man Hours = ")).isEmpty(), h);
        // The person-only man-hour flag must be off again after every item.
        QVERIFY(!mainWindow()->blPersonManHoursOnly);
        // The name reports find the tenant of order 2, so their work-completed rule shows.
        if (asks.contains('N'))
            QCOMPARE(caption, title + QStringLiteral(" (1)"));
    }

    // A date typed as digits alone is laid into "0#/##/###0"; anything else stays as typed.
    void dateMask_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("eight digits") << "12252012" << "12/25/2012";
        // Seven digits get a leading zero: 1052012 becomes 01/05/2012.
        QTest::newRow("seven digits") << "1052012" << "01/05/2012";
        // The last six digits fill ##/####, and every digit before them goes into the first group.
        QTest::newRow("nine digits widen the first group") << "123456789" << "123/45/6789";
        QTest::newRow("letters") << "ABC" << "ABC";
        QTest::newRow("a date") << "1/5/2012" << "1/5/2012";
    }

    void dateMask()
    {
        QFETCH(QString, typed);
        QFETCH(QString, rewritten);
        QCOMPARE(ScreeningMenus::dateMask(typed), rewritten);
    }

    // Cancel or an empty answer ends the item silently with the focus on the main window's sink.
    void cancelledPrompts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("answers");   // "<cancel>" presses Cancel
        // Whether the item empties strUnitNumber on cancel; among these rows, only the unit and
        // phone-list prompts do.
        QTest::addColumn<bool>("unitCleared");
        const QString cancel = QStringLiteral("<cancel>");
        QTest::newRow("unit") << "mnuScreenByUnit" << QStringList{cancel} << true;
        QTest::newRow("empty person") << "mnuScreenByServicePerson" << QStringList{"   "} << false;
        QTest::newRow("end date") << "mnuScreenOutstandingMoveInInspectionWorkOrderWithDatesWithWork"
                                  << QStringList{"03/01/2012", cancel} << false;
        QTest::newRow("last number") << "mnuScreenTickwellByWorkOrderRange" << QStringList{"1", cancel} << false;
        QTest::newRow("phone list") << "mnuScreenPhoneNumber" << QStringList{cancel} << true;
    }

    void cancelledPrompts()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, answers);
        QFETCH(bool, unitCleared);
        fx();
        QVERIFY(start());
        // A known old value, to tell a cleared unit from a kept one.
        mainWindow()->strUnitNumber = QStringLiteral("OLD");
        for (const QString& a : answers) {
            if (a == QLatin1String("<cancel>"))
                dialogs().cancelInput();
            else
                dialogs().answerInput(a);
        }
        trigger(item.toLatin1().constData());
        checkNothingUnexpected();
        QVERIFY(!viewer());
        QVERIFY(focusInSink());
        // No report file was written either.
        QVERIFY(!QFile::exists(Environment::tempFile(QStringLiteral("report.vlm"))));
        QCOMPARE(mainWindow()->strUnitNumber, unitCleared ? QString() : QStringLiteral("OLD"));
    }

    // The date prompts: the typed text reaches the title and the range as typed or as its mask
    // rewrite, unreadable dates are asked again without a word, a start after the end asks both again.
    void dateRange()
    {
        fx();
        QVERIFY(start());
        // ABC is not a date, so the start is asked again without a message. 03102012 becomes
        // 03/10/2012. The end 3/1/2012 is earlier, so the error shows and both prompts come again.
        // The start 03/01/2012 is taken; the end 13/45/2012 is not a date and is asked again;
        // 3/31/2012 ends the prompts.
        dialogs()
            .answerInput(QStringLiteral("b-12"))
            .answerInput(QStringLiteral("ABC"))
            .answerInput(QStringLiteral("03102012"))
            .answerInput(QStringLiteral("3/1/2012"))
            .answerInput(QStringLiteral("03/01/2012"))
            .answerInput(QStringLiteral("13/45/2012"))
            .answerInput(QStringLiteral("3/31/2012"));
        trigger("mnuScreenByUNitAndDate");
        checkNothingUnexpected();
        const QStringList texts = dialogs().texts();
        const QString start = QStringLiteral("Please input the Start Date you want to screen.\r\n\r\nFormat = MM/DD/YYYY");
        const QString end = QStringLiteral("Please input the End Date you want to screen.\r\n\r\nFormat = MM/DD/YYYY");
        QCOMPARE(texts, (QStringList{QStringLiteral("Please input the Unit Number you want to screen."), start, start, end,
                                     QStringLiteral("The Start Date is Greater than the End Date. Please try again."), start,
                                     end, end}));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("Enter Start Date"));
        QCOMPARE(dialogs().shown().at(3).title, QStringLiteral("Enter End Date"));
        QCOMPARE(dialogs().shown().at(4).title, QStringLiteral("Error"));
        QCOMPARE(dialogs().shown().at(4).icon, MsgIcon::Information);
        frmScreenForm* v = viewer();
        QVERIFY(v);
        // B-12 orders 1 and 2 fall in March; order 3 is in April.
        QCOMPARE(v->windowTitle(), QStringLiteral("(B-12) in Unit Number - With Date Range (2)"));
        // The range line keeps the end as typed, 3/31/2012.
        QCOMPARE(reportLines().at(4), QStringLiteral("Date Range (03/01/2012) To (3/31/2012)"));
    }

    // Day-first pattern: 25/12/2012 is a date; the eight digits typed together are laid into the mask.
    void dayFirstDates()
    {
        fx();
        // With the day-first setting, the menu offers the switch back to MM/DD/YYYY.
        Settings::put(SettingsSection, QStringLiteral("DateFormat"), QStringLiteral("DD/MM/YYYY"));
        QVERIFY(start());
        QCOMPARE(WindowTest::caption(mainWindow(), QStringLiteral("mnuChangeDateFormat")),
                 QStringLiteral("Change Date Format To MM/DD/YYYY"));
        // 5 June to 1 June is refused; then 01032012 is masked to 01/03/2012, and 25/12/2012 is
        // read day first.
        dialogs()
            .answerInput(QStringLiteral("05/06/2012"))
            .answerInput(QStringLiteral("01/06/2012"))
            .answerInput(QStringLiteral("01032012"))
            .answerInput(QStringLiteral("25/12/2012"));
        trigger("mnuScreenAllTickwellWithDate");
        checkNothingUnexpected();
        // Start, end, then the error box at index 2.
        QCOMPARE(dialogs().texts().at(2), QStringLiteral("The Start Date is Greater than the End Date. Please try again."));
        QCOMPARE(reportLines().at(4), QStringLiteral("Date Range (01/03/2012) To (25/12/2012)"));
        QVERIFY(viewer());
    }

    // The completed-date report asks for its person again after a start past the end, and lists by
    // the completed date its prompt speaks of.
    void completedByPerson()
    {
        fx();
        QVERIFY(start());
        // jones with 03/10 to 03/01 is refused, and the person is asked again before the dates.
        dialogs()
            .answerInput(QStringLiteral("jones"))
            .answerInput(QStringLiteral("03/10/2012"))
            .answerInput(QStringLiteral("03/01/2012"))
            .answerInput(QStringLiteral("lee"))
            .answerInput(QStringLiteral("03/25/2012"))
            .answerInput(QStringLiteral("03/31/2012"));
        trigger("mnuScreenCompletedTickwellWithDateRangeWithWork");
        checkNothingUnexpected();
        const QList<ScriptedDialogs::Shown>& shown = dialogs().shown();
        QCOMPARE(shown.at(0).title, QStringLiteral("Enter Assigned To Person Name"));
        QVERIFY(shown.at(1).text.startsWith(
            QLatin1String("This report Screens only the work orders with a completed date within your desired range. ")));
        // Index 4 follows person, start, end and error: the person is asked again.
        QCOMPARE(shown.at(4).title, QStringLiteral("Enter Assigned To Person Name"));
        // Order 4 was called in on 03/20, before the range, and completed on 03/28, within it.
        QCOMPARE(viewer()->windowTitle(), QStringLiteral("(LEE) All Completed Work Orders - With Dates & Work Completed (1)"));
        QVERIFY(reportLines().contains(QStringLiteral("Work Completed:")));
    }

    void orderRange()
    {
        fx();
        // This caption value leaves the window in multiple-property mode, where the range keeps to
        // the current property.
        Settings::put(SettingsSection, QStringLiteral("MultipleProperty"), QStringLiteral("Switch To Single Property Support"));
        QVERIFY(start());
        // ABC is refused, and 10 is taken as the first number. 3000000000, past the 32-bit int
        // range, is refused as the last, and 5 is taken. First then exceeds last, so the error
        // shows and both are asked again; 2 to 4 is taken.
        dialogs()
            .answerInput(QStringLiteral("ABC"))
            .answerInput(QStringLiteral("10"))
            .answerInput(QStringLiteral("3000000000"))
            .answerInput(QStringLiteral("5"))
            .answerInput(QStringLiteral("2"))
            .answerInput(QStringLiteral("4"));
        trigger("mnuScreenTickwellByWorkOrderRangeandWorkCompletedandTotalManHours");
        checkNothingUnexpected();
        const QString first = QStringLiteral("Please input the first Work Order Number in the range you want.\r\n\r\n"
                                             "Note: If you are in Multi-Property mode you may not get any results.");
        const QString last = QStringLiteral("Please input the Last Work Order Number in the range you want.");
        QCOMPARE(dialogs().texts(),
                 (QStringList{first, first, last, last,
                              QStringLiteral("The first number is Greater than the last number. Please try again."), first,
                              last}));
        // Multiple-property mode keeps to the current property: order 3 is of PINES.
        Form1* main = mainWindow();
        QCOMPARE(WindowTest::caption(main, QStringLiteral("txtPropertyName")), main->strCompanyName);
        // The current property is the company name, which no order has, hence (0).
        QCOMPARE(viewer()->windowTitle(),
                 QStringLiteral("All Work Orders - With Work Order Range & Work Completed & Total Man Hours (0)"));
        main->setCurrentProperty(QStringLiteral("OAKS"));
        // The last number 4.4 still takes order 4: orders 2 and 4 belong to OAKS, 1.50 plus 3
        // hours, hence 4.50.
        dialogs().answerInput(QStringLiteral("2")).answerInput(QStringLiteral("4.4"));
        trigger("mnuScreenTickwellByWorkOrderRangeandWorkCompletedandTotalManHours");
        QCOMPARE(viewer()->windowTitle(),
                 QStringLiteral("All Work Orders - With Work Order Range & Work Completed & Total Man Hours (2)"));
        QVERIFY(reportLines().contains(QStringLiteral("Total Man Hours = 4.50")));
    }

    // The two person-with-man-hours items count only the person's own slots, for that report only.
    void personManHours()
    {
        fx();
        QVERIFY(start());
        // SMITH's own slots are order 1's 2.00 and order 3's 0.50. The 1.00 of JOHN SMITH in order
        // 1 belongs to another person, so the total is 2.50.
        dialogs().answerInput(QStringLiteral("smith"));
        trigger("mnuScreenByServicePersonWithCompletedandTotalManHours");
        checkNothingUnexpected();
        QCOMPARE(viewer()->windowTitle(),
                 QStringLiteral("(SMITH) in Assigned To - All Dates & Work Completed & Total Man Hours (2)"));
        QVERIFY(reportLines().contains(QStringLiteral("Total Man Hours = 2.50")));
        QVERIFY(!mainWindow()->blPersonManHoursOnly);

        // The unit report that follows counts every slot of orders 1 to 3: 2 + 1 + 1.5 + 0.5 =
        // 5.00, so the person-only counting did not carry over.
        dialogs().answerInput(QStringLiteral("b-12"));
        trigger("mnuScreenByUnitWithCompletedandTotalManHours");
        QVERIFY(reportLines().contains(QStringLiteral("Total Man Hours = 5.00")));
    }

    // Labels renamed to the same text make two titles equal; each menu still lists its own orders.
    void equalLabelsKeepTheirReports()
    {
        fx();
        // Both labels set to URGENT, so the two menu titles come out identical.
        Settings::put(SettingsSection, QStringLiteral("strPriorityWorkOrderLabel"), QStringLiteral("URGENT"));
        Settings::put(SettingsSection, QStringLiteral("MoveInInspectionLabel"), QStringLiteral("URGENT"));
        QVERIFY(start());
        trigger("mnuScreenAllMoveInInspectionWorkOrderAllDates");
        QCOMPARE(viewer()->windowTitle(), QStringLiteral("All URGENT - All Dates (2)"));
        // Move-in orders are 2 and 4, and priority orders are 1 and 4; each report lists its own,
        // although both captions read the same.
        QVERIFY(reportLines().contains(QStringLiteral("Work Order # 2         Date Entered = 03/15/2012    Date Completed = 03/16/2012")));
        trigger("mnuScreenALLPriorityTickwell");
        QCOMPARE(viewer()->windowTitle(), QStringLiteral("All URGENT - All Dates (2)"));
        QVERIFY(reportLines().contains(QStringLiteral("Work Order # 1         Date Entered = 03/05/2012    Date Completed = ")));
        checkNothingUnexpected();
    }

    // A report file that cannot be written: the message, and neither the new nor the previous report.
    void unwritableReport()
    {
        fx();
        QVERIFY(start());
        trigger("mnuScreenAllTickwellAll");
        QVERIFY(viewer());
        const QString path = Environment::tempFile(QStringLiteral("report.vlm"));
        // A directory in place of the report file makes opening it for writing fail.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        trigger("mnuScreenOustandingAllDates");
        // The earlier viewer is gone too, rather than left showing the old report.
        QVERIFY(!viewer());
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Error"));
        QCOMPARE(dialogs().shown().first().icon, MsgIcon::Critical);
        QVERIFY2(dialogs().texts().first().startsWith(QLatin1String("A (")) &&
                     dialogs().texts().first().endsWith(QLatin1String(
                         ") error has occured in the main report function. Report this exact message to the Velmora Software "
                         "Support Email.")),
                 qPrintable(dialogs().texts().first()));
        // The flag is reset on this error path as well.
        QVERIFY(!mainWindow()->blPersonManHoursOnly);
        // Removed so the next test can write its report file.
        QDir(path).removeRecursively();
    }

    // A Report.csv that cannot be rewritten: the report shows, without the button to the old export.
    void unwritableCsv()
    {
        fx();
        QVERIFY(start());
        const QString path = Environment::tempFile(QStringLiteral("Report.csv"));
        // A directory where Report.csv goes, so the export cannot be written.
        QVERIFY(QDir().mkpath(path));
        trigger("mnuScreenAllTickwellAll");
        // The one box names the file; the report is still shown, with its export button hidden.
        QCOMPARE(dialogs().shown().size(), 1);
        QVERIFY(dialogs().texts().first().contains(QLatin1String("Report.csv")));
        frmScreenForm* v = viewer();
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("All Work Orders - All Dates (5)"));
        QVERIFY(!v->findChild<QPushButton*>(QStringLiteral("Command2"))->isVisibleTo(v));
        QDir(path).removeRecursively();
    }

    // A long report: the viewer shows while the rest is still written, its first lines those of
    // the file, its caption saying so; at the end the same window holds the whole file and the
    // caption its count.
    void showsTheStartWhileItIsWritten()
    {
        // 305 orders make the report long enough to be caught while it is written.
        addOrders(fx(), 300);
        QVERIFY(start());
        QPointer<frmScreenForm> shown;
        QString captionWhileWritten;
        QStringList linesWhileWritten;
        bool exportWhileWritten = true;
        MidWrite probe([&](frmScreenForm* v) {
            shown = v;
            captionWhileWritten = v->windowTitle();
            linesWhileWritten = linesOf(v->textBox());
            exportWhileWritten = v->findChild<QPushButton*>(QStringLiteral("Command2"))->isVisibleTo(v);
        });
        trigger("mnuScreenAllTickwellAllWithCompleted");
        QVERIFY(probe.ran());
        // Mid-write, the caption carries a running count instead of the total.
        QCOMPARE(captionWhileWritten, AllWithWork + QStringLiteral(" (64 so far)"));
        QVERIFY(!exportWhileWritten);   // Report.csv is not whole yet
        const QStringList lines = fileText().split(u'\n');
        // More than 40 lines were shown but fewer than half of the final file, so the view
        // appeared early.
        QVERIFY2(linesWhileWritten.size() > 40 && linesWhileWritten.size() < lines.size() / 2,
                 qPrintable(QString::number(linesWhileWritten.size())));
        QCOMPARE(linesWhileWritten, lines.mid(0, linesWhileWritten.size()));

        frmScreenForm* v = viewer();
        // The finished report is in the same window the probe saw, not in a new one.
        QCOMPARE(v, shown.data());
        QVERIFY(v->isVisible());
        QCOMPARE(v->windowTitle(), AllWithWork + QStringLiteral(" (305)"));
        QVERIFY(v->findChild<QPushButton*>(QStringLiteral("Command2"))->isVisibleTo(v));
        QVERIFY(!v->textBox()->isBeingWritten());
        QCOMPARE(v->textBox()->toPlainText(), fileText());
        // The viewer's print font size for this report is 7.
        QCOMPARE(v->printFontSize(), 7);
        checkNothingUnexpected();
    }

    // The idle log-out comes while a report is written: the report is written whole and shown,
    // and only then does the log-out close the program.
    void theIdleLogOutWaitsForTheReport()
    {
        addOrders(fx(), 300);
        QPointer<Form1> started = start();
        QVERIFY(started);
        bool untouched = false;
        MidWrite probe([&](frmScreenForm* v) {
            // Runs the shutdown exit in the middle of the writing; it must wait.
            started->exitProgram(Form1::WindowsShutdown);   // what the idle timer's last tick runs
            ReportWriting::letEventsThrough();
            // After events went through, the program, the viewer, the writing and the database
            // connection are all still there.
            untouched = started && started->isVisible() && v->isVisible() && v->textBox()->isBeingWritten()
                && started->conn.isOpen();
        });
        trigger("mnuScreenAllTickwellAllWithCompleted");
        QVERIFY(probe.ran());
        QVERIFY(untouched);
        frmScreenForm* v = viewer();
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->windowTitle(), AllWithWork + QStringLiteral(" (305)"));
        QCOMPARE(v->textBox()->toPlainText(), fileText());
        // Once the report is whole, the pending exit closes the program; the viewer goes with it,
        // and no question is asked.
        QTRY_VERIFY(!started || !started->isVisible());
        QVERIFY(!WindowRegistry::instance().find(QStringLiteral("frmScreenForm")));
        QVERIFY(dialogs().shown().isEmpty());
    }

    // Asked while a report is written (from a timer's turn: the user's own input waits), another
    // report and the close box wait: the report is written whole and shown, then the exit asks
    // its question and the other report comes.
    void waitsWhileAReportIsWritten()
    {
        addOrders(fx(), 300);
        QVERIFY(start());
        // Exit confirmation is on, so the postponed close must ask its question.
        QVERIFY(main()->exitConfirmationOn());
        bool untouched = false;
        MidWrite probe([&](frmScreenForm* v) {
            // A second report and a close request arrive from the timer's turn, mid-write.
            trigger("mnuScreenOustandingAllDates");
            main()->close();
            ReportWriting::letEventsThrough();
            untouched = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm")) == v && v->isVisible()
                && v->textBox()->isBeingWritten() && main()->isVisible() && dialogs().shown().isEmpty();
        });
        trigger("mnuScreenAllTickwellAllWithCompleted");
        QVERIFY(probe.ran());
        QVERIFY(untouched);
        frmScreenForm* v = viewer();
        QCOMPARE(v->windowTitle(), AllWithWork + QStringLiteral(" (305)"));
        QCOMPARE(v->textBox()->toPlainText(), fileText());
        // No box yet: the exit question waits until the report is done.
        QVERIFY(dialogs().shown().isEmpty());

        // No to the exit question keeps the program open, and the second report then runs.
        dialogs().answer(MsgAnswer::vbNo);
        QTRY_COMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, Program::title() + QStringLiteral(" SOFTWARE - EXIT?"));
        QVERIFY(main() && main()->isVisible());
        // 303 outstanding: the 300 added orders plus orders 1, 3 and 5.
        QTRY_VERIFY(viewer() && viewer()->windowTitle() == QStringLiteral("All Outstanding Work Orders - All Unit Number All Dates (303)"));
        checkNothingUnexpected();
    }

    // The reading or the writing fails after the viewer has shown the start: the viewer goes and
    // the message says why; nothing shows a part of the report as if it were all of it.
    void anErrorWhileItIsWritten_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("a row that cannot be read") << false;
        QTest::newRow("the disk full") << true;
    }

    void anErrorWhileItIsWritten()
    {
        QFETCH(bool, diskFull);
        addOrders(fx(), 300);
        QVERIFY(start());
        if (!diskFull) {
            // The 200th order cannot be read: its row raises an error as it is stepped to.
            main()->conn.exec(QStringLiteral("CREATE TEMP VIEW Tickwell AS SELECT * FROM main.Tickwell WHERE "
                                             "abs(CASE WHEN OrderID = 200 THEN -9223372036854775807 - 1 ELSE 0 END) = 0"));
        }
        // The file-size limit as it was, kept for the guard and for the reset right after the
        // trigger.
        rlimit before{};
        ::getrlimit(RLIMIT_FSIZE, &before);
        // Restores the limit and drops the view even when a check fails and the test returns
        // early.
        const auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &before);
            if (!diskFull)
                main()->conn.exec(QStringLiteral("DROP VIEW temp.Tickwell"));
        });
        MidWrite probe([&](frmScreenForm*) {
            if (diskFull) {
                ::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails as on a full disk
                rlimit full = before;
                // A limit of 1 byte, set only once writing is under way, so the report fails
                // partway through.
                full.rlim_cur = 1;
                ::setrlimit(RLIMIT_FSIZE, &full);
            }
        });
        trigger("mnuScreenAllTickwellAllWithCompleted");
        ::setrlimit(RLIMIT_FSIZE, &before);
        QVERIFY(probe.ran());
        // The partly shown viewer is removed rather than left holding part of the report.
        QVERIFY(!WindowRegistry::instance().find(QStringLiteral("frmScreenForm")));
        QVERIFY(!dialogs().shown().isEmpty());
        const ScriptedDialogs::Shown last = dialogs().shown().last();
        QCOMPARE(last.title, QStringLiteral("Error"));
        QCOMPARE(last.icon, MsgIcon::Critical);
        // The disk-full case's message carries ", 61)", and the read failure's message carries the
        // SQLite error text.
        QVERIFY2(last.text.startsWith(QLatin1String("A (")) &&
                     last.text.contains(diskFull ? QStringLiteral(", 61)") : QStringLiteral("integer overflow")),
                 qPrintable(last.text));
        QVERIFY(!mainWindow()->blPersonManHoursOnly);
    }

    void categoryPicker()
    {
        fx();
        QVERIFY(start());
        trigger("mnuScreenByCategory");
        auto* picker = WindowRegistry::instance().find<Form33>(QStringLiteral("Form33"));
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->windowTitle(), QStringLiteral("Select A Category"));
        QCOMPARE(WindowTest::child<QLineEdit>(picker, "Text1")->text(), QStringLiteral("Electric"));   // ORDER BY ignores case
        // A second trigger brings back the same picker, not a second one.
        trigger("mnuScreenByCategory");
        QCOMPARE(WindowRegistry::instance().find<Form33>(QStringLiteral("Form33")), picker);

        // Tab reads the picker from the top: the arrows, the two boxes under them, then OK and Cancel.
        picker->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(picker));
        QString hidden;
        // Walking Tab from cmdNext through five stops gives this order.
        QCOMPARE(tabWalk(WindowTest::child<QToolButton>(picker, "cmdNext"), 5, &hidden),
                 (QStringList{"cmdNext", "Check1", "Check2", "Command1", "Command2"}));

        // Two steps from Electric pass HVAC and reach PLUMBING, the last category.
        QTest::mouseClick(WindowTest::child<QToolButton>(picker, "cmdNext"), Qt::LeftButton);
        QTest::mouseClick(WindowTest::child<QToolButton>(picker, "cmdNext"), Qt::LeftButton);
        QCOMPARE(WindowTest::child<QLineEdit>(picker, "Text1")->text(), QStringLiteral("PLUMBING"));
        QTest::mouseClick(WindowTest::child<QToolButton>(picker, "cmdNext"), Qt::LeftButton);
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("You are at the last record.")});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Last Record"));
        QCOMPARE(WindowTest::child<QLineEdit>(picker, "Text1")->text(), QStringLiteral("PLUMBING"));
        // At the last record the Next arrow is disabled, and Back enables it again.
        QVERIFY(!WindowTest::child<QToolButton>(picker, "cmdNext")->isEnabled());
        QTest::mouseClick(WindowTest::child<QToolButton>(picker, "cmdBack"), Qt::LeftButton);
        QVERIFY(WindowTest::child<QToolButton>(picker, "cmdNext")->isEnabled());
        QTest::mouseClick(WindowTest::child<QToolButton>(picker, "cmdNext"), Qt::LeftButton);
        QCOMPARE(WindowTest::child<QLineEdit>(picker, "Text1")->text(), QStringLiteral("PLUMBING"));

        // A cancelled start date keeps the picker open.
        WindowTest::child<QCheckBox>(picker, "Check1")->setChecked(true);
        WindowTest::child<QCheckBox>(picker, "Check2")->setChecked(true);
        dialogs().clear();
        // Cancel at the start date.
        dialogs().cancelInput();
        QTest::mouseClick(WindowTest::child<QPushButton>(picker, "Command1"), Qt::LeftButton);
        QVERIFY(WindowRegistry::instance().find<Form33>(QStringLiteral("Form33")));
        QVERIFY(!viewer());

        dialogs().answerInput(QStringLiteral("03/01/2012")).answerInput(QStringLiteral("04/30/2012"));
        QTest::mouseClick(WindowTest::child<QPushButton>(picker, "Command1"), Qt::LeftButton);
        checkNothingUnexpected();
        QCOMPARE(mainWindow()->strUnitNumber, QStringLiteral("PLUMBING"));
        // Outstanding PLUMBING orders called in from 03/01 to 04/30 are orders 1 and 3; order 4 is
        // completed.
        QCOMPARE(viewer()->windowTitle(), QStringLiteral("(PLUMBING) in Category - With Date - With Outstanding (2)"));
        // The picker is deleted through deleteLater, so posted deletions are run before checking
        // that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!WindowRegistry::instance().find<Form33>(QStringLiteral("Form33")));

        // A fresh picker starts at the first category; the mixed-case one is sent as stored.
        trigger("mnuScreenByCategory");
        picker = WindowRegistry::instance().find<Form33>(QStringLiteral("Form33"));
        QCOMPARE(WindowTest::child<QLineEdit>(picker, "Text1")->text(), QStringLiteral("Electric"));
        QTest::mouseClick(WindowTest::child<QPushButton>(picker, "Command1"), Qt::LeftButton);
        // Electric covers only order 5; no box is ticked, so no dates are asked.
        QCOMPARE(viewer()->windowTitle(), QStringLiteral("(Electric) in Category (1)"));
    }

    void phoneList()
    {
        fx();
        QVERIFY(start());
        // A leading space and lower case, as in the unit report.
        dialogs().answerInput(QStringLiteral(" b-12"));
        trigger("mnuScreenPhoneNumber");
        checkNothingUnexpected();
        QCOMPARE(dialogs().shown().first().text, QStringLiteral("Please input the Unit Number you want to screen Phone Numbers."));
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Enter Unit Number"));
        frmScreenForm* v = viewer();
        QVERIFY(v);
        QCOMPARE(v->windowTitle(), QStringLiteral("Complete Phone List"));
        QVERIFY(!v->findChild<QLabel*>(QStringLiteral("Label1"))->isVisibleTo(v));
        QVERIFY(v->textBox()->toolTip().isEmpty());
        const QStringList lines = reportLines();
        QCOMPARE(lines.at(3), QStringLiteral("Complete list of All Phone Numbers For Unit Number (B-12)"));
        // "(2)" in columns 1-3, the phone from column 10, the date from 33, the number from 63.
        QVERIFY(lines.contains(QString(QStringLiteral("(2)") + QString(6, u' ') + QStringLiteral("555-0199") + QString(15, u' ') +
                                       QStringLiteral("Call-In Date: 04/02/2012") + QString(6, u' ') +
                                       QStringLiteral("Work Order # 3"))));
        // B-12 has three orders but order 2 has no phone, and the total is 2.
        QCOMPARE(lines.last(), QStringLiteral("Total Number Of Records: (2)"));
    }
};

TW_PROGRAM_TEST_MAIN(TestScreeningMenus)
#include "tst_screeningmenus.moc"
