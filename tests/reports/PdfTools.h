#pragma once

// Reading printed pages back: text, words with their places, page count (poppler-utils).
#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

namespace PdfTools {

inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page's text, runs of blanks squeezed to one, so tests compare words, not the layout.
inline QString text(const QString& pdf, int page = 1)
{
    const QString n = QString::number(page);
    QString t = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf,
                                                  QStringLiteral("-")});
    t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return t;
}

inline int pages(const QString& pdf)
{
    const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
                       .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct Word {
    QString text;
    QRectF box;   // points from the page's top-left corner
};

inline QList<Word> words(const QString& pdf, int page = 1)
{
    const QString n = QString::number(page);
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                                           pdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> found;
    for (const auto& m : re.globalMatch(html)) {
        QString t = m.captured(5);
        t.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&quot;"), QLatin1String("\""));
        found.append({t, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return found;
}

inline std::optional<Word> word(const QString& pdf, const QString& text, int page = 1)
{
    for (const Word& w : words(pdf, page))
        if (w.text == text)
            return w;
    return std::nullopt;
}

// The CUPS queue named PDF, when this machine has one.
inline bool hasCupsPdfQueue()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-p"), QStringLiteral("PDF")});
    return lpstat.waitForFinished(5000) && lpstat.exitStatus() == QProcess::NormalExit && lpstat.exitCode() == 0;
}

// Waits for the job that cups-pdf writes into ~/PDF/ under the job's name (blanks and marks
// become "_"), newer than `since`; an empty text when none came.
inline QString cupsJobFile(const QString& jobPattern, const QDateTime& since, int waitMs = 30000)
{
    const QDir out(QDir::home().filePath(QStringLiteral("PDF")));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < waitMs) {
        for (const QFileInfo& f : out.entryInfoList({jobPattern}, QDir::Files, QDir::Time)) {
            if (f.lastModified() >= since && pages(f.filePath()) > 0)
                return f.filePath();
        }
        QTest::qWait(200);
    }
    return QString();
}

} // namespace PdfTools
