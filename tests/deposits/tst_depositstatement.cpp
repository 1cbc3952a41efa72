// The statement's text copy from three fixture statements, byte for byte, and the copy's
// file name and owner.
#include "deposits/DepositStatement.h"

#include "deposits/DepositPrint.h"

#include "platform/AnsiText.h"
#include "platform/VbError.h"

#include "support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Deposits;

namespace {

// Every row starts from this statement and changes only what it tests: all amounts and totals are
// Zero, the company block is filled in, and the three message lines have an empty middle line.
DepositStatement base()
{
    DepositStatement s;
    s.residentName = QStringLiteral("JANE DOE");
    s.tenantCode = QStringLiteral("T100");
    s.moveOut = QStringLiteral("11/30/2026");
    s.rentPaidThrough = QStringLiteral("11/30/2026");
    s.leaseExpiration = QStringLiteral("11/30/2026");
    s.noticeGiven = QStringLiteral("10/01/2026");
    s.reason = QStringLiteral("BOUGHT A HOUSE");
    s.street = QStringLiteral("9 ELM ST");
    s.city = QStringLiteral("PEORIA");
    s.state = QStringLiteral("IL");
    s.zip = QStringLiteral("61602");
    s.amounts.fill(Zero);
    s.totals = {Zero, Zero, Zero, Zero};
    s.company = QStringLiteral("MAPLE COURT MANAGEMENT");
    s.companyAddress = QStringLiteral("1 MAIN ST");
    s.companyCity = QStringLiteral("SPRINGFIELD");
    s.companyState = QStringLiteral("IL");
    s.companyZip = QStringLiteral("62701");
    s.companyPhone = QStringLiteral("555-0100");
    s.messageLines = {QStringLiteral("DEPOSITS ARE RETURNED WITHIN 30 DAYS."), QString(), QStringLiteral("KEEP THIS STATEMENT.")};
    return s;
}

// Writes the copy the same way printing does (statementLines, then copyText, then
// AnsiText::replaceLines) and reads the raw bytes back. The comparison therefore covers the file's
// encoding and line endings, not just its text. If the file can't be opened this returns an empty
// array, which then fails against the fixture.
QByteArray bytesOf(const DepositStatement& s, const Fixture& fx)
{
    const QString path = fx.scratch(QStringLiteral("copy.txt"));
    AnsiText::replaceLines(path, copyText(statementLines(s)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// COPIES_DIR must expand to a string literal so it can join "/" at compile time. A missing fixture
// stops the whole run through qFatal rather than failing only its row.
QByteArray expected(const char* name)
{
    QFile f(QStringLiteral(COPIES_DIR "/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", name);
    return f.readAll();
}

} // namespace

class TestDepositStatement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copies_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("all zero: the disputes block") << "allzero.txt";
        QTest::newRow("charges: the objection block") << "charges.txt";
        QTest::newRow("forfeit, no city") << "forfeit.txt";
    }
    void copies()
    {
        QFETCH(QString, fixture);
        DepositStatement s = base();
        // The totals agree with the charges: 250.00 + 75.50 + 10.00 = 335.50 charged, and 1,000.00
        // - 335.50 = 664.50 left. Slot 7 gets a description but keeps its Zero amount.
        if (fixture == QLatin1String("charges.txt")) {
            s.amounts[0] = QStringLiteral("$1,000.00");
            s.amounts[6] = QStringLiteral("$250.00");
            s.amounts[13] = QStringLiteral("$75.50");
            s.amounts[16] = QStringLiteral("$10.00");
            s.custom[13] = QStringLiteral("HOLE IN BEDROOM WALL");
            s.custom[6] = QStringLiteral("RENT FOR NOVEMBER");
            s.custom[7] = QStringLiteral("NOT PRINTED");   // its amount is "$0"
            s.totals = {QStringLiteral("$1,000.00"), QStringLiteral("$335.50"), QStringLiteral("$664.50"), Zero};
        } else if (fixture == QLatin1String("forfeit.txt")) {
            s.city.clear();
            s.allKeys = false;
            s.amounts[0] = QStringLiteral("$500.00");
            s.amounts[Forfeit] = QStringLiteral("-$100.00");
            s.totals = {QStringLiteral("$400.00"), Zero, QStringLiteral("$400.00"), Zero};
            s.messageLines = {};
        }
        const Fixture fx;
        const QByteArray got = bytesOf(s, fx);
        const QByteArray want = expected(fixture.toLatin1().constData());
        // On a mismatch the bytes produced are saved under /tmp so they can be diffed against the
        // fixture before QCOMPARE fails the row.
        if (got != want) {
            QFile dump(QStringLiteral("/tmp/deposits-") + fixture);
            if (dump.open(QIODevice::WriteOnly))
                dump.write(got);
        }
        QCOMPARE(got, want);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "JANE DOE" << "JANE DOE.txt";
        QTest::newRow("separators") << "A/B\\C:D" << "ABCD.txt";
        QTest::newRow("marks") << "X*?\"<>|Y" << "XY.txt";
        QTest::newRow("climbing") << "../../ETC" << "....ETC.txt";
        QTest::newRow("nothing left") << "//" << ".txt";
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(copyFileName(name), file);
    }

    // A copy knows whose it is by the name and the tenant code it was printed with.
    void copyOwner()
    {
        // Both the name and the tenant code must match exactly. "JANE DOES" is refused even though
        // it starts with the real name, and a one-line copy is never claimed.
        const QStringList copy = copyText(statementLines(base()));
        QVERIFY(copyIsFor(copy, QStringLiteral("JANE DOE"), QStringLiteral("T100")));
        QVERIFY(!copyIsFor(copy, QStringLiteral("JANE DOE"), QStringLiteral("T200")));
        QVERIFY(!copyIsFor(copy, QStringLiteral("JANE DOES"), QStringLiteral("T100")));
        QVERIFY(!copyIsFor({QStringLiteral("anything")}, QStringLiteral("JANE DOE"), QString()));
    }

    // Printing again for the same resident replaces the copy, whatever letters the name holds:
    // the copy read back from its file is still the resident's.
    void reprintsKeepOneCopy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("file");
        const QString t100 = QStringLiteral("T100");
        QTest::newRow("ascii") << "JANE DOE" << t100 << "JANE DOE.txt";
        QTest::newRow("windows-1252 letters") << QStringLiteral("ÉLODIE MÜLLER") << t100 << QStringLiteral("ÉLODIE MÜLLER.txt");
        // Slash and colon are removed while letters outside windows-1252 stay in the file name,
        // and the space before 漢 is kept.
        QTest::newRow("letters outside it") << QStringLiteral("łukasz/kowalski: 漢") << t100 << QStringLiteral("łukaszkowalski 漢.txt");
        QTest::newRow("outside the basic plane") << QStringLiteral("ANNA \U0001F600") << t100 << QStringLiteral("ANNA \U0001F600.txt");
        // The file is named from the resident's name alone, so an unusual tenant code does not
        // change it.
        QTest::newRow("tenant code outside it") << "JANE DOE" << QStringLiteral("T\u0142100") << "JANE DOE.txt";
    }
    void reprintsKeepOneCopy()
    {
        QFETCH(QString, name);
        QFETCH(QString, tenant);
        QFETCH(QString, file);
        Fixture fx;
        const QString folder = fx.scratch(QStringLiteral("copies"));
        QVERIFY(QDir().mkpath(folder));
        DepositStatement s = base();
        s.residentName = name;
        s.tenantCode = tenant;
        // Three prints for the same owner must keep reusing one path. The entry list then shows a
        // single file.
        for (int i = 0; i < 3; ++i)
            AnsiText::replaceLines(DepositPrint::copyPath(folder, s.residentName, s.tenantCode), copyText(statementLines(s)));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{file});
        // Another resident of the same name still gets a copy of their own.
        s.tenantCode = QStringLiteral("T200");
        // Once the existing file belongs to another tenant code, copyPath adds " (2)" before the
        // extension; chopped(4) strips ".txt" to build the expected name.
        QCOMPARE(DepositPrint::copyPath(folder, s.residentName, s.tenantCode), folder + u'/' + file.chopped(4) + QStringLiteral(" (2).txt"));
    }

    // A link planted under the resident's copy name, to another file or to none: the copy is
    // refused with the reason, and the file the link names is neither written nor made.
    void plantedLinkRefused_data()
    {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("to a file") << false;
        QTest::newRow("dangling") << true;
    }
    void plantedLinkRefused()
    {
        QFETCH(bool, dangling);
        Fixture fx;
        const QString folder = fx.scratch(QStringLiteral("copies"));
        QVERIFY(QDir().mkpath(folder));
        // The link target sits outside the copies folder. In the dangling row it is never created,
        // so the link names a file that does not exist.
        const QString outside = fx.scratch(QStringLiteral("profile"));
        if (!dangling) {
            QFile f(outside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me\n");
        }
        const DepositStatement s = base();
        const QString usual = folder + QStringLiteral("/JANE DOE.txt");
        QVERIFY(QFile::link(outside, usual));
        const QString path = DepositPrint::copyPath(folder, s.residentName, s.tenantCode);
        // copyPath still hands back the link's own path; the refusal has to come from replaceLines
        // itself.
        QCOMPARE(path, usual);
        try {
            AnsiText::replaceLines(path, copyText(statementLines(s)));
            QFAIL("the link was written through");
        } catch (const VbError& e) {
            QCOMPARE(e.number(), long(VbError::PathFileAccess));
            QVERIFY2(e.reason().contains(QStringLiteral("a link stands in its place")), qPrintable(e.reason()));
        }
        // The target must be unchanged: still absent when dangling, otherwise present with its
        // original bytes.
        QCOMPARE(QFileInfo::exists(outside), !dangling);
        if (!dangling) {
            QFile f(outside);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("keep me\n"));
        }
        QVERIFY(QFileInfo(usual).isSymLink());
        // Hidden and System are included so that a leftover temporary file would also show up.
        // Only the planted link may remain.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("JANE DOE.txt")});
    }
};

// Runs without a GUI application; the tests here touch only files and text.
QTEST_GUILESS_MAIN(TestDepositStatement)
#include "tst_depositstatement.moc"
