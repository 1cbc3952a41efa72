#include "platform/Settings.h"

#include "platform/SettingsStore.h"

#include <QStandardPaths>

#include <atomic>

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
    // '/' and '\' separate the groups of a key in the file; keep them inside a name.
    auto clean = [](QString s) { return s.toLower().replace(u'/', u'_').replace(u'\\', u'_'); };
    return groupOf(app) + u'/' + clean(section) + u'/' + clean(key);
}

std::atomic<bool> s_endWaits{false};
static_assert(std::atomic<bool>::is_always_lock_free);

Settings::UnsavedNotice& unsavedNotice()
{
    static Settings::UnsavedNotice notice;
    return notice;
}

// A change: kept in memory, then written; a message comes after the store is let go, since the
// box that shows it runs a loop that may read settings.
void change(const std::function<void(SettingsStore&)>& edit)
{
    QString message;
    {
        SettingsStore& s = SettingsStore::instance();
        const std::lock_guard held(s.lock);
        s.refresh(Settings::filePath());
        edit(s);
        message = s.write(Settings::LockWaitMs, &s_endWaits);
    }
    if (!message.isEmpty() && unsavedNotice())
        unsavedNotice()(message);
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
    SettingsStore& s = SettingsStore::instance();
    const std::lock_guard held(s.lock);
    s.reset();
    overridePath() = path;
}

UnsavedNotice setUnsavedNotice(UnsavedNotice notice)
{
    return std::exchange(unsavedNotice(), std::move(notice));
}

void endWaits()
{
    s_endWaits.store(true);
}

QString read(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    SettingsStore& s = SettingsStore::instance();
    const std::lock_guard held(s.lock);
    s.refresh(filePath());
    return s.value(keyPath(app, section, key)).value_or(defaultValue);
}

void save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    const QString path = keyPath(app, section, key);
    change([&](SettingsStore& s) { s.keep(path, value); });
}

bool contains(const QString& app, const QString& section, const QString& key)
{
    SettingsStore& s = SettingsStore::instance();
    const std::lock_guard held(s.lock);
    s.refresh(filePath());
    return s.value(keyPath(app, section, key)).has_value();
}

void remove(const QString& app, const QString& section, const QString& key)
{
    const QString path = keyPath(app, section, key);
    change([&](SettingsStore& s) { s.keep(path, std::nullopt); });
}

void removeSection(const QString& app, const QString& section)
{
    const QString prefix = keyPath(app, section, QString());
    change([&](SettingsStore& s) {
        for (const QString& k : s.keysUnder(prefix))
            s.keep(k, std::nullopt);
    });
}

} // namespace Settings

int Settings::timesRead()
{
    SettingsStore& s = SettingsStore::instance();
    const std::lock_guard held(s.lock);
    return s.timesRead();
}
