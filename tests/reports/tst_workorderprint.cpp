// The printed work order as a page: which page, what each element says, the sections, the
// ink saver and the unit number's size, read back from the PDF it prints as.
#include "reports/WorkOrderPrint.h"

#include "support/PdfTools.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace WorkOrderPrint;

namespace {

// Fixed print moment passed to every buildPage call, so the date and time labels are predictable:
// 14:05 on 15 December 2026 is expected as "Print Time: 2:05 PM" and as "Print Date: 12/15/2026"
// under the default format.
const QDateTime PrintedAt(QDate(2026, 12, 15), QTime(14, 5));

// Baseline order that each elementTexts row starts from before its Change edits the fields it is
// about; alertList "Never" is the value the "alert not set" row expects to print as "Not Set".
Order sampleOrder()
{
    Order o;
    o.number = QStringLiteral("7");
    o.unit = QStringLiteral("101");
    o.callIn = QStringLiteral("12/01/2026");
    o.tenantName = QStringLiteral("JANE ROE");
    o.phone = QStringLiteral("555-0100");
    o.assignedTo = QStringLiteral("BOB");
    o.takenBy = QStringLiteral("ANN");
    o.workToBeDone = QStringLiteral("LEAKING FAUCET\nIN KITCHEN");
    o.workCompleted = QStringLiteral("REPLACED WASHER");
    o.cost = QStringLiteral("$45.00");
    o.totalManHours = QStringLiteral("1.50");
    o.timeIn = QStringLiteral("9:00 AM");
    o.timeOut = QStringLiteral("10:30 AM");
    o.alertList = QStringLiteral("Never");
    o.daysOpen = QStringLiteral("15");
    return o;
}

// Baseline company settings whose name, address, state and phone make up the CompanyName and
// copy-line texts; the city is the part one row blanks out.
Preferences samplePreferences()
{
    Preferences p;
    p.companyName = QStringLiteral("MAPLE COURT");
    p.companyAddress = QStringLiteral("1 MAIN ST");
    p.companyCity = QStringLiteral("SPRINGFIELD");
    p.companyState = QStringLiteral("IL");
    p.companyPhone = QStringLiteral("555-0199");
    p.poweredBy = poweredByLine(QStringLiteral("https://www.velmora.example"), QStringLiteral("support@velmora.example"));
    return p;
}

// Prints a single form onto a margin-free Letter page at 1200 dpi and returns the path, or an
// empty string when renderPageForms reports failure, so a caller can test isEmpty before reading
// the PDF back.
QString printToPdf(const PageForm& form, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    if (!renderPageForms(writer, {form}))
        return QString();
    return path;
}

using Change = std::function<void(Order&, Preferences&)>;

} // namespace

// Page and Section must be registered metatypes to serve as QTest data columns and to be fetched
// with QFETCH.
Q_DECLARE_METATYPE(WorkOrderPrint::Page)
Q_DECLARE_METATYPE(WorkOrderPrint::Section)

class TestWorkOrderPrint final : public QObject
{
    Q_OBJECT

private:
    // Holds every PDF the tests print; QTemporaryDir deletes the folder and its files when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    // Turns a name into a file in the temporary folder, e.g. "bottom" becomes ".../bottom.pdf";
    // data tags with spaces, such as "top only", are used as they stand.
    QString pdf(const char* name) { return m_dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf")); }

private Q_SLOTS:
    // Qt Test pairs each slot ending in _data with the slot of the same name before it and runs
    // that slot once per row.
    void choosePage_data();
    void choosePage();
    void elementTexts_data();
    void elementTexts();
    void sectionsOnThePrintedPage_data();
    void sectionsOnThePrintedPage();
    void bottomSectionMovesToTheTopOfTheSheet();
    void contractorReportHasNoLowerCopy();
    void inkSaverAndHeaderBox();
    void unitNumberSize_data();
    void unitNumberSize();
};

// The rows give the rule expected of choosePage: the Contractor section gives the Contractor page
// whatever the label; otherwise only the exact label "Unit Number" gives Standard, and any other
// label gives CustomLabel, whichever of Entire, TopOnly or BottomOnly is chosen.
void TestWorkOrderPrint::choosePage_data()
{
    QTest::addColumn<Section>("section");
    QTest::addColumn<QString>("unitLabel");
    QTest::addColumn<Page>("page");
    QTest::newRow("standard") << Section::Entire << QStringLiteral("Unit Number") << Page::Standard;
    QTest::newRow("top only, standard label") << Section::TopOnly << QStringLiteral("Unit Number") << Page::Standard;
    // The label match is case-sensitive: "unit number" in lower case already counts as a label of
    // its own.
    QTest::newRow("label in other case") << Section::Entire << QStringLiteral("unit number") << Page::CustomLabel;
    QTest::newRow("own label") << Section::BottomOnly << QStringLiteral("Apartment") << Page::CustomLabel;
    // Contractor takes precedence over a label of its own: "Apartment" still yields the Contractor
    // page.
    QTest::newRow("contractor beats own label") << Section::Contractor << QStringLiteral("Apartment") << Page::Contractor;
    QTest::newRow("contractor") << Section::Contractor << QStringLiteral("Unit Number") << Page::Contractor;
}

void TestWorkOrderPrint::choosePage()
{
    QFETCH(Section, section);
    QFETCH(QString, unitLabel);
    QFETCH(Page, page);
    // The namespace prefix is needed because inside this slot the bare name choosePage would find
    // the member slot, not the free function.
    QCOMPARE(WorkOrderPrint::choosePage(section, unitLabel), page);
}

// Each row names a page kind, a Change applied to fresh copies of the sample order and
// preferences, the object name of one label, and the exact text and visibility expected of it;
// spaces inside the expected text are compared exactly.
void TestWorkOrderPrint::elementTexts_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");

    // A Change that leaves both samples untouched; S, C and K only shorten the page kinds in the
    // rows.
    const Change none = [](Order&, Preferences&) {};
    const Page S = Page::Standard;
    const Page C = Page::CustomLabel;
    const Page K = Page::Contractor;
    QTest::newRow("order number") << S << none << "WorkOrderNumber" << "Work Order # 7" << true;
    QTest::newRow("print date and time") << S << none << "PrintTime" << "Print Time: 2:05 PM" << true;
    QTest::newRow("print date, day first")
        << S << Change([](Order&, Preferences& p) { p.dateFormat = QStringLiteral("DD/MM/YYYY"); }) << "lblPrintDate"
        << "Print Date: 15/12/2026" << true;
    // With dateFormat at month first and contractorDateFormat at day first, the contractor page is
    // expected to print 15/12/2026, so it reads only the contractor key.
    QTest::newRow("contractor date from its own key")
        << K << Change([](Order&, Preferences& p) {
               p.dateFormat = QStringLiteral("MM/DD/YYYY");
               p.contractorDateFormat = QStringLiteral("DD/MM/YYYY");
           })
        << "lblPrintDate" << "Print Date: 15/12/2026" << true;
    QTest::newRow("empty special info") << S << none << "SpecialInfo" << "Special Info: NONE" << true;
    QTest::newRow("renamed back charge")
        << S << Change([](Order& o, Preferences&) {
               o.backChargeCaption = QStringLiteral("Deposit");
               o.backCharge = QStringLiteral("$20");
           })
        << "BackCharge" << "Deposit: $20" << true;
    QTest::newRow("time in") << S << none << "lblTimeIn" << "Time In: 9:00 AM" << true;
    // An empty time out hides the label but still leaves the caption in its text, trailing space
    // included.
    QTest::newRow("empty time out leaves no label")
        << S << Change([](Order& o, Preferences&) { o.timeOut.clear(); }) << "lblTimeOut" << "Time Out: " << false;
    QTest::newRow("empty man hours leave no label")
        << C << Change([](Order& o, Preferences&) { o.totalManHours.clear(); }) << "lblTtotalManHours"
        << "Total Man Hours: " << false;
    QTest::newRow("alert not set") << S << none << "AlertSetFor" << "Alert Set For: Not Set" << true;
    QTest::newRow("alert set")
        << S << Change([](Order& o, Preferences&) {
               o.alertList = QStringLiteral("Set");
               o.alertDate = QStringLiteral("12/20/2026");
           })
        << "AlertSetFor" << "Alert Set For: 12/20/2026" << true;
    // The two rows differ by one character: the standard page is expected to print "Cost Of
    // Repair:" with no trailing space, the custom-label page "Cost Of Repair: " with one; both
    // stay visible.
    QTest::newRow("empty cost, standard page")
        << S << Change([](Order& o, Preferences&) { o.cost.clear(); }) << "CostOfRepair" << "Cost Of Repair:" << true;
    QTest::newRow("empty cost, custom label")
        << C << Change([](Order& o, Preferences&) { o.cost.clear(); }) << "CostOfRepair" << "Cost Of Repair: " << true;
    // A ticked priority prints the priorityLabel from the preferences as the whole text; the next
    // row expects an empty but still visible label when it is not ticked.
    QTest::newRow("priority ticked")
        << S << Change([](Order& o, Preferences& p) {
               o.priority = true;
               p.priorityLabel = QStringLiteral("URGENT");
           })
        << "PriorityWorkOrder" << "URGENT" << true;
    QTest::newRow("priority not ticked") << S << none << "PriorityWorkOrder" << "" << true;
    QTest::newRow("company with phone")
        << S << Change([](Order&, Preferences& p) { p.phoneWithCompanyName = true; }) << "CompanyName"
        << "MAPLE COURT - 555-0199" << true;
    // The resident copy line is expected to carry only the company name and phone after four
    // spaces, while the customer copy line in the next row adds the address and state after two
    // spaces.
    QTest::newRow("resident copy")
        << S << Change([](Order&, Preferences& p) { p.copyLabel = CopyLabel::Resident; }) << "ResidentCopy"
        << "(RESIDENT COPY)    MAPLE COURT - 555-0199" << true;
    // A city of only spaces is expected to drop out together with its separator: "1 MAIN ST, IL"
    // instead of "1 MAIN ST, SPRINGFIELD, IL".
    QTest::newRow("customer copy skips blank parts")
        << S << Change([](Order&, Preferences& p) { p.companyCity = QStringLiteral("  "); }) << "ResidentCopy"
        << "(CUSTOMER COPY)  MAPLE COURT - 1 MAIN ST, IL - 555-0199" << true;
    QTest::newRow("completed date on the lower copy")
        << S << Change([](Order& o, Preferences&) { o.completed = QStringLiteral("12/14/2026"); })
        << "WorkOrderAndCallInDate" << "Work Order # 7        Call-In Date: 12/01/2026      Completed Date: 12/14/2026"
        << true;
    // In the default category mode the customer address label exists but is empty and hidden;
    // addressMode instead prints the order's category field as the address.
    QTest::newRow("no address in category mode") << S << none << "CustomerAddress" << "" << false;
    QTest::newRow("address mode")
        << C << Change([](Order& o, Preferences& p) {
               p.addressMode = true;
               o.category = QStringLiteral("12 ELM ST");
           })
        << "CustomerAddressTop" << "Customer Address: 12 ELM ST" << true;
    // On the standard page the unit rides on the Work Requested line; the custom-label page keeps
    // that line bare and prints the unit on CustomUnitNumber under the chosen label.
    QTest::newRow("standard work requested") << S << none << "WorkRequested2" << "(Work Requested)  Unit Number: 101" << true;
    QTest::newRow("custom work requested") << C << none << "WorkRequested2" << "(Work Requested)" << true;
    QTest::newRow("custom unit line")
        << C << Change([](Order&, Preferences& p) { p.unitLabel = QStringLiteral("Apartment"); }) << "CustomUnitNumber"
        << "Apartment: 101" << true;
    QTest::newRow("custom unit label")
        << C << Change([](Order&, Preferences& p) { p.unitLabel = QStringLiteral("Apartment"); }) << "UnitNumber"
        << "Apartment:" << true;
    // The standard page keeps the caption "Unit Number:" even when the preferences name another
    // label.
    QTest::newRow("standard unit label")
        << S << Change([](Order&, Preferences& p) { p.unitLabel = QStringLiteral("Apartment"); }) << "UnitNumber"
        << "Unit Number:" << true;
    QTest::newRow("message not set up") << S << none << "Message" << "" << true;
    QTest::newRow("message")
        << S << Change([](Order&, Preferences& p) { p.workOrderMessage = QStringLiteral("Call the office."); })
        << "Message" << "Call the office." << true;
    // The contractor page prints the completed work text with no caption.
    QTest::newRow("contractor completed work") << K << none << "LBLCompletedWork" << "REPLACED WASHER" << true;
}

// Builds the page from the changed copies and looks the label up by name; QVERIFY2 reports the
// missing name and stops before the pointer is read.
void TestWorkOrderPrint::elementTexts()
{
    QFETCH(Page, page);
    QFETCH(Change, change);
    QFETCH(QString, element);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    Order o = sampleOrder();
    Preferences p = samplePreferences();
    change(o, p);
    const PageForm form = buildPage(page, o, p, PrintedAt);
    const PageLabel* label = form.label(element);
    QVERIFY2(label, qPrintable(element));
    QCOMPARE(label->text, text);
    QCOMPARE(label->visible, visible);
}

// Each row lists substrings that must appear in, and must not appear in, the text read back from
// the printed PDF; they use single spaces where labels hold wider gaps, e.g. "(CUSTOMER COPY)
// MAPLE COURT".
void TestWorkOrderPrint::sectionsOnThePrintedPage_data()
{
    QTest::addColumn<Section>("section");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("entire") << Section::Entire
                            << QStringList{"MAPLE COURT", "Work Order # 7", "(OFFICE COPY ONLY)", "LEAKING FAUCET",
                                           "TEAR PAPER ON LINE BELOW", "(CUSTOMER COPY) MAPLE COURT",
                                           "Work Order # 7 Call-In Date: 12/01/2026", "COMPLETED PARTS ON ORDER",
                                           "REPLACED WASHER", "Print Date: 12/15/2026", "Time In: 9:00 AM"}
                            << QStringList{};
    // Top only keeps the office copy and its signature line but none of the tear line, the "====="
    // separator or the customer copy.
    QTest::newRow("top only") << Section::TopOnly
                              << QStringList{"MAPLE COURT", "Work Order # 7", "(OFFICE COPY ONLY)", "Signature:"}
                              << QStringList{"TEAR PAPER", "=====", "(CUSTOMER COPY)", "PARTS ON ORDER",
                                             "(Work Requested) Unit Number: 101"};
    // Bottom only keeps the customer copy with its Work Requested line and drops the office-copy
    // details such as Print Date, Assigned To and Time In.
    QTest::newRow("bottom only") << Section::BottomOnly
                                 << QStringList{"MAPLE COURT", "(CUSTOMER COPY) MAPLE COURT",
                                                "(Work Requested) Unit Number: 101", "PARTS ON ORDER", "Signature:"}
                                 << QStringList{"(OFFICE COPY ONLY)", "TEAR PAPER", "Print Date", "Assigned To",
                                                "Time In: 9:00 AM"};
}

// Only the section changes between rows and the page is always Standard; each row prints to its
// own file named after the data tag, and must fit on exactly one PDF page.
void TestWorkOrderPrint::sectionsOnThePrintedPage()
{
    QFETCH(Section, section);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    Preferences p = samplePreferences();
    p.section = section;
    const QString file = printToPdf(buildPage(Page::Standard, sampleOrder(), p, PrintedAt), pdf(QTest::currentDataTag()));
    QVERIFY(!file.isEmpty());
    QCOMPARE(PdfTools::pages(file), 1);
    const QString text = PdfTools::text(file);
    for (const QString& t : present)
        QVERIFY2(text.contains(t), qPrintable(t + QStringLiteral(" missing from:\n") + text));
    for (const QString& t : absent)
        QVERIFY2(!text.contains(t), qPrintable(t + QStringLiteral(" printed in:\n") + text));
}

// The position is read from the PDF, while the header box is checked on a second build because its
// visibility is a property of the form, not of the printed text.
void TestWorkOrderPrint::bottomSectionMovesToTheTopOfTheSheet()
{
    Preferences p = samplePreferences();
    p.section = Section::BottomOnly;
    const QString file = printToPdf(buildPage(Page::Standard, sampleOrder(), p, PrintedAt), pdf("bottom"));
    // ResidentCopy stands at 360 twips (18 points) instead of 7800 (390 points).
    const auto copy = PdfTools::word(file, QStringLiteral("(CUSTOMER"));
    QVERIFY(copy);
    // 360 twips is 360 / 20 = 18 points; the check accepts a top edge between 17 and 24 points
    // rather than exactly 18.
    QVERIFY2(copy->box.top() > 17 && copy->box.top() < 24, qPrintable(QString::number(copy->box.top())));
    PageForm form = buildPage(Page::Standard, sampleOrder(), p, PrintedAt);
    QVERIFY(!form.box(QStringLiteral("BoxPrint"))->visible);
}

// With the contractor section and the label "Apartment", the printed text must carry the
// contractor lines and the custom label but no lower copy.
void TestWorkOrderPrint::contractorReportHasNoLowerCopy()
{
    Preferences p = samplePreferences();
    p.section = Section::Contractor;
    p.unitLabel = QStringLiteral("Apartment");
    const QString file = printToPdf(buildPage(Page::Contractor, sampleOrder(), p, PrintedAt), pdf("contractor"));
    const QString text = PdfTools::text(file);
    for (const char* t : {"Apartment:", "101", "(Work Requested)", "LEAKING FAUCET", "(Work Completed:)", "REPLACED WASHER",
                          "Contractors Completion:", "Verified:", "POWERED BY: VELMORA SOFTWARE"})
        QVERIFY2(text.contains(QLatin1String(t)), t);
    // "COPY)" matches both "(CUSTOMER COPY)" and "(RESIDENT COPY)", but not "(OFFICE COPY ONLY)",
    // which is listed on its own.
    for (const char* t : {"(OFFICE COPY ONLY)", "TEAR PAPER", "COPY)"})
        QVERIFY2(!text.contains(QLatin1String(t)), t);
}

// Runs once for Standard and once for Contractor, checking that the ink saver leaves exactly one
// bold label and hides every box, and that with both switches off the order number is bold and the
// header box shows.
void TestWorkOrderPrint::inkSaverAndHeaderBox()
{
    Preferences p = samplePreferences();
    for (const Page page : {Page::Standard, Page::Contractor}) {
        // Set again on each pass because the end of the pass clears them for the normal build.
        p.inkSaver = true;
        p.boxOff = true;
        const PageForm saver = buildPage(page, sampleOrder(), p, PrintedAt);
        // The one label that keeps its bold under the ink saver: lblSeperator on the standard
        // page, Label1 on the contractor page.
        const QString keeps = page == Page::Standard ? QStringLiteral("lblSeperator") : QStringLiteral("Label1");
        int bold = 0;
        for (const PageElement& e : saver.elements()) {
            if (const auto* label = std::get_if<PageLabel>(&e)) {
                const bool drawnBold = pageLabelFont(*label, saver.inkSaver()).bold();
                QCOMPARE(drawnBold, label->name == keeps);
                // A bool adds 0 or 1, so bold counts the bold labels and must end at 1.
                bold += drawnBold;
            } else if (const auto* box = std::get_if<PageBox>(&e)) {
                QVERIFY(!box->visible);
            }
        }
        QCOMPARE(bold, 1);
        p.inkSaver = false;
        p.boxOff = false;
        PageForm normal = buildPage(page, sampleOrder(), p, PrintedAt);
        QVERIFY(pageLabelFont(*normal.label(QStringLiteral("WorkOrderNumber"))).bold());
        QVERIFY(normal.box(QStringLiteral("BoxPrint"))->visible);
    }
}

// Rows pair the unit font size chosen in the preferences and the unit's length with the expected
// point size and top edge: 0 gives 9.75 pt at 600, 10 gives 10 at 600, 12 gives 12 at 570, and 14
// gives 14 at 560.
void TestWorkOrderPrint::unitNumberSize_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<int>("menuSize");
    QTest::addColumn<int>("unitLength");
    QTest::addColumn<qreal>("pointSize");
    QTest::addColumn<int>("top");
    QTest::newRow("none ticked") << Page::Standard << 0 << 3 << 9.75 << 600;
    QTest::newRow("10") << Page::Standard << 10 << 3 << 10.0 << 600;
    QTest::newRow("12") << Page::Standard << 12 << 3 << 12.0 << 570;
    QTest::newRow("14") << Page::CustomLabel << 14 << 39 << 14.0 << 560;
    // On the custom-label page 40 characters drop back to 10 pt at 600 where 39 keep 14 pt; the
    // standard page keeps 14 pt at 40.
    QTest::newRow("40 characters, custom label") << Page::CustomLabel << 14 << 40 << 10.0 << 600;
    QTest::newRow("40 characters, standard page") << Page::Standard << 14 << 40 << 14.0 << 560;
}

// Replaces the unit with unitLength copies of 'A', sets the chosen size, and checks the label's
// point size and top edge.
void TestWorkOrderPrint::unitNumberSize()
{
    QFETCH(Page, page);
    QFETCH(int, menuSize);
    QFETCH(int, unitLength);
    QFETCH(qreal, pointSize);
    QFETCH(int, top);
    Order o = sampleOrder();
    o.unit = QString(unitLength, QLatin1Char('A'));
    Preferences p = samplePreferences();
    p.unitFontSize = menuSize;
    const PageForm form = buildPage(page, o, p, PrintedAt);
    const PageLabel* unit = form.label(QStringLiteral("UnitNum"));
    QCOMPARE(unit->pointSize, pointSize);
    QCOMPARE(unit->rect.top(), top);
    // One line of the size chosen fits the box.
    PageLabel line = *unit;
    // The label is a copy, so turning on autoSize here leaves the form untouched; its measured
    // height may exceed the box by at most 1.
    line.autoSize = true;
    QVERIFY(pageLabelTextSize(line).height() <= unit->rect.height() + 1);
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestWorkOrderPrint)
#include "tst_workorderprint.moc"
