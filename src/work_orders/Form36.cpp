/*
 * Builds the email notification setup window. Recipient rows of the EmailNotify table are browsed
 * and edited through RecordBrowser hooks, while the sender address and the on/off switch are kept
 * through EmailNotices, apart from that browser. The constructor lays out the widgets, wires the
 * hooks, reads the settings and then opens the recipient rows. The settings are written only in
 * closeEvent, through saveSettings, which also copies them into MainContext. The toggled handler
 * refuses to turn the switch on while no sender is entered.
 */
#include "work_orders/Form36.h"

#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "common/MainContext.h"
#include "work_orders/EmailNotices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

Form36::Form36(MainContext& main, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form36"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Automatic Email Notification Setup"));
    setWindowFlag(Qt::WindowCloseButtonHint);   // the close box runs the same steps as Exit

    auto* grid = new QGridLayout(this);
    auto* title = Widgets::boldLabel(this, "Label1", QStringLiteral("Email Notification Setup"));
    title->setAlignment(Qt::AlignCenter);
    grid->addWidget(title, 0, 0, 1, 4);

    using Widgets::named;
    Text2 = named(new QLineEdit(this), "Text2", "Emaill Address");
    // The recipient address box accepts at most 99 characters.
    Text2->setMaxLength(99);
    Text1 = named(new QLineEdit(this), "Text1", "Full Name");
    Text4 = named(new QLineEdit(this), "Text4", "This is the email address that all the emails will be from");
    int row = 1;
    // Each caption becomes the buddy label of its box, one grid row per pair, so the rows run 1 to
    // 3 before the check box.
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

    const Buttons b = makeButtons();
    Command1 = b.addNew;
    Command4 = b.update;
    Command2 = b.remove;
    Command3 = b.exit;
    cmdBack = b.back;
    cmdNext = b.next;
    grid->addWidget(Command1, row, 0);
    grid->addWidget(Command4, row, 1);
    grid->addWidget(Command2, row, 2);
    grid->addWidget(Command3, row++, 3);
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
    // The buttons from makeButtons and the focus sink are handed to the browser together with the
    // table design and the hooks below.
    RecordBrowser::Controls c = controlsFor(b, Text3);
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
    h.canUpdate = [this] {
        // Both the recipient address and the sender box must hold text before a recipient row is
        // written, even though the sender is not stored in that row.
        return requireText(Text2, QStringLiteral("Email Address")) && requireText(Text4, QStringLiteral("Emailed from Address"));
    };
    setUpRecords(d, c, h);
    // Any way of ticking it, the keyboard too, needs a sender first.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        // The sender is checked trimmed, so a box of spaces counts as empty; unticking here raises
        // toggled(false), which the handler ignores.
        if (on && Text4->text().trimmed().isEmpty()) {
            Check1->setChecked(false);
            const EmailNotices::Message m = EmailNotices::missingSender();
            Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, MsgIcon::Critical, m.title);
        }
    });

    // The settings are read before the recipient rows are opened; each of the two reads reports
    // its own failure message.
    fncSetCheckBox();
    openRecords(main.conn, QStringLiteral("The e-mail recipients could not be read from the database."));
    Widgets::centreOnScreen(this);
}

Form36::~Form36() = default;

void Form36::fncSetCheckBox()
{
    try {
        EmailNotices::ensureProperties(m_main.conn);
        // The current box state and sender text are the starting values handed to readProperties;
        // whatever the two variables hold afterwards is put back into the widgets.
        bool on = Check1->isChecked();
        QString sender = Text4->text();
        EmailNotices::readProperties(m_main.conn, on, sender);
        // With toggled blocked, a stored switch that is on but has an empty sender is shown as
        // read, without the untick and the message.
        const QSignalBlocker quiet(Check1);
        Check1->setChecked(on);
        Text4->setText(sender);
    } catch (const VbError& e) {
        Dialogs::databaseError(QStringLiteral("The e-mail settings could not be read from the database."), e.reason());
    }
}

bool Form36::saveSettings()
{
    try {
        const QString sender = Text4->text().trimmed();
        // MainContext takes the value saveProperties returns, not the check box directly, and the
        // sender is stored trimmed in both places.
        m_main.blEmailTickwell = EmailNotices::saveProperties(m_main.conn, Check1->isChecked(), sender);
        m_main.strAdminEmailAddress = sender;
        return true;
    } catch (const VbError& e) {
        Dialogs::databaseError(QStringLiteral("The e-mail settings could not be saved."), e.reason());
        return false;
    }
}

void Form36::closeEvent(QCloseEvent* event)
{
    // The switch and the sender take effect at once, for every notice. A write that fails keeps
    // the window open with what was typed, to try again or change; only the program's exit goes on.
    const bool leaving = m_main.isExiting();
    // While a new recipient is being added and the program is not exiting, the settings are not
    // written here. Otherwise a failed write keeps the window open unless the program is exiting;
    // saveSettings has already shown the message.
    if ((!browser().isAdding() || leaving) && !saveSettings() && !leaving) {
        event->ignore();
        return;
    }
    RecordWindow::closeEvent(event);
    // The base class may still refuse the close, for instance over the record in progress; the
    // focus only moves back to the main window once the close is accepted.
    if (!event->isAccepted())
        return;
    m_main.focusSink();
}
