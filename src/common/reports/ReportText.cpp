#include "common/reports/ReportText.h"

#include "platform/AnsiText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/mman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

qsizetype bound(qsizetype low, qsizetype value, qsizetype high)
{
    return qMax(low, qMin(value, high));
}

// Each byte's character folded for a search without case, and one byte standing for all the
// bytes whose characters fold alike ("e" for "E" and "e", the same for the accented letters).
struct Folding
{
    std::array<char32_t, 256> folded{};
    std::array<unsigned char, 256> canonical{};
};

const Folding& folding()
{
    static const Folding f = [] {
        Folding t;
        for (int b = 0; b < 256; ++b)
            t.folded[size_t(b)] = QChar::toCaseFolded(char32_t(AnsiText::charOf(static_cast<unsigned char>(b))));
        for (int b = 0; b < 256; ++b) {
            t.canonical[size_t(b)] = static_cast<unsigned char>(b);
            for (int first = 0; first < b; ++first) {
                if (t.folded[size_t(first)] == t.folded[size_t(b)]) {
                    t.canonical[size_t(b)] = static_cast<unsigned char>(first);
                    break;
                }
            }
        }
        return t;
    }();
    return f;
}

// The needle as canonical bytes; false when one of its characters stands for no byte at all.
bool canonicalNeedle(const QString& needle, QByteArray* out)
{
    const Folding& f = folding();
    out->resize(needle.size());
    for (qsizetype i = 0; i < needle.size(); ++i) {
        const char32_t want = QChar::toCaseFolded(char32_t(needle.at(i).unicode()));
        const auto* at = std::find(f.folded.begin(), f.folded.end(), want);
        if (at == f.folded.end() || QChar::isSurrogate(needle.at(i).unicode()))
            return false;
        (*out)[i] = char(f.canonical[size_t(at - f.folded.begin())]);
    }
    return true;
}

// Horspool over the bytes as their canonical forms.
qsizetype search(const char* hay, qsizetype from, qsizetype end, const QByteArray& needle)
{
    const auto& canon = folding().canonical;
    const qsizetype m = needle.size();
    const auto* n = reinterpret_cast<const unsigned char*>(needle.constData());
    const auto* h = reinterpret_cast<const unsigned char*>(hay);
    std::array<qsizetype, 256> shift;
    shift.fill(m);
    for (qsizetype i = 0; i + 1 < m; ++i)
        shift[n[i]] = m - 1 - i;
    const unsigned char last = n[m - 1];
    for (qsizetype at = from; at + m <= end;) {
        const unsigned char c = canon[h[at + m - 1]];
        if (c == last) {
            qsizetype i = 0;
            while (i + 1 < m && canon[h[at + i]] == n[i])
                ++i;
            if (i + 1 >= m)
                return at;
        }
        at += shift[c];
    }
    return -1;
}

} // namespace

namespace {

constexpr size_t Huge = 2 * 1024 * 1024;

// Up to the next huge page: the mappings and what is given back are whole huge pages.
constexpr size_t hugePages(size_t bytes)
{
    return (bytes + Huge - 1) / Huge * Huge;
}

char* hugeAligned(void* map)
{
    return reinterpret_cast<char*>(hugePages(reinterpret_cast<quintptr>(map)));
}

// The mapping of the last large report, given back to the system only lazily (MADV_FREE): the
// next report written or read into it finds its pages in place, where fresh ones would each be
// faulted in and zeroed first, the largest single cost of showing a long report again.
struct Spare
{
    void* map = nullptr;
    size_t size = 0;
};

Spare& spare()
{
    static Spare s;
    return s;
}

// Faults the pages of a report being kept in, ahead of its writer, on a thread of its own. Each
// fresh page is zeroed by the system on its first touch; on the writer's thread that was a
// quarter of a long report's first showing. Only the pages are asked for, never the bytes
// touched, so the writer and the viewer read and write them as if this were not there.
class PagesAhead final
{
public:
    static constexpr size_t Window = Huge;   // a huge page or two ahead: what the next flushes fill

    static PagesAhead& instance()
    {
        // Never destroyed: its thread waits on it to the end of the process.
        static PagesAhead* ahead = new PagesAhead;
        return *ahead;
    }

    // The pages of [base, base + upTo) wanted; those asked for before are not asked again.
    void ask(char* base, size_t upTo)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_unsupported)
                return;
            if (m_base != base) {
                m_base = base;
                m_done = m_wanted = 0;
            }
            m_wanted = qMax(m_wanted, upTo);
            if (!m_thread) {
                m_thread = true;
                std::thread([this] { run(); }).detach();
            }
        }
        m_changed.notify_all();
    }

    // Nothing more of `base`; returns once no page of it is being faulted in.
    void forget(char* base)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_base == base) {
            m_base = nullptr;
            m_done = m_wanted = 0;
        }
        m_changed.wait(lock, [&] { return m_busy != base; });
    }

private:
    PagesAhead() = default;

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_base && m_wanted > m_done; });
            char* base = m_base;
            const size_t from = m_done;
            const size_t to = m_wanted;
            m_busy = base;
            lock.unlock();
#if defined(MADV_POPULATE_WRITE)
            const bool faulted = ::madvise(base + from, to - from, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
#else
            Q_UNUSED(from);
            Q_UNUSED(to);
            const bool faulted = false;
#endif
            lock.lock();
            m_busy = nullptr;
            m_unsupported = !faulted;   // a system without it: the writer faults its pages as before
            if (m_base == base)
                m_done = qMax(m_done, to);
            m_changed.notify_all();
            if (m_unsupported)
                return;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    char* m_base = nullptr;   // the buffer asked for
    size_t m_done = 0;        // faulted in, from its start
    size_t m_wanted = 0;
    char* m_busy = nullptr;   // the buffer being faulted in now
    bool m_thread = false;
    bool m_unsupported = false;
};

} // namespace

bool ReportText::Buffer::map(qsizetype size)
{
#if defined(MADV_HUGEPAGE)
    const size_t mapped = hugePages(size_t(size) + Huge);   // room to align the start
    if (Spare& kept = spare(); kept.map && kept.size >= mapped) {
        m_map = std::exchange(kept.map, nullptr);
        m_mapSize = std::exchange(kept.size, 0);
        m_data = hugeAligned(m_map);
        m_capacity = size;
        return true;
    }
    // A large report goes into huge pages where the system offers them: every 4 KB page of a
    // 36 MB text costs a fault and a table walk on its first touch, which on a virtual machine
    // cost more than reading the bytes. Not its first two megabytes, where most reports end: the
    // first fault of a huge page may wait for the system to make one, which took longer than
    // writing the whole alert report of a start.
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return false;
    m_map = p;
    m_mapSize = mapped;
    m_data = hugeAligned(p);
    ::madvise(m_data + Huge, mapped - Huge - size_t(m_data - static_cast<char*>(p)), MADV_HUGEPAGE);
    m_capacity = size;
    return true;
#else
    Q_UNUSED(size);
    return false;
#endif
}

void ReportText::Buffer::allocate(qsizetype size)
{
    reset();
    if (size <= 0)
        return;
    if (size >= 2 * 1024 * 1024 && map(size)) {
        m_size = size;
        return;
    }
    m_data = new char[size_t(size)];
    m_size = m_capacity = size;
}

bool ReportText::Buffer::reserve(qsizetype capacity)
{
    reset();
    if (capacity <= 0 || !map(capacity))
        return false;
    m_ahead = 0;
    return true;
}

bool ReportText::Buffer::append(const char* bytes, qsizetype size)
{
    if (size > m_capacity - m_size)
        return false;
    std::memcpy(m_data + m_size, bytes, size_t(size));
    m_size += size;
    if (m_ahead >= 0 && m_size + qsizetype(PagesAhead::Window) > m_ahead)
        faultAhead();
    return true;
}

void ReportText::Buffer::faultAhead()
{
    // The small pages the text starts in are the writer's own; past half of them the huge ones
    // follow, in whole huge pages, so that the system gives them as such.
    if (m_size < qsizetype(Huge / 2))
        return;
    const size_t room = m_mapSize - size_t(m_data - static_cast<char*>(m_map));
    m_ahead = qsizetype(qMin(room, hugePages(size_t(m_size) + PagesAhead::Window)));
    PagesAhead::instance().ask(m_data, size_t(m_ahead));
}

void ReportText::Buffer::swap(Buffer& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_map, other.m_map);
    std::swap(m_mapSize, other.m_mapSize);
    std::swap(m_ahead, other.m_ahead);
}

void ReportText::Buffer::reset()
{
    if (m_ahead > 0)
        PagesAhead::instance().forget(m_data);
#if defined(MADV_FREE)
    if (m_map && !spare().map) {
        // Kept for the next report; the pages used go back to the system whenever it needs them.
        const size_t used = hugePages(size_t(qMax(m_size, m_ahead)));
        if (used > 0)
            ::madvise(m_data, qMin(used, m_mapSize - size_t(m_data - static_cast<char*>(m_map))), MADV_FREE);
        spare() = Spare{m_map, m_mapSize};
        m_map = nullptr;
        m_data = nullptr;
    }
#endif
    if (m_map)
        ::munmap(m_map, m_mapSize);
    else
        delete[] m_data;
    m_map = nullptr;
    m_mapSize = 0;
    m_data = nullptr;
    m_size = m_capacity = 0;
    m_ahead = -1;
}

bool ReportText::open(const QString& path, std::shared_ptr<const Feed> kept)
{
    m_feed.reset();
    // Bytes once written stand for the file only while it is the same file, of the same size:
    // another program may have rewritten it since.
    const bool usable = kept
        && (kept->state == Feed::State::Writing
            || (kept->state == Feed::State::Ended && kept->written && kept->written->size == kept->bytes.size()
                && FileStamp::of(path) == kept->written));
    if (usable) {
        // Nothing to read back, only the index to build; of a report still being written what it
        // holds so far now, the rest at each loadMore().
        m_feed = std::move(kept);
        m_read = m_scanned = 0;
        m_eof = false;
        m_loaded = false;
        return true;
    }
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_bytes.allocate(qMin(m_file.size(), MaxBytes));
    m_read = m_scanned = 0;
    m_eof = m_bytes.isEmpty();
    m_loaded = false;
    if (m_eof) {
        m_file.close();
        m_loaded = true;
    }
    return true;
}

void ReportText::clear()
{
    m_file.close();
    m_bytes.reset();
    m_feed.reset();
    m_read = m_scanned = 0;
    m_eof = m_loaded = true;
    m_blockByte = {0};
    m_blockText = {0};
    m_lines = 1;
    m_lastByte = m_lastText = 0;
    m_starts = Starts{};
    m_lastLength = m_longest = 0;
}

void ReportText::readMore(qsizetype bytes)
{
    if (m_eof)
        return;
    if (m_feed) {
        // Nothing to copy: the bytes are where the writer put them.
        m_read = m_feed->bytes.size();
        if (m_feed->state != Feed::State::Writing)
            m_eof = true;
        return;
    }
    const qsizetype want = qMin(bytes, m_bytes.size() - m_read);
    const qint64 got = want > 0 ? m_file.read(m_bytes.data() + m_read, want) : 0;
    if (got > 0)
        m_read += qsizetype(got);
    // A file cut short since it was opened ends where its bytes end.
    if (got <= 0 || m_read == m_bytes.size()) {
        m_eof = true;
        m_bytes.truncate(m_read);
        m_file.close();
    }
}

bool ReportText::loadMore(qsizetype bytes)
{
    if (m_loaded)
        return false;
    if (m_feed) {
        readMore(bytes);
        takeWritersLines();
        const bool all = index(qMin(m_read, m_scanned + bytes));
        if (m_eof && m_scanned >= m_read)
            finishIndex();
        // While the writer is at it, everything it has given so far may be indexed: nothing
        // more to do until it gives more.
        return !m_loaded && !all;
    }
    if (!m_eof) {
        readMore(bytes);
        index(m_read);
    } else {
        index(qMin(m_read, m_scanned + bytes));
    }
    if (m_eof && m_scanned >= m_read)
        finishIndex();
    return !m_loaded;
}

void ReportText::loadAll()
{
    while (loadMore(MaxBytes)) {
    }
}

// Sixteen bytes at a time where the processor can.
const char* ReportText::lineEnd(const char* from, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - from >= 16; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask)
            return from + __builtin_ctz(unsigned(mask));
    }
#endif
    while (from < end && *from != '\r' && *from != '\n')
        ++from;
    return from;
}

namespace {

qsizetype nextLineEnd(const char* d, qsizetype from, qsizetype end)
{
    return ReportText::lineEnd(d + from, d + end) - d;
}

} // namespace

void ReportText::addLine(qsizetype byteStart)
{
    const qsizetype length = m_scanned - m_lastByte;
    m_longest = qMax(m_longest, length);
    m_lastByte = byteStart;
    m_lastText += length + 1;   // a line end of any kind is one character
    if (m_lines % Block == 0) {
        m_blockByte.push_back(Offset(m_lastByte));
        m_blockText.push_back(Offset(m_lastText));
    }
    ++m_lines;
}

const ReportText::Starts& ReportText::startsOf(qsizetype block) const
{
    const qsizetype count = qMin(Block, m_lines - block * Block);
    if (m_starts.block == block && m_starts.count == count)
        return m_starts;
    // The lines of the block are indexed already: each ends where the scan found its end.
    const char* d = data();
    qsizetype byte = m_blockByte[size_t(block)];
    qsizetype text = m_blockText[size_t(block)];
    for (qsizetype i = 0; i < count; ++i) {
        m_starts.byte[size_t(i)] = Offset(byte);
        m_starts.text[size_t(i)] = Offset(text);
        if (i + 1 == count)
            break;
        const qsizetype end = nextLineEnd(d, byte, m_scanned);
        const qsizetype next = end + (d[end] == '\r' && end + 1 < m_read && d[end + 1] == '\n' ? 2 : 1);
        text += end - byte + 1;
        byte = next;
    }
    m_starts.block = block;
    m_starts.count = count;
    return m_starts;
}

qsizetype ReportText::lineStart(qsizetype line) const
{
    if (line % Block == 0)
        return m_blockText[size_t(line / Block)];
    return startsOf(line / Block).text[size_t(line % Block)];
}

qsizetype ReportText::byteStart(qsizetype line) const
{
    if (line % Block == 0)
        return m_blockByte[size_t(line / Block)];
    return startsOf(line / Block).byte[size_t(line % Block)];
}


// The lines a writer counted as it wrote them, up to just before its last line end, which the
// scan then takes as any other: the state is the one the scan would have reached there.
void ReportText::takeWritersLines()
{
    const Feed::Lines& lines = m_feed->lines;
    if (!lines.counting || lines.ends == 0 || lines.bytes > m_read || lines.bytes - 2 <= m_scanned)
        return;
    m_lines = lines.ends;
    m_lastByte = lines.lastStart;
    m_lastText = lines.lastStart - (lines.ends - 1);   // every line end before it is a CR LF: one character
    m_longest = lines.longestBefore;
    m_scanned = lines.bytes - 2;
    const qsizetype blocks = (m_lines - 1) / Block + 1;
    for (auto b = qsizetype(m_blockByte.size()); b < blocks; ++b) {
        const quint32 start = lines.blockStarts[size_t(b)];
        m_blockByte.push_back(Offset(start));
        m_blockText.push_back(Offset(start - quint32(b * Block)));
    }
}

bool ReportText::index(qsizetype upTo)
{
    const char* d = data();
    qsizetype p = m_scanned;
    enum class Step { On, Waiting, Loaded };
    // The line end at `e` (p <= e < upTo), p then past it.
    auto endAt = [&](qsizetype e) {
        qsizetype next = e + 1;
        if (d[e] == '\r') {
            if (next < m_read) {
                if (d[next] == '\n')
                    ++next;
            } else if (!m_eof) {
                p = e;
                return Step::Waiting;   // its LF may come with the next piece
            }
        }
        if (next >= m_read) {
            if (!m_eof) {
                p = e;
                return Step::Waiting;   // whether another line follows is not known yet
            }
            // The final line end closes the last line.
            m_lastLength = e - m_lastByte;
            m_longest = qMax(m_longest, m_lastLength);
            m_scanned = m_read;
            m_loaded = true;
            return Step::Loaded;
        }
        m_scanned = e;
        addLine(next);
        p = next;
        return Step::On;
    };
    Step step = Step::On;
#if defined(__SSE2__)
    // Sixteen bytes at a time, every line end of them taken from one mask, the counts in registers:
    // a report's lines are short, fourteen million at a million orders. Only where more bytes
    // surely follow each line end of a block; the last few go one by one.
    {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        qsizetype lines = m_lines, lastByte = m_lastByte, lastText = m_lastText, longest = m_longest;
        while (upTo - p >= 16 && m_read - p >= 18) {
            const qsizetype block = p;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + block));
            const auto crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
            const auto lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
            unsigned ends = (crs | lfs) & ~((crs << 1) & lfs);   // an LF after a CR is the CR's
            while (ends) {
                const qsizetype e = block + __builtin_ctz(ends);
                ends &= ends - 1;
                const qsizetype next = e + 1 + qsizetype(d[e] == '\r' && d[e + 1] == '\n');
                const qsizetype length = e - lastByte;
                longest = qMax(longest, length);
                lastByte = next;
                lastText += length + 1;
                if (lines % Block == 0) {
                    m_blockByte.push_back(Offset(lastByte));
                    m_blockText.push_back(Offset(lastText));
                }
                ++lines;
            }
            p = qMax(block + 16, lastByte);
        }
        m_lines = lines;
        m_lastByte = lastByte;
        m_lastText = lastText;
        m_longest = longest;
    }
#endif
    while (step == Step::On && p < upTo) {
        const qsizetype e = nextLineEnd(d, p, upTo);
        if (e >= upTo) {
            p = upTo;
            break;
        }
        step = endAt(e);
    }
    if (step == Step::Loaded)
        return true;
    // Past upTo only by the LF of a CR LF that ended at it: taken, not a line end of its own.
    m_scanned = p;
    return step == Step::Waiting || m_scanned >= m_read;
}

void ReportText::finishIndex()
{
    if (!m_loaded) {
        m_lastLength = m_read - m_lastByte;
        m_longest = qMax(m_longest, m_lastLength);
        m_loaded = true;
    }
}

qsizetype ReportText::lineLength(qsizetype line) const
{
    if (line + 1 < lineCount())
        return lineStart(line + 1) - lineStart(line) - 1;
    return m_loaded ? m_lastLength : m_scanned - m_lastByte;
}

qsizetype ReportText::charCount() const
{
    return lineStart(lineCount() - 1) + lineLength(lineCount() - 1);
}

qsizetype ReportText::lineOf(qsizetype offset) const
{
    const Offset wanted = Offset(qBound<qsizetype>(0, offset, UINT_MAX));
    const auto block = std::upper_bound(m_blockText.begin(), m_blockText.end(), wanted);
    const qsizetype b = qMax<qsizetype>(0, qsizetype(block - m_blockText.begin()) - 1);
    const Starts& starts = startsOf(b);
    const auto at = std::upper_bound(starts.text.begin(), starts.text.begin() + starts.count, wanted);
    return b * Block + qMax<qsizetype>(0, qsizetype(at - starts.text.begin()) - 1);
}

QString ReportText::line(qsizetype line) const
{
    if (line < 0 || line >= lineCount())
        return QString();
    return AnsiText::decode(data() + byteStart(line), lineLength(line));
}

QString ReportText::text(qsizetype from, qsizetype to) const
{
    from = bound(0, from, charCount());
    to = qBound(from, to, charCount());
    QString out;
    out.reserve(to - from);
    for (qsizetype l = lineOf(from); l < lineCount(); ++l) {
        const qsizetype start = lineStart(l);
        if (start > to)
            break;
        const qsizetype a = qMax(from, start) - start;
        const qsizetype b = qMin(to, start + lineLength(l)) - start;
        if (b > a)
            out += AnsiText::decode(data() + byteStart(l) + a, b - a);
        if (start + lineLength(l) < to)
            out += u'\n';
    }
    return out;
}

QString ReportText::toPlainText() const
{
    return text(0, charCount());
}

qsizetype ReportText::byteOf(qsizetype offset) const
{
    const qsizetype l = lineOf(offset);
    return byteStart(l) + bound(0, offset - lineStart(l), lineLength(l));
}

qsizetype ReportText::charOf(qsizetype byte) const
{
    const Offset wanted = Offset(qBound<qsizetype>(0, byte, UINT_MAX));
    const auto block = std::upper_bound(m_blockByte.begin(), m_blockByte.end(), wanted);
    const qsizetype b = qMax<qsizetype>(0, qsizetype(block - m_blockByte.begin()) - 1);
    const Starts& starts = startsOf(b);
    const auto at = std::upper_bound(starts.byte.begin(), starts.byte.begin() + starts.count, wanted);
    const qsizetype i = qMax<qsizetype>(0, qsizetype(at - starts.byte.begin()) - 1);
    return qsizetype(starts.text[size_t(i)]) + byte - qsizetype(starts.byte[size_t(i)]);
}

qsizetype ReportText::find(const QString& needle, qsizetype from)
{
    QByteArray bytes;
    if (needle.isEmpty() || !canonicalNeedle(needle, &bytes))
        return -1;
    // A feed still being written is searched as far as it goes now.
    do
        readMore(MaxBytes);
    while (!m_eof && !m_feed);
    if (from > charCount())
        index(m_read);
    const qsizetype at = search(data(), byteOf(from), m_read, bytes);
    if (at < 0)
        return -1;
    // Indexed to the match's end, so that it can be selected before the rest is shown.
    if (m_scanned < at + bytes.size())
        index(qMin(m_read, at + bytes.size()));
    return charOf(at);
}
