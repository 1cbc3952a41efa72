// "User ID Setup" (Form3) driven by its widgets over the fixture's users.mdb: the record flow, the
// rights rules, the last-user and last-administrator refusals, protection and Exit, the report.
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Form3.h"
#include "shell/Form4.h"
#include "common/Passwords.h"
#include "shell/Users.h"
#include "common/reports/frmScreenForm.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// What the rights may restrict on the main window.
const QStringList Hideable{"mnuBackup",       "mnuRestore",  "mnuInventoryTallix", "mnuInventoryReduction", "mnuNewWorkOrder",
                           "mnuUpdateRecord", "MnuSettings", "mnuPrintInvoice",    "upCallInDate",          "UpDown1"};
// Widgets the rights may grey out. The print-and-add row expects all but the first,
// cmdNewWorkOrder, to stay disabled, hence mid(1).
const QStringList Disableable{"cmdNewWorkOrder", "cmdUpdateRecord", "mnuUpdateRecord", "ckPriority", "lblMoveInInspection", "ckMoveIn"};
// Widgets the rights may make read-only; for an editor only txtTakenBy stays locked.
const QStringList Lockable{"txtUnitNumber",       "txtCompletedDate",    "txtTenantName",    "txtTenantPhone",  "txtAssignedTo",
                           "txtWorkOrderToBeDone", "txtCompletedWork",   "txtSpecialInfo",   "cmbAlert",        "txtAlert",
                           "txtTakenBy",          "txtEmailMeHere",      "txtCostofmainRepair", "txtTotalManHours", "txtTimeLabels_0",
                           "txtTimeLabels_1",     "cmbBackCharge"};

} // namespace

class TestForm3 final : public WindowTestCase
{
    Q_OBJECT

private:
    // The window that open() found last. f() and push() search under it, so open() must run first
    // and again after every close.
    Form3* m_form = nullptr;

    // Shows the window through the registry and waits for it to become active, since focus-driven
    // rules need an active window. A timeout only warns; it does not fail the test.
    Form3* open()
    {
        WindowRegistry::instance().show(QStringLiteral("Form3"));
        m_form = WindowRegistry::instance().find<Form3>(QStringLiteral("Form3"));
        if (m_form) {
            m_form->activateWindow();
            if (!QTest::qWaitForWindowActive(m_form))
                qWarning("Form3 did not become active");
        }
        return m_form;
    }
    template <class T = QWidget>
    T* f(const char* name) const
    {
        return WindowTest::child<T>(m_form, name);
    }
    void push(const char* name) { f<QPushButton>(name)->click(); }
    // The rights as four digits in Check1 to Check4 order (Print, Add, Edit, Administrator); for
    // example, "1100" means print and add.
    QString rights() const
    {
        QString s;
        for (const char* n : {"Check1", "Check2", "Check3", "Check4"})
            s += f<QCheckBox>(n)->isChecked() ? u'1' : u'0';
        return s;
    }
    // The boxes as a stored row would show them: no rule runs.
    void setRights(const QString& s)
    {
        const char* names[] = {"Check1", "Check2", "Check3", "Check4"};
        for (int i = 0; i < 4; ++i) {
            // The blocker keeps each box's signals quiet, so the window's rules do not react and
            // any combination can be set.
            const QSignalBlocker quiet(f<QCheckBox>(names[i]));
            f<QCheckBox>(names[i])->setChecked(s.at(i) == u'1');
        }
    }
    // A screen reader's toggle: the state changes with no click.
    static void toggleAccessibly(QCheckBox* box)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        // QVERIFY returns only from this helper, so a box with no accessible action fails the test
        // while the caller carries on.
        QVERIFY(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
    // On the tick mark: a box wider than its text takes no click beside it.
    static void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // Opens the fixture's users.mdb lazily on first use, as a connection separate from the
    // program's; cleanup closes it.
    Database& users()
    {
        if (!m_users.isOpen())
            m_users.open(fixture().file(QStringLiteral("users.mdb")));
        return m_users;
    }
    // The number of UsersId rows, read through that separate connection.
    qint64 rows() { return users().scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId")).toLongLong(); }

    Database m_users;

private Q_SLOTS:
    void cleanup()
    {
        m_users.close();
        endTest();
    }

    // Each box from each state, by mouse, the space bar, a screen reader's toggle and the
    // program's own setChecked alike (BOB shown, two users).
    void rightsRules_data()
    {
        // The rows show the rules. Admin on ticks every box and warns, while admin off drops only
        // admin. Edit on adds print and add, and edit off also drops admin. Add on adds print, and
        // add off drops edit and admin. Print off clears everything. The how column picks mouse,
        // space bar, accessible toggle or setChecked.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");   // Print, Add, Edit, Administrator
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("admin on") << "Check4" << "1000" << "1111" << "mouse" << "By making this user an administrator";
        QTest::newRow("admin on, space bar") << "Check4" << "1000" << "1111" << "key" << "By making this user an administrator";
        QTest::newRow("admin on, screen reader") << "Check4" << "1000" << "1111" << "toggle" << "By making this user an administrator";
        QTest::newRow("admin off") << "Check4" << "1111" << "1110" << "mouse" << "";
        QTest::newRow("edit on") << "Check3" << "0000" << "1110" << "mouse" << "";
        QTest::newRow("edit on, space bar") << "Check3" << "0000" << "1110" << "key" << "";
        QTest::newRow("edit on, setChecked") << "Check3" << "0000" << "1110" << "set" << "";
        QTest::newRow("edit off") << "Check3" << "1111" << "1100" << "mouse" << "";
        QTest::newRow("edit off, screen reader") << "Check3" << "1111" << "1100" << "toggle" << "";
        QTest::newRow("add on, no edit") << "Check2" << "0000" << "1100" << "mouse" << "";
        QTest::newRow("add off, edit on") << "Check2" << "1111" << "1000" << "mouse" << "";
        QTest::newRow("add off, edit on, setChecked") << "Check2" << "1111" << "1000" << "set" << "";
        QTest::newRow("add off, edit off, space bar") << "Check2" << "0100" << "1000" << "key" << "";
        QTest::newRow("print on") << "Check1" << "0000" << "1000" << "mouse" << "";
        QTest::newRow("print off") << "Check1" << "1111" << "0000" << "mouse" << "";
        QTest::newRow("print off, screen reader") << "Check1" << "1111" << "0000" << "toggle" << "";
    }
    void rightsRules()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, how);
        QFETCH(QString, message);
        // BOB gets print only, making two users, so the last-user refusal does not block the box
        // changes.
        fx().addUser(QStringLiteral("BOB"), QStringLiteral("PW"), true, false, false, false);
        QVERIFY(start());
        QVERIFY(open());
        QCOMPARE(f<QLineEdit>("Text1")->text(), QStringLiteral("ADMIN"));
        // Command6 moves to the next record, from ADMIN to BOB.
        push("Command6");
        QCOMPARE(f<QLineEdit>("Text1")->text(), QStringLiteral("BOB"));
        QCOMPARE(f<QLineEdit>("Text2")->text(), QString());   // a stored password is never shown
        // The boxes are set quietly, so each row starts from its own state whatever BOB has
        // stored.
        setRights(before);
        auto* check = f<QCheckBox>(qPrintable(box));
        if (how == QLatin1String("key")) {
            check->setFocus();
            WindowKeys::click(check, Qt::Key_Space);
        } else if (how == QLatin1String("toggle")) {
            toggleAccessibly(check);
        } else if (how == QLatin1String("set")) {
            check->setChecked(!check->isChecked());
        } else {
            clickBox(check);
        }
        // An empty message column means no box at all may have been shown.
        QCOMPARE(rights(), after);
        if (message.isEmpty())
            QVERIFY(dialogs().shown().isEmpty());
        else
            QVERIFY(dialogs().lastShown().text.startsWith(message));
    }

    // Print left unticked is ticked again, with a message, when the box loses the focus to another
    // box; not when another window merely takes the focus.
    void atLeastPrint()
    {
        fx().addUser(QStringLiteral("BOB"), QStringLiteral("PW"), true, false, false, false);
        QVERIFY(start());
        QVERIFY(open());
        push("Command6");
        auto* print = f<QCheckBox>("Check1");
        print->setFocus();
        WindowKeys::click(print, Qt::Key_Space);
        QVERIFY(!print->isChecked());
        // A focus-out for the active-window reason, as when another window takes the focus, must
        // leave print unticked and show nothing. Moving the focus to Text2 inside the window
        // applies the rule.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(print, &away);
        QVERIFY(dialogs().shown().isEmpty());
        QVERIFY(!print->isChecked());
        f<QLineEdit>("Text2")->setFocus();
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("You must Grant at least Print rights to this user."));
        QVERIFY(print->isChecked());
    }

    // However the boxes came to be ticked, a right is stored with the rights it stands on.
    void rightsNestedWhenWritten()
    {
        fx().addUser(QStringLiteral("BOB"), QStringLiteral("PW"), true, false, false, false);
        QVERIFY(start());
        QVERIFY(open());
        push("Command6");
        setRights(QStringLiteral("0010"));   // edit alone, as no rule would leave it
        // The password is typed again because a save on an existing user refuses an empty password
        // box.
        f<QLineEdit>("Text2")->setText(QStringLiteral("PW"));
        push("Command7");
        // The SQL joins the four stored flags into one string: "1110" shows edit was written with
        // print and add, and the boxes show the same after the save.
        QCOMPARE(users().scalar(QStringLiteral("SELECT (Print <> 0) || (\"Add\" <> 0) || (Edit <> 0) || (Administrator <> 0) FROM UsersId "
                                               "WHERE UserId = 'BOB'")).toString(),
                 QStringLiteral("1110"));
        QCOMPARE(rights(), QStringLiteral("1110"));
    }

    // What a logged-in user finds hidden, greyed out and read-only on the main window, by rights.
    void mainWindowFollowsTheRights_data()
    {
        // Each row gives print, add and edit (administrator is always false), plus the widgets
        // expected hidden, disabled and read-only.
        QTest::addColumn<QList<bool>>("rights");   // print, add, edit
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("locked");
        // With add, the new-order and update menus appear, while everything else in Hideable stays
        // hidden.
        QStringList afterAdd = Hideable;
        afterAdd.removeAll(QStringLiteral("mnuNewWorkOrder"));
        afterAdd.removeAll(QStringLiteral("mnuUpdateRecord"));
        QTest::newRow("print") << QList<bool>{true, false, false} << Hideable << Disableable << Lockable;
        QTest::newRow("print and add") << QList<bool>{true, true, false} << afterAdd << Disableable.mid(1) << Lockable;
        // The inventory stays with the administrators; Taken By stays as the order was taken.
        QTest::newRow("editor") << QList<bool>{true, true, true} << QStringList{"mnuInventoryTallix", "mnuInventoryReduction"}
                                << QStringList() << QStringList{"txtTakenBy"};
    }
    void mainWindowFollowsTheRights()
    {
        QFETCH(QList<bool>, rights);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, locked);
        // Protection on makes the start ask for a log-in. The lower-case name and password are
        // expected to reach the upper-case PAT.
        FixtureOptions o;
        o.protection = true;
        fx(o).addUser(QStringLiteral("PAT"), QStringLiteral("PW"), rights.at(0), rights.at(1), rights.at(2), false);
        QVERIFY(startAs(QStringLiteral("pat"), QStringLiteral("pw")));
        // Line and plain-text edits are read-only by their own flag; any other widget counts as
        // locked by its twLocked property.
        const auto readOnly = [](const char* name) {
            if (auto* line = qobject_cast<QLineEdit*>(w(name)))
                return line->isReadOnly();
            if (auto* text = qobject_cast<QPlainTextEdit*>(w(name)))
                return text->isReadOnly();
            return w(name)->property("twLocked").toBool();
        };
        for (const QString& n : Hideable)
            QVERIFY2(visible(qPrintable(n)) == !hidden.contains(n), qPrintable(n));
        for (const QString& n : Disableable)
            QVERIFY2(enabled(qPrintable(n)) == !disabled.contains(n), qPrintable(n));
        for (const QString& n : Lockable)
            QVERIFY2(readOnly(qPrintable(n)) == locked.contains(n), qPrintable(n));
        // Print rights, which every row grants, keep cmdPrint enabled.
        QVERIFY(enabled("cmdPrint"));
    }

    // Add, its refusals, Cancel; a change to an existing user needs its password typed again and
    // may not take another user's name; what is stored is what the log-in finds.
    void userRecordFlow()
    {
        fx().addUser(QStringLiteral("BOB"), QStringLiteral("PW"), true, false, false, false);
        QVERIFY(start());
        QVERIFY(open());
        // Command2 starts an add and becomes Cancel, and Command1 is disabled until the add ends.
        push("Command2");
        QCOMPARE(f<QPushButton>("Command2")->text(), QStringLiteral("Cancel"));
        QVERIFY(!f<QPushButton>("Command1")->isEnabled());
        // The name box upper-cases what is typed.
        WindowKeys::type(f<QLineEdit>("Text1"), QStringLiteral("carol"));
        QCOMPARE(f<QLineEdit>("Text1")->text(), QStringLiteral("CAROL"));
        // A password of blanks only counts as blank.
        f<QLineEdit>("Text2")->setText(QStringLiteral("   "));
        push("Command7");
        QCOMPARE(dialogs().lastShown().text,
                 QStringLiteral("The Password field is blank. If you don't want to create a new record click Cancel."));
        // The padded password passes the blank check, but with no box ticked the save stops at
        // "Permissions Not Set".
        f<QLineEdit>("Text2")->setText(QStringLiteral(" pw2 "));
        push("Command7");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Permissions Not Set"));
        // A lower-case "admin" still clashes with ADMIN. The window stays in add mode and the
        // table keeps its two rows.
        f<QLineEdit>("Text1")->setText(QStringLiteral("admin"));
        f<QCheckBox>("Check1")->setChecked(true);
        push("Command7");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Duplicate Record Detected"));
        QCOMPARE(f<QPushButton>("Command2")->text(), QStringLiteral("Cancel"));
        QCOMPARE(rows(), 2);

        f<QLineEdit>("Text1")->setText(QStringLiteral("CAROL"));
        // The save writes CAROL, ends add mode, keeps her name shown and empties the password box.
        push("Command7");
        QCOMPARE(rows(), 3);
        QCOMPARE(f<QPushButton>("Command2")->text(), QStringLiteral("Add User"));
        QCOMPARE(f<QPushButton>("Command2")->toolTip(), QStringLiteral("Click to Add a New User"));
        QCOMPARE(f<QLineEdit>("Text1")->text(), QStringLiteral("CAROL"));
        QCOMPARE(f<QLineEdit>("Text2")->text(), QString());
        // The log-in lookup finds her with a lower-case name and the unpadded "pw2", with print
        // but not administrator.
        const auto carol = Users::find(users(), QStringLiteral("carol"), QStringLiteral("pw2"));
        QVERIFY(carol);
        QVERIFY(carol->print && !carol->admin);
        // The stored password column holds a hash, not the typed text.
        QVERIFY(Passwords::isHashed(users().scalar(QStringLiteral("SELECT UserPassword FROM UsersId WHERE UserId = 'CAROL'")).toString()));

        // An existing user: the password must be typed again, and the name may not be taken.
        push("Command7");
        // Saving the current record, CAROL, with an empty password box gives "Empty Field".
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Empty Field"));
        f<QLineEdit>("Text1")->setText(QStringLiteral("BOB"));
        f<QLineEdit>("Text2")->setText(QStringLiteral("X"));
        // Renaming CAROL to BOB is refused; her old password still matches, so nothing was
        // written.
        push("Command7");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Duplicate Record Detected"));
        QVERIFY(Users::find(users(), QStringLiteral("carol"), QStringLiteral("pw2")));

        // Add, then Cancel, returns the button, its tooltip and Command1 to their normal state.
        push("Command2");
        push("Command2");
        QCOMPARE(f<QPushButton>("Command2")->text(), QStringLiteral("Add User"));
        QCOMPARE(f<QPushButton>("Command2")->toolTip(), QStringLiteral("Click to Add a New User"));
        QVERIFY(f<QPushButton>("Command1")->isEnabled());
        noUnexpectedBoxes();
    }

    // One user: no delete and no change of rights. The last administrator can be neither deleted
    // (even with its box unticked on screen) nor demoted by an edit.
    void lastUserAndLastAdministrator()
    {
        // The base fixture holds one user, ADMIN, with every right.
        fx();
        QVERIFY(start());
        QVERIFY(open());
        // Command3 is Delete, refused for the only user.
        push("Command3");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Error - Can't Delete This User"));
        // Unticking Add on the only user is refused, and the boxes return to 1111.
        clickBox(f<QCheckBox>("Check2"));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Error - Can't Change User"));
        QCOMPARE(rights(), QStringLiteral("1111"));
        QCOMPARE(rows(), 1);

        // BOB is added straight to the database, so the window is closed and reopened to read it.
        fixture().addUser(QStringLiteral("BOB"), QStringLiteral("PW"), true, false, false, false);
        m_form->close();
        QVERIFY(open());
        // The delete refusal follows the stored row, which is still an administrator, not the
        // unticked box.
        f<QCheckBox>("Check4")->setChecked(false);   // unticked on screen, still an administrator
        push("Command3");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Error - Can't Delete This User"));
        // Saving ADMIN with administrator unticked is refused, and the stored flag stays non-zero.
        f<QLineEdit>("Text2")->setText(QStringLiteral("SECRET"));
        push("Command7");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Error - Can't Change This User"));
        QCOMPARE(users().scalar(QStringLiteral("SELECT Administrator FROM UsersId WHERE UserId = 'ADMIN'")).toInt() != 0, true);

        // Two administrators: one may go, the other then stays.
        users().exec(QStringLiteral("UPDATE UsersId SET Administrator = -1"));
        m_form->close();
        QVERIFY(open());
        // The scripted dialogs answer Yes to the delete question. The first delete goes through,
        // and the second, on the one user left, is refused.
        dialogs().answer(MsgAnswer::vbYes);
        push("Command3");
        QCOMPARE(rows(), 1);
        push("Command3");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Error - Can't Delete This User"));
        QCOMPARE(rows(), 1);
        noUnexpectedBoxes();
    }

    // mnuEnd is off while the window is open; the toggle reaches every row only at Exit.
    void protectionAndExit()
    {
        fx().addUser(QStringLiteral("BOB"), QStringLiteral("PW"), true, false, false, false);
        QVERIFY(start());
        QVERIFY(open());
        // The main window's mnuEnd stays disabled while this window is open.
        QVERIFY(!enabled("mnuEnd"));
        QCOMPARE(f<QPushButton>("Command4")->text(), QStringLiteral("Turn On Password"));   // the fixture starts with it off
        // Command4 flips only the button and shows a message; no row reads "on" until Exit.
        push("Command4");
        QCOMPARE(f<QPushButton>("Command4")->text(), QStringLiteral("Turn Off Password"));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Velmora Software  - Password protection turned On"));
        QCOMPARE(users().scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId WHERE UserNum = 'on'")).toInt(), 0);
        // Command1 is Exit. It writes the chosen state to every row, here two, and enables mnuEnd
        // again.
        push("Command1");
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form3")));
        QCOMPARE(users().scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId WHERE UserNum = 'on'")).toInt(), 2);
        QVERIFY(enabled("mnuEnd"));

        // Reopening shows the stored state on the button.
        QVERIFY(open());
        QCOMPARE(f<QPushButton>("Command4")->text(), QStringLiteral("Turn Off Password"));
        // Switched off and exited, both rows read "off".
        push("Command4");
        push("Command1");
        QCOMPARE(users().scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId WHERE UserNum = 'off'")).toInt(), 2);
    }

    // Protection switched on here is asked for by the next start; switched off again, it is not.
    void protectionHonouredAtNextStart()
    {
        fx();
        QVERIFY(start());
        QVERIFY(open());
        push("Command4");
        push("Command1");
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form3")));
        // After closing with protection on, the next start stops at the log-in window, where
        // admin/secret is accepted.
        WindowTest::closeProgram();

        Form4* login = WindowTest::startToLogIn();
        QVERIFY(login);
        WindowTest::logIn(login, QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(WindowTest::waitForMainWindow());
        // Clears the boxes recorded during the log-in start so later checks see only new ones.
        dialogs().clear();
        QVERIFY(open());
        QCOMPARE(f<QPushButton>("Command4")->text(), QStringLiteral("Turn Off Password"));
        push("Command4");
        push("Command1");
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form3")));
        WindowTest::closeProgram();

        // With protection off again, the start reaches the main window and no log-in window
        // exists.
        QVERIFY(WindowTest::startToMainWindow());
        QVERIFY(!WindowTest::loginWindow());
    }

    // A refused write saves nothing and says so; the window stays in add mode with what was typed.
    void refusedWrite()
    {
        fx();
        QVERIFY(start());
        // A trigger on the users database aborts every insert. It is made after start and before
        // the window opens, so only the save fails.
        users().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON UsersId BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY(open());
        push("Command2");
        f<QLineEdit>("Text1")->setText(QStringLiteral("CAROL"));
        f<QLineEdit>("Text2")->setText(QStringLiteral("PW"));
        f<QCheckBox>("Check1")->setChecked(true);
        push("Command7");
        // The failed save shows "User Not Saved", adds no row, and keeps add mode with the typed
        // name.
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("User Not Saved"));
        QCOMPARE(rows(), 1);
        QCOMPARE(f<QPushButton>("Command2")->text(), QStringLiteral("Cancel"));
        QCOMPARE(f<QLineEdit>("Text1")->text(), QStringLiteral("CAROL"));
    }

    // The users report lists names and rights, never a password.
    void usersReport()
    {
        fx().addUser(QStringLiteral("BOB"), QStringLiteral("HIDDENPW"), true, true, false, false);
        QVERIFY(start());
        QVERIFY(open());
        // mnuAll opens the report window; finishLoading must run before its text is read.
        WindowTest::child<QAction>(m_form, "mnuAll")->trigger();
        auto* v = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
        QVERIFY(v);
        v->finishLoading();
        QCOMPARE(v->windowTitle(), QStringLiteral("Complete list of All Velmora Users & Permissions"));
        const QString report = v->textBox()->toPlainText();
        QVERIFY(report.contains(QLatin1String("User & Password Protection is Turned OFF")));
        // Each label is padded to 27 characters, followed by the value.
        QVERIFY(report.contains(QStringLiteral("User Name:").leftJustified(27) + QStringLiteral("BOB")));
        QVERIFY(report.contains(QStringLiteral("Add Permission:").leftJustified(27) + QStringLiteral("Yes")));
        QVERIFY(report.contains(QLatin1String("Total Number Of Records: (2)")));
        // Neither the typed password nor any argon2 hash text appears in the report.
        QVERIFY(!report.contains(QLatin1String("HIDDENPW")));
        QVERIFY(!report.contains(QLatin1String("$argon2")));
    }
};

// Runs the single test class inside the program.
TW_PROGRAM_TEST_MAIN(TestForm3)
#include "tst_form3.moc"
