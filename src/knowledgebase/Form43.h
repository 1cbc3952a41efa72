#pragma once

#include "common/printing/PageForm.h"

#include <QDate>
#include <QList>
#include <QString>

// The printed article: a page form of the article window's boxes as they stand, with the date
// the article had when the window opened. A body longer than the first page runs on over as
// many pages as it needs.
namespace Form43 {

struct Source
{
    QString subject;
    QString category;
    QString body;
    QDate dtModifiedDate;
};

inline constexpr int PageWidth = 11700;
inline constexpr int PageHeight = 15750;

QList<PageForm> pages(const Source& article);

// Prints the pages on the current printer (or into `pdfFile`); defined in the window library, which
// holds the printer. Raises VbError 482 when there is no printer or the job fails.
void print(const Source& article, const QString& pdfFile = QString());

} // namespace Form43
