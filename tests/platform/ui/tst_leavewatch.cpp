#include "platform/ui/LeaveWatch.h"

#include "support/KeyProbes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class TestLeaveWatch : public QObject
{
    Q_OBJECT

    struct Window
    {
        QWidget window;
        QLineEdit* first = new QLineEdit(&window);
        QLineEdit* second = new QLineEdit(&window);
        QLineEdit* third = new QLineEdit(&window);
        LeaveWatch watch{&window};

        Window()
        {
            auto* rows = new QVBoxLayout(&window);
            rows->addWidget(first);
            rows->addWidget(second);
            rows->addWidget(third);
        }
        bool show()
        {
            window.show();
            window.activateWindow();
            return QTest::qWaitForWindowActive(&window);
        }
    };

private Q_SLOTS:
    // Leaving by Tab runs the rule once, on a box that already knows it has lost the focus.
    void leavingRunsTheRule()
    {
        Window w;
        int left = 0;
        bool boxKnew = false;
        w.watch.onLeave(w.first, [&] {
            ++left;
            boxKnew = !w.first->hasFocus();
        });
        QVERIFY(w.show());
        w.first->setFocus(Qt::TabFocusReason);
        WindowKeys::click(w.first, Qt::Key_Tab);
        QCOMPARE(left, 1);
        QVERIFY(boxKnew);
        QVERIFY(w.second->hasFocus());
    }

    // A refusal takes the focus back and selects the text for retyping: the box's own leaving
    // has run by then, and its deselection does not undo the refusal's selection.
    void refusalKeepsItsSelection()
    {
        Window w;
        w.watch.onLeave(w.first, [&] {
            w.first->setFocus(Qt::OtherFocusReason);
            w.first->selectAll();
        });
        QVERIFY(w.show());
        w.first->setFocus(Qt::TabFocusReason);
        WindowKeys::type(w.first, QStringLiteral("12/5/2024"));
        WindowKeys::click(w.first, Qt::Key_Tab);
        QVERIFY(w.first->hasFocus());
        QCOMPARE(w.first->selectedText(), QStringLiteral("12/5/2024"));
    }

    // A box destroyed with the focus in it (as when its window is deleted) runs no rule on its
    // way down: the rule would reach a half-destroyed box and window.
    void destroyedBoxLeavesNoRule()
    {
        Window w;
        int left = 0;
        auto* box = new QLineEdit(&w.window);
        w.watch.onLeave(box, [&] { ++left; });
        QVERIFY(w.show());
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(box->hasFocus());
        delete box;
        QCOMPARE(left, 0);
    }

    // Another window taking the focus, or a menu opening, leaves no box.
    void anotherWindowLeavesNoBox_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("a menu or list") << int(Qt::PopupFocusReason);
        QTest::newRow("a click") << int(Qt::MouseFocusReason);
    }
    void anotherWindowLeavesNoBox()
    {
        QFETCH(int, reason);
        Window w;
        int left = 0;
        w.watch.onLeave(w.first, [&] { ++left; });
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QApplication::sendEvent(w.first, &out);
        QCOMPARE(left, reason == Qt::MouseFocusReason ? 1 : 0);
    }

    // A rule that moves the focus (as a refusal does, or its message box) starts no second rule,
    // and no rule starts while a Quiet lives.
    void noRuleWhileARuleRuns()
    {
        Window w;
        QStringList ran;
        w.watch.onLeave(w.first, [&] {
            ran << QStringLiteral("first");
            w.third->setFocus(Qt::OtherFocusReason);
            w.first->setFocus(Qt::OtherFocusReason);
        });
        w.watch.onEnter(w.third, [&] { ran << QStringLiteral("third entered"); });
        w.watch.onLeave(w.third, [&] { ran << QStringLiteral("third"); });
        QVERIFY(w.show());
        w.first->setFocus(Qt::TabFocusReason);
        w.second->setFocus(Qt::TabFocusReason);
        QCOMPARE(ran, QStringList{QStringLiteral("first")});
        QVERIFY(w.first->hasFocus());

        ran.clear();
        {
            const LeaveWatch::Quiet quiet(w.watch);
            w.third->setFocus(Qt::TabFocusReason);
            w.second->setFocus(Qt::TabFocusReason);
        }
        QVERIFY(ran.isEmpty());
        w.third->setFocus(Qt::TabFocusReason);
        QCOMPARE(ran, QStringList{QStringLiteral("third entered")});
    }
};

QTEST_MAIN(TestLeaveWatch)
#include "tst_leavewatch.moc"
