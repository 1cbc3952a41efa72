// The installation-folder maker as the run script calls it: what it says and what it changes in a
// folder that already exists.
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <elf.h>

using namespace Qt::StringLiterals;

namespace {

// The outcome of one run of the maker: its exit code and what it printed on standard output.
struct Run
{
    // Stays -1 when the process does not finish within the wait, so a check for exit code 0 fails
    // instead of the test hanging.
    int code = -1;
    // Only standard output is kept; whatever the maker writes to standard error is never checked.
    QString out;
};

// Gives the bin subfolder of TICKWELL_BUILD_DIR when that variable is set, so /b gives /b/bin.
// Otherwise it gives the folder of the running test executable.
QString builtPrograms()
{
    const QString build = qEnvironmentVariable("TICKWELL_BUILD_DIR");
    return build.isEmpty() ? QCoreApplication::applicationDirPath() : build + u"/bin"_s;
}

// The folder's data only unless `programs` names the built programs' folder.
Run mkinstall(const QStringList& arguments, const QString& programs = QString())
{
    // An empty temporary folder, passed as --program-dir when the caller names none, so the maker
    // finds no programs to copy. It lives until the function returns, which is after the process
    // has finished.
    const QTemporaryDir noPrograms;
    QProcess p;
    // --program-dir always comes after the caller's arguments, so every run names a program
    // folder.
    p.start(builtPrograms() + u"/tickwell-mkinstall"_s,
            arguments + QStringList{u"--program-dir"_s, programs.isEmpty() ? noPrograms.path() : programs});
    Run r;
    // Waits up to 60 seconds. On a timeout, r keeps code -1 and empty output.
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Reads UserNum for every row of UsersId in the folder's users.mdb, in UserId order. The tests
// compare the result with a one-element list, so the folder must hold exactly one user whose flag
// matches.
QStringList protectionFlags(const QString& folder)
{
    Database db;
    db.open(QDir(folder).filePath(u"users.mdb"_s));
    QStringList flags;
    QSqlQuery q = db.exec(u"SELECT UserNum FROM UsersId ORDER BY UserId"_s);
    while (q.next())
        flags << q.value(0).toString();
    return flags;
}

// The section names of an ELF file and, through `link`, the file its .gnu_debuglink names.
QStringList sectionNames(const QString& path, QByteArray* link)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The whole file is read into memory, and section headers and names are then read by offset
    // from this buffer.
    const QByteArray elf = f.readAll();
    Elf64_Ehdr header;
    // Files shorter than a 64-bit ELF header, without the ELF magic, or not 64-bit give an empty
    // list, which then fails the caller's .text check.
    if (elf.size() < qsizetype(sizeof header) || !elf.startsWith(ELFMAG) || elf.at(EI_CLASS) != ELFCLASS64)
        return {};
    std::memcpy(&header, elf.constData(), sizeof header);
    // Copies the i-th section header from e_shoff + i × e_shentsize. With e_shoff 0x1000,
    // e_shentsize 64 and i 3, that is offset 0x10C0. A header that would run past the buffer comes
    // back zeroed.
    const auto section = [&](int i) {
        Elf64_Shdr s{};
        const qsizetype at = qsizetype(header.e_shoff) + qsizetype(i) * header.e_shentsize;
        if (at + qsizetype(sizeof s) <= elf.size())
            std::memcpy(&s, elf.constData() + at, sizeof s);
        return s;
    };
    // The section-name string table; each section's sh_name is an offset into its contents.
    const Elf64_Shdr names = section(header.e_shstrndx);
    QStringList out;
    for (int i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        // The name is the NUL-terminated string at the string table's file offset plus sh_name.
        const char* name = elf.constData() + names.sh_offset + s.sh_name;
        out << QString::fromLatin1(name);
        // .gnu_debuglink's contents begin with the debug file's name as a NUL-terminated string,
        // so reading up to the first NUL gives just the name and leaves the checksum after it.
        if (out.last() == u".gnu_debuglink"_s)
            *link = QByteArray(elf.constData() + s.sh_offset);
    }
    return out;
}

} // namespace

class TestInstallFolder final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionsOnAnExistingFolder_data()
    {
        QTest::addColumn<QStringList>("again");      // the options of the second run
        QTest::addColumn<bool>("withoutAdmin");      // the folder's administrator made an ordinary user first
        QTest::addColumn<QStringList>("said");       // lines the second run prints
        QTest::addColumn<QString>("flag");           // UserNum of every user after it
        // What the maker prints when --admin or --password is given for a folder whose users.mdb
        // already exists.
        const QString kept = u"users.mdb exists and keeps its accounts: --admin and --password apply to a new folder only. Change "
                             "users in User & Password Protection Setup (F9)."_s;
        QTest::newRow("nothing asked") << QStringList{} << false << QStringList{u"Password protection: off"_s} << u"off"_s;
        QTest::newRow("protection applied")
            << QStringList{u"--protection"_s} << false
            << QStringList{u"Password protection turned on in the existing users.mdb."_s, u"Password protection: on"_s} << u"on"_s;
        QTest::newRow("admin and password not applied")
            << QStringList{u"--admin"_s, u"BOSS"_s, u"--password"_s, u"PW"_s} << false
            << QStringList{kept, u"Password protection: off"_s} << u"off"_s;
        // The test clears Administrator on every user before the second run, so --protection is
        // refused and the flag stays off.
        QTest::newRow("no administrator to log in")
            << QStringList{u"--protection"_s} << true
            << QStringList{u"Password protection was not turned on: users.mdb has no administrator who could log in."_s,
                           u"Password protection: off"_s}
            << u"off"_s;
    }

    void optionsOnAnExistingFolder()
    {
        QFETCH(QStringList, again);
        QFETCH(bool, withoutAdmin);
        QFETCH(QStringList, said);
        QFETCH(QString, flag);
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Tickwell"_s);
        // The first run makes a fresh folder with a password but without --protection, so it must
        // report protection off.
        const Run first = mkinstall({folder, u"--password"_s, u"SECRET"_s});
        QCOMPARE(first.code, 0);
        QVERIFY2(first.out.contains(u"Password protection: off\n"_s), qPrintable(first.out));
        if (withoutAdmin) {
            Database db;
            db.open(QDir(folder).filePath(u"users.mdb"_s));
            // Clears Administrator for every row of UsersId, leaving no account that counts as an
            // administrator.
            db.exec(u"UPDATE UsersId SET Administrator = 0"_s);
        }
        // The second run works on the now-existing folder, with the row's options.
        const Run second = mkinstall(QStringList{folder} + again);
        QCOMPARE(second.code, 0);
        const QStringList lines = second.out.split(u'\n', Qt::SkipEmptyParts);
        // Only the last said.size() lines are compared; anything the run prints earlier is not
        // checked.
        QCOMPARE(lines.mid(lines.size() - said.size()), said);
        QCOMPARE(protectionFlags(folder), QStringList{flag});
    }

    void protectionOnAFreshFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Tickwell"_s);
        // --protection on a folder that does not yet exist.
        const Run r = mkinstall({folder, u"--password"_s, u"SECRET"_s, u"--protection"_s});
        QCOMPARE(r.code, 0);
        // No --admin is passed, yet the output must end by naming ADMIN as the administrator and
        // reporting protection on.
        QVERIFY2(r.out.endsWith(u"Administrator: ADMIN\nPassword protection: on\n"_s), qPrintable(r.out));
        QCOMPARE(protectionFlags(folder), QStringList{u"on"_s});
    }

    // The installed programs, and so their File BackUp copies and a web update, carry no debug
    // information; the build keeps it beside each program, where its debuglink points.
    void programsWithoutDebugInformation()
    {
        // The windowless build (the sanitized part of CI) makes the maker but not the programs.
        if (!QFileInfo::exists(QDir(builtPrograms()).filePath(u"Tickwell.exe"_s)))
            QSKIP("the programs are not built in this build folder");
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"Tickwell"_s);
        // The built programs folder is passed here, so the maker copies the real programs into the
        // folder.
        QCOMPARE(mkinstall({folder, u"--password"_s, u"SECRET"_s}, builtPrograms()).code, 0);
        for (const QString& program : {u"Tickwell.exe"_s, u"Updater.exe"_s, u"TechSupport.exe"_s}) {
            // Each program is checked both at the top of the folder and in its File BackUp
            // subfolder.
            for (const QString& copy : {QDir(folder).filePath(program), QDir(folder).filePath(u"File BackUp/"_s + program)}) {
                QByteArray link;
                const QStringList sections = sectionNames(copy, &link);
                QVERIFY2(sections.contains(u".text"_s), qPrintable(copy));
                for (const QString& s : sections)
                    QVERIFY2(!s.startsWith(u".debug"_s) && !s.startsWith(u".zdebug"_s), qPrintable(copy + u": "_s + s));
                // The debuglink must name the program plus .debug, for example Updater.exe.debug.
                QCOMPARE(link, (program + u".debug"_s).toLatin1());
                // That debug file must exist in the built programs folder.
                QVERIFY(QFileInfo::exists(QDir(builtPrograms()).filePath(QString::fromLatin1(link))));
            }
        }
    }
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestInstallFolder)
#include "tst_installfolder.moc"
