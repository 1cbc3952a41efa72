/*
 * Maps the four workers of a work order between a Sheet of text boxes and their twenty columns in
 * the Tickwell row, and applies the workers' time window's rules to that Sheet. columnOf names
 * every column, so loading (openOrder, then sheetOf) and save, which writes in saveColumns order,
 * share one mapping. timeRule and the two totals work only on values already in the Sheet.
 * saveRule checks the right and the names before it calls save, and turns any VbError that save
 * raises into a SaveOutcome. Each check that fails comes back as a WorkTime::Message for the
 * caller to show; nothing here displays it.
 */
#include "work_orders/WorkersTime.h"

#include "platform/Recordset.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"

#include <QHash>

namespace WorkersTime {

namespace {

// Returns a writable reference into the worker, so a single loop over AllFields can read or fill
// every box by Field. The return after the switch is reached only for a value outside the enum,
// and it falls back to the name.
QString& fieldOf(Worker& w, Field field)
{
    switch (field) {
    case Field::Name: return w.name;
    case Field::TimeIn: return w.timeIn;
    case Field::TimeOut: return w.timeOut;
    case Field::Cost: return w.cost;
    case Field::Hours: return w.hours;
    }
    return w.name;
}

// Reuses the writable overload so the switch exists in one place; the reference is handed back
// only as const.
const QString& fieldOf(const Worker& w, Field field)
{
    return fieldOf(const_cast<Worker&>(w), field);
}

// Every field in Worker order; sheetOf and save walk it so that each of the five boxes meets its
// column.
constexpr Field AllFields[] = {Field::Name, Field::TimeIn, Field::TimeOut, Field::Cost, Field::Hours};

// A sum with no currency ticked: the number as it stands, without grouping or trailing zeros.
QString plainNumber(qint64 cents)
{
    const bool negative = cents < 0;
    // Negating cents + 1 before widening keeps the smallest qint64 in range: -1234 gives 1233 + 1
    // = 1234.
    const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    QString out = QString::number(magnitude / 100);
    const int fraction = int(magnitude % 100);
    if (fraction != 0) {
        // Tenths are shown whenever there is a fraction, and hundredths only when they are not
        // zero: 1250 gives "12.5", 1234 gives "12.34", 1200 gives "12", and 5 gives "0.05".
        out += u'.' + QString::number(fraction / 10);
        if (fraction % 10 != 0)
            out += QString::number(fraction % 10);
    }
    return negative ? u'-' + out : out;
}

} // namespace

QString columnOf(int worker, Field field)
{
    // Worker 0 has no suffix, and every other worker takes its one-based number, so columnOf(2,
    // Field::TimeIn) is "Time_In3".
    const QString n = worker == 0 ? QString() : QString::number(worker + 1);
    switch (field) {
    case Field::Name: return QStringLiteral("AssignedTo") + n;
    case Field::TimeIn: return QStringLiteral("Time_In") + n;
    case Field::TimeOut: return QStringLiteral("Time_Out") + n;
    // Worker 0's cost is stored in Future3; workers 1 to 3 use Cost_Of_Repair2 to Cost_Of_Repair4.
    case Field::Cost: return worker == 0 ? QStringLiteral("Future3") : QStringLiteral("Cost_Of_Repair") + n;
    case Field::Hours: return QStringLiteral("Total_Man_Hours") + n;
    }
    return QString();
}

const QStringList& saveColumns()
{
    // Built once, on the first call: four workers times four fields, then the four names, 20
    // columns in all.
    static const QStringList columns = [] {
        QStringList c;
        for (int w = 0; w < Workers; ++w) {
            for (Field f : {Field::TimeIn, Field::TimeOut, Field::Cost, Field::Hours})
                c << columnOf(w, f);
        }
        for (int w = 0; w < Workers; ++w)
            c << columnOf(w, Field::Name);
        return c;
    }();
    return columns;
}

TimeOutcome timeRule(const Worker& worker, Field field)
{
    TimeOutcome r{worker, std::nullopt, false};
    QString& box = fieldOf(r.worker, field);
    // The trimmed text is kept in the returned copy even when a check below stops early.
    box = box.trimmed();
    if (box.isEmpty()) {
        r.worker.hours.clear();
        return r;
    }
    if (!WorkTime::hasAmPm(box)) {
        // The hours are left as they were, and the box keeps its trimmed text without being
        // upper-cased.
        r.message = WorkTime::workerNeedsAmPmMessage();
        r.focusBack = true;
        return r;
    }
    box = box.toUpper();

    // Both times are read after the box just left has been cleaned, so that box counts with its
    // new text; if either time is unreadable, the hours are cleared without a message.
    const std::optional<QTime> in = WorkTime::readTime(r.worker.timeIn);
    const std::optional<QTime> out = WorkTime::readTime(r.worker.timeOut);
    if (!in || !out) {
        r.worker.hours.clear();
        return r;
    }
    // When hoursBetween gives no value, the hours are emptied and the time-in-greater message is
    // returned.
    if (const std::optional<double> hours = WorkTime::hoursBetween(*in, *out)) {
        r.worker.hours = WorkTime::formatHours(*hours);
    } else {
        r.worker.hours.clear();
        r.message = WorkTime::timeInGreaterMessage();
    }
    return r;
}

QString totalHours(const Sheet& sheet)
{
    double sum = 0;
    for (const Worker& w : sheet)
        sum += Vb::countedValue(w.hours);
    return WorkTime::formatHours(sum);
}

QString totalCost(const Sheet& sheet, std::optional<Money::Currency> ticked)
{
    qint64 sum = 0;
    for (const Worker& w : sheet) {
        const std::optional<qint64> cents = Money::read(w.cost);
        // A cost that does not read as an amount is skipped; it is not treated as an error.
        if (!cents)
            continue;
        // When Money::add gives no value, the sum keeps its previous value and this cost is left
        // out.
        if (const std::optional<qint64> next = Money::add(sum, *cents))
            sum = *next;
    }
    // With no currency ticked, the cents go through plainNumber, so 1234 cents gives "12.34".
    return ticked ? Money::write(sum, *ticked) : plainNumber(sum);
}

std::optional<int> workerWithoutName(const Sheet& sheet)
{
    for (int w = 0; w < Workers; ++w) {
        // Only Time In is tested, so a worker with just a Time Out and no name passes.
        if (!sheet[w].timeIn.trimmed().isEmpty() && sheet[w].name.trimmed().isEmpty())
            return w;
    }
    return std::nullopt;
}

WorkTime::Message nameMissingMessage()
{
    return {QStringLiteral("You must enter a assigned to name."), QStringLiteral("Assigned To Missing"), MsgIcon::Information};
}

bool maySave(bool protectionOff, bool editRight, bool adminRight)
{
    return protectionOff || editRight || adminRight;
}

WorkTime::Message noEditRightMessage()
{
    return {QStringLiteral("You do not have the right to edit work orders, so the workers' time can not be saved."),
            QStringLiteral("No Edit Rights"), MsgIcon::Information};
}

bool mainScreenTakesSave(qint64 shownOrderId, bool mainInAddMode, qint64 savedOrderId)
{
    // Matching ids count only while the main screen is not in add mode.
    return !mainInAddMode && shownOrderId == savedOrderId;
}

QString caption(qint64 orderId)
{
    return QStringLiteral("Add Workers Time - Work Order # ") + QString::number(orderId);
}

Sheet afterLoad(const Sheet& sheet, std::optional<Money::Currency> ticked)
{
    Sheet out = sheet;
    for (Worker& w : out)
        w.cost = WorkTime::costRule(w.cost, ticked);
    return out;
}

bool showsExtraWorkers(const Sheet& sheet)
{
    int named = 0;
    for (const Worker& w : sheet)
        named += w.name.trimmed().isEmpty() ? 0 : 1;
    // Names that are blank or only whitespace do not count; two named workers out of four are
    // enough.
    return named >= 2;
}

std::unique_ptr<Recordset> openOrder(Database& db, qint64 orderId)
{
    // The order id is bound as a parameter. The caller owns the returned Recordset, and saveRule
    // later writes through that same object.
    auto order = std::make_unique<Recordset>(db, QStringLiteral("Tickwell"), QStringLiteral("OrderID = ?"), QVariantList{orderId});
    // When no row matches, as for an order not stored yet, the result is nullptr rather than an
    // empty recordset.
    if (order->isEmpty())
        return nullptr;
    return order;
}

Sheet sheetOf(const Recordset& order)
{
    Sheet sheet;
    for (int w = 0; w < Workers; ++w) {
        for (Field f : AllFields)
            fieldOf(sheet[w], f) = order.text(columnOf(w, f));
    }
    return sheet;
}

std::optional<Sheet> load(Database& db, qint64 orderId)
{
    const std::unique_ptr<Recordset> order = openOrder(db, orderId);
    if (!order)
        return std::nullopt;
    return sheetOf(*order);
}

WorkTime::Message notSavedYetMessage()
{
    return {QStringLiteral("You must save the current work order before adding additional worker hours."),
            QStringLiteral("Save Record First"), MsgIcon::Information};
}

void save(Recordset& order, const Sheet& sheet)
{
    QHash<QString, QString> byColumn;
    for (int w = 0; w < Workers; ++w) {
        for (Field f : AllFields)
            byColumn.insert(columnOf(w, f), fieldOf(sheet[w], f));
    }
    try {
        for (const QString& column : saveColumns())
            order.setValue(column, byColumn.value(column));
        order.update();
    } catch (const VbError&) {
        // On any VbError from setValue or update, the pending edits are cancelled before the error
        // is rethrown to the caller.
        order.cancelUpdate();
        throw;
    }
}

WorkTime::Message savedMessage()
{
    return {QStringLiteral("You record has been saved."), QStringLiteral("Saved"), MsgIcon::Information};
}

WorkTime::Message orderGoneMessage(qint64 orderId)
{
    return {QStringLiteral("Work order # ") + QString::number(orderId)
                + QStringLiteral(" is no longer in the database, so the workers' time was not saved."),
            QStringLiteral("Work Order Not Saved"), MsgIcon::Exclamation};
}

WorkTime::Message notSavedMessage(qint64 orderId, const QString& reason)
{
    return {QStringLiteral("The workers' time of work order # ") + QString::number(orderId) + QStringLiteral(" could not be saved: ")
                + reason + QStringLiteral("\r\n\r\nNothing was changed. Your entries are still in the window: click Save to try again."),
            QStringLiteral("Work Order Not Saved"), MsgIcon::Exclamation};
}

SaveOutcome saveRule(Recordset& order, qint64 orderId, const Sheet& sheet, bool allowed)
{
    using R = SaveOutcome::Result;
    // The checks run in a fixed order: the right, then the names, then the write. A user without
    // the right therefore never sees the name message.
    if (!allowed)
        return {R::NoRight, noEditRightMessage(), -1};
    // The worker's index goes into nameMissing so the caller can give that worker's name box the
    // focus.
    if (const std::optional<int> w = workerWithoutName(sheet))
        return {R::NameMissing, nameMissingMessage(), *w};
    try {
        save(order, sheet);
    } catch (const VbError& e) {
        if (e.number() == VbError::NoCurrentRecord)
            return {R::OrderGone, orderGoneMessage(orderId), -1};
        if (e.number() == VbError::RowChanged)
            return {R::Changed, {}, -1};
        // An empty description falls back to the standard text for the error number.
        QString reason = e.description().isEmpty() ? VbError::standardText(e.number()) : e.description();
        // The text is cut only at a bracket after the first character. For example, "database is
        // locked [UPDATE ...]" becomes "database is locked", while a reason that starts with " ["
        // is kept whole.
        if (const qsizetype bracket = reason.indexOf(QLatin1String(" [")); bracket > 0)
            reason.truncate(bracket);   // the driver's own detail means nothing to the user
        return {R::Refused, notSavedMessage(orderId, reason), -1};
    }
    return {R::Saved, savedMessage(), -1};
}

} // namespace WorkersTime
