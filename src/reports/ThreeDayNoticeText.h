#pragma once

#include "common/printing/PageForm.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The three-day notice without its questions: the day rules, the lines of the notice and
// the page they print on.
namespace ThreeDayNotice {

QString monthName(int month);      // 1 "JANUARY" ... 12 "DECEMBER"
QString ordinalSuffix(int day);    // 1, 21, 31 "ST"; 2, 22 "ND"; 3, 23 "RD"; the rest "TH"

// The ending day offered from today's weekday: Wednesday to Friday five days on, Saturday
// four, Sunday to Tuesday three; past the month's end it is a day of the next month.
int proposedEndingDay(const QDate& today);

// A typed day: digits only, after trimming. "2.5", "1e1" and "$5" are not days.
std::optional<int> dayNumber(const QString& entry);

// Where the ending day falls: the posting month, or the month after it (January of the next
// year after December).
struct EndingMonth {
    int month = 1;
    int year = 1;
};
EndingMonth endingMonth(const QDate& posting, bool nextMonth);

struct Notice {
    QString companyName, companyAddress, companyCity, companyState, companyZip;
    QString companyPhone, companyFax, companyCounty, companyStateFull;
    QString serverName;
    QString residentAddress;
    QString unit;
    QString amount;          // already in its printed form
    QString residentName;
    QString postingEntry;    // the days as typed
    QString endingEntry;
    QDate postingMonth;      // any day of the posting month
    EndingMonth ending;
};

struct Line {
    QString text;
    bool centred = false;
    bool bold = false;
    bool underline = false;
};

// The notice line by line; empty lines included.
QList<Line> noticeLines(const Notice& notice);

// The lines on a page whose printable width is `widthTwips`, one under the other in 10 point.
// A centred line starts at half the width less half its own, each half in whole characters
// of 120 twips.
PageForm noticePage(const QList<Line>& lines, int widthTwips);

// The name the print queue shows for the job.
QString jobName(const QString& unit);

inline constexpr auto NoticeFont = "Arial";
inline constexpr qreal NoticePointSize = 10.0;

} // namespace ThreeDayNotice
