// The rename menus of the field captions and the unit caption's double-click, driven through the
// real main window: the new caption reaches every text naming the field, and the screening titles.
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "common/reports/frmScreenForm.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QTest>

namespace {

const QString Section = QStringLiteral("Startupvalues");

// Every main-window item whose caption names the unit-number label.
const char* const UnitItems[] = {
    "mnuScreenByUnitMain", "mnuScreenByUnit", "mnuScreenByUnitWithCompleted", "mnuScreenByUNitAndDate",
    "mnuScreenByUNitAndDateWithCompleted", "mnuScreenOustandingAllDates", "mnuScreenOutstandingAllWithWorkCompleted",
    "mnuScreenOutstandingWithDateRange", "mnuScreenOutstandingWithDateRangeWithCompleted", "mnuScreenOutstandingByUnitAllDates",
    "mnuScreenOutstandingByUnitAllDatesWithWork", "mnuScreenOutstandingTickwellByUnitAndDate",
    "mnuScreenOutstandingTickwellByUnitAndDateWithWork", "mnuScreenPhoneNumber", "mnuFindUnitNumber", "MnuMOveOutUnit",
    "mnuScreenByUnitWithCompletedandTotalManHours", "mnuScreenByUNitAndDateWithCompletedandTotalManHours",
    "mnuScreenByUnitWithCompletedPartialSearch", "mnuScreenByUNitAndDateWithCompletedPartialSearch", "mnuPrintUnitNumberSize",
    "mnuChangeUnitNumberLabel", "Label1",
};

} // namespace

// Each test function calls fx() and start() itself. QtTest calls cleanup after every function and
// after every data row of typedCaptions, so every row runs against a window it started itself.
class TestFieldLabels final : public WindowTestCase
{
    Q_OBJECT

private:
    // Fires the named action as a menu choice would. The dialogs() answers queued before the call
    // are what the handler's message and input boxes receive, in the order they were queued.
    static void trigger(const char* item) { w<QAction>(item)->trigger(); }

private Q_SLOTS:
    void cleanup() { endTest(); }

    // A renamed unit label is followed by every item naming it, the find button, the tooltips, the
    // stored key, and the screening report's title.
    void unitRenameReachesEveryText()
    {
        fx();
        QVERIFY(start());
        dialogs().answer(MsgAnswer::vbOK).answerInput(QStringLiteral("  Apartment  "));
        trigger("mnuChangeUnitNumberLabel");
        noUnexpectedBoxes();
        // shown() keeps the boxes in the order they appeared. Index 0 is the confirmation question
        // and index 1 the input prompt, so the menu must ask before it prompts.
        QCOMPARE(dialogs().shown().at(0).title, QStringLiteral("Change Unit Number Label and Text?"));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("Enter New Unit Number Label Text"));
        // Every item in UnitItems must now name the new label, and none may still hold the default
        // "Unit Number". A failure carries the item's name as its message, so a missed caption is
        // easy to find.
        for (const char* item : UnitItems) {
            QVERIFY2(text(item).contains(QLatin1String("Apartment")), item);
            QVERIFY2(!text(item).contains(QLatin1String("Unit Number")), item);
        }
        // In an action's text "&&" is a literal ampersand. The whole caption is compared so that
        // the words around the substituted label are checked too.
        QCOMPARE(text("mnuScreenByUnitWithCompleted"), QStringLiteral("Screen By Apartment - ALL Dates && Work Completed"));
        // The find button does not simply follow the "Find By &Unit Number" pattern. A renamed
        // label gives "Find " plus the label, and that caption is cut to fit (see
        // typedCaptions_data).
        QCOMPARE(text("cmdFindUnitNumber"), QStringLiteral("Find Apartment"));
        QCOMPARE(w("cmdFindUnitNumber")->toolTip(), QStringLiteral("Click to Find By Apartment"));
        QCOMPARE(w("txtUnitNumber")->toolTip(), QStringLiteral("Apartment. Hit F12 to select & add common entries"));
        // The trimmed label is kept both on the main window and in the settings store. Each copy
        // is checked on its own, so a rename that updated only one of them fails.
        QCOMPARE(main()->strLoadUnitNumberLabel, QStringLiteral("Apartment"));
        QCOMPARE(Settings::get(Section, QStringLiteral("UnitNumberLabel")), QStringLiteral("Apartment"));
        // Once the rename finishes, focus must rest on the 1×1 txtSetFocusToMe sink and not on any
        // of the renamed controls.
        QCOMPARE(main()->focusWidget(), w("txtSetFocusToMe"));

        // The second half starts from an empty record of shown boxes, so the report's own prompts
        // are not mixed with the rename's.
        dialogs().clear();
        // The only answer the unit screening menu needs is the unit to screen; "b-12" is any unit
        // text.
        dialogs().answerInput(QStringLiteral("b-12"));
        trigger("mnuScreenByUnit");
        // The report window is looked up by object name in the registry. Its title must carry the
        // renamed label, which shows the rename reaches windows opened later.
        auto* v = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
        QVERIFY(v);
        QVERIFY2(v->windowTitle().contains(QLatin1String("Apartment")), qPrintable(v->windowTitle()));
    }

    // What is typed is trimmed, then cut; a blank or cancelled answer changes nothing.
    void typedCaptions_data()
    {
        // Each row names the menu to fire, the item whose text it checks, whether the input box is
        // cancelled, the text typed, and the text the item must show afterwards.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("item");   // an item built from the caption
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Thirty characters, longer than both limits tested below: 20 for the unit label and 25
        // for the priority label.
        const QString thirty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
        // The leading blank is trimmed, leaving 30 characters. The label is cut to 20
        // ("ABCDEFGHIJKLMNOPQRST"), and the button caption "Find " plus label is cut to 20 again,
        // giving "Find ABCDEFGHIJKLMNO".
        QTest::newRow("unit cut to 20") << "mnuChangeUnitNumberLabel" << "cmdFindUnitNumber" << false << " " + thirty
                                        << "Find " + thirty.left(15);
        // Typing the default text back restores the default caption, access key included, and not
        // "Find Unit Number".
        QTest::newRow("unit back to default") << "mnuChangeUnitNumberLabel" << "cmdFindUnitNumber" << false << "Unit Number"
                                              << "Find By &Unit Number";
        // A blank answer trims to empty and leaves the default caption in place.
        QTest::newRow("unit blank") << "mnuChangeUnitNumberLabel" << "cmdFindUnitNumber" << false << "   " << "Find By &Unit Number";
        // In cancelled rows the typed column is never used.
        QTest::newRow("unit cancelled") << "mnuChangeUnitNumberLabel" << "cmdFindUnitNumber" << true << "" << "Find By &Unit Number";
        // Trailing blanks are trimmed first, then the label is cut to 25. ckPriority shows the
        // label itself, so the result is the first 25 characters.
        QTest::newRow("priority cut to 25") << "mnuChangePriorityWorkOrderLabel" << "ckPriority" << false << thirty + "  "
                                            << thirty.left(25);
        QTest::newRow("priority blank") << "mnuChangePriorityWorkOrderLabel" << "ckPriority" << false << " " << "Priority Work Order";
        // The padded answer is trimmed and then put into the menu caption's pattern, "Screen …
        // Work Orders".
        QTest::newRow("move-in") << "MnuChangeMoveInInspectionLabel" << "mnuScreenMoveInInspection" << false << " Walk Through "
                                 << "Screen Walk Through Work Orders";
        // The rename menu's own caption names the label it renames, so it follows the new text
        // too.
        QTest::newRow("special info") << "mnuChangeSpecialInfoFieldLabel" << "mnuChangeSpecialInfoFieldLabel" << false << "Pets"
                                      << "Change Pets Label";
        // Cancelling the input box leaves the back-charge field caption at its default.
        QTest::newRow("back charge cancelled") << "mnuChangeBackChargeLabel" << "LabelMainArray_21" << true << "" << "Back Charge";
        // The typed single "&" is kept as typed, giving "R&D", while the pattern's own "&&"
        // literals stay doubled.
        QTest::newRow("ampersand") << "mnuChangeBackChargeLabel" << "mnuScreenBackCharge" << false << "R&D"
                                   << "Screen By R&D With Date Range && Work Completed && Total Man Hours";
    }
    void typedCaptions()
    {
        QFETCH(QString, menu);
        QFETCH(QString, item);
        QFETCH(bool, cancel);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        fx();
        QVERIFY(start());
        // Only the unit menu asks a confirmation before its input box, so only that menu gets an
        // OK queued ahead of the input answer.
        if (menu == QLatin1String("mnuChangeUnitNumberLabel"))
            dialogs().answer(MsgAnswer::vbOK);
        if (cancel)
            dialogs().cancelInput();
        else
            dialogs().answerInput(typed);
        trigger(qPrintable(menu));
        noUnexpectedBoxes();
        // No answer may be left unused. Together with the check that no unexpected box appeared,
        // the menu asked exactly what the row scripted.
        QCOMPARE(dialogs().pending(), 0);
        QCOMPARE(text(qPrintable(item)), shown);
    }

    // The unit menu's first question cancelled asks nothing more; the double-click on the unit
    // caption runs the same menu, but not while a new order is being entered.
    void unitMenuQuestionAndDoubleClick()
    {
        fx();
        QVERIFY(start());
        // Cancel goes to the confirmation, the first question the unit menu asks.
        dialogs().answer(MsgAnswer::vbCancel);
        trigger("mnuChangeUnitNumberLabel");
        // A single box was shown, so after a cancelled confirmation the input prompt never appears
        // and the caption keeps its default.
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(text("mnuChangeUnitNumberLabel"), QStringLiteral("Change Unit Number Label"));

        dialogs().clear();
        dialogs().answer(MsgAnswer::vbOK).answerInput(QStringLiteral("Suite"));
        // A double-click on the unit caption runs the same rename: a confirmation, then the input
        // box, with answers queued the same way as for the menu.
        QTest::mouseDClick(w("Label1"), Qt::LeftButton);
        noUnexpectedBoxes();
        QCOMPARE(text("Label1"), QStringLiteral("Suite"));

        dialogs().clear();
        // While a new order is being entered, the double-click must show no box at all; add mode
        // is switched back off before the test ends.
        main()->setAddMode(true);
        QTest::mouseDClick(w("Label1"), Qt::LeftButton);
        QVERIFY(dialogs().shown().isEmpty());
        main()->setAddMode(false);
    }
};

TW_PROGRAM_TEST_MAIN(TestFieldLabels)
#include "tst_fieldlabels.moc"
