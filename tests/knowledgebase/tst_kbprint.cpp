// The printed article: its pages on the printer, as many as the body takes.
#include "knowledgebase/Form43.h"

#include "support/Fixture.h"
#include "support/PdfTools.h"

#include <QLocale>
#include <QTest>

#include <memory>

class TestKbPrint : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fixture;

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_fixture = std::make_unique<Fixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Every line of a long body reaches the paper, over as many pages as it takes.
    void longArticlePrintsWhole()
    {
        QStringList body;
        for (int i = 1; i <= 260; ++i)
            body << QStringLiteral("Line %1 of the procedure").arg(i, 3, 10, QChar(u'0'));
        const QString pdf = m_fixture->scratch(QStringLiteral("article.pdf"));
        Form43::print({QStringLiteral("Boiler restart"), QStringLiteral("Heating"), body.join(QStringLiteral("\r\n")), QDate(2026, 3, 4)},
                      pdf);
        const int pages = PdfTools::pages(pdf);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const QString first = PdfTools::text(pdf, 1);
        for (const char* s : {"Boiler restart", "Modified Date:", "3/4/2026", "Heating", "Line 001"})
            QVERIFY2(first.contains(QLatin1String(s)), s);
        const QString all = PdfTools::layoutText(pdf);
        for (const QString& line : body)
            QVERIFY2(all.contains(line), qPrintable(line));
        QVERIFY(!PdfTools::text(pdf, 2).contains(QLatin1String("Modified Date:")));
    }
};

QTEST_MAIN(TestKbPrint)
#include "tst_kbprint.moc"
