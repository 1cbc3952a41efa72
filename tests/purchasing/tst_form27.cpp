// The equipment register over a fixture's Inventory, driven through its widgets.
#include "purchasing/Form27.h"
#include "purchasing/Keys.h"

#include "common/reports/ReportTextView.h"
#include "common/MainContext.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowRegistry.h"

#include "support/KeyProbes.h"
#include "support/WindowOver.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

class TestForm27 : public QObject, public WindowOverFixture<Form27>
{
    Q_OBJECT

private:
    void add(const QString& type, const QString& serial = QString())
    {
        db().exec(QStringLiteral("INSERT INTO Inventory (Inventory_Type, Serial_Number) VALUES (?, ?)"), {type, serial});
    }

    QStringList rows()
    {
        QStringList r;
        QSqlQuery q =
            db().exec(QStringLiteral("SELECT Inventory_Type, Serial_Number, Details, Brand IS NULL FROM Inventory ORDER BY rowid"));
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(u'|');
        return r;
    }

    QString text(const char* box) const { return w<QLineEdit>(box)->text(); }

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

    // An empty register: no message at load, the arrows and Delete say nothing, Update without
    // a row and the two ends say why.
    void emptyTable()
    {
        open();
        QVERIFY(dialogs().shown().isEmpty());
        click("Command5");
        click("Command4");
        click("Command3");
        QVERIFY(dialogs().shown().isEmpty());
        w<QLineEdit>("Text1")->setText(QStringLiteral("FRIDGE"));
        click("Command2");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("No Record To Update"));
        trigger("mnuMoveFirst");
        QCOMPARE(dialogs().lastText(), QStringLiteral("There are no records in the database."));
        QVERIFY(rows().isEmpty());
    }

    // In the order of the type; a new item with only its type stores empty texts; Cancel goes
    // back to the item shown before; deleting the last item empties the boxes.
    void recordFlow()
    {
        add(QStringLiteral("WASHER"), QStringLiteral("W-1"));
        add(QStringLiteral("DRYER"), QStringLiteral("D-1"));
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Inventory Tallix By Velmora Software"));
        QCOMPARE(text("Text1"), QStringLiteral("DRYER"));
        click("Command5");
        QCOMPARE(text("Text2"), QStringLiteral("W-1"));

        click("Command1");
        QCOMPARE(w("Command1")->text(), QStringLiteral("Cancel"));
        for (const char* n : {"Command2", "Command3", "Command4", "Command5", "Command6"})
            QVERIFY2(!w(n)->isEnabled(), n);
        QVERIFY(text("Text1").isEmpty());
        QVERIFY(!m_window->close());
        click("Command1");
        QCOMPARE(text("Text1"), QStringLiteral("WASHER"));
        QCOMPARE(w("Command1")->toolTip(), QStringLiteral("Click here to add a new inventory item"));

        click("Command1");
        WindowKeys::type(w<QLineEdit>("Text1"), QStringLiteral("STOVE"));
        QVERIFY(w("Command2")->isEnabled());
        QTest::mouseClick(w<QPlainTextEdit>("Text11")->viewport(), Qt::LeftButton);
        WindowKeys::type(w<QPlainTextEdit>("Text11"), QStringLiteral("Gas"));
        WindowKeys::click(w<QPlainTextEdit>("Text11"), Qt::Key_Return);
        WindowKeys::type(w<QPlainTextEdit>("Text11"), QStringLiteral("Unit 2"));
        click("Command2");
        QVERIFY(dialogs().shown().isEmpty());
        QCOMPARE(rows().last(), QStringLiteral("STOVE||Gas\r\nUnit 2|0"));
        QCOMPARE(w("Command1")->text(), QStringLiteral("Add New"));

        // Browsing: the shown item is rewritten; emptying the type greys Update.
        w<QLineEdit>("Text2")->setText(QStringLiteral("S-9"));
        click("Command2");
        QCOMPARE(rows().last(), QStringLiteral("STOVE|S-9|Gas\r\nUnit 2|0"));
        w<QLineEdit>("Text1")->clear();
        QVERIFY(!w("Command2")->isEnabled());

        db().exec(QStringLiteral("DELETE FROM Inventory WHERE Inventory_Type <> 'DRYER'"));
        delete m_window;
        open();
        dialogs().answer(MsgAnswer::vbYes);
        click("Command3");
        QCOMPARE(dialogs().lastText(), QStringLiteral("Last record has been deleted."));
        QVERIFY(text("Text1").isEmpty());
        QVERIFY(rows().isEmpty());
    }

    // A save another computer's change refuses (the item was deleted there) is said, and what
    // was typed stays.
    void refusedSave()
    {
        add(QStringLiteral("WASHER"));
        open();
        db().exec(QStringLiteral("DELETE FROM Inventory"));
        w<QLineEdit>("Text2")->setText(QStringLiteral("W-2"));
        click("Command2");
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Record Not Saved"));
        QCOMPARE(text("Text2"), QStringLiteral("W-2"));
    }

    // A renamed caption shows in the window, the list and the export, and stays in its key; the
    // model number's label answers a single click, the others a double-click; F11 gives today.
    void renamedLabel()
    {
        add(QStringLiteral("WASHER"), QStringLiteral("W-1"));
        open();
        auto* serial = w<QLabel>("Label1");
        QCOMPARE(serial->text(), QStringLiteral("Serial Number"));
        QCOMPARE(serial->buddy(), w<QLineEdit>("Text2"));
        dialogs().answer(MsgAnswer::vbOK).answerInput(QStringLiteral("  Tag No.  "));
        QTest::mouseDClick(serial, Qt::LeftButton);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Change Serial Number Label?"));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("Change Label Text"));
        QCOMPARE(serial->text(), QStringLiteral("Tag No."));
        QCOMPARE(Settings::get(PurchasingKeys::InventorySerialNumber), QStringLiteral("Tag No."));

        dialogs().answer(MsgAnswer::vbCancel);
        QTest::mouseClick(w<QLabel>("Label4"), Qt::LeftButton);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Change Model Number Label?"));
        dialogs().answer(MsgAnswer::vbOK).cancelInput();
        QTest::mouseDClick(w<QLabel>("Label2"), Qt::LeftButton);
        QCOMPARE(w<QLabel>("Label2")->text(), QStringLiteral("Inventory Type"));

        trigger("mnuAllInventory");
        QWidget* viewer = WindowRegistry::instance().find(QStringLiteral("frmScreenForm"));
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Complete list of All Inventory Items"));
        QVERIFY(viewer->findChild<ReportTextView*>(QStringLiteral("rcPrintToScreen"))
                    ->toPlainText()
                    .contains(QStringLiteral("Tag No.:           W-1")));
        QVERIFY(!viewer->findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());

        Shell::Recorder shell;
        trigger("mnuInventoryToCSV");
        QCOMPARE(shell.requests().size(), 1);
        const QString csv = Environment::tempFile(QStringLiteral("Inventory-All.csv"));
        QCOMPARE(shell.requests().first().target, csv);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readLine().startsWith("\"Inventory Type\",\"Tag No.\",\"Brand\""));

        m_main->strDateFormat = QStringLiteral("DD/MM/YYYY");
        w<QLineEdit>("Text5")->setFocus();
        WindowKeys::click(w<QLineEdit>("Text5"), Qt::Key_F11);
        QCOMPARE(text("Text5"), QStringLiteral("15/12/2026"));
    }

    // A list or an export that cannot be written is said, and no older list is shown under
    // the title; an export no program opens says where the file is.
    void failuresAreSaid()
    {
        add(QStringLiteral("WASHER"));
        open();
        QVERIFY(QDir().mkpath(Environment::tempFile(QStringLiteral("report.vlm"))));
        trigger("mnuAllInventory");
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmScreenForm")));
        QCOMPARE(dialogs().texts().size(), 1);
        QVERIFY(dialogs().lastText().startsWith(QStringLiteral("The list of inventory items could not be written.")));

        Shell::Recorder shell;
        shell.setResult(false);
        trigger("mnuInventoryToCSV");
        QVERIFY(dialogs().lastText().contains(Environment::tempFile(QStringLiteral("Inventory-All.csv"))));
    }
};

QTEST_MAIN(TestForm27)
#include "tst_form27.moc"
