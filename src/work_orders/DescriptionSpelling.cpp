/*
 * Runs a work description through the spelling dialog. The first spellCheck refuses an empty text
 * and a computer without Word, each with its message, then loads a checker and hands over to the
 * second. That one builds a session from toChecker's document, shows the dialog and turns the
 * result back with fromChecker, so the box changes only after a finished check.
 */
#include "work_orders/DescriptionSpelling.h"

#include "platform/AppPresence.h"
#include "platform/SpellChecker.h"
#include "platform/ui/Dialogs.h"

#include <exception>

namespace DescriptionSpelling {

QString toChecker(const QString& boxText, bool uppercase)
{
    QString document = uppercase ? boxText.toLower() : boxText;
    // CRLF is replaced before lone LF, or each CRLF would become two paragraph ends: "a\r\nb"
    // becomes "a\rb\r".
    document.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    document.replace(u'\n', u'\r');
    return document + u'\r';
}

QString fromChecker(const QString& document, bool uppercase)
{
    QString text = document;
    // The closing CR added on the way out is removed first, so "a\rb\r" comes back as "a\r\nb".
    if (text.endsWith(u'\r'))
        text.chop(1);
    text.replace(u'\r', QLatin1String("\r\n"));
    // With upper case kept, "HELLO" goes out as "hello\r" and returns as "HELLO".
    return uppercase ? text.toUpper() : text;
}

std::optional<QString> spellCheck(const QString& boxText, bool uppercase)
{
    if (boxText.isEmpty()) {
        Dialogs::instance().msgBox(QStringLiteral("No text to Spell Check."), MsgButtons::OKOnly, MsgIcon::Information,
                                   QStringLiteral("Spell Check - No Text"));
        return std::nullopt;
    }
    if (!IsAppPresent(QStringLiteral("Word.Document\\CurVer"), QString())) {
        Dialogs::instance().msgBox(QStringLiteral("This computer doesn't have Microsoft Word installed on it."), MsgButtons::OKOnly,
                                   MsgIcon::Information, QStringLiteral("Word Not Detected"));
        return std::nullopt;
    }
    SpellChecker checker;
    if (!checker.isLoaded())
        return std::nullopt;   // the dictionary went between the test and the load: nothing is checked
    return spellCheck(boxText, uppercase, checker);
}

std::optional<QString> spellCheck(const QString& boxText, bool uppercase, WordChecker& checker)
{
    QString result;
    try {
        SpellingSession session(toChecker(boxText, uppercase), checker);
        Dialogs::instance().spelling(session);
        result = fromChecker(session.text(), uppercase);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    Dialogs::instance().msgBox(QStringLiteral("Spell Check is Complete."));
    return result;
}

} // namespace DescriptionSpelling
