/*
 * Turns the answer typed into Find Work Order into an outcome and a whole number, turns list text
 * into an order number, and builds the find commands' messages and the texts of the indicators
 * beside the order. Every function is pure except hasPictures, which checks a folder on disk.
 */
#include "work_orders/FindOrder.h"

#include "platform/Environment.h"
#include "platform/VbFormat.h"

#include <QFileInfo>

#include <cmath>

namespace FindOrder {

// " 7 " gives Number 7. "abc" gives NotNumeric. "2.5" becomes 2 and "3.5" becomes 4. "-3" gives
// OutOfRange with -3 kept for the message. "1e20" is clamped to 1e15, which is out of range for
// any realistic highest.
Answer read(const QString& typed, qint64 highest)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const std::optional<double> value = Vb::toNumber(text);
    if (!value)
        return {Answer::Outcome::NotNumeric, 0};
    // Halves go to the even neighbour (the default rounding); a number far out of range stays
    // out of range rather than overflowing.
    const double r = std::nearbyint(*value);
    // The clamp keeps the cast to qint64 defined for values beyond its range.
    const qint64 number = std::fabs(r) < 1e15 ? qint64(r) : (r > 0 ? qint64(1e15) : -qint64(1e15));
    if (number <= 0 || number > highest)
        return {Answer::Outcome::OutOfRange, number};
    return {Answer::Outcome::Number, number};
}

// Decimal only, with surrounding spaces allowed: " 0042 " gives 42, while "-5", "0", "12a" and ""
// all give 0.
qint64 orderNumberOf(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n > 0 ? n : 0;
}

QString findNumberPrompt(bool multipleProperty)
{
    return multipleProperty ? QStringLiteral("Input Work Order Number. Even though you are working with multiple users all "
                                             "properties an all records are searched when using this function.")
                            : QStringLiteral("Input Work Order Number.");
}

QString notNumericText()
{
    return QStringLiteral("The text you entered is not a numerical value. Please try again. ");
}

QString outOfRangeText(qint64 number, qint64 highest)
{
    return QStringLiteral("You entered an invalid Work Order Number. The number that you requested (") + QString::number(number)
        + QStringLiteral(") doesn't exist. The total range of work orders currently in the database is (1 to ")
        + QString::number(highest) + QStringLiteral(").");
}

QString outOfRangeTitle(const QString& appTitle)
{
    return appTitle + QStringLiteral(" - Invalid Work Order ID Number");
}

QString notFoundText(const QString& typed)
{
    return u'(' + typed + QStringLiteral(") was not found.");
}

QString goneFromListText(qint64 number)
{
    return QStringLiteral("Work Order # ") + QString::number(number)
        + QStringLiteral(" is no longer in the database: it may have been deleted on another computer since the list was made. "
                         "The new work order has not been cancelled.");
}

QString findUnitTitle(const QString& unitLabel)
{
    return QStringLiteral("Find ") + unitLabel;
}

QString findUnitPrompt(const QString& unitLabel)
{
    return QStringLiteral("Input ") + unitLabel + QStringLiteral(". If a Match is found for your ") + unitLabel
        + QStringLiteral(", but it is not the record you are looking for click the Arrow Buttons below the Find By ") + unitLabel
        + QStringLiteral(" button to scroll for the next record matching your query.");
}

QString unitNotFoundText(const QString& unitLabel, const QString& unit)
{
    return unitLabel + QStringLiteral(" (") + unit + QStringLiteral(") was not found.");
}

QString unitNotFoundTitle(const QString& unitLabel)
{
    return unitLabel + QStringLiteral(" Not Found");
}

QString noMoreText(const QString& unitLabel, const QString& unit)
{
    return QStringLiteral("No more records were found for ") + unitLabel + QStringLiteral(" (") + unit + u')';
}

QString workersTip(const QString& number)
{
    return QStringLiteral("When visible there are more than two workers time entered for this work order. Double click here to view "
                          "workers time for Work Order # ")
        + number;
}

// A text such as "abc" returns false without touching the disk. The folder name uses the trimmed
// text as given, so "0042" looks in "Pictures/0042", not "Pictures/42".
bool hasPictures(const QString& number)
{
    // Only an order number names a folder there.
    if (orderNumberOf(number) == 0)
        return false;
    return QFileInfo(Environment::installFile(QStringLiteral("Pictures/") + number.trimmed())).isDir();
}

bool hasMoreWorkers(const QString& assignedTo2, const QString& assignedTo3, const QString& assignedTo4)
{
    // Any non-empty worker field counts; the first worker field is not among the arguments.
    return !assignedTo2.isEmpty() || !assignedTo3.isEmpty() || !assignedTo4.isEmpty();
}

QString statusBarText(const QString& property, bool addMode)
{
    // The Not Set message appears only outside add mode. A new order with no property gets the
    // plain heading with nothing after the colon.
    if (property.isEmpty() && !addMode)
        return QStringLiteral("Current Work Order is Assigned to: Not Set. Please click update to Assign when ticket is complete.");
    return QStringLiteral("Current Work Order is Assigned to: ") + property;
}

} // namespace FindOrder
