#include "platform/ui/GuardedApplication.h"

#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TW_LEAK_CHECKED 1
#endif

#ifdef TW_LEAK_CHECKED
// These tests throw through Qt's event delivery on purpose, the one path the last word is for.
// Qt's frames have no clean-up for an error passing them, so what they held is lost: the copy of
// the event QApplication::notify delivers (its event points) and the guards Qt keeps on a widget
// while it emits. Those allocations are left out by the Qt frames that made them; everything else,
// the windows and the program's own message path included, stays leak-checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QSinglePointEvent::QSinglePointEvent\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}
// Whole stacks, so that a suppression meets the Qt frame under the allocator (Qt keeps no frame pointers).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif

// The application object that catches what a handler let through. Its own main(), since the
// object under test is the application itself.
class TestGuardedApplication final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorOfAClickIsShownAndTheProgramGoesOn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("run-time error") << 0 << "Error 3021: No row here.";
        QTest::newRow("std exception") << 1 << "The disk went away.";
        QTest::newRow("anything") << 2 << "An unexpected error stopped the last command.";
    }

    void errorOfAClickIsShownAndTheProgramGoesOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        QWidget window;
        auto* failing = new QPushButton(QStringLiteral("Fails"), &window);
        auto* working = new QPushButton(QStringLiteral("Works"), &window);
        working->move(0, 40);
        bool afterwards = false;
        connect(failing, &QPushButton::clicked, this, [kind] {
            if (kind == 0)
                raiseVbError(VbError::NoCurrentRecord, QStringLiteral("No row here."));
            if (kind == 1)
                throw std::runtime_error("The disk went away.");
            throw 42;
        });
        connect(working, &QPushButton::clicked, this, [&afterwards] { afterwards = true; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(failing, Qt::LeftButton);
        QCOMPARE(dialogs.texts(), QStringList{message});
        QCOMPARE(dialogs.shown().first().icon, MsgIcon::Critical);
        QCOMPARE(dialogs.shown().first().buttons, MsgButtons::OKOnly);
        QVERIFY(dialogs.unexpected().isEmpty());

        QTest::mouseClick(working, Qt::LeftButton);
        QVERIFY(afterwards);
        QVERIFY(!failing->isDown());   // the failed click let go of its button
        QCOMPARE(GuardedApplication::takeCaught(), QStringList{message});
        QVERIFY(GuardedApplication::takeCaught().isEmpty());
    }

    // A timer's handler fails; the event loop keeps running and serves the next timer.
    void errorOfATimerLeavesTheEventLoopRunning()
    {
        ScriptedDialogs dialogs;
        bool later = false;
        QTimer::singleShot(0, this, [] { raiseVbError(VbError::PrinterError); });
        QTimer::singleShot(20, this, [&later] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Error 482: Printer error")});
        QCOMPARE(GuardedApplication::takeCaught().size(), 1);
    }
};

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    TestGuardedApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedapplication.moc"
