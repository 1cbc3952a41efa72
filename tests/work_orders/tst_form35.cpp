// The workers' time window on a small stored order, driven through its real boxes: alone over a
// plain context, and through the main window's openers for what the entry screen shows.
#include "work_orders/Form35.h"

#include "platform/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"
#include "work_orders/Form16.h"
#include "work_orders/PickList.h"
#include "work_orders/WorkOrder.h"
#include "work_orders/WorkersTime.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Every test below finds the workers' window again through the window registry instead of keeping
// a pointer. A closed window therefore shows up as absent, and cleanup() calls endTest() after
// each test.
class TestForm35 final : public WindowTestCase
{
    Q_OBJECT

private:
    // Every helper that seeds or reads rows opens this same work.mdb inside the test's fixture
    // folder.
    QString work() const { return fixture().file(u"work.mdb"_s); }

    // Order 1: worker 1 SMITH from 8:00 AM to 9:30 AM at $50.00, shown when the program starts.
    Form1* startWithOrder()
    {
        fx();
        {
            // The inner block ends this connection before start() runs, so the program reads order
            // 1 as it now stands in the file.
            Database db;
            db.open(work());
            // Worker 1 is seeded from 8:00 AM to 9:30 AM, which is 1.50 hours at $50.00 in
            // Future3; the opening checks of secondWorkerIsAddedSavedAndShown expect exactly these
            // values in Text18, Text3, Label10 and Label9.
            db.exec(u"INSERT INTO Tickwell (OrderID, UnitNumber, WorkOrder, DateEntered, AssignedTo, Time_In, Time_Out, Future3, "
                    "Total_Man_Hours) VALUES (1, '12B', 'Leaking tap', '12/01/2026', 'SMITH', '8:00 AM', '9:30 AM', '$50.00', '1.50')"_s);
        }
        // The tests QVERIFY this result, so a program that does not start fails the test here.
        return activated(start());
    }

    // Order 1 stored, and the window alone over a plain context, active.
    Form35* build(const Rights& rights = Rights{})
    {
        fx();
        {
            Database db;
            db.open(work());
            db.exec(u"INSERT INTO Tickwell (OrderID, UnitNumber, WorkOrder, DateEntered, AssignedTo, Time_In, Time_Out, Future3, "
                    "Total_Man_Hours) VALUES (1, '12B', 'Leaking tap', '12/01/2026', 'SMITH', '8:00 AM', '9:30 AM', '$50.00', '1.50')"_s);
        }
        // Rights are set on the context before load, so a test can pass a restricted set, as
        // printOnlyUserCannotRewriteTheHours does.
        context().setRights(rights);
        // Only the order number is filled in; saveIsHandedToTheOpener shows that a WorkOrder
        // without a number gets no window and a box instead.
        WorkOrder shown;
        shown.orderId = u"1"_s;
        Form35* f = Form35::load(context(), shown);
        // Returning null here lets the calling QVERIFY(build()) fail the test instead of a later
        // helper dereferencing nothing.
        if (!f)
            return nullptr;
        // Registering the window is what lets workers(), box() and label() find it by its object
        // name.
        WindowRegistry::instance().add(f);   // as the program's opener does
        // The call is qualified, so the base QDialog::show runs rather than any show that Form35
        // itself declares.
        f->QDialog::show();
        (void)QTest::qWaitForWindowExposed(f);
        // The window is made active so that keystrokes and focus changes land in it; several tests
        // compare QApplication::focusWidget() against its boxes.
        QApplication::setActiveWindow(f);
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }

    // The column name is spliced into a quoted identifier, so only the fixed column names written
    // in these tests are passed. A NULL column, or no row at all, comes back as an empty QString,
    // which is what the tests compare unsaved columns against.
    QString stored(const char* column) const
    {
        Database db;
        db.open(work());
        return db.scalar(u"SELECT \"%1\" FROM Tickwell WHERE OrderID = 1"_s.arg(QLatin1String(column))).toString();
    }

    // unsavedOrderIsRefused relies on this being null when the menu opened no window.
    static Form35* workers() { return WindowRegistry::instance().find<Form35>(u"Form35"_s); }

    // Opens the window by its menu item and waits for it to be active.
    static Form35* openByMenu()
    {
        // The main window's own opener decides whether a window appears; for an unsaved order it
        // shows only a box.
        w<QAction>("mnuAddAdditionalWorker")->trigger();
        Form35* f = workers();
        // Only a visible window is waited for, so a hidden or missing one returns at once and the
        // caller's QVERIFY judges the result.
        if (f && f->isVisible()) {
            (void)QTest::qWaitForWindowExposed(f);
            QApplication::setActiveWindow(f);
            (void)QTest::qWaitForWindowActive(f);
        }
        return f;
    }

    static QLineEdit* box(const char* name) { return WindowTest::child<QLineEdit>(workers(), name); }
    static QString shownIn(const char* name) { return box(name)->text(); }
    static QString label(const char* name) { return WindowTest::child<QLabel>(workers(), name)->text(); }
    // The box is emptied by a Delete keystroke after select-all rather than by setText, so the
    // box's editing handling runs as it would for a user; passing an empty string leaves the box
    // empty, which is how a time is cleared below.
    static void type(const char* name, const QString& typed)
    {
        QLineEdit* e = box(name);
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        WindowKeys::click(e, Qt::Key_Delete);
        WindowKeys::type(e, typed);
    }
    // Moving focus to Text17 takes it away from the box just typed in; the tests expect that box
    // to be reformatted and the totals redone at that moment.
    static void leave() { box("Text17")->setFocus(Qt::TabFocusReason); }
    static void press(const char* button) { QTest::mouseClick(WindowTest::child<QPushButton>(workers(), button), Qt::LeftButton); }

private Q_SLOTS:
    void cleanup() { endTest(); }

    void secondWorkerIsAddedSavedAndShown()
    {
        QVERIFY(startWithOrder());
        // Image2 on the main window is hidden before the workers' window is used and is expected
        // visible after the window closes with a second worker saved.
        QVERIFY(!visible("Image2"));
        QVERIFY(openByMenu());
        QVERIFY(workers()->isActiveWindow());
        QCOMPARE(workers()->windowTitle(), u"Add Workers Time - Work Order # 1"_s);
        QCOMPARE(shownIn("Text18"), u"SMITH"_s);
        QCOMPARE(shownIn("Text3"), u"$50.00"_s);
        QCOMPARE(shownIn("Text7"), QString());   // nobody's cost is made up
        // Label10 and Label9 total the hours and the cost over all workers; with worker 1 alone
        // they equal the seeded 1.50 and $50.00.
        QCOMPARE(label("Label10"), u"1.50"_s);
        QCOMPARE(label("Label9"), u"$50.00"_s);

        // Unsaved typing on the main window, which the save must not overwrite.
        w<QComboBox>("txtTenantName")->setEditText(u"TYPED TENANT"_s);

        type("Text19", u"jones"_s);
        // The upper-casing happens while typing, before the box is left.
        QCOMPARE(shownIn("Text19"), u"JONES"_s);
        type("Text5", u"8:00 am"_s);
        type("Text6", u"12:00 pm"_s);
        type("Text7", u"100"_s);
        // Worked example: 8:00 AM to 12:00 PM gives 4.00 in Text8, so the hours total is 1.50 +
        // 4.00 = 5.50 and the cost total is $50.00 + $100.00 = $150.00.
        leave();
        QCOMPARE(shownIn("Text6"), u"12:00 PM"_s);
        QCOMPARE(shownIn("Text8"), u"4.00"_s);
        QCOMPARE(shownIn("Text7"), u"$100.00"_s);
        QCOMPARE(label("Label10"), u"5.50"_s);
        QCOMPARE(label("Label9"), u"$150.00"_s);

        // Worker 2's cost is not an amount: it counts nothing, the others still count.
        type("Text7", u"abc"_s);
        leave();
        // With worker 2's cost unreadable, only worker 1's $50.00 remains in the cost total.
        QCOMPARE(label("Label9"), u"$50.00"_s);
        type("Text7", u"100"_s);

        // Emptying a time empties that worker's hours.
        type("Text6", QString());
        leave();
        QCOMPARE(shownIn("Text8"), QString());
        // With worker 2's hours emptied, the hours total falls back to worker 1's 1.50.
        QCOMPARE(label("Label10"), u"1.50"_s);
        type("Text6", u"12:00 PM"_s);

        // The save keeps the window open. The main window's total-hours label follows the saved
        // hours, 5.50, while its unsaved tenant name is left as typed.
        press("Command1");
        QCOMPARE(dialogs().texts(), QStringList{u"You record has been saved."_s});
        QCOMPARE(stored("AssignedTo2"), u"JONES"_s);
        QCOMPARE(stored("Time_In2"), u"8:00 AM"_s);
        QCOMPARE(stored("Cost_Of_Repair2"), u"$100.00"_s);
        QCOMPARE(stored("Total_Man_Hours2"), u"4.00"_s);
        // Worker 3 was never touched, so its cost column must stay empty rather than be written
        // with a made-up value.
        QCOMPARE(stored("Cost_Of_Repair3"), QString());
        QVERIFY(workers()->isVisible());
        QCOMPARE(text("lblTotalManHours"), u"Total Man Hours: 5.50"_s);
        QCOMPARE(text("txtTenantName"), u"TYPED TENANT"_s);

        // Opening again brings the same window forward.
        QPointer<Form35> first = workers();
        w<QAction>("mnuAddAdditionalWorker")->trigger();
        // A second trigger must not create another window: exactly one Form35 remains among the
        // main window's children.
        QCOMPARE(main()->findChildren<Form35*>().size(), 1);

        // Worker 1's cost, saved here and taken by the main window, is this program's own save:
        // Update Record then writes the order without asking about another computer.
        type("Text3", u"75"_s);
        leave();
        dialogs().clear();
        press("Command1");
        // Worker 1's cost saved here reaches the main window's repair-cost box, formatted as
        // $75.00.
        QCOMPARE(text("txtCostofmainRepair"), u"$75.00"_s);
        press("Command2");
        // QPointer becomes null once the closed window is deleted; QTRY_VERIFY polls because the
        // deletion may be deferred.
        QTRY_VERIFY(!first);
        QVERIFY(visible("Image2"));
        dialogs().clear();
        // The main window's update must go through without any box, and the stored tenant name
        // then matches what the main window shows.
        QVERIFY(main()->cmdUpdateRecord_Click());
        noUnexpectedBoxes();
        QCOMPARE(stored("Future3"), u"$75.00"_s);
        QCOMPARE(stored("TenantName"), text("txtTenantName"));
    }

    void timeInWithoutANameIsRefused()
    {
        QVERIFY(build());
        // Text9 takes worker 3's time in while worker 3's name box, Text20, stays empty.
        type("Text9", u"9:00 AM"_s);
        press("Command1");
        QCOMPARE(dialogs().texts(), QStringList{u"You must enter a assigned to name."_s});
        // The refusal puts focus on Text20, worker 3's name box, and nothing is written for worker
        // 3.
        QCOMPARE(QApplication::focusWidget(), box("Text20"));
        QCOMPARE(stored("Time_In3"), QString());
    }

    void badTimeKeepsTheFocusAndIsNotSaved()
    {
        QVERIFY(build());
        // "13:30" has no AM or PM, so the save is refused with exactly one box.
        type("Text1", u"13:30"_s);
        press("Command1");
        QCOMPARE(dialogs().texts().size(), 1);
        QVERIFY(dialogs().texts().first().startsWith(u"The time you entered needs to have either a AM or PM"_s));
        QCOMPARE(QApplication::focusWidget(), box("Text1"));
        // Focus stays on the bad box, and the stored time in keeps the seeded 8:00 AM.
        QCOMPARE(stored("Time_In"), u"8:00 AM"_s);
    }

    // F12 in worker 3's name box opens the Assigned To list for worker 3; the pick lands there.
    void nameBoxOpensThePickList()
    {
        QVERIFY(startWithOrder());
        // The file lists BOB before ANN, yet the first row picked below gives ANN, so the list
        // does not keep the file's order.
        PickListFile::write(fixture().file(u"AssignedTo.txt"_s), {u"BOB"_s, u"ANN"_s});
        QVERIFY(openByMenu());
        box("Text20")->setFocus(Qt::MouseFocusReason);
        WindowKeys::click(box("Text20"), Qt::Key_F12);
        // The pick-list window is looked up by the window name that pickListDesign gives for the
        // Assigned To kind.
        auto* list = qobject_cast<Form16*>(WindowRegistry::instance().find(QString::fromLatin1(pickListDesign(PickListKind::AssignedTo).window)));
        QVERIFY(list);
        // bytWhereFrom records where the pick goes back to; 3 here matches worker 3's name box.
        QCOMPARE(list->bytWhereFrom, quint8(3));
        QVERIFY(QTest::qWaitForWindowExposed(list));
        auto* entries = WindowTest::child<QListView>(list, pickListDesign(PickListKind::AssignedTo).list);
        const QModelIndex first = entries->model()->index(0, 0);
        entries->setCurrentIndex(first);
        const QPoint at = entries->visualRect(first).center();
        // The row's centre must lie inside the viewport, or the clicks below would miss the entry.
        QVERIFY(entries->viewport()->rect().contains(at));
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(entries->viewport(), Qt::LeftButton, {}, at);
        // The pick fills only worker 3's box; worker 1's name in Text18 is unchanged.
        QCOMPARE(shownIn("Text20"), u"ANN"_s);
        QCOMPARE(shownIn("Text18"), u"SMITH"_s);
    }

    // The window alone: a save tells its opener what was written to which order; an order not
    // stored yet gets no window.
    void saveIsHandedToTheOpener()
    {
        QVERIFY(build());
        QSignalSpy saved(workers(), &Form35::saved);
        type("Text19", u"jones"_s);
        type("Text5", u"8:00 am"_s);
        type("Text6", u"12:00 pm"_s);
        press("Command1");
        QCOMPARE(dialogs().texts(), QStringList{u"You record has been saved."_s});
        QCOMPARE(saved.count(), 1);
        // The first argument of saved is the order number; the second is the whole sheet, in which
        // worker 2's hours of 8:00 AM to 12:00 PM come out as 4.00.
        QCOMPARE(saved.at(0).at(0).toLongLong(), 1);
        const auto sheet = saved.at(0).at(1).value<WorkersTime::Sheet>();
        QCOMPARE(sheet[0].name, u"SMITH"_s);
        QCOMPARE(sheet[1].name, u"JONES"_s);
        QCOMPARE(sheet[1].hours, u"4.00"_s);
        QCOMPARE(stored("Total_Man_Hours2"), u"4.00"_s);

        dialogs().clear();
        QSignalSpy extra(workers(), &Form35::extraWorkersShown);
        press("Command2");
        // Closing with Command2 reports the extra workers once through extraWorkersShown.
        QCOMPARE(extra.count(), 1);

        dialogs().clear();
        WorkOrder typed;   // a new order: no number yet
        QVERIFY(!Form35::load(context(), typed));
        QCOMPARE(dialogs().texts(), QStringList{u"You must save the current work order before adding additional worker hours."_s});
    }

    void unsavedOrderIsRefused()
    {
        // The main window is switched to a new order with a unit typed but not saved, so it has no
        // order number yet.
        QVERIFY(startWithOrder());
        click("cmdNewWorkOrder");
        w<QComboBox>("txtUnitNumber")->setEditText(u"7A"_s);
        QWidget* hours = w("txtTotalManHours");
        QTest::mouseDClick(hours, Qt::LeftButton);
        QCOMPARE(dialogs().texts(), QStringList{u"You must save the current work order before adding additional worker hours."_s});
        QVERIFY(!workers());
        // The refusal opens no window and leaves focus on the box that was double-clicked.
        QCOMPARE(QApplication::focusWidget(), hours);
        dialogs().clear();
        QTest::mouseDClick(w("txtTimeLabels_1"), Qt::LeftButton);
        QCOMPARE(dialogs().texts().size(), 1);
        // Double-clicking the second time box is refused the same way, but focus moves to the
        // first time box.
        QCOMPARE(QApplication::focusWidget(), w("txtTimeLabels_0"));
    }

    // The order is deleted elsewhere, and perhaps a new order 1 is stored in its place (the file's
    // own row number would give it the gone order's key): the window says the order is gone and
    // never offers to write over the new one.
    void vanishedOrderIsNotReportedSaved_data()
    {
        QTest::addColumn<QStringList>("elsewhere");
        const QString deleted = u"DELETE FROM Tickwell WHERE OrderID = 1"_s;
        // In this row the order is simply gone.
        QTest::newRow("deleted") << QStringList{deleted};
        // In this row a new row takes order number 1 but has no AssignedTo, so any overwrite would
        // be visible in that column.
        QTest::newRow("deleted, a new order in its place")
            << QStringList{deleted, u"INSERT INTO Tickwell (OrderID, UnitNumber, WorkOrder) VALUES (1, 'D-7', 'Order of D')"_s};
    }
    void vanishedOrderIsNotReportedSaved()
    {
        QFETCH(QStringList, elsewhere);
        QVERIFY(build());
        QSignalSpy saved(workers(), &Form35::saved);
        {
            Database db;
            db.open(work());
            for (const QString& statement : elsewhere)
                db.exec(statement);
        }
        type("Text19", u"JONES"_s);
        // Yes is scripted in advance so that an offer to overwrite, if one appeared, would be
        // accepted; the test expects only the single "no longer in the database" box.
        dialogs().answer(MsgAnswer::vbYes);   // what an offered Yes would write
        press("Command1");
        QCOMPARE(dialogs().texts(), QStringList{u"Work order # 1 is no longer in the database, so the workers' time was not saved."_s});
        QCOMPARE(saved.count(), 0);
        // AssignedTo stays empty in both rows: there is no row at all in the first, and the new
        // row's column is untouched in the second.
        QCOMPARE(stored("AssignedTo"), QString());
        dialogs().clear();
    }

    // Another computer names worker 2 after the window read the order; this window then names
    // worker 3 and saves. The user keeps their own values or takes the other's.
    void workerSavedElsewhereMeanwhile_data()
    {
        QTest::addColumn<bool>("keepOwn");
        QTest::addColumn<QString>("storedWorker2");
        QTest::addColumn<QString>("storedWorker3");
        QTest::addColumn<QString>("shownWorker2");
        // Keeping own values writes this window's empty worker 2 over the other computer's name
        // and stores worker 3.
        QTest::newRow("own values kept") << true << QString() << u"JONES"_s << QString();
        // Taking the other's writes nothing; the window then shows the other computer's worker 2
        // and loses its own worker 3.
        QTest::newRow("the other's taken") << false << u"KIM"_s << QString() << u"KIM"_s;
    }
    void workerSavedElsewhereMeanwhile()
    {
        QFETCH(bool, keepOwn);
        QVERIFY(build());
        QSignalSpy saved(workers(), &Form35::saved);
        {
            Database db;
            db.open(work());
            // This write happens after the window has read the order, standing in for the other
            // computer's save.
            db.exec(u"UPDATE Tickwell SET AssignedTo2 = 'KIM' WHERE OrderID = 1"_s);
        }
        type("Text20", u"JONES"_s);
        dialogs().answer(keepOwn ? MsgAnswer::vbYes : MsgAnswer::vbNo);
        press("Command1");
        QCOMPARE(dialogs().titles().first(), u"Saved On Another Computer"_s);
        const QString asked = u"Another computer saved the workers' time of work order # 1 after it was shown here."_s;
        QVERIFY(dialogs().texts().first().startsWith(asked));
        // Keeping own values adds the "saved" box after the question; taking the other's shows the
        // question alone, and saved is not emitted.
        QCOMPARE(dialogs().texts().size(), keepOwn ? 2 : 1);
        QCOMPARE(saved.count(), keepOwn ? 1 : 0);
        QTEST(stored("AssignedTo2"), "storedWorker2");
        QTEST(stored("AssignedTo3"), "storedWorker3");
        QTEST(shownIn("Text19"), "shownWorker2");
        QCOMPARE(stored("AssignedTo"), u"SMITH"_s);
    }

    void printOnlyUserCannotRewriteTheHours()
    {
        // The Rights given here are expected to forbid editing work orders.
        QVERIFY(build(Rights{u"PAT"_s, false, true, false, false}));
        type("Text4", u"9"_s);
        press("Command1");
        QCOMPARE(dialogs().texts(),
                 QStringList{u"You do not have the right to edit work orders, so the workers' time can not be saved."_s});
        // The refused save leaves the seeded 1.50 hours in place.
        QCOMPARE(stored("Total_Man_Hours"), u"1.50"_s);
    }

    void newOrderOnTheMainWindowIsLeftAlone()
    {
        QVERIFY(startWithOrder());
        QVERIFY(openByMenu());
        click("cmdNewWorkOrder");
        // The main window is now in add mode with a unit typed, while the workers' window still
        // belongs to order 1.
        QVERIFY(main()->isAddMode());
        w<QComboBox>("txtUnitNumber")->setEditText(u"7A"_s);
        QApplication::setActiveWindow(workers());
        QVERIFY(QTest::qWaitForWindowActive(workers()));
        type("Text18", u"BROWN"_s);
        press("Command1");
        QCOMPARE(dialogs().texts(), QStringList{u"You record has been saved."_s});
        // The save still writes order 1's worker 1 to the file.
        QCOMPARE(stored("AssignedTo"), u"BROWN"_s);
        // The main window's new-order boxes are left as they were: no assigned name pulled in, the
        // typed unit kept, and no time filled in.
        QCOMPARE(text("txtAssignedTo"), QString());
        QCOMPARE(text("txtUnitNumber"), u"7A"_s);
        QCOMPARE(text("txtTimeLabels_0"), QString());
    }
};

TW_PROGRAM_TEST_MAIN(TestForm35)
#include "tst_form35.moc"
