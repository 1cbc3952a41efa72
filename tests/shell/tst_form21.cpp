// "Add & Edit Properties" (Form21) driven by its widgets over the fixture's work.mdb and a plain
// context: the record flow, the section boxes, the case and trim rules, the category mode of a new
// property, the properties list, and writes the database refuses; from the running program's menu,
// the switch window closing it.
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Form21.h"
#include "common/reports/frmScreenForm.h"
#include "support/KeyProbes.h"
#include "support/WindowTestCase.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Section = QStringLiteral("Startupvalues");

} // namespace

class TestForm21 final : public WindowTestCase
{
    Q_OBJECT

private:
    // The window under test, set by build or open and left null when the menu opens none; f, push,
    // name and sections all read through it, so they must come after one of those calls.
    Form21* m_form = nullptr;
    // Connection to the fixture's work database, opened on first use by work and closed again in
    // cleanup.
    Database m_work;

    // Multiple-property mode; BRAVO (bottom section, address mode, a unit caption) and ALPHA.
    Fixture& fx(bool rows = true)
    {
        Fixture& f = WindowTestCase::fx();
        // Written before build or start, so windows created afterwards read this mode.
        Settings::put(Section, QStringLiteral("MultipleProperty"), QStringLiteral("Switch To Single Property Support"));
        // Passing false leaves the table empty, which emptyTable needs.
        if (rows) {
            const QString insert = QStringLiteral(
                "INSERT INTO Property_Name (Prop_Name, Company_City, Invoice_Message1, UnitNumberLabelText, Billing, EntireReport, "
                "TopSectionOnly, BottomSectionOnly, ContractorReport, CategoryAddressMode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            // The true value the columns store; BRAVO's row sets BottomSectionOnly and
            // CategoryAddressMode to it, which recordFlow later sees as sections "0010" and a
            // ticked Check5.
            const int T = Vb::TrueValue;
            work().exec(insert, {QStringLiteral("BRAVO"), QStringLiteral("SPRINGFIELD"), QStringLiteral("Pay in 30 days"),
                                 QStringLiteral("Suite"), QStringLiteral("Billed"), 0, 0, T, 0, T});
            // ALPHA is inserted after BRAVO but shown first, so the tests can tell name order from
            // insertion order; its null Company_City is what refusedWrites expects to survive.
            work().exec(insert, {QStringLiteral("ALPHA"), QVariant(), QVariant(), QVariant(), QVariant(), 0, 0, 0, 0, 0});
        }
        return f;
    }
    Database& work()
    {
        if (!m_work.isOpen())
            fixture().openWork(m_work);
        return m_work;
    }
    // The column is spliced into the SQL text while the name is bound; every caller passes a name
    // that only one row holds at that moment, so the single value returned is unambiguous.
    QVariant stored(const QString& name, const char* column)
    {
        return work().scalar(QStringLiteral("SELECT ") + QLatin1String(column) + QStringLiteral(" FROM Property_Name WHERE Prop_Name = ?"),
                             {name});
    }
    // Counts every row whatever its name, which is how duplicate names and refused inserts are
    // detected.
    qint64 rows() { return work().scalar(QStringLiteral("SELECT COUNT(*) FROM Property_Name")).toLongLong(); }

    // Through the main window's menu, as a user in multiple-property mode opens it.
    Form21* open()
    {
        w<QAction>("mnuCompanyInfo")->trigger();
        // The registry lookup yields null when the menu opened no Form21, so QVERIFY(open()) fails
        // rather than the later widget lookups crashing.
        m_form = WindowRegistry::instance().find<Form21>(QStringLiteral("Form21"));
        if (m_form) {
            m_form->activateWindow();
            // Key and focus checks need the window active; a timeout only warns, so the test's own
            // checks report the failure.
            if (!QTest::qWaitForWindowActive(m_form))
                qWarning("Form21 did not become active");
        }
        return m_form;
    }
    // The window alone, over a plain context.
    Form21* build()
    {
        m_form = new Form21(context());
        WindowRegistry::instance().add(m_form);   // as the program's registry holds it
        m_form->show();
        m_form->activateWindow();
        if (!QTest::qWaitForWindowActive(m_form))
            qWarning("Form21 did not become active");
        return m_form;
    }
    template <class T = QWidget>
    T* f(const char* name) const
    {
        // Looks up a child of the current window by object name, cast to T.
        return WindowTest::child<T>(m_form, name);
    }
    void push(const char* name) { f<QPushButton>(name)->click(); }
    // Text3 is the property name box.
    QString name() const { return f<QLineEdit>("Text3")->text(); }
    // One character per box, Check1 to Check4 in order, '1' when ticked; BRAVO's bottom-only row
    // gives "0010", and the same order maps to EntireReport, TopSectionOnly, BottomSectionOnly and
    // ContractorReport.
    QString sections() const
    {
        QString s;
        for (const char* n : {"Check1", "Check2", "Check3", "Check4"})
            s += f<QCheckBox>(n)->isChecked() ? u'1' : u'0';
        return s;
    }
    // A real press and release six pixels in from the left edge at half height, unlike setChecked,
    // so the box's mouse handling runs.
    static void clickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

private Q_SLOTS:
    void cleanup()
    {
        // The connection is closed before endTest, so the next slot's work call opens a fresh one
        // on its own fixture.
        m_work.close();
        endTest();
    }

    // Browse in name order with the end messages; Add New, Update and Delete; Exit.
    void recordFlow()
    {
        fx();
        QVERIFY(build());
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Add & Edit Properties"));
        // ALPHA comes first although inserted second, showing the records are browsed in name
        // order.
        QCOMPARE(name(), QStringLiteral("ALPHA"));
        // Opening with rows present raises no message.
        QVERIFY(dialogs().shown().isEmpty());
        push("Command5");
        QCOMPARE(name(), QStringLiteral("BRAVO"));
        QCOMPARE(f<QLineEdit>("Text6")->text(), QStringLiteral("SPRINGFIELD"));
        QCOMPARE(f<QLineEdit>("Text21")->text(), QStringLiteral("Suite"));
        QCOMPARE(f<QLineEdit>("Text27")->text(), QStringLiteral("Billed"));
        QCOMPARE(sections(), QStringLiteral("0010"));
        QVERIFY(f<QCheckBox>("Check5")->isChecked());
        // Moving past the last record shows the message, disables Command5 and leaves BRAVO shown.
        push("Command5");
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("You are at the last record."));
        QVERIFY(!f<QPushButton>("Command5")->isEnabled());
        QCOMPARE(name(), QStringLiteral("BRAVO"));
        // A Left key press in Text4 moves back one record and re-enables Command5.
        WindowKeys::click(f<QLineEdit>("Text4"), Qt::Key_Left);
        QCOMPARE(name(), QStringLiteral("ALPHA"));
        QVERIFY(f<QPushButton>("Command5")->isEnabled());

        // A new row: the moves are off, so nothing stored can fill its boxes.
        push("Command1");
        // While adding, Command1 reads Cancel and every move button and menu item is off.
        QCOMPARE(f<QPushButton>("Command1")->text(), QStringLiteral("Cancel"));
        QVERIFY(name().isEmpty());
        for (const char* off : {"Command3", "Command6", "Command4", "Command5"})
            QVERIFY2(!f<QPushButton>(off)->isEnabled(), off);
        QVERIFY(!f<QAction>("mnuMoveFirst")->isEnabled());
        QVERIFY(!f<QAction>("mnuMoveLast")->isEnabled());
        WindowKeys::type(f<QLineEdit>("Text3"), QStringLiteral("bravo"));
        f<QLineEdit>("Text13")->setText(QStringLiteral("Net 10"));
        // Check4 maps to ContractorReport, so the query expects -1 there, 0 in EntireReport, and 0
        // in CategoryAddressMode since Check5 was left unticked.
        clickBox(f<QCheckBox>("Check4"));
        push("Command2");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Added"));
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("The record has been added."));
        QCOMPARE(f<QPushButton>("Command1")->text(), QStringLiteral("Add New"));
        QCOMPARE(name(), QStringLiteral("BRAVO"));   // the boxes keep what was typed
        QCOMPARE(rows(), 3);                         // names need not be unique
        QCOMPARE(work()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Property_Name WHERE Prop_Name = 'BRAVO' AND Invoice_Message1 = 'Net 10' "
                                            "AND ContractorReport = -1 AND EntireReport = 0 AND CategoryAddressMode = 0"))
                     .toInt(),
                 1);

        // Changing the row just added changes that row, not the older one of the same name.
        f<QLineEdit>("Text6")->setText(QStringLiteral("SHELBYVILLE"));
        // A second Update right after the add changes the added row instead of inserting, as the
        // Updated title and unchanged count of 3 show.
        push("Command2");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Updated"));
        QVERIFY(dialogs().lastShown().text.startsWith(QStringLiteral("The record has been updated. If you just made changes")));
        QCOMPARE(rows(), 3);
        QCOMPARE(work()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Property_Name WHERE Company_City = 'SHELBYVILLE' AND Invoice_Message1 = "
                                            "'Net 10'"))
                     .toInt(),
                 1);
        QCOMPARE(stored(QStringLiteral("ALPHA"), "Prop_Name").toString(), QStringLiteral("ALPHA"));

        // Cancel brings back the row shown; a blank name is refused.
        push("Command1");
        // A name of spaces only counts as blank.
        f<QLineEdit>("Text3")->setText(QStringLiteral("   "));
        push("Command2");
        QCOMPARE(dialogs().lastShown().text,
                 QStringLiteral("The Property Name field is blank. If you don't want to create a new record click Cancel."));
        QCOMPARE(rows(), 3);
        // Cancel restores the row shown before Add New, the added one with SHELBYVILLE, and turns
        // the moves back on.
        push("Command1");
        QCOMPARE(f<QLineEdit>("Text6")->text(), QStringLiteral("SHELBYVILLE"));
        QVERIFY(f<QAction>("mnuMoveFirst")->isEnabled());

        f<QAction>("mnuMoveFirst")->trigger();
        QCOMPARE(name(), QStringLiteral("ALPHA"));
        // The answer is queued before the push that asks; No leaves the row in place.
        dialogs().answer(MsgAnswer::vbNo);
        push("Command3");
        QCOMPARE(rows(), 3);
        // Yes deletes ALPHA, after which the next row in name order, a BRAVO, is shown.
        dialogs().answer(MsgAnswer::vbYes);
        push("Command3");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Delete?"));
        QCOMPARE(rows(), 2);
        QCOMPARE(name(), QStringLiteral("BRAVO"));

        // The guarded pointer turns null only when the window is destroyed, so QTRY_VERIFY waits
        // for Exit to delete it rather than merely hide it.
        QPointer<Form21> window(m_form);
        push("Command6");
        QTRY_VERIFY(!window);
        noUnexpectedBoxes();
    }

    // The switch window closes the editor first, but not over a property being typed.
    void switchWindowClosesEditor()
    {
        fx();
        // The full program is started so the main window's menu can open the editor.
        QVERIFY(start());
        QVERIFY(open());
        push("Command1");
        f<QLineEdit>("Text3")->setText(QStringLiteral("CHARLIE"));
        // Switching while a new name is being typed leaves Form21 loaded, Form22 unloaded and the
        // typed name in place.
        w<QAction>("mnuChangeToProperty")->trigger();
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form22")));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Form21")));
        QCOMPARE(name(), QStringLiteral("CHARLIE"));
        // Saving CHARLIE ends the add, giving three rows, after which the same switch closes
        // Form21 and loads Form22.
        push("Command2");
        QCOMPARE(rows(), 3);
        w<QAction>("mnuChangeToProperty")->trigger();
        // The close is waited for, since it need not finish inside the trigger.
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form21")));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("Form22")));
    }

    // An empty table: no message on opening; Update, Move First and deleting the last row say so.
    void emptyTable()
    {
        fx(false);
        QVERIFY(build());
        // Opening over an empty table raises no message.
        QVERIFY(dialogs().shown().isEmpty());
        f<QLineEdit>("Text3")->setText(QStringLiteral("TYPED"));
        // Update with a typed name but no current record refuses with its own title and inserts
        // nothing.
        push("Command2");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("No Record To Update"));
        QCOMPARE(rows(), 0);
        f<QAction>("mnuMoveFirst")->trigger();
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("There are no records in the database."));
        // Add New still works on an empty table and makes the only row.
        push("Command1");
        f<QLineEdit>("Text3")->setText(QStringLiteral("ONLY"));
        push("Command2");
        QCOMPARE(rows(), 1);
        dialogs().answer(MsgAnswer::vbYes);
        // Deleting that row shows the last-record message and leaves the boxes blank.
        push("Command3");
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("Last record has been deleted."));
        QVERIFY(name().isEmpty());
        QCOMPARE(rows(), 0);
    }

    // A ticked section box unticks the other three; unticking the last leaves none, and that is stored.
    void sectionBoxesExcludeEachOther()
    {
        fx();
        QVERIFY(build());
        // ALPHA starts with no section ticked.
        clickBox(f<QCheckBox>("Check1"));
        QCOMPARE(sections(), QStringLiteral("1000"));
        clickBox(f<QCheckBox>("Check2"));
        QCOMPARE(sections(), QStringLiteral("0100"));
        f<QCheckBox>("Check3")->setFocus();
        // The Space key ticks a focused box and excludes the others just as a mouse click does.
        WindowKeys::click(f<QCheckBox>("Check3"), Qt::Key_Space);
        QCOMPARE(sections(), QStringLiteral("0010"));
        // Clicking the one ticked box unticks it, leaving none, which Update stores as four zeros
        // summing to 0.
        clickBox(f<QCheckBox>("Check3"));
        QCOMPARE(sections(), QStringLiteral("0000"));
        push("Command2");
        QCOMPARE(work()
                     .scalar(QStringLiteral("SELECT EntireReport + TopSectionOnly + BottomSectionOnly + ContractorReport FROM "
                                            "Property_Name WHERE Prop_Name = 'ALPHA'"))
                     .toInt(),
                 0);
        push("Command5");
        QCOMPARE(sections(), QStringLiteral("0010"));
        // On BRAVO, ticking Check2 unticks Check3, so TopSectionOnly is stored true and
        // BottomSectionOnly 0.
        clickBox(f<QCheckBox>("Check2"));
        push("Command2");
        QCOMPARE(stored(QStringLiteral("BRAVO"), "TopSectionOnly").toInt(), Vb::TrueValue);
        QCOMPARE(stored(QStringLiteral("BRAVO"), "BottomSectionOnly").toInt(), 0);
    }

    // The state decides, not the click: a screen reader's toggle and setChecked exclude the others
    // too, and a row two boxes ever got ticked in is stored with the first of them only.
    void sectionBoxesExcludeHoweverTicked()
    {
        fx();
        QVERIFY(build());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f<QCheckBox>("Check1"));
        QVERIFY(a && a->actionInterface());
        // The accessibility toggle action goes through no mouse or key event, yet Check1 alone
        // ends up ticked.
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(sections(), QStringLiteral("1000"));
        f<QCheckBox>("Check3")->setChecked(true);
        QCOMPARE(sections(), QStringLiteral("0010"));
        // Blocked signals let Check2 and Check4 be ticked beside Check3 with no exclusion running,
        // leaving "0111".
        for (const char* n : {"Check2", "Check4"}) {
            const QSignalBlocker quiet(f<QCheckBox>(n));
            f<QCheckBox>(n)->setChecked(true);
        }
        push("Command2");
        // From "0111", Update keeps Check2, the first ticked in order, and unticks Check3 and
        // Check4.
        QCOMPARE(sections(), QStringLiteral("0100"));
        // SQLite's || joins the four 0 or 1 comparisons into the same pattern sections() returns.
        QCOMPARE(work()
                     .scalar(QStringLiteral("SELECT (EntireReport <> 0) || (TopSectionOnly <> 0) || (BottomSectionOnly <> 0) || "
                                            "(ContractorReport <> 0) FROM Property_Name WHERE Prop_Name = 'ALPHA'"))
                     .toString(),
                 QStringLiteral("0100"));
    }

    // What typing and leaving a box leave in it, and what Update then stores.
    void caseAndTrim_data()
    {
        // Each row names a box, its column, what is typed, and what must both stay in the box
        // after leaving it and be stored.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("address: upper, trimmed") << "Text5"
                                                 << "Company_Address"
                                                 << " 12 main st "
                                                 << "12 MAIN ST";
        // "ohio" is upper-cased and cut to two characters, giving "OH".
        QTest::newRow("state: upper, cut to 2") << "Text7"
                                                << "State_Abb"
                                                << "ohio"
                                                << "OH";
        QTest::newRow("deposit line: case kept, trimmed") << "txtSDTLine1"
                                                          << "SDT_1"
                                                          << "  Keys at the desk  "
                                                          << "Keys at the desk";
        QTest::newRow("work-order message: trimmed") << "txtWorkOrderMessage"
                                                     << "Work_Order_Message"
                                                     << " Thank you "
                                                     << "Thank you";
        QTest::newRow("invoice line: as typed") << "Text13"
                                                << "Invoice_Message1"
                                                << " Net 30 "
                                                << " Net 30 ";
        // The 18 typed characters are cut to the first 15, leading space included, giving "
        // Apartment Numb".
        QTest::newRow("unit caption: as typed, cut to 15") << "Text21"
                                                           << "UnitNumberLabelText"
                                                           << " Apartment Numbers"
                                                           << " Apartment Numb";
    }
    void caseAndTrim()
    {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        fx();
        QVERIFY(build());
        // Taken as a plain QWidget because some boxes are QPlainTextEdit and others QLineEdit.
        QWidget* widget = f(qPrintable(box));
        widget->setFocus();
        // Cleared first so ALPHA's stored text does not mix with what is typed.
        if (auto* lines = qobject_cast<QPlainTextEdit*>(widget))
            lines->clear();
        else
            static_cast<QLineEdit*>(widget)->clear();
        WindowKeys::type(widget, typed);
        // Moving focus to the name box is what triggers the leave rules.
        f<QLineEdit>("Text3")->setFocus();   // leaving the box
        const auto shown = [widget] {
            if (auto* lines = qobject_cast<QPlainTextEdit*>(widget))
                return lines->toPlainText();
            return static_cast<QLineEdit*>(widget)->text();
        };
        QCOMPARE(shown(), kept);
        push("Command2");
        // The stored value must equal what the box kept, so Update saves the box as shown.
        QCOMPARE(stored(QStringLiteral("ALPHA"), qPrintable(column)).toString(), kept);
    }

    // A box of several lines takes no more than its limit, typed or pasted.
    void depositLinesAreLimited()
    {
        fx();
        QVERIFY(build());
        auto* line = f<QPlainTextEdit>("Text1");
        line->setFocus();
        // Inserting 150 characters at once leaves 118, so a paste is cut at the limit as well.
        line->insertPlainText(QString(150, u'x'));
        QCOMPARE(line->toPlainText().size(), 118);
        // Typing at the limit adds nothing.
        WindowKeys::type(line, QStringLiteral("yz"));
        QCOMPARE(line->toPlainText(), QString(118, u'x'));
    }

    // Only a new property sets the installation's category mode, from its own box.
    void categoryModeOnAddOnly()
    {
        fx();
        Settings::put(Section, QStringLiteral("CategoryAddress"), QStringLiteral("Category"));
        QVERIFY(build());
        // Changing an existing property's box stores it in that row but leaves the setting at
        // Category.
        clickBox(f<QCheckBox>("Check5"));   // ALPHA changed to address mode
        push("Command2");
        QCOMPARE(Settings::get(Section, QStringLiteral("CategoryAddress")), QStringLiteral("Category"));
        QCOMPARE(stored(QStringLiteral("ALPHA"), "CategoryAddressMode").toInt(), Vb::TrueValue);
        push("Command1");
        f<QLineEdit>("Text3")->setText(QStringLiteral("CHARLIE"));
        // A new property saved with Check5 ticked sets the setting to Address.
        clickBox(f<QCheckBox>("Check5"));
        push("Command2");
        QCOMPARE(Settings::get(Section, QStringLiteral("CategoryAddress")), QStringLiteral("Address"));
        push("Command1");
        // DELTA is saved with Check5 unticked, as Add New leaves it, and sets the setting back to
        // Category.
        f<QLineEdit>("Text3")->setText(QStringLiteral("DELTA"));
        push("Command2");
        QCOMPARE(Settings::get(Section, QStringLiteral("CategoryAddress")), QStringLiteral("Category"));
    }

    // A write the database refuses says so, claims no success, stores nothing and keeps what was typed.
    void refusedWrites()
    {
        fx();
        Settings::put(Section, QStringLiteral("CategoryAddress"), QStringLiteral("Category"));
        // These triggers make SQLite abort every update and insert on the table, each with its own
        // message.
        work().exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON Property_Name BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        work().exec(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON Property_Name BEGIN SELECT RAISE(ABORT, 'full'); END"));
        QVERIFY(build());
        f<QLineEdit>("Text6")->setText(QStringLiteral("OGDENVILLE"));
        push("Command2");
        // Exactly one box shows, so no success message follows the error.
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Record Not Saved"));
        // The box carries the database's error text.
        QVERIFY(dialogs().lastShown().text.contains(QStringLiteral("locked")));
        // ALPHA's city is still null while the box keeps the typed value.
        QVERIFY(stored(QStringLiteral("ALPHA"), "Company_City").isNull());
        QCOMPARE(f<QLineEdit>("Text6")->text(), QStringLiteral("OGDENVILLE"));

        push("Command1");
        f<QLineEdit>("Text3")->setText(QStringLiteral("CHARLIE"));
        clickBox(f<QCheckBox>("Check5"));
        // The refused insert adds a second box only, no row, and no change to the setting although
        // Check5 was ticked.
        push("Command2");
        QCOMPARE(dialogs().shown().size(), 2);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Record Not Saved"));
        QCOMPARE(rows(), 2);
        QCOMPARE(Settings::get(Section, QStringLiteral("CategoryAddress")), QStringLiteral("Category"));
        // The window stays in add mode with the typed name, so the user can retry or cancel.
        QCOMPARE(f<QPushButton>("Command1")->text(), QStringLiteral("Cancel"));
        QCOMPARE(name(), QStringLiteral("CHARLIE"));
    }

    // The list of every property, in name order, through the report viewer.
    void propertiesReport()
    {
        fx();
        QVERIFY(build());
        f<QAction>("mnuAllCompanies")->trigger();
        auto* v = WindowRegistry::instance().find<frmScreenForm>(QStringLiteral("frmScreenForm"));
        QVERIFY(v);
        // The viewer's loading is finished before its text is read.
        v->finishLoading();
        QCOMPARE(v->windowTitle(), QStringLiteral("ALL Companies \\ Properties - Add & Edit Window"));
        const QString report = v->textBox()->toPlainText();
        // A report line is the label left-justified to 31 columns followed by the value.
        const auto line = [](const char* label, const char* value) -> QString {
            return QString::fromLatin1(label).leftJustified(31) + QLatin1String(value);
        };
        // ALPHA is listed before BRAVO; the next check makes sure ALPHA is found at all, since an
        // index of -1 would also pass this comparison.
        QVERIFY(report.indexOf(line("Property Name:", "ALPHA")) < report.indexOf(line("Property Name:", "BRAVO")));
        QVERIFY(report.indexOf(line("Property Name:", "ALPHA")) >= 0);
        QVERIFY(report.contains(line("Billing Text:", "Billed")));
        // BRAVO's true columns print as "True".
        QVERIFY(report.contains(line("Change Category To Address:", "True")));
        QVERIFY(report.contains(line("Print Bottom Section Only:", "True")));
        // The total counts both seeded rows.
        QVERIFY(report.contains(QLatin1String("Total Number Of Records: (2)")));
        v->close();
        // Once the viewer closes, focus comes back to Text4 on the editor, which may take an event
        // cycle.
        QTRY_VERIFY(f<QLineEdit>("Text4")->hasFocus());
    }
};

TW_PROGRAM_TEST_MAIN(TestForm21)
#include "tst_form21.moc"
