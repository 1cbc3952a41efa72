/*
 * Drives DescriptionSpelling::spellCheck, which opens a spelling dialog for misspelt words and
 * returns the corrected text, or nothing when the check ends without a result. For each spelling
 * dialog, the fixture's ScriptedDialogs runs a lambda that selects suggestions and clicks buttons
 * as a user would. It also records the message boxes shown and counts the spelling dialogs. init
 * builds a new fixture and cleanup destroys it. cleanup fails the test if the dialogs report
 * anything as unexpected, and resets the dictionary base so that a path set by one test does not
 * reach the next.
 */
#include "work_orders/DescriptionSpelling.h"

#include "platform/SpellChecker.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Fixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

// This message follows a run that ends normally and also one ended with Cancel.
const QString Complete = u"Spell Check is Complete."_s;

// What the box is given back; "<kept>" when it keeps its text.
QString got(const std::optional<QString>& text)
{
    // std::nullopt shows as "<kept>", so a failed QCOMPARE prints readable text for either
    // outcome.
    return text.value_or(u"<kept>"_s);
}

template <typename T>
T* child(QDialog& d, const char* name)
{
    // Widgets are found by objectName. A missing one logs its name before the caller uses the
    // result.
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qWarning("no %s in the spelling dialog", name);
    return w;
}

// Picks `suggestion` in the list and presses `buttonName`, as a user does.
void pickAndPress(QDialog& d, const QString& suggestion, const char* buttonName)
{
    auto* list = child<QListWidget>(d, "lstSuggestions");
    const QList<QListWidgetItem*> items = list->findItems(suggestion, Qt::MatchExactly);
    // QVERIFY2 returns only from pickAndPress, so the caller's lambda carries on after a failure
    // here.
    QVERIFY2(!items.isEmpty(), qPrintable(u"not offered: "_s + suggestion));
    list->setCurrentItem(items.first());
    // Selecting a suggestion must copy it into the change-to box before the button is pressed.
    QCOMPARE(child<QLineEdit>(d, "txtChangeTo")->text(), suggestion);
    QTest::mouseClick(child<QPushButton>(d, buttonName), Qt::LeftButton);
}

// A checker whose isCorrect always throws SpellCheckError. It shows that a fault on the very first
// word ends spellCheck without a result or a dialog.
class FailingChecker final : public WordChecker
{
public:
    bool isCorrect(const QString&) override { throw SpellCheckError("checker lost"); }
    QStringList suggestions(const QString&) override { return {}; }
    void addWord(const QString&) override {}
};

} // namespace

class TestDescriptionSpelling final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;

    ScriptedDialogs& dialogs() { return m_fixture->dialogs(); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        // An empty base undoes any dictionary path a previous test set.
        SpellChecker::setDictionaryBase(QString());
    }

    void cleanup()
    {
        QVERIFY2(dialogs().unexpected().isEmpty(), qPrintable(dialogs().unexpected().join(u'\n')));
        SpellChecker::setDictionaryBase(QString());
        m_fixture.reset();
    }

    void findsAndCorrects()
    {
        dialogs().answerSpelling([](QDialog& d) {
            QCOMPARE(d.windowTitle(), u"Spelling"_s);
            // The dialog shows the whole description as context, unchanged.
            QCOMPARE(child<QTextEdit>(d, "txtContext")->toPlainText(), u"Replace plumbng under sink"_s);
            pickAndPress(d, u"plumbing"_s, "cmdChange");
            // Once the only misspelling is changed, the dialog has closed itself.
            QVERIFY(!d.isVisible());   // nothing left to ask
        });
        const std::optional<QString> text = DescriptionSpelling::spellCheck(u"Replace plumbng under sink"_s, false);
        // One misspelling gives exactly one spelling dialog.
        QCOMPARE(dialogs().spellingShown(), 1);
        QCOMPARE(got(text), u"Replace plumbing under sink"_s);
        QCOMPARE(dialogs().texts(), QStringList{Complete});
    }

    // Upper-case descriptions are checked in lower case and come back in upper case.
    void upperCase()
    {
        dialogs().answerSpelling([](QDialog& d) {
            // With the second argument true, the dialog shows the text in lower case.
            QCOMPARE(child<QTextEdit>(d, "txtContext")->toPlainText(), u"water heatr leaks"_s);
            pickAndPress(d, u"heater"_s, "cmdChange");
        });
        // The corrected word goes back into upper case along with the rest.
        QCOMPARE(got(DescriptionSpelling::spellCheck(u"WATER HEATR LEAKS"_s, true)), u"WATER HEATER LEAKS"_s);
    }

    void threeLinesStayThree()
    {
        dialogs().answerSpelling([](QDialog& d) {
            // Only the line that holds the misspelling is shown as context.
            QCOMPARE(child<QTextEdit>(d, "txtContext")->toPlainText(), u"checked the pipse"_s);
            pickAndPress(d, u"pipes"_s, "cmdChange");
        });
        // Change alters only the misspelt word; the other lines and their CR LF ends are kept.
        QCOMPARE(got(DescriptionSpelling::spellCheck(u"fixed the tap\r\nchecked the pipse\r\nall good"_s, false)),
                 u"fixed the tap\r\nchecked the pipes\r\nall good"_s);
        // Nothing to ask: no dialog, and the editor's line ends come back as the box's.
        QCOMPARE(got(DescriptionSpelling::spellCheck(u"fixed the tap\nchecked the pipes\nall good"_s, false)),
                 u"fixed the tap\r\nchecked the pipes\r\nall good"_s);
        // Still one, so the second, correct text opened no dialog.
        QCOMPARE(dialogs().spellingShown(), 1);
    }

    // Change All changes the later ones unasked; Cancel keeps what was changed until then.
    void changeAllThenCancel()
    {
        dialogs().answerSpelling([](QDialog& d) {
            pickAndPress(d, u"plumbing"_s, "cmdChangeAll");
            // After Change All, both occurrences show as changed before the next word is offered.
            QCOMPARE(child<QTextEdit>(d, "txtContext")->toPlainText(), u"plumbing and plumbing, heatr"_s);
            // Cancel on the remaining misspelling leaves it as typed but keeps the earlier
            // changes, and the completion message still follows.
            QTest::mouseClick(child<QPushButton>(d, "cmdCancel"), Qt::LeftButton);
        });
        QCOMPARE(got(DescriptionSpelling::spellCheck(u"plumbng and plumbng, heatr"_s, false)),
                 u"plumbing and plumbing, heatr"_s);
        QCOMPARE(dialogs().texts(), QStringList{Complete});
    }

    void addGoesToTheUserList()
    {
        // Add keeps the unknown word unchanged and records it for later checks.
        dialogs().answerSpelling([](QDialog& d) { QTest::mouseClick(child<QPushButton>(d, "cmdAdd"), Qt::LeftButton); });
        QCOMPARE(got(DescriptionSpelling::spellCheck(u"Zorblat valve"_s, false)), u"Zorblat valve"_s);
        QFile list(SpellChecker::userWordListPath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        // The user word list holds the word followed by a single newline.
        QCOMPARE(list.readAll(), QByteArray("Zorblat\n"));
        QCOMPARE(got(DescriptionSpelling::spellCheck(u"Zorblat valve"_s, false)), u"Zorblat valve"_s);   // no dialog now
        QCOMPARE(dialogs().spellingShown(), 1);
    }

    void emptyText()
    {
        // Empty text returns nothing at once, with a titled message box and no spelling dialog.
        QVERIFY(!DescriptionSpelling::spellCheck(QString(), true));
        QCOMPARE(dialogs().texts(), QStringList{u"No text to Spell Check."_s});
        QCOMPARE(dialogs().shown().first().title, u"Spell Check - No Text"_s);
        QCOMPARE(dialogs().spellingShown(), 0);
    }

    void missingDictionary()
    {
        // The dictionary base points under a scratch folder named to hold no dictionary, so
        // loading one fails.
        SpellChecker::setDictionaryBase(m_fixture->scratch(u"no-dictionary/en_US"_s));
        QVERIFY(!DescriptionSpelling::spellCheck(u"plumbng"_s, false));
        // A failed dictionary load gives this Information message and title, and no spelling
        // dialog.
        QCOMPARE(dialogs().texts(), QStringList{u"This computer doesn't have Microsoft Word installed on it."_s});
        QCOMPARE(dialogs().shown().first().title, u"Word Not Detected"_s);
        QCOMPARE(dialogs().shown().first().icon, MsgIcon::Information);
        QCOMPARE(dialogs().spellingShown(), 0);
    }

    // A fault of the checker, at the start or behind a button, ends the check without a word.
    void checkerFailure()
    {
        FailingChecker failing;
        // This overload takes the checker to use, so the failing one replaces the real dictionary.
        QVERIFY(!DescriptionSpelling::spellCheck(u"plumbng"_s, false, failing));

        // A directory at the word-list path makes the file write behind Add fail.
        QDir().mkpath(SpellChecker::userWordListPath());   // the word list cannot be written
        // Change succeeds first, then the failing Add ends the run, and the earlier change is
        // discarded with it.
        dialogs().answerSpelling([](QDialog& d) {
            pickAndPress(d, u"plumbing"_s, "cmdChange");
            QTest::mouseClick(child<QPushButton>(d, "cmdAdd"), Qt::LeftButton);
        });
        QVERIFY(!DescriptionSpelling::spellCheck(u"plumbng Zorblat"_s, false));
        // A checker fault gives no message box at all, not even the completion message.
        QVERIFY(dialogs().texts().isEmpty());
    }
};

// QTEST_MAIN creates a full QApplication because the spelling dialog is a widget.
QTEST_MAIN(TestDescriptionSpelling)
#include "tst_descriptionspelling.moc"
