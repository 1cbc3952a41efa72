#include "common/reports/ReportFile.h"

#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/VbFormat.h"

namespace {

constexpr long BadFileNameOrNumber = 52;

// Columns are counted in characters as they land in the file: one byte each in Windows-1252.
int columnsOf(QStringView text)
{
    int n = 0;
    for (const QChar c : text) {
        if (!c.isLowSurrogate())
            ++n;
    }
    return n;
}

} // namespace

ReportFile::ReportFile(const QString& fileName)
    : m_path(Environment::tempFile(fileName))
    , m_out(m_path)
{
}

ReportFile::~ReportFile() = default;

void ReportFile::writeHead(const ReportHead& head)
{
    writeCompany(head.company);
    writeBreak();
    writeTitle(head.title);
    for (const QString& line : head.underTitle)
        writeLine(line);
    writeBreak();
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
    writeLine(QStringLiteral("Total Number Of Records: (") + Vb::format(double(m_records), QStringLiteral("###,##0")) + u')');
}

void ReportFile::writeNoRecordsLine()
{
    writeLine(QStringLiteral("No Records Matching Query"));
}

void ReportFile::writeLine(const QString& text)
{
    putText(text);
    endLine();
}

void ReportFile::writeLine(std::initializer_list<Piece> pieces)
{
    for (const Piece& piece : pieces)
        put(piece);
    endLine();
}

void ReportFile::writeText(const QString& text)
{
    if (!text.isEmpty())
        writeLine(text);   // every line break in it ends a line of the file
}

void ReportFile::writeBreak()
{
    endLine();
    endLine();
}

void ReportFile::writeSeparator()
{
    writeLine(separator());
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
        m_closed = true;
        m_out.close();
    }
    return ReportOutput{m_path, m_records, m_fontSize};
}

QString ReportFile::separator()
{
    return QString(SeparatorWidth, u'_');
}

void ReportFile::put(const Piece& piece)
{
    if (piece.column > 0) {
        if (m_column > piece.column)
            endLine();
        if (m_column < piece.column) {
            checkOpen();
            m_out.write(QString(piece.column - m_column, u' '));
            m_column = piece.column;
        }
    }
    putText(piece.text);
}

void ReportFile::putText(const QString& text)
{
    checkOpen();
    // A CR LF, a lone CR or a lone LF inside a text ends a line, so the file keeps CRLF throughout.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        const QStringView piece = QStringView(text).mid(start, i - start);
        m_out.write(piece.toString());
        endLine();
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start == 0) {
        m_out.write(text);
        m_column += columnsOf(text);
    } else {
        const QStringView rest = QStringView(text).mid(start);
        m_out.write(rest.toString());
        m_column += columnsOf(rest);
    }
}

void ReportFile::endLine()
{
    checkOpen();
    m_out.writeLine();
    m_column = 1;
}

void ReportFile::checkOpen() const
{
    if (m_closed)
        raiseVbError(BadFileNameOrNumber, QStringLiteral("Bad file name or number: %1 is already closed.").arg(m_path));
}
