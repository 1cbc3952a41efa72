// The attachments window over a real installation folder: browsing, the preview, the inserts,
// the main window's picture indicator and its folder.
#include "platform/Database.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/Form1.h"
#include "support/WindowTestCase.h"
#include "work_orders/Attachments.h"
#include "work_orders/Form34.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// Each test starts the whole program over a fixture that holds order 5 and a separate source
// folder to browse.
class TestForm34 final : public WindowTestCase
{
    Q_OBJECT

private:
    // Holds the scratch folder that fx fills. It lies outside the installation folder, and the
    // tests point the window at it.
    QString m_source;

    Fixture& fx()
    {
        Fixture& f = WindowTestCase::fx();
        Database db;
        f.openWork(db);
        // With this one order, the program opens on work order 5, so its files belong in
        // Pictures/5.
        db.exec(QStringLiteral("INSERT INTO Tickwell (OrderID, UnitNumber, DateEntered, WorkOrder, Priority, MoveIn, Billing, Follow_Up) "
                               "VALUES (5, '4B', '12/01/2026', 'Old job', 0, 0, 0, 0)"));
        // Only Pictures is made. Pictures/5 must not exist until the first insert, and the tests
        // rely on that.
        QDir().mkpath(f.file(QStringLiteral("Pictures")));
        m_source = f.scratch(QStringLiteral("source"));
        QDir().mkpath(m_source);
        // photo.jpg is a real 8 by 8 JPEG. fake.jpg, sheet.xls and README hold plain text, so
        // fake.jpg has a picture name but no picture.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(m_source + QStringLiteral("/photo.jpg"), "JPEG");
        for (const char* name : {"fake.jpg", "sheet.xls", "README"}) {
            QFile file(m_source + u'/' + QLatin1String(name));
            file.open(QIODevice::WriteOnly);
            file.write("not a picture");
        }
        return f;
    }

    static Form34* form() { return WindowRegistry::instance().find<Form34>(QStringLiteral("Form34")); }
    static QListWidget* files() { return WindowTest::child<QListWidget>(form(), "File1"); }

    // Makes the item current and clicks its centre, so the window reacts as it would to a user. It
    // fails when the name is not listed.
    static void choose(const QString& name)
    {
        const QList<QListWidgetItem*> found = files()->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        files()->setCurrentItem(found.first());
        const QRect r = files()->visualItemRect(found.first());
        QTest::mouseClick(files()->viewport(), Qt::LeftButton, {}, r.center());
    }

    static QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < files()->count(); ++i)
            names << files()->item(i)->text();
        return names;
    }

    // Command1 is the button that inserts the chosen file.
    static void insert() { QTest::mouseClick(WindowTest::child<QPushButton>(form(), "Command1"), Qt::LeftButton); }

private Q_SLOTS:
    void cleanup() { endTest(); }

    void browseInsertAndIndicator()
    {
        Fixture& f = fx();
        QVERIFY(start());
        QCOMPARE(text("txtWorkOrderNumber"), QStringLiteral("5"));
        // The picture indicator stays hidden while the order has no files.
        QVERIFY(!visible("image1"));
        QCOMPARE(w<QAction>("mnuInsertPicture")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
        w<QAction>("mnuInsertPicture")->trigger();
        QVERIFY(form() && form()->isVisible());
        QCOMPARE(form()->windowTitle(), QStringLiteral("Browse & Add Files To Current Work Order # 5"));

        form()->setFolder(m_source);
        // Picture mode lists only the .jpg names, so sheet.xls and README are left out.
        QCOMPARE(listed(), (QStringList{QStringLiteral("fake.jpg"), QStringLiteral("photo.jpg")}));
        choose(QStringLiteral("photo.jpg"));
        auto* image = WindowTest::child<QLabel>(form(), "Image1");
        QVERIFY(!image->pixmap().isNull());
        // The cache key identifies the pixmap shown now, so a later check can tell whether the
        // preview was replaced.
        const qint64 shownKey = image->pixmap().cacheKey();
        choose(QStringLiteral("fake.jpg"));
        QCOMPARE(dialogs().texts(), QStringList{Attachments::notAPicture()});
        QCOMPARE(image->pixmap().cacheKey(), shownKey);   // the old preview stays

        dialogs().clear();
        choose(QStringLiteral("photo.jpg"));
        insert();
        const QString folder = f.file(QStringLiteral("Pictures/5"));
        // The first picture is stored as 1.jpg, in Pictures/5, which the insert creates.
        QVERIFY(QFile::exists(folder + QStringLiteral("/1.jpg")));
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Added Image File"));
        QVERIFY(visible("image1"));

        // Excel mode: no preview, the file's own name, a same-named file kept beside the new one.
        WindowTest::child<QAction>(form(), "mnuAddExcel")->trigger();
        // Switching to Excel mode clears the preview.
        QVERIFY(image->pixmap().isNull());
        QCOMPARE(listed(), QStringList{QStringLiteral("sheet.xls")});
        choose(QStringLiteral("sheet.xls"));
        insert();
        // The same sheet is inserted twice. The second copy keeps the first and is stored as sheet
        // (2).xls.
        insert();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("Added Excel File"));
        QVERIFY(QFile::exists(folder + QStringLiteral("/sheet.xls")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/sheet (2).xls")));

        // The next picture counts the three files there.
        WindowTest::child<QAction>(form(), "mnuAddJPG")->trigger();
        choose(QStringLiteral("photo.jpg"));
        insert();
        // The folder holds 1.jpg, sheet.xls and sheet (2).xls, three files, so the next picture is
        // numbered 4.
        QVERIFY(QFile::exists(folder + QStringLiteral("/4.jpg")));

        // The recorder captures the desktop open requests, so the test can count them and check
        // their targets.
        Shell::Recorder shell;
        WindowTest::child<QAction>(form(), "mnuOpenFolder")->trigger();
        // The double-click on the indicator is the second request; both requests must name the
        // order's folder.
        QTest::mouseDClick(w("image1"), Qt::LeftButton);
        QCOMPARE(shell.requests().size(), 2);
        for (const Shell::Request& r : shell.requests())
            QCOMPARE(QDir::cleanPath(r.target), QDir::cleanPath(folder));
        noUnexpectedBoxes();
    }

    // Any file, a name without a dot too; Open Folder says when there is no folder, or when the
    // desktop cannot open it.
    void anyFileAndOpenFolder()
    {
        Fixture& f = fx();
        QVERIFY(start());
        w<QAction>("mnuInsertPicture")->trigger();
        form()->setFolder(m_source);
        WindowTest::child<QAction>(form(), "mnuAnyTypeOfFile")->trigger();
        // Any-file mode lists all four files, README with no dot among them.
        QCOMPARE(listed(), (QStringList{QStringLiteral("fake.jpg"), QStringLiteral("photo.jpg"), QStringLiteral("README"),
                                        QStringLiteral("sheet.xls")}));
        const QString folder = f.file(QStringLiteral("Pictures/5"));
        Shell::Recorder shell;
        WindowTest::child<QAction>(form(), "mnuOpenFolder")->trigger();
        // Pictures/5 does not exist yet, so no request is made and a message names the folder
        // instead.
        QVERIFY(shell.requests().isEmpty());
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("Work Order # 5 has no files yet. Its folder ") + folder
                                                + QStringLiteral(" is made when the first file is inserted.")});
        choose(QStringLiteral("README"));
        insert();
        QVERIFY(QFile::exists(folder + QStringLiteral("/README")));
        dialogs().clear();
        // The recorded desktop now reports failure; the request is still made, and the message
        // says the folder could not be opened.
        shell.setResult(false);
        WindowTest::child<QAction>(form(), "mnuOpenFolder")->trigger();
        QCOMPARE(shell.requests().size(), 1);
        QCOMPARE(dialogs().texts(), QStringList{QStringLiteral("The folder ") + folder + QStringLiteral(" could not be opened.")});
        noUnexpectedBoxes();
    }

    // A user who may only look and print attaches nothing.
    void noRightNoFile()
    {
        Fixture& f = fx();
        QVERIFY(start());
        // These rights hold a user and print only, so this user may look and print but attach
        // nothing.
        Rights looker;
        looker.user = QStringLiteral("VIEW");
        looker.print = true;
        main()->setRights(looker);
        w<QAction>("mnuInsertPicture")->trigger();
        form()->setFolder(m_source);
        choose(QStringLiteral("photo.jpg"));
        insert();
        QCOMPARE(dialogs().lastShown().title, QStringLiteral("File Not Added"));
        // Refusing the file also leaves the order's folder uncreated.
        QVERIFY(!QDir(f.file(QStringLiteral("Pictures/5"))).exists());
    }
};

TW_PROGRAM_TEST_MAIN(TestForm34)
#include "tst_form34.moc"
