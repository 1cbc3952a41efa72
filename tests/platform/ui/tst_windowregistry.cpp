/*
 * Tests a registry that makes named windows from registered factories, returns the same instance
 * while it stays loaded, and forgets a window once it closes. ProbeWindow writes each close into a
 * shared log. It can also ask through Dialogs whether to close, and ScriptedDialogs supplies the
 * answer. FormWithControls puts its controls at known rectangles, so moveOver can send a move with
 * no buttons to whatever child lies under a point. The registry's moved flag then shows whether
 * that move counted as activity. The last test swaps in real message boxes and uses a timer as the
 * person who clicks them.
 */
#include "platform/ui/Dialogs.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"

#include "support/KeyProbes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A window that logs its unload and, when asked to, lets the user keep it open.
class ProbeWindow final : public QWidget
{
    Q_OBJECT
public:
    // Both arguments are optional: with no log nothing is recorded, and with askOnClose false the
    // window closes without asking.
    explicit ProbeWindow(QStringList* log = nullptr, bool askOnClose = false)
        : m_log(log), m_ask(askOnClose)
    {
        resize(400, 300);
    }

protected:
    // Ignoring the event keeps the window open, which is how a refused unload shows up. The name
    // is logged only after the question is passed, so the log lists only windows that really
    // closed.
    void closeEvent(QCloseEvent* event) override
    {
        // Only a vbNo answer refuses; any other answer lets the window close.
        if (m_ask
            && Dialogs::instance().msgBox(u"Are you sure you want to close this window?"_s, MsgButtons::YesNo,
                                          MsgIcon::None, u"Close This Window?"_s)
                == MsgAnswer::vbNo) {
            event->ignore();
            return;
        }
        if (m_log)
            *m_log << objectName();
        event->accept();
    }

private:
    // Only stored, never owned: the list must outlive every close of this window.
    QStringList* m_log;
    bool m_ask;
};

// A window laid out by hand so that the test knows what lies under each point.
class FormWithControls final : public QWidget
{
    Q_OBJECT
public:
    FormWithControls()
    {
        setObjectName(u"frmScreenForm"_s);
        resize(400, 300);
        auto* button = new QPushButton(u"&Print"_s, this);
        button->setObjectName(u"Command1"_s);
        button->setGeometry(10, 10, 100, 30);
        auto* label = new QLabel(u"Search"_s, this);
        label->setObjectName(u"Label1"_s);
        label->setGeometry(10, 50, 100, 30);
        // Mouse tracking makes the label receive moves with no buttons pressed, yet the data row
        // for it still expects no activity.
        label->setMouseTracking(true);   // a control that tracks the mouse and passes moves on
        auto* frame = new QGroupBox(u"Find"_s, this);
        frame->setObjectName(u"Frame1"_s);
        frame->setGeometry(150, 10, 200, 200);
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(u"txtSearch"_s);
        edit->setGeometry(10, 30, 100, 30);
    }
};

// Delivers a move without buttons the way the platform does: to the widget under the point.
void moveOver(QWidget* window, QPoint at)
{
    // childAt returns the deepest visible child. So a point on the frame's empty area hits Frame1,
    // and a point on the entry box hits txtSearch. Only a point on no child falls back to the
    // window.
    QWidget* target = window->childAt(at);
    if (!target)
        target = window;
    // Converts to the target's own coordinates; for example, (200,55) on txtSearch becomes
    // (200-150-10, 55-10-30) = (40,15).
    const QPoint local = target->mapFrom(window, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(window->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // Sent synchronously, so registry.moved() can be read on the very next line.
    QApplication::sendEvent(target, &move);
}

// Deleted windows go only when DeferredDelete events run. Sending those events now lets QPointer
// and isLoaded checks see the window gone.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestWindowRegistry final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadMakesTheWindowOnceAndShowsIt();
    void loadByClassName();
    void unloadClosesAndTheNextLoadIsFresh();
    void windowMayRefuseToUnload();
    void closedByTheUserIsUnloaded();
    void unloadAllButMainGoesOnPastARefusal();
    void showModalReturnsWhenTheWindowCloses();
    void movedByMouseOverBackgroundOnly_data();
    void movedByMouseOverBackgroundOnly();
    void controlsMadeLaterAreWatchedToo();
    void silentWindowAndTypingDoNotCount();
    void shownWindowOwnsTheBoxesThatFollow_data();
    void shownWindowOwnsTheBoxesThatFollow();
};

void TestWindowRegistry::loadMakesTheWindowOnceAndShowsIt()
{
    WindowRegistry registry;
    int made = 0;
    // Counts factory calls, so the test can prove that a second load and a show reuse the first
    // instance.
    registry.registerWindow(u"Form13"_s, [&made] {
        ++made;
        return new ProbeWindow;
    });
    QVERIFY(!registry.isLoaded(u"Form13"_s));
    QCOMPARE(registry.find(u"Form13"_s), nullptr);

    QWidget* form = registry.load(u"Form13"_s);
    QVERIFY(form);
    QCOMPARE(form->objectName(), u"Form13"_s);
    QVERIFY(!form->isVisible());   // loaded, not shown
    QCOMPARE(registry.load(u"Form13"_s), form);
    QCOMPARE(registry.show(u"Form13"_s), form);
    QVERIFY(form->isVisible());
    QCOMPARE(made, 1);
    QVERIFY(registry.isLoaded(u"Form13"_s));
    QCOMPARE(registry.find<ProbeWindow>(u"Form13"_s), form);
    QCOMPARE(registry.loadedNames(), QStringList{u"Form13"_s});

    // Set before the call so the expected warning is swallowed; if the warning never appears, the
    // test fails.
    QTest::ignoreMessage(QtWarningMsg, "WindowRegistry: no window named Form99");
    QCOMPARE(registry.load(u"Form99"_s), nullptr);
}

void TestWindowRegistry::loadByClassName()
{
    WindowRegistry registry;
    // With no name given, the class name is the key, as the isLoaded check below shows.
    auto* form = registry.load<FormWithControls>();
    QVERIFY(form);
    QVERIFY(registry.isLoaded(u"FormWithControls"_s));
    QCOMPARE(registry.load<FormWithControls>(), form);
}

void TestWindowRegistry::unloadClosesAndTheNextLoadIsFresh()
{
    WindowRegistry registry;
    QStringList log;
    registry.registerWindow(u"Form5"_s, [&log] { return new ProbeWindow(&log); });
    QPointer<QWidget> first = registry.show(u"Form5"_s);

    QVERIFY(registry.unload(u"Form5"_s));
    QCOMPARE(log, QStringList{u"Form5"_s});   // its unload handler ran
    QVERIFY(!registry.isLoaded(u"Form5"_s));
    flushDeletes();
    QVERIFY(first.isNull());

    QWidget* second = registry.load(u"Form5"_s);
    QVERIFY(second);
    QVERIFY(registry.unload(u"Form5"_s));
    // Unloading a name that is not loaded still reports success.
    QVERIFY(registry.unload(u"Form5"_s));   // not loaded: nothing to refuse
}

void TestWindowRegistry::windowMayRefuseToUnload()
{
    WindowRegistry registry;
    ScriptedDialogs dialogs;
    registry.registerWindow(u"frmSDS"_s, [] { return new ProbeWindow(nullptr, true); });
    QWidget* sds = registry.show(u"frmSDS"_s);

    // The queued answer is used by the question inside ProbeWindow::closeEvent. vbNo makes that
    // event be ignored, so unload returns false and the window stays visible.
    dialogs.answer(MsgAnswer::vbNo);
    QVERIFY(!registry.unload(u"frmSDS"_s));
    QVERIFY(registry.isLoaded(u"frmSDS"_s));
    QVERIFY(sds->isVisible());

    dialogs.answer(MsgAnswer::vbYes);
    QVERIFY(registry.unload(u"frmSDS"_s));
    QVERIFY(!registry.isLoaded(u"frmSDS"_s));
    // One question per unload attempt, two attempts in all.
    QCOMPARE(dialogs.texts().size(), 2);
    QVERIFY2(dialogs.unexpected().isEmpty(), qPrintable(dialogs.unexpected().join(u'\n')));
}

void TestWindowRegistry::closedByTheUserIsUnloaded()
{
    WindowRegistry registry;
    auto* tip = new ProbeWindow;
    // The name is set before add, because it is the name that isLoaded looks up later.
    tip->setObjectName(u"frmTip"_s);
    registry.add(tip);
    tip->show();
    // QWidget::close goes through the same closeEvent as the window's close box, and the registry
    // drops the window once it accepts.
    QVERIFY(tip->close());   // the close box
    QVERIFY(!registry.isLoaded(u"frmTip"_s));
}

void TestWindowRegistry::unloadAllButMainGoesOnPastARefusal()
{
    WindowRegistry registry;
    ScriptedDialogs dialogs;
    QStringList log;
    auto add = [&](const QString& name, bool ask) {
        auto* w = new ProbeWindow(&log, ask);
        w->setObjectName(name);
        registry.add(w);
        w->show();
        return w;
    };
    // Added in the order Form1, Form16, frmSDS, Form5; the log and loadedNames below follow this
    // order.
    QWidget* main = add(u"Form1"_s, false);
    add(u"Form16"_s, false);
    add(u"frmSDS"_s, true);
    add(u"Form5"_s, false);

    dialogs.answer(MsgAnswer::vbNo);
    // frmSDS refuses, so the call returns false. It still goes on to close Form5 after the
    // refusal, and main is never asked.
    QVERIFY(!registry.unloadAllBut(main));
    QCOMPARE(log, (QStringList{u"Form16"_s, u"Form5"_s}));   // in load order, past the refusal
    QCOMPARE(registry.loadedNames(), (QStringList{u"Form1"_s, u"frmSDS"_s}));
    QVERIFY(main->isVisible());

    dialogs.answer(MsgAnswer::vbYes);
    QVERIFY(registry.unloadAllBut(main));
    QCOMPARE(registry.loadedNames(), QStringList{u"Form1"_s});
    QVERIFY(dialogs.unexpected().isEmpty());
}

void TestWindowRegistry::showModalReturnsWhenTheWindowCloses()
{
    WindowRegistry registry;
    registry.registerWindow(u"Form12"_s, [] { return new ProbeWindow; });
    bool wasModal = false;
    // A zero-delay timer runs inside the event loop that showModal spins. That loop lets the
    // lambda see the window while it is modal and then unload it, which makes showModal return.
    QTimer::singleShot(0, &registry, [&] {
        QWidget* w = registry.find(u"Form12"_s);
        wasModal = w && w->isVisible() && w->isModal();
        registry.unload(u"Form12"_s);
    });
    // For a plain widget, showModal returns 0 once it is unloaded.
    QCOMPARE(registry.showModal(u"Form12"_s), 0);
    QVERIFY(wasModal);
    QVERIFY(!registry.isLoaded(u"Form12"_s));

    registry.registerWindow(u"form14"_s, [] { return new QDialog; });
    // For a QDialog, showModal returns the dialog's result code.
    QTimer::singleShot(0, &registry, [&] { registry.find<QDialog>(u"form14"_s)->accept(); });
    QCOMPARE(registry.showModal(u"form14"_s), int(QDialog::Accepted));
    flushDeletes();
    // The dialog counts as unloaded only after the deferred deletes have run.
    QVERIFY(!registry.isLoaded(u"form14"_s));
}

void TestWindowRegistry::movedByMouseOverBackgroundOnly_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("moved");
    // Layout trace: the button covers 10..110 x 10..40 and the label 10..110 x 50..80. The frame
    // covers 150..350 x 10..210, and its box covers 160..260 x 40..70. (300,260) lies below every
    // control, and (300,150) lies inside the frame but beside its box.
    QTest::newRow("window background") << QPoint(300, 260) << true;
    QTest::newRow("frame background") << QPoint(300, 150) << true;
    QTest::newRow("button") << QPoint(50, 20) << false;
    QTest::newRow("label that tracks the mouse") << QPoint(50, 60) << false;
    QTest::newRow("entry box in the frame") << QPoint(200, 55) << false;
}

void TestWindowRegistry::movedByMouseOverBackgroundOnly()
{
    QFETCH(QPoint, at);
    QFETCH(bool, moved);
    WindowRegistry registry;
    auto* form = registry.load<FormWithControls>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Cleared first, so only the move below decides the result.
    registry.setMoved(false);
    moveOver(form, at);
    QCOMPARE(registry.moved(), moved);
}

void TestWindowRegistry::controlsMadeLaterAreWatchedToo()
{
    WindowRegistry registry;
    auto* form = new ProbeWindow;
    form->setObjectName(u"Form34"_s);
    registry.add(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // Made after add, so the registry must also watch children created later. (30,20) falls on the
    // button, which lies at 10..90 x 10..40 inside the panel, and (150,150) falls on the panel's
    // empty area.
    auto* panel = new QFrame(form);
    panel->setGeometry(0, 0, 200, 200);
    auto* button = new QPushButton(u"Open"_s, panel);
    button->setGeometry(10, 10, 80, 30);
    panel->show();

    moveOver(form, QPoint(30, 20));
    QVERIFY(!registry.moved());
    moveOver(form, QPoint(150, 150));
    QVERIFY(registry.moved());
}

void TestWindowRegistry::silentWindowAndTypingDoNotCount()
{
    WindowRegistry registry;
    auto* workers = new ProbeWindow;
    workers->setObjectName(u"Form20"_s);
    // Silent keeps moves over this window from setting the flag, as the check after the move over
    // workers shows.
    registry.add(workers, WindowRegistry::Activity::Silent);
    auto* form = registry.load<FormWithControls>();
    workers->show();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    moveOver(workers, QPoint(200, 200));
    QVERIFY(!registry.moved());
    auto* edit = form->findChild<QLineEdit*>(u"txtSearch"_s);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Focus goes to the entry box first, so the typed keys reach it; typing must not set the flag
    // either.
    edit->setFocus(Qt::MouseFocusReason);
    WindowKeys::type(edit, u"PLUMBING"_s);
    QCOMPARE(edit->text(), u"PLUMBING"_s);
    QVERIFY(!registry.moved());

    moveOver(form, QPoint(300, 260));
    QVERIFY(registry.moved());
    // A reset like this is what a periodic idle check would do.
    registry.setMoved(false);   // the idle timer's tick
    QVERIFY(!registry.moved());
}

void TestWindowRegistry::shownWindowOwnsTheBoxesThatFollow_data()
{
    QTest::addColumn<bool>("clickedBack");   // the person clicks the main window before the boxes
    QTest::newRow("boxes at once") << false;
    QTest::newRow("the main window clicked first") << true;
}

// Two boxes asked straight after a report is shown, before the window system has made it the
// active window (as the start-up's task messages follow the alert report): they are the
// report's, and once they are answered the report is in front with the keyboard in its own box,
// not the main window it was shown over. A person who turns back to the main window first gets
// the boxes there.
void TestWindowRegistry::shownWindowOwnsTheBoxesThatFollow()
{
    QFETCH(bool, clickedBack);
    WindowRegistry registry;
    const auto withBox = [] {
        auto* w = new QWidget;
        w->resize(400, 300);
        auto* edit = new QLineEdit(w);
        edit->setObjectName(u"Text1"_s);
        return w;
    };
    registry.registerWindow(u"Main"_s, withBox);
    registry.registerWindow(u"Viewer"_s, withBox);
    QWidget* main = registry.show(u"Main"_s);
    QVERIFY(QTest::qWaitForWindowActive(main));
    auto* mainBox = main->findChild<QLineEdit*>(u"Text1"_s);
    mainBox->setFocus();
    QTRY_VERIFY(mainBox->hasFocus());

    // setInstance returns the scripted instance it replaces. That instance is put back below, so
    // the cleanup that follows does not use real boxes.
    Dialogs* scripted = Dialogs::setInstance(nullptr);   // the real boxes
    QStringList owners;
    QTimer person;
    person.setInterval(20);
    // msgBox blocks in its own loop, so this 20 ms timer acts as the person. It records the parent
    // of each active message box and clicks Ok.
    connect(&person, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            owners << (box->parentWidget() ? box->parentWidget()->objectName() : u"none"_s);
            box->button(QMessageBox::Ok)->click();
        }
    });
    person.start();
    QWidget* viewer = registry.show(u"Viewer"_s);
    auto* viewerBox = viewer->findChild<QLineEdit*>(u"Text1"_s);
    viewerBox->setFocus();
    // A real click on the main window's box before the boxes appear makes the main window their
    // owner.
    if (clickedBack)
        QTest::mouseClick(mainBox, Qt::LeftButton);
    Dialogs::instance().msgBox(u"1 task has expired"_s, MsgButtons::OKOnly, MsgIcon::Information, u"Task Alert"_s);
    Dialogs::instance().msgBox(u"1 shared task has expired"_s, MsgButtons::OKOnly, MsgIcon::Information, u"Public Task Alert"_s);
    person.stop();
    Dialogs::setInstance(scripted);

    QWidget* front = clickedBack ? main : viewer;
    // Both boxes must be owned by the same window, the one expected in front.
    QCOMPARE(owners, QStringList(2, front->objectName()));
    QTest::qWait(100);   // whatever the window system does after the boxes
    QTRY_COMPARE(QApplication::activeWindow(), front);
    QCOMPARE(QApplication::focusWidget(), clickedBack ? mainBox : viewerBox);
    // With nullptr kept, every window is closed, including Main.
    registry.unloadAllBut(nullptr);
}

QTEST_MAIN(TestWindowRegistry)
#include "tst_windowregistry.moc"
