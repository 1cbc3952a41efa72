// The purchase-order window over a fixture's PurchaseOrder, driven through its widgets: the
// record flow, the dates and remembered places, the totals, and the printed order read back.
#include "purchasing/Form24.h"
#include "purchasing/Keys.h"
#include "purchasing/PurchaseOrders.h"

#include "common/Keys.h"
#include "common/MainContext.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/WindowRegistry.h"

#include "support/KeyProbes.h"
#include "support/OffscreenScreen.h"
#include "support/WindowOver.h"
#include "support/PdfTools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

class TestForm24 : public QObject, public WindowOverFixture<Form24>
{
    Q_OBJECT

private:
    void add(const QString& number, const QString& vendor = QStringLiteral("ACME"))
    {
        db().exec(
            QStringLiteral("INSERT INTO PurchaseOrder (Purchase_Number, Vendor_Company_Name, Date_Purchase) VALUES (?, ?, '12/01/2026')"),
            {number, vendor});
    }
    QStringList numbers()
    {
        QStringList r;
        QSqlQuery q = db().exec(QStringLiteral("SELECT Purchase_Number FROM PurchaseOrder ORDER BY rowid"));
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    QLineEdit* box(const char* name) const { return w<QLineEdit>(name); }
    QString text(const char* name) const { return box(name)->text(); }
    // Types into a box and leaves it for another, as a user tabbing on does.
    void type(const char* name, const QString& typed, const char* next = "Text90")
    {
        box(name)->setFocus();
        box(name)->clear();
        WindowKeys::type(box(name), typed);
        box(next)->setFocus();
    }
    QString printed(const QString& name)
    {
        const QString pdf = m_fx->scratch(name);
        m_window->printOrder(1, pdf);
        return PdfTools::text(pdf);
    }

private Q_SLOTS:
    void init()
    {
        setUpFixture();
        Settings::put(CommonKeys::CompanyName, QStringLiteral("MAPLE COURT"));
    }

    void cleanup()
    {
        Printing::Test::reset();
        const QStringList unexpected = tearDownFixture();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    // Tab follows the screen: vendor, ship-to and the order's own boxes, each line across, the
    // details and messages, the totals one types in, then the commands.
    void tabOrder()
    {
        QVERIFY(open());
        QStringList expected{u"Text1"_s,  u"Text2"_s,  u"Text3"_s,  u"Text4"_s,  u"Text5"_s,  u"Text6"_s,  u"Text12"_s, u"Text11"_s,
                             u"Text10"_s, u"Text9"_s,  u"Text8"_s,  u"Text7"_s,  u"Text83"_s, u"Text84"_s, u"Text82"_s, u"Text80"_s,
                             u"Text81"_s};
        for (int n = 1; n <= PurchaseOrders::LineCount; ++n) {
            const PurchaseOrders::Line& l = PurchaseOrders::line(n);
            expected << l.product << l.description << l.job << l.quantity << l.unitPrice;
        }
        expected << u"Text90"_s << u"Text88"_s << u"Text87"_s << u"Text86"_s << u"Text85"_s << u"Check1"_s << u"Text78"_s
                 << u"Text76"_s << u"Text74"_s << u"Option10"_s << u"Text75"_s << u"Command4"_s << u"Command1"_s << u"Command5"_s
                 << u"Command6"_s << u"Command7"_s << u"Command2"_s << u"Command3"_s;
        QString hidden;
        const QStringList visited = tabWalk(box("Text1"), expected.size(), &hidden);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden + u" is out of view"_s));
        QCOMPARE(visited, expected);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Text1"_s);
        // From the box the window parks the keyboard in, at the opening and after a step, the first
        // Tab goes to the first box, not to the record arrows at the bottom.
        QWidget* sink = box("Text89");
        sink->setFocus();
        WindowKeys::click(sink, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box("Text1"));
        WindowKeys::click(box("Text1"), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Command3"_s);
    }

    // A focus the program or an access key sets is scrolled into view, from the bottom of the window.
    void focusFollowedIntoView_data()
    {
        QTest::addColumn<bool>("refusal");
        QTest::newRow("Add New") << false;
        QTest::newRow("refused Update") << true;
    }

    void focusFollowedIntoView()
    {
        QFETCH(bool, refusal);
        QVERIFY(open());
        auto* scroll = m_window->findChild<QScrollArea*>(u"scrolledBody"_s);
        QVERIFY2(scroll, "on this 1024x480 screen the window scrolls");
        if (refusal)
            click("Command4");
        box("Text85")->setFocus();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QVERIFY(!inView(box("Text1")) && !inView(box("Text2")));
        click(refusal ? "Command5" : "Command4");   // the company is required first
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, refusal ? box("Text2") : box("Text1"));
        QTRY_VERIFY(inView(focus));
    }

    // Opens on the highest number (10 after 9); a new order takes one above the highest, Cancel
    // goes back to the order shown before; a typed number is kept unless another order has it.
    void recordFlow()
    {
        add(QStringLiteral("9"));
        add(QStringLiteral("10"), QStringLiteral("TEN"));
        add(QStringLiteral("2"));
        QVERIFY(open());
        QCOMPARE(m_window->windowTitle(), QStringLiteral("MAPLE COURT - Purchase Order Tallix by Velmora Software"));
        QCOMPARE(text("Text83"), QStringLiteral("10"));
        QCOMPARE(text("Text75"), QStringLiteral("6.00"));

        click("Command4");
        QCOMPARE(w("Command4")->text(), QStringLiteral("Cancel"));
        QCOMPARE(text("Text83"), QStringLiteral("11"));
        QCOMPARE(text("Text84"), QStringLiteral("12/15/2026"));
        QVERIFY(text("Text2").isEmpty());
        for (const char* n : {"Command1", "Command2", "Command3", "Command6", "Command7"})
            QVERIFY2(!w(n)->isEnabled(), n);
        for (const char* n : {"mnureports", "mnuSettings", "mnuMoveFirst", "mnuMoveLast"})
            QVERIFY2(!w<QAction>(n)->isEnabled(), n);
        QVERIFY(!m_window->close());
        click("Command4");
        QCOMPARE(text("Text2"), QStringLiteral("TEN"));

        click("Command4");
        click("Command5");   // the company first
        QCOMPARE(dialogs().lastText(),
                 QStringLiteral("The Company Name field is blank. If you don't want to create a new record click Cancel."));
        box("Text2")->setText(QStringLiteral("BOLT SUPPLY"));
        click("Command5");
        QCOMPARE(numbers().last(), QStringLiteral("11"));
        QCOMPARE(w("Command4")->text(), QStringLiteral("Add New"));

        click("Command4");
        box("Text2")->setText(QStringLiteral("NUT SUPPLY"));
        box("Text83")->setText(QStringLiteral("10"));
        click("Command5");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Number In Use"));
        box("Text83")->setText(QStringLiteral("50"));
        click("Command5");
        QCOMPARE(numbers(), (QStringList{"9", "10", "2", "11", "50"}));
        QVERIFY(w("Command7")->isEnabled());
        QCOMPARE(dialogs().shown().size(), 2);
    }

    // A new order whose number box was emptied is refused as blank, in the mode's words, and
    // nothing is saved; the proposal typed back saves as the next number.
    void emptiedNumberIsRefused()
    {
        add(QStringLiteral("1"));
        QVERIFY(open());
        click("Command4");
        box("Text2")->setText(QStringLiteral("BOLT SUPPLY"));
        box("Text83")->clear();
        click("Command5");
        QCOMPARE(dialogs().texts(),
                 QStringList{QStringLiteral("The Purchase Order Number field is blank. If you don't want to create a new record click Cancel.")});
        QCOMPARE(dialogs().shown().last().title, QStringLiteral("Empty Field"));
        QCOMPARE(QApplication::focusWidget(), box("Text83"));
        QCOMPARE(numbers(), QStringList{"1"});
        QCOMPARE(w("Command4")->text(), QStringLiteral("Cancel"));
        box("Text83")->setText(QStringLiteral("2"));
        click("Command5");
        QCOMPARE(numbers(), (QStringList{"1", "2"}));
    }

    // An order another computer deleted: the arrow says so and shows an order that exists,
    // never the previous order's boxes under the gone one.
    void arrowOntoOrderDeletedElsewhere_data()
    {
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QString>("shown");
        QTest::newRow("previous") << "Command2" << "1";
        QTest::newRow("next") << "Command3" << "3";
    }
    void arrowOntoOrderDeletedElsewhere()
    {
        QFETCH(QString, arrow);
        add(QStringLiteral("1"), QStringLiteral("ONE"));
        add(QStringLiteral("2"), QStringLiteral("TWO"));
        add(QStringLiteral("3"), QStringLiteral("THREE"));
        QVERIFY(open());   // on 3
        if (arrow == QStringLiteral("Command2")) {
            db().exec(QStringLiteral("DELETE FROM PurchaseOrder WHERE Purchase_Number = '2'"));
        } else {
            w<QAction>("mnuMoveFirst")->trigger();
            db().exec(QStringLiteral("DELETE FROM PurchaseOrder WHERE Purchase_Number = '2'"));
        }
        click(qPrintable(arrow));
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("The record has been deleted by another user or program.")});
        QTEST(text("Text83"), "shown");
        QCOMPARE(text("Text2"), text("Text83") == u"1" ? QStringLiteral("ONE") : QStringLiteral("THREE"));
    }

    // An empty table: no message at load, the ends say so, Update without a row says why, and
    // deleting the only order empties the boxes.
    void emptyTable()
    {
        QVERIFY(open());
        QVERIFY(dialogs().shown().isEmpty());
        w<QAction>("mnuMoveFirst")->trigger();
        QCOMPARE(dialogs().lastText(), QStringLiteral("There are no records in the database."));
        box("Text2")->setText(QStringLiteral("ACME"));
        box("Text83")->setText(QStringLiteral("1"));
        box("Text84")->setText(QStringLiteral("12/01/2026"));
        click("Command5");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("No Record To Update"));
        click("Command4");
        QCOMPARE(text("Text83"), QStringLiteral("1"));
        box("Text2")->setText(QStringLiteral("ACME"));
        click("Command5");
        QCOMPARE(numbers(), QStringList{"1"});
        dialogs().answer(MsgAnswer::vbYes);
        click("Command6");
        QCOMPARE(dialogs().lastText(), QStringLiteral("Last record has been deleted."));
        QVERIFY(text("Text2").isEmpty());
        QVERIFY(numbers().isEmpty());
    }

    // A table that cannot be read at load says so as the invoice window does, and the window
    // still opens, empty.
    void tableHeldAtLoad()
    {
        db().exec(QStringLiteral("DROP TABLE PurchaseOrder"));
        QVERIFY(open());
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Database Error"));
        QCOMPARE(dialogs().lastShown().icon, MsgIcon::Critical);
        QVERIFY(dialogs().lastText().startsWith(QStringLiteral("The work.mdb database file is currently opened by another process. You must "
                                                               "close that process and restart Velmora before you can continue.\r\n\r\n")));
        QVERIFY(text("Text83").isEmpty());
    }

    // The order's date: an improper one gives today and says so, dashes are taken; the spinner
    // steps a day in the user's order; F11 gives today.
    void dates()
    {
        add(QStringLiteral("1"));
        QVERIFY(open());
        type("Text84", QString());
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Date Error"));
        QCOMPARE(text("Text84"), QStringLiteral("12/15/2026"));
        type("Text84", QStringLiteral("12-31-2026"));
        QCOMPARE(text("Text84"), QStringLiteral("12/31/2026"));
        type("Text82", QStringLiteral("1/5/2027"));
        QCOMPARE(text("Text82"), QStringLiteral("01/05/2027"));
        type("Text82", QStringLiteral("next week"));
        QCOMPARE(text("Text82"), QStringLiteral("next week"));

        m_main->strDateFormat = QStringLiteral("DD/MM/YYYY");
        box("Text84")->setText(QStringLiteral("31/12/2026"));
        QTest::mouseClick(w<QToolButton>("UpDown2Up"), Qt::LeftButton);
        QCOMPARE(text("Text84"), QStringLiteral("01/01/2027"));
        box("Text84")->setText(QStringLiteral("01/03/2026"));
        QTest::mouseClick(w<QToolButton>("UpDown2Down"), Qt::LeftButton);
        QCOMPARE(text("Text84"), QStringLiteral("28/02/2026"));
        box("Text82")->setFocus();
        WindowKeys::click(box("Text82"), Qt::Key_F11);
        QCOMPARE(text("Text82"), QStringLiteral("15/12/2026"));
        QCOMPARE(dialogs().shown().size(), 1);
    }

    // A ship-to city typed on an old order is offered to the next new one; the shipping labels
    // are renamed in the frame and the menu; the message lines of a property are not taken for
    // the single-property lines.
    void rememberedAndLabels()
    {
        add(QStringLiteral("1"));
        QVERIFY(open());
        type("Text9", QStringLiteral("  DOVER  "));
        QCOMPARE(text("Text9"), QStringLiteral("DOVER"));
        QCOMPARE(Settings::get(PurchasingKeys::DefaultPOCity2), QStringLiteral("DOVER"));
        click("Command4");
        box("Text9")->setFocus();
        QCOMPARE(text("Text9"), QStringLiteral("DOVER"));
        click("Command4");

        dialogs().answerInput(QStringLiteral(" Carrier "));
        w<QAction>("mnuEditMethodLabel")->trigger();
        QCOMPARE(dialogs().lastShown().text, QStringLiteral("Input the text you would like to appear in the Shipping Method label."));
        QCOMPARE(w<QGroupBox>("Delivery")->title(), QStringLiteral("Carrier"));
        QCOMPARE(w<QAction>("mnuEditMethodLabel")->text(), QStringLiteral("Edit Carrier Label"));
        QCOMPARE(Settings::get(PurchasingKeys::ShippingMethodText), QStringLiteral("Carrier"));
        dialogs().cancelInput();
        w<QAction>("mnuEditTerm")->trigger();
        QCOMPARE(w<QGroupBox>("Terms")->title(), QStringLiteral("Shipping Terms"));

        QCOMPARE(text("Text88"), QStringLiteral("Please send two copies of your invoice."));
        m_window->close();
        m_main->setMultipleProperty(true);
        Settings::put(CommonKeys::POMessage1, QStringLiteral("Property line"));
        QVERIFY(open());
        QCOMPARE(text("Text88"), QStringLiteral("Property line"));
        type("Text88", QStringLiteral("Property line edited"));
        QVERIFY(!Settings::contains(PurchasingKeys::PurchaseLine[0]));
    }

    // The shared totals on this window's boxes; its rate and tax choice are its own keys, and the
    // rate is kept only when the window closes.
    void totals()
    {
        Settings::put(PurchasingKeys::PurchaseSalesTax, QStringLiteral("6.00"));
        QVERIFY(open());
        QCOMPARE(text("Text73"), QStringLiteral(".00"));
        type("Text43", QStringLiteral("2.5"), "Text42");
        type("Text42", QStringLiteral("3"));
        QCOMPARE(text("Text43"), QStringLiteral("2.50"));
        QCOMPARE(text("Text44"), QStringLiteral("7.50"));
        type("Text42", QString());
        QVERIFY(text("Text44").isEmpty());

        type("Text60", QStringLiteral("1"));
        type("Text13", QStringLiteral("100"));
        type("Text78", QStringLiteral("10"));
        type("Text76", QStringLiteral("5"));
        QVERIFY(w<QRadioButton>("Option10")->isChecked());
        QCOMPARE(text("Text78"), QStringLiteral("10.00"));
        QCOMPARE(text("Text77"), QStringLiteral("90.00"));
        QCOMPARE(text("Text74"), QStringLiteral("5.70"));
        QCOMPARE(text("Text73"), QStringLiteral("100.70"));
        QTest::mouseClick(w<QRadioButton>("Option11"), Qt::LeftButton, {}, QPoint(6, w<QRadioButton>("Option11")->height() / 2));
        QVERIFY(w<QRadioButton>("Option11")->isChecked());
        QCOMPARE(text("Text74"), QStringLiteral("5.40"));
        QCOMPARE(text("Text73"), QStringLiteral("100.40"));
        QCOMPARE(Settings::get(PurchasingKeys::PurchaseSalesTaxCharged), QStringLiteral("No"));

        type("Text75", QStringLiteral("7"));
        QCOMPARE(Settings::get(PurchasingKeys::PurchaseSalesTax), QStringLiteral("6.00"));
        m_window->close();
        QCOMPARE(Settings::get(PurchasingKeys::PurchaseSalesTax), QStringLiteral("7"));
        QVERIFY(!Settings::contains(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), QStringLiteral("SalesTax")));
        QVERIFY(!Settings::contains(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), QStringLiteral("SalesTaxCharged")));
    }

    // The page as printed, saved or not: hidden totals leave their rows out, the vendor's empty
    // city line is left out while the ship-to one prints its comma, the totals carry the
    // currency; printing brings the main window's company place in line with the settings.
    void printedPage()
    {
        Settings::put(CommonKeys::CompanyCity, QStringLiteral("DOVER"));
        m_main->strCompanyCity = QStringLiteral("OLD TOWN");
        QVERIFY(open());
        box("Text2")->setText(QStringLiteral("BOLT SUPPLY"));
        box("Text83")->setText(QStringLiteral("77"));
        type("Text60", QStringLiteral("2"));
        type("Text13", QStringLiteral("1234.5"));
        QCOMPARE(text("Text73"), QStringLiteral("2,617.14"));
        QString page = printed(QStringLiteral("dollar.pdf"));
        for (const char* shown : {"PURCHASE ORDER", "MAPLE COURT", "BOLT SUPPLY", "P.O. # 77", "$2,469.00", "$148.14", "$2,617.14",
                                  "Phone:", "Fax:", "SHIPPING METHOD", "DELIVERY DATE", "Please send two copies of your invoice."})
            QVERIFY2(page.contains(QString::fromLatin1(shown)), shown);
        for (const char* hidden : {"DISCOUNT", "No City Entered, "})
            QVERIFY2(!page.contains(QString::fromLatin1(hidden)), hidden);
        QCOMPARE(page.count(QStringLiteral("SHIPPING")), 2);   // the two shipping captions, no shipping total
        QCOMPARE(page.count(QStringLiteral("Authorized Signature")), 1);
        QCOMPARE(m_main->strCompanyCity, QStringLiteral("DOVER"));

        w<QCheckBox>("Check1")->setChecked(true);
        Settings::put(CommonKeys::CurrencyType, QStringLiteral("7"));
        page = printed(QStringLiteral("krona.pdf"));
        QVERIFY(page.contains(QStringLiteral("2,617.14 kr")));
        QCOMPARE(page.count(QStringLiteral("Authorized Signature")), 2);
        Settings::put(CommonKeys::CurrencyType, QStringLiteral("5"));
        QVERIFY(printed(QStringLiteral("riyal.pdf")).contains(QStringLiteral("SR2,617.14")));
        Settings::put(CommonKeys::CurrencyType, QStringLiteral("4"));
        page = printed(QStringLiteral("none.pdf"));
        QVERIFY(page.contains(QStringLiteral("2,617.14")));
        QVERIFY(!page.contains(QStringLiteral("$")));
    }

    // Print goes through its own printer dialog: remembering 3 copies there leaves the
    // invoice's count alone, and the job reaches the CUPS queue.
    void printThroughTheQueue()
    {
        if (!PdfTools::hasCupsPdfQueue())
            QSKIP("no CUPS queue named PDF");
        add(QStringLiteral("1"), QStringLiteral("BOLT SUPPLY"));
        QVERIFY(open());
        click("Command1");
        auto* dialog = WindowRegistry::instance().find(QStringLiteral("Form26"));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose Printer For Purchase Order"));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("List1"));
        list->setCurrentItem(list->findItems(QStringLiteral("PDF"), Qt::MatchExactly).first());
        QTest::mouseClick(dialog->findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("UpDown1Up")), Qt::LeftButton);
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(Settings::get(PurchasingKeys::PurchaseNumberOfPrintCopies), QStringLiteral("3"));
        QVERIFY(
            !Settings::contains(QStringLiteral("VELMORA"), QStringLiteral("Startupvalues"), QStringLiteral("InvoiceNumberOfPrintCopies")));
        const QString file = PdfTools::cupsJobFile(QStringLiteral("VELMORA*.pdf"), since);
        QVERIFY2(!file.isEmpty(), "the job did not arrive in ~/PDF");
        QVERIFY(PdfTools::pages(file) >= 1);
        QFile::remove(file);
        QTRY_VERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("Form26")));
        QCOMPARE(m_window->focusWidget(), w<QWidget>("Text89"));
    }
};

// A netbook's 1024x480 screen: the order scrolls, which the focus rule is about.
TICKWELL_TEST_MAIN_ON_SCREEN(TestForm24, 1024, 480)
#include "tst_form24.moc"
