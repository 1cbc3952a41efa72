// The tip of the day and the statistics box, at start-up and from the running program's menus.
#include "common/Keys.h"
#include "common/Program.h"
#include "platform/AppPresence.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "shell/Keys.h"
#include "shell/frmTip.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSysInfo>
#include <QDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QStringList ThreeTips{u"Press F3 to open the phone book."_s, u"Save && print: Ctrl+S & more."_s, u"Back up every Friday."_s};

} // namespace

class TestTips final : public WindowTestCase
{
    Q_OBJECT

private:
    void writeTips(const QByteArray& bytes)
    {
        QFile f(fixture().file(u"TIPOFDAY.vlm"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static frmTip* tip() { return WindowRegistry::instance().find<frmTip>(u"frmTip"_s); }
    static QString tipText(QWidget* t) { return WindowTest::child<QLabel>(t, "lblTipText")->text(); }
    static void click(QWidget* t, const char* name) { QTest::mouseClick(WindowTest::child<QAbstractButton>(t, name), Qt::LeftButton); }
    // The uniform numbers the tips are picked by, in turn.
    static void pickBy(QList<double> numbers)
    {
        frmTip::setUniformForTest([numbers, i = qsizetype(0)]() mutable { return numbers.at(qMin(i++, numbers.size() - 1)); });
    }

    // Runs `inside` while the tip window opened from the Help menu is up; false when it never was.
    bool whileTipFromHelp(const std::function<void(frmTip*)>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            if (frmTip* t = tip()) {
                ran = true;
                inside(t);
            }
            if (frmTip* left = tip())   // a failed check must not leave the loop running
                left->close();
        });
        w<QAction>("mnuTips")->trigger();
        return ran;
    }

    struct Expected
    {
        QString count, drive, backUp, restore, protection, dupe, alert, printer, dateFormat;
    };
    static QString statistics(const Expected& e)
    {
        const bool word = IsAppPresent(u"Word.Document\\CurVer"_s, QString());
        return QStringList{
            u"Current Number of Work Orders in Database = "_s + e.count,
            u"The current BackUp drive is ("_s + e.drive + u')',
            u"Last BackUp Date and Time: "_s + e.backUp,
            u"Last Restore Date and Time: "_s + e.restore,
            u"Password Protection is turned "_s + e.protection,
            u"Duplicate Work Order Check Is turned "_s + e.dupe,
            u"Alert Check at Start Up is turned "_s + e.alert,
            u"Microsoft Word "_s
                + (word ? u"is installed, therefore you will be able to use the spell check and print envelope functions"_s
                        : u"is not installed, therefore you will be not be able to use the spell check and print envelope functions. "
                          u"You must install Microsoft Word version 97 or higher in order to uses these features"_s),
            u"The Database file size in bytes is ("_s + QString::number(QFileInfo(Environment::installFile(u"work.mdb"_s)).size()) + u')',
            u"This Computers Name = ("_s + QSysInfo::machineHostName() + u')',
            u"Current Default Printer is set to ("_s + e.printer + u')',
            u"Current Date format is ("_s + e.dateFormat + u')',
        }.join(u"\r\n"_s);
    }

private Q_SLOTS:
    void cleanup()
    {
        noUnexpectedBoxes();
        frmTip::setUniformForTest({});
        endTest();
        Printing::Test::reset();
    }

    // From the Help menu, modal, over a file of three tips (CR LF and LF ends): one of the three,
    // ampersands as typed, and Next gives one of the three again. Esc closes it as OK does.
    void threeTipsFromTheHelpMenu()
    {
        fx();
        Settings::put(ShellKeys::Tips, u"off"_s);
        QVERIFY(start());
        writeTips("Press F3 to open the phone book.\r\nSave && print: Ctrl+S & more.\nBack up every Friday.\r\n");
        const bool ran = whileTipFromHelp([&](frmTip* t) {
            QVERIFY(t->isModal());
            QVERIFY(QTest::qWaitForWindowActive(t));
            QCOMPARE(t->windowTitle(), u"VELMORA SOFTWARE "_s + Program::versionText() + u"  -  TIP OF THE DAY"_s);
            QCOMPARE(WindowTest::child<QLabel>(t, "Label1")->text(), u"Did you know..."_s);
            QVERIFY2(ThreeTips.contains(tipText(t)), qPrintable(tipText(t)));
            QCOMPARE(WindowTest::child<QLabel>(t, "lbDataAndTime")->text(), u"Tuesday - DECEMBER 15,  2026  -  9:00 AM"_s);
            auto* box = WindowTest::child<QCheckBox>(t, "chkLoadTipsAtStartup");
            QVERIFY(!box->isChecked());
            QCOMPARE(box->toolTip(), u"Click to Show the Tip of The Day Window Each time Velmora Software Starts"_s);
            for (int i = 0; i < 8; ++i) {
                click(t, "cmdNextTip");
                QVERIFY2(ThreeTips.contains(tipText(t)), qPrintable(tipText(t)));
            }
            QCOMPARE(QApplication::focusWidget(), WindowTest::child<QLineEdit>(t, "Text1"));
            // Chosen again while it is open: the same window, in front.
            w<QAction>("mnuTips")->trigger();
            QCOMPARE(tip(), t);
            WindowKeys::click(t, Qt::Key_Escape);
        });
        QVERIFY(ran);
        QVERIFY(!tip());
        QCOMPARE(Settings::get(ShellKeys::Tips), u"off"_s);
        QCOMPARE(main()->focusWidget(), w<QLineEdit>("txtSetFocusToMe"));
    }

    // The pick covers every line, the first and the last, and an empty line is a tip too.
    void everyLineCanBePicked_data()
    {
        QTest::addColumn<QList<double>>("numbers");
        QTest::addColumn<QStringList>("shown");   // at load, then after each Next
        QTest::newRow("first, empty, last") << QList<double>{0.0, 0.34, 0.9999999} << QStringList{u"First"_s, QString(), u"Third & last"_s};
        QTest::newRow("middle of each third") << QList<double>{0.5, 0.1, 0.8} << QStringList{QString(), u"First"_s, u"Third & last"_s};
    }
    void everyLineCanBePicked()
    {
        QFETCH(QList<double>, numbers);
        QFETCH(QStringList, shown);
        fx();
        writeTips("First\r\n\r\nThird & last\r\n");
        pickBy(numbers);
        frmTip t(0xFFFFC0);
        QCOMPARE(tipText(&t), shown.at(0));
        for (qsizetype i = 1; i < shown.size(); ++i) {
            click(&t, "cmdNextTip");
            QCOMPARE(tipText(&t), shown.at(i));
        }
    }

    // No file, or one with no line: the window still opens and Next does no harm.
    void missingOrEmptyFile_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing") << false << frmTip::notFoundText();
        QTest::newRow("empty") << true << QString();
    }
    void missingOrEmptyFile()
    {
        QFETCH(bool, present);
        QFETCH(QString, shown);
        fx();
        if (present)
            writeTips(QByteArray());
        else
            QVERIFY(QFile::remove(fixture().file(u"TIPOFDAY.vlm"_s)));
        frmTip t(0xFFFFC0);
        QCOMPARE(tipText(&t), shown);
        click(&t, "cmdNextTip");
        QCOMPARE(tipText(&t), shown);
        QCOMPARE(t.LoadTips(QString()), false);
        QCOMPARE(t.LoadTips(fixture().file(u"TIPOFDAY.vlm"_s)), present);
        QVERIFY(frmTip::notFoundText().startsWith(u"That the TIPOFDAY.vlm file was not found? \r\n\r\nGet online"_s));
    }

    // The date line follows the clock minute by minute.
    void dateLineFollowsTheClock()
    {
        fx();
        frmTip t(0xFFFFC0);
        auto* timer = t.findChild<QTimer*>(u"Timer1"_s);
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 60000);
        Clock::setFixed(QDateTime(QDate(2027, 3, 1), QTime(13, 5)));
        t.Timer1_Timer();
        QCOMPARE(WindowTest::child<QLabel>(&t, "lbDataAndTime")->text(), u"Monday - MARCH 1,  2027  -  1:05 PM"_s);
    }

    // Shown at start-up; cleared and OK stores "off": the next start shows no tip, Help still does.
    void clearedAtStartUpStaysOffButHelpStillShows()
    {
        fx();
        writeTips("One tip only\r\n");
        QVERIFY(start());
        QTRY_VERIFY(tip() && tip()->isVisible());
        frmTip* t = tip();
        QVERIFY(!t->isModal());
        QCOMPARE(tipText(t), u"One tip only"_s);
        WindowRegistry::instance().setMoved(false);
        // Sent to the window itself: the main window behind it would take a moved pointer.
        const QPoint background(4, t->height() - 4);
        QMouseEvent move(QEvent::MouseMove, background, t->mapToGlobal(background), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(t, &move);
        QVERIFY(WindowRegistry::instance().moved());
        auto* box = WindowTest::child<QCheckBox>(t, "chkLoadTipsAtStartup");
        QVERIFY(box->isChecked());
        QCOMPARE(box->toolTip(), u"Click to Disable the Tip of The Day Window From Starting Next Time"_s);
        click(t, "chkLoadTipsAtStartup");
        QCOMPARE(box->toolTip(), u"Click to Show the Tip of The Day Window Each time Velmora Software Starts"_s);
        QCOMPARE(Settings::get(ShellKeys::Tips), u"on"_s);   // the box alone stores nothing
        box->setChecked(true);   // a screen reader's toggle: the tip follows it too
        QCOMPARE(box->toolTip(), u"Click to Disable the Tip of The Day Window From Starting Next Time"_s);
        box->setChecked(false);
        click(t, "cmdOK");
        QVERIFY(!tip());
        QCOMPARE(Settings::get(ShellKeys::Tips), u"off"_s);

        WindowTest::closeProgram();
        QVERIFY(start());
        QVERIFY(!tip());
        QVERIFY(whileTipFromHelp([](frmTip* shown) { QCOMPARE(tipText(shown), u"One tip only"_s); }));
    }

    // Closing the tip takes a log-in window left out of sight with it, never one in use.
    void closingTheTipAndTheLogInWindow_data()
    {
        QTest::addColumn<bool>("changingUserInfo");
        QTest::newRow("left-over log-in window goes") << false;
        QTest::newRow("Change User Info being typed stays") << true;
    }
    void closingTheTipAndTheLogInWindow()
    {
        QFETCH(bool, changingUserInfo);
        fx();
        Settings::put(ShellKeys::Tips, u"off"_s);
        QVERIFY(start());
        auto* login = new Form4;
        WindowRegistry::instance().add(login);
        QPointer<Form4> guard(login);
        if (changingUserInfo) {
            login->setChangeUserInfoRole();
            login->show();
            QVERIFY(QTest::qWaitForWindowActive(login));
            QTest::mouseClick(WindowTest::child<QLineEdit>(login, "Text1"), Qt::LeftButton);
            WindowKeys::type(WindowTest::child<QLineEdit>(login, "Text1"), u"admin"_s);
        }
        QVERIFY(WindowRegistry::instance().show(u"frmTip"_s));
        click(tip(), "cmdOK");
        QVERIFY(!tip());
        if (changingUserInfo) {
            QTest::qWait(50);
            QVERIFY(guard && guard->isVisible());
            QCOMPARE(WindowTest::child<QLineEdit>(login, "Text1")->text(), u"ADMIN"_s);
        } else {
            QTRY_VERIFY(!WindowRegistry::instance().isLoaded(u"Form4"_s));
        }
    }

    void statisticsBox_data()
    {
        QTest::addColumn<int>("orders");
        QTest::addColumn<bool>("keysSet");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QString>("expectedCount");
        QTest::addColumn<int>("numberedBy");   // the step between order numbers
        QTest::newRow("empty database, nothing backed up") << 0 << false << true << QString() << 1;
        QTest::newRow("1,234 orders, backed up and restored") << 1234 << true << true << u"1,234"_s << 1;
        QTest::newRow("no printer: the rest is still said") << 1 << false << false << u"1"_s << 1;
        // Deleted orders leave gaps: the orders there are, not the highest number.
        QTest::newRow("numbers with gaps") << 25 << false << true << u"25"_s << 40;
    }
    // Ctrl+S: the twelve lines in one information box, the focus back in the main window's box.
    void statisticsBox()
    {
        QFETCH(int, orders);
        QFETCH(bool, keysSet);
        QFETCH(bool, printer);
        QFETCH(QString, expectedCount);
        QFETCH(int, numberedBy);
        fx();
        Settings::put(ShellKeys::Tips, u"off"_s);
        if (orders) {
            Database db;
            fixture().openWork(db);
            Database::WriteTransaction t(db);
            for (int i = 1; i <= orders; ++i)
                db.exec(u"INSERT INTO Tickwell (OrderID, UnitNumber) VALUES (?, ?)"_s, {i * numberedBy, u"U%1"_s.arg(i)});
            t.commit();
        }
        // The default "c:" is named by the folder that stands in for it.
        Expected e{expectedCount, u"the home folder "_s + QDir::toNativeSeparators(QDir::homePath()), u"Never - Never"_s, u"Never - Never"_s, u"Off"_s, u"On"_s, u"Off"_s, u"Office Laser"_s,
                   u"MM/DD/YYYY"_s};
        if (keysSet) {
            Settings::put(CommonKeys::BackupDrive, u"/media/usb"_s);
            Settings::put(CommonKeys::BackUpDate, u"14/12/2026"_s);
            Settings::put(CommonKeys::BackUpTime, u"5:30 PM"_s);
            Settings::put(CommonKeys::RestoreDate, u"15/12/2026"_s);
            Settings::put(CommonKeys::RestoreTime, u"8:15 AM"_s);
            Settings::put(ShellKeys::DupeCheck, u"False"_s);
            Settings::put(CommonKeys::AlertCheckStartUp, u"On"_s);
            Settings::put(CommonKeys::DateFormat, u"DD/MM/YYYY"_s);
            e.drive = u"/media/usb"_s;
            e.backUp = u"14/12/2026 - 5:30 PM"_s;
            e.restore = u"15/12/2026 - 8:15 AM"_s;
            e.dupe = u"Off"_s;
            e.alert = u"On"_s;
            e.dateFormat = u"DD/MM/YYYY"_s;
        }
        if (printer) {
            Printing::Test::simulatePrinters({u"Office Laser"_s}, u"Office Laser"_s);
        } else {
            Printing::Test::pretendNoPrinter();
            e.printer = u"None"_s;
        }
        QVERIFY(activated(start()));
        // The user label has a caption of its own: nobody logged in still reads Off.
        QVERIFY(!text("lblCurrentUser").isEmpty());
        QCOMPARE(w<QAction>("mnuStatistics")->shortcut(), QKeySequence(u"Ctrl+S"_s));
        dialogs().clear();
        w<QAction>("mnuStatistics")->trigger();
        QCOMPARE(dialogs().shown().size(), 1);
        const ScriptedDialogs::Shown& box = dialogs().shown().first();
        QCOMPARE(box.title, u"Velmora Software - Statistics & Other Useful Information"_s);
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.text, statistics(e));
        QCOMPARE(QApplication::focusWidget(), w<QLineEdit>("txtSetFocusToMe"));
    }

    // Logged in through the password protection, the box says it is on.
    void statisticsWithProtectionOn()
    {
        FixtureOptions o;
        o.protection = true;
        fx(o);
        Settings::put(ShellKeys::Tips, u"off"_s);
        QVERIFY(startAs(u"admin"_s, u"secret"_s));
        dialogs().clear();
        w<QAction>("mnuStatistics")->trigger();
        QCOMPARE(dialogs().shown().size(), 1);
        QVERIFY(dialogs().shown().first().text.contains(u"\r\nPassword Protection is turned On\r\n"_s));
    }
};

TW_PROGRAM_TEST_MAIN(TestTips)
#include "tst_tips.moc"
