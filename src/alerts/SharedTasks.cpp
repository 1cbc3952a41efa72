/*
 * Reads the shared tasks whose date has come from the PublicTask table, turns them into one alert
 * text, and maps a failed read to one of four outcomes with its message. The table holds its dates
 * as ISO text, so both the comparison with today and the ordering in SQL work on that text, and
 * the dates take the user's pattern only in the message. failureMessage expects the outcome that
 * classify gave for the same error.
 */
#include "alerts/SharedTasks.h"

#include "platform/Database.h"
#include "platform/VbError.h"

#include <QSqlQuery>

namespace SharedTasks {

namespace {

// SQLite's primary result codes (the low byte of an extended code).
enum : int { SqliteCorrupt = 11, SqliteBusy = 5, SqliteLocked = 6, SqliteCantOpen = 14, SqliteAuth = 23, SqliteNotADb = 26 };

const QString CrLf = QStringLiteral("\r\n");

} // namespace

QList<Task> due(Database& db, const QDate& today)
{
    // Within one day, rowid orders the tasks by when they were stored.
    QSqlQuery q = db.exec(QStringLiteral("SELECT TaskName, TaskDate FROM PublicTask WHERE TaskDate <= ? ORDER BY TaskDate, rowid"),
                          {today.toString(Qt::ISODate)});
    QList<Task> tasks;
    while (q.next())
        tasks << Task{q.value(0).isNull() ? QString() : q.value(0).toString(), QDate::fromString(q.value(1).toString(), Qt::ISODate)};
    return tasks;
}

std::optional<AlertMessage> dueMessage(const QList<Task>& due, DateText::Pattern pattern)
{
    if (due.isEmpty())
        return std::nullopt;
    QString lines;
    // Each line ends in a break, so one more break before the hint leaves a blank line.
    for (const Task& t : due)
        lines += QStringLiteral("Public Task called (") + t.name + QStringLiteral(") has expired on ") + DateText::write(t.date, pattern) + CrLf;
    const QString hint =
        QStringLiteral("close this window and click on the Edit menu and select Public Preventative Maintenance & Task Scheduler Alert.");
    if (due.size() == 1)
        return AlertMessage{lines + CrLf + QStringLiteral("To Cancel or Edit this task ") + hint,
                            QStringLiteral("Expired Public Task Alert - 1 Task Has Expired")};
    return AlertMessage{lines + CrLf + QStringLiteral("To Cancel or Edit these task ") + hint,
                        QStringLiteral("Expired Public Task Alerts - ") + QString::number(due.size()) + QStringLiteral(" Tasks Has Expired")};
}

Failure classify(const VbError& e)
{
    // An unset-object error counts as a damaged database before the native code is looked at.
    if (e.number() == VbError::ObjectNotSet)
        return Failure::DatabaseDamaged;
    // Only the low byte is compared, so an extended code falls into the case of its primary code.
    switch (e.nativeCode() & 0xff) {
    case SqliteAuth: return Failure::WrongPassword;
    case SqliteNotADb:
    case SqliteCorrupt:
    case SqliteCantOpen: return Failure::DatabaseDamaged;
    case SqliteBusy:
    case SqliteLocked: return Failure::Busy;
    default: return Failure::Other;
    }
}

AlertMessage failureMessage(Failure failure, const VbError& e)
{
    switch (failure) {
    case Failure::WrongPassword:
        return {QStringLiteral("You entered an incorrect password. This application will now close."), QStringLiteral("Wrong Password")};
    case Failure::DatabaseDamaged:
        return {QStringLiteral("A database error or password error with the database has been detected."), QStringLiteral("Error")};
    // Busy and Other append the database's reason after a blank line; the two cases that end the
    // program give fixed texts.
    case Failure::Busy:
        return {QStringLiteral("The Public Task Alerts could not be checked because another program is using the database. They will be "
                               "checked again the next time Velmora starts.")
                    + CrLf + CrLf + e.reason(),
                QStringLiteral("Public Task Alert Check")};
    case Failure::Other: break;
    }
    return {QStringLiteral("The Public Task Alerts could not be checked.") + CrLf + CrLf + e.reason(),
            QStringLiteral("Public Task Alert Check")};
}

} // namespace SharedTasks
