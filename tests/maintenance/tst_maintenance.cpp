// Backup, restore, the backup destination, the web update and the Help menu, chosen from the
// running main window's menus.
#include "common/Keys.h"
#include "common/Program.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/WebUpdate.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/HttpsTestServer.h"
#include "support/WindowTest.h"
#include "support/WindowTestCase.h"

#include <QAction>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

#include <sodium.h>
#include <zip.h>

namespace {

qint64 orders(const QString& path)
{
    Database db;
    db.open(path);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toLongLong();
}

void addOrders(Database& db, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered) VALUES (?, ?, '03/04/2026')"),
                {i, QStringLiteral("U%1").arg(i)});
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void rawArchive(const QString& path, const QList<QPair<QByteArray, QString>>& filesByEntry)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(za);
    for (const auto& [entry, file] : filesByEntry)
        QVERIFY(zip_file_add(za, entry.constData(), zip_source_file(za, QFile::encodeName(file).constData(), 0, -1), 0) >= 0);
    QVERIFY(zip_close(za) == 0);
}

struct KeyPair
{
    QByteArray pk, sk;
    KeyPair()
    {
        if (sodium_init() < 0)
            qFatal("libsodium cannot be used");
        pk.resize(crypto_sign_PUBLICKEYBYTES);
        sk.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<unsigned char*>(sk.data()));
    }
    QByteArray sign(const QByteArray& data) const
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr, reinterpret_cast<const unsigned char*>(data.constData()),
                             quint64(data.size()), reinterpret_cast<const unsigned char*>(sk.constData()));
        return sig;
    }
};

} // namespace

class TestMaintenance final : public WindowTestCase
{
    Q_OBJECT

private:
    QString m_destination;

    Form1* startWithDestination()
    {
        Fixture& f = fx();
        m_destination = f.scratch(QStringLiteral("Backups"));
        QDir().mkpath(m_destination);
        Settings::put(CommonKeys::BackupDrive, m_destination);
        {
            Database work;
            work.open(f.file(QStringLiteral("work.mdb")));
            addOrders(work, 1, 25);
        }
        return start();
    }

    QString archive() const { return QDir(m_destination).filePath(QStringLiteral("backup.zip")); }

    static void trigger(const char* item) { w<QAction>(item)->trigger(); }

private Q_SLOTS:
    void cleanup()
    {
        WebUpdate::trustKeyForTests({});
        endTest();
    }

    // A backup taken while another connection is writing holds what was committed, passes
    // unzip -t, and restores to the same database; the restore ends the program without the mirror.
    void backupThenRestore()
    {
        Form1* main = startWithDestination();
        QVERIFY(main);
        Database other;
        other.open(fixture().file(QStringLiteral("work.mdb")));
        other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        addOrders(other, 100, 5);   // not committed while the backup runs

        dialogs().answer(MsgAnswer::vbOK);
        trigger("mnuBackup");
        QCOMPARE(dialogs().lastText(), QStringLiteral("BackUp is Complete."));
        other.exec(QStringLiteral("COMMIT"));
        other.close();
        QVERIFY(QFile::exists(archive()));
        QCOMPARE(Settings::get(CommonKeys::BackUpDate), QStringLiteral("12/15/2026"));
        QCOMPARE(Settings::get(CommonKeys::BackUpTime), QStringLiteral("9:00 AM"));
        if (const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip")); !unzip.isEmpty())
            QCOMPARE(QProcess::execute(unzip, {QStringLiteral("-tqq"), archive()}), 0);

        const QByteArray usersBefore = readFile(fixture().file(QStringLiteral("users.mdb")));
        main->conn.exec(QStringLiteral("DELETE FROM Tickwell WHERE OrderID > 10"));
        const qint64 mirrorBefore = QFileInfo(fixture().file(QStringLiteral("File BackUp/work.mdb"))).lastModified().toMSecsSinceEpoch();
        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbOK);
        trigger("mnuRestore");
        QCOMPARE(dialogs().lastText(), QStringLiteral("Restore is Complete. Click OK to close Velmora Software. Restart program to resume."));
        QVERIFY(Program::ended());
        QCOMPARE(orders(fixture().file(QStringLiteral("work.mdb"))), 25LL);
        QVERIFY(!QFile::exists(fixture().file(QStringLiteral("work.mdb-journal"))));
        QCOMPARE(readFile(fixture().file(QStringLiteral("users.mdb"))), usersBefore);
        QCOMPARE(Settings::get(CommonKeys::RestoreDate), QStringLiteral("12/15/2026"));
        QCOMPARE(QFileInfo(fixture().file(QStringLiteral("File BackUp/work.mdb"))).lastModified().toMSecsSinceEpoch(), mirrorBefore);
        noUnexpectedBoxes();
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
    }
    void restoreRefuses()
    {
        QFETCH(QString, kind);
        Form1* main = startWithDestination();
        QVERIFY(main);
        const QString work = fixture().file(QStringLiteral("work.mdb"));
        const QString text = fixture().scratch(QStringLiteral("text.txt"));
        writeFile(text, QByteArray(40000, 'z'));
        if (kind == QLatin1String("dotdot"))
            rawArchive(archive(), {{"../work.mdb", work}});
        else if (kind == QLatin1String("users"))
            rawArchive(archive(), {{"users.mdb", fixture().file(QStringLiteral("users.mdb"))}});
        else if (kind == QLatin1String("notdb"))
            rawArchive(archive(), {{"work.mdb", text}});
        else if (kind != QLatin1String("missing"))
            rawArchive(archive(), {{"work.mdb", work}});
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

        dialogs().answer(MsgAnswer::vbYes).answer(MsgAnswer::vbOK);
        trigger("mnuRestore");
        QVERIFY2(dialogs().lastText().startsWith(QStringLiteral("An Error has occured with your restore.")),
                 qPrintable(dialogs().lastText()));
        QVERIFY(!Program::ended());
        QCOMPARE(readFile(work), before);
        QVERIFY(main->conn.isOpen());
        QCOMPARE(main->conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Tickwell")).toLongLong(), 25LL);
        QVERIFY(!QFile::exists(QDir(fixture().folder()).filePath(QStringLiteral("../work.mdb"))));
        noUnexpectedBoxes();
    }

    // A failed backup keeps the last good archive and its date.
    void failedBackupKeepsTheArchive()
    {
        Form1* main = startWithDestination();
        QVERIFY(main);
        writeFile(archive(), "the last good backup");
        Settings::put(CommonKeys::BackupDrive, QDir(m_destination).filePath(QStringLiteral("no/such/folder")));
        dialogs().answer(MsgAnswer::vbOK);
        trigger("mnuBackup");
        const QStringList texts = dialogs().texts();
        QVERIFY(texts.at(texts.size() - 2).startsWith(QStringLiteral("The BackUp drive reported and error.")));
        QVERIFY(texts.last().startsWith(QStringLiteral("BackUp has Failed.")));
        QCOMPARE(readFile(archive()), QByteArrayLiteral("the last good backup"));
        QCOMPARE(Settings::get(CommonKeys::BackUpDate), QStringLiteral("Never"));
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
        trigger("mnuChangeBackupDrive");
        QCOMPARE(WindowRegistry::instance().find(QStringLiteral("frmChooseBackupDrive")), window);

        // The folder part stores the whole path of the chosen folder.
        const QString chosen = fixture().scratch(QStringLiteral("Elsewhere"));
        QDir().mkpath(chosen);
        auto* folders = WindowTest::child<QTreeView>(window, "Dir1");
        auto* model = qobject_cast<QFileSystemModel*>(folders->model());
        QVERIFY(model);
        folders->setCurrentIndex(model->index(chosen));
        dialogs().answer(MsgAnswer::vbYes);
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
        Shell::Recorder shell;
        trigger("mnuAbout");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("ABOUT VELMORA ") + Program::versionText());
        QCOMPARE(dialogs().lastText(), QStringLiteral("VELMORA SOFTWARE - VERSION ") + Program::versionText()
                                               + QStringLiteral("  -  Customer Database Management Work Order Software."));
        trigger("mnuVersionHistory");
        QCOMPARE(shell.requests().last().target, Settings::get(CommonKeys::MakerWebAddress) + QStringLiteral("/history.htm"));
        trigger("mnuTechSupport");
        QCOMPARE(shell.requests().last().kind, Shell::Request::Kind::Start);
        QVERIFY(shell.requests().last().target.endsWith(QStringLiteral("TechSupport.exe")));
        QFile::remove(fixture().file(QStringLiteral("TechSupport.exe")));
        const qsizetype made = shell.requests().size();
        trigger("mnuTechSupport");
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("TechSupport.exe is missing"));
        QCOMPARE(shell.requests().size(), made);
    }

    // The web update against a server of the test's own: each answer and what it leaves behind.
    void webUpdate_data()
    {
        QTest::addColumn<QString>("server");     // the version text, or "404"
        QTest::addColumn<QString>("tamper");     // "", "program", "updater", "tips"
        QTest::addColumn<QString>("verdict");    // "uptodate", "handoff", "refused", "internet", "badversion"
        QTest::newRow("same") << "1.0.0" << "" << "uptodate";
        QTest::newRow("older") << " 0.9.40 " << "" << "uptodate";
        QTest::newRow("newer") << "1.0.1" << "" << "handoff";
        QTest::newRow("newer, program not signed") << "2.0.0" << "program" << "refused";
        QTest::newRow("updater not signed") << "1.0.0" << "updater" << "uptodate";
        QTest::newRow("tips cut short") << "1.0.0" << "tips" << "uptodate";
        QTest::newRow("no version") << "404" << "" << "internet";
        QTest::newRow("two numbers") << "1.1" << "" << "badversion";
    }
    void webUpdate()
    {
        QFETCH(QString, server);
        QFETCH(QString, tamper);
        QFETCH(QString, verdict);
        fx();
        HttpsTestServer srv;
        QVERIFY2(srv.start(), qPrintable(srv.error()));
        Settings::put(CommonKeys::MakerWebAddress, srv.baseAddress());
        const KeyPair key;
        WebUpdate::trustKeyForTests(key.pk);
        const QByteArray tips = "New tip one\r\nNew tip two\r\n";
        const QByteArray updater = "#!/bin/sh\necho new updater\n";
        const QByteArray program = "#!/bin/sh\necho new program\n";
        if (server != QLatin1String("404"))
            srv.serve(QStringLiteral("/versionnum.txt"), server.toLatin1());
        if (tamper == QLatin1String("tips"))
            srv.serveCutShort(QStringLiteral("/TIPOFDAY.vlm"), tips);
        else
            srv.serve(QStringLiteral("/TIPOFDAY.vlm"), tips);
        srv.serve(QStringLiteral("/Updater.exe"), updater);
        srv.serve(QStringLiteral("/Updater.exe.sig"), tamper == QLatin1String("updater") ? key.sign("something else") : key.sign(updater));
        srv.serve(QStringLiteral("/TechSupport.exe"), "#!/bin/sh\n");
        srv.serve(QStringLiteral("/TechSupport.exe.sig"), key.sign("#!/bin/sh\n"));
        srv.serve(QStringLiteral("/Tickwell.exe.manifest"), "<manifest/>");
        srv.serve(QStringLiteral("/Tickwell.exe"), program);
        srv.serve(QStringLiteral("/Tickwell.exe.sig"), tamper == QLatin1String("program") ? QByteArray(64, 'x') : key.sign(program));
        const QByteArray oldTips = readFile(fixture().file(QStringLiteral("TIPOFDAY.vlm")));
        const QByteArray oldUpdater = readFile(fixture().file(QStringLiteral("Updater.exe")));

        Form1* main = start();
        QVERIFY(main);
        main->findChild<MaintenanceCommands*>()->downloader().addTrustedCertificate(srv.certificate());
        Shell::Recorder shell;
        dialogs().answer(MsgAnswer::vbYes);        // check the web site
        if (verdict == QLatin1String("handoff") || verdict == QLatin1String("refused"))
            dialogs().answer(MsgAnswer::vbYes);    // download it
        trigger("mnuWebUpdate");

        const QString last = dialogs().lastText();
        const QString temp = fixture().file(QStringLiteral("TickwellTemp.exe"));
        if (verdict == QLatin1String("internet")) {
            QCOMPARE(dialogs().lastShown().title, QStringLiteral("Internet Error"));
            QCOMPARE(readFile(fixture().file(QStringLiteral("TIPOFDAY.vlm"))), oldTips);
        } else if (verdict == QLatin1String("badversion")) {
            QVERIFY2(last.contains(QStringLiteral("is not three numbers")), qPrintable(last));
        } else if (verdict == QLatin1String("uptodate")) {
            QVERIFY2(last.startsWith(QStringLiteral("Your version of Velmora Software ") + Program::versionText() + QStringLiteral(" is up to date.")),
                     qPrintable(last));
        }
        if (verdict != QLatin1String("internet")) {
            QCOMPARE(readFile(fixture().file(QStringLiteral("TIPOFDAY.vlm"))), tamper == QLatin1String("tips") ? oldTips : tips);
            QCOMPARE(readFile(fixture().file(QStringLiteral("Updater.exe"))), tamper == QLatin1String("updater") ? oldUpdater : updater);
        }
        if (verdict == QLatin1String("handoff")) {
            QCOMPARE(readFile(temp), program);
            QVERIFY(Program::ended());
            QCOMPARE(Settings::get(CommonKeys::DownloadReady), QStringLiteral("done"));
            QCOMPARE(shell.requests().size(), 1);
            QVERIFY(shell.requests().first().target.endsWith(QStringLiteral("Updater.exe")));
            QCOMPARE(shell.requests().first().arguments.value(0), fixture().folder());
        } else {
            QVERIFY(!QFile::exists(temp));
            QVERIFY(!Program::ended());
            QVERIFY(shell.requests().isEmpty());
            // Nothing stays locked: the menus and the entry screen work again.
            QVERIFY(w<QAction>("mnuWebUpdate")->isEnabled());
            QVERIFY(w<QAction>("mnuFile")->isEnabled());
            QVERIFY(w("cmdNewWorkOrder")->isEnabled());
        }
        if (verdict == QLatin1String("refused"))
            QVERIFY2(last.contains(QStringLiteral("does not carry the maker's signature")), qPrintable(last));
        noUnexpectedBoxes();
    }

    // The updater waits for the program's lock, swaps the new program in and starts it.
    void updaterSwapsAndRestarts()
    {
        Fixture& f = fx();
        const QString folder = f.folder();
        const QString marker = f.scratch(QStringLiteral("started.txt"));
        auto script = [&](const QString& name, const QByteArray& word) {
            writeFile(QDir(folder).filePath(name), "#!/bin/sh\necho " + word + " > '" + QFile::encodeName(marker) + "'\n");
            QFile::setPermissions(QDir(folder).filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        script(QStringLiteral("Tickwell.exe"), "old");
        script(QStringLiteral("TickwellTemp.exe"), "new");
        const QString locks = f.scratch(QStringLiteral("locks"));
        QDir().mkpath(locks);
        auto lock = std::make_unique<SingleInstance>(folder, locks);
        QVERIFY(lock->tryAcquire());

        QProcess updater;
        updater.start(QDir(folder).filePath(QStringLiteral("Updater.exe")), {folder, locks});
        QVERIFY(updater.waitForStarted());
        QTest::qWait(600);
        QVERIFY(updater.state() == QProcess::Running);   // still waiting for the program to end
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("TickwellTemp.exe"))));
        lock.reset();
        QVERIFY(updater.waitForFinished(10000));
        QCOMPARE(updater.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(readFile(marker).trimmed() == "new", 10000);
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("TickwellTemp.exe"))));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("Tickwell.exe.old"))));
    }
};

QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
