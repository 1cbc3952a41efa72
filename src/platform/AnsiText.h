#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>
#include <memory>

// Text files as the program's other tools read them: Windows-1252, CRLF line ends. A character
// the encoding has no byte for is written as "?", as the system's own converters do; once a file
// is written, the unheld notice is told how many such characters it has, if any.
// Files are written without following a link in their place, and only over a regular file, so
// that nothing planted in a folder can redirect what the program writes.
// Failures raise VbError (53 file not found, 75 path or access).
namespace AnsiText {

QString readAll(const QString& path);
// The character of one byte, and a run of bytes as text: for readers that hold a file's bytes
// and decode only the part they show.
char16_t charOf(unsigned char byte);
QString decode(const char* bytes, qsizetype size);
// The one writer table: the Windows-1252 bytes of `text`, "?" for every character outside it (a
// surrogate pair is one character). Everything that leaves the program as Windows-1252 goes
// through it, so no text turns into the SUB byte some converters write instead.
// `unheld`, when given, grows by the number of characters that became "?".
QByteArray encode(QStringView text, qsizetype* unheld = nullptr);
// The text as a reader gets it back from a file: every character the encoding lacks is "?".
// Whatever is compared with a file's text is put through this first.
QString asWritten(QStringView text);
// Called once for each file written whose text held characters outside the encoding (the
// program shows unheldMessage); none by default. Returns the notice it replaces.
using UnheldNotice = std::function<void(const QString& path, qsizetype count)>;
UnheldNotice setUnheldNotice(UnheldNotice notice);
QString unheldMessage(const QString& path, qsizetype count);
QStringList readLines(const QString& path);   // CRLF, LF or CR; no empty line for a final line end
void writeAll(const QString& path, const QString& text);
void writeLines(const QString& path, const QStringList& lines);   // every line ends in CRLF
// As writeLines, but through a temporary file beside `path` that then takes its place: a reader
// sees the old file or the new one, never half of one, and a failed write leaves the old file.
void replaceLines(const QString& path, const QStringList& lines);

} // namespace AnsiText

// A streaming writer for large reports: lines are encoded and buffered as they come.
class AnsiTextWriter final
{
public:
    explicit AnsiTextWriter(const QString& path);   // truncates; raises 75 when it cannot (or the name is a link)
    // A writer not closed is abandoned: nothing more reaches the file, and no unheld notice is given.
    ~AnsiTextWriter();
    AnsiTextWriter(const AnsiTextWriter&) = delete;
    AnsiTextWriter& operator=(const AnsiTextWriter&) = delete;

    void write(const QString& text);
    void writeLine(const QString& text = QString());
    // Bytes that already are Windows-1252, as they are.
    void writeBytes(const char* bytes, std::size_t size)
    {
        // Inline: a report hands over a dozen short runs a record.
        if (size > m_capacity - m_used)
            return writeBytesPast(bytes, size);
        std::memcpy(m_buffer.get() + m_used, bytes, size);
        m_used += size;
    }
    void writeBlanks(std::size_t count);
    // Room for `size` more bytes, to be written straight into place; commit() takes them up to
    // `end`. Nothing else may be written in between.
    char* room(std::size_t size);
    void commit(const char* end) { m_used = std::size_t(end - m_buffer.get()); }
    // Characters that became "?" before they reached writeBytes, for the notice at close.
    void countUnheld(qsizetype count) { m_unheld += count; }
    // Past its first buffer the file is written behind the writer, on a thread of its own, in larger
    // buffers: for a long report. A failure is then raised by the next flush or the close.
    void writeBehind() { m_behind.wanted = true; }
    // Every byte is also handed to `copy` as it goes to the file.
    void copyTo(std::function<void(const char*, std::size_t)> copy) { m_copy = std::move(copy); }
    // What is buffered goes to the file and the copy now: the copy then holds every byte written.
    void flush()
    {
        flushBuffer();
        finishBehind();
    }
    // Bytes written so far, buffered ones included: where the next byte lands in the file.
    qsizetype written() const { return m_flushed + qsizetype(m_used); }
    // Raises 61 when what was written did not reach the disk, naming why ("the disk is full");
    // else tells the unheld notice.
    void close();
    // Gives up an unfinished file: closed and removed, nothing told.
    void discard();

private:
    QString m_path;
    int m_fd = -1;
    quint64 m_device = 0;   // of the file it opened
    quint64 m_inode = 0;
    // Kept between flushes, and not cleared when made: a short list touches only its start, where
    // clearing all of it was a third of writing one.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    qsizetype m_flushed = 0;
    qsizetype m_unheld = 0;
    std::function<void(const char*, std::size_t)> m_copy;
    // With writeBehind(): the buffer filled last, written while the writer fills the other.
    struct Behind
    {
        bool wanted = false;
        std::unique_ptr<char[]> buffer;
        std::size_t capacity = 0;
        int error = 0;
        bool inFlight = false;   // the thread's to change, under its lock
        bool started = false;    // a buffer handed over and not yet waited for
    };
    Behind m_behind;
    void finishBehind();
    void flushBuffer();
    void writeBytesPast(const char* bytes, std::size_t size);
    [[noreturn]] void failWrite(int error);
    void append(QStringView text);
};
