#pragma once

#include "deposits/DepositStatement.h"

#include <QString>

class QPrinter;

// The statement on paper and in its text copy, and the envelope to the forwarding address.
namespace DepositPrint {

// The job name the print queue shows.
QString jobName(const QString& residentName);

// The copy's path in `folder`: the resident's own earlier copy is replaced; a copy of another
// resident of the same name is kept, and this one takes the next free "NAME (n).txt".
QString copyPath(const QString& folder, const QString& residentName, const QString& tenantCode);

// Writes the copy (its path), then prints the statement on the current printer. A copy that
// can't be written is reported and the statement still printed; a printer failure is reported
// and the copy stays. False when nothing was printed.
bool printStatement(const DepositStatement& statement, const QString& folder);

// Draws the lines on an open printer: columns and centring in character widths of the font in
// use, a new page where a line would pass the bottom.
bool drawStatement(QPrinter& printer, const QList<Deposits::Line>& lines);

// The envelope: the company check, the question, then the No. 10 page. False when the company
// is not set up (the window then puts the focus on Street).
bool printEnvelope(const DepositStatement& statement);

} // namespace DepositPrint
