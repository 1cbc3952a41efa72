/*
 * Drives the entry screen's unit-number combo box: it strips apostrophes as the text changes,
 * auto-completes from stored units on key release while the auto-complete action offers to turn
 * the feature off, and applies UnitBox::leave when focus leaves. In add mode a non-empty unit can
 * start the duplicate check, which counts the unit's outstanding orders, asks whether to view
 * them, reads the unit's history into the lists of the five prior boxes and, on Yes, shows the
 * Form2 list whose choice jumps to the stored order. m_completing keeps the box's own edits from
 * re-entering the change handler. MainContext's blTurnOffUnitNumberCheck is shared with the
 * pick-list opener, which sets it while the unit list is open.
 */
#include "work_orders/UnitNumberBox.h"

#include "platform/Environment.h"
#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/Widgets.h"
#include "common/MainContext.h"
#include "common/Program.h"
#include "work_orders/Form2.h"
#include "work_orders/DupeCheck.h"
#include "work_orders/FindOrder.h"
#include "work_orders/UnitBox.h"
#include "work_orders/UnitSearch.h"
#include "work_orders/WorkOrderStore.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace {

QString appTitle()
{
    return Program::title();
}

} // namespace

UnitNumberBox::UnitNumberBox(MainContext& main, const Boxes& boxes, Commands commands, QWidget* parent)
    : QObject(parent)
    , m_main(main)
    , m_boxes(boxes)
    , m_commands(std::move(commands))
{
    setObjectName(QStringLiteral("UnitNumberBox"));
    if (QComboBox* box = m_boxes.unit) {
        connect(box, &QComboBox::editTextChanged, this, &UnitNumberBox::txtUnitNumber_Change);
        // The box itself: an editable combo box hands its keys to its line edit directly, past
        // any filter there.
        box->installEventFilter(this);
        LeaveWatch::of(parent).onLeave(box, [this] { txtUnitNumber_LostFocus(); });
    }
    WindowRegistry::instance().closeForSearch(QStringLiteral("Form2"));
    // The check marks beside the five prior boxes are watched so that a click on any of them shows
    // its explanation.
    for (const Boxes::Prior* prior : {&m_boxes.specialInfo, &m_boxes.backCharge, &m_boxes.tenantName, &m_boxes.tenantPhone,
                                      &m_boxes.emailWhenDone}) {
        if (prior->mark)
            prior->mark->installEventFilter(this);
    }
}

bool UnitNumberBox::eventFilter(QObject* watched, QEvent* event)
{
    // The unit box is the only non-label widget watched, so any label here is a check mark; its
    // release is consumed.
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched)) {
        checkMark_Click(watched);
        return true;
    }
    if (event->type() == QEvent::KeyRelease && watched == m_boxes.unit) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only keys that produce text, plus Backspace and Delete, reach the key-up handler; arrows
        // and modifier keys do not trigger a lookup.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            txtUnitNumber_KeyUp(key->key());
    }
    return QObject::eventFilter(watched, event);
}

void UnitNumberBox::txtUnitNumber_Change()
{
    QComboBox* box = m_boxes.unit;
    // Get_Records sets the edit text itself, and skipping those changes here keeps its rebuild
    // from being handled as typing.
    if (!box || m_completing)
        return;
    bool removed = false;
    const QString text = UnitBox::withoutApostrophes(box->currentText(), &removed);
    if (!removed)
        return;
    // setEditText raises editTextChanged again, but on that pass no apostrophe is found, so the
    // handler returns before the message.
    box->setEditText(text);
    Dialogs::instance().msgBox(UnitBox::apostropheText(), MsgButtons::OKOnly, MsgIcon::Information, UnitBox::apostropheTitle());
}

void UnitNumberBox::txtUnitNumber_KeyUp(int key)
{
    // Auto-complete is on when the menu action's text offers to turn it off.
    if (!m_boxes.autoComplete || m_boxes.autoComplete->text() != QLatin1String("Turn OFF Auto Complete Feature"))
        return;
    // Backspace and Delete do not complete, so the user can delete a completion's selected tail
    // without it coming straight back.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return;
    if (m_boxes.unit)
        Get_Records(m_boxes.unit->currentText());
}

void UnitNumberBox::Get_Records(const QString& find)
{
    QComboBox* box = m_boxes.unit;
    if (!box)
        return;
    // An empty search runs no query and just leaves the box cleared.
    QStringList units;
    if (!find.isEmpty()) {
        // Read before the box is touched: a database that refuses (busy, unreadable) leaves the
        // typed unit as it stands. The text is a bound value, so it cannot make a syntax error.
        try {
            units = UnitSearch::unitsBeginningWith(m_main.conn, find);
        } catch (const VbError& e) {
            Dialogs::instance().msgBox(UnitBox::lookupFailedText(m_main.strLoadUnitNumberLabel, e.reason()), MsgButtons::OKOnly,
                                       MsgIcon::Exclamation, appTitle());
            box->setFocus();
            return;
        }
    }
    m_completing = true;
    // clear also empties the edit text; find was captured beforehand, so the rebuild starts from
    // the text that was typed.
    box->clear();
    box->setEditText(QString());
    if (!find.isEmpty()) {
        box->addItems(units);
        // The matching units become the dropdown items, and the first of them, if any, drives the
        // shown text and selection.
        const UnitBox::Completion c = UnitBox::complete(find, units.isEmpty() ? QString() : units.first());
        box->setEditText(c.text);
        if (QLineEdit* edit = box->lineEdit()) {
            if (c.selectionLength > 0)
                edit->setSelection(c.selectionStart, c.selectionLength);
            else
                edit->setCursorPosition(c.selectionStart);
        }
    }
    m_completing = false;
}

void UnitNumberBox::txtUnitNumber_LostFocus()
{
    QComboBox* box = m_boxes.unit;
    QLineEdit* callIn = m_boxes.callInDate;
    if (!box || !callIn)
        return;
    // Leaving the unit box fills an empty call-in date with today's date in the configured format,
    // even when the unit is refused.
    if (callIn->text().isEmpty()) {
        callIn->setText(Vb::formatDate(Clock::today(), m_main.strDateFormat));
        callIn->selectAll();
    }
    const QPlainTextEdit* description = m_boxes.description;
    const QAction* dupeMenu = m_boxes.dupeCheck;
    UnitBox::LeaveState state;
    state.text = box->currentText();
    state.addMode = m_main.isAddMode();
    state.turnOffUnitNumberCheck = m_main.blTurnOffUnitNumberCheck;
    state.workDescriptionEmpty = !description || description->toPlainText().isEmpty();
    state.dupeCheckMenuChecked = dupeMenu && dupeMenu->isChecked();
    state.userHasAddRight = !m_main.rights().user.isEmpty() && m_main.rights().add;
    const UnitBox::LeaveOutcome out = UnitBox::leave(state);
    // The text is written back only when cutting or trimming changed it; the caret goes to 0 so
    // that the start of the unit shows.
    if (out.text != box->currentText()) {
        box->setEditText(out.text);
        if (box->lineEdit())
            box->lineEdit()->setCursorPosition(0);
    }
    const QString label = m_main.strLoadUnitNumberLabel;
    // In add mode the flag is cleared on every leave, because its value has already been copied
    // into the state.
    if (state.addMode)
        m_main.blTurnOffUnitNumberCheck = false;
    switch (out.then) {
    case UnitBox::LeaveOutcome::Then::Nothing:
        return;
    case UnitBox::LeaveOutcome::Then::AskMissingUnit:
        // Cancel resets the call-in date and discards the order being typed; Retry returns focus
        // to the box.
        if (Dialogs::instance().msgBox(UnitBox::missingUnitText(label), MsgButtons::RetryCancel, MsgIcon::None,
                                       UnitBox::missingUnitTitle(label))
            == MsgAnswer::vbCancel) {
            callIn->setText(Vb::formatDate(Clock::today(), m_main.strDateFormat));
            m_commands.newWorkOrder();   // cancels the new order
        } else {
            // Once the focus has finished moving away: taking it back inside the move would
            // make the box lose it again and ask once more.
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
        }
        return;
    case UnitBox::LeaveOutcome::Then::RefuseEmptyUnit:
        // Only a stored order shown can lose its unit; an empty table shows none.
        if (!m_main.rsBrowse || m_main.rsBrowse->bof() || m_main.rsBrowse->eof())
            return;
        Dialogs::instance().msgBox(UnitBox::emptyUnitText(label), MsgButtons::OKOnly, MsgIcon::None, appTitle());
        box->setFocus();
        return;
    case UnitBox::LeaveOutcome::Then::DupeCheck:
        // The trimmed unit is stored before the duplicate check, because fncDupeCheck reads it
        // from strUnitNumber.
        m_main.strUnitNumber = out.text;
        fncDupeCheck();
        return;
    }
}

void UnitNumberBox::fncDupeCheck()
{
    // The wait cursor is released before each message box, so no question or error appears under a
    // busy cursor.
    Widgets::WaitCursor wait;
    WindowRegistry::instance().unload(QStringLiteral("Form2"));
    const QString label = m_main.strLoadUnitNumberLabel;
    // The property narrows the filter only for multiple-property setups; otherwise an empty
    // property is passed.
    const QString property = m_main.isMultipleProperty() ? m_main.currentProperty() : QString();
    const DupeCheck::Input input{UnitFilter(m_main.strUnitNumber, property, m_main.isMultipleProperty()), m_main.strCompanyName, label,
                                 m_main.strDateFormat};
    // failed is shared by all three database steps: it drops the wait cursor and names the unit
    // and the error.
    const auto failed = [&](const VbError& e) {
        wait.release();
        Dialogs::instance().msgBox(QStringLiteral("The earlier work orders of ") + label + QStringLiteral(" (") + input.filter.unit
                                       + QStringLiteral(") could not be checked. ") + e.description(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, appTitle());
    };
    DupeCheckResult r;
    try {
        // The outstanding count comes first. If it fails, nothing is read or filled.
        r.outstanding = DupeCheck::outstanding(m_main.conn, input.filter);
    } catch (const VbError& e) {
        failed(e);
        return;
    }
    // The unit's history is read for the lists and the file once the question is answered (or at
    // once when there is none): a unit of a thousand orders is asked about as fast as a new one.
    const auto readHistory = [&] {
        try {
            r.prior = DupeCheck::prior(m_main.conn, input.filter);
        } catch (const VbError& e) {
            failed(e);
            return false;
        }
        try {
            // If the prior read fails nothing is filled; if writeList fails, the history already
            // read still fills the lists.
            DupeCheck::writeList(m_main.conn, input, r);
            return true;
        } catch (const VbError& e) {
            fillPriorLists(r.prior);   // what was read still fills the lists
            failed(e);
            return false;
        }
    };
    // With no outstanding orders there is no question: the history is read and the lists are
    // filled straight away.
    if (r.outstanding == 0) {
        if (readHistory())
            fillPriorLists(r.prior);
        return;
    }
    const QString unit = m_boxes.unit ? m_boxes.unit->currentText() : QString();
    // The call-in date is reset to today before the question is asked.
    if (m_boxes.callInDate)
        m_boxes.callInDate->setText(Vb::formatDate(Clock::today(), m_main.strDateFormat));
    wait.release();
    const bool view = Dialogs::instance().msgBox(DupeCheck::questionText(r.outstanding, label, unit), MsgButtons::YesNo,
                                                 MsgIcon::Question, DupeCheck::questionTitle(r.outstanding, label, unit))
                      == MsgAnswer::vbYes;
    Widgets::WaitCursor reading;
    // The history is read after the answer whichever way it went; a failure has already been
    // reported by failed.
    if (!readHistory())
        return;
    // This branch covers No, or an outstanding count that reads zero once the history has been
    // read and written.
    if (!view || r.outstanding == 0) {
        fillPriorLists(r.prior);
        if (view) {
            // Completed on another computer while the question was up: the list would be empty.
            reading.release();
            Dialogs::instance().msgBox(DupeCheck::noneLeftText(label, unit), MsgButtons::OKOnly, MsgIcon::Information,
                                       appTitle());
        }
        return;
    }
    // Yes on an order of the list: the new order's boxes give way to the stored one.
    auto openStored = [box = QPointer<UnitNumberBox>(this)](const QString& number) {
        if (!box)
            return;
        box->m_commands.clearComboBox();
        if (box->m_boxes.focusSink)
            box->m_boxes.focusSink->setText(number);
        box->fncFindWorkOrderFromDupScreen();
    };
    QWidget* list = Form2::showDupeList(m_main, DupeCheck::listCaption(label, m_main.strUnitNumber), openStored);
    // The list asked for is drawn first; the lists of the boxes behind it fill a moment later.
    Widgets::afterFirstPaint(list, [box = QPointer<UnitNumberBox>(this), prior = std::move(r.prior)] {
        if (box)
            box->fillPriorLists(prior);
    });
}

void UnitNumberBox::fillPriorLists(const PriorInformation& prior)
{
    const std::pair<const QStringList*, const Boxes::Prior*> lists[] = {{&prior.specialInfo, &m_boxes.specialInfo},
                                                                         {&prior.backCharge, &m_boxes.backCharge},
                                                                         {&prior.tenantName, &m_boxes.tenantName},
                                                                         {&prior.tenantPhone, &m_boxes.tenantPhone},
                                                                         {&prior.emailWhenDone, &m_boxes.emailWhenDone}};
    for (const auto& [values, to] : lists) {
        QComboBox* combo = to->box;
        // A box with nothing in the history is left alone, and its mark is shown only when values
        // arrive.
        if (!combo || values->isEmpty())
            continue;
        if (to->mark)
            to->mark->setVisible(true);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        items << *values;
        // The box's current items come first and the history values follow, before
        // removeDuplicatesKeepLast runs over the joined list.
        removeDuplicatesKeepLast(items);
        // The typed text stays what it is; only the list changes.
        const QString typed = combo->currentText();
        combo->clear();
        combo->addItems(items);
        combo->setEditText(typed);
    }
}

void UnitNumberBox::fncFindWorkOrderFromDupScreen()
{
    // The jump applies only while a new order is being added; outside add mode a choice does
    // nothing.
    if (!m_main.isAddMode())
        return;
    // A result of 0 is handled as no valid order number and gets the invalid-number message
    // further down.
    const qint64 n = FindOrder::orderNumberOf(m_boxes.focusSink ? m_boxes.focusSink->text() : QString());
    // An order deleted on another computer since the list was written: said, and the new order
    // being typed is kept rather than dropped for nothing.
    if (n != 0) {
        bool stored = true;
        try {
            // One column is read just to test whether the order exists; a read error leaves stored
            // as true and the search goes on.
            stored = WorkOrderStore::readColumns(m_main.conn, n, {QStringLiteral("OrderID")}).has_value();
        } catch (const VbError&) {
            // Unreadable now: the search below says no more than the file does.
        }
        if (!stored) {
            Dialogs::instance().msgBox(FindOrder::goneFromListText(n), MsgButtons::OKOnly, MsgIcon::Information,
                                       QStringLiteral("Not Found"));
            return;
        }
    }
    // The new order is dropped only once the stored order is known to exist or could not be
    // checked.
    m_commands.newWorkOrder();   // cancels the new order
    WindowRegistry::instance().unload(QStringLiteral("frmScreenForm"));
    m_main.hideSearchArrows();
    if (n == 0) {
        Dialogs::instance().msgBox(
            QStringLiteral("You entered an invalid Work Order Number. The number that you requested doesn't exist. Please try again."),
            MsgButtons::OKOnly, MsgIcon::Critical, FindOrder::outOfRangeTitle(appTitle()));
        m_main.focusSink();
        return;
    }
    // The search starts from the first record with the number bound to OrderID; the fields are
    // filled only when a record is found.
    if (m_main.rsBrowse && m_main.rsBrowse->findForward(QStringLiteral("OrderID = ?"), {n}, Recordset::From::First))
        m_commands.fillfields();
    if (m_boxes.completedDate)
        m_boxes.completedDate->setFocus();
}

void UnitNumberBox::checkMark_Click(const QObject* mark)
{
    using DupeCheck::CheckMark;
    // Special Info is the default, so its own mark and any label not matched below both give the
    // special-info text.
    CheckMark which = CheckMark::SpecialInfo;
    if (mark == m_boxes.backCharge.mark)
        which = CheckMark::BackCharge;
    else if (mark == m_boxes.tenantName.mark)
        which = CheckMark::TenantName;
    else if (mark == m_boxes.tenantPhone.mark)
        which = CheckMark::TenantPhone;
    else if (mark == m_boxes.emailWhenDone.mark)
        which = CheckMark::EmailWhenDone;
    // A missing label gives an empty caption instead of being read.
    auto captionOf = [](const QLabel* l) { return l ? Widgets::shownCaption(l->text()) : QString(); };
    const DupeCheck::Labels labels{appTitle(), m_main.strLoadUnitNumberLabel, captionOf(m_boxes.specialInfoLabel),
                                   captionOf(m_boxes.backChargeLabel)};
    const QString unit = m_boxes.unit ? m_boxes.unit->currentText() : QString();
    Dialogs::instance().msgBox(DupeCheck::checkMarkText(which, labels, unit), MsgButtons::OKOnly,
                               MsgIcon::Information, DupeCheck::checkMarkTitle(which, labels));
}
