#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

QString& overridePath()
{
    static QString path;
    return path;
}

QString keyPath(const QString& app, const QString& section, const QString& key)
{
    // QSettings treats '/' and '\' as group separators; keep them inside a name.
    auto clean = [](QString s) { return s.toLower().replace(u'/', u'_').replace(u'\\', u'_'); };
    return clean(app) + u'/' + clean(section) + u'/' + clean(key);
}

std::unique_ptr<QSettings> store()
{
    return std::make_unique<QSettings>(Settings::filePath(), QSettings::IniFormat);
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
    overridePath() = path;
}

QString read(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant v = store()->value(keyPath(app, section, key));
    return v.isValid() ? v.toString() : defaultValue;
}

void save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    auto s = store();
    s->setValue(keyPath(app, section, key), value);
    s->sync();
}

bool contains(const QString& app, const QString& section, const QString& key)
{
    return store()->contains(keyPath(app, section, key));
}

void remove(const QString& app, const QString& section, const QString& key)
{
    auto s = store();
    s->remove(keyPath(app, section, key));
    s->sync();
}

void removeSection(const QString& app, const QString& section)
{
    auto s = store();
    s->remove(keyPath(app, section, QString()).chopped(1));
    s->sync();
}

} // namespace Settings
