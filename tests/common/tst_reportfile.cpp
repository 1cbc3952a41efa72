/*
 * Checks the report writer against exact file contents: each test builds a ReportFile in a fresh
 * temporary folder with the clock fixed, writes heads, tabbed lines, texts and foots, closes it,
 * and compares the file's bytes or decoded lines with what is expected. Column placement is
 * checked twice, once through the static lay and place rules and once through a written file. The
 * byte-oriented writing calls are checked against the text ones for identical output. Other tests
 * cover the VbError failures, streaming to disk, and a ReportText viewer that reads the writer's
 * kept bytes while the report is still being written. A ReportFile built with no name writes
 * report.vlm in the folder init sets, so init must run first.
 */
#include "common/reports/ReportFile.h"

#include "platform/AnsiText.h"
#include "platform/Environment.h"
#include "platform/VbError.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The company line each head starts with, shared by the writing calls and the expected outputs.
const QString Company = QStringLiteral("HARBOR VIEW MANAGEMENT");
// Seventy-nine underscores: the rule that closes the head and that endRecord writes after each
// record, as frame's expected bytes show.
const QString Rule = QString(79, u'_');

// One work order as frame writes it; an empty completed date leaves its label bare, and an empty
// description writes no line.
struct Order
{
    QString id, entered, completed, unit, description;
};

// Ids of one, two and three digits make the padding to column 24 differ: "Work Order # 7" is 14
// characters, so 9 spaces follow it, while "Work Order # 123" is 16, so 7 follow. The second
// description holds a CR LF and so becomes two lines.
const QList<Order> ThreeOrders = {
    {QStringLiteral("7"), QStringLiteral("12/01/2026"), QString(), QStringLiteral("101"), QStringLiteral("LEAKING FAUCET")},
    {QStringLiteral("12"), QStringLiteral("12/02/2026"), QStringLiteral("12/03/2026"), QStringLiteral("2B"),
     QStringLiteral("REPLACE FILTER\r\nCHECK THERMOSTAT")},
    {QStringLiteral("123"), QStringLiteral("12/04/2026"), QString(), QStringLiteral("PH-3"), QString()},
};

} // namespace

// QtTest runs each private slot as a test, calling init before it and cleanup after it; a slot
// named x_data supplies the rows that x is run once for.
class TestReportFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void frame_data();
    void frame();
    void head_data();
    void head();
    void foot_data();
    void foot();
    void tabToColumn_data();
    void tabToColumn();
    void multiLineText_data();
    void multiLineText();
    void windows1252RoundTrip();
    void printoutFontSize();
    void unwritableReportRaises();
    void bytesLinesAsTexts_data();
    void bytesLinesAsTexts();
    void writingAfterCloseRaises();
    void largeReportStreamsToDisk();
    void aViewerReadsTheReportAsItIsWritten();
    void anUnfinishedReportEndsItsFeed();
    void keptLinesAreTheFilesLines();
    void keptBytesOfARewrittenFileAreNotShown_data();
    void keptBytesOfARewrittenFileAreNotShown();

private:
    // A new folder for every test, so a file left by one test never reaches the next.
    std::unique_ptr<QTemporaryDir> m_temp;
    // The path a ReportFile built with no name writes to, because init points the temporary folder
    // here.
    QString reportPath() const { return m_temp->filePath(QStringLiteral("report.vlm")); }
    // The file's lines decoded by AnsiText, without their line breaks, so tests can compare text
    // instead of bytes.
    QStringList reportLines() const { return AnsiText::readLines(reportPath()); }
};

void TestReportFile::init()
{
    // Replaced on every run; the old folder is removed when the pointer lets it go.
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    // Every ReportFile in these tests resolves its name under this folder.
    Environment::setTempFolder(m_temp->path());
    // A day below 13 tells day and month apart.
    Clock::setFixed(QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
}

void TestReportFile::cleanup()
{
    // Undoes init's settings before the folder is removed, so no later test sees the fixed clock
    // or a folder that is gone.
    Clock::setFixed(QDateTime());
    Environment::setTempFolder(QString());
    m_temp.reset();
}

void TestReportFile::frame_data()
{
    QTest::addColumn<int>("orders");
    QTest::addColumn<QByteArray>("expected");

    // Company, two blank lines, title, two blank lines, the date from the fixed clock in
    // MM/DD/YYYY, two blank lines, then the rule: ten lines in all.
    const QByteArray head = "HARBOR VIEW MANAGEMENT\r\n"
                            "\r\n\r\n"
                            "Complete list of ALL Outstanding Work Orders\r\n"
                            "\r\n\r\n"
                            "Report Date: 12/05/2026\r\n"
                            "\r\n\r\n"
                            + Rule.toLatin1() + "\r\n";
    const QByteArray rule = Rule.toLatin1() + "\r\n";

    // With no records the foot writes four blank lines, the count and the no-records line.
    QTest::newRow("empty") << 0
                           << head + "\r\n\r\n\r\n\r\n"
                                     "Total Number Of Records: (0)\r\n"
                                     "No Records Matching Query\r\n";
    // An empty completed date still leaves the space after "=". The order with no description goes
    // straight from its unit line to the rule, and with records present the foot has no no-records
    // line.
    QTest::newRow("three records")
        << 3
        << head + "Work Order # 7         Date Entered = 12/01/2026    Date Completed = \r\n"
                  "Unit Number:(101)\r\n"
                  "LEAKING FAUCET\r\n"
               + rule
               + "Work Order # 12        Date Entered = 12/02/2026    Date Completed = 12/03/2026\r\n"
                 "Unit Number:(2B)\r\n"
                 "REPLACE FILTER\r\n"
                 "CHECK THERMOSTAT\r\n"
               + rule
               + "Work Order # 123       Date Entered = 12/04/2026    Date Completed = \r\n"
                 "Unit Number:(PH-3)\r\n"
               + rule
               + "\r\n\r\n\r\n\r\n"
                 "Total Number Of Records: (3)\r\n";
}

void TestReportFile::frame()
{
    QFETCH(int, orders);
    QFETCH(QByteArray, expected);

    // An older, longer report is there: the new one replaces it whole.
    AnsiText::writeAll(reportPath(), QString(5000, u'X'));

    ReportFile file;
    QCOMPARE(file.path(), reportPath());
    file.writeHead({Company, QStringLiteral("Complete list of ALL Outstanding Work Orders"), QStringLiteral("MM/DD/YYYY")});
    // The first `orders` entries, so the rows write zero or all three orders.
    for (const Order& o : ThreeOrders.mid(0, orders)) {
        // Tab columns count from 1: column 24 means 23 characters come before the piece, and 53
        // means 52.
        file.writeLine({"Work Order # " + o.id, ReportFile::tab(24, "Date Entered = " + o.entered),
                        ReportFile::tab(53, "Date Completed = " + o.completed)});
        file.writeLine("Unit Number:(" + o.unit + ")");
        // The description is split at its line breaks; an empty one adds nothing.
        file.writeText(o.description);
        // Writes the rule and counts one record, which close reports in `records`.
        file.endRecord();
    }
    file.writeFoot();
    // Closing gives the path written and the number of records counted.
    const ReportOutput written = file.close();

    QCOMPARE(written.path, reportPath());
    QCOMPARE(written.records, qint64(orders));
    QCOMPARE(bytesOf(reportPath()), expected);
}

void TestReportFile::head_data()
{
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("dateLabel");
    QTest::addColumn<QStringList>("underTitle");
    QTest::addColumn<QStringList>("beforeDate");
    QTest::addColumn<QStringList>("expected");

    const QString title = QStringLiteral("TITLE");
    // Day 5 of month 12 reads 05/12/2026 here and 12/05/2026 in the other rows, so a swapped
    // format would fail.
    QTest::newRow("day first") << QStringLiteral("DD/MM/YYYY") << QStringLiteral("Report Date: ") << QStringList()
                               << QStringList()
                               << QStringList{Company, "", "", title, "", "", "Report Date: 05/12/2026", "", "", Rule};
    // Lines under the title take the place just after it, ahead of the two blank lines.
    QTest::newRow("date range under the title")
        << QStringLiteral("MM/DD/YYYY") << QStringLiteral("Report Date: ")
        << QStringList{QStringLiteral("Date Range (12/01/2026) To (12/31/2026)")} << QStringList()
        << QStringList{Company, "", "", title, "Date Range (12/01/2026) To (12/31/2026)", "", "",
                       "Report Date: 12/05/2026", "", "", Rule};
    // A block before the date sits between two pairs of blank lines.
    QTest::newRow("a block before the date")
        << QStringLiteral("MM/DD/YYYY") << QStringLiteral("Report Date: ") << QStringList()
        << QStringList{QStringLiteral("User & Password Protection is Turned ON")}
        << QStringList{Company, "", "", title, "", "", "User & Password Protection is Turned ON", "", "",
                       "Report Date: 12/05/2026", "", "", Rule};
    // The label before the date can be replaced; the date itself keeps the format.
    QTest::newRow("phone list label") << QStringLiteral("MM/DD/YYYY") << QStringLiteral("Date: ") << QStringList()
                                      << QStringList()
                                      << QStringList{Company, "", "", title, "", "", "Date: 12/05/2026", "", "", Rule};
}

void TestReportFile::head()
{
    QFETCH(QString, dateFormat);
    QFETCH(QString, dateLabel);
    QFETCH(QStringList, underTitle);
    QFETCH(QStringList, beforeDate);
    QFETCH(QStringList, expected);

    ReportFile file;
    // Built with company, title and date format; the optional lines and the label are set
    // afterwards.
    ReportHead head(Company, QStringLiteral("TITLE"), dateFormat);
    head.underTitle = underTitle;
    head.beforeDate = beforeDate;
    head.dateLabel = dateLabel;
    file.writeHead(head);
    file.close();
    QCOMPARE(reportLines(), expected);
}

void TestReportFile::foot_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("breaks");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<bool>("totalsLast");
    QTest::addColumn<QStringList>("expected");

    // Each break is two blank lines: 1 gives two and 2 gives four, which matches the four blank
    // lines of frame's default foot.
    const QString none = QStringLiteral("No Records Matching Query");
    QTest::newRow("screening, man hours, none") << 0 << 1 << QStringList{QStringLiteral("Total Man Hours = .00")} << false
                                                << QStringList{"", "", "Total Number Of Records: (0)",
                                                               "Total Man Hours = .00", none};
    // With TotalsLast the totals follow the no-records line; otherwise they come between the count
    // and it.
    QTest::newRow("invoices, none: the amount comes last")
        << 0 << 2 << QStringList{QStringLiteral("Total Amount: $.00")} << true
        << QStringList{"", "", "", "", "Total Number Of Records: (0)", none, "Total Amount: $.00"};
    QTest::newRow("stock value, some") << 2 << 1 << QStringList{QStringLiteral("Total Value: 12.00")} << false
                                       << QStringList{"", "", "Total Number Of Records: (2)", "Total Value: 12.00"};
    // The count is grouped by thousands: 1234 shows as 1,234.
    QTest::newRow("thousands") << 1234 << 2 << QStringList() << false
                               << QStringList{"", "", "", "", "Total Number Of Records: (1,234)"};
}

void TestReportFile::foot()
{
    QFETCH(int, records);
    QFETCH(int, breaks);
    QFETCH(QStringList, totals);
    QFETCH(bool, totalsLast);
    QFETCH(QStringList, expected);

    ReportFile file;
    // countRecord adds to the count without writing a line, so the file holds the foot alone.
    for (int i = 0; i < records; ++i)
        file.countRecord();
    file.writeFoot(breaks, totals, totalsLast ? ReportFile::TotalsLast : ReportFile::TotalsBeforeNoRecords);
    file.close();
    QCOMPARE(reportLines(), expected);
}

void TestReportFile::tabToColumn_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column2");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QStringList>("expected");

    const QString cat = QStringLiteral("Category:(HVAC)");
    // Thirteen characters, 28 letters and a closing bracket make 42, so the next free column is
    // 43.
    const QString worker42 = "Assigned To:(" + QString(28, u'J') + ")";   // reaches column 42
    // Forty-three characters already fill column 43, so a piece tabbed to 43 cannot start on this
    // line.
    const QString worker43 = "Assigned To:(" + QString(29, u'J') + ")";   // reaches column 43
    // Three characters and six spaces put X at column 10.
    QTest::newRow("short line is padded") << QStringLiteral("abc") << 10 << QStringLiteral("X") << 0 << QString()
                                          << QStringList{QStringLiteral("abc      X")};
    QTest::newRow("next free column is the column") << worker42 << 43 << cat << 0 << QString()
                                                    << QStringList{worker42 + cat};
    // The piece moves to a new line and keeps its column: 42 spaces, then the text.
    QTest::newRow("past the column: next line, same column")
        << worker43 << 43 << cat << 0 << QString() << QStringList{worker43, QString(42, u' ') + cat};
    QTest::newRow("from the start of a line") << QString() << 43 << cat << 0 << QString()
                                              << QStringList{QString(42, u' ') + cat};
    // Column 0 counts as column 1, which "abc" has already passed, so X starts the next line.
    QTest::newRow("column below 1 is column 1") << QStringLiteral("abc") << 0 << QStringLiteral("X") << 0 << QString()
                                                << QStringList{QStringLiteral("abc"), QStringLiteral("X")};
    // "Work Order # 123456" is 19 characters, padded to column 24; the 45-character date piece
    // then ends at column 68, past 53, so the third piece goes to a second line behind 52 spaces.
    QTest::newRow("an overrun pushes the next piece down")
        << QStringLiteral("Work Order # 123456") << 24 << "Date Entered = " + QString(30, u'9') << 53
        << QStringLiteral("Date Completed = ")
        << QStringList{"Work Order # 123456" + QString(4, u' ') + "Date Entered = " + QString(30, u'9'),
                       QString(52, u' ') + "Date Completed = "};
    // "(1)" and six spaces reach column 10; the 14-character phone number ends at column 23, and
    // nine spaces reach column 33.
    QTest::newRow("phone list") << QStringLiteral("(1)") << 10 << QStringLiteral("(555) 123-4567") << 33
                                << QStringLiteral("Call-In Date: 12/01/2026")
                                << QStringList{"(1)" + QString(6, u' ') + "(555) 123-4567" + QString(9, u' ')
                                               + "Call-In Date: 12/01/2026"};
}

void TestReportFile::tabToColumn()
{
    QFETCH(QString, before);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, column2);
    QFETCH(QString, text2);
    QFETCH(QStringList, expected);

    // A plain string is a piece with no column; tab attaches a column to its text.
    QList<ReportFile::Piece> pieces{before, ReportFile::tab(column, text)};
    if (column2 > 0)
        pieces.append(ReportFile::tab(column2, text2));
    // The rule alone gives the lines the file gets, and the columns a styled printout draws at.
    QCOMPARE(ReportFile::lay(pieces), expected);
    // place gives each piece a line index and a 1-based column within the lines lay produces.
    const QList<ReportFile::Placed> placed = ReportFile::place(pieces);
    QCOMPARE(placed.size(), pieces.size());
    // Each placed piece must be found in the laid lines at its own line and column.
    for (const ReportFile::Placed& p : placed)
        QCOMPARE(expected.at(p.line).mid(p.column - 1, p.text.size()), p.text);

    ReportFile file;
    if (column2 > 0)
        file.writeLine({before, ReportFile::tab(column, text), ReportFile::tab(column2, text2)});
    else
        file.writeLine({before, ReportFile::tab(column, text)});
    // A new writeLine starts again at column 1 whatever column the previous line ended at, so four
    // spaces come before "next".
    file.writeLine({ReportFile::tab(5, QStringLiteral("next"))});   // a fresh line starts at column 1
    file.close();
    QCOMPARE(reportLines(), expected + QStringList{QStringLiteral("    next")});
}

void TestReportFile::multiLineText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // Only the marker line is written: an empty text adds no line.
    QTest::newRow("empty writes no line") << QString() << QByteArray("|\r\n");
    QTest::newRow("cut at CR LF") << QStringLiteral("A\r\nB\r\nC") << QByteArray("|\r\nA\r\nB\r\nC\r\n");
    // A trailing CR LF leaves an empty last piece, which is written as an empty line.
    QTest::newRow("a final CR LF leaves an empty piece") << QStringLiteral("A\r\n") << QByteArray("|\r\nA\r\n\r\n");
    // A lone LF or a lone CR also breaks the line, and every written line ends in CR LF.
    QTest::newRow("lone LF and CR still end in CR LF")
        << QStringLiteral("A\nB\rC") << QByteArray("|\r\nA\r\nB\r\nC\r\n");
}

void TestReportFile::multiLineText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    ReportFile file;
    // The marker keeps the file from being empty and shows where writeText's lines begin.
    file.writeLine(QStringLiteral("|"));
    file.writeText(text);
    file.close();
    QCOMPARE(bytesOf(reportPath()), expected);
}

void TestReportFile::windows1252RoundTrip()
{
    const QString signs = QStringLiteral("£ € §");
    ReportFile file;
    file.writeLine(signs);
    // The five characters of the signs string take one column each, so one space reaches column 7.
    file.writeLine({signs, ReportFile::tab(7, QStringLiteral("X"))});   // one column per sign
    file.close();

    // In Windows-1252 the pound, euro and section signs are the single bytes A3, 80 and A7, and
    // decoding them gives back the same string.
    QCOMPARE(bytesOf(reportPath()), QByteArray("\xA3 \x80 \xA7\r\n\xA3 \x80 \xA7 X\r\n"));
    QCOMPARE(AnsiText::readLines(reportPath()), (QStringList{signs, signs + " X"}));
}

void TestReportFile::printoutFontSize()
{
    {
        ReportFile file;
        file.writeLine(QStringLiteral("no sizes"));
        // A report that never sets a size closes with size 0.
        QCOMPARE(file.close().fontSize, 0);
    }
    ReportFile file;
    // Writing the company line sets the size to 12, and writing the title sets it to 9; both texts
    // are also written as plain lines.
    file.writeCompany(Company);
    QCOMPARE(file.fontSize(), 12);
    file.writeTitle(QStringLiteral("TITLE"));
    QCOMPARE(file.fontSize(), 9);
    file.setFontSize(7);   // e.g. the last record's work-completed text
    file.writeLine(QStringLiteral("DONE"));
    // Close reports the size last set, not the first one.
    QCOMPARE(file.close().fontSize, 7);
    QCOMPARE(reportLines(), (QStringList{Company, QStringLiteral("TITLE"), QStringLiteral("DONE")}));
}

// The fast path of long reports lays the same bytes as the text path, tabs and breaks included.
void TestReportFile::bytesLinesAsTexts_data()
{
    // Each row has one to three pieces, with a matching entry in columns.
    QTest::addColumn<QStringList>("texts");   // up to three pieces
    QTest::addColumn<QList<int>>("columns");  // 0: no tab
    const QString worker43 = "Assigned To:(" + QString(29, u'J') + ")";
    QTest::newRow("three tabs") << QStringList{"Work Order # 12", "Date Entered = 01/02/2025", "Date Completed = "} << QList<int>{0, 24, 53};
    QTest::newRow("overrun") << QStringList{"Work Order # 123456", "Date Entered = " + QString(30, u'9'), "Date Completed = x"}
                             << QList<int>{0, 24, 53};
    QTest::newRow("past the column") << QStringList{worker43, "Category:(HVAC)"} << QList<int>{0, 43};
    QTest::newRow("tab alone") << QStringList{"Category:(HVAC)"} << QList<int>{43};
    QTest::newRow("breaks of every kind") << QStringList{"A\r\nB\rC\nD\r\n", "E\r", "\nF"} << QList<int>{0, 5, 0};
    QTest::newRow("a break then a tab") << QStringList{"long first\r\nx", "y"} << QList<int>{0, 3};
    QTest::newRow("empty pieces") << QStringList{QString(), QString(), QString()} << QList<int>{0, 10, 0};
    // Characters that Windows-1252 cannot encode go through AnsiText::encode on the byte path and
    // are still expected to match the text path.
    QTest::newRow("outside Windows-1252") << QStringList{QString::fromUtf16(u"Zo\u00eb \u20ac \U0001F600 \u4e2d"), QString::fromUtf16(u"\u2122x")} << QList<int>{0, 12};
}

void TestReportFile::bytesLinesAsTexts()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, columns);
    // The same content twice: once as text pieces, once as the encoded bytes that the byte calls
    // take.
    QList<ReportFile::Piece> pieces;
    QList<QByteArray> encoded;
    for (int i = 0; i < texts.size(); ++i) {
        pieces << (columns.at(i) > 0 ? ReportFile::tab(columns.at(i), texts.at(i)) : ReportFile::Piece(texts.at(i)));
        encoded << AnsiText::encode(texts.at(i));
    }
    // A view over the encoded bytes; `encoded` lives until the function ends, so every view stays
    // valid for both files.
    auto view = [&](int i) { return i < encoded.size() ? std::string_view(encoded.at(i).constData(), size_t(encoded.at(i).size())) : std::string_view(); };
    auto bytesPiece = [&](int i) {
        // Cut in two runs, as a label and a value are.
        const std::string_view v = view(i);
        // An odd length puts the extra byte in the second half: a 15-byte piece is cut into 7 and
        // 8.
        const std::string_view a = v.substr(0, v.size() / 2);
        const std::string_view b = v.substr(v.size() / 2);
        return columns.at(i) > 0 ? ReportFile::Bytes(columns.at(i), a, b) : ReportFile::Bytes(a, b);
    };
    {
        // A named ReportFile writes that name inside the temporary folder, where
        // Environment::tempFile finds it below.
        ReportFile file(QStringLiteral("texts.vlm"));
        for (int i = 0; i < texts.size(); ++i)
            file.writeText(texts.at(i));
        // writeLine with no pieces matches writeEmptyLine on the byte side.
        file.writeLine();
        if (pieces.size() == 1)
            file.writeLine({pieces.at(0)});
        else if (pieces.size() == 2)
            file.writeLine({pieces.at(0), pieces.at(1)});
        else
            file.writeLine({pieces.at(0), pieces.at(1), pieces.at(2)});
        file.close();
    }
    {
        ReportFile file(QStringLiteral("bytes.vlm"));
        for (int i = 0; i < texts.size(); ++i)
            file.writeBytesText(view(i));
        file.writeEmptyLine();
        if (pieces.size() == 1)
            file.writeBytesLine({bytesPiece(0)});
        else if (pieces.size() == 2)
            file.writeBytesLine({bytesPiece(0), bytesPiece(1)});
        else
            file.writeBytesLine({bytesPiece(0), bytesPiece(1), bytesPiece(2)});
        file.close();
    }
    const QByteArray expected = bytesOf(Environment::tempFile(QStringLiteral("texts.vlm")));
    // Without this, two empty files would compare equal and the test would pass with nothing
    // checked.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(bytesOf(Environment::tempFile(QStringLiteral("bytes.vlm"))), expected);
}

void TestReportFile::unwritableReportRaises()
{
    // Something in the way of the file: the report fails loudly, so no caller shows an old one.
    QVERIFY(QDir(m_temp->path()).mkdir(QStringLiteral("report.vlm")));
    try {
        ReportFile file;
        QFAIL("the report was opened");
    } catch (const VbError& e) {
        // The error carries the path-access number and names the file in its description.
        QCOMPARE(e.number(), long(VbError::PathFileAccess));
        QVERIFY2(e.description().contains(QLatin1String("report.vlm")), qPrintable(e.description()));
    }

    // The temporary folder cannot be made: a file stands where it would go.
    AnsiText::writeAll(m_temp->filePath(QStringLiteral("blocker")), QStringLiteral("x"));
    // The folder would have to be created inside a regular file, so the constructor must throw.
    Environment::setTempFolder(m_temp->filePath(QStringLiteral("blocker/temp")));
    QVERIFY_THROWS_EXCEPTION(VbError, ReportFile());

    // The disk is full: the text never reaches it, and closing says so.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        return;
    Environment::setTempFolder(QStringLiteral("/dev"));
    ReportFile full(QStringLiteral("full"));
    // The write itself does not raise, since it sits outside the try; the failure must come out at
    // close.
    full.writeLine(QStringLiteral("LOST"));
    try {
        full.close();
        QFAIL("a report that did not reach the disk was closed as written");
    } catch (const VbError& e) {
        QCOMPARE(e.number(), long(VbError::DiskFull));
    }
}

void TestReportFile::writingAfterCloseRaises()
{
    ReportFile file;
    file.writeLine(QStringLiteral("ONE"));
    file.close();
    // Writing after close raises, so nothing reaches a file that has already been finished.
    QVERIFY_THROWS_EXCEPTION(VbError, file.writeLine(QStringLiteral("LOST")));
    // A second close does not raise and reports no records.
    QCOMPARE(file.close().records, qint64(0));   // closing twice is harmless
    QCOMPARE(reportLines(), QStringList{QStringLiteral("ONE")});
}

void TestReportFile::largeReportStreamsToDisk()
{
    // Large enough that the text, if held whole, would far exceed the 128 KiB limit checked below.
    constexpr int Records = 100000;
    ReportFile file;
    file.writeHead({Company, QStringLiteral("BIG"), QStringLiteral("MM/DD/YYYY")});
    for (int i = 1; i <= Records; ++i) {
        file.writeLine({"Work Order # " + QString::number(i), ReportFile::tab(24, QStringLiteral("Date Entered = 12/01/2026"))});
        file.endRecord();
    }
    // Nearly all of it is on disk before the close: the text was never held whole.
    const qint64 onDiskBeforeClose = QFileInfo(reportPath()).size();
    file.writeFoot();
    const ReportOutput written = file.close();
    const qint64 total = QFileInfo(reportPath()).size();
    // 1 << 17 is 131072 bytes: the most the writer may still be holding when the foot is reached.
    QVERIFY2(total - onDiskBeforeClose < (1 << 17), qPrintable(QString::number(total - onDiskBeforeClose)));

    QCOMPARE(written.records, qint64(Records));
    const QStringList lines = reportLines();
    // Ten head lines, two per record (its line and the rule), four blank lines and the count:
    // 200015 lines.
    QCOMPARE(lines.size(), 10 + 2 * Records + 4 + 1);
    QCOMPARE(lines.last(), QStringLiteral("Total Number Of Records: (100,000)"));
    // The last record's line sits at 10 + 2 × 99999 = 200008; its 19-character start is padded
    // with four spaces to column 24.
    QCOMPARE(lines.at(10 + 2 * (Records - 1)),
             QStringLiteral("Work Order # 100000    Date Entered = 12/01/2026"));
}

// A viewer opened while the report is written reads the writer's bytes as they come (to the
// last line flushed); no other report rewrites the file meanwhile; at the close the text is the
// file's, byte for byte.
void TestReportFile::aViewerReadsTheReportAsItIsWritten()
{
    ReportText shown;
    {
        ReportFile file;
        // Keeping has to be asked for before writing, so that kept() holds the bytes from the
        // first line on.
        file.keepForViewer();
        file.writeHead({Company, QStringLiteral("BIG"), QStringLiteral("MM/DD/YYYY")});
        for (int i = 1; i <= 100; ++i) {
            file.writeLine({"Work Order # " + QString::number(i), ReportFile::tab(24, QStringLiteral("Date Entered = 12/01/2026"))});
            file.endRecord();
        }
        // Only flushed bytes count as written; the viewer is opened on what has been flushed so
        // far.
        file.flush();
        QVERIFY(shown.open(reportPath(), file.kept()));
        shown.loadAll();
        // Loading everything still leaves the report unfinished while the writer is open.
        QVERIFY(!shown.isLoaded());
        QCOMPARE(shown.lineCount(), 10 + 2 * 100);
        QCOMPARE(shown.line(10 + 2 * 99), QStringLiteral("Work Order # 100       Date Entered = 12/01/2026"));
        // Each record's rule follows directly after its line.
        QCOMPARE(shown.line(10 + 2 * 99 + 1), Rule);

        // A second report on the same path is refused while this one is open.
        QVERIFY_THROWS_EXCEPTION(VbError, ReportFile(QStringLiteral("report.vlm")));
        ReportFile other(QStringLiteral("dupe.vlm"));   // another file is no matter
        other.close();

        for (int i = 101; i <= 5000; ++i) {
            file.writeLine({"Work Order # " + QString::number(i), ReportFile::tab(24, QStringLiteral("Date Entered = 12/01/2026"))});
            file.endRecord();
        }
        file.flush();
        shown.loadAll();
        QCOMPARE(shown.lineCount(), 10 + 2 * 5000);
        file.writeFoot();
        // The close ends the feed, so after this block the viewer can finish loading.
        file.close();
    }
    shown.loadAll();
    QVERIFY(shown.isLoaded());
    const QByteArray bytes = bytesOf(reportPath());
    // The viewer's text is the file decoded, with CR LF turned into LF and the final break
    // removed.
    QCOMPARE(shown.toPlainText(), AnsiText::decode(bytes.constData(), bytes.size()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).chopped(1));
    // A new report on the same path opens without error once the first has closed.
    ReportFile next;   // written: the file is free again
    next.close();
}

// A report that never closes (an error on the way): a viewer that has its start sees its end
// come, and the file is free for the next report.
void TestReportFile::anUnfinishedReportEndsItsFeed()
{
    ReportText shown;
    try {
        ReportFile file;
        file.keepForViewer();
        file.writeHead({Company, QStringLiteral("BIG"), QStringLiteral("MM/DD/YYYY")});
        file.flush();
        QVERIFY(shown.open(reportPath(), file.kept()));
        QVERIFY(shown.isBeingWritten());
        // Throwing from this scope destroys the writer during unwinding, without a close.
        raiseVbError(VbError::DiskFull);
    } catch (const VbError&) {
    }
    // The writer's destruction alone ends the viewer's feed.
    QVERIFY(!shown.isBeingWritten());
    ReportFile next;
    next.close();
}

// The viewer of the kept bytes takes the writer's count of its lines: whenever it reads them, and
// at the end, each line stands where reading the file's bytes finds it, whatever way it was written
// (texts and bytes with line breaks of every kind, pieces past their column, separators).
void TestReportFile::keptLinesAreTheFilesLines()
{
    // Both the start position and the text of each line must match for the two views to be the
    // same.
    auto sameLines = [](const ReportText& shown, const ReportText& file, qsizetype lines) {
        for (qsizetype l = 0; l < lines; ++l) {
            if (shown.lineStart(l) != file.lineStart(l) || shown.line(l) != file.line(l))
                return false;
        }
        return true;
    };
    QTemporaryDir dir;
    const QString partPath = dir.filePath(QStringLiteral("part.vlm"));
    ReportText shown;
    {
        ReportFile file;
        file.keepForViewer();
        file.writeHead({Company, QStringLiteral("MIXED"), QStringLiteral("MM/DD/YYYY")});
        QVERIFY(shown.open(reportPath(), file.kept()));
        for (int i = 1; i <= 400; ++i) {
            const std::string id = std::to_string(i);
            // The i % 3 cycle picks CR LF, LF or CR between a run of 0 to 89 x's and 1500 to 1506
            // z's, so each record adds more than 1.5 KB.
            const std::string text = std::string(std::size_t(i % 90), 'x') + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r")
                                   + std::string(std::size_t(1500 + i % 7), 'z');   // the writer's buffer fills between flushes
            // The first piece is at least 14 characters, already past column 5, one of the
            // past-the-column cases.
            file.writeBytesLine({ReportFile::Bytes("Work Order # ", id).unbroken(),
                                 ReportFile::Bytes(5, "Date Entered = ", "12/01/2026").unbroken()});
            file.writeBytesText(text);
            file.writeLine(QStringLiteral("A\rB\nC\r\n") + QString(i % 120, u'w'));
            file.writeEmptyLine();
            file.writeBreak();
            file.endRecord();
            // Checks run on every 37th record: 37, 74, 111 and so on up to 370.
            if (i % 37 != 0)
                continue;
            // Also between flushes: the bytes end where the writer's buffer last went out.
            if (i % 74 == 0)
                file.flush();
            // On odd multiples of 37 a partial load of 7 comes before the full load, so loading in
            // steps is covered too.
            if (i % 2)
                shown.loadMore(7);
            shown.loadAll();
            QVERIFY(!shown.isLoaded());
            // What a file that ended here holds.
            QFile part(partPath);
            QVERIFY(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
            part.write(file.kept()->bytes.constData(), file.kept()->bytes.size());
            part.close();
            ReportText read;
            QVERIFY(read.open(partPath));
            read.loadAll();
            QCOMPARE(shown.lineCount(), read.lineCount());
            // The counts must be equal before this comparison means anything.
            QVERIFY(sameLines(shown, read, read.lineCount()));
        }
        file.writeFoot();
        file.close();
    }
    shown.loadAll();
    QVERIFY(shown.isLoaded());
    ReportText read;
    QVERIFY(read.open(reportPath()));
    read.loadAll();
    QCOMPARE(shown.lineCount(), read.lineCount());
    QVERIFY(sameLines(shown, read, read.lineCount()));
    QCOMPARE(shown.longestLine(), read.longestLine());
    QCOMPARE(shown.charCount(), read.charCount());
    // A position three characters into the middle line checks that lineOf maps positions to lines
    // the same way in both.
    const qsizetype middle = read.lineStart(read.lineCount() / 2) + 3;
    QCOMPARE(shown.lineOf(middle), read.lineOf(middle));
    QCOMPARE(shown.toPlainText(), read.toPlainText());
}

// The bytes a writer kept stand for the file only while it is the one written: rewritten since
// by another program (to the same size, even), the viewer shows the file.
void TestReportFile::keptBytesOfARewrittenFileAreNotShown_data()
{
    QTest::addColumn<bool>("timePutBack");
    QTest::newRow("a later modification time") << false;
    QTest::newRow("the modification time put back") << true;
}

void TestReportFile::keptBytesOfARewrittenFileAreNotShown()
{
    QFETCH(bool, timePutBack);
    ReportOutput out;
    {
        ReportFile file;
        file.keepForViewer();
        file.writeLine(QStringLiteral("WRITTEN BY THE REPORT"));
        out = file.close();
    }
    QVERIFY(out.kept);
    {
        ReportText t;
        QVERIFY(t.open(reportPath(), out.kept));
        t.loadAll();
        QCOMPARE(t.line(0), QStringLiteral("WRITTEN BY THE REPORT"));
    }
    if (timePutBack) {
        // Same length and the old modification time: neither size nor time can reveal the change.
        rewriteKeepingTheTime(reportPath(), "REWRITTEN BY ANOTHER!\r\n");
    } else {
        QFile other(reportPath());
        QVERIFY(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // "REWRITTEN BY ANOTHER!" and "WRITTEN BY THE REPORT" both have 21 characters, so with CR
        // LF the file stays 23 bytes.
        other.write("REWRITTEN BY ANOTHER!\r\n");
        other.close();
        // Later than the report's own write, where the clock's coarse tick might give both one time.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(out.kept->written->modifiedNs / 1000000000 + 1), 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(reportPath()).constData(), times, 0), 0);
    }
    // The size matches the kept bytes, so the viewer cannot tell the change from the size alone.
    QCOMPARE(QFileInfo(reportPath()).size(), out.kept->bytes.size());
    ReportText t;
    QVERIFY(t.open(reportPath(), out.kept));
    t.loadAll();
    // The viewer must show the file's new line, not the kept one.
    QCOMPARE(t.line(0), QStringLiteral("REWRITTEN BY ANOTHER!"));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestReportFile)
#include "tst_reportfile.moc"
