#include "platform/Settings.h"

#include "platform/FileStamp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace {

QString& overridePath()
{
    static QString path;
    return path;
}

// The group of an application: the program's title is the file's "velmora" group, as the store
// has always written it; another application name keeps its exact spelling under a group of its
// own ("~velmora"), so the web update's hand-off flag under "velmora" is not the title's entry.
QString groupOf(const QString& app)
{
    auto clean = [](QString s) { return s.replace(u'/', u'_').replace(u'\\', u'_'); };
    if (app == QLatin1String(Settings::AppName))
        return clean(app).toLower();
    return u'~' + clean(app);
}

QString keyPath(const QString& app, const QString& section, const QString& key)
{
    // QSettings treats '/' and '\' as group separators; keep them inside a name.
    auto clean = [](QString s) { return s.toLower().replace(u'/', u'_').replace(u'\\', u'_'); };
    return groupOf(app) + u'/' + clean(section) + u'/' + clean(key);
}

// The same key: the section and key in any case, the application's group as groupOf gives it
// (the title's in any case, as a hand-typed "[VELMORA]" spells it; another one exactly).
bool sameKey(const QString& stored, const QString& path)
{
    const qsizetype a = stored.indexOf(u'/'), b = path.indexOf(u'/');
    if (a < 0 || b < 0)
        return stored.compare(path, Qt::CaseInsensitive) == 0;
    const QStringView storedGroup = QStringView(stored).left(a), group = QStringView(path).left(b);
    const bool groupMatches = group.startsWith(u'~') ? storedGroup == group : storedGroup.compare(group, Qt::CaseInsensitive) == 0;
    return groupMatches && QStringView(stored).mid(a).compare(QStringView(path).mid(b), Qt::CaseInsensitive) == 0;
}

// The form every spelling of a key shares, which is also the program's own spelling (keyPath):
// the group in lower case unless it is another application's ("~Name"), the rest in lower case.
QString sharedSpelling(const QString& stored)
{
    const qsizetype a = stored.indexOf(u'/');
    if (a < 0)
        return stored.toLower();
    const QStringView group = QStringView(stored).left(a);
    return (group.startsWith(u'~') ? group.toString() : group.toString().toLower()) + QStringView(stored).mid(a).toString().toLower();
}

// The file's bytes as they are now; none when there is no file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QSettings keeps every file it parsed under the file's name and parses it again only when its
// size or modification time moved, so a settings file another program wrote at the same size
// with its time put back would be read, and then written back, as it was. The program parses
// and edits a private copy of the bytes as they are now, under a name never used before.
class Copy final
{
public:
    explicit Copy(const QByteArray& bytes)
    {
        static QTemporaryDir dir;   // private to this user
        static std::atomic<int> used{0};
        m_path = dir.filePath(QStringLiteral("settings-%1.ini").arg(++used));
        {
            QFile f(m_path);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(bytes);
        }
        settings = std::make_unique<QSettings>(m_path, QSettings::IniFormat);
    }
    ~Copy()
    {
        settings.reset();
        QFile::remove(m_path);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // The copy's bytes once its changes are written.
    QByteArray bytes()
    {
        settings->sync();
        return fileBytes(m_path);
    }

    std::unique_ptr<QSettings> settings;

private:
    QString m_path;
};

// The values of the file as a read finds them, kept while the file is the one they were read
// from: a start reads some ninety keys, and opening the file and listing its keys for each took
// longer than the rest of the alert checks.
struct ReadCache
{
    std::mutex lock;   // Settings may be read from any thread
    QString path;
    std::optional<FileStamp> file;   // of the file they came from; nothing until read
    qint64 readAtNs = 0;              // when the stamp was taken
    QByteArray bytes;                 // what they were parsed from
    QHash<QString, QString> values;   // by shared spelling

    // The values by shared spelling, read again when the file is not the one they came from;
    // the lock held.
    const QHash<QString, QString>& current();
};

const QHash<QString, QString>& ReadCache::current()
{
    const QString name = Settings::filePath();
    const std::optional<FileStamp> now = FileStamp::of(name);
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
    // A stamp proves the file unchanged only when it had settled before it was taken: a write
    // within the clock's step of the file system could leave every time as it was.
    constexpr qint64 Settled = 2'000'000'000;
    const bool same = file && path == name;
    if (same && now == file && file->changedNs + Settled < readAtNs)
        return values;
    QByteArray content = fileBytes(name);
    if (same && content == bytes) {
        file = now;
        readAtNs = nowNs;
        return values;
    }
    values.clear();
    Copy copy(content);
    const QSettings* s = copy.settings.get();
    // The program's own spelling first; a hand-typed one only when that is absent (the first of
    // the file's spellings then).
    QHash<QString, bool> own;
    for (const QString& k : s->allKeys()) {
        const QString shared = sharedSpelling(k);
        const bool isOwn = k == shared;
        if (values.contains(shared) && (own.value(shared) || !isOwn))
            continue;
        values.insert(shared, s->value(k).toString());
        own.insert(shared, isOwn);
    }
    path = name;
    file = now;
    readAtNs = nowNs;
    bytes = std::move(content);
    return values;
}

ReadCache& readCache()
{
    static ReadCache cache;
    return cache;
}

void forgetReads()
{
    ReadCache& cache = readCache();
    const std::lock_guard held(cache.lock);
    cache.file.reset();
}

// A change of the file as it is now, not as an earlier read found it: `edit` changes a copy of
// its bytes, which then replace the file whole. The lock is the one QSettings takes on the file,
// so another copy of the program writing at the same time waits its turn.
void change(const std::function<void(QSettings&)>& edit)
{
    static std::mutex writing;   // the lock file keeps other programs out, not this one's threads
    const std::lock_guard one(writing);
    const QString name = Settings::filePath();
    QDir().mkpath(QFileInfo(name).absolutePath());
    QLockFile held(name + QStringLiteral(".lock"));
    held.lock();
    const QByteArray before = fileBytes(name);
    Copy copy(before);
    edit(*copy.settings);
    const QByteArray after = copy.bytes();
    if (after != before) {
        QSaveFile out(name);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(after);
            out.commit();
        }
    }
    held.unlock();
    forgetReads();
}

// The keys stored under `path` in any spelling: the program writes lower case, while a key typed
// into the file by hand keeps the case it was typed in ("Startupvalues\strAlertCheckStartUp").
QStringList spellingsOf(const QSettings& s, const QString& path)
{
    QStringList found;
    if (s.contains(path))
        found << path;
    for (const QString& k : s.allKeys()) {
        if (k != path && sameKey(k, path))
            found << k;
    }
    return found;
}

} // namespace

namespace Settings {

QString filePath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Tickwell/settings.ini");
}

void setFilePath(const QString& path)
{
    forgetReads();
    overridePath() = path;
}

QString read(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    ReadCache& cache = readCache();
    const std::lock_guard held(cache.lock);
    return cache.current().value(keyPath(app, section, key), defaultValue);
}

void save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    const QString path = keyPath(app, section, key);
    change([&](QSettings& s) {
        // One value per key: a hand-typed spelling is replaced, not left to shadow or be shadowed.
        for (const QString& k : spellingsOf(s, path)) {
            if (k != path)
                s.remove(k);
        }
        s.setValue(path, value);
    });
}

bool contains(const QString& app, const QString& section, const QString& key)
{
    ReadCache& cache = readCache();
    const std::lock_guard held(cache.lock);
    return cache.current().contains(keyPath(app, section, key));
}

void remove(const QString& app, const QString& section, const QString& key)
{
    change([&](QSettings& s) {
        for (const QString& k : spellingsOf(s, keyPath(app, section, key)))
            s.remove(k);
    });
}

void removeSection(const QString& app, const QString& section)
{
    const QString prefix = keyPath(app, section, QString());
    change([&](QSettings& s) {
        for (const QString& k : s.allKeys()) {
            if (k.size() >= prefix.size() && sameKey(k.left(prefix.size()), prefix))
                s.remove(k);
        }
    });
}

} // namespace Settings
