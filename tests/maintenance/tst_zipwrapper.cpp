// The zip layer of the backup: the classes' options and lists, archives that unzip(1) accepts,
// and archives that must be refused without a byte written.
#include "maintenance/ZipWrapper.h"

#include "maintenance/ZipDirectory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <cstring>
#include <ctime>

#include <sys/stat.h>

namespace {

// A failed open records a test failure and returns from this helper only, so the calling test goes
// on. WriteOnly truncates a file that is already there.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable or missing file gives an empty array, so comparing it with expected non-empty
// bytes fails instead of stopping the test.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An archive written straight through libzip, entry names as given (a tampered backup).
void rawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the path already holds one. Nothing
    // reaches the disk until zip_close below.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(za);
    for (const auto& [name, data] : entries) {
        // zip_source_buffer is told (last argument 1) to free the buffer itself, so it gets its
        // own malloc'd copy rather than the QByteArray's storage, which the caller keeps owning.
        auto* copy = static_cast<char*>(malloc(size_t(data.size())));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(data.size()), 1);
        // Names go in as raw bytes with no checks, which is how "../", absolute and ":" names get
        // into the archive. ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry
        // instead of adding a second one.
        QVERIFY(zip_file_add(za, name.constData(), src, ZIP_FL_OVERWRITE) >= 0);
    }
    QVERIFY(zip_close(za) == 0);
}

// An archive whose one entry "work.mdb" holds `inflated` zero bytes but declares `declared`: both
// headers are patched after libzip wrote them (a tampered or damaged backup).
void lyingArchive(const QString& path, qint64 inflated, quint32 declared)
{
    // The entry holds only zero bytes, which deflate packs tightly, so even a 3 MiB entry makes a
    // small archive.
    rawArchive(path, {{"work.mdb", QByteArray(qsizetype(inflated), '\0')}});
    QByteArray bytes = readFile(path);
    // Writes v little-endian, the byte order of zip headers. For example, 65536 becomes the bytes
    // 00 00 01 00.
    auto put32 = [&bytes](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((v >> (8 * i)) & 0xff);
    };
    // These are the signatures of the first local file header and the first central directory
    // header. With one entry, each exists once.
    const qsizetype local = bytes.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    QVERIFY(local >= 0 && central > local);
    // Offset 22 of the local header and offset 24 of the central header are the uncompressed-size
    // fields. The CRC and compressed data are left as written, so the entry still inflates to
    // `inflated` bytes.
    put32(local + 22, declared);
    put32(central + 24, declared);
    writeFile(path, bytes);
}

} // namespace

// Each private slot is run as a test case. A slot ending in `_data` supplies the rows for the slot
// of the same name, which reads them with QFETCH.
class TestZipWrapper final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listAndOptions()
    {
        CGZipFiles zip;
        // A new object starts with an empty list and a root of a single backslash.
        QCOMPARE(zip.ZipFileCount(), 0);
        QCOMPARE(zip.RootDirectory(), QStringLiteral("\\"));
        zip.addfile(QStringLiteral("work.mdb"));
        QCOMPARE(zip.ZipFileCount(), 1);
        // Names in the list are compared without regard to case, so "WORK.MDB" collides with the
        // "work.mdb" added above.
        try {
            zip.addfile(QStringLiteral("WORK.MDB"));
            QFAIL("a name already in the list was added again");
        } catch (const ZipError& e) {
            // The refusal is thrown as a ZipError that carries a code, the method it came from and
            // a text.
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
        // Removal also ignores case, so "Work.mdb" removes the "work.mdb" entry and the count
        // returns to zero.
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
        // MakeZipFile reports success as 0, returned as a long.
        QCOMPARE(zip.MakeZipFile(), 0L);
        // lastZipOptions gives the options handed to the library by the most recent MakeZipFile
        // call. That is what the next three checks inspect.
        const CodeModule::ZipOptions o = CodeModule::lastZipOptions();
        QCOMPARE(o.recurseFolders, 1);
        // Update was never switched on, so it reaches the library as 0.
        QCOMPARE(o.updatingZip, 0);
        QCOMPARE(o.rootDirectory, QStringLiteral("C:\\DATA\\VELMORA"));
    }

    // A name is found in the base folder, stored under its own name, and the archive is one
    // that unzip(1) tests as sound; extracting it gives the same bytes back.
    void roundTrip()
    {
        QTemporaryDir dir;
        QByteArray data;
        // Writes the numbers 0 to 19999, each followed by a space: 10×1 + 90×2 + 900×3 + 9000×4 +
        // 10000×5 = 88,890 digits plus 20,000 spaces, 108,890 bytes in all.
        for (int i = 0; i < 20000; ++i)
            data += QByteArray::number(i) + ' ';
        writeFile(dir.filePath(QStringLiteral("work.mdb")), data);
        CGZipFiles zip;
        zip.setBaseFolder(dir.path());
        zip.setZipFileName(dir.filePath(QStringLiteral("backup.zip")));
        zip.addfile(QStringLiteral("work.mdb"));
        QCOMPARE(zip.MakeZipFile(), 0L);
        // The last message names the entry that was stored.
        QVERIFY(zip.GetLastMessage().contains(QStringLiteral("work.mdb")));

        // If no unzip program is found on the PATH, the external check is skipped and the test
        // still passes on the extraction that follows.
        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (!unzip.isEmpty()) {
            QProcess p;
            // `unzip -t` checks every entry's data and CRC without extracting, and exits 0 only if
            // all are sound.
            p.start(unzip, {QStringLiteral("-t"), dir.filePath(QStringLiteral("backup.zip"))});
            QVERIFY(p.waitForFinished());
            QCOMPARE(p.exitCode(), 0);
        }

        QDir(dir.path()).mkdir(QStringLiteral("out"));
        CGUnzipFiles un;
        un.setExtractDir(dir.filePath(QStringLiteral("out")));
        QCOMPARE(un.Unzip(dir.filePath(QStringLiteral("backup.zip")), QString()), 0L);   // the folder last set
        // The entry lands directly in out/ under its bare name. No part of the base folder path is
        // stored in the archive.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("out/work.mdb"))), data);

        // A missing name is a failure code, not an empty archive.
        CGZipFiles none;
        none.setBaseFolder(dir.path());
        none.setZipFileName(dir.filePath(QStringLiteral("none.zip")));
        none.addfile(QStringLiteral("users.mdb"));
        // Any non-zero value counts as failure here, and no archive file may be left behind.
        QVERIFY(none.MakeZipFile() != 0);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.zip"))));
    }

    // Archives that must change nothing in the folder they are extracted into.
    void refused_data()
    {
        // The kind names the way refused() builds or damages the archive. The row name says what
        // is wrong with it.
        QTest::addColumn<QString>("kind");
        QTest::newRow("climbs out") << "dotdot";
        QTest::newRow("absolute") << "absolute";
        QTest::newRow("a resource name") << "colon";
        QTest::newRow("a resource name once the folders go") << "colon-flat";
        QTest::newRow("damaged entry") << "corrupt";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("no archive") << "garbage";
        QTest::newRow("no work.mdb") << "other";
        QTest::newRow("work.mdb twice") << "twice";
        QTest::newRow("headers disagree") << "disagree";
    }
    void refused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("backup.zip"));
        // 7919 mod 26 is 15, which is coprime to 26, so the payload runs through all 26 letters in
        // a fixed cycle of 26 bytes.
        QByteArray payload(50000, 'x');
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char('a' + (i * 7919) % 26);
        // Each path-naming kind except colon-flat puts a good work.mdb beside the bad entry, so
        // refusing the run must also keep the good one from being written.
        if (kind == QLatin1String("dotdot"))
            rawArchive(archive, {{"work.mdb", "good"}, {"../evil.txt", "evil"}});
        else if (kind == QLatin1String("absolute"))
            rawArchive(archive, {{dir.filePath(QStringLiteral("evil.txt")).toUtf8(), "evil"}});
        else if (kind == QLatin1String("colon"))
            rawArchive(archive, {{"work.mdb", "good"}, {":evil.txt", "evil"}});
        else if (kind == QLatin1String("colon-flat"))
            rawArchive(archive, {{"sub/:evil.txt", "evil"}});
        else if (kind == QLatin1String("other"))
            rawArchive(archive, {{"users.mdb", "users"}});
        else if (kind == QLatin1String("twice"))
            rawArchive(archive, {{"work.mdb", "first"}, {"work.mdX", "second"}});
        else
            rawArchive(archive, {{"work.mdb", payload}});
        // Every kind that needs no extra damage falls through the chain below unchanged.
        QByteArray bytes = readFile(archive);
        // indexOf finds the first "work.mdb", which is the name inside the local header, because
        // that header comes before its data and before the central directory.
        if (kind == QLatin1String("corrupt"))
            bytes[bytes.indexOf("work.mdb") + 8 + 100] ^= 0x5A;   // inside the compressed data
        else if (kind == QLatin1String("truncated"))
            bytes.truncate(bytes.size() / 2);
        else if (kind == QLatin1String("garbage"))
            bytes = "this is no zip archive";
        else if (kind == QLatin1String("twice"))
            bytes.replace("work.mdX", "work.mdb");   // in both headers of the second entry
        else if (kind == QLatin1String("disagree"))
            bytes[bytes.indexOf("work.mdb") + 7] = 'x';   // the local header's name only
        writeFile(archive, bytes);

        // The extract folder sits one level below out/, so an entry climbing one folder up would
        // land in out/ and be caught by the check on out/evil.txt.
        const QString out = dir.filePath(QStringLiteral("out/inner"));
        QDir().mkpath(out);
        CGUnzipFiles un;
        // For the path-naming kinds the run asks for every entry (an empty list), so the bad entry
        // is among those wanted. The others ask for work.mdb alone.
        const bool whole = kind == QLatin1String("dotdot") || kind == QLatin1String("absolute") || kind.startsWith(QLatin1String("colon"));
        // With folders not honoured, "sub/:evil.txt" loses its "sub/" and is left as ":evil.txt".
        if (kind == QLatin1String("colon-flat"))
            un.setHonorDirectories(false);
        // Where a resource name would land if it were taken as a path: the working folder.
        const QString working = QDir::currentPath();
        // The working folder is moved into the temporary folder, so any file written relative to
        // it shows up in the listing checked below.
        QVERIFY(QDir::setCurrent(dir.path()));
        const long code = un.Unzip(archive, out, whole ? QStringList{} : QStringList{QStringLiteral("work.mdb")});
        // The working folder is restored before any check, so a failed check cannot leave later
        // tests running in the temporary folder.
        QVERIFY(QDir::setCurrent(working));
        QVERIFY(code != 0);
        // Hidden is included so that a dot-file or leftover temporary file would also count as
        // something written.
        QVERIFY(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out/evil.txt"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("evil.txt"))));
        // The temporary folder must hold exactly the archive and out/, with nothing written beside
        // them through a climbing, absolute or resource name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList({QStringLiteral("backup.zip"), QStringLiteral("out")}));
        // A refused run must still explain itself in the last message.
        QVERIFY(!un.GetLastMessage().isEmpty());
    }

    // A restore takes one entry of an archive of many: what it takes is the entry's own bytes, with
    // the end records in 64 bits (over 65,535 entries), the name in another case, the comment, and
    // an entry outside its folder refused though it was not asked for.
    void oneEntryOfMany_data()
    {
        // `others` is the number of small "notes/" entries around work.mdb. `asked` is the name
        // passed to Unzip, and `kind` picks the variation.
        QTest::addColumn<int>("others");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("kind");
        QTest::newRow("64-bit end records") << 70000 << "work.mdb" << "";
        QTest::newRow("asked in capitals, not case-sensitive") << 10 << "WORK.MDB" << "any case";
        QTest::newRow("asked in capitals, case-sensitive") << 10 << "WORK.MDB" << "missing";
        QTest::newRow("the comment") << 10 << "work.mdb" << "comment";
        QTest::newRow("an entry outside its folder") << 10 << "work.mdb" << "climbs";
        QTest::newRow("a directory record damaged") << 10 << "work.mdb" << "damaged";
        QTest::newRow("bytes before the archive") << 10 << "work.mdb" << "shifted";
    }
    void oneEntryOfMany()
    {
        QFETCH(int, others);
        QFETCH(QString, asked);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("backup.zip"));
        // Each byte is (i × 7919) mod 251, a value from 0 to 250, which gives 300,000 bytes that
        // are not all alike.
        QByteArray database(300000, '\0');
        for (int i = 0; i < database.size(); ++i)
            database[i] = char((qint64(i) * 7919) % 251);
        QList<QPair<QByteArray, QByteArray>> entries;
        for (int i = 0; i < others; ++i) {
            entries.append(qMakePair("notes/" + QByteArray::number(i) + ".txt", QByteArray::number(i)));
            // work.mdb goes in right after the middle note, for example after notes/35000.txt in
            // the 70,000 row, so it is neither the first nor the last record.
            if (i == others / 2)
                entries.append(qMakePair(QByteArray("work.mdb"), database));
        }
        if (kind == QLatin1String("climbs"))
            entries.append(qMakePair(QByteArray("notes/../../evil.txt"), QByteArray("evil")));
        rawArchive(archive, entries);
        QByteArray bytes = readFile(archive);
        // Past 65,535 entries libzip must write the 64-bit end records. With 70,000 notes plus
        // work.mdb there are 70,001, so the zip64 end-locator signature has to be present.
        if (others > 0xffff)
            QVERIFY(bytes.contains(QByteArray("PK\x06\x07", 4)));
        if (kind == QLatin1String("comment")) {
            // With no comment written, the end record ends in its two-byte comment length, whose
            // low byte is at size-2. The value 12 is the length of "of the night", and the high
            // byte stays 0.
            bytes[bytes.size() - 2] = 12;   // the end record's comment length
            bytes.append("of the night");
        } else if (kind == QLatin1String("damaged")) {
            // Overwriting the second signature byte of the last central directory record leaves
            // that record unreadable.
            bytes[bytes.lastIndexOf(QByteArray("PK\x01\x02", 4)) + 1] = 'X';
        } else if (kind == QLatin1String("shifted")) {
            // Prepending 4096 bytes moves every header away from the offset the directory records
            // for it.
            bytes.prepend(QByteArray(4096, 'S'));
        }
        writeFile(archive, bytes);

        const QString out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        CGUnzipFiles un;
        // Only the "any case" row matches names without regard to case. The "missing" row asks for
        // WORK.MDB case-sensitively, so no entry matches.
        un.setCaseSensitive(kind != QLatin1String("any case"));
        un.setDisplayComment(kind == QLatin1String("comment"));
        const long code = un.Unzip(archive, out, {asked});
        const QStringList written = QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
        // These four kinds must fail, write nothing and explain why. In "climbs" the climbing
        // entry refuses the run even though only work.mdb was asked for.
        if (kind == QLatin1String("climbs") || kind == QLatin1String("missing") || kind == QLatin1String("damaged")
            || kind == QLatin1String("shifted")) {
            QVERIFY(code != 0);
            QVERIFY2(written.isEmpty(), qPrintable(written.join(u' ')));
            QVERIFY(!un.GetLastMessage().isEmpty());
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("evil.txt"))));
            return;
        }
        QCOMPARE(code, 0L);
        QCOMPARE(written, QStringList{QStringLiteral("work.mdb")});
        // The restored file must match the stored database byte for byte, whichever entries
        // surround it.
        QVERIFY(readFile(QDir(out).filePath(QStringLiteral("work.mdb"))) == database);
        if (kind == QLatin1String("comment"))
            QVERIFY2(un.GetLastMessage().contains(QLatin1String("of the night")), qPrintable(un.GetLastMessage()));
        // Taken through the narrowed directory, not the whole one it falls back to.
        const ZipDirectory::Narrowed narrowed =
            ZipDirectory::narrow(archive, {asked}, kind != QLatin1String("any case"), [](std::string_view) { return false; });
        QVERIFY(narrowed.source);
        // The narrowed source is opened as an archive in its own right. It must list exactly one
        // entry, the asked one, under its stored lower-case name even when it was asked for in
        // capitals.
        zip_t* za = zip_open_from_source(narrowed.source, ZIP_RDONLY, nullptr);
        QVERIFY(za);
        QCOMPARE(zip_get_num_entries(za, 0), zip_int64_t(1));
        QCOMPARE(QByteArray(zip_get_name(za, 0, 0)), QByteArray("work.mdb"));
        // zip_discard closes the read-only handle without writing anything.
        zip_discard(za);
    }

    // A name in the folder extracted into that is a link is never written through: the file it
    // points to keeps its bytes, the link stays, and the run says why it failed.
    void linkInThePlaceOfAnEntry()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("backup.zip"));
        rawArchive(archive, {{"work.mdb", "from the archive"}});
        const QString outside = dir.filePath(QStringLiteral("outside.mdb"));
        writeFile(outside, "mine");
        const QString out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        // out/work.mdb is made a symbolic link to a file outside out/, standing where the entry
        // would be written.
        QVERIFY(QFile::link(outside, QDir(out).filePath(QStringLiteral("work.mdb"))));

        CGUnzipFiles un;
        QVERIFY(un.Unzip(archive, out, {QStringLiteral("work.mdb")}) != 0);
        // The link's target must still hold its own bytes after the failed run.
        QCOMPARE(readFile(outside), QByteArray("mine"));
        QVERIFY(QFileInfo(QDir(out).filePath(QStringLiteral("work.mdb"))).isSymLink());
        QVERIFY2(un.GetLastMessage().contains(QStringLiteral("link")), qPrintable(un.GetLastMessage()));
        // Only the link is left in out/: no temporary or partly written file stays beside it.
        QCOMPARE(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{QStringLiteral("work.mdb")});
    }

    // An entry that does not fit on the disk, or inflates past what it declares, is stopped:
    // nothing of it stays, and the message says which it was.
    void sizeLimits_data()
    {
        QTest::addColumn<qint64>("inflated");
        QTest::addColumn<quint32>("declared");
        QTest::addColumn<qint64>("freeSpace");   // -1: the disk's own
        QTest::addColumn<long>("code");
        QTest::addColumn<QString>("message");
        // 3 << 20 is 3 MiB inflated against a declared 64 << 10 = 65,536 bytes, the number the
        // message must name. The real disk's free space is used.
        QTest::newRow("inflates past its size") << qint64(3 << 20) << quint32(64 << 10) << qint64(-1) << 2L << "holds more than its declared 65536 bytes";
        // A 2 MiB entry, truthfully declared, against 1 MiB of free space reported to the code.
        QTest::newRow("larger than the disk") << qint64(2 << 20) << quint32(2 << 20) << qint64(1 << 20) << 50L << "the disk is full";
        // A 1 MiB entry fits in the 2 MiB reported free, so the run succeeds and reports inflating
        // it.
        QTest::newRow("fits") << qint64(1 << 20) << quint32(1 << 20) << qint64(2 << 20) << 0L << "inflating: work.mdb";
    }
    void sizeLimits()
    {
        QFETCH(qint64, inflated);
        QFETCH(quint32, declared);
        QFETCH(qint64, freeSpace);
        QFETCH(long, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("backup.zip"));
        lyingArchive(archive, inflated, declared);
        const QString out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        // The free-space figure is a process-wide setting. It is reset to -1 before any check, so
        // a failing check cannot leave it set for later tests.
        CodeModule::setFreeSpaceForTests(freeSpace);
        CGUnzipFiles un;
        const long result = un.Unzip(archive, out);
        CodeModule::setFreeSpaceForTests(-1);
        QCOMPARE(result, code);
        QVERIFY2(un.GetLastMessage().contains(message), qPrintable(un.GetLastMessage()));
        // out/ must be empty exactly when the run failed, and hold the entry when it succeeded.
        QCOMPARE(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty(), code != 0);
    }

    // The unzip options and the two questions, each on an archive of two entries beside files
    // already in the folder: "a b.txt" (older in the folder) and "keep.txt" (newer in the folder).
    void unzipOptions_data()
    {
        QTest::addColumn<QString>("option");
        // Parts are split on ';', so no expected content may contain one. A part "-name" means the
        // file must not exist, "list:N" counts listing lines, "ask:" gives the start of the first
        // question, "code:" the expected return, and "mode:" checks permissions.
        QTest::addColumn<QString>("expect");   // name=content;... of the folder afterwards, or a message part after "msg:"
        QTest::newRow("defaults overwrite") << "" << "a b.txt=new\nline;keep.txt=new keep";
        // a b.txt in the folder is a day old and older than the archive's copy (100 s ago), so it
        // is replaced. keep.txt was just written and is newer than the archive's (100,000 s ago),
        // so it stays. fresh.txt is absent and is created.
        QTest::newRow("ExtractNewer") << "ExtractNewer" << "a b.txt=new\nline;keep.txt=mine;fresh.txt=fresh";
        // Same times as ExtractNewer, but fresh.txt is not created, since this mode only refreshes
        // files that already exist.
        QTest::newRow("ExtractOnlyNewer") << "ExtractOnlyNewer" << "a b.txt=new\nline;keep.txt=mine;-fresh.txt";
        // The entry is written as a_b.txt, and the existing "a b.txt" keeps its old content.
        QTest::newRow("SpaceToUnderScore") << "SpaceToUnderScore" << "a_b.txt=new\nline;a b.txt=old";
        QTest::newRow("WriteToStdOut") << "WriteToStdOut" << "a b.txt=old;msg:new\nline";
        // Only a listing is made: three lines for the three entries, and no file in the folder
        // changes.
        QTest::newRow("ExtractList") << "ExtractList" << "a b.txt=old;-fresh.txt;list:3";
        QTest::newRow("DisplayComment") << "DisplayComment" << "msg:made by the backup";
        QTest::newRow("ConvertCRtoCRLF") << "ConvertCRtoCRLF" << "a b.txt=new\r\nline";
        // Both "new\nline" and "new keep" are 8 bytes long.
        QTest::newRow("Verbose") << "Verbose" << "msg:(8 bytes)";
        QTest::newRow("Privilege") << "Privilege" << "mode:fresh.txt=700";
        QTest::newRow("MessageLevel 0") << "MessageLevel0" << "msg-empty";
        // The row names give 102, 100 and 104 as the answers Yes, No and Cancel. The Cancel row
        // also expects the return code 80.
        QTest::newRow("Overwrite? Yes") << "Prompt:102" << "a b.txt=new\nline;keep.txt=new keep;ask:Overwrite ";
        QTest::newRow("Overwrite? No") << "Prompt:100" << "a b.txt=old;keep.txt=mine";
        QTest::newRow("Overwrite? Cancel") << "Prompt:104" << "a b.txt=old;code:80";
    }
    void unzipOptions()
    {
        QFETCH(QString, option);
        QFETCH(QString, expect);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("test.zip"));
        {
            int error = 0;
            zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
            QVERIFY(za);
            const time_t now = time(nullptr);
            // String literals live for the whole run, so the buffers are passed with freep 0 and
            // no copy, unlike rawArchive.
            auto add = [&](const char* name, const char* data, time_t when) {
                zip_source_t* src = zip_source_buffer(za, data, strlen(data), 0);
                const zip_int64_t i = zip_file_add(za, name, src, ZIP_FL_OVERWRITE);
                QVERIFY(i >= 0);
                zip_file_set_mtime(za, zip_uint64_t(i), when, 0);
                // 0100700 is a regular file with read, write and execute for the owner only,
                // stored Unix-style in the upper 16 bits of the external attributes.
                zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0100700u) << 16);
            };
            add("a b.txt", "new\nline", now - 100);
            add("keep.txt", "new keep", now - 100000);
            add("fresh.txt", "fresh", now - 100);
            // 18 is the length of "made by the backup".
            zip_set_archive_comment(za, "made by the backup", 18);
            QVERIFY(zip_close(za) == 0);
        }
        const QString out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        writeFile(QDir(out).filePath(QStringLiteral("a b.txt")), "old");
        writeFile(QDir(out).filePath(QStringLiteral("keep.txt")), "mine");
        {
            QFile older(QDir(out).filePath(QStringLiteral("a b.txt")));
            QVERIFY(older.open(QIODevice::ReadWrite));
            // setFileTime needs an open file. It dates "a b.txt" a day back, making it older than
            // every entry's time in the archive.
            older.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
        }
        // fresh.txt is placed in the folder only for rows whose expectation does not mention it.
        // Then every entry meets an existing file, and in the Privilege row fresh.txt is newly
        // created with the archive's mode.
        if (!expect.contains(QLatin1String("fresh.txt")))
            writeFile(QDir(out).filePath(QStringLiteral("fresh.txt")), "x");

        CGUnzipFiles un;
        QStringList asked;
        if (option.startsWith(QLatin1String("Prompt:"))) {
            // mid(7) skips the seven characters of "Prompt:", so "Prompt:102" gives 102.
            const int answer = option.mid(7).toInt();
            un.setPromptOverwrite(true);
            // setPrompts takes two callbacks. Here only the first, asked before overwriting a
            // file, is given, and the second is left empty. It is process-wide and cleared right
            // after the run.
            CodeModule::setPrompts({[&asked, answer](const QString& file) {
                                        asked << QStringLiteral("Overwrite ") + file + u'?';
                                        return answer;
                                    },
                                    {}});
        }
        if (option == QLatin1String("ExtractNewer"))
            un.setExtractNewer(true);
        else if (option == QLatin1String("ExtractOnlyNewer"))
            un.setExtractOnlyNewer(true);
        else if (option == QLatin1String("SpaceToUnderScore"))
            un.setSpaceToUnderScore(true);
        else if (option == QLatin1String("WriteToStdOut"))
            un.setWriteToStdOut(true);
        else if (option == QLatin1String("ExtractList"))
            un.setExtractList(1);
        else if (option == QLatin1String("DisplayComment"))
            un.setDisplayComment(true);
        else if (option == QLatin1String("ConvertCRtoCRLF"))
            un.setConvertCRtoCRLF(true);
        else if (option == QLatin1String("Verbose"))
            un.setVerbose(true);
        else if (option == QLatin1String("Privilege"))
            un.setPrivilege(1);
        else if (option == QLatin1String("MessageLevel0"))
            un.setMessageLevel(0);
        const long code = un.Unzip(archive, out);
        // The prompts are cleared before any check, so a failure cannot leave this callback, with
        // its references to locals, in place for later tests.
        CodeModule::setPrompts({});

        long wantCode = 0;
        for (const QString& part : expect.split(u';')) {
            if (part.startsWith(QLatin1String("msg:"))) {
                // Escaped "\n" sequences in the part are turned into line feeds before searching
                // the message.
                QVERIFY2(un.GetLastMessage().contains(part.mid(4).replace(QLatin1String("\\n"), QLatin1String("\n"))), qPrintable(un.GetLastMessage()));
            } else if (part == QLatin1String("msg-empty")) {
                QVERIFY2(un.GetLastMessage().isEmpty(), qPrintable(un.GetLastMessage()));
            } else if (part.startsWith(QLatin1String("list:"))) {
                // The listing's lines end in CR LF, so counting that pair counts the lines.
                QCOMPARE(CodeModule::lastListing().count(QStringLiteral("\r\n")), part.mid(5).toInt());
            } else if (part.startsWith(QLatin1String("ask:"))) {
                QVERIFY(!asked.isEmpty());
                // The first question must concern "a b.txt", the first entry in the archive.
                QVERIFY(asked.first().startsWith(part.mid(4)) && asked.first().endsWith(QStringLiteral("a b.txt?")));
            } else if (part.startsWith(QLatin1String("code:"))) {
                wantCode = part.mid(5).toLong();
            } else if (part.startsWith(QLatin1String("mode:"))) {
                const QString name = part.mid(5).section(u'=', 0, 0);
                // The mask 0x7077 keeps Qt's owner, group and other bits and leaves out the user
                // bits. The file must have exactly owner read, write and execute, and nothing for
                // group or others, which is mode 0700.
                QCOMPARE(int(QFile::permissions(QDir(out).filePath(name)) & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            } else if (part.startsWith(u'-')) {
                QVERIFY2(!QFile::exists(QDir(out).filePath(part.mid(1))), qPrintable(part));
            } else {
                const QString name = part.section(u'=', 0, 0);
                QString content = part.section(u'=', 1);
                content.replace(QLatin1String("\\r"), QLatin1String("\r")).replace(QLatin1String("\\n"), QLatin1String("\n"));
                QCOMPARE(QString::fromUtf8(readFile(QDir(out).filePath(name))), content);
            }
        }
        // The code is checked last. Rows without a "code:" part expect 0.
        QCOMPARE(code, wantCode);
    }

    // A run stopped after some entries were written (the disk full at the third) says which
    // stay written, never that nothing was taken; one stopped at the first says nothing was.
    void stoppedMidwaySaysWhatWasWritten_data()
    {
        QTest::addColumn<qint64>("freeSpace");
        QTest::addColumn<QString>("says");
        // With 5000 bytes free, a.txt and b.txt (100 bytes each) fit but c.txt (10,000 bytes) does
        // not, so the run stops at the third.
        QTest::newRow("at the third") << qint64(5000) << "2 files had been taken from the archive before it stopped: a.txt, b.txt";
        // With 10 bytes free, not even a.txt's 100 bytes fit.
        QTest::newRow("at the first") << qint64(10) << "nothing was taken from the archive";
    }
    void stoppedMidwaySaysWhatWasWritten()
    {
        QFETCH(qint64, freeSpace);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("three.zip"));
        rawArchive(archive, {{"a.txt", QByteArray(100, 'a')}, {"b.txt", QByteArray(100, 'b')}, {"c.txt", QByteArray(10000, 'c')}});
        CodeModule::setFreeSpaceForTests(freeSpace);
        CGUnzipFiles un;
        // out/ is not created beforehand, so Unzip has to create it before writing a.txt and
        // b.txt.
        const long code = un.Unzip(archive, dir.filePath(QStringLiteral("out")));
        CodeModule::setFreeSpaceForTests(-1);
        // Both rows stop with 50, the code the disk-full row of sizeLimits also expects.
        QCOMPARE(code, 50L);
        QVERIFY2(un.GetLastMessage().contains(says), qPrintable(un.GetLastMessage()));
        // b.txt stays written only in the 5000-byte row. c.txt never stays in either row.
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("out/b.txt"))), freeSpace > 1000);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out/c.txt"))));
    }

    // An extracted entry keeps the archive's time (what "extract only newer" compares at the next
    // run), and with Privilege its rights, the owner's read right always: an entry stored
    // write-only for its owner is restored readable to them.
    void rightsAndTime_data()
    {
        QTest::addColumn<uint>("stored");
        QTest::addColumn<uint>("extracted");
        // The owner's read right is added: 0200 becomes 0600.
        QTest::newRow("write-only for the owner") << 0200u << 0600u;
        QTest::newRow("read and write for all") << 0666u << 0666u;
        // The set-user bit 04000 is dropped, and the remaining rights 0755 are kept.
        QTest::newRow("a program, set-user bit dropped") << 04755u << 0755u;
    }
    void rightsAndTime()
    {
        QFETCH(uint, stored);
        QFETCH(uint, extracted);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("kept.zip"));
        // The time is local, and toSecsSinceEpoch below converts it for the archive.
        const QDateTime when(QDate(2019, 3, 14), QTime(15, 9, 26));
        {
            int error = 0;
            zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
            QVERIFY(za);
            const zip_int64_t i = zip_file_add(za, "notes.txt", zip_source_buffer(za, "kept", 4, 0), 0);
            QVERIFY(i >= 0);
            QCOMPARE(zip_file_set_mtime(za, zip_uint64_t(i), time_t(when.toSecsSinceEpoch()), 0), 0);
            // 0100000 marks a regular file. The row's rights are OR'ed in and shifted into the
            // upper 16 bits, where Unix modes are stored.
            QCOMPARE(zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0100000u | stored) << 16), 0);
            QVERIFY(zip_close(za) == 0);
        }
        CGUnzipFiles un;
        un.setPrivilege(1);
        QCOMPARE(un.Unzip(archive, dir.filePath(QStringLiteral("out"))), 0L);
        const QString path = dir.filePath(QStringLiteral("out/notes.txt"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Masking with 07777 keeps the rights and the set-user, set-group and sticky bits, and
        // drops the file-type bits.
        QCOMPARE(uint(st.st_mode & 07777), extracted);
        QCOMPARE(QFileInfo(path).lastModified(), when);   // an even second: the archive's clock keeps it whole
    }

    // Only a bare line feed gains a carriage return: CR LF ends stay as they are, also where the
    // pair falls across two reads of the entry.
    void convertCRtoCRLF_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("extracted");
        QTest::newRow("LF ends") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR LF ends") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        // Only the bare line feeds, after the first CR LF and after "b", gain a CR. The two
        // existing CR LF pairs are left alone.
        QTest::newRow("both, and an empty line") << QByteArray("a\r\n\nb\n\r\n") << QByteArray("a\r\n\r\nb\r\n\r\n");
        const QByteArray read(65535, 'x');
        // The CR is byte 65,536 and its LF byte 65,537, so a reader working in 64 KiB blocks meets
        // them in different blocks.
        QTest::newRow("CR LF across two reads") << read + "\r\ny\n" << read + "\r\ny\r\n";
    }
    void convertCRtoCRLF()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, extracted);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("text.zip"));
        rawArchive(archive, {{"notes.txt", stored}});
        CGUnzipFiles un;
        un.setConvertCRtoCRLF(true);
        // The entry is extracted into the folder that holds the archive, next to it.
        QCOMPARE(un.Unzip(archive, dir.path()), 0L);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("notes.txt"))), extracted);
    }

    // The password of an encrypted entry is asked for it. None given, or a wrong one, refuses
    // the run (never a success with nothing extracted) and asks no more in it; the right one
    // extracts every entry.
    void password_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<long>("code");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("plainFirst");   // "one.txt" stored without a password, before the protected one
        // With both entries encrypted, a missing or wrong password is asked once and then the run
        // stops. The right one is asked twice.
        QTest::newRow("none given") << "" << CodeModule::BadPassword << 1 << "none was given" << false;
        QTest::newRow("wrong") << "guess" << CodeModule::BadPassword << 1 << "the password is not right" << false;
        QTest::newRow("right") << "pass word" << 0L << 2 << "" << false;
        // Here one.txt is stored plain before the encrypted two.txt, and a wrong password must
        // still leave nothing taken.
        QTest::newRow("wrong, a plain entry first") << "guess" << CodeModule::BadPassword << 1 << "nothing was taken from the archive"
                                                    << true;
        QTest::newRow("right, a plain entry first") << "pass word" << 0L << 1 << "" << true;
    }
    void password()
    {
        QFETCH(QString, answer);
        QFETCH(long, code);
        QFETCH(int, asked);
        QFETCH(QString, says);
        QFETCH(bool, plainFirst);
        QTemporaryDir dir;
        const QString archive = dir.filePath(QStringLiteral("secret.zip"));
        {
            int error = 0;
            zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
            QVERIFY(za);
            // Both entries hold the same six bytes. When plainFirst is set, entry 0 (one.txt) is
            // left unencrypted.
            for (const char* name : {"one.txt", "two.txt"}) {
                const zip_int64_t i = zip_file_add(za, name, zip_source_buffer(za, "secret", 6, 0), 0);
                QVERIFY(i >= 0);
                if (plainFirst && i == 0)
                    continue;
                // The test is skipped if the libzip build cannot encrypt with AES-256.
                if (zip_file_set_encryption(za, zip_uint64_t(i), ZIP_EM_AES_256, "pass word") != 0)
                    QSKIP("this libzip cannot encrypt");
            }
            QVERIFY(zip_close(za) == 0);
        }
        QStringList prompts;
        // Only the second callback is given. It records which entry asked and returns the row's
        // answer, where an empty string stands for no password given.
        CodeModule::setPrompts({{}, [&](const QString& entry) {
                                    prompts << entry;
                                    return answer;
                                }});
        CGUnzipFiles un;
        const long got = un.Unzip(archive, dir.filePath(QStringLiteral("out")));
        CodeModule::setPrompts({});
        QCOMPARE(got, code);
        QCOMPARE(prompts.size(), asked);
        QVERIFY2(un.GetLastMessage().contains(says), qPrintable(un.GetLastMessage()));
        // two.txt exists only when the run succeeded. On failure one.txt must be absent too, even
        // when it was stored plain and came first.
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("out/two.txt"))), code == 0);
        if (code == 0)
            QCOMPARE(readFile(dir.filePath(QStringLiteral("out/two.txt"))), QByteArrayLiteral("secret"));
        else
            QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out/one.txt"))));
    }
};

// Runs every private slot of TestZipWrapper under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestZipWrapper)
#include "tst_zipwrapper.moc"
