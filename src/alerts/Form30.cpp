#include "alerts/Form30.h"

#include "alerts/Keys.h"
#include "alerts/PersonalTasks.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

QString numbered(const char* stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

} // namespace

Form30::Form30(long backColor, std::function<DateText::Pattern()> pattern, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_pattern(std::move(pattern))
{
    setObjectName(QStringLiteral("Form30"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Personal Preventative Maintenance & Task Scheduler Alert"));
    setFixedSize(px(5790), px(7110) - 30);

    auto* label1 = Widgets::boldLabel(this, "Label1", QStringLiteral("Alert Name"));
    label1->setGeometry(px(323), px(200), px(2055), px(260));
    label1->setAlignment(Qt::AlignCenter);
    auto* label2 = Widgets::boldLabel(this, "Label2", QStringLiteral("Alert Date"));
    label2->setGeometry(px(2723), px(200), px(1815), px(260));
    label2->setAlignment(Qt::AlignCenter);

    QList<QWidget*> buttons;   // the seventeen that take the main window's colour
    QWidget* previous = nullptr;
    for (int i = 1; i <= Slots; ++i) {
        Slot& s = m_slots[size_t(i - 1)];
        const int top = 480 + 360 * (i - 1);
        s.name = new QLineEdit(this);
        s.name->setObjectName(numbered("Text", i));
        s.name->setMaxLength(70);
        s.name->setToolTip(QStringLiteral("Type here to name this Alert"));
        s.name->setAccessibleName(QStringLiteral("Alert Name %1").arg(i));
        s.name->setGeometry(px(323), px(top), px(2055), px(315));

        const QByteArray spinnerName = numbered("UpDown", i).toLatin1();
        auto* spinner = new Widgets::ArrowSpinner(spinnerName.constData(), Qt::Vertical, "Click up or down to change the date", this);
        spinner->setGeometry(px(2478), px(top), px(255), px(315));
        spinner->setArrowNames(QStringLiteral("One day later"), QStringLiteral("One day earlier"));
        s.spinner = spinner;

        s.date = new QLineEdit(this);
        s.date->setObjectName(numbered("Text", i + Slots));
        s.date->setMaxLength(10);
        s.date->setToolTip(QStringLiteral("Enter a valid date here for this alert. Hit F11 to enter todays date."));
        s.date->setAccessibleName(QStringLiteral("Alert Date %1").arg(i));
        s.date->setGeometry(px(2723), px(top), px(1815), px(315));

        s.button = new QPushButton(PersonalTasks::StartCaption, this);
        s.button->setObjectName(numbered("Command", i));
        s.button->setToolTip(QStringLiteral("Click here to Start or Stop this alert"));
        s.button->setAccessibleName(QStringLiteral("Start or Stop Alert %1").arg(i));
        s.button->setGeometry(px(4683), px(top + 15), px(855), px(315));
        buttons << s.button;

        for (QWidget* w : std::initializer_list<QWidget*>{s.name, s.date, s.button}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
        s.name->installEventFilter(this);
        s.date->installEventFilter(this);
        connect(spinner, &Widgets::ArrowSpinner::upClicked, this, [this, i] { step(i, 1); });
        connect(spinner, &Widgets::ArrowSpinner::downClicked, this, [this, i] { step(i, -1); });
        connect(s.button, &QPushButton::clicked, this, [this, i] { startStop(i); });
    }
    label1->setBuddy(m_slots[0].name);
    label2->setBuddy(m_slots[0].date);

    auto* label3 = Widgets::boldLabel(this, "Label3",
                             QStringLiteral("All personal alerts are saved on this computer. If you have networked this software other "
                                            "computers can't use or see these alerts. Alerts are checked when Velmora starts."));
    label3->setWordWrap(true);
    label3->setAlignment(Qt::AlignCenter);
    label3->setGeometry(px(240), px(5900), px(5790 - 480), px(760));

    Command16 = new QPushButton(QStringLiteral("Save"), this);
    Command16->setObjectName(QStringLiteral("Command16"));
    Command16->setToolTip(QStringLiteral("Click here to save any changes"));
    Command16->setGeometry(px(2040), px(6720), px(855), px(375));
    Command17 = new QPushButton(QStringLiteral("Exit"), this);
    Command17->setObjectName(QStringLiteral("Command17"));
    Command17->setToolTip(QStringLiteral("Click here to exit this window"));
    Command17->setGeometry(px(2940), px(6720), px(855), px(375));
    buttons << Command16 << Command17;
    setTabOrder(previous, Command16);
    setTabOrder(Command16, Command17);
    connect(Command16, &QPushButton::clicked, this, &Form30::Command16_Click);
    connect(Command17, &QPushButton::clicked, this, &QWidget::close);

    // The focus box: out of sight, yet able to take the focus (a hidden widget cannot).
    Text31 = Widgets::focusSink(this, "Text31");
    Text31->move(0, height() - 1);

    // Load: the window and its seventeen buttons take the main window's colour; the slots show
    // what is stored, unchecked.
    Widgets::paintBackground(this, backColor, buttons);
    for (int i = 1; i <= Slots; ++i) {
        const PersonalTasks::Slot stored = PersonalTasks::readSlot(i);
        Slot& s = m_slots[size_t(i - 1)];
        s.name->setText(stored.name);
        s.date->setText(stored.date);
        s.button->setText(stored.command);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Form30::~Form30() = default;

bool Form30::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 1; i <= Slots; ++i) {
        const Slot& s = m_slots[size_t(i - 1)];
        if (watched == s.date && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F11) {
            s.date->setText(DateText::todayText(m_pattern()));
            return true;
        }
        if (event->type() != QEvent::FocusOut)
            continue;
        // Another window taking over (a message box, the main window) leaves no box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            continue;
        if (watched == s.name)
            nameLeft(i);
        else if (watched == s.date)
            dateLeft(i);
    }
    return QWidget::eventFilter(watched, event);
}

void Form30::nameLeft(int slot)
{
    Settings::put(AlertKeys::taskKey(slot), m_slots[size_t(slot - 1)].name->text());
}

void Form30::dateLeft(int slot)
{
    if (m_checking)
        return;
    QLineEdit* box = m_slots[size_t(slot - 1)].date;
    const PersonalTasks::DateBoxLeft r = PersonalTasks::dateBoxLeft(box->text(), m_pattern());
    switch (r.outcome) {
    case PersonalTasks::DateBoxLeft::Keep:
        return;
    case PersonalTasks::DateBoxLeft::Store:
        box->setText(r.text);
        Settings::put(AlertKeys::dateKey(slot), r.text);
        return;
    case PersonalTasks::DateBoxLeft::Refuse:
        m_checking = true;
        Dialogs::instance().msgBox(QStringLiteral("Your Date has an improper format. Retype with format ##/##/#### only."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Error - Improper format"));
        box->clear();
        box->setFocus();
        m_checking = false;
        return;
    }
}

void Form30::step(int slot, int days)
{
    QLineEdit* box = m_slots[size_t(slot - 1)].date;
    const std::optional<PersonalTasks::DateStep> r = PersonalTasks::stepDate(box->text(), m_pattern(), days);
    if (!r)
        return;
    box->setText(r->text);
    if (r->focusBox)
        box->setFocus();
}

void Form30::startStop(int slot)
{
    const Slot& s = m_slots[size_t(slot - 1)];
    const PersonalTasks::Arming a = PersonalTasks::startStop(s.name->text(), s.date->text(), s.button->text(), m_pattern());
    switch (a.outcome) {
    case PersonalTasks::Arming::MissingName: {
        // The window may be gone once the box returns (the program ended under it).
        const QPointer<QWidget> name = s.name;
        Dialogs::instance().msgBox(QStringLiteral("You must enter an Alert Name before you can start this alert."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Missing Alert Name"));
        if (name)
            name->setFocus();
        return;
    }
    case PersonalTasks::Arming::MissingDate: {
        const QPointer<QWidget> date = s.date;
        Dialogs::instance().msgBox(QStringLiteral("You must enter a valid date before you can start this alert."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Missing Valid Date"));
        if (date)
            date->setFocus();
        return;
    }
    case PersonalTasks::Arming::Done:
        if (a.changed) {
            s.button->setText(a.command);
            Settings::put(AlertKeys::commandKey(slot), a.command);
        }
        focusBox();
        return;
    }
}

void Form30::Command16_Click()
{
    focusBox();
    for (int i = 1; i <= Slots; ++i) {
        const Slot& s = m_slots[size_t(i - 1)];
        Settings::put(AlertKeys::taskKey(i), s.name->text());
        Settings::put(AlertKeys::dateKey(i), s.date->text());
    }
}

void Form30::focusBox()
{
    Text31->setFocus();
}
