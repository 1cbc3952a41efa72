// The categories window: the record flow, the report, the mode switch and the category box refill.
#include "platform/AnsiText.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/WindowTestCase.h"
#include "work_orders/Form32.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

class TestForm32 final : public WindowTestCase
{
    Q_OBJECT

private:
    Fixture& fx()
    {
        Fixture& f = WindowTestCase::fx();
        Database db;
        db.open(f.file(QStringLiteral("work.mdb")));
        for (const char* c : {"PLUMBING", "ELECTRIC"})
            db.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES (?)"), {QString::fromLatin1(c)});
        return f;
    }

    static Form32* form() { return WindowRegistry::instance().find<Form32>(QStringLiteral("Form32")); }
    template <class T = QWidget>
    static T* f(const char* name)
    {
        return WindowTest::child<T>(form(), name);
    }
    static void press(const char* name) { QTest::mouseClick(f<QPushButton>(name), Qt::LeftButton); }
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

    void recordFlowAndRefill()
    {
        fx();
        QVERIFY(start());
        w<QAction>("mnuInputCategories")->trigger();
        QVERIFY(form());
        QCOMPARE(f<QLineEdit>("Text2")->text(), QStringLiteral("ELECTRIC"));
        press("Command4");   // an unchanged edit is written back as it is
        f<QLineEdit>("Text2")->clear();
        press("Command4");
        QCOMPARE(dialogs().shown().last().title, QStringLiteral("Empty Field"));
        press("Command1");
        QTest::keyClicks(f<QLineEdit>("Text2"), QStringLiteral("HVAC"));
        press("Command4");
        QCOMPARE(f<QPushButton>("Command1")->text(), QStringLiteral("Add New"));
        press("Command3");
        QVERIFY(!form());
        QCOMPARE(categories(), (QStringList{QStringLiteral("ELECTRIC"), QStringLiteral("HVAC"), QStringLiteral("PLUMBING")}));
    }

    void report()
    {
        fx();
        QVERIFY(start());
        w<QAction>("mnuInputCategories")->trigger();
        WindowTest::child<QAction>(form(), "mnuAllCategories")->trigger();
        QWidget* viewer = WindowRegistry::instance().find(QStringLiteral("frmScreenForm"));
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Complete list of All Categories"));
        const QStringList lines = AnsiText::readLines(Environment::tempFile(QStringLiteral("report.vlm")));
        QVERIFY(lines.indexOf(QRegularExpression(QStringLiteral("^Category: +ELECTRIC$"))) >= 0);
        QVERIFY(lines.contains(QStringLiteral("Total Number Of Records: (2)")));
    }

    void modeSwitch()
    {
        fx();
        QVERIFY(start());
        w<QAction>("mnuInputCategories")->trigger();
        auto* mode = WindowTest::child<QAction>(form(), "mnuAddressMode");
        QCOMPARE(mode->text(), QStringLiteral("Change To Address Mode"));
        w<QComboBox>("cmbCategory")->setEditText(QStringLiteral("12 ELM ST"));
        mode->trigger();
        QCOMPARE(text("LabelMainArray_16"), QStringLiteral("Address"));
        QCOMPARE(w("cmbCategory")->toolTip(), QStringLiteral("Add any Address here"));
        QVERIFY(visible("Command2"));
        QCOMPARE(Settings::get(QStringLiteral("Startupvalues"), QStringLiteral("CategoryAddress")), QStringLiteral("Address"));
        QCOMPARE(mode->text(), QStringLiteral("Change To Category Mode"));
        mode->trigger();
        QCOMPARE(text("LabelMainArray_16"), QStringLiteral("Category"));
        QVERIFY(!visible("Command2"));
    }
};

QTEST_MAIN(TestForm32)
#include "tst_form32.moc"
