#pragma once

#include "platform/DateText.h"

#include <QDate>
#include <QString>
#include <QTextStream>

// Writes work orders of a believable office into an installation folder: several properties
// with their units, tenants, workers and categories, call-in dates spread over the years up to
// the last day, most orders completed a few days after they came in, the rest outstanding.
struct OrderGeneratorOptions
{
    QString folder;                  // laid out by the installation-folder maker when needed
    int count = 100;
    DateText::Pattern pattern = DateText::Pattern::MonthFirst;
    int years = 6;                   // how far back the first call-in date lies
    QDate lastDay;                   // the newest call-in date; empty: today
    quint32 seed = 20261215;
    // The share of orders, in percent, that carry an alert date: on outstanding orders half of
    // them due (up to two months back, or the last day itself) and half later; on completed ones
    // any date. 0 keeps the generator's own few alerts a week ahead.
    int alertPercent = 0;
};

namespace OrderGenerator {

// Raises VbError with a clear description when the folder cannot be made or its work.mdb
// already holds work orders (they are never mixed with generated ones).
void generate(const OrderGeneratorOptions& options);

// A bench's office: generated into `folder` unless a work.mdb stands there from an earlier run,
// which is reused. Says which on `out`; false (and why) when generating fails.
bool keepOffice(const QString& folder, int count, const QDate& lastDay, QTextStream& out);

} // namespace OrderGenerator
