/*
 * Holds the entry screen's per-box rules as one static table and small pure functions that the
 * window calls while a box is typed in, left, or entered. A typed character goes through typed(),
 * or categoryRefuses() in Category mode. Leaving a box goes through leaveText(), or phoneRule()
 * for the phone box. box() looks a field up in the table, and the Taken By and map helpers decide
 * from their arguments alone. Nothing here touches a widget or keeps state beyond the table.
 */
#include "work_orders/EntryRules.h"

#include "platform/AnsiText.h"
#include "platform/VbFormat.h"

#include <QUrlQuery>

namespace EntryRules {

// Built once, on first call, and kept for the life of the program, so the pointers box() hands out
// never dangle. A row that names only its field, such as WorkToBeDone, takes every default: no
// upper case, no cap, no change on leaving, and Enter stays in the box as a new line.
const QList<Box>& boxes()
{
    using F = Field;
    // TenantName shows how cap and cut differ: typing stops at 30 characters, but leaving keeps up
    // to 36 after trimming, so a longer text that got in another way is cut to 36.
    static const QList<Box> table{
        {F::UnitNumber, true, 0, Leave::None, 0, F::CallInDate, PickList::UnitNumber, PickList::UnitNumber},
        {F::CallInDate, false, 0, Leave::None, 0, F::CompletedDate},
        {F::CompletedDate, false, 0, Leave::None, 0, F::TenantName},
        {F::TenantName, true, 30, Leave::TrimUpperCut, 36, F::TenantPhone},
        {F::TenantPhone, true, 24, Leave::Phone, 36, F::TakenBy},
        {F::TakenBy, true, 0, Leave::TrimUpperCaretToStart, 0, F::AssignedTo, PickList::TakenBy, PickList::TakenBy},
        {F::AssignedTo, true, 0, Leave::TrimUpperCaretToStart, 0, F::TimeIn, PickList::AssignedTo, PickList::AssignedTo},
        {F::TimeIn, true, 0, Leave::None, 0, F::TimeOut},
        // Enter in Time Out stays there: the cost box is reached by Tab or a click.
        {F::TimeOut, true, 0, Leave::None, 0, F::TimeOut},
        {F::Cost, false, 0, Leave::None, 0, F::ManHours},
        {F::ManHours, false, 0, Leave::None, 0, F::WorkToBeDone},
        {F::Priority, false, 0, Leave::None, 0, F::MoveIn},
        {F::MoveIn, false, 0, Leave::None, 0, F::SpecialInfo},
        {F::SpecialInfo, true, 35, Leave::TrimUpperCut, 35, F::BackCharge, PickList::SpecialInfo},
        {F::BackCharge, true, 35, Leave::TrimUpperCut, 35, F::Alert, PickList::BackCharge},
        {F::Alert, false, 0, Leave::None, 0, F::NewWorkOrder},
        // Typed only in Address mode; Category mode refuses typing before these apply.
        {F::Category, true, 200, Leave::Category, 200},
        {F::WorkToBeDone},
        {F::CompletedWork},
    };
    // Rows follow the Enter order, but enterTo decides where Enter goes: from TimeOut it goes
    // nowhere new, and Cost is reached only by Tab or a click.
    return table;
}

// A linear search over about twenty rows. A field with no row, such as PropertyName or
// RecordNumber, gives nullptr, so callers must check before they dereference.
const Box* box(Field field)
{
    for (const Box& b : boxes()) {
        if (b.field == field)
            return &b;
    }
    return nullptr;
}

bool passesFocusOn(Field field)
{
    return field == Field::PropertyName || field == Field::RecordNumber || field == Field::WorkOrderNumber;
}

QChar typed(const Box& box, const QString& text, QChar c)
{
    // Backspace is let through before the cap test, so a full box can still be shortened.
    if (c == QChar(Backspace))
        return c;
    // The cap counts the text already there: with a cap of 24 and 24 characters held, the 25th is
    // dropped and a null QChar is returned.
    if (box.typedCap > 0 && text.size() >= box.typedCap)
        return QChar();
    // Only ASCII a to z are raised: 'b' becomes 'B', while accented letters and digits pass
    // unchanged.
    if (box.upperAsTyped && c >= u'a' && c <= u'z')
        return QChar(c.unicode() - u'a' + u'A');
    return c;
}

bool categoryRefuses(QChar c)
{
    // A character outside the code page reads as "?", as it is written.
    const QByteArray code = AnsiText::encode(QStringView(&c, 1));
    // A character that does not encode to exactly one byte is let through rather than refused.
    if (code.size() != 1)
        return false;
    const int n = static_cast<unsigned char>(code.at(0));
    // Backspace and Enter have codes below 32, so they pass.
    return n >= 32 && n <= 190;
}

QString categoryTypingText()
{
    return QStringLiteral("You can't add items to the Category drop down by typing here. You must click on the Edit menu "
                          "option and choose Input Categories to add an item to this list.");
}

QString categoryTypingTitle()
{
    return QStringLiteral("Error - Can't Type Here");
}

QString leaveText(const Box& box, const QString& text)
{
    // Every Leave value returns from the switch; the final return is reached only for a value
    // outside the enum.
    switch (box.leave) {
    case Leave::None:
    case Leave::Phone:
        return text;
    case Leave::TrimUpper:
    case Leave::TrimUpperCaretToStart:
        return text.trimmed().toUpper();
    case Leave::TrimUpperCut:
    case Leave::Category:
        // cutTo is applied after trimming, so surrounding spaces never use up the kept length.
        return text.trimmed().toUpper().left(box.cutTo);
    }
    return text;
}

PhoneResult phoneRule(const QString& typedText, bool autoFormat)
{
    // Any text longer than 35 characters is cut to its first 36 before trimming, so trailing
    // spaces can end up shorter than that.
    QString text = typedText.size() > 35 ? typedText.left(36) : typedText;
    if (text.isEmpty())
        return {};
    text = text.trimmed().toUpper();
    if (!autoFormat)
        return {text, false};
    // Only all-digit text gets dashes: "5551234" becomes "555-1234" and "0123456789" becomes
    // "012-345-6789". Eight digits get none and are then refused.
    if (Vb::allDigits(text)) {
        if (text.size() == 7)
            text = text.left(3) + u'-' + text.mid(3);
        else if (text.size() == 10)
            text = text.left(3) + u'-' + text.mid(3, 3) + u'-' + text.mid(6);
    }
    // A refusal returns an empty text together with refused set, so the caller empties the box.
    if (!text.contains(u'-'))
        return {QString(), true};
    return {text, false};
}

QString phoneRefusedText()
{
    return QStringLiteral("You entered an unrecognized Phone Number format. You can only use 7 or 10 digit numbers with or "
                          "without the (-) dash symbol. Don't use the ( or ) symbols. If you need to use a different format "
                          "then you need to turn off Auto Phone Number format function. To turn this function OFF click "
                          "Settings then Properties. Please try again.");
}

QString phoneRefusedTitle()
{
    return QStringLiteral("Error - Incorrect format$");
}

TakenBy enteringTakenBy(const QString& userName, bool addMode)
{
    // With nobody logged in, the box is unlocked for typing a name and never filled. With a user,
    // the name is filled only for a new order.
    if (userName.isEmpty())
        return {true, false};
    return {false, addMode};
}

bool fillsTakenByFromDescription(const QString& userName, bool takenByUnlocked, bool addMode)
{
    return !userName.isEmpty() && takenByUnlocked && addMode;
}

QUrl mapAddress(const QString& base, const QString& text)
{
    if (text.isEmpty())
        return {};
    // StrictMode rejects a malformed base. The base must then be https with a host, and must carry
    // no query or fragment that the map query would clash with.
    QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()
        || url.hasQuery() || url.hasFragment())
        return {};
    QString path = url.path();
    // Adding the slash first keeps the base's own path: "/x" becomes "/x/maps", and an empty path
    // becomes "/maps".
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + QStringLiteral("maps"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("q"));
    query.addQueryItem(QStringLiteral("hl"), QStringLiteral("en"));
    // Encoded here, so that the query's own delimiters in the text are data, not structure.
    query.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    url.setQuery(query);
    return url;
}

} // namespace EntryRules
