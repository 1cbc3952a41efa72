#include "work_orders/Form36.h"

#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "shell/Form1.h"
#include "work_orders/EmailNotices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>

namespace {

QLineEdit* box(QWidget* parent, const char* name, const char* tip, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(QString::fromLatin1(tip));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}


} // namespace

Form36::Form36(Form1& main, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form36"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Automatic Email Notification Setup"));

    auto* grid = new QGridLayout(this);
    auto* title = new QLabel(QStringLiteral("Email Notification Setup"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    grid->addWidget(title, 0, 0, 1, 4);

    Text2 = box(this, "Text2", "Emaill Address", 99);
    Text1 = box(this, "Text1", "Full Name");
    Text4 = box(this, "Text4", "This is the email address that all the emails will be from");
    int row = 1;
    for (const auto& [name, caption, edit] : {std::tuple{"Label2", "Email To Address", Text2}, std::tuple{"Label3", "Full Name", Text1},
                                              std::tuple{"Label4", "Emailed From", Text4}}) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(edit);
        grid->addWidget(l, row, 0);
        grid->addWidget(edit, row, 1, 1, 3);
        ++row;
    }
    Check1 = new QCheckBox(QStringLiteral("Activate Automatic Email Notification - Restart After Changing"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(QStringLiteral("Once you Exit this window this selection will be saved"));
    grid->addWidget(Check1, row++, 0, 1, 4);

    Command1 = Widgets::button(this, "Command1", QStringLiteral("Add New"), "Click Here to Add a New Item");
    Command4 = Widgets::button(this, "Command4", QStringLiteral("Update"), "Click here to Update the current record or save a new record");
    Command2 = Widgets::button(this, "Command2", QStringLiteral("Delete"), "Click here to Delete the current item");
    Command3 = Widgets::button(this, "Command3", QStringLiteral("Exit"), "Click here to Exit this window");
    grid->addWidget(Command1, row, 0);
    grid->addWidget(Command4, row, 1);
    grid->addWidget(Command2, row, 2);
    grid->addWidget(Command3, row++, 3);
    cmdBack = Widgets::button(this, "cmdBack", QString(), "Click here to move to the previous record");
    cmdBack->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdNext = Widgets::button(this, "cmdNext", QString(), "Click here to move to the next record");
    cmdNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    grid->addWidget(cmdBack, row, 1);
    grid->addWidget(cmdNext, row++, 2);
    for (const auto& [name, text] :
         {std::pair{"Label5", "When emailing work orders it will take a few moments depending on your internet access and how many emails "
                              "addresses have been added to the list."},
          std::pair{"Label6", "If you don't want to setup automatic email notification but you do want to setup a from email address just "
                              "enter your from address in the third text box from the top and exit this window then restart Velmora."}}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        grid->addWidget(l, row++, 0, 1, 4);
    }
    Text3 = Widgets::focusSink(this, "Text3");
    grid->addWidget(Text3, row, 0);

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Command3, Command4, cmdBack, cmdNext, Check1});

    RecordBrowser::Design d;
    d.table = QStringLiteral("EmailNotify");
    d.orderBy = QStringLiteral("EmailAddress");
    d.addTip = QStringLiteral("Click here to add a new Email Address record");
    d.cancelTip = QStringLiteral("Click here to cancel the Email Address record");
    d.updatedText = QStringLiteral("Your record was updated.");
    RecordBrowser::Controls c;
    c.addNew = Command1;
    c.update = Command4;
    c.remove = Command2;
    c.back = cmdBack;
    c.next = cmdNext;
    c.focusBox = Text3;
    c.disabledWhileAdding = {Command2, Command3, cmdBack, cmdNext};
    RecordBrowser::Hooks h;
    h.fillfields = [this](const Recordset& rs) {
        Text2->setText(rs.text(QStringLiteral("EmailAddress")));
        Text1->setText(rs.text(QStringLiteral("FullName")));
    };
    h.clearFields = [this] {
        Text2->clear();
        Text1->clear();
    };
    h.startNew = [this] {
        Text2->clear();
        Text1->clear();
        Text2->setFocus();
    };
    h.writeFields = [this](Recordset& rs) {
        rs.setValue(QStringLiteral("EmailAddress"), Text2->text());
        rs.setValue(QStringLiteral("FullName"), Text1->text());
    };
    h.canUpdate = [this] { return fieldsGiven(); };
    setUpRecords(d, c, h);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // Any way of ticking it, the keyboard too, needs a sender first.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (on && Text4->text().trimmed().isEmpty()) {
            Check1->setChecked(false);
            const EmailNotices::Message m = EmailNotices::missingSender();
            Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, MsgIcon::Critical, m.title);
        }
    });

    fncSetCheckBox();
    try {
        browser().open(main.conn);
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("The e-mail recipients could not be read from the database.\r\n\r\n") + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Database Error"));
    }
}

Form36::~Form36() = default;

void Form36::fncSetCheckBox()
{
    try {
        EmailNotices::ensureProperties(m_main.conn);
        bool on = Check1->isChecked();
        QString sender = Text4->text();
        EmailNotices::readProperties(m_main.conn, on, sender);
        const QSignalBlocker quiet(Check1);
        Check1->setChecked(on);
        Text4->setText(sender);
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("The e-mail settings could not be read from the database.\r\n\r\n") + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Database Error"));
    }
}

bool Form36::fieldsGiven()
{
    QLineEdit* missing = nullptr;
    QString text;
    if (Text2->text().isEmpty()) {
        missing = Text2;
        text = QStringLiteral("The Email Address field is blank. If you don't want to create a new record click Cancel.");
    } else if (Text4->text().isEmpty()) {
        missing = Text4;
        text = QStringLiteral("The Emailed from Address field is blank. If you don't want to create a new record click Cancel.");
    }
    if (!missing)
        return true;
    Dialogs::instance().msgBox(text, MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Empty Field"));
    missing->setFocus();
    return false;
}

void Form36::closeEvent(QCloseEvent* event)
{
    RecordWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The switch and the sender take effect at once, for every notice.
    try {
        const QString sender = Text4->text().trimmed();
        m_main.blEmailTickwell = EmailNotices::saveProperties(m_main.conn, Check1->isChecked(), sender);
        m_main.strAdminEmailAddress = sender;
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("The e-mail settings could not be saved.\r\n\r\n") + e.reason(), MsgButtons::OKOnly,
                                   MsgIcon::Exclamation, QStringLiteral("Database Error"));
    }
    m_main.focusSink();
}
