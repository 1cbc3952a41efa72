// The zip layer of the backup: the classes' options and lists, archives that unzip(1) accepts,
// and archives that must be refused without a byte written.
#include "maintenance/ZipWrapper.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive written straight through libzip, entry names as given (a tampered backup).
void rawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(za);
    for (const auto& [name, data] : entries) {
        auto* copy = static_cast<char*>(malloc(size_t(data.size())));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(data.size()), 1);
        QVERIFY(zip_file_add(za, name.constData(), src, ZIP_FL_OVERWRITE) >= 0);
    }
    QVERIFY(zip_close(za) == 0);
}

} // namespace

class TestZipWrapper final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listAndOptions()
    {
        CGZipFiles zip;
        QCOMPARE(zip.ZipFileCount(), 0);
        QCOMPARE(zip.RootDirectory(), QStringLiteral("\\"));
        zip.addfile(QStringLiteral("work.mdb"));
        QCOMPARE(zip.ZipFileCount(), 1);
        try {
            zip.addfile(QStringLiteral("WORK.MDB"));
            QFAIL("a name already in the list was added again");
        } catch (const ZipError& e) {
            QCOMPARE(e.number(), CodeModule::AlreadyInList);
            QCOMPARE(e.source(), QStringLiteral("CGZip::AddFile"));
            QCOMPARE(e.description(), QStringLiteral("File is already in Zip List"));
        }
        try {
            zip.RemoveFile(QStringLiteral("users.mdb"));
            QFAIL("a name not in the list was removed");
        } catch (const ZipError& e) {
            QCOMPARE(e.number(), CodeModule::NotInList);
            QCOMPARE(e.description(), QStringLiteral("File is not in Zip List"));
        }
        zip.RemoveFile(QStringLiteral("Work.mdb"));
        QCOMPARE(zip.ZipFileCount(), 0);

        // What reaches the library: recursion and update as 1/0, the root in capitals, and
        // nothing of the two options it never receives.
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.txt")), "a");
        zip.setRecurseFolders(true);
        QVERIFY(zip.RecurseFolders());
        zip.setEncrypted(true);
        zip.setIncludeSystemFiles(true);
        zip.setRootDirectory(QStringLiteral("c:\\Data\\Velmora"));
        zip.setBaseFolder(dir.path());
        zip.setZipFileName(dir.filePath(QStringLiteral("x.zip")));
        zip.addfile(QStringLiteral("a.txt"));
        QCOMPARE(zip.MakeZipFile(), 0L);
        const CodeModule::ZipOptions o = CodeModule::lastZipOptions();
        QCOMPARE(o.recurseFolders, 1);
        QCOMPARE(o.updatingZip, 0);
        QCOMPARE(o.rootDirectory, QStringLiteral("C:\\DATA\\VELMORA"));
    }

    // A name is found in the base folder, stored under its own name, and the archive is one
    // that unzip(1) tests as sound; extracting it gives the same bytes back.
    void roundTrip()
    {
        QTemporaryDir dir;
        QByteArray data;
        for (int i = 0; i < 20000; ++i)
            data += QByteArray::number(i) + ' ';
        writeFile(dir.filePath(QStringLiteral("work.mdb")), data);
        CGZipFiles zip;
        zip.setBaseFolder(dir.path());
        zip.setZipFileName(dir.filePath(QStringLiteral("backup.zip")));
        zip.addfile(QStringLiteral("work.mdb"));
        QCOMPARE(zip.MakeZipFile(), 0L);
        QVERIFY(zip.GetLastMessage().contains(QStringLiteral("work.mdb")));

        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (!unzip.isEmpty()) {
            QProcess p;
            p.start(unzip, {QStringLiteral("-t"), dir.filePath(QStringLiteral("backup.zip"))});
            QVERIFY(p.waitForFinished());
            QCOMPARE(p.exitCode(), 0);
        }

        QDir(dir.path()).mkdir(QStringLiteral("out"));
        CGUnzipFiles un;
        un.setExtractDir(dir.filePath(QStringLiteral("out")));
        QCOMPARE(un.Unzip(dir.filePath(QStringLiteral("backup.zip")), QString()), 0L);   // the folder last set
        QCOMPARE(readFile(dir.filePath(QStringLiteral("out/work.mdb"))), data);

        // A missing name is a failure code, not an empty archive.
        CGZipFiles none;
        none.setBaseFolder(dir.path());
        none.setZipFileName(dir.filePath(QStringLiteral("none.zip")));
        none.addfile(QStringLiteral("users.mdb"));
        QVERIFY(none.MakeZipFile() != 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.zip"))));
    }

    // Archives that must change nothing in the folder they are extracted into.
    void refused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("climbs out") << "dotdot";
        QTest::newRow("absolute") << "absolute";
        QTest::newRow("damaged entry") << "corrupt";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("no archive") << "garbage";
        QTest::newRow("no work.mdb") << "other";
    }
    void refused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("backup.zip"));
        QByteArray payload(50000, 'x');
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char('a' + (i * 7919) % 26);
        if (kind == QLatin1String("dotdot"))
            rawArchive(archive, {{"work.mdb", "good"}, {"../evil.txt", "evil"}});
        else if (kind == QLatin1String("absolute"))
            rawArchive(archive, {{dir.filePath(QStringLiteral("evil.txt")).toUtf8(), "evil"}});
        else if (kind == QLatin1String("other"))
            rawArchive(archive, {{"users.mdb", "users"}});
        else
            rawArchive(archive, {{"work.mdb", payload}});
        QByteArray bytes = readFile(archive);
        if (kind == QLatin1String("corrupt"))
            bytes[bytes.indexOf("work.mdb") + 8 + 100] ^= 0x5A;   // inside the compressed data
        else if (kind == QLatin1String("truncated"))
            bytes.truncate(bytes.size() / 2);
        else if (kind == QLatin1String("garbage"))
            bytes = "this is no zip archive";
        writeFile(archive, bytes);

        const QString out = dir.filePath(QStringLiteral("out/inner"));
        QDir().mkpath(out);
        CGUnzipFiles un;
        const QStringList only = kind == QLatin1String("dotdot") || kind == QLatin1String("absolute") ? QStringList{} : QStringList{QStringLiteral("work.mdb")};
        QVERIFY(un.Unzip(archive, out, only) != 0);
        QVERIFY(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out/evil.txt"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("evil.txt"))));
        QVERIFY(!un.GetLastMessage().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestZipWrapper)
#include "tst_zipwrapper.moc"
