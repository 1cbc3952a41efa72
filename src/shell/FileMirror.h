#pragma once

#include <QString>
#include <QStringList>

// Keeps the installation folder's "File BackUp" mirror in step: a present file is copied into
// the mirror, a missing one is copied back from it. Databases are copied through SQLite itself
// into a temporary file that must pass a quick check before it replaces the mirror's copy, so
// that a file being written by another computer, or a damaged one, never overwrites the only
// good copy.
namespace FileMirror {

enum class Outcome { Mirrored, Restored, Nothing, Skipped };

// The main files in the order the exit step mirrors them; work.mdb comes last, on its own.
QStringList exitFiles();

Outcome mirror(const QString& folder, const QString& name);
// Copies name back from the mirror when it is missing; true when it is present afterwards.
bool restoreIfMissing(const QString& folder, const QString& name);

QString mirrorFolder(const QString& folder);
bool isDatabase(const QString& name);
// A consistent copy of an SQLite file that passes PRAGMA quick_check, or false (and no file).
bool copyDatabase(const QString& from, const QString& to);

} // namespace FileMirror
