// The parts stock's rules: what the quantity and cost boxes take, and the valued stock list.
#include "purchasing/PartsStock.h"

#include "platform/Database.h"

#include "support/Fixture.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

// Decodes as Latin-1. A file that cannot be opened gives an empty list, so the comparison shows an
// empty result.
QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromLatin1(f.readAll());
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

class TestPartsStock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fx;
    Database m_db;

    // Takes QVariants so a test can store what the entry checks would refuse, such as a quantity
    // of 1.5 or a double cost.
    void add(const QVariant& name, const QVariant& quantity, const QVariant& cost)
    {
        m_db.exec(QStringLiteral("INSERT INTO PartsInventory (PartName, Quantity, TotalValue) VALUES (?, ?, ?)"), {name, quantity, cost});
    }
    QStringList list()
    {
        // Writes the valued list with an MM/DD/YYYY date and returns its lines.
        return fileLines(PartsStock::writeValuedList(m_db, QStringLiteral("MAPLE COURT"), QStringLiteral("MM/DD/YYYY")).path);
    }

private Q_SLOTS:
    void init()
    {
        m_fx = Fixture::withWork(m_db);
    }
    void cleanup()
    {
        m_db.close();
        m_fx.reset();
    }

    // Grouping commas are taken, but an exponent is not numeric. A fraction and a negative number
    // are numeric but not whole, and an empty box counts as not numeric.
    void quantityEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("entry");
        const int fine = int(PartsStock::Entry::Fine), notNumeric = int(PartsStock::Entry::NotNumeric),
                  notWhole = int(PartsStock::Entry::NotWhole);
        QTest::newRow("count") << "12" << fine;
        QTest::newRow("none left") << "0" << fine;
        QTest::newRow("grouped") << "1,000" << fine;
        QTest::newRow("empty") << "" << notNumeric;
        QTest::newRow("letters") << "ten" << notNumeric;
        QTest::newRow("exponent") << "1e3" << notNumeric;
        QTest::newRow("fraction") << "1.5" << notWhole;
        QTest::newRow("negative") << "-3" << notWhole;
    }
    void quantityEntry()
    {
        QFETCH(QString, typed);
        QFETCH(int, entry);
        // The data column holds the enum as an int, so the result is cast to int before comparing.
        QCOMPARE(int(PartsStock::quantityEntry(typed)), entry);
    }

    // The cost is stored as its amount whatever grouping was typed, and read back exactly.
    void storedValues()
    {
        // An empty cost box is accepted, unlike an empty quantity.
        QCOMPARE(PartsStock::costEntry(QString()), PartsStock::Entry::Fine);
        QCOMPARE(PartsStock::costEntry(QStringLiteral("abc")), PartsStock::Entry::NotNumeric);
        // The grouping comma goes and two decimals are kept: "1,234.5" becomes "1234.50", and
        // "-.5" becomes "-0.50".
        QCOMPARE(PartsStock::storedCost(QStringLiteral("1,234.5")).toString(), QStringLiteral("1234.50"));
        QCOMPARE(PartsStock::storedCost(QStringLiteral("-.5")).toString(), QStringLiteral("-0.50"));
        QCOMPARE(PartsStock::storedQuantity(QStringLiteral("1,000")).toLongLong(), 1000);
        add(QStringLiteral("FUSE"), PartsStock::storedQuantity(QStringLiteral("3")), PartsStock::storedCost(QStringLiteral("0.10")));
        const QVariant cost = m_db.scalar(QStringLiteral("SELECT TotalValue FROM PartsInventory"));
        // Three at the stored 0.10 give 30, an amount in hundredths, from the value as the
        // database returns it.
        QCOMPARE(PartsStock::itemValue(3, cost), qint64(30));
    }

    // 5 at 2.50 and 10 at 1.00: item values 12.50 and 10.00, total 22.50, in the name's order.
    void valuedList()
    {
        // WASHERS is added first; FILTERS still prints first.
        add(QStringLiteral("WASHERS"), 10, 1.00);
        add(QStringLiteral("FILTERS"), 5, 2.50);
        // This header has one blank line after the report date, where the inventory list has two.
        const QString rule(79, u'_');
        const QStringList expected{
            QStringLiteral("MAPLE COURT"),
            QString(),
            QString(),
            QStringLiteral("Complete list of All Inventory Items"),
            QString(),
            QString(),
            QStringLiteral("Report Date: 12/15/2026"),
            QString(),
            rule,
            QStringLiteral("Item:                FILTERS"),
            QStringLiteral("Quantity:            5"),
            QStringLiteral("Cost Per Item:       2.50"),
            QStringLiteral("Total Value of Item: 12.50"),
            QStringLiteral("Physical Count:      ________"),
            rule,
            QStringLiteral("Item:                WASHERS"),
            QStringLiteral("Quantity:            10"),
            QStringLiteral("Cost Per Item:       1.00"),
            QStringLiteral("Total Value of Item: 10.00"),
            QStringLiteral("Physical Count:      ________"),
            rule,
            QString(),
            QString(),
            QStringLiteral("Total Number Of Records: (2)"),
            QStringLiteral("Total Value: 22.50"),
        };
        QCOMPARE(list(), expected);
    }

    void emptyList()
    {
        // Index 9 is just past the rule that closes the header. With no parts, two blanks follow
        // it directly, and the total line has no amount.
        QCOMPARE(list().mid(9), (QStringList{QString(), QString(), QStringLiteral("Total Number Of Records: (0)"),
                                             QStringLiteral("Total Value: "), QStringLiteral("No Records Matching Query")}));
    }

    // A stock worth less than nothing is shown, not hidden; a part that cannot be valued (a row
    // written by another program) is named beside a total that leaves it out.
    void totalsNotHidden()
    {
        // 2 at -4.25 gives -8.50, which must appear as the total.
        add(QStringLiteral("CREDIT"), 2, -4.25);
        add(QStringLiteral("ODD"), 1.5, 2.0);
        const QStringList lines = list();
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("Total Value: -8.50"),
                                                           QStringLiteral("Parts Without A Value: (1) - not in the Total Value")}));
        QVERIFY(!lines.join(u'\n').contains(QStringLiteral("Total Value of Item: 3")));
    }
};

QTEST_GUILESS_MAIN(TestPartsStock)
#include "tst_partsstock.moc"
