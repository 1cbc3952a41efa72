// The personal task window driven through its widgets: load, the leave, F11, spinner and
// Start/Stop rules in both date patterns, and Save.
#include "alerts/Form30.h"

#include "alerts/Keys.h"
#include "platform/ui/ScriptedDialogs.h"

#include "support/KeyProbes.h"
#include "support/Fixture.h"
#include "support/FontRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <memory>

using Pattern = DateText::Pattern;
// Registers the pattern enum as a metatype so it can be a QTest data column and be read back with
// QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(DateText::Pattern)

class TestForm30 : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup, so each test function starts from its own fixture and
    // its own scripted dialogs.
    std::unique_ptr<Fixture> m_fixture;
    // Built by open() in each test that needs it, and destroyed in cleanup before the fixture it
    // depends on.
    std::unique_ptr<Form30> m_window;
    // The lambda given to Form30 in open() returns this member's current value on each call, so a
    // test that changes it after open() reaches the window whenever the window next asks for the
    // pattern.
    Pattern m_pattern = Pattern::MonthFirst;

    // Valid only between init and cleanup, while m_fixture is set.
    ScriptedDialogs& dialogs() { return m_fixture->dialogs(); }

    // Assigning m_window destroys any earlier window before the new one takes its place.
    Form30* open()
    {
        m_window = std::make_unique<Form30>(16777152, [this] { return m_pattern; });
        // Closing the window, as Command17 does in save(), must not delete an object the
        // unique_ptr still owns; with this off the test can still call isVisible() afterwards.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->show();
        m_window->activateWindow();
        // Later focus checks need an active window; a timeout only warns, so it surfaces as a
        // failed hasFocus check instead.
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("Form30 did not become active");
        return m_window.get();
    }

    // Looks a child up by object name, as a QLineEdit unless another type is given; a missing or
    // mistyped name stops the whole run with qFatal rather than returning null.
    template <class T = QLineEdit>
    T* w(const QString& name) const
    {
        T* c = m_window->findChild<T*>(name);
        if (!c)
            qFatal("Form30 has no %s", qPrintable(name));
        return c;
    }

    // Types into a box and leaves it for the focus box, as a click elsewhere would.
    void typeAndLeave(const QString& box, const QString& text)
    {
        QLineEdit* e = w(box);
        // Focus is given with a mouse reason so the box behaves as if it had been clicked.
        e->setFocus(Qt::MouseFocusReason);
        // With all selected, the typed text replaces whatever the box already held.
        e->selectAll();
        WindowKeys::type(e, text);
        // Text31 serves only as somewhere else for focus to go; the box losing focus is when the
        // window acts on the text left in it.
        w(QStringLiteral("Text31"))->setFocus(Qt::MouseFocusReason);
    }

private Q_SLOTS:
    // Each test starts month first; tests that need day first set it themselves.
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        m_pattern = Pattern::MonthFirst;
    }

    void cleanup()
    {
        // Checked before the window is destroyed; each dialog the script did not expect fails the
        // test, one per line in the message.
        QVERIFY2(dialogs().unexpected().isEmpty(), qPrintable(dialogs().unexpected().join(u'\n')));
        m_window.reset();
        m_fixture.reset();
    }

    // At the system's font, small or large, the window holds all it shows, the note to its last line.
    void contentsFit_data() { FontRows::add(); }
    void contentsFit()
    {
        QFETCH(int, points);
        // The font stays applied while this object lives, so for the rest of the test function.
        const FontRows::Applied font(points);
        open();
        // Inside what holds them: the window, or the area that scrolls in it at a large font.
        for (const char* n : {"Text1", "Text30", "Command15", "Label3", "Command16", "Command17"}) {
            // In these tests slot n's name box is Text n and its date box Text 15+n, so Text1 and
            // Text30 sit at the two ends of the slots.
            const QWidget* c = w<QWidget>(QString::fromLatin1(n));
            // geometry() is in the parent's coordinates, so it is compared with the parent's own
            // rect, which covers both the window and a scrolling area as parent.
            QVERIFY2(c->parentWidget()->rect().contains(c->geometry()), n);
        }
        auto* note = w<QLabel>(QStringLiteral("Label3"));
        // The note must be at least as tall as its wrapped text needs at its current width, so its
        // last line is not cut off.
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
        // The Save button must start at or below the note's bottom edge, not overlap it.
        QVERIFY(w<QWidget>(QStringLiteral("Command16"))->geometry().top() >= note->geometry().bottom());
    }

    // The slots show what is stored, unchecked, with the buttons' captions.
    void load()
    {
        // Slot 2 is written before open() so the window has something to load into Text2, Text17
        // and Command2.
        Settings::put(AlertKeys::taskKey(2), QStringLiteral("Gutters"));
        Settings::put(AlertKeys::dateKey(2), QStringLiteral("whenever"));
        Settings::put(AlertKeys::commandKey(2), QStringLiteral("Stop"));
        open();
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Personal Preventative Maintenance & Task Scheduler Alert"));
        QCOMPARE(w(QStringLiteral("Text2"))->text(), QStringLiteral("Gutters"));
        QCOMPARE(w(QStringLiteral("Text17"))->text(), QStringLiteral("whenever"));
        QCOMPARE(w<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("Stop"));
        QCOMPARE(w<QPushButton>(QStringLiteral("Command15"))->text(), QStringLiteral("Start"));
        // Ten characters is the length of a full ##/##/#### date such as 12/01/2026.
        QCOMPARE(w(QStringLiteral("Text30"))->maxLength(), 10);
        QCOMPARE(w(QStringLiteral("Text15"))->maxLength(), 70);
        // Loading shows no dialog, even with a stored date like "whenever" that cannot be read.
        QVERIFY(dialogs().shown().isEmpty());
    }

    void leaveDateBox_data()
    {
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        // Month first, 1/5/2026 is padded to 01/05/2026 and stored; day first the same text is
        // refused, the box is emptied and the date stored before open stays.
        QTest::newRow("month first rewrites 1/5/2026") << Pattern::MonthFirst << "1/5/2026" << "01/05/2026" << "01/05/2026" << false;
        QTest::newRow("day first refuses 1/5/2026") << Pattern::DayFirst << "1/5/2026" << "" << "12/01/2026" << true;
        QTest::newRow("day first takes 25/12/2026") << Pattern::DayFirst << "25/12/2026" << "25/12/2026" << "25/12/2026" << false;
        // 25/12/2026 has month 25 when read month first, so it is refused there but taken day
        // first.
        QTest::newRow("month first refuses 25/12/2026") << Pattern::MonthFirst << "25/12/2026" << "" << "12/01/2026" << true;
        // Leaving an emptied box stores nothing, so the value written before open() is kept.
        QTest::newRow("emptied keeps the stored date") << Pattern::MonthFirst << "" << "" << "12/01/2026" << false;
    }
    void leaveDateBox()
    {
        QFETCH(Pattern, pattern);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        m_pattern = pattern;
        // Slot 4's stored date, expected back unchanged in every row that is refused or left
        // empty.
        Settings::put(AlertKeys::dateKey(4), QStringLiteral("12/01/2026"));
        open();
        QLineEdit* box = w(QStringLiteral("Text19"));
        box->setFocus(Qt::MouseFocusReason);
        // Unlike typeAndLeave, the box is cleared first so an empty typed value really leaves it
        // empty.
        box->clear();
        WindowKeys::type(box, typed);
        w(QStringLiteral("Text31"))->setFocus(Qt::MouseFocusReason);
        QCOMPARE(box->text(), shown);
        QCOMPARE(Settings::get(AlertKeys::dateKey(4)), stored);
        // A refusal shows exactly this one message; the other rows show none at all.
        QCOMPARE(dialogs().texts(), refused ? QStringList{QStringLiteral("Your Date has an improper format. Retype with format ##/##/#### only.")}
                                            : QStringList());
        if (refused) {
            QCOMPARE(dialogs().shown().first().title, QStringLiteral("Error - Improper format"));
            // After a refusal focus is back in the date box, although the test had moved it to
            // Text31.
            QVERIFY(box->hasFocus());
        }
    }

    // A name is stored as it is left, empty too, letters as typed.
    void leaveNameBox()
    {
        open();
        typeAndLeave(QStringLiteral("Text3"), QStringLiteral("Boiler check"));
        QCOMPARE(Settings::get(AlertKeys::taskKey(3)), QStringLiteral("Boiler check"));
        // Clearing and then leaving the box empty still writes the key, with an empty value,
        // rather than removing it.
        w(QStringLiteral("Text3"))->clear();
        typeAndLeave(QStringLiteral("Text3"), QString());
        QVERIFY(Settings::contains(AlertKeys::taskKey(3)));
        QCOMPARE(Settings::get(AlertKeys::taskKey(3)), QString());
    }

    void f11EntersToday_data()
    {
        QTest::addColumn<Pattern>("pattern");
        QTest::addColumn<QString>("today");
        // Both rows are 15 December 2026, the day these tests take as today, written in each
        // pattern.
        QTest::newRow("month first") << Pattern::MonthFirst << "12/15/2026";
        QTest::newRow("day first") << Pattern::DayFirst << "15/12/2026";
    }
    void f11EntersToday()
    {
        QFETCH(Pattern, pattern);
        QFETCH(QString, today);
        m_pattern = pattern;
        open();
        QLineEdit* box = w(QStringLiteral("Text16"));
        box->setFocus(Qt::MouseFocusReason);
        // F11 in a focused date box fills in today's date in the pattern in force.
        WindowKeys::click(box, Qt::Key_F11);
        QCOMPARE(box->text(), today);
    }

    // Up and down step the slot's own date, rolling over months and years; the focus follows
    // the date box only month first; an empty box does nothing.
    void spinners()
    {
        open();
        QLineEdit* box = w(QStringLiteral("Text20"));
        // setText alone stores nothing; the date reaches the store only when the box is left.
        box->setText(QStringLiteral("12/31/2026"));
        w(QStringLiteral("Text31"))->setFocus(Qt::MouseFocusReason);
        // Slot 5's up button steps 12/31/2026 one day, across the year end to 01/01/2027, and
        // month first moves focus into the date box.
        QTest::mouseClick(w<QToolButton>(QStringLiteral("UpDown5Up")), Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("01/01/2027"));
        QVERIFY(box->hasFocus());
        QVERIFY(!Settings::contains(AlertKeys::dateKey(5)));   // stored only when the box is left
        QCOMPARE(w(QStringLiteral("Text21"))->text(), QString());
        // Slot 6's date box Text21 is empty, so its up button changes nothing.
        QTest::mouseClick(w<QToolButton>(QStringLiteral("UpDown6Up")), Qt::LeftButton);
        QCOMPARE(w(QStringLiteral("Text21"))->text(), QString());

        // Set after open(); the window picks it up through the lambda when the button is next
        // clicked.
        m_pattern = Pattern::DayFirst;
        box->setText(QStringLiteral("01/03/2026"));
        w(QStringLiteral("Text31"))->setFocus(Qt::MouseFocusReason);
        // Day first 01/03/2026 is 1 March; one day back gives 28 February, as 2026 has no 29th,
        // and focus stays on Text31.
        QTest::mouseClick(w<QToolButton>(QStringLiteral("UpDown5Down")), Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("28/02/2026"));
        QVERIFY(w(QStringLiteral("Text31"))->hasFocus());
        // The focus moved to Text31 above left the box holding 01/03/2026, so that value was
        // stored before the step.
        QCOMPARE(Settings::get(AlertKeys::dateKey(5)), QStringLiteral("01/03/2026"));   // as left, not as stepped
    }

    // Start/Stop: the name, then the date, must be there; an unreadable date changes nothing.
    void startStop()
    {
        open();
        // Slot 7's Start/Stop button; its name box is Text7 and its date box Text22.
        auto* button = w<QPushButton>(QStringLiteral("Command7"));
        QTest::mouseClick(button, Qt::LeftButton);
        // With no name the click shows the missing-name message and sends focus to the name box.
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Missing Alert Name"));
        QVERIFY(w(QStringLiteral("Text7"))->hasFocus());
        typeAndLeave(QStringLiteral("Text7"), QStringLiteral("Pool"));
        QTest::mouseClick(button, Qt::LeftButton);
        // With a name but no date it asks for the date, puts focus in the date box and leaves the
        // caption as it was.
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Missing Valid Date"));
        QVERIFY(w(QStringLiteral("Text22"))->hasFocus());
        QCOMPARE(button->text(), QStringLiteral("Start"));

        // A readable month-first date: the click arms the slot, switching the caption to Stop and
        // storing Stop under slot 7's command key at once, without Save.
        typeAndLeave(QStringLiteral("Text22"), QStringLiteral("12/20/2026"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("Stop"));
        QCOMPARE(Settings::get(AlertKeys::commandKey(7)), QStringLiteral("Stop"));
        QVERIFY(w(QStringLiteral("Text31"))->hasFocus());

        // A date the other pattern wrote, kept as stored: the slot cannot be stopped, silently.
        m_pattern = Pattern::DayFirst;
        // Read day first, 12/20/2026 has month 20, so the date cannot be read and the click is
        // expected to leave the button armed.
        w(QStringLiteral("Text22"))->setText(QStringLiteral("12/20/2026"));
        // The dialog count before the click, to show the click adds none.
        const qsizetype before = dialogs().shown().size();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->text(), QStringLiteral("Stop"));
        QCOMPARE(dialogs().shown().size(), before);

        // An emptied name keeps it armed.
        m_pattern = Pattern::MonthFirst;
        // Clearing the name without leaving the box is enough for the next click to find it
        // missing.
        w(QStringLiteral("Text7"))->clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(dialogs().lastText(), QStringLiteral("You must enter an Alert Name before you can start this alert."));
        // The refusal keeps the slot armed: its stored command stays Stop.
        QCOMPARE(Settings::get(AlertKeys::commandKey(7)), QStringLiteral("Stop"));
    }

    // Save writes every name and date as it stands, empty ones too, and no button state.
    void save()
    {
        // Slot 9 gets a stored date and an armed state before open(), so Save's effect on each can
        // be seen.
        Settings::put(AlertKeys::dateKey(9), QStringLiteral("12/01/2026"));
        Settings::put(AlertKeys::commandKey(9), QStringLiteral("Stop"));
        open();
        // Text24 is slot 9's date box; it is cleared but not left, so only Save can write the
        // empty date.
        w(QStringLiteral("Text24"))->clear();
        w(QStringLiteral("Text9"))->setText(QStringLiteral("Filters"));
        // Command16 is Save.
        QTest::mouseClick(w<QPushButton>(QStringLiteral("Command16")), Qt::LeftButton);
        QCOMPARE(Settings::get(AlertKeys::dateKey(9)), QString());
        QCOMPARE(Settings::get(AlertKeys::taskKey(9)), QStringLiteral("Filters"));
        // Save leaves the command keys alone, so slot 9 stays Stop.
        QCOMPARE(Settings::get(AlertKeys::commandKey(9)), QStringLiteral("Stop"));
        // Slot 15's name was never set, yet Save writes its key, empty.
        QVERIFY(Settings::contains(AlertKeys::taskKey(15)));
        // Slot 1's command key was never written and Save does not create it.
        QVERIFY(!Settings::contains(AlertKeys::commandKey(1)));
        QVERIFY(dialogs().shown().isEmpty());
        // Command17 closes the window; because WA_DeleteOnClose is off, m_window still points at
        // it and can be checked.
        QTest::mouseClick(w<QPushButton>(QStringLiteral("Command17")), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
    }
};

// QTEST_MAIN creates a full QApplication, which the shown widgets need.
QTEST_MAIN(TestForm30)
#include "tst_form30.moc"
