#pragma once

#include "platform/FileStamp.h"

#include <QString>
#include <QStringList>

#include <optional>

// The pick lists kept in text files of the installation folder ("AssignedTo.txt", "TakenBy.txt",
// ...): one entry a line, each between double quotes, Windows-1252 with CRLF. A double quote inside
// an entry is written twice, so every entry reads back as it was. An unquoted line (a list typed by
// hand) holds entries separated by commas.
namespace PickListFile {

QStringList decode(const QStringList& lines);
QStringList encode(const QStringList& entries);

// A missing or unreadable file is an empty list: the list then starts again from nothing.
QStringList read(const QString& path);
// Nothing when the file is missing or cannot be read.
std::optional<QStringList> tryRead(const QString& path);
// Rewrites the file whole through a temporary file; raises VbError when it cannot.
void write(const QString& path, const QStringList& entries);

} // namespace PickListFile

// Entries that differ only in case count as one: the first of them stays.
void removeDuplicatesKeepFirst(QStringList& entries);

// One pick list as its window holds it: sorted without regard to case (always: equals then stand
// side by side), growing and shrinking,
// written back whole. Several workstations may share the file, so a save first reads it again and
// keeps both sides' changes since this list last read or wrote it: entries added or deleted on
// another workstation stay added or deleted, and so do those added or deleted here.
class PickList final
{
public:
    explicit PickList(QString path);

    void load();
    const QStringList& entries() const { return m_entries; }
    const QString& path() const { return m_path; }

    // Adds an entry in upper case (blanks kept); an empty answer adds nothing. Returns the new
    // entry's position, or -1.
    int add(const QString& answer);
    void removeAt(int index);   // an index outside the list changes nothing
    void removeDuplicates();
    // Takes in the other workstations' changes, drops duplicates and rewrites the file.
    // Raises VbError when the file cannot be written (the list is kept as it is).
    void save();

private:
    int insertSorted(const QString& entry);

    QString m_path;
    QStringList m_entries;
    // The case-folded entries of the file when this list last read or wrote it, sorted (the list's
    // own order, in which they were made).
    QStringList m_known;
    // That file as it stood then (inode, size, change time): when it still stands so, nobody
    // else has changed it and the save need not read it again.
    std::optional<FileStamp> m_stamp;   // of the file as last read or written; nothing when unknown
};
