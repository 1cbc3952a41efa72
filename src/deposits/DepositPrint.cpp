#include "deposits/DepositPrint.h"

#include "common/printing/EnvelopePage.h"
#include "common/printing/PagePrint.h"
#include "common/reports/ShowPrinter.h"
#include "platform/AnsiText.h"
#include "platform/NoFollow.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Widgets.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

using namespace Deposits;

namespace DepositPrint {

namespace {

// How many line breaks a text holds (CR LF counts once).
int breaksIn(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        if (text.at(i) == u'\r' || text.at(i) == u'\n')
            ++n;
    }
    return n;
}

} // namespace

QString jobName(const QString& residentName)
{
    return QStringLiteral("Sec. Deposit Report for (") + residentName + u')';
}

QString copyPath(const QString& folder, const QString& residentName, const QString& tenantCode)
{
    const QString file = copyFileName(residentName);
    const QString stem = file.chopped(4);
    for (int n = 1;; ++n) {
        const QString path = folder + u'/' + (n == 1 ? file : stem + QStringLiteral(" (%1).txt").arg(n));
        // A link under the name is the writer's to refuse, with its message: it is neither
        // read nor passed over for the next free name.
        if (!QFileInfo::exists(path) || NoFollow::isLink(path))
            return path;
        try {
            if (copyIsFor(AnsiText::readLines(path), residentName, tenantCode))
                return path;
        } catch (const VbError&) {
            // A copy that can't be read is nobody's to replace.
        }
    }
}

bool drawStatement(QPrinter& printer, const QList<Line>& lines)
{
    QPainter painter;
    if (!painter.begin(&printer))
        raiseVbError(VbError::PrinterError, QStringLiteral("The printer could not start the job."));
    const QRect page = painter.viewport();
    QFont font = painter.font();
    qreal y = 0;
    bool ok = true;
    const auto advance = [&](int count) {
        const QFontMetricsF fm(font, &printer);
        for (int k = 0; k < count; ++k) {
            if (y + fm.lineSpacing() > page.height()) {
                ok = ok && printer.newPage();
                y = 0;
            }
            y += fm.lineSpacing();
        }
    };
    for (const Line& line : lines) {
        if (line.fontSize > 0)
            font.setPointSize(line.fontSize);
        painter.setFont(font);
        if (line.kind == Line::BlankStep) {
            advance(2);
            continue;
        }
        const QList<Piece>& pieces = line.printPieces.isEmpty() ? line.pieces : line.printPieces;
        const QFontMetricsF fm(font, &printer);
        const qreal charWidth = fm.averageCharWidth();
        if (y + fm.lineSpacing() > page.height()) {
            ok = ok && printer.newPage();
            y = 0;
        }
        // The tab rule says on which line and from which column each piece stands; a text
        // holding a line break gives more than one placed piece, all in the piece's style.
        const QList<ReportFile::Placed> placed = ReportFile::place(reportPieces(pieces));
        qsizetype k = 0;
        int lineNow = 0;
        for (const Piece& p : pieces) {
            QFont styled = font;
            styled.setBold(p.bold);
            styled.setUnderline(p.underline);
            const QFontMetricsF sm(styled, &printer);
            for (int part = 0; part <= breaksIn(p.text) && k < placed.size(); ++part, ++k) {
                const ReportFile::Placed& at = placed.at(k);
                for (; lineNow < at.line; ++lineNow)
                    advance(1);
                const qreal x = line.centred ? page.width() / 2.0 - sm.horizontalAdvance(at.text) / 2.0 : (at.column - 1) * charWidth;
                painter.setFont(styled);
                painter.drawText(QPointF(x, y + sm.ascent()), at.text);
            }
        }
        painter.setFont(font);
        advance(1);
    }
    const bool ended = painter.end();
    if (!ok || !ended || printer.printerState() == QPrinter::Error)
        raiseVbError(VbError::PrinterError, QStringLiteral("The print job failed."));
    return true;
}

bool printStatement(const DepositStatement& statement, const QString& folder)
{
    const QList<Line> lines = statementLines(statement);
    try {
        // The folder is reached, and made, without following a link in its place; the copy
        // is written through the same steps.
        NoFollow::Folder::at(folder, true);
        AnsiText::replaceLines(copyPath(folder, statement.residentName, statement.tenantCode), copyText(lines));
    } catch (const VbError& e) {
        Dialogs::instance().msgBox(QStringLiteral("The copy of this statement could not be saved in the Transmittal Reports folder. The "
                                                  "statement is printed without it.")
                                       + QStringLiteral("\r\n\r\n") + e.reason(),
                                   MsgButtons::OKOnly, MsgIcon::Exclamation, QStringLiteral("Statement Copy Not Saved"));
    }
    try {
        Printing::PrintJob job;
        job.docName = jobName(statement.residentName);
        const std::unique_ptr<QPrinter> printer = Printing::makePrinter(job);
        return drawStatement(*printer, lines);
    } catch (const VbError& e) {
        reportPrintFailure(e);
        return false;
    }
}

bool printEnvelope(const DepositStatement& statement)
{
    // The forwarding address has no second line.
    const QString to =
        EnvelopePage::deliveryAddress(statement.residentName, statement.street, QString(), statement.city, statement.state, statement.zip);
    return EnvelopePrint::print(to) != EnvelopePrint::Outcome::NoCompany;
}

} // namespace DepositPrint
