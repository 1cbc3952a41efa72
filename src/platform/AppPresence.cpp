/*
 * Answers presence queries only for the Word.Document\CurVer default value, by whether a spelling
 * checker built on the dictionary base reports a dictionary name.
 */
#include "platform/AppPresence.h"

#include "platform/SpellChecker.h"

QString ReadClassesRootString(const QString& strSubKey, const QString& strValueName)
{
    if (strSubKey.compare(QLatin1String("Word.Document\\CurVer"), Qt::CaseInsensitive) != 0 || !strValueName.isEmpty())
        return QString();
    const SpellChecker checker(SpellChecker::dictionaryBase(), QString());
    // An empty name here makes IsAppPresent false.
    return checker.dictionaryName();
}

bool IsAppPresent(const QString& strSubKey, const QString& strValueName)
{
    return !ReadClassesRootString(strSubKey, strValueName).isEmpty();
}
