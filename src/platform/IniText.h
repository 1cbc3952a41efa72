#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

// The text of an INI settings file, read exactly as Qt's INI reader (QSettings, IniFormat) reads
// it, and changed by rewriting the lines of one key: whatever else another program or a hand
// put in the file stays byte for byte. Keys are paths ("velmora/startupvalues/key"); a section
// [velmora] holds the rest of the path in its lines ("startupvalues\key=...").
//
// Keys that differ only in case are one key here (`values`): the program's own spelling, which
// is all in lower case but another application's group ("~Name"), stands before a hand-typed
// one wherever the file lists it; of hand-typed spellings alone, the first in the file is read.
class IniText final
{
public:
    IniText() = default;
    explicit IniText(QByteArray bytes);

    const QByteArray& bytes() const { return m_bytes; }
    // Every key as Qt's reader finds it, spelled as the file spells it. A value Qt reads as a
    // list (a comma outside quotes) is its items joined by ", ".
    const QHash<QString, QString>& entries() const { return m_entries; }
    // By shared spelling (see above).
    const QHash<QString, QString>& values() const { return m_values; }

    // `path` (the program's own spelling) set to `value`: its line rewritten, or a line added at
    // the end of its group, and every other spelling of it removed. False when the text could
    // not be changed so that Qt's reader reads the new value and every other key as before (a
    // line the new one would run into that cannot be kept apart); the text is then as it was.
    bool save(const QString& path, const QString& value, bool* changed);
    // Every spelling of the key removed; false as for save().
    bool remove(const QString& shared, bool* changed);

    // The spelling that every case of `key` shares.
    static QString sharedSpelling(const QString& key);
    // A key line as Qt's writer writes it.
    static QByteArray escapedKey(const QString& key);
    static QByteArray escapedValue(const QString& value);

private:
    struct Record
    {
        enum Kind { Section, Entry, Other };
        qsizetype begin = 0;   // where the line before ended: the line end and comments before it belong here
        qsizetype start = 0;
        qsizetype end = 0;
        Kind kind = Other;
        QString section;   // the section it stands in ("" or "name/"); a section's own name
        QString name;      // an entry's whole key as spelled
    };

    QByteArray m_bytes;
    std::vector<Record> m_records;
    QHash<QString, QString> m_entries;
    QHash<QString, QString> m_values;
    QByteArray m_eol = "\n";

    void parse();
    static QByteArray header(const QString& section);   // "" or "name/"
    void splice(qsizetype from, qsizetype to, const QByteArray& with);
    bool keepsTheRest(const IniText& before, const QString& shared, const QString* value) const;
    void saveAt(const QString& path, const QString& value, bool apart);
};
