// The printer-and-copies dialog, driven by its controls: the printers listed, the copies
// spinner, the remember box and its keys, OK, Cancel and the printer error.
#include "platform/Settings.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "common/printing/Form12.h"
#include "support/Fixture.h"
#include "support/KeyProbes.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QToolButton>

namespace {

// Both the copies count and the remember flag of the work order dialog live in this section.
const QString Section = QStringLiteral("Startupvalues");
const long Colour = 0x00C0FF;   // the main window's, unlike a fresh installation's

// One call of the print callback: the copies taken from the dialog's strNum and the printer that
// was current when it ran.
struct Printed {
    int copies;
    QString printer;
};

} // namespace

class TestForm12 final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fx;
    // Appended to by the print callback, and only when it does not raise.
    QList<Printed> m_printed;
    // Counts calls to the design's last callback. The tests expect one call after OK, Cancel or a
    // printer error.
    int m_focused = 0;
    long m_raise = 0;   // the error the page raises; 0 none

    std::unique_ptr<Form12> open(Form12::Design design)
    {
        // The dialog is shown without a modal loop so the test can drive it, and it is destroyed
        // when the test drops the pointer.
        auto dialog = std::make_unique<Form12>(std::move(design));
        dialog->show();
        return dialog;
    }
    std::unique_ptr<Form12> open() { return open(workOrder()); }
    Form12::Design workOrder()
    {
        return Form12::workOrderDesign(
            Colour,
            [this](Form12& d) {
                // The error is raised before anything is recorded, so a failed print leaves
                // m_printed unchanged.
                if (m_raise)
                    raiseVbError(m_raise);
                m_printed.append({d.strNum, Printing::currentPrinter()});
            },
            [this] { ++m_focused; });
    }

    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        // Looks up a child by object name and returns null when there is none.
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    static QString shown(QWidget* w) { return child<QLabel>(w, "Text2")->text(); }
    static void clickPrinter(QWidget* w, const QString& name, bool twice = false)
    {
        auto* list = child<QListWidget>(w, "List1");
        const auto items = list->findItems(name, Qt::MatchExactly);
        // A failed QVERIFY here returns only from this helper, though the test is still marked as
        // failed.
        QVERIFY(!items.isEmpty());
        const QPoint at = list->visualItemRect(items.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // The single click comes first, as it would in a real double click, so the item is already
        // chosen when the double click arrives.
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static void click(QWidget* w, const char* name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }
    // As the window system sends a key: to the active window, which hands it to its focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QVERIFY(QGuiApplication::focusWindow());
        QTest::keyClick(QGuiApplication::focusWindow(), key, modifiers);
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<Fixture>();
        Printing::Test::reset();
        // Listed out of order so the load test can check the sorting. PDF is made current so the
        // cancel test can check it stays current.
        Printing::Test::simulatePrinters({QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("PDF")},
                                         QStringLiteral("PDF"));
        m_printed.clear();
        m_focused = 0;
        m_raise = 0;
    }
    void cleanup()
    {
        // Any dialog the fixture recorded that no test expected fails the test. This is checked
        // before the fixture is released.
        QVERIFY2(m_fx->dialogs().unexpected().isEmpty(), qPrintable(m_fx->dialogs().unexpected().join(u'\n')));
        Printing::Test::reset();
        m_fx.reset();
    }

    void loadShowsThePrintersAndTheSavedCount()
    {
        // Remember is off but a count of 7 is saved, to show that loading does not depend on the
        // box.
        Settings::put(Section, QStringLiteral("RememberIfCopies"), QStringLiteral("0"));
        Settings::put(Section, QStringLiteral("NumberOfPrintCopies"), QStringLiteral("7"));
        auto d = open();
        QCOMPARE(d->objectName(), QStringLiteral("Form12"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Choose Printer For Work Order"));
        QCOMPARE(d->palette().color(QPalette::Window), Vb::colorFromNumber(Colour));
        auto* list = child<QListWidget>(d.get(), "List1");
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        // The list is sorted by name whatever order the printers were simulated in.
        QCOMPARE(names, (QStringList{"Alpha", "PDF", "Zeta"}));
        // The saved count shows although the box is not ticked.
        QVERIFY(!child<QCheckBox>(d.get(), "Check1")->isChecked());
        QCOMPARE(shown(d.get()), QStringLiteral("7"));
        QVERIFY(!child<QPushButton>(d.get(), "Command1")->isEnabled());
        QVERIFY(child<QLabel>(d.get(), "Label3")->text().startsWith(
            QStringLiteral("You can Save Work Orders to PDF by downloading the Free program CutePDF Writer")));
        // OK does nothing until a printer is chosen.
        d->Command1_Click();
        QVERIFY(m_printed.isEmpty());
        QVERIFY(d->isVisible());
    }

    // OK stays disabled until a printer is picked: the list taking the focus is no choice.
    void okWaitsForAChosenPrinter_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("printer");
        QTest::newRow("the window shown and active") << "active" << false << "";
        QTest::newRow("Tab into the list") << "tab" << false << "";
        QTest::newRow("a click on an entry") << "click" << true << "Zeta";
        QTest::newRow("an arrow key in the list") << "key" << true << "PDF";
        QTest::newRow("chosen by key, then unchosen by Ctrl+Space") << "unchosen" << false << "";
    }
    void okWaitsForAChosenPrinter()
    {
        QFETCH(QString, how);
        QFETCH(bool, enabled);
        auto d = open();
        // The window must be active so keys sent to the focus window reach the dialog.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        auto* list = child<QListWidget>(d.get(), "List1");
        if (how == QStringLiteral("tab")) {
            child<QWidget>(d.get(), "Command2")->setFocus();
            // Tab is pressed at most eight times from Cancel until the list has focus. Focus alone
            // chooses no entry, so OK must stay disabled.
            for (int i = 0; i < 8 && !list->hasFocus(); ++i)
                WindowKeys::click(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(list->hasFocus());
        } else if (how == QStringLiteral("click")) {
            clickPrinter(d.get(), QStringLiteral("Zeta"));
        } else if (how == QStringLiteral("key")) {
            list->setFocus();
            WindowKeys::click(list, Qt::Key_Down);
        } else if (how == QStringLiteral("unchosen")) {
            list->setFocus();
            press(Qt::Key_Down);
            QVERIFY(child<QPushButton>(d.get(), "Command1")->isEnabled());
            // Ctrl+Space takes the current entry out of the selection, and OK must be disabled
            // again.
            press(Qt::Key_Space, Qt::ControlModifier);
            QVERIFY(list->selectedItems().isEmpty());
        }
        QCOMPARE(child<QPushButton>(d.get(), "Command1")->isEnabled(), enabled);
        // With OK disabled, Return prints nothing. With it enabled, Return prints on the chosen
        // printer.
        WindowKeys::click(d.get(), Qt::Key_Return);   // OK is the default button
        QFETCH(QString, printer);
        if (printer.isEmpty()) {
            QVERIFY(m_printed.isEmpty());
        } else {
            QCOMPARE(m_printed.size(), 1);
            QCOMPARE(m_printed.first().printer, printer);
        }
    }

    void noPrinterLeavesOnlyCancel()
    {
        // With no printer, the list is empty and OK is off. Cancel still hides the dialog and
        // calls the focus callback once.
        Printing::Test::pretendNoPrinter();
        auto d = open();
        QCOMPARE(child<QListWidget>(d.get(), "List1")->count(), 0);
        QVERIFY(!child<QPushButton>(d.get(), "Command1")->isEnabled());
        click(d.get(), "Command2");
        QVERIFY(!d->isVisible());
        QVERIFY(m_printed.isEmpty());
        QCOMPARE(m_focused, 1);
    }

    void spinner_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("ups");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("result");
        // The count stays between 1 and 99: 98 with three ups stops at 99, 3 with five downs stops
        // at 1, and 5 up one then down three gives 3.
        QTest::newRow("up from 1") << "1" << 2 << 0 << "3";
        QTest::newRow("stops at 99") << "98" << 3 << 0 << "99";
        QTest::newRow("stops at 1") << "3" << 0 << 5 << "1";
        QTest::newRow("up and down") << "5" << 1 << 3 << "3";
    }
    void spinner()
    {
        QFETCH(QString, start);
        QFETCH(int, ups);
        QFETCH(int, downs);
        QFETCH(QString, result);
        Settings::put(Section, QStringLiteral("NumberOfPrintCopies"), start);
        auto d = open();
        for (int i = 0; i < ups; ++i)
            click(d.get(), "UpDown1Up");
        for (int i = 0; i < downs; ++i)
            click(d.get(), "UpDown1Down");
        QCOMPARE(shown(d.get()), result);
        // strNum follows the shown count as a 16-bit number.
        QCOMPARE(d->strNum, qint16(result.toInt()));
    }

    void unreadableCountBecomesOne()
    {
        auto d = open();
        // An unreadable count in the label makes the next spinner click show the error and start
        // again at 1 rather than counting up to 2.
        child<QLabel>(d.get(), "Text2")->setText(QStringLiteral("x"));
        click(d.get(), "UpDown1Up");
        QCOMPARE(m_fx->dialogs().texts(), QStringList{QStringLiteral("You entered a unrecognized number into the copies field.")});
        QCOMPARE(m_fx->dialogs().shown().first().title, QStringLiteral("Error"));
        QCOMPARE(shown(d.get()), QStringLiteral("1"));
    }

    void rememberBoxIsSavedAtOnce()
    {
        auto d = open();
        // Each change of the box writes the flag at once, and no OK is needed.
        click(d.get(), "Check1");
        QCOMPARE(Settings::get(Section, QStringLiteral("RememberIfCopies")), QStringLiteral("1"));
        click(d.get(), "Check1");
        QCOMPARE(Settings::get(Section, QStringLiteral("RememberIfCopies")), QStringLiteral("0"));
        // Ticked without a click (a screen reader's toggle), it is saved all the same.
        child<QCheckBox>(d.get(), "Check1")->setChecked(true);
        QCOMPARE(Settings::get(Section, QStringLiteral("RememberIfCopies")), QStringLiteral("1"));
        // Ticking the box saves the flag only, never the copies count.
        QVERIFY(!Settings::contains(QStringLiteral("VELMORA"), Section, QStringLiteral("NumberOfPrintCopies")));
    }

    void okPrintsOnTheChosenPrinter_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("savedAfter");
        QTest::newRow("remembered") << true << "4";
        QTest::newRow("not remembered keeps the old count") << false << "2";
    }
    void okPrintsOnTheChosenPrinter()
    {
        QFETCH(bool, remember);
        QFETCH(QString, savedAfter);
        // The flag starts as the opposite of the case, so the single click below sets it as
        // wanted. Two copies with two ups make 4.
        Settings::put(Section, QStringLiteral("RememberIfCopies"), remember ? QStringLiteral("0") : QStringLiteral("1"));
        Settings::put(Section, QStringLiteral("NumberOfPrintCopies"), QStringLiteral("2"));
        auto d = open();
        click(d.get(), "Check1");
        clickPrinter(d.get(), QStringLiteral("Zeta"));
        click(d.get(), "UpDown1Up");
        click(d.get(), "UpDown1Up");
        click(d.get(), "Command1");
        QCOMPARE(m_printed.size(), 1);
        QCOMPARE(m_printed.first().copies, 4);
        QCOMPARE(m_printed.first().printer, QStringLiteral("Zeta"));
        // OK leaves the chosen printer as the current one.
        QCOMPARE(Printing::currentPrinter(), QStringLiteral("Zeta"));
        QCOMPARE(Settings::get(Section, QStringLiteral("RememberIfCopies")), remember ? QStringLiteral("1") : QStringLiteral("0"));
        // The count is saved only when remember is on; otherwise the earlier 2 stays.
        QCOMPARE(Settings::get(Section, QStringLiteral("NumberOfPrintCopies")), savedAfter);
        QVERIFY(!d->isVisible());
        QCOMPARE(m_focused, 1);
    }

    void doubleClickPrintsAtOnce()
    {
        auto d = open();
        clickPrinter(d.get(), QStringLiteral("Alpha"), true);
        QCOMPARE(m_printed.size(), 1);
        // Nothing is saved in this test, so a double click prints one copy.
        QCOMPARE(m_printed.first().copies, 1);
        QCOMPARE(m_printed.first().printer, QStringLiteral("Alpha"));
        QVERIFY(!d->isVisible());
    }

    void printerErrorIsSaid()
    {
        m_raise = VbError::PrinterError;
        auto d = open();
        clickPrinter(d.get(), QStringLiteral("PDF"));
        click(d.get(), "Command1");
        // A printer error is shown as the only dialog, the dialog closes and the focus callback
        // still runs once.
        QVERIFY(shownPrinterErrorOnly(m_fx->dialogs()));
        QVERIFY(!d->isVisible());
        QCOMPARE(m_focused, 1);
    }

    void otherFailureKeepsTheDialogOpen()
    {
        m_raise = VbError::FileNotFound;
        auto d = open();
        clickPrinter(d.get(), QStringLiteral("PDF"));
        click(d.get(), "Command1");
        // Any other error shows no message and keeps the dialog open, so a second OK after
        // clearing the error prints.
        QVERIFY(m_fx->dialogs().texts().isEmpty());
        QVERIFY(d->isVisible());
        m_raise = 0;
        click(d.get(), "Command1");
        QCOMPARE(m_printed.size(), 1);
    }

    void cancelPrintsNothingAndKeepsTheSettings()
    {
        Settings::put(Section, QStringLiteral("NumberOfPrintCopies"), QStringLiteral("5"));
        auto d = open();
        clickPrinter(d.get(), QStringLiteral("Zeta"));
        click(d.get(), "UpDown1Up");
        click(d.get(), "Command2");
        QVERIFY(m_printed.isEmpty());
        // Cancel leaves PDF as the current printer, keeps the saved count and never writes the
        // remember flag.
        QCOMPARE(Printing::currentPrinter(), QStringLiteral("PDF"));
        QCOMPARE(Settings::get(Section, QStringLiteral("NumberOfPrintCopies")), QStringLiteral("5"));
        QVERIFY(!Settings::contains(QStringLiteral("VELMORA"), Section, QStringLiteral("RememberIfCopies")));
    }

    void anotherDocumentKindHasItsOwnKeys()
    {
        Settings::put(Section, QStringLiteral("NumberOfPrintCopies"), QStringLiteral("9"));
        Settings::put(Section, QStringLiteral("InvoiceNumberOfPrintCopies"), QStringLiteral("3"));
        Form12::Design invoice = workOrder();
        invoice.name = QStringLiteral("form14");
        invoice.caption = QStringLiteral("Choose Printer For Invoice");
        // The invoice design reads and writes its own keys, with defaults of 0 for remember and 1
        // for the count.
        invoice.rememberKey = Settings::Key{"Startupvalues", "InvoiceRememberIfCopies", "0"};
        invoice.numberKey = Settings::Key{"Startupvalues", "InvoiceNumberOfPrintCopies", "1"};
        auto d = open(invoice);
        QCOMPARE(d->objectName(), QStringLiteral("form14"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Choose Printer For Invoice"));
        QCOMPARE(shown(d.get()), QStringLiteral("3"));
        click(d.get(), "Check1");
        clickPrinter(d.get(), QStringLiteral("PDF"));
        click(d.get(), "Command1");
        QCOMPARE(Settings::get(Section, QStringLiteral("InvoiceRememberIfCopies")), QStringLiteral("1"));
        // No spinner click was made, so the remembered invoice count stays 3, and the work order's
        // count of 9 is left alone.
        QCOMPARE(Settings::get(Section, QStringLiteral("InvoiceNumberOfPrintCopies")), QStringLiteral("3"));
        QCOMPARE(Settings::get(Section, QStringLiteral("NumberOfPrintCopies")), QStringLiteral("9"));
        QVERIFY(!Settings::contains(QStringLiteral("VELMORA"), Section, QStringLiteral("RememberIfCopies")));
    }

    void downloadMenuOpensTheInstaller()
    {
        // The recorder captures each request to open something instead of carrying it out. One
        // menu trigger must make exactly one request.
        Shell::Recorder shell;
        auto d = open();
        QAction* menu = d->findChild<QAction*>(QStringLiteral("mnuDownloadPDF"));
        QVERIFY(menu);
        QCOMPARE(menu->text(), QStringLiteral("Download Free CutePDF Writer"));
        menu->trigger();
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(shell.requests().first().target, QStringLiteral("https://www.velmora.example/CuteWriter.exe"));
    }
};

// The dialog needs a full GUI application.
QTEST_MAIN(TestForm12)
#include "tst_form12.moc"
