/*
 * Reads and writes the values of the parts stock. Quantities are whole counts of 0 or more, and
 * costs are cents read through Money. The window uses the two entry checks when a box is left and
 * the stored forms when a row is written. writeValuedList reads every part, values each one as
 * count times cost and totals the stock.
 */
#include "purchasing/PartsStock.h"

#include "platform/Database.h"
#include "platform/Money.h"
#include "platform/VbFormat.h"

#include <QSqlQuery>

#include <cmath>

namespace PartsStock {

namespace {

// Splits cents into whole units and a two-digit remainder when a cost is stored.
constexpr qint64 CentsPerUnit = 100;

QString textOf(const QVariant& v)
{
    if (v.isNull())
        return QString();
    return v.toString();
}

} // namespace

std::optional<qint64> readQuantity(const QString& text)
{
    const std::optional<double> n = Vb::toNumber(text);
    // "3" gives 3, while "3.5", "-2" and anything above 1e12 give nothing. The upper limit keeps
    // the conversion to qint64 in range.
    if (!n || *n < 0 || *n != std::floor(*n) || *n > 1e12)
        return std::nullopt;
    return qint64(*n);
}

Entry quantityEntry(const QString& text)
{
    if (!Vb::isNumeric(text))
        return Entry::NotNumeric;
    return readQuantity(text) ? Entry::Fine : Entry::NotWhole;
}

Entry costEntry(const QString& text)
{
    // An empty cost is accepted; otherwise it must be both numeric and readable as money.
    if (text.isEmpty())
        return Entry::Fine;
    return Vb::isNumeric(text) && Money::read(text) ? Entry::Fine : Entry::NotNumeric;
}

QVariant storedQuantity(const QString& text)
{
    const std::optional<qint64> n = readQuantity(text);
    // A quantity that cannot be read is kept as the text typed rather than lost.
    return n ? QVariant(*n) : QVariant(text);
}

QVariant storedCost(const QString& text)
{
    // Plain decimal text: the column takes it as the number, whatever grouping was typed.
    const std::optional<qint64> cents = Money::read(text);
    if (!cents)
        return text;
    // 12345 cents gives "123.45" and -250 gives "-2.50". For -5, whole is 0 and carries no sign,
    // so "-" is added to give "-0.05".
    const qint64 whole = *cents / CentsPerUnit;
    const qint64 part = std::abs(*cents % CentsPerUnit);
    return QString((*cents < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + u'.'
                   + QStringLiteral("%1").arg(part, 2, 10, QChar(u'0')));
}

QString costText(const QVariant& cost)
{
    const QString text = textOf(cost);
    const std::optional<qint64> cents = Money::read(text);
    // A cost that reads as money is rewritten plainly; any other stored text is shown unchanged.
    return cents ? Money::writePlain(*cents) : text;
}

std::optional<qint64> itemValue(const QVariant& quantity, const QVariant& cost)
{
    const std::optional<qint64> count = readQuantity(textOf(quantity));
    const std::optional<qint64> cents = Money::read(textOf(cost));
    if (!count || !cents)
        return std::nullopt;
    // Either value unreadable gives no value for the item.
    return Money::times(Money::Decimal{*count, 0}, *cents);
}

ReportOutput writeValuedList(Database& db, const QString& company, const QString& dateFormat)
{
    ReportFile file;
    file.writeCompany(company);
    file.writeBreak();
    file.writeTitle(ListTitle);
    file.writeBreak();
    file.writeDateLine(QStringLiteral("Report Date: "), dateFormat);
    file.writeLine();
    file.writeSeparator();

    qint64 total = 0;
    qint64 valued = 0;
    qint64 unvalued = 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT PartName, Quantity, TotalValue FROM PartsInventory ORDER BY PartName, rowid"));
    while (q.next()) {
        const QVariant quantity = q.value(1);
        const QVariant cost = q.value(2);
        file.writeLine({QStringLiteral("Item:         "), ReportFile::tab(ValueColumn, textOf(q.value(0)))});
        file.writeLine({QStringLiteral("Quantity:     "), ReportFile::tab(ValueColumn, textOf(quantity))});
        file.writeLine({QStringLiteral("Cost Per Item:"), ReportFile::tab(ValueColumn, costText(cost))});
        const std::optional<qint64> value = itemValue(quantity, cost);
        // A value that does not fit in the running total is counted as unvalued as well, and its
        // Total Value line is left out.
        std::optional<qint64> sum = value ? Money::add(total, *value) : std::nullopt;
        if (sum) {
            file.writeLine({QStringLiteral("Total Value of Item:"), ReportFile::tab(ValueColumn, Money::writePlain(*value))});
            total = *sum;
            ++valued;
        } else {
            ++unvalued;
        }
        // Left blank for a count written by hand.
        file.writeLine(QStringLiteral("Physical Count:      ________"));
        file.endRecord();
    }

    // A stock worth nothing or less is shown as it is; only a list with no valued part has none.
    QStringList totals{QStringLiteral("Total Value: ") + (valued > 0 ? Money::writePlain(total) : QString())};
    if (unvalued > 0)
        totals << QStringLiteral("Parts Without A Value: (") + Vb::format(double(unvalued), QStringLiteral("###,##0"))
                      + QStringLiteral(") - not in the Total Value");
    file.writeFoot(1, totals);
    return file.close();
}

} // namespace PartsStock
