// The property-mode switch and "Change Company/Property" (Form22) over a small Property_Name
// table: the window alone over a plain context, and its effect through the real main window.
#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Form22.h"
#include "common/Keys.h"
#include "common/reports/frmScreenForm.h"
#include "support/KeyProbes.h"
#include "support/WindowOver.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The settings section that both seed() and stored() use; every key the tests check lives here.
const QString Section = QStringLiteral("Startupvalues");

// Reads one key from that section, falling back to "<absent>" so a key that was never written
// differs from one written as empty: the phone check after OK expects an empty QString, not
// "<absent>".
QString stored(const char* key)
{
    return Settings::get(Section, QString::fromLatin1(key), QStringLiteral("<absent>"));
}

// Looks up a named child of the switch window, typed as QWidget unless the caller asks for another
// class.
template <class T = QWidget>
T* in(Form22* form, const char* name)
{
    return WindowTest::child<T>(form, name);
}

// ALPHA: only a unit caption (with a leading blank), "Bottom Section Only", category mode.
// BETA: no captions, no section, address mode, a phone. GAMMA: every caption.
void seed(Database& db, bool rows = true)
{
    // The starting settings that OK should overwrite or keep: multiple-property mode, report
    // section 2, address mode and an old phone. emptyTable relies on the phone staying "555-0000"
    // when nothing is chosen.
    Settings::put(Section, QStringLiteral("MultipleProperty"), QStringLiteral("Switch To Single Property Support"));
    Settings::put(Section, QStringLiteral("ReportSection"), QStringLiteral("2"));
    Settings::put(Section, QStringLiteral("CategoryAddress"), QStringLiteral("Address"));
    Settings::put(Section, QStringLiteral("strCompanyPhone"), QStringLiteral("555-0000"));
    // With rows false the settings are still written but the table stays empty, so a test can
    // insert its own single row or test the empty case.
    if (!rows)
        return;
    // Eighteen columns and eighteen placeholders; each exec below passes its values in exactly
    // this column order.
    const QString insert = QStringLiteral(
        "INSERT INTO Property_Name (Prop_Name, Company_City, Phone_Number, SDT_1, Invoice_Message1, PO_Message4, UnitNumberLabelText, "
        "PriorityWorkOrderText, MoveInInspectionText, SpecialInfoText, BackChargeText, Billing, Follow_Up, EntireReport, "
        "TopSectionOnly, BottomSectionOnly, ContractorReport, CategoryAddressMode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?)");
    // The stored true value for the flag columns. In each row the last five values are
    // EntireReport, TopSectionOnly, BottomSectionOnly, ContractorReport and CategoryAddressMode,
    // with 0 as false.
    const int T = Vb::TrueValue;
    // ALPHA has a null phone, an empty-string MoveIn caption, the unit caption " Suite" with its
    // leading blank, BottomSectionOnly true and CategoryAddressMode 0, which the tests read as
    // category mode.
    db.exec(insert, {QStringLiteral("ALPHA"), QStringLiteral("SPRINGFIELD"), QVariant(), QStringLiteral("LEGAL 1"),
                     QStringLiteral("PAY IN 30 DAYS"), QStringLiteral("PO LINE 4"), QStringLiteral(" Suite"), QVariant(), QString(),
                     QVariant(), QVariant(), QVariant(), QVariant(), 0, 0, T, 0, 0});
    // BETA sets only the phone and CategoryAddressMode. With no section flag, OK leaves the report
    // section where it was, and the flag gives address mode.
    db.exec(insert, {QStringLiteral("BETA"), QVariant(), QStringLiteral("555-0101"), QVariant(), QVariant(), QVariant(), QVariant(),
                     QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 0, 0, 0, 0, T});
    // GAMMA fills every caption, pads the priority caption with blanks to show trimming, and sets
    // EntireReport, which OK turns into section 1.
    db.exec(insert, {QStringLiteral("GAMMA"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("Apt"),
                     QStringLiteral(" Urgent "), QStringLiteral("Walk"), QStringLiteral("Pets"), QStringLiteral("Damage"),
                     QStringLiteral("Billed"), QStringLiteral("Call Back"), T, 0, 0, 0, 0});
}

} // namespace

// The switch and the chosen row as the running program's main window shows them.
class TestForm22InProgram final : public WindowTestCase
{
    Q_OBJECT

private:
    // Hides the base fx(): opens the work database and seeds it before start(), so the program
    // finds the three rows. modeSwitchRoundTrip calls the base version directly and so runs
    // unseeded.
    Fixture& fx()
    {
        Fixture& f = WindowTestCase::fx();
        // A local handle used only to seed the work database that the program opens afterwards.
        Database db;
        f.openWork(db);
        seed(db);
        return f;
    }

    // Opens the switch window as a user would, through the main window's menu action, then fetches
    // it from the registry; the result is null if the action loaded nothing.
    static Form22* open()
    {
        w<QAction>("mnuChangeToProperty")->trigger();
        return WindowRegistry::instance().find<Form22>(QStringLiteral("Form22"));
    }

private Q_SLOTS:
    // Runs endTest after every test function so each one starts the program afresh.
    void cleanup() { endTest(); }

    // The switch shows and hides the property menus, box, label and status bar, and keeps the
    // company and the captions as they were.
    void modeSwitchRoundTrip()
    {
        // The unseeded base fixture. The program starts in single-property mode with the property
        // box hidden, which the first check requires.
        WindowTestCase::fx();
        QVERIFY(start());
        // Title and unit caption are taken before the switch and compared after the round trip, to
        // show that the switch touches neither.
        const QString title = main()->windowTitle();
        const QString unit = text("Label1");
        QVERIFY(!visible("txtPropertyName"));
        // The first trigger enters multiple-property mode. The menu then offers the way back, and
        // that same text is stored under MultipleProperty.
        w<QAction>("mnuMultipleAndSingleProperty")->trigger();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Read Me - Multiple Properties Mode"));
        QCOMPARE(text("mnuMultipleAndSingleProperty"), QStringLiteral("Switch To Single Property Support"));
        QCOMPARE(stored("MultipleProperty"), QStringLiteral("Switch To Single Property Support"));
        QCOMPARE(text("mnuCompanyInfo"), QStringLiteral("Create && Edit Company/Property Information"));
        QVERIFY(main()->isMultipleProperty());
        for (const char* n : {"mnuChangeToProperty", "lblCurrentProperty", "txtPropertyName", "StatusBar1"})
            QVERIFY2(visible(n), n);
        // In multiple mode the first status-bar panel starts with the assigned-property wording.
        QVERIFY(text("StatusBar1Panel1").startsWith(QLatin1String("Current Work Order is Assigned to: ")));

        // The second trigger returns to single mode. The stored text now offers multiple support,
        // and every property widget is hidden again.
        w<QAction>("mnuMultipleAndSingleProperty")->trigger();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Read Me - Single Property Mode"));
        QCOMPARE(stored("MultipleProperty"), QStringLiteral("Switch To Multiple Property Support"));
        QCOMPARE(text("mnuCompanyInfo"), QStringLiteral("Edit Company/Property Information"));
        for (const char* n : {"mnuChangeToProperty", "lblCurrentProperty", "txtPropertyName", "StatusBar1"})
            QVERIFY2(!visible(n), n);
        QCOMPARE(main()->windowTitle(), title);
        QCOMPARE(text("Label1"), unit);
        QCOMPARE(main()->focusWidget(), w("txtSetFocusToMe"));
        noUnexpectedBoxes();
    }

    // OK with the first row: identity keys and members, empty values written too, the unit caption
    // untrimmed and followed by its menus, the other captions kept, section 3, category mode, and the
    // windows that name the company told once.
    void okMakesRowCurrent()
    {
        // The seeded fixture, so the window opens on ALPHA, the first row.
        fx();
        QVERIFY(start());
        // Counts companyChanged emissions from the main window's change signals; one OK must
        // produce exactly one.
        QSignalSpy company(&main()->changes(), &ContextSignals::companyChanged);
        Form22* form = open();
        QVERIFY(form);
        QCOMPARE(in<QLineEdit>(form, "Text1")->text(), QStringLiteral("ALPHA"));
        // Command1 is OK. The window may still be loaded when the click returns, so QTRY_VERIFY
        // polls the registry until it unloads.
        in<QPushButton>(form, "Command1")->click();
        noUnexpectedBoxes();
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form22")));

        QCOMPARE(stored("strCompanyName"), QStringLiteral("ALPHA"));
        QCOMPARE(main()->strCompanyCity, QStringLiteral("SPRINGFIELD"));
        QCOMPARE(stored("strCompanyPhone"), QString());   // an empty phone replaces the old one
        QCOMPARE(main()->strSecurityDepositMessageLine1, QStringLiteral("LEGAL 1"));
        QCOMPARE(stored("strInvoiceMessage1"), QStringLiteral("PAY IN 30 DAYS"));
        QCOMPARE(main()->strPOMessage4, QStringLiteral("PO LINE 4"));
        QCOMPARE(text("txtPropertyName"), QStringLiteral("ALPHA"));
        // The title is the property name, two blanks, a dash, two blanks, "Date: " and today's
        // date in the main window's date format.
        QCOMPARE(main()->windowTitle(), QStringLiteral("ALPHA  -  Date: ") + DateText::todayText(main()->dateFormat()));
        QVERIFY(text("txtData1Caption").endsWith(QLatin1String(" - ALPHA")));

        // ALPHA's " Suite" keeps its leading blank. The font-size menu therefore reads "Change " +
        // " Suite" + " Font Size", with two blanks.
        QCOMPARE(text("Label1"), QStringLiteral(" Suite"));
        QCOMPARE(text("mnuPrintUnitNumberSize"), QStringLiteral("Change  Suite Font Size"));
        QCOMPARE(stored("UnitNumberLabel"), QStringLiteral(" Suite"));
        // ALPHA's priority and back-charge captions are null, so the captions already shown stay
        // unchanged.
        QCOMPARE(text("ckPriority"), QStringLiteral("Priority Work Order"));
        QCOMPARE(text("LabelMainArray_21"), QStringLiteral("Back Charge"));

        // BottomSectionOnly maps to section 3. It replaces the seeded 2 in both the member and the
        // setting, and only the bottom-section menu item is checked.
        QCOMPARE(main()->bytReportSection, 3);
        QCOMPARE(stored("ReportSection"), QStringLiteral("3"));
        QVERIFY(checked("mnuPrintBottomSectionOnly"));
        QVERIFY(!checked("mnuPrintTopSectionOnly"));

        // CategoryAddressMode 0 selects category mode: the setting and label read Category,
        // Command2 is hidden and the category box gets its tooltip.
        QCOMPARE(stored("CategoryAddress"), QStringLiteral("Category"));
        QCOMPARE(text("LabelMainArray_16"), QStringLiteral("Category"));
        QVERIFY(!visible("Command2"));
        QCOMPARE(w("cmbCategory")->toolTip(), QStringLiteral("Add any Category here"));

        QCOMPARE(company.count(), 1);
        QCOMPARE(main()->focusWidget(), w("txtSetFocusToMe"));
    }
};

// The window alone, over a plain context.
class TestForm22 final : public QObject, public WindowOverFixture<Form22>
{
    Q_OBJECT

private:
    // The plain context the fixture holds; tests read the members that OK writes there.
    MainContext& context() { return *m_main; }
    // Seeds the fixture's database directly. Nothing is started, so this must run before build()
    // opens the window.
    void fx(bool rows = true) { seed(db(), rows); }
    // Opens the window through the fixture and returns it, or null when opening fails.
    Form22* build() { return open() ? m_window.data() : nullptr; }

private Q_SLOTS:
    void init() { setUpFixture(); }
    // Fails the test if tearDownFixture reports any message box the test did not expect, listing
    // them one per line.
    void cleanup()
    {
        const QStringList unexpected = tearDownFixture();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    // A row with no captions and no section box changes neither; every caption of a full row is
    // trimmed except the unit's. The ends of the table say so.
    void captionsAndSectionsByRow()
    {
        fx();
        MainContext& c = context();
        // Section 2 is set before OK on BETA, which has no section flag, so the check that follows
        // shows it is left alone.
        c.bytReportSection = 2;
        Form22* form = build();
        // Back on the first row shows the first-record message and disables itself.
        in<QPushButton>(form, "cmdBack")->click();
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("You are at the first record."));
        QVERIFY(!in<QPushButton>(form, "cmdBack")->isEnabled());
        in<QPushButton>(form, "cmdNext")->click();
        QCOMPARE(in<QLineEdit>(form, "Text1")->text(), QStringLiteral("BETA"));
        // OK on BETA keeps the default captions, takes address mode from its flag, takes its phone
        // and makes BETA current. OK closes the window, so it is built again below.
        in<QPushButton>(form, "Command1")->click();
        QCOMPARE(c.bytReportSection, 2);
        QCOMPARE(stored("ReportSection"), QStringLiteral("2"));
        QCOMPARE(c.labelText(MainContext::LabelField::UnitNumber), QStringLiteral("Unit Number"));
        QCOMPARE(c.labelText(MainContext::LabelField::Billing), QStringLiteral("Entered into Billing System"));
        QVERIFY(c.isAddressMode());
        QCOMPARE(c.strCompanyPhone, QStringLiteral("555-0101"));
        QCOMPARE(c.currentProperty(), QStringLiteral("BETA"));

        form = build();
        // Move Last reaches GAMMA, then a mouse click on Back returns to BETA and leaves the focus
        // in Text18.
        WindowTest::child<QAction>(form, "mnuMoveLast")->trigger();
        // The arrows move from the focus box, where Back and Next leave the focus.
        QTest::mouseClick(in<QPushButton>(form, "cmdBack"), Qt::LeftButton);
        // From BETA, the first Right reaches GAMMA without the last-record message. The second
        // Right, at GAMMA, shows the message and stays there.
        WindowKeys::click(in(form, "Text18"), Qt::Key_Right);
        QVERIFY(dialogs().lastShown().text != QStringLiteral("You are at the last record."));
        WindowKeys::click(in(form, "Text18"), Qt::Key_Right);
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("You are at the last record."));
        QCOMPARE(in<QLineEdit>(form, "Text1")->text(), QStringLiteral("GAMMA"));
        // OK on GAMMA trims each caption, so " Urgent " becomes "Urgent", except the unit caption.
        // EntireReport gives section 1, and the flag 0 gives category mode.
        in<QPushButton>(form, "Command1")->click();
        using F = MainContext::LabelField;
        QCOMPARE(c.labelText(F::UnitNumber), QStringLiteral("Apt"));
        QCOMPARE(c.labelText(F::Priority), QStringLiteral("Urgent"));
        QCOMPARE(c.labelText(F::MoveIn), QStringLiteral("Walk"));
        QCOMPARE(c.labelText(F::SpecialInfo), QStringLiteral("Pets"));
        QCOMPARE(c.labelText(F::BackCharge), QStringLiteral("Damage"));
        QCOMPARE(c.labelText(F::Billing), QStringLiteral("Billed"));
        QCOMPARE(c.labelText(F::FollowUp), QStringLiteral("Call Back"));
        QCOMPARE(c.bytReportSection, 1);
        QVERIFY(!c.isAddressMode());
    }

    // A property's name, zip and message are longer than the single company's: each survives
    // whole, in the context at once and in the setting the next start reads.
    void longValuesSurvive_data()
    {
        // Each row names the table column to fill, the setting key and the context member expected
        // to hold the value. The lengths are 43, 10 and 600: twenty copies of a 30-character
        // sentence, which left(600) leaves whole.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("member");
        QTest::newRow("name of 43") << "Prop_Name" << "strCompanyName" << QStringLiteral("MAPLE COURT APARTMENTS OF NORTH TAMPA BAY 2")
                                    << "strCompanyName";
        QTest::newRow("zip and four") << "Zip_Code" << "strCompanyZip" << QStringLiteral("33602-1234") << "strCompanyZip";
        QTest::newRow("message of 600") << "Work_Order_Message" << "strWorkOrderMessage"
                                        << QString(QStringLiteral("Call the office before entry. ").repeated(20)).left(600)
                                        << "strWorkOrderMessage";
    }
    void longValuesSurvive()
    {
        QFETCH(QString, column);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, member);
        // Starts with an empty table and inserts one row. In the Prop_Name case the long value is
        // the name itself; otherwise the row is DELTA with the value in the named column.
        fx(false);
        {
            Database& db = WindowOver::db();
            const QString name = column == QLatin1String("Prop_Name") ? value : QStringLiteral("DELTA");
            if (column == QLatin1String("Prop_Name"))
                db.exec(QStringLiteral("INSERT INTO Property_Name (Prop_Name) VALUES (?)"), {name});
            else
                db.exec(QStringLiteral("INSERT INTO Property_Name (Prop_Name, \"%1\") VALUES (?, ?)").arg(column), {name, value});
        }
        MainContext& c = context();
        // OK on the only row, which the window shows first.
        in<QPushButton>(build(), "Command1")->click();
        // Pairs member names with the context's members; only the one named by this data row is
        // compared.
        const std::pair<const char*, const QString*> members[] = {
            {"strCompanyName", &c.strCompanyName}, {"strCompanyZip", &c.strCompanyZip}, {"strWorkOrderMessage", &c.strWorkOrderMessage}};
        for (const auto& [name, text] : members) {
            if (member == QLatin1String(name))
                QCOMPARE(*text, value);
        }
        // Does the same for the setting keys, matched by each key's name field.
        const Settings::Key* keys[] = {&CommonKeys::CompanyName, &CommonKeys::CompanyZip, &CommonKeys::WorkOrderMessage};
        for (const Settings::Key* k : keys) {
            if (key == QLatin1String(k->name))
                QCOMPARE(Settings::get(*k), value);
        }
    }

    // An empty table: OK says nothing was chosen and the window stays; the moves say there is nothing.
    void emptyTable()
    {
        fx(false);
        Form22* form = build();
        // OK with no rows shows "No Record Selected". The window stays loaded and the old phone
        // setting is untouched.
        in<QPushButton>(form, "Command1")->click();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("No Record Selected"));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Form22")));
        QCOMPARE(stored("strCompanyPhone"), QStringLiteral("555-0000"));
        // A move over an empty table shows "No Records" instead.
        WindowTest::child<QAction>(form, "mnuMoveFirst")->trigger();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("No Records"));
        // Command2 closes the window, which may unload after the click returns, hence the polling.
        in<QPushButton>(form, "Command2")->click();
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form22")));
    }

    // The switch window's report lists every row without the billing and follow-up lines.
    void propertiesReport()
    {
        fx();
        Form22* form = build();
        // The report opens as its own registered window; finishLoading must run before its text is
        // read.
        WindowTest::child<QAction>(form, "mnuAllProperties")->trigger();
        auto* v = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
        QVERIFY(v);
        v->finishLoading();
        QCOMPARE(v->windowTitle(), QStringLiteral("ALL Companies \\ Properties"));
        const QString report = v->textBox()->toPlainText();
        // Each label is padded to 31 characters, followed by the value.
        QVERIFY(report.contains(QStringLiteral("Property Name:").leftJustified(31) + QStringLiteral("ALPHA")));
        QVERIFY(report.contains(QStringLiteral("Print Bottom Section Only:").leftJustified(31) + QStringLiteral("True")));
        // The count is the three seeded rows.
        QVERIFY(report.contains(QLatin1String("Total Number Of Records: (3)")));
        // No "Billing" text appears anywhere in the report, label or value.
        QVERIFY(!report.contains(QLatin1String("Billing")));
        // The back-charge line comes before the entire-report line.
        QVERIFY(report.indexOf(QLatin1String("Back Charge Text:")) < report.indexOf(QLatin1String("Print Entire Report:")));
    }
};

// One executable runs both classes: the window alone and the window inside the program.
TW_PROGRAM_TESTS_MAIN(TestForm22, TestForm22InProgram)

#include "tst_form22.moc"
