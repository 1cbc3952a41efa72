// The record windows' browser and base window over a small table of their own: order, ends, add and cancel,
// update, refused writes, delete and the focus box's arrows, driven through real buttons.
#include "common/records/RecordBrowser.h"
#include "common/records/RecordWindow.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/ui/ScriptedDialogs.h"

#include "support/Fixture.h"
#include "support/KeyProbes.h"

#include <QApplication>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

const QString NoRecordTitle = QStringLiteral("No Record To Update");

// The record window base as a window of the test's own.
class ClosingWindow final : public RecordWindow
{
public:
    void setUp(RecordBrowser::Design d, RecordBrowser::Controls c, RecordBrowser::Hooks h) { setUpRecords(d, c, h); }
};

// A record window in miniature: one name box over Small(Name, Sort), browsed by Sort.
struct SmallWindow
{
    explicit SmallWindow(Database& db, std::function<void(Recordset&)> numberNew = {})
    {
        window.setObjectName(QStringLiteral("SmallWindow"));
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{name, addNew, update, remove, exit, back, next, sink})
            layout->addWidget(w);
        RecordBrowser::Design d;
        d.table = QStringLiteral("Small");
        d.orderBy = QStringLiteral("Sort");
        d.updatedText = QStringLiteral("Your record has been updated.");
        d.addTip = QStringLiteral("Click here to add");
        d.cancelTip = QStringLiteral("Click here to cancel");
        RecordBrowser::Controls c;
        c.addNew = addNew;
        c.update = update;
        c.remove = remove;
        c.back = back;
        c.next = next;
        c.focusBox = sink;
        c.disabledWhileAdding = {remove, exit, back, next};
        RecordBrowser::Hooks h;
        h.fillfields = [this](const Recordset& rs) { name->setText(rs.text(QStringLiteral("Name"))); };
        h.clearFields = [this] { name->clear(); };
        h.startNew = [this] {
            name->clear();
            name->setFocus();
        };
        h.writeFields = [this](Recordset& rs) {
            rs.setValue(QStringLiteral("Name"), name->text());
            if (rs.isAdding())
                rs.setValue(QStringLiteral("Sort"), 0);   // sorts first, yet is reached last this visit
        };
        h.canUpdate = [this] { return !name->text().isEmpty(); };
        h.numberNew = std::move(numberNew);
        window.setUp(d, c, h);
        browser = &window.browser();
        QObject::connect(exit, &QPushButton::clicked, &window, &QWidget::close);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the record window did not become active");
        browser->open(db);
    }

    ClosingWindow window;
    QLineEdit* name = new QLineEdit;
    QPushButton* addNew = new QPushButton(QStringLiteral("Add New"));
    QPushButton* update = new QPushButton(QStringLiteral("Update"));
    QPushButton* remove = new QPushButton(QStringLiteral("Delete"));
    QPushButton* exit = new QPushButton(QStringLiteral("Exit"));
    QPushButton* back = new QPushButton(QStringLiteral("<"));
    QPushButton* next = new QPushButton(QStringLiteral(">"));
    QLineEdit* sink = new QLineEdit;
    RecordBrowser* browser = nullptr;
};

} // namespace

class TestRecordBrowser : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;
    Database m_db;

    ScriptedDialogs& dialogs() { return m_fixture->dialogs(); }

    void fill(const QStringList& names)
    {
        int sort = 10;
        for (const QString& n : names)
            m_db.exec(QStringLiteral("INSERT INTO Small (Name, Sort) VALUES (?, ?)"), {n, sort--});   // inserted in reverse order
    }

    QStringList tableNames()
    {
        QStringList names;
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT Name FROM Small ORDER BY rowid"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

    QStringList titles() const { return m_fixture->dialogs().titles(); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<Fixture>();
        m_db.create(m_fixture->scratch(QStringLiteral("small.db")),
                    {{1, {QStringLiteral("CREATE TABLE Small (Name TEXT COLLATE NOCASE CHECK (Name <> 'REFUSED'), Sort INTEGER)")}}});
    }

    void cleanup()
    {
        QVERIFY2(dialogs().unexpected().isEmpty(), qPrintable(dialogs().unexpected().join(u'\n')));
        m_db.close();
        m_fixture.reset();
    }

    // Rows come in the window's order; the ends say so and disable their button; Left and
    // Right in the focus box step only while the matching button is enabled.
    void browseAndEnds()
    {
        fill({QStringLiteral("CHARLIE"), QStringLiteral("BRAVO"), QStringLiteral("ALPHA")});
        SmallWindow w(m_db);
        QCOMPARE(w.name->text(), QStringLiteral("ALPHA"));
        QTest::mouseClick(w.back, Qt::LeftButton);
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("You are at the first record.")});
        QVERIFY(!w.back->isEnabled());
        QCOMPARE(w.name->text(), QStringLiteral("ALPHA"));
        QVERIFY(w.sink->hasFocus());
        WindowKeys::click(w.sink, Qt::Key_Left);   // Back is disabled: nothing
        QCOMPARE(dialogs().shown().size(), 1);
        WindowKeys::click(w.sink, Qt::Key_Right);
        QVERIFY(w.back->isEnabled());
        QCOMPARE(w.name->text(), QStringLiteral("BRAVO"));
        WindowKeys::click(w.sink, Qt::Key_Right);
        QCOMPARE(w.name->text(), QStringLiteral("CHARLIE"));
        QTest::mouseClick(w.next, Qt::LeftButton);
        QCOMPARE(dialogs().lastText(), QStringLiteral("You are at the last record."));
        QCOMPARE(titles(), (QStringList{QStringLiteral("First Record"), QStringLiteral("Last Record")}));
        QVERIFY(!w.next->isEnabled());
        WindowKeys::click(w.sink, Qt::Key_Left);
        QCOMPARE(w.name->text(), QStringLiteral("BRAVO"));
        QVERIFY(w.next->isEnabled());
    }

    // Move First opens the way forward and Move Last the way back; the other arrow stays as the
    // ends left it.
    void moveFirstAndLast_data()
    {
        QTest::addColumn<QString>("before");   // "first", "last" or "middle": where the arrows last ran off or stood
        QTest::addColumn<bool>("last");         // Move Last, else Move First
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("backOn");
        QTest::addColumn<bool>("nextOn");
        QTest::newRow("first end, Move First") << "first" << false << "ALPHA" << false << true;
        QTest::newRow("first end, Move Last") << "first" << true << "CHARLIE" << true << true;
        QTest::newRow("last end, Move First") << "last" << false << "ALPHA" << true << true;
        QTest::newRow("last end, Move Last") << "last" << true << "CHARLIE" << true << false;
        QTest::newRow("middle, Move First") << "middle" << false << "ALPHA" << true << true;
        QTest::newRow("middle, Move Last") << "middle" << true << "CHARLIE" << true << true;
    }
    void moveFirstAndLast()
    {
        QFETCH(QString, before);
        QFETCH(bool, last);
        fill({QStringLiteral("CHARLIE"), QStringLiteral("BRAVO"), QStringLiteral("ALPHA")});
        SmallWindow w(m_db);
        if (before == QStringLiteral("first")) {
            QTest::mouseClick(w.back, Qt::LeftButton);
        } else if (before == QStringLiteral("last")) {
            w.browser->moveLast();
            QTest::mouseClick(w.next, Qt::LeftButton);
        } else {
            QTest::mouseClick(w.next, Qt::LeftButton);
        }
        last ? w.browser->moveLast() : w.browser->moveFirst();
        QTEST(w.name->text(), "shown");
        QTEST(w.back->isEnabled(), "backOn");
        QTEST(w.next->isEnabled(), "nextOn");
    }

    // Add New is a state: the caption, the disabled commands, no closing; a saved row is reached
    // last this visit, wherever the order would put it.
    void addAndCancel()
    {
        fill({QStringLiteral("BRAVO"), QStringLiteral("ALPHA")});
        SmallWindow w(m_db);
        QTest::mouseClick(w.addNew, Qt::LeftButton);
        QVERIFY(w.browser->isAdding());
        QCOMPARE(w.addNew->text(), QStringLiteral("Cancel"));
        QCOMPARE(w.addNew->toolTip(), QStringLiteral("Click here to cancel"));
        for (QPushButton* b : {w.remove, w.exit, w.back, w.next})
            QVERIFY(!b->isEnabled());
        QVERIFY(w.name->text().isEmpty());
        QVERIFY(!w.window.close());
        QVERIFY(w.window.isVisible());

        QTest::mouseClick(w.addNew, Qt::LeftButton);   // Cancel
        QCOMPARE(w.addNew->text(), QStringLiteral("Add New"));
        QCOMPARE(w.name->text(), QStringLiteral("ALPHA"));
        QCOMPARE(tableNames().size(), 2);

        QTest::mouseClick(w.addNew, Qt::LeftButton);
        WindowKeys::type(w.name, QStringLiteral("AARDVARK"));
        QTest::mouseClick(w.update, Qt::LeftButton);
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("Your record has been updated.")});
        QVERIFY(!w.browser->isAdding());
        QVERIFY(w.exit->isEnabled());
        QCOMPARE(tableNames(), (QStringList{QStringLiteral("BRAVO"), QStringLiteral("ALPHA"), QStringLiteral("AARDVARK")}));
        QTest::mouseClick(w.back, Qt::LeftButton);
        QCOMPARE(w.name->text(), QStringLiteral("BRAVO"));
        QTest::mouseClick(w.next, Qt::LeftButton);
        QCOMPARE(w.name->text(), QStringLiteral("AARDVARK"));
        QTest::mouseClick(w.exit, Qt::LeftButton);
        QVERIFY(!w.window.isVisible());
    }

    // The program's way out drops the row being typed: nothing is written and the window closes.
    void wayOutDropsTheNewRow()
    {
        fill({QStringLiteral("ALPHA")});
        SmallWindow w(m_db);
        QTest::mouseClick(w.addNew, Qt::LeftButton);
        WindowKeys::type(w.name, QStringLiteral("TYPED"));
        w.browser->dropNewRow();
        QVERIFY(!w.browser->isAdding());
        QVERIFY(w.window.close());
        QCOMPARE(tableNames(), QStringList{QStringLiteral("ALPHA")});
    }

    // An empty table: nothing shown, Update has no row, Cancel leaves the boxes empty, the moves say so.
    void emptyTable()
    {
        SmallWindow w(m_db);
        QVERIFY(dialogs().shown().isEmpty());
        w.name->setText(QStringLiteral("TYPED"));
        QTest::mouseClick(w.update, Qt::LeftButton);
        QCOMPARE(titles(), QStringList{NoRecordTitle});
        QCOMPARE(dialogs().lastText(), RecordBrowser::noRecordText());
        QVERIFY(tableNames().isEmpty());
        QTest::mouseClick(w.addNew, Qt::LeftButton);
        QTest::mouseClick(w.addNew, Qt::LeftButton);
        QVERIFY(w.name->text().isEmpty());
        w.browser->moveFirst();
        w.browser->moveLast();
        QCOMPARE(dialogs().texts().mid(1), QStringList(2, QStringLiteral("There are no records in the database.")));
        for (qsizetype i = 1; i < 3; ++i) {
            QCOMPARE(dialogs().shown().at(i).title, QStringLiteral("No Records"));
            QCOMPARE(dialogs().shown().at(i).icon, MsgIcon::Critical);
        }
        QTest::mouseClick(w.back, Qt::LeftButton);
        QTest::mouseClick(w.next, Qt::LeftButton);
        QCOMPARE(dialogs().shown().size(), 3);
    }

    // A write the database refuses: its reason is shown, what was typed stays, the mode stays,
    // nothing reaches the table and no success is claimed.
    void refusedWrites()
    {
        fill({QStringLiteral("ALPHA")});
        SmallWindow w(m_db);
        QTest::mouseClick(w.addNew, Qt::LeftButton);
        WindowKeys::type(w.name, QStringLiteral("REFUSED"));
        QVERIFY(!w.browser->update());
        QCOMPARE(titles(), QStringList{QStringLiteral("Record Not Saved")});
        QVERIFY2(dialogs().lastText().contains(QStringLiteral("CHECK constraint failed")), qPrintable(dialogs().lastText()));
        QVERIFY(!dialogs().lastText().contains(QStringLiteral("INSERT")));
        QVERIFY(w.browser->isAdding());
        QCOMPARE(w.name->text(), QStringLiteral("REFUSED"));
        QCOMPARE(tableNames(), QStringList{QStringLiteral("ALPHA")});
        w.name->setText(QStringLiteral("ACCEPTED"));
        QVERIFY(w.browser->update());
        QCOMPARE(tableNames(), (QStringList{QStringLiteral("ALPHA"), QStringLiteral("ACCEPTED")}));

        dialogs().clear();
        w.name->setText(QStringLiteral("REFUSED"));
        QVERIFY(!w.browser->update());
        QCOMPARE(titles(), QStringList{QStringLiteral("Record Not Saved")});
        QCOMPARE(w.name->text(), QStringLiteral("REFUSED"));
        QCOMPARE(tableNames(), (QStringList{QStringLiteral("ALPHA"), QStringLiteral("ACCEPTED")}));
        // The refused edit is not kept for a later write.
        w.browser->back();
        w.browser->next();
        QCOMPARE(w.name->text(), QStringLiteral("ACCEPTED"));
    }

    // A new row's number is counted in the transaction that stores it: what the count step wrote
    // goes with a refused row, and a stored row has the count + 1.
    void numberedInOneTransaction()
    {
        fill({QStringLiteral("ALPHA")});
        SmallWindow w(m_db, [this](Recordset& rs) {
            const int count = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Small")).toInt();
            m_db.exec(QStringLiteral("INSERT INTO Small (Name, Sort) VALUES ('COUNTED', 99)"));
            rs.setValue(QStringLiteral("Sort"), count + 1);
        });
        QTest::mouseClick(w.addNew, Qt::LeftButton);
        WindowKeys::type(w.name, QStringLiteral("REFUSED"));
        QVERIFY(!w.browser->update());
        QCOMPARE(tableNames(), QStringList{QStringLiteral("ALPHA")});
        w.name->setText(QStringLiteral("BRAVO"));
        QVERIFY(w.browser->update());
        QCOMPARE(tableNames(), (QStringList{QStringLiteral("ALPHA"), QStringLiteral("COUNTED"), QStringLiteral("BRAVO")}));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT Sort FROM Small WHERE Name = 'BRAVO'")).toInt(), 2);
    }

    // A row another program deleted meanwhile is not reported as updated.
    void rowDeletedElsewhere()
    {
        fill({QStringLiteral("ALPHA")});
        SmallWindow w(m_db);
        Database other;
        other.open(m_db.path());
        other.exec(QStringLiteral("DELETE FROM Small"));
        w.name->setText(QStringLiteral("CHANGED"));
        QVERIFY(!w.browser->update());
        QCOMPARE(titles(), QStringList{QStringLiteral("Record Not Saved")});
        QVERIFY(tableNames().isEmpty());
    }

    // Every table a record window saves over by its key: the window shows the last of three rows;
    // another program deletes it and the first, then adds a row, which the file's own row number
    // would have given the gone row's key. The save says the row is gone and never asks whose
    // values to keep; the other's row is left as it was stored.
    void rowReplacedElsewhere_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");   // a text column the window writes
        const QList<std::tuple<const char*, const char*, const char*>> rows{
            {"users.mdb", "UsersId", "UserId"},           {"work.mdb", "Tickwell", "WorkOrder"},
            {"work.mdb", "Categories", "Category"},       {"work.mdb", "EmailNotify", "FullName"},
            {"work.mdb", "Property_Name", "Prop_Name"},   {"work.mdb", "PublicTask", "TaskName"},
            {"work.mdb", "Invoices", "Customer_Name"},    {"work.mdb", "PurchaseOrder", "Vendor_Company_Name"},
            {"work.mdb", "Inventory", "Brand"},           {"work.mdb", "PartsInventory", "PartName"},
        };
        for (const auto& [file, table, column] : rows)
            QTest::newRow(table) << QString::fromLatin1(file) << QString::fromLatin1(table) << QString::fromLatin1(column);
    }

    void rowReplacedElsewhere()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, column);
        Database db;
        db.open(m_fixture->file(file));
        db.exec(QStringLiteral("DELETE FROM ") + Database::quoted(table));
        const QString insert = QStringLiteral("INSERT INTO ") + Database::quoted(table) + u'(' + Database::quoted(column)
            + (table == QLatin1String("Tickwell") ? QStringLiteral(", OrderID) VALUES (?, ?)") : QStringLiteral(") VALUES (?)"));
        const auto add = [&](Database& to, const QString& value, int number) {
            to.exec(insert, table == QLatin1String("Tickwell") ? QVariantList{value, number} : QVariantList{value});
        };
        for (int n = 1; n <= 3; ++n)
            add(db, QStringLiteral("ROW %1").arg(n), n);

        QLineEdit box;
        RecordBrowser::Design d;
        d.table = table;
        d.startAtLast = true;
        RecordBrowser::Hooks h;
        h.fillfields = [&](const Recordset& rs) { box.setText(rs.text(column)); };
        h.writeFields = [&](Recordset& rs) { rs.setValue(column, box.text()); };
        RecordBrowser browser(d, {}, h, &box);
        browser.open(db);
        QCOMPARE(box.text(), QStringLiteral("ROW 3"));
        {
            Database other;
            other.open(m_fixture->file(file));
            other.exec(QStringLiteral("DELETE FROM ") + Database::quoted(table) + QStringLiteral(" WHERE rowid IN (SELECT MIN(rowid) FROM ")
                       + Database::quoted(table) + QStringLiteral(" UNION SELECT MAX(rowid) FROM ") + Database::quoted(table) + u')');
            add(other, QStringLiteral("THEIRS"), 3);
        }
        box.setText(QStringLiteral("TYPED"));
        dialogs().answer(MsgAnswer::vbYes);   // what an offered Yes would write
        QVERIFY(!browser.update());
        QCOMPARE(titles(), QStringList{QStringLiteral("Record Not Saved")});
        QVERIFY2(dialogs().lastText().contains(RecordBrowser::goneText()), qPrintable(dialogs().lastText()));
        QCOMPARE(db.textRows(QStringLiteral("SELECT ") + Database::quoted(column) + QStringLiteral(" FROM ") + Database::quoted(table)
                             + QStringLiteral(" ORDER BY rowid")),
                 (QList<QStringList>{{QStringLiteral("ROW 2")}, {QStringLiteral("THEIRS")}}));
        dialogs().clear();
    }

    // A move onto a row another program deleted says so once and shows the next row that
    // exists the way the move went; the gone rows are not met again.
    void moveOntoRowDeletedElsewhere_data()
    {
        QTest::addColumn<QString>("from");        // the row shown before the other program deletes
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("thenBack");    // one step back afterwards
        QTest::newRow("next onto a gone row") << "ALPHA" << QStringList{"BRAVO"} << "next" << "CHARLIE" << "ALPHA";
        QTest::newRow("next onto two gone rows") << "ALPHA" << QStringList{"BRAVO", "CHARLIE"} << "next" << "DELTA" << "ALPHA";
        QTest::newRow("back onto a gone row") << "CHARLIE" << QStringList{"BRAVO"} << "back" << "ALPHA" << "ALPHA";
        QTest::newRow("move last onto a gone row") << "ALPHA" << QStringList{"DELTA"} << "last" << "CHARLIE" << "BRAVO";
        QTest::newRow("move first onto a gone row") << "DELTA" << QStringList{"ALPHA"} << "first" << "BRAVO" << "BRAVO";
        QTest::newRow("next, every later row gone") << "ALPHA" << QStringList{"BRAVO", "CHARLIE", "DELTA"} << "next" << "ALPHA"
                                                    << "ALPHA";
    }
    void moveOntoRowDeletedElsewhere()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, gone);
        QFETCH(QString, move);
        fill({QStringLiteral("DELTA"), QStringLiteral("CHARLIE"), QStringLiteral("BRAVO"), QStringLiteral("ALPHA")});
        SmallWindow w(m_db);
        while (w.name->text() != from)
            w.browser->next();
        Database other;
        other.open(m_db.path());
        for (const QString& name : gone)
            other.exec(QStringLiteral("DELETE FROM Small WHERE Name = ?"), {name});
        move == QStringLiteral("next")   ? QTest::mouseClick(w.next, Qt::LeftButton)
        : move == QStringLiteral("back") ? QTest::mouseClick(w.back, Qt::LeftButton)
        : move == QStringLiteral("last") ? w.browser->moveLast()
                                         : w.browser->moveFirst();
        QCOMPARE(dialogs().texts(), QStringList{RecordBrowser::goneText()});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Record Deleted"));
        QTEST(w.name->text(), "shown");
        dialogs().clear();
        w.browser->back();
        QTEST(w.name->text(), "thenBack");
        QVERIFY(dialogs().texts().filter(RecordBrowser::goneText()).isEmpty());
    }

    void deleteRows()
    {
        fill({QStringLiteral("CHARLIE"), QStringLiteral("BRAVO"), QStringLiteral("ALPHA")});
        SmallWindow w(m_db);
        dialogs().answer(MsgAnswer::vbNo);
        QTest::mouseClick(w.remove, Qt::LeftButton);
        QCOMPARE(tableNames().size(), 3);
        QCOMPARE(dialogs().shown().first().buttons, MsgButtons::YesNo);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Delete?"));
        QVERIFY(w.sink->hasFocus());

        dialogs().answer(MsgAnswer::vbYes);   // the first: the next row shows
        QTest::mouseClick(w.remove, Qt::LeftButton);
        QCOMPARE(w.name->text(), QStringLiteral("BRAVO"));
        w.browser->moveLast();
        dialogs().answer(MsgAnswer::vbYes);   // the last: the one before shows
        QTest::mouseClick(w.remove, Qt::LeftButton);
        QCOMPARE(w.name->text(), QStringLiteral("BRAVO"));
        QCOMPARE(tableNames(), QStringList{QStringLiteral("BRAVO")});
        dialogs().answer(MsgAnswer::vbYes);   // the only one
        QTest::mouseClick(w.remove, Qt::LeftButton);
        QVERIFY(w.name->text().isEmpty());
        QCOMPARE(dialogs().lastText(), QStringLiteral("Last record has been deleted."));
        QVERIFY(tableNames().isEmpty());
        dialogs().answer(MsgAnswer::vbYes);   // nothing left: nothing happens
        QTest::mouseClick(w.remove, Qt::LeftButton);
        QCOMPARE(dialogs().lastText(), QStringLiteral("Are you sure you want to delete this record?"));
    }
};

QTEST_MAIN(TestRecordBrowser)
#include "tst_recordbrowser.moc"
