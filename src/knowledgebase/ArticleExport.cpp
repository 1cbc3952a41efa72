/*
 * Turns an article into a temporary text file: the subject gives the file name, lines() lays out a
 * header and the body, and write() puts the two together through AnsiText.
 */
#include "knowledgebase/ArticleExport.h"

#include "platform/AnsiText.h"
#include "platform/Environment.h"

namespace ArticleExport {

QString fileName(const QString& subject)
{
    QString name;
    name.reserve(subject.size() + 4);
    for (const QChar c : subject) {
        // Drops each forbidden character, so "A/B: notes" gives "AB notes.txt".
        if (!QStringView(u"\\/:*?\"<>|").contains(c))
            name += c;
    }
    return name + QStringLiteral(".txt");
}

QStringList lines(const QString& dateText, const QString& subject, const QString& category, const QString& body)
{
    QString text = body.trimmed();
    // CR LF is replaced before a lone CR, so that each CR LF becomes one break, not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Eleven header lines: blank lines around the title, date, subject and category, then three
    // before the body.
    QStringList out{QString(),        QStringLiteral("Norvelde - Knowledge Base"), QString(), QStringLiteral("Modified Date: ") + dateText,
                    QString(),        subject.trimmed(),                           QString(), category.trimmed(),
                    QString(),        QString(),                                   QString()};
    // An empty body still adds one empty line.
    out += text.split(u'\n');
    return out;
}

QString write(const QString& dateText, const QString& subject, const QString& category, const QString& body)
{
    const QString path = Environment::tempFile(fileName(subject));
    AnsiText::writeLines(path, lines(dateText, subject, category, body));
    return path;
}

} // namespace ArticleExport
