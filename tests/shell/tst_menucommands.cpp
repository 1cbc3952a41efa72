// The commands that open a window, each chosen from the running main window as a user does
// (its shortcut, or its menu opened from the menu bar): what opens, in which role, where.
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/Widgets.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

QWidget* loaded(const char* name)
{
    return WindowRegistry::instance().find(QString::fromLatin1(name));
}

bool shown(const char* name)
{
    QWidget* w = loaded(name);
    return w && w->isVisible();
}

// Opened in the middle of the screen, within a few pixels, as a frame: the window's position is
// its frame's, and the frame is the window with the room kept for its title bar and border.
bool centred(const QWidget* window)
{
    const QRect frame(window->pos(), window->size() + QSize(Widgets::BorderAllowance, Widgets::TitleBarAllowance + Widgets::BorderAllowance));
    const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
    return (frame.center() - screen).manhattanLength() <= 4;
}

} // namespace

class TestMenuCommands final : public WindowTestCase
{
    Q_OBJECT

private:
    void multipleProperty(Fixture& f, const QString& name)
    {
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("MultipleProperty"), QStringLiteral("Switch To Single Property Support"));
        Database db;
        f.openWork(db);
        db.exec(QStringLiteral("INSERT INTO Property_Name (Prop_Name) VALUES (?)"), {name});
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    // F9: the log-in in its change-user role, then the user accounts for an administrator. A user
    // being added there is not dropped by a second F9.
    void userSetup()
    {
        fx();
        Form1* m = activated(start());
        QVERIFY(m);
        QVERIFY(enabled("mnuUserSetup"));
        WindowKeys::click(m, Qt::Key_F9);
        Form4* login = WindowTest::loginWindow();
        QVERIFY(login);
        QVERIFY(login->isVisible());
        QCOMPARE(login->windowTitle(), QStringLiteral("Change User Info"));
        QVERIFY(!WindowTest::child<QCheckBox>(login, "Check5")->isVisible());   // no log-out timer in this role
        WindowTest::logIn(login, QStringLiteral("admin"), QStringLiteral("secret"));
        QTRY_VERIFY(shown("Form3"));
        QVERIFY(!WindowTest::loginWindow());
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Successfull Log-In"));
        QVERIFY(m->isVisible());

        QVERIFY(QTest::qWaitForWindowActive(loaded("Form3")));
        QTest::mouseClick(WindowTest::child<QPushButton>(loaded("Form3"), "Command2"), Qt::LeftButton);   // Add User
        WindowKeys::type(WindowTest::child<QLineEdit>(loaded("Form3"), "Text1"), QStringLiteral("CAROL"));
        QVERIFY(activated(m));
        WindowKeys::click(m, Qt::Key_F9);
        QVERIFY(!WindowTest::loginWindow());
        QVERIFY(shown("Form3"));
        QCOMPARE(WindowTest::child<QLineEdit>(loaded("Form3"), "Text1")->text(), QStringLiteral("CAROL"));
    }

    void insertFiles()
    {
        fx();
        Form1* m = activated(start());
        QVERIFY(m);
        WindowKeys::click(m, Qt::Key_G, Qt::ControlModifier);
        QTRY_VERIFY(shown("Form34"));
    }

    // The switch window shows the longest names whole, in the middle of the screen.
    void changeToProperty()
    {
        Fixture& f = fx();
        multipleProperty(f, QStringLiteral("MAPLE COURT APARTMENTS"));
        QVERIFY(start());
        QVERIFY(choose("mnuChangeToProperty"));
        QTRY_VERIFY(shown("Form22"));
        auto* box = WindowTest::child<QLineEdit>(loaded("Form22"), "Text1");
        QCOMPARE(box->text(), QStringLiteral("MAPLE COURT APARTMENTS"));
        QVERIFY(box->width() > box->fontMetrics().horizontalAdvance(box->text()) + 8);
        QVERIFY(centred(loaded("Form22")));
    }

    // The record windows a menu item opens come up whole in the middle of the screen.
    void opensCentred_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::newRow("categories") << "mnuInputCategories" << "Form32";
        QTest::newRow("e-mail notices") << "mnuEmailNotify" << "Form36";
    }
    void opensCentred()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        fx();
        QVERIFY(start());
        QVERIFY(choose(qPrintable(item)));
        QTRY_VERIFY(shown(qPrintable(window)));
        QWidget* w = loaded(qPrintable(window));
        QVERIFY(centred(w));
        QVERIFY(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height());
    }

    // Single-property mode asks the company's questions; multiple-property mode opens the editor.
    void companyInfo_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::newRow("single property") << false;
        QTest::newRow("multiple properties") << true;
    }
    void companyInfo()
    {
        QFETCH(bool, multiple);
        Fixture& f = fx();
        if (multiple)
            multipleProperty(f, QStringLiteral("OAK"));
        QVERIFY(start());
        dialogs().answer(MsgAnswer::vbCancel);
        QVERIFY(choose("mnuCompanyInfo"));
        if (multiple) {
            QTRY_VERIFY(shown("Form21"));
            QVERIFY(centred(loaded("Form21")));
            QVERIFY(dialogs().shown().isEmpty());
        } else {
            QCOMPARE(dialogs().shown().size(), 1);
            QCOMPARE(dialogs().shown().first().title, QStringLiteral("Enter Company/Owner Information Wizard"));
            QVERIFY(!loaded("Form21"));
        }
    }
};

TW_PROGRAM_TEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"
