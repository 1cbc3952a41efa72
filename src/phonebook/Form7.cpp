/*
 * Runs the log-in window that stands in front of a locked phone book. A correct password, or a
 * right answer to the security question given through "I Forgot", opens the phone book and closes
 * this window. m_verified carries a right answer from Command3_Click to Command1_Click, which then
 * skips the password check. Every check goes through checked, so a hashing failure is shown to the
 * user and counts as a failed check.
 */
#include "phonebook/Form7.h"

#include "common/MainContext.h"
#include "phonebook/Form5.h"
#include "phonebook/PhoneBook.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"

#include <QGridLayout>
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

// A check that could not run (the hash library failed) is said, and counts as no match.
template <class F>
bool checked(F check)
{
    try {
        return check();
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("The password could not be checked.\r\n\r\n") + e.reason(), MsgButtons::OKOnly,
                                   MsgIcon::Critical, QStringLiteral("Error"));
        return false;
    }
}

} // namespace

Form7::Form7(MainContext& main, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form7"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Phone Book Password"));

    Text1 = Widgets::named(new QLineEdit(this), "Text1", "Enter your password here");
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    Text1->setMinimumWidth(px(1740));
    Widgets::limitTyping(Text1, PhoneBook::PasswordLength);
    Widgets::upperAsTyped(Text1);
    Text1->installEventFilter(this);
    auto* label1 = Widgets::named(new QLabel(QStringLiteral("Password"), this), "Label1");
    label1->setBuddy(Text1);

    Command1 = Widgets::button(this, "Command1", QStringLiteral("&Log In"), "Click to Log into Phone Book");
    Command2 = Widgets::button(this, "Command2", QStringLiteral("&Cancel"), "Click to Cancel");
    Command3 = Widgets::button(this, "Command3", QStringLiteral("&I Forgot"), "Click here if you forgot your password");
    Label2 = Widgets::named(new QLabel(QStringLiteral("Correct, now click Log In. Reset your password."), this), "Label2");
    Label2->setAlignment(Qt::AlignCenter);
    // Keeping Label2's place while hidden lets the fixed-size layout reserve its row from the
    // start.
    QSizePolicy keepPlace = Label2->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);   // the window does not jump when it shows
    Label2->setSizePolicy(keepPlace);
    Label2->hide();

    // Laid out at the system's font, no smaller than the window was drawn.
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(Text1, 0, 1, 1, 2);
    layout->addWidget(Command1, 1, 0);
    layout->addWidget(Command2, 1, 1);
    layout->addWidget(Command3, 1, 2);
    layout->addWidget(Label2, 2, 0, 1, 3);

    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form7::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form7::Command3_Click);

    // Load: a phone book still loaded closes (its close steps run), so it opens afresh.
    WindowRegistry::instance().unload(QStringLiteral("Form5"));
    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2, Command3});
    Widgets::centreOnScreen(this);
}

Form7::~Form7() = default;

bool Form7::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are handled only in the password box. Elsewhere, Enter and Esc go to the buttons'
    // normal handling.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command1_Click();
            return true;
        }
        if (key == Qt::Key_Escape) {   // no close button: Esc is Cancel
            Command2_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form7::Command1_Click()
{
    // After a right security answer, m_verified is true and the typed password is not looked at at
    // all. Otherwise, an empty box is refused without calling the store.
    if (!m_verified) {
        if (Text1->text().isEmpty()) {
            Dialogs::instance().msgBox(QStringLiteral("You didn't input a password."), MsgButtons::OKOnly, MsgIcon::Critical,
                                       QStringLiteral("Password Error"));
            Text1->setFocus();
            return;
        }
        // A wrong password also hides Label2. m_verified is already false on this path, so the
        // hint cannot stay on screen.
        if (!checked([this] { return PhoneBook::passwordMatches(Text1->text()); })) {
            Dialogs::instance().msgBox(QStringLiteral("The password entered isn't correct. If you forgot your password click the I "
                                                      "Forgot button, or click cancel to exit."),
                                       MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Error"));
            Text1->clear();
            Label2->hide();
            Text1->setFocus();
            return;
        }
    }
    WindowRegistry& windows = WindowRegistry::instance();
    // The phone book is shown first, and focus is then parked in its focus box, so focus lands
    // there and not on whatever window comes up after this one closes.
    windows.show(QStringLiteral("Form5"));
    if (auto* phoneBook = windows.find<Form5>(QStringLiteral("Form5")))
        phoneBook->focusBox();
    Label2->hide();
    Text1->clear();
    close();
}

void Form7::Command2_Click()
{
    Text1->clear();
    Label2->hide();
    // On Cancel, focus goes back to the main context and not to the phone book, which stays
    // closed.
    m_main.focusSink();
    close();
}

void Form7::Command3_Click()
{
    Label2->hide();
    // Any earlier right answer is withdrawn first, so a wrong or blank reply now leaves the
    // password check in force.
    m_verified = false;
    const QString reply = Dialogs::instance().inputBox(QStringLiteral("Enter The city that your father was born in."),
                                                       QStringLiteral("SECURITY QUESTION"), QString()).trimmed().toUpper();
    if (!reply.isEmpty()) {
        if (checked([&reply] { return PhoneBook::answerMatches(reply); })) {
            m_verified = true;
            Label2->show();
        } else {
            Dialogs::instance().msgBox(QStringLiteral("The City that you entered isn't correct. Input the city that your father was "
                                                      "born in. Click I Forgot and try again."),
                                       MsgButtons::OKOnly, MsgIcon::Critical,
                                       QStringLiteral("ERROR - Security Question entered isn't correct"));
        }
    }
    Text1->setFocus();
}
