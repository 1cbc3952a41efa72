/*
 * Gives record windows over numbered, dated documents their shared behaviour. Boxes are added by
 * name, which is how the design, the totals column and the hooks find them later. documentHooks
 * connects the record browser to the subclass's fill, write and clear and keeps three numbers in
 * step: the one proposed at Add New, the one the write took, and the one stored for the row shown.
 * numberAccepted gates Update, and wireTotals ties the money boxes to a TotalsColumn that
 * recomputes on every change.
 */
#include "common/records/DocumentWindow.h"

#include "common/MainContext.h"
#include "platform/DateText.h"
#include "platform/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

// `main` is held by reference and must outlive the window.
DocumentWindow::DocumentWindow(MainContext& main, DocumentDesign design, QWidget* parent)
    : RecordWindow(parent)
    , m_main(main)
    , m_design(std::move(design))
{
}

QLineEdit* DocumentWindow::addBox(const QString& name, int limit, const QString& tip)
{
    // The name is both the object name and the key in m_boxes; a second box with the same name
    // replaces the first in the hash.
    auto* b = new QLineEdit(this);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    if (limit > 0)
        Widgets::limitTyping(b, limit);
    // eventFilter answers F11 only for boxes listed in the design's todayBoxes.
    b->installEventFilter(this);   // F11
    // The window's one LeaveWatch calls the entered and left overrides as the focus moves into and
    // out of each box.
    LeaveWatch& watch = LeaveWatch::of(this);
    watch.onEnter(b, [this, b] { entered(b); });
    watch.onLeave(b, [this, b] { left(b); });
    m_boxes.insert(name, b);
    return b;
}

void DocumentWindow::wireTotals(const TotalsDesign& design)
{
    TotalsColumn::Boxes b;
    b.lines = design.lines;
    // Pointers to the Boxes fields in the order of design.column, so the seven names fill subtotal
    // through rate; a name that was never added gives a null box.
    QLineEdit** const column[] = {&b.subtotal, &b.discount, &b.netSubtotal, &b.shipping, &b.salesTax, &b.total, &b.rate};
    for (size_t i = 0; i < design.column.size(); ++i)
        *column[i] = box(design.column[i]);
    b.taxShipping = design.taxShipping;
    b.untaxedShipping = design.untaxedShipping;
    // fncTotals uses m_totals, so wireTotals has to run before any input can change.
    m_totals = std::make_unique<TotalsColumn>(b, *design.storedRate);
    m_totals->onInputChanged(this, [this] { fncTotals(); });
    connect(design.rateSpinner, &Widgets::ArrowSpinner::upClicked, this, [this] { m_totals->stepRate(true); });
    connect(design.rateSpinner, &Widgets::ArrowSpinner::downClicked, this, [this] { m_totals->stepRate(false); });
    const Settings::Key* taxed = design.shippingTaxed;
    for (QRadioButton* o : {b.taxShipping, b.untaxedShipping}) {
        const QString answer = o == b.taxShipping ? QStringLiteral("Yes") : QStringLiteral("No");
        // Switching between two exclusive options emits toggled twice, once off and once on; only
        // the option turned on recomputes and stores its answer, so each switch does it once.
        connect(o, &QRadioButton::toggled, this, [this, taxed, answer](bool on) {
            if (!on)
                return;
            fncTotals();
            Settings::put(*taxed, answer);
        });
    }
    // The subtotal, net subtotal, total and every line's extended box are computed, never typed.
    QList<QLineEdit*> computed{b.subtotal, b.netSubtotal, b.total};
    for (const TotalsColumn::LineBoxes& l : b.lines)
        computed << l.extended;
    for (QLineEdit* c : computed) {
        c->setReadOnly(true);
        c->setFocusPolicy(Qt::ClickFocus);   // Tab goes on to the next box a clerk types in
    }
}

void DocumentWindow::fncTotals()
{
    m_totals->recompute();
}

void DocumentWindow::charsWide(QLineEdit* box, int chars)
{
    box->setFixedWidth(Widgets::charsWide(box, chars));
}

void DocumentWindow::setUpBrowser(const QString& table, const QString& orderBy, const QString& document, RecordBrowser::Controls controls,
                                  const QList<QAction*>& menusWhileAdding)
{
    RecordBrowser::Design d;
    d.table = table;
    d.orderBy = orderBy;
    // The browser starts on the last document in `orderBy` order.
    d.startAtLast = true;
    d.addTip = QStringLiteral("Click here to add a new ") + document;
    d.cancelTip = QStringLiteral("Click here to cancel the new ") + document;
    controls.actionsDisabledWhileAdding = menusWhileAdding;
    setUpRecords(d, controls, documentHooks());
}

void DocumentWindow::packLayouts()
{
    if (QLayout* page = layout()) {
        page->setContentsMargins(6, 4, 6, 4);
        page->setSpacing(4);
    }
    for (QGroupBox* frame : findChildren<QGroupBox*>()) {
        if (QLayout* inside = frame->layout()) {
            inside->setContentsMargins(6, 2, 6, 4);
            inside->setSpacing(2);
        }
    }
    for (QGridLayout* grid : findChildren<QGridLayout*>())
        grid->setVerticalSpacing(1);
    // A line of the font and its frame, as the design's boxes: no padding above and below.
    for (QLineEdit* b : std::as_const(m_boxes))
        b->setFixedHeight(std::min(b->sizeHint().height(), b->fontMetrics().height() + 5));
}

RecordBrowser::Hooks DocumentWindow::documentHooks()
{
    RecordBrowser::Hooks h;
    h.fillfields = [this](const Recordset& rs) {
        fillFromRow(rs);
        // Taken after the subclass fills the boxes, so it is the number as stored in the row.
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
        // Today's date goes in after newDocument, so it overrides any date the document's defaults
        // set.
        box(m_design.dateBox)->setText(DateText::todayText(m_main.dateFormat()));
        // The proposal is kept to compare at the number check and at the write.
        m_proposedNumber = m_design.numbering->proposal(m_main.conn);
        box(m_design.numberBox)->setText(m_proposedNumber);
        box(m_design.firstBox)->setFocus();
    };
    h.writeFields = [this](Recordset& rs) { writeRow(rs); };
    // Nothing before the write holds the database: the number is taken inside its transaction.
    h.numberNew = [this](Recordset& rs) {
        // The numbering receives what is typed and what was proposed, and decides the number
        // inside the write's transaction.
        m_writtenNumber = m_design.numbering->atWrite(m_main.conn, box(m_design.numberBox)->text(), m_proposedNumber);
        rs.setValue(m_design.numbering->column, m_writtenNumber);
    };
    h.canUpdate = [this] { return numberAccepted(); };
    h.saved = [this](bool added) {
        // Only a new row shows the number it took; after either save the shown number becomes the
        // stored one.
        if (added)
            box(m_design.numberBox)->setText(m_writtenNumber);
        m_storedNumber = box(m_design.numberBox)->text();
    };
    return h;
}

bool DocumentWindow::numberAccepted()
{
    if (!requireText(box(m_design.nameBox), m_design.nameField))
        return false;
    QLineEdit* number = box(m_design.numberBox);
    // The check depends on whether a document is being added and on how the typed number compares
    // with the proposed and stored ones.
    const DocumentRules::NumberCheck check =
        DocumentRules::checkNumber(browser().isAdding(), number->text(), m_proposedNumber, m_storedNumber);
    // Order of the checks: the name, then a blank number, then the date, then a number already
    // used by another row.
    if (check == DocumentRules::NumberCheck::Blank && !requireText(QString(), number, m_design.numberField))
        return false;
    if (!m_design.dateField.isEmpty() && !requireText(box(m_design.dateBox), m_design.dateField))
        return false;
    // The database is counted only when the check says the number must be free.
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
    // The hash lookup must give back this same box, so only a box added through addBox answers
    // F11.
    if (b && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F11 && m_boxes.value(b->objectName()) == b
        && m_design.todayBoxes.contains(b->objectName())) {
        b->setText(DateText::todayText(m_main.dateFormat()));
        // Returning true consumes the key, so the box does not also handle F11.
        return true;
    }
    return RecordWindow::eventFilter(watched, event);
}
