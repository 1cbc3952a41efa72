#pragma once

#include "platform/IniText.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QVariant>

// What Qt's own INI reader (QSettings, IniFormat) reads in a file: every key it can be asked for
// by name, and its value as text (a list's items joined by ", ", as IniText gives them). Each
// call reads a file of its own (`scratch` and a number): QSettings keeps what it read of a name while its size and time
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

inline QHash<QString, QString> read(const QByteArray& bytes, const QString& scratch)
{
    static int files = 0;
    const QString path = scratch + u'.' + QString::number(++files);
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

// Reads `bytes` with both readers and saves `key` as `value` into them: what went wrong, empty
// when the two readings agree and Qt's reader reads the saved key back with every other key as
// it was. `saved` tells whether the save was made; a refused one must leave the text as it was.
inline QString checkReadAndSave(const QByteArray& bytes, const QString& key, const QString& value, const QString& scratch,
                                bool* saved)
{
    IniText text(bytes);
    const QHash<QString, QString> before = read(bytes, scratch);
    if (const QString d = difference(askable(text), before); !d.isEmpty())
        return QStringLiteral("read: ") + d;
    bool changed = false;
    *saved = text.save(key, value, &changed);
    if (!*saved)
        return text.bytes() == bytes ? QString() : QStringLiteral("a refused save changed the text");
    const QHash<QString, QString> after = read(text.bytes(), scratch);
    const auto says = [&](const QString& what) -> QString { return what + QStringLiteral(" in:\n") + QString::fromUtf8(text.bytes()); };
    if (!after.contains(key) || after.value(key) != value)
        return says(QStringLiteral("the saved key reads %1").arg(after.value(key, QStringLiteral("(nothing)"))));
    for (auto k = before.cbegin(); k != before.cend(); ++k) {
        if (IniText::sharedSpelling(k.key()) != IniText::sharedSpelling(key) && after.value(k.key()) != *k)
            return says(k.key() + QStringLiteral(" changed"));
    }
    for (auto k = after.cbegin(); k != after.cend(); ++k) {
        if (k.key() != key && !before.contains(k.key()))
            return says(k.key() + QStringLiteral(" appeared"));
    }
    if (const QString d = difference(askable(IniText(text.bytes())), after); !d.isEmpty())
        return says(QStringLiteral("read after the save: ") + d);
    return QString();
}

} // namespace QtIniReading
