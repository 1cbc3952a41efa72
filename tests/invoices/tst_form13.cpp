// The invoice window over a fixture's Invoices, driven through its widgets.
#include "invoices/Form13.h"
#include "invoices/Form23.h"
#include "invoices/InvoiceLogo.h"

#include "common/reports/ReportTextView.h"
#include "common/Keys.h"
#include "common/MainContext.h"
#include "common/reports/frmScreenForm.h"
#include "invoices/InvoicePage.h"
#include "invoices/Keys.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "work_orders/WorkOrder.h"

#include "support/KeyProbes.h"
#include "support/WindowOver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

class TestForm13 final : public QObject, public WindowOverFixture<Form13>
{
    Q_OBJECT

private:

    void addInvoice(const QString& number, const QString& extended = QString(), const QString& name = QString())
    {
        m_main->conn.exec(u"INSERT INTO Invoices (Invoice_Number, Customer_Name, Extended_1, UnPaid) VALUES (?, ?, ?, -1)"_s,
                          {number, name.isEmpty() ? u"Customer "_s + number : name, extended});
    }
    QStringList numbers()
    {
        QStringList r;
        QSqlQuery q = m_main->conn.exec(u"SELECT Invoice_Number FROM Invoices ORDER BY rowid"_s);
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    void open()
    {
        QVERIFY(WindowOverFixture::open());
        QApplication::processEvents();
    }

    template <class T = QLineEdit>
    T* w(const char* name) const
    {
        return WindowOverFixture::w<T>(name);
    }
    QString text(const char* name) const { return w(name)->text(); }
    void click(const char* name) { QTest::mouseClick(w<QPushButton>(name), Qt::LeftButton); }
    // Types into a box and leaves it, as a user tabbing out does.
    void type(const char* name, const QString& typed)
    {
        QLineEdit* b = w(name);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        b->setFocus();
        b->selectAll();
        if (typed.isEmpty())
            WindowKeys::click(b, Qt::Key_Delete);
        else
            WindowKeys::type(b, typed);
        w("Text70")->setFocus();
    }

private Q_SLOTS:
    void init()
    {
        setUpFixture();
        m_main->strCompanyName = u"Acme Rentals"_s;
    }
    void cleanup()
    {
        const QStringList unexpected = dialogs().unexpected();
        if (m_window && m_window->isAdding())
            m_window->Command4_Click();
        tearDownFixture();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    // Numeric order, opening on the highest number; the ends say so.
    void browseOrder()
    {
        for (const char* n : {"2", "10", "9"})
            addInvoice(QString::fromLatin1(n));
        open();
        QCOMPARE(m_window->windowTitle(), u"No Company Name Entered - Invoice & Price Quote Tallix"_s);
        QCOMPARE(text("Text68"), u"10"_s);
        click("Command7");
        QCOMPARE(text("Text68"), u"9"_s);
        click("Command7");
        QCOMPARE(text("Text68"), u"2"_s);
        click("Command7");
        QCOMPARE(dialogs().texts(), QStringList{u"You are at the first record."_s});
        QVERIFY(!w<QPushButton>("Command7")->isEnabled());
        w("Text70")->setFocus();
        WindowKeys::click(w("Text70"), Qt::Key_Right);
        QCOMPARE(text("Text68"), u"9"_s);
    }

    // Add New proposes the next number; Update takes it, even after a deletion; a typed number is
    // kept, unless another invoice has it.
    void numberingAndUpdate()
    {
        for (const char* n : {"1", "2", "3", "4", "5"})
            addInvoice(QString::fromLatin1(n));
        m_main->conn.exec(u"DELETE FROM Invoices WHERE Invoice_Number = '3'"_s);
        open();
        click("Command4");
        QCOMPARE(w<QPushButton>("Command4")->text(), u"Cancel"_s);
        QVERIFY(!w<QPushButton>("Command2")->isEnabled() && !w<QAction>("mnuReports")->isEnabled());
        QCOMPARE(text("Text68"), u"6"_s);
        QCOMPARE(text("Text71"), u"12/15/2026"_s);
        QVERIFY(w<QCheckBox>("Check4")->isChecked());
        click("Command5");
        QCOMPARE(dialogs().lastText(), u"The Customer Name field is blank. If you don't want to create a new record click Cancel."_s);
        w("Text1")->setText(u"Ann Lee"_s);
        click("Command5");
        QCOMPARE(numbers(), (QStringList{u"1"_s, u"2"_s, u"4"_s, u"5"_s, u"6"_s}));
        QCOMPARE(w<QPushButton>("Command4")->text(), u"Add New"_s);

        click("Command4");
        w("Text1")->setText(u"Bob"_s);
        w("Text68")->setText(u"4"_s);
        dialogs().clear();
        click("Command5");
        QCOMPARE(dialogs().texts(), QStringList{u"Invoice number (4) is already used by another invoice. Enter a number that no other "
                                                "invoice has."_s});
        QVERIFY(m_window->isAdding());
        w("Text68")->setText(u"1001"_s);
        click("Command5");
        QCOMPARE(numbers().last(), u"1001"_s);
        QCOMPARE(m_main->conn.scalar(u"SELECT UnPaid FROM Invoices WHERE Invoice_Number = '1001'"_s).toInt(), -1);
        // An existing invoice saves its own number as it stands.
        w("Text73")->setText(u"bob@example.com"_s);
        click("Command5");
        QCOMPARE(m_main->conn.scalar(u"SELECT Email FROM Invoices WHERE Invoice_Number = '1001'"_s).toString(), u"bob@example.com"_s);
    }

    // Tab follows the screen: each block down, a line across before the next; the computed boxes
    // are passed over.
    void tabOrder()
    {
        open();
        const QStringList expected{
            u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text5"_s, u"Text6"_s, u"Text72"_s, u"Text73"_s, u"Text71"_s,
            u"Text68"_s, u"Check2"_s, u"Check3"_s, u"Check4"_s, u"Text74"_s, u"Option1"_s, u"Text67"_s, u"Command3"_s,
            u"Text7"_s, u"Text8"_s, u"Text9"_s, u"Text10"_s, u"Text12"_s, u"Text13"_s, u"Text30"_s, u"Text31"_s,
            u"Text14"_s, u"Text22"_s, u"Text33"_s, u"Text34"_s, u"Text15"_s, u"Text23"_s, u"Text36"_s, u"Text37"_s,
            u"Text16"_s, u"Text24"_s, u"Text39"_s, u"Text40"_s, u"Text17"_s, u"Text25"_s, u"Text42"_s, u"Text43"_s,
            u"Text18"_s, u"Text26"_s, u"Text45"_s, u"Text46"_s, u"Text19"_s, u"Text27"_s, u"Text48"_s, u"Text49"_s,
            u"Text20"_s, u"Text28"_s, u"Text51"_s, u"Text52"_s, u"Text21"_s, u"Text29"_s, u"Text54"_s, u"Text55"_s,
            u"Text62"_s, u"Text64"_s, u"Text65"_s, u"Option10"_s, u"Text69"_s, u"Text57"_s, u"Text58"_s, u"Text59"_s,
            u"Text60"_s, u"Check1"_s, u"Check5"_s, u"Command7"_s, u"Command8"_s, u"Command4"_s, u"Command1"_s,
            u"Command5"_s, u"Command6"_s, u"Command9"_s, u"Command2"_s};
        QString hidden;
        const QStringList visited = tabWalk(w("Text1"), expected.size(), &hidden);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden + u" is out of view"_s));
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Text1"_s);
    }

    // A clerk's invoice by keyboard after one click on Add New: each value lands in its own column,
    // every box typed into was in view, and Enter on the focused Update saves it.
    void typedByKeyboard()
    {
        open();
        auto* scroll = m_window->findChild<QScrollArea*>(u"scrolledBody"_s);
        if (scroll)
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        click("Command4");
        const auto typeAndTab = [](const QString& typed) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            QVERIFY2(inView(f), qPrintable(f->objectName() + u" is out of view"_s));
            WindowKeys::type(f, typed);
            WindowKeys::click(f, Qt::Key_Tab);
        };
        const auto tabTo = [](const QString& name) {
            for (int i = 0; i < 100 && QApplication::focusWidget()->objectName() != name; ++i)
                WindowKeys::click(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
            QVERIFY2(inView(QApplication::focusWidget()), qPrintable(name + u" is out of view"_s));
        };
        for (const QString& typed : {u"Jane Roe"_s, u"12 Elm St"_s})
            typeAndTab(typed);
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Tab);   // no second address line
        for (const QString& typed : {u"Dayton"_s, u"oh"_s, u"45402"_s})
            typeAndTab(typed);
        tabTo(u"Text7"_s);
        for (const QString& typed : {u"P-100"_s, u"Faucet cartridge"_s, u"2"_s, u"12.50"_s})
            typeAndTab(typed);
        tabTo(u"Command5"_s);
        WindowKeys::click(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!m_window->isAdding());
        QSqlQuery q = m_main->conn.exec(u"SELECT Customer_Name, Address_1, Address_2, City, State, Zip, Product_1, Description_1, "
                                        "Quantity_1, Unit_Price_1, Product_2 FROM Invoices"_s);
        QVERIFY(q.next());
        QStringList row;
        for (int i = 0; i < 11; ++i)
            row << q.value(i).toString();
        QCOMPARE(row, (QStringList{u"Jane Roe"_s, u"12 Elm St"_s, QString(), u"Dayton"_s, u"OH"_s, u"45402"_s, u"P-100"_s,
                                   u"Faucet cartridge"_s, u"2"_s, u"12.50"_s, QString()}));
    }

    // A focus the program or an access key sets is scrolled into view, from the bottom of the window.
    void focusFollowedIntoView_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Add New") << u"add"_s;
        QTest::newRow("refused Update") << u"refusal"_s;
        QTest::newRow("Alt+N") << u"alt"_s;
    }

    void focusFollowedIntoView()
    {
        QFETCH(QString, how);
        open();
        auto* scroll = m_window->findChild<QScrollArea*>(u"scrolledBody"_s);
        QVERIFY2(scroll, "on this 800x600 screen the window scrolls");
        m_window->setFixedSize(m_window->width(), 300);   // a screen smaller still: the name box scrolls away
        if (how != u"add"_s)
            click("Command4");
        w("Text57")->setFocus();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(!inView(w("Text1")));
        if (how == u"add"_s)
            click("Command4");
        else if (how == u"refusal"_s)
            click("Command5");
        else
            WindowKeys::click(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), w("Text1"));
        QTRY_VERIFY(inView(w("Text1")));
    }

    // Ctrl+A is All Invoices wherever the keyboard is, not the select-all of a box.
    void menuKeysWinInBoxes()
    {
        open();
        ShortcutCatcher caught(w<QAction>("mnuAllInvoices"));
        for (const char* name : {"Text1", "Text8", "Text69"}) {
            w(name)->setText(u"1"_s);
            w(name)->setFocus();
            WindowKeys::click(w(name), Qt::Key_A, Qt::ControlModifier);
            QVERIFY(!w(name)->hasSelectedText());
        }
        QCOMPARE(caught.count, 3);
    }

    // A new invoice disables the Reports menu: its keys then run nothing, and Ctrl+A selects the
    // text of the box, as a box's keys do.
    void disabledMenuKeysInANewInvoice()
    {
        open();
        click("Command4");
        QVERIFY(!w<QMenu>("mnuReports")->menuAction()->isEnabled());
        ShortcutCatcher all(w<QAction>("mnuAllInvoices"));
        ShortcutCatcher paid(w<QAction>("mnuAllPaid"));
        ShortcutCatcher unpaid(w<QAction>("mnUnpaid"));
        w("Text1")->setText(u"JANE ROE"_s);
        w("Text1")->setFocus();
        for (const Qt::Key key : {Qt::Key_P, Qt::Key_O, Qt::Key_A})
            WindowKeys::click(w("Text1"), key, Qt::ControlModifier);
        QCOMPARE(all.count + paid.count + unpaid.count, 0);
        QCOMPARE(w("Text1")->selectedText(), u"JANE ROE"_s);
        QCOMPARE(QApplication::focusWidget(), w("Text1"));
    }

    // Another computer sharing the file can write while any box of Update is up: no box waits
    // inside a write transaction, and a refused invoice leaves nothing behind.
    void updateBoxesHoldNoLock()
    {
        addInvoice(u"4"_s);
        m_main->conn.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Invoices WHEN NEW.Customer_Name = 'Refused' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        QList<bool> held;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"otherComputer"_s);
            other.setDatabaseName(m_fx->file(u"work.mdb"_s));
            other.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=0"_s);
            QVERIFY(other.open());
            dialogs().letEventsRun(0, [&] {
                QSqlQuery q(other);
                const bool free = q.exec(u"BEGIN IMMEDIATE"_s);
                if (free)
                    q.exec(u"ROLLBACK"_s);
                held << !free;
                return true;
            });
            open();
            click("Command4");
            click("Command5");
            w("Text1")->setText(u"Bob"_s);
            w("Text68")->setText(u"4"_s);
            click("Command5");
            w("Text1")->setText(u"Refused"_s);
            w("Text68")->setText(u"5"_s);
            click("Command5");
            dialogs().letEventsRun(0);
            other.close();
        }
        QSqlDatabase::removeDatabase(u"otherComputer"_s);
        QCOMPARE(dialogs().titles(), (QStringList{u"Empty Field"_s, u"Number In Use"_s, u"Record Not Saved"_s}));
        QCOMPARE(held, QList<bool>(3, false));
        QVERIFY(m_window->isAdding());
        QCOMPARE(numbers(), QStringList{u"4"_s});
    }

    // The window shows invoice 300 of 300; another computer then writes to the file; the Email
    // box is typed and Update pressed. What invoice 300 holds afterwards, what the window shows
    // and what was said.
    void anotherComputerWroteTheInvoiceShown_data()
    {
        QTest::addColumn<QStringList>("elsewhere");   // the other computer's statements
        QTest::addColumn<int>("answer");              // to the question, when asked
        QTest::addColumn<QStringList>("said");        // the titles of the boxes shown
        QTest::addColumn<QString>("storedName");      // of invoice 300 afterwards; empty: none
        QTest::addColumn<QString>("storedEmail");
        QTest::addColumn<QString>("shownEmail");
        QTest::addColumn<int>("invoices");

        const QString typed = u"c@example.com"_s;
        const QString changed = u"UPDATE Invoices SET Email = 'd@example.com' WHERE Invoice_Number = '300'"_s;
        const QString theirs
            = u"INSERT INTO Invoices (Invoice_Number, Customer_Name, Email, UnPaid) VALUES ('300', 'Dora', 'd@example.com', -1)"_s;
        const QString asked = u"Saved On Another Computer"_s;
        const QString gone = u"Record Not Saved"_s;
        const int yes = int(MsgAnswer::vbYes), no = int(MsgAnswer::vbNo);
        QTest::newRow("unchanged") << QStringList() << 0 << QStringList() << u"Customer 300"_s << typed << typed << 300;
        QTest::newRow("changed after shown, own values kept")
            << QStringList{changed} << yes << QStringList{asked} << u"Customer 300"_s << typed << typed << 300;
        QTest::newRow("changed after shown, the other's taken")
            << QStringList{changed} << no << QStringList{asked} << u"Customer 300"_s << u"d@example.com"_s << u"d@example.com"_s << 300;
        QTest::newRow("deleted only") << QStringList{u"DELETE FROM Invoices WHERE Invoice_Number = '300'"_s} << 0 << QStringList{gone}
                                      << QString() << QString() << typed << 299;
        QTest::newRow("deleted and number reused")
            << QStringList{u"DELETE FROM Invoices WHERE Invoice_Number IN ('299', '300')"_s, theirs} << 0 << QStringList{gone} << u"Dora"_s
            << u"d@example.com"_s << typed << 299;
        // The new invoice would take the gone one's row number too: said as gone, never asked.
        QTest::newRow("deleted and number and row reused")
            << QStringList{u"DELETE FROM Invoices WHERE Invoice_Number IN ('150', '300')"_s, theirs} << yes << QStringList{gone}
            << u"Dora"_s << u"d@example.com"_s << typed << 299;
    }

    void anotherComputerWroteTheInvoiceShown()
    {
        QFETCH(QStringList, elsewhere);
        QFETCH(int, answer);
        {
            Database::WriteTransaction transaction(m_main->conn);
            for (int n = 1; n <= 300; ++n)
                addInvoice(QString::number(n));
            transaction.commit();
        }
        open();
        QCOMPARE(text("Text68"), u"300"_s);
        {
            Database other;
            other.open(m_fx->file(u"work.mdb"_s));
            for (const QString& statement : elsewhere)
                other.exec(statement);
        }
        type("Text73", u"c@example.com"_s);
        if (answer)
            dialogs().answer(MsgAnswer(answer));
        click("Command5");

        QTEST(dialogs().titles(), "said");
        QTEST(m_main->conn.scalar(u"SELECT Customer_Name FROM Invoices WHERE Invoice_Number = '300'"_s).toString(), "storedName");
        QTEST(m_main->conn.scalar(u"SELECT Email FROM Invoices WHERE Invoice_Number = '300'"_s).toString(), "storedEmail");
        QTEST(text("Text73"), "shownEmail");
        QTEST(m_main->conn.scalar(u"SELECT COUNT(*) FROM Invoices"_s).toInt(), "invoices");
        QCOMPARE(m_main->conn.scalar(u"SELECT Email FROM Invoices WHERE Invoice_Number = '298'"_s).toString(), QString());
    }

    void findAndDelete()
    {
        addInvoice(u"012"_s);
        addInvoice(u"7"_s);
        open();
        dialogs().answerInput(u" 12 "_s).answerInput(u"abc"_s).answerInput(QString());
        click("Command9");
        click("Command9");
        click("Command9");
        QCOMPARE(dialogs().texts(), (QStringList{u"Input the Invoice Number you want to find."_s, u"(12) was not found."_s,
                                                 u"Input the Invoice Number you want to find."_s,
                                                 u"You must enter a Number to use the Find function."_s,
                                                 u"Input the Invoice Number you want to find."_s}));
        // Not found left the row behind: Update has nothing to write.
        dialogs().clear();
        click("Command5");
        QCOMPARE(dialogs().lastShown().title, u"No Record To Update"_s);
        dialogs().answerInput(u"012"_s);
        click("Command9");
        QCOMPARE(text("Text68"), u"012"_s);

        dialogs().clear();
        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbYes);
        click("Command6");
        QCOMPARE(text("Text68"), u"7"_s);
        click("Command6");
        QCOMPARE(dialogs().lastText(), u"Last record has been deleted."_s);
        QCOMPARE(text("Text68"), QString());
        trigger("mnuMoveFirst");
        QCOMPARE(dialogs().lastText(), u"There are no records in the database."_s);
    }

    // The field rules as a user leaves each box.
    void fieldRules()
    {
        open();
        click("Command4");
        type("Text72", u"0123456789"_s);
        QCOMPARE(text("Text72"), u"012-345-6789"_s);
        type("Text67", u"4111111111111111"_s);
        QCOMPARE(text("Text67"), u"************1111"_s);
        // Entering the date box of a new invoice gives today; a date that is none is refused.
        w("Text71")->setText(u"12-01-2026"_s);
        type("Text71", u"13/45/2026"_s);
        QCOMPARE(text("Text71"), u"12/15/2026"_s);
        QCOMPARE(dialogs().lastShown().title, u"Date Error"_s);
        // City memory: stored on leaving, offered on the next new invoice once address 1 is there.
        type("Text2", u"12 Elm St"_s);
        type("Text4", u"Dover"_s);
        QCOMPARE(Settings::get(InvoiceKeys::DefaultInvoiceCity), u"Dover"_s);
        m_window->Command4_Click();
        m_window->Command4_Click();
        w("Text4")->setFocus();
        QCOMPARE(text("Text4"), QString());
        type("Text2", u"1 Oak Rd"_s);
        w("Text4")->setFocus();
        QCOMPARE(text("Text4"), u"Dover"_s);
        // Status: one tick at a time, none at all allowed.
        QTest::mouseClick(w<QCheckBox>("Check2"), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(w<QCheckBox>("Check2")->isChecked() && !w<QCheckBox>("Check4")->isChecked());
    }

    // Another window taking the focus leaves no box: the rule waits until the user leaves it.
    void leaveRulesWaitForTheUser()
    {
        open();
        click("Command4");
        w("Text71")->setFocus();
        w("Text71")->selectAll();
        WindowKeys::type(w("Text71"), u"99"_s);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QApplication::processEvents();
        QVERIFY(dialogs().shown().isEmpty());
        QCOMPARE(text("Text71"), u"99"_s);
        // Back in the window the box is as it was left; leaving it now runs the rule.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        QCOMPARE(text("Text71"), u"99"_s);
        w("Text70")->setFocus();
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().last().title, u"Date Error"_s);
    }

    // The rules of the ticks and options run however they change: by a click, a key or the program.
    void toggledRules()
    {
        m_main->conn.exec(u"INSERT INTO Invoices (Invoice_Number, Customer_Name, Quantity_1, Unit_Price_1, Extended_1, Shipping, UnPaid) "
                          "VALUES ('1', 'Ann', '1', '100.00', '100.00', '10.00', -1)"_s);
        Settings::put(InvoiceKeys::SalesTax, u"10.00"_s);
        Settings::put(InvoiceKeys::SalesTaxCharged, u"Yes"_s);
        open();
        QCOMPARE(text("Text65"), u"11.00"_s);
        w<QRadioButton>("Option11")->setChecked(true);
        QCOMPARE(text("Text65"), u"10.00"_s);
        QCOMPARE(Settings::get(InvoiceKeys::SalesTaxCharged), u"No"_s);
        w<QRadioButton>("Option10")->setChecked(true);
        QCOMPARE(text("Text65"), u"11.00"_s);
        QCOMPARE(Settings::get(InvoiceKeys::SalesTaxCharged), u"Yes"_s);

        w<QRadioButton>("Option2")->setChecked(true);
        QCOMPARE(Settings::get(InvoiceKeys::Terms), u"Cash"_s);
        w<QCheckBox>("Check1")->setChecked(!w<QCheckBox>("Check1")->isChecked());
        QCOMPARE(Settings::get(InvoiceKeys::AdditionalSigLine), w<QCheckBox>("Check1")->isChecked() ? u"1"_s : u"0"_s);

        // Paid and Unpaid are never both ticked, so never both stored.
        w<QCheckBox>("Check2")->setChecked(true);
        QVERIFY(!w<QCheckBox>("Check4")->isChecked());
        w<QCheckBox>("Check4")->setFocus();
        WindowKeys::click(w<QCheckBox>("Check4"), Qt::Key_Space);
        QVERIFY(w<QCheckBox>("Check4")->isChecked() && !w<QCheckBox>("Check2")->isChecked());
        w<QCheckBox>("Check2")->setChecked(true);
        click("Command5");
        QSqlQuery q = m_main->conn.exec(u"SELECT Paid, PartialPayment, UnPaid FROM Invoices WHERE Invoice_Number = '1'"_s);
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() != 0);
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), 0);
    }

    // One invoice, one total: in the window, on the page and in the list.
    void oneTotal()
    {
        m_main->conn.exec(u"INSERT INTO Invoices (Invoice_Number, Customer_Name, Quantity_1, Unit_Price_1, Extended_1, UnPaid) "
                          "VALUES ('1', 'Ann', '1', '12.25', '12.25', -1)"_s);
        open();
        QVERIFY(w<QRadioButton>("Option10")->isChecked());
        QCOMPARE(text("Text61"), u"12.25"_s);
        QCOMPARE(text("Text65"), u".74"_s);
        QCOMPARE(text("Text66"), u"12.99"_s);
        const InvoicePage::Page page = InvoicePage::build(m_window->shownInvoice(), InvoicePage::readSettings());
        QCOMPARE(page.form.label(u"Total"_s)->text, u"$12.99"_s);
        trigger("mnuAllInvoices");
        auto* viewer = WindowRegistry::instance().find(u"frmScreenForm"_s);
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), u"Complete list of ALL Invoices"_s);
        QVERIFY(viewer->findChild<ReportTextView*>()->toPlainText().contains(u"TOTAL: $12.99"_s));
        // A rate still being typed counts as the window shows it, saved or not.
        m_window->activateWindow();
        w("Text69")->setFocus();
        w("Text69")->selectAll();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        WindowKeys::type(w("Text69"), u"8"_s);
        trigger("mnuAllInvoices");
        viewer = WindowRegistry::instance().find(u"frmScreenForm"_s);
        QVERIFY(viewer->findChild<ReportTextView*>()->toPlainText().contains(u"TOTAL: $13.23"_s));
        QCOMPARE(text("Text66"), u"13.23"_s);
    }

    // The money boxes: a line's amount, the totals, the rate rules.
    void amounts()
    {
        addInvoice(u"1"_s);
        open();
        type("Text9", u"3"_s);
        type("Text10", u"19.5"_s);
        QCOMPARE(text("Text10"), u"19.50"_s);
        QCOMPARE(text("Text11"), u"58.50"_s);
        QCOMPARE(text("Text66"), u"62.01"_s);
        type("Text62", u"-5"_s);
        QCOMPARE(text("Text62"), QString());
        type("Text62", u"100"_s);
        QCOMPARE(dialogs().lastText(), u"You have entered a discount amount that is greater than your subtotal."_s);
        QCOMPARE(text("Text63"), u"-41.50"_s);
        type("Text62", QString());
        // A rate that is no number is refused and the stored rate comes back.
        Settings::put(InvoiceKeys::SalesTax, u"7.00"_s);
        type("Text69", u"abc"_s);
        QCOMPARE(dialogs().lastText(), u"The Sales tax rate is not a number"_s);
        QCOMPARE(text("Text69"), u"7.00"_s);
        QCOMPARE(text("Text65"), u"4.10"_s);
        QTest::mouseClick(w<QToolButton>("UpDown1Up"), Qt::LeftButton);
        QCOMPARE(text("Text69"), u"7.10"_s);
        w<QRadioButton>("Option11")->click();
        QCOMPARE(Settings::get(InvoiceKeys::SalesTaxCharged), u"No"_s);
        click("Command2");
        QCOMPARE(Settings::get(InvoiceKeys::SalesTax), u"7.10"_s);
    }

    // Each money box says what its rule says of a text that is no number: the line's quantity and
    // unit price "You entered a non-numeric number.", the discount and shipping nothing at all.
    void amountMessages_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");   // empty: no box at all
        const QString nonNumeric = u"You entered a non-numeric number."_s;
        for (const QString& t : {u"1e3"_s, u"1,2,3"_s, u"1,234,5"_s, u"$5"_s, u"12 .5"_s, u"abc"_s})
            QTest::addRow("price %s", qPrintable(t)) << u"Text10"_s << t << nonNumeric;
        QTest::newRow("quantity 1e2") << u"Text9"_s << u"1e2"_s << nonNumeric;
        for (const QString& t : {u"1e1"_s, u"1,2,3"_s, u"$5"_s, u"abc"_s}) {
            QTest::addRow("discount %s", qPrintable(t)) << u"Text62"_s << t << QString();
            QTest::addRow("shipping %s", qPrintable(t)) << u"Text64"_s << t << QString();
        }
    }
    void amountMessages()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        addInvoice(u"1"_s);
        open();
        if (box == u"Text9"_s)
            type("Text10", u"2"_s);
        type(qPrintable(box), typed);
        QCOMPARE(text(qPrintable(box)), QString());
        if (message.isEmpty()) {
            QVERIFY2(dialogs().shown().isEmpty(), qPrintable(dialogs().texts().join(u" | "_s)));
        } else {
            QCOMPARE(dialogs().shown().size(), 1);
            QCOMPARE(dialogs().lastText(), message);
        }
    }

    // A line beyond what an amount holds, after a sound line of 2 x 99,999,999,999,999.99: the
    // extended amount is left empty and the window says why, never a figure of whatever the bits held.
    void lineBeyondAnAmount_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::newRow("1 x 90000000000000000") << u"1"_s << u"90000000000000000"_s;
        QTest::newRow("99999999999999 x 99,999,999,999,999.99") << u"99999999999999"_s << u"99,999,999,999,999.99"_s;
        QTest::newRow("1 x 92233720368547758.07") << u"1"_s << u"92233720368547758.07"_s;
    }
    void lineBeyondAnAmount()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        addInvoice(u"1"_s);
        open();
        // Longer than may be typed: put in as a stored row or the program would, then left.
        const auto put = [this](const char* name, const QString& text) {
            m_window->activateWindow();
            w(name)->setFocus();
            w(name)->setText(text);
            w("Text70")->setFocus();
        };
        put("Text9", u"2"_s);
        put("Text10", u"99,999,999,999,999.99"_s);
        QCOMPARE(text("Text11"), u"199,999,999,999,999.98"_s);
        QVERIFY(dialogs().shown().isEmpty());
        put("Text10", price);
        put("Text9", quantity);
        QCOMPARE(text("Text11"), QString());
        QCOMPARE(dialogs().shown().size(), 1);
        QVERIFY2(dialogs().lastText().startsWith(u"The number you entered can't be used as an amount"_s), qPrintable(dialogs().lastText()));
        QCOMPARE(text("Text66"), u".00"_s);
    }

    // In multiple-property mode the lines shown are the property's; leaving them stores nothing
    // over the single-property lines.
    void messageLines()
    {
        Settings::put(CommonKeys::InvoiceMessage1, u"Property line"_s);
        Settings::put(InvoiceKeys::InvoiceLine[0], u"Single line"_s);
        m_main->setMultipleProperty(true);
        open();
        QCOMPARE(text("Text57"), u"Property line"_s);
        type("Text57", u"Changed"_s);
        QCOMPARE(Settings::get(InvoiceKeys::InvoiceLine[0]), u"Single line"_s);
        m_window->close();
        m_main->setMultipleProperty(false);
        open();
        QCOMPARE(text("Text57"), u"Single line"_s);
        type("Text57", u" Thanks "_s);
        QCOMPARE(Settings::get(InvoiceKeys::InvoiceLine[0]), u"Thanks"_s);
    }

    // The Edit and Settings menus that shape the printed page.
    void pageMenus()
    {
        WindowRegistry::instance().registerWindow(u"Form23"_s, [this] { return new Form23(0xFFFFC0, [this] { m_window->focusSink(); }); });
        WindowRegistry::instance().registerWindow(u"InvoiceLogo"_s, [] { return new InvoiceLogo(0xFFFFC0, {}); });
        open();
        dialogs().answerInput(u"  BILL  "_s).cancelInput();
        trigger("mnuChangeRportTitle");
        trigger("mnuChangeRportTitle");
        QCOMPARE(dialogs().texts().first(), u"Input a new title for this report. The current title is INVOICE."_s);
        QCOMPARE(Settings::get(InvoiceKeys::StrMainInvoiceTitle), u"BILL"_s);

        trigger("mnuIncludePhoneNumber");
        QCOMPARE(w<QAction>("mnuIncludePhoneNumber")->text(), u"Don't Include Customer Phone Number On Invoice"_s);
        QVERIFY(m_window->shownInvoice().phoneOn);
        QCOMPARE(Settings::get(InvoiceKeys::InvoicePhoneOn), u"Don't Include Customer Phone Number On Invoice"_s);

        // Headings: OK stores only the boxes filled; Default puts all sixteen back and stays open.
        trigger("mnuEdit");
        QCOMPARE(dialogs().lastShown().title, u"Change Header Titles"_s);
        auto* headings = WindowRegistry::instance().find(u"Form23"_s);
        QVERIFY(headings);
        QCOMPARE(headings->findChild<QLabel*>(u"Label8"_s)->text(), u"QUANTITY"_s);
        headings->findChild<QLineEdit*>(u"Text6"_s)->setText(u"QTY"_s);
        QTest::mouseClick(headings->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
        QCOMPARE(Settings::get(InvoiceKeys::Heading[5]), u"QTY"_s);
        QVERIFY(!Settings::contains(InvoiceKeys::Heading[0]));
        trigger("mnuEdit");
        headings = WindowRegistry::instance().find(u"Form23"_s);
        QTest::mouseClick(headings->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        QCOMPARE(Settings::get(InvoiceKeys::Heading[5]), u"QUANTITY"_s);
        QVERIFY(headings->isVisible());
        headings->close();

        // The logo: a cancelled choice and a file that is no picture change nothing; a picture is kept.
        trigger("MnuInsertLogo");
        auto* logo = WindowRegistry::instance().find(u"InvoiceLogo"_s);
        QVERIFY(logo);
        QFile bad(m_fx->scratch(u"bad.gif"_s));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("no picture");
        bad.close();
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString good = m_fx->scratch(u"logo.gif"_s);
        QVERIFY(picture.save(good, "PNG"));   // no GIF writer here; the reader goes by the content
        dialogs().clear();
        dialogs().answerFile(QString()).answerFile(bad.fileName()).answerFile(good);
        auto* load = logo->findChild<QPushButton*>(u"Command1"_s);
        QTest::mouseClick(load, Qt::LeftButton);
        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(Settings::get(InvoiceKeys::LoadLogoPicture), QString());
        QCOMPARE(dialogs().shown().at(0).defaultText, QDir::homePath());
        QCOMPARE(dialogs().lastShown().title, u"Logo Not Loaded"_s);
        QTest::mouseClick(load, Qt::LeftButton);
        QCOMPARE(Settings::get(InvoiceKeys::LoadLogoPicture), good);
        QVERIFY(Settings::get(InvoiceKeys::InitialInvoiceLogoDirectory).endsWith(u'/'));
        QTest::mouseClick(logo->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        QCOMPARE(Settings::get(InvoiceKeys::LoadLogoPicture), QString());
        QTest::mouseClick(logo->findChild<QPushButton*>(u"Command3"_s), Qt::LeftButton);
        QVERIFY(!WindowRegistry::instance().isLoaded(u"InvoiceLogo"_s));
    }

    void workOrderCopied()
    {
        open();
        WorkOrder order;
        order.tenantName = u"JANE ROE"_s;
        order.dateEntered = u"12/01/2026"_s;
        order.tenantPhone = u"555-0100"_s;
        order.workDone = QString(200, u'x');
        m_window->Command4_Click();
        m_window->takeWorkOrder(order);
        QCOMPARE(text("Text1"), u"JANE ROE"_s);
        QCOMPARE(text("Text71"), u"12/01/2026"_s);
        QCOMPARE(text("Text72"), u"555-0100"_s);
        QCOMPARE(text("Text8"), QString(200, u'x'));
    }
};

QTEST_MAIN(TestForm13)
#include "tst_form13.moc"
