#pragma once

#include "work_orders/EmailNotices.h"

#include <QList>
#include <QString>

// The e-mail notices an exit could not post, kept for the next start of the same user in
// "UnsentNotices.json" beside the user's settings: those still waiting are posted again shortly
// after that start; those that were posted but had no answer when the program ended are only
// reported (the server may have sent them: a notice is never posted twice).
namespace UnsentNotices {

struct Kept
{
    QList<EmailNotices::Notice> waiting;
    QList<EmailNotices::Notice> unanswered;
    bool told = false;   // the user was told at the exit; otherwise the next start tells

    bool isEmpty() const { return waiting.isEmpty() && unanswered.isEmpty(); }
};

QString defaultPath();   // beside Settings::filePath()

// Nothing kept when the file is missing. A file that cannot be read as kept notices is moved
// aside (".unreadable") and named in `problem`, so that it is neither lost nor read again.
Kept read(const QString& path, QString* problem = nullptr);
// Writes the file for this user only (mode 0600), or removes it when nothing is kept. Raises
// VbError when it cannot.
void write(const QString& path, const Kept& kept);

} // namespace UnsentNotices
