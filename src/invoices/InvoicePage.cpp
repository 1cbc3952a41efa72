/*
 * Builds the printed invoice or price quote as a PageForm of labels, rules and an optional image,
 * placed at twip coordinates on an 11700 by 14895 page. readSettings takes a snapshot of the
 * company details, headings, title, terms, currency and logo path. build combines that snapshot
 * with the window's Shown values. It returns the form together with two flags, one for a missing
 * logo file and one for an unreadable one, and the caller pairs each flag with the message texts
 * at the end. Rows that may be empty are hidden rather than left out, and only the customer lines
 * below a missing second address move up a row.
 */
#include "invoices/InvoicePage.h"

#include "common/Keys.h"
#include "common/Totals.h"
#include "invoices/InvoiceRecord.h"
#include "invoices/Keys.h"
#include "platform/Money.h"
#include "platform/Settings.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace InvoicePage {

namespace {

// Defaults are 8.25 pt, not bold, left-aligned and never wrapped. A width and height of 0 are used
// only for labels that set autoSize afterwards.
PageLabel label(const QByteArray& name, int left, int top, int width, int height, const QString& text, qreal size = 8.25,
                bool bold = false, PageAlign align = PageAlign::Left)
{
    PageLabel l;
    l.name = QString::fromLatin1(name);
    l.rect = QRect(left, top, width, height);
    l.text = text;
    l.pointSize = size;
    l.bold = bold;
    l.align = align;
    l.wordWrap = false;
    return l;
}

// Draws a horizontal rule at height y, from x1 to x2.
PageLine rule(const QByteArray& name, int x1, int x2, int y)
{
    PageLine l;
    l.name = QString::fromLatin1(name);
    l.from = QPoint(x1, y);
    l.to = QPoint(x2, y);
    return l;
}

bool isDigitsNumber(const QString& text)
{
    // The payment text counts as a number only when Totals::strictCents accepts it, and only then
    // does the "#:" label show.
    return Totals::strictCents(text).has_value();
}

} // namespace

Settings readSettings()
{
    Settings s;
    s.companyName = ::Settings::get(CommonKeys::CompanyName);
    s.companyAddress = ::Settings::get(CommonKeys::CompanyAddress);
    s.companyCity = ::Settings::get(CommonKeys::CompanyCity);
    s.companyState = ::Settings::get(CommonKeys::CompanyState);
    s.companyZip = ::Settings::get(CommonKeys::CompanyZip);
    s.companyPhone = ::Settings::get(CommonKeys::CompanyPhone);
    s.companyFax = ::Settings::get(CommonKeys::CompanyFax);
    // Heading n keeps the order of InvoiceKeys::Heading, and build reads it by index: 0 date, 1
    // invoice number, 2 terms, 3 to 7 the column heads, 8 to 13 the totals, 14 and 15 the
    // signatures.
    for (int n = 0; n < InvoiceKeys::HeadingCount; ++n)
        s.headings[size_t(n)] = ::Settings::get(InvoiceKeys::Heading[n]);
    s.title = ::Settings::get(InvoiceKeys::StrMainInvoiceTitle);
    s.terms = ::Settings::get(InvoiceKeys::Terms);
    s.currencyType = ::Settings::get(CommonKeys::CurrencyType);
    s.logoPath = ::Settings::get(InvoiceKeys::LoadLogoPicture);
    return s;
}

Page build(const Shown& in, const Settings& s)
{
    Page page;
    PageForm& f = page.form;
    f = PageForm(WidthTwips, HeightTwips);
    const auto& h = s.headings;

    int r = 0;
    // Seven full-width rules, Line1(0) to Line1(6), one at each of these heights.
    for (int y : {240, 2280, 3840, 4440, 7320, 9840, 14640})
        f.add(rule(QByteArray("Line1(" + QByteArray::number(r++) + ")"), 120, 11120, y));

    // Company block and title.
    f.add(label("lblCompanyName", 120, 360, 9015, 300, s.companyName, 14.25, true));
    PageLabel title = label("Label26", 9840, 360, 0, 0, in.priceQuote ? QStringLiteral("PRICE QUOTE") : s.title, 14.25, true,
                            PageAlign::Right);
    title.autoSize = true;
    // A long title ("PRICE QUOTE") would run off the paper from its corner: it ends at the rules instead.
    const int titleWidth = int(std::ceil(pageLabelTextSize(title).width()));
    title.rect.moveLeft(qMin(9840, 11120 - titleWidth));
    f.add(title);
    f.add(label("CompanyAddress", 120, 720, 9015, 255, s.companyAddress, 9, true));
    // With an empty path the page has no image and no flag. A missing file sets logoMissing, and
    // an existing file that QImageReader cannot read sets logoUnreadable. In both of those cases
    // the page is still built, without the image.
    if (!s.logoPath.isEmpty()) {
        if (!QFileInfo::exists(s.logoPath)) {
            page.logoMissing = true;
        } else if (QImageReader(s.logoPath).canRead()) {
            PageImage logo;
            logo.name = QStringLiteral("Image1");
            logo.rect = QRect(8520, 720, 2505, 1455);
            logo.filePath = s.logoPath;
            logo.fit = PageImageFit::NaturalSize;
            f.add(logo);
        } else {
            page.logoUnreadable = true;
        }
    }
    // When all three are empty the line is blank; otherwise it prints "city, state zip", including
    // the comma when only some of them are set.
    const bool anyCity = !(s.companyCity.isEmpty() && s.companyState.isEmpty() && s.companyZip.isEmpty());
    f.add(label("CityStateZip1", 120, 960, 9015, 255,
                anyCity ? s.companyCity + QStringLiteral(", ") + s.companyState + u' ' + s.companyZip : QString(), 9, true));
    f.add(label("Phone", 120, 1200, 9015, 255, s.companyPhone.isEmpty() ? QString() : QStringLiteral("Phone: ") + s.companyPhone, 9, true));
    f.add(label("Fax", 120, 1440, 9015, 255, s.companyFax.isEmpty() ? QString() : QStringLiteral("Fax:     ") + s.companyFax, 9, true));

    // Customer block.
    f.add(label("CustomerName", 120, 2400, 7455, 255, in.name, 9));
    f.add(label("CustomerAddress", 120, 2640, 7455, 255, in.address1, 9));
    PageLabel second = label("SecondAddress", 120, 2880, 7455, 255, in.address2);
    // With no second address, its label is still added but hidden, and the city line and phone
    // line move up to 2880 and 3120.
    const bool noSecond = in.address2.isEmpty();
    second.visible = !noSecond;
    f.add(second);
    PageLabel cityLine = label("CityStateZip2", 120, noSecond ? 2880 : 3120, 7455, 255,
                               in.city + QStringLiteral(", ") + in.state + u' ' + in.zip, 9);
    cityLine.visible = !(in.city.isEmpty() && in.state.isEmpty() && in.zip.isEmpty());
    f.add(cityLine);
    f.add(label("Label15", 120, noSecond ? 3120 : 3360, 7455, 255,
                in.phoneOn && !in.phone.isEmpty() ? QStringLiteral("Phone: ") + in.phone : QString()));

    f.add(label("LblDate", 7920, 2400, 975, 225, h[0], 9));
    f.add(label("Date", 9120, 2400, 1575, 255, in.date, 9));
    f.add(label("LblInvoiceNum", 7920, 2640, 975, 225, h[1], 9));
    f.add(label("InvoiceNum", 9120, 2640, 1455, 255, in.number, 9));
    // Only the first nine captions can print. "None", the tenth, or any stored text not in the
    // list prints as a blank terms value.
    const QStringList printable = InvoiceRecord::termsCaptions().mid(0, 9);
    PageLabel termsHead = label("LblTerms", 7920, 2880, 975, 255, h[2], 9);
    PageLabel terms = label("Terms", 9120, 2880, 1215, 255, printable.contains(s.terms) ? s.terms : QString(), 9);
    // The None option hides both the terms heading and its value.
    termsHead.visible = terms.visible = !in.termsNone;
    f.add(termsHead);
    f.add(terms);
    PageLabel hash = label("Label11", 7920, 3120, 705, 255, QStringLiteral("#:"), 9, false, PageAlign::Right);
    hash.visible = !in.payment.isEmpty() && isDigitsNumber(in.payment);
    f.add(hash);
    f.add(label("Label12", 9120, 3120, 2055, 255, in.payment, 9));

    // Line items.
    f.add(label("lblPROD", 120, 4080, 885, 210, h[3]));
    PageLabel desc = label("lblDescription", 1200, 4080, 0, 0, h[4]);
    desc.autoSize = true;
    f.add(desc);
    f.add(label("LBLQuantity", 8040, 4080, 900, 210, h[5]));
    f.add(label("LBLUNITPRICE", 9120, 4080, 945, 210, h[6]));
    f.add(label("LBLEXTENDED", 10200, 4080, 915, 210, h[7]));
    // Ten rows, 240 apart from 4680, so row 10 sits at 4680 + 9 * 240 = 6840. Each control is
    // named with its row number, 1 to 10.
    for (int n = 1; n <= 10; ++n) {
        const Line& l = in.lines[size_t(n - 1)];
        const int y = 4680 + 240 * (n - 1);
        const QByteArray k = QByteArray::number(n);
        f.add(label(QByteArray("lblProduct" + k), 120, y, 735, 255, l.product, 8.25, false, PageAlign::Centre));
        f.add(label(QByteArray("Description" + k), 1080, y, 6855, 255, l.description));
        f.add(label(QByteArray("Quantity" + k), 8040, y, 855, 255, l.quantity, 8.25, false, PageAlign::Centre));
        f.add(label(QByteArray("UNITPRICE" + k), 9120, y, 735, 255, l.unitPrice, 8.25, false, PageAlign::Right));
        f.add(label(QByteArray("Label" + k), 10200, y, 855, 255, Totals::formatted(l.extended), 8.25, false, PageAlign::Right));
    }

    // Totals.
    struct Row { const char* head; const char* value; int y; int headHeight; int heading; const QString* text; };
    const Row rows[] = {
        {"LBLSUBTOTAL", "Subtotal1", 7560, 195, 8, &in.subtotal},   {"LBLDISCOUNT", "discount", 7920, 255, 9, &in.discount},
        {"LBLSUBTOTAL1", "Subtotal2", 8280, 255, 10, &in.netSubtotal}, {"LBLSHIPPING", "Shipping", 8640, 255, 11, &in.shipping},
        {"lblSalesTax", "salestax", 9000, 255, 12, &in.salesTax},    {"LBLTOTAL", "Total", 9480, 255, 13, &in.total},
    };
    const bool noDiscount = in.discount.isEmpty();
    for (const Row& row : rows) {
        PageLabel head = label(row.head, 8925, row.y, 975, row.headHeight, h[size_t(row.heading)], 8.25, true);
        // Every total is shown in the currency that the stored currency type selects.
        PageLabel value = label(row.value, 9975, row.y, 1095, 255, Totals::inCurrency(*row.text, Money::fromSetting(s.currencyType)), 8.25, false, PageAlign::Right);
        // Only the Total value is underlined.
        value.underline = QByteArray(row.value) == "Total";
        bool shown = true;
        // Discount and the second subtotal show only when there is a discount, shipping only when
        // it is filled in, and sales tax only when it reads as more than zero cents. Subtotal and
        // Total always show, and hidden rows keep their places.
        if (row.heading == 9 || row.heading == 10)
            shown = !noDiscount;
        else if (row.heading == 11)
            shown = !in.shipping.isEmpty();
        else if (row.heading == 12)
            shown = Totals::lenientCents(in.salesTax, false) > 0;
        head.visible = value.visible = shown;
        f.add(head);
        f.add(value);
    }

    // Four bold message lines at heights 10680, 10920, 11160 and 11400.
    for (int m = 0; m < 4; ++m)
        f.add(label(QByteArray("Message" + QByteArray::number(m + 1)), 120, 10680 + 240 * m, 8295, 255,
                    in.messages[size_t(m)], 9.75, true));

    PageLine line3 = rule("Line3", 5715, 11120, 12765);
    PageLabel label13 = label("Label13", 5760, 12840, 1575, 255, h[14]);
    PageLabel label24 = label("Label24", 10200, 12840, 495, 255, QStringLiteral("Date"));
    // The upper signature rule, its heading and its Date label show only when the additional
    // signature is checked; the lower signature always prints.
    line3.visible = label13.visible = label24.visible = in.additionalSignature;
    f.add(line3);
    f.add(label13);
    f.add(label24);
    f.add(rule("Line2", 5715, 11120, 13845));
    f.add(label("sign", 5760, 13920, 1575, 255, h[15]));
    f.add(label("Label14", 10200, 13920, 495, 255, QStringLiteral("Date")));
    return page;
}

// The text shown when Page::logoMissing is set; logoUnreadableText serves Page::logoUnreadable.
QString logoMissingText()
{
    return QStringLiteral("Your Logo File was not found. Invoice will continue to print. Please either reload a new logo, or click "
                          "the remove logo button on the Logo window.");
}

QString logoMissingTitle()
{
    return QStringLiteral("Logo File Found");
}

QString logoUnreadableText()
{
    return QStringLiteral("Your Logo File could not be read as a picture. Invoice will continue to print. Please either reload a new "
                          "logo, or click the remove logo button on the Logo window.");
}

} // namespace InvoicePage
