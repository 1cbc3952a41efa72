#pragma once

// Reading printed pages back with poppler-utils: text, words with their places, page count and
// size; and the CUPS queue "PDF" with the files cups-pdf writes.
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace PdfTools {

// The program's output, or "<program failed: ...>" when it did not run to a clean end.
QString run(const QString& program, const QStringList& args);

// The page's text as pdftotext lays it out; page 0: every page.
QString layoutText(const QString& pdf, int page = 0);

// The page's text, runs of blanks squeezed to one, so tests compare words, not the layout.
QString text(const QString& pdf, int page = 1);

int pages(const QString& pdf);      // -1 when unreadable
QSizeF pageSize(const QString& pdf);   // points; empty when unreadable

struct Word {
    QString text;
    QRectF box;   // points from the page's top-left corner
};

QList<Word> words(const QString& pdf, int page = 1);
std::optional<Word> word(const QList<Word>& words, const QString& text);
std::optional<Word> word(const QString& pdf, const QString& text, int page = 1);

// The CUPS queue named PDF, when this machine has one.
bool hasCupsPdfQueue();

// Waits for the job that cups-pdf writes into ~/PDF/ of the user it prints as (whatever $HOME
// says) under the job's name (blanks and marks become "_"), newer than `since`; an empty text
// when none came.
QString cupsJobFile(const QString& jobPattern, const QDateTime& since, int waitMs = 30000);

} // namespace PdfTools
