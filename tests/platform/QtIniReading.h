#pragma once

#include "platform/IniText.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QVariant>

// What Qt's own INI reader (QSettings, IniFormat) reads in a file: every key it can be asked for
// by name, and its value as text (a list's items joined by ", ", as IniText gives them). Each
// call reads a file of its own: QSettings keeps what it read of a name while its size and time
// stay, and two texts written within one clock step may share both.
namespace QtIniReading {

inline bool askable(const QString& key)
{
    return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QLatin1String("//"));
}

inline QString textOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList items;
        for (const QVariant& item : v.toList())
            items << item.toString();
        return items.join(QStringLiteral(", "));
    }
    return v.toString();
}

inline QHash<QString, QString> read(const QByteArray& bytes, const QString& path)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
    }
    QHash<QString, QString> keys;
    const QSettings qt(path, QSettings::IniFormat);
    for (const QString& key : qt.allKeys()) {
        if (askable(key))
            keys.insert(key, textOf(qt.value(key)));
    }
    QFile::remove(path);
    return keys;
}

inline QHash<QString, QString> askable(const IniText& text)
{
    QHash<QString, QString> keys;
    for (auto e = text.entries().cbegin(); e != text.entries().cend(); ++e) {
        if (askable(e.key()))
            keys.insert(e.key(), e.value());
    }
    return keys;
}

// The first key the two readings differ on, as a person reads it; empty when they agree.
inline QString difference(const QHash<QString, QString>& ours, const QHash<QString, QString>& qt)
{
    const auto shown = [](const QString& s) { return QString::fromLatin1(s.toUtf8().toPercentEncoding(" ,;=@\"/")); };
    for (auto q = qt.cbegin(); q != qt.cend(); ++q) {
        const auto o = ours.constFind(q.key());
        if (o == ours.cend())
            return QStringLiteral("only Qt reads %1 = %2").arg(shown(q.key()), shown(*q));
        if (*o != *q)
            return QStringLiteral("%1: ours %2, Qt's %3").arg(shown(q.key()), shown(*o), shown(*q));
    }
    for (auto o = ours.cbegin(); o != ours.cend(); ++o) {
        if (!qt.contains(o.key()))
            return QStringLiteral("only we read %1 = %2").arg(shown(o.key()), shown(*o));
    }
    return QString();
}

} // namespace QtIniReading
