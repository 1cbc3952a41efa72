#include "common/records/RecordWindow.h"

#include "platform/ui/Accessibility.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

RecordWindow::RecordWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Accessibility::install();   // a window, not a filler
}

RecordWindow::~RecordWindow() = default;

RecordWindow::Buttons RecordWindow::makeButtons()
{
    return makeButtons(ButtonsDesign());
}

RecordWindow::Buttons RecordWindow::makeButtons(const ButtonsDesign& design)
{
    const auto make = [this](const ButtonDesign& b) { return Widgets::button(this, b.name, QString::fromUtf8(b.text), b.tip); };
    Buttons b{make(design.addNew), make(design.update), make(design.remove), make(design.exit), make(design.back), make(design.next)};
    if (b.back->text().isEmpty())
        b.back->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    if (b.next->text().isEmpty())
        b.next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    if (design.exitCloses)
        connect(b.exit, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

RecordBrowser::Controls RecordWindow::controlsFor(const Buttons& buttons, QWidget* focusBox)
{
    RecordBrowser::Controls c;
    c.addNew = buttons.addNew;
    c.update = buttons.update;
    c.remove = buttons.remove;
    c.back = buttons.back;
    c.next = buttons.next;
    c.focusBox = focusBox;
    c.disabledWhileAdding = {buttons.remove, buttons.exit, buttons.back, buttons.next};
    return c;
}

void RecordWindow::setUpRecords(RecordBrowser::Design design, RecordBrowser::Controls controls, RecordBrowser::Hooks hooks)
{
    m_browser = new RecordBrowser(std::move(design), std::move(controls), std::move(hooks), this);
}

bool RecordWindow::openRecords(Database& db, const QString& failure, const QString& path)
{
    Widgets::WaitCursor hourglass;
    try {
        if (!path.isEmpty())
            db.open(path);
        m_browser->open(db);
        return true;
    } catch (const VbError& e) {
        hourglass.release();
        Dialogs::databaseError(failure, e.reason());
        return false;
    }
}

bool RecordWindow::requireText(const QString& text, QWidget* box, const QString& field)
{
    if (!text.isEmpty())
        return true;
    Dialogs::instance().msgBox(QStringLiteral("The ") + field + QStringLiteral(" field is blank. If you don't want to create a new record click Cancel."),
                               MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Empty Field"));
    box->setFocus();
    return false;
}

bool RecordWindow::requireText(QLineEdit* box, const QString& field)
{
    return requireText(box->text(), box, field);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    if (m_browser && !m_browser->mayClose())
        event->ignore();
    else if (m_browser)
        m_browser->close();   // before the window's own connection goes
}
