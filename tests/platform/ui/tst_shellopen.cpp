/*
 * Checks the Shell layer. urlFor turns paths and addresses into URLs, and open hands a target to
 * the desktop's xdg-open, which it finds on PATH; its exit status becomes open's result. start and
 * startInstalled launch programs with each argument passed separately. While a Shell::Recorder
 * lives, requests are recorded instead of carried out. cleanup clears the install folder that some
 * tests set, and raised turns a thrown VbError into its number, or 0.
 */
#include "platform/Environment.h"
#include "platform/VbError.h"
#include "platform/ui/Shell.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

long raised(const std::function<void()>& f)
{
    try {
        f();
    } catch (const VbError& e) {
        return e.number();
    }
    return 0;
}

// Succeeds only if the open, the complete write and the permission change all work; the first
// failure stops the rest.
bool writeFile(const QString& path, const QByteArray& data, QFile::Permissions permissions)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.setPermissions(permissions);
}

} // namespace

class TestShell final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Environment::setInstallFolder(QString()); }

    void urlOfPathOrAddress_data();
    void urlOfPathOrAddress();
    void hookRecordsInsteadOfOpening();
    void startsAnInstalledProgramWithItsArguments();
    void startFailures();
    void openWaitsForTheDesktop_data();
    void openWaitsForTheDesktop();
};

void TestShell::urlOfPathOrAddress_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("url");
    // Blanks in an address are percent-encoded, while "?" and "=" keep their meaning.
    QTest::newRow("web address with blanks")
        << u"https://maps.example.com/?q=12 Main St"_s << u"https://maps.example.com/?q=12%20Main%20St"_s;
    QTest::newRow("mail address") << u"mailto:office@example.com"_s << u"mailto:office@example.com"_s;
    QTest::newRow("file") << u"/tmp/tickwell-0/Report.csv"_s << u"file:///tmp/tickwell-0/Report.csv"_s;
    QTest::newRow("folder with a blank") << u"/srv/Tick well/Pictures/12"_s << u"file:///srv/Tick%20well/Pictures/12"_s;
    // "#" in a file name is encoded as %23 instead of starting a fragment.
    QTest::newRow("hash in a file name") << u"/tmp/Unit #5.rtf"_s << u"file:///tmp/Unit%20%235.rtf"_s;
}

void TestShell::urlOfPathOrAddress()
{
    QFETCH(QString, target);
    QFETCH(QString, url);
    QCOMPARE(Shell::urlFor(target).toString(QUrl::FullyEncoded), url);
}

void TestShell::hookRecordsInsteadOfOpening()
{
    Shell::Recorder recorder;
    // The recorder answers true until setResult changes it.
    QVERIFY(Shell::open(u"/tmp/Report.csv"_s));
    recorder.setResult(false);
    QVERIFY(!Shell::open(u"https://example.com/help.htm"_s));
    // A blank target returns false without being recorded, which is why only two requests follow.
    QVERIFY(!Shell::open(u"  "_s));   // nothing to open, nothing asked
    QCOMPARE(recorder.requests().size(), 2);
    QCOMPARE(recorder.requests().at(0).kind, Shell::Request::Kind::Open);
    QCOMPARE(recorder.requests().at(0).target, u"/tmp/Report.csv"_s);
    QCOMPARE(recorder.requests().at(1).target, u"https://example.com/help.htm"_s);

    QTemporaryDir dir;
    Environment::setInstallFolder(dir.path());
    QVERIFY(writeFile(dir.filePath(u"TechSupport.exe"_s), "#!/bin/sh\n", QFile::ReadOwner | QFile::ExeOwner));
    // startInstalled resolves the name against the install folder and gives the program that
    // folder to work in, as the comparisons below show.
    Shell::startInstalled(u"TechSupport.exe"_s, {u"--ticket"_s, u"12 34"_s});
    QCOMPARE(recorder.requests().size(), 3);
    const Shell::Request& start = recorder.requests().at(2);
    QCOMPARE(start.kind, Shell::Request::Kind::Start);
    QCOMPARE(start.target, dir.filePath(u"TechSupport.exe"_s));
    QCOMPARE(start.arguments, (QStringList{u"--ticket"_s, u"12 34"_s}));
    QCOMPARE(start.workingFolder, dir.path());
}

void TestShell::startsAnInstalledProgramWithItsArguments()
{
    QTemporaryDir dir;
    Environment::setInstallFolder(dir.path());
    const QString out = dir.filePath(u"out.txt"_s);
    // Each argument arrives whole: blanks, quotes and semicolons are not a command line.
    QVERIFY(writeFile(dir.filePath(u"Updater.exe"_s), "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n",
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    Shell::startInstalled(u"Updater.exe"_s, {out, u"a b"_s, u"\"c\"; rm -rf x"_s});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), out + u"|a b|\"c\"; rm -rf x|"_s);
}

void TestShell::startFailures()
{
    QTemporaryDir dir;
    // A missing program raises FileNotFound. An existing file without execute permission raises
    // PathFileAccess.
    QCOMPARE(raised([&] { Shell::start(dir.filePath(u"Updater.exe"_s)); }), long(VbError::FileNotFound));
    const QString plain = dir.filePath(u"notes.txt"_s);
    QVERIFY(writeFile(plain, "not a program\n", QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(raised([&] { Shell::start(plain); }), long(VbError::PathFileAccess));
}

// The desktop's opener stands in as a script on PATH: its exit status is what open() reports.
void TestShell::openWaitsForTheDesktop_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("opened");
    // Exit 0 counts as opened, and exits 2 and 3 as not opened.
    QTest::newRow("opened") << u"exit 0"_s << u"/tmp/Report 1.csv"_s << u"/tmp/Report 1.csv"_s << true;
    QTest::newRow("no such file") << u"exit 2"_s << u"/tmp/none.csv"_s << u"/tmp/none.csv"_s << false;
    QTest::newRow("no program for it") << u"exit 3"_s << u"/tmp/a.xyz"_s << u"/tmp/a.xyz"_s << false;
    // The address reaches xdg-open with its blank encoded, as in urlFor.
    QTest::newRow("address") << u"exit 0"_s << u"https://example.com/a b?q=1&r=2"_s << u"https://example.com/a%20b?q=1&r=2"_s << true;
    // With the wait limit at 300 ms, a program still running after sleep 5 is reported as opened.
    QTest::newRow("still running past the limit") << u"sleep 5"_s << u"/tmp/big.pdf"_s << u"/tmp/big.pdf"_s << true;
}

void TestShell::openWaitsForTheDesktop()
{
    QFETCH(QString, script);
    QFETCH(QString, target);
    QFETCH(QString, argument);
    QFETCH(bool, opened);
    const bool running = script.startsWith(u"sleep"_s);
    QTemporaryDir dir;
    const QString got = dir.filePath(u"argument"_s);
    QVERIFY(writeFile(dir.filePath(u"xdg-open"_s), "#!/bin/sh\nprintf '%s' \"$1\" > '" + got.toUtf8() + "'\n" + script.toUtf8() + "\n",
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // Putting dir first on PATH makes this xdg-open win over any installed one.
    qputenv("PATH", dir.path().toUtf8() + ':' + path);
    if (running)
        Shell::setOpenWaitLimit(300);
    const bool result = Shell::open(target);
    // The limit and PATH are restored before any check, because a failing QCOMPARE returns from
    // the function.
    Shell::setOpenWaitLimit(4000);
    qputenv("PATH", path);
    QCOMPARE(result, opened);
    const auto written = [&got] {
        QFile f(got);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Polled, because in the sleep row the script may still be running when open returns.
    QTRY_COMPARE(written(), argument);
}

QTEST_MAIN(TestShell)
#include "tst_shellopen.moc"
