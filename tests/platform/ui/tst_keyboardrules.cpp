#include "platform/ui/KeyboardRules.h"

#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Widgets.h"

#include "support/KeyProbes.h"
#include "support/XServerCopy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Set in the copy of this test that runs on the X server middleClickUnderX11 starts.
const char XVariable[] = "TICKWELL_KEYBOARDRULES_ON_X11";

// The one word a cut paste gives, naming the count kept; kept < 0: no word at all.
void verifyCutSaid(ScriptedDialogs& dialogs, qsizetype size, int kept)
{
    if (kept < 0) {
        QVERIFY2(dialogs.shown().isEmpty(), qPrintable(dialogs.texts().join(u'\n')));
        return;
    }
    QCOMPARE(dialogs.titles(), QStringList{u"Text Cut"_s});
    QCOMPARE(dialogs.lastText(),
             u"The text pasted has %1 characters, more than this box holds: only the first %2 were kept."_s.arg(size).arg(kept));
}

} // namespace

// The rules the whole program's keyboard follows, on plain windows and dialogs built here.
class TestKeyboardRules final : public QObject
{
    Q_OBJECT

private:
    static bool showActive(QWidget* w)
    {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

private Q_SLOTS:
    void initTestCase() { KeyboardRules::install(); }

    void enterPressesFocusedButton_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<int>("key");
        QTest::newRow("widget, Return") << false << false << int(Qt::Key_Return);
        QTest::newRow("widget, keypad Enter") << false << false << int(Qt::Key_Enter);
        QTest::newRow("widget, tool button") << false << true << int(Qt::Key_Return);
        QTest::newRow("dialog, once only") << true << false << int(Qt::Key_Return);
    }

    void enterPressesFocusedButton()
    {
        QFETCH(bool, dialog);
        QFETCH(bool, tool);
        QFETCH(int, key);
        std::unique_ptr<QWidget> window(dialog ? new QDialog : new QWidget);
        auto* layout = new QVBoxLayout(window.get());
        auto* box = new QLineEdit(window.get());
        QAbstractButton* button = tool ? static_cast<QAbstractButton*>(new QToolButton(window.get()))
                                       : new QPushButton(u"Exit"_s, window.get());
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(box);
        layout->addWidget(button);
        int pressed = 0;
        connect(button, &QAbstractButton::clicked, this, [&pressed] { ++pressed; });
        QVERIFY(showActive(window.get()));

        // In a box, Enter stays the box's: nothing is pressed.
        if (!dialog) {
            box->setFocus();
            WindowKeys::click(box, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(pressed, 0);
        }

        button->setFocus();
        WindowKeys::click(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(pressed, 1);
        // Ctrl+Enter is not a press (a dialog's own buttons keep their own way).
        if (!dialog) {
            WindowKeys::click(button, Qt::Key_Return, Qt::ControlModifier);
            QCOMPARE(pressed, 1);
        }
    }

    // Focus set by the program, not only by Tab, scrolls the area to the box, through nested areas.
    void focusScrolledIntoView()
    {
        QWidget window;
        auto* outerLayout = new QVBoxLayout(&window);
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        QList<QLineEdit*> boxes;
        for (int i = 0; i < 40; ++i)
            column->addWidget(boxes.emplace_back(new QLineEdit(body)));
        auto* inner = new QScrollArea;
        auto* innerBody = new QWidget;
        auto* innerColumn = new QVBoxLayout(innerBody);
        QLineEdit* deep = nullptr;
        for (int i = 0; i < 30; ++i)
            innerColumn->addWidget(deep = new QLineEdit(innerBody));
        inner->setWidget(innerBody);
        inner->setWidgetResizable(true);
        inner->setFixedHeight(120);
        column->addWidget(inner);
        auto* scroll = new QScrollArea;
        scroll->setWidget(body);
        scroll->setWidgetResizable(true);
        outerLayout->addWidget(scroll);
        window.resize(300, 200);
        QVERIFY(showActive(&window));

        boxes.last()->setFocus();
        QTRY_VERIFY(inView(boxes.last()));
        boxes.first()->setFocus();
        QTRY_VERIFY(inView(boxes.first()));
        deep->setFocus();
        QTRY_VERIFY(inView(deep));
        QVERIFY(inView(inner));
    }

    // The window's shortcut wins over a box's own use of the keys; a disabled one leaves them to the box.
    void windowShortcutBeatsBoxKeys_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("menuEnabled");
        QTest::newRow("line box") << false << true << true;
        QTest::newRow("text box") << true << true << true;
        QTest::newRow("action disabled") << false << false << true;
        QTest::newRow("its menu disabled") << false << true << false;
        QTest::newRow("its menu disabled, text box") << true << true << false;
    }

    void windowShortcutBeatsBoxKeys()
    {
        QFETCH(bool, multiLine);
        QFETCH(bool, enabled);
        QFETCH(bool, menuEnabled);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QMenuBar(&window);
        layout->setMenuBar(bar);
        QMenu* reports = bar->addMenu(u"&Reports"_s);
        // Only the menu is disabled, as a window disables it: its item, held by the window as well,
        // stays enabled, so Qt alone would run it.
        reports->menuAction()->setEnabled(menuEnabled);
        QAction* all = reports->addAction(u"All"_s);
        all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        all->setShortcutContext(Qt::WindowShortcut);
        all->setEnabled(enabled);
        window.addAction(all);
        enabled = enabled && menuEnabled;   // an item of a disabled menu cannot be chosen
        int triggered = 0;
        connect(all, &QAction::triggered, this, [&triggered] { ++triggered; });
        QWidget* box = multiLine ? static_cast<QWidget*>(new QPlainTextEdit(u"abc"_s)) : new QLineEdit(u"abc"_s);
        layout->addWidget(box);
        QVERIFY(showActive(&window));
        box->setFocus();
        WindowKeys::click(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(triggered, enabled ? 1 : 0);
        const bool selected = multiLine ? static_cast<QPlainTextEdit*>(box)->textCursor().hasSelection()
                                        : static_cast<QLineEdit*>(box)->hasSelectedText();
        QCOMPARE(selected, !enabled);
        // Keys no action has stay the box's.
        WindowKeys::click(box, Qt::Key_End);
        WindowKeys::click(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(triggered, enabled ? 1 : 0);
    }

    // A paste past what a box takes keeps what fits, its maximum length or the program's own limit,
    // says once how many characters were kept, and takes the box's capitals as typing does.
    void pasteCutIsSaid_data()
    {
        QTest::addColumn<QString>("rules");   // "max N", "limit N", "upper"; in the order given
        QTest::addColumn<QString>("before");   // the box's text, the part in [] selected
        QTest::addColumn<QString>("pasted");   // "100005": that many characters
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("kept");        // what the message names; -1: no message
        QTest::newRow("maximum length") << u"max 10"_s << u""_s << u"100005"_s << u"7777777777"_s << 10;
        QTest::newRow("typing limit") << u"limit 27"_s << u""_s << u"100005"_s << QString(27, u'7') << 27;
        QTest::newRow("typing limit, text beside it") << u"limit 8"_s << u"11:"_s << u"100005"_s << u"11:77777"_s << 5;
        QTest::newRow("typing limit, selection replaced") << u"limit 5"_s << u"a[bcd]e"_s << u"100005"_s << u"a777e"_s << 3;
        QTest::newRow("typing limit, a longer stored text replaced") << u"limit 5"_s << u"[A STORED LINE]"_s << u"100005"_s << u"77777"_s
                                                                    << 5;
        QTest::newRow("typing limit, a longer stored text beside it") << u"limit 5"_s << u"A STORED LINE"_s << u"100005"_s
                                                                      << u"A STORED LINE"_s << 0;
        QTest::newRow("typing limit, fits") << u"limit 8"_s << u""_s << u"11:30 am"_s << u"11:30 am"_s << -1;
        QTest::newRow("capitals, then the limit") << u"upper;limit 8"_s << u""_s << u"11:30 am and more"_s << u"11:30 AM"_s << 8;
        QTest::newRow("the limit, then capitals") << u"limit 27;upper"_s << u""_s << u"martinez"_s << u"MARTINEZ"_s << -1;
        QTest::newRow("the limit, then capitals, cut") << u"limit 5;upper"_s << u""_s << u"martinez"_s << u"MARTI"_s << 5;
        QTest::newRow("capitals, maximum length") << u"max 2;upper"_s << u""_s << u"il"_s << u"IL"_s << -1;
    }

    void pasteCutIsSaid()
    {
        QFETCH(QString, rules);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, kept);
        ScriptedDialogs dialogs;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        layout->addWidget(box);
        for (const QString& rule : rules.split(u';')) {
            const int n = rule.section(u' ', 1).toInt();
            if (rule.startsWith(u"max"))
                box->setMaxLength(n);
            else if (rule.startsWith(u"limit"))
                Widgets::limitTyping(box, n);
            else
                Widgets::upperAsTyped(box);
        }
        QVERIFY(showActive(&window));
        box->setFocus();
        const qsizetype from = before.indexOf(u'[');
        box->setText(QString(before).remove(u'[').remove(u']'));
        if (from >= 0)
            box->setSelection(int(from), int(before.indexOf(u']') - from - 1));
        const QString text = pasted == u"100005"_s ? QString(100005, u'7') : pasted;
        QGuiApplication::clipboard()->setText(text);
        WindowKeys::click(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), after);
        QCoreApplication::processEvents();   // the word comes once the paste is done
        QTest::qWait(20);
        verifyCutSaid(dialogs, text.size(), kept);
    }

    // The Paste of a line box's own menu is said as the paste keys are, once, with the count kept.
    void pasteByMenuCutIsSaid_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("kept");   // -1: no message
        QTest::newRow("typing limit") << u"limit 5"_s << u"martinez"_s << 3;
        QTest::newRow("maximum length") << u"max 4"_s << u"martinez"_s << 2;
        QTest::newRow("fits") << u"limit 5"_s << u"mar"_s << -1;
    }

    void pasteByMenuCutIsSaid()
    {
        QFETCH(QString, rule);
        QFETCH(QString, pasted);
        QFETCH(int, kept);
        ScriptedDialogs dialogs;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(u"ab"_s, &window);
        layout->addWidget(box);
        const int n = rule.section(u' ', 1).toInt();
        if (rule.startsWith(u"max"))
            box->setMaxLength(n);
        else
            Widgets::limitTyping(box, n);
        QVERIFY(showActive(&window));
        box->setFocus();
        box->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(pasted);
        QContextMenuEvent click(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
        QCoreApplication::sendEvent(box, &click);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = box->findChild<QMenu*>()) && menu->isVisible());
        const QList<QAction*> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction* a) { return a->text().contains(u"Paste"_s); });
        QVERIFY(paste != actions.end());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*paste).center());
        QTRY_VERIFY(!menu || !menu->isVisible());
        const QString fits = pasted.left(kept < 0 ? pasted.size() : kept);
        QCOMPARE(box->text(), u"a"_s + fits + u"b"_s);
        QTest::qWait(20);
        verifyCutSaid(dialogs, pasted.size(), kept);
    }

    // A button's access key works as a click, and as quick as one: the box left first, then the button
    // pressed within the next turns of the loop (Qt's own press waits 100 ms), unless the box's rule took
    // the focus back (a refusal, put off to the next turn as such rules are). A button that holds the
    // focus already, or takes none, is pressed at once too; a disabled one never.
    void accessKeyPressesAtOnce_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("box let go") << u"box"_s << QStringList{u"left"_s, u"pressed"_s};
        QTest::newRow("box refused") << u"refused"_s << QStringList{u"left"_s};
        QTest::newRow("button holds the focus") << u"button"_s << QStringList{u"pressed"_s};
        QTest::newRow("button takes no focus") << u"nofocus"_s << QStringList{u"pressed"_s};
        QTest::newRow("button disabled") << u"disabled"_s << QStringList{};
    }

    void accessKeyPressesAtOnce()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, expected);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        auto* go = new QPushButton(u"&Go"_s, &window);
        layout->addWidget(box);
        layout->addWidget(go);
        QStringList happened;
        struct Left final : QObject
        {
            std::function<void()> rule;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::FocusOut)
                    rule();
                return false;
            }
        } left;
        left.rule = [&] {
            happened << u"left"_s;
            if (from == u"refused"_s)
                QTimer::singleShot(0, box, [box] { box->setFocus(); });
        };
        if (from == u"nofocus"_s)
            go->setFocusPolicy(Qt::NoFocus);
        go->setEnabled(from != u"disabled"_s);
        QVERIFY(showActive(&window));
        QWidget* focus = from == u"button"_s ? static_cast<QWidget*>(go) : box;
        focus->setFocus();
        box->installEventFilter(&left);
        connect(go, &QPushButton::clicked, this, [&] { happened << u"pressed"_s; });
        WindowKeys::click(focus, Qt::Key_G, Qt::AltModifier);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();   // turns of the loop, no time let pass
        QCOMPARE(happened, expected);
        QTest::qWait(300);   // nothing pressed late, nor twice
        QCOMPARE(happened, expected);
        QWidget* holder = from == u"box"_s || from == u"button"_s ? static_cast<QWidget*>(go) : box;
        QCOMPARE(QApplication::focusWidget(), holder);
    }

    // A middle click into a box of several lines, where there is an X selection to paste: with
    // nobody holding one, nothing happens (the box's own answer ends the program there); with one
    // held, its plain text goes in where the click was, as in a line box; a read-only box is left
    // to itself. A line box's own middle click says when it was cut.
    void middleClickUnderX11()
    {
        TW_VERIFY_ON_X_SERVER(XVariable, "TestKeyboardRules::middleClickOnXServer");
    }
    void middleClickOnXServer()
    {
        if (!XServerCopy::inCopy(XVariable))
            QSKIP("runs on the X server middleClickUnderX11 starts");
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* rich = new QTextEdit(u"Start"_s, &window);
        auto* plain = new QPlainTextEdit(u"Start"_s, &window);
        auto* shown = new QPlainTextEdit(u"Start"_s, &window);
        shown->setReadOnly(true);
        layout->addWidget(rich);
        layout->addWidget(plain);
        layout->addWidget(shown);
        QVERIFY(showActive(&window));
        QClipboard* clipboard = QGuiApplication::clipboard();
        QVERIFY(clipboard->supportsSelection());
        const auto text = [](QAbstractScrollArea* box) {
            auto* r = qobject_cast<QTextEdit*>(box);
            return r ? r->toPlainText() : static_cast<QPlainTextEdit*>(box)->toPlainText();
        };
        const auto atStart = [](QAbstractScrollArea* box) {
            auto* r = qobject_cast<QTextEdit*>(box);
            return r ? r->cursorRect(QTextCursor(r->document())).center()
                     : static_cast<QPlainTextEdit*>(box)->cursorRect(QTextCursor(static_cast<QPlainTextEdit*>(box)->document())).center();
        };
        for (QAbstractScrollArea* box : std::initializer_list<QAbstractScrollArea*>{rich, plain, shown}) {
            QVERIFY(!clipboard->ownsSelection());
            QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, atStart(box));
            QTest::qWait(50);
            QCOMPARE(text(box), u"Start"_s);
        }
        clipboard->setText(u"held\nline "_s, QClipboard::Selection);
        QTRY_VERIFY(clipboard->ownsSelection());
        for (QAbstractScrollArea* box : std::initializer_list<QAbstractScrollArea*>{rich, plain}) {
            QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, atStart(box));
            QTRY_COMPARE(text(box), u"held\nline Start"_s);
        }
        QTest::mouseClick(shown->viewport(), Qt::MiddleButton, {}, atStart(shown));
        QTest::qWait(50);
        QCOMPARE(text(shown), u"Start"_s);
        // A line box's own middle click, cut to its limit, is said as the paste keys are.
        ScriptedDialogs dialogs;
        auto* line = new QLineEdit(u"ab"_s, &window);
        layout->addWidget(line);
        Widgets::limitTyping(line, 5);
        line->show();
        clipboard->setText(u"martinez"_s, QClipboard::Selection);
        QTRY_VERIFY(clipboard->ownsSelection());
        QTest::mouseClick(line, Qt::MiddleButton, {}, line->rect().center());
        QTRY_COMPARE(line->text().size(), 5);
        QTRY_VERIFY(!dialogs.shown().isEmpty());
        verifyCutSaid(dialogs, 8, 3);
    }
};

QTEST_MAIN(TestKeyboardRules)
#include "tst_keyboardrules.moc"
