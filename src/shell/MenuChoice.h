#pragma once

// The preference menus whose caption is the stored choice and names what a click turns to.
enum class MenuChoice {
    AutoComplete,           // the auto-complete button shown
    BillingBoxes,           // the billing and follow-up boxes shown
    CustomerCopy,           // the printed copy says CUSTOMER COPY, not RESIDENT COPY
    PhoneWithCompanyName,   // the printed company name carries its phone number
    PhoneAutoFormat,        // phone numbers get their dashes as typed
    PrinterDialogFirst,     // Print Work Order asks for the printer and copies first
};
