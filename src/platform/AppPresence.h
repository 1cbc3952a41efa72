#pragma once

#include <QString>

// Whether an outside component the program can drive is there. The program used to ask the
// classes root of the system registry; there is no such registry here, so both answer from
// what this program itself has: "Word.Document\CurVer" (its default value) is the document
// engine behind spell checking, present when the spelling dictionary loads. Every other key
// and value reads as absent.

// The text of `strValueName` (empty: the key's default value) of `strSubKey`, or empty text
// when there is no such key or value. Key names are compared without regard to case.
QString ReadClassesRootString(const QString& strSubKey, const QString& strValueName);

// True when ReadClassesRootString() gives a non-empty text.
bool IsAppPresent(const QString& strSubKey, const QString& strValueName);
