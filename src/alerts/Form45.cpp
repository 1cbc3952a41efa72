#include "alerts/Form45.h"

#include "alerts/SharedTasks.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "common/records/RecordBrowser.h"

#include <QGuiApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip, int left, int top, int width = 855)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAccessibleName(text.isEmpty() ? tip : text);
    b->setGeometry(px(left), px(top), px(width), px(375));
    return b;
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

    Command1 = button(this, "Command1", QStringLiteral("Add New"), QStringLiteral("Click Here to Add a New Item"), 1148, 2040);
    Command4 = button(this, "Command4", QStringLiteral("Update"), QStringLiteral("Click here to Update the current record or save a new record"),
                      1988, 2040);
    Command2 = button(this, "Command2", QStringLiteral("Delete"), QStringLiteral("Click here to Delete the current item"), 2828, 2040);
    Command3 = button(this, "Command3", QStringLiteral("Exit"), QStringLiteral("Click here to Exit this window"), 3668, 2040);
    cmdBack = button(this, "cmdBack", QString(), QStringLiteral("Click here to move to the previous record"), 2483, 2400, 420);
    cmdBack->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdNext = button(this, "cmdNext", QString(), QStringLiteral("Click here to move to the next record"), 2903, 2400, 420);
    cmdNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));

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
    RecordBrowser::Controls c;
    c.addNew = Command1;
    c.update = Command4;
    c.remove = Command2;
    c.back = cmdBack;
    c.next = cmdNext;
    c.focusBox = Text1;
    c.disabledWhileAdding = {Command2, Command3, cmdBack, cmdNext};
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
    h.canUpdate = [this] { return nameGiven(); };
    setUpRecords(d, c, h);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    load(conn);
}

Form45::~Form45() = default;

void Form45::load(Database& conn)
{
    Widgets::WaitCursor hourglass;
    try {
        browser().open(conn);
    } catch (const VbError& e) {
        hourglass.release();
        // No list to browse: say why rather than show an empty window as if there were no tasks.
        Dialogs::instance().msgBox(QStringLiteral("The Public Tasks could not be read from the database.") + QStringLiteral("\r\n\r\n")
                                       + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Database Error"));
    }
}

bool Form45::nameGiven()
{
    if (!Text2->text().isEmpty())
        return true;
    Dialogs::instance().msgBox(QStringLiteral("The Task Name field is blank. If you don't want to create a new record click Cancel."),
                               MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Empty Field"));
    Text2->setFocus();
    return false;
}
