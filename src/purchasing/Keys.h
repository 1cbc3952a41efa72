/*
 * Declares the settings keys of the purchasing windows as constexpr Settings::Key values. Each key
 * gives the group S, a name, a default and a final number that is never smaller than the length of
 * its default. Each window reads them through Settings::get, as Inventory::caption does for the
 * nine register captions.
 */
#pragma once

#include "common/Keys.h"
#include "platform/Settings.h"

// The settings of the purchase orders, the equipment register and the parts stock.
namespace PurchasingKeys {

using CommonKeys::S;

// The nine renamable captions of the equipment register, in register order.
inline constexpr Settings::Key InventoryTypeLabel{S, "InventoryTypeLabel", "Inventory Type", 100};
// Each caption key defaults to the caption the register shows until the user renames it.
inline constexpr Settings::Key InventorySerialNumber{S, "InventorySerialNumber", "Serial Number", 100};
inline constexpr Settings::Key InventoryBrand{S, "InventoryBrand", "Brand", 100};
inline constexpr Settings::Key InventoryModelNumber{S, "InventoryModelNumber", "Model Number", 100};
inline constexpr Settings::Key InventoryPurchaseDate{S, "InventoryPurchaseDate", "Purchase Date", 100};
inline constexpr Settings::Key InventoryPurchasePrice{S, "InventoryPurchasePrice", "Purchase Price", 100};
inline constexpr Settings::Key InventoryPurchaseLocation{S, "InventoryPurchaseLocation", "Purchase Location", 100};
inline constexpr Settings::Key InventoryWarrantyInfo{S, "InventoryWarrantyInfo", "Warranty Info", 100};
inline constexpr Settings::Key InventoryDetails{S, "InventoryDetails", "Details", 100};

// The purchase-order window.
inline constexpr Settings::Key PurchaseAdditionalSigLine{S, "PurchaseAdditionalSigLine", "0", 1};
// Sales tax is charged by default; the rate defaults to the text "6.00".
inline constexpr Settings::Key PurchaseSalesTaxCharged{S, "PurchaseSalesTaxCharged", "Yes", 3};
inline constexpr Settings::Key PurchaseSalesTax{S, "PurchaseSalesTax", "6.00", 20};
inline constexpr Settings::Key ShippingMethodText{S, "ShippingMethodText", "Shipping Method", 25};
inline constexpr Settings::Key ShippingTermsText{S, "ShippingTermsText", "Shipping Terms", 25};
// Four closing lines in one array: PurchaseLine[0] to PurchaseLine[3] hold PurchaseLine1 to
// PurchaseLine4.
inline constexpr Settings::Key PurchaseLine[4] = {
    {S, "PurchaseLine1", "Please send two copies of your invoice.", 75},
    {S, "PurchaseLine2", "Enter this in accordance with the prices, terms, delivery method, and specifications listed above.", 120},
    {S, "PurchaseLine3", "Please notify us immediately if you are unable to ship as specified.", 75},
    {S, "PurchaseLine4", "Send all correspondence to:", 75},
};
// The default addresses start empty; each state takes two characters and each zip code ten.
inline constexpr Settings::Key DefaultPOCity1{S, "DefaultPOCity1", "", 25};
inline constexpr Settings::Key DefaultPOState1{S, "DefaultPOState1", "", 2};
inline constexpr Settings::Key DefaultPOZip1{S, "DefaultPOZip1", "", 10};
inline constexpr Settings::Key DefaultPOCity2{S, "DefaultPOCity2", "", 25};
inline constexpr Settings::Key DefaultPOState2{S, "DefaultPOState2", "", 2};
inline constexpr Settings::Key DefaultPOZip2{S, "DefaultPOZip2", "", 10};
inline constexpr Settings::Key DefaultPOShippingMethod{S, "DefaultPOShippingMethod", "", 25};
inline constexpr Settings::Key DefaultPOShippingTerms{S, "DefaultPOShippingTerms", "", 25};
inline constexpr Settings::Key PurchaseRememberIfCopies{S, "PurchaseRememberIfCopies", "0", 1};
// The copy count defaults to "1", and with two characters it can go up to "99".
inline constexpr Settings::Key PurchaseNumberOfPrintCopies{S, "PurchaseNumberOfPrintCopies", "1", 2};
// A reference, so both namespaces name the same key object rather than two copies.
inline constexpr const Settings::Key& ListDateLang = CommonKeys::ListDateLang;

} // namespace PurchasingKeys
