// The main window's time, hours and cost boxes and its work descriptions, driven through the
// real window: typing, leaving, the click into a description and F7.
#include "platform/Database.h"
#include "platform/SpellChecker.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/Form1.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"
#include "work_orders/WorkOrderTexts.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the real main window through the WindowTestCase helpers. Each test starts it with one
// stored order, edits boxes with key events, and then checks the box texts, the message texts
// gathered by dialogs() and which widget has the focus.
class TestWorkOrderTexts final : public WindowTestCase
{
    Q_OBJECT

private:
    // One stored order, shown when the program starts.
    Form1* startWithOrder()
    {
        fx();
        // The order row is written to the work database before start(), so the window opens with
        // order 1 and unit 12B already showing.
        Database db;
        fixture().openWork(db);
        db.exec(u"INSERT INTO Tickwell (OrderID, UnitNumber, WorkOrder, DateEntered) VALUES (1, '12B', 'Leaking tap', '12/01/2026')"_s);
        return activated(start());
    }

    static void tick(const char* item) { w<QAction>(item)->setChecked(true); }
    // The mouse focus reason makes the box gain the focus the way a clerk's click into it would.
    static void enter(const char* name) { w(name)->setFocus(Qt::MouseFocusReason); }
    // Moving the focus to txtSetFocusToMe with a tab reason makes the box being left lose the
    // focus, so its leave handling runs.
    static void leave() { w("txtSetFocusToMe")->setFocus(Qt::TabFocusReason); }
    // Replaces a box's text with key events rather than setText. Only line and plain-text edits
    // get their text selected first. With an empty string the box ends up empty.
    static void retype(const char* name, const QString& typed)
    {
        enter(name);
        QWidget* box = w(name);
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->selectAll();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(box))
            p->selectAll();
        // The selection is removed with a real Delete key, so the change goes through the same key
        // path as the typing after it.
        WindowKeys::click(box, Qt::Key_Delete);
        WindowKeys::type(box, typed);
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // F7 in a box. The scripted spelling dialog is not modal, and no window has the keyboard once it
    // goes: the clerk clicks the main window again.
    static void pressF7(const char* name)
    {
        // The key goes straight to the named box, whether or not it has the focus.
        WindowKeys::click(w(name), Qt::Key_F7);
        main()->activateWindow();
        // A failing QVERIFY here returns from pressF7 only, and the calling test carries on.
        QVERIFY(QTest::qWaitForWindowActive(main()));
    }

private Q_SLOTS:
    // Runs after every test slot. It resets the dictionary base that
    // f7ChecksTheBoxThroughTheDialog points at a missing folder, before endTest().
    void cleanup()
    {
        SpellChecker::setDictionaryBase(QString());
        endTest();
    }

    void timesTypedInCapitalsGiveTheManHours()
    {
        QVERIFY(startWithOrder());
        retype("txtTimeLabels_0", u"8:00 am"_s);
        // Checked while Time In still has the focus: the capitals appear as the text is typed, not
        // on leaving.
        QCOMPARE(text("txtTimeLabels_0"), u"8:00 AM"_s);
        retype("txtTimeLabels_1", u"4:30 pm"_s);
        leave();
        // 8:00 AM to 4:30 PM is 8.5 hours, shown with two decimals as 8.50.
        QCOMPARE(text("txtTotalManHours"), u"8.50"_s);
        QVERIFY(dialogs().texts().isEmpty());

        // 24-hour time alone: the AM/PM message, the box keeps the focus, the hours stay.
        retype("txtTimeLabels_1", QString());
        retype("txtTimeLabels_0", u"13:30"_s);
        leave();
        QCOMPARE(dialogs().texts().size(), 1);
        QVERIFY(dialogs().texts().first().startsWith(u"The time you entered needs to have either an AM or PM"_s));
        QCOMPARE(focused(), w("txtTimeLabels_0"));
        // The hours keep 8.50 because an AM/PM complaint leaves the man-hours box untouched.
        QCOMPARE(text("txtTotalManHours"), u"8.50"_s);

        // A night shift is refused and empties the hours.
        dialogs().clear();
        retype("txtTimeLabels_0", u"10:00 PM"_s);
        retype("txtTimeLabels_1", u"2:00 AM"_s);
        leave();
        // The times are taken on one day, so 10 PM to 2 AM counts as Time In later than Time Out.
        QCOMPARE(dialogs().texts(), QStringList{u"Your Time In is greater than your Time Out"_s});
        QCOMPARE(text("txtTotalManHours"), QString());
        noUnexpectedBoxes();
    }

    void manHoursTakeOnlyANumber()
    {
        QVERIFY(startWithOrder());
        retype("txtTotalManHours", u"1.5"_s);
        leave();
        // A valid number is kept exactly as typed, not padded to 1.50.
        QCOMPARE(text("txtTotalManHours"), u"1.5"_s);
        retype("txtTotalManHours", u"ABC"_s);
        leave();
        QCOMPARE(dialogs().texts(), QStringList{u"You have entered a non-numeric value in this field."_s});
        // Non-numeric text is emptied, and the box keeps the focus for a new entry.
        QCOMPARE(text("txtTotalManHours"), QString());
        QCOMPARE(focused(), w("txtTotalManHours"));
    }

    void costInTheTickedCurrency_data()
    {
        // item is the object name of a currency menu action.
        QTest::addColumn<QString>("item");   // empty: none ticked
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dollar") << "mnuUSCanadianDollar" << "1250" << "$1,250.00";
        QTest::newRow("krona") << "mnuSwedishKrona" << "1250" << "1,250.00 kr";
        QTest::newRow("saudi") << "mnuSaudiArabia" << "1250" << "SR1,250.00";
        // With the none item the amount gets no mark, and the leading zero is dropped: 0.5 shows
        // as .50.
        QTest::newRow("none item") << "Mnunone" << "0.5" << ".50";
        // With nothing ticked the amount is kept unformatted.
        QTest::newRow("nothing ticked") << "" << "1250" << "1250";
        // Text that is not an amount is only upper-cased.
        QTest::newRow("not an amount") << "mnuEuro" << "abc" << "ABC";
    }

    void costInTheTickedCurrency()
    {
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QVERIFY(startWithOrder());
        // Nothing ticked is what a damaged stored currency leaves.
        if (item.isEmpty())
            main()->setCurrency(std::nullopt);
        else
            w<QAction>(item.toLatin1().constData())->trigger();
        retype("txtCostofmainRepair", typed);
        leave();
        QCOMPARE(text("txtCostofmainRepair"), shown);
    }

    void descriptionsFollowCaseAndPunctuation()
    {
        QVERIFY(startWithOrder());
        tick("mnuFormatSentenceCase");
        tick("mnuAutoPunctuation");
        retype("txtWorkOrderToBeDone", u"leaking tap in KITCHEN. replace washer"_s);
        leave();
        // Each sentence gets a capital first letter and lower case after it, and the last one gets
        // a full stop.
        QCOMPARE(text("txtWorkOrderToBeDone"), u"Leaking tap in kitchen. Replace washer."_s);

        // Trailing empty lines go before the full stop; inner lines stay.
        retype("txtCompletedWork", u"fixed"_s);
        // The three Returns leave trailing empty lines after the word.
        for (int i = 0; i < 3; ++i)
            WindowKeys::click(w("txtCompletedWork"), Qt::Key_Return);
        leave();
        QCOMPARE(text("txtCompletedWork"), u"Fixed."_s);

        tick("mnuFormatUppercase");
        retype("txtCompletedWork", u"new filter"_s);
        // Uppercase applies while typing; the full stop comes only on leaving.
        QCOMPARE(text("txtCompletedWork"), u"NEW FILTER"_s);
        leave();
        QCOMPARE(text("txtCompletedWork"), u"NEW FILTER."_s);

        // The menus' entry points write into their own box.
        WorkOrderTexts* texts = WorkOrderTexts::of(*main());
        // of() can give no object, so the pointer is checked before use.
        QVERIFY(texts);
        texts->MakeSentenceCaseWorkDone(u"done. next"_s);
        // The direct call capitalises sentences and ends with a blank instead of adding a full
        // stop.
        QCOMPARE(text("txtCompletedWork"), u"Done. Next "_s);
        texts->MakeSentenceCaseWorkToBEDone(u"A B"_s);
        // Letters after the first are lowered, so "A B" becomes "A b ".
        QCOMPARE(text("txtWorkOrderToBeDone"), u"A b "_s);
        QVERIFY(dialogs().texts().isEmpty());
    }

    void storedOrderKeepsADescription()
    {
        QVERIFY(startWithOrder());
        retype("txtWorkOrderToBeDone", QString());
        // The update button is disabled as soon as the description is emptied, before the box is
        // left.
        QVERIFY(!enabled("cmdUpdateRecord"));
        leave();
        QCOMPARE(dialogs().texts(), QStringList{u"You must type a Work Order description into the Work To Be Completed Text Box."_s});
        QCOMPARE(focused(), w("txtWorkOrderToBeDone"));
    }

    void clickAsksForTheUnitFirst()
    {
        QVERIFY(startWithOrder());
        // The unit is blanked and the focus moved away, so only the click remains to raise the
        // check.
        w<QComboBox>("txtUnitNumber")->setEditText(QString());
        w("txtSetFocusToMe")->setFocus();

        // Nobody logged in: the click does nothing.
        QTest::mouseClick(w<QPlainTextEdit>("txtCompletedWork")->viewport(), Qt::LeftButton);
        // Without any rights set, the click raises no message at all.
        QVERIFY(dialogs().texts().isEmpty());

        main()->setRights(Rights{u"BOB"_s, false, false, true, false});
        QTest::mouseClick(w<QPlainTextEdit>("txtCompletedWork")->viewport(), Qt::LeftButton);
        // With a user set, the same click reports the blank unit and moves the focus to the unit
        // box.
        QCOMPARE(dialogs().texts(), QStringList{u"Unit Number field can not be blank."_s});
        QCOMPARE(focused(), w("txtUnitNumber"));
    }

    void f7ChecksTheBoxThroughTheDialog()
    {
        QVERIFY(startWithOrder());
        // Format None and manual punctuation keep the text free of capitals and a full stop, so
        // only the spelling change shows.
        tick("MnuFormatNone");
        tick("mnuManualPunctuation");
        retype("txtCompletedWork", u"Replace plumbng"_s);
        // The answer is registered before F7. It picks the suggestion and clicks Change when the
        // dialog opens, and a failing QVERIFY in it only leaves the lambda.
        dialogs().answerSpelling([](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(u"lstSuggestions"_s);
            QVERIFY(list);
            const auto items = list->findItems(u"plumbing"_s, Qt::MatchExactly);
            QVERIFY(!items.isEmpty());
            list->setCurrentItem(items.first());
            QTest::mouseClick(d.findChild<QPushButton*>(u"cmdChange"_s), Qt::LeftButton);
        });
        pressF7("txtCompletedWork");
        QCOMPARE(dialogs().spellingShown(), 1);
        QCOMPARE(text("txtCompletedWork"), u"Replace plumbing"_s);
        QCOMPARE(dialogs().texts(), QStringList{u"Spell Check is Complete."_s});

        // Under Uppercase the words are checked in lower case and come back in capitals, lines kept.
        dialogs().clear();
        tick("mnuFormatUppercase");
        // setPlainText skips the typing path, so the capitals are set directly instead of through
        // the Uppercase format.
        w<QPlainTextEdit>("txtWorkOrderToBeDone")->setPlainText(u"WATER HEATR LEAKS\nUNDER SINK"_s);
        enter("txtWorkOrderToBeDone");
        dialogs().answerSpelling([](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(u"lstSuggestions"_s);
            const auto items = list->findItems(u"heater"_s, Qt::MatchExactly);
            QVERIFY(!items.isEmpty());
            list->setCurrentItem(items.first());
            QTest::mouseClick(d.findChild<QPushButton*>(u"cmdChange"_s), Qt::LeftButton);
        });
        pressF7("txtWorkOrderToBeDone");
        // The replacement comes back in capitals and the line break is kept.
        QCOMPARE(text("txtWorkOrderToBeDone"), u"WATER HEATER LEAKS\nUNDER SINK"_s);

        // An empty box and a missing dictionary are told; the box keeps its text.
        dialogs().clear();
        retype("txtCompletedWork", QString());
        pressF7("txtCompletedWork");
        // An empty box is reported without opening the spelling dialog.
        QCOMPARE(dialogs().texts(), QStringList{u"No text to Spell Check."_s});
        dialogs().clear();
        // The dictionary base points into a scratch folder that holds no dictionary.
        SpellChecker::setDictionaryBase(fixture().scratch(u"none/xx_XX"_s));
        retype("txtCompletedWork", u"plumbng"_s);
        pressF7("txtCompletedWork");
        QCOMPARE(dialogs().texts(), QStringList{u"This computer doesn't have Microsoft Word installed on it."_s});
        // Uppercase is still ticked, so the typed word shows in capitals and is left unchanged.
        QCOMPARE(text("txtCompletedWork"), u"PLUMBNG"_s);
        // The count stays at two: neither the empty box nor the missing dictionary opened the
        // dialog.
        QCOMPARE(dialogs().spellingShown(), 2);
        noUnexpectedBoxes();
    }
};

TW_PROGRAM_TEST_MAIN(TestWorkOrderTexts)
#include "tst_workordertexts.moc"
