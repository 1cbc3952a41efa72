// The phone book in the running program: "Phone Book" (F3) from the main window's menu with the
// lock off, on, and on without a password; the exit step running the phone book's close steps.
#include "phonebook/Keys.h"
#include "phonebook/PhoneBook.h"

#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"

#include "support/WindowTestCase.h"
#include "support/KeyProbes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

class TestPhoneBookMenu final : public WindowTestCase
{
    Q_OBJECT

private:
    static WindowRegistry& windows() { return WindowRegistry::instance(); }
    // A window that is registered but hidden counts as not shown, so QVERIFY on the result fails
    // in both cases.
    static QWidget* shown(const char* name)
    {
        QWidget* f = windows().find(QString::fromLatin1(name));
        return f && f->isVisible() ? f : nullptr;
    }

    // The settings are written before start(), so the program reads them when it starts; slot 1
    // named ADAMS shows whether the phone book window loaded the book.
    Form1* startWith(const QString& pwOn, bool password)
    {
        fx();
        Settings::put(ShellKeys::Tips, QStringLiteral("off"));
        Settings::put(PhoneBookKeys::PWon, pwOn);
        Settings::put(PhoneBookKeys::nameKey(1), QStringLiteral("ADAMS"));
        if (password)
            PhoneBook::storeSecrets(QStringLiteral("LOCK"), QStringLiteral("BOSTON"));
        return start();
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    void menuOpens_data()
    {
        QTest::addColumn<QString>("pwOn");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QString>("opens");
        QTest::newRow("lock off") << "off" << true << "Form5";
        QTest::newRow("lock on") << "on" << true << "Form7";
        // With the lock on, the password window comes up even when no password is stored, and no
        // typed text gets past it.
        QTest::newRow("lock on, no password: still asked, nothing opens it") << "on" << false << "Form7";
    }
    void menuOpens()
    {
        QFETCH(QString, pwOn);
        QFETCH(bool, password);
        QFETCH(QString, opens);
        QVERIFY(startWith(pwOn, password));
        QVERIFY(enabled("mnuContacts"));
        QCOMPARE(w<QAction>("mnuContacts")->shortcut(), QKeySequence(Qt::Key_F3));
        w<QAction>("mnuContacts")->trigger();
        QVERIFY(shown(qPrintable(opens)));
        // With the lock on, the phone book window must not be loaded at all until the password is
        // accepted.
        QCOMPARE(windows().isLoaded(QStringLiteral("Form5")), opens == QLatin1String("Form5"));
        if (opens == QLatin1String("Form7")) {
            QWidget* f7 = shown("Form7");
            QVERIFY(QTest::qWaitForWindowActive(f7));
            // "lock" in lower case is checked against the stored "LOCK", so this opens the book
            // only because case is ignored.
            WindowKeys::type(WindowTest::child<QLineEdit>(f7, "Text1"), QStringLiteral("lock"));
            QTest::mouseClick(WindowTest::child<QAbstractButton>(f7, "Command1"), Qt::LeftButton);
            // Without a stored password, the typed text is rejected with a message, the same
            // password window stays up, and the test ends here.
            if (!password) {
                QVERIFY(dialogs().lastText().startsWith(QStringLiteral("The password entered isn't correct.")));
                QCOMPARE(shown("Form7"), f7);
                QVERIFY(!windows().isLoaded(QStringLiteral("Form5")));
                return;
            }
            QVERIFY(shown("Form5"));
            QVERIFY(!windows().isLoaded(QStringLiteral("Form7")));
        }
        QWidget* f5 = shown("Form5");
        QCOMPARE(WindowTest::child<QLineEdit>(f5, "Text1")->text(), QStringLiteral("ADAMS"));
        // The lock box reflects the stored PWon: ticked only for "on".
        QCOMPARE(WindowTest::child<QCheckBox>(f5, "ckPassword")->isChecked(), pwOn == QLatin1String("on"));
        // Chosen again while it is open: the same window, the focus in its focus box.
        WindowTest::child<QLineEdit>(f5, "Text1")->setFocus();
        w<QAction>("mnuContacts")->trigger();
        QCOMPARE(shown("Form5"), f5);
        // Focus moves only after the event loop runs, so the check retries until the focus box has
        // it.
        QTRY_COMPARE(QApplication::focusWidget(), WindowTest::child<QLineEdit>(f5, "txtSetFocusHere"));
        noUnexpectedBoxes();
    }

    // The exit step closes the phone book through its close steps: ticked, it saves. The lock
    // box ticked without a password is said at an exit the user chose, and at a shut-down,
    // where nobody can answer, not.
    void exitStepSaves_data()
    {
        QTest::addColumn<bool>("shutDown");
        QTest::newRow("exit") << false;
        QTest::newRow("shut-down") << true;
    }
    void exitStepSaves()
    {
        QFETCH(bool, shutDown);
        // The lock is off and no password is stored, so ticking ckPassword below asks for a lock
        // that cannot be set.
        Form1* m = startWith(QStringLiteral("off"), false);
        QVERIFY(m);
        w<QAction>("mnuContacts")->trigger();
        QWidget* f5 = shown("Form5");
        QVERIFY(f5);
        WindowTest::child<QCheckBox>(f5, "Check1")->setChecked(true);
        WindowTest::child<QCheckBox>(f5, "ckPassword")->setChecked(true);
        // Text2 is slot 2's name box (see boxesOf), and it is checked below as nameKey(2).
        WindowTest::child<QLineEdit>(f5, "Text2")->setText(QStringLiteral("BAKER"));
        if (shutDown) {
            m->exitProgram(Form1::WindowsShutdown);
        } else {
            // The exit confirmation is answered only if the setting shows it; otherwise
            // mnuEnd_Click would stop and wait at the box.
            if (m->exitConfirmationOn())
                dialogs().answer(MsgAnswer::vbYes);
            m->mnuEnd_Click();
        }
        QTRY_VERIFY(!windows().isLoaded(QStringLiteral("Form5")));
        QCOMPARE(Settings::get(PhoneBookKeys::nameKey(2)), QStringLiteral("BAKER"));
        QCOMPARE(Settings::get(PhoneBookKeys::SaveOnExit), QStringLiteral("on"));
        // Without a password the ticked lock box is not stored: PWon stays "off".
        QCOMPARE(Settings::get(PhoneBookKeys::PWon), QStringLiteral("off"));
        // The no-password message appears only at the exit the user chose; at a shut-down it is
        // skipped.
        QCOMPARE(dialogs().texts().contains(QString::fromLatin1(PhoneBook::NoPasswordMessage)), !shutDown);
        noUnexpectedBoxes();
    }
};

TW_PROGRAM_TEST_MAIN(TestPhoneBookMenu)
#include "tst_phonebookmenu.moc"
