#include "deposits/DepositPrint.h"

#include "common/printing/EnvelopePage.h"
#include "common/reports/ShowPrinter.h"
#include "platform/AnsiText.h"
#include "platform/AppPresence.h"
#include "platform/VbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Widgets.h"

#include <QDir>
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

void printEnvelopePage(const QStringList& returnLines, const QStringList& deliveryLines)
{
    const QString crLf = QStringLiteral("\r\n");
    const PageForm form = EnvelopePage::build(returnLines.join(crLf), deliveryLines.join(crLf));
    Printing::PrintJob job;
    job.docName = QStringLiteral("Envelope");
    const std::unique_ptr<QPrinter> printer = Printing::makePrinter(job);
    printer->setPageLayout(EnvelopePage::pageLayout());
    printer->setFullPage(true);
    Printing::printPageForms(*printer, [&form](QPainter& painter) { return renderPageForms(painter, {form}); });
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

QStringList deliveryAddress(const DepositStatement& s)
{
    return {s.residentName, s.street, s.city + QStringLiteral(", ") + s.state + QStringLiteral("  ") + s.zip};
}

QStringList returnAddress(const DepositStatement& s)
{
    return {s.company, s.companyAddress, s.companyCity + QStringLiteral(", ") + s.companyState + QStringLiteral("  ") + s.companyZip};
}

bool printEnvelope(const DepositStatement& statement)
{
    Widgets::WaitCursor wait;
    if (statement.company == QLatin1String(CompanyNotSet)) {
        wait.release();
        Dialogs::instance().msgBox(QStringLiteral("You have not setup your Company Information. To do so click Settings, Properties, then Change "
                                                  "Company/Owner Information on the main window and follow the directions. You can't print an "
                                                  "envelope until this is done."),
                                   MsgButtons::OKOnly, MsgIcon::Information, QStringLiteral("Please Setup Company Information"));
        return false;
    }
    if (!IsAppPresent(QStringLiteral("Word.Document\\CurVer"), QString())) {
        wait.release();
        Dialogs::instance().msgBox(QStringLiteral("This computer doesn't have Microsoft Word installed on it. You can't print an envelope on "
                                                  "this computer until you Install Microsoft Word 97, 2000, 2002, 2003, or 2007."),
                                   MsgButtons::OKOnly, MsgIcon::Critical, QStringLiteral("Microsoft Word Not Detected"));
        return true;
    }
    try {
        if (!Printing::hasPrinter())
            raiseVbError(VbError::PrinterError);
        wait.release();
        const MsgAnswer a = Dialogs::instance().msgBox(
            QStringLiteral("Place a No. 10 size business Envelope in your printer then press ok to print, or click cancel to exit. The current "
                           "default printer is (")
                + Printing::currentPrinter() + QStringLiteral(")."),
            MsgButtons::OKCancel, MsgIcon::None, QStringLiteral("Print Envelope"));
        if (a != MsgAnswer::vbOK)
            return true;
        const Widgets::WaitCursor printing;
        printEnvelopePage(returnAddress(statement), deliveryAddress(statement));
    } catch (const VbError& e) {
        reportPrintFailure(e);
    }
    return true;
}

} // namespace DepositPrint
