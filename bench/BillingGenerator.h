#pragma once

#include <QString>

// Fills an installation folder's Invoices with invoices of a believable office: customers,
// one to six lines each, some with a discount or shipping, about a third unpaid; and its
// PurchaseOrder with orders to vendors of one to six lines each.
struct BillingGeneratorOptions
{
    QString folder;   // laid out by the installation-folder maker when needed
    int count = 1000;
    int purchaseOrders = -1;   // -1: as many as invoices
    quint32 seed = 20261215;
};

namespace BillingGenerator {

// Raises VbError when the folder cannot be made or its Invoices or PurchaseOrder already holds rows.
void generate(const BillingGeneratorOptions& options);

} // namespace BillingGenerator
