// The focus colour of entry boxes: on while the box holds the focus, the box's own colour back after.
// and the caption a user reads, without its access-key marks; the typing limit and the wheel over
// a drop-down; work put off until a window is drawn; the background colour and the wrapped
// label's sizes, the same in every window.
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TestWidgets final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Unit Number" << "Unit Number";
        QTest::newRow("access key") << "&Unit Number" << "Unit Number";
        QTest::newRow("doubled is one") << "Parts && Labor" << "Parts & Labor";
        QTest::newRow("doubled then key") << "A &&&B" << "A &B";
        QTest::newRow("trailing mark") << "Cost&" << "Cost";
    }

    void shownCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(Widgets::shownCaption(caption), shown);
    }

    // The program's text stays whole; typing and pasting stop at the limit.
    void limitTyping()
    {
        QLineEdit box;
        Widgets::limitTyping(&box, 5);
        const QString stored = QStringLiteral("A STORED NAME LONGER THAN FIVE");
        box.setText(stored);
        QCOMPARE(box.text(), stored);
        box.setFocus();
        QTest::keyClicks(&box, QStringLiteral("x"));
        QCOMPARE(box.text(), stored);   // no room: the key is dropped, nothing is cut
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), stored.chopped(1));

        box.clear();
        QTest::keyClicks(&box, QStringLiteral("abcdefg"));
        QCOMPARE(box.text(), QStringLiteral("abcde"));
        box.setText(QStringLiteral("ab"));
        box.setCursorPosition(1);
        QApplication::clipboard()->setText(QStringLiteral("123456"));
        box.paste();
        QCOMPARE(box.text(), QStringLiteral("a123b"));
        QCOMPARE(box.cursorPosition(), 4);
    }

    // A notch over a drop-down the pointer only passes changes nothing; over the one being used it does.
    void wheelOnlyWhenFocused()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* passed = new QComboBox(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(passed);
        layout->addWidget(other);
        passed->addItems({QStringLiteral("NEW TENANT"), QStringLiteral("PRIOR TENANT")});
        Widgets::wheelOnlyWhenFocused(passed);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto notch = [passed] {
            const QPoint at = passed->rect().center();
            QWheelEvent wheel(at, passed->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(passed, &wheel);
        };
        other->setFocus();
        notch();
        QCOMPARE(passed->currentText(), QStringLiteral("NEW TENANT"));
        passed->setFocus();
        QTRY_VERIFY(passed->hasFocus());
        notch();
        QCOMPARE(passed->currentText(), QStringLiteral("PRIOR TENANT"));
    }

    void colourOnFocus()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* plain = new QLineEdit(&window);
        auto* tinted = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(plain);
        layout->addWidget(tinted);
        layout->addWidget(other);
        QPalette p = tinted->palette();
        p.setColor(QPalette::Base, QColor(200, 220, 240));   // a box the program coloured itself
        tinted->setPalette(p);
        Widgets::colourOnFocus(plain);
        Widgets::colourOnFocus(tinted);
        const QColor system = plain->palette().color(QPalette::Base);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        plain->setFocus();
        QTRY_COMPARE(plain->palette().color(QPalette::Base), QColor(255, 255, 0));
        tinted->setFocus();
        QTRY_COMPARE(tinted->palette().color(QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(plain->palette().color(QPalette::Base), system);
        other->setFocus();
        QTRY_COMPARE(tinted->palette().color(QPalette::Base), QColor(200, 220, 240));
        QCOMPARE(other->palette().color(QPalette::Base), system);   // not watched: never marked
    }

    // Windows of one colour hand the style one palette for their buttons, so that what it drew
    // for one serves the next; the colours are the ones asked for, and another colour is another.
    void paintBackgroundSharesItsPalette()
    {
        const auto painted = [](long colour) {
            auto* window = new QWidget;
            auto* button = new QPushButton(QStringLiteral("Print"), window);
            Widgets::paintBackground(window, colour, {button});
            return std::pair{window, button};
        };
        const auto [first, firstButton] = painted(0xC0E0FF);
        const auto [second, secondButton] = painted(0xC0E0FF);
        const auto [other, otherButton] = painted(0x00FF00);
        QCOMPARE(firstButton->palette().cacheKey(), secondButton->palette().cacheKey());
        QVERIFY(otherButton->palette().cacheKey() != firstButton->palette().cacheKey());
        QCOMPARE(secondButton->palette().color(QPalette::Button), QColor(0xFF, 0xE0, 0xC0));   // &H00BBGGRR
        QCOMPARE(second->palette().color(QPalette::Window), QColor(0xFF, 0xE0, 0xC0));
        QCOMPARE(otherButton->palette().color(QPalette::Window), QColor(0, 0xFF, 0));
        QCOMPARE(secondButton->palette().color(QPalette::ButtonText), QPushButton().palette().color(QPalette::ButtonText));
        delete first;
        delete second;
        delete other;
    }

    // A wrapped label answers for its size as a plain one does, at any width, for each text.
    void wrappingLabelSizes()
    {
        const QString texts[] = {QStringLiteral("Double click the Work Order Number to view record in Edit Mode."),
                                 QStringLiteral("Short")};
        for (const QString& text : texts) {
            for (int round = 0; round < 2; ++round) {   // the second from what was kept
                QLabel plain(text);
                plain.setWordWrap(true);
                Widgets::WrappingLabel wrapping(text, nullptr);
                QCOMPARE(wrapping.sizeHint(), plain.sizeHint());
                QCOMPARE(wrapping.minimumSizeHint(), plain.minimumSizeHint());
                for (int width : {40, 120, 400, 2000})
                    QCOMPARE(wrapping.heightForWidth(width), plain.heightForWidth(width));
                QFont bold = wrapping.font();
                bold.setBold(true);
                wrapping.setFont(bold);
                plain.setFont(bold);
                QCOMPARE(wrapping.heightForWidth(120), plain.heightForWidth(120));
            }
        }
    }

    // The job runs once, after the window's first paint has ended; a window that goes undrawn
    // runs it as it goes, or drops it when told to.
    void afterFirstPaint()
    {
        int paints = 0;
        QList<int> ranAfter;   // the paints drawn when the job ran
        {
            QWidget window;
            auto* box = new QLineEdit(&window);
            struct Counter : QObject
            {
                int* n;
                explicit Counter(int* count) : n(count) {}
                bool eventFilter(QObject*, QEvent* e) override
                {
                    if (e->type() == QEvent::Paint)
                        ++*n;
                    return false;
                }
            } counter(&paints);
            window.installEventFilter(&counter);
            Widgets::afterFirstPaint(&window, [&] { ranAfter << paints; });
            QCoreApplication::processEvents();
            QVERIFY(ranAfter.isEmpty());   // not shown, not drawn
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QTRY_COMPARE(ranAfter.size(), 1);
            QVERIFY(ranAfter.first() >= 1);
            box->update();
            window.repaint();
            QCoreApplication::processEvents();
            QCOMPARE(ranAfter.size(), 1);
            window.removeEventFilter(&counter);
        }
        QCOMPARE(ranAfter.size(), 1);

        int ran = 0;
        {
            QWidget undrawn;
            Widgets::afterFirstPaint(&undrawn, [&] { ++ran; });
            Widgets::afterFirstPaint(&undrawn, [&] { ran += 10; }, Widgets::IfNeverPainted::Skip);
        }
        QCOMPARE(ran, 1);
        Widgets::afterFirstPaint(nullptr, [&] { ++ran; });
        QCOMPARE(ran, 2);
    }

    // A window whose controls need more height than the screen has: it keeps what its layout
    // needs, and its top (the title bar) stays on the screen.
    void centreOnScreenKeepsATallWindowsTopOnIt()
    {
        QWidget window;
        const QRect room = window.screen()->availableGeometry();
        auto* layout = new QVBoxLayout(&window);
        auto* tall = new QLabel(QStringLiteral("Taller than the screen"));
        tall->setMinimumHeight(room.height() + 100);
        layout->addWidget(tall);
        layout->addWidget(new QLineEdit);
        Widgets::centreOnScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(window.height() >= layout->totalMinimumSize().height(), qPrintable(QString::number(window.height())));
        QVERIFY2(window.frameGeometry().top() >= room.top(), qPrintable(QString::number(window.frameGeometry().top())));
        QVERIFY(window.frameGeometry().left() >= room.left());
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
