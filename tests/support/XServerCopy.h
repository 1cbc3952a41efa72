#pragma once

// Runs one test function of this test program again, in a copy of the program on an X server of
// its own (Xvfb), for what the offscreen platform cannot show: the window manager's hints, the
// X selection. The copy finds `variable` set; the function skips unless it runs there.
//
//     void readBack() { TW_VERIFY_ON_X_SERVER("TICKWELL_X", "TestThing::shownUnderX11"); }
//     void shownUnderX11() { if (!XServerCopy::inCopy("TICKWELL_X")) QSKIP("runs on the X server"); ... }
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

namespace XServerCopy {

inline bool inCopy(const char* variable)
{
    return qEnvironmentVariableIsSet(variable);
}

struct Run
{
    bool skipped = false;   // no X server here, or this is the copy already
    bool passed = false;
    QString output;         // why it was skipped, or what the copy printed
};

// `function` is "TestClass::function": the copy runs it alone and must report it passed.
inline Run run(const char* variable, const char* function)
{
    if (inCopy(variable))
        return {true, false, QStringLiteral("this is the copy on the X server")};
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return {true, false, QStringLiteral("no Xvfb here")};
    QProcess server;
    server.setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: the server takes a free display number and prints it once it takes clients.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1366x768x24")});
    if (!server.waitForStarted(5000))
        return {true, false, QStringLiteral("Xvfb did not start")};
    QByteArray display;
    const QDeadlineTimer deadline(15000);
    while (!display.contains('\n') && server.state() == QProcess::Running && !deadline.hasExpired()) {
        server.waitForReadyRead(200);
        display += server.readAllStandardOutput();
    }
    const auto stop = qScopeGuard([&server] {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
    });
    if (!display.contains('\n'))
        return {true, false, QStringLiteral("Xvfb gave no display")};

    const QString name = QString::fromLatin1(function);
    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display.trimmed()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    copy.setProcessEnvironment(env);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(), {name.section(QStringLiteral("::"), 1)});
    Run result;
    if (!copy.waitForFinished(120000)) {
        copy.kill();
        copy.waitForFinished(5000);
    }
    result.output = QString::fromLocal8Bit(copy.readAll());
    result.passed = copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0
                 && result.output.contains(QStringLiteral("PASS   : ") + name + QStringLiteral("()"));
    return result;
}

} // namespace XServerCopy

// The calling test's verdict on its copy: skipped where no X server starts, failed with the copy's
// output where the copy failed.
#define TW_VERIFY_ON_X_SERVER(variable, function)                                                                                  \
    do {                                                                                                                           \
        const XServerCopy::Run copy_ = XServerCopy::run(variable, function);                                                       \
        if (copy_.skipped)                                                                                                         \
            QSKIP(qPrintable(copy_.output));                                                                                       \
        QVERIFY2(copy_.passed, qPrintable(copy_.output));                                                                          \
    } while (false)
