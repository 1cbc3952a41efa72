/*
 * A window of fifteen personal alert slots, each a name box, a date box with an up/down spinner,
 * and a Start/Stop button. Each slot is wired by its 1-based number to handlers that pass its
 * texts and the current pattern from m_pattern to PersonalTasks, and store the outcomes in
 * Settings under AlertKeys. A name is stored whenever its box is left, a date only when
 * PersonalTasks accepts it, and a button's text only when arming changes it. Save writes every
 * name and date again. The hidden box Text31 takes the focus after arming and saving.
 */
#include "alerts/Form30.h"

#include "alerts/Keys.h"
#include "alerts/PersonalTasks.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

// numbered("Text", 16) gives "Text16"; the slot widgets get these object names.
QString numbered(const char* stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

} // namespace

Form30::Form30(long backColor, std::function<DateText::Pattern()> pattern, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_pattern(std::move(pattern))
{
    setObjectName(QStringLiteral("Form30"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Personal Preventative Maintenance & Task Scheduler Alert"));

    // Laid out, not placed: the window takes the size its texts need at the system's font (and
    // scrolls where a large font makes that taller than the screen).
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    // Only the name column grows when the window is wider than its widgets need.
    grid->setColumnStretch(0, 1);
    auto* label1 = Widgets::boldLabel(this, "Label1", QStringLiteral("Alert Name"));
    label1->setAlignment(Qt::AlignCenter);
    auto* label2 = Widgets::boldLabel(this, "Label2", QStringLiteral("Alert Date"));
    label2->setAlignment(Qt::AlignCenter);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 2);

    // Fifteen slot buttons plus Save and Exit make the seventeen.
    QList<QWidget*> buttons;   // the seventeen that take the main window's colour
    QWidget* previous = nullptr;
    for (int i = 1; i <= Slots; ++i) {
        // Slots are numbered from 1; the array index is one less.
        Slot& s = m_slots[size_t(i - 1)];
        s.name = new QLineEdit(this);
        s.name->setObjectName(numbered("Text", i));
        s.name->setMaxLength(70);
        s.name->setToolTip(QStringLiteral("Type here to name this Alert"));
        s.name->setAccessibleName(QStringLiteral("Alert Name %1").arg(i));
        s.name->setMinimumWidth(px(2055));
        grid->addWidget(s.name, i, 0);

        const QByteArray spinnerName = numbered("UpDown", i).toLatin1();
        auto* spinner = new Widgets::ArrowSpinner(spinnerName.constData(), Qt::Vertical, "Click up or down to change the date", this);
        grid->addWidget(spinner, i, 1);
        spinner->setArrowNames(QStringLiteral("One day later"), QStringLiteral("One day earlier"));
        s.spinner = spinner;

        s.date = new QLineEdit(this);
        // Date boxes are named from Text16 on, after the fifteen name boxes.
        s.date->setObjectName(numbered("Text", i + Slots));
        s.date->setMaxLength(10);
        s.date->setToolTip(QStringLiteral("Enter a valid date here for this alert. Hit F11 to enter todays date."));
        s.date->setAccessibleName(QStringLiteral("Alert Date %1").arg(i));
        // The wider of the fixed width and the width of "00/00/00000" in the current font, so a
        // ten-character date still fits under a large system font.
        s.date->setMinimumWidth(std::max(px(1815), s.date->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000"))));
        grid->addWidget(s.date, i, 2);

        s.button = new QPushButton(PersonalTasks::StartCaption, this);
        s.button->setObjectName(numbered("Command", i));
        s.button->setToolTip(QStringLiteral("Click here to Start or Stop this alert"));
        grid->addWidget(s.button, i, 3);
        buttons << s.button;

        // Tab order runs name, date, button, slot after slot, then Save; the spinners are left out
        // of it.
        for (QWidget* w : std::initializer_list<QWidget*>{s.name, s.date, s.button}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
        // Only date boxes get the filter, so F11 does nothing in any other box.
        s.date->installEventFilter(this);   // F11
        // Each handler captures the slot number, not a widget, and finds its boxes through m_slots
        // when it runs.
        m_leave->onLeave(s.name, [this, i] { nameLeft(i); });
        m_leave->onLeave(s.date, [this, i] { dateLeft(i); });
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
    // The note wraps to the width of the slots, and its height follows, its last line included.
    const QMargins margins = grid->contentsMargins();
    // Taken before the note is added, so it is the slots' own width. For example, a hint of 500
    // with margins of 11 on each side gives 478.
    const int noteWidth = grid->sizeHint().width() - margins.left() - margins.right();
    label3->setMinimumSize(noteWidth, label3->heightForWidth(noteWidth));
    // Rows: headings at 0, slots at 1 to 15, the note at 16, Save and Exit at 17, the focus box at
    // 18.
    grid->addWidget(label3, Slots + 1, 0, 1, 4);

    Command16 = new QPushButton(QStringLiteral("Save"), this);
    Command16->setObjectName(QStringLiteral("Command16"));
    Command16->setToolTip(QStringLiteral("Click here to save any changes"));
    Command17 = new QPushButton(QStringLiteral("Exit"), this);
    Command17->setObjectName(QStringLiteral("Command17"));
    Command17->setToolTip(QStringLiteral("Click here to exit this window"));
    auto* saveExit = new QHBoxLayout;
    saveExit->addStretch(1);
    saveExit->addWidget(Command16);
    saveExit->addWidget(Command17);
    saveExit->addStretch(1);
    grid->addLayout(saveExit, Slots + 2, 0, 1, 4);
    buttons << Command16 << Command17;
    setTabOrder(previous, Command16);
    setTabOrder(Command16, Command17);
    connect(Command16, &QPushButton::clicked, this, &Form30::Command16_Click);
    // Exit stores nothing more. With WA_DeleteOnClose, closing also deletes the window.
    connect(Command17, &QPushButton::clicked, this, &QWidget::close);

    // The focus box: out of sight, yet able to take the focus (a hidden widget cannot).
    Text31 = Widgets::focusSink(this, "Text31");
    grid->addWidget(Text31, Slots + 3, 0);
    // The window is held at the size the layout needs and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    Widgets::holdOnScreen(this, body);

    // Load: the window and its seventeen buttons take the main window's colour; the slots show
    // what is stored, unchecked.
    Widgets::paintBackground(this, backColor, buttons);
    // The button shows the stored Start or Stop text; nothing is checked or armed here.
    for (int i = 1; i <= Slots; ++i) {
        const PersonalTasks::Slot stored = PersonalTasks::readSlot(i);
        Slot& s = m_slots[size_t(i - 1)];
        s.name->setText(stored.name);
        s.date->setText(stored.date);
        showCommand(i, stored.command);
    }

    Widgets::centreOnScreen(this);
}

void Form30::showCommand(int slot, const QString& command)
{
    QPushButton* button = m_slots[size_t(slot - 1)].button;
    button->setText(command);
    // A screen reader says what the button does now: "Start Alert 3", "Stop Alert 3".
    button->setAccessibleName(command + QStringLiteral(" Alert %1").arg(slot));
}

Form30::~Form30() = default;

bool Form30::eventFilter(QObject* watched, QEvent* event)
{
    // Only an F11 press on one of the date boxes is consumed. Every other event, F11 elsewhere
    // included, goes on to QWidget.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F11) {
        for (const Slot& s : m_slots) {
            if (watched == s.date) {
                // The pattern is read at the key press, so a change of date format in the meantime
                // is followed.
                s.date->setText(DateText::todayText(m_pattern()));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form30::nameLeft(int slot)
{
    // Stored on every leave, even when the name has not changed.
    Settings::put(AlertKeys::taskKey(slot), m_slots[size_t(slot - 1)].name->text());
}

void Form30::dateLeft(int slot)
{
    QLineEdit* box = m_slots[size_t(slot - 1)].date;
    // PersonalTasks decides whether the text is kept as typed, stored in its returned form, or
    // refused.
    const PersonalTasks::DateBoxLeft r = PersonalTasks::dateBoxLeft(box->text(), m_pattern());
    switch (r.outcome) {
    case PersonalTasks::DateBoxLeft::Keep:
        return;
    case PersonalTasks::DateBoxLeft::Store:
        // The box shows the same text that is stored, so the two never differ after a leave.
        box->setText(r.text);
        Settings::put(AlertKeys::dateKey(slot), r.text);
        return;
    case PersonalTasks::DateBoxLeft::Refuse:
        Dialogs::instance().msgBox(QStringLiteral("Your Date has an improper format. Retype with format ##/##/#### only."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Error - Improper format"));
        // The box is cleared, but the setting keeps the last date that was stored.
        box->clear();
        box->setFocus();
        return;
    }
}

void Form30::step(int slot, int days)
{
    QLineEdit* box = m_slots[size_t(slot - 1)].date;
    // When there is no result, the box is left as it was.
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
    // The button's current text tells PersonalTasks whether this press starts or stops the slot.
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
        // The button and the setting change only when the command does; the focus moves to the
        // hidden box either way.
        if (a.changed) {
            showCommand(slot, a.command);
            Settings::put(AlertKeys::commandKey(slot), a.command);
        }
        focusBox();
        return;
    }
}

void Form30::Command16_Click()
{
    // Button commands are not written here; they are stored only when arming changes them.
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
