/*
 * Builds the one printed purchase-order page as a PageForm of placed labels and rules. Every value
 * comes from the window's boxes by name in Shown, and the letterhead comes from Company. Items are
 * added top to bottom: the letterhead with date and number, the vendor and ship-to blocks, the
 * shipping captions, the ten item lines, the totals column, four message boxes and the signature
 * lines. Each item's visibility is set on its own.
 */
#include "purchasing/PurchaseOrderPage.h"

#include "common/Totals.h"
#include "purchasing/PurchaseOrders.h"

namespace PurchaseOrderPage {

namespace {

// A label with a width gets a height of one and a half times its point size in twentieths of a
// point: 8.25 points gives int(247.5) = 247, and 14.25 gives 427. A width of 0 or less leaves an
// empty rect and sets autoSize instead.
PageLabel label(const char* name, int left, int top, int width, const QString& text, qreal size = 8.25, bool bold = false,
                PageAlign align = PageAlign::Left)
{
    PageLabel l;
    l.name = QString::fromLatin1(name);
    l.text = text;
    l.pointSize = size;
    l.bold = bold;
    l.align = align;
    if (width > 0) {
        l.rect = QRect(left, top, width, int(size * 20 * 1.5));
    } else {
        l.rect = QRect(left, top, 0, 0);
        l.autoSize = true;
    }
    return l;
}

// A horizontal rule at height top. By default it spans 120 to 11120, the same left edge the
// letterhead labels use, and ends 580 short of Width.
PageLine rule(const char* name, int top, int from = 120, int to = 11120)
{
    PageLine l;
    l.name = QString::fromLatin1(name);
    l.from = QPoint(from, top);
    l.to = QPoint(to, top);
    return l;
}

// Joins the parts as "city, state zip". When all three are empty, the comma and spaces remain, so
// the result is never empty.
QString cityLine(const QString& city, const QString& state, const QString& zip)
{
    return city + QStringLiteral(", ") + state + u' ' + zip;
}

} // namespace

PageForm build(const Shown& s, const Company& c, std::optional<Money::Currency> currency)
{
    PageForm page(Width, Height);
    page.add(rule("Line1(0)", 240));
    page.add(label("lblCompanyName", 120, 360, 7000, c.name, 14.25, true));
    page.add(label("Label26", 8280, 360, 0, QStringLiteral("PURCHASE ORDER"), 14.25, true));
    page.add(label("CompanyAddress", 120, 720, 7000, c.address, 9, true));
    page.add(label("LblDate", 8280, 840, 0, QStringLiteral("Date:"), 9));
    page.add(label("Date", 8880, 840, 0, s.box("Text84"), 9));
    page.add(label("CityStateZip1", 120, 960, 7000, cityLine(c.city, c.state, c.zip), 9, true));
    page.add(label("LblInvoiceNum", 8280, 1200, 0, QStringLiteral("P.O. #"), 9));
    page.add(label("InvoiceNum", 8880, 1200, 0, s.box("Text83"), 9));
    page.add(label("Phone", 120, 1200, 7000, QStringLiteral("Phone: ") + c.phone, 9, true));
    page.add(label("Fax", 120, 1440, 7005, QStringLiteral("Fax:     ") + c.fax, 9, true));
    page.add(rule("Line1(1)", 1920));

    page.add(label("Label43", 480, 2160, 0, QStringLiteral("VENDOR"), 8.25, true));
    page.add(label("Label44", 6240, 2160, 0, QStringLiteral("SHIP TO"), 8.25, true));
    page.add(label("CustomerName", 1560, 2160, 3615, s.box("Text1"), 9));
    page.add(label("CustomerAddress", 1560, 2400, 3615, s.box("Text2"), 9));
    page.add(label("SecondAddress", 1560, 2640, 3615, s.box("Text3")));
    PageLabel vendorCity = label("CityStateZip2", 1560, 2880, 3615, cityLine(s.box("Text4"), s.box("Text5"), s.box("Text6")), 9);
    // Hidden only when city, state and zip are all empty, since cityLine would otherwise print a
    // lone comma.
    vendorCity.visible = !(s.box("Text4").isEmpty() && s.box("Text5").isEmpty() && s.box("Text6").isEmpty());
    page.add(vendorCity);
    page.add(label("Label42", 7080, 2160, 3615, s.box("Text12"), 9));
    page.add(label("Label41", 7080, 2400, 3615, s.box("Text11"), 9));
    page.add(label("Label39", 7080, 2640, 3615, s.box("Text10")));
    page.add(label("Label40", 7080, 2880, 3615, cityLine(s.box("Text9"), s.box("Text8"), s.box("Text7")), 9));

    page.add(label("Label45", 720, 3720, 0, s.methodCaption.toUpper(), 8.25, true));
    page.add(label("Label46", 4680, 3720, 0, s.termsCaption.toUpper(), 8.25, true));
    page.add(label("Label47", 8640, 3720, 0, QStringLiteral("DELIVERY DATE"), 8.25, true));
    page.add(label("Label48", 600, 3960, 1935, s.box("Text80"), 8.25, false, PageAlign::Centre));
    page.add(label("Label49", 4440, 3960, 1935, s.box("Text81"), 8.25, false, PageAlign::Centre));
    page.add(label("Label50", 8400, 3960, 1935, s.box("Text82"), 8.25, false, PageAlign::Centre));
    page.add(rule("Line1(2)", 4440));

    page.add(label("lblPROD", 120, 4680, 0, QStringLiteral("PRODUCT#")));
    page.add(label("lblDescription", 1200, 4680, 0, QStringLiteral("DESCRIPTION")));
    page.add(label("Label14", 7200, 4680, 0, QStringLiteral("JOB")));
    page.add(label("LBLQuantity", 8040, 4680, 0, QStringLiteral("QUANTITY")));
    page.add(label("LBLUNITPRICE", 9120, 4680, 0, QStringLiteral("UNIT PRICE")));
    page.add(label("LBLEXTENDED", 10200, 4680, 0, QStringLiteral("EXTENDED")));
    page.add(rule("Line1(3)", 5040));

    for (int n = 1; n <= PurchaseOrders::LineCount; ++n) {
        const PurchaseOrders::Line& l = PurchaseOrders::line(n);
        const int top = 5280 + 240 * (n - 1);
        const QString number = QString::number(n);
        auto add = [&](const QString& name, int left, int width, const QString& text, PageAlign align) {
            // label() takes a fixed C-string name, so the name built at run time is set
            // afterwards.
            PageLabel p = label("", left, top, width, text, 8.25, false, align);
            p.name = name;
            page.add(p);
        };
        add(QStringLiteral("lblProduct") + number, 120, 735, s.boxes.value(l.product), PageAlign::Centre);
        add(QStringLiteral("Description") + number, 1080, 5775, s.boxes.value(l.description), PageAlign::Left);
        add(QStringLiteral("Label") + QString::number(39 - n), 6960, 855, s.boxes.value(l.job), PageAlign::Centre);
        add(QStringLiteral("Quantity") + number, 8040, 855, s.boxes.value(l.quantity), PageAlign::Centre);
        add(QStringLiteral("UNITPRICE") + number, 9120, 735, s.boxes.value(l.unitPrice), PageAlign::Right);
        // Only the extended amount goes through Totals::formatted; the other boxes print as typed.
        add(QStringLiteral("Label") + number, 10200, 855, Totals::formatted(s.boxes.value(l.extended)), PageAlign::Right);
    }
    page.add(rule("Line1(4)", 7920));

    struct TotalRow
    {
        const char* caption;
        const char* captionText;
        const char* value;
        int top;
        const char* box;
        bool visible;
    };
    // A non-empty discount box shows both the discount row and the second subtotal under it.
    const bool discount = !s.box("Text78").isEmpty();
    // Each row is a bold caption at 8920 and a right-aligned value at 9980. Sales tax shows only
    // when the leading amount read from its box is above zero. Only the first subtotal and the
    // total are always shown.
    const TotalRow rows[] = {
        {"LBLSUBTOTAL", "SUBTOTAL", "Subtotal1", 8160, "Text79", true},
        {"LBLDISCOUNT", "DISCOUNT", "discount", 8520, "Text78", discount},
        {"LBLSUBTOTAL1", "SUBTOTAL", "Subtotal2", 8880, "Text77", discount},
        {"LBLSHIPPING", "SHIPPING", "Shipping", 9240, "Text76", !s.box("Text76").isEmpty()},
        {"lblSalesTax", "SALES TAX", "salestax", 9600, "Text74", Money::readLeading(s.box("Text74")) > 0},
        {"LBLTOTAL", "TOTAL", "Total", 10080, "Text73", true},
    };
    for (const TotalRow& r : rows) {
        PageLabel caption = label(r.caption, 8920, r.top, 975, QString::fromLatin1(r.captionText), 8.25, true);
        PageLabel value = label(r.value, 9980, r.top, 1095, Totals::inCurrency(s.box(r.box), currency), 8.25, false, PageAlign::Right);
        caption.visible = value.visible = r.visible;
        // Only the Total value is underlined, matched by its label name.
        value.underline = QLatin1String(r.value) == QLatin1String("Total");
        page.add(caption);
        page.add(value);
    }
    page.add(rule("Line1(5)", 10560));

    // The message boxes print from Text88 downward. The second is 495 high and the others 375, and
    // these replace the height label() computed.
    const char* messageBoxes[] = {"Text88", "Text87", "Text86", "Text85"};
    const char* messageLabels[] = {"Label16", "Label17", "Label18", "Label19"};
    const int messageTops[] = {10920, 11400, 11880, 12360};
    const int messageHeights[] = {375, 495, 375, 375};
    for (int i = 0; i < 4; ++i) {
        PageLabel m = label(messageLabels[i], 360, messageTops[i], 3975, s.box(messageBoxes[i]));
        m.rect.setHeight(messageHeights[i]);
        page.add(m);
    }

    // The first signature rule runs from 5715 to the right edge, with its captions just below. The
    // second set at 13245 is always added but shown only when extraSignature is set.
    page.add(rule("Line3", 12165, 5715, 11120));
    page.add(label("Label13", 5760, 12240, 0, QStringLiteral("Authorized Signature")));
    page.add(label("Label24", 10200, 12240, 0, QStringLiteral("Date")));
    PageLine second = rule("Line2", 13245, 5715, 11120);
    second.visible = s.extraSignature;
    page.add(second);
    PageLabel secondSig = label("Label15", 5760, 13320, 0, QStringLiteral("Authorized Signature"));
    PageLabel secondDate = label("Label25", 10200, 13320, 0, QStringLiteral("Date"));
    secondSig.visible = secondDate.visible = s.extraSignature;
    page.add(secondSig);
    page.add(secondDate);
    page.add(rule("Line1(6)", 14040));
    return page;
}

} // namespace PurchaseOrderPage
