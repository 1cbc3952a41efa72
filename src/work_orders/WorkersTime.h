#pragma once

#include "platform/Money.h"
#include "work_orders/WorkTime.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class Database;
class Recordset;

// The rules of the workers' time window, without the window: four workers side by side, their
// times, hours and costs, the two totals, and the load and save of the twenty columns.
namespace WorkersTime {

inline constexpr int Workers = 4;

struct Worker
{
    QString name;
    QString timeIn;
    QString timeOut;
    QString cost;
    QString hours;
    bool operator==(const Worker&) const = default;
};

using Sheet = std::array<Worker, Workers>;

enum class Field { Name, TimeIn, TimeOut, Cost, Hours };

// The column of the work-order table that holds `field` of worker `worker` (0 to 3).
QString columnOf(int worker, Field field);

// The twenty columns in the order Save writes them: the times, cost and hours of the workers
// in turn, then the four names.
const QStringList& saveColumns();

// Leaving worker `worker`'s Time In or Time Out box (`field`). The worker's times come back
// trimmed (upper-cased once they carry AM or PM) and its hours worked out or emptied.
struct TimeOutcome
{
    Worker worker;
    std::optional<WorkTime::Message> message;
    bool focusBack = false;   // the box just left takes the focus again
};
TimeOutcome timeRule(const Worker& worker, Field field);

// The total of the four hours boxes, each read by its leading number, as "###.00".
QString totalHours(const Sheet& sheet);

// The total of the four cost boxes in the ticked currency (plain when none is ticked). A box
// that is empty or holds no amount counts nothing and is left as it is.
QString totalCost(const Sheet& sheet, std::optional<Money::Currency> ticked);

// Save refuses a worker with a Time In but no name: the first such worker, or nothing.
std::optional<int> workerWithoutName(const Sheet& sheet);
WorkTime::Message nameMissingMessage();

// Who may change workers' time: anybody while password protection is off, otherwise a user
// with the edit or the administrator right.
bool maySave(bool protectionOff, bool editRight, bool adminRight);
WorkTime::Message noEditRightMessage();

// The main screen takes the saved worker-1 values only while it shows the same, stored order:
// never over a new order being typed, never over another order.
bool mainScreenTakesSave(qint64 shownOrderId, bool mainInAddMode, qint64 savedOrderId);

// The caption for order `orderId`.
QString caption(qint64 orderId);

// What the window shows once the row is read: every cost that is not empty written in the
// ticked currency (an empty cost stays empty: nobody's box is filled with ".00").
Sheet afterLoad(const Sheet& sheet, std::optional<Money::Currency> ticked);

// Exit shows the main screen's extra-workers picture when two or more workers are named.
bool showsExtraWorkers(const Sheet& sheet);

// The row of order `orderId` as the window reads it, or nothing when the order is not stored (yet).
// The save writes that row, and only while it still holds what was read.
std::unique_ptr<Recordset> openOrder(Database& db, qint64 orderId);
// The four workers of the order's row.
Sheet sheetOf(const Recordset& order);
// The order's four workers, or nothing when the order is not stored (yet).
std::optional<Sheet> load(Database& db, qint64 orderId);
WorkTime::Message notSavedYetMessage();

// Writes the twenty columns of the order's row. Raises VbError 3021 when the row is gone, 3197
// when another program saved one of the columns after it was read (Recordset::takeStoredAsRead
// lets the next save write over it), and VbError for any refusal of the database; nothing is
// changed then.
void save(Recordset& order, const Sheet& sheet);
WorkTime::Message savedMessage();
WorkTime::Message orderGoneMessage(qint64 orderId);
WorkTime::Message notSavedMessage(qint64 orderId, const QString& reason);

// Save as the window runs it: the right to change the order, a name for every worker with a
// Time In, then the write. `message` is what the user is told in every case.
struct SaveOutcome
{
    enum class Result { Saved, NoRight, NameMissing, OrderGone, Changed, Refused };   // Changed: nothing said yet
    Result result = Result::Saved;
    WorkTime::Message message;
    int nameMissing = -1;   // NameMissing: the worker whose name box takes the focus
};
SaveOutcome saveRule(Recordset& order, qint64 orderId, const Sheet& sheet, bool allowed);   // allowed: maySave()

} // namespace WorkersTime
