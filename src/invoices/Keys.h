#pragma once

#include "common/Keys.h"
#include "platform/Settings.h"

// The invoice window's settings, its printed page's and its printer dialog's.
namespace InvoiceKeys {

using CommonKeys::S;

inline constexpr Settings::Key InvoicePhoneOn{S, "InvoicePhoneOn", "Include Customer Phone Number On Invoice", 60};
inline constexpr Settings::Key AdditionalSigLine{S, "AdditionalSigLine", "0", 1};
inline constexpr Settings::Key SalesTaxCharged{S, "SalesTaxCharged", "Yes", 3};
inline constexpr Settings::Key SalesTax{S, "SalesTax", "6.00", 20};
inline constexpr Settings::Key Terms{S, "Terms", "Net 30", 20};
inline constexpr Settings::Key InvoiceLine[4] = {
    {S, "InvoiceLine1", "", 255}, {S, "InvoiceLine2", "", 255}, {S, "InvoiceLine3", "", 255}, {S, "InvoiceLine4", "", 255}};
inline constexpr Settings::Key DefaultInvoiceCity{S, "DefaultInvoiceCity", "", 25};
inline constexpr Settings::Key DefaultInvoiceState{S, "DefaultInvoiceState", "", 2};
inline constexpr Settings::Key DefaultInvoiceZip{S, "DefaultInvoiceZip", "", 10};

// The printed page.
inline constexpr Settings::Key StrMainInvoiceTitle{S, "StrMainInvoiceTitle", "INVOICE", 60};
inline constexpr Settings::Key LoadLogoPicture{S, "strLoadLogoPicture", "", Settings::PathLength};
inline constexpr Settings::Key InitialInvoiceLogoDirectory{S, "InitialInvoiceLogoDirectory", "", Settings::PathLength};
inline constexpr Settings::Key InvoiceRememberIfCopies{S, "InvoiceRememberIfCopies", "0"};
inline constexpr Settings::Key InvoiceNumberOfPrintCopies{S, "InvoiceNumberOfPrintCopies", "1"};

// The sixteen printed headings, under the key names already in users' settings files: a key
// spelled anew would lose the headings they set.
inline constexpr int HeadingCount = 16;
inline constexpr Settings::Key Heading[HeadingCount] = {
    {S, "strDateLang", "Date:", 60},
    {S, "strInvoiceLang", "Invoice #:", 60},
    {S, "strTermsLang", "Terms:", 60},
    {S, "strProductNumLang", "PRODUCT#", 60},
    {S, "strDescriptionLang", "DESCRIPTION", 60},
    {S, "strQuantitiylang", "QUANTITY", 60},
    {S, "strUnitPriveLang", "UNIT PRICE", 60},
    {S, "strExtendedLang", "EXTENDED", 60},
    {S, "strSubtotalLang", "SUBTOTAL", 60},
    {S, "strDiscountLang", "DISCOUNT", 60},
    {S, "strSecondSubtotallang", "SUBTOTAL", 60},
    {S, "strShippingLang", "SHIPPING", 60},
    {S, "strSalestaxLang", "SALES TAX", 60},
    {S, "strTotalLang", "TOTAL", 60},
    {S, "strAuthSignatureTopLang", "Authorized Signature", 60},
    {S, "strAuthSignatatureBottomLang", "Authorized Signature", 60},
};
// The lists read two of them with defaults of their own.
inline constexpr const Settings::Key& ListDateLang = CommonKeys::ListDateLang;
inline constexpr Settings::Key ListTotalLang{S, "strTotalLang", "TOTAL", 60};

} // namespace InvoiceKeys
