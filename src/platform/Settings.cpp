#include "platform/Settings.h"

#include "platform/FileStamp.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString& overridePath()
{
    static QString path;
    return path;
}

// The group of an application: the program's title is the file's "velmora" group, as the store
// has always written it; another application name keeps its exact spelling under a group of its
// own ("~velmora"), so the web update's hand-off flag under "velmora" is not the title's entry.
QString groupOf(const QString& app)
{
    auto clean = [](QString s) { return s.replace(u'/', u'_').replace(u'\\', u'_'); };
    if (app == QLatin1String(Settings::AppName))
        return clean(app).toLower();
    return u'~' + clean(app);
}

QString keyPath(const QString& app, const QString& section, const QString& key)
{
    // '/' and '\' separate the groups of a key in the file; keep them inside a name.
    auto clean = [](QString s) { return s.toLower().replace(u'/', u'_').replace(u'\\', u'_'); };
    return groupOf(app) + u'/' + clean(section) + u'/' + clean(key);
}

// The form every spelling of a key shares, which is also the program's own spelling (keyPath):
// the group in lower case unless it is another application's ("~Name"), the rest in lower case.
QString sharedSpelling(const QString& stored)
{
    const qsizetype a = stored.indexOf(u'/');
    if (a < 0)
        return stored.toLower();
    const QStringView group = QStringView(stored).left(a);
    return (group.startsWith(u'~') ? group.toString() : group.toString().toLower()) + QStringView(stored).mid(a).toString().toLower();
}

using NoFollow::systemText;

// ---- The file's text ---------------------------------------------------------------------------
// The INI text as the settings files have always been written and read (the escapes, quotes and
// sections of Qt's INI format), kept as the file's own bytes: a change rewrites the lines of its
// key and nothing else, so whatever else another program or a hand put in the file stays as it is.

const char HexDigits[] = "0123456789ABCDEF";

QByteArray escapedKey(const QString& key)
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

QString unescapedKey(QByteArrayView raw)
{
    const QString decoded = QString::fromUtf8(raw);
    QString out;
    out.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        const char16_t c = decoded.at(i).unicode();
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == decoded.size() - 1) {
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
        const ushort value = first + digits <= decoded.size() ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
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

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QByteArray escapedValue(const QString& value)
{
    // A text that would read as a typed value is marked as a plain text, as it always was.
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

void chopSpaces(QString& s, qsizetype limit)
{
    while (s.size() > limit && (s.back() == u' ' || s.back() == u'\t'))
        s.chop(1);
}

// A value's text. Unlike Qt's reader, a comma outside quotes is part of the text: a hand-typed
// "Smith, Jones" reads as typed rather than as an empty list.
QString unescapedValue(QByteArrayView raw)
{
    static const char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                    {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString out;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
        ++i;
    qsizetype chopLimit = 0;
    while (i < raw.size()) {
        const char ch = raw[i];
        if (ch == '\\') {
            if (++i >= raw.size())
                break;
            const char e = raw[i++];
            bool done = false;
            for (const auto& code : codes) {
                if (e == code[0]) {
                    out += QLatin1Char(code[1]);
                    done = true;
                    break;
                }
            }
            if (done)
                continue;
            if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                char16_t value = e == 'x' ? 0 : char16_t(e - '0');
                while (i < raw.size()) {
                    const char d = raw[i];
                    const int digit = d >= '0' && d <= '9'   ? d - '0'
                                      : d >= 'a' && d <= 'f' ? d - 'a' + 10
                                      : d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                             : 99;
                    if (digit >= base)
                        break;
                    value = char16_t(value * base + digit);
                    ++i;
                }
                out += QChar(value);
            } else if ((e == '\n' || e == '\r') && i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) {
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
                while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
                    ++i;
                chopLimit = out.size();
            }
            continue;
        }
        qsizetype j = i + 1;
        while (j < raw.size() && raw[j] != '\\' && raw[j] != '"')
            ++j;
        out += fromUtf8(raw.sliced(i, j - i));
        i = j;
    }
    if (!quoted)
        chopSpaces(out, chopLimit);
    // The typed values a plain text was never written as.
    if (out.startsWith(u'@') && out.endsWith(u')')) {
        if (out.startsWith(QLatin1String("@String(")))
            return out.sliced(8).chopped(1);
        if (out.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(out.sliced(11).chopped(1).toLatin1());
        if (out == QLatin1String("@Invalid()"))
            return QString();
    }
    if (out.startsWith(QLatin1String("@@")))
        return out.sliced(1);
    return out;
}

struct Record
{
    enum Kind { Section, Entry, Other };
    qsizetype begin = 0;   // where the previous line ended: the line end and any comment before it belong to it
    qsizetype start = 0;
    qsizetype end = 0;
    Kind kind = Other;
    QString name;   // a section's group, or an entry's whole key path as written
    QString shared;
    QString value;
};

class IniText
{
public:
    IniText() = default;
    explicit IniText(QByteArray bytes);

    const QByteArray& bytes() const { return m_bytes; }
    const QHash<QString, QString>& values() const { return m_values; }

    // True when the file changed.
    bool save(const QString& path, const QString& value);
    bool remove(const QString& shared);

private:
    QByteArray m_bytes;
    std::vector<Record> m_records;
    QHash<QString, QString> m_values;   // by shared spelling
    QByteArray m_eol = "\n";

    void splice(qsizetype from, qsizetype to, const QByteArray& with);
    void erase(std::size_t index);
    std::size_t insertAfter(std::size_t index, const QByteArray& line);
    qsizetype lastEnd() const { return m_records.empty() ? 0 : m_records.back().end; }
};

// The logical lines of the text as Qt's INI reader finds them: leading blanks and comment lines
// skipped, a quoted value may run over a line end, a backslash keeps the line going.
IniText::IniText(QByteArray bytes)
    : m_bytes(std::move(bytes))
{
    const QByteArray& d = m_bytes;
    const qsizetype n = d.size();
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    if (const qsizetype lf = d.indexOf('\n'); lf > 0 && d.at(lf - 1) == '\r')
        m_eol = "\r\n";
    QString section;
    QHash<QString, QString> spelling;   // the spelling a value came from, by shared spelling
    qsizetype pos = 0;
    for (;;) {
        const qsizetype begin = pos;
        qsizetype start = pos;
        while (start < n && space(d[start]))
            ++start;
        qsizetype i = start;
        qsizetype equals = -1;
        bool inQuotes = false;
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
                    while (i < n && space(d[i]))
                        ++i;
                    start = i;
                } else if (!inQuotes) {
                    --i;
                    break;
                }
            }
        }
        pos = i;
        if (i <= start)
            break;
        Record r;
        r.begin = begin;
        r.start = start;
        r.end = i;
        const QByteArrayView line(d.constData() + start, i - start);
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            if (close < 0)
                close = line.size();
            const QByteArray name = line.sliced(1, close - 1).toByteArray().trimmed();
            r.kind = Record::Section;
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                r.name.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                r.name = QString::fromLatin1(name.mid(1));
            else
                r.name = unescapedKey(name);
            section = r.name;
        } else if (equals >= 0) {
            qsizetype keyEnd = equals;
            while (keyEnd > start && (d[keyEnd - 1] == ' ' || d[keyEnd - 1] == '\t'))
                --keyEnd;
            r.kind = Record::Entry;
            const QString key = unescapedKey(QByteArrayView(d.constData() + start, keyEnd - start));
            r.name = section.isEmpty() ? key : section + u'/' + key;
            r.shared = sharedSpelling(r.name);
            r.value = unescapedValue(QByteArrayView(d.constData() + equals + 1, i - equals - 1));
            // The program's own spelling first, the last of it where it stands twice; a hand-typed
            // one only when that is absent (the first the file lists).
            const auto seen = spelling.constFind(r.shared);
            const bool own = r.name == r.shared;
            if (seen == spelling.cend() || own || *seen == r.name) {
                m_values.insert(r.shared, r.value);
                spelling.insert(r.shared, r.name);
            }
        }
        m_records.push_back(std::move(r));
    }
}

void IniText::splice(qsizetype from, qsizetype to, const QByteArray& with)
{
    m_bytes.replace(from, to - from, with);
    const qsizetype shift = with.size() - (to - from);
    for (Record& r : m_records) {
        if (r.begin >= to) {
            r.begin += shift;
            r.start += shift;
            r.end += shift;
        }
    }
}

void IniText::erase(std::size_t index)
{
    const Record r = m_records[index];
    m_records.erase(m_records.begin() + std::ptrdiff_t(index));
    splice(r.begin, r.end, QByteArray());
}

std::size_t IniText::insertAfter(std::size_t index, const QByteArray& line)
{
    const qsizetype at = m_records[index].end;
    splice(at, at, m_eol + line);
    Record r;
    r.begin = at;
    r.start = at + m_eol.size();
    r.end = r.start + line.size();
    m_records.insert(m_records.begin() + std::ptrdiff_t(index) + 1, r);
    return index + 1;
}

bool IniText::save(const QString& path, const QString& value)
{
    const QString shared = sharedSpelling(path);
    const qsizetype slash = path.indexOf(u'/');
    const QString group = path.left(slash);
    const QByteArray line = escapedKey(path.mid(slash + 1)) + '=' + escapedValue(value);
    bool changed = false;
    std::optional<std::size_t> own;
    for (std::size_t i = m_records.size(); i-- > 0;) {
        const Record& r = m_records[i];
        if (r.kind != Record::Entry || r.shared != shared)
            continue;
        if (r.name == path && !own) {
            own = i;
            continue;
        }
        // Another spelling, or an earlier line of the same: one value per key.
        erase(i);
        changed = true;
        if (own)
            --*own;
    }
    if (own) {
        Record& r = m_records[*own];
        if (r.value != value) {
            splice(r.start, r.end, line);
            r.end = r.start + line.size();
            r.value = value;
            changed = true;
        }
    } else {
        // At the end of the group's last section, or in a section of its own at the end.
        std::optional<std::size_t> place;
        std::optional<std::size_t> inGroup;
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            const Record& r = m_records[i];
            if (r.kind == Record::Section)
                inGroup = r.name == group ? std::optional<std::size_t>(i) : std::nullopt;
            else if (inGroup)
                inGroup = i;
            if (inGroup)
                place = inGroup;
        }
        if (place) {
            const std::size_t at = insertAfter(*place, line);
            m_records[at].kind = Record::Entry;
            m_records[at].name = path;
            m_records[at].shared = shared;
            m_records[at].value = value;
        } else {
            const qsizetype from = lastEnd();
            QByteArray text;
            if (!m_bytes.isEmpty() && !m_bytes.endsWith('\n') && !m_bytes.endsWith('\r'))
                text += m_eol;
            if (!m_bytes.isEmpty())
                text += m_eol;
            const qsizetype headerAt = m_bytes.size() + text.size();
            const QByteArray header = '[' + escapedKey(group) + ']';
            text += header + m_eol + line + m_eol;
            m_bytes += text;
            Record s;
            s.begin = from;
            s.start = headerAt;
            s.end = headerAt + header.size();
            s.kind = Record::Section;
            s.name = group;
            Record e;
            e.begin = s.end;
            e.start = s.end + m_eol.size();
            e.end = e.start + line.size();
            e.kind = Record::Entry;
            e.name = path;
            e.shared = shared;
            e.value = value;
            m_records.push_back(std::move(s));
            m_records.push_back(std::move(e));
        }
        changed = true;
    }
    m_values.insert(shared, value);
    return changed;
}

bool IniText::remove(const QString& shared)
{
    bool changed = false;
    for (std::size_t i = m_records.size(); i-- > 0;) {
        if (m_records[i].kind == Record::Entry && m_records[i].shared == shared) {
            erase(i);
            changed = true;
        }
    }
    m_values.remove(shared);
    return changed;
}

// ---- The lock ----------------------------------------------------------------------------------

std::atomic<bool> s_endWaits{false};
static_assert(std::atomic<bool>::is_always_lock_free);

QString standingThere(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a link stands in its place");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder stands in its place");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe stands in its place");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device stands in its place");
    return QStringLiteral("something other than a file stands in its place");
}

// The lock beside settings.ini: a file of the program's own, locked by the kernel (so a copy
// that ended holds nothing), removed by its holder as it lets go. Nothing under the name is
// followed or opened but a plain file, so a link, pipe or device there cannot make the program
// wait: it is refused at once, the same as a lock held.
class SettingsLock final
{
public:
    SettingsLock(const NoFollow::Folder& folder, const QString& name)
        : m_folder(folder)
        , m_name(QFile::encodeName(name))
        , m_shown(folder.filePath(name))
    {
    }
    ~SettingsLock()
    {
        if (m_fd < 0)
            return;
        struct stat mine {}, there {};
        if (::fstat(m_fd, &mine) == 0 && ::fstatat(m_folder.fd(), m_name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0
            && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
            ::unlinkat(m_folder.fd(), m_name.constData(), 0);
        ::close(m_fd);
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Empty when held; else why not. `timedOut` tells a lock held by another copy from one refused.
    QString take(bool wait, bool* timedOut)
    {
        const qint64 deadline = nowMs() + Settings::LockWaitMs;
        for (;;) {
            struct stat st {};
            if (::fstatat(m_folder.fd(), m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
                return refused(standingThere(st.st_mode));
            const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
            const int fd = ::openat(m_folder.fd(), m_name.constData(), flags, 0600);
            if (fd < 0) {
                const int error = errno;
                if (error == ELOOP)
                    return refused(standingThere(S_IFLNK));
                if (error == EISDIR)
                    return refused(standingThere(S_IFDIR));
                return refused(systemText(error));
            }
            if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                ::close(fd);
                return refused(standingThere(st.st_mode));
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                // The holder before may have removed the name as it let go: the lock is the
                // file under the name now.
                struct stat there {};
                if (::fstatat(m_folder.fd(), m_name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 && there.st_dev == st.st_dev
                    && there.st_ino == st.st_ino) {
                    m_fd = fd;
                    return QString();
                }
                ::close(fd);
                continue;
            }
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK && error != EINTR)
                return refused(systemText(error));
            if (!wait || s_endWaits.load() || nowMs() >= deadline) {
                *timedOut = true;
                return wait ? QStringLiteral("another copy of the program held %1 for longer than %2 seconds")
                                  .arg(m_shown)
                                  .arg(Settings::LockWaitMs / 1000)
                            : QStringLiteral("another copy of the program holds %1").arg(m_shown);
            }
            const timespec step{0, 20'000'000};
            ::nanosleep(&step, nullptr);   // a signal cuts it short
        }
    }

private:
    NoFollow::Folder m_folder;
    QByteArray m_name;
    QString m_shown;
    int m_fd = -1;

    static qint64 nowMs()
    {
        timespec t {};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    QString refused(const QString& why) const { return QStringLiteral("the lock %1 cannot be taken: %2").arg(m_shown, why); }
};

// ---- The store ---------------------------------------------------------------------------------

// A change this run could not write: what it sets, and the value it replaced, so that it is
// dropped once another copy stores the key.
struct Unsaved
{
    QString path;
    bool removed = false;
    QString value;
    std::optional<QString> replaced;
};

// The file's bytes as they are now: empty when there is none, nothing when it cannot be read.
std::optional<QByteArray> fileBytes(const QString& path, QString* why)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return QByteArray();
        *why = QStringLiteral("%1 cannot be read: %2").arg(path, systemText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = QStringLiteral("%1 is not a file").arg(path);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *why = QStringLiteral("%1 cannot be read: %2").arg(path, systemText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

struct Store
{
    std::recursive_mutex lock;   // Settings may be read from any thread
    QString path;
    std::optional<FileStamp> stamp;   // of the file the text came from; nothing until read
    qint64 readAtNs = 0;              // when the stamp was taken
    bool loaded = false;
    IniText text;
    QHash<QString, Unsaved> unsaved;   // by shared spelling
    bool told = false;                 // since the last change written
    bool lockWaited = false;           // the lock's wait ran out since the last change written

    // The text of the file as it is now, read again only when it is not the one read last.
    void refresh();
    void keep(const QString& shared, Unsaved change);
    // Writes the unsaved changes; the message to tell, if any.
    QString write();
    void reset()
    {
        path.clear();
        stamp.reset();
        loaded = false;
        text = IniText();
        unsaved.clear();
        told = false;
        lockWaited = false;
    }
    std::optional<QString> value(const QString& shared) const
    {
        if (const auto u = unsaved.constFind(shared); u != unsaved.cend())
            return u->removed ? std::nullopt : std::optional<QString>(u->value);
        const auto v = text.values().constFind(shared);
        return v == text.values().cend() ? std::nullopt : std::optional<QString>(*v);
    }
    void adopt(IniText fresh)
    {
        text = std::move(fresh);
        // A key another copy stored since this run's change was made is theirs now.
        for (auto u = unsaved.begin(); u != unsaved.end();) {
            const auto v = text.values().constFind(u.key());
            const std::optional<QString> now = v == text.values().cend() ? std::nullopt : std::optional<QString>(*v);
            u = now != u->replaced ? unsaved.erase(u) : std::next(u);
        }
    }
};

Store& store()
{
    static Store s;
    return s;
}

void Store::refresh()
{
    const QString name = Settings::filePath();
    const std::optional<FileStamp> now = FileStamp::of(name);
    const qint64 at = nowNs();
    // A stamp proves the file unchanged only when it had settled before it was taken: a write
    // within the clock's step of the file system could leave every time as it was.
    constexpr qint64 Settled = 2'000'000'000;
    if (name != path) {
        reset();
        path = name;
    }
    if (loaded && now == stamp && (!stamp || stamp->changedNs + Settled < readAtNs))
        return;
    QString why;
    const std::optional<QByteArray> bytes = fileBytes(name, &why);
    if (!bytes)
        return;   // the last values read stand
    stamp = now;
    readAtNs = at;
    loaded = true;
    if (*bytes != text.bytes())
        adopt(IniText(*bytes));
}

void Store::keep(const QString& shared, Unsaved change)
{
    const auto v = text.values().constFind(shared);
    const std::optional<QString> stored = v == text.values().cend() ? std::nullopt : std::optional<QString>(*v);
    if (change.removed ? !stored : stored == change.value) {
        unsaved.remove(shared);   // nothing to write for it
        return;
    }
    change.replaced = stored;
    unsaved.insert(shared, std::move(change));
}

QString Store::write()
{
    if (unsaved.isEmpty())
        return QString();
    const QString name = Settings::filePath();
    QString why;
    try {
        QDir().mkpath(QFileInfo(name).absolutePath());
        const NoFollow::Folder folder = NoFollow::Folder::open(QFileInfo(name).absolutePath());
        SettingsLock held(folder, QFileInfo(name).fileName() + QStringLiteral(".lock"));
        bool timedOut = false;
        why = held.take(!lockWaited && !s_endWaits.load(), &timedOut);
        // One wait for each change not written: the next ones try once until one is written.
        lockWaited = lockWaited || timedOut;
        if (why.isEmpty()) {
            // The file as it is now, under the lock: what another copy wrote stays.
            const std::optional<FileStamp> before = FileStamp::of(name);
            const std::optional<QByteArray> bytes = fileBytes(name, &why);
            if (bytes) {
                if (*bytes != text.bytes() || !loaded)
                    adopt(IniText(*bytes));
                stamp = before;
                readAtNs = nowNs();
                loaded = true;
                IniText changed = text;
                bool any = false;
                for (auto u = unsaved.cbegin(); u != unsaved.cend(); ++u)
                    any = (u->removed ? changed.remove(u.key()) : changed.save(u->path, u->value)) || any;
                if (any) {
                    // A settings.ini that is a link to the user's own file is written where it points.
                    const QFileInfo info(name);
                    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : name;
                    NoFollow::Replacement out(target);
                    out.write(changed.bytes());
                    out.commit();
                    stamp = FileStamp::of(name);
                    readAtNs = nowNs();
                }
                text = std::move(changed);
                unsaved.clear();
                told = false;
                lockWaited = false;
                return QString();
            }
        }
    } catch (const VbError& e) {
        why = e.description();
    }
    if (told)
        return QString();
    told = true;
    return QStringLiteral("Your preferences could not be saved: %1.\r\n\r\n"
                          "The settings file %2 is kept as it was. The program goes on with the values you chose, and saves "
                          "them with the next preference it can save.")
        .arg(why, name);
}

Settings::UnsavedNotice& unsavedNotice()
{
    static Settings::UnsavedNotice notice;
    return notice;
}

// A change: kept in memory, then written; a message comes after the store is let go, since the
// box that shows it runs a loop that may read settings.
void change(const std::function<void(Store&)>& edit)
{
    QString message;
    {
        Store& s = store();
        const std::lock_guard held(s.lock);
        s.refresh();
        edit(s);
        message = s.write();
    }
    if (!message.isEmpty() && unsavedNotice())
        unsavedNotice()(message);
}

} // namespace

namespace Settings {

QString filePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tickwell/settings.ini");
}

void setFilePath(const QString& path)
{
    Store& s = store();
    const std::lock_guard held(s.lock);
    s.reset();
    overridePath() = path;
}

UnsavedNotice setUnsavedNotice(UnsavedNotice notice)
{
    return std::exchange(unsavedNotice(), std::move(notice));
}

void endWaits()
{
    s_endWaits.store(true);
}

QString read(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    Store& s = store();
    const std::lock_guard held(s.lock);
    s.refresh();
    return s.value(keyPath(app, section, key)).value_or(defaultValue);
}

void save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    const QString path = keyPath(app, section, key);
    change([&](Store& s) { s.keep(path, Unsaved{path, false, value, std::nullopt}); });
}

bool contains(const QString& app, const QString& section, const QString& key)
{
    Store& s = store();
    const std::lock_guard held(s.lock);
    s.refresh();
    return s.value(keyPath(app, section, key)).has_value();
}

void remove(const QString& app, const QString& section, const QString& key)
{
    const QString path = keyPath(app, section, key);
    change([&](Store& s) { s.keep(path, Unsaved{path, true, QString(), std::nullopt}); });
}

void removeSection(const QString& app, const QString& section)
{
    const QString prefix = keyPath(app, section, QString());
    change([&](Store& s) {
        QStringList under;
        for (auto v = s.text.values().cbegin(); v != s.text.values().cend(); ++v) {
            if (v.key().startsWith(prefix))
                under << v.key();
        }
        for (auto u = s.unsaved.cbegin(); u != s.unsaved.cend(); ++u) {
            if (u.key().startsWith(prefix) && !under.contains(u.key()))
                under << u.key();
        }
        for (const QString& k : under)
            s.keep(k, Unsaved{k, true, QString(), std::nullopt});
    });
}

} // namespace Settings
