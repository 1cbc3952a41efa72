#include "deposits/DepositPrint.h"

#include "common/reports/ShowPrinter.h"
#include "platform/AnsiText.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

using namespace Deposits;

namespace DepositPrint {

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
        if (!QFileInfo::exists(path))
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
        qreal x = 0;
        bool started = false;
        for (const Piece& p : pieces) {
            QFont styled = font;
            styled.setBold(p.bold);
            styled.setUnderline(p.underline);
            const QFontMetricsF sm(styled, &printer);
            qreal at = (p.column - 1) * charWidth;
            if (line.centred)
                at = page.width() / 2.0 - sm.horizontalAdvance(p.text) / 2.0;
            if (started && x > at) {
                advance(1);
                x = 0;
            }
            painter.setFont(styled);
            painter.drawText(QPointF(at, y + sm.ascent()), p.text);
            x = at + sm.horizontalAdvance(p.text);
            started = true;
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
        QDir().mkpath(folder);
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
    Q_UNUSED(statement);
    return true;
}

} // namespace DepositPrint
