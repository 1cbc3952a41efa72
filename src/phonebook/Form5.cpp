/*
 * A fixed-size phone book window: a tall inner panel holds three boxes (name, phone, e-mail) for
 * each of the PhoneBook::Slots slots and slides inside a shorter container under a vertical scroll
 * bar. Every place is given in twips and scaled by m_scale, and on a short screen the panel and
 * what lies under it give up height together. shownBook() reads the boxes into a Book and
 * showBook() writes one back; Save, Print, sort, export and the automatic save on close all start
 * from shownBook(). The event filter scrolls a box reached by the keyboard into view and lets F3
 * close the window from the focus sink.
 */
#include "phonebook/Form5.h"

#include "common/MainContext.h"
#include "common/printing/PageForm.h"
#include "common/Program.h"
#include "common/reports/ShowPrinter.h"
#include "phonebook/Keys.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace {

// The scroll range is the panel's height less the container's: before scaling and without any cut,
// 18200 - 5160 = 13040 twips.
constexpr int MoveHeight = 18200;        // twips: the panel with the fifty rows
constexpr int ContainerHeight = 5160;    // twips: the part of it in view
constexpr int BoxHeight = 285;           // twips: one box of a row

// A column heading at the fixed top of 120 twips, in an 8.25-point face times m_scale, sized to
// its text.
QLabel* heading(QWidget* parent, const char* name, const QString& text, int left, double scale)
{
    QLabel* l = Widgets::boldLabel(parent, name, text);
    QFont f = l->font();
    f.setFamily(pageFontFamily(QStringLiteral("MS Sans Serif")));
    f.setPointSizeF(8.25 * scale);
    l->setFont(f);
    l->move(Widgets::scaledTwips(left, scale), Widgets::scaledTwips(120, scale));
    l->adjustSize();
    return l;
}

} // namespace

Form5::Form5(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
    , m_main(main)
    , m_scale(Widgets::twipsScale(BoxHeight))
{
    using PhoneBook::boxesOf;
    // The design's places, grown with the font so that every box holds a line of its text.
    const auto px = [this](int twips) { return Widgets::scaledTwips(twips, m_scale); };
    setObjectName(QStringLiteral("Form5"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("VELMORA - PHONE BOOK & CONTACTS TALLIX"));

    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("menuBar"));
    QMenu* mnuFile = menus->addMenu(QStringLiteral("Export"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* exportCsv = mnuFile->addAction(QStringLiteral("Export Phone Book To a Outlook CSV File"));
    exportCsv->setObjectName(QStringLiteral("mnuExportToOutlookCSV"));
    QMenu* mnuSortmain = menus->addMenu(QStringLiteral("Sort"));
    mnuSortmain->setObjectName(QStringLiteral("mnuSortmain"));
    QAction* sort = mnuSortmain->addAction(QStringLiteral("Alpha Sort"));
    sort->setObjectName(QStringLiteral("mnuAlphaSort"));
    QMenu* mnuphonebookpass = menus->addMenu(QStringLiteral("Password"));
    mnuphonebookpass->setObjectName(QStringLiteral("mnuphonebookpass"));
    QAction* password = mnuphonebookpass->addAction(QStringLiteral("Password Protect Phone Book"));
    password->setObjectName(QStringLiteral("mnuchangephonebookpassword"));
    const int top = menus->sizeHint().height();   // the client area starts below the menus
    menus->setGeometry(0, 0, px(9480), top);
    // On a screen lower than the design, fewer rows in view: the panel gives up what the screen
    // lacks (three rows stay), and what stands under it moves up as much.
    const int height = top + px(6150);
    // The shortfall against the room the screen offers, capped at 5160 - 3 * 360 = 4080 twips of
    // the design, so the container keeps at least three 360-twip rows.
    const int cut = std::min(height - Widgets::boundedToRoom(this, QSize(px(9480), height)).height(), px(ContainerHeight - 3 * 360));
    // Every place below the scrolling panel is moved up by the same cut.
    const auto low = [&px, cut](int twips) { return px(twips) - cut; };
    setFixedSize(px(9480), height - cut);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(0, top, px(9480), low(6150));

    heading(client, "Label2", QStringLiteral("Name"), 1320, m_scale);
    heading(client, "Label1", QStringLiteral("Phone"), 3720, m_scale);
    heading(client, "Label3", QStringLiteral("Email"), 6840, m_scale);

    picContainer = new QWidget(client);
    picContainer->setObjectName(QStringLiteral("picContainer"));
    picContainer->setGeometry(px(120), px(360), px(9015), low(ContainerHeight));
    picmove = new QWidget(picContainer);
    picmove->setObjectName(QStringLiteral("picmove"));
    picmove->setGeometry(0, 0, px(9015), px(MoveHeight));

    QWidget* previous = nullptr;
    for (int slot = 1; slot <= PhoneBook::Slots; ++slot) {
        const PhoneBook::SlotBoxes b = boxesOf(slot);
        // Rows are 360 twips apart from a top of 120; slot 3, for example, sits at 120 + 720 = 840
        // twips.
        const int rowTop = 120 + 360 * (slot - 1);
        const struct {
            int number, left, width, length;
            const char *tip, *what;
        } row[] = {
            {b.name, 120, 2775, PhoneBook::NameLength, "Type Name Here", "Name"},
            {b.phone, 3120, 1575, PhoneBook::PhoneLength, "Type Phone Number Here", "Phone"},
            {b.email, 4920, 3855, PhoneBook::EmailLength, "Type Email Address Here", "Email"},
        };
        for (const auto& r : row) {
            auto* e = new QLineEdit(picmove);
            // The object name and the m_boxes index both come from the number boxesOf gives, so
            // box(n) and the name "Textn" mean the same box.
            e->setObjectName(QStringLiteral("Text%1").arg(r.number));
            e->setToolTip(QString::fromLatin1(r.tip));
            e->setAccessibleName(QStringLiteral("%1 %2").arg(QLatin1String(r.what)).arg(slot));
            e->setGeometry(px(r.left), px(rowTop), px(r.width), px(BoxHeight));
            Widgets::limitTyping(e, r.length);
            Widgets::upperAsTyped(e);
            Widgets::colourOnFocus(e);
            // A box reached by the keyboard comes into view; the scroll bar follows.
            e->installEventFilter(this);
            m_boxes[size_t(r.number - 1)] = e;
            // Tab order runs name, phone, e-mail across a row, then on to the next slot.
            if (previous)
                setTabOrder(previous, e);
            previous = e;
        }
    }

    vscUpDown = new QScrollBar(Qt::Vertical, client);
    vscUpDown->setObjectName(QStringLiteral("vscUpDown"));
    vscUpDown->setGeometry(px(9000), px(480), px(255), low(4995));
    // The bar counts pixels of the panel: a step is 300 twips of the design, grown with the rows.
    vscUpDown->setSingleStep(px(300));
    vscUpDown->setTracking(false);   // the panel moves when the thumb is let go
    // The panel moves up by the bar's value, in pixels: value 0 shows the first rows.
    connect(vscUpDown, &QScrollBar::valueChanged, this, [this](int v) { picmove->move(0, -v); });

    ckPassword = Widgets::named(new QCheckBox(QStringLiteral("Password Protect Phone &Book"), client), "ckPassword",
                                "Check this option to enable the Phone Book password protection");
    ckPassword->move(px(240), low(5820));
    ckPassword->adjustSize();
    Check1 = Widgets::named(new QCheckBox(QStringLiteral("Save Automatically On &Exit"), client), "Check1",
                            "Check This To Always  Automatically Save Phone Book Data on Exit");
    Check1->setLayoutDirection(Qt::RightToLeft);   // its box on the right
    Check1->adjustSize();
    // Placed after adjustSize so its width is known; its right edge stands 240 twips from the
    // window's right edge.
    Check1->move(px(9480 - 240) - Check1->width(), low(5820));

    // The three buttons stand 720 twips apart; each ends where the next begins, not over it.
    Command1 = Widgets::button(client, "Command1", QStringLiteral("&Save"), "Click to Save All");
    Command1->setGeometry(px(3653), low(5760), px(4373) - px(3653), px(255 + 60));
    Command2 = Widgets::button(client, "Command2", QStringLiteral("&Print"), "");
    Command2->setGeometry(px(4373), low(5760), px(5093) - px(4373), px(255 + 60));
    Command4 = Widgets::button(client, "Command4", QStringLiteral("&Exit"), "Click here to Exit Phone Book");
    Command4->setGeometry(px(5093), low(5760), px(5093 + 720) - px(5093), px(255 + 60));
    // The tab order goes on from the last e-mail box to the controls under the panel.
    setTabOrder(previous, ckPassword);
    setTabOrder(ckPassword, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command4);
    setTabOrder(Command4, Check1);

    txtSetFocusHere = Widgets::focusSink(client, "txtSetFocusHere");
    // The focus sink sits one pixel above the client area's bottom edge; its filter catches F3.
    txtSetFocusHere->move(px(3720), low(6150) - 1);
    txtSetFocusHere->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Form5::Command4_Click);
    connect(sort, &QAction::triggered, this, &Form5::mnuAlphaSort_Click);
    connect(exportCsv, &QAction::triggered, this, &Form5::mnuExportToOutlookCSV_Click);
    connect(password, &QAction::triggered, this, &Form5::mnuchangephonebookpassword_Click);

    // Load.
    Widgets::paintBackground(this, main.backgroundColor, {picmove, picContainer, client, ckPassword, Check1, Command1, Command2, Command4});
    for (QWidget* w : {picmove, picContainer, client})
        w->setAutoFillBackground(true);
    // Both check boxes are on only when their setting is exactly "on".
    Check1->setChecked(Settings::get(PhoneBookKeys::SaveOnExit) == QLatin1String("on"));
    ckPassword->setChecked(Settings::get(PhoneBookKeys::PWon) == QLatin1String("on"));
    // The boxes are filled before the scroll range is set.
    showBook(PhoneBook::read());
    // A computer without a printer still has its phone book: Print says what is missing.
    const QString printer = Printing::hasPrinter() ? Printing::currentPrinter() : QStringLiteral("no printer");
    Command2->setToolTip(QStringLiteral("Click to Print Phone Contacts to Printer (") + printer + u')');
    Command2->setAccessibleName(QStringLiteral("Print"));
    picmove->move(0, 0);
    // The range comes from the real, scaled heights, so a cut container gives a larger range.
    vscUpDown->setRange(0, picmove->height() - picContainer->height());
    // A page step is 150 twips of the design, scaled like the single step.
    vscUpDown->setPageStep(px(150));

    Widgets::centreOnScreen(this, Widgets::Sizing::KeepSize);
}

Form5::~Form5() = default;

// Activates the window and parks focus in the sink, so F3 works again after a message box or
// dialog.
void Form5::focusBox()
{
    activateWindow();
    txtSetFocusHere->setFocus();
}

PhoneBook::Book Form5::shownBook() const
{
    PhoneBook::Book book;
    // Slot n goes to book[n - 1], its boxes found through the numbers boxesOf gives.
    for (int slot = 1; slot <= PhoneBook::Slots; ++slot) {
        const PhoneBook::SlotBoxes b = PhoneBook::boxesOf(slot);
        book[size_t(slot - 1)] = {box(b.name)->text(), box(b.phone)->text(), box(b.email)->text()};
    }
    return book;
}

void Form5::showBook(const PhoneBook::Book& book)
{
    // The same slot-to-index rule as shownBook, so a Book read out and shown again lands in the
    // same boxes.
    for (int slot = 1; slot <= PhoneBook::Slots; ++slot) {
        const PhoneBook::SlotBoxes b = PhoneBook::boxesOf(slot);
        const PhoneBook::Contact& c = book[size_t(slot - 1)];
        box(b.name)->setText(c.name);
        box(b.phone)->setText(c.phone);
        box(b.email)->setText(c.email);
    }
}

bool Form5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSetFocusHere) {
        // F3 in the focus sink closes the window and is consumed; every other event goes on as
        // usual.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            close();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // A focus gained by the window being activated doesn't scroll, only one moved within the
    // window.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // Tabbing on from a row out of view scrolls to it, in the scroll bar's steps.
        auto* e = static_cast<QWidget*>(watched);
        const int margin = Widgets::scaledTwips(120, m_scale);
        // The box's top relative to the visible container: its place on the panel plus the panel's
        // offset, which is zero or negative.
        const int y = e->y() + picmove->y();
        if (y < 0 || y + e->height() > picContainer->height()) {
            // Above the view, the box is scrolled to 120 twips under the top; below it, to 120
            // twips over the bottom. With a 300-pixel container, a 20-pixel box at 900 and an
            // 8-pixel margin: 900 + 20 + 8 - 300 = 628.
            const int wanted = y < 0 ? e->y() - margin : e->y() + e->height() + margin - picContainer->height();
            vscUpDown->setValue(qBound(0, wanted, vscUpDown->maximum()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form5::save(bool quiet)
{
    // The book is written before the lock setting, so the data is saved even if the lock reports
    // NoPassword.
    PhoneBook::write(shownBook());
    // A quiet save, as on a forced exit, shows no message.
    if (PhoneBook::writeLock(ckPassword->isChecked()) == PhoneBook::LockWrite::NoPassword && !quiet) {
        Dialogs::instance().msgBox(QString::fromLatin1(PhoneBook::NoPasswordMessage), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("Error"));
        focusBox();
    }
}

void Form5::Command1_Click()
{
    save(false);
}

void Form5::Command4_Click()
{
    // Exit doesn't save itself; a NoPassword lock keeps the window open, and any save happens in
    // closeEvent.
    if (PhoneBook::writeLock(ckPassword->isChecked()) == PhoneBook::LockWrite::NoPassword) {
        Dialogs::instance().msgBox(QString::fromLatin1(PhoneBook::NoPasswordMessage), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("Error"));
        focusBox();
        return;
    }
    close();
}

void Form5::closeEvent(QCloseEvent* event)
{
    // The check box's state is stored on every close, so the next opening restores it.
    if (Check1->isChecked()) {
        Settings::put(PhoneBookKeys::SaveOnExit, QStringLiteral("on"));
        // Quiet when the main context reports a forced exit, so no message box holds up the exit.
        save(m_main.isForcedExit());
    } else {
        Settings::put(PhoneBookKeys::SaveOnExit, QStringLiteral("off"));
    }
    event->accept();
    m_main.focusSink();
}

void Form5::Command2_Click()
{
    try {
        // A null printer means the print dialog was cancelled; focus goes back to the sink at
        // once.
        std::unique_ptr<QPrinter> printer = askForPrinter(this);
        focusBox();
        if (printer)
            printPage(*printer, shownBook());
    } catch (const VbError& e) {
        // Only VbError is caught here; the sink gets focus afterwards either way.
        reportPrintFailure(e);
    }
    focusBox();
}

void Form5::printPage(QPrinter& printer, const PhoneBook::Book& book)
{
    // A fixed-pitch 9-point face, so 1-based print columns map to x by the average character
    // width.
    QFont font(pageFontFamily(QStringLiteral("Courier New")));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(9);
    QFont underlined = font;
    underlined.setUnderline(true);

    Printing::printPageForms(printer, [&](QPainter& painter) {
        const QFontMetricsF metrics(font, &printer);
        const qreal lineHeight = metrics.lineSpacing();
        const qreal column = metrics.averageCharWidth();
        const int width = printer.width();
        qreal y = 4 * lineHeight;
        auto draw = [&](const QList<ReportFile::Placed>& pieces, const QFont& f, qreal top) {
            for (const ReportFile::Placed& p : pieces) {
                // Column 1 starts at the page's left edge: x = (1 - 1) * column = 0.
                const qreal x = (p.column - 1) * column;
                // A value that would run past the page's edge (a long e-mail address in the last
                // column) is printed whole, in a face as much smaller as it needs.
                QFont face = f;
                const qreal needed = QFontMetricsF(f, &printer).horizontalAdvance(p.text);
                if (const qreal room = width - x; needed > room && room > 0)
                    face.setPointSizeF(f.pointSizeF() * room / needed * 0.97);
                painter.setFont(face);
                painter.drawText(QPointF(x, top + p.line * lineHeight + metrics.ascent()), p.text);
            }
        };

        painter.setFont(underlined);
        const QString title = QString::fromLatin1(PhoneBook::PrintTitle);
        const int titleWidth = int(QFontMetricsF(underlined, &printer).horizontalAdvance(title));
        // Centred with whole pixels: half the page's width less half the title's.
        painter.drawText(QPointF(width / 2 - titleWidth / 2, y + metrics.ascent()), title);
        // The heading is printed five lines under the title and the rows three lines under the
        // heading, each line as tall as the regular face's spacing.
        y += 5 * lineHeight;
        const QList<ReportFile::Placed> headingPieces = PhoneBook::printedHeading();
        draw(headingPieces, underlined, y);
        y += 3 * lineHeight;
        draw(PhoneBook::printedRows(book), font, y);
        return true;
    });
}

void Form5::mnuAlphaSort_Click()
{
    // The sort only changes what is shown; it is written by Save or by the automatic save on
    // close.
    showBook(PhoneBook::alphaSort(shownBook()));
}

void Form5::mnuExportToOutlookCSV_Click()
{
    QString path;
    try {
        // The file is written from the boxes as they stand, so edits not yet saved are included.
        path = PhoneBook::exportCsv(shownBook());
    } catch (const VbError& e) {
        // A write failure shows the file's name and the error's reason, and nothing is opened.
        Dialogs::instance().msgBox(QStringLiteral("The phone book could not be exported: ") + QLatin1String(PhoneBook::CsvFileName)
                                       + QStringLiteral(" could not be written.\r\n\r\n") + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, Program::title());
        return;
    }
    // The written file is opened with whatever the system uses for it; if that fails, a message
    // names the path.
    if (!Shell::open(path))
        Dialogs::instance().msgBox(QStringLiteral("The file ") + path + QStringLiteral(" could not be opened."), MsgButtons::OKOnly,
                                   MsgIcon::Exclamation, Program::title());
}

void Form5::mnuchangephonebookpassword_Click()
{
    // The password window is opened by its registered name, Form6.
    WindowRegistry::instance().show(QStringLiteral("Form6"));
}
