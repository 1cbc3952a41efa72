#include "alerts/Form45.h"

#include "alerts/SharedTasks.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/VbFormat.h"
#include "platform/ui/Widgets.h"
#include "common/records/RecordBrowser.h"

#include <QGuiApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

void place(QPushButton* b, int left, int top, int width = 855)
{
    b->setGeometry(px(left), px(top), px(width), px(375));
}

} // namespace

Form45::Form45(Database& conn, long backColor, const QString& dateFormat, QWidget* parent)
    : RecordWindow(parent)
{
    setObjectName(QStringLiteral("Form45"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Public Preventative Maintenance & Task Scheduler Alert"));
    setFixedSize(px(5550), px(2835) - 30);

    auto* label3 = Widgets::boldLabel(this, "Label3", QStringLiteral("All Public alerts are saved in the database and can be seen by other computers if you "
                                                           "have networked Velmora. Alerts are checked when Velmora starts."));
    label3->setAlignment(Qt::AlignCenter);
    label3->setWordWrap(true);
    label3->setGeometry(px(240), px(60), px(5550 - 480), px(480));

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setMaxLength(99);
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setToolTip(QStringLiteral("Alert Name Name"));
    Text2->setGeometry(px(668), px(840), px(2535), px(315));
    auto* label1 = Widgets::boldLabel(this, "Label1", QStringLiteral("Alert &Name"));
    label1->setBuddy(Text2);
    label1->setGeometry(px(668), px(600), px(2535), px(240));
    label1->setAlignment(Qt::AlignCenter);

    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(DateText::patternOf(dateFormat) == DateText::Pattern::DayFirst ? QStringLiteral("dd/MM/yyyy")
                                                                                              : QStringLiteral("MM/dd/yyyy"));
    DTPicker1->setToolTip(QStringLiteral("Alert Expiration Date"));
    DTPicker1->setGeometry(px(3548), px(840), px(1335), px(315));
    DTPicker1->setDate(Clock::today());
    auto* label2 = Widgets::boldLabel(this, "Label2", QStringLiteral("Alert &Date"));
    label2->setBuddy(DTPicker1);
    label2->setGeometry(px(3548), px(600), px(1335), px(240));
    label2->setAlignment(Qt::AlignCenter);

    const Buttons b = makeButtons();
    Command1 = b.addNew;
    Command4 = b.update;
    Command2 = b.remove;
    Command3 = b.exit;
    cmdBack = b.back;
    cmdNext = b.next;
    place(Command1, 1148, 2040);
    place(Command4, 1988, 2040);
    place(Command2, 2828, 2040);
    place(Command3, 3668, 2040);
    place(cmdBack, 2483, 2400, 420);
    place(cmdNext, 2903, 2400, 420);

    // The focus box: out of sight, yet able to take the focus (a hidden widget cannot).
    Text1 = Widgets::focusSink(this, "Text1");
    Text1->move(0, height() - 1);

    setTabOrder(Text2, DTPicker1);
    setTabOrder(DTPicker1, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Command2);
    setTabOrder(Command2, Command3);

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
        const QDate date = QDate::fromString(rs.text(QStringLiteral("TaskDate")), Qt::ISODate);
        if (date.isValid())
            DTPicker1->setDate(date);
    };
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
    h.canUpdate = [this] { return requireText(Text2, QStringLiteral("Task Name")); };
    setUpRecords(d, c, h);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // No list to browse: say why rather than show an empty window as if there were no tasks.
    openRecords(conn, QStringLiteral("The Public Tasks could not be read from the database."));
}

Form45::~Form45() = default;
