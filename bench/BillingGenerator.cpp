/*
 * Fills an installation folder's work.mdb with seeded invoices and then purchase orders. Both
 * tables get one insert per row: a head of fixed columns, then five groups of ten line columns
 * (product, description, quantity, unit price, extended). Unused lines are left as empty text.
 * Each table is written in its own write transaction. The purchase orders draw from the same
 * generator after the invoices, so for a given seed their contents also depend on the invoice
 * count.
 */
#include "BillingGenerator.h"

#include "platform/Database.h"
#include "platform/Money.h"
#include "platform/VbError.h"
#include "shell/InstallFolder.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QStringList>

namespace BillingGenerator {

namespace {

// Writes `count` purchase orders numbered from 1, with vendor and part names drawn from short
// fixed lists and dates up to 1999 days before a fixed last day.
void generatePurchaseOrders(Database& db, int count, QRandomGenerator& random)
{
    static const QStringList vendors{QStringLiteral("Bolt Supply"), QStringLiteral("Harbor Plumbing"), QStringLiteral("Keystone Paint"),
                                     QStringLiteral("Delta Electric"), QStringLiteral("Summit Hardware")};
    static const QStringList parts{QStringLiteral("Faucet cartridge"), QStringLiteral("Breaker 20A"), QStringLiteral("Paint, 5 gallon"),
                                   QStringLiteral("Door closer"), QStringLiteral("Furnace filter")};
    auto pick = [&random](const QStringList& list) { return list.at(int(random.bounded(quint32(list.size())))); };
    QStringList columns{QStringLiteral("Vendor_Company_Name"), QStringLiteral("Vendor_City"), QStringLiteral("Vendor_State"),
                        QStringLiteral("ShipTo_Company_Name"), QStringLiteral("Date_Purchase"), QStringLiteral("Purchase_Number"),
                        QStringLiteral("Purchase_Shipping")};
    // This column order fixes the order of the values appended below, with all ten products first,
    // then all ten descriptions, and so on; 7 head columns and 50 line columns make 57
    // placeholders.
    for (const char* group : {"Purchase_Product_", "Purchase_Description_", "Purchase_Quantity_", "Purchase_Unit_Price_", "Purchase_Extended_"})
        for (int n = 1; n <= 10; ++n)
            columns << QString::fromLatin1(group) + QString::number(n);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO PurchaseOrder (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u','));
    const QDate lastDay(2026, 12, 15);
    Database::WriteTransaction transaction(db);
    for (int i = 1; i <= count; ++i) {
        QVariantList v;
        // Shipping is "25.00" on about one order in four and empty otherwise.
        v << pick(vendors) << QStringLiteral("Dover") << QStringLiteral("DE") << QStringLiteral("Maple Court")
          << lastDay.addDays(-int(random.bounded(2000u))).toString(QStringLiteral("MM/dd/yyyy")) << QString::number(i)
          << (random.bounded(4u) == 0 ? QStringLiteral("25.00") : QString());
        // One to six used lines out of ten, since the upper bound is exclusive.
        const int lines = int(random.bounded(1u, 7u));
        QVariantList product, description, quantity, price, extended;
        // Every slot draws a price and a quantity, used or not, so the generator advances by the
        // same amount for each order whatever its line count.
        for (int n = 0; n < 10; ++n) {
            const bool used = n < lines;
            const qint64 cents = qint64(random.bounded(100u, 90000u));
            const int q = int(random.bounded(1u, 40u));
            // Product codes run from V100 to V998.
            product << (used ? QStringLiteral("V%1").arg(random.bounded(100, 999)) : QString());
            description << (used ? pick(parts) : QString());
            quantity << (used ? QString::number(q) : QString());
            price << (used ? Money::writePlain(cents) : QString());
            // The extended price is the unit price in cents times the quantity, both written
            // through Money::writePlain: 1250 cents times 3 gives 3750 cents.
            extended << (used ? Money::writePlain(cents * q) : QString());
        }
        // Each list is appended element by element, matching the grouped column order.
        v << product << description << quantity << price << extended;
        db.exec(sql, v);
    }
    transaction.commit();
}

} // namespace

void generate(const BillingGeneratorOptions& o)
{
    // Refused before the folder is made, so nothing is written for a negative count.
    if (o.count < 0)
        raiseVbError(VbError::ArgumentsWrongType, QStringLiteral("The number of invoices cannot be negative."));
    InstallFolderOptions install;
    install.folder = o.folder;
    install.adminName = QStringLiteral("ADMIN");
    install.adminPassword = QStringLiteral("BENCH");
    InstallFolder::make(install);

    Database db;
    db.open(QDir(o.folder).filePath(QStringLiteral("work.mdb")));
    // A row in either table refuses the folder, even when the other table is empty.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoices")).toInt() > 0
        || db.scalar(QStringLiteral("SELECT COUNT(*) FROM PurchaseOrder")).toInt() > 0)
        raiseVbError(VbError::PathFileAccess, QStringLiteral("%1 already holds invoices or purchase orders; give an empty folder.").arg(db.path()));

    static const QStringList first{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Carla"), QStringLiteral("Dev"),
                                   QStringLiteral("Eve"), QStringLiteral("Femi"), QStringLiteral("Gus"), QStringLiteral("Hana")};
    static const QStringList last{QStringLiteral("Lee"), QStringLiteral("Okafor"), QStringLiteral("Smith"), QStringLiteral("Novak"),
                                  QStringLiteral("Garcia"), QStringLiteral("Ito"), QStringLiteral("Brown")};
    static const QStringList items{QStringLiteral("Faucet washer"), QStringLiteral("Labour, per hour"), QStringLiteral("Door lock"),
                                   QStringLiteral("Smoke detector"), QStringLiteral("Paint, gallon"), QStringLiteral("Filter")};
    QRandomGenerator random(o.seed);
    auto pick = [&random](const QStringList& list) { return list.at(int(random.bounded(quint32(list.size())))); };

    // 13 head columns and 50 line columns make 63 placeholders.
    QStringList columns{QStringLiteral("Customer_Name"), QStringLiteral("Address_1"), QStringLiteral("City"), QStringLiteral("State"),
                        QStringLiteral("Zip"), QStringLiteral("Phone_Number"), QStringLiteral("Date_Invoice"),
                        QStringLiteral("Invoice_Number"), QStringLiteral("Discount"), QStringLiteral("Shipping"), QStringLiteral("Paid"),
                        QStringLiteral("PartialPayment"), QStringLiteral("UnPaid")};
    for (const char* group : {"Product_", "Description_", "Quantity_", "Unit_Price_", "Extended_"})
        for (int n = 1; n <= 10; ++n)
            columns << QString::fromLatin1(group) + QString::number(n);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO Invoices (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u','));

    const QDate lastDay(2026, 12, 15);
    Database::WriteTransaction transaction(db);
    for (int i = 1; i <= o.count; ++i) {
        const int status = int(random.bounded(10u));   // 0-5 paid, 6 partial, 7-9 unpaid
        // Values follow the column order one for one. The phone is empty for about one invoice in
        // three, the discount is 5.00 on about one in eight, and shipping is 12.50 on about one in
        // five. The flags hold -1 for set and 0 for clear, and exactly one of Paid, PartialPayment
        // and UnPaid is set.
        QVariantList v;
        v << QString(pick(first) + u' ' + pick(last)) << QStringLiteral("%1 Elm St").arg(random.bounded(1, 999)) << QStringLiteral("Dover")
          << QStringLiteral("DE") << QStringLiteral("19901")
          << (random.bounded(3u) == 0 ? QString() : QStringLiteral("555-%1").arg(random.bounded(1000, 9999)))
          << lastDay.addDays(-int(random.bounded(2000u))).toString(QStringLiteral("MM/dd/yyyy")) << QString::number(i)
          << (random.bounded(8u) == 0 ? QStringLiteral("5.00") : QString()) << (random.bounded(5u) == 0 ? QStringLiteral("12.50") : QString())
          << (status <= 5 ? -1 : 0) << (status == 6 ? -1 : 0) << (status >= 7 ? -1 : 0);
        const int lines = int(random.bounded(1u, 7u));
        QVariantList product, description, quantity, price, extended;
        for (int n = 0; n < 10; ++n) {
            // Unlike purchase orders, unused slots draw nothing, so the generator's position after
            // an invoice depends on its line count.
            if (n < lines) {
                // Unit prices run from 100 to 249999 cents and quantities from 1 to 11.
                const qint64 cents = qint64(random.bounded(100u, 250000u));
                const int q = int(random.bounded(1u, 12u));
                product << QStringLiteral("P%1").arg(random.bounded(100, 999));
                description << pick(items);
                quantity << QString::number(q);
                price << Money::writePlain(cents);
                extended << Money::writePlain(cents * q);
            } else {
                product << QString();
                description << QString();
                quantity << QString();
                price << QString();
                extended << QString();
            }
        }
        v << product << description << quantity << price << extended;
        db.exec(sql, v);
    }
    transaction.commit();
    // A negative purchaseOrders means as many purchase orders as invoices; they go in a second
    // transaction, after the invoices are committed.
    generatePurchaseOrders(db, o.purchaseOrders < 0 ? o.count : o.purchaseOrders, random);
}

} // namespace BillingGenerator
