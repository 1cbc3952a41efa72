// The phone book's windows over a plain context, driven through their widgets: Form5's load,
// boxes, scrolling, close steps, sort, print and export; Form6 setting the lock; Form7 opening it.
#include "phonebook/Form5.h"
#include "phonebook/Form6.h"
#include "phonebook/Form7.h"
#include "phonebook/Keys.h"
#include "phonebook/PhoneBook.h"

#include "common/MainContext.h"
#include "common/Passwords.h"
#include "common/Program.h"
#include "common/reports/ShowPrinter.h"
#include "platform/AnsiText.h"
#include "platform/Environment.h"
#include "platform/Settings.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowRegistry.h"

#include "support/FontRows.h"
#include "support/KeyProbes.h"
#include "support/WindowOver.h"
#include "support/PdfTools.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString NoPassword = QStringLiteral("You haven't setup your password yet. To do so click on the Password Menu option.");

} // namespace

class TestForm5 final : public QObject, public WindowOver
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_jobs;

    static WindowRegistry& windows() { return WindowRegistry::instance(); }

    Form5* open()
    {
        auto* w = qobject_cast<Form5*>(windows().show(QStringLiteral("Form5")));
        return w && QTest::qWaitForWindowActive(w) ? w : nullptr;
    }
    static QWidget* form(const char* name) { return windows().find(QString::fromLatin1(name)); }
    template <class T = QWidget>
    static T* w(const char* window, const char* name)
    {
        QWidget* f = form(window);
        T* c = f ? f->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        if (!c)
            qFatal("%s has no %s", window, name);
        return c;
    }
    static QLineEdit* box(int n) { return w<QLineEdit>("Form5", qPrintable(QStringLiteral("Text%1").arg(n))); }
    static void click(const char* window, const char* name) { QTest::mouseClick(w<QAbstractButton>(window, name), Qt::LeftButton); }
    static void trigger(const char* name) { w<QAction>("Form5", name)->trigger(); }
    static void type(QLineEdit* e, const QString& text)
    {
        QVERIFY(QTest::qWaitForWindowActive(e->window()));
        e->setFocus(Qt::MouseFocusReason);
        WindowKeys::type(e, text);
    }
    static QString stored(const char* key) { return Settings::get(QStringLiteral("Startupvalues"), QString::fromLatin1(key)); }

    // The slot's three boxes, as typed.
    static void fill(int slot, const QString& name, const QString& phone = QString(), const QString& email = QString())
    {
        const PhoneBook::SlotBoxes b = PhoneBook::boxesOf(slot);
        box(b.name)->setText(name);
        box(b.phone)->setText(phone);
        box(b.email)->setText(email);
    }

    QString printToPdf()
    {
        setPrintDialogHook([](QWidget*, const PrintDialogChoice& seed) { return std::optional<PrintDialogChoice>(seed); });
        click("Form5", "Command2");
        const auto jobs = Printing::Test::capturedJobs();
        return jobs.isEmpty() ? QString() : jobs.last().file;
    }

private Q_SLOTS:
    void init()
    {
        setUpFixture();
        m_main->strCompanyName.clear();
        m_jobs = std::make_unique<QTemporaryDir>();
        Printing::Test::reset();
        Printing::Test::simulatePrinters({QStringLiteral("PDF"), QStringLiteral("Office Laser")}, QStringLiteral("PDF"));
        Printing::Test::captureJobsIn(m_jobs->path());
        PlainContext& c = *m_main;
        windows().registerWindow(QStringLiteral("Form5"), [&c] { return new Form5(c); });
        windows().registerWindow(QStringLiteral("Form6"), [&c] { return new Form6(c); });
        windows().registerWindow(QStringLiteral("Form7"), [&c] { return new Form7(c); });
    }

    void cleanup()
    {
        setPrintDialogHook({});
        windows().unloadAllBut(nullptr);
        const QStringList unexpected = tearDownFixture();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
        Printing::Test::reset();
    }

    // The mouse over the windows' background counts as activity for the idle log-out.
    void mouseMovesCount()
    {
        QVERIFY(open());
        windows().show(QStringLiteral("Form6"));
        for (QWidget* background : {w("Form5", "picmove"), form("Form6")}) {
            windows().setMoved(false);
            QMouseEvent move(QEvent::MouseMove, QPointF(200, 3), background->mapToGlobal(QPointF(200, 3)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(background, &move);
            QVERIFY2(windows().moved(), qPrintable(background->objectName()));
        }
    }

    // An empty store: 150 empty boxes with their tips, nothing ticked, the panel at its top.
    void firstOpening()
    {
        Form5* f = open();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("VELMORA - PHONE BOOK & CONTACTS TALLIX"));
        for (int slot = 1; slot <= PhoneBook::Slots; ++slot) {
            const PhoneBook::SlotBoxes b = PhoneBook::boxesOf(slot);
            QCOMPARE(box(b.name)->text(), QString());
            QCOMPARE(box(b.name)->toolTip(), QStringLiteral("Type Name Here"));
            QCOMPARE(box(b.phone)->toolTip(), QStringLiteral("Type Phone Number Here"));
            QCOMPARE(box(b.email)->toolTip(), QStringLiteral("Type Email Address Here"));
        }
        QVERIFY(!w<QCheckBox>("Form5", "Check1")->isChecked());
        QVERIFY(!w<QCheckBox>("Form5", "ckPassword")->isChecked());
        auto* bar = w<QScrollBar>("Form5", "vscUpDown");
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->maximum(), 869);
        QCOMPARE(w("Form5", "Command2")->toolTip(), QStringLiteral("Click to Print Phone Contacts to Printer (PDF)"));
    }

    void scrolling_data() { FontRows::add(); }

    // The panel moves when the value changes, not while the thumb is dragged; at the end of the
    // bar (869 at the system font) slot 50's row is at the bottom of the view. At a large font the
    // rows grow to hold their text and the bar still reaches the last.
    void scrolling()
    {
        QFETCH(int, points);
        const FontRows::Applied font(points);
        QVERIFY(open());
        auto* bar = w<QScrollBar>("Form5", "vscUpDown");
        QWidget* panel = w("Form5", "picmove");
        QWidget* view = w("Form5", "picContainer");
        QLineEdit* last = box(110);
        QVERIFY(last->height() >= last->fontMetrics().height() + 4);
        if (!points)
            QCOMPARE(bar->maximum(), 869);
        bar->setSliderDown(true);
        bar->setSliderPosition(400);
        QCOMPARE(panel->y(), 0);
        bar->setSliderDown(false);
        QCOMPARE(panel->y(), -400);
        bar->setValue(bar->maximum());
        const int bottom = panel->y() + last->y() + last->height();
        QVERIFY2(bottom <= view->height() && bottom > view->height() - last->height(), qPrintable(QString::number(bottom)));
        // Tabbing to a row out of view brings it in, whole.
        w("Form5", "Command1")->setFocus();
        box(1)->setFocus(Qt::TabFocusReason);
        QCOMPARE(bar->value(), 0);
        QLineEdit* middle = box(PhoneBook::boxesOf(25).email);
        middle->setFocus(Qt::TabFocusReason);
        const int top = panel->y() + middle->y();
        QVERIFY2(top >= 0 && top + middle->height() <= view->height(), qPrintable(QString::number(top)));
    }

    // Typed letters arrive in upper case, to each box's length; a stored longer text loads whole;
    // the box is yellow while it has the focus.
    void typing()
    {
        Settings::put(PhoneBookKeys::nameKey(2), QString(35, u'L'));
        QVERIFY(open());
        const PhoneBook::SlotBoxes b = PhoneBook::boxesOf(1);
        const QColor system = box(b.phone)->palette().color(QPalette::Base);
        type(box(b.name), QStringLiteral("smith, jo") + QString(30, u'x'));
        QCOMPARE(box(b.name)->text(), QStringLiteral("SMITH, JO") + QString(21, u'X'));
        QCOMPARE(box(b.name)->palette().color(QPalette::Base), QColor(255, 255, 0));
        type(box(b.phone), QString(25, u'5'));
        QCOMPARE(box(b.phone)->text().size(), 20);
        QCOMPARE(box(b.name)->palette().color(QPalette::Base), system);
        type(box(b.email), QStringLiteral("jo@x.com") + QString(40, u'm'));
        QCOMPARE(box(b.email)->text(), QStringLiteral("JO@X.COM") + QString(34, u'M'));
        QCOMPARE(box(PhoneBook::boxesOf(2).name)->text(), QString(35, u'L'));
    }

    // F3 closes only from the focus box, where the commands leave the focus.
    void f3ClosesFromTheFocusBox()
    {
        Form5* f = open();
        QVERIFY(f);
        box(1)->setFocus();
        WindowKeys::click(box(1), Qt::Key_F3);
        QVERIFY(windows().isLoaded(QStringLiteral("Form5")));
        setPrintDialogHook([](QWidget*, const PrintDialogChoice&) { return std::optional<PrintDialogChoice>(); });
        click("Form5", "Command2");   // Cancel: nothing printed, no message
        QVERIFY(Printing::Test::capturedJobs().isEmpty());
        QVERIFY(dialogs().shown().isEmpty());
        QLineEdit* sink = w<QLineEdit>("Form5", "txtSetFocusHere");
        QTRY_COMPARE(QApplication::focusWidget(), sink);
        WindowKeys::click(sink, Qt::Key_F3);
        QTRY_VERIFY(!windows().isLoaded(QStringLiteral("Form5")));
        QCOMPARE(m_main->sinks, 1);
    }

    // Each way of closing, with save-on-exit and the lock box ticked or not and a password
    // stored or not; the forced exit asks nothing.
    void closeSteps_data()
    {
        QTest::addColumn<QString>("way");      // "box": the close box or the main window; "exit": Command4
        QTest::addColumn<bool>("saveOnExit");
        QTest::addColumn<bool>("protect");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("saved");       // the typed contact reached the store
        QTest::addColumn<QString>("pwOn");
        QTest::addColumn<bool>("message");
        QTest::addColumn<bool>("stillOpen");

        QTest::newRow("box, no save on exit: nothing stored, lock kept") << "box" << false << true << true << false << false << "off" << false << false;
        QTest::newRow("box, save on exit: saved, lock follows") << "box" << true << true << true << false << true << "on" << false << false;
        QTest::newRow("box, save on exit, no password: saved, told, closed") << "box" << true << true << false << false << true << "off" << true << false;
        QTest::newRow("forced, no password: saved, nothing asked") << "box" << true << true << false << true << true << "off" << false << false;
        QTest::newRow("exit, lock on") << "exit" << false << true << true << false << false << "on" << false << false;
        QTest::newRow("exit, lock off") << "exit" << true << false << true << false << true << "off" << false << false;
        QTest::newRow("exit, no password: told, stays open") << "exit" << true << true << false << false << false << "off" << true << true;
    }
    void closeSteps()
    {
        QFETCH(QString, way);
        QFETCH(bool, saveOnExit);
        QFETCH(bool, protect);
        QFETCH(bool, password);
        QFETCH(bool, forced);
        QFETCH(bool, saved);
        QFETCH(QString, pwOn);
        QFETCH(bool, message);
        QFETCH(bool, stillOpen);

        Settings::put(PhoneBookKeys::PWon, QStringLiteral("off"));
        if (password)
            PhoneBook::storeSecrets(QStringLiteral("PW"), QStringLiteral("CITY"));
        Form5* f = open();
        QVERIFY(f);
        fill(4, QStringLiteral("ADAMS"), QStringLiteral("555-0104"));
        w<QCheckBox>("Form5", "Check1")->setChecked(saveOnExit);
        w<QCheckBox>("Form5", "ckPassword")->setChecked(protect);
        m_main->forced = forced;
        if (way == QLatin1String("exit"))
            click("Form5", "Command4");
        else
            f->close();

        QCOMPARE(windows().isLoaded(QStringLiteral("Form5")), stillOpen);
        QCOMPARE(Settings::get(PhoneBookKeys::nameKey(4)), saved ? QStringLiteral("ADAMS") : QString());
        QCOMPARE(Settings::contains(PhoneBookKeys::emailKey(50)), saved);
        QCOMPARE(stored("PWon"), pwOn);
        QCOMPARE(stored("SaveOnExit"), stillOpen ? QString() : saveOnExit ? QStringLiteral("on") : QStringLiteral("off"));
        QCOMPARE(dialogs().texts(), message ? QStringList{NoPassword} : QStringList{});
        if (message)
            QCOMPARE(dialogs().shown().first().title, QStringLiteral("Error"));
        if (!stillOpen) {
            Form5* again = open();   // a fresh window shows the store
            QCOMPARE(box(PhoneBook::boxesOf(4).name)->text(), saved ? QStringLiteral("ADAMS") : QString());
            QCOMPARE(w<QCheckBox>("Form5", "Check1")->isChecked(), saveOnExit);
            QVERIFY(again != nullptr);
        }
    }

    // Save writes the contacts even when it refuses the lock.
    void saveWithoutPassword()
    {
        QVERIFY(open());
        fill(1, QStringLiteral("BAKER"));
        w<QCheckBox>("Form5", "ckPassword")->setChecked(true);
        click("Form5", "Command1");
        QCOMPARE(dialogs().texts(), QStringList{NoPassword});
        QCOMPARE(Settings::get(PhoneBookKeys::nameKey(1)), QStringLiteral("BAKER"));
        QVERIFY(!Settings::contains(PhoneBookKeys::PWon));
        QVERIFY(windows().isLoaded(QStringLiteral("Form5")));
    }

    // The sort changes the boxes only: closed without saving, the old order comes back.
    void sortIsNotSaved()
    {
        PhoneBook::write(PhoneBook::Book{});
        Settings::put(PhoneBookKeys::nameKey(3), QStringLiteral("MILLER"));
        Settings::put(PhoneBookKeys::nameKey(7), QStringLiteral("ADAMS"));
        Settings::put(PhoneBookKeys::phoneKey(7), QStringLiteral("555-0107"));
        Form5* f = open();
        trigger("mnuAlphaSort");
        QCOMPARE(box(PhoneBook::boxesOf(1).name)->text(), QStringLiteral("ADAMS"));
        QCOMPARE(box(PhoneBook::boxesOf(1).phone)->text(), QStringLiteral("555-0107"));
        QCOMPARE(box(PhoneBook::boxesOf(2).name)->text(), QStringLiteral("MILLER"));
        QCOMPARE(box(PhoneBook::boxesOf(7).name)->text(), QString());
        f->close();
        QVERIFY(open());
        QCOMPARE(box(PhoneBook::boxesOf(3).name)->text(), QStringLiteral("MILLER"));
    }

    // The page on the chosen printer, read back: the title, the heading, the named slots by their
    // labels in the heading's columns, nameless slots absent; after a sort the labels follow.
    void printedPage()
    {
        QVERIFY(open());
        fill(2, QStringLiteral("ADAMS"), QStringLiteral("555-0102"), QStringLiteral("A@X.COM"));
        fill(5, QStringLiteral("BAKER"), QStringLiteral("555-0105"), QStringLiteral("B@X.COM"));
        fill(7, QString(), QStringLiteral("555-0107"), QStringLiteral("NONAME@X.COM"));
        const QString pdf = printToPdf();
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(Printing::Test::capturedJobs().last().docName, Program::title());
        QCOMPARE(PdfTools::pages(pdf), 1);
        const QList<PdfTools::Word> words = PdfTools::words(pdf);
        const auto at = [&](const char* text) { return PdfTools::word(words, QString::fromLatin1(text)); };
        for (const char* present : {"PHONE", "BOOK", "NAME", "EMAIL", "2)", "5)", "ADAMS", "BAKER"})
            QVERIFY2(at(present), present);
        QVERIFY(!at("7)"));
        QVERIFY(!at("555-0107"));
        QVERIFY(!at("NONAME@X.COM"));
        const qreal phoneColumn = at("555-0102")->box.left();
        QVERIFY(qAbs(at("555-0105")->box.left() - phoneColumn) < 0.5);
        QVERIFY(qAbs(at("B@X.COM")->box.left() - at("A@X.COM")->box.left()) < 0.5);
        // The heading's PHONE is the second of the two PHONE words: the title's comes first.
        QList<qreal> phoneWords;
        for (const PdfTools::Word& wd : words) {
            if (wd.text == QLatin1String("PHONE"))
                phoneWords << wd.box.left();
        }
        QCOMPARE(phoneWords.size(), 2);
        QVERIFY(qAbs(phoneWords.last() - phoneColumn) < 0.5);
        // Column 51 against column 74 of the same fixed-width face, and the name at column 8.
        const qreal charWidth = (at("A@X.COM")->box.left() - phoneColumn) / 23.0;
        QVERIFY(qAbs(at("ADAMS")->box.left() - (phoneColumn - 44 * charWidth)) < 0.5);   // column 7
        const QString text = PdfTools::text(pdf);
        QVERIFY2(text.contains(QStringLiteral("2) ADAMS 555-0102 A@X.COM")), qPrintable(text));

        // Sorted, the nameless slot stands first and is still not printed; the names follow it.
        trigger("mnuAlphaSort");
        const QString sorted = PdfTools::text(printToPdf());
        QVERIFY2(sorted.contains(QStringLiteral("2) ADAMS")) && sorted.contains(QStringLiteral("3) BAKER")), qPrintable(sorted));
        QVERIFY(!sorted.contains(QStringLiteral("1)")));
    }

    // An e-mail address as long as its box takes (42 characters) is printed whole on the page,
    // in a smaller face where the page ends; the other columns keep theirs.
    void longestEmailPrintedWhole()
    {
        QVERIFY(open());
        const QString email = QStringLiteral("MAINTENANCE.DEPARTMENT@NORTHSIDEAPTS.COM").leftJustified(PhoneBook::EmailLength, u'X');
        QCOMPARE(email.size(), 42);
        fill(1, QStringLiteral("ADAMS"), QStringLiteral("555-0102"), email);
        QCOMPARE(box(PhoneBook::boxesOf(1).email)->text(), email);
        const QString pdf = printToPdf();
        QVERIFY(!pdf.isEmpty());
        const QList<PdfTools::Word> words = PdfTools::words(pdf);
        const std::optional<PdfTools::Word> printed = PdfTools::word(words, email);
        QVERIFY2(printed, qPrintable(PdfTools::text(pdf)));
        QVERIFY2(printed->box.right() <= PdfTools::pageSize(pdf).width(), qPrintable(QString::number(printed->box.right())));
        const std::optional<PdfTools::Word> phone = PdfTools::word(words, QStringLiteral("555-0102"));
        QVERIFY(phone);
        QVERIFY(printed->box.height() < phone->box.height());
    }

    // No printer: the phone book still opens; Print says so.
    void noPrinter()
    {
        Printing::Test::pretendNoPrinter();
        QVERIFY(open());
        QCOMPARE(w("Form5", "Command2")->toolTip(), QStringLiteral("Click to Print Phone Contacts to Printer (no printer)"));
        click("Form5", "Command2");
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Printer Error"));
        QVERIFY(windows().isLoaded(QStringLiteral("Form5")));
    }

    // The export opens PhoneBook.csv; when it cannot be written the message names it, nothing is
    // opened and the boxes keep what was typed.
    void exportOpensFile()
    {
        Shell::Recorder shell;
        QVERIFY(open());
        fill(1, QStringLiteral("ADAMS"), QStringLiteral("+1 555 0101"));
        trigger("mnuExportToOutlookCSV");
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(shell.requests().first().target, Environment::tempFile(QStringLiteral("PhoneBook.csv")));
        QVERIFY(dialogs().shown().isEmpty());

        QVERIFY(QFile::remove(Environment::tempFile(QStringLiteral("PhoneBook.csv"))));
        QVERIFY(QDir().mkpath(Environment::tempFile(QStringLiteral("PhoneBook.csv"))));
        trigger("mnuExportToOutlookCSV");
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(dialogs().shown().size(), 1);
        QVERIFY(dialogs().texts().first().contains(QStringLiteral("PhoneBook.csv")));
        QCOMPARE(box(1)->text(), QStringLiteral("ADAMS"));
    }

    // Letters the file's Windows-1252 has no place for are told once, with their number; the
    // export still opens.
    void exportTellsLostLetters()
    {
        Shell::Recorder shell;
        QVERIFY(open());
        fill(1, QStringLiteral("\u0141UKASZ \u0106WIK"), QStringLiteral("+48 12 345"), QStringLiteral("l@example.com"));
        fill(2, QStringLiteral("ZO\u00CB"), QStringLiteral("555 0102"));
        trigger("mnuExportToOutlookCSV");
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(dialogs().shown().size(), 1);
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Characters Not Saved"));
        QCOMPARE(dialogs().shown().first().icon, MsgIcon::Exclamation);
        QCOMPARE(dialogs().texts().first(), AnsiText::unheldMessage(QStringLiteral("PhoneBook.csv"), 2));
        QVERIFY(dialogs().texts().first().startsWith(QStringLiteral("The file \"PhoneBook.csv\" was written, but 2 characters")));
    }

    // While a message of Form6 is up the window manager hands the phone book the focus; once the box
    // goes, the password box it names has the keyboard again, so that a password typed next never
    // lands in a phone-book box. The password window stays above the phone book.
    void passwordKeepsKeyboardAfterMessage_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("box 1 empty") << QString() << QString() << "Password box # 1 is empty. Please try again.";
        QTest::newRow("mismatch") << "LOCK" << "LOCKS" << "Your passwords don't match. Please try again.";
    }
    void passwordKeepsKeyboardAfterMessage()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        Form5* book = open();
        QVERIFY(book);
        trigger("mnuchangephonebookpassword");
        QWidget* f6 = form("Form6");
        QVERIFY(f6 && QTest::qWaitForWindowActive(f6));
        QCOMPARE(f6->parentWidget(), book);
        QVERIFY(f6->windowFlags() & Qt::Tool);
        auto* t1 = w<QLineEdit>("Form6", "Text1");
        w<QLineEdit>("Form6", "Text2")->setText(second);
        t1->setText(first);
        w<QLineEdit>("Form6", "Text3")->setText(QStringLiteral("BOSTON"));
        f6->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), f6);
        w<QLineEdit>("Form6", "Text3")->setFocus();
        dialogs().letEventsRun(2000, [book] {
            book->activateWindow();
            return QApplication::activeWindow() == book;
        });
        click("Form6", "Command1");
        QCOMPARE(dialogs().texts(), QStringList{message});
        QTRY_COMPARE(QApplication::activeWindow(), f6);
        QCOMPARE(QApplication::focusWidget(), t1);
        WindowKeys::type(QApplication::focusWidget(), QStringLiteral("SECRET"));
        QCOMPARE(t1->text(), QStringLiteral("SECRET"));
        for (const QLineEdit* e : book->findChildren<QLineEdit*>())
            QVERIFY2(e->window() != book || !e->text().contains(QStringLiteral("SECRET")), qPrintable(e->objectName()));
    }

    // Form6: the empty boxes in order, a mismatch on leaving the confirmation, then a password and
    // an answer pasted in lower case and confirmed by Enter before the answer box is left.
    void setPassword()
    {
        QVERIFY(open());
        trigger("mnuchangephonebookpassword");
        QWidget* f6 = form("Form6");
        QVERIFY(f6 && f6->isVisible());
        QVERIFY(windows().isLoaded(QStringLiteral("Form5")));
        f6->activateWindow();   // a tool window counts as active with its owner: wait for its own turn
        QTRY_COMPARE(QApplication::activeWindow(), f6);
        auto* t1 = w<QLineEdit>("Form6", "Text1");
        auto* t2 = w<QLineEdit>("Form6", "Text2");
        auto* t3 = w<QLineEdit>("Form6", "Text3");
        QCOMPARE(t1->echoMode(), QLineEdit::Password);
        QCOMPARE(t3->echoMode(), QLineEdit::Password);

        click("Form6", "Command1");
        type(t1, QStringLiteral("abc"));
        click("Form6", "Command1");
        type(t2, QStringLiteral("abc"));
        click("Form6", "Command1");
        QCOMPARE(dialogs().texts(), (QStringList{"Password box # 1 is empty. Please try again.", "Password box # 2 is empty. Please try again.",
                                                 "Security question box is empty. Please try again."}));
        dialogs().clear();

        t2->clear();
        type(t2, QStringLiteral("abd"));
        t3->setFocus();   // leaving the confirmation tells at once
        QCOMPARE(dialogs().texts(), QStringList{"Your passwords don't match. Please try again."});
        QCOMPARE(t1->text(), QString());
        QCOMPARE(t2->text(), QString());
        dialogs().clear();

        type(t1, QStringLiteral("lock"));
        type(t2, QStringLiteral("LOCK"));
        t3->setFocus();
        t3->insert(QStringLiteral(" boston "));   // pasted: neither typed upper case nor trimmed
        WindowKeys::click(t3, Qt::Key_Return);
        QTRY_VERIFY(!windows().isLoaded(QStringLiteral("Form6")));
        QVERIFY(dialogs().shown().isEmpty());
        QVERIFY(Passwords::isHashed(stored("PhPw")));
        QVERIFY(PhoneBook::passwordMatches(QStringLiteral("lock")));
        QVERIFY(PhoneBook::answerMatches(QStringLiteral("BOSTON")));
        QCOMPARE(stored("PWon"), QString());   // the lock waits for the check box
        QTRY_COMPARE(QApplication::focusWidget(), w<QLineEdit>("Form5", "txtSetFocusHere"));
    }

    // A screen reader presses Form7's Cancel while "You didn't input a password." is up: the window
    // stays until the box is answered, and what asked goes on in it.
    void cancelUnderItsBox()
    {
        PhoneBook::storeSecrets(QStringLiteral("LOCK"), QStringLiteral("BOSTON"));
        Settings::put(PhoneBookKeys::PWon, QStringLiteral("on"));
        windows().show(QStringLiteral("Form7"));
        QPointer<QWidget> guard(windows().find(QStringLiteral("Form7")));
        QVERIFY(guard);
        auto* cancel = w<QPushButton>("Form7", "Command2");
        bool pressed = false;
        dialogs().letEventsRun(0, [&] {
            if (!pressed && guard) {
                pressed = true;
                QAccessible::queryAccessibleInterface(cancel)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QTest::qWait(250);   // the press is animated
            }
            return true;
        });
        click("Form7", "Command1");
        QVERIFY(pressed);
        dialogs().letEventsRun(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard && guard->isVisible());
        QCOMPARE(dialogs().texts(), QStringList{"You didn't input a password."});
        windows().unload(QStringLiteral("Form7"));
    }

    // Form7: closes a loaded phone book (its close steps run), refuses an empty or wrong
    // password, opens on the right one; I Forgot takes the answer in lower case with blanks.
    void logIn()
    {
        PhoneBook::storeSecrets(QStringLiteral("LOCK"), QStringLiteral("BOSTON"));
        Settings::put(PhoneBookKeys::PWon, QStringLiteral("on"));
        QVERIFY(open());
        w<QCheckBox>("Form5", "Check1")->setChecked(true);
        fill(1, QStringLiteral("ADAMS"));
        windows().show(QStringLiteral("Form7"));
        QVERIFY(!windows().isLoaded(QStringLiteral("Form5")));
        QCOMPARE(Settings::get(PhoneBookKeys::nameKey(1)), QStringLiteral("ADAMS"));
        QCOMPARE(stored("PWon"), QStringLiteral("on"));
        auto* text1 = w<QLineEdit>("Form7", "Text1");
        auto* label2 = w<QLabel>("Form7", "Label2");
        QVERIFY(label2->isHidden());

        click("Form7", "Command1");
        type(text1, QStringLiteral("wrong"));
        WindowKeys::click(text1, Qt::Key_Return);
        QCOMPARE(dialogs().texts(), (QStringList{"You didn't input a password.",
                                                 "The password entered isn't correct. If you forgot your password click the I Forgot "
                                                 "button, or click cancel to exit."}));
        QCOMPARE(text1->text(), QString());
        dialogs().clear();

        dialogs().answerInput(QStringLiteral("dallas"));
        click("Form7", "Command3");
        QVERIFY(label2->isHidden());
        dialogs().answerInput(QStringLiteral("  boston  "));
        click("Form7", "Command3");
        QVERIFY(!label2->isHidden());
        QCOMPARE(dialogs().shown().size(), 3);
        QCOMPARE(dialogs().shown().at(0).title, QStringLiteral("SECURITY QUESTION"));
        QCOMPARE(dialogs().shown().at(1).title, QStringLiteral("ERROR - Security Question entered isn't correct"));
        type(text1, QStringLiteral("anything"));
        click("Form7", "Command1");   // verified: the box is not checked
        QVERIFY(!windows().isLoaded(QStringLiteral("Form7")));
        QVERIFY(windows().find(QStringLiteral("Form5")) && windows().find(QStringLiteral("Form5"))->isVisible());
        QCOMPARE(box(1)->text(), QStringLiteral("ADAMS"));
        windows().unload(QStringLiteral("Form5"));

        // The password itself, typed in lower case.
        windows().show(QStringLiteral("Form7"));
        type(w<QLineEdit>("Form7", "Text1"), QStringLiteral("lock"));
        click("Form7", "Command1");
        QVERIFY(windows().isLoaded(QStringLiteral("Form5")));
        QVERIFY(!windows().isLoaded(QStringLiteral("Form7")));
        windows().unload(QStringLiteral("Form5"));

        // Cancel hands the focus back to the main window.
        windows().show(QStringLiteral("Form7"));
        const int sinks = m_main->sinks;
        click("Form7", "Command2");
        QVERIFY(!windows().isLoaded(QStringLiteral("Form7")));
        QVERIFY(!windows().isLoaded(QStringLiteral("Form5")));
        QCOMPARE(m_main->sinks, sinks + 1);
    }
};

QTEST_MAIN(TestForm5)
#include "tst_form5.moc"
