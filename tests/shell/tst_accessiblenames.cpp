// What a screen reader meets in the program's windows: each control and window by its
// accessible role and name, whether Tab stops at it, over the running program.
#include "platform/SpellChecker.h"
#include "platform/ui/SpellingDialog.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/WindowTestCase.h"
#include "work_orders/PickListDesign.h"
#include "work_orders/PickListOpeners.h"

#include <QAccessible>
#include <QTest>

#include <memory>

namespace {

// Knows no word, so the first one stops the check.
class NoWords final : public WordChecker
{
public:
    // Rejecting every word makes the session flag "teh" at once, and the single suggestion "the"
    // gives lstSuggestions something to hold.
    bool isCorrect(const QString&) override { return false; }
    QStringList suggestions(const QString&) override { return {QStringLiteral("the")}; }
    void addWord(const QString&) override {}
};

} // namespace

class TestAccessibleNames final : public WindowTestCase
{
    Q_OBJECT

private:
    // Declared before the session and the dialog, so it is destroyed after both.
    NoWords m_words;
    std::unique_ptr<SpellingSession> m_session;
    std::unique_ptr<SpellingDialog> m_spelling;

    // Form1 is the main window itself; the pick list opens through the main window's
    // PickListOpeners and is then found in the registry; the spelling dialog is built here on its
    // own session; any other name is shown through the registry, and the registry's lookup, which
    // the caller checks for null, is returned.
    QWidget* openWindow(const QString& name)
    {
        if (name == QLatin1String("Form1"))
            return main();
        if (name == QLatin1String("Form16")) {
            main()->findChild<PickListOpeners*>(QStringLiteral("PickListOpeners"))->open(PickListKind::AssignedTo);
        } else if (name == QLatin1String("frmSpelling")) {
            m_session = std::make_unique<SpellingSession>(QStringLiteral("teh"), m_words);
            m_spelling = std::make_unique<SpellingDialog>(*m_session);
            m_spelling->show();
            return m_spelling.get();
        } else {
            WindowRegistry::instance().show(name);
        }
        return WindowRegistry::instance().find(name);
    }

private Q_SLOTS:
    // The dialog goes before the session it was built on, and both go before endTest.
    void cleanup()
    {
        m_spelling.reset();
        m_session.reset();
        endTest();
    }

    // The role is stored as an int column and compared as an int; rows named "sink" expect a
    // control named "Nothing selected" that Tab never stops at.
    void names_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");   // empty: the window itself
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("tabStop");
        using A = QAccessible;
        QTest::newRow("send alert in") << "Form1" << "cmbAlert" << int(A::ComboBox) << "Send Alert In" << true;
        QTest::newRow("days open") << "Form1" << "LabelMainArray_15" << int(A::StaticText) << "Days Open" << false;
        QTest::newRow("main focus sink") << "Form1" << "txtSetFocusToMe" << int(A::EditableText) << "Nothing selected" << false;
        QTest::newRow("pick list") << "Form16" << "lsAssignedToListBox" << int(A::List) << "Assigned To" << true;
        QTest::newRow("suggestions") << "frmSpelling" << "lstSuggestions" << int(A::List) << "Suggestions" << true;
        QTest::newRow("folders") << "Form34" << "Dir1" << int(A::List) << "Folders" << true;
        QTest::newRow("files") << "Form34" << "File1" << int(A::List) << "Files" << true;
        QTest::newRow("attachments sink") << "Form34" << "Text1" << int(A::EditableText) << "Nothing selected" << false;
        QTest::newRow("property switch") << "Form22" << "Text1" << int(A::EditableText) << "Property" << true;
        QTest::newRow("switch sink") << "Form22" << "Text18" << int(A::EditableText) << "Nothing selected" << false;
        QTest::newRow("alert slot") << "Form30" << "Command1" << int(A::Button) << "Start Alert 1" << true;
        QTest::newRow("personal tasks") << "Form30" << "" << int(A::Window)
                                        << "Personal Preventative Maintenance & Task Scheduler Alert" << false;
        QTest::newRow("shared tasks") << "Form45" << "" << int(A::Window) << "Public Preventative Maintenance & Task Scheduler Alert"
                                      << false;
        QTest::newRow("shared tasks sink") << "Form45" << "Text1" << int(A::EditableText) << "Nothing selected" << false;
        QTest::newRow("users") << "Form3" << "" << int(A::Window) << "User ID Setup" << false;
        QTest::newRow("users sink") << "Form3" << "Text4" << int(A::EditableText) << "Nothing selected" << false;
        QTest::newRow("e-mail notices") << "Form36" << "" << int(A::Window) << "Automatic Email Notification Setup" << false;
        QTest::newRow("categories") << "Form32" << "" << int(A::Window) << "Categories" << false;
    }
    // Tab stop means the focus policy includes the Tab bit, which TabFocus, StrongFocus and
    // WheelFocus all carry.
    void names()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, tabStop);
        fx();
        QVERIFY(start());
        QWidget* w = openWindow(window);
        QVERIFY2(w && w->isVisible(), qPrintable(window));
        QWidget* c = control.isEmpty() ? w : WindowTest::child<QWidget>(w, qPrintable(control));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        QVERIFY(a);
        QCOMPARE(int(a->role()), role);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(bool(c->focusPolicy() & Qt::TabFocus), tabStop);
    }

    // A figure is read as its value, beside its name; a combo box's value is its entry.
    void valuesBesideNames()
    {
        fx();
        QVERIFY(start());
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(w("cmbAlert"));
        // The combo box's Value is its current entry, "Never" right after start.
        QCOMPARE(alert->text(QAccessible::Value), QStringLiteral("Never"));
        QAccessibleInterface* days = QAccessible::queryAccessibleInterface(w("LabelMainArray_15"));
        // The days label's Value must equal the text it shows, whatever that is.
        QCOMPARE(days->text(QAccessible::Value), text("LabelMainArray_15"));
    }
};

TW_PROGRAM_TEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
