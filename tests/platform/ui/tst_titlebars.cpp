#include "platform/ui/TitleBars.h"

#include "platform/ui/WindowRegistry.h"

#include "support/XServerCopy.h"

#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;
using Hints = TitleBars::MotifHints;

namespace {

// Set in the copy of this test that runs on the X server readBackUnderX11 starts.
const char ChildVariable[] = "TICKWELL_TITLEBARS_ON_X11";

const Qt::WindowFlags Fixed = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// The title bars the program's fixed windows have: no buttons, a close box, minimise and close.
struct Family
{
    const char* name;
    Qt::WindowFlags flags;
    quint32 functions;
    quint32 decorations;
};
const Family Families[] = {
    {"window without buttons", Qt::Window | Fixed, Hints::FuncMove, Hints::DecorBorder | Hints::DecorTitle},
    {"dialog without buttons", Qt::Dialog | Fixed, Hints::FuncMove, Hints::DecorBorder | Hints::DecorTitle},
    {"tool window without buttons", Qt::Tool | Fixed, Hints::FuncMove, Hints::DecorBorder | Hints::DecorTitle},
    {"dialog with a close box", Qt::Dialog | Fixed | Qt::WindowCloseButtonHint, Hints::FuncMove | Hints::FuncClose,
     Hints::DecorBorder | Hints::DecorTitle | Hints::DecorMenu},
    {"tool window with a close box", Qt::Tool | Fixed | Qt::WindowCloseButtonHint, Hints::FuncMove | Hints::FuncClose,
     Hints::DecorBorder | Hints::DecorTitle | Hints::DecorMenu},
    {"window with minimise and close", Qt::Window | Fixed | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
     Hints::FuncMove | Hints::FuncClose | Hints::FuncMinimize,
     Hints::DecorBorder | Hints::DecorTitle | Hints::DecorMenu | Hints::DecorMinimize},
};

std::unique_ptr<QWidget> fixedWindow(Qt::WindowFlags flags)
{
    auto w = std::make_unique<QWidget>(nullptr, flags);
    w->setFixedSize(240, 90);
    return w;
}

QString shown(const std::optional<Hints>& h)
{
    if (!h)
        return u"none"_s;
    return u"flags %1, functions 0x%2, decorations 0x%3"_s.arg(h->flags).arg(h->functions, 0, 16).arg(h->decorations, 0, 16);
}

} // namespace

// The window-manager hints of a window that customises its title bar: exactly its buttons, in
// the decorations and in the functions, and never a resize or maximise on a window of fixed size.
class TestTitleBars final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hintsForFlags_data()
    {
        QTest::addColumn<Qt::WindowFlags>("flags");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("written");
        QTest::addColumn<quint32>("functions");
        QTest::addColumn<quint32>("decorations");
        for (const Family& f : Families)
            QTest::newRow(f.name) << f.flags << true << true << f.functions << f.decorations;
        QTest::newRow("maximise asked on a fixed window") << (Qt::Window | Fixed | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
                                                          << true << true << quint32(Hints::FuncMove | Hints::FuncClose)
                                                          << quint32(Hints::DecorBorder | Hints::DecorTitle | Hints::DecorMenu);
        QTest::newRow("resizable window with maximise")
            << (Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint) << false << true
            << quint32(Hints::FuncMove | Hints::FuncResize | Hints::FuncMaximize)
            << quint32(Hints::DecorBorder | Hints::DecorTitle | Hints::DecorResizeHandle | Hints::DecorMaximize | Hints::DecorMenu);
        QTest::newRow("the window manager's own title bar") << Qt::WindowFlags(Qt::Window) << true << false << 0u << 0u;
        QTest::newRow("frameless") << (Qt::Window | Fixed | Qt::FramelessWindowHint) << true << false << 0u << 0u;
    }

    void hintsForFlags()
    {
        QFETCH(Qt::WindowFlags, flags);
        QFETCH(bool, fixed);
        QFETCH(bool, written);
        QFETCH(quint32, functions);
        QFETCH(quint32, decorations);
        // Through a real widget: Qt adds the system menu to any title bar with a button.
        QWidget w(nullptr, flags);
        if (fixed)
            w.setFixedSize(200, 80);
        const std::optional<Hints> h = TitleBars::hintsFor(&w);
        QCOMPARE(h.has_value(), written);
        if (!h)
            return;
        QCOMPARE(h->flags, quint32(Hints::Functions | Hints::Decorations));
        QCOMPARE(h->functions, functions);
        QCOMPARE(h->decorations, decorations);
    }

    // Off X11 (offscreen here, or Wayland) showing such a window writes nothing and breaks nothing.
    void nothingWrittenOffX11()
    {
        if (qEnvironmentVariableIsSet(ChildVariable))
            QSKIP("run offscreen only");
        TitleBars::install();
        auto w = fixedWindow(Qt::Dialog | Fixed);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!TitleBars::write(w.get()));
        QVERIFY(!TitleBars::written(w.get()));
    }

    // On a real X server of its own: a copy of this test shows each kind of title bar there
    // and reads back the hints the window manager reads. Skipped where no Xvfb can be started.
    void readBackUnderX11()
    {
        TW_VERIFY_ON_X_SERVER(ChildVariable, "TestTitleBars::shownUnderX11");
    }

    // The copy's side: each window is loaded through the registry, as the program's are.
    void shownUnderX11()
    {
        if (!qEnvironmentVariableIsSet(ChildVariable))
            QSKIP("runs on the X server readBackUnderX11 starts");
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        for (const Family& f : Families) {
            QWidget* w = fixedWindow(f.flags).release();
            w->setObjectName(QString::fromLatin1(f.name));
            w->setWindowTitle(QString::fromLatin1(f.name));
            WindowRegistry::instance().add(w);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            const Hints want{Hints::Functions | Hints::Decorations, f.functions, f.decorations, 0, 0};
            QVERIFY2(TitleBars::written(w) == want, qPrintable(u"%1: %2"_s.arg(f.name, shown(TitleBars::written(w)))));
            // Shown again after hiding, retitled: Qt writes its own hints at neither.
            w->hide();
            QTest::qWait(20);
            w->show();
            w->setWindowTitle(u"again"_s);
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QVERIFY2(TitleBars::written(w) == want, qPrintable(u"%1 shown again: %2"_s.arg(f.name, shown(TitleBars::written(w)))));
            WindowRegistry::instance().unload(QString::fromLatin1(f.name));
        }
    }
};

QTEST_MAIN(TestTitleBars)
#include "tst_titlebars.moc"
