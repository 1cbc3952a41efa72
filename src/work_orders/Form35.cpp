/*
 * The "Add Workers Time" window: a grid of boxes for each worker (name, time in, time out, cost
 * and hours) for one saved work order. load reads the order's row through WorkersTime and refuses
 * in add mode or without a usable id. It then fills the boxes and totals, and a static QPointer
 * remembers the window it opened. Each box's rule runs as the box loses focus, through LeaveWatch.
 * The rule rewrites the box or the worker's row, refreshes the totals, and may give the focus
 * back. Save first runs the rule of the box still being edited. It then writes through
 * RecordBrowser::saveOrAsk, which settles a clash with another computer's values. namesWanted,
 * saved and extraWorkersShown report back to the caller.
 */
#include "work_orders/Form35.h"

#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LeaveWatch.h"
#include "platform/ui/Widgets.h"
#include "common/MainContext.h"
#include "common/records/RecordBrowser.h"
#include "work_orders/BoxWatch.h"
#include "work_orders/WorkOrder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using WorkersTime::Field;

namespace {

const char* const NameTip = "Type the Name of the Person the Work Order is Assigned to - Double Click or hit F12 to view and insert names";
const char* const TimeTip =
    "24 hour time format is not allowed. Assumes Times are both in the same day. Type the Time In here. Format should be = 1:30 PM";
const char* const CostTip = "Type the Cost of Repair. If changing remove Currency sign to allow for auto format.";

// QPointer turns null when the window is deleted on close, so openWindow returns nullptr once it
// is gone.
QPointer<Form35>& current()
{
    static QPointer<Form35> window;
    return window;
}

void show(const WorkTime::Message& m)
{
    Dialogs::instance().msgBox(m.text, MsgButtons::OKOnly, m.icon, m.title);
}

// Hours, and any value not listed, fall through to the hours string.
QString& fieldOf(WorkersTime::Worker& w, Field f)
{
    switch (f) {
    case Field::Name:
        return w.name;
    case Field::TimeIn:
        return w.timeIn;
    case Field::TimeOut:
        return w.timeOut;
    case Field::Cost:
        return w.cost;
    case Field::Hours:
        break;
    }
    return w.hours;
}

// The box names of the grid: names Text18 to Text21, then Time In, Time Out, cost and hours of
// each worker from Text1 on.
QString boxName(int worker, Field f)
{
    // Names run from Text18 upward, one per worker.
    if (f == Field::Name)
        return QStringLiteral("Text%1").arg(18 + worker);
    // Simplifies to Text(4w + f), so every worker takes four consecutive numbers, from Text1 for
    // worker 0.
    return QStringLiteral("Text%1").arg(1 + 4 * worker + static_cast<int>(f) - 1);
}

} // namespace

// On a failed load the window is deleted and current() keeps whatever it held before; it is
// updated only on success.
Form35* Form35::load(MainContext& main, const WorkOrder& shown, QWidget* parent)
{
    auto* window = new Form35(main, parent);
    if (!window->load(shown)) {
        delete window;
        return nullptr;
    }
    current() = window;
    return window;
}

Form35* Form35::openWindow()
{
    return current();
}

Form35::Form35(MainContext& main, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("Form35"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Add Workers Time"));

    auto* grid = new QGridLayout;
    const char* const headings[] = {"Assigned To", "Time In", "Time Out", "Cost Of Repair", "Total Man Hours"};
    // Headings go in row 0 from column 1; column 0 holds the worker captions.
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), this), 0, c + 1);
    // Per column: field, length limit and tip, in the order used as the second index of m_boxes.
    const struct
    {
        Field field;
        int length;
        const char* tip;
    } columns[] = {{Field::Name, 27, NameTip},
                   {Field::TimeIn, 8, TimeTip},
                   {Field::TimeOut, 8, TimeTip},
                   {Field::Cost, 10, CostTip},
                   {Field::Hours, 5, "Total Man Hours"}};
    for (int w = 0; w < WorkersTime::Workers; ++w) {
        auto* caption = new QLabel(QStringLiteral("Worker # %1").arg(w + 1), this);
        caption->setObjectName(QStringLiteral("Label%1").arg(w + 1));
        grid->addWidget(caption, w + 1, 0);
        for (int c = 0; c < 5; ++c) {
            const Field field = columns[c].field;
            auto* e = new QLineEdit(this);
            e->setObjectName(boxName(w, field));
            e->setToolTip(QString::fromUtf8(columns[c].tip));
            e->setAccessibleName(QStringLiteral("Worker %1 %2").arg(w + 1).arg(QString::fromLatin1(headings[c])));
            if (field == Field::Cost)
                Widgets::limitTyping(e, columns[c].length);   // the cost written with its currency is longer
            else
                e->setMaxLength(columns[c].length);
            if (field != Field::Name)
                e->setAlignment(Qt::AlignRight);
            // Names and times have their own whole-text rules; Cost and Hours hold digits up to
            // their length, 10 and 5.
            const QString holds = field == Field::Name                                  ? Widgets::Holds::Name
                                  : field == Field::TimeIn || field == Field::TimeOut ? Widgets::Holds::Time
                                                                                      : Widgets::Holds::digits(columns[c].length);
            Widgets::holdsWhole(e, holds);
            // Names and both times are kept in capitals, both as typed and when pasted.
            const bool upper = field == Field::Name || field == Field::TimeIn || field == Field::TimeOut;
            if (upper)
                Widgets::upperAsTyped(e);   // a paste too
            m_boxes[w][c] = e;
            grid->addWidget(e, w + 1, c + 1);
            if (c == 0)
                caption->setBuddy(e);
            // typeUpper gets the event first. For name boxes, focus-in selects all, and a
            // double-click or F12 emits namesWanted with the 1-based worker number and consumes
            // the event.
            new BoxWatch::Watch(e, [this, e, w, field, upper](QEvent* ev) {
                if (BoxWatch::typeUpper(e, ev, upper))
                    return true;
                if (field == Field::Name) {
                    if (ev->type() == QEvent::FocusIn)
                        Widgets::selectAllOnEntry(e);
                    if (ev->type() == QEvent::MouseButtonDblClick
                        || (ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_F12)) {
                        Q_EMIT namesWanted(w + 1);
                        return true;
                    }
                }
                return false;
            });
            // The box's rule runs as it loses focus; see leave.
            LeaveWatch::of(this).onLeave(e, [this, w, field] { leave(w, field); });
        }
    }
    m_totalCost = Widgets::boldLabel(this, "Label9", QString());
    m_totalCost->setToolTip(QStringLiteral("Total cost of repair"));
    m_totalHours = Widgets::boldLabel(this, "Label10", QString());
    m_totalHours->setToolTip(QStringLiteral("Total man hours"));
    for (QLabel* l : {m_totalCost, m_totalHours}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The totals sit under the Cost Of Repair and Total Man Hours columns.
    grid->addWidget(m_totalCost, 5, 4);
    grid->addWidget(m_totalHours, 5, 5);

    m_save = Widgets::named(new QPushButton(QStringLiteral("Save"), this), "Command1", "Click here to save the current record");
    m_exit = Widgets::named(new QPushButton(QStringLiteral("Exit"), this), "Command2", "click here to close this window");
    // With auto-default off, Enter in a box doesn't press Save or Exit.
    m_save->setAutoDefault(false);
    m_exit->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &Form35::Command1_Click);
    connect(m_exit, &QPushButton::clicked, this, &Form35::Command2_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);

    // Only takes the focus, so that the rule of the box being left runs before a save.
    m_sink = Widgets::focusSink(this, "Text17");
    buttons->insertWidget(0, m_sink);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The main window's background.
    Widgets::paintBackground(this, m_main.backgroundColor, {m_save, m_exit});
    // On a screen narrower than the grid, the window scrolls: its boxes keep the room they need.
    Widgets::holdOnScreen(this);
    Widgets::centreOnScreen(this);
}

Form35::~Form35() = default;

QLineEdit* Form35::box(int worker, Field field) const
{
    // The field, cast to an int, is used as the column index, which holds only while Field follows
    // the order of the columns table.
    return m_boxes[worker][static_cast<int>(field)];
}

// Read afresh from the boxes on each call, so rules and totals always see what is typed now.
WorkersTime::Sheet Form35::sheet() const
{
    WorkersTime::Sheet s;
    for (int w = 0; w < WorkersTime::Workers; ++w) {
        for (Field f : {Field::Name, Field::TimeIn, Field::TimeOut, Field::Cost, Field::Hours})
            fieldOf(s[w], f) = box(w, f)->text();
    }
    return s;
}

void Form35::show(const WorkersTime::Sheet& s)
{
    for (int w = 0; w < WorkersTime::Workers; ++w) {
        // Copied because fieldOf needs a non-const worker.
        WorkersTime::Worker worker = s[w];
        for (Field f : {Field::Name, Field::TimeIn, Field::TimeOut, Field::Cost, Field::Hours}) {
            QLineEdit* e = box(w, f);
            // Only a box whose text differs is rewritten, so unchanged boxes keep their cursor and
            // selection.
            if (e->text() != fieldOf(worker, f))
                e->setText(fieldOf(worker, f));
        }
    }
}

bool Form35::load(const WorkOrder& shown)
{
    bool ok = false;
    // The id is trimmed before parsing, so " 42 " gives 42. Empty or non-numeric text leaves ok
    // false.
    const qint64 id = shown.orderId.trimmed().toLongLong(&ok);
    std::optional<WorkersTime::Sheet> stored;
    // In add mode, or without a positive id, nothing is read; stored stays empty and the
    // not-saved-yet message follows.
    if (ok && id > 0 && !m_main.isAddMode()) {
        try {
            std::unique_ptr<Recordset> order = WorkersTime::openOrder(m_main.conn, id);
            // A null recordset leaves stored empty, so load fails below; m_order is still set to
            // it.
            if (order)
                stored = WorkersTime::sheetOf(*order);
            m_order = std::move(order);
        } catch (const VbError& e) {
            // Boxes filled from half a row would be saved over the whole one.
            Dialogs::instance().msgBox(QStringLiteral("The workers' time of work order # %1 could not be read: %2").arg(id).arg(e.description()),
                                       MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Work Order Not Read"));
            return false;
        }
    }
    // ::show means the message helper above, because the member show(Sheet) hides it inside the
    // class.
    if (!stored) {
        ::show(WorkersTime::notSavedYetMessage());
        return false;
    }
    // The id is kept for the caption, the save, and the save's messages.
    m_orderId = id;
    setWindowTitle(WorkersTime::caption(id));
    // Totals are worked out only after the boxes hold the loaded values.
    show(WorkersTime::afterLoad(*stored, m_main.currency()));
    fncAddAllHours();
    fncAddAllCost();
    return true;
}

void Form35::leave(int worker, Field field)
{
    QLineEdit* e = box(worker, field);
    // Cleared on every leave; set again only when this rule sends the focus back.
    m_gaveBack = nullptr;
    switch (field) {
    case Field::Name:
        // Names are only trimmed; the totals are not recomputed for them.
        if (e->text() != e->text().trimmed())
            e->setText(e->text().trimmed());
        return;
    case Field::TimeIn:
    case Field::TimeOut: {
        // The rule sees this worker's row. Only that row is replaced in a fresh sheet, and the
        // other workers are left as typed.
        const WorkersTime::TimeOutcome o = WorkersTime::timeRule(sheet()[worker], field);
        WorkersTime::Sheet s = sheet();
        s[worker] = o.worker;
        show(s);
        // Only the hours total depends on the times; the return skips the cost recomputation at
        // the end.
        fncAddAllHours();
        if (o.message)
            ::show(*o.message);
        if (o.focusBack) {
            // Quiet stops the box the user moved into from running its own leave rule while the
            // focus is taken back.
            const LeaveWatch::Quiet quiet(LeaveWatch::of(this));
            e->setFocus(Qt::OtherFocusReason);
            m_gaveBack = e;
        }
        return;
    }
    case Field::Hours: {
        const WorkTime::HoursOutcome o = WorkTime::manHoursRule(e->text(), true);
        if (e->text() != o.text)
            e->setText(o.text);
        if (o.message) {
            ::show(*o.message);
            const LeaveWatch::Quiet quiet(LeaveWatch::of(this));
            e->setFocus(Qt::OtherFocusReason);
            m_gaveBack = e;
        }
        break;
    }
    case Field::Cost: {
        // costRule reformats the cost with the main window's currency.
        const QString text = WorkTime::costRule(e->text(), m_main.currency());
        if (e->text() != text)
            e->setText(text);
        break;
    }
    }
    // Reached only after the Hours and Cost rules; both totals are refreshed.
    fncAddAllHours();
    fncAddAllCost();
}

void Form35::fncAddAllHours()
{
    m_totalHours->setText(WorkersTime::totalHours(sheet()));
}

void Form35::fncAddAllCost()
{
    m_totalCost->setText(WorkersTime::totalCost(sheet(), m_main.currency()));
}

void Form35::Command1_Click()
{
    // The rule of the box being edited runs first, as leaving it would. A box a rule has just
    // given the focus back to is to be corrected before anything is saved.
    for (int w = 0; w < WorkersTime::Workers; ++w) {
        for (int c = 0; c < 5; ++c) {
            QLineEdit* e = m_boxes[w][c];
            // Only the focused box still has a rule to run; every other box already ran its rule
            // when it was left.
            if (!e->hasFocus())
                continue;
            // A box the last rule sent the focus back to must be corrected first, so the save
            // stops.
            if (e == m_gaveBack)
                return;
            {
                // The focus moves to the sink quietly, and leave is then called directly, so the
                // rule runs once.
                const LeaveWatch::Quiet quiet(LeaveWatch::of(this));
                m_sink->setFocus(Qt::OtherFocusReason);
            }
            // Casting c to a Field relies on the column order matching Field's values, as in
            // box().
            leave(w, static_cast<Field>(c));
            if (m_gaveBack)
                return;
        }
    }

    const Rights& r = m_main.rights();
    const bool allowed = WorkersTime::maySave(r.user.isEmpty(), r.edit, r.administrator);
    const WorkersTime::Sheet s = sheet();
    // Without an opened order row the save stops here, with no message.
    if (!m_order)
        return;
    using Result = WorkersTime::SaveOutcome::Result;
    WorkersTime::SaveOutcome o;
    // Maps the save result onto RecordBrowser's outcomes; `o` is captured by reference and read
    // after saveOrAsk returns.
    const auto write = [&] {
        o = WorkersTime::saveRule(*m_order, m_orderId, s, allowed);
        return o.result == Result::Changed ? RecordBrowser::Write::Changed
                                           : o.result == Result::OrderGone ? RecordBrowser::Write::Gone : RecordBrowser::Write::Done;
    };
    // When the order can no longer be read, the order-gone message is shown instead, and the
    // totals are still refreshed.
    const auto showTheirs = [&] {
        // The other computer's values in the boxes; what was typed is dropped.
        try {
            m_order->reread();
            show(WorkersTime::afterLoad(WorkersTime::sheetOf(*m_order), m_main.currency()));
        } catch (const VbError&) {
            ::show(WorkersTime::orderGoneMessage(m_orderId));
        }
        fncAddAllHours();
        fncAddAllCost();
    };
    // The third callback accepts the stored row as read. When the other computer's values are
    // chosen, showTheirs has already run and no message is given.
    if (RecordBrowser::saveOrAsk(QStringLiteral("the workers' time of work order # ") + QString::number(m_orderId), write,
                                 [&] { m_order->takeStoredAsRead(); }, showTheirs)
        == RecordBrowser::Saved::Theirs)
        return;
    // saved() is emitted only for a real save, while the outcome's message is shown for every
    // result that reaches here.
    if (o.result == WorkersTime::SaveOutcome::Result::Saved)
        Q_EMIT saved(m_orderId, s);
    ::show(o.message);
    // nameMissing is the index of the first worker with a missing name; a negative value means no
    // box is named.
    if (o.result == WorkersTime::SaveOutcome::Result::NameMissing && o.nameMissing >= 0) {
        const LeaveWatch::Quiet quiet(LeaveWatch::of(this));
        box(o.nameMissing, Field::Name)->setFocus(Qt::OtherFocusReason);
    }
}

void Form35::Command2_Click()
{
    // extraWorkersShown is emitted before the window closes, when the sheet calls for it.
    if (WorkersTime::showsExtraWorkers(sheet()))
        Q_EMIT extraWorkersShown();
    close();
}

void Form35::closeEvent(QCloseEvent* event)
{
    // The focus returns to the main window only when the base class accepted the close.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        m_main.focusSink();
}
