// The parts stock over a fixture's PartsInventory, driven through its widgets.
#include "purchasing/Form31.h"

#include "common/reports/ReportTextView.h"
#include "common/MainContext.h"
#include "platform/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"

#include "support/KeyProbes.h"
#include "support/WindowOver.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <memory>

class TestForm31 : public QObject, public WindowOverFixture<Form31>
{
    Q_OBJECT

private:
    void add(const QString& name, int quantity, double cost)
    {
        db().exec(QStringLiteral("INSERT INTO PartsInventory (PartName, Quantity, TotalValue) VALUES (?, ?, ?)"), {name, quantity, cost});
    }
    QStringList rows()
    {
        QStringList r;
        QSqlQuery q = db().exec(QStringLiteral("SELECT PartName, Quantity, TotalValue FROM PartsInventory ORDER BY rowid"));
        while (q.next())
            r << q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
        return r;
    }

    QLineEdit* box(const char* name) const { return w<QLineEdit>(name); }
    void up() { QTest::mouseClick(w<QToolButton>("UpDown1Up"), Qt::LeftButton); }
    void down() { QTest::mouseClick(w<QToolButton>("UpDown1Down"), Qt::LeftButton); }
    QWidget* focused() const { return QApplication::focusWidget(); }

private Q_SLOTS:
    void init()
    {
        setUpFixture();
    }

    void cleanup()
    {
        const QStringList unexpected = tearDownFixture();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    // Up and down by one, never below 0, nothing for an empty box; the count is stored only
    // by Update, so closing after a few steps keeps the stored count.
    void spinner()
    {
        add(QStringLiteral("FILTERS"), 1, 2.5);
        QVERIFY(open());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Inventory Adjustment"));
        QCOMPARE(box("Text1")->text(), QStringLiteral("1"));
        down();
        QCOMPARE(box("Text1")->text(), QStringLiteral("0"));
        down();
        QCOMPARE(box("Text1")->text(), QStringLiteral("0"));
        up();
        up();
        QCOMPARE(box("Text1")->text(), QStringLiteral("2"));
        QCOMPARE(focused(), w<QWidget>("Text3"));
        m_window->close();
        QCOMPARE(rows(), QStringList{QStringLiteral("FILTERS|1|2.5")});

        QVERIFY(open());
        box("Text1")->setFocus();
        box("Text1")->clear();
        up();   // leaving the emptied box is refused first, and the arrow changes nothing
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("You entered a non-numeric value in the Quantity text box.")});
        QVERIFY(box("Text1")->text().isEmpty());
        QCOMPARE(focused(), box("Text1"));
        down();
        QVERIFY(box("Text1")->text().isEmpty());
    }

    // Leaving a box: a count that is no whole number of 0 or more is refused and emptied, an
    // empty cost is accepted until Update, a name is asked for once a count is typed; an empty
    // count still lets the user reach Cancel.
    void leavingTheBoxes()
    {
        QVERIFY(open());
        click("Command1");
        QCOMPARE(focused(), box("Text2"));
        box("Text1")->setFocus();
        WindowKeys::type(box("Text1"), QStringLiteral("-3"));
        box("Text4")->setFocus();
        QCOMPARE(dialogs().lastText(), QStringLiteral("The Quantity must be a whole number of 0 or more."));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Number Was Expected"));
        QCOMPARE(focused(), box("Text1"));
        QVERIFY(box("Text1")->text().isEmpty());

        WindowKeys::type(box("Text1"), QStringLiteral("4"));
        box("Text4")->setFocus();
        QCOMPARE(focused(), box("Text4"));
        box("Text2")->setFocus();   // the cost box left empty: accepted
        box("Text1")->setFocus();   // the name left empty with a count typed
        QCOMPARE(dialogs().lastText(), QStringLiteral("You must enter a inventory item name."));
        QCOMPARE(focused(), box("Text2"));

        const qsizetype shown = dialogs().shown().size();
        box("Text1")->clear();
        box("Text1")->setFocus();
        QTest::mouseClick(w("Command1"), Qt::LeftButton);   // Cancel, straight from the empty count
        QCOMPARE(dialogs().shown().size(), shown);
        QCOMPARE(w("Command1")->text(), QStringLiteral("Add New"));
        QVERIFY(rows().isEmpty());
    }

    // Update names the empty box in the wording of the mode; a new part is stored with its
    // count as a number and its cost as an amount.
    void updateWordings()
    {
        add(QStringLiteral("FILTERS"), 5, 2.5);
        QVERIFY(open());
        box("Text4")->clear();
        click("Command4");
        QCOMPARE(dialogs().lastText(),
                 QStringLiteral("The Cost Per Item field is blank. Since this record has already been created and "
                                "saved you must enter a Cost Per Item."));
        QCOMPARE(focused(), box("Text4"));

        click("Command1");
        for (const char* n : {"Command2", "Command3", "cmdBack", "cmdNext"})
            QVERIFY2(!w(n)->isEnabled(), n);
        for (const char* n : {"mnuReports", "mnuMoveFirst", "mnuMoveLast"})
            QVERIFY2(!w<QAction>(n)->isEnabled(), n);
        QVERIFY(!w("Command4")->isEnabled());
        box("Text2")->setText(QStringLiteral("BULBS"));
        click("Command4");
        QCOMPARE(dialogs().lastText(),
                 QStringLiteral("The Quantity field is blank. If you don't want to create a new record click Cancel."));
        box("Text1")->setText(QStringLiteral("1,200"));
        box("Text4")->setText(QStringLiteral("1,234.5"));
        click("Command4");
        QCOMPARE(rows().last(), QStringLiteral("BULBS|1200|1234.5"));
        QCOMPARE(w("Command1")->text(), QStringLiteral("Add New"));
        QVERIFY(w<QAction>("mnuReports")->isEnabled());
    }

    // A saved cost shows at once as it was stored, to the cent, however it was typed.
    void savedCostShowsAsStored_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("half a cent, new row") << true << "2.505" << "2.51" << "2.51";
        QTest::newRow("half a cent, stored row") << false << "2.505" << "2.51" << "2.51";
        QTest::newRow("below half a cent") << false << "0.104" << "0.1" << "0.1";
        QTest::newRow("grouped") << true << "1,234.567" << "1234.57" << "1234.57";
        QTest::newRow("whole cents") << false << "3.25" << "3.25" << "3.25";
    }
    void savedCostShowsAsStored()
    {
        QFETCH(bool, adding);
        QFETCH(QString, typed);
        add(QStringLiteral("FILTERS"), 5, 2.5);
        QVERIFY(open());
        if (adding) {
            click("Command1");
            box("Text2")->setText(QStringLiteral("BOLTS"));
            box("Text1")->setText(QStringLiteral("10"));
        }
        box("Text4")->setText(typed);
        click("Command4");
        QTEST(box("Text4")->text(), "shown");
        QFETCH(QString, stored);
        QCOMPARE(rows().last().section(u'|', 2), stored);
        // What the box shows is what the next visit shows (the new part's name comes first).
        m_window->close();
        QVERIFY(open());
        QTEST(box("Text4")->text(), "shown");
    }

    // Leaving a box for any control but Cancel or Exit runs its check: Tab from the cost box
    // reaches Add New, and the refusal comes there, not only at Update.
    void onlyCancelAndExitAreWaysOut_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("refused");
        QTest::newRow("Tab to Add New") << false << "Command1" << true;
        QTest::newRow("Tab to Cancel") << true << "Command1" << false;
        QTest::newRow("to Exit") << false << "Command3" << false;
        QTest::newRow("to Update") << false << "Command4" << true;
        QTest::newRow("to Delete") << false << "Command2" << true;
    }
    void onlyCancelAndExitAreWaysOut()
    {
        QFETCH(bool, adding);
        QFETCH(QString, to);
        QFETCH(bool, refused);
        add(QStringLiteral("FILTERS"), 5, 2.5);
        QVERIFY(open());
        if (adding)
            click("Command1");
        box("Text1")->setText(QStringLiteral("5"));
        box("Text2")->setText(QStringLiteral("FILTERS"));
        box("Text4")->setFocus();
        box("Text4")->selectAll();
        WindowKeys::type(box("Text4"), QStringLiteral("abc"));
        if (to == QStringLiteral("Command1"))
            WindowKeys::click(box("Text4"), Qt::Key_Tab);
        else
            w(qPrintable(to))->setFocus(Qt::TabFocusReason);
        if (refused) {
            QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("You entered a non-numeric value in the Cost Per Item text box.")});
            QCOMPARE(dialogs().shown().last().title, QStringLiteral("Number Was Expected"));
            QCOMPARE(focused(), box("Text4"));
            QVERIFY(box("Text4")->text().isEmpty());
        } else {
            QVERIFY(dialogs().shown().isEmpty());
            QCOMPARE(focused(), w(qPrintable(to)));
        }
    }

    // The valued list in the viewer; closing it hands the focus back to this window's box.
    void valuedListInViewer()
    {
        add(QStringLiteral("FILTERS"), 5, 2.5);
        add(QStringLiteral("WASHERS"), 10, 1.0);
        QVERIFY(open());
        w<QAction>("mnuAllItems")->trigger();
        QWidget* viewer = WindowRegistry::instance().find(QStringLiteral("frmScreenForm"));
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Complete list of All Inventory Parts"));
        QVERIFY(viewer->findChild<ReportTextView*>(QStringLiteral("rcPrintToScreen"))
                    ->toPlainText()
                    .contains(QStringLiteral("Total Value: 22.50")));
        box("Text2")->setFocus();
        viewer->close();
        QCOMPARE(m_window->focusWidget(), w<QWidget>("Text3"));
    }
};

QTEST_MAIN(TestForm31)
#include "tst_form31.moc"
