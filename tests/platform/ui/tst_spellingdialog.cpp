/*
 * Drives SpellingDialog over a SpellingSession with FewWords, a checker that flags "teh" and
 * "heatr". Some tests show the dialog modally through Dialogs::instance().spelling while a timer
 * from whenUp presses a named button whenever it is up. Others build the dialog directly and click
 * it. The session's text shows which changes were applied.
 */
#include "platform/SpellChecker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SpellingDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class FewWords final : public WordChecker
{
public:
    // When true, checking "heatr" throws, so a fault arrives after the first word has been
    // handled.
    bool failOnSecondWord = false;

    bool isCorrect(const QString& word) override
    {
        if (failOnSecondWord && word == u"heatr"_s)
            throw SpellCheckError("checker lost");
        return word != u"teh"_s && word != u"heatr"_s;
    }
    QStringList suggestions(const QString& word) override
    {
        // "teh" gets "the" first, and every other word gets "heater".
        return word == u"teh"_s ? QStringList{u"the"_s, u"ten"_s} : QStringList{u"heater"_s};
    }
    void addWord(const QString&) override {}
};

// Presses `button` of the spelling dialog each time it is up and modal.
std::unique_ptr<QTimer> whenUp(const char* button)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(20);
    QObject::connect(timer.get(), &QTimer::timeout, [button] {
        if (auto* dialog = qobject_cast<SpellingDialog*>(QApplication::activeModalWidget()))
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    });
    timer->start();
    return timer;
}

} // namespace

// The real, modal dialog as the program shows it through the seam.
class TestSpellingDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Dialogs::setInstance(nullptr);
    }

    // Change on each stop takes the offered word: "teh" becomes "the" and "heatr" becomes
    // "heater".
    void runsToTheEnd()
    {
        FewWords checker;
        SpellingSession session(u"teh water heatr"_s, checker);
        const auto press = whenUp("cmdChange");
        QVERIFY(Dialogs::instance().spelling(session));
        QCOMPARE(session.text(), u"the water heater"_s);
    }

    void cancelKeepsWhatWasChanged()
    {
        FewWords checker;
        SpellingSession session(u"teh water heatr"_s, checker);
        SpellingDialog dialog(session);
        // The first suggestion is prefilled.
        QCOMPARE(dialog.findChild<QLineEdit*>(u"txtChangeTo"_s)->text(), u"the"_s);
        QTest::mouseClick(dialog.findChild<QPushButton*>(u"cmdChange"_s), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(u"cmdCancel"_s), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Change applies at once, so Cancel keeps "the" and leaves "heatr" untouched.
        QCOMPARE(session.text(), u"the water heatr"_s);
    }

    void nothingToAskShowsNothing()
    {
        FewWords checker;
        SpellingSession session(u"water"_s, checker);
        QVERIFY(Dialogs::instance().spelling(session));   // returns at once: no dialog to answer
    }

    // A checker fault behind a button closes the dialog and reaches the caller, never Qt's loop.
    void faultReachesTheCaller()
    {
        FewWords checker;
        checker.failOnSecondWord = true;
        SpellingSession session(u"teh water heatr"_s, checker);
        // Ignore on "teh" moves on to "heatr", where the checker throws; spelling passes the
        // exception on, and no modal widget remains.
        const auto press = whenUp("cmdIgnore");
        QVERIFY_THROWS_EXCEPTION(SpellCheckError, Dialogs::instance().spelling(session));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestSpellingDialog)
#include "tst_spellingdialog.moc"
