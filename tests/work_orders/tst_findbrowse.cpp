// Finding and browsing on the main window, and Move Out Unit, through the real window.
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "shell/Form1.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Units B-10 sits at positions 1 and 3, so orders 2 and 4 share a unit. The unit-find, spinner and
// move-out tests rely on that pair, with order 3 between them on another unit.
const QStringList Units{"A-1", "B-10", "C-1", "B-10", "D-1"};

// Fills orders 1 to 5 with no gap, each numbered one past its place in Units, through a connection
// of its own. Every row gets the same date, description FIX, phone, special info, back charge,
// email and property MAPLE. The tenant name is "TENANT n" for order n, so the move-out test can
// tell an untouched order by its name.
void insertOrders(const QString& path)
{
    Database db;
    db.open(path);
    for (int i = 0; i < Units.size(); ++i)
        db.exec(
            QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, TenantName, TenantPhone, SpecialInfo, "
                           "Back_Charge, EmailWhenDone, Property_Name) VALUES (?, ?, '12/01/2026', 'FIX', ?, '555-1234', 'DOG', '$5.00', "
                           "'a@example.org', 'MAPLE')"),
            {i + 1, Units.at(i), QStringLiteral("TENANT %1").arg(i + 1)});
}

// Orders by number, with gaps where numbers are missing: each on its own property, with a second
// worker where one is named.
struct Row
{
    // Becomes OrderID as given, so a list such as 1, 2, 7 leaves a gap the browse must skip.
    int id;
    const char* property;
    // Stored in AssignedTo2. The indicator test expects Image2 shown for an order with a name here
    // and hidden for one with an empty string.
    const char* secondWorker;
};

// Every row goes to unit A-1, so these orders differ only by number, property and second worker.
void insertRows(const QString& path, std::initializer_list<Row> rows)
{
    Database db;
    db.open(path);
    for (const Row& r : rows)
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, Property_Name, AssignedTo2) "
                               "VALUES (?, 'A-1', '12/01/2026', 'FIX', ?, ?)"),
                {r.id, QString::fromLatin1(r.property), QString::fromLatin1(r.secondWorker)});
}

// Orders 1 to count, unit "U-" + number, in one transaction.
void insertNumbered(Database& db, int count)
{
    // All count inserts belong to this one write transaction and are committed together by the
    // explicit commit at the end. This keeps the 1,000-order cases to a single write.
    Database::WriteTransaction t(db);
    for (int i = 1; i <= count; ++i)
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder) VALUES (?, ?, '12/01/2026', 'FIX')"),
                {i, QStringLiteral("U-%1").arg(i)});
    t.commit();
}

// Another computer's save: the next free number, for `unit`.
int saveElsewhere(Database& other, const QString& unit)
{
    // The number is the highest stored one plus one, not the count. With orders 1 to 100 present
    // it is 101, and the same rule reports the number the other computer actually took.
    const int n = other.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell")).toInt() + 1;
    other.exec(
        QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder) VALUES (?, ?, '12/02/2026', 'ELSEWHERE')"),
        {n, unit});
    return n;
}

// Reads one column of one order through a fresh connection, so a check sees what reached the file
// rather than what the window holds. The column name is pasted into the SQL text and must be a
// real column; the id is bound as a parameter.
QString stored(const QString& path, int id, const char* column)
{
    Database db;
    db.open(path);
    return db.scalar(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM Tickwell WHERE OrderID = ?"), {id})
        .toString();
}

} // namespace

// Each test fills the fixture's work.mdb before starting the window, then drives it by clicks,
// menu actions and keys. It checks the number on screen, the row rsBrowse sits on, and the texts
// the scripted dialogs recorded.
class TestFindBrowse final : public WindowTestCase
{
    Q_OBJECT

private:
    // The order number field, i.e. the number of the order on screen.
    static QString shown() { return text("txtWorkOrderNumber"); }
    // Fires the main window's named action directly, as choosing that menu item would.
    static void trigger(const char* name) { main()->action(QString::fromLatin1(name))->trigger(); }

    // Orders 1 to 5 must exist before start so the window opens on them; callers wrap the result
    // in QVERIFY. The first find test expects the window to open on order 5, the last.
    Form1* startWithOrders()
    {
        Fixture& f = fx();
        insertOrders(f.file(QStringLiteral("work.mdb")));
        return activated(start());
    }

private Q_SLOTS:
    // Runs after every test function and data row, so each row starts from a fresh window and
    // fixture.
    void cleanup() { endTest(); }

    // typed is the answer to the number prompt, after is the number expected on screen afterwards,
    // and message is the expected second dialog text, empty when none. 2.5 goes to 2 and 2.7 to 3,
    // so halves round to the even neighbour. Letters, 0, 6 and an empty answer leave order 5 on
    // screen.
    void findWorkOrder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("a number") << "3" << "3" << "";
        QTest::newRow("2.5 to the even neighbour") << "2.5" << "2" << "";
        QTest::newRow("2.7 up") << "2.7" << "3" << "";
        QTest::newRow("letters") << "abc" << "5" << "The text you entered is not a numerical value. Please try again. ";
        QTest::newRow("zero") << "0" << "5"
                              << "You entered an invalid Work Order Number. The number that you requested (0) doesn't exist. The total "
                                 "range of work orders currently in the database is (1 to 5).";
        QTest::newRow("past the count") << "6" << "5"
                                        << "You entered an invalid Work Order Number. The number that you requested (6) doesn't exist. "
                                           "The total range of work orders currently in the database is (1 to 5).";
        QTest::newRow("nothing") << "" << "5" << "";
    }

    void findWorkOrder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QVERIFY(startWithOrders());
        QCOMPARE(shown(), QStringLiteral("5"));
        // The answer is queued before the click because the find asks for the number during the
        // click itself.
        dialogs().answerInput(typed);
        click("cmdFindWorkOrder");
        noUnexpectedBoxes();
        QCOMPARE(shown(), after);
        // The recordset must move with the field; a matching field alone would pass with the
        // browse left behind.
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toString(), after);
        const QStringList texts = dialogs().texts();
        // The first dialog is always the prompt, whatever is typed.
        QCOMPARE(texts.first(), QStringLiteral("Input Work Order Number."));
        // Rows without a message have only the prompt, so the index is guarded and an empty string
        // stands for no second text.
        QCOMPARE(texts.size() > 1 ? texts.at(1) : QString(), message);
    }

    // Numbers after a gap run past the count: orders 1, 2 and 7 make 7 the last, not the third.
    void findAfterAGap_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("past the count") << "7" << "7" << "";
        QTest::newRow("in the gap") << "5" << "1" << "(5) was not found.";
        QTest::newRow("past the highest") << "8" << "1"
                                          << "You entered an invalid Work Order Number. The number that you requested (8) doesn't exist. "
                                             "The total range of work orders currently in the database is (1 to 7).";
    }

    void findAfterAGap()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        // Orders 1, 2 and 7 exist. Moving first makes 1 the order that stays on screen when a find
        // fails. The range in the message is 1 to 7, the highest number, not 1 to 3.
        insertRows(fx().file(QStringLiteral("work.mdb")), {{1, "MAPLE", ""}, {2, "MAPLE", ""}, {7, "MAPLE", ""}});
        QVERIFY(activated(start()));
        trigger("MnuMoveFirst");
        dialogs().answerInput(typed);
        click("cmdFindWorkOrder");
        noUnexpectedBoxes();
        QCOMPARE(shown(), after);
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toString(), after);
        const QStringList texts = dialogs().texts();
        QCOMPARE(texts.size() > 1 ? texts.at(1) : QString(), message);
    }

    // The status bar's property and the extra-workers picture belong to the order on screen.
    void indicatorsFollowTheShownOrder()
    {
        // Order 1 is on MAPLE with a second worker, order 2 on OAK without one. The window opens
        // on order 2, the last.
        insertRows(fx().file(QStringLiteral("work.mdb")), {{1, "MAPLE", "JOE"}, {2, "OAK", ""}});
        QVERIFY(activated(start()));
        const QString assigned = QStringLiteral("Current Work Order is Assigned to: ");
        QCOMPARE(text("StatusBar1Panel1"), assigned + "OAK");
        QVERIFY(!visible("Image2"));
        click("cmdMovePrevious");
        QCOMPARE(text("StatusBar1Panel1"), assigned + "MAPLE");
        QVERIFY(visible("Image2"));
        // The tooltip ends with the number of the order it belongs to.
        QVERIFY(w("Image2")->toolTip().endsWith(QLatin1String("workers time for Work Order # 1")));
        click("cmdMoveNext");
        QCOMPARE(text("StatusBar1Panel1"), assigned + "OAK");
        QVERIFY(!visible("Image2"));
        dialogs().answerInput(QStringLiteral("1"));
        click("cmdFindWorkOrder");
        QCOMPARE(text("StatusBar1Panel1"), assigned + "MAPLE");
        QVERIFY(visible("Image2"));
        // A new order has no property and no workers of its own yet.
        click("cmdNewWorkOrder");
        QCOMPARE(text("StatusBar1Panel1"), assigned);
        QVERIFY(!visible("Image2"));
        w<QComboBox>("txtUnitNumber")->setEditText(QStringLiteral("Q-1"));   // a unit without orders: no question
        // A second click on New acts as Cancel and returns to order 1, the one found before. Its
        // property and picture must come back.
        click("cmdNewWorkOrder");   // Cancel
        QCOMPARE(text("StatusBar1Panel1"), assigned + "MAPLE");
        QVERIFY(visible("Image2"));
        noUnexpectedBoxes();
    }

    // Who may save the order a find brings up: the rights as the window applies them at log-in.
    void updateAfterAFind_data()
    {
        // mayUpdate is whether the save button and menu item should be usable. Print only and add
        // only may not update an existing order; edit and administrator may, and so may anyone
        // when protection is off.
        QTest::addColumn<QString>("user");   // empty: protection off
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("mayUpdate");
        QTest::newRow("protection off") << "" << false << false << false << false << true;
        QTest::newRow("print only") << "PRINTER" << true << false << false << false << false;
        QTest::newRow("add only") << "ADDER" << true << true << false << false << false;
        QTest::newRow("edit") << "EDITOR" << true << true << true << false << true;
        QTest::newRow("administrator") << "BOSS" << true << true << true << true << true;
    }

    void updateAfterAFind()
    {
        QFETCH(QString, user);
        QFETCH(bool, print);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, admin);
        QFETCH(bool, mayUpdate);
        FixtureOptions options;
        // Protection is switched on only for rows that name a user, who then logs in with password
        // PW.
        options.protection = !user.isEmpty();
        Fixture& f = fx(options);
        insertOrders(f.file(QStringLiteral("work.mdb")));   // one description for all: no change re-reads the rights
        if (!user.isEmpty())
            f.addUser(user, QStringLiteral("PW"), print, add, edit, admin);
        QVERIFY(user.isEmpty() ? activated(start()) : startAs(user, QStringLiteral("PW")));
        // The button and the menu item, as the user finds them.
        auto updateUsable = []() -> QString {
            auto usable = [](const char* name) { return visible(name) && enabled(name) ? QStringLiteral("on") : QStringLiteral("off"); };
            return QStringLiteral("button ") + usable("cmdUpdateRecord") + QStringLiteral(", menu ") + usable("mnuUpdateRecord");
        };
        const QString expected = mayUpdate ? QStringLiteral("button on, menu on") : QStringLiteral("button off, menu off");
        QCOMPARE(updateUsable(), expected);
        // The new-order part runs only when the rights leave New enabled. The save button must be
        // usable in add mode, and the browse rights must be back after the save.
        if (enabled("cmdNewWorkOrder")) {
            // A new order saved with the description the others have.
            click("cmdNewWorkOrder");
            w<QComboBox>("txtUnitNumber")->setEditText(QStringLiteral("Z-9"));
            WindowTest::setCaption(main(), QStringLiteral("txtCallInDate"), QStringLiteral("12/15/2026"));
            w<QPlainTextEdit>("txtWorkOrderToBeDone")->setPlainText(QStringLiteral("FIX"));
            QVERIFY(enabled("cmdUpdateRecord"));
            click("cmdUpdateRecord");
            QVERIFY(!main()->isAddMode());
            // With orders 1 to 5 stored, the save takes 6.
            QCOMPARE(shown(), QStringLiteral("6"));
            QCOMPARE(updateUsable(), expected);
        }
        dialogs().answerInput(QStringLiteral("3"));
        click("cmdFindWorkOrder");
        QCOMPARE(shown(), QStringLiteral("3"));
        QCOMPARE(updateUsable(), expected);
        // The unit find matches regardless of case: "b-10" finds order 2, the first B-10 order.
        dialogs().answerInput(QStringLiteral("b-10"));
        click("cmdFindUnitNumber");
        QCOMPARE(shown(), QStringLiteral("2"));
        QCOMPARE(updateUsable(), expected);
        noUnexpectedBoxes();
    }

    void findByUnitAndTheSpinner()
    {
        QVERIFY(startWithOrders());
        // Spaces around the typed unit are ignored, and the unit is reported upper-cased, as
        // "(ZZ)" below shows.
        dialogs().answerInput(QStringLiteral("  b-10 "));
        click("cmdFindUnitNumber");
        QCOMPARE(shown(), QStringLiteral("2"));
        // UpDown2 appears after a unit find. Up steps to the unit's next order, 2 to 4, skipping
        // order 3 on C-1.
        QVERIFY(visible("UpDown2"));
        click("UpDown2Up");
        QCOMPARE(shown(), QStringLiteral("4"));
        click("UpDown2Up");
        // Past the unit's last order, a message and no move; the recordset stays on 4 as well.
        QCOMPARE(dialogs().lastText(), QStringLiteral("No more records were found for Unit Number (B-10)"));
        QCOMPARE(shown(), QStringLiteral("4"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 4);
        // Down returns to order 2.
        click("UpDown2Down");
        QCOMPARE(shown(), QStringLiteral("2"));
        // A unit with no order: the message, and the order shown stays current.
        dialogs().answerInput(QStringLiteral("zz"));
        click("cmdFindUnitNumber");
        QCOMPARE(dialogs().lastText(), QStringLiteral("Unit Number (ZZ) was not found."));
        QCOMPARE(shown(), QStringLiteral("2"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 2);
        noUnexpectedBoxes();
    }

    // A clerk without the mouse: Ctrl+U, the unit, then Tab to the arrows under the button, whose
    // Up and Down step through the unit's orders and keep the keyboard for the next step.
    void findByUnitsNextOrderByKeys()
    {
        QVERIFY(startWithOrders());
        // Focus goes to the focus sink txtSetFocusToMe, whose Ctrl+U starts the unit find. After
        // the find the keyboard is in txtCompletedDate.
        main()->focusSink();
        dialogs().answerInput(QStringLiteral("b-10"));
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(shown(), QStringLiteral("2"));
        QCOMPARE(QApplication::focusWidget(), w("txtCompletedDate"));
        QWidget* up = w("UpDown2Up");
        // At most 60 Tabs, so a tab order that never reaches the arrow fails the compare below
        // instead of looping forever.
        for (int i = 0; i < 60 && QApplication::focusWidget() != up; ++i)
            WindowKeys::click(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), up);
        QVERIFY(inView(up));
        WindowKeys::click(up, Qt::Key_Up);
        QCOMPARE(shown(), QStringLiteral("4"));
        WindowKeys::click(up, Qt::Key_Up);
        QCOMPARE(dialogs().lastText(), QStringLiteral("No more records were found for Unit Number (B-10)"));
        QCOMPARE(shown(), QStringLiteral("4"));
        WindowKeys::click(up, Qt::Key_Down);
        QCOMPARE(shown(), QStringLiteral("2"));
        // Tab moves from the Up arrow to the Down arrow. Up pressed on the Down arrow still steps
        // forward, so the key, not the arrow, sets the direction.
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w("UpDown2Down"));
        WindowKeys::click(w("UpDown2Down"), Qt::Key_Up);
        QCOMPARE(shown(), QStringLiteral("4"));
        noUnexpectedBoxes();
    }

    // The message at the unit's last order is a real box, answered by Return as a clerk does: the
    // window, active again, gives the keyboard back to the arrow, whose keys go on stepping. Tab
    // reaches the arrows straight after the Find By button, and a screen reader names each arrow by
    // what it does, apart from the date spinners' arrows.
    void findByUnitsArrowsKeepTheKeyboard()
    {
        QVERIFY(startWithOrders());
        main()->focusSink();
        dialogs().answerInput(QStringLiteral("b-10"));
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(shown(), QStringLiteral("2"));
        QWidget* button = w("cmdFindUnitNumber");
        QWidget* up = w("UpDown2Up");
        // The tab order is Find By button, Up arrow, Down arrow, and Shift+Tab from Down returns
        // to Up.
        button->setFocus(Qt::TabFocusReason);
        WindowKeys::click(button, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), up);
        WindowKeys::click(up, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w("UpDown2Down"));
        WindowKeys::click(w("UpDown2Down"), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), up);

        WindowKeys::click(up, Qt::Key_Up);
        QCOMPARE(shown(), QStringLiteral("4"));
        QCOMPARE(QApplication::focusWidget(), up);
        // A real message box replaces the scripted dialogs for the two presses past the last
        // order. setInstance hands back the scripted instance, restored afterwards so later
        // dialogs() checks go to the script again.
        QtDialogs real;
        Dialogs* scripted = Dialogs::setInstance(&real);
        QStringList said;
        QTimer answer;
        answer.setInterval(10);
        // Every 10 ms the timer looks for an active modal QMessageBox that holds the keyboard,
        // records its text and presses Return on the focused widget. The checks make it wait until
        // the box is active, so the Return reaches the box and not the main window.
        connect(&answer, &QTimer::timeout, this, [&said] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow() || !QApplication::focusWidget())
                return;
            said << box->text();
            WindowKeys::click(QApplication::focusWidget(), Qt::Key_Return);
        });
        answer.start();
        for (int press = 1; press <= 2; ++press) {
            // The key press returns only after the box is answered, so said already holds one text
            // per press when the compare runs.
            WindowKeys::click(up, Qt::Key_Up);
            QCOMPARE(said.size(), press);
            QCOMPARE(said.last(), QStringLiteral("No more records were found for Unit Number (B-10)"));
            // After the box closes, the window must become active again and give focus back to the
            // Up arrow; QTRY waits for both.
            QTRY_VERIFY(main()->isActiveWindow());
            QTRY_COMPARE(QApplication::focusWidget(), up);
            QCOMPARE(shown(), QStringLiteral("4"));
        }
        Dialogs::setInstance(scripted);
        WindowKeys::click(up, Qt::Key_Down);
        QCOMPARE(shown(), QStringLiteral("2"));
        QCOMPARE(QApplication::focusWidget(), up);

        QStringList names;
        // Names of all six arrows are collected. The first two are checked word for word, and the
        // set size equal to the list size means no two of the six share a name.
        for (const char* arrow : {"UpDown2Up", "UpDown2Down", "upCallInDateUp", "upCallInDateDown", "UpDown1Up", "UpDown1Down"})
            names << w(arrow)->accessibleName();
        QCOMPARE(names.first(), QStringLiteral("Next order of this unit"));
        QCOMPARE(names.at(1), QStringLiteral("First order of this unit"));
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        noUnexpectedBoxes();
    }

    void browseBothEnds()
    {
        QVERIFY(startWithOrders());
        // Previous at the first order shows a message and disables itself. The order stays 1 until
        // Right on the focus sink moves on and enables Previous again.
        trigger("MnuMoveFirst");
        QCOMPARE(shown(), QStringLiteral("1"));
        click("cmdMovePrevious");
        QCOMPARE(dialogs().lastText(), QStringLiteral("You are at the first record."));
        QVERIFY(!enabled("cmdMovePrevious"));
        QCOMPARE(shown(), QStringLiteral("1"));
        main()->focusSink();
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Right);
        QCOMPARE(shown(), QStringLiteral("2"));
        QVERIFY(enabled("cmdMovePrevious"));
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Left);
        QCOMPARE(shown(), QStringLiteral("1"));
        trigger("MnuMoveLast");
        QCOMPARE(shown(), QStringLiteral("5"));
        click("cmdMoveNext");
        // Next at the last order behaves the same way at the other end.
        QCOMPARE(dialogs().lastText(), QStringLiteral("You are at the last record."));
        QVERIFY(!enabled("cmdMoveNext"));
        QCOMPARE(shown(), QStringLiteral("5"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 5);
        noUnexpectedBoxes();
    }

    // A save shows the order saved once in the browse, small office or large, with or without
    // another computer saving meanwhile.
    void browseAfterASave_data()
    {
        // orders is how many exist before the window starts. elsewhere adds saves from a second
        // connection before and after the window's own save.
        QTest::addColumn<int>("orders");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("100 orders") << 100 << false;
        QTest::newRow("1,000 orders") << 1000 << false;
        QTest::newRow("100 orders, another computer saving") << 100 << true;
        QTest::newRow("1,000 orders, another computer saving") << 1000 << true;
    }

    void browseAfterASave()
    {
        QFETCH(int, orders);
        QFETCH(bool, elsewhere);
        const QString work = fx().file(QStringLiteral("work.mdb"));
        {
            Database db;
            db.open(work);
            insertNumbered(db, orders);
        }
        QVERIFY(activated(start()));
        Database other;
        other.open(work);
        // The order saved before the window's save takes orders+1, so the window's new order must
        // take orders+2.
        if (elsewhere)
            saveElsewhere(other, QStringLiteral("B-1"));
        click("cmdNewWorkOrder");
        w<QComboBox>("txtUnitNumber")->setEditText(QStringLiteral("Z-9"));
        WindowTest::setCaption(main(), QStringLiteral("txtCallInDate"), QStringLiteral("12/15/2026"));
        w<QPlainTextEdit>("txtWorkOrderToBeDone")->setPlainText(QStringLiteral("FIX"));
        click("cmdUpdateRecord");
        QVERIFY(!main()->isAddMode());
        // For 100 orders with another computer saving, the window saves 102; the second outside
        // save takes 103, so last is 103. The four keys then show 102, 101, 102, 103. Without the
        // outside saves, saved and last are 101 and the keys show 100, 99, 100, 101.
        const int saved = orders + (elsewhere ? 2 : 1);
        QCOMPARE(shown(), QString::number(saved));
        if (elsewhere)
            saveElsewhere(other, QStringLiteral("B-2"));   // after the save: found on the way on
        trigger("MnuMoveLast");
        const int last = saved + (elsewhere ? 1 : 0);
        QCOMPARE(shown(), QString::number(last));
        main()->focusSink();
        QStringList seen;
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right}) {
            WindowKeys::click(w("txtSetFocusToMe"), key);
            seen << shown();
        }
        const auto n = [](int i) { return QString::number(i); };
        // Each order appears once: a save listed twice in the browse would repeat a number.
        QCOMPARE(seen, (QStringList{n(last - 1), n(last - 2), n(last - 1), n(last)}));
        noUnexpectedBoxes();
        // The four moves raised no dialog at all; only the Right past the last order does.
        QVERIFY(dialogs().texts().isEmpty());
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Right);
        QCOMPARE(dialogs().lastText(), QStringLiteral("You are at the last record."));
        QCOMPARE(shown(), QString::number(last));
    }

    // What another computer saved is found at once and what it deleted is not, small office or
    // large; a press over an order it deleted goes on to the next one there.
    void anotherComputersOrders_data()
    {
        QTest::addColumn<int>("orders");
        QTest::newRow("100 orders") << 100;
        QTest::newRow("1,000 orders") << 1000;
    }

    void anotherComputersOrders()
    {
        QFETCH(int, orders);
        const QString work = fx().file(QStringLiteral("work.mdb"));
        {
            Database db;
            db.open(work);
            insertNumbered(db, orders);
        }
        QVERIFY(activated(start()));
        QCOMPARE(shown(), QString::number(orders));
        Database other;
        other.open(work);
        // Saved from the second connection after the window started. The window sees it without
        // reopening: first is orders+1 and second is orders+2.
        const int first = saveElsewhere(other, QStringLiteral("N-1"));
        dialogs().answerInput(QString::number(first));
        click("cmdFindWorkOrder");
        QCOMPARE(shown(), QString::number(first));
        const int second = saveElsewhere(other, QStringLiteral("N-2"));
        dialogs().answerInput(QStringLiteral("n-2"));
        click("cmdFindUnitNumber");
        QCOMPARE(shown(), QString::number(second));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), second);
        // Deleted there: not found here, and the order shown stays.
        other.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID = 3"));
        dialogs().answerInput(QStringLiteral("3"));
        click("cmdFindWorkOrder");
        QCOMPARE(dialogs().lastText(), QStringLiteral("(3) was not found."));
        QCOMPARE(shown(), QString::number(second));
        // Over the orders deleted there, one press each way.
        dialogs().answerInput(QStringLiteral("2"));
        click("cmdFindWorkOrder");
        QCOMPARE(shown(), QStringLiteral("2"));
        // With 3 deleted earlier and now 4 and 5, Right from 2 lands on 6 and Left goes straight
        // back to 2.
        other.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID IN (4, 5)"));
        main()->focusSink();
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Right);
        QCOMPARE(shown(), QStringLiteral("6"));
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Left);
        QCOMPARE(shown(), QStringLiteral("2"));
        dialogs().answerInput(QString::number(first));
        click("cmdFindWorkOrder");
        // The window sits on order first. Deleting orders-1 and orders makes Left skip both: for
        // 100 orders, Left from 101 shows 98.
        other.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID IN (?, ?)"), {orders - 1, orders});
        main()->focusSink();
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Left);
        QCOMPARE(shown(), QString::number(orders - 2));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), orders - 2);
        noUnexpectedBoxes();
    }

    // The arrows of the focus sink never move the browse under a new order being typed.
    void arrowsInAddMode()
    {
        QVERIFY(startWithOrders());
        trigger("MnuMoveFirst");
        // The focus sink already has the keyboard here, so Right moves to order 2.
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Right);
        QCOMPARE(shown(), QStringLiteral("2"));
        click("cmdNewWorkOrder");
        QVERIFY(main()->isAddMode());
        w<QComboBox>("txtUnitNumber")->setEditText(QStringLiteral("Q-1"));   // a unit without orders: no question
        main()->focusSink();
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Right);
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Left);
        // In add mode the arrows leave rsBrowse on 2. The screen keeps the new order's number 6,
        // the next after 1 to 5.
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 2);
        QCOMPARE(shown(), QStringLiteral("6"));
        // Cancel returns the screen to order 2, which the browse kept.
        click("cmdNewWorkOrder");   // Cancel
        QVERIFY(!main()->isAddMode());
        QCOMPARE(shown(), QStringLiteral("2"));
        noUnexpectedBoxes();
    }

    // Address mode: the map button follows the box and opens the search with the text encoded.
    void mapButton()
    {
        QVERIFY(startWithOrders());
        // In address mode the map button Command2 shows only while cmbCategory has text.
        main()->setAddressMode(true);
        auto* category = w<QComboBox>("cmbCategory");
        category->setEditText(QStringLiteral("12 OAK ST & 3RD #4"));
        QVERIFY(visible("Command2"));
        // The recorder captures open requests instead of launching them, so the test sees exactly
        // one request and its target.
        Shell::Recorder shell;
        click("Command2");
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(shell.requests().first().target,
                 QStringLiteral("https://maps.google.com/maps?f=q&hl=en&q=12%20OAK%20ST%20%26%203RD%20%234"));
        category->setEditText(QString());
        QVERIFY(!visible("Command2"));
        noUnexpectedBoxes();
    }

    void moveOutFromTheMenu()
    {
        QVERIFY(startWithOrders());
        const QString work = fixture().file(QStringLiteral("work.mdb"));
        // The order shown is one of the unit's.
        dialogs().answerInput(QStringLiteral("B-10"));
        click("cmdFindUnitNumber");
        QCOMPARE(shown(), QStringLiteral("2"));
        // The find's texts and answers are dropped, so lastText and noUnexpectedBoxes concern the
        // move-out alone.
        dialogs().clear();
        // The queued answers are used in order: OK to the opening message, the unit " b-10 ", then
        // Yes, No, Yes, Yes. These four match the summary's four items: special info removed, back
        // charge kept, phones removed, names removed.
        dialogs().answer(MsgAnswer::vbOK).answerInput(QStringLiteral(" b-10 "));
        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbNo).answer(MsgAnswer::vbYes).answer(MsgAnswer::vbYes);
        trigger("MnuMOveOutUnit");
        noUnexpectedBoxes();
        QCOMPARE(dialogs().lastText(),
                 QStringLiteral("1. (2) entries were removed from the Special Info field for Unit Number (B-10).\r\n"
                                "2. Removal of Back Charge was not chosen.\r\n"
                                "3. (2) Phone Numbers were removed for Unit Number (B-10).\r\n"
                                "4. (2) Names were removed from the Name field for Unit Number (B-10)."));
        // Only orders 2 and 4, the B-10 ones, are emptied. The back charge stays because its
        // question got No, and the email is not touched.
        for (int id : {2, 4}) {
            QCOMPARE(stored(work, id, "TenantName"), QString());
            QCOMPARE(stored(work, id, "TenantPhone"), QString());
            QCOMPARE(stored(work, id, "SpecialInfo"), QString());
            QCOMPARE(stored(work, id, "Back_Charge"), QStringLiteral("$5.00"));
            QCOMPARE(stored(work, id, "EmailWhenDone"), QStringLiteral("a@example.org"));
        }
        // Order 3, on C-1, keeps its tenant name.
        QCOMPARE(stored(work, 3, "TenantName"), QStringLiteral("TENANT 3"));
        // The screen shows the emptied fields of the order shown.
        QCOMPARE(text("txtTenantName"), QString());
        QCOMPARE(text("cmbBackCharge"), QStringLiteral("$5.00"));
    }
};

TW_PROGRAM_TEST_MAIN(TestFindBrowse)
#include "tst_findbrowse.moc"
