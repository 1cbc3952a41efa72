/*
 * Drives a record window's browsing of one table through a Recordset. open builds the recordset
 * from the Design and shows a row. The arrow buttons, the Left and Right keys and Move First/Last
 * move the cursor and call fillfields, which hands the row to the window's Hooks or, past an end,
 * steps back and disables that button. Add New switches to Adding mode, where setMode swaps the
 * caption and disables the listed controls until update or cancel returns to Browse. update and
 * remove write through the recordset, and saveOrAsk asks the user when another program changed the
 * row; m_forward, set by each move, decides which way a deleted row is passed.
 */
#include "common/records/RecordBrowser.h"

#include "platform/Database.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <optional>

// Each control is optional, and a null one is simply not connected. The focus box's event filter
// lets Left and Right step through rows while it has the focus.
RecordBrowser::RecordBrowser(Design design, Controls controls, Hooks hooks, QWidget* window)
    : QObject(window)
    , m_design(std::move(design))
    , m_controls(std::move(controls))
    , m_hooks(std::move(hooks))
    , m_window(window)
{
    if (m_controls.addNew)
        connect(m_controls.addNew, &QAbstractButton::clicked, this, &RecordBrowser::addNewOrCancel);
    if (m_controls.update)
        connect(m_controls.update, &QAbstractButton::clicked, this, [this] { update(); });
    if (m_controls.remove)
        connect(m_controls.remove, &QAbstractButton::clicked, this, &RecordBrowser::remove);
    if (m_controls.back)
        connect(m_controls.back, &QAbstractButton::clicked, this, &RecordBrowser::back);
    if (m_controls.next)
        connect(m_controls.next, &QAbstractButton::clicked, this, &RecordBrowser::next);
    if (m_controls.focusBox)
        m_controls.focusBox->installEventFilter(this);
}

RecordBrowser::~RecordBrowser() = default;

// The database is kept for the numbering transaction that update opens around a new row. If the
// Recordset constructor raises, m_rs keeps what it held before, though m_db already points at db.
void RecordBrowser::open(Database& db)
{
    m_db = &db;
    m_rs = std::make_unique<Recordset>(db, m_design.table, m_design.where, m_design.params, m_design.orderBy);
    // An empty table is not moved, and fillfields then returns at once, leaving the boxes
    // untouched.
    if (m_design.startAtLast && !m_rs->isEmpty())
        m_rs->moveLast();
    fillfields();
}

void RecordBrowser::close()
{
    // After this, hasRow and isOpen are false, so update returns false and an arrow only moves the
    // focus.
    m_rs.reset();
}

bool RecordBrowser::hasRow() const
{
    // bof or eof means the cursor is past an end and on no row; update and remove use this to
    // refuse working without a row.
    return m_rs && !m_rs->bof() && !m_rs->eof();
}

void RecordBrowser::fillfields()
{
    if (!m_rs || m_rs->isEmpty())
        return;
    try {
        // Past either end: back onto the end row, and the button that led there is off.
        const bool first = m_rs->bof();
        if (first || m_rs->eof()) {
            first ? m_rs->moveNext() : m_rs->movePrevious();
            if (QAbstractButton* b = first ? m_controls.back : m_controls.next)
                b->setEnabled(false);
            Dialogs::instance().msgBox(first ? QStringLiteral("You are at the first record.") : QStringLiteral("You are at the last record."),
                                       MsgButtons::OKOnly, MsgIcon::Information,
                                       first ? QStringLiteral("First Record") : QStringLiteral("Last Record"));
            return;
        }
        if (m_hooks.fillfields)
            m_hooks.fillfields(*m_rs);
    } catch (const VbError& e) {
        // A row another program deleted meanwhile is said once and left behind: the boxes show
        // the next row that exists the way the user went, and no order shows under another's row.
        if (e.number() != VbError::NoCurrentRecord)
            return;
        Dialogs::instance().msgBox(goneText(), MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Record Deleted"));
        showExistingRow();
    }
}

void RecordBrowser::showExistingRow()
{
    // This loops because the row it reaches may also be gone. Each pass drops the current row,
    // moves by m_forward, clamps onto the end row when that passes an end, and tries the fill hook
    // again. Forward takes the row the cursor stands on after dropCurrent, while backward first
    // steps one row back.
    for (;;) {
        m_rs->dropCurrent();
        // When every row is gone, the boxes are emptied and nothing is shown.
        if (m_rs->isEmpty()) {
            if (m_hooks.clearFields)
                m_hooks.clearFields();
            return;
        }
        if (!m_forward)
            m_rs->movePrevious();
        // When the move passes an end, for example backward off the first row, the cursor is put
        // on that end's row instead, so the nearest row that remains is shown.
        if (m_rs->bof())
            m_rs->moveFirst();
        else if (m_rs->eof())
            m_rs->moveLast();
        try {
            if (m_hooks.fillfields)
                m_hooks.fillfields(*m_rs);
            return;
        } catch (const VbError& e) {
            // Only a further gone row repeats the loop; any other error stops it with the fill
            // left undone.
            if (e.number() != VbError::NoCurrentRecord)
                return;
        }
    }
}

QString RecordBrowser::goneText()
{
    return QStringLiteral("The record has been deleted by another user or program.");
}

void RecordBrowser::back()
{
    step(false);
}

void RecordBrowser::next()
{
    step(true);
}

void RecordBrowser::step(bool forward)
{
    // The direction is recorded for showExistingRow, which passes a gone row the same way.
    m_forward = forward;
    // Moving away from one end makes the way back to it open again.
    if (QAbstractButton* other = forward ? m_controls.back : m_controls.next)
        other->setEnabled(true);
    // When the cursor is already past the end in this direction, nothing moves. Otherwise the move
    // may pass an end: Next on the last row reaches eof, and fillfields then steps back, disables
    // Next and says it is the last record.
    if (m_rs && !(forward ? m_rs->eof() : m_rs->bof())) {
        forward ? m_rs->moveNext() : m_rs->movePrevious();
        fillfields();
    }
    // The focus returns to the box after every step, even when nothing moved, so the arrow keys
    // keep working.
    focusBox();
}

void RecordBrowser::moveFirst()
{
    moveToEnd(false);
}

void RecordBrowser::moveLast()
{
    moveToEnd(true);
}

void RecordBrowser::moveToEnd(bool last)
{
    if (!m_rs || m_rs->isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("There are no records in the database."), MsgButtons::OKOnly, MsgIcon::Critical,
                                   QStringLiteral("No Records"));
    } else {
        last ? m_rs->moveLast() : m_rs->moveFirst();
        // A gone row is then passed away from the end reached, forward from the first row and
        // backward from the last, the only directions that have rows.
        m_forward = !last;
        // Only the way away from the end reached opens again; a button the other end turned off
        // stays off until an arrow or the other end's item opens it.
        if (QAbstractButton* away = last ? m_controls.back : m_controls.next)
            away->setEnabled(true);
        fillfields();
    }
    focusBox();
}

void RecordBrowser::addNewOrCancel()
{
    // One button serves both actions, and its caption, set by setMode, says which.
    if (isAdding())
        cancel();
    else
        addNew();
}

void RecordBrowser::addNew()
{
    // No row is added to the recordset here; the new row only reaches it when update calls addNew.
    setMode(Mode::Adding);
    if (m_hooks.startNew)
        m_hooks.startNew();
}

void RecordBrowser::cancel()
{
    setMode(Mode::Browse);
    if (m_hooks.clearFields)
        m_hooks.clearFields();
    // fillfields is skipped at eof, where it would step back and show the last-record message.
    if (m_rs && !m_rs->eof())
        fillfields();
    focusBox();
}

void RecordBrowser::setMode(Mode mode)
{
    m_mode = mode;
    const bool adding = mode == Mode::Adding;
    if (m_controls.addNew) {
        m_controls.addNew->setText(adding ? m_design.cancelCaption : m_design.addCaption);
        const QString& tip = adding ? m_design.cancelTip : m_design.addTip;
        // An empty tip leaves whatever tip the button already had.
        if (!tip.isEmpty())
            m_controls.addNew->setToolTip(tip);
    }
    // Null entries are skipped, so a window may list controls it lacks.
    for (QWidget* w : m_controls.disabledWhileAdding) {
        if (w)
            w->setEnabled(!adding);
    }
    for (QAction* a : m_controls.actionsDisabledWhileAdding) {
        if (a)
            a->setEnabled(!adding);
    }
}

QString RecordBrowser::noRecordText()
{
    return QStringLiteral("You must first create a new Record before you can update. If you are trying to add your first record then click Add "
                          "New to start.");
}

void RecordBrowser::sayNoRecord()
{
    Dialogs::instance().msgBox(noRecordText(), MsgButtons::OKOnly, MsgIcon::None, QStringLiteral("No Record To Update"));
}

bool RecordBrowser::keepOwnValues(const QString& what)
{
    const QString text = QStringLiteral("Another computer saved ") + what
        + QStringLiteral(" after it was shown here.\r\n\r\nDo you want to keep your own values?\r\n\r\n"
                         "Yes: what is on your screen is saved over the other computer's values.\r\n"
                         "No: the other computer's values are shown, and your changes are dropped.");
    return Dialogs::instance().msgBox(text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Saved On Another Computer"))
        == MsgAnswer::vbYes;
}

RecordBrowser::Saved RecordBrowser::saveOrAsk(const QString& what, const std::function<Write()>& write,
                                               const std::function<void()>& keepOwn, const std::function<void()>& showTheirs)
{
    // This repeats after each Yes: keepOwn marks the stored row as read and the write is retried,
    // so a further save by another program in between asks again.
    for (;;) {
        switch (write()) {
        case Write::Done:
            return Saved::Written;
        case Write::Gone:
            return Saved::Gone;
        case Write::Changed:
            break;
        }
        // Asked with the write's transaction gone: no lock is held while the box is up.
        if (!keepOwnValues(what)) {
            showTheirs();
            return Saved::Theirs;
        }
        keepOwn();
    }
}

RecordBrowser::Saved RecordBrowser::writeShown(Recordset& rs, const QString& what, const std::function<void()>& write,
                                               const std::function<void()>& showTheirs)
{
    // Every failure drops the edit buffer with cancelUpdate before it is mapped or rethrown, so
    // the retry or the caller starts from the stored row. Errors other than changed or gone leave
    // through the rethrow.
    const auto once = [&] {
        try {
            write();
            return Write::Done;
        } catch (const VbError& e) {
            rs.cancelUpdate();
            if (e.number() == VbError::RowChanged)
                return Write::Changed;
            if (e.number() == VbError::NoCurrentRecord)
                return Write::Gone;
            throw;
        }
    };
    return saveOrAsk(what, once, [&] { rs.takeStoredAsRead(); },
                     [&] {
                         // reread loads the other program's stored values before showTheirs puts
                         // them on screen.
                         rs.reread();
                         showTheirs();
                     });
}

bool RecordBrowser::update()
{
    // canUpdate runs first, even with no recordset, so the window can report missing input itself.
    if (m_hooks.canUpdate && !m_hooks.canUpdate())
        return false;
    if (!m_rs)
        return false;
    const bool adding = isAdding();
    if (!adding) {
        if (!hasRow()) {
            sayNoRecord();
            focusBox();
            return false;
        }
        // A browse update re-applies the browse state of the controls before writing.
        setMode(Mode::Browse);
    }
    try {
        const auto write = [&] {
            // Only a new row with a numberNew hook gets a transaction. It is opened before addNew
            // and committed only after update returns. Because it lives inside the lambda, each
            // retry by saveOrAsk opens a fresh one and none is open while the question box is up.
            std::optional<Database::WriteTransaction> numbering;
            if (adding && m_hooks.numberNew)
                numbering.emplace(*m_db);
            if (adding)
                m_rs->addNew();
            if (m_hooks.writeFields)
                m_hooks.writeFields(*m_rs);
            if (numbering)
                m_hooks.numberNew(*m_rs);
            m_rs->update();
            if (numbering)
                numbering->commit();
        };
        // No: the other program's values on screen; what was typed is dropped.
        const Saved saved = writeShown(*m_rs, QStringLiteral("this record"), write, [this] { fillfields(); });
        if (saved == Saved::Gone) {
            showRefused(goneText());
            return false;
        }
        if (saved == Saved::Theirs) {
            focusBox();
            return false;
        }
    } catch (const VbError& e) {
        // A refused new row stays in add mode with what was typed.
        showRefused(e.reason());
        return false;
    }
    // The mode changes only after the write went through, before the saved hook and the message.
    if (adding)
        setMode(Mode::Browse);
    if (m_hooks.saved)
        m_hooks.saved(adding);
    // Example: a new row with an empty addedText falls to the else branch and shows updatedText
    // titled Updated. When both texts are empty, nothing is shown.
    if (adding && !m_design.addedText.isEmpty())
        Dialogs::instance().msgBox(m_design.addedText, MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Added"));
    else if (!m_design.updatedText.isEmpty())
        Dialogs::instance().msgBox(m_design.updatedText, MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Updated"));
    focusBox();
    return true;
}

void RecordBrowser::remove()
{
    // canRemove is asked only when there is a row. With no row the question is still asked, but a
    // Yes then deletes nothing.
    if (hasRow() && m_hooks.canRemove && !m_hooks.canRemove()) {
        focusBox();
        return;
    }
    const MsgAnswer answer = Dialogs::instance().msgBox(QStringLiteral("Are you sure you want to delete this record?"), MsgButtons::YesNo,
                                                        MsgIcon::Question, QStringLiteral("Delete?"));
    if (answer == MsgAnswer::vbYes && hasRow()) {
        try {
            m_rs->deleteCurrent();
        } catch (const VbError& e) {
            showRefused(e.reason());
            focusBox();
            return;
        }
        // Deleting the only row leaves nothing to show, so the boxes are emptied instead of
        // filled.
        if (m_rs->isEmpty()) {
            if (m_hooks.clearFields)
                m_hooks.clearFields();
            Dialogs::instance().msgBox(QStringLiteral("Last record has been deleted."), MsgButtons::OKOnly, MsgIcon::None,
                                       QStringLiteral("Last record has been deleted"));
        } else {
            // When the delete leaves the cursor past the end, it is put on the new last row, so
            // fillfields shows it without the last-record message.
            if (m_rs->eof())
                m_rs->moveLast();
            fillfields();
        }
    }
    focusBox();
}

bool RecordBrowser::mayClose() const
{
    // Leaving while a new row is typed is done by saving or cancelling it.
    return !isAdding();
}

void RecordBrowser::dropNewRow()
{
    // Only the mode and the controls change; the typed boxes are left to the window.
    if (isAdding())
        setMode(Mode::Browse);
}

void RecordBrowser::focusBox() const
{
    // A disabled box is skipped, since it cannot take the focus.
    if (m_controls.focusBox && m_controls.focusBox->isEnabled())
        m_controls.focusBox->setFocus();
}

void RecordBrowser::showRefused(const QString& reason)
{
    // What was typed stays in the boxes, so the user can correct it and try again.
    Dialogs::instance().msgBox(QStringLiteral("Your record could not be saved. Nothing has been changed in the database.") + QStringLiteral("\r\n\r\n")
                                   + reason,
                               MsgButtons::OKOnly, MsgIcon::Exclamation, m_design.notSavedTitle);
    focusBox();
}

bool RecordBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the focus box are handled. An arrow acts only while its button is
    // enabled, so in add mode or at an end the key falls through to the box.
    if (watched == m_controls.focusBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left && m_controls.back && m_controls.back->isEnabled()) {
            back();
            return true;
        }
        if (key == Qt::Key_Right && m_controls.next && m_controls.next->isEnabled()) {
            next();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
