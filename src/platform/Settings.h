#pragma once

#include <QString>

#include <functional>

// The per-user settings store: string values addressed by application, section and key.
// Sections and keys are compared without regard to case, as the store this program grew up on
// did. Application names are compared exactly: the title "VELMORA", under which the program
// keeps everything, is another application than the web update's hand-off name "velmora".
namespace Settings {

inline constexpr auto AppName = "VELMORA";

QString read(const QString& app, const QString& section, const QString& key, const QString& defaultValue = QString());
void save(const QString& app, const QString& section, const QString& key, const QString& value);
bool contains(const QString& app, const QString& section, const QString& key);
void remove(const QString& app, const QString& section, const QString& key);
void removeSection(const QString& app, const QString& section);

// Shorthands for the application name every part of the program uses.
inline QString get(const QString& section, const QString& key, const QString& defaultValue = QString())
{
    return read(QString::fromLatin1(AppName), section, key, defaultValue);
}
inline void put(const QString& section, const QString& key, const QString& value)
{
    save(QString::fromLatin1(AppName), section, key, value);
}

// The field length of a key whose value is a path: a path is never read clipped.
inline constexpr int PathLength = 4096;

// One key of the store: where it lives, what it reads as when it was never saved, and for a text
// the length of the field it fills (0: no limit). Each subsystem lists its keys once, in its
// Keys.h, and reads and writes them through these.
struct Key
{
    const char* section;
    const char* name;
    const char* defaultValue = "";
    int maxLength = 0;
};

// A stored text longer than its field is read clipped to it: the settings file is outside
// input, and a huge value must not reach a caption or a report line.
inline QString get(const Key& key)
{
    QString value = get(QString::fromLatin1(key.section), QString::fromLatin1(key.name), QString::fromUtf8(key.defaultValue));
    // A stored text is clipped; the default is the program's own and stays whole.
    if (key.maxLength > 0 && value.size() > key.maxLength && value != QString::fromUtf8(key.defaultValue))
        value.truncate(key.maxLength);
    return value;
}
inline void put(const Key& key, const QString& value)
{
    put(QString::fromLatin1(key.section), QString::fromLatin1(key.name), value);
}
inline bool contains(const Key& key)
{
    return contains(QString::fromLatin1(AppName), QString::fromLatin1(key.section), QString::fromLatin1(key.name));
}
inline QString defaultOf(const Key& key)
{
    return QString::fromUtf8(key.defaultValue);
}

// One INI file per user ($XDG_CONFIG_HOME/Tickwell/settings.ini); tests point it elsewhere.
QString filePath();
void setFilePath(const QString& path);

// The file is read as Qt's INI reader reads it (IniText), by the store (SettingsStore).
// A change is written whole or not at all: the new file is made beside settings.ini and renamed
// over it under the lock settings.ini.lock (a FileLock), which another copy holds for at most LockWaitMs. A
// change that could not be written (a full disk, a missing folder, the lock not had) leaves the
// file as it was; reads of this run see the change, and the next change written takes it along
// unless another copy stored that key meanwhile. The notice is told why, once, until a change is
// written again (the program shows a box); none by default. Returns the notice it replaces.
inline constexpr int LockWaitMs = 3000;
using UnsavedNotice = std::function<void(const QString& message)>;
UnsavedNotice setUnsavedNotice(UnsavedNotice notice);
// Safe in a signal handler: every wait for the lock ends at once, now and later, so that a
// signal that ends the program is not held up by settings.
void endWaits();

// How many times this run read settings.ini: once for each change of the file (the benches count it).
int timesRead();

} // namespace Settings
