/*
 * Checks DescriptionText's text rules without any widgets. textRule applies a case and a
 * punctuation setting to a description. The leave functions trim a box's text on leaving it, then
 * apply that rule, and report a message when a required description is blank. typed maps one
 * keystroke under a case setting. unitFirstMessage decides whether the unit field must be filled
 * first.
 */
#include "work_orders/DescriptionText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using DescriptionText::Case;
using DescriptionText::Punctuation;

// Declaring both enums as metatypes lets them serve as addColumn and QFETCH types.
Q_DECLARE_METATYPE(DescriptionText::Case)
Q_DECLARE_METATYPE(DescriptionText::Punctuation)

class TestDescriptionText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Leaving the work completed: the case and punctuation table.
    void textRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Case>("textCase");
        QTest::addColumn<Punctuation>("punctuation");
        QTest::addColumn<QString>("result");
        // Sentence case lower-cases everything, then capitalises the first word and the word after
        // each full stop. Auto adds a stop at the end.
        QTest::newRow("sentence, auto") << "leaking tap in KITCHEN. replace washer" << Case::Sentence << Punctuation::Auto
                                        << "Leaking tap in kitchen. Replace washer.";
        // Names and "I" are not exempt: sentence case lower-cases them like any other word.
        QTest::newRow("names and I are lower-cased") << "told JOHN I would call" << Case::Sentence << Punctuation::Auto
                                                     << "Told john i would call.";
        // Sentence case also capitalises after "!" and "?". With Manual, these rows end in a
        // trailing blank.
        QTest::newRow("after ! and ?") << "done! next? ok" << Case::Sentence << Punctuation::Manual << "Done! Next? Ok ";
        // After two blanks the word following the stop is empty, so "next" is not capitalised.
        QTest::newRow("empty word is not capitalised") << "done.  next step" << Case::Sentence << Punctuation::Manual
                                                       << "Done.  next step ";
        // A line break inside the word after a stop still lets the first letter after the break be
        // capitalised.
        QTest::newRow("line break inside a word") << "fixed.\r\nchecked pipes" << Case::Sentence << Punctuation::Manual
                                                  << "Fixed.\r\nChecked pipes ";
        // A line break with no stop before it also starts a capitalised piece.
        QTest::newRow("a line break alone capitalises its piece") << "pipe\r\nvalve ok" << Case::Sentence << Punctuation::Manual
                                                                  << "Pipe\r\nValve ok ";
        QTest::newRow("upper, auto") << "new filter" << Case::Upper << Punctuation::Auto << "NEW FILTER.";
        // Manual with upper case still trims the blanks at both ends.
        QTest::newRow("upper, manual") << " new filter " << Case::Upper << Punctuation::Manual << "NEW FILTER";
        // Trailing empty lines are dropped before Auto adds the stop.
        QTest::newRow("three empty lines, then the stop") << "fixed\r\n\r\n\r\n" << Case::None << Punctuation::Auto << "fixed.";
        // Bare LF line ends are dropped the same way.
        QTest::newRow("editor line ends too") << "fixed\n\n" << Case::None << Punctuation::Manual << "fixed";
        QTest::newRow("one letter") << "x" << Case::None << Punctuation::Auto << "x.";
        QTest::newRow("semicolon kept, manual") << "fixed;" << Case::None << Punctuation::Manual << "fixed;";
        // Auto adds a stop after a semicolon but keeps a final question mark as it is.
        QTest::newRow("semicolon, auto") << "fixed;" << Case::None << Punctuation::Auto << "fixed;.";
        QTest::newRow("question kept") << "fixed?" << Case::None << Punctuation::Auto << "fixed?";
        // No case and Manual punctuation return the text untouched, trailing blanks included.
        QTest::newRow("none, manual leaves all") << "Mixed CASE  " << Case::None << Punctuation::Manual << "Mixed CASE  ";
        // Empty text never gets a stop, whatever the case.
        QTest::newRow("empty, sentence and auto, stays empty") << "" << Case::Sentence << Punctuation::Auto << "";
        QTest::newRow("empty, upper and auto") << "" << Case::Upper << Punctuation::Auto << "";
        // Only blanks are trimmed, so a tab stays and the stop follows it.
        QTest::newRow("trailing tab is no blank") << "done\t" << Case::None << Punctuation::Auto << "done\t.";
    }

    void textRule()
    {
        QFETCH(QString, text);
        QFETCH(Case, textCase);
        QFETCH(Punctuation, punctuation);
        QFETCH(QString, result);
        QCOMPARE(DescriptionText::textRule(text, textCase, punctuation), result);
    }

    void leaving()
    {
        // Blank text with the flag false asks for a description. The same with the flag true gives
        // no message.
        const auto outside = DescriptionText::leaveWorkToBeDone(u"   "_s, false, Case::Upper, Punctuation::Auto);
        QVERIFY(outside.message);
        QCOMPARE(outside.message->text, u"You must type a Work Order description into the Work To Be Completed Text Box."_s);
        QVERIFY(!DescriptionText::leaveWorkToBeDone(u""_s, true, Case::Upper, Punctuation::Auto).message);
        // The text is trimmed before the rule, so the stop lands right after the last word.
        QCOMPARE(DescriptionText::leaveWorkToBeDone(u"  fix sink  "_s, false, Case::Sentence, Punctuation::Auto).text,
                 u"Fix sink."_s);
        // Blank completed text comes back empty, with no stop added.
        QCOMPARE(DescriptionText::leaveWorkCompleted(u"  "_s, Case::Sentence, Punctuation::Auto), u""_s);
        QCOMPARE(DescriptionText::leaveWorkCompleted(u" done "_s, Case::Upper, Punctuation::Manual), u"DONE"_s);
    }

    void typing()
    {
        QCOMPARE(DescriptionText::typed(u'n', Case::Upper), QChar(u'N'));
        // Only a to z are raised under Upper; an accented letter stays as typed.
        QCOMPARE(DescriptionText::typed(u'\u00e9', Case::Upper), QChar(u'\u00e9'));   // a to z only
        // Sentence case does not change a key as it is typed.
        QCOMPARE(DescriptionText::typed(u'n', Case::Sentence), QChar(u'n'));
        QCOMPARE(DescriptionText::typed(u'1', Case::Upper), QChar(u'1'));
    }

    void unitFirst()
    {
        // A message comes only when both flags are true and the unit is empty; the label given is
        // put into its text.
        const auto m = DescriptionText::unitFirstMessage(true, true, QString(), u"Unit Number"_s);
        QVERIFY(m);
        QCOMPARE(m->text, u"Unit Number field can not be blank."_s);
        // Either flag false, or a filled unit, gives no message.
        QVERIFY(!DescriptionText::unitFirstMessage(false, true, QString(), u"Unit Number"_s));
        QVERIFY(!DescriptionText::unitFirstMessage(true, false, QString(), u"Unit Number"_s));
        QVERIFY(!DescriptionText::unitFirstMessage(true, true, u"12B"_s, u"Unit Number"_s));
    }
};

// QTEST_APPLESS_MAIN creates no application object, since only plain functions are called.
QTEST_APPLESS_MAIN(TestDescriptionText)
#include "tst_descriptiontext.moc"
