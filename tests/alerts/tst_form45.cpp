// The shared tasks window over a fixture's PublicTask, driven through its widgets.
#include "alerts/Form45.h"

#include "platform/Database.h"
#include "platform/ui/ScriptedDialogs.h"

#include "support/Fixture.h"
#include "support/FontRows.h"
#include "support/KeyProbes.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// Each test function gets a new fixture over m_db in init; rows are added straight into the
// PublicTask table and read back to compare with what the window did.
class TestForm45 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;
    // Passed to Fixture::withWork in init, and closed in cleanup after the window is gone but
    // before the fixture is reset.
    Database m_db;
    std::unique_ptr<Form45> m_window;

    ScriptedDialogs& dialogs() { return m_fixture->dialogs(); }

    // Inserts with bound values; dates go in as ISO text such as 2026-11-02, the form rows() reads
    // back.
    void addTask(const QString& name, const QString& isoDate)
    {
        m_db.exec(QStringLiteral("INSERT INTO PublicTask (TaskName, TaskDate) VALUES (?, ?)"), {name, isoDate});
    }

    // Rows come back in rowid order, the order they were inserted, not by date, each as "name
    // date".
    QStringList rows()
    {
        QStringList r;
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT TaskName, TaskDate FROM PublicTask ORDER BY rowid"));
        while (q.next())
            r << q.value(0).toString() + u' ' + q.value(1).toString();
        return r;
    }

    // Month first unless a test passes another format; browseAddUpdate passes day first to check
    // what the picker shows.
    Form45* open(const QString& dateFormat = QStringLiteral("MM/DD/YYYY"))
    {
        m_window = std::make_unique<Form45>(m_db, 16777152, dateFormat);
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->show();
        m_window->activateWindow();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("Form45 did not become active");
        return m_window.get();
    }

    // Defaults to QPushButton and takes a Latin-1 name; a missing name stops the run with qFatal.
    template <class T = QPushButton>
    T* w(const char* name) const
    {
        T* c = m_window->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("Form45 has no %s", name);
        return c;
    }

    void click(const char* name) { QTest::mouseClick(w(name), Qt::LeftButton); }
    // The name box is how the tests see which task is shown.
    QString name() const { return w<QLineEdit>("Text2")->text(); }

private Q_SLOTS:
    void init()
    {
        m_fixture = Fixture::withWork(m_db);
    }

    void cleanup()
    {
        // Any dialog the script did not expect fails the test, listing each on its own line.
        QVERIFY2(dialogs().unexpected().isEmpty(), qPrintable(dialogs().unexpected().join(u'\n')));
        m_window.reset();
        m_db.close();
        m_fixture.reset();
    }

    // Earliest first; a task added this visit is reached last; its date has no time part.
    void browseAddUpdate()
    {
        addTask(QStringLiteral("ROOF"), QStringLiteral("2027-03-01"));
        addTask(QStringLiteral("BOILER"), QStringLiteral("2026-11-02"));
        open(QStringLiteral("DD/MM/YYYY"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Public Preventative Maintenance & Task Scheduler Alert"));
        // BOILER is shown first although inserted second, since its date 2026-11-02 is earlier
        // than ROOF's.
        QCOMPARE(name(), QStringLiteral("BOILER"));
        QCOMPARE(w<QDateEdit>("DTPicker1")->date(), QDate(2026, 11, 2));
        // In the day-first format 2 November shows as 02/11/2026.
        QCOMPARE(w<QDateEdit>("DTPicker1")->text(), QStringLiteral("02/11/2026"));
        QVERIFY(w<QDateEdit>("DTPicker1")->calendarPopup());

        // Add New switches the button to Cancel, sets the picker to today and disables the other
        // buttons.
        click("Command1");
        QCOMPARE(w("Command1")->text(), QStringLiteral("Cancel"));
        QCOMPARE(w("Command1")->toolTip(), QStringLiteral("Click here to cancel the new Public Task item"));
        QCOMPARE(w<QDateEdit>("DTPicker1")->date(), QDate(2026, 12, 15));
        for (const char* n : {"Command2", "Command3", "cmdBack", "cmdNext"})
            QVERIFY2(!w(n)->isEnabled(), n);
        // close() returns false while a new task is being added.
        QVERIFY(!m_window->close());
        WindowKeys::type(w<QLineEdit>("Text2"), QStringLiteral("Gutters"));
        w<QDateEdit>("DTPicker1")->setDate(QDate(2026, 1, 5));
        click("Command4");
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("Your record has been updated.")});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Updated"));
        // The new row is last by rowid and its date is stored as 2026-01-05, with no time part.
        QCOMPARE(rows().last(), QStringLiteral("Gutters 2026-01-05"));
        QCOMPARE(w("Command1")->text(), QStringLiteral("Add New"));
        QVERIFY(w("Command3")->isEnabled());

        // Gutters is dated earliest yet is reached last: from it, Back gives ROOF and Next returns
        // to it.
        click("cmdBack");
        QCOMPARE(name(), QStringLiteral("ROOF"));
        click("cmdNext");
        QCOMPARE(name(), QStringLiteral("Gutters"));

        // Browse mode: the shown task is overwritten.
        w<QLineEdit>("Text2")->setText(QStringLiteral("Gutters and downspouts"));
        // Out of add state the save overwrites the shown row, so the count stays at three.
        click("Command4");
        QCOMPARE(rows().last(), QStringLiteral("Gutters and downspouts 2026-01-05"));
        QCOMPARE(rows().size(), 3);
    }

    // At the system's font, small or large, the window holds all it shows: the buttons, the note
    // to its last line, the date to its last digit.
    void contentsFit_data() { FontRows::add(); }
    void contentsFit()
    {
        QFETCH(int, points);
        const FontRows::Applied font(points);
        open();
        // Each widget's geometry is compared with the window's own rect.
        const QRect inside = m_window->rect();
        for (const char* n : {"Command1", "Command4", "Command2", "Command3", "cmdBack", "cmdNext", "Label3", "Text2", "DTPicker1"})
            QVERIFY2(inside.contains(w<QWidget>(n)->geometry()), n);
        auto* note = w<QLabel>("Label3");
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
        auto* date = w<QDateEdit>("DTPicker1");
        // With an empty table the picker holds today, shown month first by default.
        QCOMPARE(date->text(), QStringLiteral("12/15/2026"));
        // At least its size hint wide, so the last digit of the date is not clipped.
        QVERIFY(date->width() >= date->sizeHint().width());
    }

    void emptyTableAndName()
    {
        open();
        QVERIFY(dialogs().shown().isEmpty());
        QVERIFY(name().isEmpty());
        // An empty name is reported before the lack of any record.
        click("Command4");   // empty name first
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Empty Field"));
        w<QLineEdit>("Text2")->setText(QStringLiteral("TYPED"));
        click("Command4");
        // With a name but no rows there is nothing to update, and nothing is inserted.
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("No Record To Update"));
        QVERIFY(rows().isEmpty());
        click("Command1");
        // Focus is moved away so the next check shows the window puts it back in the name box.
        w<QDateEdit>("DTPicker1")->setFocus();
        click("Command4");   // add state, empty name: nothing added, still adding
        QCOMPARE(dialogs().lastText(),
                 QStringLiteral("The Task Name field is blank. If you don't want to create a new record click Cancel."));
        QCOMPARE(w("Command1")->text(), QStringLiteral("Cancel"));
        QVERIFY(m_window->isActiveWindow());
        QVERIFY(w<QLineEdit>("Text2")->hasFocus());
        // Cancel leaves add state without writing anything.
        click("Command1");
        QVERIFY(name().isEmpty());
        QVERIFY(rows().isEmpty());
    }

    // A save the database refuses says why, keeps the task typed and stays in add state (no
    // "updated" message after a failed save).
    void refusedSave()
    {
        open();
        click("Command1");
        w<QLineEdit>("Text2")->setText(QStringLiteral("Inspect"));
        // The trigger makes every insert into PublicTask fail with this text, which the window is
        // expected to show in its message.
        m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PublicTask BEGIN SELECT RAISE(ABORT, 'disk quota reached'); END"));
        click("Command4");
        // Exactly one dialog: the refusal, with no "updated" message after it.
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Record Not Saved"));
        QVERIFY(dialogs().texts().first().contains(QStringLiteral("disk quota reached")));
        QCOMPARE(name(), QStringLiteral("Inspect"));
        QCOMPARE(w("Command1")->text(), QStringLiteral("Cancel"));
        m_db.exec(QStringLiteral("DROP TRIGGER refuse"));
        click("Command4");
        // With the trigger gone the same add succeeds, dated with the picker's default, today.
        QCOMPARE(rows(), QStringList{QStringLiteral("Inspect 2026-12-15")});
    }

    void deleteTasks()
    {
        addTask(QStringLiteral("ONLY"), QStringLiteral("2026-12-01"));
        open();
        // Back on the only row warns that it is the first and disables Back.
        click("cmdBack");
        QCOMPARE(dialogs().lastText(), QStringLiteral("You are at the first record."));
        QVERIFY(!w("cmdBack")->isEnabled());
        // Next re-enables Back and warns that it is also the last row.
        click("cmdNext");
        QVERIFY(w("cmdBack")->isEnabled());
        QCOMPARE(dialogs().lastText(), QStringLiteral("You are at the last record."));
        // The delete confirmation is answered yes in advance, before the click that asks it.
        dialogs().answer(MsgAnswer::vbYes);
        click("Command2");
        QVERIFY(name().isEmpty());
        QCOMPARE(dialogs().lastText(), QStringLiteral("Last record has been deleted."));
        QVERIFY(rows().isEmpty());
        // Command3 closes the window; WA_DeleteOnClose is off, so m_window can still be checked.
        click("Command3");
        QVERIFY(!m_window->isVisible());
    }
};

QTEST_MAIN(TestForm45)
#include "tst_form45.moc"
