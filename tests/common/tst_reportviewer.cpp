// The report viewer and the duplicate list, driven through their widgets with the main window
// running, and report text printed through the print routine.
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/AnsiText.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "work_orders/Form2.h"
#include "common/Program.h"
#include "common/reports/ReportFile.h"
#include "common/reports/ShowPrinter.h"
#include "common/reports/frmScreenForm.h"
#include "support/Fixture.h"
#include "support/KeyProbes.h"
#include "support/PdfTools.h"
#include "support/WindowTest.h"
#include "work_orders/WorkOrderEntry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QAccessible>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The company line every report written here begins with; the tests find it as the first shown
// line and at the head of the first printed page only.
const QString Company = u"HARBOR VIEW MANAGEMENT"_s;
// The caption most tests open the viewer with; its trailing "(3)" is a count in the caption, and
// with no ReportView passed the tests expect it to give the hint label and the double-click
// question.
const QString Screening = u"Complete list of ALL Outstanding Work Orders (3)"_s;

// A report in the frame every writer uses: one block per order number (as written, so "0012"
// stays), each with a description of `descriptionLines` lines.
void writeReport(const QString& fileName, const QString& title, const QStringList& orders, int descriptionLines = 1)
{
    // The bare name lands in the temp folder: the tests read, remove and rewrite the same report
    // through Environment::tempFile of that name.
    ReportFile file(fileName);
    file.writeHead({Company, title, u"MM/DD/YYYY"_s});
    for (const QString& id : orders) {
        // The "Work Order # " prefix is what positionOf and the double-click tests search behind;
        // the number is kept as given, so "0012" appears with its zeros.
        file.writeLine({u"Work Order # "_s + id, ReportFile::tab(30, u"Date Entered = 12/01/2026"_s)});
        file.writeLine(u"Unit Number (101)   Total Man Hours: 1.50"_s);
        // Each description line carries its own number, so no two description lines of a block are
        // the same text.
        for (int i = 0; i < descriptionLines; ++i)
            file.writeLine(u"LEAKING FAUCET IN THE KITCHEN, LINE %1"_s.arg(i + 1));
        // Ends the block; writeFoot then writes the record total, which the tests expect as "Total
        // Number Of Records: (n)" with n the count of orders, e.g. (3) for three.
        file.endRecord();
    }
    file.writeFoot();
    // Closed before any viewer opens the file, so the reader finds every byte written.
    file.close();
}

// The position of `word` behind `before` in the box's text.
int positionOf(const ReportTextView* box, const QString& before, const QString& word)
{
    // Searching the joined string finds the word only where it directly follows the prefix, not a
    // lone occurrence elsewhere.
    const QString text = box->toPlainText();
    const qsizetype at = text.indexOf(before + word);
    // Returns the offset of the word itself: with "Work Order # " (13 characters) found at 100,
    // the result is 113; -1 when absent, which the callers reject with at > 0.
    return at < 0 ? -1 : int(at + before.size());
}

void doubleClick(ReportTextView* box, int position)
{
    // The caret is set first so cursorRect gives where that character is drawn.
    ReportTextView::Cursor c = box->textCursor();
    c.setPosition(position);
    box->setTextCursor(c);
    // A report longer than the view could put the position outside the viewport, where the click
    // would miss.
    box->ensureCursorVisible();
    const QRect caret = box->cursorRect(c);
    // Three pixels right of the caret's left edge lands inside the first character, so the word
    // taken is this one and not the space before it.
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(caret.left() + 3, caret.center().y()));
}

ReportView view(bool workOrders, bool hint, bool exportButton = false)
{
    // Only the three flags are set; focusWindow and focusControl keep their defaults unless a test
    // fills them, as focusGoesBackByCaption does.
    ReportView v;
    v.workOrders = workOrders;
    v.hint = hint;
    v.exportButton = exportButton;
    return v;
}

// A window of another subsystem, standing in with the box that a list hands the focus back to.
QWidget* standIn(const QString& window, const QString& box)
{
    // The window is named as the real one would be, so the viewer can find it by name through the
    // registry.
    auto* w = new QWidget;
    w->setObjectName(window);
    auto* edit = new QLineEdit(w);
    edit->setObjectName(box);
    // The test puts the focus on this second edit before the viewer closes, so a move to the named
    // box is visible.
    new QLineEdit(w);   // somewhere else for the focus to be
    // Registered before it is shown, so a lookup by window name finds it while the viewer is open.
    WindowRegistry::instance().add(w);
    w->show();
    return w;
}

} // namespace

// Drives the report viewer and the duplicate list through their widgets, with the main window
// started over a fresh fixture for each test and dialogs answered from a script.
class TestReportViewer final : public QObject
{
    Q_OBJECT

private:
    // Made new by each start() and destroyed by cleanup(), so every test gets its own database and
    // scratch files.
    std::unique_ptr<Fixture> m_fx;

    // Valid only after start(); queued answers and shown boxes live in the fixture.
    ScriptedDialogs& dialogs() { return m_fx->dialogs(); }

    // The main window over `orders` work orders numbered 1 to `orders`.
    Form1* start(int orders = 40)
    {
        // A fresh fixture per test keeps the table and dialog records of one test out of the next.
        m_fx = std::make_unique<Fixture>();
        {
            // The Database object ends with this block, before the main window starts and loads
            // the rows.
            Database work;
            m_fx->openWork(work);
            // OrderIDs run 1 to orders, so with the default 40 the highest is 40 and 41 is past
            // the count.
            for (int i = 1; i <= orders; ++i)
                work.exec(u"INSERT INTO Tickwell (OrderID, UnitNumber, WorkOrder, DateEntered) VALUES (?, ?, ?, ?)"_s,
                          {i, u"U-%1"_s.arg(i), u"ORDER %1"_s.arg(i), u"12/01/2026"_s});
        }
        Form1* main = WindowTest::startToMainWindow();
        // Dialogs shown while the program starts are cleared, so the tests count only their own.
        dialogs().clear();
        return main;
    }

    // Null once the viewer is closed; the tests use !viewer() to see that it went away.
    static frmScreenForm* viewer() { return WindowRegistry::instance().find<frmScreenForm>(u"frmScreenForm"_s); }
    static Form2* dupeList() { return WindowRegistry::instance().find<Form2>(u"Form2"_s); }
    static QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // The tooltip as the mouse resting on the widget shows it.
    static QString shownTip(QWidget* w)
    {
        // The ToolTip event comes first so a widget that sets its tip on hover has done so before
        // toolTip() is read.
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(w, &hover);
        return w->toolTip();
    }

    void noSurprises()
    {
        // A box the script did not expect, or an answer queued but never used, fails the test
        // here.
        QVERIFY2(dialogs().unexpected().isEmpty(), qPrintable(dialogs().unexpected().join(u'\n')));
        QCOMPARE(dialogs().pending(), 0);
    }

private Q_SLOTS:
    void init()
    {
        // Every test starts with two simulated printers, PDF the current one; the print tooltips
        // and seeds expect "PDF".
        Printing::Test::reset();
        Printing::Test::simulatePrinters({u"PDF"_s, u"Office Laser"_s}, u"PDF"_s);
    }

    void cleanup()
    {
        // The program closes before the print hook and printers are reset and the fixture goes, so
        // no window outlives what it uses.
        WindowTest::closeProgram();
        setPrintDialogHook({});
        Printing::Test::reset();
        m_fx.reset();
    }

    void showsTheReport()
    {
        QVERIFY(start());
        // Three orders, matching the "(3)" footer and the caption.
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, {u"7"_s, u"12"_s, u"123"_s});
        frmScreenForm* v = frmScreenForm::showReport(Screening);
        QVERIFY(v && v->isVisible());
        QCOMPARE(v->windowTitle(), Screening);
        // The shown text holds plain '\n' line ends, so splitting on '\n' gives the report's
        // lines.
        const QStringList lines = v->textBox()->toPlainText().split(u'\n');
        QCOMPARE(lines.first(), Company);
        QCOMPARE(lines.at(3), u"Complete list of ALL Outstanding Work Orders"_s);
        QCOMPARE(lines.last(), u"Total Number Of Records: (3)"_s);
        QVERIFY(v->textBox()->isReadOnly());
        // Font families are compared as resolved, so the test holds where the system substitutes
        // the font.
        QCOMPARE(QFontInfo(v->textBox()->font()).family(), QFontInfo(QFont(u"Courier New"_s)).family());
        QVERIFY(!v->findChild<QLabel*>(u"Label1"_s)->isHidden());
        QVERIFY(button(v, "Command2")->isHidden());
        // The tooltip names the current printer, PDF as init() set it.
        QCOMPARE(shownTip(button(v, "Command1")), u"Click to Print Report to Printer (PDF)"_s);
        // 40 is the highest OrderID start() inserted.
        QCOMPARE(v->highestWorkOrder(), qint64(40));

        // A list of something else: no hint, no tooltip; a missing file: an empty window.
        QFile::remove(Environment::tempFile(u"report.vlm"_s));
        v = frmScreenForm::showReport(u"Complete list of All Categories"_s, view(false, false));
        QVERIFY(v->findChild<QLabel*>(u"Label1"_s)->isHidden());
        QCOMPARE(v->textBox()->toolTip(), QString());
        QCOMPARE(v->textBox()->toPlainText(), QString());
        // Showing a second report leaves one viewer loaded, not two.
        QCOMPARE(WindowRegistry::instance().loadedNames().count(u"frmScreenForm"_s), 1);
        noSurprises();
    }

    void aLargeReportLoadsWhole()
    {
        // No orders in the table; the report's size alone is tested.
        QVERIFY(start(0));
        QStringList orders;
        for (int i = 1; i <= 4000; ++i)
            orders << QString::number(i);
        // 4,000 blocks of five or more lines each give tens of thousands of lines, so reading
        // takes more than one step.
        writeReport(u"report.vlm"_s, u"Big"_s, orders, 3);
        frmScreenForm* v = frmScreenForm::showReport(u"Big (4,000)"_s);
        // The window is up before the file is read through.
        QVERIFY(v->isLoading());   // the rest comes in while the window is up
        QTRY_VERIFY_WITH_TIMEOUT(!v->isLoading(), 20000);
        // The expected text comes from the file itself, line ends made '\n' and the final one
        // dropped, as the viewer shows it.
        QString expected = AnsiText::readAll(Environment::tempFile(u"report.vlm"_s));
        expected.replace(u"\r\n"_s, u"\n"_s);
        expected.chop(1);
        QCOMPARE(v->textBox()->toPlainText(), expected);
        QCOMPARE(v->textBox()->lineText(0), Company);

        // A search started while it loads still sees the end.
        writeReport(u"report.vlm"_s, u"Big"_s, orders, 3);
        v = frmScreenForm::showReport(u"Big (4,000)"_s);
        QVERIFY(v->isLoading());
        // The search is given in upper case; the match shown keeps the file's own case, "Records:
        // (4,000)", so the find ignores case.
        v->findChild<QLineEdit*>(u"txtSearch"_s)->setText(u"RECORDS: (4,000)"_s);
        button(v, "cmdFindText")->click();
        // The find reached the footer at the very end even though the load had not finished.
        QCOMPARE(v->textBox()->textCursor().selectedText(), u"Records: (4,000)"_s);
        noSurprises();
    }

    // 200,000 lines: the find started while the report still comes in reaches its last line,
    // shows the match highlighted, and the keys reach both ends.
    void aLongReportFindsItsLastLine()
    {
        QVERIFY(start(0));
        const int lines = 200000;
        {
            // Written with the text writer directly, with no head or foot, so line i holds order i
            // + 1 and the word sought is only on the last line.
            AnsiTextWriter out(Environment::tempFile(u"report.vlm"_s));
            for (int i = 0; i + 1 < lines; ++i)
                out.writeLine(u"Work Order # %1   LEAKING FAUCET IN THE KITCHEN"_s.arg(i + 1));
            out.writeLine(u"Total Number Of Records: (199,999)   CHECKED BY ZEPHYRINE"_s);
            out.close();
        }
        frmScreenForm* v = frmScreenForm::showReport(u"Big (199,999)"_s);
        // Keys typed before the window is active would go elsewhere.
        QVERIFY(QTest::qWaitForWindowActive(v));   // the keys go to it once the window system made it active
        ReportTextView* box = v->textBox();
        QVERIFY(v->isLoading());
        // The first line is there while the rest is still coming in.
        QCOMPARE(box->lineText(0), u"Work Order # 1   LEAKING FAUCET IN THE KITCHEN"_s);

        auto* search = v->findChild<QLineEdit*>(u"txtSearch"_s);
        // Typed lower case; Return in the search box starts the find.
        WindowKeys::type(search, u"zephyr"_s);
        WindowKeys::click(search, Qt::Key_Return);
        QCOMPARE(box->textCursor().selectedText(), u"ZEPHYR"_s);
        // The match is on the last line, index lines - 1 = 199,999.
        QCOMPARE(box->lineOf(box->textCursor().selectionStart()), lines - 1);
        // After a find the focus moves to the text box.
        QCOMPARE(v->focusWidget(), box);
        // In view and drawn in the highlight.
        const QRect match = box->characterRect(box->textCursor().selectionStart()).united(box->characterRect(box->textCursor().selectionEnd() - 1));
        QVERIFY2(box->viewport()->rect().contains(match), "the match is not scrolled into view");
        // The grab may be larger than the viewport on a scaled display, so each point is scaled
        // into the image before its colour is read.
        const QImage shown = box->viewport()->grab().toImage();
        const QColor highlight = box->palette().color(QPalette::Active, QPalette::Highlight);
        int lit = 0;
        for (int x = match.left(); x <= match.right(); ++x)
            for (int y = match.top(); y <= match.bottom(); ++y)
                lit += shown.pixelColor(x * shown.width() / box->viewport()->width(), y * shown.height() / box->viewport()->height()) == highlight;
        // More than a third of the match's area must be exactly the highlight colour; glyph pixels
        // cover the rest.
        QVERIFY2(lit > match.width() * match.height() / 3, "the match is not drawn highlighted");

        // The only match is on the last line, so the next click finds nothing and the "Text Not
        // Found." box is the only one shown.
        button(v, "cmdFindText")->click();   // no second one
        QCOMPARE(dialogs().texts(), QStringList{u"Text Not Found."_s});
        QTRY_VERIFY(!v->isLoading());   // the rest came in meanwhile
        // Once loaded, the box holds all 200,000 lines.
        QCOMPARE(box->lineCount(), lines);

        box->setFocus();
        // Ctrl+Home puts the caret at 0 and the scroll bar at the top.
        WindowKeys::click(box, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(box->textCursor().position(), 0);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        WindowKeys::click(box, Qt::Key_PageDown);
        const int page = box->lineOf(box->textCursor().position());
        QVERIFY(page > 5);
        // The scroll bar counts lines: after PageDown its value equals the caret's line.
        QCOMPARE(box->verticalScrollBar()->value(), page);
        WindowKeys::click(box, Qt::Key_PageUp);
        QCOMPARE(box->textCursor().position(), 0);
        WindowKeys::click(box, Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End puts the caret after the last character, at characterCount().
        QCOMPARE(box->textCursor().position(), box->characterCount());
        QCOMPARE(box->verticalScrollBar()->value(), box->verticalScrollBar()->maximum());
        // A maximum this close to the line count means the range is in lines, with at most about
        // 100 lines on a page.
        QVERIFY(box->verticalScrollBar()->maximum() > lines - 100);
        noSurprises();
    }

    // A selection made with the mouse or the keys is what Copy puts on the clipboard.
    void selectionIsCopied()
    {
        QVERIFY(start());
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, {u"7"_s, u"12"_s});
        frmScreenForm* v = frmScreenForm::showReport(Screening);
        QVERIFY(QTest::qWaitForWindowActive(v));   // the keys go to it once the window system made it active
        ReportTextView* box = v->textBox();
        const QString text = box->toPlainText();
        // "Unit Number" starts its line, and "Total Man Hours" is further along that same line.
        const int from = int(text.indexOf(u"Unit Number"_s));
        const int to = int(text.indexOf(u"Total Man Hours"_s));
        // One pixel right of the caret's centre makes the hit resolve to that position, not the
        // one before it.
        const QPoint a = box->cursorRect(ReportTextView::Cursor(box, from, from)).center() + QPoint(1, 0);
        const QPoint b = box->cursorRect(ReportTextView::Cursor(box, to, to)).center() + QPoint(1, 0);
        QTest::mousePress(box->viewport(), Qt::LeftButton, Qt::NoModifier, a);
        // Built by hand so the move carries the held left button, as a drag does.
        QMouseEvent drag(QEvent::MouseMove, b, box->viewport()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &drag);
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, Qt::NoModifier, b);
        QCOMPARE(box->textCursor().selectedText(), text.mid(from, to - from));
        // Ctrl+C copies the selection exactly as selectedText() gives it.
        WindowKeys::click(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(from, to - from));

        // Shift and the arrows carry it over a line end.
        WindowKeys::click(box, Qt::Key_Down, Qt::ShiftModifier);
        WindowKeys::click(box, Qt::Key_Home, Qt::ShiftModifier);
        // The start of the line after the one holding `from`.
        const int lineAfter = box->lineStart(box->lineOf(from) + 1);
        QCOMPARE(box->textCursor().selectedText(), text.mid(from, lineAfter - from));
        QVERIFY(box->textCursor().selectedText().endsWith(u'\n'));
        // Ctrl+A then Ctrl+C puts the whole text on the clipboard, and the shown text stays the
        // same.
        WindowKeys::click(box, Qt::Key_A, Qt::ControlModifier);
        WindowKeys::click(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(box->toPlainText(), text);
        noSurprises();
    }

    // A screen reader gets the whole text, a line, the caret and the selection, and can select.
    void readsToAScreenReader()
    {
        QVERIFY(start());
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, {u"7"_s, u"12"_s});
        frmScreenForm* v = frmScreenForm::showReport(Screening);
        ReportTextView* box = v->textBox();
        const QString text = box->toPlainText();
        // The box gives a text interface to assistive tools, read-only and named "Report".
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        QVERIFY(a && a->textInterface());
        QAccessibleTextInterface* t = a->textInterface();
        QVERIFY(a->state().readOnly);
        QCOMPARE(a->text(QAccessible::Name), u"Report"_s);
        // Characters counted as in the shown text, one per line end.
        QCOMPARE(t->characterCount(), int(text.size()));
        QCOMPARE(t->text(0, t->characterCount()), text);

        const int unit = int(text.indexOf(u"Unit Number (101)"_s));
        int s = -1;
        int e = -1;
        // "Unit Number" starts its line, so the line around unit + 3 begins at unit and holds the
        // whole line.
        QCOMPARE(t->textAtOffset(unit + 3, QAccessible::LineBoundary, &s, &e), u"Unit Number (101)   Total Man Hours: 1.50"_s);
        QCOMPARE(s, unit);
        // Offset unit + 6 falls inside "Number" ("Unit " is five characters); trimmed because the
        // word's range may take a following space.
        QCOMPARE(t->textAtOffset(unit + 6, QAccessible::WordBoundary, &s, &e).trimmed(), u"Number"_s);
        QCOMPARE(t->textAtOffset(unit, QAccessible::CharBoundary, &s, &e), u"U"_s);
        // The lines before and after match the box's own line lookup, one line up and one down.
        QCOMPARE(t->textBeforeOffset(unit + 3, QAccessible::LineBoundary, &s, &e), box->lineText(box->lineOf(unit) - 1));
        QCOMPARE(t->textAfterOffset(unit + 3, QAccessible::LineBoundary, &s, &e), box->lineText(box->lineOf(unit) + 1));

        // The find's match is the selection, its end the caret.
        auto* search = v->findChild<QLineEdit*>(u"txtSearch"_s);
        // The find ignores case: "MAN HOURS" matches "Man Hours", nine characters.
        search->setText(u"MAN HOURS"_s);
        button(v, "cmdFindText")->click();
        const int match = int(text.indexOf(u"Man Hours"_s));
        QCOMPARE(t->selectionCount(), 1);
        t->selection(0, &s, &e);
        QCOMPARE(s, match);
        QCOMPARE(e, match + 9);
        // The selection runs over the match and the caret sits at its end, match + 9.
        QCOMPARE(t->cursorPosition(), match + 9);

        // A selection set through the interface reaches the box's cursor.
        t->setSelection(0, unit, unit + 4);
        QCOMPARE(box->textCursor().selectedText(), u"Unit"_s);
        // Moving the caret through the interface clears the selection.
        t->setCursorPosition(2);
        QCOMPARE(t->selectionCount(), 0);
        QCOMPARE(box->textCursor().position(), 2);
        const QRect r = t->characterRect(unit);
        // A point a quarter of a width left of the character's centre is in its left half, so it
        // maps to that character's offset.
        QCOMPARE(t->offsetAtPoint(r.center() - QPoint(r.width() / 4, 0)), unit);
        noSurprises();
    }

    void findNextAndRestart()
    {
        QVERIFY(start());
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, {u"7"_s, u"12"_s, u"123"_s});
        frmScreenForm* v = frmScreenForm::showReport(Screening);
        QVERIFY(QTest::qWaitForWindowActive(v));   // the keys go to it once the window system made it active
        auto* search = v->findChild<QLineEdit*>(u"txtSearch"_s);
        QPushButton* find = button(v, "cmdFindText");
        ReportTextView* box = v->textBox();
        const QString text = box->toPlainText();
        // The start of the selection is where the current match begins.
        const auto matchAt = [&] { return box->textCursor().selectionStart(); };

        WindowKeys::type(search, u"faucet"_s);
        // The search box turns typed letters into upper case.
        QCOMPARE(search->text(), u"FAUCET"_s);   // typed upper case
        WindowKeys::click(search, Qt::Key_Return);   // Enter finds
        // After a match the button becomes Next, with a tooltip saying so.
        QCOMPARE(find->text(), u"&Next"_s);
        QCOMPARE(find->toolTip(), u"Click Again to find the next match"_s);
        // The first FAUCET is in order 7's description, the first block.
        const int first = text.indexOf(u"FAUCET"_s);
        QCOMPARE(matchAt(), first);
        QCOMPARE(box->textCursor().selectedText(), u"FAUCET"_s);
        find->click();
        // Each Next starts after the current match, here the FAUCET of order 12.
        QCOMPARE(matchAt(), text.indexOf(u"FAUCET"_s, first + 1));
        WindowKeys::click(box, Qt::Key_Return);   // Enter in the text goes on with Next
        // Return in the text box also goes on to the next match; with three orders this is the
        // last one.
        QCOMPARE(matchAt(), text.lastIndexOf(u"FAUCET"_s));
        QVERIFY(dialogs().texts().isEmpty());

        // Past the last match: the box is shown, the button goes back to Find and the search text
        // is kept.
        find->click();   // past the last one
        QCOMPARE(dialogs().texts(), QStringList{u"Text Not Found."_s});
        QCOMPARE(dialogs().lastShown().title, u"Not Found"_s);
        QCOMPARE(dialogs().lastShown().icon, MsgIcon::Information);
        QCOMPARE(find->text(), u"&Find"_s);
        QCOMPARE(search->text(), u"FAUCET"_s);
        // After "Text Not Found." the next find starts again at the top.
        find->click();   // and again from the top
        QCOMPARE(matchAt(), first);

        // A changed search text starts from the top, not after the last match.
        search->setText(u"UNIT NUMBER"_s);   // another text starts at the top
        find->click();
        QCOMPARE(matchAt(), text.indexOf(u"Unit Number"_s));
        // Clearing the search text turns the button back to Find; finding with it empty gives the
        // error box.
        search->clear();
        QCOMPARE(find->text(), u"&Find"_s);
        find->click();
        QCOMPARE(dialogs().lastText(), u"The Search Text Box is Empty."_s);
        QCOMPARE(dialogs().lastShown().title, u"Error - Empty Field"_s);
        QCOMPARE(box->toPlainText(), text);
        noSurprises();

        // The duplicate list: Enter in its search box does nothing, and no match empties the box.
        writeReport(u"dupe.vlm"_s, u"Complete list of ALL Outstanding Work Orders for Unit Number 101"_s, {u"7"_s});
        Form2* d = Form2::showDupeList(*mainWindow(), u"Complete list of ALL Outstanding Work Orders for Unit Number 101"_s, {});
        QVERIFY(QTest::qWaitForWindowActive(d));   // the keys go to it once the window system made it active
        auto* dupeSearch = d->findChild<QLineEdit*>(u"txtSearch"_s);
        WindowKeys::type(dupeSearch, u"nothing like it"_s);
        WindowKeys::click(dupeSearch, Qt::Key_Return);
        // The two boxes are the viewer's earlier ones; Return in the duplicate list's search box
        // added none.
        QCOMPARE(dialogs().texts().size(), 2);
        button(d, "cmdFindText")->click();
        QCOMPARE(dialogs().lastText(), u"Text Not Found."_s);
        // The duplicate list's not-found box has no icon and the default title, and it empties its
        // search box.
        QCOMPARE(dialogs().lastShown().icon, MsgIcon::None);
        QCOMPARE(dialogs().lastShown().title, Dialogs::effectiveTitle(QString()));
        QCOMPARE(dupeSearch->text(), QString());
        noSurprises();
    }

    void doubleClickOpensAWorkOrder_data()
    {
        // The caption and flags the viewer is opened with; the rows show that the caption decides
        // whether a double-click asks.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("workOrders");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QString>("written");   // the number as the report writes it
        QTest::addColumn<QString>("clicked");   // the word double-clicked, behind "Work Order # "
        QTest::addColumn<QString>("asked");     // the number in the question; empty: nothing happens

        // Row 12: order 12 of 40 is asked about.
        QTest::newRow("number 12 of 40") << Screening << true << true << "12" << "12" << "12";
        // Written as "0012" but asked as "12": leading zeros are dropped from the question.
        QTest::newRow("leading zeros go") << Screening << true << true << "0012" << "0012" << "12";
        QTest::newRow("the last one") << Screening << true << true << "40" << "40" << "40";
        // 41 is past the 40 orders in the table, so nothing is asked.
        QTest::newRow("past the count") << Screening << true << true << "41" << "41" << "";
        // The hint off still asks: the hint only controls the label.
        QTest::newRow("phone list without its hint") << "Complete Phone List" << true << false << "12" << "12" << "12";
        // A word that is not a number asks nothing.
        QTest::newRow("not a number") << Screening << true << true << "12" << "Order" << "";
        // With the flags set, these captions still ask nothing.
        QTest::newRow("all invoices") << "Complete list of ALL Invoices" << true << true << "12" << "12" << "";
        QTest::newRow("purchase orders") << "Complete list of ALL Purchase Orders" << true << false << "12" << "12" << "";
        QTest::newRow("categories") << "Complete list of All Categories" << true << false << "12" << "12" << "";
        QTest::newRow("a counted caption of no work orders")
            << "Complete list of All Category Types (3)" << false << false << "12" << "12" << "";
    }

    void doubleClickOpensAWorkOrder()
    {
        QFETCH(QString, caption);
        QFETCH(bool, workOrders);
        QFETCH(bool, hint);
        QFETCH(QString, written);
        QFETCH(QString, clicked);
        QFETCH(QString, asked);
        Form1* main = start();
        QVERIFY(main);
        // The number the main window shows before, to check nothing changed when nothing is asked.
        const QString shownBefore = WindowTest::caption(main, u"txtWorkOrderNumber"_s);
        // Order 3 comes first, so the one clicked is not the first block of the report.
        writeReport(u"report.vlm"_s, u"Report"_s, {u"3"_s, written});
        frmScreenForm* v = frmScreenForm::showReport(caption, view(workOrders, hint));
        // For the "Order" row, the number is found and eight characters back is taken: "Order # "
        // is eight long, so with the number at p, p - 8 is the "O" of "Order".
        const int at = positionOf(v->textBox(), u"Work Order # "_s, clicked == u"Order"_s ? written : clicked)
                       - (clicked == u"Order"_s ? 8 : 0);
        QVERIFY(at > 0);
        // An answer is queued only when a question is expected; one left unused would fail
        // noSurprises.
        if (!asked.isEmpty())
            dialogs().answer(MsgAnswer::vbYes);
        doubleClick(v->textBox(), at);

        if (asked.isEmpty()) {
            QVERIFY(dialogs().shown().isEmpty());
            QVERIFY(viewer());
            QCOMPARE(WindowTest::caption(main, u"txtWorkOrderNumber"_s), shownBefore);
            noSurprises();
            return;
        }
        // The question names the number with leading zeros gone; title "View Record # n?", buttons
        // Yes and No.
        QCOMPARE(dialogs().texts(), QStringList{u"Would you like to view Work Order record # "_s + asked});
        QCOMPARE(dialogs().shown().first().title, u"View Record # "_s + asked + u'?');
        QCOMPARE(dialogs().shown().first().buttons, MsgButtons::YesNo);
        // A Yes closes the viewer.
        QTRY_VERIFY(!viewer());
        // The number goes into txtSetFocusToMe and the shown number, the browse record moves to
        // that OrderID, and the focus goes to txtCompletedDate.
        QCOMPARE(WindowTest::caption(main, u"txtSetFocusToMe"_s), asked);
        QCOMPARE(WindowTest::caption(main, u"txtWorkOrderNumber"_s), asked);
        QCOMPARE(main->rsBrowse->value(u"OrderID"_s).toInt(), asked.toInt());
        QCOMPARE(main->focusWidget(), main->findChild<QWidget*>(u"txtCompletedDate"_s));
        noSurprises();
    }

    void doubleClickLeavesTheOrderShown()
    {
        Form1* main = start();
        QVERIFY(main);
        writeReport(u"report.vlm"_s, u"Report"_s, {u"12"_s});
        const QString shown = WindowTest::caption(main, u"txtWorkOrderNumber"_s);
        // The main window opens on the last order, 40.
        QCOMPARE(shown, u"40"_s);

        // No: nothing changes.
        frmScreenForm* v = frmScreenForm::showReport(Screening);
        // No leaves the viewer open and the order shown as it was.
        dialogs().answer(MsgAnswer::vbNo);
        doubleClick(v->textBox(), positionOf(v->textBox(), u"# "_s, u"12"_s));
        QCOMPARE(dialogs().texts().size(), 1);
        QVERIFY(viewer());
        QCOMPARE(WindowTest::caption(main, u"txtWorkOrderNumber"_s), shown);

        // A new order being typed is not thrown away for another one.
        main->setAddMode(true);
        WindowTest::control<QPlainTextEdit>(main, u"txtWorkOrderToBeDone"_s)->setPlainText(u"NEW LEAK"_s);
        doubleClick(v->textBox(), positionOf(v->textBox(), u"# "_s, u"12"_s));
        QCOMPARE(dialogs().lastText(),
                 u"A new work order is being entered. Save it or cancel it before you view Work Order record # 12."_s);
        QVERIFY(viewer());
        QVERIFY(main->isAddMode());
        QCOMPARE(WindowTest::control<QPlainTextEdit>(main, u"txtWorkOrderToBeDone"_s)->toPlainText(), u"NEW LEAK"_s);
        // txtSetFocusToMe carries the number to the lookup, as the Yes path above shows.
        WindowTest::setCaption(main, u"txtSetFocusToMe"_s, u"12"_s);
        // The lookup called directly also keeps the new order and the record at 40.
        WorkOrderEntry::of(*main)->fncFindWorkOrderFromReportScreens();   // nor by any other caller
        QCOMPARE(WindowTest::control<QPlainTextEdit>(main, u"txtWorkOrderToBeDone"_s)->toPlainText(), u"NEW LEAK"_s);
        QCOMPARE(main->rsBrowse->value(u"OrderID"_s).toInt(), 40);
        main->setAddMode(false);

        // A number not in the table: the order shown stays current.
        WindowTest::setCaption(main, u"txtSetFocusToMe"_s, u"77"_s);
        WorkOrderEntry::of(*main)->fncFindWorkOrderFromReportScreens();
        QCOMPARE(main->rsBrowse->value(u"OrderID"_s).toInt(), 40);
        QCOMPARE(WindowTest::caption(main, u"txtWorkOrderNumber"_s), shown);
        QVERIFY(!viewer());
        noSurprises();
    }

    void dupeListOpensOnlyInAddMode()
    {
        Form1* main = start();
        QVERIFY(main);
        int opened = 0;
        QString carried;
        const QString caption = u"Complete list of ALL Outstanding Work Orders for Unit Number 101"_s;
        writeReport(u"dupe.vlm"_s, caption, {u"0012"_s, u"41"_s});
        // The callback counts openings and keeps the number it is handed.
        Form2* d = Form2::showDupeList(*main, caption, [&](const QString& number) {
            ++opened;
            carried = number;
        });
        QVERIFY(QTest::qWaitForWindowActive(d));   // the keys go to it once the window system made it active
        auto* box = d->findChild<ReportTextView*>(u"rcDupeList"_s);
        QVERIFY(box);

        // Outside add mode a double-click asks nothing.
        doubleClick(box, positionOf(box, u"# "_s, u"0012"_s));   // not adding: nothing
        QVERIFY(dialogs().shown().isEmpty());

        main->setAddMode(true);
        // 41 is past the 40 orders: nothing asked, even in add mode.
        doubleClick(box, positionOf(box, u"# "_s, u"41"_s));   // past the count: nothing
        QVERIFY(dialogs().shown().isEmpty());
        dialogs().answer(MsgAnswer::vbYes);
        // Unlike the viewer, the duplicate list keeps "0012" as written in its question and hands
        // that to the callback.
        doubleClick(box, positionOf(box, u"# "_s, u"0012"_s));
        QCOMPARE(dialogs().texts(), QStringList{u"Would you like to view Work Order record # 0012, and Cancel this new work order?"_s});
        QCOMPARE(dialogs().shown().first().title, u"View Record # 0012?"_s);
        QCOMPARE(opened, 1);
        QCOMPARE(carried, u"0012"_s);

        // Typing in the list gives the notice with the critical icon.
        WindowKeys::type(box, u"x"_s);   // typing: the notice with the error icon
        QCOMPARE(dialogs().lastText(),
                 u"You can't type in this area. You can only double click the Work Order # to go to that record."_s);
        QCOMPARE(dialogs().lastShown().icon, MsgIcon::Critical);
        main->setAddMode(false);
        noSurprises();
    }

    void typingNotices_data()
    {
        // The notice expected per caption, shown once for each key that would change the text.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QString>("notice");   // empty: none
        QTest::newRow("work orders")
            << Screening << true << "You can't type in this area. You can only double click the Work Order # to go to that record.";
        // A list of categories gives the short notice.
        QTest::newRow("categories") << "Complete list of All Categories" << false << "You can't type in this area.";
        // Unpaid invoices give no notice at all.
        QTest::newRow("invoices") << "Complete list of ALL Unpaid Invoices" << false << "";
    }

    void typingNotices()
    {
        QFETCH(QString, caption);
        QFETCH(bool, hint);
        QFETCH(QString, notice);
        QVERIFY(start());
        writeReport(u"report.vlm"_s, u"Report"_s, {u"1"_s});
        frmScreenForm* v = frmScreenForm::showReport(caption, view(true, hint));
        QVERIFY(QTest::qWaitForWindowActive(v));   // the keys go to it once the window system made it active
        const QString before = v->textBox()->toPlainText();
        // A click first gives the box the focus, so the keys reach it.
        QTest::mouseClick(v->textBox()->viewport(), Qt::LeftButton);
        WindowKeys::type(v->textBox(), u"a"_s);
        WindowKeys::click(v->textBox(), Qt::Key_Backspace);
        WindowKeys::click(v->textBox(), Qt::Key_Down);   // moving about is no typing
        WindowKeys::click(v->textBox(), Qt::Key_C, Qt::ControlModifier);
        // "a" and Backspace each give the notice; Down and Ctrl+C only move or copy and give none,
        // hence two copies.
        const QStringList notices = notice.isEmpty() ? QStringList() : QStringList{notice, notice};
        QCOMPARE(dialogs().texts(), notices);
        for (const auto& box : dialogs().shown())
            QCOMPARE(box.title, u"Input Error"_s);
        // No key changed the text.
        QCOMPARE(v->textBox()->toPlainText(), before);
        noSurprises();
    }

    void focusGoesBackByCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window");   // a stand-in window with the box; empty: none
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("sinkEnabled");
        QTest::addColumn<QString>("focused");   // "window", "sink" or "" (nowhere new)
        QTest::addColumn<bool>("named");        // the caller names the box itself
        // These lists hand the focus back to a named box of another window when that window is
        // open.
        QTest::newRow("purchase orders") << "Complete list of ALL Purchase Orders" << "Form24" << "Text89" << true << "window" << false;
        QTest::newRow("paid invoices") << "Complete list of All Paid Invoices" << "Form13" << "Text70" << true << "window" << false;
        // Its window is not open, so the focus stays where it was.
        QTest::newRow("its window closed") << "Complete list of All Inventory Parts" << "" << "" << true << "" << false;
        // The screening report sends the focus to the main window's txtSetFocusToMe.
        QTest::newRow("screening report") << Screening << "" << "" << true << "sink" << false;
        // With the sink disabled the focus stays on txtUnitNumber.
        QTest::newRow("screening, sink disabled") << Screening << "" << "" << false << "" << false;
        // The ReportView names the window and box; the flags are then false.
        QTest::newRow("a list named by its caller")
            << "Complete list of All Category Types (3)" << "Form40" << "Text1" << true << "window" << true;
    }

    void focusGoesBackByCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(bool, sinkEnabled);
        QFETCH(QString, focused);
        QFETCH(bool, named);
        Form1* main = start();
        QVERIFY(main);
        // The sink and a baseline: txtUnitNumber has the focus before the viewer opens.
        QWidget* sink = main->findChild<QWidget*>(u"txtSetFocusToMe"_s);
        QWidget* elsewhere = main->findChild<QWidget*>(u"txtUnitNumber"_s);
        elsewhere->setFocus();
        sink->setEnabled(sinkEnabled);
        QWidget* other = window.isEmpty() ? nullptr : standIn(window, box);
        if (other)
            other->findChildren<QLineEdit*>().last()->setFocus();

        writeReport(u"report.vlm"_s, u"Report"_s, {u"1"_s});
        // Named rows clear both flags and give the window and control instead.
        ReportView how = view(!named, !named);
        if (named) {
            how.focusWindow = window;
            how.focusControl = box;
        }
        frmScreenForm* v = frmScreenForm::showReport(caption, how);
        // Closed through the close button, then waited on until it has gone.
        QTest::mouseClick(button(v, "cmdCloseScreenPrint"), Qt::LeftButton);
        QTRY_VERIFY(!viewer());

        if (focused == u"window")
            QCOMPARE(other->focusWidget(), other->findChild<QWidget*>(box));
        else
            QVERIFY(!other || other->focusWidget() != other->findChild<QWidget*>(box));
        // The main window's focus ends on the sink only in the "sink" row; otherwise it stays on
        // txtUnitNumber.
        QCOMPARE(main->focusWidget(), focused == u"sink" ? sink : elsewhere);
        // No window is opened to take the focus.
        QCOMPARE(WindowRegistry::instance().isLoaded(u"Form31"_s), false);
        // Enabled again so the next row starts as before.
        sink->setEnabled(true);
        noSurprises();
    }

    void exportOpensReportCsv()
    {
        QVERIFY(start());
        writeReport(u"report.vlm"_s, u"Report"_s, {u"1"_s});
        // Records the open requests instead of handing them to the desktop.
        Shell::Recorder shell;
        frmScreenForm* v = frmScreenForm::showReport(Screening, view(true, true, true));
        QPushButton* excel = button(v, "Command2");
        // The third flag shows the export button with an icon and its tooltip.
        QVERIFY(!excel->isHidden());
        QVERIFY(!excel->icon().isNull());
        QCOMPARE(excel->toolTip(), u"Click here to open this report in Excel format"_s);
        QTest::mouseClick(excel, Qt::LeftButton);
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(shell.requests().first().kind, Shell::Request::Kind::Open);
        // One Open request, for Report.csv in the temp folder.
        QCOMPARE(shell.requests().first().target, Environment::tempFile(u"Report.csv"_s));

        // When the open fails, one box naming Report.csv is shown.
        shell.setResult(false);   // the desktop cannot open it: the user is told
        QTest::mouseClick(excel, Qt::LeftButton);
        QCOMPARE(dialogs().texts().size(), 1);
        QVERIFY(dialogs().texts().first().contains(u"Report.csv"_s));
        noSurprises();
    }

    void printsThroughTheDialog()
    {
        QVERIFY(start());
        QTemporaryDir jobs;
        // Jobs are written as files under the temp folder instead of going to a printer.
        Printing::Test::captureJobsIn(jobs.path());
        QStringList orders;
        for (int i = 1; i <= 30; ++i)
            orders << QString::number(i);
        // 30 orders with two description lines each come to three pages.
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, orders, 2);
        frmScreenForm* v = frmScreenForm::showReport(u"Complete list of ALL Outstanding Work Orders (30)"_s);
        const QString shownText = v->textBox()->toPlainText();
        // Counted with the same pagination the printer uses, so the count follows the report.
        const int pages = int(Printing::paginateReport(Printing::reportBodyLines(shownText)).size());
        QCOMPARE(pages, 3);

        // Seeded with the current printer; the user picks the other one, 2 copies, landscape.
        QList<PrintDialogChoice> seeds;
        // Records each seed; only a dialog owned by the viewer answers, choosing the other
        // printer, two copies and landscape.
        setPrintDialogHook([&](QWidget* owner, const PrintDialogChoice& seed) -> std::optional<PrintDialogChoice> {
            seeds << seed;
            if (owner != v)
                return std::nullopt;
            PrintDialogChoice c = seed;
            c.printer = u"Office Laser"_s;
            c.settings.copies = 2;
            c.settings.orientation = QPageLayout::Landscape;
            return c;
        });
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        // One dialog, seeded with the current printer, PDF.
        QCOMPARE(seeds.size(), 1);
        QCOMPARE(seeds.first().printer, u"PDF"_s);
        auto captured = Printing::Test::capturedJobs();
        QCOMPARE(captured.size(), 1);
        QCOMPARE(captured.first().printerName, u"Office Laser"_s);
        QCOMPARE(captured.first().copies, 2);
        // The job is named with the program title.
        QCOMPARE(captured.first().docName, Program::title());
        const QString file = captured.first().file;
        // The captured file holds one copy of the report's pages; the copies are recorded on the
        // job.
        QCOMPARE(PdfTools::pages(file), pages);
        const QSizeF size = PdfTools::pageSize(file);
        QVERIFY2(size.width() > size.height(), "the landscape chosen applies to this job");
        // The company heads page 1; each page ends with its footer, the last as "PAGE n OF PAGE
        // n".
        QVERIFY(PdfTools::layoutText(file, 1).trimmed().startsWith(Company));
        QVERIFY(PdfTools::layoutText(file, 1).trimmed().endsWith(u"PAGE 1"_s));
        QVERIFY(PdfTools::layoutText(file, 2).trimmed().endsWith(u"PAGE 2"_s));
        QVERIFY(PdfTools::layoutText(file, 3).trimmed().endsWith(u"PAGE 3 OF PAGE 3"_s));
        QVERIFY(PdfTools::layoutText(file, 3).contains(u"Total Number Of Records: (30)"_s));
        // The printer chosen becomes the current one for later jobs.
        QCOMPARE(Printing::currentPrinter(), u"Office Laser"_s);   // for the rest of the run
        QCOMPARE(shownTip(button(v, "Command1")), u"Click to Print Report to Printer (PDF)"_s);

        // The next dialog starts from those choices; Cancel prints nothing and changes nothing.
        setPrintDialogHook([&](QWidget*, const PrintDialogChoice& seed) -> std::optional<PrintDialogChoice> {
            seeds << seed;
            return std::nullopt;
        });
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        QCOMPARE(seeds.last().printer, u"Office Laser"_s);
        QCOMPARE(seeds.last().settings.copies, 2);
        QCOMPARE(seeds.last().settings.orientation, QPageLayout::Landscape);
        QCOMPARE(Printing::Test::capturedJobs().size(), 1);
        QCOMPARE(Printing::currentSettings()->copies, 2);

        // The same report again: the same pages; the text shown is untouched.
        setPrintDialogHook([](QWidget*, const PrintDialogChoice& seed) { return std::optional<PrintDialogChoice>(seed); });
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        captured = Printing::Test::capturedJobs();
        QCOMPARE(captured.size(), 2);
        // The same report prints the same text, and the shown text is unchanged.
        QCOMPARE(PdfTools::layoutText(captured.last().file), PdfTools::layoutText(file));
        QCOMPARE(v->textBox()->toPlainText(), shownText);
        // After printing the focus is in the search box.
        QCOMPARE(v->focusWidget(), v->findChild<QWidget*>(u"txtSearch"_s));

        // The duplicate list prints through the same routine.
        writeReport(u"dupe.vlm"_s, u"Dupes"_s, {u"5"_s});
        // The duplicate list, one order, prints through the same routine: a single page, "PAGE 1
        // OF PAGE 1".
        Form2* d = Form2::showDupeList(*mainWindow(), u"Complete list of ALL Outstanding Work Orders for Unit Number 101"_s, {});
        QTest::mouseClick(button(d, "Command1"), Qt::LeftButton);
        captured = Printing::Test::capturedJobs();
        QCOMPARE(captured.size(), 3);
        QVERIFY(PdfTools::layoutText(captured.last().file).trimmed().endsWith(u"PAGE 1 OF PAGE 1"_s));
        QVERIFY(dialogs().shown().isEmpty());
        noSurprises();
    }

    // Print started before the report is all shown: the whole file is printed, not the part in view.
    void printsALongReportWhileItLoads()
    {
        // 1,500 orders with three description lines each are long enough to be still loading when
        // printed.
        QVERIFY(start(0));
        QStringList orders;
        for (int i = 1; i <= 1500; ++i)
            orders << QString::number(i);
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, orders, 3);
        QString whole = AnsiText::readAll(Environment::tempFile(u"report.vlm"_s));
        // The whole file as text, line ends made '\n' and the final one dropped, gives the page
        // count expected.
        whole.replace(u"\r\n"_s, u"\n"_s).chop(1);
        const int pages = int(Printing::paginateReport(Printing::reportBodyLines(whole)).size());
        frmScreenForm* v = frmScreenForm::showReport(u"Complete list of ALL Outstanding Work Orders (1,500)"_s);
        // Print is clicked before the load has finished.
        QVERIFY(v->isLoading());
        const QString file = m_fx->scratch(u"long.pdf"_s);
        setPrintDialogHook([&](QWidget*, const PrintDialogChoice& seed) -> std::optional<PrintDialogChoice> {
            PrintDialogChoice c = seed;
            // The job goes to a file the test can open.
            c.outputFile = file;
            return c;
        });
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        QVERIFY2(dialogs().shown().isEmpty(), qPrintable(dialogs().texts().join(u'\n')));
        // The page count and last page match the whole file, not the part loaded so far.
        QCOMPARE(PdfTools::pages(file), pages);
        const QString last = PdfTools::layoutText(file, pages);
        QVERIFY(last.contains(u"Total Number Of Records: (1,500)"_s));
        QVERIFY(last.trimmed().endsWith(u"PAGE %1 OF PAGE %1"_s.arg(pages)));
        noSurprises();
    }

    void printFailuresAreReported_data()
    {
        // With no printer the dialog is never shown; otherwise the job cannot be written to a
        // folder that does not exist.
        QTest::addColumn<bool>("noPrinter");
        QTest::newRow("no printer at all") << true;
        QTest::newRow("the job cannot be written") << false;
    }

    void printFailuresAreReported()
    {
        QFETCH(bool, noPrinter);
        QVERIFY(start());
        writeReport(u"report.vlm"_s, u"Report"_s, {u"1"_s});
        frmScreenForm* v = frmScreenForm::showReport(Screening);
        int asked = 0;
        setPrintDialogHook([&](QWidget*, const PrintDialogChoice& seed) -> std::optional<PrintDialogChoice> {
            ++asked;
            PrintDialogChoice c = seed;
            c.outputFile = u"/nonexistent-folder/for/the/job.pdf"_s;
            return c;
        });
        if (noPrinter)
            Printing::Test::pretendNoPrinter();
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        // Both fail with the same printer error box, critical icon.
        QCOMPARE(asked, noPrinter ? 0 : 1);
        const QStringList printerError{u"There was a printer error. You either have no default printer, your printer drivers are not "
                                       u"correct, or you cancelled this print job."_s};
        QCOMPARE(dialogs().texts(), printerError);
        QCOMPARE(dialogs().shown().first().title, u"Printer Error"_s);
        QCOMPARE(dialogs().shown().first().icon, MsgIcon::Critical);
        noSurprises();
    }

    // The dialog's page range, order and collation reach the job: the chosen pages, as the full
    // report numbers them, in the chosen order; a range outside the report prints nothing and says so.
    void printsThePagesChosen_data()
    {
        // 0 as a bound leaves it open: to 0 prints to the end, from 0 and to 0 print all.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QStringList>("footers");   // of the sheets, in order; empty: nothing printed
        QTest::newRow("pages 2 to 3") << 2 << 3 << false << QStringList{u"PAGE 2"_s, u"PAGE 3"_s};
        QTest::newRow("pages 2 to 3, reversed") << 2 << 3 << true << QStringList{u"PAGE 3"_s, u"PAGE 2"_s};
        QTest::newRow("from 3 to the end") << 3 << 0 << false << QStringList{u"PAGE 3"_s, u"PAGE 4 OF PAGE 4"_s};
        QTest::newRow("all, reversed") << 0 << 0 << true
                                       << QStringList{u"PAGE 4 OF PAGE 4"_s, u"PAGE 3"_s, u"PAGE 2"_s, u"PAGE 1"_s};
        // Pages 5 to 6 are outside a four-page report: nothing is printed.
        QTest::newRow("past the last page") << 5 << 6 << false << QStringList{};
    }

    void printsThePagesChosen()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, reverse);
        QFETCH(QStringList, footers);
        QVERIFY(start());
        QStringList orders;
        for (int i = 1; i <= 40; ++i)
            orders << QString::number(i);
        // 40 orders with two description lines come to four pages.
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, orders, 2);
        frmScreenForm* v = frmScreenForm::showReport(u"Complete list of ALL Outstanding Work Orders (40)"_s);
        QCOMPARE(Printing::paginateReport(Printing::reportBodyLines(v->textBox()->toPlainText())).size(), 4);

        const QString file = m_fx->scratch(u"chosen.pdf"_s);
        setPrintDialogHook([&](QWidget*, const PrintDialogChoice& seed) -> std::optional<PrintDialogChoice> {
            PrintDialogChoice c = seed;
            c.outputFile = file;
            c.pages.fromPage = from;
            c.pages.toPage = to;
            c.pages.reverse = reverse;
            return c;
        });
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        if (footers.isEmpty()) {
            // The box names the range chosen and the report's page count.
            QCOMPARE(dialogs().texts(), QStringList{u"The report was not printed.\r\n\r\nThe pages chosen (5 to 6) are not in the "
                                                    u"report of 4 pages."_s});
            QCOMPARE(dialogs().shown().first().title, u"Printer Error"_s);
            // No file is written for a range outside the report.
            QVERIFY(!QFile::exists(file));
            noSurprises();
            return;
        }
        QVERIFY2(dialogs().shown().isEmpty(), qPrintable(dialogs().texts().join(u'\n')));
        QCOMPARE(PdfTools::pages(file), int(footers.size()));
        // Each sheet ends with the footer the full report gives that page, in the order chosen.
        for (int sheet = 1; sheet <= footers.size(); ++sheet) {
            const QString page = PdfTools::layoutText(file, sheet).trimmed();
            QVERIFY2(page.endsWith(footers.at(sheet - 1)), qPrintable(page.right(40)));
            // The company heads page 1 of the report only.
            QCOMPARE(page.startsWith(Company), footers.at(sheet - 1) == u"PAGE 1"_s);
        }
        noSurprises();
    }

    // The system dialog itself: the range, the order and the collation a person sets there come
    // back as the job's choice.
    void systemDialogGivesItsPageChoices()
    {
        // Runs only where a CUPS queue named PDF exists.
        if (!PdfTools::hasCupsPdfQueue())
            QSKIP("no CUPS queue named PDF");
        // Back to the system's own printers instead of the simulated ones.
        Printing::Test::reset();
        QTemporaryDir jobs;
        Printing::Test::captureJobsIn(jobs.path());
        QVERIFY(start());
        QStringList orders;
        for (int i = 1; i <= 40; ++i)
            orders << QString::number(i);
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, orders, 2);
        frmScreenForm* v = frmScreenForm::showReport(u"Complete list of ALL Outstanding Work Orders (40)"_s);

        QString problem;
        bool answered = false;
        // The dialog runs modally inside the click below, so a timer checking every 30 ms plays
        // the person; answered keeps it to one pass.
        QTimer person;
        person.setInterval(30);
        connect(&person, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || answered)
                return;
            answered = true;
            // The dialog's controls are found by Qt's own object names.
            auto* range = dialog->findChild<QAbstractButton*>(u"printRange"_s);
            auto* first = dialog->findChild<QSpinBox*>(u"from"_s);
            auto* last = dialog->findChild<QSpinBox*>(u"to"_s);
            auto* reverse = dialog->findChild<QAbstractButton*>(u"reverse"_s);
            auto* collate = dialog->findChild<QAbstractButton*>(u"collate"_s);
            if (!range || !first || !last || !reverse || !collate) {
                problem = u"the dialog lacks its page controls"_s;
                dialog->reject();
                return;
            }
            // The range must be offered and capped at the report's four pages.
            if (!range->isEnabled() || first->maximum() != 4)
                problem = u"the range is not offered for the report's 4 pages"_s;
            // Odd or even pages only would be dropped: not offered. A Qt that renamed the
            // controls hidden by name fails here.
            for (const QString& name : {u"pageSetCombo"_s, u"pageSetLabel"_s}) {
                const auto* pageSet = dialog->findChild<QWidget*>(name);
                if (!pageSet || !pageSet->isHidden())
                    problem = pageSet ? u"the page set is offered"_s : u"the dialog has no "_s + name;
            }
            // Pages 2 to 3, reversed, not collated.
            range->click();
            first->setValue(2);
            last->setValue(3);
            reverse->setChecked(true);
            collate->setChecked(false);
            dialog->accept();
        });
        person.start();
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        person.stop();
        QVERIFY(answered);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const auto captured = Printing::Test::capturedJobs();
        QCOMPARE(captured.size(), 1);
        // Two sheets, page 3 first and then page 2.
        QCOMPARE(PdfTools::pages(captured.first().file), 2);
        QVERIFY(PdfTools::layoutText(captured.first().file, 1).trimmed().endsWith(u"PAGE 3"_s));
        QVERIFY(PdfTools::layoutText(captured.first().file, 2).trimmed().endsWith(u"PAGE 2"_s));
        noSurprises();
    }

    // Pages 2 to 3 of 4 through the real queue, two collated copies.
    void printsThePagesChosenOnTheCupsPdfQueue()
    {
        if (!PdfTools::hasCupsPdfQueue())
            QSKIP("no CUPS queue named PDF");
        Printing::Test::reset();
        QVERIFY(start());
        QStringList orders;
        for (int i = 1; i <= 40; ++i)
            orders << QString::number(i);
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, orders, 2);
        frmScreenForm* v = frmScreenForm::showReport(u"Complete list of ALL Outstanding Work Orders (40)"_s);
        QCOMPARE(Printing::paginateReport(Printing::reportBodyLines(v->textBox()->toPlainText())).size(), 4);

        // A name unique by the clock lets the job's file be found among others.
        const QString job = u"TickwellPages%1"_s.arg(QDateTime::currentMSecsSinceEpoch());
        setPrintDialogHook([&](QWidget*, const PrintDialogChoice& seed) -> std::optional<PrintDialogChoice> {
            PrintDialogChoice c = seed;
            c.printer = u"PDF"_s;
            c.docName = job;
            c.settings.copies = 2;
            c.pages.fromPage = 2;
            c.pages.toPage = 3;
            c.pages.collate = true;
            return c;
        });
        // One second back, so the job file's time cannot fall before it.
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        QVERIFY2(dialogs().shown().isEmpty(), qPrintable(dialogs().texts().join(u'\n')));
        const QString found = PdfTools::cupsJobFile(job + u"*.pdf"_s, since);
        QVERIFY2(!found.isEmpty(), "the job did not arrive in ~/PDF");
        // Two copies of pages 2 to 3: four pages in the file the queue writes.
        QCOMPARE(PdfTools::pages(found), 2 * 2);
        // The file is removed so the queue's folder keeps no test output.
        QFile::remove(found);
    }

    void printsOnTheCupsPdfQueue()
    {
        if (!PdfTools::hasCupsPdfQueue())
            QSKIP("no CUPS queue named PDF");
        Printing::Test::reset();   // the system's own printers
        QVERIFY(start());
        QStringList orders;
        for (int i = 1; i <= 20; ++i)
            orders << QString::number(i);
        // 20 orders with two description lines come to two pages.
        writeReport(u"report.vlm"_s, u"Complete list of ALL Outstanding Work Orders"_s, orders, 2);
        frmScreenForm* v = frmScreenForm::showReport(u"Complete list of ALL Outstanding Work Orders (20)"_s);
        const int pages = int(Printing::paginateReport(Printing::reportBodyLines(v->textBox()->toPlainText())).size());
        QCOMPARE(pages, 2);

        const QString job = u"TickwellReportViewer%1"_s.arg(QDateTime::currentMSecsSinceEpoch());
        setPrintDialogHook([&](QWidget*, const PrintDialogChoice& seed) -> std::optional<PrintDialogChoice> {
            PrintDialogChoice c = seed;
            c.printer = u"PDF"_s;
            c.settings.copies = 3;
            c.docName = job;
            return c;
        });
        const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
        QTest::mouseClick(button(v, "Command1"), Qt::LeftButton);
        QVERIFY2(dialogs().shown().isEmpty(), qPrintable(dialogs().texts().join(u'\n')));

        // cups-pdf writes the job into the owner's ~/PDF/, named after the job, copies and all.
        const QString found = PdfTools::cupsJobFile(job + u"*.pdf"_s, since);
        QVERIFY2(!found.isEmpty(), "the job did not arrive in ~/PDF");
        // The queue writes every copy: three copies of two pages, six pages.
        QCOMPARE(PdfTools::pages(found), pages * 3);
        QFile::remove(found);
    }
};

// The viewer tests need a full application, since they show widgets.
QTEST_MAIN(TestReportViewer)
#include "tst_reportviewer.moc"
