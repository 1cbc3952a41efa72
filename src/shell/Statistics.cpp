/*
 * Turns a Facts value gathered by the caller into the statistics box's caption and text, and reads
 * the one database figure it needs, the row count of Tickwell. lines() gives one fixed sentence
 * per fact in a fixed order, and text() joins them for the box; nothing is kept between calls.
 */
#include "shell/Statistics.h"

#include "platform/Database.h"
#include "platform/VbFormat.h"

namespace Statistics {

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

} // namespace

QString title()
{
    return QStringLiteral("Velmora Software - Statistics & Other Useful Information");
}

QStringList lines(const Facts& f)
{
    // The order of these entries is the order the box shows. The work-order count is grouped
    // through Vb::format, while the file size goes through QString::number without grouping.
    return {
        QStringLiteral("Current Number of Work Orders in Database = ") + Vb::format(double(f.workOrders), QStringLiteral("#,###")),
        QStringLiteral("The current BackUp drive is (") + f.backupDrive + u')',
        QStringLiteral("Last BackUp Date and Time: ") + f.backUpDate + QStringLiteral(" - ") + f.backUpTime,
        QStringLiteral("Last Restore Date and Time: ") + f.restoreDate + QStringLiteral(" - ") + f.restoreTime,
        QStringLiteral("Password Protection is turned ") + onOff(f.passwordProtection),
        QStringLiteral("Duplicate Work Order Check Is turned ") + onOff(f.dupeCheck),
        QStringLiteral("Alert Check at Start Up is turned ") + onOff(f.alertCheck),
        QStringLiteral("Microsoft Word ")
            + (f.wordInstalled ? QStringLiteral("is installed, therefore you will be able to use the spell check and print envelope functions")
                               : QStringLiteral("is not installed, therefore you will be not be able to use the spell check and print "
                                                "envelope functions. You must install Microsoft Word version 97 or higher in order to "
                                                "uses these features")),
        QStringLiteral("The Database file size in bytes is (") + QString::number(f.databaseBytes) + u')',
        QStringLiteral("This Computers Name = (") + f.computerName + u')',
        // Without a printer the rest of the box still has something to say.
        QStringLiteral("Current Default Printer is set to (") + (f.printer.isEmpty() ? QStringLiteral("None") : f.printer) + u')',
        QStringLiteral("Current Date format is (") + f.dateFormat + u')',
    };
}

QString text(const Facts& facts)
{
    // CR LF goes between lines, with none after the last.
    return lines(facts).join(QStringLiteral("\r\n"));
}

qint64 countWorkOrders(Database& conn)
{
    // COUNT(*) returns one row even for an empty table, so that case gives 0.
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toLongLong();
}

} // namespace Statistics
