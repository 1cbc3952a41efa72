#include "phonebook/Form6.h"

#include "common/MainContext.h"
#include "common/Passwords.h"
#include "phonebook/Form5.h"
#include "phonebook/PhoneBook.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

const QString PasswordsDiffer = QStringLiteral("Your passwords don't match. Please try again.");

} // namespace

Form6::Form6(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PHONE BOOK PASSWORD"));
    setFixedSize(px(3195), px(2850));

    auto secretBox = [this](const char* name, const char* tip, int top, int length) {
        auto* e = Widgets::named(new QLineEdit(this), name, tip);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        e->setGeometry(px(1500), px(top), px(1500), px(285));
        if (length > 0)
            Widgets::limitTyping(e, length);
        Widgets::upperAsTyped(e);
        e->installEventFilter(this);
        return e;
    };
    auto label = [this](const char* name, const QString& text, int top, QLineEdit* buddy) {
        auto* l = Widgets::named(new QLabel(text, this), name);
        l->setGeometry(px(120), px(top), px(1380), px(285));
        l->setBuddy(buddy);
        return l;
    };
    Text1 = secretBox("Text1", "Enter your password. Not case sensitive.", 120, PhoneBook::PasswordLength);
    Text2 = secretBox("Text2", "Enter your password again. Not case sensitive", 480, PhoneBook::PasswordLength);
    Text3 = secretBox("Text3", "Enter your security answer", 840, 0);
    label("Label1", QStringLiteral("Password"), 120, Text1);
    label("Label2", QStringLiteral("Confirm Password"), 480, Text2);
    label("Label3", QStringLiteral("Security Question"), 840, Text3);
    auto* label4 = Widgets::named(new QLabel(QStringLiteral("What city was your father born in?"), this), "Label4");
    label4->setAlignment(Qt::AlignCenter);
    label4->setGeometry(0, px(1170), px(3195), px(255));

    Command1 = Widgets::button(this, "Command1", QStringLiteral("&OK"), "Click here after filling in the above text boxes");
    Command1->setGeometry(px(720), px(1500), px(855), px(345));
    Command2 = Widgets::button(this, "Command2", QStringLiteral("&Cancel"), "Click to cancel");
    Command2->setGeometry(px(1620), px(1500), px(855), px(345));
    auto* label5 = Widgets::named(
        new QLabel(QStringLiteral("The Phone Book entries & password are only saved on this computer, and not shared on networked workstations."),
                   this),
        "Label5");
    label5->setTextFormat(Qt::PlainText);
    label5->setWordWrap(true);
    label5->setAlignment(Qt::AlignCenter);
    label5->setGeometry(px(60), px(1920), px(3075), px(780));

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command1);
    setTabOrder(Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Form6::~Form6() = default;

bool Form6::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Text3 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Command1_Click();
            return true;
        }
        if (key == Qt::Key_Escape) {   // no close button: Esc is Cancel
            close();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Another window taking over (a message box) leaves no box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            boxLeft(static_cast<QLineEdit*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

void Form6::boxLeft(QLineEdit* box)
{
    if (m_telling)
        return;
    box->setText(box->text().trimmed());
    if (box == Text2 && !Text1->text().isEmpty() && !Text2->text().isEmpty()
        && Passwords::normalised(Text1->text()) != Passwords::normalised(Text2->text()))
        mismatch();
}

void Form6::mismatch()
{
    m_telling = true;
    Dialogs::instance().msgBox(PasswordsDiffer, MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Passwords Don't Match"));
    Text1->clear();
    Text2->clear();
    Text1->setFocus();
    m_telling = false;
}

void Form6::Command1_Click()
{
    const struct {
        QLineEdit* box;
        const char* text;
        const char* title;
    } required[] = {
        {Text1, "Password box # 1 is empty. Please try again.", "Password box is empty"},
        {Text2, "Password box # 2 is empty. Please try again.", "Password box is empty"},
        {Text3, "Security question box is empty. Please try again.", "Security box is empty"},
    };
    m_telling = true;
    for (const auto& r : required) {
        if (r.box->text().trimmed().isEmpty()) {
            Dialogs::instance().msgBox(QString::fromLatin1(r.text), MsgButtons::OKOnly, MsgIcon::Information,
                                       QString::fromLatin1(r.title));
            r.box->setFocus();
            m_telling = false;
            return;
        }
    }
    m_telling = false;
    if (Passwords::normalised(Text1->text()) != Passwords::normalised(Text2->text())) {
        mismatch();
        return;
    }
    try {
        PhoneBook::storeSecrets(Text1->text(), Text3->text());
    } catch (const VbError& e) {
        m_telling = true;
        Dialogs::instance().msgBox(QStringLiteral("The password was not stored.\r\n\r\n") + e.reason(), MsgButtons::OKOnly,
                                   MsgIcon::Critical, QStringLiteral("Error"));
        m_telling = false;
        return;
    }
    Text1->clear();
    Text2->clear();
    Text3->clear();
    close();
}

void Form6::closeEvent(QCloseEvent* event)
{
    m_telling = true;   // the boxes are left for good
    event->accept();
    if (auto* phoneBook = WindowRegistry::instance().find<Form5>(QStringLiteral("Form5")))
        phoneBook->focusBox();
}
