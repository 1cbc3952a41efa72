/*
 * Lays a DepositStatement out as a list of Lines whose pieces sit at 1-based tab columns, turns
 * those lines into the plain-text copy, names the copy's file, and recognises a copy by the name
 * and tenant code it holds. statementLines decides every column once. copyText sends each line
 * through reportPieces and ReportFile::lay. copyIsFor reads columns 13, 35 and 57 back out of a
 * copy's text, so those positions in statementLines and in copyIsFor have to change together.
 */
#include "deposits/DepositStatement.h"

#include "common/reports/ReportFile.h"
#include "platform/AnsiText.h"

namespace Deposits {

namespace {

// Only pieces and size are set, so kind stays Text and printPieces stays empty; the printout then
// shows the same pieces as the copy.
Line text(QList<Piece> pieces, int fontSize = 0)
{
    Line l;
    l.pieces = std::move(pieces);
    l.fontSize = fontSize;
    return l;
}

// copyText writes a blank step as two empty strings, so one blank() adds two lines to the copy.
Line blank(int fontSize = 0)
{
    Line l;
    l.kind = Line::BlankStep;
    l.fontSize = fontSize;
    return l;
}

// Only these three spellings count as zero; any other text, such as "$0.0", is treated as an
// amount and gets underlined below.
bool zeroCaption(const QString& caption)
{
    return caption == QLatin1String("$0") || caption == QLatin1String("$.00") || caption == QLatin1String("$0.00");
}

// The comma goes after the city and two spaces go before the zip: "AUSTIN", "TX", "78701" gives
// "AUSTIN, TX  78701". With an empty city the result starts with ", ".
QString cityLine(const QString& city, const QString& state, const QString& zip)
{
    return city + QStringLiteral(", ") + state + QStringLiteral("  ") + zip;
}

// The text from `column` up to the next piece of the copy's line (or its end), trimmed.
QString field(const QString& line, int column, int next)
{
    // column is 1-based, so mid starts at column - 1; a next of 0 or less reads to the end of the
    // line. For column 35 and next 57 this is mid(34, 22), the characters at columns 35 to 56.
    return line.mid(column - 1, next > 0 ? next - column : -1).trimmed();
}

} // namespace

// Labels go at column 13 and their values at 35, with a second label at 57 on the shared rows.
// copyIsFor looks for "Resident(s) Name:" and "Tenant Code:" at column 13 and reads their values
// from column 35, so those rows must keep these positions.
QList<Line> statementLines(const DepositStatement& s)
{
    QList<Line> out;
    out << blank() << blank();
    Line company = text({{1, s.company}}, 12);
    company.centred = true;
    Line title = text({{1, QStringLiteral("Security Deposit Transmittal")}}, 11);
    title.centred = true;
    out << company << title << blank();
    out << text({{13, QStringLiteral("Resident(s) Name:")}, {35, s.residentName}}) << blank();
    out << text({{13, QStringLiteral("Tenant Code:")}, {35, s.tenantCode}, {57, QStringLiteral("Rent Paid Through:")}, {77, s.rentPaidThrough}})
        << blank();
    out << text({{13, QStringLiteral("Lease Expiration:")}, {35, s.leaseExpiration}, {57, QStringLiteral("Move-Out Date: ") + s.moveOut}})
        << blank();
    out << text({{13, QStringLiteral("Date Notice Given:")},
                 {35, s.noticeGiven},
                 {57, QStringLiteral("All Keys Turned In: ") + (s.allKeys ? QStringLiteral("YES") : QStringLiteral("NO"))}})
        << blank();
    out << text({{13, QStringLiteral("Reason for Moving:")}, {35, s.reason}}) << blank();
    // The forwarding block opens with the resident name again, then the street and the city line,
    // the way an envelope reads.
    out << text({{13, QStringLiteral("Forwarding Address:")}, {35, s.residentName}});
    out << text({{35, s.street}});
    Line city = text({{35, cityLine(s.city, s.state, s.zip)}});
    // With no city, only the printout swaps in two spaces before the state; the copy still takes
    // `pieces`, so its line starts with ", ".
    if (s.city.isEmpty())
        city.printPieces = {{35, QStringLiteral("  ") + s.state + QStringLiteral("  ") + s.zip}};
    out << city << blank();

    const auto heading = [](const char* caption) {
        // The Piece fields run column, text, bold, underline, so both captions are bold and
        // underlined.
        return text({{12, QString::fromLatin1(caption), true, true}, {70, QStringLiteral("AMOUNT"), true, true}});
    };
    const auto item = [&s](int i) {
        const QString& amount = s.amounts[size_t(i)];
        // A forfeit that is not Zero starts at column 77; every other amount, and a zero forfeit,
        // starts at 78.
        const int column = i == Forfeit && amount != Zero ? 77 : 78;
        return text({{13, printedDescription(i, amount, s.custom[size_t(i)])}, {column, amount}});
    };
    out << heading("DEPOSITS") << blank();
    // Items 0 up to FirstCharge - 1 are the deposits and the rest up to ItemCount are the charges,
    // in the same order as in the window.
    for (int i = 0; i < FirstCharge; ++i)
        out << item(i);
    // The deposit total is underlined but not bold.
    out << text({{65, QStringLiteral("TOTAL")}, {78, s.totals.deposits, false, true}}) << blank();
    out << heading("CHARGES") << blank();
    for (int i = FirstCharge; i < ItemCount; ++i)
        out << item(i);
    out << blank();
    // Each of the two result figures is underlined only when zeroCaption does not match it, so a
    // zero amount prints plain.
    out << text({{45, QStringLiteral("RESIDENT RECEIVES")}, {78, s.totals.residentReceives, false, !zeroCaption(s.totals.residentReceives)}});
    out << text({{45, QStringLiteral("BALANCE DUE PROPERTY")}, {78, s.totals.balanceDue, false, !zeroCaption(s.totals.balanceDue)}});
    out << blank() << blank();
    out << text({{5, QStringLiteral("Property Manager's Approval: ") + QString(38, u'_') + QStringLiteral("   Date: ") + QString(12, u'_')}});
    // From here on the closing text prints at size 9; the copy ignores sizes.
    out << blank(9);

    const QString companyCity = cityLine(s.companyCity, s.companyState, s.companyZip);
    // Both tests compare text with Zero. With no charges and nothing forfeited, only the dispute
    // address is printed, at column 45. Otherwise the message lines come first, then the objection
    // address at column 37, then the attorney-fee line.
    if (s.totals.charges == Zero && s.amounts[size_t(Forfeit)] == Zero) {
        out << text({{5, QStringLiteral("Disputes must be received in writing to: ") + s.company}});
        out << text({{45, s.companyAddress}}) << text({{45, companyCity}}) << text({{45, s.companyPhone}});
    } else {
        // Empty message lines are skipped, so an unset line leaves no gap.
        for (const QString& message : s.messageLines)
            if (!message.isEmpty())
                out << text({{5, message}});
        out << text({{5, QStringLiteral("Your objection must be sent to: ") + s.company}});
        out << text({{37, s.companyAddress}}) << text({{37, companyCity}}) << text({{37, s.companyPhone}}) << blank();
        out << text({{5, QStringLiteral("(If appropriate) In addition to the above, you are liable for attorney fees and cost associated "
                                        "with your breach of the lease.")}});
    }
    return out;
}

QList<ReportFile::Piece> reportPieces(const QList<Piece>& pieces)
{
    QList<ReportFile::Piece> out;
    // Only column and text are passed on; bold, underline, size, centring and printPieces never
    // reach the copy.
    for (const Piece& p : pieces)
        out.append(ReportFile::tab(p.column, p.text));
    return out;
}

// The company name and title, centred on paper, stay at column 1 in the copy.
QStringList copyText(const QList<Line>& lines)
{
    QStringList out;
    for (const Line& line : lines) {
        if (line.kind == Line::BlankStep)
            out << QString() << QString();
        else
            out << ReportFile::lay(reportPieces(line.pieces));
    }
    return out;
}

QString copyFileName(const QString& residentName)
{
    QString name;
    // Control characters below 0x20 and the nine characters in the list are dropped: "SMITH/JONES"
    // gives "SMITHJONES.txt". A name in which nothing survives gives just ".txt".
    for (QChar c : residentName)
        if (c.unicode() >= 0x20 && !QStringView(u"/\\:*?\"<>|").contains(c))
            name += c;
    return name + QStringLiteral(".txt");
}

// mid(12) starts at column 13, where statementLines puts its labels. Each name line resets
// nameMatches, and the first Tenant Code line decides the result. The code is read only from
// columns 35 to 56, so "Rent Paid Through:" at 57 is left out. A copy with no Tenant Code line
// gives false.
bool copyIsFor(const QStringList& copy, const QString& residentName, const QString& tenantCode)
{
    // The copy holds the texts as Windows-1252 kept them; both sides are compared so, whether
    // the copy was read back from its file or not.
    bool nameMatches = false;
    for (const QString& line : copy) {
        if (line.mid(12).startsWith(QLatin1String("Resident(s) Name:")))
            nameMatches = AnsiText::asWritten(field(line, 35, 0)) == AnsiText::asWritten(residentName);
        else if (line.mid(12).startsWith(QLatin1String("Tenant Code:")))
            return nameMatches && AnsiText::asWritten(field(line, 35, 57)) == AnsiText::asWritten(tenantCode);
    }
    return false;
}

} // namespace Deposits
