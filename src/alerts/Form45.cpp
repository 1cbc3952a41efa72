/*
 * A record window over the shared task table, one task name and date per record, with add, update,
 * delete and exit buttons and back and next. The constructor lays out the widgets, takes its six
 * buttons from makeButtons, and hands the table, the controls and four hooks to setUpRecords;
 * RecordBrowser then calls the hooks to fill, clear, start and write a record. Dates are stored as
 * ISO text and shown in the date pattern given at construction. The records are opened last, on
 * the given connection, with a message if they cannot be read.
 */
#include "alerts/Form45.h"

#include "alerts/SharedTasks.h"
#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/Environment.h"
#include "platform/ui/Widgets.h"
#include "common/records/RecordBrowser.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

Form45::Form45(Database& conn, long backColor, const QString& dateFormat, QWidget* parent)
    : RecordWindow(parent)
{
    setObjectName(QStringLiteral("Form45"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Public Preventative Maintenance & Task Scheduler Alert"));

    // Laid out, not placed: the window takes the size its texts need at the system's font.
    auto* grid = new QGridLayout(this);
    auto* label3 = Widgets::boldLabel(this, "Label3", QStringLiteral("All Public alerts are saved in the database and can be seen by other computers if you "
                                                           "have networked Velmora. Alerts are checked when Velmora starts."));
    label3->setAlignment(Qt::AlignCenter);
    label3->setWordWrap(true);
    grid->addWidget(label3, 0, 0, 1, 4);

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(99);
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setToolTip(QStringLiteral("Alert Name Name"));
    // Wide enough for about 28 average characters of the current font.
    Text2->setMinimumWidth(Text2->fontMetrics().averageCharWidth() * 28);
    auto* label1 = Widgets::boldLabel(this, "Label1", QStringLiteral("Alert &Name"));
    label1->setBuddy(Text2);
    label1->setAlignment(Qt::AlignCenter);

    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    // The pattern is read once, here; a later change of date format does not reach an open window.
    DTPicker1->setDisplayFormat(DateText::patternOf(dateFormat) == DateText::Pattern::DayFirst ? QStringLiteral("dd/MM/yyyy")
                                                                                              : QStringLiteral("MM/dd/yyyy"));
    DTPicker1->setToolTip(QStringLiteral("Alert Expiration Date"));
    DTPicker1->setDate(Clock::today());
    auto* label2 = Widgets::boldLabel(this, "Label2", QStringLiteral("Alert &Date"));
    label2->setBuddy(DTPicker1);
    label2->setAlignment(Qt::AlignCenter);
    auto* fields = new QGridLayout;
    fields->addWidget(label1, 0, 0);
    fields->addWidget(Text2, 1, 0);
    fields->addWidget(label2, 0, 1);
    fields->addWidget(DTPicker1, 1, 1);
    fields->setColumnStretch(0, 1);
    grid->addLayout(fields, 1, 0, 1, 4);

    // makeButtons' buttons take the window's names: add is Command1, update Command4, delete
    // Command2, exit Command3.
    const Buttons b = makeButtons();
    Command1 = b.addNew;
    Command4 = b.update;
    Command2 = b.remove;
    Command3 = b.exit;
    cmdBack = b.back;
    cmdNext = b.next;
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {Command1, Command4, Command2, Command3})
        buttons->addWidget(button);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 0, 1, 4);
    auto* moves = new QHBoxLayout;
    moves->addStretch(1);
    moves->addWidget(cmdBack);
    moves->addWidget(cmdNext);
    moves->addStretch(1);
    grid->addLayout(moves, 3, 0, 1, 4);

    // The focus box: out of sight, yet able to take the focus (a hidden widget cannot).
    Text1 = Widgets::focusSink(this, "Text1");
    grid->addWidget(Text1, 4, 0);
    // The note wraps to the width the boxes and buttons take, and its height follows.
    const int noteWidth = std::max(fields->sizeHint().width(), buttons->sizeHint().width());
    label3->setMinimumSize(noteWidth, label3->heightForWidth(noteWidth));
    grid->addItem(Widgets::titleSpace(this), 5, 0, 1, 4);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Text2, DTPicker1);
    setTabOrder(DTPicker1, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Command2);
    setTabOrder(Command2, Command3);

    // Only the four command buttons take the main window's colour; back and next keep the default.
    Widgets::paintBackground(this, backColor, {Command1, Command2, Command3, Command4});

    RecordBrowser::Design d;
    d.table = SharedTasks::Table;
    d.orderBy = SharedTasks::OrderBy;
    d.addTip = QStringLiteral("Click here to add a new Public Task item");
    d.cancelTip = QStringLiteral("Click here to cancel the new Public Task item");
    d.updatedText = QStringLiteral("Your record has been updated.");
    RecordBrowser::Controls c = controlsFor(b, Text1);
    RecordBrowser::Hooks h;
    h.fillfields = [this](const Recordset& rs) {
        Text2->setText(rs.text(QStringLiteral("TaskName")));
        // A TaskDate that is not ISO text leaves the picker on the date it showed before, today or
        // the previous record's date.
        const QDate date = QDate::fromString(rs.text(QStringLiteral("TaskDate")), Qt::ISODate);
        if (date.isValid())
            DTPicker1->setDate(date);
    };
    // Only the name is cleared; the picker keeps its date.
    h.clearFields = [this] { Text2->clear(); };
    h.startNew = [this] {
        DTPicker1->setDate(Clock::today());
        Text2->clear();
        Text2->setFocus();
    };
    // The day only: a time part would keep a task dated today from being due today.
    h.writeFields = [this](Recordset& rs) {
        rs.setValue(QStringLiteral("TaskName"), Text2->text());
        rs.setValue(QStringLiteral("TaskDate"), DTPicker1->date().toString(Qt::ISODate));
    };
    // An update needs a task name; the date always has a value, since the picker cannot be empty.
    h.canUpdate = [this] { return requireText(Text2, QStringLiteral("Task Name")); };
    // The design, controls and hooks must be in place before openRecords, which reads the first
    // record through them.
    setUpRecords(d, c, h);

    Widgets::centreOnScreen(this);
    // No list to browse: say why rather than show an empty window as if there were no tasks.
    openRecords(conn, QStringLiteral("The Public Tasks could not be read from the database."));
}

Form45::~Form45() = default;
