// Backup, restore, the backup destination, the web update and the Help menu, chosen from the
// running main window's menus.
#include "common/Keys.h"
#include "common/Program.h"
#include "maintenance/Backup.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/WebUpdate.h"
#include "maintenance/ZipWrapper.h"
#include "platform/Database.h"
#include "platform/Downloader.h"
#include "platform/Environment.h"
#include "platform/RunningWork.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "shell/Startup.h"
#include "support/HttpsTestServer.h"
#include "support/WindowTest.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeView>

#include <sodium.h>

#include <csignal>
#include <unistd.h>
#include <zip.h>

namespace {

// Opens its own connection on the file each time, so the count is what is on disk, whatever the
// window's connection holds. It counts rows, not the highest order number, so ids 1..25 give 25.
qint64 orders(const QString& path)
{
    Database db;
    db.open(path);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toLongLong();
}

// Returns the first row of SQLite's integrity_check, which is the single word "ok" when no damage
// is found; any other text describes the damage.
QString integrity(const QString& path)
{
    Database db;
    db.open(path);
    return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// Inserts `count` orders numbered from `from` upward, one statement each, with unit "U" plus the
// number. For example, addOrders(db, 100, 5) adds ids 100 to 104. Inside an open transaction on
// `db`, none of them is visible to other connections until it commits.
void addOrders(Database& db, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered) VALUES (?, ?, '03/04/2026')"),
                {i, QStringLiteral("U%1").arg(i)});
}

// A missing or unreadable file and an empty file both come back as an empty array. Callers that
// compare contents therefore cannot tell those cases apart.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// For QFile, WriteOnly truncates, so the file holds exactly `bytes` afterwards. A failed QVERIFY
// returns from this helper only: the failure is recorded, but the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An archive of the files under their entry names; each entry encrypted when a password is given.
void rawArchive(const QString& path, const QList<QPair<QByteArray, QString>>& filesByEntry, const char* password = nullptr)
{
    // ZIP_CREATE with ZIP_TRUNCATE starts a new archive even when one already stands at `path`. On
    // failure, `error` gets libzip's code and the QVERIFY below stops the helper.
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(za);
    for (const auto& [entry, file] : filesByEntry) {
        // Entry names are stored exactly as given, so names such as "../work.mdb" reach the
        // archive unchanged for the refusal cases. The source file's bytes are read when the
        // archive is closed, so each file must still exist at zip_close.
        const zip_int64_t i = zip_file_add(za, entry.constData(), zip_source_file(za, QFile::encodeName(file).constData(), 0, -1), 0);
        QVERIFY(i >= 0);
        // Each entry is given AES-256 encryption under the same password. Without a password the
        // entries stay plain.
        if (password)
            QVERIFY(zip_file_set_encryption(za, zip_uint64_t(i), ZIP_EM_AES_256, password) == 0);
    }
    // The archive is only written out here; a nonzero result means no usable archive exists at
    // `path`.
    QVERIFY(zip_close(za) == 0);
}

// A consistent copy of the database with `tail` after its pages, as a damaged or tampered backup holds it.
QString paddedCopy(const QString& database, const QByteArray& tail)
{
    // The copy always goes beside the database under a fixed name. Any earlier copy is removed
    // first, so a second call in one test starts from nothing.
    const QString copy = database + QStringLiteral(".padded");
    QFile::remove(copy);
    {
        // The inner scope closes the source connection before the copy is opened for appending, so
        // the appended bytes come after a finished copy.
        Database source;
        source.open(database);
        source.backupTo(copy);
    }
    // Append puts `tail` after the last page. For example, 70,000 zeros plus the 10 bytes of "not
    // a page" add 70,010 bytes, the number the refusal text must name. A short write aborts the
    // whole run, not just one test.
    QFile f(copy);
    if (!f.open(QIODevice::Append) || f.write(tail) != tail.size())
        qFatal("the padded copy could not be written");
    return copy;
}

// Each construction makes a fresh libsodium signing key pair. KeyPair() therefore always signs
// with a key the update code was never told to trust.
struct KeyPair
{
    QByteArray pk, sk;
    KeyPair()
    {
        // sodium_init may be called more than once: 0 or 1 means ready, and a negative value means
        // the library cannot be used.
        if (sodium_init() < 0)
            qFatal("libsodium cannot be used");
        pk.resize(crypto_sign_PUBLICKEYBYTES);
        sk.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<unsigned char*>(sk.data()));
    }
    // Returns a detached signature of crypto_sign_BYTES over `data` under `sk`. The manifest is
    // served beside it as a separate file, not wrapped in it.
    QByteArray sign(const QByteArray& data) const
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                             quint64(data.size()), reinterpret_cast<const unsigned char*>(sk.constData()));
        return sig;
    }
};

} // namespace

// Each test function starts its own fixture and main window, then drives the program through menu
// actions and scripted message-box answers. cleanup() runs after each one.
class TestMaintenance final : public WindowTestCase
{
    Q_OBJECT

private:
    // Set by startWithDestination and read by archive(). It is only meaningful in a test that
    // called startWithDestination first.
    QString m_destination;

    // The path is built from 120 + 120 characters under the scratch folder. If that still totals
    // 260 characters or fewer (for example 259 from a short scratch root), 201 more are appended,
    // so the stored destination always exceeds 260. It is saved and 25 orders are committed before
    // start(), so the window reads both at startup.
    Form1* startWithDestination()
    {
        Fixture& f = fx();
        // A destination longer than the old 260-character field.
        m_destination = f.scratch(QStringLiteral("Backups/") + QString(120, u'd') + u'/' + QString(120, u'e') + QStringLiteral("/last"));
        if (m_destination.size() <= 260)
            m_destination += u'/' + QString(200, u'f');
        QDir().mkpath(m_destination);
        Settings::put(CommonKeys::BackupDrive, m_destination);
        {
            Database work;
            f.openWork(work);
            // The scope closes this connection before start(), so the window opens a database no
            // other test connection holds.
            addOrders(work, 1, 25);
        }
        return start();
    }

    // Derived from m_destination alone. If a test points the setting elsewhere afterwards, this
    // still names the first folder's archive.
    QString archive() const { return QDir(m_destination).filePath(QStringLiteral("backup.zip")); }

    // Fires the menu item's action as a click would. Any boxes it raises take their answers from
    // those queued before the call.
    static void trigger(const char* item) { w<QAction>(item)->trigger(); }

private Q_SLOTS:
    // Runs after every test function. Emptying the trusted key keeps a key set by one webUpdate
    // row from carrying into the next test.
    void cleanup()
    {
        WebUpdate::trustKeyForTests({});
        endTest();
    }

    // A backup taken while another connection is writing holds what was committed, passes
    // unzip -t, and restores to the same database; the restore ends the program without the mirror.
    void backupThenRestore()
    {
        // The window and the backup see the 25 committed orders made by startWithDestination.
        Form1* main = startWithDestination();
        QVERIFY(main);
        Database other;
        fixture().openWork(other);
        // BEGIN IMMEDIATE takes the write lock, so orders 100 to 104 stay uncommitted for the
        // whole backup. The archive must hold only the 25 committed rows.
        other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        addOrders(other, 100, 5);   // not committed while the backup runs

        // What backups that were ended midway left behind.
        writeFile(archive() + QStringLiteral(".part"), "partial");
        writeFile(archive() + QStringLiteral(".part.Ab12Cd"), "partial");
        writeFile(QDir(m_destination).filePath(QStringLiteral("keep.part.txt")), "not ours");

        // The one OK is for the completion box.
        dialogs().answer(MsgAnswer::vbOK);
        trigger("mnuBackup");
        QCOMPARE(dialogs().lastText(), QStringLiteral("BackUp is Complete."));
        QCOMPARE(Settings::get(CommonKeys::BackupDrive), m_destination);
        // QDir::Hidden makes dot-named partial files count too, so none can hide from the check.
        QCOMPARE(QDir(m_destination).entryList({QStringLiteral("backup.zip.part*")}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QFile::exists(QDir(m_destination).filePath(QStringLiteral("keep.part.txt"))));
        // Committing only after the backup puts orders 100 to 104 into work.mdb but not into the
        // archive. The restore below must return to 25.
        other.exec(QStringLiteral("COMMIT"));
        other.close();
        QVERIFY(QFile::exists(archive()));
        QCOMPARE(Settings::get(CommonKeys::BackUpDate), QStringLiteral("12/15/2026"));
        QCOMPARE(Settings::get(CommonKeys::BackUpTime), QStringLiteral("9:00 AM"));
        // `unzip -tqq` tests every entry quietly and exits 0 when all are sound. The check is
        // skipped where no unzip is installed.
        if (const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip")); !unzip.isEmpty())
            QCOMPARE(QProcess::execute(unzip, {QStringLiteral("-tqq"), archive()}), 0);

        // The users database is captured byte for byte, to show that the restore of work.mdb
        // leaves it untouched.
        const QByteArray usersBefore = readFile(fixture().file(QStringLiteral("users.mdb")));
        // Removes orders 11 onward, including the five just committed, so only the restore can
        // bring the count back to 25.
        main->conn.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID > 10"));
        // The mirror's modification time is taken before the restore. An unchanged time afterwards
        // shows the restore did not rewrite the mirror.
        const qint64 mirrorBefore = QFileInfo(fixture().file(QStringLiteral("File BackUp/work.mdb"))).lastModified().toMSecsSinceEpoch();
        // Yes confirms the restore, and OK closes the completion box that ends the program.
        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbOK);
        trigger("mnuRestore");
        QCOMPARE(dialogs().lastText(), QStringLiteral("Restore is Complete. Click OK to close Velmora Software. Restart program to resume."));
        QVERIFY(Program::ended());
        QCOMPARE(orders(fixture().file(QStringLiteral("work.mdb"))), 25LL);
        QVERIFY(!QFile::exists(fixture().file(QStringLiteral("work.mdb-journal"))));
        QVERIFY(!QFile::exists(fixture().file(QStringLiteral("work.mdb.before-restore"))));
        QCOMPARE(readFile(fixture().file(QStringLiteral("users.mdb"))), usersBefore);
        QCOMPARE(Settings::get(CommonKeys::RestoreDate), QStringLiteral("12/15/2026"));
        QCOMPARE(QFileInfo(fixture().file(QStringLiteral("File BackUp/work.mdb"))).lastModified().toMSecsSinceEpoch(), mirrorBefore);
        noUnexpectedBoxes();
    }

    // What stands under a journal's name of work.mdb when the restore puts the staged copy in
    // place (a stale journal, a link to a file elsewhere, an empty folder) goes first, so nothing
    // of the old file is played back into the new one; a link's file keeps its bytes. A folder
    // with something in it stays, and then nothing is replaced.
    void restorePutsTheCopyInPlace_data()
    {
        // The kind of thing placed under the journal's name before the replacement. The empty
        // string plants nothing.
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("a stale journal") << "file" << true;
        QTest::newRow("a link to a file elsewhere") << "link" << true;
        QTest::newRow("an empty folder") << "folder" << true;
        // Only this row expects refusal: a folder that is not empty cannot be removed without
        // deleting what is in it.
        QTest::newRow("a folder with a file in it") << "full folder" << false;
    }
    void restorePutsTheCopyInPlace()
    {
        QFETCH(QString, planted);
        QFETCH(bool, replaced);
        // No window is started; Backup::replaceDatabase is called directly on the fixture's files.
        fx();
        const QString work = fixture().file(QStringLiteral("work.mdb"));
        const QString staged = fixture().scratch(QStringLiteral("staged.mdb"));
        // The staged copy gets three more orders (500 to 502), so a replaced work.mdb counts three
        // more than before.
        QVERIFY(QFile::copy(work, staged));
        {
            Database db;
            db.open(staged);
            addOrders(db, 500, 3);
        }
        const qint64 before = orders(work);
        const QByteArray bytesBefore = readFile(work);
        const QString journal = work + QStringLiteral("-journal");
        const QString elsewhere = fixture().scratch(QStringLiteral("elsewhere.txt"));
        writeFile(elsewhere, "not a journal");
        // "folder" and "full folder" both end in "folder", so both create the directory. Only
        // "full folder" then puts a file in it.
        if (planted == QLatin1String("file"))
            writeFile(journal, "stale");
        else if (planted == QLatin1String("link"))
            QVERIFY(QFile::link(elsewhere, journal));
        else if (planted.endsWith(QLatin1String("folder")))
            QVERIFY(QDir().mkpath(journal));
        if (planted == QLatin1String("full folder"))
            writeFile(journal + QStringLiteral("/x"), "x");

        // The staged database replaces work.mdb in one call, and ok() reports whether it was put
        // in place.
        const Backup::Outcome put = Backup::replaceDatabase(staged, work);
        QCOMPARE(put.ok(), replaced);
        // Read with the engine only once nothing stands in its journal's way.
        if (replaced)
            QCOMPARE(orders(work), before + 3);
        else
            QCOMPARE(readFile(work), bytesBefore);
        // QFileInfo::exists follows links, so a link whose target vanished reads as absent.
        // isSymLink catches such a link, and the journal's name must be empty exactly when the
        // copy went in.
        QCOMPARE(QFileInfo::exists(journal) || QFileInfo(journal).isSymLink(), !replaced);
        // A planted link must have been removed as a link, with its target's bytes untouched.
        QCOMPARE(readFile(elsewhere), QByteArray("not a journal"));
        if (!replaced)
            QVERIFY2(put.reason.contains(journal), qPrintable(put.reason));
        // Whatever the outcome, no hidden temporary of work.mdb's name may remain in the folder.
        const QStringList left = QDir(fixture().folder()).entryList({QStringLiteral(".work.mdb*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList());
    }

    // A log-out (SIGTERM) a second into a backup or a restore: the exit waits for the archive's
    // worker, no window goes from under its loop, and the program ends with work.mdb whole; the
    // restore, ended before it replaced anything, leaves the database as it was.
    void sigtermDuringBackupOrRestore_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("backup") << false;
        QTest::newRow("restore") << true;
    }
    void sigtermDuringBackupOrRestore()
    {
        QFETCH(bool, restore);
        // Lets the SIGTERM sent below run the program's session-end path instead of ending the
        // test process, which the checks after it rely on.
        Startup::watchSessionEnd();
        // QPointer becomes null once the window is deleted, which the wait below relies on.
        QPointer<Form1> main = startWithDestination();
        QVERIFY(main);
        const QString work = fixture().file(QStringLiteral("work.mdb"));
        if (restore) {
            // For the restore row, the archive holds work.mdb with all 25 orders. Deleting orders
            // 11 onward then leaves 10, so a completed restore would change the count.
            rawArchive(archive(), {{"work.mdb", work}});
            main->conn.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID > 10"));
        }
        // The count is taken after any deletion. Both rows expect it unchanged: a backup does not
        // alter the database, and the restore is ended before it replaces anything.
        const qint64 before = orders(work);
        // The worker takes two seconds; the signal comes after one, from the window thread's loop.
        QElapsedTimer clock;
        // The hook holds the zip worker until `clock` passes 2000 ms and then lets it carry on.
        // `clock` is captured by reference because it is started only just before the trigger.
        CodeModule::watchZipForTests([&clock] {
            while (clock.elapsed() < 2000)
                QThread::msleep(20);
            return true;
        });
        // Fires 1000 ms after the event loop next runs, in the middle of the worker's two seconds.
        QTimer::singleShot(1000, [] { ::kill(::getpid(), SIGTERM); });
        if (restore)
            dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbOK);
        else
            dialogs().answer(MsgAnswer::vbOK);
        clock.start();
        trigger(restore ? "mnuRestore" : "mnuBackup");
        // Clearing the hook keeps it from reaching a later zip run.
        CodeModule::watchZipForTests({});
        // At least 2000 ms elapsed, so the exit waited for the worker instead of cutting it off.
        QVERIFY(clock.elapsed() >= 2000);   // the work was let finish
        // Allows up to ten seconds for the session-end path to delete the main window.
        QTRY_VERIFY_WITH_TIMEOUT(!main, 10000);
        QVERIFY(Program::ended());
        // No background work may still be registered once the program has ended.
        QVERIFY(!RunningWork::any());
        QCOMPARE(integrity(work), QStringLiteral("ok"));
        QCOMPARE(orders(work), before);
        if (!restore && !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QCOMPARE(QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("unzip")), {QStringLiteral("-tqq"), archive()}), 0);
        // The restore's staging folder under the temp folder must be gone, whether or not the
        // restore got that far.
        QVERIFY(!QDir(QDir(Environment::tempFolder()).filePath(QStringLiteral("restore-stage"))).exists());
    }

    // A backup.zip protected by a password: the prompt is asked on the window thread (the
    // scripted boxes fail a test for one asked elsewhere); the right password restores, a wrong
    // one or none is refused with the reason and changes nothing.
    void restoreFromAProtectedBackup_data()
    {
        QTest::addColumn<QString>("typed");   // "<cancel>": the prompt cancelled
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QString>("says");
        QTest::newRow("right password") << "secret" << true << "";
        QTest::newRow("wrong password") << "guess" << false << "the password is not right";
        QTest::newRow("no password") << "<cancel>" << false << "none was given";
    }
    // The archive is encrypted with "secret". Each row answers the password prompt differently and
    // checks either the restored count or the refusal text.
    void restoreFromAProtectedBackup()
    {
        QFETCH(QString, typed);
        QFETCH(bool, restored);
        QFETCH(QString, says);
        Form1* main = startWithDestination();
        QVERIFY(main);
        const QString work = fixture().file(QStringLiteral("work.mdb"));
        rawArchive(archive(), {{"work.mdb", work}}, "secret");
        main->conn.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID > 10"));
        // The confirmation and the final OK are queued as box answers. The password prompt's
        // answer is queued separately, as typed text or a cancel.
        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbOK);
        if (typed == QLatin1String("<cancel>"))
            dialogs().cancelInput();
        else
            dialogs().answerInput(typed);
        dialogs().answer(MsgAnswer::vbOK);   // "Restore is Complete." or why it was refused
        trigger("mnuRestore");
        noUnexpectedBoxes();
        // The prompt must have been shown through the scripted boxes, whatever was typed.
        QVERIFY(dialogs().texts().contains(QStringLiteral("Please Enter The Password!")));
        if (restored) {
            QVERIFY(Program::ended());
            // A restore from the intact archive brings back all 25 orders.
            QCOMPARE(orders(work), 25LL);
        } else {
            const QString said = dialogs().lastText();
            QVERIFY2(said.startsWith(QStringLiteral("An Error has occured with your restore.")), qPrintable(said));
            QVERIFY2(said.contains(says), qPrintable(said));
            QVERIFY(!Program::ended());
            // A refused restore leaves the 10 orders that remained after the deletion.
            QCOMPARE(orders(work), 10LL);
        }
    }

    // A damaged or foreign backup.zip changes nothing: the restore says so and the program
    // goes on working on its own database.
    void restoreRefuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no backup.zip") << "missing";
        QTest::newRow("climbs out") << "dotdot";
        QTest::newRow("only users.mdb") << "users";
        QTest::newRow("damaged") << "corrupt";
        QTest::newRow("cut short") << "truncated";
        QTest::newRow("not a database") << "notdb";
        QTest::newRow("an entry outside beside work.mdb") << "beside";
        QTest::newRow("larger than the disk") << "big";
        QTest::newRow("other bytes after its pages") << "tail";
        QTest::newRow("other bytes after 3 MB of zeros after its pages") << "far tail";
    }
    // Each row writes a backup.zip that must be refused. The work file must be byte-identical
    // afterwards, and the window's connection must still be open and counting 25.
    void restoreRefuses()
    {
        QFETCH(QString, kind);
        Form1* main = startWithDestination();
        QVERIFY(main);
        const QString work = fixture().file(QStringLiteral("work.mdb"));
        const QString text = fixture().scratch(QStringLiteral("text.txt"));
        // 40,000 bytes of 'z' form no SQLite header, so an entry holding this file is not a
        // database.
        writeFile(text, QByteArray(40000, 'z'));
        // The last branch gives the "corrupt", "truncated" and "big" rows a sound archive to spoil
        // or outgrow. The "missing" row writes no archive at all.
        if (kind == QLatin1String("dotdot"))
            rawArchive(archive(), {{"../work.mdb", work}});
        else if (kind == QLatin1String("users"))
            rawArchive(archive(), {{"users.mdb", fixture().file(QStringLiteral("users.mdb"))}});
        else if (kind == QLatin1String("notdb"))
            rawArchive(archive(), {{"work.mdb", text}});
        else if (kind == QLatin1String("beside"))
            rawArchive(archive(), {{"work.mdb", work}, {"../x", text}});
        else if (kind == QLatin1String("tail"))
            rawArchive(archive(), {{"work.mdb", paddedCopy(work, QByteArray(70000, '\0') + "not a page")}});
        else if (kind == QLatin1String("far tail"))
            rawArchive(archive(), {{"work.mdb", paddedCopy(work, QByteArray(3 << 20, '\0') + "not a page")}});
        else if (kind != QLatin1String("missing"))
            rawArchive(archive(), {{"work.mdb", work}});
        // "truncated" keeps two thirds of the archive; for example, 30,000 bytes become 20,000.
        // "corrupt" flips bits in bytes 200 to 399 by XOR with 0x33.
        if (kind == QLatin1String("corrupt") || kind == QLatin1String("truncated")) {
            QByteArray bytes = readFile(archive());
            if (kind == QLatin1String("truncated"))
                bytes.truncate(bytes.size() * 2 / 3);
            else
                for (int i = 200; i < 400; ++i)
                    bytes[i] = char(bytes[i] ^ 0x33);
            writeFile(archive(), bytes);
        }
        const QByteArray before = readFile(work);

        // A window left open: a refused archive is found out before any window is closed.
        trigger("mnuChangeBackupDrive");
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmChooseBackupDrive")));
        // Free space is reported as 1000 bytes, so the database in the archive cannot fit. The
        // value -1 afterwards returns to the real figure.
        if (kind == QLatin1String("big"))
            CodeModule::setFreeSpaceForTests(1000);
        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbOK);
        trigger("mnuRestore");
        CodeModule::setFreeSpaceForTests(-1);
        QVERIFY2(dialogs().lastText().startsWith(QStringLiteral("An Error has occured with your restore.")),
                 qPrintable(dialogs().lastText()));
        if (kind == QLatin1String("beside"))
            QVERIFY2(dialogs().lastText().contains(QStringLiteral("holds an entry outside its folder (../x): it has been tampered with")),
                     qPrintable(dialogs().lastText()));
        if (kind == QLatin1String("big"))
            QVERIFY2(dialogs().lastText().contains(QStringLiteral("the disk is full")), qPrintable(dialogs().lastText()));
        // 70,010 is the 70,000 zeros plus the 10 bytes of "not a page".
        if (kind == QLatin1String("tail"))
            QVERIFY2(dialogs().lastText().contains(QStringLiteral("holds 70,010 bytes after its last page")),
                     qPrintable(dialogs().lastText()));
        // 3,145,738 is 3 << 20 (3,145,728) zeros plus those same 10 bytes.
        if (kind == QLatin1String("far tail"))
            QVERIFY2(dialogs().lastText().contains(QStringLiteral("holds 3,145,738 bytes after its last page")),
                     qPrintable(dialogs().lastText()));
        QVERIFY(!Program::ended());
        QCOMPARE(readFile(work), before);
        QVERIFY(main->conn.isOpen());
        QCOMPARE(main->conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toLongLong(), 25LL);
        // No entry may have been written above the fixture folder through a "../" name.
        QVERIFY(!QFile::exists(QDir(fixture().folder()).filePath(QStringLiteral("../work.mdb"))));
        QVERIFY(WindowRegistry::instance().isLoaded(QStringLiteral("frmChooseBackupDrive")));
        noUnexpectedBoxes();
    }

    // Zeros after the last page are no part of the database: the restored file ends with its pages.
    void restoreCutsZerosAfterThePages()
    {
        Form1* main = startWithDestination();
        QVERIFY(main);
        const QString work = fixture().file(QStringLiteral("work.mdb"));
        // Appends 3 MiB of zeros only, so the archived file is the real pages followed by
        // 3,145,728 zero bytes.
        const QString padded = paddedCopy(work, QByteArray(3 << 20, '\0'));
        // The length of the pages alone, which is the size the restored file must have.
        const qint64 pages = QFileInfo(padded).size() - (3 << 20);
        rawArchive(archive(), {{"work.mdb", padded}});
        main->conn.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID > 10"));
        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbOK);
        trigger("mnuRestore");
        QCOMPARE(dialogs().lastText(),
                 QStringLiteral("Restore is Complete. Click OK to close Velmora Software. Restart program to resume."));
        QCOMPARE(QFileInfo(work).size(), pages);
        QCOMPARE(orders(work), 25LL);
        Database restored;
        restored.open(work);
        QCOMPARE(restored.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        // page_count times page_size must equal the file length, so nothing beyond the last page
        // remains.
        QCOMPARE(restored.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                     * restored.scalar(QStringLiteral("PRAGMA page_size")).toLongLong(),
                 pages);
    }

    // The archive is written under its partial name: while the zip run writes, backup.zip is
    // still the last good one, and a run stopped midway leaves it so, with no partial file.
    void backupWritesThroughItsPartialFile()
    {
        Form1* main = startWithDestination();
        QVERIFY(main);
        // An existing archive with known content, which must still be readable and unchanged while
        // the zip run writes elsewhere.
        writeFile(archive(), "the last good backup");
        QStringList seen;
        // Records the folder listing and the archive's content while the zip run is writing.
        // Returning false then stops the run, as a killed program would.
        CodeModule::watchZipForTests([&] {
            seen = QDir(m_destination).entryList(QDir::Files | QDir::Hidden);
            seen << QString::fromLatin1(readFile(archive()));
            return false;   // the run ends here, as if the program were killed
        });
        dialogs().answer(MsgAnswer::vbOK);
        trigger("mnuBackup");
        CodeModule::watchZipForTests({});
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), QStringLiteral("the last good backup"));
        // At least one partial name existed during the run, so the writing went to it and not to
        // backup.zip.
        QVERIFY2(seen.filter(QRegularExpression(QStringLiteral("^backup\\.zip\\.part"))).size() >= 1, qPrintable(seen.join(u',')));
        QVERIFY(dialogs().lastText().startsWith(QStringLiteral("BackUp has Failed.")));
        QCOMPARE(readFile(archive()), QByteArrayLiteral("the last good backup"));
        // The stopped run removed its partial file.
        QCOMPARE(QDir(m_destination).entryList({QStringLiteral("backup.zip.part*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A failed backup keeps the last good archive whole, and its date: one at a destination that
    // is gone, and one whose zip run stops midway over the archive of an earlier backup.
    void failedBackupKeepsTheArchive_data()
    {
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("destination gone") << true;
        QTest::newRow("zip run stopped over the archive") << false;
    }
    void failedBackupKeepsTheArchive()
    {
        QFETCH(bool, missingFolder);
        Form1* main = startWithDestination();
        QVERIFY(main);
        // A first backup that succeeds, so there is a last good archive to protect.
        dialogs().answer(MsgAnswer::vbOK);
        trigger("mnuBackup");
        QCOMPARE(dialogs().lastText(), QStringLiteral("BackUp is Complete."));
        const QByteArray lastGood = readFile(archive());
        QVERIFY(!lastGood.isEmpty());
        // An earlier date is stored by hand. A failed backup must leave exactly this date in
        // place.
        Settings::put(CommonKeys::BackUpDate, QStringLiteral("12/01/2026"));
        // Five more orders, so a second archive would differ from the last good one.
        addOrders(main->conn, 100, 5);

        int calls = 0;
        if (missingFolder)
            Settings::put(CommonKeys::BackupDrive, QDir(m_destination).filePath(QStringLiteral("no/such/folder")));
        else
            CodeModule::watchZipForTests([&calls] { return ++calls < 2; });
        dialogs().answer(MsgAnswer::vbOK);
        trigger("mnuBackup");
        CodeModule::watchZipForTests({});
        QVERIFY(missingFolder || calls >= 2);
        const QStringList texts = dialogs().texts();
        // The second-to-last box is the drive error, and the last is the failure report that
        // follows it.
        QVERIFY(texts.at(texts.size() - 2).startsWith(QStringLiteral("The BackUp drive reported and error.")));
        QVERIFY(texts.last().startsWith(QStringLiteral("BackUp has Failed.")));
        QCOMPARE(readFile(archive()), lastGood);
        // The destination holds the good archive and nothing else, so no partial file was left.
        QCOMPARE(QDir(m_destination).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("backup.zip")});
        QCOMPARE(Settings::get(CommonKeys::BackUpDate), QStringLiteral("12/01/2026"));
    }

    // work.mdb held by another program is named as in use, not as a damaged file or a disk error.
    void backupOfALockedDatabase()
    {
        Form1* main = startWithDestination();
        QVERIFY(main);
        QProcess holder;
        const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        // The window is already started, so a machine without the sqlite3 shell skips the test
        // after start-up.
        if (sqlite.isEmpty())
            QSKIP("no sqlite3 here to hold the database");
        holder.start(sqlite, {fixture().file(QStringLiteral("work.mdb"))});
        QVERIFY(holder.waitForStarted());
        // BEGIN EXCLUSIVE plus a write holds the lock. The SELECT prints a line, so
        // waitForReadyRead returns only once the lock is held, before the backup runs.
        holder.write("BEGIN EXCLUSIVE;\nUPDATE Tickwell SET UnitNumber = UnitNumber;\nSELECT 'held';\n");
        QVERIFY(holder.waitForReadyRead(10000));
        dialogs().answer(MsgAnswer::vbOK);
        trigger("mnuBackup");
        // Rolling back releases the lock and ends the shell, whatever the backup did.
        holder.write("ROLLBACK;\n.quit\n");
        holder.waitForFinished(5000);
        const QStringList texts = dialogs().texts();
        QVERIFY2(texts.at(texts.size() - 2).startsWith(QStringLiteral("work.mdb is locked: another program is using it")), qPrintable(texts.at(texts.size() - 2)));
        QCOMPARE(dialogs().shown().at(dialogs().shown().size() - 2).title, QStringLiteral("VELMORA - Database In Use"));
        QVERIFY(!texts.join(u' ').contains(QStringLiteral("Unrecognized database format")));
        // No archive may be created from a database that could not be read.
        QVERIFY(!QFile::exists(archive()));
    }

    // The default destination "c:" stands for the home folder, and the texts say so.
    void homeFolderNamed()
    {
        fx();
        Form1* main = start();
        QVERIFY(main);
        // No destination is stored, so the backup falls back to its default, which the texts must
        // present as the home folder.
        QVERIFY(!Settings::contains(CommonKeys::BackupDrive));
        // Cancel declines the backup after its box has named the destination.
        dialogs().answer(MsgAnswer::vbCancel);
        trigger("mnuBackup");
        const QString home = QStringLiteral("the home folder ") + QDir::homePath();
        QVERIFY2(dialogs().lastText().contains(QStringLiteral("The current BackUp drive is (") + home + QStringLiteral(").")),
                 qPrintable(dialogs().lastText()));
        QCOMPARE(dialogs().shown().last().title, QStringLiteral("VELMORA - BACKUP TO DRIVE HOME FOLDER"));
        trigger("mnuChangeBackupDrive");
        auto* window = WindowRegistry::instance().find(QStringLiteral("frmChooseBackupDrive"));
        QVERIFY(window);
        QCOMPARE(WindowTest::child<QLabel>(window, "Label1")->text(), QStringLiteral("Your Current BackUp / Restore drive is set to drive (") + home + u')');
        // The count is of the orders there are, not the highest number.
        addOrders(main->conn, 501, 3);
        addOrders(main->conn, 540, 1);
        const qint64 count = main->conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toLongLong();
        QVERIFY(count != main->conn.scalar(QStringLiteral("SELECT MAX(OrderID) FROM Tickwell")).toLongLong());
        trigger("mnuStatistics");
        // The statistics text ends this line with a carriage return, so the match pins the whole
        // number and not a prefix of a larger one.
        QVERIFY2(dialogs().lastText().contains(QStringLiteral("Current Number of Work Orders in Database = %1\r").arg(count)),
                 qPrintable(dialogs().lastText()));
        QVERIFY2(dialogs().lastText().contains(QStringLiteral("The current BackUp drive is (") + home + u')'), qPrintable(dialogs().lastText()));
    }

    void destinationWindow()
    {
        Form1* main = startWithDestination();
        QVERIFY(main);
        trigger("mnuChangeBackupDrive");
        auto* window = WindowRegistry::instance().find(QStringLiteral("frmChooseBackupDrive"));
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Back Up / Restore drive"));
        QVERIFY(WindowTest::child<QLabel>(window, "Label1")->text().contains(m_destination));
        // Choosing the item again must bring back the same window, not open a second one.
        trigger("mnuChangeBackupDrive");
        QCOMPARE(WindowRegistry::instance().find(QStringLiteral("frmChooseBackupDrive")), window);

        // The folder part stores the whole path of the chosen folder.
        const QString chosen = fixture().scratch(QStringLiteral("Elsewhere"));
        QDir().mkpath(chosen);
        auto* folders = WindowTest::child<QTreeView>(window, "Dir1");
        auto* model = qobject_cast<QFileSystemModel*>(folders->model());
        QVERIFY(model);
        // Selecting through the model's index for the path makes the tree's current folder the
        // full chosen path.
        folders->setCurrentIndex(model->index(chosen));
        dialogs().answer(MsgAnswer::vbYes);
        // Yes confirms the change. The setting must then hold the whole path, the confirmation
        // text is the second-to-last box, and the window is closed.
        WindowTest::child<QPushButton>(window, "Command3")->click();
        QCOMPARE(Settings::get(CommonKeys::BackupDrive), chosen);
        QVERIFY(dialogs().texts().at(dialogs().texts().size() - 2).startsWith(QStringLiteral("You have chosen to change the Backup drive from (")));
        QVERIFY(!WindowRegistry::instance().isLoaded(QStringLiteral("frmChooseBackupDrive")));
        noUnexpectedBoxes();
    }

    void helpMenu()
    {
        fx();
        Form1* main = start();
        QVERIFY(main);
        // Records what the shell is asked to open or start. The checks below read those requests.
        Shell::Recorder shell;
        trigger("mnuAbout");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("ABOUT VELMORA ") + Program::versionText());
        QCOMPARE(dialogs().lastText(), QStringLiteral("VELMORA SOFTWARE - VERSION ") + Program::versionText()
                                               + QStringLiteral("  -  Customer Database Management Work Order Software."));
        trigger("mnuVersionHistory");
        // The version history is the maker's web address from the settings with "/history.htm"
        // appended.
        QCOMPARE(shell.requests().last().target, Settings::get(CommonKeys::MakerWebAddress) + QStringLiteral("/history.htm"));
        trigger("mnuTechSupport");
        QCOMPARE(shell.requests().last().kind, Shell::Request::Kind::Start);
        QVERIFY(shell.requests().last().target.endsWith(QStringLiteral("TechSupport.exe")));
        // With the support program gone, choosing the item shows a box titled after the missing
        // file. The request count stays the same, so nothing was started.
        QFile::remove(fixture().file(QStringLiteral("TechSupport.exe")));
        const qsizetype made = shell.requests().size();
        trigger("mnuTechSupport");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("TechSupport.exe is missing"));
        QCOMPARE(shell.requests().size(), made);
    }

    // The web update against a server of the test's own: each answer and what it leaves behind.
    // The server holds a signed release manifest naming the program files by name, size and hash.
    void webUpdate_data()
    {
        QTest::addColumn<QString>("server");     // the version text, or "404"
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<QString>("verdict");    // "uptodate", "handoff", "refused", "internet", "badversion", "timeout", "firewall", "address"
        QTest::addColumn<QString>("says");       // a part of the last text
        QTest::newRow("same") << "1.0.0" << "" << "uptodate" << "";
        QTest::newRow("older") << " 0.9.40 " << "" << "uptodate" << "";
        QTest::newRow("four parts, same") << "1.0.0.1" << "" << "uptodate" << "";
        QTest::newRow("newer") << "1.0.1" << "" << "handoff" << "";
        QTest::newRow("newer, four parts") << "1.0.1.7" << "" << "handoff" << "";
        QTest::newRow("newer, program not the signed one") << "2.0.0" << "program" << "refused" << "is not the file of the signed release";
        QTest::newRow("newer, signed support program served as the program") << "2.0.0" << "swap" << "refused" << "is not the file of the signed release";
        QTest::newRow("newer, program of the signed size, other bytes")
            << "2.0.0" << "samesize" << "refused" << "is not the file of the signed release";
        // The program text is 27 bytes (10 for the first line, 17 for the echo line), the size the
        // manifest signs. Appending 8 MiB makes it longer than that.
        QTest::newRow("newer, program longer than signed") << "2.0.0" << "oversized" << "refused"
                                                          << "is larger than the 27 bytes of the signed release 2.0.0";
        QTest::newRow("newer, signed by the signing tool from a folder") << "2.0.0" << "tool" << "handoff" << "";
        QTest::newRow("newer, program not in the manifest") << "2.0.0" << "unlisted" << "refused" << "is not part of the signed release";
        QTest::newRow("newer, manifest signature missing") << "2.0.0" << "nosig" << "refused" << "release.manifest.sig is missing";
        QTest::newRow("newer, manifest signed by another key") << "2.0.0" << "badsig" << "refused" << "does not carry the maker's signature";
        QTest::newRow("newer, signed release older") << "2.0.0" << "downgrade" << "refused" << "an older version is not installed over a newer one";
        QTest::newRow("updater not the signed one") << "1.0.0" << "updater" << "uptodate" << "Not refreshed: Updater.exe from the server is not";
        QTest::newRow("updater not the signed one, newer offered") << "2.0.0" << "updater" << "refusedAtOffer" << "Not refreshed: Updater.exe";
        QTest::newRow("tips cut short") << "1.0.0" << "tips" << "uptodate" << "Not refreshed: ";
        QTest::newRow("no version") << "404" << "" << "internet" << "Please try again.";
        QTest::newRow("two numbers") << "1.1" << "" << "badversion" << "";
        QTest::newRow("no answer in time") << "1.0.0" << "slow" << "timeout" << "Please try again, or restart Velmora Software.";
        QTest::newRow("connection refused") << "1.0.0" << "dead" << "firewall" << "Your firewall has blocked Velmora Software from accessing the internet";
        QTest::newRow("http address") << "1.0.0" << "http" << "address" << "The maker's update address (http://127.0.0.1";
    }
    // Builds a signed release on a local HTTPS server, then runs the web update from the menu.
    // Each row tampers with one piece and checks the last box, the files left in the folder and
    // whether the program handed off.
    void webUpdate()
    {
        QFETCH(QString, server);
        QFETCH(QString, tamper);
        QFETCH(QString, verdict);
        QFETCH(QString, says);
        fx();
        HttpsTestServer srv;
        QVERIFY2(srv.start(), qPrintable(srv.error()));
        // "dead" points at an address that refuses connections. "http" keeps the server but drops
        // to plain http.
        if (tamper == QLatin1String("dead"))
            Settings::put(CommonKeys::MakerWebAddress, HttpsTestServer::deadAddress());
        else if (tamper == QLatin1String("http"))
            Settings::put(CommonKeys::MakerWebAddress, srv.baseAddress().replace(QLatin1String("https://"), QLatin1String("http://")));
        else
            Settings::put(CommonKeys::MakerWebAddress, srv.baseAddress());
        // A 5 s answer delay, with the downloader's 400 ms timeout set below, makes the check time
        // out.
        if (tamper == QLatin1String("slow"))
            srv.setAnswerDelay(5000);
        const KeyPair key;
        WebUpdate::trustKeyForTests(key.pk);
        const QByteArray tips = "New tip one\r\nNew tip two\r\n";
        const QByteArray updater = "#!/bin/sh\necho new updater\n";
        const QByteArray support = "#!/bin/sh\necho support\n";
        const QByteArray program = "#!/bin/sh\necho new program\n";
        const bool older = tamper == QLatin1String("downgrade");
        QByteArray manifest = "Tickwell release " + (older ? QByteArray("0.9.0") : server.trimmed().section(u'.', 0, 2).toLatin1()) + "\n";
        // Each manifest line is the name, the byte count and the SHA-256 in hex. For the program
        // that is "Tickwell.exe 27 <hash>".
        auto entry = [](const char* name, const QByteArray& bytes) -> QByteArray {
            return QByteArray(name) + ' ' + QByteArray::number(bytes.size()) + ' ' + WebUpdate::sha256Hex(bytes) + '\n';
        };
        manifest += entry("Updater.exe", updater) + entry("TechSupport.exe", support);
        if (tamper != QLatin1String("unlisted"))
            manifest += entry("Tickwell.exe", program);
        // The "404" row serves no version file at all.
        if (server != QLatin1String("404"))
            srv.serve(QStringLiteral("/versionnum.txt"), server.toLatin1());
        if (tamper == QLatin1String("tips"))
            srv.serveCutShort(QStringLiteral("/TIPOFDAY.vlm"), tips);
        else
            srv.serve(QStringLiteral("/TIPOFDAY.vlm"), tips);
        srv.serve(QStringLiteral("/release.manifest"), manifest);
        QByteArray signature = key.sign(manifest);
        // The signing tool makes its own key and prints the public half in hex, which becomes the
        // trusted key. The manifest and signature it writes replace the test's own.
        if (tamper == QLatin1String("tool")) {
            // The maker's own steps: a key, the release files in a folder, the tool run on them.
            const QString dir = fixture().scratch(QStringLiteral("release"));
            QVERIFY(QDir().mkpath(dir));
            writeFile(dir + QStringLiteral("/Tickwell.exe"), program);
            writeFile(dir + QStringLiteral("/Updater.exe"), updater);
            writeFile(dir + QStringLiteral("/TechSupport.exe"), support);
            const QString tool = Fixture::programDir() + QStringLiteral("/tickwell-sign");
            QProcess keygen;
            keygen.start(tool, {QStringLiteral("keygen"), dir + QStringLiteral("/secret")});
            QVERIFY(keygen.waitForFinished() && keygen.exitCode() == 0);
            WebUpdate::trustKeyForTests(QByteArray::fromHex(keygen.readAllStandardOutput().trimmed()));
            const QStringList release{QStringLiteral("release"),        dir + QStringLiteral("/secret"),
                                      server,                           dir + QStringLiteral("/release.manifest"),
                                      dir + QStringLiteral("/Updater.exe"), dir + QStringLiteral("/TechSupport.exe"),
                                      dir + QStringLiteral("/Tickwell.exe")};
            QCOMPARE(QProcess::execute(tool, release), 0);
            manifest = readFile(dir + QStringLiteral("/release.manifest"));
            signature = readFile(dir + QStringLiteral("/release.manifest.sig"));
            srv.serve(QStringLiteral("/release.manifest"), manifest);
        }
        // "badsig" is signed by a fresh key that was never trusted. "nosig" serves no signature
        // file.
        if (tamper == QLatin1String("badsig"))
            srv.serve(QStringLiteral("/release.manifest.sig"), KeyPair().sign(manifest));
        else if (tamper != QLatin1String("nosig"))
            srv.serve(QStringLiteral("/release.manifest.sig"), signature);
        // Both "updater" rows serve an updater whose bytes differ from the signed hash.
        srv.serve(QStringLiteral("/Updater.exe"), tamper.startsWith(QLatin1String("updater")) ? QByteArray("#!/bin/sh\necho other\n") : updater);
        srv.serve(QStringLiteral("/TechSupport.exe"), support);
        srv.serve(QStringLiteral("/Tickwell.exe.manifest"), "<manifest/>");
        // "program" and "samesize" serve other bytes; "samesize" is also 27 bytes, so only the
        // hash tells them apart. "swap" serves the signed support program, and "oversized" is
        // longer than signed.
        srv.serve(QStringLiteral("/Tickwell.exe"), tamper == QLatin1String("program")     ? QByteArray("#!/bin/sh\necho evil\n")
                                                   : tamper == QLatin1String("swap")      ? support
                                                   : tamper == QLatin1String("samesize")  ? QByteArray("#!/bin/sh\necho old program\n")
                                                   : tamper == QLatin1String("oversized") ? program + QByteArray(8 * 1024 * 1024, '#')
                                                                                          : program);
        // The current tips and updater are read so that kept files can be compared afterwards.
        const QByteArray oldTips = readFile(fixture().file(QStringLiteral("TIPOFDAY.vlm")));
        const QByteArray oldUpdater = readFile(fixture().file(QStringLiteral("Updater.exe")));

        Form1* main = start();
        QVERIFY(main);
        // The test server's certificate is trusted by the window's own downloader.
        main->findChild<MaintenanceCommands*>()->downloader().addTrustedCertificate(srv.certificate());
        if (tamper == QLatin1String("slow"))
            main->findChild<MaintenanceCommands*>()->downloader().setTimeout(400);
        Shell::Recorder shell;
        dialogs().answer(MsgAnswer::vbYes);        // check the web site
        // Only rows that reach a newer offer get the second answer: Yes to download, or No for
        // "refusedAtOffer".
        const bool offered = verdict == QLatin1String("handoff") || verdict == QLatin1String("refused") || verdict == QLatin1String("refusedAtOffer");
        if (offered)
            dialogs().answer(verdict == QLatin1String("refusedAtOffer") ? MsgAnswer::vbNo : MsgAnswer::vbYes);   // download it
        trigger("mnuWebUpdate");

        const QString last = verdict == QLatin1String("refusedAtOffer") ? dialogs().lastText() : dialogs().lastText();
        const QString temp = fixture().file(QStringLiteral("TickwellTemp.exe"));
        if (verdict == QLatin1String("internet") || verdict == QLatin1String("timeout")) {
            QCOMPARE(dialogs().shown().last().title, QStringLiteral("Internet Error"));
            QCOMPARE(readFile(fixture().file(QStringLiteral("TIPOFDAY.vlm"))), oldTips);
        } else if (verdict == QLatin1String("firewall")) {
            QCOMPARE(dialogs().shown().last().title, QStringLiteral("VELMORA"));
            QCOMPARE(last, says);
        } else if (verdict == QLatin1String("address")) {
            QVERIFY2(!last.contains(QStringLiteral("form")), qPrintable(last));
        } else if (verdict == QLatin1String("badversion")) {
            QVERIFY2(last.contains(QStringLiteral("is not three numbers")), qPrintable(last));
        } else if (verdict == QLatin1String("uptodate")) {
            QVERIFY2(last.startsWith(QStringLiteral("Your version of Velmora Software ") + Program::versionText() + QStringLiteral(" is up to date.")),
                     qPrintable(last));
        } else if (verdict == QLatin1String("refusedAtOffer")) {
            QCOMPARE(dialogs().shown().last().title, QStringLiteral("New Version Available"));
        }
        if (!says.isEmpty())
            QVERIFY2(last.contains(says), qPrintable(last));
        // These four verdicts stop before any support file is fetched, so the files in the folder
        // are not checked for them.
        const bool fetchedSupport = verdict != QLatin1String("internet") && verdict != QLatin1String("timeout") && verdict != QLatin1String("firewall")
                                    && verdict != QLatin1String("address");
        if (fetchedSupport) {
            QCOMPARE(readFile(fixture().file(QStringLiteral("TIPOFDAY.vlm"))), tamper == QLatin1String("tips") ? oldTips : tips);
            // Program files only from a readable signed release that is not older than this program.
            const bool updaterKept = tamper.startsWith(QLatin1String("updater")) || tamper == QLatin1String("nosig") || tamper == QLatin1String("badsig")
                                     || older || WebUpdate::compare(server, WebUpdate::runningVersion()) == WebUpdate::Compare::Invalid
                                     || WebUpdate::compare(Program::versionText(), *WebUpdate::parseVersion(server)) == WebUpdate::Compare::Newer;
            QCOMPARE(readFile(fixture().file(QStringLiteral("Updater.exe"))), updaterKept ? oldUpdater : updater);
        }
        if (verdict == QLatin1String("handoff")) {
            // On hand-off the new program waits under the temporary name, and the program has
            // ended.
            QCOMPARE(readFile(temp), program);
            QVERIFY(Program::ended());
            // The hand-off flag stands under the web update's own name; the title's entry is the
            // one the next start sets to "not".
            QCOMPARE(Settings::read(QStringLiteral("velmora"), QStringLiteral("downloadready"), QStringLiteral("download")), QStringLiteral("done"));
            QCOMPARE(Settings::get(CommonKeys::DownloadReady), QStringLiteral("not"));
            // Exactly one shell request: the updater started with the program folder as its first
            // argument.
            QCOMPARE(shell.requests().size(), 1);
            QVERIFY(shell.requests().first().target.endsWith(QStringLiteral("Updater.exe")));
            QCOMPARE(shell.requests().first().arguments.value(0), fixture().folder());
        } else {
            QVERIFY(!QFile::exists(temp));
            // Nor is anything half-fetched left beside it.
            QCOMPARE(QDir(fixture().folder()).entryList({QStringLiteral(".*.new")}, QDir::Files | QDir::Hidden), QStringList());
            QVERIFY(!Program::ended());
            QVERIFY(shell.requests().isEmpty());
            // Nothing stays locked: the menus and the entry screen work again.
            QVERIFY(w<QAction>("mnuWebUpdate")->isEnabled());
            QVERIFY(w<QAction>("mnuFile")->isEnabled());
            QVERIFY(w("cmdNewWorkOrder")->isEnabled());
        }
        noUnexpectedBoxes();
    }

    // Versions compare as numbers, part by part; the fourth part and beyond do not count.
    void compareVersions_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("verdict");   // 0 newer, 1 up to date, 2 invalid
        // "10 after 9" passes only if the parts compare as numbers; as text, "1.10.0" would sort
        // before "1.9.0".
        QTest::newRow("10 after 9") << "1.10.0" << "1.9.0" << 0;
        QTest::newRow("9 before 10") << "1.9.0" << "1.10.0" << 1;
        QTest::newRow("same") << "8.8.31" << "8.8.31" << 1;
        QTest::newRow("minor") << "8.9.0" << "8.8.31" << 0;
        QTest::newRow("major") << "9.0.0" << "8.8.31" << 0;
        QTest::newRow("older") << "8.7.40" << "8.8.31" << 1;
        QTest::newRow("running newer") << "8.8.31" << "9.0.0" << 1;
        QTest::newRow("fourth part") << "1.0.0.1" << "1.0.0" << 1;
        QTest::newRow("blanks") << " 1.0.1 " << "1.0.0" << 0;
        QTest::newRow("two parts") << "1.1" << "1.0.0" << 2;
        QTest::newRow("letters") << "1.a.0" << "1.0.0" << 2;
    }
    void compareVersions()
    {
        QFETCH(QString, server);
        QFETCH(QString, running);
        QFETCH(int, verdict);
        // Every running value here has three numeric parts, so dereferencing parseVersion's result
        // is always valid.
        const WebUpdate::Compare c = WebUpdate::compare(server, *WebUpdate::parseVersion(running));
        QCOMPARE(int(c), int(verdict == 0 ? WebUpdate::Compare::Newer : verdict == 1 ? WebUpdate::Compare::UpToDate : WebUpdate::Compare::Invalid));
    }

    // What a check fetches, from what the server said, without a window: the new program only
    // from a signed release that is newer and the one announced; the support programs from the
    // release of the running program or a newer one.
    void planOfACheck_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("signedVersion");     // "" for no readable signed release
        QTest::addColumn<QString>("download");   // part of the download's refusal, "" when it goes
        QTest::addColumn<QString>("support");    // part of a support program's refusal, "" when it is fetched
        QTest::newRow("newer, signed the same") << "2.0.0" << "2.0.0" << "" << "";
        QTest::newRow("newer, four parts") << "2.0.0.1" << "2.0.0" << "" << "";
        QTest::newRow("newer, signed another") << "2.0.0" << "3.0.0" << "announces version 2.0.0 but its signed release is 3.0.0" << "";
        QTest::newRow("signed older") << "2.0.0" << "0.9.0" << "an older version is not installed" << "of the older release 0.9.0";
        QTest::newRow("signed the running one") << "1.0.0" << "1.0.0" << "not newer than this program's 1.0.0" << "";
        QTest::newRow("no signed release") << "2.0.0" << "" << "nothing from it was used" << "nothing from it was used";
    }
    void planOfACheck()
    {
        QFETCH(QString, announced);
        QFETCH(QString, signedVersion);
        QFETCH(QString, download);
        QFETCH(QString, support);
        // An empty signedVersion leaves no release, as when nothing signed could be read.
        // Otherwise the release carries the version and no files.
        std::optional<WebUpdate::Release> release;
        if (!signedVersion.isEmpty())
            release = WebUpdate::Release{*WebUpdate::parseVersion(signedVersion), {}};
        // The running version is fixed at 1.0.0, so "signed the running one" is not newer.
        const WebUpdate::Version running{1, 0, 0};
        const WebUpdate::Plan plan = WebUpdate::plan(announced, release, QString(), running);
        // The plan's verdict must equal the plain comparison of the announced text with the
        // running version.
        QCOMPARE(int(plan.verdict), int(WebUpdate::compare(announced, running)));
        const QString refused = plan.downloadRefusal;
        QVERIFY2(download.isEmpty() ? refused.isEmpty() : refused.contains(download), qPrintable(refused));
        // Updater.exe is asked as a support program, which is allowed from the running release or
        // a newer one.
        const QString refusal = plan.programFileRefusal(QStringLiteral("Updater.exe"));
        QVERIFY2(support.isEmpty() ? refusal.isEmpty() : refusal.contains(support), qPrintable(refusal));
    }

    // A release of the real program's size comes through whole (the cap is the caller's).
    void programOfTheRealSize()
    {
        fx();
        HttpsTestServer srv;
        QVERIFY2(srv.start(), qPrintable(srv.error()));
        // 90,000,000 bytes, starting with a shell line. Every 4096th byte takes i / 4096 truncated
        // to a char (4096 gives 1, 1,048,576 gives 0), so blocks differ and a misplaced piece
        // would fail the compare.
        QByteArray program(90 * 1000 * 1000, '\0');
        program.replace(0, 10, "#!/bin/sh\n");
        for (qsizetype i = 4096; i < program.size(); i += 4096)
            program[i] = char(i / 4096);
        Downloader downloader;
        downloader.addTrustedCertificate(srv.certificate());
        srv.serve(QStringLiteral("/Tickwell.exe"), program);
        // A 5 MiB version file, larger than the text cap, is refused below.
        srv.serve(QStringLiteral("/versionnum.txt"), QByteArray(5 * 1024 * 1024, '1'));
        const Downloader::Result big = downloader.get(srv.baseAddress(), QStringLiteral("/Tickwell.exe"), WebUpdate::ProgramCap);
        QVERIFY2(big.ok, qPrintable(big.reason));
        QCOMPARE(big.body.size(), program.size());
        QVERIFY(big.body == program);
        QCOMPARE(big.sha256, WebUpdate::sha256Hex(program));
        // Handed on piece by piece, the body is not kept; past its cap nothing more is read.
        qint64 handed = 0;
        // The sink adds up the bytes it is handed. An empty string lets the transfer go on, and
        // any text, as the "disk full" sink shows, ends it with that text as the reason.
        const auto sink = [&](const char*, qint64 size) {
            handed += size;
            return QString();
        };
        const Downloader::Result streamed = downloader.get(srv.baseAddress(), QStringLiteral("/Tickwell.exe"), program.size(), sink);
        QVERIFY2(streamed.ok, qPrintable(streamed.reason));
        QVERIFY(streamed.body.isEmpty());
        QCOMPARE(handed, program.size());
        QCOMPARE(streamed.sha256, big.sha256);
        handed = 0;
        // A cap of 10 bytes against the 90,000,000 served ends with tooLarge, having handed on no
        // more than 10 bytes.
        const Downloader::Result capped = downloader.get(srv.baseAddress(), QStringLiteral("/Tickwell.exe"), 10, sink);
        QVERIFY(!capped.ok && capped.tooLarge);
        QVERIFY(handed <= 10);
        const auto full = [](const char*, qint64) { return QStringLiteral("disk full"); };
        const Downloader::Result refusedBySink = downloader.get(srv.baseAddress(), QStringLiteral("/Tickwell.exe"), program.size(), full);
        QVERIFY(!refusedBySink.ok);
        QCOMPARE(refusedBySink.reason, QStringLiteral("disk full"));
        const Downloader::Result text = downloader.get(srv.baseAddress(), QStringLiteral("/versionnum.txt"), WebUpdate::TextCap);
        QVERIFY(!text.ok);
        QVERIFY2(text.reason.contains(QStringLiteral("larger than")), qPrintable(text.reason));
    }

    // A server that sends the new program a byte every 200 ms, with its honest length: the fetch
    // has a deadline from the signed size, so the update stops with the time-out message long
    // before the end, and leaves nothing behind.
    void tricklingServerTimesOut()
    {
        fx();
        HttpsTestServer srv;
        QVERIFY2(srv.start(), qPrintable(srv.error()));
        Settings::put(CommonKeys::MakerWebAddress, srv.baseAddress());
        const KeyPair key;
        WebUpdate::trustKeyForTests(key.pk);
        // 10,240 bytes at one byte every 200 ms would take about 2048 seconds to arrive.
        QByteArray program(10 * 1024, '#');
        program.replace(0, 10, "#!/bin/sh\n");
        const QByteArray manifest = "Tickwell release 2.0.0\nTickwell.exe " + QByteArray::number(program.size()) + ' '
                                    + WebUpdate::sha256Hex(program) + '\n';
        srv.serve(QStringLiteral("/versionnum.txt"), "2.0.0");
        srv.serve(QStringLiteral("/release.manifest"), manifest);
        srv.serve(QStringLiteral("/release.manifest.sig"), key.sign(manifest));
        srv.serveTrickling(QStringLiteral("/Tickwell.exe"), program, 200);

        Downloader direct;
        direct.addTrustedCertificate(srv.certificate());
        // The expected deadline of 3500 ms equals 3000 plus 10,240 bytes at 20,480 bytes a second
        // (500 ms).
        direct.setPace(3000, 20 * 1024);
        QElapsedTimer took;
        took.start();
        const Downloader::Result r = direct.get(srv.baseAddress(), QStringLiteral("/Tickwell.exe"), program.size());
        // The direct fetch times out well within the 10 s bound, far short of the trickle's end.
        QVERIFY(!r.ok && r.timedOut);
        QVERIFY2(took.elapsed() < 10000, QByteArray::number(took.elapsed()).constData());
        QVERIFY2(r.reason.contains(QStringLiteral("did not end within")), qPrintable(r.reason));
        QCOMPARE(direct.deadlineMs(program.size()), qint64(3500));

        Form1* main = start();
        QVERIFY(main);
        Downloader& downloader = main->findChild<MaintenanceCommands*>()->downloader();
        downloader.addTrustedCertificate(srv.certificate());
        // The window's downloader gets the same pace, so the update's fetch has the same short
        // deadline.
        downloader.setPace(3000, 20 * 1024);
        dialogs().answer(MsgAnswer::vbYes);   // check the web site
        dialogs().answer(MsgAnswer::vbYes);   // download it
        took.restart();
        trigger("mnuWebUpdate");
        // Version, manifest and signature all arrive at once, so nearly all of this time goes to
        // the trickled program.
        QVERIFY2(took.elapsed() < 30000, QByteArray::number(took.elapsed()).constData());
        QCOMPARE(dialogs().shown().last().title, QStringLiteral("Internet Error"));
        // It was the program's fetch that ran out of time, not an earlier one.
        QCOMPARE(srv.requests().last().path, QStringLiteral("/Tickwell.exe"));
        QVERIFY(!QFile::exists(fixture().file(QStringLiteral("TickwellTemp.exe"))));
        QCOMPARE(QDir(fixture().folder()).entryList({QStringLiteral(".*.new")}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!Program::ended());
        QVERIFY(w<QAction>("mnuWebUpdate")->isEnabled());
        noUnexpectedBoxes();
    }

    // File, Exit, Yes while the maker's server has taken the request and says nothing: the
    // transfer is stopped, the web update ends quietly, and the exit runs after it.
    // The same while the server sends a byte now and then: the exit still ends it at once.
    void exitWhileTransferWaits_data()
    {
        QTest::addColumn<bool>("trickling");
        QTest::newRow("the server silent") << false;
        QTest::newRow("the server trickling") << true;
    }
    void exitWhileTransferWaits()
    {
        QFETCH(bool, trickling);
        fx();
        HttpsTestServer srv;
        QVERIFY2(srv.start(), qPrintable(srv.error()));
        // 900 spaces at 200 ms each keep the version file coming for about three minutes. The
        // silent row holds its answer for 100 seconds.
        if (trickling)
            srv.serveTrickling(QStringLiteral("/versionnum.txt"), "2.0.0" + QByteArray(900, ' '), 200);
        else
            srv.setAnswerDelay(100000);
        Settings::put(CommonKeys::MakerWebAddress, srv.baseAddress());
        QPointer<Form1> main = start();
        QVERIFY(main);
        main->findChild<MaintenanceCommands*>()->downloader().addTrustedCertificate(srv.certificate());
        dialogs().answer(MsgAnswer::vbYes);   // check the web site
        QTimer poll;
        bool exitChosen = false;
        QElapsedTimer sinceExit;
        // Every 20 ms the poll checks whether the server has received a request. The first time it
        // has, the poll answers Yes to the exit question and triggers the exit once.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (exitChosen || srv.requests().isEmpty())
                return;
            exitChosen = true;
            sinceExit.start();
            dialogs().answer(MsgAnswer::vbYes);   // "Are you sure you want to exit"
            trigger("mnuEnd");
        });
        poll.start(20);
        // The update starts from the event loop, so the test reaches the QTRY wait, whose loop
        // lets the poll fire while the transfer waits.
        QTimer::singleShot(0, [] { trigger("mnuWebUpdate"); });
        QTRY_VERIFY2_WITH_TIMEOUT(!main, qPrintable(dialogs().texts().join(QStringLiteral("\n"))), 20000);
        QVERIFY(exitChosen);
        // Fewer than 5 seconds passed between choosing the exit and the window's end, so the
        // transfer was cut short rather than waited out.
        QVERIFY2(sinceExit.elapsed() < 5000, QByteArray::number(sinceExit.elapsed()).constData());
        QVERIFY(!RunningWork::any());
        QVERIFY(dialogs().texts().contains(QStringLiteral("Are you sure you want to exit Velmora Software?")));
        // The stopped transfer must end quietly, not with an internet error box.
        QVERIFY(!dialogs().lastText().contains(QStringLiteral("Internet")));
    }

    // The updater waits for the program's lock, swaps the new program in and starts it; it keeps
    // the old one until the new one has held the lock a few seconds, and otherwise puts the old
    // one back, starts it and says why.
    void updater_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("started");   // the program that runs afterwards
        QTest::addColumn<QString>("says");      // part of the updater's report, "" for none
        QTest::newRow("comes up") << "up" << "new" << "";
        QTest::newRow("ends at once") << "exit1" << "old" << "the new version ended as soon as it was started";
        QTest::newRow("swap fails") << "blocked" << "old" << "is in the way and was left as it is";
    }
    void updater()
    {
        QFETCH(QString, kind);
        QFETCH(QString, started);
        QFETCH(QString, says);
        Fixture& f = fx();
        const QString folder = f.folder();
        const QString marker = f.scratch(QStringLiteral("started.txt"));
        const QString report = f.scratch(QStringLiteral("report.txt"));
        const QString locks = f.scratch(QStringLiteral("locks"));
        QDir().mkpath(locks);
        // The test holds the program's single-instance lock, as a running program would, so the
        // updater has to wait.
        auto lock = std::make_unique<SingleInstance>(folder, locks);
        QVERIFY(lock->tryAcquire());
        // Each script appends its word to the marker file and is made executable by its owner, so
        // the marker's last word tells which program ran last.
        auto script = [&](const QString& name, const QByteArray& word, const QByteArray& then) {
            writeFile(QDir(folder).filePath(name), "#!/bin/sh\necho " + word + " >> '" + QFile::encodeName(marker) + "'\n" + then);
            QFile::setPermissions(QDir(folder).filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        script(QStringLiteral("Tickwell.exe"), "old", "");
        // A program that is up holds its single-instance lock.
        script(QStringLiteral("TickwellTemp.exe"), "new",
               kind == QLatin1String("exit1") ? QByteArray("exit 1\n")
                                              : QByteArray("exec flock -n '" + QFile::encodeName(lock->lockFilePath()) + "' sleep 5\n"));
        if (kind == QLatin1String("blocked")) {
            // Something in the way of the old program's spare name that cannot be removed.
            QDir().mkpath(QDir(folder).filePath(QStringLiteral("Tickwell.exe.old/inside")));
        }

        QProcess updater;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TICKWELL_UPDATER_REPORT"), report);
        env.insert(QStringLiteral("TICKWELL_UPDATER_START_WAIT"), QStringLiteral("15"));
        updater.setProcessEnvironment(env);
        // The updater gets the program folder and the lock folder as arguments. The report path
        // and a wait of 15 are passed through its environment.
        updater.start(QDir(folder).filePath(QStringLiteral("Updater.exe")), {folder, locks});
        QVERIFY(updater.waitForStarted());
        // After 600 ms the updater is still running, because the lock is still held.
        QTest::qWait(600);
        QVERIFY(updater.state() == QProcess::Running);   // still waiting for the program to end
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("TickwellTemp.exe"))));
        // Releasing the lock lets the updater go on to the swap.
        lock.reset();
        QVERIFY(updater.waitForFinished(30000));
        // The marker's last word must name the program left running: "new" when it came up, and
        // "old" when the old one was put back.
        QTRY_VERIFY_WITH_TIMEOUT(readFile(marker).trimmed().endsWith(started.toLatin1()), 10000);
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("TickwellTemp.exe"))) || kind == QLatin1String("blocked"));
        // The program file's own echo line shows which version stands under the program name
        // afterwards.
        QVERIFY(readFile(QDir(folder).filePath(QStringLiteral("Tickwell.exe"))).contains(QByteArray("echo " + started.toLatin1())));
        if (says.isEmpty()) {
            QCOMPARE(updater.exitCode(), 0);
            QVERIFY(!QFile::exists(report));
            QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("Tickwell.exe.old"))));
        } else {
            QCOMPARE(updater.exitCode(), 1);
            QVERIFY2(QString::fromUtf8(readFile(report)).contains(says), readFile(report).constData());
            // The report holds one line, so the reason was written once.
            QCOMPARE(readFile(report).count('\n'), 1);   // said once
        }
    }
};

// The moc include below supplies the meta-object code that QTest needs to find the private slots
// as test functions.
TW_PROGRAM_TEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
