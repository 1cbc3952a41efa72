// The pick-list windows (Form16 to Form19, Form29): opened from the entry screen, Add New,
// Delete, a double-click into the box that opened them, and the file written back.
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"
#include "work_orders/Form16.h"
#include "work_orders/PickList.h"
#include "work_orders/PickListDesign.h"
#include "work_orders/PickListOpeners.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

// Registering the enum lets QTest::addColumn and QFETCH carry a PickListKind through the data
// table of roundTrip.
Q_DECLARE_METATYPE(PickListKind)

class TestForm16 final : public WindowTestCase
{
    Q_OBJECT

private:
    // Looks the window up by the name that pickListDesign gives for the kind. It gives null when
    // that window is not loaded, and the tests use this to tell that a list has closed.
    static Form16* list(PickListKind kind)
    {
        return qobject_cast<Form16*>(WindowRegistry::instance().find(QString::fromLatin1(pickListDesign(kind).window)));
    }
    // Finds the list view by the child name in the design, so it only works while list(kind) is
    // open.
    static QListView* entries(PickListKind kind)
    {
        return WindowTest::child<QListView>(list(kind), pickListDesign(kind).list);
    }
    static QModelIndex row(QListView* l, int r) { return l->model()->index(r, 0); }
    // The entry's centre, inside the part of the list a user sees.
    static QPoint centreOf(QListView* l, int r)
    {
        // The lambda holds QVERIFY2 because that macro returns void on failure and this function
        // must return a point; a failure is recorded and the caller still gets the centre.
        const QRect rect = l->visualRect(row(l, r));
        [&] { QVERIFY2(l->viewport()->rect().contains(rect), "the entry is out of sight"); }();
        return rect.center();
    }
    static QString selectedText(QListView* l)
    {
        // Returns the text of the first selected index, or an empty string when nothing is
        // highlighted.
        const QModelIndexList selected = l->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? QString() : selected.first().data().toString();
    }
    static void doubleClickEntry(PickListKind kind, int r)
    {
        QListView* l = entries(kind);
        // Waits until the window is exposed, so visualRect and the mouse events meet a laid-out
        // viewport.
        QVERIFY(QTest::qWaitForWindowExposed(list(kind)));
        l->setCurrentIndex(row(l, r));
        // The single click highlights the entry under the point, so the double-click that follows
        // lands on a highlighted row as a user's would.
        const QPoint at = centreOf(l, r);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    // Reads the rows in model order, which is the order the window shows.
    static QStringList shownEntries(PickListKind kind)
    {
        QStringList out;
        const QAbstractItemModel* m = entries(kind)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i, 0).data().toString();
        return out;
    }

private Q_SLOTS:
    // Each test function ends through endTest, whether it passed or failed.
    void cleanup() { endTest(); }

    // Every list keeps blanks, commas and quotes through the window and its file.
    void roundTrip_data()
    {
        // Each row pairs a kind with the caption its window must show; the row names are the
        // window names.
        QTest::addColumn<PickListKind>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Form16") << PickListKind::AssignedTo << "Assigned To";
        QTest::newRow("Form17") << PickListKind::SpecialInfo << "Special Info";
        QTest::newRow("Form18") << PickListKind::TakenBy << "Taken By";
        QTest::newRow("Form19") << PickListKind::BackCharge << "Back Charge";
        QTest::newRow("Form29") << PickListKind::UnitNumber << "Enter Unit Number";
    }

    void roundTrip()
    {
        QFETCH(PickListKind, kind);
        QFETCH(QString, caption);
        Fixture& f = fx();
        const QString path = f.file(QString::fromLatin1(pickListDesign(kind).file));
        // The two SMITH entries differ only by case. The window shows them as SMITH, JOHN, then
        // smith, john, then ZED, which is a case-blind order: plain byte order would put ZED
        // before the lower-case name.
        PickListFile::write(path, {QStringLiteral("ZED"), QStringLiteral("SMITH, JOHN"), QStringLiteral("smith, john")});
        QVERIFY(start());
        PickListOpeners* openers = main()->findChild<PickListOpeners*>(QStringLiteral("PickListOpeners"));
        QVERIFY(openers);
        openers->open(kind);
        QVERIFY(list(kind) && list(kind)->isVisible());
        QCOMPARE(list(kind)->windowTitle(), caption);
        QCOMPARE(shownEntries(kind), (QStringList{"SMITH, JOHN", "smith, john", "ZED"}));
        // Queues the answer for the input box that Add New opens. The answer has blanks at both
        // ends, a comma and quotes. The file must keep all of them but uppercase the letters, and
        // smith, john is then dropped as a duplicate.
        dialogs().answerInput(QStringLiteral("  3/4\" pipe, \"odd\" "));
        QTest::mouseClick(WindowTest::child<QPushButton>(list(kind), "Command1"), Qt::LeftButton);
        // Add New writes the file at once, without the duplicate it dropped.
        QCOMPARE(PickListFile::read(path), (QStringList{"  3/4\" PIPE, \"ODD\" ", "SMITH, JOHN", "ZED"}));
        // After the add, the leading blanks sort the new entry first, so row 2 is ZED.
        entries(kind)->setCurrentIndex(row(entries(kind), 2));   // ZED
        QTest::mouseClick(WindowTest::child<QPushButton>(list(kind), "Command2"), Qt::LeftButton);
        // Closing writes the file without ZED and unloads the window from the registry.
        list(kind)->close();
        QCOMPARE(PickListFile::read(path), (QStringList{"  3/4\" PIPE, \"ODD\" ", "SMITH, JOHN"}));
        QVERIFY(!WindowRegistry::instance().isLoaded(QString::fromLatin1(pickListDesign(kind).window)));
        noUnexpectedBoxes();
    }

    void doubleClickFillsTheBox()
    {
        Fixture& f = fx();
        PickListFile::write(f.file(QStringLiteral("AssignedTo.txt")), {QStringLiteral("BOB"), QStringLiteral("ANN")});
        PickListFile::write(f.file(QStringLiteral("UnitNumber.txt")), {QStringLiteral("B-10")});
        QVERIFY(start());
        // The box is unlocked first, because a locked box opens no list.
        WindowTest::setLocked(main(), QStringLiteral("txtAssignedTo"), false);
        QTest::mouseDClick(w("txtAssignedTo"), Qt::LeftButton);
        QVERIFY(list(PickListKind::AssignedTo));
        QCOMPARE(list(PickListKind::AssignedTo)->bytWhereFrom, quint8(5));
        // The file holds BOB then ANN; the list sorts them, so row 0 is ANN.
        doubleClickEntry(PickListKind::AssignedTo, 0);
        QVERIFY2(!list(PickListKind::AssignedTo), "the list is still open");
        QCOMPARE(text("txtAssignedTo"), QStringLiteral("ANN"));
        QCOMPARE(w<QLineEdit>("txtAssignedTo")->selectedText(), QStringLiteral("ANN"));
        QVERIFY(!list(PickListKind::AssignedTo));

        WindowTest::setLocked(main(), QStringLiteral("txtUnitNumber"), false);
        // The unit box is a combo box, so the double-click goes to its line edit.
        QTest::mouseDClick(w<QComboBox>("txtUnitNumber")->lineEdit(), Qt::LeftButton);
        QVERIFY(list(PickListKind::UnitNumber));
        doubleClickEntry(PickListKind::UnitNumber, 0);
        QCOMPARE(text("txtUnitNumber"), QStringLiteral("B-10"));
        QVERIFY(!list(PickListKind::UnitNumber));
        // Picking a unit from the list must leave blTurnOffUnitNumberCheck false.
        QVERIFY(!main()->blTurnOffUnitNumberCheck);
        noUnexpectedBoxes();
    }

    // Delete takes only a name the user highlighted: the row current at opening is not one.
    void deleteNeedsAHighlightedName()
    {
        Fixture& f = fx();
        const QString path = f.file(QStringLiteral("TakenBy.txt"));
        PickListFile::write(path, {QStringLiteral("ANN"), QStringLiteral("BOB")});
        QVERIFY(start());
        main()->findChild<PickListOpeners*>(QStringLiteral("PickListOpeners"))->open(PickListKind::TakenBy);
        QListView* l = entries(PickListKind::TakenBy);
        QVERIFY(QTest::qWaitForWindowExposed(list(PickListKind::TakenBy)));
        l->setFocus();
        // NoUpdate makes row 0 current without selecting it, the state of a list just opened; the
        // next line checks that nothing is selected.
        l->selectionModel()->setCurrentIndex(row(l, 0), QItemSelectionModel::NoUpdate);
        QVERIFY(!l->selectionModel()->hasSelection());
        // Delete with nothing highlighted must leave both names in place.
        QTest::mouseClick(WindowTest::child<QPushButton>(list(PickListKind::TakenBy), "Command2"), Qt::LeftButton);
        QCOMPARE(shownEntries(PickListKind::TakenBy), (QStringList{"ANN", "BOB"}));
        // Clicking row 1 highlights BOB, so the second Delete removes BOB and the file holds only
        // ANN after closing.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, centreOf(l, 1));
        QTest::mouseClick(WindowTest::child<QPushButton>(list(PickListKind::TakenBy), "Command2"), Qt::LeftButton);
        list(PickListKind::TakenBy)->close();
        QCOMPARE(PickListFile::read(path), QStringList{QStringLiteral("ANN")});
        noUnexpectedBoxes();
    }

    // From the keyboard: Enter on a highlighted name puts it in the box as a double-click does;
    // with none highlighted it does nothing (Add New is no default button).
    void enterPicksTheHighlightedName()
    {
        Fixture& f = fx();
        PickListFile::write(f.file(QStringLiteral("AssignedTo.txt")), {QStringLiteral("ANN"), QStringLiteral("BOB")});
        QVERIFY(start());
        WindowTest::setLocked(main(), QStringLiteral("txtAssignedTo"), false);
        QTest::mouseDClick(w("txtAssignedTo"), Qt::LeftButton);
        QVERIFY(list(PickListKind::AssignedTo));
        QVERIFY(QTest::qWaitForWindowExposed(list(PickListKind::AssignedTo)));
        QListView* l = entries(PickListKind::AssignedTo);
        l->setFocus();
        // Row 0 is made current but left unselected, so the Return below finds no highlighted
        // name.
        l->selectionModel()->setCurrentIndex(row(l, 0), QItemSelectionModel::NoUpdate);
        // The list must stay open with no box shown. Had Add New been the default button, Return
        // would have opened its input box.
        WindowKeys::click(l, Qt::Key_Return);
        QVERIFY(list(PickListKind::AssignedTo));
        QVERIFY(dialogs().shown().isEmpty());
        // Down moves to BOB and also selects it.
        WindowKeys::click(l, Qt::Key_Down);
        QCOMPARE(selectedText(l), QStringLiteral("BOB"));
        // Key_Enter, the keypad key, picks the name just as Return does and closes the list.
        WindowKeys::click(l, Qt::Key_Enter);
        QVERIFY2(!list(PickListKind::AssignedTo), "the list is still open");
        QCOMPARE(text("txtAssignedTo"), QStringLiteral("BOB"));
        noUnexpectedBoxes();
    }

    void lockedBoxOpensNothing()
    {
        // Only the fixture is set up; no TakenBy file is written before the start.
        fx();
        QVERIFY(activated(start()));
        // Locked once entered: entering it with nobody logged in would unlock it.
        w("txtTakenBy")->setFocus();
        WindowTest::setLocked(main(), QStringLiteral("txtTakenBy"), true);
        // F12 on the focused box asks for its list; while the box is locked, none opens.
        WindowKeys::click(w("txtTakenBy"), Qt::Key_F12);
        QVERIFY(!list(PickListKind::TakenBy));
        WindowTest::setLocked(main(), QStringLiteral("txtTakenBy"), false);
        WindowKeys::click(w("txtTakenBy"), Qt::Key_F12);
        QVERIFY(list(PickListKind::TakenBy));
        // No file existed before, so this close is what creates TakenBy.txt.
        list(PickListKind::TakenBy)->close();
        // A missing file is an empty list, and closing makes the file.
        QVERIFY(QFile::exists(fixture().file(QStringLiteral("TakenBy.txt"))));
    }
};

TW_PROGRAM_TEST_MAIN(TestForm16)
#include "tst_form16.moc"
