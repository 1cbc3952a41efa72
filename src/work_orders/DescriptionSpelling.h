#pragma once

#include <QString>

#include <optional>

class WordChecker;

// Spell checking of a work description. The text goes to the checker as a document of
// paragraphs and comes back the way the description box holds it.
namespace DescriptionSpelling {

// The document handed over: paragraphs ended by CR, the last one too; lower case while the
// descriptions are kept in upper case, so that the checker sees ordinary words.
QString toChecker(const QString& boxText, bool uppercase);

// The document taken back: its one closing CR dropped, every other CR a CRLF line end, and
// upper case again while the descriptions are kept in upper case.
QString fromChecker(const QString& document, bool uppercase);

// Checks `boxText` through the spelling dialog and says "Spell Check is Complete.". Returns the
// text the box is to hold, or nothing when it keeps what it has: an empty box and a missing
// dictionary are told with their messages; a fault of the checker ends the check silently.
std::optional<QString> spellCheck(const QString& boxText, bool uppercase);

// The same over a checker of the caller's.
std::optional<QString> spellCheck(const QString& boxText, bool uppercase, WordChecker& checker);

} // namespace DescriptionSpelling
