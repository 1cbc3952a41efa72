/*
 * Fills an installation folder's work.mdb with generated work orders. It makes the folder with a
 * fixed admin, refuses a store that already holds orders, then inserts the categories and `count`
 * rows into Tickwell inside one write transaction. Every value comes from a QRandomGenerator
 * seeded with the options' seed, so the same options give the same rows. keepOffice wraps generate
 * for benches: it reuses an existing work.mdb or generates one, and reports either way on the
 * given stream.
 */
#include "OrderGenerator.h"

#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"
#include "shell/InstallFolder.h"
#include "work_orders/WorkOrderStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Picked by index straight from the main sequence, one draw per order.
const QStringList Properties = {QStringLiteral("MAPLE COURT APARTMENTS"), QStringLiteral("CEDAR HEIGHTS"),
                                QStringLiteral("HARBOR VIEW TOWNHOMES")};
const QStringList FirstNames = {QStringLiteral("ANN"),   QStringLiteral("BOB"),   QStringLiteral("CARLOS"), QStringLiteral("DIANA"),
                                QStringLiteral("EMMA"),  QStringLiteral("FRANK"), QStringLiteral("GRACE"),  QStringLiteral("HENRY"),
                                QStringLiteral("IRIS"),  QStringLiteral("JAMAL"), QStringLiteral("KATE"),   QStringLiteral("LIAM"),
                                QStringLiteral("MEI"),   QStringLiteral("NOAH"),  QStringLiteral("OLGA"),   QStringLiteral("PRIYA")};
const QStringList LastNames = {QStringLiteral("ADAMS"),  QStringLiteral("BROWN"),  QStringLiteral("CHEN"),   QStringLiteral("DIAZ"),
                               QStringLiteral("EVANS"),  QStringLiteral("FISCHER"), QStringLiteral("GARCIA"), QStringLiteral("HUGHES"),
                               QStringLiteral("IVANOV"), QStringLiteral("JONES"),  QStringLiteral("KOWALSKI"), QStringLiteral("LOPEZ"),
                               QStringLiteral("MILLER"), QStringLiteral("NGUYEN"), QStringLiteral("O'BRIEN"), QStringLiteral("PATEL")};
const QStringList Workers = {QStringLiteral("JOE"), QStringLiteral("MARIA"), QStringLiteral("SAM"), QStringLiteral("TONY"),
                             QStringLiteral("LINDA"), QStringLiteral("RAY")};
const QStringList Clerks = {QStringLiteral("OFFICE"), QStringLiteral("SUE"), QStringLiteral("KIM")};
const QStringList Categories = {QStringLiteral("PLUMBING"),   QStringLiteral("ELECTRICAL"), QStringLiteral("HVAC"),
                                QStringLiteral("APPLIANCES"), QStringLiteral("CARPENTRY"),  QStringLiteral("PAINTING"),
                                QStringLiteral("PEST CONTROL"), QStringLiteral("GROUNDS")};

struct Task
{
    const char* category;
    const char* toDo;
    const char* done;
    double hours;
    double cost;
};

const Task Tasks[] = {
    {"PLUMBING", "KITCHEN FAUCET DRIPS", "REPLACED CARTRIDGE AND WASHERS", 1.0, 24.50},
    {"PLUMBING", "TOILET RUNS CONSTANTLY\r\nTENANT SAYS IT STARTED LAST WEEK", "REPLACED FLAPPER AND FILL VALVE", 0.5, 18.75},
    {"PLUMBING", "BATHTUB DRAIN SLOW", "SNAKED DRAIN, CLEARED HAIR CLOG", 0.75, 0.0},
    {"ELECTRICAL", "BEDROOM OUTLET NOT WORKING", "REPLACED OUTLET, TESTED GFCI", 1.0, 12.00},
    {"ELECTRICAL", "HALLWAY LIGHT FLICKERS", "REPLACED FIXTURE", 1.5, 64.99},
    {"HVAC", "NO HEAT\r\nTHERMOSTAT BLANK", "REPLACED THERMOSTAT BATTERIES AND RESET FURNACE", 2.0, 8.50},
    {"HVAC", "AC BLOWING WARM AIR", "CLEANED COILS, RECHARGED REFRIGERANT", 3.0, 185.00},
    {"HVAC", "CHANGE FURNACE FILTER", "FILTER CHANGED", 0.25, 9.99},
    {"APPLIANCES", "REFRIGERATOR NOT COOLING", "REPLACED DEFROST TIMER", 2.5, 96.40},
    {"APPLIANCES", "DISHWASHER LEAKS ONTO FLOOR", "REPLACED DOOR GASKET", 1.25, 42.00},
    {"APPLIANCES", "STOVE BURNER WILL NOT LIGHT", "CLEANED IGNITER", 0.5, 0.0},
    {"CARPENTRY", "FRONT DOOR STICKS", "PLANED DOOR AND ADJUSTED HINGES", 1.5, 0.0},
    {"CARPENTRY", "CLOSET DOOR OFF TRACK", "REPLACED ROLLERS", 0.75, 15.25},
    {"PAINTING", "MOVE OUT - PAINT ENTIRE UNIT", "PAINTED WALLS AND TRIM, TWO COATS", 16.0, 320.00},
    {"PAINTING", "TOUCH UP WATER STAIN ON CEILING", "SEALED AND PAINTED", 1.0, 22.00},
    {"PEST CONTROL", "ANTS IN KITCHEN", "TREATED PERIMETER AND CABINETS", 0.5, 35.00},
    {"GROUNDS", "SPRINKLER HEAD BROKEN BY MOWER", "REPLACED HEAD", 0.5, 6.50},
    {"GROUNDS", "SNOW REMOVAL ON WALKWAY\r\nICE NEAR BUILDING B", "SHOVELED AND SALTED", 2.0, 40.00},
};

// Turns minutes since midnight into clock text; for example 990 gives QTime(16, 30), written in
// the "h:mm AM/PM" pattern.
QString timeText(int minutes)
{
    const QTime t(minutes / 60, minutes % 60);
    return Vb::formatTime(t, QStringLiteral("h:mm AM/PM"));
}

} // namespace

namespace OrderGenerator {

void generate(const OrderGeneratorOptions& o)
{
    // Rejected before any folder is made; a count of 0 passes and writes only the categories.
    if (o.count < 0)
        raiseVbError(VbError::ArgumentsWrongType, QStringLiteral("The number of work orders cannot be negative."));
    InstallFolderOptions install;
    install.folder = o.folder;
    install.adminName = QStringLiteral("ADMIN");
    install.adminPassword = QStringLiteral("BENCH");
    InstallFolder::make(install);

    Database db;
    db.open(QDir(o.folder).filePath(QStringLiteral("work.mdb")));
    // Checked before anything is written, so generated orders never join existing ones.
    if (WorkOrderStore::countOrders(db) > 0)
        raiseVbError(VbError::PathFileAccess, QStringLiteral("%1 already holds work orders; give an empty folder.").arg(db.path()));

    QRandomGenerator random(o.seed);
    // Each call of pick or chance advances `random`. The order of the draws in the row below
    // therefore fixes every value, and reordering them changes all later orders for a given seed.
    auto pick = [&random](const QStringList& list) { return list.at(int(random.bounded(quint32(list.size())))); };
    // True when a draw in 0..99 falls below `percent`, so chance(10) holds for about one call in
    // ten.
    auto chance = [&random](int percent) { return int(random.bounded(100u)) < percent; };

    // The alert dates draw from a sequence of their own, so the orders come out as without them.
    QRandomGenerator alerts(o.seed ^ 0xA1E27u);
    const QDate lastDay = o.lastDay.isValid() ? o.lastDay : Clock::today();
    // With alertPercent 0 this returns ownAlert without drawing from `alerts`. Otherwise a draw at
    // or above the percent also keeps ownAlert. Else `days` is 0..60. A completed order lands
    // between lastDay-30 and lastDay+30. An outstanding one goes either `days` back (due) or
    // days+1 ahead; for example days 10 gives lastDay-10 or lastDay+11.
    auto alertDate = [&](bool completed, const QString& ownAlert) {
        if (o.alertPercent <= 0 || int(alerts.bounded(100u)) >= o.alertPercent)
            return ownAlert;
        const int days = int(alerts.bounded(61u));
        const QDate on = completed ? lastDay.addDays(days - 30) : alerts.bounded(2u) ? lastDay.addDays(-days) : lastDay.addDays(days + 1);
        return DateText::write(on, o.pattern);
    };
    // When firstDay is not before lastDay (years 0 or negative), span becomes 1 and every call-in
    // falls on firstDay or the day after.
    const QDate firstDay = lastDay.addYears(-o.years);
    const qint64 span = qMax<qint64>(1, firstDay.daysTo(lastDay));

    // The categories and all orders go through this one transaction, which is committed only after
    // the last insert; a raise in between skips the commit.
    Database::WriteTransaction transaction(db);
    for (const QString& c : Categories)
        db.exec(QStringLiteral("INSERT INTO Categories (Category) VALUES (?)"), {c});

    // The values below are listed in this order, whatever order the store keeps its columns in.
    QStringList columns = {
        QStringLiteral("OrderID"),       QStringLiteral("UnitNumber"),    QStringLiteral("DateEntered"),
        QStringLiteral("WorkOrder"),     QStringLiteral("WorkDone"),      QStringLiteral("DateCompleted"),
        QStringLiteral("TenantName"),    QStringLiteral("TenantPhone"),   QStringLiteral("OrderTakenBy"),
        QStringLiteral("AssignedTo"),    QStringLiteral("EmailWhenDone"), QStringLiteral("Time_In"),
        QStringLiteral("Time_Out"),      QStringLiteral("Future3"),       QStringLiteral("Total_Man_Hours"),
        QStringLiteral("SpecialInfo"),   QStringLiteral("Back_Charge"),   QStringLiteral("Property_Name"),
        QStringLiteral("Future2"),       QStringLiteral("Priority"),      QStringLiteral("MoveIn"),
        QStringLiteral("Billing"),       QStringLiteral("Follow_Up"),     QStringLiteral("Category"),
    };
    // The second-worker columns come after the first 24, matching the values appended at the end
    // of each row.
    columns << QStringLiteral("AssignedTo2") << QStringLiteral("Time_In2") << QStringLiteral("Time_Out2")
            << QStringLiteral("Cost_Of_Repair2") << QStringLiteral("Total_Man_Hours2");
    QStringList marks;
    // One placeholder per column: 29 in all.
    marks.fill(QStringLiteral("?"), columns.size());
    QSqlQuery insert(db.handle());
    // Column names are double-quoted and joined with "\",\"", so each name is quoted on its own.
    if (!insert.prepare(QStringLiteral("INSERT INTO Tickwell (\"") + columns.join(QStringLiteral("\",\"")) + QStringLiteral("\") VALUES (")
                        + marks.join(u',') + u')'))
        raiseVbError(VbError::ProviderError, insert.lastError().text());

    // Ids run from 1 to count, so the last order's number equals count.
    for (int id = 1; id <= o.count; ++id) {
        // Call-in dates grow with the number, as orders are taken one after another.
        const QDate callIn = firstDay.addDays(qint64(double(id - 1) / qMax(1, o.count - 1) * double(span)));
        const Task& task = Tasks[random.bounded(quint32(std::size(Tasks)))];
        const QString property = Properties.at(int(random.bounded(quint32(Properties.size()))));
        // A floor digit 1..5 followed by a two-digit 01..24, for example "312" or "507".
        const QString unit = QString::number(1 + random.bounded(5u)) + QStringLiteral("%1").arg(1 + random.bounded(24u), 2, 10, QLatin1Char('0'));
        // Recent orders are more often still open.
        const bool recent = callIn.daysTo(lastDay) < 30;
        // Orders called in within 30 days of the last day stay open 45% of the time; older ones
        // stay open 4% of the time.
        const bool completed = !chance(recent ? 45 : 4);
        // Completed 0..14 days after the call-in, never past the last day.
        const QDate doneOn = qMin(lastDay, callIn.addDays(random.bounded(15u)));
        // Start times run from 8:00 to 16:30 in half-hour steps: 18 slots.
        const int start = 8 * 60 + int(random.bounded(18u)) * 30;
        const int minutes = int(task.hours * 60);
        // A second worker is only drawn for completed orders, and then in about one order in ten.
        const bool secondWorker = completed && chance(10);

        // The values must follow `columns` exactly, because they are bound by position: 24 here,
        // then the 5 second-worker values.
        QVariantList v;
        v << id << unit << DateText::write(callIn, o.pattern) << QString::fromLatin1(task.toDo)
          << (completed ? QString::fromLatin1(task.done) : QString()) << (completed ? DateText::write(doneOn, o.pattern) : QString())
          << QString(pick(FirstNames) + u' ' + pick(LastNames))
          << QStringLiteral("555-%1").arg(random.bounded(10000u), 4, 10, QLatin1Char('0')) << pick(Clerks) << pick(Workers)
          << (chance(20) ? QStringLiteral("tenant%1@example.org").arg(id) : QString())
          << (completed ? timeText(start) : QString()) << (completed ? timeText(start + minutes) : QString())
          << (completed && task.cost > 0 ? QString(QStringLiteral("$") + Vb::format(task.cost, QStringLiteral("##,###.00"))) : QString())
          << (completed ? Vb::format(task.hours, QStringLiteral("###.00")) : QString())
          << (chance(8) ? QStringLiteral("DOG") : QString()) << (chance(3) ? QStringLiteral("TENANT DAMAGE") : QString()) << property
          << alertDate(completed, !completed && chance(10) ? DateText::write(lastDay.addDays(7), o.pattern) : QString())
          << Vb::yesNo(chance(10))
          << Vb::yesNo(chance(4)) << Vb::yesNo(completed && chance(50)) << Vb::yesNo(completed && chance(15))
          << QString::fromLatin1(task.category);
        // Cost_Of_Repair2 is always left empty. The second worker's times copy the first worker's.
        v << (secondWorker ? pick(Workers) : QString()) << (secondWorker ? timeText(start) : QString())
          << (secondWorker ? timeText(start + minutes) : QString()) << QString()
          << (secondWorker ? Vb::format(task.hours, QStringLiteral("###.00")) : QString());
        // Binds each value to the placeholder at the same index.
        for (int i = 0; i < v.size(); ++i)
            insert.bindValue(i, v.at(i));
        if (!insert.exec())
            raiseVbError(VbError::ProviderError, insert.lastError().text());
    }
    transaction.commit();
}

// Only the existence of work.mdb is checked, not what it holds. The count printed on reuse is the
// one given, not one read from the file. Only VbError is caught; any other exception passes to the
// caller.
bool keepOffice(const QString& folder, int count, const QDate& lastDay, QTextStream& out)
{
    if (QFileInfo::exists(folder + QStringLiteral("/work.mdb"))) {
        out << "reusing " << count << " orders in " << folder << "\n";
        return true;
    }
    QElapsedTimer t;
    t.start();
    try {
        OrderGeneratorOptions o;
        o.folder = folder;
        o.count = count;
        o.lastDay = lastDay;
        // Uses the header's defaults for years, pattern, seed and alertPercent, so repeated runs
        // with the same count and last day produce the same office.
        generate(o);
    } catch (const VbError& e) {
        out << "generating " << count << " orders failed: " << e.description() << "\n";
        return false;
    }
    // The elapsed time covers making the folder as well as writing the orders.
    out << "generated " << count << " orders in " << t.elapsed() << " ms\n";
    return true;
}

} // namespace OrderGenerator
