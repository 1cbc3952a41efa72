#pragma once

#include "platform/Database.h"

#include <QList>

// The tables of users.mdb and work.mdb as numbered steps. The database layer runs the steps whose
// version is above the file's PRAGMA user_version, each in one transaction, and then sets
// user_version to the step's version; later subsystems add their changes as further steps.
//
// Conventions every statement keeps:
// - text columns are TEXT COLLATE NOCASE, so '=', LIKE, ORDER BY and the indexes ignore case;
// - Yes/No columns are declared YESNO and hold -1 (true) or 0, never anything else;
// - dates that are date values (not 10-character texts) are declared DATE and hold "yyyy-MM-dd";
// - tables without a key column of their own use SQLite's rowid.
// `Add` (a column of UsersId) is an SQL keyword: write it as "Add" or [Add] in statements.

QList<SchemaStep> usersSchemaSteps(); // versions ascending, starting at 1
QList<SchemaStep> workSchemaSteps();

// An open file of an earlier version takes the steps added since, each once whatever else opens it
// at the same time. One without the first step is no file of ours (an emptied file reads as version
// 0) and is never filled in here. A file whose kept counts lost their triggers has them made again.
// A file that cannot take a step now (read-only, busy) is used as it is, the step rolled back
// whole, and the next open tries again: the reason is returned (empty when all went well) for the
// caller to say. The space a rebuilt table left free is given back.
// `busy` tells a step refused because another program holds the write lock past the wait.
QString migrateIfOurs(Database& db, const QList<SchemaStep>& steps, bool* busy = nullptr);
// What the office is told when work.mdb or users.mdb could not take a step (its name, the reason).
QString notUpgradedText(const QString& name, const QString& reason);

// The tables every file of ours holds, whatever its version: those the first step creates, in its order.
QStringList schemaTables(const QList<SchemaStep>& steps);
