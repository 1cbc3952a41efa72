/*
 * Reads a zip archive's end records and central directory straight from the file with pread,
 * without libzip. It keeps only the directory records whose names are asked for, or whose names it
 * cannot judge by their bytes alone. From these it builds a libzip function source: the file's own
 * bytes up to where the directory began, then the kept records and a new end record. readEnd finds
 * the end record, and the 64-bit one through its locator when present. narrow walks the directory,
 * passes every left-out name to escapes, and hands the Source to libzip, which deletes it on
 * ZIP_SOURCE_FREE. Any failed check returns an empty Narrowed, so the caller opens the archive
 * whole.
 */
#include "maintenance/ZipDirectory.h"

#include <QFile>
#include <QtEndian>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 EndSignature = 0x06054b50;
constexpr quint32 End64Signature = 0x06064b50;
constexpr quint32 Locator64Signature = 0x07064b50;
constexpr quint32 EntrySignature = 0x02014b50;
// Fixed part of the end record; its comment of at most Limit16 bytes follows it, which bounds the
// backward search in readEnd.
constexpr qint64 EndLength = 22;
constexpr qint64 LocatorLength = 20;
constexpr qint64 End64Length = 56;
constexpr qint64 EntryLength = 46;
constexpr quint16 UnicodePathField = 0x7075;
// Caps the directory that narrow reads into memory at 1 GiB.
constexpr quint64 LargestDirectory = 1ULL << 30;
constexpr quint64 Limit16 = 0xffff;
constexpr quint64 Limit32 = 0xffffffff;

quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

quint64 le64(const char* p)
{
    return qFromLittleEndian<quint64>(p);
}

void put16(QByteArray& to, quint64 value)
{
    char bytes[2];
    qToLittleEndian(quint16(value), bytes);
    to.append(bytes, 2);
}

void put32(QByteArray& to, quint64 value)
{
    char bytes[4];
    qToLittleEndian(quint32(value), bytes);
    to.append(bytes, 4);
}

// 0, or the errno of a read that failed or met the end of the file.
int readAt(int fd, char* to, qint64 length, qint64 at)
{
    while (length > 0) {
        const ssize_t n = ::pread(fd, to, std::size_t(length), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        // A read of zero bytes means the file ended before `length` bytes came, which is reported
        // as EIO.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        to += n;
        length -= n;
        at += n;
    }
    return 0;
}

// The file's own bytes up to its directory, then the kept records and an end record of their own.
struct Source
{
    int fd = -1;
    // Number of bytes served from fd, which is the original directory's offset; reads past it come
    // from tail.
    qint64 prefix = 0;
    QByteArray tail;
    // Read position in the combined stream of prefix and tail, set by OPEN, READ and SEEK.
    qint64 at = 0;
    zip_error_t error{};

    Source() { zip_error_init(&error); }
    ~Source()
    {
        if (fd >= 0)
            ::close(fd);
        zip_error_fini(&error);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    qint64 size() const { return prefix + tail.size(); }
};

zip_int64_t sourceCall(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* s = static_cast<Source*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Clamps the read to what remains. With prefix 1000, tail 200, at 950 and length 4096:
        // want is 250, fromFile is 50, and 200 bytes are copied from tail offset 0.
        const qint64 want = qint64(std::min<zip_uint64_t>(length, zip_uint64_t(std::max<qint64>(0, s->size() - s->at))));
        auto* to = static_cast<char*>(data);
        const qint64 fromFile = std::clamp<qint64>(s->prefix - s->at, 0, want);
        if (fromFile > 0) {
            if (const int error = readAt(s->fd, to, fromFile, s->at); error != 0) {
                zip_error_set(&s->error, ZIP_ER_READ, error);
                return -1;
            }
        }
        if (fromFile < want)
            std::memcpy(to + fromFile, s->tail.constData() + (s->at + fromFile - s->prefix), std::size_t(want - fromFile));
        s->at += want;
        return want;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
        if (!st)
            return -1;
        zip_stat_init(st);
        st->size = zip_uint64_t(s->size());
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
        // The only delete of the state: narrow releases its unique_ptr once libzip has taken the
        // source.
        delete s;
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(zip_uint64_t(s->at), zip_uint64_t(s->size()), data, length, &s->error);
        if (to < 0)
            return -1;
        s->at = to;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return s->at;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                                              ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

bool asciiOnly(std::string_view bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view name, const QByteArray& asked, bool caseSensitive)
{
    // Names of different byte length never match. Case-insensitive comparison folds ASCII letters
    // only, which holds because narrow gives up on non-ASCII asked names in that mode.
    if (name.size() != std::size_t(asked.size()))
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char a = name[i];
        const char b = asked.at(qsizetype(i));
        if (a != b && (caseSensitive || asciiLower(a) != asciiLower(b)))
            return false;
    }
    return true;
}

// libzip takes an entry's name from this extra field where it has one, not from the name's bytes.
bool hasUnicodePath(const char* extra, qint64 length)
{
    // Each extra field is a 2-byte id and a 2-byte data length followed by its data; the walk
    // stops when fewer than 4 bytes remain.
    for (qint64 i = 0; i + 4 <= length; i += 4 + le16(extra + i + 2))
        if (le16(extra + i) == UnicodePathField)
            return true;
    return false;
}

struct End
{
    quint64 entries = 0;
    quint64 directorySize = 0;
    quint64 directoryAt = 0;
    qint64 recordsAt = 0;   // where the end records begin: the directory must end there
    QByteArray comment;
};

// The end records of a plain archive of one disk, in 32 or 64 bits.
bool readEnd(int fd, qint64 size, End* end)
{
    // The end record starts within the last 22 + 65535 bytes, or within the whole file if it is
    // smaller.
    const qint64 span = std::min<qint64>(size, EndLength + qint64(Limit16));
    QByteArray tail(span, Qt::Uninitialized);
    if (readAt(fd, tail.data(), span, size - span) != 0)
        return false;
    qint64 found = -1;
    // Scans backward from the last possible start. A signature is accepted only if its own comment
    // length reaches exactly the file's end: with span 100 and an empty comment, only i = 78 fits,
    // since 78 + 22 + 0 = 100.
    for (qint64 i = span - EndLength; i >= 0 && found < 0; --i)
        if (le32(tail.constData() + i) == EndSignature && i + EndLength + le16(tail.constData() + i + 20) == span)
            found = i;
    if (found < 0)
        return false;
    const char* e = tail.constData() + found;
    // Both disk numbers must be 0, and the entries on this disk must equal the total, so the
    // archive has one disk.
    if (le16(e + 4) != 0 || le16(e + 6) != 0 || le16(e + 8) != le16(e + 10))
        return false;
    end->entries = le16(e + 10);
    end->directorySize = le32(e + 12);
    end->directoryAt = le32(e + 16);
    end->recordsAt = size - span + found;
    end->comment = tail.mid(found + EndLength);
    // Without a 64-bit locator right before it, the 32-bit values stand.
    if (found < LocatorLength || le32(e - LocatorLength) != Locator64Signature)
        return true;
    const char* locator = e - LocatorLength;
    const quint64 at = le64(locator + 8);
    // The locator's disk fields must say disk 0 of 1 disk, and the 64-bit record must end before
    // the locator.
    if (le32(locator + 4) != 0 || le32(locator + 16) != 1 || at + End64Length > quint64(end->recordsAt - LocatorLength))
        return false;
    char record[End64Length];
    if (readAt(fd, record, End64Length, qint64(at)) != 0 || le32(record) != End64Signature || le32(record + 16) != 0
        || le32(record + 20) != 0 || le64(record + 24) != le64(record + 32))
        return false;
    end->entries = le64(record + 32);
    end->directorySize = le64(record + 40);
    end->directoryAt = le64(record + 48);
    // The directory must now end where the 64-bit record begins.
    end->recordsAt = qint64(at);
    return true;
}

} // namespace

namespace ZipDirectory {

Narrowed narrow(const QString& archive, const QStringList& only, bool caseSensitive, bool (*escapes)(std::string_view))
{
    Narrowed result;
    QList<QByteArray> asked;
    for (const QString& name : only) {
        asked << name.toUtf8();
        // Unicode case folding may match names whose bytes differ.
        if (!caseSensitive && !asciiOnly(std::string_view(asked.last().constData(), std::size_t(asked.last().size()))))
            return result;
    }
    if (asked.isEmpty())
        return result;
    auto source = std::make_unique<Source>();
    source->fd = ::open(QFile::encodeName(archive).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);   // a pipe never holds the open
    struct stat st {};
    End end;
    if (source->fd < 0 || ::fstat(source->fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < EndLength
        || !readEnd(source->fd, st.st_size, &end))
        return result;
    // The directory must lie whole between the entries and the end records, as zip tools write it.
    if (end.directoryAt >= Limit32 || end.directorySize > LargestDirectory || end.directoryAt + end.directorySize != quint64(end.recordsAt))
        return result;
    QByteArray directory(qsizetype(end.directorySize), Qt::Uninitialized);
    if (readAt(source->fd, directory.data(), directory.size(), qint64(end.directoryAt)) != 0)
        return result;

    QByteArray kept;
    quint64 keptCount = 0;
    quint64 walked = 0;
    // walked counts records, to be compared with the declared entry count.
    for (qsizetype at = 0; at < directory.size(); ++walked) {
        const char* r = directory.constData() + at;
        if (directory.size() - at < EntryLength || le32(r) != EntrySignature)
            return result;
        const qint64 nameLength = le16(r + 28);
        const qint64 extraLength = le16(r + 30);
        // A record is 46 fixed bytes plus its name, extra field and comment, whose lengths sit at
        // offsets 28, 30 and 32.
        const qsizetype length = qsizetype(EntryLength + nameLength + extraLength + le16(r + 32));
        if (directory.size() - at < length)
            return result;
        const std::string_view name(r + EntryLength, std::size_t(nameLength));
        const bool plain = asciiOnly(name) && !hasUnicodePath(r + EntryLength + nameLength, extraLength);
        // A name that is non-ASCII or carries a Unicode path field may read differently in libzip,
        // so it is kept for libzip to judge, as are names asked for.
        if (!plain || std::any_of(asked.cbegin(), asked.cend(), [&](const QByteArray& a) { return sameName(name, a, caseSensitive); })) {
            kept.append(r, length);
            ++keptCount;
        } else if (escapes(name)) {
            result.escaping = QByteArray(name.data(), qsizetype(name.size()));
            return result;
        }
        at += length;
    }
    // A count mismatch means the walk misread the directory. An empty kept set leaves nothing to
    // narrow. The limits keep the count and size within the 16- and 32-bit fields of the new end
    // record.
    if (walked != end.entries || keptCount == 0 || keptCount >= Limit16 || quint64(kept.size()) >= Limit32)
        return result;

    const quint64 records = quint64(kept.size());
    kept.reserve(kept.size() + EndLength + end.comment.size());
    put32(kept, EndSignature);
    // Writes the two 16-bit disk numbers, both 0, as one 32-bit zero.
    put32(kept, 0);   // this disk, and the directory's
    put16(kept, keptCount);
    put16(kept, keptCount);
    put32(kept, records);
    // The kept records start where the original directory did, so the entries' local headers
    // before it keep their offsets.
    put32(kept, end.directoryAt);
    put16(kept, quint64(end.comment.size()));
    kept.append(end.comment);
    // The stream serves the file's bytes up to directoryAt unchanged, then the new directory.
    source->prefix = qint64(end.directoryAt);
    source->tail = std::move(kept);
    zip_error_t error;
    zip_error_init(&error);
    // If creation fails, the unique_ptr still owns Source and deletes it when narrow returns.
    result.source = zip_source_function_create(sourceCall, source.get(), &error);
    zip_error_fini(&error);
    if (result.source)
        source.release();   // the zip source frees it
    return result;
}

} // namespace ZipDirectory
