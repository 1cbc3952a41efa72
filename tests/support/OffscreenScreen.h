#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Before the application is made: the offscreen platform shows one screen of `width` x `height`
// (it draws 800x600 unless told otherwise).
inline void useOffscreenScreen(int width, int height)
{
    const QString config = QDir::temp().filePath(QStringLiteral("tickwell-screen-%1x%2.json").arg(width).arg(height));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
    file.close();
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
}
