#pragma once

#include "platform/Settings.h"

// The settings of the purchase orders, the equipment register and the parts stock.
namespace PurchasingKeys {

inline constexpr auto S = "Startupvalues";

// The nine renamable captions of the equipment register, in register order.
inline constexpr Settings::Key InventoryTypeLabel{S, "InventoryTypeLabel", "Inventory Type", 100};
inline constexpr Settings::Key InventorySerialNumber{S, "InventorySerialNumber", "Serial Number", 100};
inline constexpr Settings::Key InventoryBrand{S, "InventoryBrand", "Brand", 100};
inline constexpr Settings::Key InventoryModelNumber{S, "InventoryModelNumber", "Model Number", 100};
inline constexpr Settings::Key InventoryPurchaseDate{S, "InventoryPurchaseDate", "Purchase Date", 100};
inline constexpr Settings::Key InventoryPurchasePrice{S, "InventoryPurchasePrice", "Purchase Price", 100};
inline constexpr Settings::Key InventoryPurchaseLocation{S, "InventoryPurchaseLocation", "Purchase Location", 100};
inline constexpr Settings::Key InventoryWarrantyInfo{S, "InventoryWarrantyInfo", "Warranty Info", 100};
inline constexpr Settings::Key InventoryDetails{S, "InventoryDetails", "Details", 100};

}   // namespace PurchasingKeys
