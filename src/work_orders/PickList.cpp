#include "work_orders/PickList.h"

#include "platform/AnsiText.h"
#include "platform/VbError.h"

#include <algorithm>

namespace {

bool lessNoCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// One line as the old list reader took it: quoted fields up to their closing quote, unquoted
// ones up to the next comma, without the blanks around them.
void decodeLine(const QString& line, QStringList& out)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBlank(line.at(i)))
            ++i;
        QString entry;
        if (i < n && line.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (line.at(i) == u'"') {
                    if (i + 1 < n && line.at(i + 1) == u'"') {
                        entry += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += line.at(i++);
            }
            while (i < n && line.at(i) != u',')
                ++i;
        } else {
            while (i < n && line.at(i) != u',')
                entry += line.at(i++);
            entry = entry.trimmed();
        }
        out << entry;
        if (i < n && line.at(i) == u',') {
            ++i;
            if (i == n)
                out << QString();
        }
    }
}

} // namespace

namespace PickListFile {

QStringList decode(const QStringList& lines)
{
    QStringList entries;
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            decodeLine(line, entries);
    }
    return entries;
}

QStringList encode(const QStringList& entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (QString e : entries) {
        // An entry is one line of the file.
        e.replace(u'\r', u' ').replace(u'\n', u' ');
        lines << u'"' + e.replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return lines;
}

std::optional<QStringList> tryRead(const QString& path)
{
    try {
        return decode(AnsiText::readLines(path));
    } catch (const VbError&) {
        return std::nullopt;
    }
}

QStringList read(const QString& path)
{
    return tryRead(path).value_or(QStringList());
}

void write(const QString& path, const QStringList& entries)
{
    AnsiText::replaceLines(path, encode(entries));
}

} // namespace PickListFile

void removeDuplicatesKeepFirst(QStringList& entries)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        for (qsizetype j = entries.size() - 1; j > i; --j) {
            if (entries.at(j).compare(entries.at(i), Qt::CaseInsensitive) == 0)
                entries.removeAt(j);
        }
    }
}

PickList::PickList(QString path)
    : m_path(std::move(path))
{
}

void PickList::load()
{
    m_entries = PickListFile::read(m_path);
    std::stable_sort(m_entries.begin(), m_entries.end(), lessNoCase);
    m_known = m_entries;
}

int PickList::insertSorted(const QString& entry)
{
    // After its equals, so that the entry already listed stays the first of them.
    const auto it = std::upper_bound(m_entries.begin(), m_entries.end(), entry, lessNoCase);
    const int at = int(it - m_entries.begin());
    m_entries.insert(at, entry);
    return at;
}

int PickList::add(const QString& answer)
{
    if (answer.isEmpty())
        return -1;
    return insertSorted(answer.toUpper());
}

void PickList::removeAt(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

void PickList::removeDuplicates()
{
    removeDuplicatesKeepFirst(m_entries);
}

void PickList::save()
{
    // A file that cannot be read now tells nothing about the others' changes: this list is
    // written as it stands rather than read as "everything was deleted".
    if (const std::optional<QStringList> onDisk = PickListFile::tryRead(m_path)) {
        QStringList merged;
        for (const QString& e : std::as_const(m_entries)) {
            if (onDisk->contains(e, Qt::CaseInsensitive) || !m_known.contains(e, Qt::CaseInsensitive))
                merged << e;   // still there, or added here
        }
        m_entries = merged;
        for (const QString& e : *onDisk) {
            if (!m_known.contains(e, Qt::CaseInsensitive) && !m_entries.contains(e, Qt::CaseInsensitive))
                insertSorted(e);   // added elsewhere
        }
    }
    removeDuplicates();
    PickListFile::write(m_path, m_entries);
    m_known = m_entries;
}
