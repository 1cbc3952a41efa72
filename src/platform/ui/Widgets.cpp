#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace Widgets {

ArrowSpinner::ArrowSpinner(const char* name, Qt::Orientation orientation, const char* tip, QWidget* parent)
    : QWidget(parent)
{
    named(this, name, tip);
    const bool vertical = orientation == Qt::Vertical;
    auto* layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(vertical ? 0 : 2);
    const QSize buttonSize = vertical ? QSize(16, 11) : QSize(22, 16);
    for (bool up : {true, false}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name) + (up ? QStringLiteral("Up") : QStringLiteral("Down")));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(buttonSize);
        b->setToolTip(toolTip());
        b->setAccessibleName(up ? QStringLiteral("Up") : QStringLiteral("Down"));
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, up ? &ArrowSpinner::upClicked : &ArrowSpinner::downClicked);
        (up ? m_up : m_down) = b;
    }
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void ArrowSpinner::setArrowNames(const QString& up, const QString& down)
{
    m_up->setAccessibleName(up);
    m_down->setAccessibleName(down);
}

void ArrowSpinner::setArrowsTakeFocus(bool take)
{
    for (QToolButton* b : {m_up, m_down})
        b->setFocusPolicy(take ? Qt::TabFocus : Qt::NoFocus);
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    release();
}

void WaitCursor::release()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
    m_on = false;
}

QLabel* boldLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace Widgets
