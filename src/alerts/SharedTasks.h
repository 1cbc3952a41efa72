#pragma once

#include "alerts/AlertMessage.h"
#include "platform/DateText.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Database;
class VbError;

// The shared tasks of PublicTask (a name and an ISO date each) and their start-up check.
namespace SharedTasks {

inline const QString Table = QStringLiteral("PublicTask");
inline const QString OrderBy = QStringLiteral("TaskDate");

struct Task
{
    QString name;
    QDate date;
};

// The tasks dated today or earlier, earliest first; raises VbError when the query fails.
QList<Task> due(Database& db, const QDate& today);

// "Public Task called (...) has expired on ..." lines, the dates in `pattern`; nothing when none.
std::optional<AlertMessage> dueMessage(const QList<Task>& due, DateText::Pattern pattern);

// What a failed check means for the program.
enum class Failure {
    WrongPassword,    // the database refused us: the program ends
    DatabaseDamaged,  // not a database, damaged or gone: the program ends
    Busy,             // another program holds the lock: said, and the program goes on
    Other,            // said with the database's reason, and the program goes on
};
Failure classify(const VbError& error);
AlertMessage failureMessage(Failure failure, const VbError& error);

} // namespace SharedTasks
