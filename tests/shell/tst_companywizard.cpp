// The company wizard of Settings > Properties, answered by the scripted dialogs: cuts, case,
// blank answers and the deposit lines' "empty" word, and the editor it opens instead in
// multiple-property mode.
#include "platform/DateText.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QTest>

namespace {

// Settings group that every wizard answer is written to and read back from.
const QString Section = QStringLiteral("Startupvalues");

// Returns the marker "<absent>" for a key never written, so a test can tell a missing key from one
// stored as an empty string.
QString stored(const char* key)
{
    return Settings::get(Section, QString::fromLatin1(key), QStringLiteral("<absent>"));
}

} // namespace

class TestCompanyWizard final : public WindowTestCase
{
    Q_OBJECT

private:
    // Answers the opening question and the two deposit notices; `answers` are the 13 input boxes.
    void script(const QStringList& answers)
    {
        dialogs().answer(MsgAnswer::vbOK);
        for (qsizetype i = 0; i < answers.size(); ++i) {
            // "<cancel>" is a marker in the list, not a typed answer: it cancels that input box.
            if (answers.at(i) == QLatin1String("<cancel>"))
                dialogs().cancelInput();
            else
                dialogs().answerInput(answers.at(i));
        }
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    // Every answer upper-cased or not, trimmed and cut as its step keeps it; the window caption and
    // the navigation caption name the new company at once.
    void answersAreCutAndCased()
    {
        fx();
        // Stored before start so the deposit prompts have a current value to show, e.g. "Current
        // Message = OLD ONE".
        Settings::put(Section, QStringLiteral("strSecurityDepositMessageLine1"), QStringLiteral("OLD ONE"));
        Settings::put(Section, QStringLiteral("strSecurityDepositMessageLine2"), QStringLiteral("OLD TWO"));
        Settings::put(Section, QStringLiteral("strSecurityDepositMessageLine3"), QStringLiteral("OLD THREE"));
        QVERIFY(start());
        // 50 characters long, so the 40-character cut of the company name is visible in the checks
        // below.
        const QString fifty = QStringLiteral("oak grove apartments and townhomes of the north xy");
        QCOMPARE(fifty.size(), 50);
        // The order follows the wizard's steps: name, message, three deposit lines, address, city,
        // state, full state, county, zip, phone, fax.
        script({fifty, QStringLiteral("  Call us any time.  "), QStringLiteral("empty"), QStringLiteral(" "),
                QStringLiteral(" Keep this line "), QStringLiteral("12 main st"), QStringLiteral("springfield"), QStringLiteral("ill"),
                QStringLiteral("illinois"), QStringLiteral("sangamon"), QStringLiteral("627011234"),
                QStringLiteral("(555) 555-0100 ext 9"), QStringLiteral("555-555-0101")});
        w<QAction>("mnuCompanyInfo")->trigger();
        noUnexpectedBoxes();
        QCOMPARE(dialogs().pending(), 0);

        const QString name = fifty.toUpper().left(40);
        QCOMPARE(stored("strCompanyName"), name);
        QCOMPARE(main()->strCompanyName, name);
        QCOMPARE(main()->windowTitle(), name + QStringLiteral("  -  Date: ") + DateText::todayText(main()->dateFormat()));
        QVERIFY(text("txtData1Caption").endsWith(QStringLiteral(" - ") + name));
        QCOMPARE(stored("strWorkOrderMessage"), QStringLiteral("Call us any time."));
        QCOMPARE(stored("strSecurityDepositMessageLine1"), QString());
        QCOMPARE(stored("strSecurityDepositMessageLine2"), QString());
        QCOMPARE(stored("strSecurityDepositMessageLine3"), QStringLiteral("Keep this line"));
        QCOMPARE(main()->strSecurityDepositMessageLine3, QStringLiteral("Keep this line"));
        QCOMPARE(stored("strCompanyAddress"), QStringLiteral("12 MAIN ST"));
        QCOMPARE(stored("strCompanyState"), QStringLiteral("IL"));
        QCOMPARE(stored("strCompanyStateFull"), QStringLiteral("ILLINOIS"));
        // The zip "627011234" is cut to "62701", the phone loses " ext 9", and "ill" is stored as
        // "IL".
        QCOMPARE(stored("strCompanyZip"), QStringLiteral("62701"));
        QCOMPARE(stored("strCompanyPhone"), QStringLiteral("(555) 555-0100"));
        QCOMPARE(main()->strCompanyFax, QStringLiteral("555-555-0101"));
        // Focus ends on the main window's focus sink.
        QCOMPARE(main()->focusWidget(), w("txtSetFocusToMe"));

        // The long prompts carry the current value after their instruction.
        const auto& boxes = dialogs().shown();
        // Box 0 is the opening question and box 1 the name prompt; boxes 3 and 4 come before the
        // first deposit line's prompt at index 5.
        QCOMPARE(boxes.at(1).title, QStringLiteral("Enter Company Name"));
        QVERIFY(boxes.at(1).text.endsWith(QLatin1String("\r\n\r\nCurrent Company Name = No Company Name Entered")));
        QVERIFY(boxes.at(5).text.endsWith(QLatin1String("Current Message = OLD ONE")));
        QCOMPARE(boxes.at(3).icon, MsgIcon::Information);
        QVERIFY(boxes.at(4).text.contains(QChar(0x00A7)));
    }

    // Blank and cancelled answers keep every value; Cancel at the first question asks nothing.
    void blankAnswersKeepValues()
    {
        fx();
        Settings::put(Section, QStringLiteral("strCompanyName"), QStringLiteral("OAKS"));
        Settings::put(Section, QStringLiteral("strSecurityDepositMessageLine1"), QStringLiteral("LINE"));
        QVERIFY(start());
        const QString title = main()->windowTitle();
        // Alternating three spaces and Cancel over all 13 inputs, with the first deposit line
        // answered by an empty string.
        QStringList answers;
        for (int i = 0; i < 13; ++i)
            answers << (i % 2 ? QStringLiteral("<cancel>") : QStringLiteral("   "));
        answers[2] = QString();   // a deposit line left empty
        script(answers);
        w<QAction>("mnuCompanyInfo")->trigger();
        noUnexpectedBoxes();
        QCOMPARE(stored("strCompanyName"), QStringLiteral("OAKS"));
        QCOMPARE(main()->windowTitle(), title);
        QCOMPARE(stored("strSecurityDepositMessageLine1"), QStringLiteral("LINE"));
        // Keys never stored stay absent, so neither a blank nor a cancelled answer writes
        // anything.
        QCOMPARE(stored("strCompanyCity"), QStringLiteral("<absent>"));
        QCOMPARE(stored("strWorkOrderMessage"), QStringLiteral("<absent>"));

        // Clearing the record first means the one box counted below is the opening question alone.
        dialogs().clear();
        dialogs().answer(MsgAnswer::vbCancel);
        w<QAction>("mnuCompanyInfo")->trigger();
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().pending(), 0);
    }

    // In multiple-property mode the menu opens the properties editor and asks nothing.
    void multiplePropertyOpensEditor()
    {
        fx();
        // With this value stored, the menu is expected to open Form21 instead of asking.
        Settings::put(Section, QStringLiteral("MultipleProperty"), QStringLiteral("Switch To Single Property Support"));
        QVERIFY(start());
        bool opened = false;
        WindowRegistry::instance().registerWindow(QStringLiteral("Form21"), [&opened] {
            opened = true;
            auto* editor = new QWidget;
            editor->setObjectName(QStringLiteral("Form21"));
            return editor;
        });
        w<QAction>("mnuCompanyInfo")->trigger();
        QVERIFY(dialogs().shown().isEmpty());
        QVERIFY(opened);
    }
};

TW_PROGRAM_TEST_MAIN(TestCompanyWizard)
#include "tst_companywizard.moc"
