/*
 * Applies the entry screen's typing rules from EntryRules to the main window's boxes by filtering
 * their events. The constructor installs the filter on each box that carries any rule, and on an
 * editable drop-down's inner line edit too. It also hooks each box's leave handling through
 * LeaveWatch and marks boxes whose Enter moves the focus. The EntryBoxes table ties each rules
 * field and order value to its control, so ruledBox(), fieldOf() and valueBox() can translate
 * between them. At run time, eventFilter() sends focus-in events to the focus-passing and Taken By
 * logic and key presses to keyPress(). categoryEdited() catches text that reaches the category box
 * without a key. A single instance lives as a named child of the host window.
 */
#include "work_orders/EntryKeys.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"
#include "common/MainContext.h"
#include "shell/EntryScreen.h"
#include "work_orders/BoxWatch.h"
#include "work_orders/EntryRules.h"
#include "work_orders/WorkOrder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// Time In and Time Out take their capitals from the time rules.
bool typedElsewhere(const EntryScreenControls& c, const QWidget* box)
{
    // keyPress() lets keys in these two boxes through untouched, so their own time rules decide
    // the capitals.
    return box == c.txtTimeLabels_0 || box == c.txtTimeLabels_1;
}

// Returns an editable drop-down's line edit or a plain line edit. It is null for anything else,
// such as check boxes, buttons or multi-line text, so textOf() reads those as empty.
QLineEdit* editOf(QWidget* box)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

QString textOf(QWidget* box)
{
    QLineEdit* e = editOf(box);
    return e ? e->text() : QString();
}

void setTextOf(QWidget* box, const QString& text)
{
    // Writing only when the text differs avoids QLineEdit::setText moving the cursor to the end of
    // an unchanged box.
    if (textOf(box) == text)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setEditText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
}

} // namespace

// The host window owns this object as a child, and of() finds it again by the object name set
// below.
EntryKeys::EntryKeys(EntryScreenHost& main)
    : QObject(&main.hostWindow())
    , m_host(main)
    , m_main(main.context())
{
    setObjectName(QStringLiteral("EntryKeys"));
    const EntryScreenControls& c = m_host.controls();
    for (const EntryRules::Box& b : EntryRules::boxes()) {
        QWidget* box = ruledBox(c, b.field);
        // A box with no Enter target, no leave rule, no capitals and no typing cap gets no filter
        // at all.
        if (!box || (b.enterTo == EntryRules::Field::None && b.leave == EntryRules::Leave::None && !b.upperAsTyped && b.typedCap == 0))
            continue;
        box->installEventFilter(this);
        // While a drop-down has focus, its keys arrive at the inner line edit, so that edit is
        // filtered too. boxOf() maps it back to the drop-down.
        if (QLineEdit* inner = qobject_cast<QComboBox*>(box) ? editOf(box) : nullptr)
            inner->installEventFilter(this);
        // A paste takes the capitals that typing gets key by key. The category has its own answer
        // to what comes in without a key.
        if (b.upperAsTyped && b.field != EntryRules::Field::Category)
            if (QLineEdit* edit = editOf(box))
                Widgets::upperAsTyped(edit);
        if (b.leave != EntryRules::Leave::None)
            LeaveWatch::of(&m_host.hostWindow()).onLeave(box, [this, box, rules = &b] { leave(box, *rules); });
        // A locked box still passes Enter on.
        if (b.enterTo != EntryRules::Field::None)
            box->setProperty("twEnterMoves", true);
    }
    using F = EntryRules::Field;
    // These four are filtered even when they have no typing rules, so that their focus-in can pass
    // the focus on or fill Taken By.
    for (const F field : {F::PropertyName, F::RecordNumber, F::WorkOrderNumber, F::WorkToBeDone}) {
        QWidget* box = ruledBox(c, field);
        box->installEventFilter(this);
        // Reached by a click only: Tab would come back to the focus sink it was sent from.
        if (EntryRules::passesFocusOn(field))
            box->setFocusPolicy(Qt::ClickFocus);
    }
    // Pasted or dropped text reaches the box without a key: it meets the typing block all the same.
    if (QComboBox* category = c.cmbCategory; category->lineEdit()) {
        m_categoryBefore = category->currentText();
        connect(category->lineEdit(), &QLineEdit::textEdited, this, &EntryKeys::categoryEdited);
        // textEdited comes first: until then this holds the text before the edit.
        connect(category->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) { m_categoryBefore = text; });
    }
    // A click on Move In sends the focus straight to the sink.
    connect(c.ckMoveIn, &QAbstractButton::clicked, this, [this] { m_main.focusSink(); });
}

namespace {

using C = EntryScreenControls;
template <auto Member>
constexpr EntryControlPick pick = &entryControl<Member>;

using F = EntryRules::Field;
using W = WorkOrder;
using Row = EntryKeys::EntryBox;
// One row per control. Rows with None are invisible to ruledBox() and fieldOf() but still found by
// valueBox(). Every lookup returns the first matching row.
const Row EntryBoxes[] = {
    {F::UnitNumber, &W::unitNumber, nullptr, pick<&C::txtUnitNumber>},
    {F::CallInDate, &W::dateEntered, nullptr, pick<&C::txtCallInDate>},
    {F::CompletedDate, &W::dateCompleted, nullptr, pick<&C::txtCompletedDate>},
    {F::TenantName, &W::tenantName, nullptr, pick<&C::txtTenantName>},
    {F::TenantPhone, &W::tenantPhone, nullptr, pick<&C::txtTenantPhone>},
    {F::TakenBy, &W::orderTakenBy, nullptr, pick<&C::txtTakenBy>},
    {F::AssignedTo, &W::assignedTo, nullptr, pick<&C::txtAssignedTo>},
    {F::TimeIn, &W::timeIn, nullptr, pick<&C::txtTimeLabels_0>},
    {F::TimeOut, &W::timeOut, nullptr, pick<&C::txtTimeLabels_1>},
    {F::Cost, &W::cost, nullptr, pick<&C::txtCostofmainRepair>},
    {F::ManHours, &W::totalManHours, nullptr, pick<&C::txtTotalManHours>},
    {F::Priority, nullptr, &W::priority, pick<&C::ckPriority>},
    {F::MoveIn, nullptr, &W::moveIn, pick<&C::ckMoveIn>},
    {F::SpecialInfo, &W::specialInfo, nullptr, pick<&C::txtSpecialInfo>},
    {F::BackCharge, &W::backCharge, nullptr, pick<&C::cmbBackCharge>},
    {F::Alert, &W::alertChoice, nullptr, pick<&C::cmbAlert>},
    {F::NewWorkOrder, nullptr, nullptr, pick<&C::cmdNewWorkOrder>},
    {F::Category, &W::category, nullptr, pick<&C::cmbCategory>},
    {F::WorkToBeDone, &W::workOrder, nullptr, pick<&C::txtWorkOrderToBeDone>},
    {F::CompletedWork, &W::workDone, nullptr, pick<&C::txtCompletedWork>},
    {F::PropertyName, nullptr, nullptr, pick<&C::txtPropertyName>},
    {F::RecordNumber, nullptr, nullptr, pick<&C::txtData1Caption>},
    {F::WorkOrderNumber, &W::orderId, nullptr, pick<&C::txtWorkOrderNumber>},
    // Shown and read with the order, but without typing rules here.
    {F::None, &W::emailWhenDone, nullptr, pick<&C::txtEmailMeHere>},
    {F::None, &W::propertyName, nullptr, pick<&C::txtHiddenPropertyName>},
    {F::None, &W::alertDate, nullptr, pick<&C::txtAlert>},
    {F::None, &W::daysOpen, nullptr, pick<&C::daysOpen>},
    {F::None, nullptr, &W::billing, pick<&C::CkBilling>},
    {F::None, nullptr, &W::followUp, pick<&C::CkFollowUp>},
};

} // namespace

QWidget* EntryKeys::ruledBox(const EntryScreenControls& c, EntryRules::Field field)
{
    for (const Row& r : EntryBoxes) {
        // Asking for None always gives null, even though several rows carry None.
        if (field != F::None && r.field == field)
            return r.control(c);
    }
    return nullptr;
}

EntryRules::Field EntryKeys::fieldOf(const EntryScreenControls& controls, const QObject* box)
{
    for (const Row& r : EntryBoxes) {
        // A null box, or one not in the table, gives None.
        if (box && r.field != F::None && r.control(controls) == box)
            return r.field;
    }
    return F::None;
}

QWidget* EntryKeys::valueBox(const EntryScreenControls& controls, QString WorkOrder::*text, bool WorkOrder::*flag)
{
    for (const Row& r : EntryBoxes) {
        // Each null argument is skipped, so rows whose own pointers are null never match. With
        // both arguments null, the result is null.
        if ((text && r.text == text) || (flag && r.flag == flag))
            return r.control(controls);
    }
    return nullptr;
}

EntryKeys& EntryKeys::install(EntryScreenHost& main)
{
    // Repeated calls return the same instance rather than adding a second filter set.
    if (EntryKeys* existing = of(main.hostWindow()))
        return *existing;
    return *new EntryKeys(main);
}

EntryKeys* EntryKeys::of(const QObject& mainWindow)
{
    // Only a direct child with this object name is searched for.
    return mainWindow.findChild<EntryKeys*>(QStringLiteral("EntryKeys"), Qt::FindDirectChildrenOnly);
}

void EntryKeys::fncClearCategoryComco(const EntryScreenControls& controls)
{
    QComboBox* box = controls.cmbCategory;
    const QString text = box->currentText();
    // clear() also empties the edit text, so the text read beforehand is put back.
    box->clear();
    box->setEditText(text);
}

bool EntryKeys::addressMode() const
{
    return m_main.isAddressMode();
}

QWidget* EntryKeys::boxOf(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    // A line edit whose parent is a drop-down stands for the drop-down itself.
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && qobject_cast<QComboBox*>(edit->parentWidget()))
        return edit->parentWidget();
    return w;
}

bool EntryKeys::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* box = boxOf(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus reaching a drop-down's inner edit is ignored here, as is any focus event
        // LeaveWatch::byPerson does not accept.
        if (watched != box || !LeaveWatch::byPerson(event))
            break;
        if (EntryRules::passesFocusOn(fieldOf(m_host.controls(), box))) {
            m_main.focusSink();
            // After handing the focus to the sink, the focus event is swallowed.
            return true;
        }
        if (box == m_host.controls().txtTakenBy)
            txtTakenBy_GotFocus();
        else if (box == m_host.controls().txtWorkOrderToBeDone)
            txtWorkOrderToBeDone_GotFocus();
        break;
    case QEvent::KeyPress:
        // A box the rules have no entry for gets its keys untouched.
        if (const EntryRules::Box* rules = EntryRules::box(fieldOf(m_host.controls(), box)))
            return keyPress(box, *rules, static_cast<QKeyEvent*>(event));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool EntryKeys::keyPress(QWidget* box, const EntryRules::Box& rules, QKeyEvent* key)
{
    // Enter with a target is always consumed, even when the target box cannot be found. Without a
    // target, Enter passes through.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (rules.enterTo == EntryRules::Field::None)
            return false;
        if (QWidget* next = ruledBox(m_host.controls(), rules.enterTo))
            next->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Keys without exactly one character of text pass, as do Ctrl and Alt combinations; arrow keys
    // have empty text, for example.
    if (key->text().size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = key->text().at(0);
    // Tab, Escape and the other control keys keep their own meaning.
    if (c < u' ' && c != QChar(EntryRules::Backspace))
        return false;
    if (typedElsewhere(m_host.controls(), box) || m_host.boxLocked(box))
        return false;
    // Outside address mode, a refused character is blocked with a message. Any other character
    // goes in unchanged, with no capitalising.
    if (box == m_host.controls().cmbCategory && !addressMode()) {
        if (!EntryRules::categoryRefuses(c))
            return false;
        Dialogs::instance().msgBox(EntryRules::categoryTypingText(), MsgButtons::OKOnly, MsgIcon::Information,
                                   EntryRules::categoryTypingTitle());
        return true;
    }
    // A null result blocks the key, and the same character lets it through. Anything else is
    // resent as a capital, so "a" in a capitals box arrives as "A".
    const QChar out = EntryRules::typed(rules, textOf(box), c);
    if (out.isNull())
        return true;
    if (out == c)
        return false;
    // Only a to z change, to their capitals; a capital sent anew comes back here unchanged.
    return BoxWatch::typeUpper(editOf(box), key, true);
}

void EntryKeys::categoryEdited(const QString& text)
{
    if (addressMode())
        return;
    const QString before = m_categoryBefore;
    // Head and tail are the unchanged lengths at each end. For example, "ABC" edited to "AXYBC"
    // gives head 1 and tail 2, so `inserted` is "XY".
    const auto [head, tail] = Widgets::editSpan(before, text);
    const QString inserted = text.mid(head, text.size() - head - tail);
    if (std::none_of(inserted.begin(), inserted.end(), [](QChar c) { return EntryRules::categoryRefuses(c); }))
        return;
    // Restoring the text fires textChanged, which resets m_categoryBefore to the same text.
    m_host.controls().cmbCategory->setEditText(before);
    Dialogs::instance().msgBox(EntryRules::categoryTypingText(), MsgButtons::OKOnly, MsgIcon::Information, EntryRules::categoryTypingTitle());
}

void EntryKeys::leave(QWidget* box, const EntryRules::Box& rules)
{
    // A locked box was not typed into: it shows the order as stored.
    if (m_host.boxLocked(box))
        return;
    if (rules.leave == EntryRules::Leave::Phone) {
        leavePhone(box);
        return;
    }
    // setTextOf() leaves the box alone when the rule does not change the text.
    setTextOf(box, EntryRules::leaveText(rules, textOf(box)));
    // Putting the caret at the start shows the beginning of a long text.
    if (rules.leave == EntryRules::Leave::TrimUpperCaretToStart) {
        if (QLineEdit* e = editOf(box))
            e->setCursorPosition(0);
    } else if (rules.leave == EntryRules::Leave::Category && addressMode() && !textOf(box).isEmpty()) {
        // Command2 is shown only in address mode and only when the category left behind is not
        // empty.
        m_host.controls().Command2->show();
    }
}

void EntryKeys::leavePhone(QWidget* box)
{
    const EntryRules::PhoneResult r = EntryRules::phoneRule(textOf(box), m_host.phoneAutoFormatOn());
    // The rule's text is written back even when the number is refused.
    setTextOf(box, r.text);
    if (!r.refused)
        return;
    Dialogs::instance().msgBox(EntryRules::phoneRefusedText(), MsgButtons::OKOnly, MsgIcon::Critical, EntryRules::phoneRefusedTitle());
    // Once the focus has finished moving away: taking it back inside the move would leave the
    // box it went to without ever having entered it.
    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
}

void EntryKeys::txtTakenBy_GotFocus()
{
    // The rules decide from the user's name and add mode whether to unlock the box and whether to
    // fill in the name.
    const EntryRules::TakenBy t = EntryRules::enteringTakenBy(m_main.rights().user, m_main.isAddMode());
    if (t.unlock)
        m_host.setLocked(m_host.controls().txtTakenBy, false);
    if (t.fillName)
        m_host.controls().txtTakenBy->setText(m_main.rights().user);
}

void EntryKeys::txtWorkOrderToBeDone_GotFocus()
{
    // The second argument tells the rule whether Taken By is currently unlocked.
    if (EntryRules::fillsTakenByFromDescription(m_main.rights().user, !m_host.boxLocked(m_host.controls().txtTakenBy), m_main.isAddMode()))
        m_host.controls().txtTakenBy->setText(m_main.rights().user);
}
