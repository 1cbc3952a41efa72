/*
 * Shows each printed invoice heading's stored value beside an edit box, and writes the boxes back
 * to the settings. The constructor lays out one row per heading, and showCurrent fills the left
 * column from the settings. OK saves only the boxes that hold text and closes the window. Default
 * resets every heading to its default, refreshes the column and moves the focus to a sink box.
 * Closing the window by any route runs the callback given at construction, if one was given.
 */
#include "invoices/Form23.h"

#include "invoices/Keys.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The widths below are given in twips, as drawn, and are converted to pixels here.
int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

} // namespace

Form23::Form23(long backColor, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("Form23"));
    // Qt deletes the window once it has closed, after closeEvent has run the callback.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit Invoice / Price Quote Headers"));

    // Laid out as drawn: the two headed columns, then the note beside OK and Default.
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    QFont head = font();
    head.setBold(true);
    head.setUnderline(true);
    auto* label1 = Widgets::named(new QLabel(QStringLiteral("Current"), this), "Label1");
    label1->setFont(head);
    grid->addWidget(label1, 0, 0, Qt::AlignCenter);
    auto* label2 = Widgets::named(new QLabel(QStringLiteral("Change To"), this), "Label2");
    label2->setFont(head);
    grid->addWidget(label2, 0, 1, Qt::AlignCenter);
    for (int n = 0; n < InvoiceKeys::HeadingCount; ++n) {
        m_current[n] = new QLabel(this);
        m_current[n]->setObjectName(QStringLiteral("Label") + QString::number(n + 3));
        m_current[n]->setMinimumWidth(px(2415));
        m_change[n] = new QLineEdit(this);
        m_change[n]->setObjectName(QStringLiteral("Text") + QString::number(n + 1));
        m_change[n]->setMinimumWidth(px(2295));
        Widgets::limitTyping(m_change[n], InvoiceKeys::Heading[n].maxLength);   // what the setting keeps
        // Two headings share a default (the second subtotal, the lower signature): numbered.
        const QByteArray heading(InvoiceKeys::Heading[n].defaultValue);
        // Counts the earlier headings that have the same default. For example, a heading whose
        // default matches one earlier heading gets same = 1, and its accessible name ends in " 2",
        // so screen readers can tell the two boxes apart.
        int same = 0;
        for (int k = 0; k < n; ++k)
            same += heading == InvoiceKeys::Heading[k].defaultValue;
        m_change[n]->setAccessibleName(QStringLiteral("Change ") + QString::fromUtf8(heading)
                                       + (same ? QStringLiteral(" %1").arg(same + 1) : QString()));
        // Pairs the label with its box, so a label shortcut moves the focus to that box.
        m_current[n]->setBuddy(m_change[n]);
        grid->addWidget(m_current[n], n + 1, 0);
        grid->addWidget(m_change[n], n + 1, 1);
    }
    auto* note = Widgets::named(
        new QLabel(QStringLiteral("Changes will only appear on the printed invoice and not the headers on the screen."), this), "Label19");
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    // Takes both side margins off the drawn width, so the note fits in the row that spans the
    // grid.
    note->setMinimumWidth(px(3855) - 2 * grid->contentsMargins().left());
    auto* ok = Widgets::button(this, "Command1", QStringLiteral("OK"), "Click to save and exit this window");
    auto* def = Widgets::button(this, "Command2", QStringLiteral("Default"), "Click to set all field headers to their default settings");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addWidget(ok, 0, Qt::AlignTop);
    bottom->addWidget(def, 0, Qt::AlignTop);
    grid->addLayout(bottom, InvoiceKeys::HeadingCount + 1, 0, 1, 2);
    // This box takes the focus after Default, so the focus leaves the edit boxes.
    Text17 = Widgets::focusSink(this, "Text17");
    grid->addWidget(Text17, InvoiceKeys::HeadingCount + 2, 0);
    Widgets::holdOnScreen(this, body);
    connect(ok, &QPushButton::clicked, this, &Form23::Command1_Click);
    connect(def, &QPushButton::clicked, this, &Form23::Command2_Click);
    Widgets::paintBackground(this, backColor, {ok, def});
    // The labels are filled before the window shows, so it opens with the stored headings.
    showCurrent();
    Widgets::centreOnScreen(this);
}

Form23::~Form23() = default;

void Form23::showCurrent()
{
    for (int n = 0; n < InvoiceKeys::HeadingCount; ++n)
        m_current[n]->setText(Settings::get(InvoiceKeys::Heading[n]));
}

void Form23::Command1_Click()
{
    for (int n = 0; n < InvoiceKeys::HeadingCount; ++n) {
        // An empty box means "no change", so a heading cannot be set to blank from this window.
        if (!m_change[n]->text().isEmpty())
            Settings::put(InvoiceKeys::Heading[n], m_change[n]->text());
    }
    close();
}

void Form23::Command2_Click()
{
    // Writes every default at once, whatever the boxes hold. The boxes keep their text, so a later
    // OK writes that text over the defaults.
    for (const Settings::Key& key : InvoiceKeys::Heading)
        Settings::put(key, Settings::defaultOf(key));
    showCurrent();
    Text17->setFocus();
}

void Form23::closeEvent(QCloseEvent* event)
{
    // Runs for OK's close() as well as for the title bar's close button, so the focus goes back
    // either way.
    if (m_onClose)
        m_onClose();
    event->accept();
}
