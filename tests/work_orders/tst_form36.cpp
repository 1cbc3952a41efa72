// The e-mail notice setup window: the Properties row, the sender check, the recipients' record
// flow, a write the database refuses, and the switch and sender taking effect on close, over a
// plain context; from the running program, once, their effect on the main window.
#include "platform/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"
#include "work_orders/Form36.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

class TestForm36 final : public WindowTestCase
{
    Q_OBJECT

private:
    QString work() const { return fixture().file(QStringLiteral("work.mdb")); }

    QStringList rows(const QString& sql) const
    {
        Database db;
        db.open(work());
        QSqlQuery q = db.exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 2; ++i)
                cells << q.value(i).toString();
            out << cells.join(u'|');
        }
        return out;
    }

    static Form36* form() { return WindowRegistry::instance().find<Form36>(QStringLiteral("Form36")); }
    // The window alone, over a plain context.
    void build()
    {
        auto* window = new Form36(context());
        WindowRegistry::instance().add(window);   // as the program's registry holds it
        window->show();
        QVERIFY(form());
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    template <class T = QWidget>
    static T* f(const char* name)
    {
        return WindowTest::child<T>(form(), name);
    }
    static void press(const char* name) { QTest::mouseClick(f<QPushButton>(name), Qt::LeftButton); }
    static void open()
    {
        w<QAction>("mnuEmailNotify")->trigger();
        QVERIFY(form() && form()->isVisible());
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    // The first opening makes the row, switched off; the switch needs a sender, by key too.
    void firstOpening()
    {
        fx();
        QVERIFY(rows(QStringLiteral("SELECT SendEmail, EmailedFrom FROM Properties")).isEmpty());
        build();
        QCOMPARE(rows(QStringLiteral("SELECT SendEmail, EmailedFrom FROM Properties")), QStringList{QStringLiteral("N|")});
        QVERIFY(!f<QCheckBox>("Check1")->isChecked());
        f<QCheckBox>("Check1")->setFocus();
        WindowKeys::click(f<QCheckBox>("Check1"), Qt::Key_Space);
        QVERIFY(!f<QCheckBox>("Check1")->isChecked());
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Missing Email Address"));
        QCOMPARE(dialogs().shown().first().icon, MsgIcon::Critical);
    }

    void recordFlowAndClose()
    {
        fx();
        build();
        f<QLineEdit>("Text4")->setText(QStringLiteral(" boss@example.org "));
        press("Command1");
        QCOMPARE(f<QPushButton>("Command1")->text(), QStringLiteral("Cancel"));
        QVERIFY(!f<QPushButton>("Command3")->isEnabled());
        WindowKeys::type(f<QLineEdit>("Text2"), QStringLiteral("tech@example.org"));
        QTest::mouseClick(f<QLineEdit>("Text1"), Qt::LeftButton);
        WindowKeys::type(f<QLineEdit>("Text1"), QStringLiteral("Joe Tech"));
        press("Command4");
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("Your record was updated."));
        QCOMPARE(rows(QStringLiteral("SELECT EmailAddress, FullName FROM EmailNotify")), QStringList{QStringLiteral("tech@example.org|Joe Tech")});
        QCOMPARE(f<QPushButton>("Command1")->text(), QStringLiteral("Add New"));

        // An edit without a sender is refused, and nothing is written.
        f<QLineEdit>("Text4")->clear();
        f<QLineEdit>("Text1")->setText(QStringLiteral("Changed"));
        press("Command4");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Empty Field"));
        QCOMPARE(rows(QStringLiteral("SELECT EmailAddress, FullName FROM EmailNotify")), QStringList{QStringLiteral("tech@example.org|Joe Tech")});

        f<QLineEdit>("Text4")->setText(QStringLiteral("boss@example.org"));
        f<QCheckBox>("Check1")->setChecked(true);
        press("Command3");
        QVERIFY(!form());
        QCOMPARE(rows(QStringLiteral("SELECT SendEmail, EmailedFrom FROM Properties")), QStringList{QStringLiteral("Y|boss@example.org")});
        // At once, not after a restart.
        QVERIFY(context().blEmailTickwell);
        QCOMPARE(context().strAdminEmailAddress, QStringLiteral("boss@example.org"));
        noUnexpectedBoxes();
    }

    // From the menu of the running program: the switch and the sender reach the main window's context.
    void mainWindowFollows()
    {
        fx();
        QVERIFY(start());
        open();
        f<QLineEdit>("Text4")->setText(QStringLiteral("boss@example.org"));
        f<QCheckBox>("Check1")->setChecked(true);
        press("Command3");
        QVERIFY(!form());
        QVERIFY(main()->blEmailTickwell);
        QCOMPARE(main()->strAdminEmailAddress, QStringLiteral("boss@example.org"));
        noUnexpectedBoxes();
    }

    // The switch and the sender refused at close: the reason is said and the window stays with
    // what was typed, so the next close can still save it.
    void refusedCloseKeepsTheWindow()
    {
        fx();
        build();
        {
            Database db;
            db.open(work());
            db.exec(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE ON Properties BEGIN SELECT RAISE(ABORT, 'settings locked'); END"));
        }
        f<QLineEdit>("Text4")->setText(QStringLiteral("boss@example.org"));
        f<QCheckBox>("Check1")->setChecked(true);
        press("Command3");
        QVERIFY(dialogs().lastShown().text.contains(QStringLiteral("settings locked")));
        QVERIFY(form() && form()->isVisible());
        QCOMPARE(f<QLineEdit>("Text4")->text(), QStringLiteral("boss@example.org"));
        QVERIFY(f<QCheckBox>("Check1")->isChecked());
        QVERIFY(!context().blEmailTickwell);

        {
            Database db;
            db.open(work());
            db.exec(QStringLiteral("DROP TRIGGER locked"));
        }
        press("Command3");
        QVERIFY(!form());
        QCOMPARE(rows(QStringLiteral("SELECT SendEmail, EmailedFrom FROM Properties")), QStringList{QStringLiteral("Y|boss@example.org")});
    }

    // A write the database refuses shows its reason and keeps what was typed.
    void refusedWriteKeepsTyping()
    {
        fx();
        {
            Database db;
            db.open(work());
            db.exec(QStringLiteral("CREATE TRIGGER no_more BEFORE INSERT ON EmailNotify BEGIN SELECT RAISE(ABORT, 'list is closed'); END"));
        }
        build();
        f<QLineEdit>("Text4")->setText(QStringLiteral("boss@example.org"));
        press("Command1");
        WindowKeys::type(f<QLineEdit>("Text2"), QStringLiteral("tech@example.org"));
        press("Command4");
        QVERIFY(dialogs().lastShown().text.contains(QStringLiteral("list is closed")));
        QCOMPARE(f<QLineEdit>("Text2")->text(), QStringLiteral("tech@example.org"));
        QCOMPARE(f<QPushButton>("Command1")->text(), QStringLiteral("Cancel"));
        QVERIFY(rows(QStringLiteral("SELECT EmailAddress, FullName FROM EmailNotify")).isEmpty());
    }
};

TW_PROGRAM_TEST_MAIN(TestForm36)
#include "tst_form36.moc"
