/*
 * Connects the main window's find and browse commands to the shared browse recordset and shows
 * each order it lands on through the entry screen's fillfields. Searches prompt with an input box,
 * check the answer through FindOrder, and move the browse with a find or a unit search. The
 * same-unit spinner reuses strFindUnitNumber, which both the unit search and Move Out Unit set.
 * Previous and Next, as buttons or as arrow keys on the focus sink, share step(). followShownOrder
 * keeps the workers picture and the status bar in line with the number, the property and add mode.
 */
#include "work_orders/FindBrowse.h"

#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/EntryScreen.h"
#include "common/MainContext.h"
#include "common/Program.h"
#include "work_orders/FindOrder.h"
#include "work_orders/MoveOutCommand.h"
#include "work_orders/UnitSearch.h"
#include "work_orders/WorkOrderStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QString appTitle()
{
    return Program::title();
}

// Shown when a button-triggered command throws VbError::NoCurrentRecord, that is, when the browse
// has no row to read.
void noCurrentRow()
{
    Dialogs::instance().msgBox(QStringLiteral("An Error has occured. Please try again"), MsgButtons::OKOnly, MsgIcon::Critical,
                               appTitle() + QStringLiteral(" - Error"));
}

} // namespace

// Parented to the host window, so Qt deletes it with that window. The object name is what of()
// looks it up by.
FindBrowse::FindBrowse(EntryScreenHost& main, EntryScreen& entry)
    : QObject(&main.hostWindow())
    , m_host(main)
    , m_entry(entry)
    , m_main(main.context())
{
    setObjectName(QStringLiteral("FindBrowse"));
}

// The object lives on the heap and is owned through its Qt parent. wire() runs once here, before
// the object is returned.
FindBrowse& FindBrowse::install(EntryScreenHost& main, EntryScreen& entry)
{
    auto* f = new FindBrowse(main, entry);
    f->wire();
    return *f;
}

// Searches only direct children of the main window; the result is nullptr when install() has not
// run for it.
FindBrowse* FindBrowse::of(const QObject& mainWindow)
{
    return mainWindow.findChild<FindBrowse*>(QStringLiteral("FindBrowse"), Qt::FindDirectChildrenOnly);
}

void FindBrowse::wire()
{
    // A missing action is skipped without complaint, so a menu without one of these names simply
    // has no handler.
    auto action = [this](const char* name, void (FindBrowse::*slot)()) {
        if (QAction* a = m_host.action(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
    };
    action("mnuFindWorkOrder", &FindBrowse::mnuFindWorkOrder_Click);
    action("mnuFindUnitNumber", &FindBrowse::mnuFindUnitNumber_Click);
    action("MnuMoveFirst", &FindBrowse::MnuMoveFirst_Click);
    action("MnuMoveLast", &FindBrowse::MnuMoveLast_Click);
    action("MnuMOveOutUnit", &FindBrowse::MnuMOveOutUnit_Click);
    // The buttons take the focus away from the field being edited before they search.
    auto button = [this](QAbstractButton* b, void (FindBrowse::*slot)()) {
        connect(b, &QAbstractButton::clicked, this, [this, slot] {
            // The focus moves away first, so the field being edited finishes its own leave
            // handling before the search reads or replaces the screen.
            m_main.focusSink();
            try {
                (this->*slot)();
            } catch (const VbError& e) {
                // Any other error code is rethrown. Only the button route has this catch; menu
                // actions connect the slot directly.
                if (e.number() != VbError::NoCurrentRecord)
                    throw;
                noCurrentRow();
                m_main.focusSink();
            }
        });
    };
    const EntryScreenControls& c = ui();
    button(c.cmdFindWorkOrder, &FindBrowse::mnuFindWorkOrder_Click);
    button(c.cmdFindUnitNumber, &FindBrowse::mnuFindUnitNumber_Click);
    connect(c.cmdMovePrevious, &QAbstractButton::clicked, this, &FindBrowse::cmdMovePrevious_Click);
    connect(c.cmdMoveNext, &QAbstractButton::clicked, this, &FindBrowse::cmdMoveNext_Click);
    connect(c.UpDown2, &Widgets::ArrowSpinner::upClicked, this, &FindBrowse::UpDown2_UpClick);
    connect(c.UpDown2, &Widgets::ArrowSpinner::downClicked, this, &FindBrowse::UpDown2_DownClick);
    // The hidden focus sink takes Left and Right as Previous and Next; see eventFilter.
    c.txtSetFocusToMe->installEventFilter(this);
    for (QLineEdit* e : {c.txtWorkOrderNumber, c.txtHiddenPropertyName})
        connect(e, &QLineEdit::textChanged, this, &FindBrowse::followShownOrder);
    // Add mode changes the picture and the status text even when the number does not.
    connect(&m_main.changes(), &ContextSignals::addModeChanged, this, &FindBrowse::followShownOrder);
}

const EntryScreenControls& FindBrowse::ui() const
{
    return m_host.controls();
}

// Image2 shows only outside add mode, while the browse stands on a real row with a second, third
// or fourth worker. The tip is rewritten every time, whatever the visibility.
void FindBrowse::followShownOrder()
{
    const QString number = ui().txtWorkOrderNumber->text();
    bool more = false;
    try {
        // A new order being typed has no row yet: the row under it is the order shown before.
        const Recordset* rs = m_main.rsBrowse.get();
        // At BOF or EOF there is no current row, so the fields are not read at all.
        if (!m_main.isAddMode() && rs && !rs->bof() && !rs->eof())
            more = FindOrder::hasMoreWorkers(rs->text(QStringLiteral("AssignedTo2")), rs->text(QStringLiteral("AssignedTo3")),
                                             rs->text(QStringLiteral("AssignedTo4")));
    } catch (const VbError&) {
        // No row to read: no picture.
    }
    ui().Image2->setToolTip(FindOrder::workersTip(number));
    ui().Image2->setVisible(more);
    ui().statusPanel->setText(FindOrder::statusBarText(ui().txtHiddenPropertyName->text(), m_main.isAddMode()));
}

QString FindBrowse::unitLabel() const
{
    return m_main.strLoadUnitNumberLabel;
}

// Any open search windows are closed before a new search starts.
void FindBrowse::unloadFindWindows()
{
    WindowRegistry::instance().unloadForSearch();
}

// After any find, whether it succeeds or not, both step buttons are enabled again, including after
// New has disabled them.
void FindBrowse::afterFind()
{
    ui().cmdMovePrevious->setEnabled(true);
    ui().cmdMoveNext->setEnabled(true);
}

// The highest number is read before prompting so the answer can be checked against it. With a
// highest of 500, "12.5" becomes 12 and is searched for, "0" or "600" is refused as out of range,
// and an empty answer just returns. The search starts from the first row, so it finds the order
// whatever row the browse stood on. When it is not found, the browse and the screen stay as they
// were.
void FindBrowse::mnuFindWorkOrder_Click()
{
    unloadFindWindows();
    m_entry.fncClearComboBox();
    ui().UpDown2->hide();
    m_entry.fncResetTabStops();
    const qint64 highest = WorkOrderStore::highestOrder(m_main.conn);
    m_main.focusSink();
    Dialogs& dialogs = Dialogs::instance();
    const QString typed =
        dialogs.inputBox(FindOrder::findNumberPrompt(m_main.isMultipleProperty()), QStringLiteral("Find Work Order Number")).trimmed();
    const FindOrder::Answer answer = FindOrder::read(typed, highest);
    // Every refusal ends the same way: the message, the focus back on the sink, and the find
    // button's tip restored.
    auto refused = [&](const QString& text, const QString& title) {
        dialogs.msgBox(text, MsgButtons::OKOnly, MsgIcon::Critical, title);
        m_main.focusSink();
        ui().cmdFindWorkOrder->setToolTip(QStringLiteral("Click to Find a Work Order"));
    };
    switch (answer.outcome) {
    case FindOrder::Answer::Outcome::Empty:
        m_main.focusSink();
        return;
    case FindOrder::Answer::Outcome::NotNumeric:
        refused(FindOrder::notNumericText(), QStringLiteral("Invalid Number"));
        return;
    case FindOrder::Answer::Outcome::OutOfRange:
        refused(FindOrder::outOfRangeText(answer.number, highest), FindOrder::outOfRangeTitle(appTitle()));
        return;
    case FindOrder::Answer::Outcome::Number:
        break;
    }
    if (m_main.rsBrowse && m_main.rsBrowse->findForward(QStringLiteral("OrderID = ?"), {answer.number}, Recordset::From::First))
        m_entry.fillfields();
    else
        dialogs.msgBox(FindOrder::notFoundText(typed), MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Not Found"));
    afterFind();
    m_entry.refreshDaysOpen();
    // An order with no completed date gets the focus in that box, ready for it to be filled in.
    if (ui().txtCompletedDate->text().isEmpty()) {
        ui().txtCompletedDate->setFocus();
    } else {
        m_main.focusSink();
    }
    // The order found may be read, not changed, by a user without the edit right.
    if (!m_main.rights().user.isEmpty() && !m_main.userHas(MainContext::Right::Edit)) {
        m_host.lockUpdate();
    }
}

// The answer is kept in strFindUnitNumber for the spinner, raised to upper case and trimmed. An
// empty answer hides the spinner again and searches nothing.
void FindBrowse::mnuFindUnitNumber_Click()
{
    unloadFindWindows();
    m_entry.fncClearComboBox();
    m_entry.fncResetTabStops();
    ui().UpDown2->show();
    ui().UpDown2->setEnabled(true);
    m_main.focusSink();
    strFindUnitNumber = Dialogs::instance().inputBox(FindOrder::findUnitPrompt(unitLabel()), FindOrder::findUnitTitle(unitLabel()))
                            .toUpper()
                            .trimmed();
    if (strFindUnitNumber.isEmpty()) {
        ui().UpDown2->hide();
        m_main.focusSink();
        return;
    }
    // The first search and the spinner's down arrow both pass true; the up arrow passes false.
    if (m_main.rsBrowse && UnitSearch::positionOnUnit(m_main.conn, *m_main.rsBrowse, UnitFilter(strFindUnitNumber), true))
        m_entry.fillfields();
    else
        Dialogs::instance().msgBox(FindOrder::unitNotFoundText(unitLabel(), strFindUnitNumber), MsgButtons::OKOnly, MsgIcon::Information,
                                   FindOrder::unitNotFoundTitle(unitLabel()));
    afterFind();
    if (ui().txtCompletedDate->text().isEmpty()) {
        ui().txtCompletedDate->setFocus();
    } else {
        m_main.focusSink();
    }
    m_entry.refreshDaysOpen();
}

// Does nothing while the browse is past its end. A VbError from the search leaves the shown order
// as it was; either way the focus returns to the sink.
void FindBrowse::UpDown2_UpClick()
{
    try {
        if (m_main.rsBrowse && !m_main.rsBrowse->eof()) {
            if (UnitSearch::positionOnUnit(m_main.conn, *m_main.rsBrowse, UnitFilter(strFindUnitNumber), false))
                m_entry.fillfields();
            else
                Dialogs::instance().msgBox(FindOrder::noMoreText(unitLabel(), strFindUnitNumber), MsgButtons::OKOnly, MsgIcon::Information,
                                           QStringLiteral("No More Records Found"));
        }
    } catch (const VbError&) {
        // The order shown stays.
    }
    m_main.focusSink();
}

// Same as the up arrow, but with no end-of-file guard and no message when nothing more is found.
void FindBrowse::UpDown2_DownClick()
{
    try {
        if (m_main.rsBrowse && UnitSearch::positionOnUnit(m_main.conn, *m_main.rsBrowse, UnitFilter(strFindUnitNumber), true))
            m_entry.fillfields();
    } catch (const VbError&) {
        // The order shown stays.
    }
    m_main.focusSink();
}

// catchUp runs before moveFirst so rows added or removed elsewhere count. moveOverDeleted(true)
// then steps forward past a deleted first row. Only Next is enabled, because nothing lies before
// the first row.
void FindBrowse::MnuMoveFirst_Click()
{
    if (!m_main.rsBrowse || m_main.rsBrowse->isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("There are no records in the database."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("No Records"));
        return;
    }
    m_main.rsBrowse->catchUp();   // the first order as the file has it now
    m_main.rsBrowse->moveFirst();
    m_main.rsBrowse->moveOverDeleted(true);
    m_entry.fillfields();
    ui().cmdMoveNext->setEnabled(true);
}

// The mirror of Move First: it steps backward over a deleted last row and enables only Previous.
void FindBrowse::MnuMoveLast_Click()
{
    if (!m_main.rsBrowse || m_main.rsBrowse->isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("There are no records in the database."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("No Records"));
        return;
    }
    m_main.rsBrowse->catchUp();   // the last order as the file has it now
    m_main.rsBrowse->moveLast();
    m_main.rsBrowse->moveOverDeleted(false);
    m_entry.fillfields();
    ui().cmdMovePrevious->setEnabled(true);
}

// The spinner and the check marks belong to a unit search or a move-out, so they are hidden before
// any step. At EOF going forward, or BOF going back, the browse does not move and the screen is
// not refilled.
void FindBrowse::step(bool forward)
{
    ui().UpDown2->hide();
    for (QLabel* mark : {ui().imgTenantCheck, ui().imgPhoneCheck, ui().imgEmailWhenDoneCheck, ui().pcCheckMark})
        mark->hide();
    m_entry.fncClearComboBox();
    try {
        Recordset* rs = m_main.rsBrowse.get();
        (forward ? ui().cmdMovePrevious : ui().cmdMoveNext)->setEnabled(true);
        if (rs && !(forward ? rs->eof() : rs->bof())) {
            forward ? rs->moveNext() : rs->movePrevious();
            // An order another computer deleted is passed over in the same press.
            rs->moveOverDeleted(forward);
            m_entry.fillfields();
        }
    } catch (const VbError&) {
        // An empty table: nothing to step to.
    }
    m_main.focusSink();
    m_entry.refreshDaysOpen();
}

void FindBrowse::cmdMovePrevious_Click()
{
    step(false);
}

void FindBrowse::cmdMoveNext_Click()
{
    step(true);
}

// Left and Right are always consumed, even when no step is taken, so the sink never receives them;
// every other event goes on to the base class.
bool FindBrowse::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            // Only while the button of that direction is enabled: New disables both, so the
            // arrows never move the browse away from a new order being typed.
            const QWidget* b = key == Qt::Key_Left ? ui().cmdMovePrevious : ui().cmdMoveNext;
            if (b->isEnabled() && !m_main.isAddMode())
                step(key == Qt::Key_Right);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Multiple-property mode hands the current property to the command; otherwise it gets an empty
// one. The callback rereads the current row and refills the screen, so the screen shows the order
// as the command leaves it.
void FindBrowse::MnuMOveOutUnit_Click()
{
    MoveOut::Labels labels;
    labels.appTitle = appTitle();
    labels.unitLabel = unitLabel();
    labels.specialInfo = Widgets::shownCaption(ui().specialInfoLabel->text());
    labels.backCharge = Widgets::shownCaption(ui().backChargeLabel->text());
    ui().UpDown2->hide();
    QString property;
    if (m_main.isMultipleProperty())
        property = m_main.currentProperty();
    const MoveOut::Outcome out = MoveOut::command(m_main.conn, labels, m_main.isMultipleProperty(), property, [this] {
        // The order shown as it now stands.
        if (m_main.rsBrowse)
            m_main.rsBrowse->reread();
        m_entry.fillfields();
    });
    // A unit named in the command becomes the spinner's search text too.
    if (!out.unit.isEmpty())
        strFindUnitNumber = out.unit;
    if (out.ended == MoveOut::Outcome::Ended::Done) {
        const struct {
            bool chosen;
            QLabel* mark;
            QComboBox* box;
        } cleared[] = {{out.choice.specialInfo, ui().pcCheckMark, ui().txtSpecialInfo},
                       {out.choice.backCharge, ui().imgBackChargeCheck, ui().cmbBackCharge},
                       {out.choice.phone, ui().imgPhoneCheck, ui().txtTenantPhone},
                       {out.choice.names, ui().imgTenantCheck, ui().txtTenantName}};
        // For each part the user chose to clear, the check mark is hidden and the combo box loses
        // its list items. clear() also empties the edit text, so the text is saved first and put
        // back.
        for (const auto& c : cleared) {
            if (!c.chosen)
                continue;
            c.mark->hide();
            const QString text = c.box->currentText();
            c.box->clear();
            c.box->setEditText(text);
        }
    }
    // Focus moves to the sink unless nothing was chosen.
    if (out.ended != MoveOut::Outcome::Ended::NothingChosen)
        m_main.focusSink();
}
