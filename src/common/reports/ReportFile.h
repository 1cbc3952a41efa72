#pragma once

#include "common/reports/ReportText.h"
#include "platform/AnsiText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

// The usual head of a report: company, break, title (and the lines right under it), break,
// [a block of its own and a break,] the date line, break, separator.
struct ReportHead
{
    ReportHead(QString company, QString title, QString dateFormat)
        : company(std::move(company))
        , title(std::move(title))
        , dateFormat(std::move(dateFormat))
    {
    }

    QString company;
    QString title;
    QString dateFormat;        // the main window's date format, e.g. "MM/DD/YYYY"
    QStringList underTitle;    // e.g. the screening reports' "Date Range (...) To (...)"
    QStringList beforeDate;    // e.g. the users list's protection line; a break follows it
    QString dateLabel = QStringLiteral("Report Date: ");
};

// What a finished report leaves for the viewer and its printout.
struct ReportOutput
{
    QString path;
    qint64 records = 0;
    int fontSize = 0;          // the last size set while writing; 0 when none was set
    std::shared_ptr<const ReportText::Feed> kept;   // with keepForViewer(): for ReportView::text
};

// The text file behind every list and screening report: "report.vlm" in the private temporary
// folder (or "dupe.vlm" for the duplicate list), Windows-1252 with CRLF, rewritten by each report.
// Lines go to disk as they are written, so a report of any length never sits in memory whole.
//
// Every failure raises VbError (75 when the file cannot be opened, 61 when it cannot be written),
// so a caller that catches it never goes on to show the previous report under the new title.
//
// The printout's type size is kept as data (the writer never touches a printer): the company
// line is meant for 12 points, everything from the title on for 9, and a report may change it per
// record; the last size set is the one the printout uses.
class ReportFile final
{
public:
    static constexpr int SeparatorWidth = 79;
    static constexpr int CompanyFontSize = 12;
    static constexpr int TextFontSize = 9;

    // A piece of a line: straight after what the line holds, or from a 1-based column. When the
    // line already reaches past that column, the piece starts at that column of the next line.
    struct Piece
    {
        template <typename T, typename = std::enable_if_t<std::is_constructible_v<QString, T>>>
        Piece(T&& text)   // implicit, so that lines read like the pieces they are made of
            : text(std::forward<T>(text))
        {
        }
        template <typename T, typename = std::enable_if_t<std::is_constructible_v<QString, T>>>
        Piece(int column, T&& text)
            : column(column < 1 ? 1 : column)
            , text(std::forward<T>(text))
        {
        }

        int column = 0;   // 0: no tab
        QString text;
    };
    template <typename T>
    static Piece tab(int column, T&& text)
    {
        return Piece(column, std::forward<T>(text));
    }

    // Where the tab rule puts a piece: on which of the lines the pieces make (0: the first) and
    // from which 1-based column. A line break inside a text ends its line; the rest of the text
    // is its own placed piece at column 1 of the next line.
    struct Placed
    {
        int line = 0;
        int column = 1;
        QString text;
    };
    // The rule alone, with no file: the pieces of one line laid from column 1. A printout that
    // styles some pieces draws each at its column; the file and plain printouts use lay().
    static QList<Placed> place(const QList<Piece>& pieces);
    // The same as text lines, blanks up to each piece's column, as the file gets them.
    static QStringList lay(const QList<Piece>& pieces);
    // Columns are counted in characters as they land in the file (one byte each in Windows-1252).
    static int columnsOf(QStringView text);

    // Where a report's own total lines stand in the foot.
    enum TotalsPlace { TotalsBeforeNoRecords, TotalsLast };

    explicit ReportFile(const QString& fileName = QStringLiteral("report.vlm"));
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    void writeHead(const ReportHead& head);
    // Breaks after the last record (the screening engine writes one, the lists two), the count
    // line, the report's own total lines, and "No Records Matching Query" when nothing was listed
    // (the invoice lists put their total after that line).
    void writeFoot(int breaks = 2, const QStringList& totals = {}, TotalsPlace place = TotalsBeforeNoRecords);

    void writeCompany(const QString& company);   // the printout size becomes 12
    void writeTitle(const QString& title);       // the printout size becomes 9
    void writeDateLine(const QString& label, const QString& dateFormat);   // label + today
    void writeCountLine();                       // "Total Number Of Records: (1,234)"
    void writeNoRecordsLine();                   // "No Records Matching Query"

    void writeLine(const QString& text = QString());
    void writeLine(std::initializer_list<Piece> pieces);
    void writeText(const QString& text);         // one line per piece of a multi-line text; "" writes none
    void writeBreak();                           // two empty lines
    void writeSeparator();

    void endRecord();                            // the separator, and the record is counted

    // The same lines from bytes that already are Windows-1252 (a byte is a column), for writers
    // of many records: no text is built per line. A piece is up to three runs (a label, a value
    // and a ")"), laid by the same tab rule, line breaks inside included.
    struct Bytes
    {
        Bytes(std::string_view a, std::string_view b = {}, std::string_view c = {})
            : runs{a, b, c}
        {
        }
        Bytes(int column, std::string_view a, std::string_view b = {}, std::string_view c = {})
            : column(column < 1 ? 1 : column)
            , runs{a, b, c}
        {
        }
        // The writer knows that no run holds a line break (AnsiRow::plain): they are copied without a look.
        Bytes& unbroken(bool known = true)
        {
            noBreak = known;
            return *this;
        }
        int column = 0;
        bool noBreak = false;
        std::string_view runs[3];
    };
    void writeBytesLine(std::initializer_list<Bytes> pieces);
    void writeBytesText(std::string_view text, bool unbroken = false);  // as writeText; see Bytes::unbroken
    void writeEmptyLine();
    void countUnheld(qsizetype count) { m_out.countUnheld(count); }   // see AnsiTextWriter

    // One work order of the short lists (due alerts, a unit's outstanding orders): its number and
    // dates, the unit, the description and any work completed, then endRecord().
    struct OrderEntry
    {
        QString orderId, dateEntered, dateCompleted;
        QString unitLabel, unit;
        QString description, workDone;
    };
    void writeOrderEntry(const OrderEntry& entry);
    void countRecord();                          // counts a record of a list without separators
    qint64 recordCount() const { return m_records; }

    void setFontSize(int points);
    int fontSize() const { return m_fontSize; }

    const QString& path() const { return m_path; }
    // Raises when the text did not reach the disk. A report not closed, or whose close fails, is
    // abandoned: its unfinished file is removed.
    ReportOutput close();
    // The bytes are kept as they are written, for the viewer that shows the report (kept(), and
    // ReportOutput::kept at the close), which then need not read them back. A viewer opened while
    // the report is still being written reads them as they come; until close() no other report
    // may rewrite the file. Such a report is long, as a rule: its file is written behind the
    // writer (AnsiTextWriter::writeBehind).
    void keepForViewer();
    std::shared_ptr<const ReportText::Feed> kept() const { return m_feed; }
    // Every line written so far reaches the file and the kept bytes now (for a viewer that shows
    // them before the end); raises as close() does.
    void flush();

    static QString separator();

private:
    void abandon();
    void writeLaid(const QStringList& lines);
    void endLine();
    void lineEnded()
    {
        if (m_lines)
            m_lines->ended(m_out.written());
    }
    void checkOpen() const;

    QString m_path;
    AnsiTextWriter m_out;
    std::shared_ptr<ReportText::Feed> m_feed;   // the kept bytes, while written
    ReportText::Feed::Lines* m_lines = nullptr;   // of m_feed, while its lines are counted
    qint64 m_records = 0;
    int m_fontSize = 0;
    bool m_closed = false;
};
