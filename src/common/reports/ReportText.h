#pragma once

#include "platform/FileStamp.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <climits>
#include <deque>
#include <memory>
#include <optional>

// The text of a report file, held as the file's bytes: read once, in pieces, with an index of
// where each line starts built as the pieces come; a line is decoded from Windows-1252 only when
// it is asked for. Offsets are character offsets into the text as a text box shows it: CRLF, CR
// and LF each end a line and count as one character, and the final line end closes the last line
// without opening another. A report of a million lines costs its bytes and an eighth of a byte a
// line: the index keeps where every 64th line starts, and finds the lines between in the bytes.
class ReportText final
{
public:
    static constexpr qsizetype Block = 64;   // lines a block of the index holds

    // The file's bytes; a large file's in a mapping of their own, past its first two megabytes in
    // huge pages where the system has them.
    class Buffer final
    {
    public:
        Buffer() = default;
        ~Buffer() { reset(); }
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        void allocate(qsizetype size);
        // An empty buffer that append() fills, up to `capacity` bytes, in one mapping that is
        // only paid for as it fills; false when there is none. Past its first megabyte its pages
        // are faulted in a huge page or two ahead of what it holds, off the caller's thread.
        bool reserve(qsizetype capacity);
        bool append(const char* bytes, qsizetype size);   // false, and nothing added, past the capacity
        void reset();
        void truncate(qsizetype size) { m_size = qMin(m_size, size); }
        qsizetype capacity() const { return m_capacity; }
        void swap(Buffer& other) noexcept;
        char* data() { return m_data; }
        const char* constData() const { return m_data; }
        qsizetype size() const { return m_size; }
        bool isEmpty() const { return m_size == 0; }

    private:
        bool map(qsizetype size);
        void faultAhead();
        char* m_data = nullptr;
        qsizetype m_size = 0;
        qsizetype m_capacity = 0;
        void* m_map = nullptr;   // a mapping of its own, m_data within it
        size_t m_mapSize = 0;
        qsizetype m_ahead = -1;   // of a reserved buffer: how far its pages were asked to be faulted in
    };

    // The bytes a writer keeps of its report for the viewer (ReportFile::keepForViewer), handed
    // to open() instead of the file being read back. The writer appends and, when it is done,
    // says how it ended and which file it left; a viewer in the same thread reads what is there
    // between the writer's steps. The buffer is one mapping that never moves while it fills, so
    // what was read stays where it was.
    struct Feed
    {
        enum class State { Writing, Ended, Failed };
        // The writer's own count of the lines it ends, each with a CR LF and the only CR or LF in
        // its bytes: the viewer takes it up to `bytes` instead of looking for the line ends again.
        struct Lines
        {
            // A line end was written; `next` is where the line after it starts.
            void ended(qsizetype next)
            {
                const qsizetype length = next - 2 - start;
                longestBefore = longest;
                longest = qMax(longest, length);
                lastStart = start;
                start = bytes = next;
                if (++ends % Block == 0)
                    blockStarts.push_back(quint32(next));
            }
            bool counting = false;
            qsizetype bytes = 0;           // up to the last line end counted, and past it
            qsizetype ends = 0;
            qsizetype start = 0;           // of the line being written
            qsizetype lastStart = 0;       // of the line the last end closed
            qsizetype longest = 0;         // of the lines ended
            qsizetype longestBefore = 0;   // of those before the last
            std::deque<quint32> blockStarts{0};   // where lines 0, Block, 2 Block, ... start
        };
        Buffer bytes;
        State state = State::Writing;
        std::optional<FileStamp> written;   // once Ended: the file they are the bytes of
        Lines lines;
    };
    static constexpr qsizetype MaxBytes = INT_MAX;   // offsets are 32-bit; a longer file shows its start

    // The first CR or LF in [from, end), or end: the writer and the index look for line ends alike.
    static const char* lineEnd(const char* from, const char* end);

    ReportText() = default;
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    // Starts reading `path`; false when it cannot be opened (the text stays empty). With a
    // writer's `kept` bytes it reads those instead: while they are being written, or once
    // written as long as the file is still the one they were written to.
    bool open(const QString& path, std::shared_ptr<const Feed> kept = {});
    // Reads and indexes about `bytes` more of the file; true while some remain that can be read
    // now (of a feed still being written: until what it holds so far is indexed).
    bool loadMore(qsizetype bytes);
    // All there is: of a feed still being written, what it holds so far.
    void loadAll();
    // Every line indexed, the end of the text known (never while the writer is still at it).
    bool isLoaded() const { return m_loaded; }
    bool isBeingWritten() const { return m_feed && m_feed->state == Feed::State::Writing; }
    // Gives the bytes and the index back: an empty text.
    void clear();

    // What is indexed so far: every line once loaded, the whole lines read until then.
    qsizetype lineCount() const { return m_lines; }
    qsizetype charCount() const;
    qsizetype lineStart(qsizetype line) const;
    qsizetype lineLength(qsizetype line) const;
    qsizetype lineOf(qsizetype offset) const;   // the line holding the offset (a line end belongs to its line)
    qsizetype longestLine() const { return m_longest; }

    QString line(qsizetype line) const;
    QString text(qsizetype from, qsizetype to) const;   // lines joined by '\n'
    QString toPlainText() const;

    // The first place at or after `from` where `needle` stands, without regard to case, or -1.
    // It searches the bytes themselves and indexes only as far as the match; with no match it
    // reads the rest of the file (of a feed still being written: it searches what is there).
    qsizetype find(const QString& needle, qsizetype from);

private:
    using Offset = quint32;

    void readMore(qsizetype bytes);
    void takeWritersLines();
    bool index(qsizetype upTo);   // true when it reached the end of the bytes read
    void finishIndex();
    void addLine(qsizetype byteStart);
    qsizetype byteOf(qsizetype offset) const;
    qsizetype charOf(qsizetype byte) const;
    const char* data() const { return m_feed ? m_feed->bytes.constData() : m_bytes.constData(); }

    QFile m_file;
    Buffer m_bytes;
    std::shared_ptr<const Feed> m_feed;   // in place of the file and m_bytes, while it is read
    qsizetype m_read = 0;       // bytes read so far
    qsizetype m_scanned = 0;    // bytes indexed so far
    bool m_eof = true;
    bool m_loaded = true;

    // Per block of lines: where its first line starts in the bytes and in the text. In pieces,
    // not one array: growing never holds an old and a new copy at once.
    // Where the lines of one block start, found in the bytes; the last block asked for is kept.
    struct Starts
    {
        qsizetype block = -1;
        qsizetype count = 0;
        std::array<Offset, Block> byte{};
        std::array<Offset, Block> text{};
    };
    const Starts& startsOf(qsizetype block) const;
    qsizetype byteStart(qsizetype line) const;

    std::deque<Offset> m_blockByte{0};   // of lines 0, Block, 2 Block, ...
    std::deque<Offset> m_blockText{0};
    qsizetype m_lines = 1;
    qsizetype m_lastByte = 0;   // where the last line starts, in the bytes and in the text
    qsizetype m_lastText = 0;
    mutable Starts m_starts;
    qsizetype m_lastLength = 0;   // of the last line, once loaded
    qsizetype m_longest = 0;
};
