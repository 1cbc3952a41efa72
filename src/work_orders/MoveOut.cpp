/*
 * Carries out the Move Out step on the Tickwell table and builds every text shown for it. run
 * counts, in one query, the unit's rows and the non-empty values of the four columns. It then
 * blanks the chosen columns with a single UPDATE over the same filter, inside one write
 * transaction, so the counts describe what was changed. The text functions take the captions from
 * Labels and the unit as typed. reportText turns a Choice and its Counts into four numbered lines.
 */
#include "work_orders/MoveOut.h"

#include "platform/Database.h"

#include <QSqlQuery>

namespace MoveOut {

namespace {

// Counted as the values that are there to remove: neither empty nor missing.
QString present(const char* column)
{
    // Each comparison adds 1 or 0; NULL values give NULL and are skipped by SUM, and COALESCE
    // turns the NULL sum of zero rows into 0. Example: values 'a', '' and NULL give 1.
    return QStringLiteral("COALESCE(SUM(") + QLatin1String(column) + QStringLiteral(" <> ''), 0)");
}

QString forUnit(const Labels& l, const QString& unit)
{
    // With unitLabel "Unit" and unit "A12" this gives "Unit (A12)".
    return l.unitLabel + QStringLiteral(" (") + unit + u')';
}

} // namespace

UnitStatement countStatement(const UnitFilter& filter)
{
    // The columns come back in the order SpecialInfo, Back_Charge, TenantPhone, TenantName as
    // values 1 to 4, the order run reads them in.
    return {QStringLiteral("SELECT COUNT(*), ") + present("SpecialInfo") + QStringLiteral(", ") + present("Back_Charge")
                + QStringLiteral(", ") + present("TenantPhone") + QStringLiteral(", ") + present("TenantName")
                + QStringLiteral(" FROM Tickwell WHERE ") + filter.condition(),
            filter.params()};
}

Counts run(Database& db, const UnitFilter& filter, const Choice& choice)
{
    Counts c;
    // The count and the update share one transaction, so no other write can slip between them and
    // make the report disagree with the rows.
    Database::WriteTransaction t(db);
    const UnitStatement count = countStatement(filter);
    QSqlQuery q = db.exec(count.sql, count.params);
    if (q.next()) {
        c.rows = q.value(0).toInt();
        // A column that was not chosen reports 0 even when it holds values, since it is left
        // alone.
        c.specialInfo = choice.specialInfo ? q.value(1).toInt() : 0;
        c.backCharge = choice.backCharge ? q.value(2).toInt() : 0;
        c.phone = choice.phone ? q.value(3).toInt() : 0;
        c.names = choice.names ? q.value(4).toInt() : 0;
    }
    // The read query is finished before the UPDATE runs on the same connection.
    q.finish();
    QStringList sets;
    if (choice.specialInfo)
        sets << QStringLiteral("SpecialInfo = CASE WHEN SpecialInfo <> '' THEN '' ELSE SpecialInfo END");
    if (choice.backCharge)
        sets << QStringLiteral("Back_Charge = CASE WHEN Back_Charge <> '' THEN '' ELSE Back_Charge END");
    if (choice.phone)
        sets << QStringLiteral("TenantPhone = CASE WHEN TenantPhone <> '' THEN '' ELSE TenantPhone END");
    if (choice.names)
        sets << QStringLiteral("TenantName = CASE WHEN TenantName <> '' THEN '' ELSE TenantName END");
    // No UPDATE is sent when the unit has no rows or nothing was chosen, but the transaction is
    // still committed. An exception from either statement skips the commit.
    if (c.rows > 0 && !sets.isEmpty())
        db.exec(QStringLiteral("UPDATE Tickwell SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
                    + filter.condition(),
                filter.params());
    t.commit();
    return c;
}

QString introText(const Labels& l)
{
    return QStringLiteral("This function is for the removal of information from prior tenants or customers that you no longer "
                          "want to show up each time you create a new work order. You can remove the following information "
                          "from the ")
        + l.specialInfo + QStringLiteral(", ") + l.backCharge
        + QStringLiteral(", Phone Number, and Name Fields. This can't be undone unless you Restore the Data from a DataBase "
                         "BackUp. Work Order records aren't deleted because you want to keep a record of all work completed "
                         "for a ")
        + l.unitLabel + QStringLiteral(". Click OK to continue, or Cancel.");
}

QString introTitle(const Labels& l)
{
    return l.appTitle + QStringLiteral(" - Move Out ") + l.unitLabel;
}

QString inputPrompt(const Labels& l)
{
    return QStringLiteral("Input ") + l.unitLabel + QStringLiteral(" that you want to Move Out.");
}

QString inputTitle(const Labels& l)
{
    return QStringLiteral("Input ") + l.unitLabel;
}

QString questionText(int index, const Labels& l, const QString& unit)
{
    // Indexes 0 to 2 have their own questions; 3 and any other index give the names question.
    switch (index) {
    case 0:
        return QStringLiteral("Do you want to remove all (") + l.specialInfo + QStringLiteral(") information for ")
            + forUnit(l, unit) + u'?';
    case 1:
        return QStringLiteral("Do you want to remove all (") + l.backCharge + QStringLiteral(") information for ")
            + forUnit(l, unit) + u'?';
    case 2:
        return QStringLiteral("Do you want to remove all Phone Numbers for ") + forUnit(l, unit) + u'?';
    default:
        return QStringLiteral("Do you want to remove all Names from the Name Field for ") + forUnit(l, unit) + u'?';
    }
}

QString questionTitle(int index, const Labels& l)
{
    switch (index) {
    case 0:
        return l.appTitle + QStringLiteral(" - Remove (") + l.specialInfo + QStringLiteral(") Information?");
    case 1:
        return l.appTitle + QStringLiteral(" - Remove (") + l.backCharge + QStringLiteral(") Information?");
    case 2:
        return l.appTitle + QStringLiteral(" - Remove Phone Numbers?");
    default:
        return l.appTitle + QStringLiteral(" - Remove Names From Name Field?");
    }
}

QString notFoundText(const Labels& l, const QString& unit)
{
    return forUnit(l, unit) + QStringLiteral(" was not found.");
}

namespace {

QString fieldLine(const QString& field, bool chosen, int count, const QString& unitText)
{
    // Example: a chosen column with count 1 gives "(1) entry was removed from the <field> field
    // for Unit (A12)."; a count of 2 or more uses "entries were".
    if (!chosen)
        return QStringLiteral("Removal of ") + field + QStringLiteral(" was not chosen.");
    if (count == 0)
        return unitText + QStringLiteral(" was found, but no ") + field + QStringLiteral(" Data was found.");
    return u'(' + QString::number(count)
        + (count == 1 ? QStringLiteral(") entry was removed from the ") : QStringLiteral(") entries were removed from the ")) + field
        + QStringLiteral(" field for ") + unitText + u'.';
}

} // namespace

QString reportText(const Labels& l, const QString& unit, const Choice& choice, const Counts& c)
{
    const QString u = forUnit(l, unit);
    QString phone;
    // The phone and name lines use their own wording in place of fieldLine's, with the same three
    // cases: not chosen, none found, and the count in singular or plural.
    if (!choice.phone)
        phone = QStringLiteral("Removal of Phone Numbers was not chosen.");
    else if (c.phone == 0)
        phone = QStringLiteral("No Phone Numbers were found for ") + u + u'.';
    else
        phone = u'(' + QString::number(c.phone)
            + (c.phone == 1 ? QStringLiteral(") Phone Number was removed for ") : QStringLiteral(") Phone Numbers were removed for ")) + u
            + u'.';
    QString names;
    if (!choice.names)
        names = QStringLiteral("Removal of Names was not chosen.");
    else if (c.names == 0)
        names = QStringLiteral("No Names were found in the Name Field for ") + u + u'.';
    else
        names = u'(' + QString::number(c.names)
            + (c.names == 1 ? QStringLiteral(") Name was removed from the Name field for ")
                            : QStringLiteral(") Names were removed from the Name field for "))
            + u + u'.';
    // The four lines follow the question order and are joined with CRLF.
    return QStringLiteral("1. ") + fieldLine(l.specialInfo, choice.specialInfo, c.specialInfo, u) + QStringLiteral("\r\n2. ")
        + fieldLine(l.backCharge, choice.backCharge, c.backCharge, u) + QStringLiteral("\r\n3. ") + phone + QStringLiteral("\r\n4. ")
        + names;
}

QString reportTitle(const Labels& l, const QString& unit)
{
    return QStringLiteral("Moved Out ") + forUnit(l, unit) + QStringLiteral(" Report");
}

QString refusedText(const Labels& l, const QString& unit, const QString& why)
{
    // The database's reason is appended after the fixed sentence.
    return QStringLiteral("Nothing was removed for ") + forUnit(l, unit)
        + QStringLiteral(": the database refused the change, so every work order keeps its information. ") + why;
}

} // namespace MoveOut
