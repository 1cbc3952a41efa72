#pragma once

#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <QString>
#include <QTest>

// Before the application is made: the offscreen platform shows one screen of `width` x `height`
// (it draws 800x600 unless told otherwise).
inline void useOffscreenScreen(int width, int height)
{
    const QString config = QDir::temp().filePath(QStringLiteral("tickwell-screen-%1x%2.json").arg(width).arg(height));
    // Tests of one screen size run side by side: each file is written whole and then takes the
    // name, so no test reads one half written.
    QSaveFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96}]})")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
        file.commit();
    }
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
}

// QTEST_MAIN for a test whose windows stand on one offscreen screen of `width` x `height`.
#define TICKWELL_TEST_MAIN_ON_SCREEN(TestClass, width, height)                                                         \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        useOffscreenScreen(width, height);                                                                             \
        QApplication app(argc, argv);                                                                                  \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
