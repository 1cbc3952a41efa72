// The unit-number box of a new order: the apostrophe rule, auto-complete, the missing-unit
// question, and the duplicate check with its list and prior information.
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Recordset.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Keys.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"
#include "common/reports/ReportTextView.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

// B-10 has two outstanding orders (2 and 7, after a gap) and a completed one (3); B-12 one
// completed order.
void insertOrders(const QString& path)
{
    Database db;
    db.open(path);
    const struct {
        int id;
        const char* unit;
        const char* completed;
        const char* name;
    } rows[] = {
        {1, "B-12", "12/02/2026", "ZED"}, {2, "B-10", "", "ANN LEE"}, {3, "B-10", "12/03/2026", "OLD TENANT"}, {7, "B-10", "", "ann lee"}};
    for (const auto& r : rows)
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, DateCompleted, WorkOrder, TenantName) "
                               "VALUES (?, ?, '12/01/2026', ?, 'FIX', ?)"),
                {r.id, QString::fromLatin1(r.unit), QString::fromLatin1(r.completed), QString::fromLatin1(r.name)});
}

// A double-click on the last character of `line` in the list, as a user picks a number there.
void doubleClick(ReportTextView* box, const QString& line)
{
    const qsizetype at = box->toPlainText().indexOf(line);
    QVERIFY2(at >= 0, qPrintable(line));
    ReportTextView::Cursor c = box->textCursor();
    c.setPosition(int(at + line.size() - 1));
    box->setTextCursor(c);
    box->ensureCursorVisible();
    const QRect caret = box->cursorRect(c);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(caret.left() + 3, caret.center().y()));
}

QStringList items(QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class TestUnitNumberBox final : public WindowTestCase
{
    Q_OBJECT

private:
    Form1* startNewOrder()
    {
        insertOrders(fx().file(QStringLiteral("work.mdb")));
        Settings::put(ShellKeys::Tips, QStringLiteral("off"));   // the tip window would take the focus
        if (!activated(start()))
            return nullptr;
        click("cmdNewWorkOrder");
        return main()->isAddMode() ? main() : nullptr;
    }
    static QComboBox* unitBox() { return w<QComboBox>("txtUnitNumber"); }
    static void typeUnit(const QString& text)
    {
        unitBox()->setFocus(Qt::MouseFocusReason);
        WindowKeys::type(unitBox(), text);
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    void twoOutstandingOrders()
    {
        QVERIFY(startNewOrder());
        typeUnit(QStringLiteral("B-10"));
        dialogs().answer(MsgAnswer::vbYes);
        main()->focusSink();
        noUnexpectedBoxes();
        QCOMPARE(dialogs().lastText(),
                 QStringLiteral("2 Outstanding Work Orders for Unit Number (B-10) have been found. Would you like to view them now?"));
        QCOMPARE(text("txtCallInDate"), QStringLiteral("12/15/2026"));
        QWidget* list = WindowRegistry::instance().find(QStringLiteral("Form2"));
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->windowTitle(), QStringLiteral("Complete list of ALL Outstanding Work Orders for Unit Number B-10"));
        QVERIFY(QFile::exists(Environment::tempFile(QStringLiteral("dupe.vlm"))));
        // The names of all three orders, the last of equal ones kept, once the list is drawn.
        QTRY_COMPARE(items(w<QComboBox>("txtTenantName")), (QStringList{"OLD TENANT", "ann lee"}));
        QVERIFY(visible("imgTenantCheck"));
        QCOMPARE(text("txtTenantName"), QString());
        QTest::mouseClick(w("imgTenantCheck"), Qt::LeftButton);
        QVERIFY(dialogs().lastText().startsWith(QLatin1String("VELMORA has found prior Names for Unit Number B-10.")));
        QVERIFY(dialogs().lastText().endsWith(QLatin1String("Email addresses are not deleted by Move Out.")));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Velmora"));

        // Yes in the duplicate list: a double-click on number 7 (past the count of 4 orders)
        // drops the new order and shows the stored one.
        auto* listBox = WindowTest::child<ReportTextView>(list, "rcDupeList");
        dialogs().answer(MsgAnswer::vbYes);
        doubleClick(listBox, QStringLiteral("Work Order # 7"));
        noUnexpectedBoxes();
        QCOMPARE(dialogs().lastText(), QStringLiteral("Would you like to view Work Order record # 7, and Cancel this new work order?"));
        QVERIFY(!main()->isAddMode());
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("7"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 7);
        QCOMPARE(main()->conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toInt(), 4);
    }

    // The duplicate list's orders as another computer left them: one it saved is shown; one it
    // deleted since the list was made is said, and the new order stays.
    void listedOrderOfAnotherComputer_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("saved there") << 8 << false;
        QTest::newRow("deleted there") << 7 << true;
    }

    void listedOrderOfAnotherComputer()
    {
        QFETCH(int, clicked);
        QFETCH(bool, deleted);
        QVERIFY(startNewOrder());
        Database other;
        fixture().openWork(other);
        other.exec(
            QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder) VALUES (8, 'B-10', '12/14/2026', 'LEAK')"));
        dialogs().answer(MsgAnswer::vbYes);
        typeUnit(QStringLiteral("B-10"));
        main()->focusSink();
        QCOMPARE(dialogs().lastText(),
                 QStringLiteral("3 Outstanding Work Orders for Unit Number (B-10) have been found. Would you like to view them now?"));
        QWidget* list = WindowRegistry::instance().find(QStringLiteral("Form2"));
        QVERIFY(list && list->isVisible());
        const QString n = QString::number(clicked);
        if (deleted)
            other.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID = ?"), {clicked});
        dialogs().answer(MsgAnswer::vbYes);
        doubleClick(WindowTest::child<ReportTextView>(list, "rcDupeList"), QStringLiteral("Work Order # ") + n);
        noUnexpectedBoxes();
        if (deleted) {
            QCOMPARE(dialogs().lastText(), QStringLiteral("Work Order # ") + n
                                               + QStringLiteral(" is no longer in the database: it may have been deleted on another "
                                                                "computer since the list was made. The new work order has not been "
                                                                "cancelled."));
            QVERIFY(main()->isAddMode());
            QCOMPARE(text("txtUnitNumber"), QStringLiteral("B-10"));
            return;
        }
        QVERIFY(!main()->isAddMode());
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("8"));
        QCOMPARE(text("txtWorkOrderToBeDone"), QStringLiteral("LEAK"));
        QCOMPARE(main()->rsBrowse->value(QStringLiteral("OrderID")).toInt(), 8);
    }

    // Another computer completes orders of the unit while the question is up: the list after Yes
    // holds what is outstanding then, and none left is said rather than shown as an empty list.
    void completedElsewhereWhileAsked_data()
    {
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("listed");   // empty: no list
        QTest::newRow("one of the two") << "7" << "2";
        QTest::newRow("both") << "2,7" << "";
    }

    void completedElsewhereWhileAsked()
    {
        QFETCH(QString, completed);
        QFETCH(QString, listed);
        QVERIFY(startNewOrder());
        Database other;
        fixture().openWork(other);
        bool asked = false;
        dialogs().letEventsRun(0, [&] {
            if (!asked)
                other.exec(QStringLiteral("UPDATE Tickwell SET DateCompleted = '12/15/2026' "
                                          "WHERE ',' || ? || ',' LIKE '%,' || OrderID || ',%'"),
                           {completed});
            asked = true;
            return true;
        });
        dialogs().answer(MsgAnswer::vbYes);
        typeUnit(QStringLiteral("B-10"));
        main()->focusSink();
        noUnexpectedBoxes();
        QCOMPARE(dialogs().texts().first(),
                 QStringLiteral("2 Outstanding Work Orders for Unit Number (B-10) have been found. Would you like to view them now?"));
        QWidget* list = WindowRegistry::instance().find(QStringLiteral("Form2"));
        if (listed.isEmpty()) {
            QVERIFY(!list || !list->isVisible());
            QCOMPARE(dialogs().lastText(), QStringLiteral("The outstanding work orders for Unit Number (B-10) were completed on another "
                                                          "computer in the meantime: none is left to view."));
            return;
        }
        QVERIFY(list && list->isVisible());
        const QString shown = WindowTest::child<ReportTextView>(list, "rcDupeList")->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Work Order # ") + listed + u' '));
        QVERIFY(!shown.contains(QStringLiteral("Work Order # ") + completed + u' '));
        QVERIFY(shown.contains(QStringLiteral("Total Number Of Records: (1)")));
        QCOMPARE(dialogs().texts().size(), 1);
    }

    // No to the question: no list, but its file is written all the same.
    void outstandingOrdersNotViewed()
    {
        QVERIFY(startNewOrder());
        typeUnit(QStringLiteral("B-10"));
        dialogs().answer(MsgAnswer::vbNo);
        main()->focusSink();
        noUnexpectedBoxes();
        QCOMPARE(dialogs().texts().size(), 1);
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form2")));
        QFile dupe(Environment::tempFile(QStringLiteral("dupe.vlm")));
        QVERIFY(dupe.open(QIODevice::ReadOnly));
        const QByteArray written = dupe.readAll();
        QVERIFY(written.contains("Complete list of ALL Outstanding Work Orders for Unit Number B-10\r\n"));
        QVERIFY(written.contains("Work Order # 2 "));
        QVERIFY(written.contains("Work Order # 7 "));
        QVERIFY(!written.contains("Work Order # 3 "));
        QVERIFY(written.endsWith("Total Number Of Records: (2)\r\n"));
        QCOMPARE(items(w<QComboBox>("txtTenantName")), (QStringList{"OLD TENANT", "ann lee"}));
    }

    // The list's file cannot be written: said, no list, and the lists of the boxes are filled
    // all the same from what was read.
    void listThatCannotBeWritten()
    {
        QVERIFY(startNewOrder());
        QVERIFY(QDir().mkpath(Environment::tempFile(QStringLiteral("dupe.vlm"))));   // a folder in its place
        typeUnit(QStringLiteral("B-10"));
        dialogs().answer(MsgAnswer::vbYes);
        main()->focusSink();
        QCOMPARE(dialogs().texts().size(), 2);
        QVERIFY2(dialogs().lastText().startsWith(QLatin1String("The earlier work orders of Unit Number (B-10) could not be checked. ")),
                 qPrintable(dialogs().lastText()));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form2")));
        QCOMPARE(items(w<QComboBox>("txtTenantName")), (QStringList{"OLD TENANT", "ann lee"}));
        QVERIFY(QDir().rmdir(Environment::tempFile(QStringLiteral("dupe.vlm"))));
    }

    void noOutstandingOrder()
    {
        QVERIFY(startNewOrder());
        typeUnit(QStringLiteral("B-12"));
        main()->focusSink();
        noUnexpectedBoxes();
        QVERIFY(dialogs().texts().isEmpty());
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form2")));
        QFile dupe(Environment::tempFile(QStringLiteral("dupe.vlm")));
        QVERIFY(dupe.open(QIODevice::ReadOnly));
        QVERIFY(dupe.readAll().endsWith("Total Number Of Records: (0)\r\n"));
        QCOMPARE(items(w<QComboBox>("txtTenantName")), QStringList{"ZED"});
    }

    // Typed as the window system sends the keys, to the box that holds the focus: B-1 completes to
    // the first stored unit, the rest selected so that typing goes on over it; Backspace then
    // takes the selection and does not complete again. Off, what is typed stays.
    void autoComplete_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void autoComplete()
    {
        QFETCH(bool, on);
        QVERIFY(startNewOrder());
        WindowTest::setCaption(main(), QStringLiteral("mnuAutoComplete"),
                           on ? QStringLiteral("Turn OFF Auto Complete Feature") : QStringLiteral("Turn ON Auto Complete Feature"));
        typeUnit(QStringLiteral("B-1"));
        if (!on) {
            QCOMPARE(unitBox()->currentText(), QStringLiteral("B-1"));
            QCOMPARE(unitBox()->count(), 0);
            return;
        }
        QCOMPARE(unitBox()->currentText(), QStringLiteral("B-10"));
        QCOMPARE(unitBox()->lineEdit()->selectedText(), QStringLiteral("0"));
        QCOMPARE(items(unitBox()), (QStringList{"B-10", "B-12"}));
        WindowKeys::click(unitBox(), Qt::Key_Backspace);
        QCOMPARE(unitBox()->currentText(), QStringLiteral("B-1"));
        noUnexpectedBoxes();
    }

    // A database that refuses the look-up keeps the typed unit and says why.
    void autoCompleteWithTheDatabaseRefusing()
    {
        QVERIFY(startNewOrder());
        WindowTest::setCaption(main(), QStringLiteral("mnuAutoComplete"), QStringLiteral("Turn OFF Auto Complete Feature"));
        main()->conn.exec(QStringLiteral("ALTER TABLE Tickwell RENAME TO TickwellAway"));
        typeUnit(QStringLiteral("b"));
        main()->conn.exec(QStringLiteral("ALTER TABLE TickwellAway RENAME TO Tickwell"));
        QCOMPARE(unitBox()->currentText(), QStringLiteral("B"));
        QCOMPARE(dialogs().texts().size(), 1);
        QVERIFY2(dialogs().texts().first().startsWith(QLatin1String("The stored Unit Numbers could not be read for auto complete: "))
                     && dialogs().texts().first().contains(QLatin1String("no such table")),
                 qPrintable(dialogs().texts().first()));
        QVERIFY(dialogs().texts().first().endsWith(QLatin1String("What you typed is kept. Type on, or try again in a moment.")));
        WindowKeys::type(unitBox(), QStringLiteral("-1"));
        QCOMPARE(unitBox()->currentText(), QStringLiteral("B-10"));
        noUnexpectedBoxes();
    }

    void apostropheRemoved()
    {
        QVERIFY(startNewOrder());
        typeUnit(QStringLiteral("'A1"));
        QCOMPARE(unitBox()->currentText(), QStringLiteral("A1"));
        QCOMPARE(dialogs().texts().first(), QStringLiteral("The character ' is not allowed in this field."));
    }

    void emptyUnitCancelsTheNewOrder()
    {
        QVERIFY(startNewOrder());
        unitBox()->setFocus(Qt::MouseFocusReason);
        dialogs().answer(MsgAnswer::vbCancel);
        main()->focusSink();
        noUnexpectedBoxes();
        QVERIFY(dialogs().texts().first().startsWith(QLatin1String("Unit Number Field must have a Unit Number entered.")));
        QVERIFY(!main()->isAddMode());
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("7"));
    }

    // Alt+C (the New button, "&Cancel" while adding) with the unit box empty asks what a click
    // asks, since the focus leaves the box before the button is pressed: Cancel ends the new order
    // once, Retry keeps it with the keyboard back in the box.
    void altCWithTheUnitEmpty_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(MsgAnswer::vbCancel);
        QTest::newRow("retry") << int(MsgAnswer::vbRetry);
    }

    void altCWithTheUnitEmpty()
    {
        QFETCH(int, answer);
        QVERIFY(startNewOrder());
        unitBox()->setFocus(Qt::MouseFocusReason);
        dialogs().answer(MsgAnswer(answer));
        WindowKeys::click(unitBox(), Qt::Key_C, Qt::AltModifier);
        QTest::qWait(250);   // past the button's press
        noUnexpectedBoxes();
        QCOMPARE(dialogs().texts().size(), 1);
        QVERIFY2(dialogs().lastText().startsWith(QLatin1String("Unit Number Field must have a Unit Number entered.")),
                 qPrintable(dialogs().lastText()));
        const bool cancelled = answer == int(MsgAnswer::vbCancel);
        QCOMPARE(main()->isAddMode(), !cancelled);
        if (cancelled)
            QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("7"));
        else
            QTRY_VERIFY(unitBox()->hasFocus());
    }

    // With a unit typed, Alt+C cancels the new order as the button does.
    void altCWithAUnitCancels()
    {
        QVERIFY(startNewOrder());
        typeUnit(QStringLiteral("B-12"));
        WindowKeys::click(unitBox(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!main()->isAddMode());
        noUnexpectedBoxes();
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("7"));
    }

    // Update Record takes the focus from the empty unit box; Cancel there ends the new order, and
    // the save then writes nothing, least of all over the order shown again.
    void cancelInsideUpdateWritesNothing()
    {
        QVERIFY(startNewOrder());
        unitBox()->setFocus(Qt::MouseFocusReason);
        dialogs().answer(MsgAnswer::vbCancel);
        QVERIFY(!main()->cmdUpdateRecord_Click());
        noUnexpectedBoxes();
        QVERIFY(!main()->isAddMode());
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("7"));
        QCOMPARE(main()->conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toInt(), 4);
        QCOMPARE(main()->conn.scalar(QStringLiteral("SELECT UnitNumber FROM Tickwell WHERE OrderID = 7")).toString(),
                 QStringLiteral("B-10"));
        QCOMPARE(main()->conn.scalar(QStringLiteral("SELECT TenantName FROM Tickwell WHERE OrderID = 7")).toString(),
                 QStringLiteral("ann lee"));
    }
};

TW_PROGRAM_TEST_MAIN(TestUnitNumberBox)
#include "tst_unitnumberbox.moc"
