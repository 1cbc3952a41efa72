#include "platform/ui/LeaveWatch.h"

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
        QTest::keyClick(w.first, Qt::Key_Tab);
        QCOMPARE(left, 1);
        QVERIFY(boxKnew);
        QVERIFY(w.second->hasFocus());
    }

    // A window deleted with the focus in a watched box runs no rule on its way down.
    void deletedWindowLeavesNoBox()
    {
        auto* window = new QWidget;
        auto* box = new QLineEdit(window);
        new QLineEdit(window);
        int left = 0;
        LeaveWatch::of(window).onLeave(box, [&] { ++left; });
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        box->setFocus(Qt::TabFocusReason);
        QVERIFY(box->hasFocus());
        delete window;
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
