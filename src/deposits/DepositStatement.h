#pragma once

#include "common/reports/ReportFile.h"
#include "deposits/DepositRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The printed statement and its text copy, built once as lines of pieces in tab columns: the
// copy takes the pieces as text, the printout adds sizes, centring, bold and underlining.
struct DepositStatement
{
    QString residentName, tenantCode, moveOut, rentPaidThrough, leaseExpiration, noticeGiven, reason;
    bool allKeys = true;
    QString street, city, state, zip;
    std::array<QString, Deposits::ItemCount> amounts;
    std::array<QString, Deposits::ItemCount> custom;
    Deposits::Totals totals;
    QString company, companyAddress, companyCity, companyState, companyZip, companyPhone;
    std::array<QString, 3> messageLines;
};

namespace Deposits {

struct Piece
{
    int column = 1;   // 1-based; a piece left of where the line stands starts a new line there
    QString text;
    bool bold = false;
    bool underline = false;
};

struct Line
{
    enum Kind { Text, BlankStep };
    Kind kind = Text;
    QList<Piece> pieces;
    QList<Piece> printPieces;   // when not empty, what the printout shows in place of `pieces`
    int fontSize = 0;           // the size from this line on; 0: unchanged
    bool centred = false;
};

inline constexpr auto CompanyNotSet = "No Company Name Entered";

QList<Line> statementLines(const DepositStatement& s);

// The pieces as the report file's tab rule takes them.
QList<ReportFile::Piece> reportPieces(const QList<Piece>& pieces);

// The text copy: each line's pieces in their columns, a blank step as two empty lines.
QStringList copyText(const QList<Line>& lines);

// The file of the copy in `folder`: the resident name without path separators and the
// characters a file name can't hold, then ".txt".
QString copyFileName(const QString& residentName);

// The first line of a copy written for `tenantCode`, so that a later print can tell whose it is.
bool copyIsFor(const QStringList& copy, const QString& residentName, const QString& tenantCode);

} // namespace Deposits
