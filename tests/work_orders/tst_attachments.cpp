// Files attached to work orders: the picture numbering, names that never replace a stored file,
// and success only after a verified copy, in a real installation folder.
#include "support/Fixture.h"
#include "work_orders/Attachments.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

using Attachments::Mode;

namespace {

// A failed open records the failure and returns from this helper only; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, so a content comparison fails instead of
    // crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder)
{
    // Hidden and system files are listed too, sorted by name, so a leftover temporary copy would
    // show up in the comparisons.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestAttachments final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows expect the count of files plus one, stepping past any name already taken in any
    // case. For example, with 1.jpg and 3.jpg present: two files give 3.jpg, which is taken, so
    // the answer is 4.jpg. With 2.JPG present: one file gives 2.jpg, which is taken ignoring case,
    // so the answer is 3.jpg.
    void nextPictureNumber_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty folder") << QStringList{} << "1.jpg";
        QTest::newRow("beside an Excel file") << QStringList{"Budget.xlsx"} << "2.jpg";
        QTest::newRow("1.jpg deleted, 2.jpg left") << QStringList{"2.jpg"} << "3.jpg";
        QTest::newRow("1 and 2") << QStringList{"1.jpg", "2.jpg"} << "3.jpg";
        QTest::newRow("gap below the count") << QStringList{"1.jpg", "3.jpg"} << "4.jpg";
        QTest::newRow("hidden files count") << QStringList{".thumbs"} << "2.jpg";
        QTest::newRow("a name in another case is taken") << QStringList{"2.JPG"} << "3.jpg";
    }

    void nextPictureNumber()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, next);
        Fixture fx;
        const QString folder = fx.scratch(QStringLiteral("order"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/subfolder")));   // folders are not files
        for (const QString& name : present)
            writeFile(folder + u'/' + name, "x");
        QCOMPARE(Attachments::nextPictureName(folder), next);
    }

    void previewReadsTheContentNotTheName()
    {
        Fixture fx;
        const QString real = fx.scratch(QStringLiteral("real.jpg"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(real, "JPG"));
        // A real picture keeps its 40×30 size in the preview; a ".jpg" name over other bytes, or a
        // missing file, gives a null image.
        QCOMPARE(Attachments::preview(real).size(), QSize(40, 30));
        const QString fake = fx.scratch(QStringLiteral("fake.jpg"));
        writeFile(fake, "not a picture at all");
        QVERIFY(Attachments::preview(fake).isNull());
        QVERIFY(Attachments::preview(fx.scratch(QStringLiteral("missing.jpg"))).isNull());
    }

    void picturesAreNumberedAndTheFolderComesWithTheFirst()
    {
        Fixture fx;
        const QString photo = fx.scratch(QStringLiteral("photo.jpg"));
        writeFile(photo, QByteArray("\xFF\xD8\xFF\xE0 picture one", 17));
        const QString folder = fx.file(QStringLiteral("Pictures/7"));
        // The order's folder does not exist yet; the first insert must create it.
        QVERIFY(!Attachments::hasFolder(QStringLiteral("7")));

        const auto first = Attachments::insert(photo, QStringLiteral("7"), Mode::Jpeg);
        QVERIFY2(first.ok, qPrintable(first.text));
        QVERIFY(Attachments::hasFolder(QStringLiteral("7")));
        QCOMPARE(first.storedPath, folder + QStringLiteral("/1.jpg"));
        // The shown path uses native separators; storedPath keeps Qt's '/'.
        QCOMPARE(first.text, QStringLiteral("photo.jpg Has been renamed and added to folder ") + QDir::toNativeSeparators(folder)
                                 + QDir::separator() + QStringLiteral("1.jpg"));
        QCOMPARE(first.title, QStringLiteral("Added Image File"));
        QCOMPARE(readFile(first.storedPath), readFile(photo));

        QVERIFY(Attachments::insert(photo, QStringLiteral("7"), Mode::Jpeg).ok);   // 2.jpg
        QVERIFY(QFile::remove(folder + QStringLiteral("/1.jpg")));                 // deleted by hand
        // With only 2.jpg left, one file plus one gives 2.jpg, which is taken, so the copy becomes
        // 3.jpg and never replaces the remaining file.
        const auto third = Attachments::insert(photo, QStringLiteral("7"), Mode::Jpeg);
        QCOMPARE(third.storedPath, folder + QStringLiteral("/3.jpg"));
        QCOMPARE(filesIn(folder), (QStringList{"2.jpg", "3.jpg"}));

        // Another order with an Excel file already there.
        const QString sheet = fx.scratch(QStringLiteral("Budget.xlsx"));
        writeFile(sheet, "sheet");
        const auto excel = Attachments::insert(sheet, QStringLiteral("8"), Mode::Excel);
        QCOMPARE(excel.title, QStringLiteral("Added Excel File"));
        // Excel files keep their own name ("Has been added"), while pictures are renamed.
        QCOMPARE(excel.text, QStringLiteral("Budget.xlsx Has been added to folder ")
                                 + QDir::toNativeSeparators(fx.file(QStringLiteral("Pictures/8/Budget.xlsx"))));
        // The Excel file already in folder 8 counts, so the first picture there becomes 2.jpg.
        QCOMPARE(QFileInfo(Attachments::insert(photo, QStringLiteral("8"), Mode::Jpeg).storedPath).fileName(), QStringLiteral("2.jpg"));
    }

    void aSameNamedFileIsKept()
    {
        Fixture fx;
        const QString folder = fx.file(QStringLiteral("Pictures/9"));
        const QString sheet = fx.scratch(QStringLiteral("Budget.xlsx"));
        writeFile(sheet, "first version");
        QVERIFY(Attachments::insert(sheet, QStringLiteral("9"), Mode::Excel).ok);
        writeFile(sheet, "second version");
        const auto again = Attachments::insert(sheet, QStringLiteral("9"), Mode::AnyFile);
        QVERIFY(again.ok);
        QCOMPARE(again.title, QStringLiteral("Added File"));
        QCOMPARE(again.storedPath, folder + QStringLiteral("/Budget (2).xlsx"));
        QVERIFY(again.text.endsWith(QStringLiteral("Budget (2).xlsx")));
        QCOMPARE(readFile(folder + QStringLiteral("/Budget.xlsx")), QByteArray("first version"));
        QCOMPARE(readFile(again.storedPath), QByteArray("second version"));
        // Names are compared ignoring case: with Budget.xlsx and Budget (2).xlsx taken, the next
        // free name is number 3, in the case it was asked for. A free name is returned unchanged.
        QCOMPARE(Attachments::freeName(folder, QStringLiteral("BUDGET.XLSX")), QStringLiteral("BUDGET (3).XLSX"));
        QCOMPARE(Attachments::freeName(folder, QStringLiteral("notes")), QStringLiteral("notes"));
    }

    // Another computer takes the chosen name while the copy is being written: the copy never
    // replaces that computer's file, and goes under the next free name.
    void aNameTakenDuringTheCopyIsKept()
    {
        Fixture fx;
        const QString folder = fx.file(QStringLiteral("Pictures/9"));
        QVERIFY(QDir().mkpath(folder));
        const QString sheet = fx.scratch(QStringLiteral("Budget.xlsx"));
        // 16 MiB (16 << 20 = 16,777,216 bytes), so the copy takes long enough for the other thread
        // to act before it finishes.
        writeFile(sheet, QByteArray(16 << 20, 's'));
        const QByteArray theirs = QFile::encodeName(folder + QStringLiteral("/Budget.xlsx"));
        const int watch = ::inotify_init1(IN_CLOEXEC);
        // Reports every entry created in the order's folder, including the copy's temporary file.
        QVERIFY(watch >= 0 && ::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE) >= 0);
        std::atomic<bool> tookIt{false};
        // Waits for the copy's own file to appear, then stores a file under the name it is for.
        std::thread other([&] {
            alignas(inotify_event) char events[4096];
            pollfd p{watch, POLLIN, 0};
            // Each wait lasts up to 10 s; the thread gives up after a wait with no event.
            while (::poll(&p, 1, 10000) > 0) {
                const ssize_t n = ::read(watch, events, sizeof events);
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                    // A created name starting with ".Budget.xlsx." marks the copy in progress,
                    // which is the moment to take the final name.
                    if (e->len > 0 && QByteArray(e->name).startsWith(".Budget.xlsx.")) {
                        // O_EXCL creates the file only if the name is still free, as a separate
                        // process would.
                        const int fd = ::open(theirs.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                        tookIt = fd >= 0 && ::write(fd, "theirs", 6) == 6;
                        ::close(fd);
                        return;
                    }
                    // inotify events vary in length: a fixed header followed by len bytes of name.
                    at += ssize_t(sizeof(inotify_event) + e->len);
                }
            }
        });
        const auto outcome = Attachments::insert(sheet, QStringLiteral("9"), Mode::AnyFile);
        // Joined before any check, so tookIt is final and the thread no longer uses watch when it
        // is closed.
        other.join();
        ::close(watch);
        QVERIFY(tookIt);
        QVERIFY2(outcome.ok, qPrintable(outcome.text));
        QCOMPARE(readFile(folder + QStringLiteral("/Budget.xlsx")), QByteArray("theirs"));
        QCOMPARE(outcome.storedPath, folder + QStringLiteral("/Budget (2).xlsx"));
        // The full 16 MiB arrived under the next free name, and the other file kept its bytes.
        QCOMPARE(readFile(outcome.storedPath).size(), 16 << 20);
        QCOMPARE(filesIn(folder), (QStringList{"Budget (2).xlsx", "Budget.xlsx"}));
    }

    void nothingIsSaidToBeAddedThatWasNot_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("title");
        QTest::newRow("no file chosen") << "no file" << "7" << "No File Chosen";
        QTest::newRow("a folder chosen") << "folder" << "7" << "No File Chosen";
        QTest::newRow("no order number") << "" << "" << "File Not Added";
        // Pictures/../7 would resolve to a folder "7" beside Pictures, which is the path checked
        // at the end.
        QTest::newRow("a path for a number") << "" << "../7" << "File Not Added";
        QTest::newRow("Pictures missing") << "no pictures" << "7" << "File Not Added";
        QTest::newRow("order folder cannot be made") << "blocked" << "7" << "File Not Added";
    }

    void nothingIsSaidToBeAddedThatWasNot()
    {
        QFETCH(QString, problem);
        QFETCH(QString, order);
        QFETCH(QString, title);
        Fixture fx;
        QString source = fx.scratch(QStringLiteral("photo.jpg"));
        writeFile(source, "picture");
        // The source path is left empty, or points at the scratch path itself; the other cases
        // break the destination instead.
        if (problem == QLatin1String("no file"))
            source.clear();
        else if (problem == QLatin1String("folder"))
            source = fx.scratch(QString());
        else if (problem == QLatin1String("no pictures"))
            QVERIFY(QDir(fx.file(QStringLiteral("Pictures"))).removeRecursively());
        else if (problem == QLatin1String("blocked"))
            writeFile(fx.file(QStringLiteral("Pictures/7")), "a file where the folder goes");

        const auto outcome = Attachments::insert(source, order, Mode::Jpeg);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.title, title);
        QVERIFY(!outcome.text.isEmpty());
        QVERIFY(outcome.storedPath.isEmpty());
        // No folder for order 7 remains after a failure, and nothing was created beside Pictures
        // through "../7".
        QVERIFY(!QFileInfo(fx.file(QStringLiteral("Pictures/7"))).isDir());
        QVERIFY(!QFileInfo::exists(fx.file(QStringLiteral("7"))));
    }

    // Pictures, or an order's folder in it, planted as a link to another folder of the user's:
    // the copy never goes there, and the message names the folder that was refused.
    void linkedFoldersRefused_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("Pictures a link") << "Pictures";
        QTest::newRow("the order's folder a link") << "Pictures/7";
    }
    void linkedFoldersRefused()
    {
        QFETCH(QString, planted);
        Fixture fx;
        const QString source = fx.scratch(QStringLiteral("photo.jpg"));
        writeFile(source, "picture");
        const QString outside = fx.scratch(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        if (planted == QLatin1String("Pictures"))
            QVERIFY(QDir(fx.file(planted)).removeRecursively());
        QVERIFY(QFile::link(outside, fx.file(planted)));
        // The refusal must hold in both modes, whether the file is renamed to a picture number or
        // keeps its own name.
        for (const Mode mode : {Mode::Jpeg, Mode::AnyFile}) {
            const auto outcome = Attachments::insert(source, QStringLiteral("7"), mode);
            QVERIFY(!outcome.ok);
            QCOMPARE(outcome.title, QStringLiteral("File Not Added"));
            QVERIFY2(outcome.text.contains(QDir::toNativeSeparators(fx.file(planted))), qPrintable(outcome.text));
            QVERIFY2(outcome.text.contains(QStringLiteral("a link stands in its place")), qPrintable(outcome.text));
        }
        // Checked with hidden entries included, so not even a temporary copy reached the linked
        // folder.
        QVERIFY(QDir(outside).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
};

QTEST_GUILESS_MAIN(TestAttachments)
#include "tst_attachments.moc"
