// The preference menus of the main window: captions, keys, ticked groups and what each click
// changes at once and after a restart.
#include "alerts/Keys.h"
#include "common/reports/frmScreenForm.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/PreferenceMenus.h"
#include "support/WindowTest.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The settings section every preference read by stored() comes from.
const QString Section = QStringLiteral("Startupvalues");

QString stored(const char* key)
{
    return Settings::get(Section, QString::fromLatin1(key), QStringLiteral("<none>"));
}

} // namespace

class TestPreferenceMenus final : public WindowTestCase
{
    Q_OBJECT

private:
    // Fires the action directly, as a menu click would, without opening any menu.
    static void trigger(const char* item) { w<QAction>(item)->trigger(); }
    // True when the main window's focus widget is txtSetFocusToMe.
    static bool focusInSink() { return main()->focusWidget() == w("txtSetFocusToMe"); }

    // Closes the program and starts it again, so only what was stored carries over. Callers check
    // that the returned main window is non-null.
    Form1* restart()
    {
        WindowTest::closeProgram();
        return start();
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    // With nothing stored: each item's caption, key and tick.
    void captionsAndKeys_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ticked");
        // Each row is named after its item. The key defaults to empty (no shortcut) and ticked to
        // false. The caption is read as UTF-8 so that "£" survives.
        auto row = [](const char* item, const char* caption, const char* key = "", bool ticked = false) {
            QTest::newRow(item) << QString::fromLatin1(item) << QString::fromUtf8(caption) << QString::fromLatin1(key) << ticked;
        };
        row("mnuShowTool", "Show Navigational Tool", "F5");
        row("mnuChangeColor", "Chan&ge Application Background Color");
        row("mnuAutoComplete", "Turn ON Auto Complete Feature");
        row("mnuBillingSystem", "Show Entered into Billing System");
        row("mnuFontsize10", "Font Size 10", "", true);
        row("mnuFontsize12", "Font Size 12");
        row("mnuChangeResidentCopy", "Change Customer Copy Label To Resident Copy");
        row("mnuBoxOn", "On", "", true);
        row("MnuBoxOff", "Off");
        row("mnuIncludePhoneNumber", "Include Phone Number With Company Name");
        row("mnuFormatUppercase", "Uppercase", "", true);
        row("mnuFormatSentenceCase", "Sentence Case");
        row("mnuAutoPunctuation", "Auto Punctuation", "", true);
        row("mnuIncludefirstDay", "Include First Day", "", true);
        row("mnuUSCanadianDollar", "U.S.A./Canada/Australia - $", "", true);
        row("mnuBritishPound", "British Pound - £");
        row("mnuAutoFormatPhoneNumber", "Turn Auto format Phone Number - OFF");
        row("mnuChangeDateFormat", "Change Date Format To DD/MM/YYYY");
        row("mnuDupeWorkOrderCheck", "Duplicate &Work Order Check - Recommended", "", true);
    }
    void captionsAndKeys()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        QFETCH(bool, ticked);
        fx();
        QVERIFY(start());
        // The action is looked up by its object name, converted to Latin-1.
        auto* a = w<QAction>(item.toLatin1().constData());
        QCOMPARE(a->text(), caption);
        // PortableText gives "F5" whatever the locale's key names are, and an empty string when
        // there is no shortcut.
        QCOMPARE(a->shortcut().toString(QKeySequence::PortableText), key);
        QCOMPARE(a->isChecked(), ticked);
        QVERIFY2(a->isEnabled(), "every preference item answers");
    }

    // Caption toggles, one click each way: the caption, the stored value, what shows, the box.
    void toggles_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shows");   // a control the click shows ("" none)
        QTest::addColumn<QString>("title");   // the box it shows ("" none)
        // Each row gives the item, the caption after one click, the settings key, the value
        // stored, the control shown and the box title. Here the new caption itself is the stored
        // value.
        QTest::newRow("auto complete on") << "mnuAutoComplete" << "Turn OFF Auto Complete Feature" << "AutoComplete"
                                          << "Turn OFF Auto Complete Feature" << "Command1" << "";
        QTest::newRow("resident copy") << "mnuChangeResidentCopy" << "Change Resident Copy Label To Customer Copy"
                                       << "ResidentCopyWorkOrderLabel" << "Change Resident Copy Label To Customer Copy" << ""
                                       << "CUSTOMER COPY LABEL CHANGED";
        QTest::newRow("phone with company") << "mnuIncludePhoneNumber" << "Don't Include Phone Number With Company Name"
                                            << "PhoneNumberWithCompanyName" << "Don't Include Phone Number With Company Name" << ""
                                            << "";
        // Auto format stores "OFF" and shows a box with this title.
        QTest::newRow("phone format off") << "mnuAutoFormatPhoneNumber" << "Turn Auto format Phone Number - ON" << "AutoPhoneNumber"
                                          << "OFF" << "" << "Phone Number Auto format - OFF";
        QTest::newRow("date format") << "mnuChangeDateFormat" << "Change Date Format To MM/DD/YYYY" << "DateFormat" << "DD/MM/YYYY"
                                     << "" << "Date format DD/MM/YYYY";
        // The navigation tool stores "1" and brings cmdMoveNext into view.
        QTest::newRow("navigation tool") << "mnuShowTool" << "Hide Navigational Tool" << "NavToolSetting" << "1" << "cmdMoveNext"
                                         << "";
    }
    void toggles()
    {
        QFETCH(QString, item);
        QFETCH(QString, after);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, shows);
        QFETCH(QString, title);
        fx();
        QVERIFY(start());
        const QByteArray name = item.toLatin1();
        // The caption before the first click, compared again after the second click turns the
        // setting back.
        const QString before = text(name.constData());
        // The control must be hidden first, so the later visible check proves that the click
        // showed it.
        if (!shows.isEmpty())
            QVERIFY(!visible(shows.toLatin1().constData()));
        trigger(name.constData());
        QCOMPARE(text(name.constData()), after);
        QCOMPARE(stored(key.toLatin1().constData()), value);
        if (!shows.isEmpty())
            QVERIFY(visible(shows.toLatin1().constData()));
        // Exactly one box when the row names a title, and none otherwise.
        QCOMPARE(dialogs().shown().size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty())
            QCOMPARE(dialogs().shown().first().title, title);
        // And back.
        trigger(name.constData());
        // The second click must restore the caption and hide the control again; the stored value
        // is not checked on the way back.
        QCOMPARE(text(name.constData()), before);
        if (!shows.isEmpty())
            QVERIFY(!visible(shows.toLatin1().constData()));
        noUnexpectedBoxes();
    }

    // A ticked group: only the item chosen is ticked, its value stored.
    void groups_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Each row gives the item chosen, the items that must end unticked, the key and the value
        // stored. Choosing font 14, for example, stores "14" under WOFontSize.
        QTest::newRow("font 14") << "mnuFontsize14" << QStringList{"mnuFontsize10", "mnuFontsize12"} << "WOFontSize" << "14";
        QTest::newRow("box off") << "MnuBoxOff" << QStringList{"mnuBoxOn"} << "BoxPrint" << "2";
        QTest::newRow("no formatting") << "MnuFormatNone" << QStringList{"mnuFormatUppercase", "mnuFormatSentenceCase"} << "format$"
                                       << "3";
        QTest::newRow("manual punctuation") << "mnuManualPunctuation" << QStringList{"mnuAutoPunctuation"} << "Punctuation" << "2";
        QTest::newRow("first day out") << "mnuDontIncludeFirstDay" << QStringList{"mnuIncludefirstDay"} << "DaysOpen" << "0";
        // Krona stores "7". Mnunone is among the items that must then be unticked.
        QTest::newRow("krona") << "mnuSwedishKrona" << QStringList{"mnuUSCanadianDollar", "Mnunone"} << "CurrencyType" << "7";
        QTest::newRow("euro") << "mnuEuro" << QStringList{"mnuUSCanadianDollar", "mnuSwedishKrona"} << "CurrencyType" << "3";
    }
    void groups()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, others);
        QFETCH(QString, key);
        QFETCH(QString, value);
        fx();
        QVERIFY(start());
        trigger(item.toLatin1().constData());
        QVERIFY(checked(item.toLatin1().constData()));
        for (const QString& o : others)
            QVERIFY2(!checked(o.toLatin1().constData()), qPrintable(o));
        QCOMPARE(stored(key.toLatin1().constData()), value);
        // Choosing within a group shows no box.
        QVERIFY(dialogs().shown().isEmpty());
    }

    void noneAfterKronaLeavesOnlyNone()
    {
        fx();
        QVERIFY(start());
        trigger("mnuSwedishKrona");
        trigger("Mnunone");
        // After krona and then none, currency() reports 4, and none of the six currency items
        // listed stays ticked.
        QCOMPARE(PreferenceMenus::of(*main())->currency(), 4);
        for (const char* n : {"mnuUSCanadianDollar", "mnuBritishPound", "mnuEuro", "mnuSaudiArabia", "mnuSouthAfricaCurrency",
                              "mnuSwedishKrona"})
            QVERIFY2(!checked(n), n);
    }

    // Sentence case runs the leave rule on both descriptions at once.
    void caseAppliesToDescriptions()
    {
        fx();
        QVERIFY(start());
        // Both descriptions start in forms that need changing: all capitals, and lower case
        // without a closing stop.
        w<QPlainTextEdit>("txtWorkOrderToBeDone")->setPlainText(QStringLiteral("LEAKING TAP. CHECK SINK"));
        w<QPlainTextEdit>("txtCompletedWork")->setPlainText(QStringLiteral("replaced washer"));
        trigger("mnuFormatSentenceCase");
        // "LEAKING TAP. CHECK SINK" becomes "Leaking tap. Check sink.": each sentence opens with a
        // capital, the rest is lowered, and a closing full stop is added.
        QCOMPARE(text("txtWorkOrderToBeDone"), QStringLiteral("Leaking tap. Check sink."));
        QCOMPARE(text("txtCompletedWork"), QStringLiteral("Replaced washer."));
        // The click then leaves focus on txtSetFocusToMe.
        QVERIFY(focusInSink());
    }

    // The personal task slots keep the day they were set for when the pattern switches.
    void dateFormatSwitchKeepsTaskSlotDays()
    {
        fx();
        // Slot 3 holds a date that reads month first; slot 4 holds text that is not a date.
        Settings::put(AlertKeys::dateKey(3), QStringLiteral("12/05/2026"));
        Settings::put(AlertKeys::dateKey(4), QStringLiteral("not a date"));
        QVERIFY(start());
        trigger("mnuChangeDateFormat");
        QCOMPARE(main()->dateFormat(), DateText::Pattern::DayFirst);
        // "12/05/2026", read month first as the fifth of December, is rewritten day first as
        // "05/12/2026". The text in slot 4 is left as it was.
        QCOMPARE(Settings::get(AlertKeys::dateKey(3)), QStringLiteral("05/12/2026"));
        QCOMPARE(Settings::get(AlertKeys::dateKey(4)), QStringLiteral("not a date"));
    }

    void colour()
    {
        fx();
        QVERIFY(start());
        // With the colour answer -1, nothing is stored and the background stays at 0xFFFFC0.
        dialogs().answerColour(-1);
        trigger("mnuChangeColor");
        QCOMPARE(stored("varBackGroundColor"), QStringLiteral("<none>"));
        QCOMPARE(main()->backgroundColor, 0xFFFFC0L);
        dialogs().answerColour(0x0000FF);   // red, as blue-green-red
        trigger("mnuChangeColor");
        // 0x0000FF is stored as the decimal 255.
        QCOMPARE(stored("varBackGroundColor"), QStringLiteral("255"));
        // Both the main window and its cmdUpdateRecord button take the new colour.
        QCOMPARE(main()->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(w("cmdUpdateRecord")->palette().color(QPalette::Button), QColor(255, 0, 0));
        // The report viewer, made without the context, paints itself in the colour chosen.
        trigger("mnuScreenOustandingAllDates");
        auto* viewer = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
        QVERIFY(viewer);
        QCOMPARE(viewer->palette().color(QPalette::Window), QColor(255, 0, 0));
        // The first box recorded is the colour dialog itself.
        QCOMPARE(dialogs().shown().first().kind, ScriptedDialogs::Kind::Colour);
        noUnexpectedBoxes();
    }

    // Billing boxes shown, the first caption renamed (cut to 28), the second kept on an empty answer.
    void billingRename()
    {
        fx();
        QVERIFY(start());
        // Queued answers: Yes, then a 40-digit input padded with spaces, then an empty input. The
        // first is trimmed and cut to its first 28 characters, "0123456789012345678901234567". The
        // empty one leaves the second caption at "Customer Follow Up".
        dialogs().answer(MsgAnswer::vbYes).answerInput(QStringLiteral("  0123456789012345678901234567890123456789 ")).answerInput(
            QString());
        trigger("mnuBillingSystem");
        QVERIFY(visible("CkBilling"));
        QVERIFY(visible("CkFollowUp"));
        QCOMPARE(text("CkBilling"), QStringLiteral("0123456789012345678901234567"));
        QCOMPARE(text("CkFollowUp"), QStringLiteral("Customer Follow Up"));
        QCOMPARE(stored("strBilling"), QStringLiteral("0123456789012345678901234567"));
        QCOMPARE(stored("BillingSystemMenuText"), QStringLiteral("Hide Entered into Billing System"));
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Entered into Billing System"));
        noUnexpectedBoxes();
        // The second click hides the boxes and stores the Show caption again.
        trigger("mnuBillingSystem");
        QVERIFY(!visible("CkBilling"));
        QCOMPARE(stored("BillingSystemMenuText"), QStringLiteral("Show Entered into Billing System"));
    }

    // Date format and duplicate check hold after a restart.
    void afterRestart()
    {
        fx();
        QVERIFY(start());
        // mnu3day is visible while dates read month first and hidden once they read day first.
        QVERIFY(visible("mnu3day"));
        trigger("mnuChangeDateFormat");
        QVERIFY(!visible("mnu3day"));
        // The window title's date follows the new day-first pattern at once.
        QVERIFY(main()->windowTitle().endsWith(QStringLiteral("Date: 15/12/2026")));
        trigger("mnuDupeWorkOrderCheck");
        QVERIFY(!checked("mnuDupeWorkOrderCheck"));
        QVERIFY(!main()->blDupeCheck);
        // Turning the check off stores "False".
        QCOMPARE(stored("dupe"), QStringLiteral("False"));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Velmora Software - Duplicate Work Order Check - OFF - Not Recommended"));

        // After a restart, the day-first pattern and the check left off both hold.
        QVERIFY(restart());
        QCOMPARE(text("mnuChangeDateFormat"), QStringLiteral("Change Date Format To MM/DD/YYYY"));
        QVERIFY(!visible("mnu3day"));
        QCOMPARE(main()->strDateFormat, QStringLiteral("DD/MM/YYYY"));
        QVERIFY(!checked("mnuDupeWorkOrderCheck"));
        QVERIFY(!main()->blDupeCheck);

        // Both are switched back before a second restart, which must bring back the month-first
        // caption, mnu3day and the ticked check.
        trigger("mnuDupeWorkOrderCheck");
        trigger("mnuChangeDateFormat");
        QVERIFY(restart());
        QVERIFY(checked("mnuDupeWorkOrderCheck"));
        QVERIFY(main()->blDupeCheck);
        QVERIFY(visible("mnu3day"));
        QCOMPARE(text("mnuChangeDateFormat"), QStringLiteral("Change Date Format To DD/MM/YYYY"));
    }

    // Orders on file hold dates in the pattern in force: the switch asks, and No changes nothing.
    void dateSwitchWithStoredDates()
    {
        Fixture& f = fx();
        {
            Database db;
            f.openWork(db);
            // '03/04/2026' reads either way, so switching the pattern has to ask first.
            db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered) VALUES (1, '4B', '03/04/2026')"));
        }
        QVERIFY(start());
        // Answering No leaves nothing stored, the caption unchanged and mnu3day still visible.
        dialogs().answer(MsgAnswer::vbNo);
        trigger("mnuChangeDateFormat");
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Change Date Format?"));
        QCOMPARE(text("mnuChangeDateFormat"), QStringLiteral("Change Date Format To DD/MM/YYYY"));
        QCOMPARE(stored("DateFormat"), QStringLiteral("<none>"));
        QVERIFY(visible("mnu3day"));
        // Yes on the same question stores DD/MM/YYYY.
        dialogs().answer(MsgAnswer::vbYes);
        trigger("mnuChangeDateFormat");
        QCOMPARE(stored("DateFormat"), QStringLiteral("DD/MM/YYYY"));
        noUnexpectedBoxes();
    }

    // A mixed office: the question counts the orders whose dates read only in the pattern being
    // left, and apart those that read either way; an order written the other way is neither.
    void dateSwitchCountsOnlyTheOrdersWrittenSo()
    {
        Fixture& f = fx();
        {
            Database db;
            f.openWork(db);
            // Leaving MM/DD, orders 1 and 6 are written so and order 3 reads either way. Leaving
            // DD/MM, orders 2 and 5 are written so and again order 3 reads either way. Order 4
            // (05/05) counts as neither, and order 6 counts only as written even though one of its
            // dates reads either way.
            for (const char* row : {"(1, '12/25/2026', NULL)", "(2, '25/12/2026', '26/12/2026')", "(3, '03/04/2026', '')",
                                    "(4, '05/05/2026', NULL)", "(5, NULL, '26/12/2026')", "(6, '12/20/2026', '03/04/2026')"})
                db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, DateEntered, DateCompleted) VALUES ") + QLatin1String(row));
        }
        QVERIFY(start());
        dialogs().answer(MsgAnswer::vbYes);
        trigger("mnuChangeDateFormat");
        QVERIFY(dialogs().shown().first().text.startsWith(
            QStringLiteral("2 work orders on file hold dates written as MM/DD/YYYY, and 1 more holds dates that read either way. ")));
        QCOMPARE(stored("DateFormat"), QStringLiteral("DD/MM/YYYY"));
        // The recorded boxes are cleared so that first() is the second question.
        dialogs().clear();
        dialogs().answer(MsgAnswer::vbNo);
        // The switch back counts the same orders in the opposite pattern.
        trigger("mnuChangeDateFormat");
        QVERIFY(dialogs().shown().first().text.startsWith(
            QStringLiteral("2 work orders on file hold dates written as DD/MM/YYYY, and 1 more holds dates that read either way. ")));
        noUnexpectedBoxes();
    }
    // What one order's dates count as, both ways: written so (a date that reads in one pattern
    // alone), either way (day and month both 12 or under and not the same), or neither. The alert
    // date counts as the call-in and completed dates do.
    void datedOrdersByTheirDates_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("monthFirst");   // written, either way, leaving MM/DD/YYYY
        QTest::addColumn<QString>("dayFirst");     // the same, leaving DD/MM/YYYY
        QTest::newRow("month first") << u"12/25/2026"_s << QString() << QString() << u"1 0"_s << u"0 0"_s;
        QTest::newRow("day first") << u"25/12/2026"_s << QString() << QString() << u"0 0"_s << u"1 0"_s;
        QTest::newRow("either way") << u"05/12/2026"_s << QString() << QString() << u"0 1"_s << u"0 1"_s;
        QTest::newRow("day and month the same") << u"05/05/2026"_s << QString() << QString() << u"0 0"_s << u"0 0"_s;
        // An order with one either-way date and one month-first date counts as written, not as
        // either way.
        QTest::newRow("either way beside month first") << u"05/12/2026"_s << u"12/20/2026"_s << QString() << u"1 0"_s << u"0 0"_s;
        QTest::newRow("the alert date alone") << QString() << QString() << u"12/25/2026"_s << u"1 0"_s << u"0 0"_s;
        QTest::newRow("the alert date alone, day first") << QString() << QString() << u"26/12/2026"_s << u"0 0"_s << u"1 0"_s;
        // Dates with dashes or with single-digit parts count neither way.
        QTest::newRow("not a date") << u"12-25-2026"_s << u"1/2/2026"_s << QString() << u"0 0"_s << u"0 0"_s;
    }

    void datedOrdersByTheirDates()
    {
        QFETCH(QString, entered);
        QFETCH(QString, completed);
        QFETCH(QString, alert);
        QFETCH(QString, monthFirst);
        QFETCH(QString, dayFirst);
        Fixture& f = fx();
        Database db;
        f.openWork(db);
        // A null QString becomes SQL NULL, so the empty columns in a row are stored as NULL.
        const auto orNull = [](const QString& date) { return date.isNull() ? QVariant() : QVariant(date); };
        // Future2 holds the alert date.
        db.exec(u"INSERT INTO Tickwell (OrderID, DateEntered, DateCompleted, Future2) VALUES (1, ?, ?, ?)"_s,
                {orNull(entered), orNull(completed), orNull(alert)});
        // Returns the two counts as "written eitherWay", for example "1 0"; from is the pattern
        // being left.
        const auto counted = [&db](DateText::Pattern from) {
            const PreferenceMenus::DatedOrders n = PreferenceMenus::datedOrders(db, from);
            return u"%1 %2"_s.arg(n.written).arg(n.eitherWay);
        };
        QCOMPARE(counted(DateText::Pattern::MonthFirst), monthFirst);
        QCOMPARE(counted(DateText::Pattern::DayFirst), dayFirst);
    }

    // One order is one: the question counts in the singular.
    void dateSwitchCountsOneOrder()
    {
        Fixture& f = fx();
        {
            Database db;
            f.openWork(db);
            // Order 1 is written month first and order 2 reads either way, so the question reads
            // "1 work order … holds".
            db.exec(u"INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered) VALUES (1, '4B', '12/25/2026'), (2, '4B', '03/04/2026')"_s);
        }
        QVERIFY(start());
        dialogs().answer(MsgAnswer::vbNo);
        trigger("mnuChangeDateFormat");
        // value(0) gives an empty entry when no box was shown, so startsWith fails instead of
        // reading past the list.
        const QString asked = dialogs().shown().value(0).text;
        QVERIFY2(asked.startsWith(u"1 work order on file holds dates written as MM/DD/YYYY, "
                                  "and 1 more holds dates that read either way. "_s),
                 qPrintable(asked));
        noUnexpectedBoxes();
    }
};

TW_PROGRAM_TEST_MAIN(TestPreferenceMenus)
#include "tst_preferencemenus.moc"
