/*
 * Builds and runs the window that sets the phone book's password and security answer. Three masked
 * boxes feed Command1_Click, which checks that all three are filled and that the two passwords
 * agree, then stores both secrets through PhoneBook::storeSecrets and closes. A LeaveWatch trims
 * each box as focus leaves it and checks the pair early when the second box is left. It is held
 * quiet while any message is up, and stopped for good in closeEvent. Closing always hands focus
 * back to the phone book window when one is registered.
 */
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
#include <QFontMetrics>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// Converts a design size in twips to pixels, so the minimum widths below keep the proportions the
// window was drawn with.
int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

const QString PasswordsDiffer = QStringLiteral("Your passwords don't match. Please try again.");

} // namespace

// A tool window of the phone book: it stays above it, and its messages come back to it.
Form6::Form6(MainContext& main, QWidget* parent)
    : QWidget(parent ? parent : WindowRegistry::instance().find(QStringLiteral("Form5")),
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PHONE BOOK PASSWORD"));

    // Builds one secret box: masked, upper-cased as typed and watched for Enter, Esc and leaving.
    // A length of 0 leaves typing unlimited, which is how the security answer box is made.
    auto secretBox = [this](const char* name, const char* tip, int length) {
        auto* e = Widgets::named(new QLineEdit(this), name, tip);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        e->setMinimumWidth(px(1500));
        if (length > 0)
            Widgets::limitTyping(e, length);
        Widgets::upperAsTyped(e);
        e->installEventFilter(this);   // Enter and Esc
        m_leave->onLeave(e, [this, e] { boxLeft(e); });
        return e;
    };
    Text1 = secretBox("Text1", "Enter your password. Not case sensitive.", PhoneBook::PasswordLength);
    Text2 = secretBox("Text2", "Enter your password again. Not case sensitive", PhoneBook::PasswordLength);
    Text3 = secretBox("Text3", "Enter your security answer", 0);

    // Laid out at the system's font, no smaller than the window was drawn.
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Each label is the buddy of its box, so the label's text labels that box for the user.
    const struct {
        const char* name;
        const char* text;
        QLineEdit* buddy;
    } rows[] = {{"Label1", "Password", Text1}, {"Label2", "Confirm Password", Text2}, {"Label3", "Security Question", Text3}};
    int row = 0;
    for (const auto& r : rows) {
        auto* l = Widgets::named(new QLabel(QString::fromLatin1(r.text), this), r.name);
        l->setBuddy(r.buddy);
        layout->addWidget(l, row, 0);
        layout->addWidget(r.buddy, row, 1);
        ++row;
    }
    auto* label4 = Widgets::named(new QLabel(QStringLiteral("What city was your father born in?"), this), "Label4");
    label4->setAlignment(Qt::AlignCenter);
    layout->addWidget(label4, row++, 0, 1, 2);

    Command1 = Widgets::button(this, "Command1", QStringLiteral("&OK"), "Click here after filling in the above text boxes");
    Command2 = Widgets::button(this, "Command2", QStringLiteral("&Cancel"), "Click to cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    layout->addLayout(buttons, row++, 0, 1, 2);
    auto* label5 = Widgets::named(
        new QLabel(QStringLiteral("The Phone Book entries & password are only saved on this computer, and not shared on networked workstations."),
                   this),
        "Label5");
    label5->setTextFormat(Qt::PlainText);
    label5->setWordWrap(true);
    label5->setAlignment(Qt::AlignCenter);
    // At least as wide as the title, in a title bar's bold, beside the close box.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 80;
    // The label's minimum width is the larger of the drawn width and the title width, less both
    // side margins. For example, if the title measures 200 pixels, its width is 280, and with
    // 9-pixel margins the label gets at least 262 unless px(3195) is larger.
    label5->setMinimumWidth(std::max(px(3195), titleWidth) - 2 * layout->contentsMargins().left());
    layout->addWidget(label5, row++, 0, 1, 2);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command1);
    setTabOrder(Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    // Cancel only closes the window, so nothing is stored and closeEvent still runs.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    Widgets::paintBackground(this, main.backgroundColor, {Command1, Command2});
    Widgets::centreOnScreen(this);
}

Form6::~Form6() = default;

bool Form6::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter submits only from the security answer box, the last one. In the two password boxes
        // it goes on to the box's own handling.
        if (watched == Text3 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Command1_Click();
            return true;
        }
        if (key == Qt::Key_Escape) {   // no close button: Esc is Cancel
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs each time focus leaves a secret box. Whatever the box, its text is trimmed first; the
// mismatch check follows only when the confirm box is left with both passwords filled. The
// comparison is made on normalised text, so "abc" and "ABC" count as equal if normalisation folds
// case.
void Form6::boxLeft(QLineEdit* box)
{
    box->setText(box->text().trimmed());
    if (box == Text2 && !Text1->text().isEmpty() && !Text2->text().isEmpty()
        && Passwords::normalised(Text1->text()) != Passwords::normalised(Text2->text()))
        mismatch();
}

void Form6::mismatch()
{
    // The leave watch stays quiet while the message is showing. Both password boxes are then
    // emptied and the user starts again at the first one.
    const LeaveWatch::Quiet quiet(*m_leave);
    Dialogs::instance().msgBox(PasswordsDiffer, MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Passwords Don't Match"));
    Text1->clear();
    Text2->clear();
    Text1->setFocus();
}

// Checks the boxes in order, first password, then confirm, then answer, and stops at the first
// blank one, where it shows that box's message and puts focus in it. Only a complete and matching
// entry reaches the store.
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
    for (const auto& r : required) {
        if (r.box->text().trimmed().isEmpty()) {
            const LeaveWatch::Quiet quiet(*m_leave);
            Dialogs::instance().msgBox(QString::fromLatin1(r.text), MsgButtons::OKOnly, MsgIcon::Information,
                                       QString::fromLatin1(r.title));
            r.box->setFocus();
            return;
        }
    }
    if (Passwords::normalised(Text1->text()) != Passwords::normalised(Text2->text())) {
        mismatch();
        return;
    }
    try {
        PhoneBook::storeSecrets(Text1->text(), Text3->text());
    } catch (const VbError& e) {
        const LeaveWatch::Quiet quiet(*m_leave);
        Dialogs::instance().msgBox(QStringLiteral("The password was not stored.\r\n\r\n") + e.reason(), MsgButtons::OKOnly,
                                   MsgIcon::Critical, QStringLiteral("Error"));
        return;
    }
    // The boxes are emptied before closing, so no typed secret stays in a widget.
    Text1->clear();
    Text2->clear();
    Text3->clear();
    close();
}

void Form6::closeEvent(QCloseEvent* event)
{
    // The watch is stopped before the boxes lose focus in the close, so leaving them now raises no
    // mismatch check.
    m_leave->stop();   // the boxes are left for good
    event->accept();
    if (auto* phoneBook = WindowRegistry::instance().find<Form5>(QStringLiteral("Form5")))
        phoneBook->focusBox();
}
