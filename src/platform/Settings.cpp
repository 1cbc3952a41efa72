#include "platform/Settings.h"

#include "platform/FileStamp.h"

#include <QDir>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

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

// The values of the file as a read finds them, kept while the file is the one they were read
// from: a start reads some ninety keys, and opening the file and listing its keys for each took
// longer than the rest of the alert checks.
struct ReadCache
{
    std::mutex lock;   // Settings may be read from any thread
    QString path;
    std::optional<FileStamp> file;   // of the file they came from; nothing until read
    QHash<QString, QString> values;   // by shared spelling

    // The values by shared spelling, read again when the file is not the one they came from;
    // the lock held.
    const QHash<QString, QString>& current();
};

const QHash<QString, QString>& ReadCache::current()
{
    const QString name = Settings::filePath();
    const std::optional<FileStamp> now = FileStamp::of(name);
    if (file && path == name && now == file)
        return values;
    values.clear();
    const auto s = std::make_unique<QSettings>(name, QSettings::IniFormat);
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

std::unique_ptr<QSettings> store()
{
    return std::make_unique<QSettings>(Settings::filePath(), QSettings::IniFormat);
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
    auto s = store();
    const QString path = keyPath(app, section, key);
    // One value per key: a hand-typed spelling is replaced, not left to shadow or be shadowed.
    for (const QString& k : spellingsOf(*s, path)) {
        if (k != path)
            s->remove(k);
    }
    s->setValue(path, value);
    s->sync();
    forgetReads();
}

bool contains(const QString& app, const QString& section, const QString& key)
{
    ReadCache& cache = readCache();
    const std::lock_guard held(cache.lock);
    return cache.current().contains(keyPath(app, section, key));
}

void remove(const QString& app, const QString& section, const QString& key)
{
    auto s = store();
    for (const QString& k : spellingsOf(*s, keyPath(app, section, key)))
        s->remove(k);
    s->sync();
    forgetReads();
}

void removeSection(const QString& app, const QString& section)
{
    auto s = store();
    const QString prefix = keyPath(app, section, QString());
    for (const QString& k : s->allKeys()) {
        if (k.size() >= prefix.size() && sameKey(k.left(prefix.size()), prefix))
            s->remove(k);
    }
    s->sync();
    forgetReads();
}

} // namespace Settings
