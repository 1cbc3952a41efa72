// The categories window: the record flow, the report and the mode switch over a plain context, and
// from the running program the category box refill and the mode shown on the main window.
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/KeyProbes.h"
#include "support/WindowOver.h"
#include "support/WindowTestCase.h"
#include "work_orders/Form32.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

void seed(Database& db)
{
    for (const char* c : {"PLUMBING", "ELECTRIC"})
        db.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES (?)"), {QString::fromLatin1(c)});
}

Form32* form()
{
    return WindowRegistry::instance().find<Form32>(QStringLiteral("Form32"));
}
template <class T = QWidget>
T* f(const char* name)
{
    return WindowTest::child<T>(form(), name);
}
void press(const char* name)
{
    QTest::mouseClick(f<QPushButton>(name), Qt::LeftButton);
}

QStringList storedCategories(Database& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT Category FROM Categories ORDER BY Category"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

// The window alone, over a plain context.
class TestForm32 final : public QObject, public WindowOverFixture<Form32>
{
    Q_OBJECT

private:
    MainContext& context() { return *m_main; }
    void fx() { seed(db()); }
    Form32* build() { return open() ? m_window.data() : nullptr; }
    QStringList storedCategories() { return ::storedCategories(db()); }

private Q_SLOTS:
    void init() { setUpFixture(); }
    void cleanup()
    {
        const QStringList unexpected = tearDownFixture();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    void recordFlow()
    {
        fx();
        Form32* window = build();
        QCOMPARE(f<QLineEdit>("Text2")->text(), QStringLiteral("ELECTRIC"));
        press("Command4");   // an unchanged edit is written back as it is
        f<QLineEdit>("Text2")->clear();
        press("Command4");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Empty Field"));
        QCOMPARE(dialogs().lastShown().text,
                 QStringLiteral("The Category Item Name field is blank. If you don't want to create a new record click Cancel."));
        press("Command1");
        QVERIFY(!f<QPushButton>("Command3")->isEnabled());
        WindowKeys::type(f<QLineEdit>("Text2"), QStringLiteral("HVAC"));
        press("Command4");
        QCOMPARE(f<QPushButton>("Command1")->text(), QStringLiteral("Add New"));
        QSignalSpy closed(window, &Form32::closed);
        press("Command3");
        QCOMPARE(closed.count(), 1);
        QCOMPARE(storedCategories(), (QStringList{QStringLiteral("ELECTRIC"), QStringLiteral("HVAC"), QStringLiteral("PLUMBING")}));
    }

    void report()
    {
        fx();
        build();
        WindowTest::child<QAction>(form(), "mnuAllCategories")->trigger();
        QWidget* viewer = WindowRegistry::instance().find(QStringLiteral("frmScreenForm"));
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Complete list of All Categories"));
        const QStringList lines = AnsiText::readLines(Environment::tempFile(QStringLiteral("report.vlm")));
        QVERIFY(lines.indexOf(QRegularExpression(QStringLiteral("^Category: +ELECTRIC$"))) >= 0);
        QVERIFY(lines.contains(QStringLiteral("Total Number Of Records: (2)")));
    }

    // The switch is the context's mode and the stored setting; in multiple-property mode it only says where the mode is set.
    void modeSwitch()
    {
        fx();
        build();
        QSignalSpy modes(&context().changes(), &ContextSignals::categoryModeChanged);
        auto* mode = WindowTest::child<QAction>(form(), "mnuAddressMode");
        QCOMPARE(mode->text(), QStringLiteral("Change To Address Mode"));
        mode->trigger();
        QVERIFY(context().isAddressMode());
        QCOMPARE(modes.count(), 1);
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("CategoryAddress")), QStringLiteral("Address"));
        QCOMPARE(mode->text(), QStringLiteral("Change To Category Mode"));
        mode->trigger();
        QVERIFY(!context().isAddressMode());

        context().setMultipleProperty(true);
        mode->trigger();
        QVERIFY(!context().isAddressMode());
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Notice"));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("CategoryAddress")), QStringLiteral("Category"));
    }
};

// In the running program: the main window follows the window, and the program's exit closes it.
class TestForm32InProgram final : public WindowTestCase
{
    Q_OBJECT

private:
    Fixture& fx()
    {
        Fixture& f = WindowTestCase::fx();
        Database db;
        f.openWork(db);
        seed(db);
        return f;
    }
    QStringList storedCategories() const
    {
        Database db;
        fixture().openWork(db);
        return ::storedCategories(db);
    }
    static QStringList categories()
    {
        auto* box = w<QComboBox>("cmbCategory");
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

private Q_SLOTS:
    void cleanup() { endTest(); }

    // From the menu of the running program: closing refills the category box, the switch shows on the main window.
    void mainWindowFollows()
    {
        fx();
        QVERIFY(start());
        w<QAction>("mnuInputCategories")->trigger();
        QVERIFY(form());
        QVERIFY(QTest::qWaitForWindowActive(form()));
        press("Command1");
        WindowKeys::type(f<QLineEdit>("Text2"), QStringLiteral("HVAC"));
        press("Command4");
        auto* mode = WindowTest::child<QAction>(form(), "mnuAddressMode");
        w<QComboBox>("cmbCategory")->setEditText(QStringLiteral("12 ELM ST"));
        mode->trigger();
        QCOMPARE(text("LabelMainArray_16"), QStringLiteral("Address"));
        QCOMPARE(w("cmbCategory")->toolTip(), QStringLiteral("Add any Address here"));
        QVERIFY(visible("Command2"));
        mode->trigger();
        QCOMPARE(text("LabelMainArray_16"), QStringLiteral("Category"));
        QVERIFY(!visible("Command2"));
        w<QComboBox>("cmbCategory")->setEditText(QStringLiteral("PLUMB"));
        press("Command3");
        QVERIFY(!form());
        QCOMPARE(categories(), (QStringList{QStringLiteral("ELECTRIC"), QStringLiteral("HVAC"), QStringLiteral("PLUMBING")}));
        QCOMPARE(text("cmbCategory"), QStringLiteral("PLUMB"));   // what was typed stays
    }

    // The program's exit closes the window while a new category is typed, and stores nothing of it.
    void exitDropsTheNewCategory()
    {
        fx();
        QVERIFY(start());
        main()->bytExitConfirmation = 2;   // the exit asks nothing of its own
        w<QAction>("mnuInputCategories")->trigger();
        QPointer<Form32> window = form();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        press("Command1");
        WindowKeys::type(f<QLineEdit>("Text2"), QStringLiteral("HVAC"));
        QVERIFY(!window->close());   // no closing while typed, but by the exit
        main()->exitProgram(Form1::ByProgram);
        QTRY_VERIFY(!window);
        QVERIFY(dialogs().shown().isEmpty());
        QCOMPARE(storedCategories(), (QStringList{QStringLiteral("ELECTRIC"), QStringLiteral("PLUMBING")}));
    }
};

TW_PROGRAM_TESTS_MAIN(TestForm32, TestForm32InProgram)

#include "tst_form32.moc"
