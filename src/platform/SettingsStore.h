#pragma once

#include "platform/FileStamp.h"
#include "platform/IniText.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// The settings file as this run knows it: the text last read, read again once for each change
// of the file, and the changes this run made that are not written yet. Settings is its API.
class SettingsStore final
{
public:
    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    static SettingsStore& instance();

    std::recursive_mutex lock;   // Settings may be read from any thread

    // The text of the file at `path` as it is now (read again only when it changed since).
    void refresh(const QString& path);
    std::optional<QString> value(const QString& shared) const;
    const IniText& text() const { return m_text; }
    // A change of this run: `value` for the key, or its removal.
    void keep(const QString& path, std::optional<QString> value);
    QStringList keysUnder(const QString& prefix) const;
    // Writes the changes not written yet under the file's lock, waiting at most `lockWaitMs`
    // once for each change not written (`stop` ends the wait). The message to tell, if any.
    QString write(int lockWaitMs, const std::atomic<bool>* stop);
    void reset();
    int timesRead() const { return m_timesRead; }

private:
    // A change not written yet: what it sets (nothing: removes), and what the file held when it
    // was made, so that it is dropped once another copy stores the key.
    struct Unsaved
    {
        QString path;
        std::optional<QString> value;
        std::optional<QString> replaced;
    };

    class Notices;

    QString m_path;
    std::optional<FileStamp> m_stamp;   // of the file the text came from; nothing until read
    qint64 m_readAtNs = 0;              // when the stamp was taken
    bool m_loaded = false;
    IniText m_text;
    QHash<QString, Unsaved> m_unsaved;   // by shared spelling
    bool m_told = false;                 // since the last change written
    bool m_lockWaited = false;           // the lock's wait ran out since the last change written
    int m_timesRead = 0;
    std::unique_ptr<Notices> m_notices;

    bool mayHaveChanged(const std::optional<FileStamp>& now);
    bool readFile(QString* why);
    void adopt(IniText fresh);
};
