#include "platform/IniText.h"

#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace {

const char HexDigits[] = "0123456789ABCDEF";

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One logical line from `pos` as Qt's reader cuts it: blanks and comment lines before it skipped,
// a quote running over line ends, a backslash taking the character after it (a line end too).
// False at the end of the text.
bool nextLine(QByteArrayView d, qsizetype& pos, qsizetype& start, qsizetype& end, qsizetype& equals)
{
    const qsizetype n = d.size();
    bool inQuotes = false;
    equals = -1;
    start = pos;
    while (start < n && isSpace(d[start]))
        ++start;
    qsizetype i = start;
    while (i < n) {
        const char ch = d[i++];
        if (ch == '=') {
            if (!inQuotes && equals < 0)
                equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < n) {
                const char next = d[i++];
                if (i < n && ((next == '\n' && d[i] == '\r') || (next == '\r' && d[i] == '\n')))
                    ++i;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            if (i == start + 1) {
                while (i < n && d[i] != '\n' && d[i] != '\r')
                    ++i;
                while (i < n && isSpace(d[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    end = i;
    return end > start;
}

// A key as written: UTF-8, '\' for '/', %XX and %UXXXX for other characters.
QString unescapedKey(QByteArrayView raw)
{
    const QString decoded = QString::fromUtf8(raw);
    const qsizetype size = decoded.size();
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size;) {
        const char16_t c = decoded.at(i).unicode();
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == size - 1) {
            out += QChar(c);
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded.at(first) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort value = first + digits <= size ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(value);
        i = first + digits;
    }
    return out;
}

void chopBlanks(QString& s, qsizetype limit)
{
    while (s.size() > limit && (s.back() == u' ' || s.back() == u'\t'))
        s.chop(1);
}

// A value's text: escapes, quotes, and a comma outside quotes making a list. Blanks at the end
// of an unquoted value are dropped, but not those an escape or a quote kept.
QVariant unescapedValue(QByteArrayView raw)
{
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                    {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString out;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    // One decoder for the whole value: a character cut by an escape goes on after it, and one
    // left unfinished at the end is dropped, as Qt's reader does.
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    const qsizetype n = raw.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skipBlanks();
    qsizetype chopLimit = 0;
    bool cut = false;   // ended inside an escape: nothing more is read and nothing dropped
    while (i < n) {
        const char ch = raw[i];
        if (ch == '\\') {
            if (++i >= n) {
                cut = true;
                break;
            }
            const char e = raw[i++];
            const auto code = std::find_if(std::begin(codes), std::end(codes), [e](const char* c) { return c[0] == e; });
            if (code != std::end(codes)) {
                out += QLatin1Char((*code)[1]);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                if (e == 'x' && i >= n) {
                    cut = true;
                    break;
                }
                // "\x" with no digit after it stands for nothing.
                if (e != 'x' || hexValue(raw[i]) >= 0) {
                    const int base = e == 'x' ? 16 : 8;
                    char16_t value = e == 'x' ? 0 : char16_t(e - '0');
                    for (int digit; i < n && (digit = hexValue(raw[i])) >= 0 && digit < base; ++i)
                        value = char16_t(value * base + digit);
                    out += QChar(value);
                }
            } else if ((e == '\n' || e == '\r') && i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
                ++i;
            }
            chopLimit = out.size();
            continue;
        }
        if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = out.size();
            }
            continue;
        }
        if (ch == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks(out, chopLimit);
            isList = true;
            list.append(out);
            out.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
            ++j;
        out += fromUtf8(raw.sliced(i, j - i));
        i = j;
    }
    if (!quoted && !cut)
        chopBlanks(out, chopLimit);
    if (isList) {
        list.append(out);
        return list;
    }
    return out;
}

QStringList splitArgs(const QString& s, qsizetype at)
{
    QStringList result;
    QString item;
    for (++at; at < s.size(); ++at) {
        const QChar c = s.at(at);
        if (c == u')') {
            result.append(item);
        } else if (c == u' ') {
            result.append(item);
            item.clear();
        } else {
            item.append(c);
        }
    }
    return result;
}

// The typed values of Qt's format, as their text reads.
QString textOf(const QString& s)
{
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        if (s.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(QStringView(s).sliced(11).chopped(1).toLatin1());
        if (s.startsWith(QLatin1String("@String(")))
            return s.sliced(8).chopped(1);
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))) {
            const bool dateTime = s.at(1) == u'D';
            QByteArray bytes = QStringView(s).sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant value;
            stream >> value;
            return value.toString();
        }
        // A rectangle, size or point of the right arity has no text.
        if ((s.startsWith(QLatin1String("@Rect(")) && splitArgs(s, 5).size() == 4)
            || (s.startsWith(QLatin1String("@Size(")) && splitArgs(s, 5).size() == 2)
            || (s.startsWith(QLatin1String("@Point(")) && splitArgs(s, 6).size() == 2) || s == QLatin1String("@Invalid()"))
            return QString();
    }
    if (s.startsWith(QLatin1String("@@")))
        return s.sliced(1);
    return s;
}

// A list's items joined; an item that reads as a typed value makes every item read as one.
QString textOf(const QVariant& read)
{
    if (read.typeId() != QMetaType::QStringList)
        return textOf(read.toString());
    QStringList items = read.toStringList();
    const bool typed = std::any_of(items.cbegin(), items.cend(), [](const QString& item) {
        return item.startsWith(u'@') && !item.startsWith(QLatin1String("@@"));
    });
    for (QString& item : items) {
        if (typed)
            item = textOf(item);
        else if (item.startsWith(u'@'))
            item.remove(0, 1);
    }
    return items.join(QStringLiteral(", "));
}

} // namespace

QString IniText::sharedSpelling(const QString& key)
{
    const qsizetype a = key.indexOf(u'/');
    if (a < 0)
        return key.toLower();
    const QStringView group = QStringView(key).left(a);
    return (group.startsWith(u'~') ? group.toString() : group.toString().toLower()) + QStringView(key).mid(a).toString().toLower();
}

QByteArray IniText::escapedKey(const QString& key)
{
    QByteArray out;
    out.reserve(key.size() + 8);
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-'
                   || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += HexDigits[c / 16];
            out += HexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HexDigits[(c >> shift) & 0xF];
        }
    }
    return out;
}

QByteArray IniText::escapedValue(const QString& value)
{
    // A text that would read as a typed value is marked as a plain text.
    QString text = value;
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + u')';
    else if (text.startsWith(u'@'))
        text.prepend(u'@');
    QByteArray out;
    out.reserve(text.size() + 8);
    bool quotes = false;
    bool escapeDigit = false;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u';' || c == u',' || c == u'=')
            quotes = true;
        if (escapeDigit && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeDigit = false;
        switch (c) {
        case u'\0': out += "\\0"; escapeDigit = true; break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeDigit = true;
            } else if (c < 0x80) {
                out += char(c);
            } else {
                out += QByteArray(toUtf8(QStringView(&qc, 1)));
            }
        }
    }
    if (quotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

IniText::IniText(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
    parse();
}

void IniText::parse()
{
    m_records.clear();
    m_entries.clear();
    m_values.clear();
    const QByteArrayView d(m_bytes);
    if (const qsizetype lf = d.indexOf('\n'); lf > 0 && d.at(lf - 1) == '\r')
        m_eol = "\r\n";
    QString section;
    qsizetype pos = m_bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Qt's reader gathers the lines of each section, repeated ones together, and reads the
    // sections in the order of their names: where two sections give the same key, the later
    // name's value stands; within one, the later line's.
    struct Read
    {
        QString section;
        std::size_t record;
        QString value;
    };
    std::vector<Read> read;
    for (;;) {
        const qsizetype begin = pos;
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype equals = -1;
        if (!nextLine(d, pos, start, end, equals))
            break;
        Record r;
        r.begin = begin;
        r.start = start;
        r.end = end;
        const QByteArrayView line = d.sliced(start, end - start);
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            if (close < 0)
                close = line.size();
            const QByteArrayView name = line.sliced(1, close - 1).trimmed();
            r.kind = Record::Section;
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1)) + u'/';
            else
                section = unescapedKey(name) + u'/';
            r.section = section;
        } else if (equals >= 0) {
            r.kind = Record::Entry;
            r.section = section;
            // Qt's reader reads the section before the first header from the very start, a byte
            // order mark too, which its UTF-8 decoding then drops: blanks after it stay in the key.
            qsizetype keyFrom = start;
            if (m_records.empty() && begin == 3 && d.first(3) == "\xEF\xBB\xBF"
                && std::all_of(d.begin() + 3, d.begin() + start, [](char c) { return c == ' ' || c == '\t'; }))
                keyFrom = 0;
            r.name = section + unescapedKey(d.sliced(keyFrom, equals - keyFrom).trimmed());
            read.push_back(Read{section, m_records.size(), textOf(unescapedValue(d.sliced(equals + 1, end - equals - 1)))});
        } else {
            r.section = section;
        }
        m_records.push_back(std::move(r));
    }
    std::stable_sort(read.begin(), read.end(), [](const Read& a, const Read& b) { return a.section < b.section; });
    for (Read& r : read)
        m_entries.insert(m_records[r.record].name, std::move(r.value));

    // One value per shared spelling: the program's own, else the first hand-typed one listed.
    QHash<QString, std::size_t> firstSeen;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const Record& r = m_records[i];
        if (r.kind != Record::Entry)
            continue;
        const QString shared = sharedSpelling(r.name);
        if (r.name == shared)
            firstSeen.insert(shared, i);
        else if (!firstSeen.contains(shared))
            firstSeen.insert(shared, i);
    }
    for (auto f = firstSeen.cbegin(); f != firstSeen.cend(); ++f) {
        const QString& name = m_records[f.value()].name;
        m_values.insert(f.key(), m_entries.value(name));
    }
}

QByteArray IniText::header(const QString& section)
{
    if (section.isEmpty())
        return "[General]";
    const QString name = section.chopped(1);
    return '[' + (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ? QByteArray("%General") : escapedKey(name)) + ']';
}

void IniText::splice(qsizetype from, qsizetype to, const QByteArray& with)
{
    m_bytes.replace(from, to - from, with);
}

// True when this text reads every key `before` read as it read it, but for `shared`, which
// reads `value` (absent without one).
bool IniText::keepsTheRest(const IniText& before, const QString& shared, const QString* value) const
{
    for (auto e = m_entries.cbegin(); e != m_entries.cend(); ++e) {
        if (sharedSpelling(e.key()) == shared)
            continue;
        const auto was = before.m_entries.constFind(e.key());
        if (was == before.m_entries.cend() || *was != *e)
            return false;
    }
    for (auto e = before.m_entries.cbegin(); e != before.m_entries.cend(); ++e) {
        if (sharedSpelling(e.key()) != shared && !m_entries.contains(e.key()))
            return false;
    }
    if (!value)
        return !m_values.contains(shared);
    // Read in the program's own spelling, not only in one that stands for it.
    const auto now = m_values.constFind(shared);
    const auto own = m_entries.constFind(shared);
    return now != m_values.cend() && *now == *value && own != m_entries.cend() && *own == *value;
}

void IniText::saveAt(const QString& path, const QString& value, bool apart)
{
    const QString shared = sharedSpelling(path);
    const qsizetype slash = path.indexOf(u'/');
    const QString group = path.left(slash) + u'/';
    // The line that holds the value now: the last one Qt's reader reads of the program's spelling.
    std::optional<std::size_t> own;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const Record& r = m_records[i];
        if (r.kind == Record::Entry && r.name == path && (!own || !(r.section < m_records[*own].section)))
            own = i;
    }
    // From the end, so that the places before stay where they are.
    bool placed = own.has_value();
    for (std::size_t i = m_records.size(); i-- > 0;) {
        const Record& r = m_records[i];
        if (own && i == *own) {
            splice(r.start, r.end, escapedKey(path.mid(r.section.size())) + '=' + escapedValue(value));
        } else if (r.kind == Record::Entry && sharedSpelling(r.name) == shared) {
            splice(r.begin, r.end, QByteArray());
        } else if (!placed && r.section == group) {
            // At the end of the group's last section; or, kept apart from a line that would run
            // on into the new one, just before that line.
            const QByteArray line = escapedKey(path.mid(group.size())) + '=' + escapedValue(value);
            if (!apart)
                splice(r.end, r.end, m_eol + line);
            else if (r.kind != Record::Section)
                splice(r.start, r.start, line + m_eol);
            else
                splice(r.start, r.start, header(group) + m_eol + line + m_eol);
            placed = true;
        }
    }
    if (!placed && apart && !m_records.empty()) {
        // A section of its own just before the last line, which would run on into it; a line
        // that is no header goes on in the section it stood in.
        const Record& last = m_records.back();
        const QByteArray line = escapedKey(path.mid(group.size())) + '=' + escapedValue(value);
        const QByteArray after = last.kind == Record::Section ? QByteArray() : header(last.section) + m_eol;
        splice(last.start, last.start, header(group) + m_eol + line + m_eol + after);
        placed = true;
    }
    if (!placed) {
        QByteArray text;
        if (!m_bytes.isEmpty() && !m_bytes.endsWith('\n') && !m_bytes.endsWith('\r'))
            text += m_eol;
        if (!m_bytes.isEmpty())
            text += m_eol;
        text += header(group) + m_eol + escapedKey(path.mid(group.size())) + '=' + escapedValue(value) + m_eol;
        m_bytes += text;
    }
}

bool IniText::save(const QString& path, const QString& value, bool* changed)
{
    const QString shared = sharedSpelling(path);
    for (const bool apart : {false, true}) {
        IniText next = *this;
        next.saveAt(path, value, apart);
        next.parse();
        if (next.keepsTheRest(*this, shared, &value)) {
            *changed = next.m_bytes != m_bytes;
            *this = std::move(next);
            return true;
        }
    }
    *changed = false;
    return false;
}

bool IniText::remove(const QString& shared, bool* changed)
{
    IniText next = *this;
    for (std::size_t i = m_records.size(); i-- > 0;) {
        const Record& r = m_records[i];
        if (r.kind == Record::Entry && sharedSpelling(r.name) == shared)
            next.splice(r.begin, r.end, QByteArray());
    }
    next.parse();
    if (!next.keepsTheRest(*this, shared, nullptr)) {
        *changed = false;
        return false;
    }
    *changed = next.m_bytes != m_bytes;
    *this = std::move(next);
    return true;
}
