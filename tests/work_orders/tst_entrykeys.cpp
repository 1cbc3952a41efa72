// The typing habits of the entry screen on the real main window: capitals and caps as typed, the
// texts boxes keep when they are left, the phone and category boxes, the Enter order, the boxes
// that hand the focus on and the Taken By name.
#include "platform/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"
#include "work_orders/EntryKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>

namespace {

// Exact text of the refusal raised when a phone is left in a form the auto-format rule rejects.
// Rows compare the recorded dialog text with it whole, so any change to the message must be made
// here too.
const QString PhoneRefused = QStringLiteral(
    "You entered an unrecognized Phone Number format. You can only use 7 or 10 digit numbers with or without the (-) dash symbol. "
    "Don't use the ( or ) symbols. If you need to use a different format then you need to turn off Auto Phone Number format function. "
    "To turn this function OFF click Settings then Properties. Please try again.");
// Exact text raised when a key is typed into the category drop-down outside address mode. Both the
// typing row and the paste row expect it once.
const QString CategoryTyped = QStringLiteral("You can't add items to the Category drop down by typing here. You must click on the Edit "
                                             "menu option and choose Input Categories to add an item to this list.");

// Puts one stored order, OrderID 1 on unit B-10, into the fixture's database before the window
// starts, so the screen opens on it. Phone and taker are bound as parameters, which lets a row
// store a phone such as "(555)1234567" that the leave rule would refuse.
void insertOrder(const QString& path, const QString& phone, const QString& takenBy)
{
    Database db;
    db.open(path);
    db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, TenantPhone, OrderTakenBy, Priority, MoveIn, "
                           "Billing, Follow_Up) VALUES (1, 'B-10', '12/01/2026', 'FIX', ?, ?, 0, 0, 0, 0)"),
            {phone, takenBy});
}

} // namespace

// Each test builds its own fixture through fx() and starts the main window. It then drives the
// window with key, mouse and wheel events and checks the box texts, the focus and the messages
// recorded by the scripted dialogs.
class TestEntryKeys final : public WindowTestCase
{
    Q_OBJECT

private:
    // Started with protection off; descriptions stay as typed here, their case has rules of its own.
    Form1* ready(Form1* started)
    {
        // A failed start gives null, which is passed on so that QVERIFY(ready(...)) fails the test
        // rather than touching a missing window.
        Form1* main = activated(started);
        if (main)
            main->action(QStringLiteral("MnuFormatNone"))->setChecked(true);
        return main;
    }
    // New, with a unit no order has, so that leaving the unit box asks nothing.
    static void newOrder()
    {
        // QVERIFY in this helper returns only from the helper; the failure is still recorded for
        // the running test.
        click("cmdNewWorkOrder");
        QVERIFY(main()->isAddMode());
        typeInto("txtUnitNumber", QStringLiteral("C-1"));
    }
    Form1* startAs(const QString& user, const QString& password)
    {
        // Goes through the login form, and gives null when that form never appears, so the
        // caller's QVERIFY fails.
        Form4* login = WindowTest::startToLogIn();
        if (!login)
            return nullptr;
        WindowTest::logIn(login, user, password);
        // Applies the same ready() step that the tests calling start() get.
        return ready(WindowTest::waitForMainWindow());
    }

    // The box a person has clicked into holds the focus (a drop-down through its own line box).
    static bool focused(const char* name)
    {
        QWidget* f = QApplication::focusWidget();
        // No widget may have the focus, hence the null check. A drop-down is matched through its
        // child line box, which is where the focus lands.
        return f && (f == w(name) || f->parentWidget() == w(name));
    }
    static void clickInto(const char* name)
    {
        // The mouse reason makes the focus arrive as from a click, which boxesHandTheFocusOn
        // relies on to set off the hand-on.
        w(name)->setFocus(Qt::MouseFocusReason);
        QVERIFY(focused(name));
    }
    static void typeInto(const char* name, const QString& keys)
    {
        clickInto(name);
        // Keys go to whatever holds the focus, so a drop-down receives them through its line box.
        WindowKeys::type(QApplication::focusWidget(), keys);
    }

private Q_SLOTS:
    // Runs after every test function and every data row, so each row starts from its own fixture
    // and window.
    void cleanup() { endTest(); }

    void typedAndLeft_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");   // put in by a list or pasted
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");    // while the box has the focus
        QTest::addColumn<QString>("left");     // once it is left
        QTest::addColumn<QString>("message");
        // name30 fills the tenant name to its typing cap of 30, and info35 fills special info and
        // back charge to their cap of 35, so one more key shows whether it is dropped.
        const QString name30(30, u'N'), info35(35, u'S');
        // Exactly 24 characters, the phone's typing cap: 12 for the number, 5 for " EXT " and 7
        // digits.
        const QString phone24 = QStringLiteral("555-123-4567 EXT 1234567");
        QTest::newRow("name in capitals as typed") << "txtTenantName" << "" << "ann o'neil 2" << "ANN O'NEIL 2" << "ANN O'NEIL 2" << "";
        QTest::newRow("31st name character dropped") << "txtTenantName" << name30 << "xy" << name30 << name30 << "";
        // Text put in by a list is not capped while the box has the focus. All 40 characters show,
        // and they are cut to 36 and capitalised only on leaving.
        QTest::newRow("name from the list cut to 36") << "txtTenantName" << QString(40, u'n') << "" << QString(40, u'n')
                                                      << QString(36, u'N') << "";
        QTest::newRow("name trimmed") << "txtTenantName" << "  ann  " << "" << "  ann  " << "ANN" << "";
        QTest::newRow("25th phone character dropped") << "txtTenantPhone" << phone24 << "9" << phone24 << phone24 << "";
        // Digits show as typed while the box has the focus. The dash appears only when the box is
        // left, and the leading zero stays.
        QTest::newRow("seven digits get their dash") << "txtTenantPhone" << "" << "0551234" << "0551234" << "055-1234" << "";
        QTest::newRow("ten digits get two dashes") << "txtTenantPhone" << "" << "5551234567" << "5551234567" << "555-123-4567" << "";
        // Typed letters turn to capitals at once, and a number that already has a dash is kept as
        // it is.
        QTest::newRow("a dashed phone stays") << "txtTenantPhone" << "" << "555-1234 x" << "555-1234 X" << "555-1234 X" << "";
        // A refused phone is emptied on leaving and the message is raised; tst_entryrules checks
        // the same forms with no window.
        QTest::newRow("a blank instead of the dash refused") << "txtTenantPhone" << "" << "555 1234" << "555 1234" << "" << PhoneRefused;
        QTest::newRow("area code in brackets refused") << "txtTenantPhone" << "" << "(555)1234567" << "(555)1234567" << "" << PhoneRefused;
        QTest::newRow("empty phone left alone") << "txtTenantPhone" << "" << "" << "" << "" << "";
        // Blanks stay while the box has the focus and go only when it is left.
        QTest::newRow("taken by trimmed") << "txtTakenBy" << "" << " ann " << " ANN " << "ANN" << "";
        QTest::newRow("assigned to in capitals") << "txtAssignedTo" << "" << "bob's crew" << "BOB'S CREW" << "BOB'S CREW" << "";
        QTest::newRow("36th special info character dropped") << "txtSpecialInfo" << info35 << "t" << info35 << info35 << "";
        QTest::newRow("special info from the list cut to 35") << "txtSpecialInfo" << QString(40, u's') << "" << QString(40, u's')
                                                              << QString(35, u'S') << "";
        QTest::newRow("back charge in capitals") << "cmbBackCharge" << "" << "tenant damage" << "TENANT DAMAGE" << "TENANT DAMAGE" << "";
        QTest::newRow("36th back charge character dropped") << "cmbBackCharge" << info35 << "t" << info35 << info35 << "";
        QTest::newRow("unit in capitals as typed") << "txtUnitNumber" << "" << "b-10a" << "B-10A" << "B-10A" << "";
        // The refused key never reaches the box, so it stays empty both before and after leaving.
        QTest::newRow("category typing refused") << "cmbCategory" << "" << "a" << "" << "" << CategoryTyped;
        // A list entry shows as listed and is stored in capitals once the box is left.
        QTest::newRow("category chosen, stored in capitals") << "cmbCategory" << "Plumbing" << "" << "Plumbing" << "PLUMBING" << "";
    }

    void typedAndLeft()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, left);
        QFETCH(QString, message);
        fx();
        // ready() passes a failed start on as null, so the row stops here.
        QVERIFY(ready(start()));
        // w() and text() take a char pointer; name keeps those bytes alive for the whole test.
        const QByteArray name = box.toLatin1();
        clickInto(name.constData());
        // The box is entered first and filled afterwards, so the before text stands as a list or a
        // paste would leave it while the box holds the focus.
        WindowTest::setCaption(main(), box, before);
        WindowKeys::type(QApplication::focusWidget(), keys);
        QCOMPARE(text(name.constData()), shown);
        // Moving the focus to the sink is what runs the box's leave rule.
        main()->focusSink();
        QCOMPARE(text(name.constData()), left);
        if (message.isEmpty()) {
            // A row with no message must raise neither an unexpected box nor a scripted dialog.
            noUnexpectedBoxes();
            QVERIFY(dialogs().shown().isEmpty());
            return;
        }
        // Exactly one message, carrying the row's text.
        QCOMPARE(dialogs().texts(), QStringList{message});
        if (box == QLatin1String("txtTenantPhone")) {
            QCOMPARE(dialogs().shown().first().title, QStringLiteral("Error - Incorrect format$"));
            QCOMPARE(dialogs().shown().first().icon, MsgIcon::Critical);
            // QTRY_VERIFY retries for a while, so the focus may come back through queued events
            // after the message.
            QTRY_VERIFY(focused("txtTenantPhone"));   // refused: the box keeps the focus
        } else {
            QCOMPARE(dialogs().shown().first().title, QStringLiteral("Error - Can't Type Here"));
        }
    }

    void phoneKeptWithTheFormatOff()
    {
        fx();
        QVERIFY(ready(start()));
        // The menu caption offering to turn the format ON marks it as off. With it off, the
        // bracketed number is only trimmed and raises nothing.
        WindowTest::setCaption(main(), QStringLiteral("mnuAutoFormatPhoneNumber"), QStringLiteral("Turn Auto format Phone Number - ON"));
        typeInto("txtTenantPhone", QStringLiteral(" (555)1234567 "));
        main()->focusSink();
        QCOMPARE(text("txtTenantPhone"), QStringLiteral("(555)1234567"));
        QVERIFY(dialogs().shown().isEmpty());
    }

    void addressModeShowsTheMapButton()
    {
        fx();
        QVERIFY(ready(start()));
        // In address mode the map button Command2 follows the category text as it is typed: shown
        // once there is text, hidden once the box is empty.
        main()->setAddressMode(true);
        QVERIFY(!visible("Command2"));
        typeInto("cmbCategory", QStringLiteral("12 main st "));
        // Typed letters go to capitals at once, and the trailing blank stays until the box is
        // left.
        QCOMPARE(text("cmbCategory"), QStringLiteral("12 MAIN ST "));
        QVERIFY(visible("Command2"));
        main()->focusSink();
        QCOMPARE(text("cmbCategory"), QStringLiteral("12 MAIN ST"));
        QVERIFY(visible("Command2"));
        clickInto("cmbCategory");
        // Selecting all before Backspace empties the box with one key, which hides the button
        // without leaving the box.
        w<QComboBox>("cmbCategory")->lineEdit()->selectAll();
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(text("cmbCategory"), QString());
        QVERIFY(!visible("Command2"));
        QVERIFY(dialogs().shown().isEmpty());
    }

    void enterMovesOn_data()
    {
        // Each row presses Enter once in from and expects the focus in to. Time Out keeps the
        // focus, and the rows from the cost box on follow a second chain that skips the work
        // description.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("unit") << "txtUnitNumber" << "txtCallInDate";
        QTest::newRow("call-in date") << "txtCallInDate" << "txtCompletedDate";
        QTest::newRow("completed date") << "txtCompletedDate" << "txtTenantName";
        QTest::newRow("name") << "txtTenantName" << "txtTenantPhone";
        QTest::newRow("phone") << "txtTenantPhone" << "txtTakenBy";
        QTest::newRow("taken by") << "txtTakenBy" << "txtAssignedTo";
        QTest::newRow("assigned to") << "txtAssignedTo" << "txtTimeLabels_0";
        QTest::newRow("time in") << "txtTimeLabels_0" << "txtTimeLabels_1";
        QTest::newRow("time out stays") << "txtTimeLabels_1" << "txtTimeLabels_1";
        QTest::newRow("cost") << "txtCostofmainRepair" << "txtTotalManHours";
        QTest::newRow("hours") << "txtTotalManHours" << "txtWorkOrderToBeDone";
        QTest::newRow("priority") << "ckPriority" << "ckMoveIn";
        QTest::newRow("move in") << "ckMoveIn" << "txtSpecialInfo";
        QTest::newRow("special info") << "txtSpecialInfo" << "cmbBackCharge";
        QTest::newRow("back charge") << "cmbBackCharge" << "cmbAlert";
        // The last box hands Enter on to the New button.
        QTest::newRow("alert") << "cmbAlert" << "cmdNewWorkOrder";
    }

    void enterMovesOn()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        fx();
        // Each row opens on the same stored order, and moving through its boxes must raise
        // nothing, as checked at the end.
        insertOrder(fixture().file(QStringLiteral("work.mdb")), QStringLiteral("555-1234"), QStringLiteral("ANN"));
        QVERIFY(ready(start()));
        clickInto(from.toLatin1().constData());
        // Enter goes to the focused widget, which for a drop-down is its line box.
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(focused(to.toLatin1().constData()));
        noUnexpectedBoxes();
    }

    void enterIsANewLineInTheDescriptions()
    {
        fx();
        QVERIFY(ready(start()));
        // Enter in the work description adds a line break and keeps the focus, unlike the boxes in
        // enterMovesOn.
        typeInto("txtWorkOrderToBeDone", QStringLiteral("a"));
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Return);
        WindowKeys::type(QApplication::focusWidget(), QStringLiteral("b"));
        QVERIFY(focused("txtWorkOrderToBeDone"));
        QCOMPARE(w<QPlainTextEdit>("txtWorkOrderToBeDone")->toPlainText(), QStringLiteral("a\nb"));
    }

    void boxesHandTheFocusOn()
    {
        fx();
        QVERIFY(ready(start()));
        WindowTest::setShown(main(), QStringLiteral("txtPropertyName"), true);   // as in multiple-property mode
        // The tool box is shown through the menu only when it is hidden, so it can be clicked.
        if (!visible("txtData1Caption"))
            main()->mnuShowTool_Click();
        for (const char* name : {"txtWorkOrderNumber", "txtData1Caption", "txtPropertyName"}) {
            // Each round starts from an ordinary box holding the focus, so every hand-on is seen
            // leaving a real box.
            typeInto("txtTenantName", QStringLiteral("x"));
            w(name)->setFocus(Qt::MouseFocusReason);
            QVERIFY2(focused("txtSetFocusToMe"), name);
        }
        // They are passed over by Tab, which would otherwise send it straight back to the sink.
        WindowKeys::click(w("txtSetFocusToMe"), Qt::Key_Tab);
        // Tab from the sink leaves it, so Tab did not land on one of the three boxes.
        QVERIFY(!focused("txtSetFocusToMe"));
        clickInto("txtTenantName");
        // A click on the move-in check box still ticks it, and the focus then goes on to the sink
        // rather than staying on the check box.
        QTest::mouseClick(w("ckMoveIn"), Qt::LeftButton);
        QVERIFY(checked("ckMoveIn"));
        QVERIFY(focused("txtSetFocusToMe"));
    }

    // Multiple-property mode: a double-click on the current property offers the switch to another.
    void propertyDoubleClick()
    {
        fx();
        QVERIFY(ready(start()));
        // Multiple-property mode is set and the property box shown by hand, as in
        // boxesHandTheFocusOn.
        main()->setMultipleProperty(true);
        WindowTest::setShown(main(), QStringLiteral("txtPropertyName"), true);
        clickInto("txtTenantName");
        QTest::mouseDClick(w("txtPropertyName"), Qt::LeftButton);
        // The double-click still ends with the focus on the sink, and the property window Form22
        // is then found open in the registry.
        QCOMPARE(main()->focusWidget(), w("txtSetFocusToMe"));
        QWidget* properties = WindowRegistry::instance().find(QStringLiteral("Form22"));
        QVERIFY(properties && properties->isVisible());
    }

    // A print-only user's boxes are locked: Enter still moves on, and a stored phone the rule would
    // refuse is left as it is.
    void lockedBoxes()
    {
        FixtureOptions o;
        // With protection on, the window is reached only through the login form.
        o.protection = true;
        Fixture& f = fx(o);
        f.addUser(QStringLiteral("VIEWER"), QStringLiteral("PW"), true, false, false, false);
        // The stored phone is one the rule would refuse, so the test can show that a locked box
        // leaves it alone.
        insertOrder(f.file(QStringLiteral("work.mdb")), QStringLiteral("(555)1234567"), QStringLiteral("ANN"));
        // The name and password are typed in lower case against the upper-case stored user, and
        // the test expects the login to accept them.
        QVERIFY(startAs(QStringLiteral("viewer"), QStringLiteral("pw")));
        QVERIFY(WindowTest::isLocked(main(), QStringLiteral("txtTenantName")));
        typeInto("txtTenantName", QStringLiteral("x"));
        // The order was stored with no tenant name, and the locked box takes no typed key, so the
        // box stays empty.
        QCOMPARE(text("txtTenantName"), QString());
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(focused("txtTenantPhone"));
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(focused("txtTakenBy"));
        // Leaving the locked phone box did not run the phone rule: the text stays as stored and no
        // message was recorded.
        QCOMPARE(text("txtTenantPhone"), QStringLiteral("(555)1234567"));
        noUnexpectedBoxes();
        QVERIFY(f.dialogs().shown().isEmpty());
    }

    void takenByWithNobodyLoggedIn()
    {
        fx();
        QVERIFY(ready(start()));
        // Taken By is locked by hand first. In a new order with nobody logged in, entering the box
        // unlocks it but fills in no name, and entering the description does not fill it either.
        WindowTest::setLocked(main(), QStringLiteral("txtTakenBy"), true);
        newOrder();
        clickInto("txtTakenBy");
        QVERIFY(!WindowTest::isLocked(main(), QStringLiteral("txtTakenBy")));
        QCOMPARE(text("txtTakenBy"), QString());
        clickInto("txtWorkOrderToBeDone");
        QCOMPARE(text("txtTakenBy"), QString());
    }

    void takenByFilledWithTheUser()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        // The stored order was taken by CLERK, and the test then logs in as admin.
        insertOrder(f.file(QStringLiteral("work.mdb")), QStringLiteral("555-1234"), QStringLiteral("CLERK"));
        QVERIFY(startAs(QStringLiteral("admin"), QStringLiteral("secret")));
        // The logged-in admin finds Taken By open for editing.
        QVERIFY(!WindowTest::isLocked(main(), QStringLiteral("txtTakenBy")));

        // A stored order keeps the name of whoever took it.
        clickInto("txtTakenBy");
        QCOMPARE(text("txtTakenBy"), QStringLiteral("CLERK"));
        clickInto("txtWorkOrderToBeDone");
        QCOMPARE(text("txtTakenBy"), QStringLiteral("CLERK"));

        newOrder();
        // In a new order, entering the description first fills Taken By with the logged-in name in
        // capitals.
        clickInto("txtWorkOrderToBeDone");   // straight to the description
        QCOMPARE(text("txtTakenBy"), QStringLiteral("ADMIN"));
        // Once emptied again, the box is filled once more when it is entered.
        WindowTest::setCaption(main(), QStringLiteral("txtTakenBy"), QString());
        clickInto("txtTakenBy");
        QCOMPARE(text("txtTakenBy"), QStringLiteral("ADMIN"));
    }

    // Enter never adds to the category list; in Category mode pasted text meets the typing block.
    void categoryTakesOnlyAListEntry_data()
    {
        QTest::addColumn<bool>("address");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        // In category mode the paste is refused with the message and the chosen entry stays. In
        // address mode the pasted text joins the entry with no blank between them.
        QTest::newRow("category mode") << false << "PLUMBING" << CategoryTyped;
        QTest::newRow("address mode") << true << "PLUMBING12 OAK ST" << "";
    }

    void categoryTakesOnlyAListEntry()
    {
        QFETCH(bool, address);
        QFETCH(QString, after);
        QFETCH(QString, message);
        fx();
        QVERIFY(ready(start()));
        main()->setAddressMode(address);
        auto* box = w<QComboBox>("cmbCategory");
        // Two entries are put in by hand and the second is chosen, so the box shows PLUMBING.
        box->addItems({QStringLiteral("ELECTRIC"), QStringLiteral("PLUMBING")});
        box->setCurrentIndex(1);
        clickInto("cmbCategory");
        // The cursor goes to the end with nothing selected, so the paste adds to the text instead
        // of replacing it.
        box->lineEdit()->end(false);
        QApplication::clipboard()->setText(QStringLiteral("12 OAK ST"));
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text("cmbCategory"), after);
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Return);
        // Enter left the list at its two entries and the text as it was.
        QCOMPARE(box->count(), 2);
        QCOMPARE(text("cmbCategory"), after);
        // The message is raised only in category mode.
        QCOMPARE(dialogs().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // One wheel notch on the way across the screen changes no box and sets no alert.
    void wheelOverAPassedDropDown()
    {
        fx();
        insertOrder(fixture().file(QStringLiteral("work.mdb")), QStringLiteral("555-1234"), QStringLiteral("ANN"));
        QVERIFY(ready(start()));
        auto* names = w<QComboBox>("txtTenantName");
        // The name box is given a list and shows its first entry, so a wheel step down would move
        // it to PRIOR TENANT.
        names->addItems({QStringLiteral("NEW TENANT"), QStringLiteral("PRIOR TENANT")});
        names->setEditText(QStringLiteral("NEW TENANT"));
        // The focus sits on the cost box, so both drop-downs are passed over while unfocused.
        clickInto("txtCostofmainRepair");
        for (const char* name : {"txtTenantName", "cmbAlert"}) {
            auto* box = w<QComboBox>(name);
            const QPoint at = box->rect().center();
            // An angle delta of -120 is one wheel notch downward, as Qt counts eighths of a degree
            // at 15 degrees a notch.
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            // sendEvent delivers the event at once, so the checks below see its result.
            QApplication::sendEvent(box, &wheel);
        }
        QCOMPARE(text("txtTenantName"), QStringLiteral("NEW TENANT"));
        // The alert stays at Never and its date box stays empty.
        QCOMPARE(text("cmbAlert"), QStringLiteral("Never"));
        QCOMPARE(text("txtAlert"), QString());
        QVERIFY(dialogs().shown().isEmpty());
    }

    // A name longer than may be typed, as stored or picked from a list, is shown and saved whole.
    void programTextIsNotCut()
    {
        fx();
        // Both names are longer than typing allows: Taken By is stored with 30 characters and
        // Assigned To is set to 35, while Assigned To's typing cap, checked at the end, is 27.
        const QString takenBy(30, u'T'), assignedTo(35, u'A');
        insertOrder(fixture().file(QStringLiteral("work.mdb")), QStringLiteral("555-1234"), takenBy);
        QVERIFY(ready(start()));
        QCOMPARE(text("txtTakenBy"), takenBy);
        WindowTest::setCaption(main(), QStringLiteral("txtAssignedTo"), assignedTo);
        // A time text set by the program is also shown whole.
        WindowTest::setCaption(main(), QStringLiteral("txtTimeLabels_0"), QStringLiteral("10:30:00 AM"));
        QCOMPARE(text("txtAssignedTo"), assignedTo);
        QCOMPARE(text("txtTimeLabels_0"), QStringLiteral("10:30:00 AM"));
        WindowTest::setCaption(main(), QStringLiteral("txtTimeLabels_0"), QString());
        // Saving returns true, and both long names then read back from the table unchanged.
        QVERIFY(main()->cmdUpdateRecord_Click());
        QCOMPARE(main()->conn.scalar(QStringLiteral("SELECT OrderTakenBy FROM Tickwell WHERE OrderID = 1")).toString(), takenBy);
        QCOMPARE(main()->conn.scalar(QStringLiteral("SELECT AssignedTo FROM Tickwell WHERE OrderID = 1")).toString(), assignedTo);
        // Typing still stops at the cap.
        WindowTest::setCaption(main(), QStringLiteral("txtAssignedTo"), QString());
        // Thirty typed letters stop at 27 and show in capitals.
        typeInto("txtAssignedTo", QString(30, u'b'));
        QCOMPARE(text("txtAssignedTo"), QString(27, u'B'));
        noUnexpectedBoxes();
    }

    void clearingTheCategoryList()
    {
        fx();
        QVERIFY(ready(start()));
        auto* box = w<QComboBox>("cmbCategory");
        box->addItems({QStringLiteral("ELECTRIC"), QStringLiteral("PLUMBING")});
        box->setEditText(QStringLiteral("PLUMBING"));
        // Empties the category list but leaves the text shown in the box.
        EntryKeys::fncClearCategoryComco(main()->controls());
        QCOMPARE(box->count(), 0);
        QCOMPARE(text("cmbCategory"), QStringLiteral("PLUMBING"));
        EntryKeys::fncClearCategoryComco(main()->controls());   // an empty list clears without complaint
        QCOMPARE(box->count(), 0);
    }
};

TW_PROGRAM_TEST_MAIN(TestEntryKeys)
#include "tst_entrykeys.moc"
