// The caption a user reads, without its access-key marks, as every reader of captions takes it.
#include "platform/ui/Widgets.h"

#include <QTest>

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
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
