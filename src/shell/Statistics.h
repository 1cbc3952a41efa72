#pragma once

#include <QString>
#include <QStringList>

class Database;

// The "Statistics & Other Useful Information" box: what it says, from values gathered by the
// command, and the one count it needs of work.mdb.
namespace Statistics {

struct Facts
{
    qint64 workOrders = 0;
    QString backupDrive;
    QString backUpDate, backUpTime;
    QString restoreDate, restoreTime;
    bool passwordProtection = false;   // somebody logged in through the password protection
    bool dupeCheck = false;
    bool alertCheck = false;
    bool wordInstalled = false;
    qint64 databaseBytes = 0;
    QString computerName;
    QString printer;                   // empty: there is no printer to name
    QString dateFormat;
};

QString title();
// The twelve lines of the box, in their order.
QStringList lines(const Facts& facts);
// The lines as the box shows them, joined by CR LF.
QString text(const Facts& facts);

// The rows of Tickwell; raises VbError when the table cannot be read.
qint64 countWorkOrders(Database& conn);

} // namespace Statistics
