/*
 * Writes a report's text file line by line through an AnsiTextWriter, laying pieces at tab columns
 * and counting records for the foot. Text lines go through place() and lay(), which split on line
 * breaks and pad with blanks before the writer encodes them; writeBytesLine applies the same tab
 * rule directly to Windows-1252 bytes. Every line end goes through lineEnded(), which reports the
 * writer's position to the feed's line count when keepForViewer() began counting at an empty file.
 * keepForViewer() also copies written bytes into a feed and marks the path as being written, so
 * another ReportFile on that path raises until close() or abandon() removes it. Writing a line
 * after close() raises error 52.
 */
#include "common/reports/ReportFile.h"

#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"

#include <QSet>

#include <cstring>
#include <string>

namespace {

// Raised by checkOpen() when a line is written after close().
constexpr long BadFileNameOrNumber = 52;

// The files whose kept bytes are being written: a report whose start is already shown is not
// cut short by another writer.
QSet<QString>& beingWritten()
{
    // A function-local static, so one set is shared by every ReportFile of the program.
    static QSet<QString> paths;
    return paths;
}

QString notBeingWritten(const QString& path)
{
    // Checked in the constructor's initializer list, before m_out, which is declared after m_path,
    // opens the file.
    if (beingWritten().contains(path))
        raiseVbError(VbError::PathFileAccess,
                     QStringLiteral("Path/File access error: %1 (another report is still being written to it)").arg(path));
    return path;
}

} // namespace

ReportFile::ReportFile(const QString& fileName)
    : m_path(notBeingWritten(Environment::tempFile(fileName)))
    , m_out(m_path)
{
}

void ReportFile::keepForViewer()
{
    auto feed = std::make_shared<ReportText::Feed>();
    // When the viewer's buffer cannot be reserved, no feed is made: kept() stays null and the
    // report is written as if this were never called.
    if (!feed->bytes.reserve(ReportText::MaxBytes))
        return;
    m_feed = std::move(feed);
    // Every line end this file writes is its CR LF: counted here, not looked for again.
    if (m_out.written() == 0) {
        m_feed->lines.counting = true;
        m_lines = &m_feed->lines;
    }
    beingWritten().insert(m_path);
    m_out.writeBehind();
    m_out.copyTo([this](const char* bytes, std::size_t size) {
        // Past what a viewer holds it shows the start, as it would of the file read back.
        ReportText::Buffer& kept = m_feed->bytes;
        // The append is capped at the room left: with capacity 100 and 95 held, a 20-byte chunk
        // keeps 5, and later chunks keep nothing.
        kept.append(bytes, qMin(qsizetype(size), kept.capacity() - kept.size()));
    });
}

ReportFile::~ReportFile()
{
    if (!m_closed)
        abandon();
}

void ReportFile::abandon()
{
    m_lines = nullptr;
    // The callback captures this, so it is cleared before anything else happens to the writer.
    m_out.copyTo({});   // the writer outlives the kept bytes
    // Whatever the file or a viewer has of it is not the report.
    m_out.discard();
    // Only keepForViewer() inserts the path, so only a report with a feed removes it.
    if (m_feed) {
        m_feed->state = ReportText::Feed::State::Failed;
        beingWritten().remove(m_path);
    }
}

void ReportFile::flush()
{
    checkOpen();
    m_out.flush();
}

void ReportFile::writeHead(const ReportHead& head)
{
    writeCompany(head.company);
    writeBreak();
    writeTitle(head.title);
    for (const QString& line : head.underTitle)
        writeLine(line);
    writeBreak();
    // The block and its break appear only when there are lines to write.
    if (!head.beforeDate.isEmpty()) {
        for (const QString& line : head.beforeDate)
            writeLine(line);
        writeBreak();
    }
    writeDateLine(head.dateLabel, head.dateFormat);
    writeBreak();
    writeSeparator();
}

void ReportFile::writeFoot(int breaks, const QStringList& totals, TotalsPlace place)
{
    for (int i = 0; i < breaks; ++i)
        writeBreak();
    writeCountLine();
    // With no records, TotalsBeforeNoRecords gives count, totals, "No Records…"; TotalsLast gives
    // count, "No Records…", totals.
    if (place == TotalsBeforeNoRecords) {
        for (const QString& line : totals)
            writeLine(line);
    }
    if (m_records == 0)
        writeNoRecordsLine();
    if (place == TotalsLast) {
        for (const QString& line : totals)
            writeLine(line);
    }
}

void ReportFile::writeCompany(const QString& company)
{
    setFontSize(CompanyFontSize);
    writeLine(company);
}

void ReportFile::writeTitle(const QString& title)
{
    setFontSize(TextFontSize);
    writeLine(title);
}

void ReportFile::writeDateLine(const QString& label, const QString& dateFormat)
{
    // The main window always holds a pattern; an empty one still gives a date, in the default order.
    const QString pattern = dateFormat.isEmpty() ? QStringLiteral("MM/DD/YYYY") : dateFormat;
    writeLine(label + Vb::formatDate(Clock::today(), pattern));
}

void ReportFile::writeCountLine()
{
    // 1234 records print as "(1,234)".
    writeLine(QStringLiteral("Total Number Of Records: (") + Vb::format(double(m_records), QStringLiteral("###,##0")) + u')');
}

void ReportFile::writeNoRecordsLine()
{
    writeLine(QStringLiteral("No Records Matching Query"));
}

void ReportFile::writeLine(const QString& text)
{
    writeLaid(lay({Piece(text)}));
}

void ReportFile::writeLine(std::initializer_list<Piece> pieces)
{
    writeLaid(lay(QList<Piece>(pieces)));
}

void ReportFile::writeText(const QString& text)
{
    if (!text.isEmpty())
        writeLine(text);   // every line break in it ends a line of the file
}

void ReportFile::writeBytesLine(std::initializer_list<Bytes> pieces)
{
    checkOpen();
    static constexpr char LineEnd[] = "\r\n";
    // Columns are 1-based bytes, so an empty line has reached column 1.
    std::size_t reached = 1;   // the next free column of the line
    for (const Bytes& piece : pieces) {
        if (piece.column > 0) {
            const auto column = std::size_t(piece.column);
            // A column the line has already passed starts a new line: with reached 35 and column
            // 30, a CR LF comes first, then 29 blanks.
            if (reached > column) {
                m_out.writeBytes(LineEnd, 2);
                lineEnded();
                reached = 1;
            }
            if (column > reached) {
                m_out.writeBlanks(column - reached);
                reached = column;
            }
        }
        for (const std::string_view run : piece.runs) {
            if (run.empty())
                continue;
            // Runs known to hold no break are copied without a scan.
            if (piece.noBreak) {
                m_out.writeBytes(run.data(), run.size());
                reached += run.size();
                continue;
            }
            const char* p = run.data();
            const char* end = p + run.size();
            const char* from = p;
            // Each break that ReportText::lineEnd finds ends a file line with CR LF, and the next
            // byte starts at column 1.
            for (; (p = ReportText::lineEnd(p, end)) != end; ++p) {
                m_out.writeBytes(from, std::size_t(p - from));
                m_out.writeBytes(LineEnd, 2);
                lineEnded();
                reached = 1;
                // A CR LF pair is one break, not two lines.
                if (*p == '\r' && p + 1 != end && p[1] == '\n')
                    ++p;
                from = p + 1;
            }
            m_out.writeBytes(from, std::size_t(end - from));
            // Only the bytes after the last break count toward the column.
            reached += std::size_t(end - from);
        }
    }
    // Every byte line ends with CR LF, even when it is empty.
    m_out.writeBytes(LineEnd, 2);
    lineEnded();
}

void ReportFile::writeBytesText(std::string_view text, bool unbroken)
{
    if (!text.empty())
        writeBytesLine({Bytes(text).unbroken(unbroken)});
}

void ReportFile::writeEmptyLine()
{
    endLine();
}

void ReportFile::writeBreak()
{
    endLine();
    endLine();
}

void ReportFile::writeSeparator()
{
    // Once per record of every report: straight as bytes.
    static const std::string Rule = std::string(SeparatorWidth, '_') + "\r\n";
    checkOpen();
    m_out.writeBytes(Rule.data(), Rule.size());
    lineEnded();
}

void ReportFile::endRecord()
{
    writeSeparator();
    countRecord();
}

void ReportFile::writeOrderEntry(const OrderEntry& e)
{
    writeLine({QStringLiteral("Work Order # ") + e.orderId, tab(30, QStringLiteral("Date Entered = ") + e.dateEntered),
               tab(60, QStringLiteral("Date Completed = ") + e.dateCompleted)});
    writeLine(e.unitLabel + QStringLiteral(" (") + e.unit + u')');
    writeBreak();
    writeLine(QStringLiteral("Description:"));
    writeBreak();
    writeText(e.description);
    if (!e.workDone.isEmpty()) {
        writeBreak();
        writeLine(QStringLiteral("Work Completed:"));
        writeBreak();
        writeText(e.workDone);
    }
    endRecord();
}

void ReportFile::countRecord()
{
    ++m_records;
}

void ReportFile::setFontSize(int points)
{
    m_fontSize = points;
}

ReportOutput ReportFile::close()
{
    if (!m_closed) {
        // Set before the close, so that after a failed close the destructor does not abandon again
        // and later writes raise.
        m_closed = true;
        try {
            m_out.close();
        } catch (const VbError&) {
            abandon();
            throw;
        }
        // No more bytes reach the feed once the file is closed.
        m_out.copyTo({});
        if (m_feed) {
            // The file's stamp goes into the feed before it is marked Ended.
            m_feed->written = FileStamp::of(m_path);
            m_feed->state = ReportText::Feed::State::Ended;
            beingWritten().remove(m_path);
        }
    }
    // Repeated calls return the same output without closing again.
    return ReportOutput{m_path, m_records, m_fontSize, m_feed};
}

QString ReportFile::separator()
{
    return QString(SeparatorWidth, u'_');
}

int ReportFile::columnsOf(QStringView text)
{
    int n = 0;
    for (const QChar c : text) {
        // A character outside the BMP is two UTF-16 units but one column: "a😀" counts 2.
        if (!c.isLowSurrogate())
            ++n;
    }
    return n;
}

QList<ReportFile::Placed> ReportFile::place(const QList<Piece>& pieces)
{
    QList<Placed> out;
    int line = 0;
    int next = 1;   // the next free column of the line
    for (const Piece& piece : pieces) {
        int column = next;
        if (piece.column > 0) {
            // Only a column already passed moves to the next line. "Work Order # 12345" reaches
            // column 19, so tab(30) stays on the same line.
            if (next > piece.column)
                ++line;
            column = piece.column;
        }
        // A CR LF, a lone CR or a lone LF inside a text ends a line, so the file keeps CRLF throughout.
        const QString& text = piece.text;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c != u'\r' && c != u'\n')
                continue;
            // Each break closes the text so far as its own placed piece, and the rest goes to
            // column 1 of the following line.
            out.append(Placed{line, column, text.mid(start, i - start)});
            ++line;
            column = 1;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        // Without a break, the whole text is placed as it is.
        const QString rest = start == 0 ? text : text.mid(start);
        out.append(Placed{line, column, rest});
        // The next free column follows on from the last part placed.
        next = column + columnsOf(rest);
    }
    return out;
}

QStringList ReportFile::lay(const QList<Piece>& pieces)
{
    QStringList lines;
    int reached = 1;   // the next free column of the last line
    for (const Placed& p : place(pieces)) {
        // Lines are added until the piece's line exists, and each new line starts at column 1.
        while (lines.size() <= p.line) {
            lines.append(QString());
            reached = 1;
        }
        QString& line = lines.last();
        // Blanks fill the line up to the piece's column.
        if (p.column > reached)
            line += QString(p.column - reached, u' ');
        line += p.text;
        reached = qMax(reached, p.column) + columnsOf(p.text);
    }
    // No pieces still give one empty line, so writeLine() writes a blank line.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

void ReportFile::writeLaid(const QStringList& lines)
{
    checkOpen();
    for (const QString& line : lines) {
        // The writer encodes the text, then endLine() adds CR LF and reports the line end.
        m_out.write(line);
        endLine();
    }
}

void ReportFile::endLine()
{
    checkOpen();
    m_out.writeBytes("\r\n", 2);
    lineEnded();
}

void ReportFile::checkOpen() const
{
    if (m_closed)
        raiseVbError(BadFileNameOrNumber, QStringLiteral("Bad file name or number: %1 is already closed.").arg(m_path));
}
