// The rules of a company or property row, without the windows that edit and choose it.
#include "shell/PropertyRecord.h"

#include "platform/Database.h"
#include "support/Fixture.h"

#include <QSet>
#include <QTest>

namespace {

// Finds the TextColumns entry whose name matches exactly, case included, or returns nullptr, so a
// misspelt column in a data row fails the QVERIFY in keptText before its kind is read.
const PropertyRecord::TextColumn* column(const QString& name)
{
    for (const PropertyRecord::TextColumn& c : PropertyRecord::TextColumns) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

// "0010" is the third section box ticked.
PropertyRecord::Sections ticks(const QString& marks)
{
    // Value-initialised, so every box starts unticked; only the first SectionCount characters of
    // marks are read, one per box.
    PropertyRecord::Sections s{};
    for (int i = 0; i < PropertyRecord::SectionCount; ++i)
        s[i] = marks.at(i) == QLatin1Char('1');
    return s;
}

// Turns ticks back into the one-character-per-box string that ticks() reads, so results compare
// against the data table's text; the third of four boxes ticked gives "0010".
QString marks(const PropertyRecord::Sections& s)
{
    QString out;
    for (bool ticked : s)
        out += ticked ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

} // namespace

// Checks the record's rules with no window involved: how typed text is kept per column kind, how a
// click on one section box changes the others, which report section the ticks choose, and that the
// declared columns match the fixture's stored table.
class TestPropertyRecord final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a box keeps when it is left and what is written from it, by the column behind it.
    void keptText_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Trimming takes blanks only from the ends, so the double blank inside the name survives.
        QTest::newRow("name trimmed, inner blanks kept") << "Prop_Name" << "  OAK  RIDGE " << "OAK  RIDGE";
        QTest::newRow("fax trimmed") << "Fax_Number" << " 555-0101\t" << "555-0101";
        // Carriage returns and line feeds count as outer blanks: the leading CRLF and the trailing
        // " \r\n" go, and the CRLF between the lines stays.
        QTest::newRow("deposit line: outer line breaks go, inner stay") << "SDT_3" << "\r\nFirst\r\nSecond \r\n" << "First\r\nSecond";
        QTest::newRow("work order message trimmed") << "Work_Order_Message" << "  Thank you  " << "Thank you";
        // Invoice and purchase order message lines, and captions, keep their outer blanks, unlike
        // the name, fax, deposit and work order lines.
        QTest::newRow("invoice line as typed") << "Invoice_Message1" << "  Net 30  " << "  Net 30  ";
        QTest::newRow("purchase order line as typed") << "PO_Message4" << " x " << " x ";
        QTest::newRow("caption as typed") << "Billing" << " Billed " << " Billed ";
        // An all-blank name trims to the empty string.
        QTest::newRow("blank name becomes empty") << "Prop_Name" << "   " << "";
    }
    void keptText()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const PropertyRecord::TextColumn* c = ::column(column);
        QVERIFY(c);
        // The rule depends only on the column's kind, taken from the entry found by name.
        QCOMPARE(PropertyRecord::keptText(c->kind, typed), kept);
    }

    void afterSectionClick_data()
    {
        QTest::addColumn<QString>("before");   // the ticks as the click leaves the clicked box
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("after");
        QTest::newRow("first tick") << "0010" << 2 << true << "0010";
        // Boxes count from zero: box 2 is the third mark, so "1010" keeps only that one.
        QTest::newRow("a tick clears the others") << "1010" << 2 << true << "0010";
        QTest::newRow("last box") << "0101" << 3 << true << "0001";
        QTest::newRow("untick leaves none") << "0000" << 1 << false << "0000";
        // A stored row may carry two ticks; unticking one of them leaves the other.
        QTest::newRow("untick changes nothing else") << "1001" << 1 << false << "1001";
        // With four boxes, index 4 is past the end, and the ticks come back unchanged.
        QTest::newRow("box out of range changes nothing") << "0100" << 4 << true << "0100";
    }
    void afterSectionClick()
    {
        QFETCH(QString, before);
        QFETCH(int, box);
        QFETCH(bool, ticked);
        QFETCH(QString, after);
        QCOMPARE(marks(PropertyRecord::afterSectionClick(ticks(before), box, ticked)), after);
    }

    void reportSection_data()
    {
        QTest::addColumn<QString>("ticks");
        QTest::addColumn<int>("section");
        // Sections number from one, leaving 0 for no tick: "0010" gives 3, and "0110" gives 2,
        // from the first ticked box.
        QTest::newRow("none keeps the current section") << "0000" << 0;
        QTest::newRow("entire report") << "1000" << 1;
        QTest::newRow("bottom section only") << "0010" << 3;
        QTest::newRow("contractor report") << "0001" << 4;
        QTest::newRow("first ticked wins") << "0110" << 2;
    }
    void reportSection()
    {
        QFETCH(QString, ticks);
        QFETCH(int, section);
        QCOMPARE(PropertyRecord::reportSection(::ticks(ticks)), section);
    }

    // The windows read and write the table the installation creates, in its column order.
    void columnsAreTheStoredTable()
    {
        // Opens the fixture's work database, which holds the stored Property_Name table.
        Fixture fx;
        Database work;
        fx.openWork(work);
        QStringList expected;
        // The expected order is every text column in TextColumns order, then every yes/no column,
        // matching the table's stored column order.
        for (const PropertyRecord::TextColumn& c : PropertyRecord::TextColumns)
            expected << QString::fromLatin1(c.name);
        QSet<QString> yesNo;
        for (const char* name : PropertyRecord::YesNoColumns) {
            expected << QString::fromLatin1(name);
            // Yes/no names are compared lowercased, as a set, so only membership is checked there,
            // not case or order.
            yesNo << QString::fromLatin1(name).toLower();
        }
        QCOMPARE(work.columns(QStringLiteral("Property_Name")), expected);
        QCOMPARE(work.yesNoColumns(QStringLiteral("Property_Name")), yesNo);
        // FirstCaption must index the UnitNumberLabelText entry of TextColumns.
        QCOMPARE(QLatin1String(PropertyRecord::TextColumns[PropertyRecord::FirstCaption].name), QLatin1String("UnitNumberLabelText"));
    }
};

QTEST_GUILESS_MAIN(TestPropertyRecord)
#include "tst_propertyrecord.moc"
