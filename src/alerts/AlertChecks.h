#pragma once

#include <QString>

class Database;

// The three checks of what has fallen due, as the main window runs them at start-up and from
// its menu: the work-order alert report in the viewer, the personal slots and the shared tasks
// in one message box each.
namespace AlertChecks {

struct Context
{
    Database* db = nullptr;   // the main window's connection
    QString company;          // strCompanyName
    QString dateFormat;       // strDateFormat
    QString unitLabel;        // strLoadUnitNumberLabel
    bool multiProperty = false;
    QString property;         // the current property, in multi-property mode
};

// Closes the viewer, writes the report and shows it, or says that nothing is due. A failure
// (the temporary folder, the query) raises VbError with the report unfinished and not shown.
void checkForAlerts(const Context& context);

// The due personal slots in one message; an armed slot that cannot be dated gets a message of
// its own and does not stop the check.
void checkForTask(const QString& dateFormat);

// The due shared tasks in one message. A busy or failing database is said and the program goes
// on; false when the database is unusable and the program must end (its message has been shown).
bool checkForPublicAlerts(Database& db, const QString& dateFormat);

} // namespace AlertChecks
