// The statement window: its boxes' rules as a user meets them, Reset, the close question, Print
// and the envelope over a plain context; opened from the menu and closed by the program's own
// ways out in the running program.
#include "common/Keys.h"
#include "deposits/DepositStatement.h"
#include "deposits/frmSDS.h"
#include "platform/AnsiText.h"
#include "platform/Settings.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/Widgets.h"
#include "shell/Form1.h"

#include "support/KeyProbes.h"
#include "support/PdfTools.h"
#include "support/WindowOver.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString CloseQuestion = QStringLiteral(
    "There is Resident Data in the Resident Name field. Are you sure you want to close the Security Deposit Transmittal window?");

void seedCompany()
{
    Settings::put(CommonKeys::CompanyName, QStringLiteral("MAPLE COURT MANAGEMENT"));
    Settings::put(CommonKeys::CompanyAddress, QStringLiteral("1 MAIN ST"));
    Settings::put(CommonKeys::CompanyCity, QStringLiteral("SPRINGFIELD"));
    Settings::put(CommonKeys::CompanyState, QStringLiteral("IL"));
    Settings::put(CommonKeys::CompanyZip, QStringLiteral("62701"));
    Settings::put(CommonKeys::CompanyPhone, QStringLiteral("555-0100"));
}

// Drives the statement window's boxes as a user does.
struct StatementBoxes
{
    QWidget* m_sds = nullptr;

    template <class T = QLineEdit>
    T* c(const char* name) const
    {
        return WindowTest::child<T>(m_sds, name);
    }
    QString t(const char* name) const
    {
        if (auto* l = m_sds->findChild<QLabel*>(QLatin1String(name)))
            return l->text();
        return c(name)->text();
    }

    // Types into a box as a user does, then leaves it with Tab for `next`.
    void type(const char* box, const QString& text, const char* next = "txtResidentName")
    {
        QLineEdit* e = c(box);
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        WindowKeys::type(e, text);
        c<QWidget>(next)->setFocus(Qt::TabFocusReason);
    }
};

} // namespace

class TestFrmSDS final : public QObject, public WindowOverFixture<frmSDS>, public StatementBoxes
{
    Q_OBJECT

private:
    // The window over a plain context, active, with a company set up unless `company` is false
    // and its print jobs captured as PDF files unless `capture` is false.
    QWidget* open(bool company = true, bool capture = true)
    {
        if (company)
            seedCompany();
        if (capture) {
            Printing::Test::simulatePrinters({QStringLiteral("PDF")}, QStringLiteral("PDF"));
            Printing::Test::captureJobsIn(m_fx->scratch(QStringLiteral("jobs")));
        }
        if (!WindowOverFixture::open())
            return nullptr;
        m_sds = m_window;
        dialogs().clear();
        return m_sds;
    }

    QString copyFile(const QString& name) const
    {
        return m_fx->file(QStringLiteral("Transmittal Reports/") + name);
    }

    // A filled statement as a user types it.
    void fill(const QString& name, const QString& code, const QString& deposit, const QString& rent)
    {
        type("txtResidentName", name);
        type("txtTenantCode", code);
        type("txtStreet", QStringLiteral("9 ELM ST"));
        type("txtCity", QStringLiteral("PEORIA"));
        type("txtZipCode", QStringLiteral("61602"));
        type("txtSecurityDeposit", deposit);
        type("txtUnpaidRent", rent);
    }

    static QList<Printing::Test::CapturedJob> jobs() { return Printing::Test::capturedJobs(); }

private Q_SLOTS:
    void init()
    {
        Printing::Test::reset();
        setUpFixture();
    }
    void cleanup()
    {
        m_sds = nullptr;
        const QStringList unexpected = tearDownFixture();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
        Printing::Test::reset();
    }

    // Tab goes down the left-hand block (the keys' row last), then down the right-hand one, then
    // to the forwarding address; an amount typed shows its description button, which Tab passes.
    void tabOrder()
    {
        QVERIFY(open());
        type("txtSecurityDeposit", QStringLiteral("100"));
        QVERIFY(c<QPushButton>("cmdSecurityDeposit")->isVisible());
        c("txtResidentName")->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 60 && visited.size() < 10; ++i) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f);
            if (visited.isEmpty() || visited.last() != f->objectName())
                visited << f->objectName();
            WindowKeys::click(f, Qt::Key_Tab);
        }
        QCOMPARE(visited, (QStringList{"txtResidentName", "txtTenantCode", "txtMoveOutDate", "optYes", "txtReasonForMoving",
                                       "txtRentPaidThrough", "txtLeaseExpiration", "txtDateNoticeGiven", "txtStreet", "txtCity"}));
        c("txtSecurityDeposit")->setFocus(Qt::TabFocusReason);
        WindowKeys::click(c("txtSecurityDeposit"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), c<QWidget>("txtSecurityForfeit"));
    }

    // The forwarding address reads left to right, row by row, Print Envelope at its lower right
    // last: Tab from Zip Code goes on to it, never back up beside Street.
    void addressFrameTabOrder()
    {
        QVERIFY(open());
        type("txtStreet", QStringLiteral("9 ELM ST"), "txtStreet");
        QString hidden;
        QCOMPARE(tabWalk(c("txtStreet"), 5, &hidden), (QStringList{"txtStreet", "txtCity", "txtState", "txtZipCode", "cmdLabel"}));
        const auto at = [this](const char* name) {
            QWidget* w = c<QWidget>(name);
            return QRect(w->mapTo(m_sds, QPoint()), w->size());
        };
        QVERIFY2(at("cmdLabel").top() >= at("txtZipCode").top() && at("cmdLabel").left() >= at("txtZipCode").right(),
                 "Print Envelope stands above or left of Zip Code");
    }

    // Totals follow each box left, the results only once both groups were left; the forfeit
    // keeps its amount when tabbed through.
    void amountsAndTotals()
    {
        QVERIFY(open());
        type("txtSecurityDeposit", QStringLiteral("1000"));
        QCOMPARE(t("txtSecurityDeposit"), QStringLiteral("$1,000.00"));
        QCOMPARE(t("lblDepTotal"), QStringLiteral("$1,000.00"));
        QCOMPARE(t("lblResidentRecs"), QString());
        QVERIFY(c<QPushButton>("cmdSecurityDeposit")->isVisibleTo(m_sds));
        type("txtUnpaidRent", QStringLiteral("250"));
        QCOMPARE(t("lblTotalCharges"), QStringLiteral("$250.00"));
        QCOMPARE(t("lblResidentRecs"), QStringLiteral("$750.00"));
        QCOMPARE(t("lblBalanceDue"), QStringLiteral("$0"));

        type("txtSecurityForfeit", QStringLiteral("-200"));
        QCOMPARE(t("txtSecurityForfeit"), QStringLiteral("-$200.00"));
        QCOMPARE(t("lblDepTotal"), QStringLiteral("$800.00"));
        c("txtSecurityForfeit")->setFocus(Qt::TabFocusReason);
        c("txtResidentName")->setFocus(Qt::TabFocusReason);
        QCOMPARE(t("txtSecurityForfeit"), QStringLiteral("-$200.00"));
        QCOMPARE(t("lblDepTotal"), QStringLiteral("$800.00"));

        // Fifty cents is an amount: its description button shows.
        type("txtLateFees", QStringLiteral("0.5"));
        QCOMPARE(t("txtLateFees"), QStringLiteral("$.50"));
        QVERIFY(c<QPushButton>("cmdLateFees")->isVisibleTo(m_sds));
        // Up on a typed 5, Down to zero.
        QLineEdit* cleaning = c("txtCleaning");
        cleaning->setFocus(Qt::MouseFocusReason);
        WindowKeys::type(cleaning, QStringLiteral("5"));
        WindowKeys::click(cleaning, Qt::Key_Up);
        QCOMPARE(cleaning->text(), QStringLiteral("$6.00"));
        for (int i = 0; i < 6; ++i)
            WindowKeys::click(cleaning, Qt::Key_Down);
        QCOMPARE(cleaning->text(), QStringLiteral("$.00"));
        QVERIFY(!c<QPushButton>("cmdCleaning")->isVisibleTo(m_sds));
        c("txtResidentName")->setFocus(Qt::TabFocusReason);
        QCOMPARE(cleaning->text(), QStringLiteral("$0"));
        QVERIFY(dialogs().shown().isEmpty());

        // Typing stops at eleven characters; what the window writes is kept whole.
        type("txtCarpet", QStringLiteral("999999999999"));
        QCOMPARE(t("txtCarpet"), QStringLiteral("$99,999,999,999.00"));
    }

    // Moving the mouse over the window counts as activity for the idle log-out.
    void mouseMoveIsActivity()
    {
        QVERIFY(open());
        WindowRegistry::instance().setMoved(false);
        // The pointer comes in at one corner and moves across the window's margin to the other.
        QTest::mouseMove(m_sds, QPoint(3, 3));
        QTest::mouseMove(m_sds, QPoint(m_sds->width() - 3, m_sds->height() - 3));
        QTRY_VERIFY(WindowRegistry::instance().moved());
    }

    void notANumber()
    {
        QVERIFY(open());
        type("txtLateFees", QStringLiteral("abc"));
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("The data you inputted into the Late Fees field is not a number.")});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Error"));
        QCOMPARE(t("txtLateFees"), QString());
        QVERIFY(c("txtLateFees")->hasFocus());
    }

    // With No selected the keys notice comes each time the keys box is left without a charge;
    // a charge of fifty cents is one.
    void keysNotice()
    {
        QVERIFY(open());
        c<QRadioButton>("optNo")->click();
        QVERIFY(c("txtReasonForMoving")->hasFocus());
        type("txtKeys", QString());
        type("txtKeys", QStringLiteral("0"));
        const QString fyi = QStringLiteral(
            "FYI: You have selected NO for the All keys turned in Option, and have not inputted a Dollar value for Key charges.");
        QCOMPARE(dialogs().texts(), (QStringList{fyi, fyi}));
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("FYI: Check Dollar Value For Keys Field"));
        dialogs().clear();
        type("txtKeys", QStringLiteral(".50"));
        QVERIFY(dialogs().shown().isEmpty());
        QCOMPARE(t("txtKeys"), QStringLiteral("$.50"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("seven digits") << "txtMoveOutDate" << "1252024" << "01/25/2024" << "";
        QTest::newRow("short day") << "txtMoveOutDate" << "12/5/2024" << ""
                                   << "Your Move Out Date has an improper format. Retype with format ##/##/#### only.";
        QTest::newRow("rent paid") << "txtRentPaidThrough" << "1/5/2024" << ""
                                   << "Your Rent Paid Through Date has an improper format. Retype with format ##/##/#### only.";
        QTest::newRow("empty") << "txtLeaseExpiration" << "" << "" << "";
        QTest::newRow("notice free text") << "txtDateNoticeGiven" << "none" << "NONE" << "";
    }
    void dates()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QVERIFY(open());
        const QByteArray name = box.toLatin1();
        type(name.constData(), typed);
        QCOMPARE(t(name.constData()), shown);
        QCOMPARE(dialogs().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(dialogs().shown().first().title, QStringLiteral("Error - Improper format"));
            QVERIFY(c(name.constData())->hasFocus());
        }
    }

    // The lease fills an empty move-out date; F11, the arrows and the spinners move the date;
    // a late notice draws both notes.
    void dateHelpers()
    {
        QVERIFY(open());
        type("txtLeaseExpiration", QStringLiteral("02012025"));
        QCOMPARE(t("txtMoveOutDate"), QStringLiteral("02/01/2025"));
        type("txtLeaseExpiration", QStringLiteral("02/28/2025"));
        QCOMPARE(t("txtMoveOutDate"), QStringLiteral("02/01/2025"));
        QLineEdit* rent = c("txtRentPaidThrough");
        rent->setFocus(Qt::MouseFocusReason);
        WindowKeys::click(rent, Qt::Key_F11);
        QCOMPARE(rent->text(), QStringLiteral("12/15/2026"));
        WindowKeys::click(rent, Qt::Key_Up);
        QCOMPARE(rent->text(), QStringLiteral("12/16/2026"));
        c<QToolButton>("UpDown4Down")->click();
        c<QToolButton>("UpDown4Down")->click();
        QCOMPARE(rent->text(), QStringLiteral("12/14/2026"));
        type("txtDateNoticeGiven", QStringLiteral("03/01/2025"));
        QCOMPARE(dialogs().texts(),
                 (QStringList{QStringLiteral("FYI The Date Notice Given is after the Lease Expiration. If the tenant didn't give notice you "
                                             "can leave as is, Leave blank, or simply type none"),
                              QStringLiteral("FYI The Date Notice Given is after the Move Out date.")}));
    }

    void zipAndState_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("nine digits") << "123456789" << "12345-6789" << "";
        QTest::newRow("short") << "1234" << "1234"
                               << "You inputted into the Zip Code field only a (4) digit number. Please input a 5 digit Zip Code.";
        QTest::newRow("letters") << "abcde" << ""
                                 << "The data you inputted into the Zip Code field is not a number, or it's not in the proper format. "
                                    "Please input a 5 digit Zip Code.";
    }
    void zipAndState()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QVERIFY(open());
        type("txtZipCode", typed, "txtCity");
        QCOMPARE(t("txtZipCode"), shown);
        QCOMPARE(dialogs().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QVERIFY(c("txtZipCode")->hasFocus());
    }

    // New Jersey and Puerto Rico are both offered and taken without a word.
    void statesOffered()
    {
        QVERIFY(open());
        auto* state = c<QComboBox>("txtState");
        for (const QString& code : {QStringLiteral("NJ"), QStringLiteral("PR")}) {
            state->setFocus(Qt::MouseFocusReason);
            state->setCurrentIndex(state->findText(code));
            QVERIFY(state->currentIndex() > 0);
            c("txtCity")->setFocus(Qt::TabFocusReason);
            QCOMPARE(state->currentText(), code);
        }
        QVERIFY(dialogs().shown().isEmpty());
    }

    // Reset empties the statement, descriptions included, on OK only.
    void reset()
    {
        QVERIFY(open());
        type("txtResidentName", QStringLiteral("  jane doe "), "txtStreet");
        QCOMPARE(t("txtResidentName"), QStringLiteral("JANE DOE"));
        QVERIFY(c<QPushButton>("Command1")->isEnabled());
        type("txtStreet", QStringLiteral("9 elm st"));
        QVERIFY(c<QPushButton>("cmdLabel")->isEnabled());
        type("txtKeyDeposit", QStringLiteral("40"));
        type("txtUnpaidRent", QStringLiteral("10"));
        dialogs().answerInput(QString(60, u'K'));
        c<QPushButton>("cmdKeyDeposit")->click();
        auto* sds = qobject_cast<frmSDS*>(m_sds);
        QCOMPARE(sds->statement().custom[3], QString(50, u'K'));

        dialogs().answer(MsgAnswer::vbCancel);
        c<QPushButton>("Command2")->click();
        QCOMPARE(t("txtResidentName"), QStringLiteral("JANE DOE"));
        dialogs().answer(MsgAnswer::vbOK);
        c<QPushButton>("Command2")->click();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Reset Form"));
        QCOMPARE(t("txtResidentName"), QString());
        QCOMPARE(t("txtKeyDeposit"), QStringLiteral("$0"));
        QCOMPARE(t("lblDepTotal"), QString());
        QCOMPARE(t("lblResidentRecs"), QString());
        QCOMPARE(sds->statement().custom[3], QString());
        QVERIFY(!c<QPushButton>("Command1")->isEnabled());
        QVERIFY(!c<QPushButton>("cmdLabel")->isEnabled());
        QVERIFY(!c<QPushButton>("cmdKeyDeposit")->isVisibleTo(m_sds));
        QVERIFY(c("txtResidentName")->hasFocus());
    }

    // A resident's name asks before the window goes; No keeps it.
    void closeQuestion()
    {
        QVERIFY(open());
        type("txtResidentName", QStringLiteral("JANE DOE"));
        dialogs().answer(MsgAnswer::vbNo);
        c<QPushButton>("Command4")->click();
        QCOMPARE(dialogs().texts(), QStringList{CloseQuestion});
        QVERIFY(m_window && m_window->isVisible());
        QCOMPARE(t("txtResidentName"), QStringLiteral("JANE DOE"));
        dialogs().clear();
        dialogs().answer(MsgAnswer::vbYes);
        c<QPushButton>("Command4")->click();
        QTRY_VERIFY(!m_window);
        QCOMPARE(m_main->sinks, 1);   // the focus back on the main window
        dialogs().clear();
    }

    // Nobody is asked when the program is made to leave.
    void forcedExitAsksNothing()
    {
        QVERIFY(open());
        type("txtResidentName", QStringLiteral("JANE DOE"));
        m_main->forced = true;
        m_window->close();
        QVERIFY(dialogs().shown().isEmpty());
        QTRY_VERIFY(!m_window);
    }

    // Print writes the copy and prints the same statement under the resident's job name; the
    // message lines are read afresh for each print.
    void printWritesCopyAndPrints()
    {
        QVERIFY(open());
        fill(QStringLiteral("jane doe"), QStringLiteral("t100"), QStringLiteral("1000"), QStringLiteral("250"));
        Settings::put(CommonKeys::DepositLine1, QStringLiteral("  RETURNED WITHIN 30 DAYS.  "));
        c<QPushButton>("Command1")->click();
        QVERIFY(dialogs().shown().isEmpty());
        const QStringList copy = AnsiText::readLines(copyFile(QStringLiteral("JANE DOE.txt")));
        const auto* sds = qobject_cast<frmSDS*>(m_sds);
        QCOMPARE(copy, Deposits::copyText(Deposits::statementLines(sds->statement())));
        QVERIFY(copy.contains(QStringLiteral("    RETURNED WITHIN 30 DAYS.")));
        QCOMPARE(m_main->strSecurityDepositMessageLine1, QStringLiteral("RETURNED WITHIN 30 DAYS."));

        QCOMPARE(jobs().size(), 1);
        QCOMPARE(jobs().first().docName, QStringLiteral("Sec. Deposit Report for (JANE DOE)"));
        const QString pdf = jobs().first().file;
        QCOMPARE(PdfTools::pages(pdf), 2);   // the closing block runs on to a second page
        const QString first = PdfTools::text(pdf, 1);
        for (const char* words : {"MAPLE COURT MANAGEMENT", "Security Deposit Transmittal", "Resident(s) Name: JANE DOE",
                                  "Tenant Code: T100", "9 ELM ST", "PEORIA, 61602", "DEPOSITS AMOUNT", "$1,000.00", "$250.00",
                                  "RESIDENT RECEIVES $750.00"})
            QVERIFY2(first.contains(QLatin1String(words)), words);
        QVERIFY(PdfTools::text(pdf, 2).contains(QStringLiteral("Your objection must be sent to: MAPLE COURT MANAGEMENT")));
        // The title is centred: it starts right of the resident's label.
        const auto title = PdfTools::word(pdf, QStringLiteral("Transmittal"));
        const auto label = PdfTools::word(pdf, QStringLiteral("Resident(s)"));
        QVERIFY(title && label);
        QVERIFY(title->box.left() > label->box.left());
    }

    // Without a company nothing is written or printed, and a copy already there stays as it was.
    void companyNotSetUp()
    {
        QVERIFY(open(false));
        QFile old(copyFile(QStringLiteral("JANE DOE.txt")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("EARLIER\r\n");
        old.close();
        fill(QStringLiteral("JANE DOE"), QStringLiteral("T100"), QStringLiteral("1"), QStringLiteral("2"));
        c<QPushButton>("Command1")->click();
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral(
                                        "You have not setup your Company Information. To do so click Settings, Properties, then Change "
                                        "Company Information on the main window and follow the directions. You can't print a Security "
                                        "Deposit Transmittal until this is done.")});
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("VELMORA"));
        QVERIFY(c("txtStreet")->hasFocus());
        QVERIFY(jobs().isEmpty());
        QCOMPARE(QDir(m_fx->file(QStringLiteral("Transmittal Reports"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("JANE DOE.txt")});
        QCOMPARE(AnsiText::readAll(copyFile(QStringLiteral("JANE DOE.txt"))), QStringLiteral("EARLIER\r\n"));
    }

    // Another resident of the same name gets a copy of their own; the same resident's reprint
    // replaces theirs. Path marks never reach the file name.
    void reprints()
    {
        QVERIFY(open());
        fill(QStringLiteral("JOHN SMITH"), QStringLiteral("A1"), QStringLiteral("100"), QStringLiteral("1"));
        c<QPushButton>("Command1")->click();
        type("txtTenantCode", QStringLiteral("B2"));
        c<QPushButton>("Command1")->click();
        type("txtTenantCode", QStringLiteral("A1"));
        type("txtSecurityDeposit", QStringLiteral("300"));
        c<QPushButton>("Command1")->click();
        const QDir folder(m_fx->file(QStringLiteral("Transmittal Reports")));
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("JOHN SMITH (2).txt"), QStringLiteral("JOHN SMITH.txt")}));
        QVERIFY(AnsiText::readAll(copyFile(QStringLiteral("JOHN SMITH.txt"))).contains(QStringLiteral("$300.00")));
        const QString other = AnsiText::readAll(copyFile(QStringLiteral("JOHN SMITH (2).txt")));
        QVERIFY(other.contains(QStringLiteral("B2")) && other.contains(QStringLiteral("$100.00")));

        type("txtResidentName", QStringLiteral("A/B: C"));
        c<QPushButton>("Command1")->click();
        QVERIFY(QFile::exists(copyFile(QStringLiteral("AB C.txt"))));
        QCOMPARE(jobs().size(), 4);
        QVERIFY(dialogs().shown().isEmpty());
    }

    // A copy that can't be written is reported, and the statement still printed.
    void copyNotWritable()
    {
        QVERIFY(open());
        fill(QStringLiteral("JANE DOE"), QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("2"));
        // The folder gone and a file in its place: nothing can be written there.
        QVERIFY(QDir(m_fx->file(QStringLiteral("Transmittal Reports"))).removeRecursively());
        QFile blocker(m_fx->file(QStringLiteral("Transmittal Reports")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        c<QPushButton>("Command1")->click();
        QCOMPARE(dialogs().titles(), QStringList{QStringLiteral("Statement Copy Not Saved")});
        QCOMPARE(jobs().size(), 1);
    }

    // The folder planted as a link to another folder: the copy is refused with the folder's
    // name, nothing is written in the other folder, and the statement is still printed.
    void copyFolderALink()
    {
        QVERIFY(open());
        fill(QStringLiteral("EVIL"), QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("2"));
        const QString folder = m_fx->file(QStringLiteral("Transmittal Reports"));
        const QString outside = m_fx->scratch(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(outside, folder));
        c<QPushButton>("Command1")->click();
        QCOMPARE(dialogs().titles(), QStringList{QStringLiteral("Statement Copy Not Saved")});
        QVERIFY2(dialogs().lastText().contains(folder), qPrintable(dialogs().lastText()));
        QVERIFY(QDir(outside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(jobs().size(), 1);
    }

    // No printer: the printer error, and the copy stays.
    void noPrinter()
    {
        QVERIFY(open(true, false));
        Printing::Test::pretendNoPrinter();
        fill(QStringLiteral("JANE DOE"), QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("2"));
        c<QPushButton>("Command1")->click();
        QCOMPARE(dialogs().titles(), QStringList{QStringLiteral("Printer Error")});
        QVERIFY(QFile::exists(copyFile(QStringLiteral("JANE DOE.txt"))));
    }

    // One statement through the CUPS queue, under its job name.
    void printsOnTheCupsQueue()
    {
        if (!PdfTools::hasCupsPdfQueue())
            QSKIP("no CUPS queue named PDF");
        QVERIFY(open(true, false));
        Printing::setCurrentPrinter(QStringLiteral("PDF"));
        const QString name = QStringLiteral("CUPS CHECK %1").arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        fill(name, QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("2"));
        c<QPushButton>("Command1")->click();
        QVERIFY(dialogs().shown().isEmpty());
        QString pattern = QStringLiteral("Sec*Deposit_Report_for*") + name + QStringLiteral("*.pdf");
        pattern.replace(u' ', u'_');
        const QString found = PdfTools::cupsJobFile(pattern, since);
        QVERIFY2(!found.isEmpty(), "the job did not arrive in ~/PDF");
        // The queue re-encodes the fonts, so its text can't be read back; the job's name and pages can.
        QCOMPARE(PdfTools::pages(found), 2);
        QFile::remove(found);
    }

    // Saved copies open in the desktop's text program.
    void openSavedCopy()
    {
        QVERIFY(open());
        Shell::Recorder opened;
        const QString file = copyFile(QStringLiteral("JANE DOE.txt"));
        dialogs().answerFile(file);
        c<QPushButton>("Command5")->click();
        QCOMPARE(dialogs().shown().first().defaultText, m_fx->file(QStringLiteral("Transmittal Reports")) + u'/');
        QCOMPARE(opened.requests().size(), 1);
        QCOMPARE(opened.requests().first().target, file);
        dialogs().answerFile(QString());
        c<QPushButton>("Command5")->click();
        QCOMPARE(opened.requests().size(), 1);
    }

    // The box holding the focus is yellow, and only that one.
    void focusTurnsYellow()
    {
        QVERIFY(open());
        for (const char* name : {"txtTenantCode", "txtSecurityDeposit", "txtMoveOutDate", "txtZipCode"}) {
            QLineEdit* box = c(name);
            box->setFocus(Qt::TabFocusReason);
            QCOMPARE(box->palette().color(QPalette::Base), Widgets::FocusYellow);
            c("txtResidentName")->setFocus(Qt::TabFocusReason);
            QVERIFY(box->palette().color(QPalette::Base) != Widgets::FocusYellow);
        }
    }

    // The envelope: No. 10, the company's block and the forwarding address, after the question.
    void envelope()
    {
        QVERIFY(open());
        type("txtResidentName", QStringLiteral("JANE DOE"));
        QVERIFY(!c<QPushButton>("cmdLabel")->isEnabled());
        type("txtStreet", QStringLiteral("9 ELM ST"));
        QVERIFY(c<QPushButton>("cmdLabel")->isEnabled());
        type("txtZipCode", QStringLiteral("61602"));
        auto* state = c<QComboBox>("txtState");
        state->setCurrentIndex(state->findText(QStringLiteral("IL")));

        dialogs().answer(MsgAnswer::vbCancel);
        c<QPushButton>("cmdLabel")->click();
        QVERIFY(jobs().isEmpty());
        dialogs().answer(MsgAnswer::vbOK);
        c<QPushButton>("cmdLabel")->click();
        const QString question = QStringLiteral("Place a No. 10 size business Envelope in your printer then press ok to print, or click cancel to "
                                                "exit. The current default printer is (PDF).");
        QCOMPARE(dialogs().texts(), (QStringList{question, question}));
        QCOMPARE(dialogs().shown().first().title, QStringLiteral("Print Envelope"));
        QCOMPARE(jobs().size(), 1);
        const QString pdf = jobs().first().file;
        QCOMPARE(PdfTools::pages(pdf), 1);
        const QSizeF size = PdfTools::pageSize(pdf);
        QVERIFY2(qAbs(size.width() - 684) < 1 && qAbs(size.height() - 297) < 1, qPrintable(QString::number(size.width())));
        QStringList all;
        for (const PdfTools::Word& w : PdfTools::words(pdf))
            all << w.text;
        QCOMPARE(all.join(u' '), QStringLiteral("MAPLE COURT MANAGEMENT 1 MAIN ST SPRINGFIELD, IL 62701 JANE DOE 9 ELM ST , IL 61602"));
        const auto from = PdfTools::word(pdf, QStringLiteral("MAPLE"));
        const auto to = PdfTools::word(pdf, QStringLiteral("JANE"));
        QVERIFY(from && to);
        QVERIFY(from->box.left() < to->box.left() && from->box.top() < to->box.top());
    }

    void envelopeWithoutCompany()
    {
        QVERIFY(open(false));
        type("txtStreet", QStringLiteral("9 ELM ST"));
        c<QPushButton>("cmdLabel")->click();
        QCOMPARE(dialogs().titles(), QStringList{QStringLiteral("Please Setup Company Information")});
        QVERIFY(c("txtStreet")->hasFocus());
        QVERIFY(jobs().isEmpty());
    }

    void emptyNameClosesWithoutAsking()
    {
        QVERIFY(open());
        c<QPushButton>("Command4")->click();
        QTRY_VERIFY(!m_window);
        QVERIFY(dialogs().shown().isEmpty());
    }
};

// The window in the running program: the menu that opens it, and the program's own ways out.
class TestFrmSDSInProgram final : public WindowTestCase, public StatementBoxes
{
    Q_OBJECT

private:
    QWidget* open()
    {
        fx();
        seedCompany();
        Printing::Test::reset();
        Printing::Test::simulatePrinters({QStringLiteral("PDF")}, QStringLiteral("PDF"));
        if (!start())
            return nullptr;
        w<QAction>("mnuSDS")->trigger();
        m_sds = WindowRegistry::instance().find(QStringLiteral("frmSDS"));
        if (!m_sds)
            return nullptr;
        m_sds->activateWindow();
        if (!QTest::qWaitForWindowActive(m_sds))
            qWarning("frmSDS did not become active");
        dialogs().clear();
        return m_sds;
    }

private Q_SLOTS:
    void cleanup()
    {
        noUnexpectedBoxes();
        m_sds = nullptr;
        endTest();
        Printing::Test::reset();
    }

    // The menu item opens the window once; choosing it again brings the same one forward.
    void menuOpensTheWindow()
    {
        QVERIFY(open());
        QVERIFY(enabled("mnuSDS"));
        QCOMPARE(m_sds->windowTitle(), QStringLiteral("Security Deposit Transmittal Tallix By Velmora Software"));
        QVERIFY(m_sds->isVisible());
        QVERIFY(QDir(fixture().file(QStringLiteral("Transmittal Reports"))).exists());
        QCOMPARE(c("txtSecurityDeposit")->text(), QStringLiteral("$0"));
        QVERIFY(!c<QPushButton>("Command1")->isEnabled());
        QVERIFY(!c<QPushButton>("cmdLabel")->isEnabled());
        QVERIFY(c<QPushButton>("Command1")->toolTip().endsWith(QStringLiteral("TO PRINTER (PDF)")));
        QCOMPARE(c<QComboBox>("txtState")->count(), 53);
        w<QAction>("mnuSDS")->trigger();
        QCOMPARE(WindowRegistry::instance().loadedNames().count(QStringLiteral("frmSDS")), 1);
        QCOMPARE(WindowRegistry::instance().find(QStringLiteral("frmSDS")), m_sds);
    }

    void programClosesAsk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("alert search") << "search";
        QTest::newRow("exit step") << "exitstep";
    }
    // A search and the exit step ask as the window's Exit does; No keeps the window, and the
    // exit goes on without it.
    void programClosesAsk()
    {
        QFETCH(QString, how);
        QVERIFY(open());
        type("txtResidentName", QStringLiteral("JANE DOE"));
        const bool search = how == QLatin1String("search");
        const auto closeIt = [&] {
            if (search)
                w<QAction>("mnuRunAlertSearch")->trigger();
            else
                main()->exitProgram(Form1::ByProgram);
        };
        main()->bytExitConfirmation = 2;   // the program asks nothing of its own
        dialogs().answer(MsgAnswer::vbNo);
        closeIt();
        QCOMPARE(dialogs().texts().count(CloseQuestion), 1);
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmSDS")));
        QCOMPARE(t("txtResidentName"), QStringLiteral("JANE DOE"));
        if (!search)
            return;
        dialogs().clear();
        dialogs().answer(MsgAnswer::vbYes);
        closeIt();
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmSDS")));
        dialogs().clear();
    }
};

TW_PROGRAM_TESTS_MAIN(TestFrmSDS, TestFrmSDSInProgram)

#include "tst_frmsds.moc"
