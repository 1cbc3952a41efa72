// The focus colour of entry boxes: on while the box holds the focus, the box's own colour back after.
// and the caption a user reads, without its access-key marks.
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QLineEdit>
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
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
