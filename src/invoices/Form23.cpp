#include "invoices/Form23.h"

#include "invoices/Keys.h"
#include "platform/Settings.h"
#include "platform/VbFormat.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

int px(int twips)
{
    return Vb::twipsToPixels(twips);
}

} // namespace

Form23::Form23(long backColor, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("Form23"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Edit Invoice / Price Quote Headers"));
    setFixedSize(px(6525), px(7140) - 30);

    QFont head = font();
    head.setBold(true);
    head.setUnderline(true);
    auto* label1 = Widgets::named(new QLabel(QStringLiteral("Current"), this), "Label1");
    label1->setFont(head);
    label1->move(px(720), px(240));
    auto* label2 = Widgets::named(new QLabel(QStringLiteral("Change To"), this), "Label2");
    label2->setFont(head);
    label2->move(px(4320), px(240));
    for (int n = 0; n < InvoiceKeys::HeadingCount; ++n) {
        const int y = 600 + 360 * n;
        m_current[n] = new QLabel(this);
        m_current[n]->setObjectName(QStringLiteral("Label") + QString::number(n + 3));
        m_current[n]->setGeometry(px(240), px(y), px(2415), px(255));
        m_change[n] = new QLineEdit(this);
        m_change[n]->setObjectName(QStringLiteral("Text") + QString::number(n + 1));
        m_change[n]->setGeometry(px(3600), px(y), px(2295), px(285));
        m_change[n]->setAccessibleName(QStringLiteral("Change ") + QString::fromUtf8(InvoiceKeys::Heading[n].defaultValue));
        m_current[n]->setBuddy(m_change[n]);
    }
    auto* note = Widgets::named(
        new QLabel(QStringLiteral("Changes will only appear on the printed invoice and not the headers on the screen."), this), "Label19");
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setGeometry(px(120), px(6600), px(3855), px(495));
    auto* ok = Widgets::button(this, "Command1", QStringLiteral("OK"), "Click to save and exit this window");
    ok->setGeometry(px(4080), px(6600), px(735), px(255) + 4);
    auto* def = Widgets::button(this, "Command2", QStringLiteral("Default"), "Click to set all field headers to their default settings");
    def->setGeometry(px(4800), px(6600), px(735), px(255) + 4);
    Text17 = Widgets::focusSink(this, "Text17");
    Text17->move(0, height() - 1);
    connect(ok, &QPushButton::clicked, this, &Form23::Command1_Click);
    connect(def, &QPushButton::clicked, this, &Form23::Command2_Click);
    Widgets::paintBackground(this, backColor, {ok, def});
    showCurrent();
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
        if (!m_change[n]->text().isEmpty())
            Settings::put(InvoiceKeys::Heading[n], m_change[n]->text());
    }
    close();
}

void Form23::Command2_Click()
{
    for (const Settings::Key& key : InvoiceKeys::Heading)
        Settings::put(key, Settings::defaultOf(key));
    showCurrent();
    Text17->setFocus();
}

void Form23::closeEvent(QCloseEvent* event)
{
    if (m_onClose)
        m_onClose();
    event->accept();
}
