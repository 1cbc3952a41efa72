#pragma once

#include <QString>
#include <QStringList>

// An article written out as a text file in the private temporary folder, named after its
// subject, for the desktop to open. It is plain text, so it is named ".txt": under ".rtf" a
// word processor would take the lines for rich text.
namespace ArticleExport {

// The subject without the characters a file name may not hold (\ / : * ? " < > |), + ".txt".
QString fileName(const QString& subject);

// The file's lines; the subject, category and body are trimmed, the body keeps its line breaks.
QStringList lines(const QString& dateText, const QString& subject, const QString& category, const QString& body);

// Writes (or overwrites) the file and returns its path. Raises VbError when it cannot be written.
QString write(const QString& dateText, const QString& subject, const QString& category, const QString& body);

} // namespace ArticleExport
