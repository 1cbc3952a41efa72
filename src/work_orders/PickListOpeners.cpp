/*
 * Hooks the entry screen's boxes so that F12 or a double-click opens the right pick list, and
 * routes a pick back into a box. The constructor walks the EntryRules boxes and filters each one
 * that has an F12 or double-click list. eventFilter maps the watched widget back to its rule,
 * chooses the list for that gesture and calls open, which builds a Form16 design whose insert
 * callback lands in insert. insert writes the text into the entry screen's box for that kind or,
 * for the assigned-to list, wherever assignedToReceiver points by bytWhereFrom. The object is
 * parented to the host window, so the instance created by install is deleted with that window.
 */
#include "work_orders/PickListOpeners.h"

#include "platform/ui/WindowRegistry.h"
#include "platform/ui/Widgets.h"
#include "common/MainContext.h"
#include "shell/EntryScreen.h"
#include "work_orders/EntryKeys.h"
#include "work_orders/EntryRules.h"
#include "work_orders/Form16.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// AssignedTo and None both map to AssignedTo. eventFilter returns early on None, so that case
// never reaches open.
PickListKind kindOf(EntryRules::PickList p)
{
    switch (p) {
    case EntryRules::PickList::UnitNumber:
        return PickListKind::UnitNumber;
    case EntryRules::PickList::TakenBy:
        return PickListKind::TakenBy;
    case EntryRules::PickList::SpecialInfo:
        return PickListKind::SpecialInfo;
    case EntryRules::PickList::BackCharge:
        return PickListKind::BackCharge;
    case EntryRules::PickList::AssignedTo:
    case EntryRules::PickList::None:
        break;
    }
    return PickListKind::AssignedTo;
}

// An editable combo gets its edit text and a line edit gets its text; any other widget only
// receives focus. The box must be non-null, because focus is set on it in every case.
void putText(QWidget* box, const QString& text, bool selectAll)
{
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        combo->setEditText(text);
        if (selectAll && combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->setText(text);
        if (selectAll)
            edit->selectAll();
    }
    box->setFocus();
}

} // namespace

PickListOpeners::PickListOpeners(EntryScreenHost& main)
    : QObject(&main.hostWindow())
    , m_host(main)
    , m_main(main.context())
{
    setObjectName(QStringLiteral("PickListOpeners"));
    for (const EntryRules::Box& b : EntryRules::boxes()) {
        // A box with no list for either gesture, or one missing from the host's controls, is left
        // unwatched.
        if (b.f12 == EntryRules::PickList::None && b.doubleClick == EntryRules::PickList::None)
            continue;
        QWidget* box = EntryKeys::ruledBox(m_host.controls(), b.field);
        if (!box)
            continue;
        box->installEventFilter(this);
        // The combo's line edit is watched as well, because keys and clicks typed into an editable
        // combo arrive at that line edit.
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
}

PickListOpeners& PickListOpeners::install(EntryScreenHost& main)
{
    return *new PickListOpeners(main);
}

bool PickListOpeners::eventFilter(QObject* watched, QEvent* event)
{
    // Only F12 key presses and double-clicks are handled here; every other event passes through
    // unchanged.
    const bool f12 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12;
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    if (!f12 && !dbl)
        return QObject::eventFilter(watched, event);
    QObject* owner = watched;
    // An event on a combo's inner line edit is credited to the combo, because the rules are looked
    // up by the combo itself.
    if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && qobject_cast<QComboBox*>(edit->parentWidget()))
        owner = edit->parentWidget();
    const EntryRules::Box* b = EntryRules::box(EntryKeys::fieldOf(m_host.controls(), owner));
    if (!b)
        return QObject::eventFilter(watched, event);
    const EntryRules::PickList list = f12 ? b->f12 : b->doubleClick;
    // If the gesture has no list or the host reports the box locked, the event is not consumed and
    // the box behaves normally.
    if (list == EntryRules::PickList::None || m_host.boxLocked(qobject_cast<QWidget*>(owner)))
        return QObject::eventFilter(watched, event);
    const PickListKind kind = kindOf(list);
    // The flag is set before open so that focus leaving the unit box for its list is not handled
    // as an empty unit. A double-click clears the flag as soon as open returns, while for F12 it
    // stays set until the list's onClose clears it.
    if (kind == PickListKind::UnitNumber) {
        // Leaving the unit box for its list is not leaving it empty.
        m_main.blTurnOffUnitNumberCheck = true;
        open(kind);
        if (dbl)
            m_main.blTurnOffUnitNumberCheck = false;
    } else {
        open(kind);
    }
    // Consuming the event keeps the box from also acting on the F12 or the double-click.
    return true;
}

void PickListOpeners::open(PickListKind kind, int bytWhereFrom)
{
    Form16::Design d;
    d.kind = kind;
    // The labels are read again at each open, so a renamed label or a changed unit caption shows
    // in the next list.
    d.labels = {m_main.strSpecialInfoLabel, m_main.strBackChargeLabel, Widgets::shownCaption(m_host.controls().unitLabel->text())};
    d.backgroundColour = m_main.backgroundColor;
    // The callback captures the kind, while bytWhereFrom arrives from the list at the time of each
    // pick.
    d.insert = [this, kind](const QString& text, int bytWhereFrom) { insert(kind, text, bytWhereFrom); };
    if (kind == PickListKind::UnitNumber)
        d.onClose = [this] { m_main.blTurnOffUnitNumberCheck = false; };
    Form16* list = Form16::open(std::move(d));
    // Only the assigned-to list records its origin. By default it is 5, the main window's box, and
    // the workers' window passes 1 to 4.
    if (kind == PickListKind::AssignedTo)
        list->bytWhereFrom = quint8(bytWhereFrom);
}

QWidget* PickListOpeners::receivingBox(PickListKind kind) const
{
    const EntryScreenControls& c = m_host.controls();
    switch (kind) {
    case PickListKind::AssignedTo:
        return c.txtAssignedTo;
    case PickListKind::SpecialInfo:
        return c.txtSpecialInfo;
    case PickListKind::TakenBy:
        return c.txtTakenBy;
    case PickListKind::BackCharge:
        return c.cmbBackCharge;
    case PickListKind::UnitNumber:
        return c.txtUnitNumber;
    }
    return nullptr;
}

void PickListOpeners::insert(PickListKind kind, const QString& text, int bytWhereFrom)
{
    const PickListDesign& design = pickListDesign(kind);
    // Every kind except AssignedTo has one fixed box, and its design decides whether the inserted
    // text is selected.
    if (kind != PickListKind::AssignedTo) {
        putText(receivingBox(kind), text, design.selectsWholeText);
        return;
    }
    // A receiver whose window is None, meaning any bytWhereFrom outside 1 to 5, inserts nothing.
    const PickReceiver r = assignedToReceiver(bytWhereFrom);
    if (r.window == PickReceiver::Window::Main) {
        putText(receivingBox(PickListKind::AssignedTo), text, true);
    } else if (r.window == PickReceiver::Window::Workers) {
        // Only into the workers' window while it is open; never opened for it.
        if (QWidget* workers = WindowRegistry::instance().find(QStringLiteral("Form35"))) {
            if (auto* box = workers->findChild<QWidget*>(QString::fromLatin1(r.box)))
                putText(box, text, true);
        }
    }
}
