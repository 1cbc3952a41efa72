#include "work_orders/DupeCheck.h"

#include "platform/Database.h"
#include "common/reports/ReportFile.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace DupeCheck {

namespace {

const QString DupeFile = QStringLiteral("dupe.vlm");

// The test is written as the partial index Tickwell_OutstandingByUnit has it, or SQLite would
// not use that index.
const QString OutstandingTest = QStringLiteral(" AND (DateCompleted IS NULL OR DateCompleted = '')");

} // namespace

UnitStatement outstandingStatement(const UnitFilter& filter)
{
    return {QStringLiteral("SELECT COUNT(*) FROM Tickwell WHERE ") + filter.condition() + OutstandingTest, filter.params()};
}

UnitStatement priorStatement(const UnitFilter& filter)
{
    return {QStringLiteral("SELECT SpecialInfo, Back_Charge, TenantName, TenantPhone, EmailWhenDone FROM Tickwell WHERE ")
                + filter.condition() + QStringLiteral(" ORDER BY OrderID"),
            filter.params()};
}

UnitStatement ordersStatement(const UnitFilter& filter)
{
    return {QStringLiteral("SELECT OrderID, DateEntered, DateCompleted, UnitNumber, WorkOrder, WorkDone FROM Tickwell WHERE ")
                + filter.condition() + OutstandingTest + QStringLiteral(" ORDER BY OrderID"),
            filter.params()};
}

int outstanding(Database& db, const UnitFilter& filter)
{
    const UnitStatement s = outstandingStatement(filter);
    QSqlQuery q = db.exec(s.sql, s.params);
    return q.next() ? q.value(0).toInt() : 0;
}

PriorInformation prior(Database& db, const UnitFilter& filter)
{
    PriorInformation p;
    QStringList* lists[] = {&p.specialInfo, &p.backCharge, &p.tenantName, &p.tenantPhone, &p.emailWhenDone};
    // A value the order before left too is listed once: the lists keep the last of equal entries,
    // and a tenant's name and phone stand on order after order.
    std::string last[std::size(lists)];
    const UnitStatement s = priorStatement(filter);
    db.eachRawRow(s.sql, s.params, [&](const RawRow& row) {
        for (std::size_t c = 0; c < std::size(lists); ++c) {
            const std::string_view value = row.utf8(int(c));
            if (value.empty() || value == last[c])
                continue;
            last[c].assign(value);
            *lists[c] << QString::fromUtf8(value.data(), qsizetype(value.size()));
        }
    });
    return p;
}

void writeList(Database& db, const Input& input, DupeCheckResult& result)
{
    ReportFile file(DupeFile);
    file.writeHead(ReportHead(input.company, listCaption(input.unitLabel, input.filter.unit), input.dateFormat));
    // Nothing outstanding: the head and the count of none, without asking again.
    if (result.outstanding > 0) {
        const UnitStatement s = ordersStatement(input.filter);
        db.eachRawRow(s.sql, s.params, [&](const RawRow& r) {
            file.writeOrderEntry({r.text(0), r.text(1), r.text(2), input.unitLabel, r.text(3), r.text(4), r.text(5)});
        });
    }
    file.writeBreak();
    file.writeBreak();
    file.writeCountLine();
    const ReportOutput out = file.close();
    // As listed: another workstation may have completed an order since the check.
    result.outstanding = int(out.records);
    result.path = out.path;
}

DupeCheckResult run(Database& db, const Input& input)
{
    DupeCheckResult result;
    result.outstanding = outstanding(db, input.filter);
    result.prior = prior(db, input.filter);
    writeList(db, input, result);
    return result;
}

QString questionText(int count, const QString& unitLabel, const QString& unit)
{
    if (count == 1)
        return QStringLiteral("An Outstanding Work Order for ") + unitLabel + QStringLiteral(" (") + unit
            + QStringLiteral(") has been found. Would you like to view it now?");
    return QString::number(count) + QStringLiteral(" Outstanding Work Orders for ") + unitLabel + QStringLiteral(" (") + unit
        + QStringLiteral(") have been found. Would you like to view them now?");
}

QString questionTitle(int count, const QString& unitLabel, const QString& unit)
{
    return (count == 1 ? QStringLiteral("Outstanding Work Order found for ") : QStringLiteral("Outstanding Work Orders found for "))
        + unitLabel + u' ' + unit;
}

QString listCaption(const QString& unitLabel, const QString& unit)
{
    return QStringLiteral("Complete list of ALL Outstanding Work Orders for ") + unitLabel + u' ' + unit;
}

QString noneLeftText(const QString& unitLabel, const QString& unit)
{
    return QStringLiteral("The outstanding work orders for ") + unitLabel + QStringLiteral(" (") + unit
        + QStringLiteral(") were completed on another computer in the meantime: none is left to view.");
}

QString checkMarkText(CheckMark mark, const Labels& l, const QString& unit)
{
    const QString forUnit = l.unitLabel + u' ' + unit;
    switch (mark) {
    case CheckMark::SpecialInfo:
        return l.appTitle + QStringLiteral(" has found prior ") + l.specialInfo + QStringLiteral(" for ") + forUnit
            + QStringLiteral(". Click the down arrow on the ") + l.specialInfo
            + QStringLiteral(" text box to view. If the information is from a prior customer you can delete all prior ")
            + l.specialInfo + QStringLiteral(" and Phone Numbers by clicking Menu item Settings and choose Move Out Unit. ");
    case CheckMark::BackCharge:
        return l.appTitle + QStringLiteral(" has found prior ") + l.backCharge + QStringLiteral(" information for ") + forUnit
            + QStringLiteral(". Click the down arrow on the ") + l.backCharge
            + QStringLiteral(" text box to view. If the information is from a prior customer you can delete all prior ")
            + l.backCharge
            + QStringLiteral(" information and Phone Numbers by clicking Menu item Settings and choose Move Out Unit. ");
    case CheckMark::TenantName:
    case CheckMark::TenantPhone:
    case CheckMark::EmailWhenDone:
        break;
    }
    const QString found = mark == CheckMark::TenantName    ? QStringLiteral(" has found prior Names for ")
                          : mark == CheckMark::TenantPhone ? QStringLiteral(" has found prior Phone Numbers for ")
                                                           : QStringLiteral(" has found prior Email When Done email addresses for ");
    // Move Out clears these four fields and keeps the e-mail addresses: say so, rather than
    // let the user believe a former customer's address is gone.
    return l.appTitle + found + forUnit
        + QStringLiteral(". Click the down arrow to the right of this check mark to view. If the information is from a prior "
                         "customer you can delete all prior ")
        + l.specialInfo + QStringLiteral(", ") + l.backCharge
        + QStringLiteral(", Phone Numbers, and Names by clicking Menu item Settings and choose Move Out ") + l.unitLabel
        + QStringLiteral(". Email addresses are not deleted by Move Out.");
}

QString checkMarkTitle(CheckMark mark, const Labels& labels)
{
    return mark == CheckMark::SpecialInfo || mark == CheckMark::BackCharge ? labels.appTitle : QStringLiteral("Velmora");
}

} // namespace DupeCheck

void removeDuplicatesKeepLast(QStringList& entries)
{
    // From the last entry up, the first of each case-folded text is the one kept; one pass, so a
    // unit with hundreds of earlier orders costs no more than its query.
    QSet<QString> seen;
    seen.reserve(entries.size());
    QStringList kept;
    kept.reserve(entries.size());
    // An entry met before as it stands is passed over without folding it: most repeats are exact.
    QSet<QString> met;
    met.reserve(entries.size());
    for (qsizetype k = entries.size() - 1; k >= 0; --k) {
        const QString& entry = entries.at(k);
        if (met.contains(entry))
            continue;
        met.insert(entry);
        QString key = entry.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(std::move(key));
            kept.append(entry);
        }
    }
    std::reverse(kept.begin(), kept.end());
    entries = std::move(kept);
}
