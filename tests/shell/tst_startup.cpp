// Start-up, log-in, rights, idle log-out and exit, driven through the real windows.
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/FileMirror.h"
#include "shell/Keys.h"
#include "shell/Form4.h"
#include "shell/MainSettings.h"
#include "common/Program.h"
#include "shell/Schema.h"
#include "shell/Startup.h"
#include "support/Fixture.h"
#include "support/WindowTestCase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A window holding unsaved work: it asks before it closes, and stays when told No.
class AskingWindow final : public QWidget
{
public:
    // The object name is fixed, so this window can be told apart from the program's own windows
    // wherever windows are listed by name.
    AskingWindow() { setObjectName(QStringLiteral("AskingWindow")); }

protected:
    // Accepts the close at once when the main window says the exit is forced. Any other close asks
    // through the dialogs instance, so under scripted dialogs the scripted answer, or an
    // unexpected-box report, decides it.
    void closeEvent(QCloseEvent* event) override
    {
        // With no main window the forced-exit check is skipped and the question is always asked.
        if (mainWindow() && mainWindow()->isForcedExit()) {
            event->accept();
            return;
        }
        // Only Yes lets the window go. No, or any other answer, ignores the event and the window
        // stays on screen.
        if (Dialogs::instance().msgBox(QStringLiteral("Close without saving?"), MsgButtons::YesNo) == MsgAnswer::vbYes)
            event->accept();
        else
            event->ignore();
    }
};

// A window that will not close at all.
class StubbornWindow final : public QWidget
{
public:
    StubbornWindow() { setObjectName(QStringLiteral("StubbornWindow")); }

protected:
    // Every close is refused, so only deletion removes this window.
    // idleLogOutAsksNothingAndLeavesNoWindowOpen expects it gone once deferred deletes run, so the
    // log-out has to delete it rather than close it.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};


// Root reads every file whatever its rights: for as long as this lives, this thread reads only
// what the rights let it, as any other user does.
class RightsHold final
{
public:
    // Does nothing unless the effective user id is 0 and the current capabilities can be read. It
    // then clears only the two file-access override bits from the effective set and leaves the
    // permitted and inheritable sets alone, so the destructor can raise them again.
    RightsHold()
    {
        // capget fills m_saved with both data words of the version 3 layout for the thread named
        // in m_header. If it fails, m_dropped stays false and nothing is changed or restored.
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Works on a copy, so m_saved keeps the untouched sets for the destructor.
        __user_cap_data_struct held[2] = {m_saved[0], m_saved[1]};
        // Both capability numbers are below 32, so both bits are in the first data word. Only the
        // effective set changes, and the permitted set still allows the later capset in the
        // destructor.
        held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Records whether anything has to be put back. A refused capset leaves the thread's rights
        // as they were and the destructor does nothing.
        m_dropped = ::syscall(SYS_capset, &m_header, held) == 0;
    }
    // Restores the sets read in the constructor, and only when they were lowered.
    ~RightsHold()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the same sets a second time, so the type cannot be copied or assigned.
    RightsHold(const RightsHold&) = delete;
    RightsHold& operator=(const RightsHold&) = delete;

private:
    // Version 3 header with pid 0, so both calls act on the calling thread only. That is why the
    // comment above speaks of this thread, not the whole process.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Zeroed until capget fills them.
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};

} // namespace

using namespace WindowTest;

// Each slot drives the program through its real start, windows and exit. cleanup() calls endTest()
// after every slot, including data rows, so the next row begins from a fresh start.
class TestStartup final : public WindowTestCase
{
    Q_OBJECT

private:
    // Logs the administrator in with the idle log-out set to one minute; the main window or null.
    Form1* logInWithOneMinuteTimer()
    {
        // Null when the start never reached the log-in window, for example when it ended on a
        // missing file.
        Form4* login = startToLogIn();
        if (!login)
            return nullptr;
        // Check5 turns the idle log-out on. Index 0 of cmbLogOutSelection is the one-minute entry,
        // whose text logInIgnoresCaseAndBlanks checks as "1  Minute Log Out".
        WindowTest::child<QCheckBox>(login, "Check5")->setChecked(true);
        WindowTest::child<QComboBox>(login, "cmbLogOutSelection")->setCurrentIndex(0);
        logIn(login, QStringLiteral("admin"), QStringLiteral("secret"));
        // Null when no main window appeared after the log-in.
        return waitForMainWindow();
    }

    // work.mdb as the first release made it, with `orders` orders.
    static bool makeFirstRelease(const QString& work, int orders)
    {
        // The current work.mdb has to go first. If it cannot be removed, nothing is created and
        // the caller's QVERIFY fails.
        if (!QFile::remove(work))
            return false;
        {
            Database db;
            // Only the first schema step is applied, so the file stays at the earliest version and
            // the next start has every later step to run. The handle is scoped, so it is gone
            // before addOrders opens its own.
            db.create(work, workSchemaSteps().mid(0, 1));
        }
        addOrders(work, orders);
        return true;
    }

    // Starts to the main window, noting each busy box the start showed ("objectName: its label"),
    // in the order they came.
    bool startWatchingBusyBoxes(QStringList* shown)
    {
        // A zero-interval timer fires on every pass of the event loop while the start lets events
        // run, so even a busy box shown only briefly is caught.
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [shown] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QProgressDialog*>(w);
                // The key joins object name and label. The same box with a new label counts as a
                // new entry, while one name and label pair is noted only once, in the order first
                // seen.
                const QString seen = box ? box->objectName() + QStringLiteral(": ") + box->labelText() : QString();
                // Hidden progress dialogs and other top-level widgets are skipped.
                if (box && box->isVisible() && !shown->contains(seen))
                    *shown << seen;
            }
        });
        // The timer is local, so it dies when this function returns and the lambda never touches
        // `shown` after the call.
        watch.start();
        return startToMainWindow() != nullptr;
    }

    static void addOrders(const QString& path, int count)
    {
        // Opens the existing file. The orders table must already exist, which the fixture's
        // work.mdb and makeFirstRelease's first step provide.
        Database db;
        db.open(path);
        // All inserts go into one write transaction committed at the end, so thousands of orders
        // cost a single commit.
        Database::WriteTransaction t(db);
        // OrderID runs from 1 to count, with UnitNumber "U" plus the same number. For example,
        // count 3 gives (1, U1), (2, U2) and (3, U3). A count of 0 inserts nothing.
        for (int i = 1; i <= count; ++i)
            db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber) VALUES (?, ?)"), {i, QStringLiteral("U%1").arg(i)});
        t.commit();
    }

    // work.mdb with `orders` orders, mirrored into File BackUp; its path, empty when the mirror failed.
    static QString mirroredWork(const Fixture& f, int orders)
    {
        // Orders are added to the live file before mirroring, so the copy in File BackUp holds
        // them too.
        const QString work = f.file(QStringLiteral("work.mdb"));
        addOrders(work, orders);
        // Any outcome but Mirrored, such as Refused or Skipped, gives an empty path. Every caller
        // checks that the path is not empty.
        return FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Mirrored ? work : QString();
    }

    static QByteArray readFile(const QString& path)
    {
        // A missing or unreadable file reads as an empty array, so it compares equal to an empty
        // file.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static qint64 rows(const QString& path, const char* table)
    {
        // Counts through a fresh handle, so the result reflects what is on disk now, not any
        // handle the program holds open.
        Database db;
        db.open(path);
        // The table name is quoted with double quotes. Callers pass only the fixed names Tickwell,
        // UsersId and the like.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromLatin1(table))).toLongLong();
    }

    // Empties a database the way the fixtures of the mirror need: "zero bytes", "no tables" (a
    // valid file of another program) or "rows deleted".
    static void spoil(const QString& path, const QString& how)
    {
        // The file is cut to zero bytes but stays in place, so it reads as empty, not as missing.
        // A QVERIFY failing inside this void helper returns only from the helper, and the calling
        // test goes on.
        if (how == QLatin1String("zero bytes")) {
            QFile f(path);
            QVERIFY(f.resize(0));
        } else if (how == QLatin1String("no tables")) {
            // Replaced by a real database that has no schema steps and holds one foreign table. It
            // opens as a database but has neither the orders nor the users table.
            QVERIFY(QFile::remove(path));
            Database db;
            db.create(path, {});
            db.exec(QStringLiteral("CREATE TABLE Other (x)"));
            db.exec(QStringLiteral("INSERT INTO Other VALUES (1)"));
        } else if (how == QLatin1String("garbage")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(8192, '\x5a'));
        } else {
            // Any other word lands here, a misspelt one too: it deletes every row of UsersId for a
            // users.mdb path and of Tickwell for anything else.
            Database db;
            db.open(path);
            db.exec(path.endsWith(QLatin1String("users.mdb")) ? QStringLiteral("DELETE FROM UsersId") : QStringLiteral("DELETE FROM Tickwell"));
        }
    }

    // Overwrites one page of the database at `path`: "header" the first, "public tasks" the shared
    // tasks' table, "work order leaf" a leaf of the orders' table that counting them never reads.
    static bool damagePage(const QString& path, const QString& where)
    {
        // Page 1 is the default, so "header" and any unknown word overwrite the first page.
        qint64 page = 1, size = 0;
        {
            Database db;
            db.open(path);
            // The page size comes from the file itself, so the offset below matches whatever size
            // the database was made with.
            size = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            // rootpage is the page number of the table's b-tree root.
            if (where == QLatin1String("public tasks"))
                page = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'PublicTask'")).toLongLong();
            else if (where == QLatin1String("work order leaf"))
                page = db.scalar(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Tickwell' AND pagetype = 'leaf' "
                                                "ORDER BY pageno DESC LIMIT 1"))
                           .toLongLong();
        }
        // The Database handle above is already out of scope when the raw bytes are written.
        QFile file(path);
        // Page numbers start at 1, so the offset is (page - 1) * size. For example, with a page
        // size of 4096 and page 5, 4096 bytes are written from byte 16384. If the lookup gives 0
        // or less, nothing is written and false comes back.
        return page > 0 && file.open(QIODevice::ReadWrite) && file.seek((page - 1) * size)
            && file.write(QByteArray(int(size), '\x5a')) == size;
    }

    static void addTasks(const QString& path, int count)
    {
        // Unlike addOrders, each task is its own statement with no enclosing transaction. Every
        // row gets the same fixed date and a name "Task 1" up to "Task count".
        Database db;
        db.open(path);
        for (int i = 1; i <= count; ++i)
            db.exec(QStringLiteral("INSERT INTO PublicTask (TaskName, TaskDate) VALUES (?, '2026-12-01')"),
                    {QStringLiteral("Task %1").arg(i)});
    }

private Q_SLOTS:
    // Runs after every slot and after every data row.
    void cleanup() { endTest(); }

    // With the fixture's default options, protection is off, so the start needs no log-in.
    void protectionOffOpensMainWindowWithoutLogIn()
    {
        Fixture& f = fx();
        // Cleared before the start, so the counts below see only the boxes this start shows.
        f.dialogs().clear();
        Form1* main = startToMainWindow();
        QVERIFY(main);
        QVERIFY(!loginWindow());
        // An empty user label, because nobody logged in.
        QCOMPARE(text("LabelMainArray_17"), QString());
        QVERIFY(!visible("lblCurrentUser"));
        QVERIFY(visible("MnuSettings"));
        QVERIFY(enabled("cmdNewWorkOrder"));
        // The failure message lists every box the scripted dialogs did not expect.
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
        // The unconfigured company is reminded once.
        QCOMPARE(f.dialogs().texts().count(), 1);
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Setup Your Company Information"));
        // The start sets the web update flag to "not" and saves it.
        QCOMPARE(Settings::get(QStringLiteral("downloadready"), QStringLiteral("download")), QStringLiteral("not"));
    }

    void emptySettingsGiveTheDefaults()
    {
        fx();
        // "ready" before the start, so the check at the end proves the start wrote "not" over it.
        Settings::put(QStringLiteral("downloadready"), QStringLiteral("download"), QStringLiteral("ready"));
        Form1* main = startToMainWindow();
        QVERIFY(main);
        // With no stored company name, both the field and the window title show the placeholder
        // text.
        QCOMPARE(main->strCompanyName, QStringLiteral("No Company Name Entered"));
        QCOMPARE(text("txtPropertyName"), QStringLiteral("No Company Name Entered"));
        QCOMPARE(text("Label1"), QStringLiteral("Unit Number"));
        QCOMPARE(text("cmdFindUnitNumber"), QStringLiteral("Find By &Unit Number"));
        QCOMPARE(text("mnuScreenByUnit"), QStringLiteral("Screen By Unit Number - ALL Dates"));
        QCOMPARE(text("mnuMultipleAndSingleProperty"), QStringLiteral("Switch To Multiple Property Support"));
        QVERIFY(!visible("txtPropertyName"));
        QVERIFY(main->statusBar()->isHidden());
        QCOMPARE(main->strDateFormat, QStringLiteral("MM/DD/YYYY"));
        QCOMPARE(text("mnuChangeDateFormat"), QStringLiteral("Change Date Format To DD/MM/YYYY"));
        QCOMPARE(text("mnuExitConfirmation"), QStringLiteral("Exit Confirmation is ON"));
        QVERIFY(main->blDupeCheck);
        QVERIFY(checked("mnuDupeWorkOrderCheck"));
        QVERIFY(checked("mnuUSCanadianDollar"));
        QVERIFY(checked("mnuPrinterEntireReport"));
        // The stored colour keeps red in the low byte. 0xFFFFC0 has low byte C0, so the window
        // paints red C0, green FF, blue FF, as the next line checks.
        QCOMPARE(main->backgroundColor, 0xFFFFC0L);
        QCOMPARE(main->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xFF));
        QCOMPARE(main->windowTitle(), QStringLiteral("No Company Name Entered  -  Date: 12/15/2026"));
        // Section and key in other letter cases find the same value, so the lookups ignore case.
        QCOMPARE(Settings::get(QStringLiteral("DOWNLOADREADY"), QStringLiteral("Download")), QStringLiteral("not"));
    }

    // Every command of the main window is wired: something listens to each, also after New and
    // Cancel, which hold and release menus of their own, and they are enabled. The user accounts
    // command comes with its own window.
    void everyCommandIsWired()
    {
        // Default options: the main window comes up without a log-in.
        fx();
        Form1* main = startToMainWindow();
        QVERIFY(main);
        // QObject::receivers() is protected; a pointer to it taken through a derived class is not.
        struct SignalPeek : QObject
        {
            // &SignalPeek::receivers names QObject's protected member through a derived class,
            // which the language allows. The resulting pointer to member can then be called on any
            // QObject, not only on a SignalPeek.
            static int receiversOf(const QObject* o, const char* signal) { return (o->*(&SignalPeek::receivers))(signal); }
        };
        // A command nothing listens to would do nothing when chosen.
        const auto unavailable = [main] {
            QStringList names;
            for (const QAction* a : main->findChildren<QAction*>())
                if (!a->menu() && !a->isSeparator() && !a->objectName().isEmpty()
                    && SignalPeek::receiversOf(a, SIGNAL(triggered(bool))) + SignalPeek::receiversOf(a, SIGNAL(toggled(bool))) == 0)
                    names << a->objectName();
            // Empty when every command is wired, which is what both QCOMPAREs below expect.
            return names;
        };
        // First check, before any command has been used.
        QCOMPARE(unavailable(), QStringList());
        // The same command twice: the first click acts as New and the second as Cancel, which
        // leaves the window in the state after both.
        mainWindow()->cmdNewWorkOrder_Click();
        mainWindow()->cmdNewWorkOrder_Click();
        // The menus held and released by New and Cancel must leave every command still wired.
        QCOMPARE(unavailable(), QStringList());
        // Each name is passed as the failure message, so a failure names the disabled command.
        for (const char* n : {"mnuStatistics", "mnuTips", "mnuBackup", "mnuNewWorkOrder", "mnuUserSetup"})
            QVERIFY2(enabled(n), n);
    }

    void oddSettingsFollowTheirRules()
    {
        fx();
        const QString s = QStringLiteral("Startupvalues");
        // An empty label blanks Label1 and leaves gaps in the texts built from it: "Find " and
        // "Screen By  - ALL Dates", with two spaces where the label was.
        Settings::put(s, QStringLiteral("UnitNumberLabel"), QString());
        // An empty MultipleProperty turns multiple-property support on: the menu offers the switch
        // back to single, and the property name field shows.
        Settings::put(s, QStringLiteral("MultipleProperty"), QString());
        // 3 is neither 1 (ON) nor 2 (OFF, as exitWithoutConfirmation stores it). It is kept as 3
        // while the menu still reads ON.
        Settings::put(s, QStringLiteral("ExitConfirmation"), QStringLiteral("3"));
        // A section number outside the menu's choices leaves all four print entries unchecked,
        // while the number itself is kept.
        Settings::put(s, QStringLiteral("ReportSection"), QStringLiteral("5"));
        // A format that is neither menu choice is kept as stored, and the menu still offers
        // DD/MM/YYYY.
        Settings::put(s, QStringLiteral("DateFormat"), QStringLiteral("YYYY-MM-DD"));
        Settings::put(s, QStringLiteral("WOFontSize"), QStringLiteral("abc"));   // damaged: its default, not a stopped load
        Settings::put(s, QStringLiteral("strCompanyName"), QStringLiteral("Harbour View"));
        Form1* main = startToMainWindow();
        QVERIFY(main);
        QCOMPARE(text("Label1"), QString());
        QCOMPARE(text("mnuScreenByUnit"), QStringLiteral("Screen By  - ALL Dates"));
        QCOMPARE(text("cmdFindUnitNumber"), QStringLiteral("Find "));
        QCOMPARE(text("mnuMultipleAndSingleProperty"), QStringLiteral("Switch To Single Property Support"));
        QVERIFY(visible("txtPropertyName"));
        QCOMPARE(text("mnuExitConfirmation"), QStringLiteral("Exit Confirmation is ON"));
        QCOMPARE(main->bytExitConfirmation, 3);
        QCOMPARE(main->bytReportSection, 5);
        for (const char* n : {"mnuPrinterEntireReport", "mnuPrintTopSectionOnly", "mnuPrintBottomSectionOnly", "mnContractorReport"})
            QVERIFY2(!checked(n), n);
        QVERIFY(checked("mnuFontsize10"));
        QCOMPARE(main->strDateFormat, QStringLiteral("YYYY-MM-DD"));
        QCOMPARE(text("mnuChangeDateFormat"), QStringLiteral("Change Date Format To DD/MM/YYYY"));
        QVERIFY(visible("mnu3day"));
    }

    void damagedNumbersAreTheirDefaults_data()
    {
        // Non-finite values and a value too large for any whole-number field, each stored as text.
        QTest::addColumn<QString>("stored");
        QTest::newRow("nan") << "nan";
        QTest::newRow("-nan") << "-nan";
        QTest::newRow("inf") << "inf";
        QTest::newRow("-inf") << "-inf";
        QTest::newRow("1e300") << "1e300";
    }

    void damagedNumbersAreTheirDefaults()
    {
        QFETCH(QString, stored);
        // settingNumber gives the default 10 for every row.
        QCOMPARE(settingNumber(stored, 10), 10);
        // settingFlag falls back to false only on the two NaN rows. "inf", "-inf" and "1e300" read
        // as true, as any non-zero number would.
        QCOMPARE(settingFlag(stored, false), !stored.contains(QLatin1String("nan")));
        fx();
        const QString s = QStringLiteral("Startupvalues");
        // The same damaged text goes into five numeric settings. The checks below expect the
        // default font size, colour, exit confirmation (1) and currency.
        for (const char* key : {"WOFontSize", "DaysOpen", "varBackGroundColor", "ExitConfirmation", "CurrencyType"})
            Settings::put(s, QString::fromLatin1(key), stored);
        Form1* main = startToMainWindow();
        QVERIFY(main);
        QVERIFY(checked("mnuFontsize10"));
        QCOMPARE(main->backgroundColor, 0xFFFFC0L);
        QCOMPARE(main->bytExitConfirmation, 1);
        QVERIFY(checked("mnuUSCanadianDollar"));
    }

    void hugeTextsAreClippedToTheirFields()
    {
        fx();
        const QString s = QStringLiteral("Startupvalues");
        // 30 * 1024 * 1024, that is 31,457,280 characters. The start must clip it, not fail on it.
        Settings::put(s, QStringLiteral("strCompanyName"), QString(30 * 1024 * 1024, u'W'));
        Settings::put(s, QStringLiteral("UnitNumberLabel"), QString(100000, u'W'));
        Settings::put(s, QStringLiteral("strWorkOrderMessage"), QString(100000, u'W'));
        Form1* main = startToMainWindow();
        QVERIFY(main);
        // The longest a property's row stores: name 43, message 600.
        QCOMPARE(main->strCompanyName, QString(43, u'W'));
        QCOMPARE(main->windowTitle(), QString(43, u'W') + QStringLiteral("  -  Date: 12/15/2026"));
        // The unit label keeps its first 50 characters.
        QCOMPARE(text("Label1"), QString(50, u'W'));
        QCOMPARE(main->strWorkOrderMessage.size(), 600);
    }

    void longUnitLabelIsCutOnTheFindButton()
    {
        fx();
        // The label is 23 characters long. The button keeps its first 15, "Customer Accoun", after
        // "Find ", giving 20 characters in all.
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("UnitNumberLabel"), QStringLiteral("Customer Account Number"));
        QVERIFY(startToMainWindow());
        QCOMPARE(text("cmdFindUnitNumber"), QStringLiteral("Find Customer Accoun"));
        // The menu entry takes the whole label.
        QCOMPARE(text("MnuMOveOutUnit"), QStringLiteral("Move Out Customer Account Number"));
    }

    void missingFiles_data()
    {
        // The file removed from the installation folder.
        QTest::addColumn<QString>("file");
        // Whether its copy in File BackUp stays.
        QTest::addColumn<bool>("inMirror");
        QTest::addColumn<QString>("title");   // empty: copied back silently
        // Whether the start goes on to the log-in.
        QTest::addColumn<bool>("goesOn");
        // Only a file with its mirror copy intact comes back without a box.
        QTest::newRow("work.mdb from the mirror") << "work.mdb" << true << QString() << true;
        QTest::newRow("users.mdb gone") << "users.mdb" << false << "users.mdb is missing - A Required File Is Missing" << false;
        QTest::newRow("work.mdb gone") << "work.mdb" << false << "work.mdb is missing - A Required File Is Missing" << false;
        // Missing helper files are told and the start goes on. A missing database ends it.
        QTest::newRow("updater gone") << "Updater.exe" << false << "Updater.exe is missing - Needed for Web Updates" << true;
        QTest::newRow("tips gone") << "TIPOFDAY.vlm" << false << "TIPOFDAY.vlm is missing - Needed for Tip Of The Day Window" << true;
    }

    void missingFiles()
    {
        QFETCH(QString, file);
        QFETCH(bool, inMirror);
        QFETCH(QString, title);
        QFETCH(bool, goesOn);
        FixtureOptions o;
        // Protection on, so a start that goes on reaches the log-in window.
        o.protection = true;
        Fixture& f = fx(o);
        QFile::remove(f.file(file));
        if (!inMirror)
            QFile::remove(f.file(QStringLiteral("File BackUp/") + file));
        // Main returns whether the start goes on, and Program::ended() is true exactly when it
        // does not.
        const bool started = Startup::Main();
        QCOMPARE(started, goesOn);
        QCOMPARE(Program::ended(), !goesOn);
        // The file is back only when it was copied from the mirror.
        QCOMPARE(QFile::exists(f.file(file)), inMirror);
        if (title.isEmpty()) {
            QVERIFY(f.dialogs().shown().isEmpty());
        } else {
            // Exactly one box, with the expected title and a critical icon.
            QCOMPARE(f.dialogs().shown().size(), 1);
            QCOMPARE(f.dialogs().shown().first().title, title);
            QCOMPARE(f.dialogs().shown().first().icon, MsgIcon::Critical);
        }
        if (goesOn)
            QVERIFY(QTest::qWaitFor([] { return loginWindow() && loginWindow()->isVisible(); }, 3000));
        else
            QVERIFY(!loginWindow());
    }

    void secondCopyIsRefused()
    {
        FixtureOptions o;
        o.protection = true;
        o.withPrograms = true;
        Fixture& f = fx(o);
        // withPrograms must have put the real executable in the folder.
        QVERIFY(QFile::exists(f.file(QStringLiteral("Tickwell.exe"))));
        // The first copy: the real program, waiting at its log-in window.
        const QString tmpBase = f.scratch(QStringLiteral("tmp"));
        QDir().mkpath(tmpBase);
        QProcess first;
        // The child gets an offscreen display and its own temporary and config folders under the
        // fixture's scratch area, so its lock lands where this test can find it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), tmpBase);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), f.scratch(QStringLiteral("config")));
        first.setProcessEnvironment(env);
        first.start(f.file(QStringLiteral("Tickwell.exe")), {});
        QVERIFY(first.waitForStarted());
        // The lock folder is the temporary base plus "/tickwell-" and the real user id. For uid
        // 1000 that gives ".../tmp/tickwell-1000".
        const QString lockFolder = tmpBase + QStringLiteral("/tickwell-%1").arg(::getuid());
        // Any file appearing in that folder is taken as the first copy holding its lock. The test
        // waits up to 10 seconds.
        QVERIFY(QTest::qWaitFor([&] { return !QDir(lockFolder).entryList(QDir::Files).isEmpty(); }, 10000));
        // This process uses the same folder, so its own start meets the first copy's lock.
        Environment::setTempFolder(lockFolder);

        // The second start is refused with one box and never reaches the log-in.
        QVERIFY(!Startup::Main());
        QCOMPARE(f.dialogs().texts(),
                 QStringList{QStringLiteral("VELMORA is Already running! If not already running wait a moment after closing.")});
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Ending....."));
        QVERIFY(!loginWindow());
        // terminate() sends SIGTERM. The child must end within 10 seconds.
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    // The usual temporary folder taken by someone else: the start says which folder it uses.
    void temporaryFolderFallbackIsSaid()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        const QString base = f.scratch(QStringLiteral("tmp"));
        const QString cache = f.scratch(QStringLiteral("cache"));
        QVERIFY(QDir().mkpath(base) && QDir().mkpath(cache));
        // The usual folder name, tickwell-<uid>, is made a link that points back at the base
        // folder, so something that is not a plain folder stands in its place.
        QVERIFY(QFile::link(base, base + QStringLiteral("/tickwell-%1").arg(::getuid())));
        // The old values are kept to put back right after Main, before any check. A failing
        // QVERIFY returns at once and would otherwise leave them changed for later slots.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("TMPDIR", QFile::encodeName(base));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        // With XDG_RUNTIME_DIR unset, the expected fallback is the tickwell-tmp folder under
        // XDG_CACHE_HOME.
        qunsetenv("XDG_RUNTIME_DIR");
        // An empty folder lets Main choose its temporary folder again from the environment.
        Environment::setTempFolder(QString());
        const bool started = Startup::Main();
        qputenv("TMPDIR", oldTmp);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("XDG_CACHE_HOME", oldCache);
        QVERIFY(started);
        // The fallback path is the cache folder plus "/tickwell-tmp".
        QCOMPARE(Environment::tempFolder(), cache + QStringLiteral("/tickwell-tmp"));
        // One box, which names both the reason and the folder used instead.
        QCOMPARE(f.dialogs().shown().size(), 1);
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Temporary Folder"));
        const QString text = f.dialogs().shown().first().text;
        QVERIFY2(text.contains(QStringLiteral("a link stands in its place"))
                     && text.contains(cache + QStringLiteral("/tickwell-tmp is used instead")),
                 qPrintable(text));
        QVERIFY(QTest::qWaitFor([] { return loginWindow() && loginWindow()->isVisible(); }, 3000));
    }

    void logInIgnoresCaseAndBlanks_data()
    {
        // The combo box index picked before the log-in.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("wording");
        // Index 0 is one minute, in the singular. Index 29 is thirty, in the plural.
        QTest::newRow("1 minute") << 0 << " minute. Velmora will log you out";
        QTest::newRow("30 minutes") << 29 << " minutes. Velmora will log you out";
    }

    void logInIgnoresCaseAndBlanks()
    {
        QFETCH(int, entry);
        QFETCH(QString, wording);
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        // The four flags are, in order, print, add, edit and admin, as rights() passes them. MARIA
        // gets every right but admin.
        f.addUser(QStringLiteral("MARIA"), QStringLiteral("PW42"), true, true, true, false);
        Form4* login = startToLogIn();
        QVERIFY(login);
        // Thirty entries, 1 to 30 minutes. The single-digit entry is padded with a second space.
        QCOMPARE(WindowTest::child<QComboBox>(login, "cmbLogOutSelection")->count(), 30);
        QCOMPARE(WindowTest::child<QComboBox>(login, "cmbLogOutSelection")->itemText(0), QStringLiteral("1  Minute Log Out"));
        QCOMPARE(WindowTest::child<QComboBox>(login, "cmbLogOutSelection")->itemText(29), QStringLiteral("30 Minute Log Out"));
        WindowTest::child<QCheckBox>(login, "Check5")->setChecked(true);
        WindowTest::child<QComboBox>(login, "cmbLogOutSelection")->setCurrentIndex(entry);
        // Lower case and blanks at either end still match MARIA and PW42.
        logIn(login, QStringLiteral(" maria"), QStringLiteral("pw42 "));
        QVERIFY(QTest::qWaitFor([] { return mainWindow() && mainWindow()->isVisible(); }, 5000));
        // The first box shown after the log-in is its success notice.
        const ScriptedDialogs::Shown& box = f.dialogs().shown().first();
        QCOMPARE(box.title, QStringLiteral("Successfull Log-In"));
        QVERIFY2(box.text.startsWith(QStringLiteral("You have successfully Logged in as MARIA.\r\n\r\nYou have also enabled the Log Out timer for ")
                                     + QString::number(entry + 1) + wording),
                 qPrintable(box.text));
        Form1* main = mainWindow();
        QVERIFY(main->LogMeOut);
        // Minutes are index + 1 while the saved setting keeps the index. For example, entry 29
        // gives 30 minutes and a stored "29".
        QCOMPARE(main->bytTimerSelection, entry + 1);
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("bytLogOutTimer")), QString::number(entry));
        QCOMPARE(text("LabelMainArray_17"), QStringLiteral("MARIA"));
        QCOMPARE(text("lblCurrentUser"), QStringLiteral("Current User:    MARIA"));
        // The log-in window must be gone before the idle timer is expected to run.
        QVERIFY(QTest::qWaitFor([] { return !loginWindow(); }, 3000));
        QTRY_VERIFY(main->idleTimer()->isActive());
    }

    void logInWithoutTimerKeepsTheSavedChoice()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        // A saved index of 7 is preselected in the combo box.
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("bytLogOutTimer"), QStringLiteral("7"));
        Form4* login = startToLogIn();
        QVERIFY(login);
        QCOMPARE(WindowTest::child<QComboBox>(login, "cmbLogOutSelection")->currentIndex(), 7);
        // Check5 is left off, so the timer is not enabled and the success text has no timer part.
        logIn(login, QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(QTest::qWaitFor([] { return mainWindow() != nullptr; }, 5000));
        QCOMPARE(f.dialogs().shown().first().text, QStringLiteral("You have successfully Logged in as ADMIN"));
        // A log-in without the timer leaves the saved choice as it was.
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("bytLogOutTimer")), QStringLiteral("7"));
        QVERIFY(!mainWindow()->LogMeOut);
    }

    void wrongCredentialsFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "admin" << "nope";
        // A real user's name with another user's password.
        QTest::newRow("another user's password") << "maria" << "secret";
        QTest::newRow("unknown user") << "nobody" << "secret";
    }

    void wrongCredentialsFail()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        // MARIA holds only the print right.
        f.addUser(QStringLiteral("MARIA"), QStringLiteral("PW42"), true, false, false, false);
        Form4* login = startToLogIn();
        QVERIFY(login);
        logIn(login, name, password);
        QCOMPARE(f.dialogs().shown().size(), 1);
        const ScriptedDialogs::Shown& box = f.dialogs().shown().first();
        QCOMPARE(box.title, QStringLiteral("Log-In Failed"));
        // Every cause gets the same "does not exist" wording with the name in upper case, so the
        // box never tells a wrong password from an unknown name.
        QCOMPARE(box.text, QStringLiteral("The User Name: (") + name.toUpper()
                               + QStringLiteral(") does not exist. Please try again. If you still can't log In please consult your administrator."));
        // The password is never echoed, in any letter case.
        QVERIFY(!box.text.contains(password.toUpper()));
        QVERIFY(login->isVisible());
        // Both boxes are emptied after a failed attempt.
        QCOMPARE(WindowTest::child<QLineEdit>(login, "Text1")->text(), QString());
        QCOMPARE(WindowTest::child<QLineEdit>(login, "Text2")->text(), QString());
        QVERIFY(!mainWindow());
    }

    void emptyBoxesAreRefused()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        Form4* login = startToLogIn();
        QVERIFY(login);
        // A name of blanks only counts as empty, since the name is trimmed before the check.
        logIn(login, QStringLiteral("   "), QStringLiteral("x"));
        QCOMPARE(f.dialogs().texts(), QStringList{QStringLiteral("Both text boxes must be completed.")});
    }

    void plainTextPasswordsAreRehashedWhenUsersMdbOpens()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        // Legacy rows as older files hold them, in lower case: the log-in box says "Not case sensitive".
        f.addUser(QStringLiteral("oldrow"), QStringLiteral("legacy"), true, false, false, false, true);
        f.addUser(QStringLiteral("OTHER"), QStringLiteral("PLAIN"), true, false, false, false, true);
        Form4* login = startToLogIn();
        QVERIFY(login);
        {
            Database db;
            db.open(f.file(QStringLiteral("users.mdb")));
            // Already at the log-in window, before any log-in, no password is left outside the
            // argon2id form, so the rehash happens when users.mdb is opened.
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM UsersId WHERE UserPassword NOT LIKE '$argon2id$%'")).toInt(), 0);
        }
        logIn(login, QStringLiteral("oldrow"), QStringLiteral("legacy"));
        QVERIFY(QTest::qWaitFor([] { return mainWindow() != nullptr; }, 5000));
        // The name is shown as stored, in lower case, unlike the upper-cased MARIA in
        // logInIgnoresCaseAndBlanks.
        QCOMPARE(f.dialogs().shown().first().text, QStringLiteral("You have successfully Logged in as oldrow"));
    }

    void changeUserInfoAdmitsOnlyAdministrators()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        // EDITOR has print, add and edit rights but is not an administrator.
        f.addUser(QStringLiteral("EDITOR"), QStringLiteral("PW"), true, true, true, false);
        Form4* login = startToLogIn();
        QVERIFY(login);
        logIn(login, QStringLiteral("editor"), QStringLiteral("pw"));
        QVERIFY(QTest::qWaitFor([] { return mainWindow() && !loginWindow(); }, 5000));
        // The dialogs are cleared only once the main window's start timers are done, so the count
        // below sees nothing but the refusal.
        QTRY_VERIFY(startupTimersDone(mainWindow()));
        f.dialogs().clear();

        // A second log-in window in the change-user-info role, registered silently and loaded as
        // the program would load it.
        auto* again = new Form4;
        WindowRegistry::instance().add(again, WindowRegistry::Activity::Silent);
        again->setChangeUserInfoRole();
        QVERIFY(again->load());
        again->show();
        auto* loginTimer = again->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(loginTimer);
        // Timer1 has to run out first. The visibility check below then shows that it closed
        // nothing in this role.
        QTRY_VERIFY(!loginTimer->isActive());
        QVERIFY(again->isVisible());   // the timer has run and did nothing in this role
        logIn(again, QStringLiteral("editor"), QStringLiteral("pw"));
        // A valid editor still gets exactly one refusal box, because the role admits
        // administrators only.
        QCOMPARE(f.dialogs().shown().size(), 1);
        QVERIFY(f.dialogs().shown().first().text.startsWith(
            QStringLiteral("The User Name: (EDITOR) does not exist, or you don't have Administrative rights.")));
        QCOMPARE(text("LabelMainArray_17"), QStringLiteral("EDITOR"));
        QCOMPARE(text("Text3"), QStringLiteral("yes"));
        QCOMPARE(text("txtIfAdmin"), QString());
        // The role's Exit closes only this window. The program and its main window stay.
        QTest::mouseClick(WindowTest::child<QPushButton>(again, "Command2"), Qt::LeftButton);   // Exit leaves the program running
        QVERIFY(!Program::ended());
        QVERIFY(mainWindow()->isVisible());
    }

    void rights_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("admin");
        // Each row adds one right to the row before it, up to the administrator.
        QTest::newRow("no rights") << false << false << false << false;
        QTest::newRow("print") << true << false << false << false;
        QTest::newRow("print and add") << true << true << false << false;
        QTest::newRow("editor") << true << true << true << false;
        QTest::newRow("administrator") << true << true << true << true;
    }

    void rights()
    {
        QFETCH(bool, print);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(bool, admin);
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        f.addUser(QStringLiteral("WORKER"), QStringLiteral("PW"), print, add, edit, admin);
        Form4* login = startToLogIn();
        QVERIFY(login);
        logIn(login, QStringLiteral("worker"), QStringLiteral("pw"));
        Form1* main = waitForMainWindow();
        QVERIFY(main);

        // An administrator passes every check below whatever the other flags.
        const bool restricted = !admin;
        // Hidden for everyone but editors and administrators.
        for (const char* n : {"mnuBackup", "mnuRestore", "MnuSettings", "mnuPrintInvoice", "upCallInDate", "UpDown1"})
            QVERIFY2(visible(n) == (!restricted || edit), n);
        // Hidden for everyone but administrators.
        for (const char* n : {"mnuInventoryTallix", "mnuInventoryReduction"})
            QVERIFY2(visible(n) == !restricted, n);
        // For example, the "print and add" row shows and enables New, disables Update and
        // Priority, locks the unit number and order text, locks Taken By, and enables Print.
        QCOMPARE(visible("mnuNewWorkOrder"), !restricted || add || edit);
        QCOMPARE(enabled("cmdNewWorkOrder"), !restricted || add || edit);
        QCOMPARE(enabled("cmdUpdateRecord"), !restricted || edit);
        QCOMPARE(enabled("ckPriority"), !restricted || edit);
        QCOMPARE(WindowTest::isLocked(main, QStringLiteral("txtUnitNumber")), restricted && !edit);
        QCOMPARE(WindowTest::isLocked(main, QStringLiteral("txtWorkOrderToBeDone")), restricted && !edit);
        QCOMPARE(WindowTest::isLocked(main, QStringLiteral("txtTakenBy")), restricted);
        // The call-in date is never locked, for any set of rights.
        QVERIFY(!WindowTest::isLocked(main, QStringLiteral("txtCallInDate")));
        QCOMPARE(enabled("cmdPrint"), !restricted || print);
        QCOMPARE(text("lblCurrentUser"), QStringLiteral("Current User:    WORKER"));
    }

    void idleLogOutAsksNothingAndLeavesNoWindowOpen()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        Form1* main = logInWithOneMinuteTimer();
        QVERIFY(main);
        // The real timer is stopped, so only the ticks given below count.
        main->idleTimer()->stop();
        // Each QPointer goes null once its widget is deleted, which is how the checks below see
        // the windows gone.
        QPointer<QWidget> asking = new AskingWindow;
        QPointer<QWidget> stubborn = new StubbornWindow;
        WindowRegistry::instance().add(asking);
        WindowRegistry::instance().add(stubborn);
        asking->show();
        stubborn->show();
        f.dialogs().clear();
        // Sixty ticks of one idle second each reach the one-minute limit.
        for (int i = 0; i < 60; ++i)
            main->Timer4_Timer();
        QVERIFY(Program::ended());
        // Windows closed through deleteLater are only deleted once deferred deletes are sent.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!asking);
        QVERIFY(!stubborn);
        // Only the notice, after everything was closed; no window asked anything.
        QCOMPARE(f.dialogs().shown().size(), 1);
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Timed Out"));
        QVERIFY(f.dialogs().unexpected().isEmpty());
    }

    void idleLogOutEndsTheProgram()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        Form1* main = logInWithOneMinuteTimer();
        QVERIFY(main);
        main->idleTimer()->stop();   // the test gives the ticks itself
        f.dialogs().clear();
        // 59 idle ticks, one short of the limit.
        for (int i = 0; i < 59; ++i)
            main->Timer4_Timer();
        main->setMoved(true);
        // The moved flag resets the count to 0 on this tick instead of adding one.
        main->Timer4_Timer();   // activity starts the count again
        QCOMPARE(main->intIdleSeconds, 0);
        // 59 more ticks, again one short.
        for (int i = 0; i < 59; ++i)
            main->Timer4_Timer();
        QVERIFY(!Program::ended());
        main->setAddMode(true);   // a new order being typed holds the log-out off
        // The count still reaches 60 in add mode, but the log-out is held off.
        main->Timer4_Timer();
        QVERIFY(!Program::ended());
        QCOMPARE(main->intIdleSeconds, 60);
        main->setAddMode(false);
        // Movement resets the count again. The 60 ticks after it end the program.
        main->setMoved(true);
        main->Timer4_Timer();
        for (int i = 0; i < 60; ++i)
            main->Timer4_Timer();
        QVERIFY(Program::ended());
        QCOMPARE(f.dialogs().texts(),
                 QStringList{QStringLiteral("Velmora Software has been idle for 1 minute, and you have been logged out. Please Log In again.")});
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Timed Out"));
        // The main window's database connection is closed by the log-out.
        QVERIFY(!main->conn.isOpen());
    }

    // The notice comes after every window is closed and the files are mirrored, and it stays up
    // (timers running) until answered; only then does the program end.
    void idleNoticeWaitsForItsAnswer()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        QPointer<Form1> main = logInWithOneMinuteTimer();
        QVERIFY(main);
        main->idleTimer()->stop();
        QPointer<QWidget> other = new AskingWindow;
        WindowRegistry::instance().add(other);
        other->show();
        // The mirror copy is removed, so its return proves the exit mirrored work.mdb before the
        // notice came.
        const QString mirrored = FileMirror::mirrorFolder(f.folder()) + QStringLiteral("/work.mdb");
        QFile::remove(mirrored);
        f.dialogs().clear();
        // endedEarly starts true, so a callback that never ran fails the check.
        bool checked = false, closedFirst = false, endedEarly = true;
        int ticksWhileUp = 0;
        // Counts 10 ms timer events. More than five shows the event loop kept running while the
        // notice was up.
        QTimer ticking;
        ticking.setInterval(10);
        connect(&ticking, &QTimer::timeout, this, [&] { ++ticksWhileUp; });
        f.dialogs().letEventsRun(300, [&] {
            // Acts only on its first call and records the state at that moment.
            if (!checked) {
                checked = true;
                ticking.start();
                // Windows closed through deleteLater count as gone only after deferred deletes are
                // sent.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                // All three at once: the asking window deleted, the main window gone or hidden,
                // and the mirror copy back.
                closedFirst = !other && (!main || !main->isVisible()) && QFile::exists(mirrored);
                endedEarly = Program::ended();
            }
            return false;
        });
        // main is a QPointer and still valid here. The log-out's deletion is deferred.
        for (int i = 0; i < 60; ++i)
            main->Timer4_Timer();
        QVERIFY(checked);
        QVERIFY2(closedFirst, "the windows close and the files are mirrored before the notice");
        QVERIFY2(!endedEarly, "the program ends only once the notice is answered");
        QVERIFY2(ticksWhileUp > 5, "timers run while the notice is up");
        QVERIFY2(f.dialogs().closedUnanswered().isEmpty(), "nothing closed the notice before it was answered");
        QCOMPARE(f.dialogs().texts(), QStringList{QStringLiteral("Velmora Software has been idle for 1 minute, and you have been "
                                                                 "logged out. Please Log In again.")});
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Timed Out"));
        QVERIFY(Program::ended());
        QVERIFY(f.dialogs().unexpected().isEmpty());
    }

    // The same with the real message box, inside the running program's event loop: the box stays
    // up until it is answered, and only the answer ends the loop.
    void idleNoticeOnARealBox()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        QPointer<Form1> main = logInWithOneMinuteTimer();
        QVERIFY(main);
        main->idleTimer()->stop();
        const QString mirrored = FileMirror::mirrorFolder(f.folder()) + QStringLiteral("/work.mdb");
        QFile::remove(mirrored);
        // Returns the scripted instance, which is put back after the loop so later slots keep
        // scripted boxes.
        Dialogs* scripted = Dialogs::setInstance(nullptr);   // the real boxes

        QString text, title;
        bool closedFirst = false, endedEarly = true;
        QElapsedTimer upFor;
        qint64 answeredAfter = -1;
        QTimer person;
        person.setInterval(20);
        // Acts as the person at the screen, checking every 20 ms for an active modal message box.
        connect(&person, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // On first sight it starts the clock and records the box's text and title, and the
            // state of the windows and files.
            if (!upFor.isValid()) {
                upFor.start();
                text = box->text();
                title = box->windowTitle();
                closedFirst = (!main || !main->isVisible()) && QFile::exists(mirrored);
                endedEarly = Program::ended();
            } else if (upFor.elapsed() >= 400 && answeredAfter < 0) {
                answeredAfter = upFor.elapsed();
                box->button(QMessageBox::Ok)->click();
            }
        });
        person.start();
        // The ticks are queued, so they run inside the exec() loop below. The loop stops early if
        // the log-out deletes the main window.
        QTimer::singleShot(0, this, [&] {
            for (int i = 0; i < 60 && main; ++i)
                main->Timer4_Timer();
        });
        // After 20 seconds with no end, the loop is left with code 99, which fails the QCOMPARE
        // against 0.
        QTimer watchdog;   // a box that never came
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        watchdog.start(20000);
        // Returns only when something ends the event loop. The checks below expect the answered
        // notice to end it, with code 0.
        const int code = QCoreApplication::exec();
        person.stop();
        // Put back before any check, so a failing check cannot leave real boxes for the next slot.
        Dialogs::setInstance(scripted);

        QCOMPARE(code, 0);
        QVERIFY2(upFor.isValid(), "no notice was shown");
        // A box closed by anything but the 400 ms click would leave answeredAfter at -1.
        QVERIFY2(answeredAfter >= 400, "the notice closed before it was answered");
        QCOMPARE(text, QStringLiteral("Velmora Software has been idle for 1 minute, and you have been logged out. Please Log In again."));
        QCOMPARE(title, QStringLiteral("Timed Out"));
        QVERIFY2(closedFirst, "the windows close and the files are mirrored before the notice");
        QVERIFY2(!endedEarly, "the program ends only once the notice is answered");
        QVERIFY(Program::ended());
    }

    // A double-click on the window's background toggles the navigation tool as its menu does,
    // and the choice holds at the next start.
    void navigationToolFromTheBackground()
    {
        fx();
        Form1* main = startToMainWindow();
        QVERIFY(main);
        QPoint background;
        // Where the screen is smaller than the window, the body is scrolled inside the central widget.
        const auto* scroll = qobject_cast<const QScrollArea*>(main->centralWidget());
        const QWidget* body = scroll ? scroll->widget() : main->centralWidget();
        // Scans a 5-pixel grid row by row and stops at the first point where nothing, the body or
        // the viewport lies, that is bare background.
        for (int y = 5; y < main->height() && background.isNull(); y += 5) {
            for (int x = 5; x < main->width(); x += 5) {
                QWidget* at = main->childAt(x, y);
                if (!at || at == body || (scroll && at == scroll->viewport())) {
                    background = QPoint(x, y);
                    break;
                }
            }
        }
        QVERIFY2(!background.isNull(), "the window shows no background");
        QWidget* previous = WindowTest::control(main, QStringLiteral("cmdMovePrevious"));
        // The navigation buttons start hidden, so the tool is off by default.
        QVERIFY(previous && previous->isHidden());
        // One double-click shows the tool, relabels the menu and stores "1".
        QTest::mouseDClick(main, Qt::LeftButton, {}, background);
        QCOMPARE(text("mnuShowTool"), QStringLiteral("Hide Navigational Tool"));
        QVERIFY(!previous->isHidden());
        QCOMPARE(Settings::get(ShellKeys::NavToolSetting), QStringLiteral("1"));

        // After a full close and a new start, the same point is used again for the second
        // double-click.
        closeProgram();
        main = startToMainWindow();
        QVERIFY(main);
        QCOMPARE(text("mnuShowTool"), QStringLiteral("Hide Navigational Tool"));
        QTest::mouseDClick(main, Qt::LeftButton, {}, background);
        // The second double-click hides the tool and stores "0".
        QCOMPARE(text("mnuShowTool"), QStringLiteral("Show Navigational Tool"));
        QCOMPARE(Settings::get(ShellKeys::NavToolSetting), QStringLiteral("0"));
    }

    // The desktop adds the application's display name to every window title; none is set, so
    // the title is the caption alone, while an untitled box still shows the program's title.
    void windowTitleIsTheCaptionAlone()
    {
        fx();
        // The display name equals the application name, and an untitled box falls back to
        // "VELMORA".
        Startup::nameApplication();
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QCOMPARE(Dialogs::effectiveTitle(QString()), QStringLiteral("VELMORA"));
        Form1* main = startToMainWindow();
        QVERIFY(main);
        QVERIFY(!main->windowTitle().isEmpty());
        QVERIFY(!main->windowTitle().contains(QStringLiteral("VELMORA")));
        // The native window's title matches the widget's exactly, so nothing was appended to it.
        QCOMPARE(main->windowHandle()->title(), main->windowTitle());
        // The dialogs' application title is cleared for the slots after this one.
        Dialogs::setApplicationTitle(QString());
    }

    void exitAsksWhenConfirmationIsOn()
    {
        Fixture& f = fx();
        Form1* main = startToMainWindow();
        QVERIFY(main);
        f.dialogs().clear();
        // Scripted No: the exit is declined and the window and its connection stay open.
        f.dialogs().answer(MsgAnswer::vbNo);
        main->mnuEnd_Click();
        QCOMPARE(f.dialogs().shown().size(), 1);
        QCOMPARE(f.dialogs().shown().first().text, QStringLiteral("Are you sure you want to exit Velmora Software?"));
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("VELMORA SOFTWARE - EXIT?"));
        QVERIFY(main->isVisible());
        QVERIFY(main->conn.isOpen());

        // A QPointer shows whether the window was deleted.
        QPointer<Form1> guard(main);
        f.dialogs().answer(MsgAnswer::vbYes);
        // Scripted Yes: the window is deleted once deferred deletes are sent.
        main->mnuEnd_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
    }

    void exitWithoutConfirmation()
    {
        Fixture& f = fx();
        Form1* main = startToMainWindow();
        QVERIFY(main);
        f.dialogs().clear();
        // From the default ON (1) to OFF, which is stored as "2".
        main->mnuExitConfirmation_Click();
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("ExitConfirmation")), QStringLiteral("2"));
        QCOMPARE(text("mnuExitConfirmation"), QStringLiteral("Exit Confirmation is OFF"));
        f.dialogs().clear();
        QPointer<Form1> guard(main);
        // With confirmation off, the close box asks nothing and the window is deleted.
        main->close();   // the close box
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QVERIFY(f.dialogs().shown().isEmpty());
    }

    void exitKeepsTheMirrorInStep()
    {
        Fixture& f = fx();
        const QString mirror = f.file(QStringLiteral("File BackUp/"));
        // The live SpecialInfo.txt is missing but the mirror has one. After the exit the live file
        // exists again.
        QFile::remove(f.file(QStringLiteral("SpecialInfo.txt")));
        {
            QFile copy(mirror + QStringLiteral("SpecialInfo.txt"));
            QVERIFY(copy.open(QIODevice::WriteOnly));
            copy.write("\"DOG\"\r\n");
        }
        {
            // A live TakenBy.txt whose bytes the exit must copy into the mirror unchanged.
            QFile live(f.file(QStringLiteral("TakenBy.txt")));
            QVERIFY(live.open(QIODevice::WriteOnly));
            live.write("\"ANN\"\r\n");
        }
        Form1* main = startToMainWindow();
        QVERIFY(main);
        // A category added through the running program must reach the mirror's work.mdb.
        main->conn.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES ('Plumbing')"));
        // Confirmation off, so the exit below asks nothing.
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("ExitConfirmation"), QStringLiteral("2"));
        main->exitProgram(Form1::WindowsShutdown);
        QVERIFY(Program::ended());
        QVERIFY(QFile::exists(f.file(QStringLiteral("SpecialInfo.txt"))));
        QFile taken(mirror + QStringLiteral("TakenBy.txt"));
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("\"ANN\"\r\n"));
        Database copy;
        copy.open(mirror + QStringLiteral("work.mdb"));
        QCOMPARE(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM Categories")).toInt(), 1);
        // The mirrored copy must pass SQLite's own integrity check.
        QCOMPARE(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    void damagedDatabaseNeverReplacesTheMirror()
    {
        Fixture& f = fx();
        const QString mirror = f.file(QStringLiteral("File BackUp/work.mdb"));
        // The mirror's bytes are taken before the live file is overwritten.
        const QByteArray good = [&] {
            QFile m(mirror);
            m.open(QIODevice::ReadOnly);
            return m.readAll();
        }();
        {
            QFile live(f.file(QStringLiteral("work.mdb")));
            QVERIFY(live.open(QIODevice::WriteOnly | QIODevice::Truncate));
            live.write(QByteArray(8192, '\x5a'));
        }
        // The outcome is not checked. What matters is that the mirror's bytes stay the same.
        FileMirror::mirror(f.folder(), QStringLiteral("work.mdb"));
        QFile m(mirror);
        QVERIFY(m.open(QIODevice::ReadOnly));
        QCOMPARE(m.readAll(), good);
    }

    void databaseRestoredFromTheMirror()
    {
        Fixture& f = fx();
        {
            Database db;
            f.openWork(db);
            db.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES ('Heating')"));
        }
        // The mirror must hold the new category before the live file is removed.
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Mirrored);
        QFile::remove(f.file(QStringLiteral("work.mdb")));
        Form1* main = startToMainWindow();
        QVERIFY(main);
        // The start restores work.mdb from the mirror, so the new category is there and is the
        // only one in the combo box.
        QCOMPARE(main->conn.scalar(QStringLiteral("SELECT Category FROM Categories")).toString(), QStringLiteral("Heating"));
        auto* cat = WindowTest::control<QComboBox>(main, QStringLiteral("cmbCategory"));
        QVERIFY(cat);
        QCOMPARE(cat->count(), 1);
    }

    void emptiedDatabaseAtExitKeepsTheMirror_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("how");
        // The title of the box the next start shows to offer the kept copy.
        QTest::addColumn<QString>("offer");   // the title of what the next start asks
        QTest::newRow("work.mdb of zero bytes") << "work.mdb" << "zero bytes" << "work.mdb is damaged";
        QTest::newRow("work.mdb of another program") << "work.mdb" << "no tables" << "work.mdb is damaged";
        QTest::newRow("work.mdb emptied of its orders") << "work.mdb" << "rows deleted" << "work.mdb Has Lost Work Orders";
        QTest::newRow("users.mdb of zero bytes") << "users.mdb" << "zero bytes" << "users.mdb is damaged";
        QTest::newRow("users.mdb emptied of its users") << "users.mdb" << "rows deleted" << "No User Accounts";
    }

    void emptiedDatabaseAtExitKeepsTheMirror()
    {
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(QString, offer);
        Fixture& f = fx();
        // 3000 orders, so the mirror's count clearly differs from the emptied file.
        addOrders(f.file(QStringLiteral("work.mdb")), 3000);
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Mirrored);
        const QString mirror = f.file(QStringLiteral("File BackUp/") + file);
        const char* table = file == QLatin1String("users.mdb") ? "UsersId" : "Tickwell";
        const qint64 kept = rows(mirror, table);
        // users.mdb's mirror holds the fixture's one account, and work.mdb's holds the 3000
        // orders.
        QCOMPARE(kept, file == QLatin1String("users.mdb") ? 1 : 3000);

        Form1* main = startToMainWindow();
        QVERIFY(main);
        // The file is spoilt while the program runs, between the start and the exit.
        spoil(f.file(file), how);
        Settings::put(QStringLiteral("Startupvalues"), QStringLiteral("ExitConfirmation"), QStringLiteral("2"));
        main->exitProgram(Form1::WindowsShutdown);
        QVERIFY(Program::ended());
        QCOMPARE(rows(mirror, table), kept);
        // One refusal note, starting with the file's name.
        QCOMPARE(FileMirror::refusalNotes().size(), 1);
        QVERIFY2(FileMirror::refusalNotes().first().startsWith(file + QStringLiteral(" was not copied")), qPrintable(FileMirror::refusalNotes().first()));

        // The next start says so and offers the kept copy.
        closeProgram();
        f.dialogs().clear();
        // Yes accepts the kept copy the next start offers.
        f.dialogs().answer(MsgAnswer::vbYes);
        main = startToMainWindow();
        QVERIFY(main);
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
        const auto& shown = f.dialogs().shown();
        // Searched by title, since other boxes may come before the offer.
        const auto box = std::find_if(shown.cbegin(), shown.cend(), [&](const ScriptedDialogs::Shown& b) { return b.title == offer; });
        QVERIFY2(box != shown.cend(), qPrintable(f.dialogs().texts().join(u'\n')));
        QCOMPARE(box->buttons, MsgButtons::YesNo);
        // The offer names the kept copy's count as FileMirror::rowsText words it.
        QVERIFY2(box->text.contains(FileMirror::rowsText(file, kept)), qPrintable(box->text));
        // After Yes the live file holds the kept rows, and the note is spent.
        QCOMPARE(rows(f.file(file), table), kept);
        QVERIFY(FileMirror::refusalNotes().isEmpty());
        // No error-code box and no "Opened Database File" box on the way.
        for (const ScriptedDialogs::Shown& b : shown)
            QVERIFY2(!b.title.contains(QStringLiteral("Error Code")) && b.title != QLatin1String("Opened Database File"), qPrintable(b.title));
    }

    void refusalIsToldAtTheNextStart()
    {
        Fixture& f = fx();
        addOrders(f.file(QStringLiteral("work.mdb")), 10);
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Mirrored);
        // The live bytes are taken before spoiling, to put back later.
        const QByteArray good = [&] {
            QFile live(f.file(QStringLiteral("work.mdb")));
            live.open(QIODevice::ReadOnly);
            return live.readAll();
        }();
        spoil(f.file(QStringLiteral("work.mdb")), QStringLiteral("zero bytes"));
        // Zero bytes are refused, and the mirror keeps its 10 orders.
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Refused);
        QCOMPARE(rows(f.file(QStringLiteral("File BackUp/work.mdb")), "Tickwell"), 10);
        // Put right before the next start: it is still told, once.
        {
            QFile live(f.file(QStringLiteral("work.mdb")));
            QVERIFY(live.open(QIODevice::WriteOnly | QIODevice::Truncate));
            live.write(good);
        }
        // Even with the live file sound again, the first box of the start tells of the refusal.
        QVERIFY(startToMainWindow());
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Backup Copy Kept"));
        QCOMPARE(f.dialogs().shown().first().text,
                 QStringLiteral("work.mdb was not copied into the File BackUp folder at the last exit: it is empty (0 bytes). The copy in "
                                "File BackUp was kept."));
        closeProgram();
        f.dialogs().clear();
        QVERIFY(startToMainWindow());
        // The second start says nothing more, so the note is told only once.
        QVERIFY(f.dialogs().texts().filter(QStringLiteral("was not copied")).isEmpty());
    }

    // An exit whose copy cannot be written (here a folder stands where the copy is made, as a
    // full disk would refuse it) leaves the mirror behind, and the next start says so.
    void mirrorNotWrittenIsToldAtTheNextStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("database") << "work.mdb";
        QTest::newRow("pick list") << "TIPOFDAY.vlm";
    }
    void mirrorNotWrittenIsToldAtTheNextStart()
    {
        QFETCH(QString, file);
        Fixture& f = fx();
        QVERIFY(FileMirror::mirror(f.folder(), file) == FileMirror::Outcome::Mirrored);
        // The path where the mirror copy of this file is written.
        const QString blocked = FileMirror::mirrorCopy(f.folder(), file);
        QVERIFY(QFile::remove(blocked));
        // A folder with something inside now stands where the copy goes, so the copy cannot be
        // written.
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
        // Skipped, not Refused: the live file is sound, only the copy could not be written.
        QVERIFY(FileMirror::mirror(f.folder(), file) == FileMirror::Outcome::Skipped);
        QCOMPARE(FileMirror::refusalNotes().size(), 1);
        const QString note = FileMirror::refusalNotes().first();
        const QString said = QStringLiteral(" was not copied into the File BackUp folder at the last exit: the copy could not be");
        QVERIFY2(note.startsWith(file + said), qPrintable(note));
        QVERIFY(QDir(blocked).removeRecursively());
        // A later successful mirror does not clear the note. The next start still shows it word
        // for word.
        QVERIFY(FileMirror::mirror(f.folder(), file) == FileMirror::Outcome::Mirrored);
        QVERIFY(startToMainWindow());
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Backup Copy Kept"));
        QCOMPARE(f.dialogs().shown().first().text, note);
    }

    // A neighbour replaced File BackUp by a link to the user's own installation folder, where a
    // sound work.mdb of other orders lives. The exit writes nothing there and says so at the next
    // start, and no start repairs from it.
    void linkedFileBackUpIsRefused()
    {
        Fixture& f = fx();
        const QString own = f.scratch(QStringLiteral("Tickwell"));
        QVERIFY(QDir().mkpath(own));
        // The own folder holds a sound work.mdb with 10 orders, while the live file gets 50.
        QVERIFY(QFile::copy(f.file(QStringLiteral("work.mdb")), own + QStringLiteral("/work.mdb")));
        addOrders(own + QStringLiteral("/work.mdb"), 10);
        addOrders(f.file(QStringLiteral("work.mdb")), 50);
        const QByteArray ownBytes = readFile(own + QStringLiteral("/work.mdb"));
        const QString backUp = FileMirror::mirrorFolder(f.folder());
        QVERIFY(QDir(backUp).removeRecursively());
        // File BackUp is now a link to the own folder.
        QVERIFY(QFile::link(own, backUp));

        // Every file the exit mirrors, and work.mdb too, is refused.
        for (const QString& name : FileMirror::exitFiles() + QStringList{QStringLiteral("work.mdb")})
            QVERIFY2(FileMirror::mirror(f.folder(), name) == FileMirror::Outcome::Refused, qPrintable(name));
        // Nothing new appears in the own folder, and its work.mdb is unchanged byte for byte.
        QCOMPARE(QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("work.mdb")});
        QCOMPARE(readFile(own + QStringLiteral("/work.mdb")), ownBytes);
        QCOMPARE(rows(own + QStringLiteral("/work.mdb"), "Tickwell"), 10);
        // One note for the whole folder, not one per file.
        QCOMPARE(FileMirror::refusalNotes().size(), 1);
        const QString note = FileMirror::refusalNotes().first();
        QVERIFY2(note.startsWith(QStringLiteral("Nothing was copied into the File BackUp folder")) && note.contains(backUp)
                     && note.contains(QStringLiteral("a link stands in its place")),
                 qPrintable(note));
        // Nor is a lost or missing file taken back from it.
        QVERIFY(!FileMirror::checkCopy(f.folder(), QStringLiteral("work.mdb")).sound());
        // A repair from the linked folder is refused as well.
        QVERIFY(!FileMirror::restoreFromMirror(f.folder(), QStringLiteral("work.mdb"),
                                               FileMirror::keptName(f.folder(), QStringLiteral("work.mdb"))));
        // TakenBy.txt is missing live while the linked folder has one. Even so, nothing is copied
        // back from it.
        QVERIFY(QFile::remove(f.file(QStringLiteral("TakenBy.txt"))));
        QVERIFY(QFile::copy(f.file(QStringLiteral("AssignedTo.txt")), own + QStringLiteral("/TakenBy.txt")));
        QVERIFY(!FileMirror::restoreIfMissing(f.folder(), QStringLiteral("TakenBy.txt")));
        QVERIFY(QFile::remove(own + QStringLiteral("/TakenBy.txt")));
        // The live TakenBy.txt is put back before the start.
        QVERIFY(QFile::copy(f.file(QStringLiteral("AssignedTo.txt")), f.file(QStringLiteral("TakenBy.txt"))));

        QVERIFY(startToMainWindow());
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Backup Copy Kept"));
        QCOMPARE(f.dialogs().shown().first().text, note);
        // The start leaves the live 50 orders and the own file as they were.
        QCOMPARE(rows(f.file(QStringLiteral("work.mdb")), "Tickwell"), 50);
        QCOMPARE(readFile(own + QStringLiteral("/work.mdb")), ownBytes);
    }

    // A neighbour plants a companion the engine cannot use beside work.mdb, which holds 3 orders
    // more than its mirror copy. Neither the exit nor a start, nor the main window's own open after
    // the log-in, calls work.mdb damaged: the file in the way is named, no copy is offered, and
    // every order stays.
    void plantedCompanionIsNamedAndNothingReplaced_data()
    {
        QTest::addColumn<QString>("companion");
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("said");
        // Whether the plant comes between the log-in window and the log-in, with protection on.
        QTest::addColumn<bool>("afterLogIn");
        QTest::newRow("journal as a link") << "work.mdb-journal" << "link" << "cannot be used (a link stands in its place" << false;
        QTest::newRow("journal as a folder") << "work.mdb-journal" << "folder" << "cannot be used (a folder stands in its place" << false;
        QTest::newRow("journal unreadable") << "work.mdb-journal" << "unreadable" << "cannot be read" << false;
        QTest::newRow("write-ahead log as a link") << "work.mdb-wal" << "link" << "cannot be used (a link stands in its place" << false;
        QTest::newRow("journal as a link, after the log-in")
            << "work.mdb-journal" << "link" << "cannot be used (a link stands in its place" << true;
    }
    void plantedCompanionIsNamedAndNothingReplaced()
    {
        QFETCH(QString, companion);
        QFETCH(QString, plant);
        QFETCH(QString, said);
        QFETCH(bool, afterLogIn);
        FixtureOptions o;
        o.protection = afterLogIn;
        Fixture& f = fx(o);
        // 5 orders mirrored. The three added next exist only in the live file.
        const QString work = mirroredWork(f, 5);
        QVERIFY(!work.isEmpty());
        {
            Database db;
            db.open(work);
            for (int i = 6; i <= 8; ++i)
                db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber) VALUES (?, ?)"), {i, QStringLiteral("U%1").arg(i)});
        }
        const QByteArray liveBytes = readFile(work);
        const QByteArray copyBytes = readFile(f.file(QStringLiteral("File BackUp/work.mdb")));
        const QString planted = f.file(companion);
        // An outside file of 5000 bytes that the link points to or the unreadable copy is made
        // from.
        const QString target = f.scratch(QStringLiteral("other"));
        {
            QFile t(target);
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write(QByteArray(5000, 'x'));
        }
        const auto doPlant = [&] {
            if (plant == QLatin1String("link"))
                return QFile::link(target, planted);
            if (plant == QLatin1String("folder"))
                return QDir().mkpath(planted);
            // "unreadable": a copy with every permission removed.
            return QFile::copy(target, planted) && QFile::setPermissions(planted, QFileDevice::Permissions());
        };
        // Keeps root from reading the unreadable plant while this object lives.
        RightsHold rights;
        if (afterLogIn) {
            Form4* login = startToLogIn();
            QVERIFY(login);
            // Planted after the log-in window is up, so the main window's own open meets it.
            QVERIFY(doPlant());
            logIn(login, QStringLiteral("admin"), QStringLiteral("secret"));
        } else {
            QVERIFY(doPlant());
            // The exit before it copies nothing over the good copy, and names the file in the way.
            QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Skipped);
            QCOMPARE(FileMirror::refusalNotes().size(), 1);
            QVERIFY2(FileMirror::refusalNotes().first().contains(planted + u' ' + said), qPrintable(FileMirror::refusalNotes().first()));
            // The start cannot open work.mdb and ends.
            QVERIFY(!Startup::Main());
        }
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
        QVERIFY(Program::ended());
        // Every box is OK-only and none says "damaged", so no copy is ever offered.
        for (const ScriptedDialogs::Shown& b : f.dialogs().shown())
            QVERIFY2(b.buttons == MsgButtons::OKOnly && !b.title.contains(QStringLiteral("damaged")), qPrintable(b.title));
        // The last box names the file in the way and says nothing was changed.
        const ScriptedDialogs::Shown& box = f.dialogs().shown().last();
        QCOMPARE(box.title, QStringLiteral("work.mdb cannot be opened"));
        QVERIFY2(box.text.contains(planted + u' ' + said) && box.text.contains(QStringLiteral("nothing was changed")),
                 qPrintable(box.text));
        QCOMPARE(readFile(work), liveBytes);
        QCOMPARE(readFile(f.file(QStringLiteral("File BackUp/work.mdb"))), copyBytes);
        // No repair ran, so there is no kept file.
        QVERIFY(!QFileInfo::exists(work + QStringLiteral(".before-restore")));
        QCOMPARE(readFile(target), QByteArray(5000, 'x'));
        // The plant is still there. QFileInfo::exists alone would miss the dangling link.
        QVERIFY(QFileInfo(planted).isSymLink() || QFileInfo::exists(planted));
        // remove takes a file or a link, and rmdir a folder. Each quietly fails on the other
        // kinds.
        QFile::remove(planted);
        QDir().rmdir(planted);
        // Counted only after the plant is gone: all 8 orders are still in place.
        QCOMPARE(rows(work, "Tickwell"), 8);
    }

    // Two repairs in a row: each keeps the file it replaced under a name of its own, a plain journal
    // goes with its file, and a companion that is not a plain file is taken away first.
    void repairsKeepEveryReplacedFile()
    {
        Fixture& f = fx();
        const QString work = mirroredWork(f, 5);
        QVERIFY(!work.isEmpty());
        // Two damaged contents of different sizes and a journal, each of one repeated byte.
        const QByteArray first(8192, '\x5a');
        const QByteArray second(12288, '\x33');
        const QByteArray journal(600, '\x11');
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
        };
        // True when exactly one "is damaged" box was shown and it names the kept file, followed by
        // a full stop.
        const auto asked = [&](const QString& kept) {
            const QStringList texts = f.dialogs().texts().filter(QStringLiteral("is damaged"));
            return texts.size() == 1 && texts.first().contains(QStringLiteral("kept as ") + kept + u'.');
        };
        QVERIFY(write(work, first));
        f.dialogs().answer(MsgAnswer::vbYes);
        QVERIFY(startToMainWindow());
        // The first repair keeps the damaged file under the plain name.
        QVERIFY2(asked(QStringLiteral("work.mdb.before-restore")), qPrintable(f.dialogs().texts().join(u'\n')));
        closeProgram();

        QVERIFY(write(work, second));
        f.dialogs().clear();
        f.dialogs().answer(MsgAnswer::vbYes);
        QVERIFY(startToMainWindow());
        // The second repair takes -2, since the plain name is taken.
        QVERIFY2(asked(QStringLiteral("work.mdb.before-restore-2")), qPrintable(f.dialogs().texts().join(u'\n')));
        closeProgram();
        QCOMPARE(readFile(work + QStringLiteral(".before-restore")), first);
        QCOMPARE(readFile(work + QStringLiteral(".before-restore-2")), second);
        QCOMPARE(rows(work, "Tickwell"), 5);

        const QString elsewhere = f.scratch(QStringLiteral("elsewhere"));
        QVERIFY(write(elsewhere, journal));
        // A -wal that is a link to a file outside, and a plain -journal beside work.mdb.
        QVERIFY(QFile::link(elsewhere, work + QStringLiteral("-wal")));
        QVERIFY(write(work + QStringLiteral("-journal"), journal));
        const QString kept = FileMirror::keptName(f.folder(), QStringLiteral("work.mdb"));
        QVERIFY(FileMirror::restoreFromMirror(f.folder(), QStringLiteral("work.mdb"), kept));
        // The third free name is -3.
        QCOMPARE(kept, QStringLiteral("work.mdb.before-restore-3"));
        // The plain journal goes with its file and takes the kept name plus "-journal".
        QCOMPARE(readFile(work + QStringLiteral(".before-restore-3-journal")), journal);
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("-journal")));
        // The linked -wal is taken away while its target stays untouched.
        QVERIFY(!QFileInfo(work + QStringLiteral("-wal")).isSymLink());
        QCOMPARE(readFile(elsewhere), journal);
        QCOMPARE(readFile(work + QStringLiteral(".before-restore")), first);
        QCOMPARE(rows(work, "Tickwell"), 5);
    }

    // A neighbour puts a link to a database outside the folder in work.mdb's place before the
    // exit: what it points to never reaches File BackUp, which the next start would restore from.
    void linkInTheLiveFilesPlaceIsNotMirrored()
    {
        Fixture& f = fx();
        const QString work = mirroredWork(f, 20);
        QVERIFY(!work.isEmpty());
        const QByteArray good = readFile(f.file(QStringLiteral("File BackUp/work.mdb")));
        const QString outside = f.scratch(QStringLiteral("work.mdb"));
        // The real file is moved outside, then cut to 12 orders.
        QVERIFY(QFile::rename(work, outside));
        {
            Database db;
            db.open(outside);
            db.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID > 12"));
        }
        // A link to the outside file now stands in work.mdb's place.
        QVERIFY(QFile::link(outside, work));
        // Refused: what the link points to never reaches File BackUp, and the note says work.mdb
        // is not a plain file.
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Refused);
        QCOMPARE(readFile(f.file(QStringLiteral("File BackUp/work.mdb"))), good);
        QCOMPARE(FileMirror::refusalNotes().size(), 1);
        QVERIFY2(FileMirror::refusalNotes().first().contains(work + QStringLiteral(" is not a plain file")),
                 qPrintable(FileMirror::refusalNotes().first()));
        QCOMPARE(rows(outside, "Tickwell"), 12);
    }

    // The start takes the rows the exit counted in work.mdb and its copy only while each is the
    // file that exit saw: since, another computer deleted orders (the size unchanged), or its exit
    // put a copy of more orders in File BackUp.
    void filesChangedSinceTheExitAreCountedAgain_data()
    {
        QTest::addColumn<bool>("copyReplaced");
        QTest::addColumn<QString>("said");
        QTest::newRow("orders deleted from work.mdb") << false << "holds 1,000 work orders, but the copy in the File BackUp folder";
        QTest::newRow("the copy replaced") << true << "holds 10 work orders, but the copy in the File BackUp folder holds 3,000";
    }
    void filesChangedSinceTheExitAreCountedAgain()
    {
        QFETCH(bool, copyReplaced);
        QFETCH(QString, said);
        Fixture& f = fx();
        // other.mdb gets 3000 orders beyond work.mdb's starting ones.
        const QString other = f.scratch(QStringLiteral("other.mdb"));
        QVERIFY(QFile::copy(f.file(QStringLiteral("work.mdb")), other));
        addOrders(other, 3000);
        // 10 or 3000 orders, mirrored.
        const QString work = mirroredWork(f, copyReplaced ? 10 : 3000);
        QVERIFY(!work.isEmpty());
        const qint64 size = QFileInfo(work).size();
        if (copyReplaced) {
            const QString copy = f.file(QStringLiteral("File BackUp/work.mdb"));
            // The copy is replaced by the file with more orders.
            QVERIFY(QFile::remove(copy) && QFile::copy(other, copy));
        } else {
            Database db;
            db.open(work);
            // Orders past 1000 are deleted. SQLite keeps the freed pages, so the file size stays
            // the same, as the next line checks.
            db.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID > 1000"));
            QCOMPARE(QFileInfo(work).size(), size);
        }
        // No declines the offer. The check is only on the wording.
        f.dialogs().answer(MsgAnswer::vbNo);
        QVERIFY(startToMainWindow());
        // One box, with the counts taken afresh: 1,000 live orders, or a copy holding 3,000.
        const QStringList asked = f.dialogs().texts().filter(QStringLiteral("Work orders are never deleted"));
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(said), qPrintable(asked.first()));
    }

    void anUnsoundMirrorCopyIsNeverRestored_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("said");
        QTest::newRow("zero bytes") << "zero bytes" << "is empty (0 bytes)";
        QTest::newRow("another program's file") << "no tables" << "is not a Velmora database";
    }

    void anUnsoundMirrorCopyIsNeverRestored()
    {
        QFETCH(QString, how);
        QFETCH(QString, said);
        Fixture& f = fx();
        QVERIFY(QFile::remove(f.file(QStringLiteral("work.mdb"))));
        // work.mdb is missing and its only copy is unsound.
        spoil(f.file(QStringLiteral("File BackUp/work.mdb")), how);
        QVERIFY(!Startup::Main());
        QVERIFY(Program::ended());
        QVERIFY(!QFile::exists(f.file(QStringLiteral("work.mdb"))));
        QCOMPARE(f.dialogs().shown().size(), 1);
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("work.mdb is missing - A Required File Is Missing"));
        // The copy that could not stand in is named, with what is wrong with it.
        const QString text = f.dialogs().shown().first().text;
        // The box names the copy's full path followed by a comma, then what is wrong with it.
        QVERIFY2(text.contains(QStringLiteral("Its copy in the File BackUp folder, ") + f.file(QStringLiteral("File BackUp/work.mdb")) + u',')
                     && text.contains(said),
                 qPrintable(text));
        // Even mirror() does not restore from that copy.
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) != FileMirror::Outcome::Restored);
        QVERIFY(!QFile::exists(f.file(QStringLiteral("work.mdb"))));
    }

    void damagedWorkMdbAtStart_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("soundCopy");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("reason");
        QTest::newRow("zero bytes, copy taken") << "zero bytes" << true << true << "is empty (0 bytes)";
        QTest::newRow("garbage, copy declined") << "garbage" << true << false << "is damaged (it cannot be read as a database)";
        QTest::newRow("another program's file, no copy") << "no tables" << false << false
                                                         << "is not a Velmora database (it has no schema version)";
    }

    void damagedWorkMdbAtStart()
    {
        QFETCH(QString, how);
        QFETCH(bool, soundCopy);
        QFETCH(bool, accept);
        QFETCH(QString, reason);
        Fixture& f = fx();
        const QString work = f.file(QStringLiteral("work.mdb"));
        addOrders(work, 5);
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Mirrored);
        // Without a sound copy there is nothing to offer.
        if (!soundCopy)
            spoil(f.file(QStringLiteral("File BackUp/work.mdb")), QStringLiteral("zero bytes"));
        spoil(work, how);
        // The spoilt file's size, to compare with the kept file or the untouched live file.
        const qint64 spoiltSize = QFileInfo(work).size();
        // An answer is scripted only when a question is expected.
        if (soundCopy)
            f.dialogs().answer(accept ? MsgAnswer::vbYes : MsgAnswer::vbNo);
        const bool started = Startup::Main();
        QCOMPARE(started, accept);
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
        const ScriptedDialogs::Shown& box = f.dialogs().shown().first();
        QCOMPARE(box.title, QStringLiteral("work.mdb is damaged"));
        QCOMPARE(box.icon, MsgIcon::Critical);
        // Yes/No when a sound copy can be offered, OK only when none can.
        QCOMPARE(box.buttons, soundCopy ? MsgButtons::YesNo : MsgButtons::OKOnly);
        QVERIFY2(box.text.startsWith(QStringLiteral("The database file work.mdb in the installation folder ") + reason), qPrintable(box.text));
        if (soundCopy)
            QVERIFY(box.text.contains(QStringLiteral("holds 5 work orders")));
        if (accept) {
            QVERIFY(waitForMainWindow());
            QCOMPARE(rows(work, "Tickwell"), 5);
            // The damaged file is kept under the plain kept name, with its size unchanged.
            QCOMPARE(QFileInfo(work + QStringLiteral(".before-restore")).size(), spoiltSize);
        } else {
            QVERIFY(Program::ended());
            QVERIFY(!loginWindow());
            // A declined or impossible repair leaves the live file as it was.
            QCOMPARE(QFileInfo(work).size(), spoiltSize);
        }
    }

    // After a normal exit the files are known sound: the start reads neither whole, and shows no box for it.
    void startAfterANormalExitShowsNoCheck()
    {
        Fixture& f = fx();
        addOrders(f.file(QStringLiteral("work.mdb")), 3);
        // Mirroring both files stands in for a normal exit.
        for (const QString& name : {QStringLiteral("users.mdb"), QStringLiteral("work.mdb")})
            QVERIFY(FileMirror::mirror(f.folder(), name) == FileMirror::Outcome::Mirrored);
        QStringList shown;
        QVERIFY(startWatchingBusyBoxes(&shown));
        // No busy box at all.
        QCOMPARE(shown, QStringList());
    }

    // A work.mdb made before the later steps takes them at the next start and keeps its orders.
    void earlierWorkMdbIsUpgradedAtStart()
    {
        Fixture& f = fx();
        const QString work = f.file(QStringLiteral("work.mdb"));
        QVERIFY(makeFirstRelease(work, 3));
        // The whole read and the upgrade are each on screen while they run, saying what is being done.
        QStringList shown;
        QVERIFY(startWatchingBusyBoxes(&shown));
        // users.mdb too: the fixture's start kept no stamp of it.
        const QString checking = QStringLiteral("CheckProgress: Velmora Software is checking %1 before it starts");
        // Three boxes in order: the whole read of users.mdb, the whole read of work.mdb, then the
        // upgrade.
        QVERIFY2(shown.size() == 3, qPrintable(shown.join(u'\n')));
        QVERIFY2(shown[0].startsWith(checking.arg(QStringLiteral("users.mdb"))), qPrintable(shown[0]));
        QVERIFY2(shown[1].startsWith(checking.arg(QStringLiteral("work.mdb"))), qPrintable(shown[1]));
        QVERIFY2(shown[2].startsWith(QStringLiteral("UpgradeProgress: Velmora Software is bringing work.mdb up to this release.")),
                 qPrintable(shown[2]));
        // The next order number follows the 3 orders kept.
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("3"));
        Database db;
        db.open(work);
        QCOMPARE(db.userVersion(), workSchemaSteps().last().version);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'Tickwell_AlertDates'")).toInt(), 1);
        QCOMPARE(rows(work, "Tickwell"), 3);
        // Each order with its own row key, the rowid it had, and the count that numbers the next one.
        QCOMPARE(db.textRows(QStringLiteral("SELECT OrderID || '/' || rowid || '/' || RowKey FROM Tickwell ORDER BY OrderID")),
                 (QList<QStringList>{{QStringLiteral("1/1/1")}, {QStringLiteral("2/2/2")}, {QStringLiteral("3/3/3")}}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT \"Rows\" FROM RowCounts WHERE TableName = 'Tickwell'")).toInt(), 3);
    }

    // A second computer started while another upgrades work.mdb waits for it, saying so, and starts
    // once the other is done.
    void secondComputerWaitsForTheUpgrade()
    {
        Fixture& f = fx();
        const QString work = f.file(QStringLiteral("work.mdb"));
        QVERIFY(makeFirstRelease(work, 3));
        // A short busy wait, so the wait is met quickly. The scope guard puts 15 seconds back even
        // when a check fails.
        Database::setBusyWait(std::chrono::milliseconds(100));
        const auto usualWait = qScopeGuard([] { Database::setBusyWait(std::chrono::seconds(15)); });
        // The other computer's upgrade: its write lock held until this one says it waits.
        auto other = std::make_unique<Database>();
        other->open(work);
        // BEGIN IMMEDIATE takes the write lock at once, as an upgrade on another computer would.
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        const QString waiting = QStringLiteral("UpgradeProgress: Another computer is bringing work.mdb up to this release of Velmora "
                                               "Software. Velmora starts here when it is done.");
        QStringList shown;
        QTimer release;
        release.setInterval(0);
        // As soon as the waiting box is seen, the other handle is destroyed, which lets the
        // upgrade go on.
        connect(&release, &QTimer::timeout, this, [&] {
            if (shown.contains(waiting))
                other.reset();
        });
        release.start();
        QVERIFY(startWatchingBusyBoxes(&shown));
        // A null handle proves the waiting box appeared and released it.
        QVERIFY2(!other, qPrintable(shown.join(u'\n')));
        for (const ScriptedDialogs::Shown& box : f.dialogs().shown())
            QVERIFY2(box.title != QLatin1String("work.mdb Not Upgraded"), qPrintable(box.text));
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("3"));
        Database db;
        db.open(work);
        QCOMPARE(db.userVersion(), workSchemaSteps().last().version);
    }

    void workMdbDamagedBeforeTheMainWindowLoads()
    {
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        const QString work = f.file(QStringLiteral("work.mdb"));
        addOrders(work, 5);
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Mirrored);
        Form4* login = startToLogIn();
        QVERIFY(login);
        // Spoilt after the log-in window opens, so the main window's own load meets it.
        spoil(work, QStringLiteral("zero bytes"));
        f.dialogs().answer(MsgAnswer::vbYes);
        logIn(login, QStringLiteral("admin"), QStringLiteral("secret"));
        // The repair is accepted and the program ends, saying to start it again.
        QVERIFY(Program::ended());
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
        QCOMPARE(f.dialogs().shown().size(), 2);   // the log-in, then the damaged file
        const ScriptedDialogs::Shown& box = f.dialogs().shown().at(1);
        QCOMPARE(box.title, QStringLiteral("work.mdb is damaged"));
        QVERIFY(box.text.contains(QStringLiteral("start it again")));
        // The copy's 5 orders are back.
        QCOMPARE(rows(work, "Tickwell"), 5);
    }

    void emptyUserTableAtStart_data()
    {
        QTest::addColumn<bool>("copyHasUsers");
        QTest::newRow("the mirror holds the users") << true;
        QTest::newRow("no copy with users") << false;
    }

    void emptyUserTableAtStart()
    {
        QFETCH(bool, copyHasUsers);
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        // The live users table is emptied. In the second row the mirror's is too.
        spoil(f.file(QStringLiteral("users.mdb")), QStringLiteral("rows deleted"));
        if (!copyHasUsers)
            spoil(f.file(QStringLiteral("File BackUp/users.mdb")), QStringLiteral("rows deleted"));
        else
            f.dialogs().answer(MsgAnswer::vbYes);
        QVERIFY(Startup::Main());
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
        const ScriptedDialogs::Shown& box = f.dialogs().shown().first();
        QCOMPARE(box.title, QStringLiteral("No User Accounts"));
        QVERIFY(box.text.startsWith(QStringLiteral("users.mdb holds no user accounts, so Velmora would open without a log-in")));
        if (copyHasUsers) {
            QVERIFY(box.text.contains(QStringLiteral("holds 1 user account.")));
            QVERIFY(QTest::qWaitFor([] { return loginWindow() && loginWindow()->isVisible(); }, 5000));
            // The copy's one account is back, so a log-in is asked for.
            QCOMPARE(rows(f.file(QStringLiteral("users.mdb")), "UsersId"), 1);
        } else {
            // With nothing to offer, the box is OK-only and the main window opens without a
            // log-in.
            QCOMPARE(box.buttons, MsgButtons::OKOnly);
            QVERIFY(waitForMainWindow());
        }
    }

    // The exit's one check reads the whole file: a page the open and the count never read,
    // damaged, keeps the good copy in File BackUp, and the next start offers it.
    void exitNeverMirrorsADamagedPage()
    {
        Fixture& f = fx();
        const QString work = f.file(QStringLiteral("work.mdb"));
        // 50 tasks and 300 orders, so the tasks' table and the orders' table take pages of their
        // own.
        addTasks(work, 50);
        QVERIFY(!mirroredWork(f, 300).isEmpty());
        const QByteArray good = readFile(f.file(QStringLiteral("File BackUp/work.mdb")));
        QVERIFY(damagePage(work, QStringLiteral("public tasks")));
        // Refused, and the mirror's bytes are unchanged.
        QVERIFY(FileMirror::mirror(f.folder(), QStringLiteral("work.mdb")) == FileMirror::Outcome::Refused);
        QCOMPARE(readFile(f.file(QStringLiteral("File BackUp/work.mdb"))), good);
    }

    // A damaged page anywhere in work.mdb, the first one or one that only a thorough read meets:
    // the start offers the mirror's copy, and after Yes the copy's orders are in place and the
    // damaged file is kept byte for byte.
    void damagedPagesAreOfferedTheRepair_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("the header") << "header";
        QTest::newRow("a shared tasks page") << "public tasks";
        QTest::newRow("a work order leaf page") << "work order leaf";
    }
    void damagedPagesAreOfferedTheRepair()
    {
        QFETCH(QString, where);
        Fixture& f = fx();
        const QString work = f.file(QStringLiteral("work.mdb"));
        addTasks(work, 50);
        QVERIFY(!mirroredWork(f, 300).isEmpty());
        QVERIFY(damagePage(work, where));
        // The damaged bytes are taken before the start, to compare with the kept file.
        const QByteArray damaged = readFile(work);
        f.dialogs().answer(MsgAnswer::vbYes);
        QVERIFY(startToMainWindow());
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("work.mdb is damaged"));
        const QString asked = f.dialogs().shown().first().text;
        // The offer names the copy's 300 orders.
        QVERIFY2(asked.contains(QStringLiteral("holds 300 work orders")), qPrintable(asked));
        QCOMPARE(rows(work, "Tickwell"), 300);
        QCOMPARE(readFile(work + QStringLiteral(".before-restore")), damaged);
    }

    // The start after a normal exit takes the rows that exit counted only while the files are as
    // that exit left them: a count forged in the settings never makes an offer, nor a replacement.
    void forgedKeptCountOffersNothing()
    {
        Fixture& f = fx();
        const QString work = mirroredWork(f, 10);
        QVERIFY(!work.isEmpty());
        QStringList lines;
        // Each line is tab-separated. For lines whose path names File BackUp, the second field
        // becomes 1000000 and the rest is kept. For example, ".../File
        // BackUp/work.mdb<TAB>10<TAB>rest" becomes ".../File
        // BackUp/work.mdb<TAB>1000000<TAB>rest".
        for (QString line : Settings::get(ShellKeys::MirrorCopyRows).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.section(u'\t', 0, 0).contains(QStringLiteral("File BackUp")))
                line = line.section(u'\t', 0, 0) + QStringLiteral("\t1000000\t") + line.section(u'\t', 2);
            lines << line;
        }
        Settings::put(ShellKeys::MirrorCopyRows, lines.join(u'\n'));
        // With false, checkCopy takes the stored count as is. The forgery is in place.
        QVERIFY(FileMirror::checkCopy(f.folder(), QStringLiteral("work.mdb"), false).rows == 1000000);
        const QByteArray before = readFile(work);
        f.dialogs().answer(MsgAnswer::vbYes);
        QVERIFY(startToMainWindow());
        // The start never quotes the forged count, leaves the live bytes alone and keeps no file.
        QVERIFY2(f.dialogs().texts().filter(QStringLiteral("1,000,000")).isEmpty(), qPrintable(f.dialogs().texts().join(u'\n')));
        QCOMPARE(readFile(work), before);
        QVERIFY(!QFileInfo::exists(work + QStringLiteral(".before-restore")));
    }

    // The repair keeps the damaged file under the last free name, -99; with every name taken it
    // says so instead of asking, and changes nothing.
    void keptNamesRunOut_data()
    {
        QTest::addColumn<int>("taken");
        // 98 taken leaves only -99 free. 99 takes every name.
        QTest::newRow("one name left") << 98;
        QTest::newRow("every name taken") << 99;
    }
    void keptNamesRunOut()
    {
        QFETCH(int, taken);
        Fixture& f = fx();
        const QString work = mirroredWork(f, 5);
        QVERIFY(!work.isEmpty());
        for (int i = 1; i <= taken; ++i) {
            // The first kept name has no number. Opening for writing creates an empty file under
            // each name.
            QFile kept(work + (i == 1 ? QStringLiteral(".before-restore") : QStringLiteral(".before-restore-%1").arg(i)));
            QVERIFY(kept.open(QIODevice::WriteOnly));
        }
        spoil(work, QStringLiteral("garbage"));
        const QByteArray damaged = readFile(work);
        // Yes is scripted only when a free name leaves a question to ask.
        if (taken < 99)
            f.dialogs().answer(MsgAnswer::vbYes);
        const bool started = Startup::Main();
        QVERIFY2(f.dialogs().unexpected().isEmpty(), qPrintable(f.dialogs().unexpected().join(u'\n')));
        const ScriptedDialogs::Shown& box = f.dialogs().shown().first();
        QCOMPARE(box.title, QStringLiteral("work.mdb is damaged"));
        if (taken < 99) {
            QVERIFY(started);
            QVERIFY2(box.text.contains(QStringLiteral("kept as work.mdb.before-restore-99.")), qPrintable(box.text));
            QVERIFY(waitForMainWindow());
            QCOMPARE(readFile(work + QStringLiteral(".before-restore-99")), damaged);
            QCOMPARE(rows(work, "Tickwell"), 5);
        } else {
            // With every name taken: OK only, "are all taken", and the live file is unchanged.
            QVERIFY(!started);
            QCOMPARE(box.buttons, MsgButtons::OKOnly);
            QVERIFY2(box.text.contains(QStringLiteral("are all taken")), qPrintable(box.text));
            QCOMPARE(readFile(work), damaged);
        }
    }

    void recordCopyWithoutADatabaseEndsTheLogIn()
    {
        Fixture& f = fx();
        // A log-in window made directly, with no start having run before it.
        QPointer<Form4> login = new Form4;
        // Its fill ends in one critical box, the rights error with code 6.
        login->fillfields();
        QCOMPARE(f.dialogs().shown().size(), 1);
        QCOMPARE(f.dialogs().shown().first().title, QStringLiteral("Installation Folder Rights Issue - Error Code 6"));
        QCOMPARE(f.dialogs().shown().first().text, Program::foldersRightsText());
        QCOMPARE(f.dialogs().shown().first().icon, MsgIcon::Critical);
        // The window is deleted through deferred deletion, and the program ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!login);
        QVERIFY(Program::ended());
    }
};

// The class is declared with Q_OBJECT inside this .cpp, so the moc output is included right after
// the main below.
TW_PROGRAM_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
