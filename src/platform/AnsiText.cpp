#include "platform/AnsiText.h"

#include "platform/Environment.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the encoding leaves the byte undefined (those
// five bytes stand for the control characters of the same number, as the decoder reads them).
constexpr char16_t HighBlock[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char encodeHigh(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (HighBlock[i] == c || (HighBlock[i] == 0 && c == 0x80 + i))
            return char(0x80 + i);
    }
    return '?';
}

// Writes at most one byte per UTF-16 unit; returns the end of what was written. `unheld`
// counts the characters that became "?" without being one.
char* encodeInto(QStringView text, char* out, qsizetype& unheld)
{
    const QChar* p = text.data();
    const QChar* end = p + text.size();
    while (p != end) {
        const char16_t c = (p++)->unicode();
        if (c < 0x80) {
            *out++ = char(c);
        } else if (QChar::isHighSurrogate(c)) {
            if (p != end && p->isLowSurrogate())
                ++p;
            *out++ = '?';
            ++unheld;
        } else {
            const char b = encodeHigh(c);
            unheld += b == '?';
            *out++ = b;
        }
    }
    return out;
}

AnsiText::UnheldNotice& unheldNotice()
{
    static AnsiText::UnheldNotice notice;
    return notice;
}

void tellUnheld(const QString& path, qsizetype unheld)
{
    if (unheld > 0 && unheldNotice())
        unheldNotice()(path, unheld);
}

constexpr char16_t charOfByte(unsigned char c)
{
    return c >= 0x80 && c < 0xA0 && HighBlock[c - 0x80] ? HighBlock[c - 0x80] : char16_t(c);
}

[[noreturn]] void failOpen(const QFile& f, bool forReading)
{
    if (forReading && !QFileInfo::exists(f.fileName()))
        raiseVbError(VbError::FileNotFound, QStringLiteral("File not found: %1").arg(f.fileName()));
    raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(f.fileName(), f.errorString()));
}

} // namespace

namespace AnsiText {

char16_t charOf(unsigned char byte)
{
    return charOfByte(byte);
}

// By the same table as the writer: the system's converter costs more to set up than a report
// takes to read.
QString decode(const char* bytes, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        *out++ = QChar(charOfByte(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray encode(QStringView text, qsizetype* unheld)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    qsizetype lost = 0;
    bytes.truncate(encodeInto(text, bytes.data(), lost) - bytes.data());
    if (unheld)
        *unheld += lost;
    return bytes;
}

UnheldNotice setUnheldNotice(UnheldNotice notice)
{
    return std::exchange(unheldNotice(), std::move(notice));
}

QString unheldMessage(const QString& path, qsizetype count)
{
    const QString what = count == 1 ? QStringLiteral("1 character of its text is") : QStringLiteral("%1 characters of its text are").arg(count);
    return QStringLiteral("The file \"%1\" was written, but %2 not in the Windows-1252 character set the file uses: each "
                          "stands there as \"?\". The program's own records keep the text as it was typed.")
        .arg(QFileInfo(path).fileName(), what);
}

QString asWritten(QStringView text)
{
    const QByteArray bytes = encode(text);
    return decode(bytes.constData(), bytes.size());
}

QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        failOpen(f, true);
    const QByteArray bytes = f.readAll();
    return decode(bytes.constData(), bytes.size());
}

QStringList readLines(const QString& path)
{
    QString text = readAll(path);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.isEmpty())
        return {};
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

void writeAll(const QString& path, const QString& text)
{
    AnsiTextWriter w(path);
    w.write(text);
    w.close();
}

void writeLines(const QString& path, const QStringList& lines)
{
    AnsiTextWriter w(path);
    for (const QString& line : lines)
        w.writeLine(line);
    w.close();
}

void replaceLines(const QString& path, const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    // Encoded in place, at most a byte for each unit: no buffer made for each line.
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    qsizetype unheld = 0;
    for (const QString& line : lines) {
        out = encodeInto(line, out, unheld);
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - bytes.constData());
    NoFollow::replace(path, bytes);
    tellUnheld(path, unheld);
}

} // namespace AnsiText

namespace {
constexpr std::size_t BufferSize = 1 << 16;
// The buffers of a file written behind its writer: a hand-over to the thread costs a wake-up, which
// at the first buffer's size took longer than the write it saved.
constexpr std::size_t BehindSize = 1 << 19;
// One thread, made at the first use, removes the files set aside: making a thread for each file
// took longer than writing a short list.
class AsideRemover final
{
public:
    static void remove(QByteArray path)
    {
        // Never destroyed: its thread waits on it to the end of the process.
        static AsideRemover* remover = new AsideRemover;
        {
            const std::lock_guard<std::mutex> lock(remover->m_mutex);
            remover->m_paths.push_back(std::move(path));
        }
        remover->m_added.notify_one();
    }

private:
    AsideRemover()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_added.wait(lock, [this] { return !m_paths.empty(); });
            const QByteArray path = std::move(m_paths.front());
            m_paths.pop_front();
            lock.unlock();
            ::unlink(path.constData());
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_added;
    std::deque<QByteArray> m_paths;
};

// Writes all of the bytes; 0, or why not.
int writeWhole(int fd, const char* bytes, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += std::size_t(n);
    }
    return 0;
}

// The thread that writes the buffers of long files behind their writers (AnsiTextWriter::Behind):
// the system's copy into the file was a fifth of writing a long report and its export.
class WriteBehind final
{
public:
    struct Job
    {
        int fd;
        const char* bytes;
        std::size_t size;
        int* error;
        bool* inFlight;   // false once written, or once the write failed
    };

    static WriteBehind& instance()
    {
        // Never destroyed: its thread waits on it to the end of the process.
        static WriteBehind* behind = new WriteBehind;
        return *behind;
    }

    void start(const Job& job)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            *job.inFlight = true;
            m_jobs.push_back(job);
        }
        m_changed.notify_all();
    }

    void wait(const bool& inFlight)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return !inFlight; });
    }

private:
    WriteBehind()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_jobs.empty(); });
            const Job job = m_jobs.front();
            m_jobs.pop_front();
            lock.unlock();
            const int error = writeWhole(job.fd, job.bytes, job.size);
            lock.lock();
            *job.error = error;
            *job.inFlight = false;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
};

// A file elsewhere than the program's own temporary folder (an export to a place the user chose)
// is cut in place, so it keeps its owner, mode and links, unless it is this large.
constexpr off_t SetAsideFrom = 8 << 20;

bool inTempFolder(const QString& path)
{
    return QFileInfo(path).absolutePath() == QDir(Environment::tempFolder()).absolutePath();
}

// A regular file under the name is moved aside and removed off the caller's path; the name is
// then free for a new file. Cutting or removing a file waits for its pages still being written
// out: most of a second for hundreds of megabytes, and milliseconds (at times far more on a busy
// disk) for the short list written a moment before. -1 when the name was not freed (the file is
// then cut as any other); an empty file stays as it is.
int setAsideAndCreate(const QString& path, const QByteArray& native)
{
    static std::atomic<unsigned> counter{0};
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return -1;
    if (st.st_size < SetAsideFrom && !inTempFolder(path))
        return -1;
    const QString aside = QFileInfo(path).fileName() + QStringLiteral(".old-%1-%2").arg(::getpid()).arg(counter++);
    if (!NoFollow::setAside(path, aside))
        return -1;
    AsideRemover::remove(QFile::encodeName(QFileInfo(path).dir().filePath(aside)));
    return ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
}

} // namespace

AnsiTextWriter::AnsiTextWriter(const QString& path)
    : m_path(path)
    , m_buffer(std::make_unique_for_overwrite<char[]>(BufferSize))
    , m_capacity(BufferSize)
{
    const QByteArray native = QFile::encodeName(path);
    // No O_TRUNC yet: whatever stands under the name is looked at before anything is cut.
    // O_NONBLOCK keeps a planted pipe from holding the program up.
    int fd = setAsideAndCreate(path, native);
    if (fd < 0)
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int error = errno;
        const QString why = error == ELOOP ? NoFollow::linkInPlace() : QString::fromLocal8Bit(std::strerror(error));
        raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
    }
    // A pipe would hand the text to whoever reads it; a device such as /dev/null is taken as it is.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || (S_ISREG(st.st_mode) && st.st_size > 0 && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        const QString why = S_ISFIFO(st.st_mode) ? NoFollow::standsInPlace(st.st_mode) : QStringLiteral("it cannot be written as a file");
        raiseVbError(VbError::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(path, why));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_device = quint64(st.st_dev);
    m_inode = quint64(st.st_ino);
}

AnsiTextWriter::~AnsiTextWriter()
{
    if (m_behind.started)
        WriteBehind::instance().wait(m_behind.inFlight);
    if (m_fd >= 0)
        ::close(m_fd);
}

void AnsiTextWriter::append(QStringView text)
{
    // One byte per UTF-16 unit at most; a surrogate pair becomes a single "?".
    commit(encodeInto(text, room(std::size_t(text.size())), m_unheld));
}

void AnsiTextWriter::write(const QString& text)
{
    append(text);
}

void AnsiTextWriter::writeLine(const QString& text)
{
    append(text);
    append(u"\r\n");
}

void AnsiTextWriter::writeBytesPast(const char* bytes, std::size_t size)
{
    std::memcpy(room(size), bytes, size);
    m_used += size;
}

char* AnsiTextWriter::room(std::size_t size)
{
    if (m_used + size > m_capacity) {
        flushBuffer();
        if (size > m_capacity) {
            m_buffer = std::make_unique_for_overwrite<char[]>(size);
            m_capacity = size;
        }
    }
    return m_buffer.get() + m_used;
}

void AnsiTextWriter::writeBlanks(std::size_t count)
{
    std::memset(room(count), ' ', count);
    m_used += count;
}

void AnsiTextWriter::failWrite(int error)
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1: %2").arg(m_path, NoFollow::systemText(error)));
}

void AnsiTextWriter::finishBehind()
{
    if (!std::exchange(m_behind.started, false))
        return;
    WriteBehind::instance().wait(m_behind.inFlight);
    if (const int error = std::exchange(m_behind.error, 0))
        failWrite(error);
}

void AnsiTextWriter::flushBuffer()
{
    if (m_used == 0)
        return;
    if (m_fd < 0)
        raiseVbError(VbError::DiskFull, QStringLiteral("Could not write %1: it is closed").arg(m_path));
    const char* filled = m_buffer.get();
    if (m_flushed == 0 || !m_behind.wanted) {
        // The first buffer, or all of a file not written behind, on this thread.
        if (const int error = writeWhole(m_fd, filled, m_used))
            failWrite(error);
    } else {
        finishBehind();
        std::swap(m_buffer, m_behind.buffer);
        std::swap(m_capacity, m_behind.capacity);
        m_behind.started = true;
        WriteBehind::instance().start({m_fd, filled, m_used, &m_behind.error, &m_behind.inFlight});
    }
    if (m_copy)
        m_copy(filled, m_used);
    m_flushed += qsizetype(m_used);
    m_used = 0;
    if (m_behind.wanted && m_capacity < BehindSize) {
        m_buffer = std::make_unique_for_overwrite<char[]>(BehindSize);
        m_capacity = BehindSize;
    }
}

void AnsiTextWriter::close()
{
    if (m_fd < 0)
        return;
    flushBuffer();
    finishBehind();
    if (::close(std::exchange(m_fd, -1)) != 0 && errno != EINTR)
        failWrite(errno);
    tellUnheld(m_path, std::exchange(m_unheld, 0));
}

void AnsiTextWriter::discard()
{
    m_used = 0;
    m_unheld = 0;
    if (std::exchange(m_behind.started, false))
        WriteBehind::instance().wait(m_behind.inFlight);
    m_behind.error = 0;
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    // Only the file it wrote: a device it was pointed at, or what has taken the name since, stays.
    struct stat st {};
    const QByteArray native = QFile::encodeName(m_path);
    if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode)
        ::unlink(native.constData());
}
