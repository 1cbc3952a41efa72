#include "work_orders/PickList.h"

#include "platform/AnsiText.h"
#include "platform/VbError.h"

#include <QSet>

#include <algorithm>

namespace {

QString foldedKey(const QString& entry)
{
    return entry.toCaseFolded();
}

// Adds the entry's key; true when it was there already.
bool seenBefore(QSet<QString>& keys, const QString& entry)
{
    const qsizetype before = keys.size();
    keys.insert(foldedKey(entry));
    return keys.size() == before;
}

QSet<QString> keysOf(const QStringList& entries)
{
    QSet<QString> keys;
    keys.reserve(entries.size());
    for (const QString& e : entries)
        keys.insert(foldedKey(e));
    return keys;
}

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
    // One pass over a set of case-folded keys: a list of millions of entries stays linear.
    QSet<QString> seen;
    seen.reserve(entries.size());
    QStringList kept;
    kept.reserve(entries.size());
    for (const QString& e : std::as_const(entries)) {
        if (!seenBefore(seen, e))
            kept << e;
    }
    if (kept.size() != entries.size())
        entries = std::move(kept);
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
        const QSet<QString> there = keysOf(*onDisk);
        const QSet<QString> known = keysOf(m_known);
        QStringList merged;
        merged.reserve(m_entries.size());
        QSet<QString> kept;
        kept.reserve(m_entries.size());
        for (const QString& e : std::as_const(m_entries)) {
            const QString k = foldedKey(e);
            if (there.contains(k) || !known.contains(k)) {   // still there, or added here
                merged << e;
                kept.insert(k);
            }
        }
        bool grew = false;
        for (const QString& e : *onDisk) {
            const QString k = foldedKey(e);
            if (!known.contains(k) && !kept.contains(k)) {   // added elsewhere
                merged << e;
                kept.insert(k);
                grew = true;
            }
        }
        // Stable: an entry already listed stays before its equals from the file.
        if (grew)
            std::stable_sort(merged.begin(), merged.end(), lessNoCase);
        m_entries = std::move(merged);
    }
    removeDuplicates();
    PickListFile::write(m_path, m_entries);
    m_known = m_entries;
}
