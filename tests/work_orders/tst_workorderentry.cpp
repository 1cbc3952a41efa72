// The work-order record on the main window: New, Cancel, Update Record, the dates, Days Open
// and the alert date, driven through the real window against a real installation folder.
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "work_orders/WorkOrderEntry.h"
#include "shell/Form4.h"
#include "shell/Startup.h"
#include "support/Fixture.h"
#include "support/KeyProbes.h"
#include "support/StartGate.h"
#include "support/WindowTestCase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlRecord>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// These are the two values of the DateFormat setting that the date tests switch between.
const QString MonthFirst = QStringLiteral("MM/DD/YYYY");
const QString DayFirst = QStringLiteral("DD/MM/YYYY");
// Every setting these tests put or read lives in this group.
const QString Section = QStringLiteral("Startupvalues");

// One stored order; the fixture's clock stands on 15 December 2026.
QVariantHash order(int id, const QString& unit, const QString& callIn, const QString& completed = QString())
{
    // Builds one stored row as another program would write it. The description is stored with
    // CRLF, all four flags are 0 and the completed date is empty unless one is given.
    return {{QStringLiteral("OrderID"), id},
            {QStringLiteral("UnitNumber"), unit},
            {QStringLiteral("DateEntered"), callIn},
            {QStringLiteral("DateCompleted"), completed},
            {QStringLiteral("WorkOrder"), QString(QStringLiteral("Replace filter\r\nin unit ") + unit)},
            {QStringLiteral("TenantName"), QString(QStringLiteral("Tenant ") + unit)},
            {QStringLiteral("Property_Name"), QStringLiteral("Old Court")},
            {QStringLiteral("Priority"), 0},
            {QStringLiteral("MoveIn"), 0},
            {QStringLiteral("Billing"), 0},
            {QStringLiteral("Follow_Up"), 0}};
}

// Writes the rows through a connection of its own, all inside one write transaction that is
// committed at the end. The window under test therefore meets them as rows another program saved.
void insertRows(const QString& path, const QList<QVariantHash>& rows)
{
    Database db;
    db.open(path);
    Database::WriteTransaction transaction(db);
    for (const QVariantHash& row : rows) {
        QStringList names, marks;
        QVariantList values;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        db.exec(QStringLiteral("INSERT INTO Tickwell (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')), values);
    }
    transaction.commit();
}

// Reads every column of the order into a hash keyed by column name. When no row has that number
// the hash stays empty, which is how the tests recognise a deleted order.
QVariantHash storedRow(const QString& path, int id)
{
    Database db;
    db.open(path);
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM Tickwell WHERE OrderID = ?"), {id});
    QVariantHash row;
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i));
    }
    return row;
}

// Counts the stored orders through a separate connection, so a count of rows the window only holds
// in memory is never mistaken for stored rows.
int orderCount(const QString& path)
{
    Database db;
    db.open(path);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toInt();
}

// The child of the two-program test: a whole main window of its own on the shared folder,
// saving `count` new orders one after another through New and Update Record.
int childMain(const QString& folder, int count, const QString& gate)
{
    // The temporary folder and the settings file are private to each child, so the two children
    // share only the installation folder with its work database.
    QTemporaryDir own;
    Environment::setInstallFolder(folder);
    Environment::setTempFolder(own.filePath(QStringLiteral("temp")));
    Settings::setFilePath(own.filePath(QStringLiteral("settings.ini")));
    ScriptedDialogs dialogs;
    auto* main = new Form1;
    WindowRegistry::instance().add(main);
    if (!main->load())
        return 2;
    // Both children wait at the gate until the parent opens it, so their saves overlap rather than
    // run one after the other.
    if (!StartGate::arriveAndWait(gate))
        return 5;
    for (int i = 0; i < count; ++i) {
        main->cmdNewWorkOrder_Click();
        // The unit carries the process id and the loop index, so each saved row can be traced to
        // the child that saved it.
        WindowTest::setCaption(main, QStringLiteral("txtUnitNumber"),
                               QStringLiteral("P%1-%2").arg(QCoreApplication::applicationPid()).arg(i));
        WindowTest::setCaption(main, QStringLiteral("txtCallInDate"), QStringLiteral("12/01/2026"));
        WindowTest::control<QPlainTextEdit>(main, QStringLiteral("txtWorkOrderToBeDone"))->setPlainText(QStringLiteral("Work"));
        // A save that fails, or that leaves the window still adding, ends the child with 3. The
        // parent expects 0, which needs every save to succeed and no unexpected box to appear.
        if (!main->cmdUpdateRecord_Click() || main->isAddMode())
            return 3;
    }
    delete main;
    return dialogs.unexpected().isEmpty() ? 0 : 4;
}

} // namespace

class TestWorkOrderEntry final : public WindowTestCase
{
    Q_OBJECT

private:
    // This is the path of the work database inside the fixture's installation folder.
    QString work() const { return fixture().file(QStringLiteral("work.mdb")); }

    // Starts the program with protection off and waits for the main window, active, to end its start-up.
    Form1* start()
    {
        // Startup::Main runs the program's start-up. When it reports failure, there is no window
        // to test.
        if (!Startup::Main())
            return nullptr;
        return mainWindowReady();
    }

    Form1* mainWindowReady()
    {
        // activated is given the main window once it exists, and the window must be active before
        // any focus rule runs.
        Form1* main = activated(WindowTest::waitForMainWindow());
        if (!main)
            return nullptr;
        // Descriptions stay as typed here; their case and punctuation are tested on their own.
        main->action(QStringLiteral("MnuFormatNone"))->setChecked(true);
        main->action(QStringLiteral("mnuManualPunctuation"))->setChecked(true);
        return main;
    }

    // Used when protection is on: the login window comes first, the user logs in, and only then
    // does the main window start up.
    Form1* startAs(const QString& user, const QString& password)
    {
        Form4* login = WindowTest::startToLogIn();
        if (!login)
            return nullptr;
        WindowTest::logIn(login, user, password);
        return mainWindowReady();
    }

    // The user clicks into a box, replaces what it holds with `typed`, and clicks elsewhere.
    static void enter(const char* name) { w(name)->setFocus(Qt::MouseFocusReason); }
    // Moving the focus to the window's sink makes the box that had it run its leave rule, as a
    // click elsewhere would.
    static void leave() { main()->focusSink(); }
    // Selects everything in the box, with the call depending on the kind of box, so that typing
    // replaces the old text. An empty value is typed as Delete, so the box sees real keys in
    // either case.
    static void retype(const char* name, const QString& typed)
    {
        enter(name);
        QWidget* box = w(name);
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(box))
            c->lineEdit()->selectAll();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
            p->selectAll();
        if (typed.isEmpty())
            WindowKeys::click(box, Qt::Key_Delete);
        else
            WindowKeys::type(box, typed);
    }
    static void typeLines(const char* name, const QStringList& lines)
    {
        // The first line replaces the box's text. Each later line follows a Return key, so the
        // multi-line box holds real line breaks.
        retype(name, lines.first());
        for (qsizetype i = 1; i < lines.size(); ++i) {
            WindowKeys::click(w(name), Qt::Key_Return);
            WindowKeys::type(w(name), lines.at(i));
        }
    }
    // The clerk clicks into the alert list, opens it with Alt+Down, walks to the entry and takes it with Enter.
    static void chooseAlert(const QString& entry)
    {
        auto* list = w<QComboBox>("cmbAlert");
        const int index = list->findText(entry);
        QVERIFY(index >= 0);
        enter("cmbAlert");
        WindowKeys::click(list, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        // Steps one row at a time from the list's current row toward the entry, with Down or Up
        // sent to the popup. For example, going from row 0 to row 3 takes three Down presses.
        for (int at = view->currentIndex().row(); at != index; at += at < index ? 1 : -1)
            QTest::keyClick(view->window()->windowHandle(), at < index ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(view->currentIndex().row(), index);
        // Return takes the entry and closes the popup. The next check waits for it to close.
        QTest::keyClick(view->window()->windowHandle(), Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    }

private Q_SLOTS:
    // Runs after each test so the next test starts with a new fixture and a new window.
    void cleanup() { endTest(); }

    void fillfieldsShowsTheOrderTheBrowseStandsOn()
    {
        Fixture& f = fx();
        QVariantHash first = order(1, QStringLiteral("100"), QStringLiteral("12/01/2026"));
        first.insert(QStringLiteral("Billing"), -1);
        first.insert(QStringLiteral("Total_Man_Hours"), QStringLiteral("1.5"));
        first.insert(QStringLiteral("Total_Man_Hours3"), QStringLiteral("2 hrs"));
        QVariantHash last = order(2, QStringLiteral("102"), QStringLiteral("12/05/2026"));
        last.insert(QStringLiteral("Total_Man_Hours"), QStringLiteral("none"));
        insertRows(work(), {first, last});
        // With two stored orders, start-up shows the last one.
        QVERIFY(start());
        auto* hours = w<QLabel>("lblTotalManHours");
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("2"));
        // Order 2's hours are only "none", which counts as nothing, so the total label stays
        // hidden.
        QVERIFY(hours->isHidden());

        main()->rsBrowse->moveFirst();
        main()->fillfields();
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("1"));
        QCOMPARE(text("txtWorkOrderToBeDone"), QStringLiteral("Replace filter\nin unit 100"));
        QVERIFY(w<QCheckBox>("CkBilling")->isChecked());
        QVERIFY(!hours->isHidden());
        // 1.5 + 2 (the leading number of "2 hrs") = 3.50.
        QCOMPARE(hours->text(), QStringLiteral("Total Man Hours: 3.50"));

        // Before the first row, fillfields says so, disables Previous and moves the browse back
        // onto order 1.
        main()->rsBrowse->movePrevious();   // before the first row
        main()->fillfields();
        QCOMPARE(f.dialogs().texts(), QStringList{QStringLiteral("You are at the first record.")});
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("First Record"));
        QVERIFY(!enabled("cmdMovePrevious"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 1);
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("1"));

        main()->rsBrowse->moveLast();
        main()->fillfields();
        // Moving to order 2 clears the billing tick and hides the label again, so nothing is
        // carried over from order 1.
        QVERIFY(!w<QCheckBox>("CkBilling")->isChecked());
        QVERIFY(hours->isHidden());

        // The prior-information lists empty; what is typed in the boxes stays.
        auto* names = w<QComboBox>("txtTenantName");
        names->addItems({QStringLiteral("A"), QStringLiteral("B")});
        names->setEditText(QStringLiteral("TYPED"));
        w("imgTenantCheck")->show();
        // The lists are emptied and the check image hidden, but the text typed in the box stays.
        main()->entryScreen()->fncClearComboBox();
        QCOMPARE(names->count(), 0);
        QCOMPARE(names->currentText(), QStringLiteral("TYPED"));
        QVERIFY(w("imgTenantCheck")->isHidden());

        // A move while a new order is typed never overwrites it.
        click("cmdNewWorkOrder");
        retype("txtUnitNumber", QStringLiteral("7"));
        main()->rsBrowse->moveFirst();
        // While a new order is being added, fillfields leaves the screen alone: the typed unit and
        // the new number 3 stay.
        main()->fillfields();
        QCOMPARE(text("txtUnitNumber"), QStringLiteral("7"));
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("3"));
    }

    void newOrderIsNumberedAndStoredAsTheScreenShowsIt_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("today");
        QTest::addColumn<QString>("inAWeek");
        QTest::newRow("month first") << MonthFirst << "12/15/2026" << "12/22/2026";
        QTest::newRow("day first") << DayFirst << "15/12/2026" << "22/12/2026";
    }

    void newOrderIsNumberedAndStoredAsTheScreenShowsIt()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, today);
        QFETCH(QString, inAWeek);
        Fixture& f = fx();
        Settings::put(Section, QStringLiteral("DateFormat"), pattern);
        Settings::put(Section, QStringLiteral("strCompanyName"), QStringLiteral("Maple Court"));
        insertRows(work(), {order(1, QStringLiteral("100"), today), order(2, QStringLiteral("102"), today)});
        {
            Database db;
            db.open(work());
            // This adds a category that the list can offer for the new order.
            db.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES ('Plumbing')"));
        }
        QVERIFY(start());
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("2"));   // the last order at load

        // New switches the window into adding. The button becomes Cancel and the number becomes
        // the count plus one, which is 3. The boxes are emptied, navigation and saving are
        // disabled and the unit box takes the focus.
        click("cmdNewWorkOrder");
        QVERIFY(main()->isAddMode());
        QCOMPARE(text("cmdNewWorkOrder"), QStringLiteral("&Cancel"));
        QCOMPARE(w("cmdNewWorkOrder")->toolTip(), QStringLiteral("Click here to cancel the new Work Order"));
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("3"));
        for (const char* n : {"txtUnitNumber", "txtCallInDate", "txtWorkOrderToBeDone", "txtTenantName", "txtAlert"})
            QVERIFY2(text(n).isEmpty(), n);
        for (const char* n : {"cmdUpdateRecord", "cmdPrint", "cmdFindWorkOrder", "cmdMovePrevious", "cmdMoveNext", "mnuEdit", "MnuSettings"})
            QVERIFY2(!enabled(n), n);
        QCOMPARE(QApplication::focusWidget(), w("txtUnitNumber"));

        retype("txtUnitNumber", QStringLiteral("101"));
        // Entering an empty call-in date fills in today in the pattern. Days Open then shows 1,
        // because the first day counts by default.
        enter("txtCallInDate");   // an empty call-in date takes today
        QCOMPARE(text("txtCallInDate"), today);
        QCOMPARE(text("LabelMainArray_15"), QStringLiteral("1"));   // Include First Day is the default
        enter("txtCompletedDate");
        // F11 in the completed date puts today there, and Days Open becomes Done.
        WindowKeys::click(w("txtCompletedDate"), Qt::Key_F11);
        leave();
        QCOMPARE(text("txtCompletedDate"), today);
        QCOMPARE(text("LabelMainArray_15"), QStringLiteral("Done"));
        retype("txtTenantName", QStringLiteral("Ann O'Neil"));
        retype("txtTenantPhone", QStringLiteral("555-1234"));
        retype("txtTakenBy", QStringLiteral("BOB"));
        retype("txtEmailMeHere", QStringLiteral("ann@example.org"));
        retype("txtAssignedTo", QStringLiteral("JOE"));
        retype("txtTimeLabels_0", QStringLiteral("1:30 PM"));
        retype("txtTimeLabels_1", QStringLiteral("3:00 PM"));
        retype("txtCostofmainRepair", QStringLiteral("$1,012.50"));
        retype("txtTotalManHours", QStringLiteral("1.50"));
        // Update Record stays disabled until the work description holds text.
        QVERIFY(!enabled("cmdUpdateRecord"));
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Tap drips"), QStringLiteral("in the kitchen")});
        QVERIFY(enabled("cmdUpdateRecord"));   // a description makes the order worth saving
        typeLines("txtCompletedWork", {QStringLiteral("New washer")});
        QTest::mouseClick(w<QCheckBox>("ckPriority"), Qt::LeftButton, {}, QPoint(5, 5));
        retype("txtSpecialInfo", QStringLiteral("DOG"));
        retype("cmbBackCharge", QStringLiteral("NONE"));
        enter("cmbCategory");   // a category is chosen from the list, and stored in capitals
        // The category is chosen by index, as a pick from the list would be.
        w<QComboBox>("cmbCategory")->setCurrentIndex(w<QComboBox>("cmbCategory")->findText(QStringLiteral("Plumbing")));
        // Choosing an alert while the start-up check is off asks whether to turn the check on. The
        // Yes is queued before the choice that asks.
        f.dialogs().answer(MsgAnswer::vbYes);   // turn the start-up alert check on
        chooseAlert(QStringLiteral("7 Days"));
        // 7 Days puts a date a week after today into the alert box, in the pattern, and the list
        // then shows Set.
        QCOMPARE(text("txtAlert"), inAWeek);
        QCOMPARE(text("cmbAlert"), QStringLiteral("Set"));

        click("cmdUpdateRecord");
        noUnexpectedBoxes();
        // After the save, the window stops adding. Its button text returns, the browse stands on
        // order 3 with 3 rows and the disabled controls are enabled again.
        QVERIFY(!main()->isAddMode());
        QCOMPARE(text("cmdNewWorkOrder"), QStringLiteral("&New Work Order"));
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("3"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 3);
        QCOMPARE(main()->rsBrowse->recordCount(), 3);
        for (const char* n : {"cmdMovePrevious", "cmdMoveNext", "cmdPrint", "cmdFindWorkOrder", "mnuEdit", "MnuSettings", "cmdUpdateRecord"})
            QVERIFY2(enabled(n), n);

        // The stored row shows how the save wrote each field. The tenant is upper-cased, the
        // description has CRLF, the category is in capitals and the priority tick is -1.
        // Property_Name comes from the company-name setting.
        const QVariantHash row = storedRow(work(), 3);
        const QVariantHash expected = {
            {QStringLiteral("UnitNumber"), QStringLiteral("101")},
            {QStringLiteral("DateEntered"), today},
            {QStringLiteral("WorkOrder"), QStringLiteral("Tap drips\r\nin the kitchen")},
            {QStringLiteral("WorkDone"), QStringLiteral("New washer")},
            {QStringLiteral("DateCompleted"), today},
            {QStringLiteral("TenantName"), QStringLiteral("ANN O'NEIL")},
            {QStringLiteral("TenantPhone"), QStringLiteral("555-1234")},
            {QStringLiteral("OrderTakenBy"), QStringLiteral("BOB")},
            {QStringLiteral("AssignedTo"), QStringLiteral("JOE")},
            {QStringLiteral("EmailWhenDone"), QStringLiteral("ann@example.org")},
            {QStringLiteral("Time_In"), QStringLiteral("1:30 PM")},
            {QStringLiteral("Time_Out"), QStringLiteral("3:00 PM")},
            {QStringLiteral("Future3"), QStringLiteral("$1,012.50")},
            {QStringLiteral("Total_Man_Hours"), QStringLiteral("1.50")},
            {QStringLiteral("SpecialInfo"), QStringLiteral("DOG")},
            {QStringLiteral("Back_Charge"), QStringLiteral("NONE")},
            {QStringLiteral("Property_Name"), QStringLiteral("Maple Court")},
            {QStringLiteral("Future2"), inAWeek},
            {QStringLiteral("Category"), QStringLiteral("PLUMBING")},
            {QStringLiteral("Priority"), -1},
            {QStringLiteral("MoveIn"), 0},
            {QStringLiteral("Billing"), 0},
            {QStringLiteral("Follow_Up"), 0},
        };
        // On a mismatch, the message names the column and what was stored.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(row.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + row.value(it.key()).toString()));
        // The queued Yes turned the start-up alert check on, in the menu text, in the menu tick
        // and in the settings.
        QCOMPARE(text("mnuAlertCheck"), QStringLiteral("Alert Check At Start Up - On"));
        QVERIFY(main()->action(QStringLiteral("mnuAlertCheck"))->isChecked());
        QCOMPARE(Settings::get(Section, QStringLiteral("strAlertCheckStartUp")), QStringLiteral("On"));
    }

    void numberIsTakenAgainAtTheSave_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<int>("savedElsewhere");   // 0: none
        QTest::addColumn<QString>("shownAtNew");
        QTest::addColumn<int>("saved");
        // An empty table shows 1 and saves 1.
        QTest::newRow("empty table") << QList<int>{} << 0 << "1" << 1;
        // Rows 1 and 2 give 3 at New, but another program stores 3 before the save, so the save
        // takes 4.
        QTest::newRow("another program saved meanwhile") << QList<int>{1, 2} << 3 << "3" << 4;
        // Three rows give 4 as the count plus one, but 4 is taken, so New already shows 5 and the
        // save keeps it.
        QTest::newRow("count + 1 already taken") << QList<int>{1, 2, 4} << 0 << "5" << 5;
    }

    void numberIsTakenAgainAtTheSave()
    {
        QFETCH(QList<int>, stored);
        QFETCH(int, savedElsewhere);
        QFETCH(QString, shownAtNew);
        QFETCH(int, saved);
        fx();
        QList<QVariantHash> rows;
        for (int id : stored)
            rows << order(id, QStringLiteral("U%1").arg(id), QStringLiteral("12/01/2026"));
        insertRows(work(), rows);
        QVERIFY(start());
        click("cmdNewWorkOrder");
        QCOMPARE(text("txtWorkOrderNumber"), shownAtNew);
        // The other program's row is inserted after New and before the save.
        if (savedElsewhere)
            insertRows(work(), {order(savedElsewhere, QStringLiteral("ELSEWHERE"), QStringLiteral("12/01/2026"))});
        retype("txtUnitNumber", QStringLiteral("7"));
        enter("txtCallInDate");
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Door sticks")});
        QVERIFY(main()->cmdUpdateRecord_Click());
        noUnexpectedBoxes();
        QCOMPARE(text("txtWorkOrderNumber"), QString::number(saved));
        QCOMPARE(storedRow(work(), saved).value(QStringLiteral("UnitNumber")).toString(), QStringLiteral("7"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), saved);
        // The browse is rebuilt after the save, so it also counts rows saved elsewhere.
        QCOMPARE(main()->rsBrowse->recordCount(), orderCount(work()));   // rows saved elsewhere join the browse
    }

    // Another program changed what the file keeps: its kept count (below 0, past what the numbers
    // allow, text, the row gone) or the table itself (rebuilt without OrderID's UNIQUE, with a gap).
    // New shows a number of 1 or more that no order has, the save stores that number, and the
    // kept count is right again.
    void changedFilesNeverGiveANumberInUse_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("expected");
        // With orders 1 to 5 stored, each broken kept count gives 6.
        QTest::newRow("count below 0") << "UPDATE RowCounts SET Rows = -10" << 6;
        QTest::newRow("count at the 32-bit limit") << "UPDATE RowCounts SET Rows = 2147483647" << 6;
        QTest::newRow("count gone") << "DELETE FROM RowCounts" << 6;
        QTest::newRow("count as text") << "UPDATE RowCounts SET Rows = 'many'" << 6;
        // The empty statement selects the rebuilt table below.
        QTest::newRow("UNIQUE dropped, a gap") << "" << 7;
    }
    void changedFilesNeverGiveANumberInUse()
    {
        QFETCH(QString, change);
        QFETCH(int, expected);
        fx();
        QList<QVariantHash> rows;
        for (int id : {1, 2, 3, 4, 5})
            rows << order(id, QStringLiteral("U%1").arg(id), QStringLiteral("12/01/2026"));
        insertRows(work(), rows);
        {
            Database db;
            db.open(work());
            if (change.isEmpty()) {
                // CREATE TABLE ... AS SELECT copies the columns without their constraints, so
                // OrderID loses its UNIQUE. Moving 4 to 6 leaves 1, 2, 3, 5 and 6, so the count
                // plus one, 6, is taken and 7 is expected.
                db.exec(QStringLiteral("CREATE TABLE Plain AS SELECT * FROM Tickwell"));
                db.exec(QStringLiteral("DROP TABLE Tickwell"));
                db.exec(QStringLiteral("ALTER TABLE Plain RENAME TO Tickwell"));
                db.exec(QStringLiteral("UPDATE Tickwell SET OrderID = 6 WHERE OrderID = 4"));
            } else {
                db.exec(change);
            }
        }
        QVERIFY(start());
        click("cmdNewWorkOrder");
        QCOMPARE(text("txtWorkOrderNumber"), QString::number(expected));
        retype("txtUnitNumber", QStringLiteral("7"));
        enter("txtCallInDate");
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Door sticks")});
        QVERIFY(main()->cmdUpdateRecord_Click());
        noUnexpectedBoxes();
        QCOMPARE(text("txtWorkOrderNumber"), QString::number(expected));
        Database db;
        db.open(work());
        // Exactly one row has the saved number, no number below 1 was used and the kept count
        // again equals the rows before the save plus one, which is 6.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell WHERE OrderID = ?"), {expected}).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MIN(OrderID) FROM Tickwell")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Rows FROM RowCounts WHERE TableName = 'Tickwell'")).toInt(), 6);
    }

    // The installation folder renamed away while the program runs, and a copy put at its path: the
    // save would land in the folder nobody opens any more. It is refused, saying so and naming the
    // folder, and the order stays on the screen.
    void folderMovedAwayTakesNoSave()
    {
        fx();
        insertRows(work(), {order(1, QStringLiteral("100"), QStringLiteral("12/01/2026"))});
        QVERIFY(start());
        click("cmdNewWorkOrder");
        retype("txtUnitNumber", QStringLiteral("7"));
        enter("txtCallInDate");
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Door sticks")});
        const QString folder = fixture().folder();
        const QString away = folder + QStringLiteral(".away");
        // The folder is renamed away, and a folder with a copy of the database is created at the
        // old path. The window's open database now lies in the renamed folder.
        QVERIFY(QDir().rename(folder, away));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(away + QStringLiteral("/work.mdb"), work()));
        // The result and the shown texts are taken before the folder is put back. Putting it back
        // comes before any check, so a failing check cannot leave the fixture folder missing.
        const bool saved = main()->cmdUpdateRecord_Click();
        const QStringList said = fixture().dialogs().texts();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QDir().rename(away, folder));
        QVERIFY(!saved);
        // The refused order stays on the screen, and the window is still adding.
        QVERIFY(main()->isAddMode());
        QCOMPARE(text("txtUnitNumber"), QStringLiteral("7"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(QStringLiteral("the folder ") + QDir::toNativeSeparators(folder) + QStringLiteral(" is no longer"))
                     && said.first().contains(QStringLiteral("Exit Velmora Software")),
                 qPrintable(said.first()));
        // Only the one original order is stored.
        QCOMPARE(orderCount(work()), 1);
    }

    void gapsInTheNumbersNeverBlockASave_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("saved");
        // 150 orders deleted outside the program: count + 1 and the 149 numbers after it are taken.
        QTest::newRow("150 deleted orders") << 151 << 300 << 301;
        // Orders 101 to 200 make 100 rows, so 101 is taken and the two saves get 201 and 202.
        QTest::newRow("a gap high up") << 101 << 200 << 201;
    }

    void gapsInTheNumbersNeverBlockASave()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, saved);
        fx();
        QList<QVariantHash> rows;
        for (int id = first; id <= last; ++id)
            rows << order(id, QStringLiteral("U%1").arg(id), QStringLiteral("12/01/2026"));
        insertRows(work(), rows);
        QVERIFY(start());
        // Two rounds show that the next number is found again after the first save.
        for (int round = 0; round < 2; ++round) {
            click("cmdNewWorkOrder");
            const QString unit = QString::number(7 + round);
            retype("txtUnitNumber", unit);
            enter("txtCallInDate");
            typeLines("txtWorkOrderToBeDone", {QStringLiteral("Door sticks")});
            QVERIFY(main()->cmdUpdateRecord_Click());
            noUnexpectedBoxes();
            QVERIFY(!main()->isAddMode());
            QCOMPARE(text("txtWorkOrderNumber"), QString::number(saved + round));
            QCOMPARE(storedRow(work(), saved + round).value(QStringLiteral("UnitNumber")).toString(), unit);
        }
        // The stored rows plus the two saved here: for example, 300 − 151 + 1 + 2 = 152.
        QCOMPARE(orderCount(work()), last - first + 3);
    }

    void cancelDropsTheNewOrder()
    {
        fx();
        insertRows(work(), {order(1, QStringLiteral("100"), QStringLiteral("12/01/2026")),
                            order(2, QStringLiteral("102"), QStringLiteral("12/05/2026"), QStringLiteral("12/06/2026"))});
        QVERIFY(start());
        // Order 2 has a completed date, so it shows Done.
        QCOMPARE(text("LabelMainArray_15"), QStringLiteral("Done"));
        click("cmdNewWorkOrder");
        retype("txtUnitNumber", QStringLiteral("999"));
        enter("txtCallInDate");
        // The new order has a call-in date of today, so its figure is 1.
        QCOMPARE(text("LabelMainArray_15"), QStringLiteral("1"));
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Never mind")});
        // The same button now cancels. No question is asked and nothing is stored.
        click("cmdNewWorkOrder");   // now "&Cancel"
        noUnexpectedBoxes();
        QVERIFY(!main()->isAddMode());
        QCOMPARE(text("cmdNewWorkOrder"), QStringLiteral("&New Work Order"));
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("2"));
        QCOMPARE(text("txtUnitNumber"), QStringLiteral("102"));
        QCOMPARE(text("txtWorkOrderToBeDone"), QStringLiteral("Replace filter\nin unit 102"));
        // Cancel refills the screen from the order the browse stands on. That restores order 2
        // with its unit, its description with single line breaks and its Done.
        QCOMPARE(text("LabelMainArray_15"), QStringLiteral("Done"));   // the figure of the order shown again
        QCOMPARE(orderCount(work()), 2);
        // The controls that were disabled while adding are enabled again.
        for (const char* n : {"cmdMovePrevious", "cmdMoveNext", "cmdPrint", "mnuEdit", "cmdUpdateRecord"})
            QVERIFY2(enabled(n), n);
    }

    void blankUnitAndCancelOnAnEmptyTable()
    {
        fx();
        // The unit's label comes from this setting and appears in the messages below.
        Settings::put(Section, QStringLiteral("UnitNumberLabel"), QStringLiteral("Customer"));
        QVERIFY(start());
        click("cmdNewWorkOrder");
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), w("txtUnitNumber"));
        // Leaving the empty unit box asks each time; Retry keeps the new order, and the clerk in the box.
        const QString missing = QStringLiteral("Customer Field must have a Customer entered. If you wish to cancel this new work order "
                                               "click (Cancel) now, otherwise click Retry and enter a Customer to continue.");
        // The Retry is queued before the focus leaves the empty unit box, because leaving it asks.
        dialogs().answer(MsgAnswer::vbRetry);
        enter("txtWorkOrderToBeDone");
        QCOMPARE(dialogs().texts(), QStringList{missing});
        QTRY_COMPARE(QApplication::focusWidget(), w("txtUnitNumber"));
        QVERIFY(main()->isAddMode());

        // The unit typed, the work described, the unit cleared again and Update Record clicked.
        dialogs().clear();
        retype("txtUnitNumber", QStringLiteral("5"));
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("No unit yet")});
        // Clearing the unit and clicking Update Record runs the unit box's leave rule first, which
        // asks with the queued Retry. The save's own blank check then shows the Empty Field box,
        // and nothing is stored.
        retype("txtUnitNumber", QString());
        dialogs().answer(MsgAnswer::vbRetry);
        click("cmdUpdateRecord");
        noUnexpectedBoxes();
        QCOMPARE(dialogs().texts(), (QStringList{missing, QStringLiteral("The Customer field is blank. If you don't want to "
                                                                                  "create a new record click Cancel.")}));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Empty Field"));
        QVERIFY(main()->isAddMode());
        QTRY_COMPARE(QApplication::focusWidget(), w("txtUnitNumber"));
        QCOMPARE(orderCount(work()), 0);
        dialogs().clear();
        retype("txtUnitNumber", QStringLiteral("5"));
        // Cancel on an empty table has no order to show, so the number and the unit are blank and
        // no box is shown.
        click("cmdNewWorkOrder");
        noUnexpectedBoxes();
        QVERIFY(dialogs().shown().isEmpty());
        QCOMPARE(text("txtWorkOrderNumber"), QString());
        QCOMPARE(text("txtUnitNumber"), QString());
        QCOMPARE(orderCount(work()), 0);
    }

    void editIsSavedOverTheOrderShown()
    {
        fx();
        Settings::put(Section, QStringLiteral("strCompanyName"), QStringLiteral("Maple Court"));
        insertRows(work(), {order(1, QStringLiteral("100"), QStringLiteral("12/01/2026")),
                            order(2, QStringLiteral("102"), QStringLiteral("12/05/2026"))});
        QVERIFY(start());
        // With no New, the typing edits order 2, the order shown after start-up.
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Replace filter"), QStringLiteral("and the belt")});
        QTest::mouseClick(w<QCheckBox>("ckMoveIn"), Qt::LeftButton, {}, QPoint(5, 5));
        retype("txtCompletedDate", QStringLiteral("12/14/2026"));
        // Update Record itself takes the focus away, so the completed date's rule runs first.
        click("cmdUpdateRecord");
        noUnexpectedBoxes();
        QCOMPARE(orderCount(work()), 2);
        const QVariantHash row = storedRow(work(), 2);
        QCOMPARE(row.value(QStringLiteral("WorkOrder")).toString(), QStringLiteral("Replace filter\r\nand the belt"));
        // A set move-in tick is stored as -1.
        QCOMPARE(row.value(QStringLiteral("MoveIn")).toInt(), -1);
        QCOMPARE(row.value(QStringLiteral("DateCompleted")).toString(), QStringLiteral("12/14/2026"));
        // The save also sets Property_Name from the company setting, on an edited order as on a
        // new one.
        QCOMPARE(row.value(QStringLiteral("Property_Name")).toString(), QStringLiteral("Maple Court"));
        QCOMPARE(row.value(QStringLiteral("UnitNumber")).toString(), QStringLiteral("102"));
        // Order 1 keeps its description, because only the shown order is written.
        QCOMPARE(storedRow(work(), 1).value(QStringLiteral("WorkOrder")).toString(), QStringLiteral("Replace filter\r\nin unit 100"));
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("2"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 2);
        QCOMPARE(text("LabelMainArray_15"), QStringLiteral("Done"));
    }

    void refusedSaveLosesNothing_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new order") << true;
        QTest::newRow("edited order") << false;
    }

    void refusedSaveLosesNothing()
    {
        QFETCH(bool, adding);
        fx();
        insertRows(work(), {order(1, QStringLiteral("100"), QStringLiteral("12/01/2026"))});
        {
            Database db;
            db.open(work());
            // The trigger aborts INSERT when adding and UPDATE when editing, so each row of the
            // data refuses the statement that its save uses.
            db.exec(QStringLiteral("CREATE TRIGGER refuse_writes BEFORE %1 ON Tickwell BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                        .arg(adding ? QStringLiteral("INSERT") : QStringLiteral("UPDATE")));
        }
        QVERIFY(start());
        if (adding) {
            click("cmdNewWorkOrder");
            retype("txtUnitNumber", QStringLiteral("7"));
            enter("txtCallInDate");
        }
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Typed and precious")});
        QVERIFY(!main()->cmdUpdateRecord_Click());

        // Exactly one box reports the failure, carrying the database's own reason.
        QCOMPARE(dialogs().shown().size(), 1);
        const auto& box = dialogs().shown().first();
        QCOMPARE(box.title, QStringLiteral("Work Order Not Saved"));
        QVERIFY2(box.text.contains(QStringLiteral("disk full")), qPrintable(box.text));
        // The window stays in the mode it was in, keeps every typed text and leaves Update Record
        // enabled. The stored rows are unchanged.
        QCOMPARE(main()->isAddMode(), adding);
        QCOMPARE(text("cmdNewWorkOrder"), adding ? QStringLiteral("&Cancel") : QStringLiteral("&New Work Order"));
        QCOMPARE(text("txtWorkOrderToBeDone"), QStringLiteral("Typed and precious"));
        QCOMPARE(text("txtUnitNumber"), adding ? QStringLiteral("7") : QStringLiteral("100"));
        QVERIFY(enabled("cmdUpdateRecord"));
        QCOMPARE(orderCount(work()), 1);
        QCOMPARE(storedRow(work(), 1).value(QStringLiteral("WorkOrder")).toString(), QStringLiteral("Replace filter\r\nin unit 100"));
        if (adding) {
            QVERIFY(!enabled("cmdPrint"));
            QVERIFY(!enabled("mnuEdit"));
        }

        // Once the database takes it again, the same screen is saved.
        {
            Database db;
            db.open(work());
            db.exec(QStringLiteral("DROP TRIGGER refuse_writes"));
        }
        dialogs().clear();
        // The same screen, saved again after the trigger is dropped, is stored: a new order as 2,
        // an edit over 1.
        QVERIFY(main()->cmdUpdateRecord_Click());
        noUnexpectedBoxes();
        QCOMPARE(storedRow(work(), adding ? 2 : 1).value(QStringLiteral("WorkOrder")).toString(), QStringLiteral("Typed and precious"));
        QVERIFY(!main()->isAddMode());
    }

    // The screen shows order 300 of 300; another computer then writes to the file; the screen's
    // work description is typed and saved. What the order holds afterwards, what the screen shows
    // and what was said.
    void anotherComputerWroteTheOrderShown_data()
    {
        QTest::addColumn<QStringList>("elsewhere");       // the other computer's statements
        QTest::addColumn<int>("answer");                  // to the question, when asked
        QTest::addColumn<QStringList>("said");            // the titles of the boxes shown
        QTest::addColumn<QString>("storedUnit");          // of order 300 afterwards; empty: no order 300
        QTest::addColumn<QString>("storedWorkOrder");
        QTest::addColumn<QString>("storedWorker2");
        QTest::addColumn<QString>("shownWorkOrder");
        QTest::addColumn<int>("orders");

        const QString typed = QStringLiteral("Typed here");
        const QString changed = QStringLiteral("UPDATE Tickwell SET WorkOrder = 'Done elsewhere' WHERE OrderID = 300");
        const QString theirs = QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, WorkDone, Priority, "
                                              "MoveIn, Billing, Follow_Up) "
                                              "VALUES (300, 'D-7', '12/10/2026', 'Order of D', 'D done', 0, 0, 0, 0)");
        const QString asked = QStringLiteral("Saved On Another Computer");
        const QString gone = QStringLiteral("No Record To Update");
        const int yes = int(MsgAnswer::vbYes), no = int(MsgAnswer::vbNo);
        // With no other writer, the typed description is saved over order 300, whose unit is 1300.
        QTest::newRow("unchanged") << QStringList() << 0 << QStringList() << u"1300"_s << typed << QString() << typed << 300;
        // A change to a column the screen does not write is not a conflict. It is kept, and the
        // save asks nothing.
        QTest::newRow("a column the screen does not write changed")
            << QStringList{QStringLiteral("UPDATE Tickwell SET AssignedTo2 = 'KIM' WHERE OrderID = 300")} << 0 << QStringList() << u"1300"_s
            << typed << u"KIM"_s << typed << 300;
        // The other computer changed the description. With Yes the typed text is written over it,
        // and with No the other's text is kept and shown.
        QTest::newRow("changed after shown, own values kept")
            << QStringList{changed} << yes << QStringList{asked} << u"1300"_s << typed << QString() << typed << 300;
        QTest::newRow("changed after shown, the other's taken")
            << QStringList{changed} << no << QStringList{asked} << u"1300"_s << u"Done elsewhere"_s << QString() << u"Done elsewhere"_s
            << 300;
        // The row is gone: the No Record To Update box is shown, the typed text stays on the
        // screen and no row is made up.
        QTest::newRow("deleted only") << QStringList{QStringLiteral("DELETE FROM Tickwell WHERE OrderID = 300")} << 0 << QStringList{gone}
                                      << QString() << QString() << QString() << typed << 299;
        // The new order takes the number 300 on another row of the file.
        QTest::newRow("deleted and number reused")
            << QStringList{QStringLiteral("DELETE FROM Tickwell WHERE OrderID IN (299, 300)"), theirs} << 0 << QStringList{gone}
            << u"D-7"_s << u"Order of D"_s << QString() << typed << 299;
        // The new order would take the file's own row number of the gone one too: it is said as gone
        // all the same, and the Yes an offered question would take is never asked for.
        QTest::newRow("deleted and number and row reused")
            << QStringList{QStringLiteral("DELETE FROM Tickwell WHERE OrderID IN (150, 300)"), theirs} << yes << QStringList{gone}
            << u"D-7"_s << u"Order of D"_s << QString() << typed << 299;
    }

    void anotherComputerWroteTheOrderShown()
    {
        QFETCH(QStringList, elsewhere);
        QFETCH(int, answer);
        fx();
        QList<QVariantHash> rows;
        // Orders 1 to 300 get units 1001 to 1300.
        for (int id = 1; id <= 300; ++id)
            rows << order(id, QString::number(1000 + id), QStringLiteral("12/01/2026"));
        insertRows(work(), rows);
        QVERIFY(start());
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("300"));
        {
            // A separate connection plays the other computer's writes, made after the window read
            // order 300.
            Database other;
            other.open(work());
            for (const QString& statement : elsewhere)
                other.exec(statement);
        }
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Typed here")});
        // An answer is queued only in the rows where a question is expected.
        if (answer)
            dialogs().answer(MsgAnswer(answer));
        main()->cmdUpdateRecord_Click();

        QTEST(dialogs().titles(), "said");
        const QVariantHash row = storedRow(work(), 300);
        QTEST(row.value(QStringLiteral("UnitNumber")).toString(), "storedUnit");
        QTEST(row.value(QStringLiteral("WorkOrder")).toString(), "storedWorkOrder");
        QTEST(row.value(QStringLiteral("AssignedTo2")).toString(), "storedWorker2");
        QTEST(text("txtWorkOrderToBeDone"), "shownWorkOrder");
        QTEST(orderCount(work()), "orders");
        // Order 298 is untouched in every row, so only order 300 is written.
        QCOMPARE(storedRow(work(), 298).value(QStringLiteral("WorkOrder")).toString(), QStringLiteral("Replace filter\r\nin unit 1298"));

        // Whatever happened, the next save checks against what the screen now holds.
        if (!row.isEmpty() && dialogs().titles() != QStringList{QStringLiteral("No Record To Update")}) {
            dialogs().clear();
            {
                Database other;
                other.open(work());
                other.exec(QStringLiteral("UPDATE Tickwell SET WorkOrder = 'Later elsewhere' WHERE OrderID = 300"));
            }
            typeLines("txtWorkOrderToBeDone", {QStringLiteral("Second try")});
            dialogs().answer(MsgAnswer::vbNo);
            QVERIFY(!main()->cmdUpdateRecord_Click());
            QCOMPARE(dialogs().titles(), QStringList{QStringLiteral("Saved On Another Computer")});
            QCOMPARE(storedRow(work(), 300).value(QStringLiteral("WorkOrder")).toString(), QStringLiteral("Later elsewhere"));
            QCOMPARE(text("txtWorkOrderToBeDone"), QStringLiteral("Later elsewhere"));
        }
    }

    // Another copy restored a backup: work.mdb is a new file under the same name. The save fails,
    // and the box says that only a new start reaches the database, not to try again.
    void replacedDatabaseAsksForARestart_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new order") << true;
        QTest::newRow("edited order") << false;
    }
    void replacedDatabaseAsksForARestart()
    {
        QFETCH(bool, adding);
        fx();
        insertRows(work(), {order(1, QStringLiteral("100"), QStringLiteral("12/01/2026"))});
        QVERIFY(start());
        const QString restored = work() + QStringLiteral(".restored");
        QVERIFY(QFile::copy(work(), restored));
        // std::rename puts a copy of the database in place under the same name while the window
        // holds the old file open, so the path now names a different file.
        QCOMPARE(std::rename(QFile::encodeName(restored).constData(), QFile::encodeName(work()).constData()), 0);
        if (adding) {
            click("cmdNewWorkOrder");
            retype("txtUnitNumber", QStringLiteral("7"));
            enter("txtCallInDate");
        }
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Typed and precious")});
        QVERIFY(!main()->cmdUpdateRecord_Click());
        QCOMPARE(dialogs().shown().size(), 1);
        const QString said = dialogs().shown().first().text;
        // The box asks for a restart of the program and does not invite another click on Update
        // Record.
        QVERIFY2(said.contains(QStringLiteral("exit Velmora Software and start it again")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("click Update Record to try again")), qPrintable(said));
        QCOMPARE(text("txtWorkOrderToBeDone"), QStringLiteral("Typed and precious"));
    }

    void saveNeedsTheRight_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("print only") << false;
        QTest::newRow("print and add") << true;
    }

    void saveNeedsTheRight()
    {
        QFETCH(bool, add);
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        // The clerk has the print right and, in one row, the add right, but never the right to
        // change work orders.
        f.addUser(QStringLiteral("CLERK"), QStringLiteral("PW"), true, add, false, false);
        insertRows(work(), {order(1, QStringLiteral("100"), QStringLiteral("12/01/2026"))});
        QVERIFY(startAs(QStringLiteral("clerk"), QStringLiteral("pw")));
        QVERIFY(!enabled("cmdUpdateRecord"));
        QVERIFY(!WindowTest::isLocked(main(), QStringLiteral("txtCallInDate")));   // left open by the rights
        // The spinner is hidden, and F11 leaves the date alone.
        QVERIFY(w("upCallInDate")->isHidden());
        enter("txtCallInDate");
        WindowKeys::click(w("txtCallInDate"), Qt::Key_F11);   // no spinner, no F11
        QCOMPARE(text("txtCallInDate"), QStringLiteral("12/01/2026"));

        // With nothing changed, Update Record succeeds without writing and without showing a box.
        QVERIFY(main()->cmdUpdateRecord_Click());   // nothing changed: nothing to save
        QVERIFY(f.dialogs().shown().isEmpty());
        retype("txtCallInDate", QStringLiteral("12/02/2026"));
        leave();
        // Once a date has been changed, the save is refused with a message, and the stored date
        // stays.
        QVERIFY(!main()->cmdUpdateRecord_Click());
        QCOMPARE(f.dialogs().texts(), QStringList{QStringLiteral("Your user account does not have the right to change work orders. "
                                                                 "Your changes have not been saved.")});
        QCOMPARE(storedRow(work(), 1).value(QStringLiteral("DateEntered")).toString(), QStringLiteral("12/01/2026"));

        // New is enabled only with the add right.
        QCOMPARE(enabled("cmdNewWorkOrder"), add);
        if (!add)
            return;
        f.dialogs().clear();
        click("cmdNewWorkOrder");
        retype("txtUnitNumber", QStringLiteral("7"));
        enter("txtCallInDate");
        typeLines("txtWorkOrderToBeDone", {QStringLiteral("Door sticks")});
        QVERIFY(enabled("cmdUpdateRecord"));
        click("cmdUpdateRecord");
        noUnexpectedBoxes();
        QCOMPARE(orderCount(work()), 2);
        // After the new order is saved, it is an existing order that this user may not change, so
        // saving is disabled and the description is locked.
        QVERIFY(!enabled("cmdUpdateRecord"));   // the saved order is not this user's to change
        QVERIFY(WindowTest::isLocked(main(), QStringLiteral("txtWorkOrderToBeDone")));
    }

    void callInDateOnLeaving_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        // In the month-first pattern, a one-digit month and day are padded to two digits.
        QTest::newRow("short date rewritten") << MonthFirst << "1/2/2024" << "01/02/2024" << false;
        // In the day-first pattern, the same short form is refused.
        QTest::newRow("short date, day first") << DayFirst << "1/2/2024" << "15/12/2026" << true;
        // A leap day exists in a leap year and is accepted.
        QTest::newRow("written, day first") << DayFirst << "29/02/2024" << "29/02/2024" << false;
        // Impossible days, a month past 12, text and a blank box are all refused. Each is replaced
        // by today in the pattern, with the Improper format box shown and the focus left in the
        // box.
        QTest::newRow("no 29 February") << DayFirst << "29/02/2023" << "15/12/2026" << true;
        QTest::newRow("no 30 February") << MonthFirst << "02/30/2025" << "12/15/2026" << true;
        QTest::newRow("month 13") << MonthFirst << "13/01/2024" << "12/15/2026" << true;
        QTest::newRow("not a date") << MonthFirst << "soon" << "12/15/2026" << true;
        QTest::newRow("blank") << MonthFirst << "" << "12/15/2026" << true;
    }

    void callInDateOnLeaving()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        Fixture& f = fx();
        Settings::put(Section, QStringLiteral("DateFormat"), pattern);
        // The stored call-in date is the same day written in each pattern.
        insertRows(work(), {order(1, QStringLiteral("101"), pattern == MonthFirst ? QStringLiteral("12/01/2026") : QStringLiteral("01/12/2026"))});
        QVERIFY(start());
        retype("txtCallInDate", typed);
        leave();
        QCOMPARE(text("txtCallInDate"), shown);
        QCOMPARE(f.dialogs().texts(), refused ? QStringList{QStringLiteral("Your Call-in Date has an improper format, or is blank. Retype "
                                                                           "with format ##/##/#### only. Today's date will be entered for you.")}
                                              : QStringList{});
        if (refused) {
            QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Error - Improper format"));
            QCOMPARE(QApplication::focusWidget(), w("txtCallInDate"));
        }
    }

    void callInDateWaitsForTheUnit()
    {
        Fixture& f = fx();
        QVERIFY(start());
        click("cmdNewWorkOrder");
        // Entering the call-in date leaves the empty unit box, whose rule asks. Retry sends the
        // focus back to the unit box.
        f.dialogs().answer(MsgAnswer::vbRetry);   // the unit box, left empty, asks for its unit
        enter("txtCallInDate");
        QCOMPARE(QApplication::focusWidget(), w("txtUnitNumber"));
        QVERIFY(main()->isAddMode());
        f.dialogs().clear();
        f.dialogs().answer(MsgAnswer::vbRetry);   // the spinner takes the focus from the empty unit box
        // The spinner click also takes the focus from the empty unit box, which asks again. The
        // date then keeps the value it had and no unqueued box appears.
        QTest::mouseClick(w<QToolButton>("upCallInDateUp"), Qt::LeftButton);   // no unit: no date changes
        QCOMPARE(text("txtCallInDate"), QStringLiteral("12/15/2026"));
        noUnexpectedBoxes();
    }

    void completedDateOnLeaving_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("callIn");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");   // of the message; empty: none
        QTest::addColumn<QString>("daysOpen");
        const QString improper = QStringLiteral("Error - Improper format");
        const QString order = QStringLiteral("Possible Date Problem.");
        // A date of 8 characters, with a one-digit month and day, is padded.
        QTest::newRow("8 characters rewritten") << MonthFirst << "07/01/2026" << "7/4/2026" << "07/04/2026" << "" << "Done";
        // A date of 9 characters is refused with the Improper format box, and the box is emptied.
        QTest::newRow("9 characters refused") << MonthFirst << "07/01/2026" << "12/4/2026" << "" << improper << "Done";
        // A date before the call-in is refused with the date-problem box. The box is emptied, so
        // Days Open counts again from the call-in to today with the first day included.
        QTest::newRow("before the call-in") << MonthFirst << "07/01/2026" << "06/30/2026" << "" << order << "168";
        QTest::newRow("the same day") << MonthFirst << "07/01/2026" << "07/01/2026" << "07/01/2026" << "" << "Done";
        QTest::newRow("day first") << DayFirst << "01/07/2026" << "31/07/2026" << "31/07/2026" << "" << "Done";
        // June has no 31st, so this is refused like a malformed date.
        QTest::newRow("31 June") << DayFirst << "01/06/2026" << "31/06/2026" << "" << improper << "Done";
        // Emptying the completed date brings the counted figure back without any message.
        QTest::newRow("emptied") << MonthFirst << "07/01/2026" << "" << "" << "" << "168";
    }

    void completedDateOnLeaving()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, callIn);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        QFETCH(QString, daysOpen);
        Fixture& f = fx();
        Settings::put(Section, QStringLiteral("DateFormat"), pattern);
        insertRows(work(), {order(1, QStringLiteral("101"), callIn, QStringLiteral("12/12/2026"))});
        QVERIFY(start());
        // The stored order has a completed date, so it shows Done from start-up on.
        QCOMPARE(text("LabelMainArray_15"), QStringLiteral("Done"));   // a completed order, from start-up on
        retype("txtCompletedDate", typed);
        leave();
        QCOMPARE(text("txtCompletedDate"), shown);
        QCOMPARE(text("LabelMainArray_15"), daysOpen);
        if (title.isEmpty()) {
            QVERIFY(f.dialogs().shown().isEmpty());
        } else {
            QCOMPARE(f.dialogs().shown().size(), 1);
            QCOMPARE(f.dialogs().shown().first().title, title);
            // After a refusal the focus stays in the completed date box.
            QCOMPARE(QApplication::focusWidget(), w("txtCompletedDate"));
        }
    }

    void keysAndSpinnersStepTheDates_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("action");   // a key, or a spinner button's name
        QTest::addColumn<QString>("after");
        // One Up step goes from the last day of a year to the first day of the next.
        QTest::newRow("Up key over the year's end") << MonthFirst << "txtCallInDate" << "12/31/2024" << "Up" << "01/01/2025";
        // One Down step goes from the first of March back onto a leap day.
        QTest::newRow("Down key to a leap day") << DayFirst << "txtCallInDate" << "01/03/2024" << "Down" << "29/02/2024";
        // F11 puts today into either box, in the pattern.
        QTest::newRow("F11, call-in") << DayFirst << "txtCallInDate" << "01/03/2024" << "F11" << "15/12/2026";
        QTest::newRow("F11, completed") << MonthFirst << "txtCompletedDate" << "" << "F11" << "12/15/2026";
        // The spinner steps one day, across the end of a month.
        QTest::newRow("spinner up, call-in") << MonthFirst << "txtCallInDate" << "02/28/2026" << "upCallInDateUp" << "03/01/2026";
        QTest::newRow("spinner down, completed") << DayFirst << "txtCompletedDate" << "01/12/2026" << "UpDown1Down" << "30/11/2026";
        // The spinner leaves an empty completed date empty.
        QTest::newRow("spinner up, empty completed") << MonthFirst << "txtCompletedDate" << "" << "UpDown1Up" << "";
    }

    void keysAndSpinnersStepTheDates()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(QString, after);
        Fixture& f = fx();
        Settings::put(Section, QStringLiteral("DateFormat"), pattern);
        const bool callIn = box == QLatin1String("txtCallInDate");
        // Day and month are equal, so this text is one day in both patterns.
        const QString early = QStringLiteral("01/01/2024");   // the same day in both patterns
        insertRows(work(), {order(1, QStringLiteral("101"), callIn ? before : early, callIn ? QString() : before)});
        QVERIFY(start());
        const QByteArray name = box.toLatin1();
        enter(name.constData());
        if (action == QLatin1String("Up"))
            WindowKeys::click(w(name.constData()), Qt::Key_Up);
        else if (action == QLatin1String("Down"))
            WindowKeys::click(w(name.constData()), Qt::Key_Down);
        else if (action == QLatin1String("F11"))
            WindowKeys::click(w(name.constData()), Qt::Key_F11);
        else
            QTest::mouseClick(w<QToolButton>(action.toLatin1().constData()), Qt::LeftButton);
        // The stepped date is checked before and after leaving, so it shows the leave rule keeps
        // the date and asks nothing.
        QCOMPARE(text(name.constData()), after);
        leave();
        QCOMPARE(text(name.constData()), after);
        noUnexpectedBoxes();
        QVERIFY(f.dialogs().shown().isEmpty());
    }

    void daysOpenFollowsTheDates_data()
    {
        QTest::addColumn<QString>("includeFirstDay");
        QTest::addColumn<QString>("callIn");
        QTest::addColumn<QString>("figure");
        // With the first day not counted, a call-in ten days ago shows 10. Counted, it shows 11.
        QTest::newRow("ten days ago") << "0" << "12/05/2026" << "10";
        QTest::newRow("ten days ago, first day counted") << "1" << "12/05/2026" << "11";
        // A call-in of today shows nothing without the first day and 1 with it.
        QTest::newRow("today") << "0" << "12/15/2026" << "";
        QTest::newRow("today, first day counted") << "1" << "12/15/2026" << "1";
    }

    void daysOpenFollowsTheDates()
    {
        QFETCH(QString, includeFirstDay);
        QFETCH(QString, callIn);
        QFETCH(QString, figure);
        fx();
        Settings::put(Section, QStringLiteral("DaysOpen"), includeFirstDay);
        insertRows(work(), {order(1, QStringLiteral("101"), callIn)});
        QVERIFY(start());
        QCOMPARE(text("LabelMainArray_15"), figure);
        retype("txtCompletedDate", QStringLiteral("12/15/2026"));
        leave();
        // A completed date shows Done, and emptying it brings back the figure from the call-in.
        QCOMPARE(text("LabelMainArray_15"), QStringLiteral("Done"));
        retype("txtCompletedDate", QString());
        leave();
        QCOMPARE(text("LabelMainArray_15"), figure);
        noUnexpectedBoxes();
    }

    void alertListAndAlertBox()
    {
        Fixture& f = fx();
        insertRows(work(), {order(1, QStringLiteral("101"), QStringLiteral("12/01/2026"))});
        QVERIFY(start());
        // An order without an alert date shows Never.
        QCOMPARE(text("cmbAlert"), QStringLiteral("Never"));

        // With the start-up check off, choosing an alert asks a Yes/No question. No sets no date
        // and leaves the list on Never and the check off.
        f.dialogs().answer(MsgAnswer::vbNo);
        chooseAlert(QStringLiteral("24 Hours"));
        QCOMPARE(f.dialogs().shown().size(), 1);
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("VELMORA - Alert Check"));
        QCOMPARE(f.dialogs().shown().first().buttons, MsgButtons::YesNo);
        QCOMPARE(text("txtAlert"), QString());
        QCOMPARE(text("cmbAlert"), QStringLiteral("Never"));
        QCOMPARE(text("mnuAlertCheck"), QStringLiteral("Alert Check At Start Up - Off"));

        // A typed alert date is stored in the pattern, as the start-up check reads it.
        retype("txtAlert", QStringLiteral("1/2/2027"));
        QCOMPARE(text("cmbAlert"), QStringLiteral("Set"));
        leave();
        QCOMPARE(text("txtAlert"), QStringLiteral("01/02/2027"));
        // A date that cannot exist empties the alert box and sets the list back to Never.
        retype("txtAlert", QStringLiteral("2/30/2027"));
        leave();
        QCOMPARE(text("txtAlert"), QString());
        QCOMPARE(text("cmbAlert"), QStringLiteral("Never"));

        // Typed text that matches a list entry is kept but sets no date. Text that matches no
        // entry turns back to Never.
        retype("cmbAlert", QStringLiteral("21 Days"));
        leave();
        QCOMPARE(text("cmbAlert"), QStringLiteral("21 Days"));   // typed, not chosen: no date
        QCOMPARE(text("txtAlert"), QString());
        retype("cmbAlert", QStringLiteral("Soon"));
        leave();
        QCOMPARE(text("cmbAlert"), QStringLiteral("Never"));

        // Turning the check on through the menu means later choices ask nothing.
        WorkOrderEntry::of(*main())->mnuAlertCheck_Click();   // the check on: no question
        f.dialogs().clear();
        chooseAlert(QStringLiteral("Today"));
        QVERIFY(f.dialogs().shown().isEmpty());
        QCOMPARE(text("txtAlert"), QStringLiteral("12/15/2026"));
        // Never empties the alert date again, and the save stores an empty alert column.
        chooseAlert(QStringLiteral("Never"));
        QCOMPARE(text("txtAlert"), QString());
        QCOMPARE(text("cmbAlert"), QStringLiteral("Never"));

        QVERIFY(main()->cmdUpdateRecord_Click());
        QCOMPARE(storedRow(work(), 1).value(QStringLiteral("Future2")).toString(), QString());
        noUnexpectedBoxes();
    }

    void twoProgramsNeverShareANumber()
    {
        Fixture& f = fx();
        insertRows(work(), {order(1, QStringLiteral("100"), QStringLiteral("12/01/2026"))});
        // Each child saves this many orders, on top of the one stored order.
        const int each = 25;
        StartGate gate;
        QList<QProcess*> children;
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Each child is this same test program started with --child, the shared installation
            // folder, its count and the gate folder.
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--child"), f.folder(), QString::number(each), gate.folder()});
            children << p;
        }
        // The gate opens once both children have arrived, so they save at the same time.
        QVERIFY(gate.openWhenReady(2));
        for (QProcess* p : children) {
            // Each child has up to 180 seconds to finish.
            QVERIFY(p->waitForFinished(180000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        Database db;
        db.open(work());
        // 51 rows, 51 distinct numbers and a highest number of 51 show that no number was used
        // twice and none was skipped.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toInt(), 1 + 2 * each);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT OrderID) FROM Tickwell")).toInt(), 1 + 2 * each);
        QCOMPARE(db.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell")).toInt(), 1 + 2 * each);
    }
};

int main(int argc, char** argv)
{
    // Started with --child and exactly four arguments, the program runs childMain instead of the
    // tests.
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0) {
        // The platform is chosen when QApplication is built, so the offscreen variable must be set
        // before it.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return childMain(QString::fromLocal8Bit(argv[2]), atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    // A normal run builds the test application and runs every slot of the test class.
    GuardedApplication app(argc, argv);
    TestWorkOrderEntry t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_workorderentry.moc"
