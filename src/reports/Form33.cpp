/*
 * A small dialog that picks one category and starts a category screening report. The constructor
 * reads all categories once into m_categories. The arrow buttons move m_position through that
 * list, and fillfields shows the entry at it. OK stores the category in the main context, asks for
 * a date range when Check1 is set, picks the report kind from the two check boxes and hands it to
 * the menus' fncSuperReport. Cancel closes the dialog and calls the main context's focusSink.
 */
#include "reports/Form33.h"

#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "common/MainContext.h"
#include "reports/ScreeningMenus.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

using Widgets::named;

Form33::Form33(MainContext& main, ScreeningMenus& menus, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_main(main)
    , m_menus(&menus)
{
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Select A Category"));
    // The minimum size is given in twips and converted to pixels.
    setMinimumSize(Vb::twipsToPixels(4455), Vb::twipsToPixels(2100));
    setMouseTracking(true);

    Label1 = named(new QLabel(QStringLiteral("Choose The Category You Want Then Click OK"), this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Text1 = named(new QLineEdit(this), "Text1", "Category");
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setAccessibleName(QStringLiteral("Category"));
    // Shows the category and takes no caret: a click hands the focus on to the arrow that steps
    // on, and Tab passes it by.
    Text1->setFocusPolicy(Qt::ClickFocus);
    // The filter catches Text1's focus-in; see eventFilter.
    Text1->installEventFilter(this);
    Label1->setBuddy(Text1);
    cmdBack = named(new QToolButton(this), "cmdBack", "Click here to move to the previous record");
    cmdBack->setArrowType(Qt::LeftArrow);
    cmdBack->setAccessibleName(QStringLiteral("Previous Category"));
    cmdNext = named(new QToolButton(this), "cmdNext", "Click here to move to the next record");
    cmdNext->setArrowType(Qt::RightArrow);
    cmdNext->setAccessibleName(QStringLiteral("Next Category"));
    Command1 = named(new QPushButton(QStringLiteral("OK"), this), "Command1", "After selecting a Category click OK");
    Command1->setDefault(true);
    Command2 = named(new QPushButton(QStringLiteral("Cancel"), this), "Command2", "Click to cancel");
    Check1 = named(new QCheckBox(QStringLiteral("With Date Range"), this), "Check1", "Check here to include a date range");
    Check2 = named(new QCheckBox(QStringLiteral("Outstanding"), this), "Check2",
                   "Check this box to only include incomplete work orders");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    auto* stepper = new QHBoxLayout;
    stepper->addWidget(cmdBack);
    stepper->addWidget(Text1, 1);
    stepper->addWidget(cmdNext);
    layout->addLayout(stepper);
    auto* checks = new QHBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(Check2);
    layout->addLayout(checks);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);
    // Text1 is left out of the tab order, matching its click-only focus.
    Widgets::tabOrder({cmdBack, cmdNext, Check1, Check2, Command1, Command2});   // as the picker reads

    // Below the visible area, where it can hold the focus unseen; no stop of the Tab key.
    Text2 = Widgets::focusSink(this, "Text2");
    // The offset is 20 pixels below the height the window has at this point in construction.
    Text2->move(0, height() + 20);

    // No close box: Esc is Cancel, and Enter is OK wherever no button takes it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, Command2, &QPushButton::click);

    connect(cmdNext, &QToolButton::clicked, this, &Form33::cmdNext_Click);
    connect(cmdBack, &QToolButton::clicked, this, &Form33::cmdBack_Click);
    connect(Command1, &QPushButton::clicked, this, &Form33::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form33::Command2_Click);

    const Widgets::WaitCursor wait;
    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Check1, Check2});
    try {
        // The query runs under the wait cursor. A NULL category is kept as an empty string, which
        // OK treats as Cancel.
        QSqlQuery q = main.conn.exec(QStringLiteral("SELECT Category FROM Categories ORDER BY Category"));
        while (q.next())
            m_categories << (q.value(0).isNull() ? QString() : q.value(0).toString());
    } catch (const VbError&) {
        // The box stays empty; OK then closes the picker without a report.
        m_categories.clear();
    }
    // The first category is shown. With none, fillfields returns at once and Text1 stays empty.
    m_position = 0;
    fillfields();

    // As drawn, or larger where the font needs it; fixed from then on.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Widgets::centreOnScreen(this);
}

// Does nothing on an empty list. When bof() holds, the position resets to 0, the back arrow is
// disabled and a message is shown. When eof() holds, the position resets to the last index and the
// next arrow is disabled. In both cases Text1 keeps what it showed; otherwise it shows the entry
// at m_position.
void Form33::fillfields()
{
    if (m_categories.isEmpty())
        return;
    if (bof()) {
        m_position = 0;
        cmdBack->setEnabled(false);
        Dialogs::instance().msgBox(QStringLiteral("You are at the first record."), MsgButtons::OKOnly, MsgIcon::Information,
                                   QStringLiteral("First Record"));
        return;
    }
    if (eof()) {
        m_position = m_categories.size() - 1;
        cmdNext->setEnabled(false);
        Dialogs::instance().msgBox(QStringLiteral("You are at the last record."), MsgButtons::OKOnly, MsgIcon::Information,
                                   QStringLiteral("Last Record"));
        return;
    }
    Text1->setText(m_categories.at(m_position));
}

void Form33::cmdNext_Click()
{
    // Back is enabled before any check. When eof() already holds, the position does not move.
    cmdBack->setEnabled(true);
    if (!eof()) {
        ++m_position;
        fillfields();
    }
}

void Form33::cmdBack_Click()
{
    // Next is enabled before any check. When bof() already holds, the position does not move.
    cmdNext->setEnabled(true);
    if (!bof()) {
        --m_position;
        fillfields();
    }
}

void Form33::Command2_Click()
{
    // Also run by OK when there is no menus object or no category.
    close();
    m_main.focusSink();
}

void Form33::Command1_Click()
{
    ScreeningMenus* menus = m_menus.data();
    if (!menus || Text1->text().isEmpty()) {
        Command2_Click();
        return;
    }
    // The category is stored before the date prompt, so it stays set even when the prompt is
    // cancelled.
    m_main.strUnitNumber = Text1->text();
    QString start, end;
    // A cancelled date prompt keeps the picker open with the focus on OK. Without Check1, start
    // and end stay empty.
    if (Check1->isChecked() && !menus->askDateRange(ScreeningMenus::DatePrompt::D, start, end)) {
        Command1->setFocus();
        return;
    }
    const bool dates = Check1->isChecked();
    const bool outstanding = Check2->isChecked();
    // For example, both boxes ticked gives CategoryWithDatesOutstanding, and neither ticked gives
    // Category.
    const ScreenReport kind = dates ? (outstanding ? ScreenReport::CategoryWithDatesOutstanding : ScreenReport::CategoryWithDates)
                                    : (outstanding ? ScreenReport::CategoryOutstanding : ScreenReport::Category);
    const QString title = SelectionTable::title(kind, menus->values());
    menus->fncSuperReport(title, false, QString(), false, start, end, kind);
    // After the report the picker closes without calling focusSink, unlike Cancel.
    close();
}

void Form33::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter that reach the window itself click OK; other keys go on to QWidget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Form33::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard stays where a person sees it: never in the unseen box below the window.
    if (watched == Text1 && event->type() == QEvent::FocusIn) {
        (cmdNext->isEnabled() ? cmdNext : cmdBack)->setFocus();
        // The focus goes to the next arrow, or to the back arrow when next is disabled. Returning
        // false still lets Text1 receive the focus-in.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}
