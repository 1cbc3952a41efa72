/*
 * Wraps the poppler and CUPS command-line tools. run() executes a program and returns either its
 * standard output or a bracketed failure text: the text functions pass that text through, and the
 * pdfinfo readers see it as no match. words() parses pdftotext's -bbox output into texts with
 * boxes, and cupsJobFile() polls the cups-pdf output folder until a job file with at least one
 * page appears.
 */
#include "support/PdfTools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace PdfTools {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 30 seconds. A failure is returned as text with the program's standard error,
    // so a test comparing the text shows the failure in its message.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString layoutText(const QString& pdf, int page)
{
    QStringList args{QStringLiteral("-layout")};
    // A page of 0 or less leaves out -f and -l, so pdftotext reads every page; "-" sends the text
    // to standard output.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

QString text(const QString& pdf, int page)
{
    QString t = layoutText(pdf, page);
    // For example, "Total    12.50" becomes "Total 12.50"; line breaks are kept.
    t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return t;
}

namespace {

QRegularExpressionMatch pdfinfoLine(const QString& pdf, const QString& pattern)
{
    // MultilineOption lets ^ and $ match at each line of pdfinfo's report.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(run(QStringLiteral("pdfinfo"), {pdf}));
}

} // namespace

int pages(const QString& pdf)
{
    const auto m = pdfinfoLine(pdf, QStringLiteral("^Pages:\\s+(\\d+)$"));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF pageSize(const QString& pdf)
{
    const auto m = pdfinfoLine(pdf, QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+)"));
    // For example, "Page size: 612 x 792 pts" gives QSizeF(612, 792).
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QList<Word> words(const QString& pdf, int page)
{
    const QString n = QString::number(page);
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                                           pdf, QStringLiteral("-")});
    // Static, so the pattern is compiled once. It expects the attributes in exactly this order and
    // no markup inside a word.
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> found;
    for (const auto& m : re.globalMatch(html)) {
        QString t = m.captured(5);
        // "&amp;" last, so that an escaped "&lt;" stays as typed.
        t.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        found.append({t, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return found;
}

std::optional<Word> word(const QList<Word>& words, const QString& text)
{
    // The first exact match in page order wins.
    for (const Word& w : words) {
        if (w.text == text)
            return w;
    }
    return std::nullopt;
}

std::optional<Word> word(const QString& pdf, const QString& text, int page)
{
    return word(words(pdf, page), text);
}

bool hasCupsPdfQueue()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-p"), QStringLiteral("PDF")});
    return lpstat.waitForFinished(5000) && lpstat.exitStatus() == QProcess::NormalExit && lpstat.exitCode() == 0;
}

QString cupsJobFile(const QString& jobPattern, const QDateTime& since, int waitMs)
{
    // The home of the user the job is printed as, from the user database: $HOME may point
    // anywhere (a test's own folder, a sandbox), and cups-pdf does not read it.
    const passwd* user = getpwuid(getuid());
    const QString home = user && user->pw_dir ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
    const QDir out(QDir(home).filePath(QStringLiteral("PDF")));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < waitMs) {
        // Newest first. A file counts only when it is at least as new as `since` and pdfinfo reads
        // a page count, so a file still being written is passed over until a later round.
        for (const QFileInfo& f : out.entryInfoList({jobPattern}, QDir::Files, QDir::Time)) {
            if (f.lastModified() >= since && pages(f.filePath()) > 0)
                return f.filePath();
        }
        // qWait keeps the event loop running between the 200 ms polls.
        QTest::qWait(200);
    }
    return QString();
}

} // namespace PdfTools
