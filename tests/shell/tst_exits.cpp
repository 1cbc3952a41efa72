// The ways out taken while a real box is up (a signal, the idle log-out, Exit from the box's own
// loop): the boxes end, their loops return, and only then do the windows close and the files get
// mirrored. A session end asks nothing and says at the next start what it could not say.
#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/FileMirror.h"
#include "shell/Form1.h"
#include "shell/Form4.h"
#include "shell/Keys.h"
#include "shell/Startup.h"
#include "common/Program.h"
#include "support/Fixture.h"
#include "support/WindowTestCase.h"
#include "work_orders/Form16.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

QStringList s_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        s_warnings << message;
    QTextStream(stderr) << message << '\n';
}

} // namespace

class TestExits final : public WindowTestCase
{
    Q_OBJECT

private:
    struct Seen {
        QString title;
        QString text;
        bool input = false;
    };
    QList<Seen> m_seen;
    Dialogs* m_scripted = nullptr;

    // Runs the program's event loop with the real boxes until the program ends, as a person at
    // the screen would: each new box on top is recorded and handed to `onBox`. The loop's code,
    // or 99 when the program did not end within 20 s.
    int runWithRealBoxes(const std::function<void()>& first, const std::function<void(QDialog*)>& onBox)
    {
        m_scripted = Dialogs::setInstance(nullptr);
        QPointer<QDialog> last;
        QTimer person;
        person.setInterval(20);
        connect(&person, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || box == last || !box->isVisible())
                return;
            last = box;
            Seen seen{box->windowTitle(), QString(), false};
            if (auto* m = qobject_cast<QMessageBox*>(box))
                seen.text = m->text();
            if (auto* i = qobject_cast<QInputDialog*>(box)) {
                seen.text = i->labelText();
                seen.input = true;
            }
            m_seen << seen;
            onBox(box);
        });
        person.start();
        if (first)
            QTimer::singleShot(0, this, first);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [] { QCoreApplication::exit(99); });
        watchdog.start(20000);
        const int code = QCoreApplication::exec();
        person.stop();
        Dialogs::setInstance(m_scripted);
        m_scripted = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return code;
    }

    QStringList seenTitles() const
    {
        QStringList titles;
        for (const Seen& s : m_seen)
            titles << s.title;
        return titles;
    }

    Form1* logInWithOneMinuteTimer()
    {
        Form4* login = WindowTest::startToLogIn();
        if (!login)
            return nullptr;
        WindowTest::child<QCheckBox>(login, "Check5")->setChecked(true);
        WindowTest::child<QComboBox>(login, "cmbLogOutSelection")->setCurrentIndex(0);
        WindowTest::logIn(login, QStringLiteral("admin"), QStringLiteral("secret"));
        Form1* main = WindowTest::waitForMainWindow();
        if (main)
            main->idleTimer()->stop();   // the test gives the ticks itself
        return main;
    }

    static QString mirroredWork(const Fixture& f)
    {
        return FileMirror::mirrorFolder(f.folder()) + QStringLiteral("/work.mdb");
    }

    // Every window gone, no box left, the files mirrored (and the program ended, for the ways out
    // that end it themselves).
    static void leftCleanly(const Fixture& f, bool ended)
    {
        QVERIFY(!mainWindow());
        QVERIFY2(WindowRegistry::instance().loadedNames().isEmpty(), qPrintable(WindowRegistry::instance().loadedNames().join(u' ')));
        QCOMPARE(Dialogs::openBoxes(), 0);
        QVERIFY(QApplication::topLevelWidgets().isEmpty()
                || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                [](const QWidget* w) { return w->isVisible(); }));
        QVERIFY(QFile::exists(mirroredWork(f)));
        if (ended)
            QVERIFY(Program::ended());
    }

    // The pick list of Taken By, opened from the running program.
    static Form16* openTakenByList()
    {
        Form16::Design d;
        d.kind = PickListKind::TakenBy;
        return Form16::open(std::move(d));
    }

private Q_SLOTS:
    void initTestCase() { Startup::watchSessionEnd(); }
    void init() { m_seen.clear(); }
    void cleanup()
    {
        if (m_scripted)
            Dialogs::setInstance(m_scripted);
        endTest();
    }

    // First of all: the main window reports a name it misses once a run, and the print system
    // loads once a run. A start looks up no control it lacks and sets up nothing on another thread.
    void aStartNamesNoMissingControl()
    {
        fx();
        Settings::put(CommonKeys::AlertCheckStartUp, QStringLiteral("On"));
        s_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        Form1* main = start();
        QTest::qWait(200);   // the start-up steps and what the window loads after its first paint
        qInstallMessageHandler(previous);
        QVERIFY(main);
        QVERIFY2(s_warnings.filter(QStringLiteral("has no child named")).isEmpty(), qPrintable(s_warnings.join(u'\n')));
        QVERIFY2(s_warnings.filter(QStringLiteral("another thread")).isEmpty(), qPrintable(s_warnings.join(u'\n')));
    }

    // A log-out sends SIGTERM while the first start's reminder is up: the reminder ends, the
    // start-up steps after it do not run, and the program leaves as at a shut-down.
    void sigtermDuringTheStartUpReminder()
    {
        Fixture& f = fx();
        QFile::remove(mirroredWork(f));
        m_scripted = Dialogs::setInstance(nullptr);
        QVERIFY(Startup::Main());
        Dialogs::setInstance(m_scripted);
        QPointer<Form1> main;
        bool mainWhileUp = false;
        s_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        const int code = runWithRealBoxes({}, [&](QDialog* box) {
            if (box->windowTitle() == QLatin1String("Setup Your Company Information")) {
                main = mainWindow();
                mainWhileUp = main && main->isVisible();
                ::kill(::getpid(), SIGTERM);
            }
        });
        qInstallMessageHandler(previous);
        QCOMPARE(code, 0);
        // Nothing after the reminder ran on a window that was gone.
        QVERIFY2(s_warnings.filter(QStringLiteral("has no child named")).isEmpty(), qPrintable(s_warnings.join(u'\n')));
        QCOMPARE(seenTitles(), QStringList{QStringLiteral("Setup Your Company Information")});
        QVERIFY(mainWhileUp);
        QVERIFY(!main);
        leftCleanly(f, true);
        // The reminder was only information: nothing is told at the next start.
        QVERIFY(Startup::unsaidAtLastExit().isEmpty());
    }

    // The idle minute runs out while a sub-window's box is up: the box ends, the log-out closes
    // every window and mirrors the files, and only then says "Timed Out", on a real box that
    // waits for its answer.
    void idleLogOutWithASubWindowsBoxOpen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("boxTitle");
        QTest::newRow("Form30's message box") << QStringLiteral("Form30") << QStringLiteral("Command1") << QStringLiteral("Missing Alert Name");
        QTest::newRow("a pick list's input box") << QStringLiteral("Form18") << QStringLiteral("Command1") << QStringLiteral("Taken By Names");
    }

    void idleLogOutWithASubWindowsBoxOpen()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, boxTitle);
        FixtureOptions o;
        o.protection = true;
        Fixture& f = fx(o);
        QPointer<Form1> main = logInWithOneMinuteTimer();
        QVERIFY(main);
        QPointer<QWidget> sub = window == QLatin1String("Form18") ? openTakenByList() : WindowRegistry::instance().show(window);
        QVERIFY(sub);
        auto* press = WindowTest::child<QAbstractButton>(sub, button.toLatin1().constData());
        QFile::remove(mirroredWork(f));

        bool subAliveUnderBox = false, closedBeforeNotice = false;
        const int code = runWithRealBoxes([press] { press->click(); }, [&](QDialog* box) {
            if (m_seen.size() == 1) {
                subAliveUnderBox = sub && sub->isVisible();
                for (int i = 0; i < 60 && main; ++i)
                    main->Timer4_Timer();
            } else if (box->windowTitle() == QLatin1String("Timed Out")) {
                closedBeforeNotice = (!sub || !sub->isVisible()) && WindowRegistry::instance().loadedNames().isEmpty()
                    && (!main || !main->isVisible()) && QFile::exists(mirroredWork(f));
                qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
            }
        });
        QCOMPARE(code, 0);
        QCOMPARE(seenTitles(), (QStringList{boxTitle, QStringLiteral("Timed Out")}));
        QCOMPARE(m_seen.first().input, window == QLatin1String("Form18"));
        QVERIFY(subAliveUnderBox);
        QVERIFY2(closedBeforeNotice, "every window is closed and the files mirrored before the notice");
        QCOMPARE(m_seen.last().text,
                 QStringLiteral("Velmora Software has been idle for 1 minute, and you have been logged out. Please Log In again."));
        leftCleanly(f, true);
    }

    // Exit chosen while a box is up (a shortcut reaching the menu from the box's loop): the box
    // ends, the exit's own question comes on its own, and Yes leaves.
    void exitFromABoxsLoop()
    {
        Fixture& f = fx();
        QPointer<Form1> main = start();
        QVERIFY(main);
        QVERIFY(main->exitConfirmationOn());
        QFile::remove(mirroredWork(f));
        QAction* find = main->action(QStringLiteral("mnuFindWorkOrder"));
        QVERIFY(find && find->isEnabled());
        const int code = runWithRealBoxes([find] { find->trigger(); }, [&](QDialog* box) {
            if (m_seen.size() == 1) {
                main->action(QStringLiteral("mnuEnd"))->trigger();
                return;
            }
            if (auto* m = qobject_cast<QMessageBox*>(box); m && m->button(QMessageBox::Yes))
                m->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(code, 0);
        QCOMPARE(seenTitles(), (QStringList{QStringLiteral("Find Work Order Number"), QStringLiteral("VELMORA SOFTWARE - EXIT?")}));
        QVERIFY(m_seen.first().input);
        QVERIFY(!main);
        leftCleanly(f, false);
    }

    // At a session end a pick list that cannot be written says so at its close: no box comes up
    // (the program would wait for it forever); the log and the next start say it instead, once.
    void sessionEndAsksNothingAndTellsAtTheNextStart()
    {
        Fixture& f = fx();
        QPointer<Form1> main = start();
        QVERIFY(main);
        QVERIFY(openTakenByList());
        // A folder where the list's file should be: the list cannot be written back.
        const QString list = f.file(QStringLiteral("TakenBy.txt"));
        QVERIFY(QFile::remove(list));
        QVERIFY(QDir().mkpath(list));
        s_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        const int code = runWithRealBoxes([] { ::kill(::getpid(), SIGTERM); }, [](QDialog* box) { box->reject(); });
        qInstallMessageHandler(previous);
        QCOMPARE(code, 0);
        QVERIFY2(m_seen.isEmpty(), qPrintable(seenTitles().join(u'\n')));
        QVERIFY(!main);
        const QStringList unsaid = Startup::unsaidAtLastExit();
        QCOMPARE(unsaid.size(), 1);
        QVERIFY2(unsaid.first().contains(QStringLiteral("could not be saved")) && unsaid.first().contains(list), qPrintable(unsaid.first()));
        QVERIFY2(!s_warnings.filter(list).isEmpty(), qPrintable(s_warnings.join(u'\n')));

        WindowTest::closeProgram();
        QVERIFY(QDir(list).removeRecursively());
        QFile(list).open(QIODevice::WriteOnly);
        fixture().dialogs().clear();
        QVERIFY(WindowTest::startToMainWindow());
        const QList<ScriptedDialogs::Shown> shown = fixture().dialogs().shown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().title, QStringLiteral("Messages From the Last Exit"));
        QVERIFY2(shown.first().text.contains(unsaid.first()), qPrintable(shown.first().text));
        QVERIFY(Startup::unsaidAtLastExit().isEmpty());
    }

};

TW_PROGRAM_TEST_MAIN(TestExits)
#include "tst_exits.moc"
