#include "common/records/DocumentWindow.h"

#include "common/MainContext.h"
#include "platform/DateText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

DocumentWindow::DocumentWindow(MainContext& main, DocumentDesign design, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
    , m_design(std::move(design))
{
}

QLineEdit* DocumentWindow::addBox(const QString& name, int limit, const QString& tip)
{
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    if (limit > 0)
        Widgets::limitTyping(b, limit);
    b->installEventFilter(this);   // F11
    LeaveWatch& watch = LeaveWatch::of(this);
    watch.onEnter(b, [this, b] { entered(b); });
    watch.onLeave(b, [this, b] { left(b); });
    m_boxes.insert(name, b);
    return b;
}

void DocumentWindow::setQuietly(QLineEdit* box, const QString& text)
{
    if (box->text() == text)
        return;
    const QSignalBlocker quiet(box);
    box->setText(text);
}

QLabel* DocumentWindow::labelFor(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

RecordBrowser::Hooks DocumentWindow::documentHooks()
{
    RecordBrowser::Hooks h;
    h.fillfields = [this](const Recordset& rs) {
        fillFromRow(rs);
        m_storedNumber = box(m_design.numberBox)->text();
    };
    h.clearFields = [this] {
        clearRecordBoxes();
        m_storedNumber.clear();
    };
    h.startNew = [this] {
        const Widgets::WaitCursor hourglass;
        clearRecordBoxes();
        newDocument();
        box(m_design.dateBox)->setText(DateText::todayText(m_main.dateFormat()));
        m_proposedNumber = m_design.numbering->proposal(m_main.conn);
        box(m_design.numberBox)->setText(m_proposedNumber);
        box(m_design.firstBox)->setFocus();
    };
    h.writeFields = [this](Recordset& rs) { writeRow(rs); };
    // Nothing before the write holds the database: the number is taken inside its transaction.
    h.numberNew = [this](Recordset& rs) {
        QLineEdit* number = box(m_design.numberBox);
        number->setText(m_design.numbering->atWrite(m_main.conn, number->text(), m_proposedNumber));
        rs.setValue(m_design.numbering->column, number->text());
    };
    h.canUpdate = [this] { return numberAccepted(); };
    h.saved = [this](bool) { m_storedNumber = box(m_design.numberBox)->text(); };
    return h;
}

bool DocumentWindow::numberAccepted()
{
    if (!requireText(box(m_design.nameBox), m_design.nameField))
        return false;
    QLineEdit* number = box(m_design.numberBox);
    const DocumentRules::NumberCheck check =
        DocumentRules::checkNumber(browser().isAdding(), number->text(), m_proposedNumber, m_storedNumber);
    if (check == DocumentRules::NumberCheck::Blank && !requireText(QString(), number, m_design.numberField))
        return false;
    if (!m_design.dateField.isEmpty() && !requireText(box(m_design.dateBox), m_design.dateField))
        return false;
    if (check == DocumentRules::NumberCheck::MustBeFree && m_design.numbering->rowsNumbered(m_main.conn, number->text()) > 0) {
        Dialogs::instance().msgBox(m_design.numbering->inUseText(number->text()), MsgButtons::OKOnly, MsgIcon::Information,
                                   QStringLiteral("Number In Use"));
        number->setFocus();
        return false;
    }
    return true;
}

bool DocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (b && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F11 && m_boxes.value(b->objectName()) == b
        && m_design.todayBoxes.contains(b->objectName())) {
        b->setText(DateText::todayText(m_main.dateFormat()));
        return true;
    }
    return RecordWindow::eventFilter(watched, event);
}
