/*
 * Computes a new document's number from the highest whole number in one table column, decides what
 * Update does with a typed number, and turns a date box's text into a written date or today's.
 * proposal gives what a new document shows; checkNumber decides whether the typed number must be
 * looked up with rowsNumbered; atWrite, run inside the write, settles the number actually stored.
 */
#include "common/DocumentRules.h"

#include "platform/Database.h"
#include "platform/VbError.h"

namespace DocumentRules {

QString Numbering::next(Database& db) const
{
    const QString n = QStringLiteral("trim(") + column + u')';
    // Only trimmed values made of digits alone and at most 18 long are counted, so the integer
    // cast cannot overflow; the values 7, 12 and A5 give 13.
    const QVariant highest = db.scalar(QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2 WHERE %1 <> '' AND %1 NOT GLOB '*[^0-9]*' "
                                                      "AND length(%1) <= 18")
                                           .arg(n, table));
    // An empty table, or one with no whole-number values, gives null and so 1.
    return QString::number(highest.isNull() ? 1 : highest.toLongLong() + 1);
}

QString Numbering::proposal(Database& db) const
{
    try {
        return next(db);
    } catch (const VbError&) {
        return QString();
    }
}

int Numbering::rowsNumbered(Database& db, const QString& number) const
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? COLLATE BINARY").arg(table, column), {number}).toInt();
}

QString Numbering::atWrite(Database& db, const QString& typed, const QString& proposed) const
{
    // An empty box or an unchanged proposal takes next() here, inside the write, rather than the
    // number shown earlier.
    if (typed.isEmpty() || typed == proposed)
        return next(db);
    // Checked free before the write; another program may have stored it since.
    if (rowsNumbered(db, typed) > 0)
        raiseVbError(VbError::ProviderConstraint, inUseText(typed));
    return typed;
}

NumberCheck checkNumber(bool adding, const QString& typed, const QString& proposed, const QString& stored)
{
    // An emptied box is blank in either mode: saving it under a number nobody typed or saw
    // would pass an unnoticed mistake for a choice.
    if (typed.isEmpty())
        return NumberCheck::Blank;
    // While adding, the proposed number means take the next; a new number of the user's own, or a
    // changed stored one, must be free: editing 12 to 14 gives MustBeFree, leaving 12 gives Kept.
    if (adding && typed == proposed)
        return NumberCheck::TakesNext;
    return adding || typed != stored ? NumberCheck::MustBeFree : NumberCheck::Kept;
}

DateOutcome dateLeft(const QString& text, DateText::Pattern pattern)
{
    const QString t = text.trimmed();
    if (t.size() == 10) {
        QString slashed = t;
        // Dashes and dots become slashes before reading, so all three separators read alike.
        slashed.replace(u'-', u'/').replace(u'.', u'/');
        if (const std::optional<QDate> d = DateText::read(slashed, pattern))
            return {DateText::write(*d, pattern), false};
    }
    // Any other length, or a text that does not read, gives today's date in the pattern and is
    // flagged improper.
    return {DateText::todayText(pattern), true};
}

QString improperDateText(const QString& document)
{
    return QStringLiteral("You entered an improperly formatted date into the ") + document
           + QStringLiteral(" date field. Use format ##/##/####.") + QStringLiteral("\r\n\r\n")
           + QStringLiteral("The current date has been entered for you.");
}

} // namespace DocumentRules
