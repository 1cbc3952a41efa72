#include "work_orders/PickList.h"

#include "platform/AnsiText.h"
#include "platform/VbError.h"

#include <QSet>

#include <algorithm>

namespace {

QString foldedKey(const QString& entry)
{
    // ASCII folds to ASCII by A-Z alone (no other character folds into it unless it is itself
    // outside ASCII): the common entry is folded without the Unicode tables.
    const char16_t* units = reinterpret_cast<const char16_t*>(entry.constData());
    const qsizetype n = entry.size();
    bool upper = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (units[i] >= 0x80)
            return entry.toCaseFolded();
        upper = upper || (units[i] >= u'A' && units[i] <= u'Z');
    }
    if (!upper)
        return entry;
    QString key(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = units[i] >= u'A' && units[i] <= u'Z' ? char16_t(units[i] | 0x20) : units[i];
    return key;
}

// The first eight units of a key as two numbers that order as the key does (a shorter key is
// padded with zeros, so it still comes before the longer ones it begins): most comparisons of a
// sort end there, without reaching the strings.
struct SortKey
{
    quint64 high = 0, low = 0;
    QString key;
    qsizetype at = 0;

    SortKey(QString k, qsizetype i)
        : key(std::move(k))
        , at(i)
    {
        const char16_t* units = reinterpret_cast<const char16_t*>(key.constData());
        const qsizetype n = key.size();
        for (qsizetype u = 0; u < 8; ++u) {
            const quint64 unit = u < n ? units[u] : 0;
            (u < 4 ? high : low) |= unit << (16 * (3 - u % 4));
        }
    }

    friend bool operator<(const SortKey& a, const SortKey& b)
    {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const int c = QtPrivate::compareStrings(a.key, b.key, Qt::CaseSensitive);
        return c < 0 || (c == 0 && a.at < b.at);   // equals by their place: stable
    }
};

QSet<QString> keysOf(const QStringList& entries)
{
    QSet<QString> keys;
    keys.reserve(entries.size());
    for (const QString& e : entries)
        keys.insert(foldedKey(e));
    return keys;
}

// The order of sortNoCase(), for one entry at a time.
bool lessNoCase(const QString& a, const QString& b)
{
    return foldedKey(a) < foldedKey(b);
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
    // The line this program writes: one entry between quotes, none inside.
    if (n >= 2 && line.front() == u'"' && line.back() == u'"' && line.indexOf(u'"', 1) == n - 1) {
        out << line.mid(1, n - 2);
        return;
    }
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isBlank(line.at(i)))
            ++i;
        QString entry;
        if (i < n && line.at(i) == u'"') {
            ++i;
            // Runs between quotes are taken whole; a doubled quote is one quote.
            while (i < n) {
                const qsizetype quote = line.indexOf(u'"', i);
                if (quote < 0) {
                    entry += QStringView(line).mid(i);
                    i = n;
                    break;
                }
                entry += QStringView(line).mid(i, quote - i);
                if (quote + 1 < n && line.at(quote + 1) == u'"') {
                    entry += u'"';
                    i = quote + 2;
                    continue;
                }
                i = quote + 1;
                break;
            }
            const qsizetype comma = line.indexOf(u',', i);
            i = comma < 0 ? n : comma;
        } else {
            const qsizetype comma = line.indexOf(u',', i);
            const qsizetype end = comma < 0 ? n : comma;
            entry = QStringView(line).mid(i, end - i).trimmed().toString();
            i = end;
        }
        out << entry;
        if (i < n && line.at(i) == u',') {
            ++i;
            if (i == n)
                out << QString();
        }
    }
}

// Sorted without regard to case, equals in their order: by keys folded once, not at every comparison.
// Returns the keys in the new order, which is theirs too.
QStringList sortNoCase(QStringList& entries)
{
    std::vector<SortKey> keyed;
    keyed.reserve(std::size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        keyed.emplace_back(foldedKey(entries.at(i)), i);
    // A list this program wrote is sorted already.
    if (!std::is_sorted(keyed.begin(), keyed.end()))
        std::sort(keyed.begin(), keyed.end());
    QStringList sorted;
    sorted.reserve(entries.size());
    QStringList keys;
    keys.reserve(entries.size());
    for (SortKey& k : keyed) {
        sorted << entries.at(k.at);
        keys << std::move(k.key);
    }
    entries = std::move(sorted);
    return keys;
}

// Whether the keys, sorted as sortNoCase() leaves them, hold `key`.
bool holds(const QStringList& sortedKeys, const QString& key)
{
    return std::binary_search(sortedKeys.cbegin(), sortedKeys.cend(), key);
}

} // namespace

namespace PickListFile {

QStringList decode(const QStringList& lines)
{
    QStringList entries;
    entries.reserve(lines.size());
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
    for (const QString& e : entries) {
        const auto plain = [](QChar c) { return c != u'"' && c != u'\r' && c != u'\n'; };
        if (std::all_of(e.cbegin(), e.cend(), plain)) {
            lines << u'"' + e + u'"';
            continue;
        }
        QString line;
        line.reserve(e.size() + 2);
        line += u'"';
        for (const QChar c : e) {
            if (c == u'"')
                line += QLatin1String("\"\"");
            else if (c == u'\r' || c == u'\n')
                line += u' ';   // an entry is one line of the file
            else
                line += c;
        }
        line += u'"';
        lines << std::move(line);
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

namespace {

// Drops the later of equals, in any order.
void dropDuplicates(QStringList& entries)
{
    // One pass over a set of case-folded keys: a list of millions of entries stays linear.
    QSet<QString> seen;
    seen.reserve(entries.size());
    QStringList kept;
    kept.reserve(entries.size());
    for (const QString& e : std::as_const(entries)) {
        const qsizetype before = seen.size();
        seen.insert(foldedKey(e));
        if (seen.size() != before)
            kept << e;
    }
    if (kept.size() != entries.size())
        entries = std::move(kept);
}

// The same for entries sorted as sortNoCase() leaves them, where equals stand side by side: no set
// to build. Returns the keys of what stays, in its order.
QStringList dropSortedDuplicates(QStringList& entries)
{
    QStringList keys;
    keys.reserve(entries.size());
    QStringList kept;
    kept.reserve(entries.size());
    for (const QString& e : std::as_const(entries)) {
        QString k = foldedKey(e);
        if (!keys.isEmpty() && keys.constLast() == k)
            continue;
        keys << std::move(k);
        kept << e;
    }
    if (kept.size() != entries.size())
        entries = std::move(kept);
    return keys;
}

} // namespace

void removeDuplicatesKeepFirst(QStringList& entries)
{
    dropDuplicates(entries);
}

PickList::PickList(QString path)
    : m_path(std::move(path))
{
}

void PickList::load()
{
    const std::optional<FileStamp> before = FileStamp::of(m_path);
    m_entries = PickListFile::read(m_path);
    m_known = sortNoCase(m_entries);
    // Changed while it was read: the next save reads it again.
    m_stamp = FileStamp::of(m_path) == before ? before : std::nullopt;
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
    dropSortedDuplicates(m_entries);
}

void PickList::save()
{
    // A file that cannot be read now tells nothing about the others' changes: this list is
    // written as it stands rather than read as "everything was deleted".
    const std::optional<FileStamp> now = FileStamp::of(m_path);
    const bool unchanged = now && now == m_stamp;
    if (unchanged) {
        m_known = dropSortedDuplicates(m_entries);
    } else if (const std::optional<QStringList> onDisk = PickListFile::tryRead(m_path)) {
        const QSet<QString> there = keysOf(*onDisk);
        QStringList merged;
        merged.reserve(m_entries.size());
        QSet<QString> kept;   // also drops the duplicates: the first of equals stays
        kept.reserve(m_entries.size());
        for (const QString& e : std::as_const(m_entries)) {
            QString k = foldedKey(e);
            if (!kept.contains(k) && (there.contains(k) || !holds(m_known, k))) {   // still there, or added here
                merged << e;
                kept.insert(std::move(k));
            }
        }
        bool grew = false;
        for (const QString& e : *onDisk) {
            QString k = foldedKey(e);
            if (!holds(m_known, k) && !kept.contains(k)) {   // added elsewhere
                merged << e;
                kept.insert(std::move(k));
                grew = true;
            }
        }
        // Stable: an entry already listed stays before its equals from the file.
        if (grew)
            sortNoCase(merged);
        m_entries = std::move(merged);
        m_known = dropSortedDuplicates(m_entries);   // none left to drop: the keys in their order
    } else {
        m_known = dropSortedDuplicates(m_entries);
    }
    PickListFile::write(m_path, m_entries);
    m_stamp = FileStamp::of(m_path);
}
