#pragma once

#include "common/printing/PageForm.h"

#include <QString>

#include <array>

// The printed invoice or price quote (the page Form15), built from what the invoice window
// holds, saved or not, and from the settings of the moment.
namespace InvoicePage {

struct Line
{
    QString product, description, quantity, unitPrice, extended;
};

// The window's boxes and choices as they stand.
struct Shown
{
    QString name, address1, address2, city, state, zip, phone;
    QString date, number, payment;
    std::array<Line, 10> lines;
    QString subtotal, discount, netSubtotal, shipping, salesTax, total;
    std::array<QString, 4> messages;
    bool additionalSignature = false;   // Check1
    bool priceQuote = false;            // Check5
    bool termsNone = false;             // Option12 "None"
    bool phoneOn = false;               // the phone menu offers "Don't Include ..."
};

// The settings the page reads at each print.
struct Settings
{
    QString companyName, companyAddress, companyCity, companyState, companyZip, companyPhone, companyFax;
    std::array<QString, 16> headings;
    QString title;        // StrMainInvoiceTitle
    QString terms;        // the stored terms
    QString currencyType; // "1" to "7"
    QString logoPath;     // empty: no logo
};

// Reads the settings store as the page does.
Settings readSettings();

struct Page
{
    PageForm form;
    bool logoMissing = false;   // a logo is set but its file is not there
    bool logoUnreadable = false;   // the file is there but no picture
};

Page build(const Shown& shown, const Settings& settings);

inline constexpr int WidthTwips = 11700;
inline constexpr int HeightTwips = 14895;

QString logoMissingText();
QString logoMissingTitle();
QString logoUnreadableText();

} // namespace InvoicePage
